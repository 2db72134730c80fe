/*
 * Lists the audio inputs and reports when the list changes, while keeping Qt's complaints about an
 * absent sound server off standard error. A process-wide message handler drops those lines and
 * passes the rest on to the handler before it. Changes arrive by Qt's signal or by a one-second
 * timer; both refresh m_lastSeen, so the timer does not repeat what the signal has already
 * reported.
 */
#include "MultimediaAudioDevices.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QTimer>

#include <cstdio>
#include <mutex>

namespace tovella {

namespace {

// Qt Multimedia's lines for a sound server that is not there, which it writes
// without a category of their own; shown only when this category is enabled.
Q_LOGGING_CATEGORY(lcQtAudio, "tovella.audio.qt", QtCriticalMsg)

QtMessageHandler previousHandler = nullptr;

bool isMissingServerNoise(const QMessageLogContext &context, const QString &message)
{
    // Lines without a category of their own arrive as "default"; the text must then match in full,
    // so other messages of that category pass.
    if (qstrcmp(context.category, "default") != 0)
        return false;
    return message == QLatin1String("PulseAudioService: pa_context_connect() failed")
        || message == QLatin1String("No audio device detected");
}

void filterMissingServerNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isMissingServerNoise(context, message) && !lcQtAudio().isWarningEnabled())
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void MultimediaAudioDevices::quietenMissingServer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Installed before the first device query, since that query can already write the lines to
        // be held back.
        previousHandler = qInstallMessageHandler(filterMissingServerNoise);
        // Qt asks the server for its devices when first used.
        if (QMediaDevices::audioInputs().isEmpty() && QMediaDevices::audioOutputs().isEmpty())
            std::fprintf(stderr,
                "tovella: no sound server or sound device is available: dictation and sounds are off\n");
    });
}

MultimediaAudioDevices::MultimediaAudioDevices(QObject *parent)
    : AudioDevices(parent)
    , m_devices((quietenMissingServer(), new QMediaDevices(this)))
{
    // The starting list, so that the first timer tick has something to compare with and reports
    // only a real difference.
    m_lastSeen = audioInputs();
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
        m_lastSeen = audioInputs();
        Q_EMIT audioInputsChanged();
    });
    auto *timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &MultimediaAudioDevices::checkForChanges);
    timer->start();
}

void MultimediaAudioDevices::checkForChanges()
{
    QList<AudioInputInfo> now = audioInputs();
    // Lists compare position by position, so a mere reordering counts as a change.
    if (now == m_lastSeen)
        return;
    m_lastSeen = std::move(now);
    Q_EMIT audioInputsChanged();
}

QList<AudioInputInfo> MultimediaAudioDevices::audioInputs() const
{
    QList<AudioInputInfo> inputs;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        inputs << AudioInputInfo {QString::fromUtf8(device.id()), device.description()};
    return inputs;
}

} // namespace tovella
