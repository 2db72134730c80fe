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
        <source>Settings</source>
        <translation>Réglages</translation>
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
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>Select Model</source>
        <translation>Choisir un modèle</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Ce modèle est obsolète</translation>
    </message>
    <message>
        <source>Override app presets</source>
        <translation>Ignorer les préréglages des apps</translation>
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
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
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
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Cette action utilise GPT-5 nano pour un traitement rapide</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>Comment utiliser Tovella</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Sélectionnez du texte dans n’importe quelle app, puis utilisez ces raccourcis :</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Double appui sur Contrôle</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Réécriture rapide (remplace le texte s’il y a un champ de saisie)</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Ouvre le panneau de réécriture s’il n’y a pas de champ de saisie</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Triple appui sur Contrôle</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Ouvre le panneau de réécriture</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(aucun texte sélectionné)</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Mode contexte : réponses intelligentes aux e-mails</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Maintenir Contrôle</translation>
    </message>
    <message>
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Voix en texte : parlez puis relâchez pour transcrire</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Appuyez sur Espace pour changer d’action avant de relâcher</translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
        <translation>Votre texte n’est jamais stocké hors de votre ordinateur</translation>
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
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Passwords do not match</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Saisissez votre e-mail et votre mot de passe</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>S’inscrire</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Créer un compte</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Inscrivez-vous pour commencer</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Mot de passe (8 caractères min.)</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>Vous avez déjà un compte ?</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Réinitialiser le mot de passe</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Saisissez votre e-mail pour recevoir un lien</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Envoyer le lien</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Nom complet</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirmer le mot de passe</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Mot de passe oublié ?</translation>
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
        <source>We sent a password reset link to</source>
        <translation>Nous avons envoyé un lien de réinitialisation à</translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
        <translation>Cliquez sur le lien de l’e-mail pour réinitialiser votre mot de passe.</translation>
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
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Aucune langue ne correspond à « %1 »</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Choisir la langue</translation>
    </message>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 langues européennes prises en charge par Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Rechercher une langue...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Réécriture de texte par IA</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Se connecter avec Google</translation>
    </message>
    <message>
        <source>or</source>
        <translation>ou</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>S’inscrire par e-mail</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Se connecter par e-mail</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Connectez-vous pour commencer à réécrire du texte avec l&apos;IA</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">Réécriture de texte par IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Connectez-vous pour commencer à réécrire du texte avec l&apos;IA</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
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
        <translation>Réglages</translation>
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
    <name>tovella::VerificationView</name>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Nous avons envoyé un code à 6 chiffres à</translation>
    </message>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Cliquez sur le bouton ci-dessous pour recevoir un code de vérification</translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation>Renvoyer dans %1 s</translation>
    </message>
    <message>
        <source>Verify Your Email</source>
        <translation>Vérifiez votre e-mail</translation>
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
        <source>Didn&apos;t receive the code?</source>
        <translation>Vous n’avez pas reçu le code ?</translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation>Renvoyer le code</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Envoyer le code de vérification</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Se déconnecter et utiliser un autre compte</translation>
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
