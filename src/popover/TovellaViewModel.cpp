/*
 * Holds three texts that observers follow through change signals; each setter compares, stores and
 * then notifies.
 */
#include "TovellaViewModel.h"

namespace tovella {

TovellaViewModel::TovellaViewModel(QObject *parent)
    : QObject(parent)
{ }

TovellaViewModel *TovellaViewModel::shared()
{
    // Has no parent and is never deleted, so the pointer stays valid until the process ends.
    static auto *model = new TovellaViewModel();
    return model;
}

void TovellaViewModel::setOutputText(const QString &value)
{
    if (m_outputText == value)
        return;
    // Stored before the signal, so a slot that reads the property sees the new value.
    m_outputText = value;
    Q_EMIT outputTextChanged(m_outputText);
}

void TovellaViewModel::setLastBeforeText(const QString &value)
{
    if (m_lastBeforeText == value)
        return;
    m_lastBeforeText = value;
    Q_EMIT lastBeforeTextChanged(m_lastBeforeText);
}

void TovellaViewModel::setLastAfterText(const QString &value)
{
    if (m_lastAfterText == value)
        return;
    m_lastAfterText = value;
    Q_EMIT lastAfterTextChanged(m_lastAfterText);
}

} // namespace tovella
