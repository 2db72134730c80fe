<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppLanguage</name>
    <message>
        <source>System Default</source>
        <translation>Systemstandard</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Tovella Agent</source>
        <translation>Tovella-Agent</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation>Denkt nach...</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation>Aktion wird ausgeführt...</translation>
    </message>
</context>
<context>
    <name>tovella::AppDelegate</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Quit Tovella</source>
        <translation>Tovella beenden</translation>
    </message>
    <message>
        <source>Tovella Error</source>
        <translation>Tovella-Fehler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella wird über die Paketverwaltung des Systems aktualisiert.</translation>
    </message>
</context>
<context>
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>Select Model</source>
        <translation>Modell auswählen</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Dieses Modell ist veraltet</translation>
    </message>
    <message>
        <source>Override app presets</source>
        <translation>App-Voreinstellungen übergehen</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Voice Input</source>
        <translation>Spracheingabe</translation>
    </message>
    <message>
        <source>Voice Output</source>
        <translation>Sprachausgabe</translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Diese Aktion nutzt GPT-5 nano für schnelle Verarbeitung</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>So nutzt du Tovella</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Markiere Text in einer beliebigen App und nutze diese Kürzel:</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Strg zweimal tippen</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Schnelles Umschreiben (ersetzt den Text in Eingabefeldern)</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Öffnet das Umschreiben-Fenster, wenn kein Eingabefeld da ist</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Strg dreimal tippen</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Öffnet das Umschreiben-Fenster</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(kein Text markiert)</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Kontextmodus: smarte Antworten auf E-Mails</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Strg gedrückt halten</translation>
    </message>
    <message>
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Sprache zu Text: sprechen und loslassen zum Transkribieren</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Leertaste wechselt die Aktion vor dem Loslassen</translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
        <translation>Dein Text wird nie außerhalb deines Computers gespeichert</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation>Kontextmodus</translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Passwords do not match</source>
        <translation>Die Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Gib deine E-Mail-Adresse und dein Passwort ein</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>Noch kein Konto?</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Konto erstellen</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Registriere dich, um loszulegen</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>Schon ein Konto?</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Gib deine E-Mail-Adresse ein, um einen Link zu erhalten</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Link senden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Zurück zur Anmeldung</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>Sieh in deinen E-Mails nach</translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation>Wir haben einen Link zum Zurücksetzen gesendet an</translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
        <translation>Klicke auf den Link in der E-Mail, um dein Passwort zurückzusetzen.</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Keine Sprache passt zu „%1“</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Sprache auswählen</translation>
    </message>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 europäische Sprachen, unterstützt von Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Sprachen suchen...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>KI-gestütztes Umschreiben von Texten</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Mit Google anmelden</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>Mit E-Mail registrieren</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Mit E-Mail anmelden</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Melde dich an, um Texte mit KI umzuschreiben</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">KI-gestütztes Umschreiben von Texten</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Melde dich an, um Texte mit KI umzuschreiben</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsButton</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>tovella::SignOutButton</name>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Wir haben einen 6-stelligen Code gesendet an</translation>
    </message>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Klicke auf die Schaltfläche, um einen Bestätigungscode zu erhalten</translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation>Erneut senden in %1 s</translation>
    </message>
    <message>
        <source>Verify Your Email</source>
        <translation>Bestätige deine E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Bestätigungscode</translation>
    </message>
    <message>
        <source>Verify Email</source>
        <translation>E-Mail bestätigen</translation>
    </message>
    <message>
        <source>Didn&apos;t receive the code?</source>
        <translation>Keinen Code erhalten?</translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation>Code erneut senden</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Bestätigungscode senden</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Abmelden und ein anderes Konto verwenden</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Voice Input Active</source>
        <translation>Spracheingabe aktiv</translation>
    </message>
    <message>
        <source>Downloading model...</source>
        <translation>Modell wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Loading speech model...</source>
        <translation>Sprachmodell wird geladen...</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
</TS>
