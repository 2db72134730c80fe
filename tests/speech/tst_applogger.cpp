/*
 * Checks where log messages and the host description end up: in the system log, on standard error
 * or, when that cannot be written, on standard output. ScopedSystemLog and DescriptorCapture
 * collect the output within a scope, and the tests compare what they caught. The host tests run
 * SystemInfo on the real machine and on files in a temporary directory that take the place of the
 * kernel's. The host line is logged once per process, so the test for it depends on running before
 * other code here has logged it.
 */
#include "LogCapture.h"

#include "speech/models/AppLogger.h"
#include "speech/models/SystemInfo.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace voxtide;
using namespace voxtide::test;

Q_DECLARE_METATYPE(AppLogger::Level)
Q_DECLARE_METATYPE(SystemLogType)

class TestAppLogger : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay first: Qt Test runs the slots in the order of their declaration, and this one
    // starts by checking that the process has not logged the host line yet.
    void hostEnvironmentIsLoggedOncePerProcess();
    void levels_data();
    void levels();
    void disabledTypeStillReachesTheConsole();
    void failedConsoleWriteIsReportedOnStandardOutput();
    void summaryDescribesTheHost();
    void chipFallsBackThroughTheKernelSources_data();
    void chipFallsBackThroughTheKernelSources();
};

void TestAppLogger::hostEnvironmentIsLoggedOncePerProcess()
{
    QVERIFY(!SystemInfoReporter::shared().didLog());
    ScopedSystemLog log;
    const AppLogger logger(QStringLiteral("DownloadUtils"));
    std::vector<std::thread> threads;
    // Eight threads make the first call together, so a once-only guard that is not atomic has a
    // chance to log twice.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&logger] { SystemInfo::logHostEnvironmentOnce(logger); });
    // The logger and the captured log are locals, so the threads must end before the checks read
    // them.
    for (auto &t : threads)
        t.join();
    SystemInfo::logHostEnvironmentOnce(logger);
    SystemInfo::logHostEnvironmentOnce(AppLogger(QStringLiteral("ASR")));

    QCOMPARE(log->count(QStringLiteral("Host environment: ")), 1);
    // The category tells whose call wrote the line: the "ASR" logger came after the threads and
    // must add nothing.
    const auto entry = log->entries().front();
    QCOMPARE(entry.category, QStringLiteral("DownloadUtils"));
    QCOMPARE(entry.type, SystemLogType::info);
    QCOMPARE(entry.message, QStringLiteral("Host environment: ") + SystemInfo::summary());
}

void TestAppLogger::levels_data()
{
    QTest::addColumn<AppLogger::Level>("level");
    QTest::addColumn<bool>("inSystemLog"); // debug is off unless the logging rules turn it on
    QTest::addColumn<SystemLogType>("type");
    QTest::addColumn<QString>("consoleWord"); // empty: no console line

    QTest::newRow("debug") << AppLogger::Level::debug << false << SystemLogType::debug << QString();
    QTest::newRow("info") << AppLogger::Level::info << true << SystemLogType::info << QString();
    QTest::newRow("notice") << AppLogger::Level::notice << true << SystemLogType::default_ << QString();
    // Warnings and errors share one system log type, so the console word is what tells them apart.
    QTest::newRow("warning") << AppLogger::Level::warning << true << SystemLogType::error
                             << QStringLiteral("WARN");
    QTest::newRow("error") << AppLogger::Level::error << true << SystemLogType::error
                           << QStringLiteral("ERROR");
    QTest::newRow("fault") << AppLogger::Level::fault << true << SystemLogType::fault
                           << QStringLiteral("FAULT");
}

void TestAppLogger::levels()
{
    QFETCH(AppLogger::Level, level);
    QFETCH(bool, inSystemLog);
    QFETCH(SystemLogType, type);
    QFETCH(QString, consoleWord);

    ScopedSystemLog log;
    // The percent sign would show a message that is used as a format string, and the check mark
    // one that loses its UTF-8 encoding on the way.
    const QString message = QStringLiteral("Loaded 4 models ✓ 100%");
    QStringList console;
    {
        // The capture lives just for the logging call, so whatever the checks below print falls
        // outside it.
        DescriptorCapture stderrCapture(STDERR_FILENO);
        AppLogger(QStringLiteral("AsrModels")).log(level, message);
        console = stderrCapture.lines();
    }

    const auto entries = log->entries();
    QCOMPARE(entries.size(), inSystemLog ? size_t(1) : size_t(0));
    if (inSystemLog) {
        QCOMPARE(entries[0].subsystem, QStringLiteral("com.tidewright"));
        QCOMPARE(entries[0].category, QStringLiteral("AsrModels"));
        QCOMPARE(entries[0].type, type);
        QCOMPARE(entries[0].message, message);
    }

    if (consoleWord.isEmpty()) {
        QVERIFY2(console.isEmpty(), qPrintable(console.join(QLatin1Char('\n'))));
        // Without a console line there is nothing to match, and console[0] below needs one.
        return;
    }
    QCOMPARE(console.size(), 1);
    // The two-argument arg() fills both places in one pass, so text in the message cannot be taken
    // for a place marker, and escape() keeps its characters literal. A line such as
    // "[12:34:56.789] [WARN] [Voxtide.AsrModels] Loaded 4 models ✓ 100%" matches.
    const QRegularExpression line(
        QStringLiteral("^\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\] \\[%1\\] \\[Voxtide\\.AsrModels\\] %2$")
            .arg(consoleWord, QRegularExpression::escape(message)));
    QVERIFY2(line.match(console[0]).hasMatch(), qPrintable(console[0]));
}

void TestAppLogger::disabledTypeStillReachesTheConsole()
{
    // Switches off critical messages for this one category; the "Loud" logger shows that the
    // others still reach the system log.
    QLoggingCategory::setFilterRules(QStringLiteral("com.tidewright.Quiet.critical=false"));
    ScopedSystemLog log;
    QStringList console;
    {
        DescriptorCapture stderrCapture(STDERR_FILENO);
        AppLogger(QStringLiteral("Quiet")).error(QStringLiteral("Disk full"));
        AppLogger(QStringLiteral("Loud")).error(QStringLiteral("Disk full"));
        console = stderrCapture.lines();
    }
    // Undone before the checks, because a failing QCOMPARE returns at once and would leave the
    // rule in force for the later tests.
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(log->messages(QStringLiteral("Quiet")), QStringList());
    QCOMPARE(log->messages(QStringLiteral("Loud")), QStringList {QStringLiteral("Disk full")});
    QCOMPARE(console.size(), 2);
    // Compares the end of the line, since the time at its start varies.
    QVERIFY(console[0].endsWith(QStringLiteral("[ERROR] [Voxtide.Quiet] Disk full")));
}

void TestAppLogger::failedConsoleWriteIsReportedOnStandardOutput()
{
    QString out;
    {
        DescriptorCapture stdoutCapture(STDOUT_FILENO);
        const int saved = ::dup(STDERR_FILENO);
        // A write to a descriptor opened read-only fails for root too, which makes the console
        // failure certain. The real standard error is kept in saved and put back before the checks
        // run.
        const int readOnly = ::open("/dev/null", O_RDONLY);
        ::dup2(readOnly, STDERR_FILENO);
        AppLogger(QStringLiteral("ASR")).warning(QStringLiteral("Expected token confidences"));
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(readOnly);
        out = stdoutCapture.text();
    }
    QVERIFY2(out.startsWith(QStringLiteral("Failed to write to stderr: ")), qPrintable(out));
    QVERIFY(out.endsWith(QLatin1Char('\n')));
    // Exactly one line break: the failure is reported once, on a line of its own.
    QCOMPARE(out.count(QLatin1Char('\n')), 1);
}

void TestAppLogger::summaryDescribesTheHost()
{
    const QString summary = SystemInfo::summary();
    // Checks the form and not the values, which differ between machines. For example, "Linux 6.1
    // (Debian), arch=x86_64, chip=Xeon, cores=4/8, mem=15.5 GB, rosetta=false" matches.
    const QRegularExpression shape(QStringLiteral(
        "^Linux \\S+ \\(.*\\), arch=\\w+, chip=.+, cores=\\d+/\\d+, mem=[0-9.]+ [KMGT]?B, rosetta=false$"));
    QVERIFY2(shape.match(summary).hasMatch(), qPrintable(summary));
}

void TestAppLogger::chipFallsBackThroughTheKernelSources_data()
{
    QTest::addColumn<QByteArray>("cpuInfo"); // empty: no file
    QTest::addColumn<QByteArray>("deviceTreeModel"); // empty: no file
    QTest::addColumn<QByteArray>("productName"); // empty: no file
    QTest::addColumn<QString>("chip");

    // Two processors with the same model name: the name must come out once.
    const QByteArray x86
        = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
          "\nprocessor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n";
    // Has no "model name" line, so the lookup must go on to the next source although the file is
    // there.
    const QByteArray arm = "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd\n";
    // Three sources have a name here, which shows that the processor information wins.
    QTest::newRow("cpu model name") << x86 << QByteArray("Board\0", 6) << QByteArray("Box\n")
                                    << QStringLiteral("Intel(R) Xeon(R) CPU @ 2.20GHz");
    // The explicit length of 27 keeps the zero byte and the text after it, and the expected name
    // ends at that byte.
    QTest::newRow("device tree model") << arm << QByteArray("Raspberry Pi 4 Model B\0junk", 27)
                                       << QByteArray("Box\n") << QStringLiteral("Raspberry Pi 4 Model B");
    QTest::newRow("board product name")
        << arm << QByteArray() << QByteArray("Standard PC (Q35 + ICH9, 2009)\n")
        << QStringLiteral("Standard PC (Q35 + ICH9, 2009)");
    // The byte 0xff cannot occur in UTF-8; it must become U+FFFD and not make the source count as
    // unreadable.
    QTest::newRow("invalid UTF-8 replaced")
        << QByteArray() << QByteArray("Chip \xff\0", 7) << QByteArray() << QStringLiteral("Chip \uFFFD");
    QTest::newRow("nothing readable")
        << QByteArray() << QByteArray() << QByteArray() << QStringLiteral("UnknownChip");
}

void TestAppLogger::chipFallsBackThroughTheKernelSources()
{
    QFETCH(QByteArray, cpuInfo);
    QFETCH(QByteArray, deviceTreeModel);
    QFETCH(QByteArray, productName);
    QFETCH(QString, chip);

    QTemporaryDir dir;
    HostSources sources {dir.filePath(QStringLiteral("cpuinfo")), dir.filePath(QStringLiteral("model")),
        dir.filePath(QStringLiteral("product_name"))};
    auto write = [](const QString &path, const QByteArray &bytes) {
        // An empty column leaves the path without a file, which stands for a source the machine
        // does not have.
        if (bytes.isEmpty())
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(sources.cpuInfo, cpuInfo);
    write(sources.deviceTreeModel, deviceTreeModel);
    write(sources.productName, productName);

    QCOMPARE(SystemInfo::chipName(sources), chip);
    QVERIFY(
        SystemInfo::summary(sources).contains(QStringLiteral(", chip=") + chip + QStringLiteral(", cores=")));
}

QTEST_GUILESS_MAIN(TestAppLogger)
#include "tst_applogger.moc"
