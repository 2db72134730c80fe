#pragma once

#include <QList>
#include <QString>

namespace tovella {

// One language the on-device speech model transcribes.
struct LanguageInfo
{
    QString code; // ISO 639-1, lower case
    QString name; // English name
    QString nativeName; // the language's name for itself

    static const QList<LanguageInfo> &supportedLanguages();
    // The entry with this code, if the table has one.
    static const LanguageInfo *withCode(const QString &code);
    bool operator==(const LanguageInfo &) const = default;
};

struct LanguageGroup
{
    QString title;
    QList<LanguageInfo> languages;
};

// The languages by region, in table order within each; built once.
const QList<LanguageGroup> &groupedLanguages();
// The languages whose name, native name or code contains search, ignoring case;
// all of them for an empty search. The search is taken as typed.
QList<LanguageInfo> filteredLanguages(const QString &search);

} // namespace tovella
