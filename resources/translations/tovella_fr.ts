<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AppLanguage</name>
    <message>
        <source>System Default</source>
        <translation>Langue du système</translation>
    </message>
</context>
<context>
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Maintenez Ctrl et appuyez sur Espace pour changer</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Tovella Agent</source>
        <translation>Agent Tovella</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation>Réflexion...</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation>Exécution de l&apos;action...</translation>
    </message>
</context>
<context>
    <name>tovella::AppDelegate</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Rechercher des mises à jour...</translation>
    </message>
    <message>
        <source>Quit Tovella</source>
        <translation>Quitter Tovella</translation>
    </message>
    <message>
        <source>Tovella Error</source>
        <translation>Erreur de Tovella</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella est mis à jour par le gestionnaire de paquets du système.</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation>Mode contexte</translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Contexte : ACTIVÉ - Utilise le contenu de la fenêtre</translation>
    </message>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Contexte : DÉSACTIVÉ - Cliquez pour utiliser le contenu de la fenêtre</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>Download Speech Model?</source>
        <translation>Télécharger le modèle vocal ?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>La dictée vocale nécessite un téléchargement unique du modèle Parakeet TDT v3 (</translation>
    </message>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Ce modèle s’exécute entièrement sur votre appareil pour préserver votre confidentialité et est environ 30 fois plus rapide que les autres solutions.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>tovella::ParakeetService</name>
    <message>
        <source>On-device transcription is not available on this system</source>
        <translation>La transcription sur l’appareil n’est pas disponible sur ce système</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Réécriture de texte par IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Connectez-vous pour commencer à réécrire du texte avec l&apos;IA</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Voice Input Active</source>
        <translation>Saisie vocale active</translation>
    </message>
    <message>
        <source>Downloading model...</source>
        <translation>Téléchargement du modèle...</translation>
    </message>
    <message>
        <source>Loading speech model...</source>
        <translation>Chargement du modèle vocal...</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
</TS>
