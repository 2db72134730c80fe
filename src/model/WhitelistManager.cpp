#include "WhitelistManager.h"

#include "model/UnicodeText.h"
#include "platform/DefaultsStore.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tovella {

WhitelistManager::WhitelistManager(DefaultsStore *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    loadWords();
}

WhitelistManager *WhitelistManager::shared()
{
    static WhitelistManager *manager = new WhitelistManager(DefaultsStore::shared());
    return manager;
}

const QSet<QString> &WhitelistManager::defaultWords()
{
    static const QSet<QString> words = {
        QStringLiteral("AI"),      QStringLiteral("API"),       QStringLiteral("AWS"),     QStringLiteral("Azure"),
        QStringLiteral("CLI"),     QStringLiteral("CSS"),       QStringLiteral("DNS"),     QStringLiteral("GitHub"),
        QStringLiteral("GitLab"),  QStringLiteral("Gmail"),     QStringLiteral("Google"),  QStringLiteral("GUI"),
        QStringLiteral("HTML"),    QStringLiteral("HTTPS"),     QStringLiteral("iMac"),    QStringLiteral("iOS"),
        QStringLiteral("iPad"),    QStringLiteral("iPhone"),    QStringLiteral("JSON"),    QStringLiteral("JWT"),
        QStringLiteral("MacBook"), QStringLiteral("macOS"),     QStringLiteral("Microsoft"), QStringLiteral("OAuth"),
        QStringLiteral("REST"),    QStringLiteral("SDK"),       QStringLiteral("Tovella"), QStringLiteral("URL"),
        QStringLiteral("Windows"), QStringLiteral("XML"),       QStringLiteral("YouTube"),
    };
    return words;
}

void WhitelistManager::sortWords(QStringList &words)
{
    std::vector<std::pair<std::u32string, QString>> keyed;
    keyed.reserve(words.size());
    for (const QString &word : std::as_const(words))
        keyed.emplace_back(unicode::lowercaseSortKey(word), word);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    words.clear();
    for (auto &entry : keyed)
        words << std::move(entry.second);
}

void WhitelistManager::assign(QStringList words)
{
    m_words = std::move(words);
    Q_EMIT whitelistWordsChanged();
}

void WhitelistManager::setWhitelistWords(const QStringList &words)
{
    assign(words);
}

void WhitelistManager::loadWords()
{
    if (const auto stored = m_defaults->stringListValue(QLatin1String(storageKey))) {
        QStringList words = *stored;
        sortWords(words);
        assign(std::move(words));
        return;
    }
    QStringList words = defaultWords().values();
    sortWords(words);
    assign(std::move(words));
    saveWords();
}

void WhitelistManager::saveWords()
{
    m_defaults->setStringList(QLatin1String(storageKey), m_words);
}

void WhitelistManager::addWord(const QString &word)
{
    const QString trimmed = unicode::trimmedHorizontalWhitespace(word);
    if (trimmed.isEmpty() || m_words.contains(trimmed))
        return;
    QStringList words = m_words;
    words << trimmed;
    sortWords(words);
    assign(std::move(words));
    saveWords();
}

void WhitelistManager::resetToDefaults()
{
    QStringList words = defaultWords().values();
    sortWords(words);
    assign(std::move(words));
    saveWords();
}

} // namespace tovella
