// Cleaning a transcript and judging whether it holds speech.

#include "voice/VoiceService.h"

#include <QTest>

using namespace tovella;

class TestTranscriptCleanup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // The tag goes, each filler goes, and the comma after "um" goes with it; the periods after
        // "uh" stay.
        QTest::newRow("tags, fillers, punctuation") << "[BEEP] um, uh..."
                                                    << "...";
        // Both commas around "like" go with it, or "So, it works" would be left.
        QTest::newRow("set-off like") << "So, like, it works"
                                      << "So it works";
        QTest::newRow("opening like") << "like, we should go"
                                      << "we should go";
        QTest::newRow("filler with comma") << "Oh, I see"
                                           << "I see";
        // "summer" holds the letters of "um", which is dropped only where it stands as a word.
        QTest::newRow("whole words only") << "summer errand"
                                          << "summer errand";
        QTest::newRow("fillers ignore case") << "UM hello HMM there"
                                             << "hello there";
        // Two spellings of the tag are known, and a third mix of capitals is left as it was said.
        QTest::newRow("tags match case exactly") << "[Beep]a [BEEP]b [BeEp]"
                                                 << "a b [BeEp]";
        QTest::newRow("other tags") << "(beep)*BEEP* yes [Silence]"
                                    << "yes";
        QTest::newRow("blanks folded, ends trimmed") << "\n  one    two \t\n"
                                                     << "one two";
        QTest::newRow("like inside a word") << "I likewise, like, agree"
                                            << "I likewise agree";
    }

    void cleans()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(VoiceService::cleanTranscript(text), cleaned);
    }

    void judgesValidity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // A transcript needs at least two characters that are not punctuation or blanks: "A." has
        // one and fails, while "a-b" has two that need not stand together.
        QTest::newRow("two letters") << "OK" << true;
        QTest::newRow("one letter and a period") << "A." << false;
        QTest::newRow("lone ellipsis") << QStringLiteral("\u2026") << false;
        QTest::newRow("three periods") << "..." << false;
        QTest::newRow("punctuation only") << " -,!?* " << false;
        // Characters are counted as a reader sees them. This row and the next both take four
        // UTF-16 units, but here the second code point only tints the first, which makes one
        // character, not two.
        QTest::newRow("one emoji made of several code points")
            << QStringLiteral("\U0001F44D\U0001F3FD") << false;
        QTest::newRow("two emoji") << QStringLiteral("\U0001F44D\U0001F44D") << true;
        QTest::newRow("letters around punctuation") << "a-b" << true;
    }

    void judgesValidity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(VoiceService::isValidTranscript(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestTranscriptCleanup)
#include "tst_transcriptcleanup.moc"
