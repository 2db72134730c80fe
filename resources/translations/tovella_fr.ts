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
    <name>QObject</name>
    <message>
        <source>Tovella cannot start</source>
        <translation>Tovella ne peut pas démarrer</translation>
    </message>
</context>
<context>
    <name>WhatsNewManager</name>
    <message>
        <source>300x faster voice dictation with improved accuracy.</source>
        <translation>Dictée vocale 300 fois plus rapide et plus précise.</translation>
    </message>
    <message>
        <source>Before &amp; After</source>
        <translation>Avant et après</translation>
    </message>
    <message>
        <source>Bug Fixes &amp; Improvements</source>
        <translation>Corrections et améliorations</translation>
    </message>
    <message>
        <source>Choose your preferred tone when using Make Concise, Expand, and Summarize actions.</source>
        <translation>Choisissez le ton souhaité avec les actions Rendre concis, Développer et Résumer.</translation>
    </message>
    <message>
        <source>Cleaner Transcriptions</source>
        <translation>Transcriptions plus propres</translation>
    </message>
    <message>
        <source>Cleaner card-based layout with improved dark mode support.</source>
        <translation>Mise en page plus claire en cartes et meilleure prise en charge du mode sombre.</translation>
    </message>
    <message>
        <source>Click Prompt tab to immediately execute your selected text as an instruction.</source>
        <translation>Cliquez sur l&apos;onglet Instruction pour exécuter immédiatement le texte sélectionné comme instruction.</translation>
    </message>
    <message>
        <source>Configure the FN key to instantly start voice dictation for the fastest possible activation. Your clipboard is no longer used during transcription, so your previous copy stays intact.</source>
        <translation>Configurez la touche FN pour lancer instantanément la dictée vocale, l&apos;activation la plus rapide possible. Votre presse-papiers n&apos;est plus utilisé pendant la transcription : ce que vous aviez copié reste intact.</translation>
    </message>
    <message>
        <source>Context Mode</source>
        <translation>Mode contexte</translation>
    </message>
    <message>
        <source>Control Key Shortcuts</source>
        <translation>Raccourcis avec la touche Contrôle</translation>
    </message>
    <message>
        <source>Direct Invite Code Entry</source>
        <translation>Saisie directe du code d&apos;invitation</translation>
    </message>
    <message>
        <source>Double-Tap Control</source>
        <translation>Double touche Contrôle</translation>
    </message>
    <message>
        <source>Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap opens Context Mode.</source>
        <translation>Touchez deux fois Contrôle pour une réécriture rapide, trois fois pour le panneau. Sans texte sélectionné, la double touche ouvre le mode contexte.</translation>
    </message>
    <message>
        <source>Email Sign-In</source>
        <translation>Connexion par e-mail</translation>
    </message>
    <message>
        <source>Enhanced quality and speed for voice dictation.</source>
        <translation>Qualité et rapidité de la dictée vocale améliorées.</translation>
    </message>
    <message>
        <source>FN Key Shortcut for Speech-to-Text</source>
        <translation>Raccourci touche FN pour la dictée</translation>
    </message>
    <message>
        <source>Faster Performance</source>
        <translation>Performances accrues</translation>
    </message>
    <message>
        <source>Filler words like &quot;um&quot;, &quot;uh&quot;, and &quot;er&quot; are automatically removed for instant clean speech-to-text.</source>
        <translation>Les mots de remplissage comme « um », « uh » et « er » sont supprimés automatiquement pour une dictée propre instantanée.</translation>
    </message>
    <message>
        <source>Fixed Mac Icon</source>
        <translation>Icône Mac corrigée</translation>
    </message>
    <message>
        <source>Fixed an issue where speech-to-text wasn&apos;t working correctly in some apps like WhatsApp.</source>
        <translation>Correction d&apos;un problème qui empêchait la dictée de fonctionner correctement dans certaines apps comme WhatsApp.</translation>
    </message>
    <message>
        <source>Hear a subtle sound when Tovella starts processing your text, so you know it&apos;s working.</source>
        <translation>Un son discret vous indique que Tovella commence à traiter votre texte.</translation>
    </message>
    <message>
        <source>Improved Speech to Text</source>
        <translation>Dictée améliorée</translation>
    </message>
    <message>
        <source>Improved Speech-to-Text Compatibility</source>
        <translation>Compatibilité de la dictée améliorée</translation>
    </message>
    <message>
        <source>Initial Release</source>
        <translation>Première version</translation>
    </message>
    <message>
        <source>Instant Prompt</source>
        <translation>Instruction instantanée</translation>
    </message>
    <message>
        <source>Join a team by entering your invite token directly in the app.</source>
        <translation>Rejoignez une équipe en saisissant votre jeton d&apos;invitation directement dans l&apos;app.</translation>
    </message>
    <message>
        <source>Multi-Language Support</source>
        <translation>Prise en charge multilingue</translation>
    </message>
    <message>
        <source>New Speech-to-Text Model</source>
        <translation>Nouveau modèle de dictée</translation>
    </message>
    <message>
        <source>Optimized App Size</source>
        <translation>Taille de l&apos;app optimisée</translation>
    </message>
    <message>
        <source>Optimized for speed with faster API responses and reduced latency.</source>
        <translation>Optimisé pour la vitesse, avec des réponses de l&apos;API plus rapides et une latence réduite.</translation>
    </message>
    <message>
        <source>Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.</source>
        <translation>Lancez une réécriture en touchant deux fois la touche Contrôle. Activez ce raccourci dans les Réglages.</translation>
    </message>
    <message>
        <source>Redesigned Settings</source>
        <translation>Réglages repensés</translation>
    </message>
    <message>
        <source>Reduced app download size. The small speech model downloads automatically when you first use the feature.</source>
        <translation>La taille de téléchargement de l&apos;app a été réduite. Le petit modèle vocal se télécharge automatiquement à la première utilisation de la fonction.</translation>
    </message>
    <message>
        <source>Resolved icon display issue on the navbar and dock.</source>
        <translation>Correction de l&apos;affichage de l&apos;icône dans la barre des menus et le Dock.</translation>
    </message>
    <message>
        <source>See your original text alongside the rewrite to easily compare what changed.</source>
        <translation>Affichez votre texte d&apos;origine à côté de la réécriture pour comparer facilement les changements.</translation>
    </message>
    <message>
        <source>Sign up and sign in with your email address for a more flexible authentication experience.</source>
        <translation>Inscrivez-vous et connectez-vous avec votre adresse e-mail pour une authentification plus souple.</translation>
    </message>
    <message>
        <source>Smart replies without selecting text. Double-tap Control with no selection to enter Context Mode and generate contextual replies.</source>
        <translation>Des réponses intelligentes sans sélectionner de texte. Touchez deux fois Contrôle sans sélection pour passer en mode contexte et générer des réponses adaptées.</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Retour sonore</translation>
    </message>
    <message>
        <source>Tone Selection Expanded</source>
        <translation>Choix du ton étendu</translation>
    </message>
    <message>
        <source>Tovella is now available in French, Spanish, and German. Change your language in Settings.</source>
        <translation>Tovella est désormais disponible en français, espagnol et allemand. Changez de langue dans les Réglages.</translation>
    </message>
    <message>
        <source>Various fixes and performance improvements.</source>
        <translation>Diverses corrections et améliorations des performances.</translation>
    </message>
    <message>
        <source>Welcome to Tovella! Select text anywhere, press your shortcut, and get AI-powered rewrites instantly.</source>
        <translation>Bienvenue dans Tovella ! Sélectionnez du texte n&apos;importe où, appuyez sur votre raccourci et obtenez instantanément une réécriture par IA.</translation>
    </message>
</context>
<context>
    <name>tovella::AccessibilityHelperView</name>
    <message>
        <source>This allows Tovella to read your selected text and replace it with the rewritten version.</source>
        <translation>Cela permet à Tovella de lire le texte sélectionné et de le remplacer par la version réécrite.</translation>
    </message>
    <message>
        <source>Turn On Accessibility</source>
        <translation>Activer l&apos;accessibilité</translation>
    </message>
    <message>
        <source>Turn on the desktop&apos;s accessibility switch to grant access.</source>
        <translation>Activez l&apos;interrupteur d&apos;accessibilité de votre bureau pour autoriser l&apos;accès.</translation>
    </message>
</context>
<context>
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Maintenez Ctrl + Espace pour changer</translation>
    </message>
</context>
<context>
    <name>tovella::AgentInputBar</name>
    <message>
        <source>Type a message...</source>
        <translation>Saisissez un message...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Tovella Agent</source>
        <translation>Agent Tovella</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation type="vanished">Exécution de l&apos;action...</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation type="vanished">Réflexion...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentStatusRow</name>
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
        <source>OK</source>
        <translation>OK</translation>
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
        <source>Tovella cannot type the copy and paste keystrokes on this desktop: it needs an X11 session with the XTest extension.</source>
        <translation>Tovella ne peut pas envoyer les raccourcis copier et coller sur ce bureau : il faut une session X11 avec l’extension XTest.</translation>
    </message>
    <message>
        <source>Tovella cannot watch the Control key on this desktop: it needs an X11 session with the XInput 2.1 extension (Wayland sessions do not allow it).</source>
        <translation>Tovella ne peut pas surveiller la touche Contrôle sur ce bureau : il faut une session X11 avec l’extension XInput 2.1 (les sessions Wayland ne le permettent pas).</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella est mis à jour par le gestionnaire de paquets du système.</translation>
    </message>
    <message>
        <source>Tovella keeps running; you can still use it from its tray icon.</source>
        <translation>Tovella continue de fonctionner ; vous pouvez l’utiliser depuis son icône dans la zone de notification.</translation>
    </message>
    <message>
        <source>Tovella&apos;s keyboard shortcuts cannot work here</source>
        <translation>Les raccourcis clavier de Tovella ne peuvent pas fonctionner ici</translation>
    </message>
</context>
<context>
    <name>tovella::AppPicker</name>
    <message>
        <source>No apps available</source>
        <translation>Aucune app disponible</translation>
    </message>
    <message>
        <source>No apps match &apos;%1&apos;</source>
        <translation>Aucune app ne correspond à &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Choose an App</source>
        <translation>Choisir une app</translation>
    </message>
    <message>
        <source>Select an app to create custom rewrite settings</source>
        <translation>Sélectionnez une app pour créer des réglages de réécriture personnalisés</translation>
    </message>
    <message>
        <source>Search apps...</source>
        <translation>Rechercher des apps...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Loading apps...</source>
        <translation>Chargement des apps...</translation>
    </message>
</context>
<context>
    <name>tovella::BYOKSettingsView</name>
    <message>
        <source>Add %1 API Key</source>
        <translation>Ajouter une clé API %1</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>Clé API</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>Masquer la clé API</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>Afficher la clé API</translation>
    </message>
    <message>
        <source>Paste your full API key here</source>
        <translation>Collez votre clé API complète ici</translation>
    </message>
    <message>
        <source>Your key will be encrypted and stored securely.</source>
        <translation>Votre clé sera chiffrée et stockée en toute sécurité.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Validate &amp; Save</source>
        <translation>Valider et enregistrer</translation>
    </message>
    <message>
        <source>Remove API Key?</source>
        <translation>Supprimer la clé API ?</translation>
    </message>
    <message>
        <source>This will remove your %1 API key. Your team will no longer be able to use %1 models.</source>
        <translation>Votre clé API %1 sera supprimée. Votre équipe ne pourra plus utiliser les modèles %1.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>Clés API</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Use your own API keys for AI providers. This replaces all default models with models from your keys.</source>
        <translation>Utilisez vos propres clés API de fournisseurs d’IA. Elles remplacent tous les modèles par défaut par les modèles de vos clés.</translation>
    </message>
    <message>
        <source>No API key configured</source>
        <translation>Aucune clé API configurée</translation>
    </message>
    <message>
        <source>Key validated</source>
        <translation>Clé validée</translation>
    </message>
    <message>
        <source>Key validation failed</source>
        <translation>La validation de la clé a échoué</translation>
    </message>
    <message>
        <source>Add Key</source>
        <translation>Ajouter une clé</translation>
    </message>
    <message>
        <source>Enabled Models</source>
        <translation>Modèles activés</translation>
    </message>
    <message>
        <source>Select which models your team can use:</source>
        <translation>Choisissez les modèles que votre équipe peut utiliser :</translation>
    </message>
    <message>
        <source>Select at least one model for your team to use.</source>
        <translation>Sélectionnez au moins un modèle pour votre équipe.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Limites d’utilisation</translation>
    </message>
    <message>
        <source>Set limits for team members using BYOK. Leave unlimited for no restrictions.</source>
        <translation>Définissez des limites pour les membres de l’équipe utilisant BYOK. Laissez illimité pour n’imposer aucune restriction.</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Illimité</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(aucun texte sélectionné)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Double appui sur Contrôle</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Maintenir Contrôle</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>Comment utiliser Tovella</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Override app presets</source>
        <translation>Ignorer les préréglages des apps</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Choisir un modèle</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Sélectionnez du texte dans n’importe quelle app, puis utilisez ces raccourcis :</translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Cette action utilise GPT-5 nano pour un traitement rapide</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Ce modèle est obsolète</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Triple appui sur Contrôle</translation>
    </message>
    <message>
        <source>Voice Input</source>
        <translation>Entrée vocale</translation>
    </message>
    <message>
        <source>Voice Output</source>
        <translation>Sortie vocale</translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
        <translation>Votre texte n’est jamais stocké hors de votre ordinateur</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Mode contexte : réponses intelligentes aux e-mails</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Ouvre le panneau de réécriture</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Ouvre le panneau de réécriture s’il n’y a pas de champ de saisie</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Appuyez sur Espace pour changer d’action avant de relâcher</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Réécriture rapide (remplace le texte s’il y a un champ de saisie)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Voix en texte : parlez puis relâchez pour transcrire</translation>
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
    <name>tovella::ContextModeResultView</name>
    <message>
        <source>Analyzing context...</source>
        <translation>Analyse du contexte...</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Click to analyze context and get reply suggestions</source>
        <translation>Cliquez pour analyser le contexte et obtenir des suggestions de réponse</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Generating reply...</source>
        <translation>Rédaction de la réponse...</translation>
    </message>
    <message>
        <source>Get Suggestions</source>
        <translation>Obtenir des suggestions</translation>
    </message>
    <message>
        <source>How would you like to reply?</source>
        <translation>Comment souhaitez-vous répondre ?</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModeToolbarView</name>
    <message>
        <source>%1 chars</source>
        <translation>%1 caractères</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation>Ton :</translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Contexte : DÉSACTIVÉ - Cliquez pour utiliser le contenu de la fenêtre</translation>
    </message>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Contexte : ACTIVÉ - Utilise le contenu de la fenêtre</translation>
    </message>
</context>
<context>
    <name>tovella::DefaultsStore</name>
    <message>
        <source>The settings file %1 could not be read (%2); changes are kept for this session only.</source>
        <translation>Le fichier de réglages %1 n’a pas pu être lu (%2) ; les modifications ne sont conservées que pour cette session.</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and could not be kept aside; changes are kept for this session only.</source>
        <translation>Le fichier de réglages %1 est endommagé et n’a pas pu être mis de côté ; les modifications ne sont conservées que pour cette session.</translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Already have an account?</source>
        <translation>Vous avez déjà un compte ?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Retour à la connexion</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>Consultez vos e-mails</translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
        <translation>Cliquez sur le lien de l’e-mail pour réinitialiser votre mot de passe.</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Créer un compte</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Saisissez votre e-mail et votre mot de passe</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Saisissez votre e-mail pour recevoir un lien</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Mot de passe oublié ?</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Nom complet</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Réinitialiser le mot de passe</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Envoyer le lien</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Inscrivez-vous pour commencer</translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation>Nous avons envoyé un lien de réinitialisation à</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation type="vanished">Fermer</translation>
    </message>
</context>
<context>
    <name>tovella::InitialPromptView</name>
    <message>
        <source>Select an action above</source>
        <translation>Choisissez une action ci-dessus</translation>
    </message>
</context>
<context>
    <name>tovella::InteractiveDiffTextView</name>
    <message>
        <source>Add to dictionary</source>
        <translation>Ajouter au dictionnaire</translation>
    </message>
    <message>
        <source>Keep original</source>
        <translation>Garder l&apos;original</translation>
    </message>
</context>
<context>
    <name>tovella::JoinTeamView</name>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>Impossible de rejoindre l’équipe. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Failed to join team: %1</source>
        <translation>Impossible de rejoindre l’équipe : %1</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Rejoindre une équipe</translation>
    </message>
    <message>
        <source>Enter the invite token from your team invitation.</source>
        <translation>Saisissez le jeton de l’invitation de votre équipe.</translation>
    </message>
    <message>
        <source>Invite Token</source>
        <translation>Jeton d’invitation</translation>
    </message>
    <message>
        <source>Paste your invite token here</source>
        <translation>Collez votre jeton d’invitation ici</translation>
    </message>
    <message>
        <source>Team: %1</source>
        <translation>Équipe : %1</translation>
    </message>
    <message>
        <source>Invited by: %1</source>
        <translation>Invité par : %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Rejoindre l’équipe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 langues européennes prises en charge par Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Aucune langue ne correspond à « %1 »</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Rechercher une langue...</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Choisir la langue</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Réécriture de texte par IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Connectez-vous pour commencer à réécrire du texte avec l&apos;IA</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Se connecter avec Google</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Se connecter par e-mail</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>S’inscrire par e-mail</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
</context>
<context>
    <name>tovella::MinuteStepper</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Moins de minutes</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Plus de minutes</translation>
    </message>
</context>
<context>
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Ce modèle s’exécute entièrement sur votre appareil pour préserver votre confidentialité et est environ 30 fois plus rapide que les autres solutions.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Download Speech Model?</source>
        <translation>Télécharger le modèle vocal ?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>La dictée vocale nécessite un téléchargement unique du modèle Parakeet TDT v3 (</translation>
    </message>
</context>
<context>
    <name>tovella::ModelMenu</name>
    <message>
        <source>Use Default</source>
        <translation>Utiliser la valeur par défaut</translation>
    </message>
    <message>
        <source>⚡ Fast Models</source>
        <translation>⚡ Modèles rapides</translation>
    </message>
    <message>
        <source>🧠 Advanced Models</source>
        <translation>🧠 Modèles avancés</translation>
    </message>
</context>
<context>
    <name>tovella::MoreActionsView</name>
    <message>
        <source>Select language:</source>
        <translation>Choisissez la langue :</translation>
    </message>
</context>
<context>
    <name>tovella::PanelFooterView</name>
    <message>
        <source>Advanced</source>
        <translation>Avancés</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapides</translation>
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
    <name>tovella::PresetEditor</name>
    <message>
        <source>Custom settings for this app</source>
        <translation>Réglages personnalisés pour cette app</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
</context>
<context>
    <name>tovella::PresetsTab</name>
    <message>
        <source>Default settings</source>
        <translation>Réglages par défaut</translation>
    </message>
    <message>
        <source>Edit preset</source>
        <translation>Modifier le préréglage</translation>
    </message>
    <message>
        <source>Remove preset</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>No app presets</source>
        <translation>Aucun préréglage d&apos;app</translation>
    </message>
    <message>
        <source>Customize rewrite settings for specific apps</source>
        <translation>Personnalisez les réglages de réécriture pour des apps précises</translation>
    </message>
    <message>
        <source>Add App Preset</source>
        <translation>Ajouter un préréglage d&apos;app</translation>
    </message>
</context>
<context>
    <name>tovella::ProposalCardView</name>
    <message>
        <source>Body</source>
        <translation>Corps</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
</context>
<context>
    <name>tovella::QuickRewrite</name>
    <message>
        <source>The window the text came from is gone. The rewrite is on the clipboard.</source>
        <translation>La fenêtre d’où venait le texte n’existe plus. La réécriture est dans le presse-papiers.</translation>
    </message>
</context>
<context>
    <name>tovella::ResultView</name>
    <message>
        <source>Click a tab to rewrite your text</source>
        <translation>Cliquez sur un onglet pour réécrire votre texte</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>Copié !</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>No changes needed</source>
        <translation>Aucune modification nécessaire</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Your text looks good! Try a different action to rephrase or translate it.</source>
        <translation>Votre texte est correct ! Essayez une autre action pour le reformuler ou le traduire.</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">Réécriture de texte par IA</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Connectez-vous pour commencer à réécrire du texte avec l&apos;IA</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsButton</name>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsView</name>
    <message>
        <source>Settings</source>
        <translation type="vanished">Réglages</translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Mots protégés</translation>
    </message>
    <message numerus="yes">
        <source>%n words won&apos;t be modified</source>
        <translation>
            <numerusform>%n mot ne sera pas modifié</numerusform>
            <numerusform>%n mots ne seront pas modifiés</numerusform>
        </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Votre nom</translation>
    </message>
    <message>
        <source>Auto-replace [Your Name] in AI outputs</source>
        <translation>Remplace [Your Name] dans les résultats de l’IA</translation>
    </message>
    <message>
        <source>Enter your name</source>
        <translation>Saisissez votre nom</translation>
    </message>
    <message>
        <source>Memory Management</source>
        <translation>Gestion de la mémoire</translation>
    </message>
    <message>
        <source>Auto-Release Memory</source>
        <translation>Libérer la mémoire automatiquement</translation>
    </message>
    <message>
        <source>Unload idle models to free memory</source>
        <translation>Décharge les modèles inactifs pour libérer de la mémoire</translation>
    </message>
    <message>
        <source>Speech-to-Text Model</source>
        <translation>Modèle de dictée</translation>
    </message>
    <message>
        <source>~3-5 sec to restart</source>
        <translation>~3-5 s pour redémarrer</translation>
    </message>
    <message>
        <source>idle after</source>
        <translation>inactif après</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>App Language</source>
        <translation>Langue de l’app</translation>
    </message>
    <message>
        <source>Task Bar</source>
        <translation>Barre des tâches</translation>
    </message>
    <message>
        <source>Show in Task Bar</source>
        <translation>Afficher dans la barre des tâches</translation>
    </message>
    <message>
        <source>Show Tovella in the task bar and window switcher</source>
        <translation>Affiche Tovella dans la barre des tâches et le sélecteur de fenêtres</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Retour sonore</translation>
    </message>
    <message>
        <source>Play a sound when rewriting starts</source>
        <translation>Joue un son au début de la réécriture</translation>
    </message>
    <message>
        <source>Speech-to-Text Sound</source>
        <translation>Son de dictée</translation>
    </message>
    <message>
        <source>Play a sound when voice recording starts</source>
        <translation>Joue un son au début de l’enregistrement vocal</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Select audio input for voice-to-text</source>
        <translation>Choisissez l’entrée audio pour la dictée</translation>
    </message>
    <message>
        <source>Voice Hotkey</source>
        <translation>Touche vocale</translation>
    </message>
    <message>
        <source>Key to start speech-to-text</source>
        <translation>Touche pour lancer la dictée</translation>
    </message>
</context>
<context>
    <name>tovella::SignOutButton</name>
    <message>
        <source>Sign Out</source>
        <translation>Se déconnecter</translation>
    </message>
</context>
<context>
    <name>tovella::SingleInstance</name>
    <message>
        <source>Another user&apos;s program holds Tovella&apos;s instance socket at %1.</source>
        <translation>Un programme d’un autre utilisateur occupe le socket d’instance de Tovella à %1.</translation>
    </message>
    <message>
        <source>Tovella could not open its instance socket at %1: %2</source>
        <translation>Tovella n’a pas pu ouvrir son socket d’instance à %1 : %2</translation>
    </message>
    <message>
        <source>Tovella found no private runtime folder for its instance socket.</source>
        <translation>Tovella n’a trouvé aucun dossier d’exécution privé pour son socket d’instance.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamInviteView</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Refuser</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Email mismatch</source>
        <translation>L&apos;e-mail ne correspond pas</translation>
    </message>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>Impossible de rejoindre l&apos;équipe. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Invalid or expired invite link</source>
        <translation>Lien d&apos;invitation non valide ou expiré</translation>
    </message>
    <message>
        <source>Invite sent to: %1</source>
        <translation>Invitation envoyée à : %1</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>Invité par %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Loading invite...</source>
        <translation>Chargement de l&apos;invitation...</translation>
    </message>
    <message>
        <source>Team Invite</source>
        <translation>Invitation d&apos;équipe</translation>
    </message>
    <message>
        <source>Unable to join team</source>
        <translation>Impossible de rejoindre l&apos;équipe</translation>
    </message>
    <message>
        <source>Welcome to the team!</source>
        <translation>Bienvenue dans l&apos;équipe !</translation>
    </message>
    <message>
        <source>You&apos;re invited to join</source>
        <translation>Vous êtes invité à rejoindre</translation>
    </message>
    <message>
        <source>You&apos;re signed in as %1. Sign in with %2 to join.</source>
        <translation>Vous êtes connecté en tant que %1. Connectez-vous avec %2 pour rejoindre l&apos;équipe.</translation>
    </message>
    <message>
        <source>You&apos;ve joined %1</source>
        <translation>Vous avez rejoint %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
</context>
<context>
    <name>tovella::TeamTabView</name>
    <message>
        <source>Loading team info...</source>
        <translation>Chargement des informations de l’équipe...</translation>
    </message>
    <message>
        <source>Team Management</source>
        <translation>Gestion de l’équipe</translation>
    </message>
    <message>
        <source>View and manage your team members</source>
        <translation>Consultez et gérez les membres de votre équipe</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Rejoindre une équipe</translation>
    </message>
    <message>
        <source>Enter an invite token to join a team</source>
        <translation>Saisissez un jeton d’invitation pour rejoindre une équipe</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>Clés API</translation>
    </message>
    <message>
        <source>Bring Your Own Key</source>
        <translation>Utilisez votre propre clé</translation>
    </message>
    <message>
        <source>Use your own API keys across your team</source>
        <translation>Utilisez vos propres clés API dans toute votre équipe</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actif</translation>
    </message>
</context>
<context>
    <name>tovella::TeamView</name>
    <message>
        <source>Send Invite</source>
        <translation>Envoyer l&apos;invitation</translation>
    </message>
    <message>
        <source>Invite Team Member</source>
        <translation>Inviter un membre</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <source>colleague@company.com</source>
        <translation>collegue@entreprise.com</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>You&apos;re not part of a team</source>
        <translation>Vous ne faites partie d&apos;aucune équipe</translation>
    </message>
    <message>
        <source>Join a team via invite link or create your own team.</source>
        <translation>Rejoignez une équipe via un lien d&apos;invitation ou créez votre propre équipe.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Team name</source>
        <translation>Nom de l&apos;équipe</translation>
    </message>
    <message>
        <source>Edit team name</source>
        <translation>Modifier le nom de l&apos;équipe</translation>
    </message>
    <message>
        <source>%1 of %2 seats used</source>
        <translation>%1 places utilisées sur %2</translation>
    </message>
    <message>
        <source>Your role</source>
        <translation>Votre rôle</translation>
    </message>
    <message>
        <source>%1 pending</source>
        <translation>%1 en attente</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Membres</translation>
    </message>
    <message>
        <source>(%1 requests this month)</source>
        <translation>(%1 requêtes ce mois-ci)</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Nommer administrateur</translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation>Rendre membre</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Invites</source>
        <translation>Invitations</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Inviter</translation>
    </message>
    <message>
        <source>No pending invites</source>
        <translation>Aucune invitation en attente</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>Expire %1</translation>
    </message>
    <message>
        <source>Copy invite link</source>
        <translation>Copier le lien d&apos;invitation</translation>
    </message>
    <message>
        <source>Revoke invite</source>
        <translation>Révoquer l&apos;invitation</translation>
    </message>
    <message>
        <source>You&apos;re a member of this team</source>
        <translation>Vous êtes membre de cette équipe</translation>
    </message>
    <message>
        <source>Team Owner</source>
        <translation>Propriétaire de l&apos;équipe</translation>
    </message>
    <message>
        <source>Remove Member?</source>
        <translation>Retirer le membre ?</translation>
    </message>
    <message>
        <source>%1 will be removed from the team.</source>
        <translation>%1 sera retiré de l&apos;équipe.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamViewState</name>
    <message>
        <source>The invitation was not sent.</source>
        <translation>L&apos;invitation n&apos;a pas été envoyée.</translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Cliquez sur le bouton ci-dessous pour recevoir un code de vérification</translation>
    </message>
    <message>
        <source>Didn&apos;t receive the code?</source>
        <translation>Vous n’avez pas reçu le code ?</translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation>Renvoyer le code</translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation>Renvoyer dans %1 s</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Envoyer le code de vérification</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Se déconnecter et utiliser un autre compte</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Code de vérification</translation>
    </message>
    <message>
        <source>Verify Email</source>
        <translation>Vérifier l’e-mail</translation>
    </message>
    <message>
        <source>Verify Your Email</source>
        <translation>Vérifiez votre e-mail</translation>
    </message>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Nous avons envoyé un code à 6 chiffres à</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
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
        <source>Voice Input Active</source>
        <translation>Saisie vocale active</translation>
    </message>
</context>
<context>
    <name>tovella::WhatsNewView</name>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Nouveautés</translation>
    </message>
</context>
<context>
    <name>tovella::WhitelistEditorView</name>
    <message>
        <source>No words in list</source>
        <translation>Aucun mot dans la liste</translation>
    </message>
    <message>
        <source>No matching words</source>
        <translation>Aucun mot correspondant</translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n mot</numerusform>
            <numerusform>%n mots</numerusform>
        </translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Mots protégés</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Words in this list will not be modified by grammar correction. Use this for brand names, technical terms, or proper nouns.</source>
        <translation>La correction grammaticale ne modifiera pas les mots de cette liste. Utilisez-la pour les noms de marque, les termes techniques ou les noms propres.</translation>
    </message>
    <message>
        <source>Add word...</source>
        <translation>Ajouter un mot...</translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation>Ajouter le mot</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Rechercher...</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
</context>
<context>
    <name>tovella::WordRow</name>
    <message>
        <source>Remove %1</source>
        <translation>Supprimer %1</translation>
    </message>
</context>
</TS>
