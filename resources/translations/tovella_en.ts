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
    <name>TeamInviteView</name>
    <message>
        <source>Joining a team is not available in this version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatsNewManager</name>
    <message>
        <source>FN Key Shortcut for Speech-to-Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure the FN key to instantly start voice dictation for the fastest possible activation. Your clipboard is no longer used during transcription, so your previous copy stays intact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved Speech-to-Text Compatibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed an issue where speech-to-text wasn&apos;t working correctly in some apps like WhatsApp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleaner Transcriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filler words like &quot;um&quot;, &quot;uh&quot;, and &quot;er&quot; are automatically removed for instant clean speech-to-text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Speech-to-Text Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>300x faster voice dictation with improved accuracy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimized App Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduced app download size. The small speech model downloads automatically when you first use the feature.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved Speech to Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enhanced quality and speed for voice dictation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed Mac Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolved icon display issue on the navbar and dock.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bug Fixes &amp; Improvements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Various fixes and performance improvements.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart replies without selecting text. Double-tap Control with no selection to enter Context Mode and generate contextual replies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Key Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap opens Context Mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instant Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Prompt tab to immediately execute your selected text as an instruction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redesigned Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleaner card-based layout with improved dark mode support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Sign-In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up and sign in with your email address for a more flexible authentication experience.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Selection Expanded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose your preferred tone when using Make Concise, Expand, and Summarize actions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi-Language Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella is now available in French, Spanish, and German. Change your language in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct Invite Code Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a team by entering your invite token directly in the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before &amp; After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See your original text alongside the rewrite to easily compare what changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hear a subtle sound when Tovella starts processing your text, so you know it&apos;s working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-Tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faster Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimized for speed with faster API responses and reduced latency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initial Release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Tovella! Select text anywhere, press your shortcut, and get AI-powered rewrites instantly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AccessibilityHelperView</name>
    <message>
        <source>Turn on the switch next to Tovella to grant access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This allows Tovella to read your selected text and replace it with the rewritten version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn On Accessibility</source>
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
    <name>tovella::TeamInviteView</name>
    <message>
        <source>Invalid or expired invite link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading invite...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re invited to join</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite sent to: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re signed in as %1. Sign in with %2 to join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to the team!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve joined %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to join team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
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
<context>
    <name>tovella::WhatsNewView</name>
    <message>
        <source>What&apos;s New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
