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
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation>Kontextmodus</translation>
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
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>KI-gestütztes Umschreiben von Texten</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Melde dich an, um Texte mit KI umzuschreiben</translation>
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
