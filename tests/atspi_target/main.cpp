// A small window for the accessibility tests to read and write through the
// accessibility bus: a label, a line edit holding text, a text edit and a
// password field holding a secret. It prints "ready" once its window is active
// and the line edit has the focus, and answers commands on standard input:
//   text   prints "text:" and the line edit's text, percent-encoded
//   focus-notes  moves the focus to the text edit, then prints "focused"
//   quit   quits
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("atspi_target"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Accessibility target"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Shipping address"));
    auto *line = new QLineEdit(QStringLiteral("Hello from the line edit"));
    line->setAccessibleName(QStringLiteral("Street"));
    auto *notes = new QTextEdit;
    notes->setPlainText(QStringLiteral("Notes in the text area"));
    notes->setAccessibleName(QStringLiteral("Notes"));
    auto *password = new QLineEdit(QStringLiteral("hunter2-very-secret"));
    password->setEchoMode(QLineEdit::Password);
    password->setAccessibleName(QStringLiteral("Password"));
    layout->addWidget(label);
    layout->addWidget(line);
    layout->addWidget(notes);
    layout->addWidget(password);
    window.resize(480, 320);
    window.show();
    window.activateWindow();
    line->setFocus();

    auto say = [](const QByteArray &text) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };

    // Ready once the window is active and the line edit holds the focus; the
    // window system may take a moment to hand the focus over.
    QTimer readiness;
    QObject::connect(&readiness, &QTimer::timeout, [&] {
        if (!window.isActiveWindow()) {
            window.activateWindow();
            return;
        }
        if (QApplication::focusWidget() != line) {
            line->setFocus();
            return;
        }
        readiness.stop();
        say("ready");
    });
    readiness.start(20);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "text") {
                say("text:" + QUrl::toPercentEncoding(line->text()));
            } else if (command == "focus-notes") {
                notes->setFocus();
                say("focused");
            } else if (command == "quit") {
                app.quit();
            }
        }
    });
    return app.exec();
}
