#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>

#include <functional>
#include <optional>

namespace tovella::test {

struct TestTargetOptions
{
    QString text;
    bool select = false;
    // Adds a password field holding this text.
    QString password;
    QString title;
};

// Runs tovella_test_target, a separate Qt application on the X display, and
// talks to it: what its line edit holds, its focus, its view of the clipboard.
// Every wait runs the event loop, so this process keeps answering clipboard
// requests from the target meanwhile, and every wait is bounded.
class TestTargetApp : public QObject
{
    Q_OBJECT
public:
    using Options = TestTargetOptions;
    using Formats = QList<QPair<QString, QByteArray>>;

    explicit TestTargetApp(QObject *parent = nullptr);
    ~TestTargetApp() override;

    static QString program();

    // Starts it and waits until its window is shown; extra variables go into its environment.
    bool start(const Options &options = {}, const QStringList &environment = {}, int timeoutMs = 20'000);
    void quit();

    quint64 window() const { return m_window; }
    qint64 processId() const { return m_process.processId(); }

    // Sends a command and waits for its answer; an empty object when none came.
    QJsonObject request(QJsonObject command, int timeoutMs = 15'000);
    QJsonObject state() { return request({{QStringLiteral("cmd"), QStringLiteral("state")}}); }
    QString text() { return state().value(QStringLiteral("text")).toString(); }
    bool setText(const QString &text, bool select);
    // Asks for the focus and waits until its window is active with the line edit focused.
    bool activateAndWait(int timeoutMs = 10'000);
    // Waits until a state report (or the state asked for) satisfies the predicate.
    bool waitForState(const std::function<bool(const QJsonObject &)> &predicate, int timeoutMs = 10'000);

    bool setClipboard(const Formats &formats);
    // The clipboard as the target reads it; none when it did not answer.
    std::optional<Formats> clipboard(int timeoutMs = 15'000);

Q_SIGNALS:
    void message(const QJsonObject &object);

private:
    void readOutput();
    bool waitFor(const std::function<bool()> &done, int timeoutMs);

    QProcess m_process;
    QByteArray m_buffer;
    quint64 m_window = 0;
    int m_nextId = 1;
    QList<QJsonObject> m_messages;
};

} // namespace tovella::test
