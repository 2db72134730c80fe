#include "TestTargetApp.h"
#include "model/TextOutput.h"
#include "platform/Clock.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <atomic>
#include <poll.h>
#include <thread>

using namespace tovella;
using tovella::test::TestTargetApp;
using Formats = QList<QPair<QString, QByteArray>>;

namespace {

const QString kQtImage = QStringLiteral("application/x-qt-image");

QImage picture()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x, 80 * y, 200 - 30 * x, 255));
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture among the formats, as whoever reads them would decode it.
QImage pictureIn(const Formats &formats)
{
    for (const auto &[type, bytes] : formats)
        if ((type == u"image/png" || type == kQtImage) && !bytes.isEmpty())
            return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32);
    return {};
}

QByteArray bytesOf(const Formats &formats, const QString &type)
{
    for (const auto &[name, bytes] : formats)
        if (name == type)
            return bytes;
    return {};
}

// Every format offered is there with the same content (the picture pixel for pixel).
bool holdsAll(const Formats &offered, const Formats &held)
{
    for (const auto &[type, bytes] : offered) {
        if (type == kQtImage) {
            if (pictureIn(held) != picture())
                return false;
        } else if (bytesOf(held, type) != bytes) {
            return false;
        }
    }
    return true;
}

// An X client owning the clipboard that answers only some requests and
// ignores the rest, as a hung application does. It serves from a thread of its
// own, since Qt waits for the answer on the main thread.
class StubbornOwner
{
public:
    // targets: what it says it offers; answers: the targets it gives data for.
    StubbornOwner(const QList<QByteArray> &targets, const QHash<QByteArray, QByteArray> &answers)
        : m_answers(answers)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_targetsAtom = atom("TARGETS");
        for (const QByteArray &target : targets)
            m_targets.append(atom(target));
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            m_answerAtoms.insert(atom(it.key()), it.key());
        xcb_set_selection_owner(m_connection, m_window, atom("CLIPBOARD"), XCB_CURRENT_TIME);
        // Owner once the constructor returns, for every other client.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_thread = std::thread([this] { serve(); });
    }
    ~StubbornOwner()
    {
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_connection);
    }
    int requests() const { return m_requests; }

private:
    xcb_atom_t atom(const QByteArray &name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t out = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return out;
    }

    void serve()
    {
        pollfd fd {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop) {
            ::poll(&fd, 1, 20);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
                free(event);
            }
        }
    }

    void answer(const xcb_selection_request_event_t &request)
    {
        ++m_requests;
        if (request.target == m_targetsAtom && !m_targets.isEmpty()) {
            QList<xcb_atom_t> list = m_targets;
            list.prepend(m_targetsAtom);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                XCB_ATOM_ATOM, 32, uint32_t(list.size()), list.constData());
        } else if (m_answerAtoms.contains(request.target)) {
            const QByteArray data = m_answers.value(m_answerAtoms.value(request.target));
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                request.target, 8, uint32_t(data.size()), data.constData());
        } else {
            return; // silence
        }
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    QHash<QByteArray, QByteArray> m_answers;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_targetsAtom = XCB_ATOM_NONE;
    QList<xcb_atom_t> m_targets;
    QHash<xcb_atom_t, QByteArray> m_answerAtoms;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_requests = 0;
    std::thread m_thread;
};

} // namespace

// The X11 clipboard between this process and a second application.
class QtPasteboardTest : public QObject
{
    Q_OBJECT
private:
    TestTargetApp m_target;

    // Whether the target application reads these formats from the clipboard
    // (exactly these when exact), once it has noticed the clipboard's new owner.
    bool targetSees(const Formats &formats, bool exact = false)
    {
        std::optional<Formats> seen;
        const bool ok = QTest::qWaitFor(
            [&] {
                seen = m_target.clipboard();
                return seen && holdsAll(formats, *seen) && (!exact || seen->size() == formats.size());
            },
            10'000);
        if (!ok)
            qWarning() << "the target sees" << (seen ? *seen : Formats {});
        return ok;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_target.start()); }

    void keepsEveryFormat_data()
    {
        QTest::addColumn<Formats>("offered");
        QTest::addColumn<bool>("targetOwns");
        const Formats text {{"text/plain", QStringLiteral("héllo\nwörld").toUtf8()}};
        const Formats image {{kQtImage, png(picture())}};
        const Formats files {{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c.png\r\n"}};
        const Formats custom {{"application/x-tovella-test", QByteArray("\x00\x01raw\xff", 6)}};
        // A password manager marks what it copies; the mark is no MIME type.
        const Formats secret {{"text/plain", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}};
        const Formats everything = text + files + custom + image;
        for (const bool targetOwns : {true, false}) {
            const char *owner = targetOwns ? "copied in another application" : "put there by us";
            QTest::addRow("text, %s", owner) << text << targetOwns;
            QTest::addRow("image, %s", owner) << image << targetOwns;
            QTest::addRow("file list, %s", owner) << files << targetOwns;
            QTest::addRow("private type, %s", owner) << custom << targetOwns;
            QTest::addRow("password manager's mark, %s", owner) << secret << targetOwns;
            QTest::addRow("all at once, %s", owner) << everything << targetOwns;
        }
    }
    void keepsEveryFormat()
    {
        QFETCH(Formats, offered);
        QFETCH(bool, targetOwns);
        QtPasteboard pasteboard;
        if (targetOwns) {
            QSignalSpy changed(&pasteboard, &Pasteboard::changed);
            QVERIFY(m_target.setClipboard(offered));
            QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 10'000);
        } else {
            pasteboard.restore({offered});
        }
        const Pasteboard::Snapshot snapshot = pasteboard.save();
        QVERIFY(holdsAll(offered, snapshot.formats));
        for (const auto &format : offered)
            QVERIFY2(pasteboard.hasFormat(format.first), qPrintable(format.first));

        // A quick rewrite's detour over the clipboard, then the way back.
        pasteboard.setString(QStringLiteral("the rewritten text"));
        QVERIFY(targetSees({{QStringLiteral("text/plain"), QByteArray("the rewritten text")}}));
        pasteboard.restore(snapshot);
        QVERIFY(targetSees(offered));
        QVERIFY(holdsAll(offered, pasteboard.save().formats));
        // Images come back in every format Qt writes, however few were read.
        if (bytesOf(offered, kQtImage).size()) {
            const QByteArray bmp
                = bytesOf(m_target.clipboard().value_or(Formats {}), QStringLiteral("image/bmp"));
            QCOMPARE(QImage::fromData(bmp).convertToFormat(QImage::Format_ARGB32), picture());
        }
    }

    void readsWritesAndClearsText()
    {
        QtPasteboard pasteboard;
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        pasteboard.setString(QStringLiteral("plain words"));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("plain words")));
        QVERIFY(changed.count() >= 1);

        pasteboard.clearContents();
        QCOMPARE(pasteboard.string(), std::nullopt);
        QVERIFY(pasteboard.save().isEmpty());
        QVERIFY(targetSees({}, true));

        // Putting back an empty clipboard empties it.
        QVERIFY(m_target.setClipboard({{"text/plain", "from the target"}}));
        QTRY_COMPARE_WITH_TIMEOUT(
            pasteboard.string(), std::optional<QString>(QStringLiteral("from the target")), 10'000);
        pasteboard.restore({});
        QCOMPARE(pasteboard.string(), std::nullopt);
        QVERIFY(targetSees({}, true));
    }

    // PRIMARY is a selection of its own: writing one leaves the other alone.
    // (Terminals as its real owners and readers: tst_terminal.)
    void primaryIsApartFromTheClipboard()
    {
        QtPasteboard pasteboard;
        pasteboard.setString(QStringLiteral("on the clipboard"));
        pasteboard.setSelectionString(QStringLiteral("selected"));
        QCOMPARE(pasteboard.selectionString(), std::optional<QString>(QStringLiteral("selected")));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("on the clipboard")));
        QVERIFY(targetSees({{QStringLiteral("text/plain"), QByteArray("on the clipboard")}}));
        pasteboard.clearContents();
        QCOMPARE(pasteboard.selectionString(), std::optional<QString>(QStringLiteral("selected")));
    }

    // Qt gives up on an owner after its own time-out; after that the
    // clipboard counts as empty until its owner changes, without asking again.
    void anOwnerThatNeverAnswersCostsOneTimeOut()
    {
        QtPasteboard pasteboard;
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        StubbornOwner owner({}, {});
        QVERIFY(changed.wait(10'000));

        QVERIFY(pasteboard.save().isEmpty());
        QCOMPARE(owner.requests(), 1);
        QCOMPARE(pasteboard.string(), std::nullopt);
        QVERIFY(pasteboard.save().isEmpty());
        QCOMPARE(pasteboard.offeredFormats(), std::nullopt);
        QCOMPARE(owner.requests(), 1);

        pasteboard.setString(QStringLiteral("ours again"));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("ours again")));
    }

    // A toolkit's owner lists the protocol's targets, the string targets and
    // atoms that name no MIME type beside the content.
    void keepsTargetsThatAreNoMimeTypes()
    {
        QtPasteboard pasteboard;
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        StubbornOwner owner({"TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "UTF8_STRING", "STRING",
                                "COMPOUND_TEXT", "x-kde-passwordManagerHint"},
            {{"UTF8_STRING", "hunter2"}, {"STRING", "hunter2"}, {"COMPOUND_TEXT", "hunter2"},
                {"x-kde-passwordManagerHint", "secret"}});
        QVERIFY(changed.wait(10'000));

        QVERIFY(pasteboard.hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
        QVERIFY(!pasteboard.hasFormat(QStringLiteral("TIMESTAMP")));
        const Formats expected {{QStringLiteral("text/plain"), QByteArray("hunter2")},
            {QStringLiteral("COMPOUND_TEXT"), QByteArray("hunter2")},
            {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}};
        const Pasteboard::Snapshot snapshot = pasteboard.save();
        QCOMPARE(snapshot.formats, expected);

        // Put back, every one of them reaches another application again.
        pasteboard.setString(QStringLiteral("for a moment"));
        QVERIFY(targetSees({{QStringLiteral("text/plain"), QByteArray("for a moment")}}, true));
        pasteboard.restore(snapshot);
        QVERIFY(targetSees(expected, true));
    }

    // Qt keeps another owner's list of formats until it has handled the
    // owner's change, but fetches the text afresh: right after a copy, the
    // formats must still be the new owner's, as a password manager's mark is
    // what keeps a secret from the agent.
    void formatsAreTheOwnersOfNow()
    {
        QtPasteboard pasteboard;
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        StubbornOwner shared({"UTF8_STRING"}, {{"UTF8_STRING", "shared words"}});
        QVERIFY(changed.wait(10'000));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("shared words")));
        QCOMPARE(pasteboard.offeredFormats(), std::optional(QStringList {QStringLiteral("text/plain")}));

        // No event is handled between the copy and the reads.
        StubbornOwner secret({"UTF8_STRING", "x-kde-passwordManagerHint"},
            {{"UTF8_STRING", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}});
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("hunter2")));
        QCOMPARE(pasteboard.offeredFormats(),
            std::optional(
                QStringList {QStringLiteral("text/plain"), QStringLiteral("x-kde-passwordManagerHint")}));

        // Our own content is listed without asking ourselves over the wire.
        pasteboard.setString(QStringLiteral("ours"));
        QCOMPARE(pasteboard.offeredFormats(), std::optional(QStringList {QStringLiteral("text/plain")}));
        QVERIFY(targetSees({{QStringLiteral("text/plain"), QByteArray("ours")}}));
    }

    // The roads that borrow the clipboard and give it back: the copy that
    // reads a selection (quick rewrite, panel) and the temporary paste
    // (transcripts, the agent's insert), through the one text output, with
    // another application owning the clipboard and then taking the keys.
    void borrowedClipboardComesBackWhole()
    {
        const Formats secret {{QStringLiteral("text/plain"), QByteArray("hunter2")},
            {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}};
        QtPasteboard pasteboard;
        XTestKeySynthesizer keys(Clock::system());
        TextOutput output(&pasteboard, &keys, Clock::system(), nullptr, nullptr);
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        QVERIFY(m_target.setClipboard(secret));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 10'000);
        QVERIFY(m_target.setText(QStringLiteral("selected words"), true));
        QVERIFY(m_target.activateAndWait());

        std::optional<QString> copied;
        output.copySelection({30, 150}, this,
            [&](const std::optional<QString> &text) { copied = text.value_or(QStringLiteral("(nothing)")); });
        QTRY_VERIFY_WITH_TIMEOUT(copied.has_value(), 10'000);
        QCOMPARE(*copied, QStringLiteral("selected words"));
        QTRY_VERIFY_WITH_TIMEOUT(!output.holdsSavedClipboard(), 10'000);
        QVERIFY(targetSees(secret, true));

        std::optional<bool> pasted;
        output.pasteTemporarily(QStringLiteral("pasted words"), 300, this, [&](bool ok) { pasted = ok; });
        QVERIFY(m_target.waitForState(
            [](const QJsonObject &state) { return state.value("text").toString() == u"pasted words"; }));
        QTRY_VERIFY_WITH_TIMEOUT(pasted.has_value(), 10'000);
        QVERIFY(*pasted);
        QVERIFY(targetSees(secret, true));
        QVERIFY(pasteboard.hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    }

    void anOwnerThatFallsSilentKeepsWhatItGave()
    {
        QtPasteboard pasteboard;
        QSignalSpy changed(&pasteboard, &Pasteboard::changed);
        StubbornOwner owner({"text/uri-list", "application/x-tovella-test", "text/html"},
            {{"text/uri-list", "file:///tmp/kept\r\n"}, {"text/html", "<b>never asked</b>"}});
        QVERIFY(changed.wait(10'000));

        const Pasteboard::Snapshot snapshot = pasteboard.save();
        QCOMPARE(snapshot.formats,
            (Formats {{QStringLiteral("text/uri-list"), QByteArray("file:///tmp/kept\r\n")}}));
        const int asked = owner.requests();
        QCOMPARE(pasteboard.string(), std::nullopt);
        QCOMPARE(owner.requests(), asked);

        pasteboard.restore(snapshot);
        QVERIFY(targetSees(snapshot.formats));
    }
};

QTEST_MAIN(QtPasteboardTest)
#include "tst_qtpasteboard.moc"
