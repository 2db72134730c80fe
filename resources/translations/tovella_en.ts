<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AppLanguage</name>
    <message>
        <source>System Default</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Tovella Agent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AppDelegate</name>
    <message>
        <source>Check for Updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Tovella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Voice Input Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading model...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading speech model...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
