// "Another application" for the tests that type into, copy from and paste
// into a real window: a line edit (and, when asked, a password field) in a
// window of its own. It takes commands as JSON lines on standard input and
// answers each with a JSON line on standard output; it also reports its state
// unasked whenever the text, the focus or the number of Return presses changes.
//
//   tovella_test_target [--text TEXT] [--select] [--password TEXT] [--title TITLE]
//
// Commands: {"id": n, "cmd": ...} with cmd one of
//   state                         -> text, selectedText, active, focus, window, returns
//   setText {text, select}        -> puts text in the field (selected when asked) and focuses it
//   activate                      -> raises the window and asks for the focus
//   setClipboard {formats: [{type, data (base64)}]}
//   clipboard                     -> formats: [{type, data (base64)}] as this process reads them,
//                                    but the selection protocol's own targets
//   quit
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

void send(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

class Target : public QWidget
{
public:
    Target(const QStringList &args)
    {
        auto *layout = new QVBoxLayout(this);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("field"));
        m_field->setAccessibleName(QStringLiteral("field"));
        layout->addWidget(m_field);
        QString title = QStringLiteral("Tovella test target");
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString &arg = args[i];
            const QString value = i + 1 < args.size() ? args[i + 1] : QString();
            if (arg == u"--text") {
                m_field->setText(value);
                ++i;
            } else if (arg == u"--select") {
                m_field->selectAll();
            } else if (arg == u"--password") {
                m_password = new QLineEdit(this);
                m_password->setObjectName(QStringLiteral("password"));
                m_password->setAccessibleName(QStringLiteral("password"));
                m_password->setEchoMode(QLineEdit::Password);
                m_password->setText(value);
                layout->addWidget(m_password);
                ++i;
            } else if (arg == u"--title") {
                title = value;
                ++i;
            }
        }
        setWindowTitle(title);
        resize(420, 120);
        m_field->setFocus();
        connect(m_field, &QLineEdit::textChanged, this, [this] { reportState(); });
        connect(m_field, &QLineEdit::returnPressed, this, [this] {
            ++m_returns;
            reportState();
        });
        connect(qApp, &QApplication::focusChanged, this, [this] { reportState(); });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { reportState(); });
    }

    QJsonObject state() const
    {
        return {
            {QStringLiteral("text"), m_field->text()},
            {QStringLiteral("selectedText"), m_field->selectedText()},
            {QStringLiteral("active"), isActiveWindow()},
            {QStringLiteral("focus"), m_field->hasFocus()},
            {QStringLiteral("window"), QString::number(winId())},
            {QStringLiteral("returns"), m_returns},
        };
    }

    void reportState()
    {
        QJsonObject event = state();
        event.insert(QStringLiteral("event"), QStringLiteral("state"));
        send(event);
    }

    QJsonObject run(const QJsonObject &command)
    {
        const QString cmd = command.value(QStringLiteral("cmd")).toString();
        QJsonObject reply;
        if (cmd == u"state") {
            reply = state();
        } else if (cmd == u"setText") {
            m_field->setText(command.value(QStringLiteral("text")).toString());
            if (command.value(QStringLiteral("select")).toBool())
                m_field->selectAll();
            m_field->setFocus();
        } else if (cmd == u"activate") {
            raise();
            activateWindow();
            m_field->setFocus();
        } else if (cmd == u"setClipboard") {
            auto *data = new QMimeData;
            for (const QJsonValue &value : command.value(QStringLiteral("formats")).toArray()) {
                const QString type = value[QStringLiteral("type")].toString();
                const QByteArray bytes
                    = QByteArray::fromBase64(value[QStringLiteral("data")].toString().toLatin1());
                if (type == u"application/x-qt-image")
                    data->setImageData(QImage::fromData(bytes));
                else
                    data->setData(type, bytes);
            }
            QGuiApplication::clipboard()->setMimeData(data);
        } else if (cmd == u"clipboard") {
            QJsonArray formats;
            if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
                static const QStringList protocol {QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"),
                    QStringLiteral("MULTIPLE"), QStringLiteral("SAVE_TARGETS")};
                for (const QString &type : data->formats()) {
                    if (protocol.contains(type))
                        continue;
                    formats.append(QJsonObject {{QStringLiteral("type"), type},
                        {QStringLiteral("data"), QString::fromLatin1(data->data(type).toBase64())}});
                }
            }
            reply.insert(QStringLiteral("formats"), formats);
        } else if (cmd == u"quit") {
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        } else {
            reply.insert(QStringLiteral("error"), QStringLiteral("unknown command"));
        }
        reply.insert(QStringLiteral("reply"), command.value(QStringLiteral("id")));
        return reply;
    }

    void readCommands()
    {
        char buffer[65536];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit(); // the test went away
            return;
        }
        m_input.append(buffer, n);
        qsizetype end;
        while ((end = m_input.indexOf('\n')) >= 0) {
            const QByteArray line = m_input.left(end);
            m_input.remove(0, end + 1);
            send(run(QJsonDocument::fromJson(line).object()));
        }
    }

private:
    QLineEdit *m_field = nullptr;
    QLineEdit *m_password = nullptr;
    QByteArray m_input;
    int m_returns = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Before any window exists: X11 takes the window class from it.
    QCoreApplication::setApplicationName(QStringLiteral("TovellaTestTarget"));
    QApplication app(argc, argv);
    Target target(app.arguments().mid(1));
    target.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &target, &Target::readCommands);
    send({{QStringLiteral("event"), QStringLiteral("ready")},
        {QStringLiteral("window"), QString::number(target.winId())}});
    return app.exec();
}
