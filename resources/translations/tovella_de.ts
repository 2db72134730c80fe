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
        <source>Tovella cannot start</source>
        <translation>Tovella kann nicht starten</translation>
    </message>
</context>
<context>
    <name>WhatsNewManager</name>
    <message>
        <source>300x faster voice dictation with improved accuracy.</source>
        <translation>300-mal schnelleres Diktieren mit höherer Genauigkeit.</translation>
    </message>
    <message>
        <source>Before &amp; After</source>
        <translation>Vorher und nachher</translation>
    </message>
    <message>
        <source>Bug Fixes &amp; Improvements</source>
        <translation>Fehlerbehebungen und Verbesserungen</translation>
    </message>
    <message>
        <source>Choose your preferred tone when using Make Concise, Expand, and Summarize actions.</source>
        <translation>Wähle deinen bevorzugten Ton für die Aktionen Kürzen, Erweitern und Zusammenfassen.</translation>
    </message>
    <message>
        <source>Cleaner Transcriptions</source>
        <translation>Sauberere Transkriptionen</translation>
    </message>
    <message>
        <source>Cleaner card-based layout with improved dark mode support.</source>
        <translation>Übersichtlicheres Kartenlayout mit besserer Unterstützung des dunklen Modus.</translation>
    </message>
    <message>
        <source>Click Prompt tab to immediately execute your selected text as an instruction.</source>
        <translation>Klicke auf den Tab „Prompt“, um den ausgewählten Text sofort als Anweisung auszuführen.</translation>
    </message>
    <message>
        <source>Configure the FN key to instantly start voice dictation for the fastest possible activation. Your clipboard is no longer used during transcription, so your previous copy stays intact.</source>
        <translation>Richte die FN-Taste ein, um das Diktieren sofort zu starten – die schnellstmögliche Aktivierung. Deine Zwischenablage wird bei der Transkription nicht mehr verwendet, deine vorherige Kopie bleibt also erhalten.</translation>
    </message>
    <message>
        <source>Context Mode</source>
        <translation>Kontextmodus</translation>
    </message>
    <message>
        <source>Control Key Shortcuts</source>
        <translation>Kurzbefehle mit der Strg-Taste</translation>
    </message>
    <message>
        <source>Direct Invite Code Entry</source>
        <translation>Einladungscode direkt eingeben</translation>
    </message>
    <message>
        <source>Double-Tap Control</source>
        <translation>Zweimal Strg tippen</translation>
    </message>
    <message>
        <source>Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap opens Context Mode.</source>
        <translation>Zweimal Strg tippen für schnelles Umschreiben, dreimal für das Fenster. Ohne ausgewählten Text öffnet zweimaliges Tippen den Kontextmodus.</translation>
    </message>
    <message>
        <source>Email Sign-In</source>
        <translation>Anmeldung per E-Mail</translation>
    </message>
    <message>
        <source>Enhanced quality and speed for voice dictation.</source>
        <translation>Bessere Qualität und Geschwindigkeit beim Diktieren.</translation>
    </message>
    <message>
        <source>FN Key Shortcut for Speech-to-Text</source>
        <translation>FN-Tastenkürzel für Sprache-zu-Text</translation>
    </message>
    <message>
        <source>Faster Performance</source>
        <translation>Schnellere Leistung</translation>
    </message>
    <message>
        <source>Filler words like &quot;um&quot;, &quot;uh&quot;, and &quot;er&quot; are automatically removed for instant clean speech-to-text.</source>
        <translation>Füllwörter wie „um“, „uh“ und „er“ werden automatisch entfernt – für sofort sauberen Text.</translation>
    </message>
    <message>
        <source>Fixed Mac Icon</source>
        <translation>Mac-Symbol korrigiert</translation>
    </message>
    <message>
        <source>Fixed an issue where speech-to-text wasn&apos;t working correctly in some apps like WhatsApp.</source>
        <translation>Ein Problem wurde behoben, durch das Sprache-zu-Text in manchen Apps wie WhatsApp nicht richtig funktionierte.</translation>
    </message>
    <message>
        <source>Hear a subtle sound when Tovella starts processing your text, so you know it&apos;s working.</source>
        <translation>Ein dezenter Ton zeigt dir, dass Tovella mit der Bearbeitung deines Textes beginnt.</translation>
    </message>
    <message>
        <source>Improved Speech to Text</source>
        <translation>Verbessertes Sprache-zu-Text</translation>
    </message>
    <message>
        <source>Improved Speech-to-Text Compatibility</source>
        <translation>Sprache-zu-Text: bessere Kompatibilität</translation>
    </message>
    <message>
        <source>Initial Release</source>
        <translation>Erste Version</translation>
    </message>
    <message>
        <source>Instant Prompt</source>
        <translation>Sofort-Prompt</translation>
    </message>
    <message>
        <source>Join a team by entering your invite token directly in the app.</source>
        <translation>Tritt einem Team bei, indem du deinen Einladungscode direkt in der App eingibst.</translation>
    </message>
    <message>
        <source>Multi-Language Support</source>
        <translation>Mehrsprachigkeit</translation>
    </message>
    <message>
        <source>New Speech-to-Text Model</source>
        <translation>Neues Sprache-zu-Text-Modell</translation>
    </message>
    <message>
        <source>Optimized App Size</source>
        <translation>Optimierte App-Größe</translation>
    </message>
    <message>
        <source>Optimized for speed with faster API responses and reduced latency.</source>
        <translation>Auf Geschwindigkeit optimiert: schnellere API-Antworten und geringere Latenz.</translation>
    </message>
    <message>
        <source>Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.</source>
        <translation>Starte eine Umformulierung, indem du zweimal auf Strg tippst. Aktiviere diesen Kurzbefehl in den Einstellungen.</translation>
    </message>
    <message>
        <source>Redesigned Settings</source>
        <translation>Neu gestaltete Einstellungen</translation>
    </message>
    <message>
        <source>Reduced app download size. The small speech model downloads automatically when you first use the feature.</source>
        <translation>Die Downloadgröße der App wurde verringert. Das kleine Sprachmodell wird automatisch geladen, wenn du die Funktion zum ersten Mal nutzt.</translation>
    </message>
    <message>
        <source>Resolved icon display issue on the navbar and dock.</source>
        <translation>Anzeigeproblem des Symbols in der Menüleiste und im Dock behoben.</translation>
    </message>
    <message>
        <source>See your original text alongside the rewrite to easily compare what changed.</source>
        <translation>Sieh deinen Originaltext neben der Umformulierung und vergleiche mühelos, was sich geändert hat.</translation>
    </message>
    <message>
        <source>Sign up and sign in with your email address for a more flexible authentication experience.</source>
        <translation>Registriere dich und melde dich mit deiner E-Mail-Adresse an – für eine flexiblere Anmeldung.</translation>
    </message>
    <message>
        <source>Smart replies without selecting text. Double-tap Control with no selection to enter Context Mode and generate contextual replies.</source>
        <translation>Intelligente Antworten ohne Textauswahl. Tippe ohne Auswahl zweimal auf Strg, um in den Kontextmodus zu wechseln und passende Antworten zu erzeugen.</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Akustische Rückmeldung</translation>
    </message>
    <message>
        <source>Tone Selection Expanded</source>
        <translation>Erweiterte Tonauswahl</translation>
    </message>
    <message>
        <source>Tovella is now available in French, Spanish, and German. Change your language in Settings.</source>
        <translation>Tovella gibt es jetzt auf Französisch, Spanisch und Deutsch. Ändere die Sprache in den Einstellungen.</translation>
    </message>
    <message>
        <source>Various fixes and performance improvements.</source>
        <translation>Verschiedene Fehlerbehebungen und Leistungsverbesserungen.</translation>
    </message>
    <message>
        <source>Welcome to Tovella! Select text anywhere, press your shortcut, and get AI-powered rewrites instantly.</source>
        <translation>Willkommen bei Tovella! Wähle irgendwo Text aus, drücke deinen Kurzbefehl und erhalte sofort KI-gestützte Umformulierungen.</translation>
    </message>
</context>
<context>
    <name>tovella::AccessibilityHelperView</name>
    <message>
        <source>This allows Tovella to read your selected text and replace it with the rewritten version.</source>
        <translation>So kann Tovella deinen ausgewählten Text lesen und durch die umformulierte Fassung ersetzen.</translation>
    </message>
    <message>
        <source>Turn On Accessibility</source>
        <translation>Barrierefreiheit einschalten</translation>
    </message>
    <message>
        <source>Turn on the desktop&apos;s accessibility switch to grant access.</source>
        <translation>Schalte die Barrierefreiheit deines Desktops ein, um Zugriff zu erlauben.</translation>
    </message>
</context>
<context>
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Strg halten + Leertaste zum Wechseln</translation>
    </message>
</context>
<context>
    <name>tovella::AgentInputBar</name>
    <message>
        <source>Type a message...</source>
        <translation>Nachricht eingeben...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Tovella Agent</source>
        <translation>Tovella-Agent</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation type="vanished">Aktion wird ausgeführt...</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation type="vanished">Denkt nach...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentStatusRow</name>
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
        <source>OK</source>
        <translation>OK</translation>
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
        <source>Tovella cannot type the copy and paste keystrokes on this desktop: it needs an X11 session with the XTest extension.</source>
        <translation>Tovella kann auf diesem Desktop keine Tastenkürzel zum Kopieren und Einfügen senden: Dafür ist eine X11-Sitzung mit der XTest-Erweiterung nötig.</translation>
    </message>
    <message>
        <source>Tovella cannot watch the Control key on this desktop: it needs an X11 session with the XInput 2.1 extension (Wayland sessions do not allow it).</source>
        <translation>Tovella kann die Strg-Taste auf diesem Desktop nicht beobachten: Dafür ist eine X11-Sitzung mit der XInput-2.1-Erweiterung nötig (Wayland-Sitzungen erlauben das nicht).</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella wird über die Paketverwaltung des Systems aktualisiert.</translation>
    </message>
    <message>
        <source>Tovella keeps running; you can still use it from its tray icon.</source>
        <translation>Tovella läuft weiter; du kannst es über sein Symbol im Infobereich verwenden.</translation>
    </message>
    <message>
        <source>Tovella&apos;s keyboard shortcuts cannot work here</source>
        <translation>Die Tastenkürzel von Tovella können hier nicht funktionieren</translation>
    </message>
</context>
<context>
    <name>tovella::AppPicker</name>
    <message>
        <source>No apps available</source>
        <translation>Keine Apps verfügbar</translation>
    </message>
    <message>
        <source>No apps match &apos;%1&apos;</source>
        <translation>Keine App passt zu &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Choose an App</source>
        <translation>App auswählen</translation>
    </message>
    <message>
        <source>Select an app to create custom rewrite settings</source>
        <translation>Wähle eine App, um eigene Umschreib-Einstellungen anzulegen</translation>
    </message>
    <message>
        <source>Search apps...</source>
        <translation>Apps suchen...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Loading apps...</source>
        <translation>Apps werden geladen...</translation>
    </message>
</context>
<context>
    <name>tovella::BYOKSettingsView</name>
    <message>
        <source>Add %1 API Key</source>
        <translation>%1-API-Schlüssel hinzufügen</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>API-Schlüssel ausblenden</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>API-Schlüssel anzeigen</translation>
    </message>
    <message>
        <source>Paste your full API key here</source>
        <translation>Füge hier deinen vollständigen API-Schlüssel ein</translation>
    </message>
    <message>
        <source>Your key will be encrypted and stored securely.</source>
        <translation>Dein Schlüssel wird verschlüsselt und sicher gespeichert.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Validate &amp; Save</source>
        <translation>Prüfen und speichern</translation>
    </message>
    <message>
        <source>Remove API Key?</source>
        <translation>API-Schlüssel entfernen?</translation>
    </message>
    <message>
        <source>This will remove your %1 API key. Your team will no longer be able to use %1 models.</source>
        <translation>Dein %1-API-Schlüssel wird entfernt. Dein Team kann dann keine %1-Modelle mehr verwenden.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Use your own API keys for AI providers. This replaces all default models with models from your keys.</source>
        <translation>Verwende deine eigenen API-Schlüssel für KI-Anbieter. Sie ersetzen alle Standardmodelle durch die Modelle deiner Schlüssel.</translation>
    </message>
    <message>
        <source>No API key configured</source>
        <translation>Kein API-Schlüssel eingerichtet</translation>
    </message>
    <message>
        <source>Key validated</source>
        <translation>Schlüssel geprüft</translation>
    </message>
    <message>
        <source>Key validation failed</source>
        <translation>Schlüsselprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Add Key</source>
        <translation>Schlüssel hinzufügen</translation>
    </message>
    <message>
        <source>Enabled Models</source>
        <translation>Aktivierte Modelle</translation>
    </message>
    <message>
        <source>Select which models your team can use:</source>
        <translation>Wähle, welche Modelle dein Team verwenden darf:</translation>
    </message>
    <message>
        <source>Select at least one model for your team to use.</source>
        <translation>Wähle mindestens ein Modell für dein Team aus.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Nutzungslimits</translation>
    </message>
    <message>
        <source>Set limits for team members using BYOK. Leave unlimited for no restrictions.</source>
        <translation>Lege Limits für Teammitglieder fest, die BYOK nutzen. Lass „Unbegrenzt“ aktiviert, um nichts einzuschränken.</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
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
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(kein Text markiert)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Strg zweimal tippen</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Strg gedrückt halten</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>So nutzt du Tovella</translation>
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
        <source>Override app presets</source>
        <translation>App-Voreinstellungen übergehen</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Modell auswählen</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Markiere Text in einer beliebigen App und nutze diese Kürzel:</translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Diese Aktion nutzt GPT-5 nano für schnelle Verarbeitung</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Dieses Modell ist veraltet</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Strg dreimal tippen</translation>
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
        <source>Your text is never stored outside your computer</source>
        <translation>Dein Text wird nie außerhalb deines Computers gespeichert</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Kontextmodus: smarte Antworten auf E-Mails</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Öffnet das Umschreiben-Fenster</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Öffnet das Umschreiben-Fenster, wenn kein Eingabefeld da ist</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Leertaste wechselt die Aktion vor dem Loslassen</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Schnelles Umschreiben (ersetzt den Text in Eingabefeldern)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Sprache zu Text: sprechen und loslassen zum Transkribieren</translation>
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
    <name>tovella::ContextModeResultView</name>
    <message>
        <source>Analyzing context...</source>
        <translation>Kontext wird analysiert...</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Click to analyze context and get reply suggestions</source>
        <translation>Klicke, um den Kontext zu analysieren und Antwortvorschläge zu erhalten</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Generating reply...</source>
        <translation>Antwort wird erstellt...</translation>
    </message>
    <message>
        <source>Get Suggestions</source>
        <translation>Vorschläge erhalten</translation>
    </message>
    <message>
        <source>How would you like to reply?</source>
        <translation>Wie möchtest du antworten?</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModeToolbarView</name>
    <message>
        <source>%1 chars</source>
        <translation>%1 Zeichen</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation>Ton:</translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Kontext: AUS - Klicken, um den Fensterinhalt zu verwenden</translation>
    </message>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Kontext: AN - Fensterinhalt wird verwendet</translation>
    </message>
</context>
<context>
    <name>tovella::DefaultsStore</name>
    <message>
        <source>The settings file %1 could not be read (%2); changes are kept for this session only.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden (%2); Änderungen gelten nur für diese Sitzung.</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and could not be kept aside; changes are kept for this session only.</source>
        <translation>Die Einstellungsdatei %1 ist beschädigt und konnte nicht beiseitegelegt werden; Änderungen gelten nur für diese Sitzung.</translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Already have an account?</source>
        <translation>Schon ein Konto?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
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
        <source>Click the link in the email to reset your password.</source>
        <translation>Klicke auf den Link in der E-Mail, um dein Passwort zurückzusetzen.</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Konto erstellen</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>Noch kein Konto?</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Gib deine E-Mail-Adresse und dein Passwort ein</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Gib deine E-Mail-Adresse ein, um einen Link zu erhalten</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Die Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Passwort zurücksetzen</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Link senden</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Registriere dich, um loszulegen</translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation>Wir haben einen Link zum Zurücksetzen gesendet an</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation type="vanished">Schließen</translation>
    </message>
</context>
<context>
    <name>tovella::InitialPromptView</name>
    <message>
        <source>Select an action above</source>
        <translation>Wähle oben eine Aktion</translation>
    </message>
</context>
<context>
    <name>tovella::InteractiveDiffTextView</name>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>Keep original</source>
        <translation>Original behalten</translation>
    </message>
</context>
<context>
    <name>tovella::JoinTeamView</name>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>Beitritt zum Team fehlgeschlagen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Failed to join team: %1</source>
        <translation>Beitritt zum Team fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Einem Team beitreten</translation>
    </message>
    <message>
        <source>Enter the invite token from your team invitation.</source>
        <translation>Gib den Code aus deiner Teameinladung ein.</translation>
    </message>
    <message>
        <source>Invite Token</source>
        <translation>Einladungscode</translation>
    </message>
    <message>
        <source>Paste your invite token here</source>
        <translation>Einladungscode hier einfügen</translation>
    </message>
    <message>
        <source>Team: %1</source>
        <translation>Team: %1</translation>
    </message>
    <message>
        <source>Invited by: %1</source>
        <translation>Eingeladen von: %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Team beitreten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 europäische Sprachen, unterstützt von Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Keine Sprache passt zu „%1“</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Sprachen suchen...</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Sprache auswählen</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>KI-gestütztes Umschreiben von Texten</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Melde dich an, um Texte mit KI umzuschreiben</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Mit Google anmelden</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Mit E-Mail anmelden</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>Mit E-Mail registrieren</translation>
    </message>
    <message>
        <source>or</source>
        <translation>oder</translation>
    </message>
</context>
<context>
    <name>tovella::MinuteStepper</name>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Weniger Minuten</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Mehr Minuten</translation>
    </message>
</context>
<context>
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Dieses Modell läuft zum Schutz deiner Privatsphäre vollständig auf deinem Gerät und ist etwa 30-mal schneller als Alternativen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download Speech Model?</source>
        <translation>Sprachmodell herunterladen?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>Für Sprache-zu-Text muss das Modell Parakeet TDT v3 einmalig heruntergeladen werden (</translation>
    </message>
</context>
<context>
    <name>tovella::ModelMenu</name>
    <message>
        <source>Use Default</source>
        <translation>Standard verwenden</translation>
    </message>
    <message>
        <source>⚡ Fast Models</source>
        <translation>⚡ Schnelle Modelle</translation>
    </message>
    <message>
        <source>🧠 Advanced Models</source>
        <translation>🧠 Fortgeschrittene Modelle</translation>
    </message>
</context>
<context>
    <name>tovella::MoreActionsView</name>
    <message>
        <source>Select language:</source>
        <translation>Sprache wählen:</translation>
    </message>
</context>
<context>
    <name>tovella::PanelFooterView</name>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
</context>
<context>
    <name>tovella::ParakeetService</name>
    <message>
        <source>On-device transcription is not available on this system</source>
        <translation>Die Transkription auf dem Gerät ist auf diesem System nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>tovella::PresetEditor</name>
    <message>
        <source>Custom settings for this app</source>
        <translation>Eigene Einstellungen für diese App</translation>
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
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Voreinstellung speichern</translation>
    </message>
</context>
<context>
    <name>tovella::PresetsTab</name>
    <message>
        <source>Default settings</source>
        <translation>Standardeinstellungen</translation>
    </message>
    <message>
        <source>Edit preset</source>
        <translation>Voreinstellung bearbeiten</translation>
    </message>
    <message>
        <source>Remove preset</source>
        <translation>Voreinstellung entfernen</translation>
    </message>
    <message>
        <source>No app presets</source>
        <translation>Keine App-Voreinstellungen</translation>
    </message>
    <message>
        <source>Customize rewrite settings for specific apps</source>
        <translation>Passe die Umschreib-Einstellungen für einzelne Apps an</translation>
    </message>
    <message>
        <source>Add App Preset</source>
        <translation>App-Voreinstellung hinzufügen</translation>
    </message>
</context>
<context>
    <name>tovella::ProposalCardView</name>
    <message>
        <source>Body</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>tovella::QuickRewrite</name>
    <message>
        <source>The window the text came from is gone. The rewrite is on the clipboard.</source>
        <translation>Das Fenster, aus dem der Text stammte, ist nicht mehr da. Die Umformulierung liegt in der Zwischenablage.</translation>
    </message>
</context>
<context>
    <name>tovella::ResultView</name>
    <message>
        <source>Click a tab to rewrite your text</source>
        <translation>Klicke auf einen Tab, um deinen Text umzuschreiben</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>Kopiert!</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>No changes needed</source>
        <translation>Keine Änderungen nötig</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Your text looks good! Try a different action to rephrase or translate it.</source>
        <translation>Dein Text sieht gut aus! Probiere eine andere Aktion, um ihn umzuformulieren oder zu übersetzen.</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">KI-gestütztes Umschreiben von Texten</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Melde dich an, um Texte mit KI umzuschreiben</translation>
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
        <translation type="vanished">Einstellungen</translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Geschützte Wörter</translation>
    </message>
    <message numerus="yes">
        <source>%n words won&apos;t be modified</source>
        <translation>
            <numerusform>%n Wort wird nicht verändert</numerusform>
            <numerusform>%n Wörter werden nicht verändert</numerusform>
        </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Dein Name</translation>
    </message>
    <message>
        <source>Auto-replace [Your Name] in AI outputs</source>
        <translation>Ersetzt [Your Name] in KI-Ergebnissen</translation>
    </message>
    <message>
        <source>Enter your name</source>
        <translation>Namen eingeben</translation>
    </message>
    <message>
        <source>Memory Management</source>
        <translation>Speicherverwaltung</translation>
    </message>
    <message>
        <source>Auto-Release Memory</source>
        <translation>Speicher automatisch freigeben</translation>
    </message>
    <message>
        <source>Unload idle models to free memory</source>
        <translation>Entlädt ungenutzte Modelle, um Speicher freizugeben</translation>
    </message>
    <message>
        <source>Speech-to-Text Model</source>
        <translation>Sprache-zu-Text-Modell</translation>
    </message>
    <message>
        <source>~3-5 sec to restart</source>
        <translation>~3-5 Sek. zum Neustart</translation>
    </message>
    <message>
        <source>idle after</source>
        <translation>inaktiv nach</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>App Language</source>
        <translation>App-Sprache</translation>
    </message>
    <message>
        <source>Task Bar</source>
        <translation>Taskleiste</translation>
    </message>
    <message>
        <source>Show in Task Bar</source>
        <translation>In der Taskleiste zeigen</translation>
    </message>
    <message>
        <source>Show Tovella in the task bar and window switcher</source>
        <translation>Zeigt Tovella in der Taskleiste und im Fensterwechsler</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Tonsignal</translation>
    </message>
    <message>
        <source>Play a sound when rewriting starts</source>
        <translation>Spielt einen Ton, wenn das Umschreiben beginnt</translation>
    </message>
    <message>
        <source>Speech-to-Text Sound</source>
        <translation>Sprache-zu-Text-Ton</translation>
    </message>
    <message>
        <source>Play a sound when voice recording starts</source>
        <translation>Spielt einen Ton, wenn die Sprachaufnahme beginnt</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>Select audio input for voice-to-text</source>
        <translation>Audioeingang für Sprache-zu-Text wählen</translation>
    </message>
    <message>
        <source>Voice Hotkey</source>
        <translation>Sprachtaste</translation>
    </message>
    <message>
        <source>Key to start speech-to-text</source>
        <translation>Taste zum Starten von Sprache-zu-Text</translation>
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
    <name>tovella::SingleInstance</name>
    <message>
        <source>Another user&apos;s program holds Tovella&apos;s instance socket at %1.</source>
        <translation>Ein Programm eines anderen Benutzers belegt den Instanz-Socket von Tovella unter %1.</translation>
    </message>
    <message>
        <source>Tovella could not open its instance socket at %1: %2</source>
        <translation>Tovella konnte seinen Instanz-Socket unter %1 nicht öffnen: %2</translation>
    </message>
    <message>
        <source>Tovella found no private runtime folder for its instance socket.</source>
        <translation>Tovella hat keinen privaten Laufzeitordner für seinen Instanz-Socket gefunden.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamInviteView</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Email mismatch</source>
        <translation>E-Mail stimmt nicht überein</translation>
    </message>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>Beitritt zum Team fehlgeschlagen. Bitte versuche es erneut.</translation>
    </message>
    <message>
        <source>Invalid or expired invite link</source>
        <translation>Ungültiger oder abgelaufener Einladungslink</translation>
    </message>
    <message>
        <source>Invite sent to: %1</source>
        <translation>Einladung gesendet an: %1</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>Eingeladen von %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Team beitreten</translation>
    </message>
    <message>
        <source>Loading invite...</source>
        <translation>Einladung wird geladen...</translation>
    </message>
    <message>
        <source>Team Invite</source>
        <translation>Teameinladung</translation>
    </message>
    <message>
        <source>Unable to join team</source>
        <translation>Beitritt zum Team nicht möglich</translation>
    </message>
    <message>
        <source>Welcome to the team!</source>
        <translation>Willkommen im Team!</translation>
    </message>
    <message>
        <source>You&apos;re invited to join</source>
        <translation>Du bist eingeladen, beizutreten:</translation>
    </message>
    <message>
        <source>You&apos;re signed in as %1. Sign in with %2 to join.</source>
        <translation>Du bist als %1 angemeldet. Melde dich mit %2 an, um beizutreten.</translation>
    </message>
    <message>
        <source>You&apos;ve joined %1</source>
        <translation>Du bist %1 beigetreten</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>tovella::TeamTabView</name>
    <message>
        <source>Loading team info...</source>
        <translation>Teaminformationen werden geladen...</translation>
    </message>
    <message>
        <source>Team Management</source>
        <translation>Teamverwaltung</translation>
    </message>
    <message>
        <source>View and manage your team members</source>
        <translation>Teammitglieder ansehen und verwalten</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Einem Team beitreten</translation>
    </message>
    <message>
        <source>Enter an invite token to join a team</source>
        <translation>Gib einen Einladungstoken ein, um einem Team beizutreten</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Bring Your Own Key</source>
        <translation>Eigener Schlüssel</translation>
    </message>
    <message>
        <source>Use your own API keys across your team</source>
        <translation>Eigene API-Schlüssel im ganzen Team verwenden</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
</context>
<context>
    <name>tovella::TeamView</name>
    <message>
        <source>Send Invite</source>
        <translation>Einladung senden</translation>
    </message>
    <message>
        <source>Invite Team Member</source>
        <translation>Teammitglied einladen</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>colleague@company.com</source>
        <translation>kollege@firma.de</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>You&apos;re not part of a team</source>
        <translation>Du gehörst keinem Team an</translation>
    </message>
    <message>
        <source>Join a team via invite link or create your own team.</source>
        <translation>Tritt einem Team über einen Einladungslink bei oder gründe dein eigenes Team.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Team name</source>
        <translation>Teamname</translation>
    </message>
    <message>
        <source>Edit team name</source>
        <translation>Teamnamen bearbeiten</translation>
    </message>
    <message>
        <source>%1 of %2 seats used</source>
        <translation>%1 von %2 Plätzen belegt</translation>
    </message>
    <message>
        <source>Your role</source>
        <translation>Deine Rolle</translation>
    </message>
    <message>
        <source>%1 pending</source>
        <translation>%1 ausstehend</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Mitglieder</translation>
    </message>
    <message>
        <source>(%1 requests this month)</source>
        <translation>(%1 Anfragen diesen Monat)</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Zum Admin machen</translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation>Zum Mitglied machen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Invites</source>
        <translation>Einladungen</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Einladen</translation>
    </message>
    <message>
        <source>No pending invites</source>
        <translation>Keine ausstehenden Einladungen</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>Läuft ab %1</translation>
    </message>
    <message>
        <source>Copy invite link</source>
        <translation>Einladungslink kopieren</translation>
    </message>
    <message>
        <source>Revoke invite</source>
        <translation>Einladung widerrufen</translation>
    </message>
    <message>
        <source>You&apos;re a member of this team</source>
        <translation>Du bist Mitglied dieses Teams</translation>
    </message>
    <message>
        <source>Team Owner</source>
        <translation>Teaminhaber</translation>
    </message>
    <message>
        <source>Remove Member?</source>
        <translation>Mitglied entfernen?</translation>
    </message>
    <message>
        <source>%1 will be removed from the team.</source>
        <translation>%1 wird aus dem Team entfernt.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamViewState</name>
    <message>
        <source>The invitation was not sent.</source>
        <translation>Die Einladung wurde nicht gesendet.</translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Klicke auf die Schaltfläche, um einen Bestätigungscode zu erhalten</translation>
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
        <source>Resend in %1s</source>
        <translation>Erneut senden in %1 s</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Bestätigungscode senden</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Abmelden und ein anderes Konto verwenden</translation>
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
        <source>Verify Your Email</source>
        <translation>Bestätige deine E-Mail-Adresse</translation>
    </message>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Wir haben einen 6-stelligen Code gesendet an</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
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
        <source>Voice Input Active</source>
        <translation>Spracheingabe aktiv</translation>
    </message>
</context>
<context>
    <name>tovella::WhatsNewView</name>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Neuigkeiten</translation>
    </message>
</context>
<context>
    <name>tovella::WhitelistEditorView</name>
    <message>
        <source>No words in list</source>
        <translation>Keine Wörter in der Liste</translation>
    </message>
    <message>
        <source>No matching words</source>
        <translation>Keine passenden Wörter</translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n Wort</numerusform>
            <numerusform>%n Wörter</numerusform>
        </translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Geschützte Wörter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Words in this list will not be modified by grammar correction. Use this for brand names, technical terms, or proper nouns.</source>
        <translation>Wörter in dieser Liste werden von der Grammatikkorrektur nicht verändert. Nutze sie für Markennamen, Fachbegriffe oder Eigennamen.</translation>
    </message>
    <message>
        <source>Add word...</source>
        <translation>Wort hinzufügen...</translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation>Wort hinzufügen</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
</context>
<context>
    <name>tovella::WordRow</name>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
</TS>
