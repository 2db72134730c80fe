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
    <name>tovella::ContextModeResultView</name>
    <message>
        <source>Generating reply...</source>
        <translation>Antwort wird erstellt...</translation>
    </message>
    <message>
        <source>Analyzing context...</source>
        <translation>Kontext wird analysiert...</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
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
        <source>Click to analyze context and get reply suggestions</source>
        <translation>Klicke, um den Kontext zu analysieren und Antwortvorschläge zu erhalten</translation>
    </message>
    <message>
        <source>Get Suggestions</source>
        <translation>Vorschläge erhalten</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModeToolbarView</name>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation>Ton:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>%1 chars</source>
        <translation>%1 Zeichen</translation>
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
        <source>Keep original</source>
        <translation>Original behalten</translation>
    </message>
    <message>
        <source>Add to dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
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
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
</context>
<context>
    <name>tovella::ResultView</name>
    <message>
        <source>Click a tab to rewrite your text</source>
        <translation>Klicke auf einen Tab, um deinen Text umzuschreiben</translation>
    </message>
    <message>
        <source>No changes needed</source>
        <translation>Keine Änderungen nötig</translation>
    </message>
    <message>
        <source>Your text looks good! Try a different action to rephrase or translate it.</source>
        <translation>Dein Text sieht gut aus! Probiere eine andere Aktion, um ihn umzuformulieren oder zu übersetzen.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>Kopiert!</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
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
