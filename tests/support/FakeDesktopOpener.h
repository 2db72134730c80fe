#pragma once

#include "platform/DesktopOpener.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace tovella::test {

// Records what the desktop was asked to open; refuses with refusal when set.
class FakeDesktopOpener final : public DesktopOpener
{
public:
    enum class Call { openUrl, openFile, revealFile, launchApplication };

    Result openUrl(const QUrl &url) override
    {
        return record(Call::openUrl, url.toString(QUrl::FullyEncoded));
    }
    Result openFile(const QString &path) override { return record(Call::openFile, path); }
    bool hasApplicationDeclaring(const QString &type) override { return declaredTypes.contains(type); }
    Result revealFile(const QString &path) override { return record(Call::revealFile, path); }
    Result launchApplication(const QString &name) override { return record(Call::launchApplication, name); }

    // Every call's argument, in order, for one kind of call.
    QStringList argumentsOf(Call kind) const
    {
        QStringList arguments;
        for (const auto &[call, argument] : calls) {
            if (call == kind)
                arguments.append(argument);
        }
        return arguments;
    }

    QList<QPair<Call, QString>> calls;
    Result refusal;
    // The types an application set for them declares itself.
    QStringList declaredTypes {QStringLiteral("text/calendar")};

private:
    Result record(Call call, const QString &argument)
    {
        calls.append({call, argument});
        return refusal;
    }
};

} // namespace tovella::test
