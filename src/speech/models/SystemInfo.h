#pragma once

#include <QString>

#include <mutex>

namespace voxtide {

class AppLogger;

// Where the host description reads the machine's identity. The defaults are
// the kernel's files; tests point them elsewhere.
struct HostSources
{
    QString cpuInfo = QStringLiteral("/proc/cpuinfo");
    QString deviceTreeModel = QStringLiteral("/sys/firmware/devicetree/base/model");
    QString productName = QStringLiteral("/sys/devices/virtual/dmi/id/product_name");
};

// A one-line description of the host machine for the engine's logs:
// "Linux <kernel> (<distribution>), arch=x86_64, chip=<cpu>, cores=8/8, mem=23.4 GB, rosetta=false"
namespace SystemInfo {

QString summary();
QString summary(const HostSources &sources);
// The processor's name: the first "model name" of cpuinfo, else the board's
// model, else "UnknownChip".
QString chipName(const HostSources &sources);
// Logs "Host environment: " + summary() at info level through logger, once per process.
void logHostEnvironmentOnce(const AppLogger &logger);

} // namespace SystemInfo

// Makes sure the host environment line is written at most once per process.
class SystemInfoReporter
{
public:
    static SystemInfoReporter &shared();
    bool didLog() const;
    void logOnce(const AppLogger &logger);

private:
    SystemInfoReporter() = default;
    mutable std::mutex m_mutex;
    bool m_didLog = false;
};

} // namespace voxtide
