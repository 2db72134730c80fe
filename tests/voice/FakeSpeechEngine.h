/*
 * Stands in for the real speech engine so that a test controls each step. A call first notes what
 * was asked, then waits at its gate, then fails or answers from the public fields. The recognisers
 * handed out keep no results of their own: they read gates, failure and text from the engine that
 * made them.
 */
#pragma once

#include "platform/Await.h"
#include "voice/SpeechEngine.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tovella::test {

// Holds a coroutine until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool closed = false;
    QCoro::Task<> pass()
    {
        // A loop, not a single wait: a waiter woken by opened() looks at the flag again and waits
        // on if the gate was closed meanwhile.
        while (closed)
            co_await nextSignal(this, &Gate::opened);
    }
    void open()
    {
        // Cleared before the signal, or a waiter resumed from within the emit would still find the
        // gate closed and wait for a second signal.
        closed = false;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

// A speech engine whose download, load, recogniser set-up and transcriptions
// do what the test says, and which records what it was asked.
class FakeSpeechEngine : public SpeechEngine
{
public:
    struct Recognizer : SpeechRecognizer
    {
        // Not owned: the engine must outlive its recognisers.
        FakeSpeechEngine *engine;
        explicit Recognizer(FakeSpeechEngine *e)
            : engine(e)
        { }
        QCoro::Task<> initialize(std::shared_ptr<SpeechModels>) override
        {
            co_await engine->initializeGate.pass();
        }
        QCoro::Task<QString> transcribeFile(QString path) override
        {
            // Noted before the gate, so a test can see a request that is still waiting. Failure
            // and text are read after it and may be set meanwhile.
            engine->transcribed << path;
            co_await engine->transcribeGate.pass();
            if (engine->transcribeFailure)
                throw std::runtime_error(engine->transcribeFailure->toStdString());
            co_return engine->text;
        }
    };

    bool canRunModels() const override { return canRun; }
    QCoro::Task<std::shared_ptr<SpeechModels>> downloadAndLoad() override
    {
        // Counts attempts, so one that is held at the gate or fails counts too.
        ++downloads;
        co_await downloadGate.pass();
        if (loadFailure)
            throw std::runtime_error(loadFailure->toStdString());
        co_return std::make_shared<SpeechModels>();
    }
    std::shared_ptr<SpeechRecognizer> makeRecognizer() override
    {
        ++recognizers;
        return std::make_shared<Recognizer>(this);
    }

    bool canRun = true;
    std::optional<QString> loadFailure;
    std::optional<QString> transcribeFailure;
    QString text = QStringLiteral("hello world");
    int downloads = 0;
    int recognizers = 0;
    QStringList transcribed;
    Gate downloadGate;
    Gate initializeGate;
    Gate transcribeGate;
};

} // namespace tovella::test
