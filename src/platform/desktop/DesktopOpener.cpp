#include "platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tovella {

DesktopOpener::~DesktopOpener() = default;

namespace {

class ServicesOpener final : public DesktopOpener
{
public:
    Result openUrl(const QUrl &url) override
    {
        if (QDesktopServices::openUrl(url))
            return std::nullopt;
        return QStringLiteral("No application is set to open %1.").arg(url.scheme());
    }
    Result openFile(const QString &path) override
    {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return std::nullopt;
        return QStringLiteral("No application is set to open %1.").arg(path);
    }
    Result revealFile(const QString &path) override
    {
        return openFile(QFileInfo(path).absolutePath());
    }
    Result launchApplication(const QString &name) override
    {
        return QStringLiteral("Could not start %1.").arg(name);
    }
};

DesktopOpener *g_opener = nullptr;

} // namespace

DesktopOpener *DesktopOpener::shared()
{
    static ServicesOpener fallback;
    return g_opener ? g_opener : &fallback;
}

void DesktopOpener::setShared(DesktopOpener *opener)
{
    g_opener = opener;
}

} // namespace tovella
