<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AppLanguage</name>
    <message>
        <source>System Default</source>
        <translation>Predeterminado del sistema</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Tovella Agent</source>
        <translation>Agente de Tovella</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation>Pensando...</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation>Ejecutando acción...</translation>
    </message>
</context>
<context>
    <name>tovella::AppDelegate</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Buscar actualizaciones...</translation>
    </message>
    <message>
        <source>Quit Tovella</source>
        <translation>Salir de Tovella</translation>
    </message>
    <message>
        <source>Tovella Error</source>
        <translation>Error de Tovella</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella se actualiza mediante el gestor de paquetes del sistema.</translation>
    </message>
</context>
<context>
    <name>tovella::BusyIndicator</name>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
</context>
<context>
    <name>tovella::ContentView</name>
    <message>
        <source>Select Model</source>
        <translation>Seleccionar modelo</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Este modelo está obsoleto</translation>
    </message>
    <message>
        <source>Override app presets</source>
        <translation>Ignorar ajustes por app</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Voice Input</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>Voice Output</source>
        <translation>Salida de voz</translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Esta acción usa GPT-5 nano para un procesamiento rápido</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>Cómo usar Tovella</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Selecciona texto en cualquier app y usa estos atajos:</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Doble toque en Control</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Reescritura rápida (reemplaza el texto si hay un campo de entrada)</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Abre el panel de reescritura si no hay campo de entrada</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Triple toque en Control</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Abre el panel de reescritura</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(sin texto seleccionado)</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Modo contexto: respuestas inteligentes para correos</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Mantén Control</translation>
    </message>
    <message>
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Voz a texto: habla y suelta para transcribir</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Pulsa Espacio para cambiar de acción antes de soltar</translation>
    </message>
    <message>
        <source>Your text is never stored outside your computer</source>
        <translation>Tu texto nunca se guarda fuera de tu ordenador</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation>Modo contexto</translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Introduce tu correo y tu contraseña</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>¿No tienes cuenta?</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Crear cuenta</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Regístrate para empezar</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Contraseña (mín. 8 caracteres)</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>¿Ya tienes cuenta?</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Restablecer contraseña</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Introduce tu correo para recibir un enlace</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Enviar enlace</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Nombre completo</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirmar contraseña</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>¿Olvidaste tu contraseña?</translation>
    </message>
    <message>
        <source>Back to Sign In</source>
        <translation>Volver a iniciar sesión</translation>
    </message>
    <message>
        <source>Check your email</source>
        <translation>Revisa tu correo</translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation>Enviamos un enlace para restablecer la contraseña a</translation>
    </message>
    <message>
        <source>Click the link in the email to reset your password.</source>
        <translation>Haz clic en el enlace del correo para restablecer tu contraseña.</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Ningún idioma coincide con «%1»</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Seleccionar idioma</translation>
    </message>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 idiomas europeos admitidos por Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Buscar idiomas...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Reescritura de texto con IA</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Iniciar sesión con Google</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>Registrarse con correo</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Iniciar sesión con correo</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Inicia sesión para empezar a reescribir texto con IA</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">Reescritura de texto con IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Inicia sesión para empezar a reescribir texto con IA</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsButton</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>tovella::SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>tovella::SignOutButton</name>
    <message>
        <source>Sign Out</source>
        <translation>Cerrar sesión</translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Enviamos un código de 6 dígitos a</translation>
    </message>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Pulsa el botón para recibir un código de verificación</translation>
    </message>
    <message>
        <source>Resend in %1s</source>
        <translation>Reenviar en %1 s</translation>
    </message>
    <message>
        <source>Verify Your Email</source>
        <translation>Verifica tu correo</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Código de verificación</translation>
    </message>
    <message>
        <source>Verify Email</source>
        <translation>Verificar correo</translation>
    </message>
    <message>
        <source>Didn&apos;t receive the code?</source>
        <translation>¿No recibiste el código?</translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation>Reenviar código</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Enviar código de verificación</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Cerrar sesión y usar otra cuenta</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Voice Input Active</source>
        <translation>Entrada de voz activa</translation>
    </message>
    <message>
        <source>Downloading model...</source>
        <translation>Descargando modelo...</translation>
    </message>
    <message>
        <source>Loading speech model...</source>
        <translation>Cargando modelo de voz...</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
</context>
</TS>
