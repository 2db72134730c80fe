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
    <name>tovella::ActionPickerView</name>
    <message>
        <source>Hold Ctrl and press space bar to switch</source>
        <translation>Mantén Ctrl y pulsa la barra espaciadora para cambiar</translation>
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
    <name>tovella::ContextModePanelView</name>
    <message>
        <source>Context Mode</source>
        <translation>Modo contexto</translation>
    </message>
</context>
<context>
    <name>tovella::ContextToggleButton</name>
    <message>
        <source>Context: ON - Using window content</source>
        <translation>Contexto: ACTIVADO - Usa el contenido de la ventana</translation>
    </message>
    <message>
        <source>Context: OFF - Click to use window content</source>
        <translation>Contexto: DESACTIVADO - Haz clic para usar el contenido de la ventana</translation>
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
    <name>tovella::ModelDownloadPrompt</name>
    <message>
        <source>Download Speech Model?</source>
        <translation>¿Descargar el modelo de voz?</translation>
    </message>
    <message>
        <source>Speech-to-text requires a one-time download of the Parakeet TDT v3 model (</source>
        <translation>La conversión de voz a texto requiere descargar una sola vez el modelo Parakeet TDT v3 (</translation>
    </message>
    <message>
        <source>). This model runs entirely on your device for privacy and is ~30x faster than alternatives.</source>
        <translation>). Este modelo se ejecuta por completo en tu dispositivo para proteger tu privacidad y es unas 30 veces más rápido que las alternativas.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
    <name>tovella::RootView</name>
    <message>
        <source>AI-powered text rewriting</source>
        <translation>Reescritura de texto con IA</translation>
    </message>
    <message>
        <source>Sign in to start rewriting text with AI</source>
        <translation>Inicia sesión para empezar a reescribir texto con IA</translation>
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
