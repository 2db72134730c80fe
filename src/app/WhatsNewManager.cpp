/*
 * Keeps the release notes as a constant table and decides, from one stored version string, whether
 * they are due. The check compares that string with the running version, and acknowledging
 * overwrites it, so the notes stay due across calls and restarts until then. Both sides get the
 * running version from the same method, so a fallback version is stored and compared like a real
 * one. The table is grouped by version on first use and then shared by all callers.
 */
#include "WhatsNewManager.h"

#include "platform/DefaultsStore.h"

#include <QCoreApplication>

namespace tovella {

namespace {

// One row of the constant table, holding plain literals so that the table can be constexpr. All
// four fields have the same type, so the compiler does not notice two swapped initialisers; their
// order here is the order in every row.
struct NoteRow
{
    // The grouping key, compared as an exact string: "1.2" and "1.2.0" would be two different
    // versions. Rows of one version repeat it.
    const char *version;
    const char *icon;
    // The English source text. QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it
    // for the translation tools, so the translation happens when the text is shown.
    const char *title;
    const char *description;
};

// Newest first; within a version in the order shown.
constexpr NoteRow noteRows[] = {
    {"1.3.9", "keyboard.badge.globe",
        QT_TRANSLATE_NOOP("WhatsNewManager", "FN Key Shortcut for Speech-to-Text"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Configure the FN key to instantly start voice dictation for the fastest possible "
            "activation. Your clipboard is no longer used during transcription, so your previous copy "
            "stays intact.")},
    {"1.3.9", "app.connected.to.app.below.fill",
        QT_TRANSLATE_NOOP("WhatsNewManager", "Improved Speech-to-Text Compatibility"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Fixed an issue where speech-to-text wasn't working correctly in some apps like WhatsApp.")},
    {"1.3.8", "waveform.badge.minus", QT_TRANSLATE_NOOP("WhatsNewManager", "Cleaner Transcriptions"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Filler words like \"um\", \"uh\", and \"er\" are automatically removed for instant clean "
            "speech-to-text.")},
    {"1.3.7", "waveform.badge.bolt", QT_TRANSLATE_NOOP("WhatsNewManager", "New Speech-to-Text Model"),
        QT_TRANSLATE_NOOP("WhatsNewManager", "300x faster voice dictation with improved accuracy.")},
    {"1.3.6", "arrow.down.circle", QT_TRANSLATE_NOOP("WhatsNewManager", "Optimized App Size"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Reduced app download size. The small speech model downloads automatically when you first "
            "use the feature.")},
    {"1.3.5", "waveform", QT_TRANSLATE_NOOP("WhatsNewManager", "Improved Speech to Text"),
        QT_TRANSLATE_NOOP("WhatsNewManager", "Enhanced quality and speed for voice dictation.")},
    {"1.2.1", "app.badge.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Fixed Mac Icon"),
        QT_TRANSLATE_NOOP("WhatsNewManager", "Resolved icon display issue on the navbar and dock.")},
    {"1.2", "wrench.and.screwdriver.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Bug Fixes & Improvements"),
        QT_TRANSLATE_NOOP("WhatsNewManager", "Various fixes and performance improvements.")},
    {"1.1", "text.bubble.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Context Mode"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Smart replies without selecting text. Double-tap Control with no selection to enter Context "
            "Mode and generate contextual replies.")},
    {"1.1", "keyboard", QT_TRANSLATE_NOOP("WhatsNewManager", "Control Key Shortcuts"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Double-tap Control for quick rewrite, triple-tap for panel. Without text selected, double-tap "
            "opens Context Mode.")},
    {"1.1", "sparkles.rectangle.stack", QT_TRANSLATE_NOOP("WhatsNewManager", "Instant Prompt"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Click Prompt tab to immediately execute your selected text as an instruction.")},
    {"1.1", "paintbrush.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Redesigned Settings"),
        QT_TRANSLATE_NOOP("WhatsNewManager", "Cleaner card-based layout with improved dark mode support.")},
    {"1.0.4", "envelope.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Email Sign-In"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Sign up and sign in with your email address for a more flexible authentication experience.")},
    {"1.0.4", "slider.horizontal.3", QT_TRANSLATE_NOOP("WhatsNewManager", "Tone Selection Expanded"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Choose your preferred tone when using Make Concise, Expand, and Summarize actions.")},
    {"1.0.2", "globe", QT_TRANSLATE_NOOP("WhatsNewManager", "Multi-Language Support"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Tovella is now available in French, Spanish, and German. Change your language in Settings.")},
    {"1.0.2", "ticket.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Direct Invite Code Entry"),
        QT_TRANSLATE_NOOP(
            "WhatsNewManager", "Join a team by entering your invite token directly in the app.")},
    {"1.0.1", "doc.on.doc.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Before & After"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "See your original text alongside the rewrite to easily compare what changed.")},
    {"1.0.1", "speaker.wave.2.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Sound Feedback"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Hear a subtle sound when Tovella starts processing your text, so you know it's working.")},
    {"1.0.1", "hand.tap.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Double-Tap Control"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Quickly trigger a rewrite by tapping the Control key twice. Enable this shortcut in Settings.")},
    {"1.0.1", "gauge.high", QT_TRANSLATE_NOOP("WhatsNewManager", "Faster Performance"),
        QT_TRANSLATE_NOOP(
            "WhatsNewManager", "Optimized for speed with faster API responses and reduced latency.")},
    {"1.0.0", "star.fill", QT_TRANSLATE_NOOP("WhatsNewManager", "Initial Release"),
        QT_TRANSLATE_NOOP("WhatsNewManager",
            "Welcome to Tovella! Select text anywhere, press your shortcut, and get AI-powered rewrites "
            "instantly.")},
};

} // namespace

// The store is kept as a plain pointer and is not owned, so it has to outlive this object.
WhatsNewManager::WhatsNewManager(DefaultsStore *defaults, std::function<QString()> bundleVersion)
    : m_defaults(defaults)
    , m_bundleVersion(std::move(bundleVersion))
{
    // Calling an empty std::function throws, so a default is put in here and later calls need no
    // check. It asks the application each time, so a version set after construction is still seen.
    if (!m_bundleVersion)
        m_bundleVersion = [] { return QCoreApplication::applicationVersion(); };
}

WhatsNewManager *WhatsNewManager::shared()
{
    // Created on the first call and never deleted, so it stays usable until the process ends.
    static WhatsNewManager *instance = new WhatsNewManager(DefaultsStore::shared());
    return instance;
}

QString WhatsNewManager::currentAppVersion() const
{
    const QString version = m_bundleVersion();
    // An empty version would make a useless stored value, so the fallback constant stands in for
    // it.
    return version.isEmpty() ? QString::fromLatin1(fallbackVersion) : version;
}

// Not a pure query: with nothing stored it writes the running version, so a later update has
// something to differ from.
bool WhatsNewManager::shouldShowWhatsNew()
{
    const QString key = QString::fromLatin1(lastSeenVersionKey);
    const std::optional<QString> lastSeen = m_defaults->stringValue(key);
    if (!lastSeen) {
        m_defaults->setString(key, currentAppVersion());
        return false;
    }
    // Any difference counts, not just a newer version. With "1.3.8" stored and "1.3.9" running the
    // answer is true, and it is equally true the other way round. Nothing is written here, so
    // repeated calls agree until acknowledge() is called.
    return *lastSeen != currentAppVersion();
}

void WhatsNewManager::acknowledge()
{
    // From here on shouldShowWhatsNew() answers false until the running version changes.
    m_defaults->setString(QString::fromLatin1(lastSeenVersionKey), currentAppVersion());
}

const QHash<QString, VersionInfo> &WhatsNewManager::releaseNotes()
{
    // The lambda runs once, on the first call. The random ids are therefore stable within a run
    // but differ from one run to the next, so they must not be stored.
    static const QHash<QString, VersionInfo> table = [] {
        QHash<QString, VersionInfo> notes;
        for (const NoteRow &row : noteRows) {
            const QString version = QString::fromLatin1(row.version);
            // The first row of a version inserts an empty entry, and further rows find that same
            // entry: the two "1.3.9" rows end as one entry with two notes, in table order. The
            // reference is good only for this pass, since a later insertion may move the entries.
            // The hash itself has no order, so newest first is not kept between versions.
            VersionInfo &info = notes[version];
            info.version = version;
            // Title and description are copied as pointers, which is fine because string literals
            // live as long as the program.
            info.notes.append(
                ReleaseNote {QUuid::createUuid(), QString::fromLatin1(row.icon), row.title, row.description});
        }
        return notes;
    }();
    return table;
}

} // namespace tovella
