/*
 * Builds the one-line host description for the logs from small kernel text files, sysconf and
 * QSysInfo, and writes it through a logger at most once per process. summary() gathers the parts
 * afresh at each call, and chipName() tries one source after another until one gives text. A
 * kernel file that can't be read yields an empty string instead of an error, so the line is still
 * built. The once-only flag lives in the shared reporter, under its mutex.
 */
#include "SystemInfo.h"

#include "AppLogger.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include <unistd.h>

namespace voxtide {

namespace {

// A kernel-provided text value: the bytes up to the first NUL, decoded as
// UTF-8 with invalid sequences replaced, without surrounding white space.
// Empty when the file cannot be read or holds nothing.
QString readKernelText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.read(64 * 1024);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes).trimmed();
}

QString cpuModelName(const QString &cpuInfoPath)
{
    const QString text = readKernelText(cpuInfoPath);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // Keys in cpuinfo are padded with tabs, hence the trim. Only the first colon splits the
        // line, so "model name\t: A: B" gives "A: B".
        if (line.left(colon).trimmed() == QLatin1String("model name")) {
            const QString value = line.mid(colon + 1).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    return {};
}

QString physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which counts as 0 here. Widening before the product keeps
    // 4194304 pages of 4096 bytes from overflowing a 32-bit long; they print as "16.0 GB".
    const qint64 bytes = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString SystemInfo::chipName(const HostSources &sources)
{
    QString chip = cpuModelName(sources.cpuInfo);
    if (chip.isEmpty())
        chip = readKernelText(sources.deviceTreeModel);
    if (chip.isEmpty())
        chip = readKernelText(sources.productName);
    if (chip.isEmpty())
        chip = QStringLiteral("UnknownChip");
    return chip;
}

QString SystemInfo::summary()
{
    return summary(HostSources());
}

QString SystemInfo::summary(const HostSources &sources)
{
    const long active = sysconf(_SC_NPROCESSORS_ONLN);
    const long total = sysconf(_SC_NPROCESSORS_CONF);
    // No translation layer reports itself to a Linux process, so the process
    // always counts as native.
    const bool translated = false;
    // Each arg call fills the lowest markers left, so the calls must stay in the order of the
    // numbers.
    return QStringLiteral("Linux %1 (%2), arch=%3, chip=%4, cores=%5/%6, mem=%7, rosetta=%8")
        .arg(QSysInfo::kernelVersion(), QSysInfo::prettyProductName(), QSysInfo::buildCpuArchitecture(),
            chipName(sources))
        .arg(active)
        .arg(total)
        .arg(physicalMemory(), translated ? QStringLiteral("true") : QStringLiteral("false"));
}

void SystemInfo::logHostEnvironmentOnce(const AppLogger &logger)
{
    SystemInfoReporter::shared().logOnce(logger);
}

SystemInfoReporter &SystemInfoReporter::shared()
{
    static SystemInfoReporter reporter;
    return reporter;
}

bool SystemInfoReporter::didLog() const
{
    std::lock_guard lock(m_mutex);
    return m_didLog;
}

void SystemInfoReporter::logOnce(const AppLogger &logger)
{
    std::lock_guard lock(m_mutex);
    if (m_didLog)
        return;
    // Set under the lock and before logging, so a second thread can't log too. The mutex isn't
    // recursive: the logger must not call back into this reporter.
    m_didLog = true;
    logger.info(QStringLiteral("Host environment: ") + SystemInfo::summary());
}

} // namespace voxtide
