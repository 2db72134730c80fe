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
    <name>QObject</name>
    <message>
        <source>Tovella cannot start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WhatsNewManager</name>
    <message>
        <source>300x faster voice dictation with improved accuracy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before &amp; After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bug Fixes &amp; Improvements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose your preferred tone when using Make Concise, Expand, and Summarize actions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleaner Transcriptions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleaner card-based layout with improved dark mode support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Prompt tab to immediately execute your selected text as an instruction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure the FN key to instantly start voice dictation for the fastest possible activation. Your clipboard is no longer used during transcription, so your previous copy stays intact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Key Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct Invite Code Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-Tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap opens Context Mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Sign-In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enhanced quality and speed for voice dictation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FN Key Shortcut for Speech-to-Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faster Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filler words like &quot;um&quot;, &quot;uh&quot;, and &quot;er&quot; are automatically removed for instant clean speech-to-text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed Mac Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed an issue where speech-to-text wasn&apos;t working correctly in some apps like WhatsApp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hear a subtle sound when Tovella starts processing your text, so you know it&apos;s working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved Speech to Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved Speech-to-Text Compatibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initial Release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instant Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a team by entering your invite token directly in the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi-Language Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Speech-to-Text Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimized App Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimized for speed with faster API responses and reduced latency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redesigned Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduced app download size. The small speech model downloads automatically when you first use the feature.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolved icon display issue on the navbar and dock.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See your original text alongside the rewrite to easily compare what changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up and sign in with your email address for a more flexible authentication experience.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart replies without selecting text. Double-tap Control with no selection to enter Context Mode and generate contextual replies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Selection Expanded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella is now available in French, Spanish, and German. Change your language in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Various fixes and performance improvements.</source>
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
        <source>This allows Tovella to read your selected text and replace it with the rewritten version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn On Accessibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on the desktop&apos;s accessibility switch to grant access.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AgentInputBar</name>
    <message>
        <source>Type a message...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella Agent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AgentStatusRow</name>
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
        <source>OK</source>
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
        <source>Tovella cannot type the copy and paste keystrokes on this desktop: it needs an X11 session with the XTest extension.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella cannot watch the Control key on this desktop: it needs an X11 session with the XInput 2.1 extension (Wayland sessions do not allow it).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella keeps running; you can still use it from its tray icon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella&apos;s keyboard shortcuts cannot work here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::AppPicker</name>
    <message>
        <source>No apps available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No apps match &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an app to create custom rewrite settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search apps...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading apps...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::BYOKSettingsView</name>
    <message>
        <source>Add %1 API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste your full API key here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your key will be encrypted and stored securely.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validate &amp; Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove API Key?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will remove your %1 API key. Your team will no longer be able to use %1 models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use your own API keys for AI providers. This replaces all default models with models from your keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No API key configured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key validated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key validation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled Models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select which models your team can use:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select at least one model for your team to use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set limits for team members using BYOK. Leave unlimited for no restrictions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>(0.5s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Override app presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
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
    <name>tovella::ContextModeResultView</name>
    <message>
        <source>Analyzing context...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to analyze context and get reply suggestions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generating reply...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Suggestions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How would you like to reply?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ContextModeToolbarView</name>
    <message>
        <source>%1 chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context: ON - Using window content</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::DefaultsStore</name>
    <message>
        <source>The settings file %1 could not be read (%2); changes are kept for this session only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and could not be kept aside; changes are kept for this session only.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Already have an account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::InitialPromptView</name>
    <message>
        <source>Select an action above</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::InteractiveDiffTextView</name>
    <message>
        <source>Add to dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep original</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::JoinTeamView</name>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to join team: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the invite token from your team invitation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste your invite token here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invited by: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::MinuteStepper</name>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Speech Model?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ModelMenu</name>
    <message>
        <source>Use Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>⚡ Fast Models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🧠 Advanced Models</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::MoreActionsView</name>
    <message>
        <source>Select language:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::PanelFooterView</name>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ParakeetService</name>
    <message>
        <source>On-device transcription is not available on this system</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::PresetEditor</name>
    <message>
        <source>Custom settings for this app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::PresetsTab</name>
    <message>
        <source>Default settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize rewrite settings for specific apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add App Preset</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ProposalCardView</name>
    <message>
        <source>Body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::QuickRewrite</name>
    <message>
        <source>The window the text came from is gone. The rewrite is on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ResultView</name>
    <message>
        <source>Click a tab to rewrite your text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No changes needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your text looks good! Try a different action to rephrase or translate it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::SettingsButton</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::SettingsView</name>
    <message>
        <source>Protected Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n words won&apos;t be modified</source>
        <translation>
            <numerusform>%n word won&apos;t be modified</numerusform>
            <numerusform>%n words won&apos;t be modified</numerusform>
        </translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-replace [Your Name] in AI outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Release Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unload idle models to free memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech-to-Text Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>~3-5 sec to restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idle after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Task Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tovella in the task bar and window switcher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play a sound when rewriting starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speech-to-Text Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play a sound when voice recording starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select audio input for voice-to-text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key to start speech-to-text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::SignOutButton</name>
    <message>
        <source>Sign Out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::SingleInstance</name>
    <message>
        <source>Another user&apos;s program holds Tovella&apos;s instance socket at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella could not open its instance socket at %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovella found no private runtime folder for its instance socket.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::TeamInviteView</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email mismatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid or expired invite link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite sent to: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading invite...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to join team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to the team!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re invited to join</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re signed in as %1. Sign in with %2 to join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve joined %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::TeamTabView</name>
    <message>
        <source>Loading team info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View and manage your team members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an invite token to join a team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bring Your Own Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use your own API keys across your team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::TeamView</name>
    <message>
        <source>Send Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite Team Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colleague@company.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re not part of a team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a team via invite link or create your own team.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit team name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 seats used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your role</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1 requests this month)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No pending invites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy invite link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revoke invite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re a member of this team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Member?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 will be removed from the team.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::TeamViewState</name>
    <message>
        <source>The invitation was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Didn&apos;t receive the code?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Your Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Done</source>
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
        <source>Voice Input Active</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::WhatsNewView</name>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::WhitelistEditorView</name>
    <message>
        <source>No words in list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matching words</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n word</numerusform>
            <numerusform>%n words</numerusform>
        </translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words in this list will not be modified by grammar correction. Use this for brand names, technical terms, or proper nouns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add word...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::WordRow</name>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
