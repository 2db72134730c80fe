#include "BYOKLimitText.h"

namespace tovella::BYOKLimitText {

QString format(qint64 value, const QLocale &locale)
{
    return locale.toString(value);
}

std::optional<qint64> parse(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    qint64 value = strict.toLongLong(trimmed, &ok);
    if (ok)
        return value;
    // Grouped text counts only when it is exactly how the locale writes that number.
    value = locale.toLongLong(trimmed, &ok);
    if (ok && locale.toString(value) == trimmed)
        return value;
    return std::nullopt;
}

} // namespace tovella::BYOKLimitText
