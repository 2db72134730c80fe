/*
 * Holds one snapshot of formats and bytes; clearing, setting and restoring all go through replace,
 * which swaps the content before it counts the change and emits changed.
 */
#include "FakePasteboard.h"

namespace tovella::test {

namespace {
const QString kPlainText = QStringLiteral("text/plain");
}

std::optional<QString> FakePasteboard::string() const
{
    // The hook is emptied before it is called, so it runs once and may itself read the clipboard;
    // the loop below sees whatever content it left.
    if (whileReading)
        std::exchange(whileReading, nullptr)();
    for (const auto &[format, bytes] : m_content.formats)
        if (format == kPlainText)
            return QString::fromUtf8(bytes);
    return std::nullopt;
}

std::optional<QStringList> FakePasteboard::offeredFormats() const
{
    if (formatsUntold)
        return std::nullopt;
    return Pasteboard::offeredFormats();
}

void FakePasteboard::clearContents()
{
    replace({});
}

void FakePasteboard::setString(const QString &text)
{
    replace({{{kPlainText, text.toUtf8()}}});
}

Pasteboard::Snapshot FakePasteboard::save() const
{
    return m_content;
}

void FakePasteboard::restore(const Snapshot &snapshot)
{
    replace(snapshot);
}

void FakePasteboard::setFormats(const QList<QPair<QString, QByteArray>> &formats)
{
    replace({formats});
}

void FakePasteboard::replace(Snapshot content)
{
    m_content = std::move(content);
    ++m_changes;
    Q_EMIT changed();
}

} // namespace tovella::test
