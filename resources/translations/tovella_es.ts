<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AppLanguage</name>
    <message>
        <source>System Default</source>
        <translation>Idioma del sistema</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Tovella cannot start</source>
        <translation>Tovella no puede iniciarse</translation>
    </message>
</context>
<context>
    <name>WhatsNewManager</name>
    <message>
        <source>300x faster voice dictation with improved accuracy.</source>
        <translation>Dictado por voz 300 veces más rápido y más preciso.</translation>
    </message>
    <message>
        <source>Before &amp; After</source>
        <translation>Antes y después</translation>
    </message>
    <message>
        <source>Bug Fixes &amp; Improvements</source>
        <translation>Correcciones y mejoras</translation>
    </message>
    <message>
        <source>Choose your preferred tone when using Make Concise, Expand, and Summarize actions.</source>
        <translation>Elige el tono que prefieras al usar las acciones Hacer conciso, Ampliar y Resumir.</translation>
    </message>
    <message>
        <source>Cleaner Transcriptions</source>
        <translation>Transcripciones más limpias</translation>
    </message>
    <message>
        <source>Cleaner card-based layout with improved dark mode support.</source>
        <translation>Diseño más limpio con tarjetas y mejor compatibilidad con el modo oscuro.</translation>
    </message>
    <message>
        <source>Click Prompt tab to immediately execute your selected text as an instruction.</source>
        <translation>Haz clic en la pestaña Instrucción para ejecutar al instante el texto seleccionado como instrucción.</translation>
    </message>
    <message>
        <source>Configure the FN key to instantly start voice dictation for the fastest possible activation. Your clipboard is no longer used during transcription, so your previous copy stays intact.</source>
        <translation>Configura la tecla FN para iniciar al instante el dictado por voz con la activación más rápida posible. Tu portapapeles ya no se usa durante la transcripción, así que lo que copiaste antes se conserva.</translation>
    </message>
    <message>
        <source>Context Mode</source>
        <translation>Modo contexto</translation>
    </message>
    <message>
        <source>Control Key Shortcuts</source>
        <translation>Atajos con la tecla Control</translation>
    </message>
    <message>
        <source>Direct Invite Code Entry</source>
        <translation>Código de invitación directo</translation>
    </message>
    <message>
        <source>Double-Tap Control</source>
        <translation>Doble pulsación de Control</translation>
    </message>
    <message>
        <source>Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap opens Context Mode.</source>
        <translation>Pulsa dos veces Control para reescribir rápido y tres veces para el panel. Sin texto seleccionado, la doble pulsación abre el modo contexto.</translation>
    </message>
    <message>
        <source>Email Sign-In</source>
        <translation>Inicio de sesión con correo</translation>
    </message>
    <message>
        <source>Enhanced quality and speed for voice dictation.</source>
        <translation>Mayor calidad y velocidad en el dictado por voz.</translation>
    </message>
    <message>
        <source>FN Key Shortcut for Speech-to-Text</source>
        <translation>Atajo de tecla FN para voz a texto</translation>
    </message>
    <message>
        <source>Faster Performance</source>
        <translation>Rendimiento más rápido</translation>
    </message>
    <message>
        <source>Filler words like &quot;um&quot;, &quot;uh&quot;, and &quot;er&quot; are automatically removed for instant clean speech-to-text.</source>
        <translation>Las muletillas como &quot;um&quot;, &quot;uh&quot; y &quot;er&quot; se eliminan automáticamente para obtener al instante un texto limpio.</translation>
    </message>
    <message>
        <source>Fixed Mac Icon</source>
        <translation>Icono de Mac corregido</translation>
    </message>
    <message>
        <source>Fixed an issue where speech-to-text wasn&apos;t working correctly in some apps like WhatsApp.</source>
        <translation>Se corrigió un problema por el que la voz a texto no funcionaba bien en algunas apps como WhatsApp.</translation>
    </message>
    <message>
        <source>Hear a subtle sound when Tovella starts processing your text, so you know it&apos;s working.</source>
        <translation>Oye un sonido discreto cuando Tovella empieza a procesar tu texto, para saber que está trabajando.</translation>
    </message>
    <message>
        <source>Improved Speech to Text</source>
        <translation>Voz a texto mejorada</translation>
    </message>
    <message>
        <source>Improved Speech-to-Text Compatibility</source>
        <translation>Mejor compatibilidad de voz a texto</translation>
    </message>
    <message>
        <source>Initial Release</source>
        <translation>Primera versión</translation>
    </message>
    <message>
        <source>Instant Prompt</source>
        <translation>Instrucción instantánea</translation>
    </message>
    <message>
        <source>Join a team by entering your invite token directly in the app.</source>
        <translation>Únete a un equipo introduciendo tu código de invitación directamente en la app.</translation>
    </message>
    <message>
        <source>Multi-Language Support</source>
        <translation>Compatibilidad con varios idiomas</translation>
    </message>
    <message>
        <source>New Speech-to-Text Model</source>
        <translation>Nuevo modelo de voz a texto</translation>
    </message>
    <message>
        <source>Optimized App Size</source>
        <translation>Tamaño de la app optimizado</translation>
    </message>
    <message>
        <source>Optimized for speed with faster API responses and reduced latency.</source>
        <translation>Optimizado para la velocidad, con respuestas de la API más rápidas y menos latencia.</translation>
    </message>
    <message>
        <source>Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.</source>
        <translation>Inicia una reescritura pulsando dos veces la tecla Control. Activa este atajo en Ajustes.</translation>
    </message>
    <message>
        <source>Redesigned Settings</source>
        <translation>Ajustes rediseñados</translation>
    </message>
    <message>
        <source>Reduced app download size. The small speech model downloads automatically when you first use the feature.</source>
        <translation>Se redujo el tamaño de descarga de la app. El modelo de voz pequeño se descarga automáticamente la primera vez que usas la función.</translation>
    </message>
    <message>
        <source>Resolved icon display issue on the navbar and dock.</source>
        <translation>Se resolvió un problema de visualización del icono en la barra de menús y el Dock.</translation>
    </message>
    <message>
        <source>See your original text alongside the rewrite to easily compare what changed.</source>
        <translation>Ve tu texto original junto a la reescritura para comparar fácilmente qué cambió.</translation>
    </message>
    <message>
        <source>Sign up and sign in with your email address for a more flexible authentication experience.</source>
        <translation>Regístrate e inicia sesión con tu dirección de correo para una autenticación más flexible.</translation>
    </message>
    <message>
        <source>Smart replies without selecting text. Double-tap Control with no selection to enter Context Mode and generate contextual replies.</source>
        <translation>Respuestas inteligentes sin seleccionar texto. Pulsa dos veces Control sin selección para entrar en el modo contexto y generar respuestas según el contexto.</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Aviso sonoro</translation>
    </message>
    <message>
        <source>Tone Selection Expanded</source>
        <translation>Más opciones de tono</translation>
    </message>
    <message>
        <source>Tovella is now available in French, Spanish, and German. Change your language in Settings.</source>
        <translation>Tovella ya está disponible en francés, español y alemán. Cambia el idioma en Ajustes.</translation>
    </message>
    <message>
        <source>Various fixes and performance improvements.</source>
        <translation>Varias correcciones y mejoras de rendimiento.</translation>
    </message>
    <message>
        <source>Welcome to Tovella! Select text anywhere, press your shortcut, and get AI-powered rewrites instantly.</source>
        <translation>¡Te damos la bienvenida a Tovella! Selecciona texto en cualquier lugar, pulsa tu atajo y obtén al instante reescrituras con IA.</translation>
    </message>
</context>
<context>
    <name>tovella::AccessibilityHelperView</name>
    <message>
        <source>This allows Tovella to read your selected text and replace it with the rewritten version.</source>
        <translation>Así Tovella puede leer el texto seleccionado y sustituirlo por la versión reescrita.</translation>
    </message>
    <message>
        <source>Turn On Accessibility</source>
        <translation>Activar accesibilidad</translation>
    </message>
    <message>
        <source>Turn on the desktop&apos;s accessibility switch to grant access.</source>
        <translation>Activa el interruptor de accesibilidad de tu escritorio para dar acceso.</translation>
    </message>
</context>
<context>
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Mantén Ctrl + Espacio para cambiar</translation>
    </message>
</context>
<context>
    <name>tovella::AgentInputBar</name>
    <message>
        <source>Type a message...</source>
        <translation>Escribe un mensaje...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentOverlayView</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Tovella Agent</source>
        <translation>Agente de Tovella</translation>
    </message>
    <message>
        <source>Running action...</source>
        <translation type="vanished">Ejecutando acción...</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation type="vanished">Pensando...</translation>
    </message>
</context>
<context>
    <name>tovella::AgentStatusRow</name>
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
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <source>Tovella cannot type the copy and paste keystrokes on this desktop: it needs an X11 session with the XTest extension.</source>
        <translation>Tovella no puede enviar las pulsaciones de copiar y pegar en este escritorio: necesita una sesión X11 con la extensión XTest.</translation>
    </message>
    <message>
        <source>Tovella cannot watch the Control key on this desktop: it needs an X11 session with the XInput 2.1 extension (Wayland sessions do not allow it).</source>
        <translation>Tovella no puede vigilar la tecla Control en este escritorio: necesita una sesión X11 con la extensión XInput 2.1 (las sesiones Wayland no lo permiten).</translation>
    </message>
    <message>
        <source>Tovella is updated through your system&apos;s package manager.</source>
        <translation>Tovella se actualiza mediante el gestor de paquetes del sistema.</translation>
    </message>
    <message>
        <source>Tovella keeps running; you can still use it from its tray icon.</source>
        <translation>Tovella sigue en marcha; puedes usarlo desde su icono de la bandeja.</translation>
    </message>
    <message>
        <source>Tovella&apos;s keyboard shortcuts cannot work here</source>
        <translation>Los atajos de teclado de Tovella no pueden funcionar aquí</translation>
    </message>
</context>
<context>
    <name>tovella::AppPicker</name>
    <message>
        <source>No apps available</source>
        <translation>No hay apps disponibles</translation>
    </message>
    <message>
        <source>No apps match &apos;%1&apos;</source>
        <translation>Ninguna app coincide con &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Choose an App</source>
        <translation>Elige una app</translation>
    </message>
    <message>
        <source>Select an app to create custom rewrite settings</source>
        <translation>Selecciona una app para crear ajustes de reescritura personalizados</translation>
    </message>
    <message>
        <source>Search apps...</source>
        <translation>Buscar apps...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Borrar búsqueda</translation>
    </message>
    <message>
        <source>Loading apps...</source>
        <translation>Cargando apps...</translation>
    </message>
</context>
<context>
    <name>tovella::BYOKSettingsView</name>
    <message>
        <source>Add %1 API Key</source>
        <translation>Añadir clave API de %1</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>Clave API</translation>
    </message>
    <message>
        <source>Hide API key</source>
        <translation>Ocultar clave API</translation>
    </message>
    <message>
        <source>Show API key</source>
        <translation>Mostrar clave API</translation>
    </message>
    <message>
        <source>Paste your full API key here</source>
        <translation>Pega aquí tu clave API completa</translation>
    </message>
    <message>
        <source>Your key will be encrypted and stored securely.</source>
        <translation>Tu clave se cifrará y se guardará de forma segura.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Validate &amp; Save</source>
        <translation>Validar y guardar</translation>
    </message>
    <message>
        <source>Remove API Key?</source>
        <translation>¿Eliminar la clave API?</translation>
    </message>
    <message>
        <source>This will remove your %1 API key. Your team will no longer be able to use %1 models.</source>
        <translation>Se eliminará tu clave API de %1. Tu equipo ya no podrá usar modelos de %1.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>Claves API</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Use your own API keys for AI providers. This replaces all default models with models from your keys.</source>
        <translation>Usa tus propias claves API de proveedores de IA. Esto sustituye todos los modelos predeterminados por los modelos de tus claves.</translation>
    </message>
    <message>
        <source>No API key configured</source>
        <translation>No hay ninguna clave API configurada</translation>
    </message>
    <message>
        <source>Key validated</source>
        <translation>Clave validada</translation>
    </message>
    <message>
        <source>Key validation failed</source>
        <translation>La validación de la clave ha fallado</translation>
    </message>
    <message>
        <source>Add Key</source>
        <translation>Añadir clave</translation>
    </message>
    <message>
        <source>Enabled Models</source>
        <translation>Modelos habilitados</translation>
    </message>
    <message>
        <source>Select which models your team can use:</source>
        <translation>Elige qué modelos puede usar tu equipo:</translation>
    </message>
    <message>
        <source>Select at least one model for your team to use.</source>
        <translation>Selecciona al menos un modelo para tu equipo.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Usage Limits</source>
        <translation>Límites de uso</translation>
    </message>
    <message>
        <source>Set limits for team members using BYOK. Leave unlimited for no restrictions.</source>
        <translation>Define límites para los miembros del equipo que usan BYOK. Déjalo ilimitado para no poner restricciones.</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Ilimitado</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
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
        <source>(0.5s)</source>
        <translation>(0,5 s)</translation>
    </message>
    <message>
        <source>(no text selected)</source>
        <translation>(sin texto seleccionado)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Double-tap Control</source>
        <translation>Doble toque en Control</translation>
    </message>
    <message>
        <source>Hold Control</source>
        <translation>Mantén Control</translation>
    </message>
    <message>
        <source>How to use Tovella</source>
        <translation>Cómo usar Tovella</translation>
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
        <source>Override app presets</source>
        <translation>Ignorar ajustes por app</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>Seleccionar modelo</translation>
    </message>
    <message>
        <source>Select any text in any app, then use shortcuts below:</source>
        <translation>Selecciona texto en cualquier app y usa estos atajos:</translation>
    </message>
    <message>
        <source>This action uses GPT-5 nano for fast processing</source>
        <translation>Esta acción usa GPT-5 nano para un procesamiento rápido</translation>
    </message>
    <message>
        <source>This model is deprecated</source>
        <translation>Este modelo está obsoleto</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Triple-tap Control</source>
        <translation>Triple toque en Control</translation>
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
        <source>Your text is never stored outside your computer</source>
        <translation>Tu texto nunca se guarda fuera de tu ordenador</translation>
    </message>
    <message>
        <source>→ Context Mode: smart replies for emails</source>
        <translation>→ Modo contexto: respuestas inteligentes para correos</translation>
    </message>
    <message>
        <source>→ Open rewrite panel</source>
        <translation>→ Abre el panel de reescritura</translation>
    </message>
    <message>
        <source>→ Opens rewrite panel if no input field available</source>
        <translation>→ Abre el panel de reescritura si no hay campo de entrada</translation>
    </message>
    <message>
        <source>→ Press Space to switch actions before release</source>
        <translation>→ Pulsa Espacio para cambiar de acción antes de soltar</translation>
    </message>
    <message>
        <source>→ Quick rewrite (replaces text if input field available)</source>
        <translation>→ Reescritura rápida (reemplaza el texto si hay un campo de entrada)</translation>
    </message>
    <message>
        <source>→ Voice-to-text: speak and release to transcribe</source>
        <translation>→ Voz a texto: habla y suelta para transcribir</translation>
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
    <name>tovella::ContextModeResultView</name>
    <message>
        <source>Analyzing context...</source>
        <translation>Analizando el contexto...</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Click to analyze context and get reply suggestions</source>
        <translation>Haz clic para analizar el contexto y obtener sugerencias de respuesta</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Generating reply...</source>
        <translation>Generando respuesta...</translation>
    </message>
    <message>
        <source>Get Suggestions</source>
        <translation>Obtener sugerencias</translation>
    </message>
    <message>
        <source>How would you like to reply?</source>
        <translation>¿Cómo te gustaría responder?</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
</context>
<context>
    <name>tovella::ContextModeToolbarView</name>
    <message>
        <source>%1 chars</source>
        <translation>%1 caracteres</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexto</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Tone:</source>
        <translation>Tono:</translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Contexto: DESACTIVADO - Haz clic para usar el contenido de la ventana</translation>
    </message>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Contexto: ACTIVADO - Usa el contenido de la ventana</translation>
    </message>
</context>
<context>
    <name>tovella::DefaultsStore</name>
    <message>
        <source>The settings file %1 could not be read (%2); changes are kept for this session only.</source>
        <translation>No se pudo leer el archivo de ajustes %1 (%2); los cambios se conservan solo durante esta sesión.</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and could not be kept aside; changes are kept for this session only.</source>
        <translation>El archivo de ajustes %1 está dañado y no se pudo apartar; los cambios se conservan solo durante esta sesión.</translation>
    </message>
</context>
<context>
    <name>tovella::EmailAuthView</name>
    <message>
        <source>Already have an account?</source>
        <translation>¿Ya tienes cuenta?</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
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
        <source>Click the link in the email to reset your password.</source>
        <translation>Haz clic en el enlace del correo para restablecer tu contraseña.</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Confirmar contraseña</translation>
    </message>
    <message>
        <source>Create Account</source>
        <translation>Crear cuenta</translation>
    </message>
    <message>
        <source>Don&apos;t have an account?</source>
        <translation>¿No tienes cuenta?</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Enter your email and password</source>
        <translation>Introduce tu correo y tu contraseña</translation>
    </message>
    <message>
        <source>Enter your email to receive a reset link</source>
        <translation>Introduce tu correo para recibir un enlace</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>¿Olvidaste tu contraseña?</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Nombre completo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Password (min 8 characters)</source>
        <translation>Contraseña (mín. 8 caracteres)</translation>
    </message>
    <message>
        <source>Passwords do not match</source>
        <translation>Las contraseñas no coinciden</translation>
    </message>
    <message>
        <source>Reset Password</source>
        <translation>Restablecer contraseña</translation>
    </message>
    <message>
        <source>Send Reset Link</source>
        <translation>Enviar enlace</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>Sign up to get started</source>
        <translation>Regístrate para empezar</translation>
    </message>
    <message>
        <source>We sent a password reset link to</source>
        <translation>Enviamos un enlace de restablecimiento a</translation>
    </message>
</context>
<context>
    <name>tovella::FloatingPanelView</name>
    <message>
        <source>Close</source>
        <translation type="vanished">Cerrar</translation>
    </message>
</context>
<context>
    <name>tovella::InitialPromptView</name>
    <message>
        <source>Select an action above</source>
        <translation>Selecciona una acción arriba</translation>
    </message>
</context>
<context>
    <name>tovella::InteractiveDiffTextView</name>
    <message>
        <source>Add to dictionary</source>
        <translation>Añadir al diccionario</translation>
    </message>
    <message>
        <source>Keep original</source>
        <translation>Mantener el original</translation>
    </message>
</context>
<context>
    <name>tovella::JoinTeamView</name>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>No se pudo unir al equipo. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Failed to join team: %1</source>
        <translation>No se pudo unir al equipo: %1</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Unirse a un equipo</translation>
    </message>
    <message>
        <source>Enter the invite token from your team invitation.</source>
        <translation>Introduce el código de la invitación de tu equipo.</translation>
    </message>
    <message>
        <source>Invite Token</source>
        <translation>Código de invitación</translation>
    </message>
    <message>
        <source>Paste your invite token here</source>
        <translation>Pega aquí tu código de invitación</translation>
    </message>
    <message>
        <source>Team: %1</source>
        <translation>Equipo: %1</translation>
    </message>
    <message>
        <source>Invited by: %1</source>
        <translation>Invitado por: %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Unirse al equipo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>tovella::LanguageBrowserView</name>
    <message>
        <source>25 European languages supported by Parakeet TDT v3</source>
        <translation>25 idiomas europeos admitidos por Parakeet TDT v3</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>No languages match &apos;%1&apos;</source>
        <translation>Ningún idioma coincide con «%1»</translation>
    </message>
    <message>
        <source>Search languages...</source>
        <translation>Buscar idiomas...</translation>
    </message>
    <message>
        <source>Select Language</source>
        <translation>Seleccionar idioma</translation>
    </message>
</context>
<context>
    <name>tovella::LoginView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Reescritura de texto con IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Inicia sesión para empezar a reescribir texto con IA</translation>
    </message>
    <message>
        <source>Sign in with Google</source>
        <translation>Iniciar sesión con Google</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Iniciar sesión con correo</translation>
    </message>
    <message>
        <source>Sign up with Email</source>
        <translation>Registrarse con correo</translation>
    </message>
    <message>
        <source>or</source>
        <translation>o</translation>
    </message>
</context>
<context>
    <name>tovella::MinuteStepper</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Fewer minutes</source>
        <translation>Menos minutos</translation>
    </message>
    <message>
        <source>More minutes</source>
        <translation>Más minutos</translation>
    </message>
</context>
<context>
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Este modelo se ejecuta por completo en tu dispositivo para proteger tu privacidad y es unas 30 veces más rápido que las alternativas.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Download Speech Model?</source>
        <translation>¿Descargar el modelo de voz?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>La conversión de voz a texto requiere descargar una sola vez el modelo Parakeet TDT v3 (</translation>
    </message>
</context>
<context>
    <name>tovella::ModelMenu</name>
    <message>
        <source>Use Default</source>
        <translation>Usar predeterminado</translation>
    </message>
    <message>
        <source>⚡ Fast Models</source>
        <translation>⚡ Modelos rápidos</translation>
    </message>
    <message>
        <source>🧠 Advanced Models</source>
        <translation>🧠 Modelos avanzados</translation>
    </message>
</context>
<context>
    <name>tovella::MoreActionsView</name>
    <message>
        <source>Select language:</source>
        <translation>Selecciona el idioma:</translation>
    </message>
</context>
<context>
    <name>tovella::PanelFooterView</name>
    <message>
        <source>Advanced</source>
        <translation>Avanzados</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rápidos</translation>
    </message>
</context>
<context>
    <name>tovella::ParakeetService</name>
    <message>
        <source>On-device transcription is not available on this system</source>
        <translation>La transcripción en el dispositivo no está disponible en este sistema</translation>
    </message>
</context>
<context>
    <name>tovella::PresetEditor</name>
    <message>
        <source>Custom settings for this app</source>
        <translation>Ajustes personalizados para esta app</translation>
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
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Guardar ajuste</translation>
    </message>
</context>
<context>
    <name>tovella::PresetsTab</name>
    <message>
        <source>Default settings</source>
        <translation>Ajustes predeterminados</translation>
    </message>
    <message>
        <source>Edit preset</source>
        <translation>Editar ajuste</translation>
    </message>
    <message>
        <source>Remove preset</source>
        <translation>Eliminar ajuste</translation>
    </message>
    <message>
        <source>No app presets</source>
        <translation>No hay ajustes de apps</translation>
    </message>
    <message>
        <source>Customize rewrite settings for specific apps</source>
        <translation>Personaliza los ajustes de reescritura para apps concretas</translation>
    </message>
    <message>
        <source>Add App Preset</source>
        <translation>Añadir ajuste de app</translation>
    </message>
</context>
<context>
    <name>tovella::ProposalCardView</name>
    <message>
        <source>Body</source>
        <translation>Cuerpo</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
</context>
<context>
    <name>tovella::QuickRewrite</name>
    <message>
        <source>The window the text came from is gone. The rewrite is on the clipboard.</source>
        <translation>La ventana de la que venía el texto ya no existe. La reescritura está en el portapapeles.</translation>
    </message>
</context>
<context>
    <name>tovella::ResultView</name>
    <message>
        <source>Click a tab to rewrite your text</source>
        <translation>Haz clic en una pestaña para reescribir tu texto</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>¡Copiado!</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>No changes needed</source>
        <translation>No hace falta ningún cambio</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Your text looks good! Try a different action to rephrase or translate it.</source>
        <translation>¡Tu texto está bien! Prueba otra acción para reformularlo o traducirlo.</translation>
    </message>
</context>
<context>
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation type="vanished">Reescritura de texto con IA</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation type="vanished">Inicia sesión para empezar a reescribir texto con IA</translation>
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
        <translation type="vanished">Ajustes</translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Palabras protegidas</translation>
    </message>
    <message numerus="yes">
        <source>%n words won&apos;t be modified</source>
        <translation>
            <numerusform>%n palabra no se modificará</numerusform>
            <numerusform>%n palabras no se modificarán</numerusform>
        </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Your Name</source>
        <translation>Tu nombre</translation>
    </message>
    <message>
        <source>Auto-replace [Your Name] in AI outputs</source>
        <translation>Sustituye [Your Name] en los resultados de la IA</translation>
    </message>
    <message>
        <source>Enter your name</source>
        <translation>Escribe tu nombre</translation>
    </message>
    <message>
        <source>Memory Management</source>
        <translation>Gestión de memoria</translation>
    </message>
    <message>
        <source>Auto-Release Memory</source>
        <translation>Liberar memoria automáticamente</translation>
    </message>
    <message>
        <source>Unload idle models to free memory</source>
        <translation>Descarga los modelos inactivos para liberar memoria</translation>
    </message>
    <message>
        <source>Speech-to-Text Model</source>
        <translation>Modelo de voz a texto</translation>
    </message>
    <message>
        <source>~3-5 sec to restart</source>
        <translation>~3-5 s para reiniciar</translation>
    </message>
    <message>
        <source>idle after</source>
        <translation>inactivo tras</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>App Language</source>
        <translation>Idioma de la app</translation>
    </message>
    <message>
        <source>Task Bar</source>
        <translation>Barra de tareas</translation>
    </message>
    <message>
        <source>Show in Task Bar</source>
        <translation>Mostrar en la barra de tareas</translation>
    </message>
    <message>
        <source>Show Tovella in the task bar and window switcher</source>
        <translation>Muestra Tovella en la barra de tareas y en el selector de ventanas</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>Sound Feedback</source>
        <translation>Sonido de respuesta</translation>
    </message>
    <message>
        <source>Play a sound when rewriting starts</source>
        <translation>Reproduce un sonido al empezar a reescribir</translation>
    </message>
    <message>
        <source>Speech-to-Text Sound</source>
        <translation>Sonido de voz a texto</translation>
    </message>
    <message>
        <source>Play a sound when voice recording starts</source>
        <translation>Reproduce un sonido al empezar a grabar la voz</translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation>Micrófono</translation>
    </message>
    <message>
        <source>Select audio input for voice-to-text</source>
        <translation>Elige la entrada de audio para la voz a texto</translation>
    </message>
    <message>
        <source>Voice Hotkey</source>
        <translation>Tecla de voz</translation>
    </message>
    <message>
        <source>Key to start speech-to-text</source>
        <translation>Tecla para iniciar la voz a texto</translation>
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
    <name>tovella::SingleInstance</name>
    <message>
        <source>Another user&apos;s program holds Tovella&apos;s instance socket at %1.</source>
        <translation>Un programa de otro usuario ocupa el socket de instancia de Tovella en %1.</translation>
    </message>
    <message>
        <source>Tovella could not open its instance socket at %1: %2</source>
        <translation>Tovella no pudo abrir su socket de instancia en %1: %2</translation>
    </message>
    <message>
        <source>Tovella found no private runtime folder for its instance socket.</source>
        <translation>Tovella no encontró una carpeta de ejecución privada para su socket de instancia.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamInviteView</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Email mismatch</source>
        <translation>El correo no coincide</translation>
    </message>
    <message>
        <source>Failed to join team. Please try again.</source>
        <translation>No se pudo unir al equipo. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Invalid or expired invite link</source>
        <translation>Enlace de invitación no válido o caducado</translation>
    </message>
    <message>
        <source>Invite sent to: %1</source>
        <translation>Invitación enviada a: %1</translation>
    </message>
    <message>
        <source>Invited by %1</source>
        <translation>Invitación de %1</translation>
    </message>
    <message>
        <source>Join Team</source>
        <translation>Unirse al equipo</translation>
    </message>
    <message>
        <source>Loading invite...</source>
        <translation>Cargando invitación...</translation>
    </message>
    <message>
        <source>Team Invite</source>
        <translation>Invitación al equipo</translation>
    </message>
    <message>
        <source>Unable to join team</source>
        <translation>No se pudo unir al equipo</translation>
    </message>
    <message>
        <source>Welcome to the team!</source>
        <translation>¡Bienvenido al equipo!</translation>
    </message>
    <message>
        <source>You&apos;re invited to join</source>
        <translation>Te han invitado a unirte a</translation>
    </message>
    <message>
        <source>You&apos;re signed in as %1. Sign in with %2 to join.</source>
        <translation>Has iniciado sesión como %1. Inicia sesión con %2 para unirte.</translation>
    </message>
    <message>
        <source>You&apos;ve joined %1</source>
        <translation>Te has unido a %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
</context>
<context>
    <name>tovella::TeamTabView</name>
    <message>
        <source>Loading team info...</source>
        <translation>Cargando información del equipo...</translation>
    </message>
    <message>
        <source>Team Management</source>
        <translation>Gestión del equipo</translation>
    </message>
    <message>
        <source>View and manage your team members</source>
        <translation>Consulta y gestiona los miembros de tu equipo</translation>
    </message>
    <message>
        <source>Join a Team</source>
        <translation>Unirse a un equipo</translation>
    </message>
    <message>
        <source>Enter an invite token to join a team</source>
        <translation>Introduce un token de invitación para unirte a un equipo</translation>
    </message>
    <message>
        <source>API Keys</source>
        <translation>Claves API</translation>
    </message>
    <message>
        <source>Bring Your Own Key</source>
        <translation>Usa tu propia clave</translation>
    </message>
    <message>
        <source>Use your own API keys across your team</source>
        <translation>Usa tus propias claves API en todo tu equipo</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Activo</translation>
    </message>
</context>
<context>
    <name>tovella::TeamView</name>
    <message>
        <source>Send Invite</source>
        <translation>Enviar invitación</translation>
    </message>
    <message>
        <source>Invite Team Member</source>
        <translation>Invitar a un miembro</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>colleague@company.com</source>
        <translation>colega@empresa.com</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>You&apos;re not part of a team</source>
        <translation>No formas parte de ningún equipo</translation>
    </message>
    <message>
        <source>Join a team via invite link or create your own team.</source>
        <translation>Únete a un equipo con un enlace de invitación o crea tu propio equipo.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Team name</source>
        <translation>Nombre del equipo</translation>
    </message>
    <message>
        <source>Edit team name</source>
        <translation>Editar el nombre del equipo</translation>
    </message>
    <message>
        <source>%1 of %2 seats used</source>
        <translation>%1 de %2 plazas ocupadas</translation>
    </message>
    <message>
        <source>Your role</source>
        <translation>Tu rol</translation>
    </message>
    <message>
        <source>%1 pending</source>
        <translation>%1 pendientes</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>Miembros</translation>
    </message>
    <message>
        <source>(%1 requests this month)</source>
        <translation>(%1 solicitudes este mes)</translation>
    </message>
    <message>
        <source>Make Admin</source>
        <translation>Hacer administrador</translation>
    </message>
    <message>
        <source>Make Member</source>
        <translation>Hacer miembro</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Invites</source>
        <translation>Invitaciones</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Invitar</translation>
    </message>
    <message>
        <source>No pending invites</source>
        <translation>No hay invitaciones pendientes</translation>
    </message>
    <message>
        <source>Expires %1</source>
        <translation>Caduca %1</translation>
    </message>
    <message>
        <source>Copy invite link</source>
        <translation>Copiar enlace de invitación</translation>
    </message>
    <message>
        <source>Revoke invite</source>
        <translation>Revocar invitación</translation>
    </message>
    <message>
        <source>You&apos;re a member of this team</source>
        <translation>Eres miembro de este equipo</translation>
    </message>
    <message>
        <source>Team Owner</source>
        <translation>Propietario del equipo</translation>
    </message>
    <message>
        <source>Remove Member?</source>
        <translation>¿Eliminar miembro?</translation>
    </message>
    <message>
        <source>%1 will be removed from the team.</source>
        <translation>%1 será eliminado del equipo.</translation>
    </message>
</context>
<context>
    <name>tovella::TeamViewState</name>
    <message>
        <source>The invitation was not sent.</source>
        <translation>No se envió la invitación.</translation>
    </message>
</context>
<context>
    <name>tovella::VerificationView</name>
    <message>
        <source>Click the button below to receive a verification code</source>
        <translation>Pulsa el botón para recibir un código de verificación</translation>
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
        <source>Resend in %1s</source>
        <translation>Reenviar en %1 s</translation>
    </message>
    <message>
        <source>Send Verification Code</source>
        <translation>Enviar código de verificación</translation>
    </message>
    <message>
        <source>Sign out and use a different account</source>
        <translation>Cerrar sesión y usar otra cuenta</translation>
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
        <source>Verify Your Email</source>
        <translation>Verifica tu correo</translation>
    </message>
    <message>
        <source>We sent a 6-digit code to</source>
        <translation>Enviamos un código de 6 dígitos a</translation>
    </message>
</context>
<context>
    <name>tovella::VoiceOverlayView</name>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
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
        <source>Voice Input Active</source>
        <translation>Entrada de voz activa</translation>
    </message>
</context>
<context>
    <name>tovella::WhatsNewView</name>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>Novedades</translation>
    </message>
</context>
<context>
    <name>tovella::WhitelistEditorView</name>
    <message>
        <source>No words in list</source>
        <translation>No hay palabras en la lista</translation>
    </message>
    <message>
        <source>No matching words</source>
        <translation>Ninguna palabra coincide</translation>
    </message>
    <message numerus="yes">
        <source>%n words</source>
        <translation>
            <numerusform>%n palabra</numerusform>
            <numerusform>%n palabras</numerusform>
        </translation>
    </message>
    <message>
        <source>Protected Words</source>
        <translation>Palabras protegidas</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Words in this list will not be modified by grammar correction. Use this for brand names, technical terms, or proper nouns.</source>
        <translation>La corrección gramatical no modificará las palabras de esta lista. Úsala para marcas, términos técnicos o nombres propios.</translation>
    </message>
    <message>
        <source>Add word...</source>
        <translation>Añadir palabra...</translation>
    </message>
    <message>
        <source>Add Word</source>
        <translation>Añadir palabra</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Buscar...</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Borrar búsqueda</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
</context>
<context>
    <name>tovella::WordRow</name>
    <message>
        <source>Remove %1</source>
        <translation>Quitar %1</translation>
    </message>
</context>
</TS>
