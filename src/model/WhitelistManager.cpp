/*
 * Keeps the protected words in memory and mirrors them to the defaults store. Changes to the list
 * pass through assign(), which replaces it whole and notifies; adding, removing and resetting then
 * write it out with saveWords(). Listeners therefore run before the new list is stored.
 */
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
    // Created on first call and kept until the process ends.
    static WhitelistManager *manager = new WhitelistManager(DefaultsStore::shared());
    return manager;
}

const QSet<QString> &WhitelistManager::defaultWords()
{
    static const QSet<QString> words = [] {
        const QStringList list
            = QStringLiteral("AI API AWS Azure CLI CSS DNS GitHub GitLab Gmail Google GUI HTML "
                             "HTTPS iMac iOS iPad iPhone JSON JWT MacBook macOS Microsoft OAuth "
                             "REST SDK Tovella URL Windows XML YouTube")
                  .split(u' ');
        return QSet<QString>(list.cbegin(), list.cend());
    }();
    return words;
}

void WhitelistManager::sortWords(QStringList &words)
{
    // Each key is computed once per word instead of at every comparison. The stable sort keeps
    // "ios" and "iOS", which share a key, in the order they came.
    std::vector<std::pair<std::u32string, QString>> keyed;
    keyed.reserve(words.size());
    for (const QString &word : std::as_const(words))
        keyed.emplace_back(unicode::lowercaseSortKey(word), word);
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    words.clear();
    for (auto &entry : keyed)
        words << std::move(entry.second);
}

void WhitelistManager::assign(QStringList words)
{
    // There is no comparison with the old list, so the signal is sent even when nothing changed.
    m_words = std::move(words);
    Q_EMIT whitelistWordsChanged();
}

void WhitelistManager::setWhitelistWords(const QStringList &words)
{
    assign(words);
}

void WhitelistManager::loadWords()
{
    // A list found in the store wins even if it is empty, so the built-in words do not return
    // after the user has removed them all. It is sorted again in memory but not written back.
    if (const auto stored = m_defaults->stringListValue(QLatin1String(storageKey))) {
        QStringList words = *stored;
        sortWords(words);
        assign(std::move(words));
        return;
    }
    // A set has no defined order, so the words must be sorted before they are shown or stored.
    QStringList words = defaultWords().values();
    sortWords(words);
    assign(std::move(words));
    saveWords();
}

void WhitelistManager::saveWords()
{
    m_defaults->setStringList(QLatin1String(storageKey), m_words);
}

bool WhitelistManager::sameWord(const QString &a, const QString &b)
{
    // Decomposing both sides makes "é" as U+00E9 equal to "e" plus U+0301. Plain equality comes
    // first to spare that work.
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

void WhitelistManager::addWord(const QString &word)
{
    const QString trimmed = unicode::trimmedHorizontalWhitespace(word);
    // Words differing only in case are distinct here, so "ios" can be added beside "iOS".
    if (trimmed.isEmpty() || std::any_of(m_words.cbegin(), m_words.cend(), [&](const QString &w) {
            return sameWord(w, trimmed);
        }))
        return;
    QStringList words = m_words;
    words << trimmed;
    sortWords(words);
    assign(std::move(words));
    saveWords();
}

void WhitelistManager::removeWord(const QString &word)
{
    QStringList words = m_words;
    // The given word is not trimmed, unlike in addWord(), so it must match the entry as stored.
    words.removeIf([&](const QString &w) { return sameWord(w, word); });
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
