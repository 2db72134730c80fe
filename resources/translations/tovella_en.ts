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
        <source>Settings</source>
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
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>Select Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Override app presets</source>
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
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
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
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(0.5s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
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
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Passwords do not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot password?</source>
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
        <source>We sent a password reset link to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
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
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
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
        <source>Sign in with Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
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
        <source>Settings</source>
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
    <name>tovella::VerificationView</name>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Your Email</source>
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
        <source>Didn&apos;t receive the code?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend Code</source>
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
