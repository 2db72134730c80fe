#pragma once

#include "platform/Pasteboard.h"

#include <functional>

namespace tovella::test {

// A clipboard in memory, holding formats as a snapshot does. Every change
// announces itself, as the desktop's clipboard does.
class FakePasteboard final : public Pasteboard
{
    Q_OBJECT
public:
    using Pasteboard::Pasteboard;

    std::optional<QString> string() const override;
    void clearContents() override;
    void setString(const QString &text) override;
    Snapshot save() const override;
    void restore(const Snapshot &snapshot) override;
    // PRIMARY: whatever the test or a paste put there; a terminal sets it
    // when text is selected.
    std::optional<QString> selectionString() const override { return primary; }
    void setSelectionString(const QString &text) override { primary = text; }
    std::optional<QString> primary;
    std::optional<QStringList> offeredFormats() const override;

    // An owner that will not list its formats.
    bool formatsUntold = false;
    // Runs as the text is read: another application copying at that moment.
    mutable std::function<void()> whileReading;

    // The formats held now, and a way to put some there as another application would.
    QList<QPair<QString, QByteArray>> formats() const { return m_content.formats; }
    void setFormats(const QList<QPair<QString, QByteArray>> &formats);
    // How many times the content was replaced or cleared.
    int changeCount() const { return m_changes; }

private:
    void replace(Snapshot content);
    Snapshot m_content;
    int m_changes = 0;
};

} // namespace tovella::test
