/*
 * Holds the fixed table of speech languages and offers three views of it: lookup by code, grouping
 * by region and text search. The table and the groups are built on first use and then stay
 * unchanged, so references to them remain valid while the program runs. Table order decides the
 * order within each group and in search results.
 */
#include "LanguageInfo.h"

#include <QStringList>

namespace tovella {

const QList<LanguageInfo> &LanguageInfo::supportedLanguages()
{
    static const QList<LanguageInfo> table {
        {u"en"_qs, u"English"_qs, u"English"_qs},
        {u"fr"_qs, u"French"_qs, u"Français"_qs},
        {u"de"_qs, u"German"_qs, u"Deutsch"_qs},
        {u"es"_qs, u"Spanish"_qs, u"Español"_qs},
        {u"it"_qs, u"Italian"_qs, u"Italiano"_qs},
        {u"pt"_qs, u"Portuguese"_qs, u"Português"_qs},
        {u"nl"_qs, u"Dutch"_qs, u"Nederlands"_qs},
        {u"sv"_qs, u"Swedish"_qs, u"Svenska"_qs},
        {u"da"_qs, u"Danish"_qs, u"Dansk"_qs},
        {u"fi"_qs, u"Finnish"_qs, u"Suomi"_qs},
        {u"pl"_qs, u"Polish"_qs, u"Polski"_qs},
        {u"ru"_qs, u"Russian"_qs, u"Русский"_qs},
        {u"uk"_qs, u"Ukrainian"_qs, u"Українська"_qs},
        {u"cs"_qs, u"Czech"_qs, u"Čeština"_qs},
        {u"sk"_qs, u"Slovak"_qs, u"Slovenčina"_qs},
        {u"hu"_qs, u"Hungarian"_qs, u"Magyar"_qs},
        {u"ro"_qs, u"Romanian"_qs, u"Română"_qs},
        {u"bg"_qs, u"Bulgarian"_qs, u"Български"_qs},
        {u"et"_qs, u"Estonian"_qs, u"Eesti"_qs},
        {u"lv"_qs, u"Latvian"_qs, u"Latviešu"_qs},
        {u"lt"_qs, u"Lithuanian"_qs, u"Lietuvių"_qs},
        {u"sl"_qs, u"Slovenian"_qs, u"Slovenščina"_qs},
        {u"hr"_qs, u"Croatian"_qs, u"Hrvatski"_qs},
        {u"el"_qs, u"Greek"_qs, u"Ελληνικά"_qs},
        {u"mt"_qs, u"Maltese"_qs, u"Malti"_qs},
    };
    return table;
}

// The match is exact, case included: "fr" finds French, "FR" gives nullptr. The pointer leads into
// the static table, so the caller must not delete it.
const LanguageInfo *LanguageInfo::withCode(const QString &code)
{
    for (const LanguageInfo &language : supportedLanguages())
        if (language.code == code)
            return &language;
    return nullptr;
}

const QList<LanguageGroup> &groupedLanguages()
{
    // A function-local static: built once, safe from any thread.
    static const QList<LanguageGroup> groups = [] {
        // A language added to the table needs its code here too. Otherwise a search finds it but
        // the grouped list leaves it out; a code without a table entry adds nothing.
        const std::pair<const char16_t *, QStringList> regions[] = {
            {u"Western European", {u"en"_qs, u"fr"_qs, u"de"_qs, u"es"_qs, u"it"_qs, u"pt"_qs, u"nl"_qs}},
            {u"Nordic", {u"sv"_qs, u"da"_qs, u"fi"_qs}},
            {u"Eastern European",
                {u"pl"_qs, u"ru"_qs, u"uk"_qs, u"cs"_qs, u"sk"_qs, u"hu"_qs, u"ro"_qs, u"bg"_qs}},
            {u"Baltic", {u"et"_qs, u"lv"_qs, u"lt"_qs}},
            {u"South Slavic", {u"sl"_qs, u"hr"_qs}},
            {u"Other", {u"el"_qs, u"mt"_qs}},
        };
        QList<LanguageGroup> result;
        for (const auto &[title, codes] : regions) {
            LanguageGroup group {QString::fromUtf16(title), {}};
            // Walking the table rather than the codes gives table order, whatever order the codes
            // have.
            for (const LanguageInfo &language : LanguageInfo::supportedLanguages())
                if (codes.contains(language.code))
                    group.languages.append(language);
            result.append(group);
        }
        return result;
    }();
    return groups;
}

// For example, "en" finds English, French, Swedish (Svenska), Slovak (Slovenčina) and Slovenian.
// Accents count, so "Francais" finds nothing, and neither does a single space.
QList<LanguageInfo> filteredLanguages(const QString &search)
{
    if (search.isEmpty())
        return LanguageInfo::supportedLanguages();
    QList<LanguageInfo> result;
    for (const LanguageInfo &language : LanguageInfo::supportedLanguages()) {
        if (language.name.contains(search, Qt::CaseInsensitive)
            || language.nativeName.contains(search, Qt::CaseInsensitive)
            || language.code.contains(search, Qt::CaseInsensitive))
            result.append(language);
    }
    return result;
}

} // namespace tovella
