// A provider key shown in the key sheet and selected lands on the X
// selection (PRIMARY), where every other X client can read it. Closing the
// key sheet, however it closes, takes it back; a selection another client
// made since is left alone. A second X connection reads PRIMARY as any
// other application would.

#include "TeamScreenFixture.h"
#include "teams/BYOKSettingsView.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

using namespace tovella;
using namespace tovella::test;

namespace {

const QString key = QStringLiteral("skLiveSecret0123456789");

// Another X client: asks who owns PRIMARY and what it holds.
class SelectionReader
{
public:
    SelectionReader()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_primary = atom("PRIMARY");
        m_utf8 = atom("UTF8_STRING");
        m_property = atom("TOVELLA_TEST_SELECTION");
        xcb_flush(m_connection);
    }
    ~SelectionReader() { xcb_disconnect(m_connection); }

    xcb_window_t owner()
    {
        auto *reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_primary), nullptr);
        const xcb_window_t out = reply ? reply->owner : xcb_window_t(XCB_NONE);
        free(reply);
        return out;
    }

    // The text PRIMARY holds; nothing when nobody owns it or the owner gives none.
    std::optional<QString> text()
    {
        if (owner() == XCB_NONE)
            return std::nullopt;
        xcb_convert_selection(m_connection, m_window, m_primary, m_utf8, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        // The owner is this very process: keep its event loop turning while waiting.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool notify = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
                const auto property = reinterpret_cast<xcb_selection_notify_event_t *>(event)->property;
                free(event);
                if (!notify)
                    continue;
                if (property == XCB_NONE)
                    return std::nullopt;
                return readProperty();
            }
        }
        return std::nullopt;
    }

    // Takes PRIMARY, as an application does when its user selects something.
    void takeSelection()
    {
        xcb_set_selection_owner(m_connection, m_window, m_primary, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    xcb_window_t window() const { return m_window; }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t out = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return out;
    }

    QString readProperty()
    {
        auto *reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr);
        QString out;
        if (reply)
            out = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
        free(reply);
        return out;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_primary;
    xcb_atom_t m_utf8;
    xcb_atom_t m_property;
};

} // namespace

class TestBYOKKeySelection : public QObject, TeamScreenFixture
{
    Q_OBJECT

    // A loaded sheet whose key sheet shows a typed key, selected with the pointer.
    std::unique_ptr<BYOKSettingsView> viewWithSelectedKey()
    {
        m_server->script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200, R"({"enabled":false,"providers":{},"enabledModels":[]})")});
        auto view = std::make_unique<BYOKSettingsView>(m_languages.get(), m_teams.get());
        view->show();
        [&] { QTRY_VERIFY(!view->isLoading()); }();
        view->openAddKey(BYOKProvider::openai);
        QLineEdit *field = view->keyField();
        QTest::keyClicks(field, key);
        child<QAbstractButton>(view->keySheet(), "eyeButton")->click();
        // A double click selects the word; letting go of the button offers it as PRIMARY.
        QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
        QTest::mouseRelease(field, Qt::LeftButton, {}, field->rect().center());
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs an X server");
        setUpLanguages();
    }

    void init() { startBackend(); }

    void cleanup() { stopBackend(); }

    void closingTakesTheKeyBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("hidden again") << "hide";
        QTest::newRow("stored") << "stored";
        QTest::newRow("whole screen closed") << "screen";
    }

    void closingTakesTheKeyBack()
    {
        QFETCH(QString, how);
        m_server->script("PUT", "/team/byok/keys", {ScriptedResponse::json(200, R"({"success":true})")});
        auto view = viewWithSelectedKey();
        SelectionReader other;
        QCOMPARE(other.text(), key);

        if (how == u"cancel") {
            child<QAbstractButton>(view->keySheet(), "cancelKey")->click();
        } else if (how == u"escape") {
            QTest::keyClick(view->keyField(), Qt::Key_Escape);
        } else if (how == u"hide") {
            child<QAbstractButton>(view->keySheet(), "eyeButton")->click();
            QVERIFY(view->keySheet());
        } else if (how == u"stored") {
            view->validateAndSave();
            QTRY_VERIFY(!view->keySheet());
        } else {
            view.reset();
        }
        if (how != u"hide")
            QVERIFY(!view || !view->keySheet());
        QCOMPARE(other.text(), std::nullopt);
    }

    // What another application selected after the key is its own.
    void anotherSelectionIsLeftAlone()
    {
        auto view = viewWithSelectedKey();
        SelectionReader other;
        QCOMPARE(other.text(), key);
        other.takeSelection();
        QTRY_COMPARE(other.owner(), other.window());
        QTRY_VERIFY(!QGuiApplication::clipboard()->ownsSelection());
        child<QAbstractButton>(view->keySheet(), "cancelKey")->click();
        QCoreApplication::processEvents();
        QCOMPARE(other.owner(), other.window());
    }
};

QTEST_MAIN(TestBYOKKeySelection)
#include "tst_byokkeyselection.moc"
