#pragma once

#include <QObject>
#include <QString>

namespace tovella {

// The shared rewrite view model: what the popover shows of the latest
// rewrite, whichever road (popover, quick rewrite, floating panel) produced it.
class TovellaViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString outputText READ outputText WRITE setOutputText NOTIFY outputTextChanged)
    Q_PROPERTY(
        QString lastBeforeText READ lastBeforeText WRITE setLastBeforeText NOTIFY lastBeforeTextChanged)
    Q_PROPERTY(QString lastAfterText READ lastAfterText WRITE setLastAfterText NOTIFY lastAfterTextChanged)
public:
    explicit TovellaViewModel(QObject *parent = nullptr);

    // Created on first use; creating it starts nothing.
    static TovellaViewModel *shared();

    // The text of the running or last rewrite.
    QString outputText() const { return m_outputText; }
    // Input and output of the most recent successful rewrite.
    QString lastBeforeText() const { return m_lastBeforeText; }
    QString lastAfterText() const { return m_lastAfterText; }

    // Each setter notifies only when the value really changes.
    void setOutputText(const QString &value);
    void setLastBeforeText(const QString &value);
    void setLastAfterText(const QString &value);

Q_SIGNALS:
    void outputTextChanged(const QString &value);
    void lastBeforeTextChanged(const QString &value);
    void lastAfterTextChanged(const QString &value);

private:
    QString m_outputText;
    QString m_lastBeforeText;
    QString m_lastAfterText;
};

} // namespace tovella
