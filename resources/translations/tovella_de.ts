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
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Strg halten und Leertaste drücken zum Wechseln</translation>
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
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Kontext: AN - Fensterinhalt wird verwendet</translation>
    </message>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Kontext: AUS - Klicken, um den Fensterinhalt zu verwenden</translation>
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
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>Download Speech Model?</source>
        <translation>Sprachmodell herunterladen?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>Für Sprache-zu-Text muss das Modell Parakeet TDT v3 einmalig heruntergeladen werden (</translation>
    </message>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Dieses Modell läuft zum Schutz Ihrer Privatsphäre vollständig auf Ihrem Gerät und ist etwa 30-mal schneller als Alternativen.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
