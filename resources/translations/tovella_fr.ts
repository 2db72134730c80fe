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
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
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
