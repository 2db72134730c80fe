#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

namespace tovella {

class DefaultsStore;

// The user's protected words for grammar correction: product and brand names,
// abbreviations. Kept sorted by lower-case form and stored in the defaults;
// the list never leaves the machine.
class WhitelistManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *storageKey = "grammarWhitelist";

    // Loads the stored list, or the built-in words on a first start.
    explicit WhitelistManager(DefaultsStore *defaults, QObject *parent = nullptr);

    static WhitelistManager *shared();

    // The built-in words.
    static const QSet<QString> &defaultWords();

    QStringList whitelistWords() const { return m_words; }
    // Replaces the list as it is (the settings window removes words this way);
    // not stored until saveWords().
    void setWhitelistWords(const QStringList &words);

    // Adds the word without horizontal white space at its ends, unless nothing
    // is left or the list already holds it in the same case; then sorts and stores.
    void addWord(const QString &word);
    // Removes every entry equal to the word, keeping the order of the rest, in
    // one change; then stores the list.
    void removeWord(const QString &word);
    // The built-in words alone, sorted and stored.
    void resetToDefaults();

    void loadWords();
    void saveWords();

    // Sorts by lower-case form, code point by code point; equal forms keep their order.
    static void sortWords(QStringList &words);
    // Whether two entries are the same word: case-sensitive, but two spellings
    // of one text that differ only in Unicode normalisation are equal.
    static bool sameWord(const QString &a, const QString &b);

Q_SIGNALS:
    void whitelistWordsChanged();

private:
    void assign(QStringList words);

    DefaultsStore *m_defaults;
    QStringList m_words;
};

} // namespace tovella
