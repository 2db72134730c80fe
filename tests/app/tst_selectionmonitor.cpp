/*
 * Checks the text SelectionMonitor::captureWindowContext collects from a window, using trees of
 * fake elements instead of a real desktop. A test builds elements, hangs them under a window,
 * makes that window the focused one of a FakeAccessibility and compares the returned optional
 * string. The fakes also record which attributes were asked for, so some tests check what was left
 * unread as well as what came back. Those read logs mean something only after the capture has run.
 * Expected lengths are in UTF-16 code units, while the cap under test counts whole characters, so
 * the two numbers often differ.
 */
#include "app/SelectionMonitor.h"

#include "FakeAccessibility.h"

#include <QTest>

using namespace tovella;
using tovella::test::FakeAccessibility;
using tovella::test::FakeElement;
using tovella::test::FakeElementRef;

// QTest columns and QFETCH need these types known to the meta-type system. The macro has to stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(tovella::AXValue)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

FakeElementRef text(const QString &role, const QString &value)
{
    auto element = FakeElement::make(role);
    element->set(AXAttribute::value, value);
    return element;
}

FakeElementRef staticText(const QString &value)
{
    return text(AXRole::staticText, value);
}

// Each call has its own accessibility fake and monitor, so nothing carries over between two
// captures in one test. No focused element is given; the text can come only from the window's
// tree.
std::optional<QString> capture(const FakeElementRef &window)
{
    FakeAccessibility accessibility;
    accessibility.focus(window, nullptr);
    return SelectionMonitor(accessibility).captureWindowContext();
}

// A window with element at the given level below it (the window is level 0).
FakeElementRef windowWithElementAt(int level, const FakeElementRef &element)
{
    FakeElementRef current = element;
    // Wraps from the inside out, one button per level. Level 29 gives 29 nested buttons, the
    // outermost acting as the window; level 0 would return the element itself. The buttons add no
    // text, so a result can only come from the innermost element.
    for (int i = level; i > 0; --i)
        current = FakeElement::make(AXRole::button, {current});
    return current;
}

} // namespace

// QTest runs the private slots in the order declared; a slot ending in _data supplies the rows for
// the slot it is named after. There are no fields, so the tests share no state.
class SelectionMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingWithoutAWindow();
    void mainWindowWhenNoFocusedWindow();
    void passwordFieldAndItsContentsAreNeverRead();
    void valuesAreTrimmedAndShortOnesDropped_data();
    void valuesAreTrimmedAndShortOnesDropped();
    void walkOrderAndLabels();
    void deepestLevelRead();
    void capAtTenThousandCharacters();
    void capOfLongTextsCutsWholeCharacters_data();
    void capOfLongTextsCutsWholeCharacters();
    void capOverManyPartsKeepsTheWalk_data();
    void capOverManyPartsKeepsTheWalk();
    void capCountsALineFeedAfterACarriageReturnOnce();
    void nothingRatherThanEmpty();
};

void SelectionMonitorTest::nothingWithoutAWindow()
{
    FakeAccessibility noDesktop;
    noDesktop.setSystemWideAvailable(false);
    QCOMPARE(SelectionMonitor(noDesktop).captureWindowContext(), std::nullopt);

    FakeAccessibility noApplication;
    QCOMPARE(SelectionMonitor(noApplication).captureWindowContext(), std::nullopt);

    FakeAccessibility noWindow;
    // The focused element has text long enough to be kept, so an empty result shows that it does
    // not stand in for a missing window.
    noWindow.focus(nullptr, staticText(QStringLiteral("focused text")));
    QCOMPARE(SelectionMonitor(noWindow).captureWindowContext(), std::nullopt);
}

void SelectionMonitorTest::mainWindowWhenNoFocusedWindow()
{
    FakeAccessibility accessibility;
    // The application element is kept so that its window attributes can be changed between the two
    // captures.
    auto application = accessibility.focus(nullptr, nullptr);
    application->set(AXAttribute::mainWindow,
        FakeElement::make(AXRole::window, {staticText(QStringLiteral("From the main window"))}));
    QCOMPARE(SelectionMonitor(accessibility).captureWindowContext(), QStringLiteral("From the main window"));

    // The focused window, when readable, comes first.
    application->set(AXAttribute::focusedWindow,
        FakeElement::make(AXRole::window, {staticText(QStringLiteral("Focused"))}));
    // The main window is still set here, so this shows that the focused one wins and that the
    // texts of the two are not combined.
    QCOMPARE(SelectionMonitor(accessibility).captureWindowContext(), QStringLiteral("Focused"));
}

void SelectionMonitorTest::passwordFieldAndItsContentsAreNeverRead()
{
    // The field offers three ways for text to leak: its value, its title and a child. Each is long
    // enough to show up in the result if it were read.
    auto inside = staticText(QStringLiteral("inside the field"));
    auto secure = text(AXRole::secureTextField, QStringLiteral("hunter2 secret"));
    secure->set(AXAttribute::title, QStringLiteral("Password"));
    secure->setChildren({inside});
    auto window = FakeElement::make(AXRole::window, {staticText(QStringLiteral("Sign in")), secure});

    QCOMPARE(capture(window), QStringLiteral("Sign in"));
    // The role has to be read to recognise the field. The exact list also fails if the value or
    // title is fetched and then thrown away.
    QCOMPARE(secure->reads(), QStringList {AXAttribute::role});
    QVERIFY(inside->reads().isEmpty());
}

void SelectionMonitorTest::valuesAreTrimmedAndShortOnesDropped_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<AXValue>("value");
    QTest::addColumn<std::optional<QString>>("expected");

    // QTest checks a streamed value against its column's type, so the empty case needs a typed
    // optional; a bare std::nullopt is a different type.
    const std::optional<QString> nothing;
    QTest::newRow("one letter between spaces")
        << AXRole::textField << AXValue {QStringLiteral(" a ")} << nothing;
    QTest::newRow("two letters, spaces and a line break")
        << AXRole::textField << AXValue {QStringLiteral("ab  \n")} << std::optional(QStringLiteral("ab"));
    QTest::newRow("unicode white space at both ends")
        << AXRole::textArea << AXValue {QStringLiteral("\u00a0\u2003\tok\u2028")}
        << std::optional(QStringLiteral("ok"));
    // A thumb and its skin tone are two code points and four code units but one character. A
    // minimum of two counted in either of those units would wrongly keep it.
    QTest::newRow("one emoji of several code points")
        << AXRole::staticText << AXValue {QStringLiteral("\U0001F44D\U0001F3FD")} << nothing;
    // Three code points, two characters: just enough once the spaces are gone.
    QTest::newRow("two emoji") << AXRole::cell << AXValue {QStringLiteral(" \U0001F44D\U0001F3FD\U0001F600 ")}
                               << std::optional(QStringLiteral("\U0001F44D\U0001F3FD\U0001F600"));
    QTest::newRow("empty value") << AXRole::heading << AXValue {QString()} << nothing;
    // Turned into text, this would be "true", four letters and long enough to keep, so the row
    // shows that no conversion takes place.
    QTest::newRow("value that is not a string") << AXRole::link << AXValue {true} << nothing;
    QTest::newRow("group title of three spaces, untrimmed")
        << AXRole::group << AXValue {} << std::optional(QStringLiteral("   "));
    QTest::newRow("button with a title") << AXRole::button << AXValue {QStringLiteral("Send now")} << nothing;
}

void SelectionMonitorTest::valuesAreTrimmedAndShortOnesDropped()
{
    QFETCH(QString, role);
    QFETCH(AXValue, value);
    QFETCH(std::optional<QString>, expected);

    auto element = FakeElement::make(role);
    element->set(AXAttribute::value, value);
    // The rows have no column for titles, so the two roles whose row is about a label get theirs
    // here. A group's title is returned as it is; a button's is ignored along with its value.
    if (role == AXRole::group)
        element->set(AXAttribute::title, QStringLiteral("   "));
    if (role == AXRole::button)
        element->set(AXAttribute::title, QStringLiteral("Send"));
    QCOMPARE(capture(FakeElement::make(AXRole::window, {element})), expected);
}

void SelectionMonitorTest::walkOrderAndLabels()
{
    // Depth first, own text before the children's; title before description;
    // a text area's children are walked too, so its text can come twice.
    auto page = FakeElement::make(AXRole::webArea, {staticText(QStringLiteral("Hello there"))});
    page->set(AXAttribute::title, QStringLiteral("Inbox"));
    page->set(AXAttribute::description, QStringLiteral("Mail"));
    auto area = text(AXRole::textArea, QStringLiteral("Draft"));
    area->setChildren({staticText(QStringLiteral("Draft"))});
    auto button = FakeElement::make(AXRole::button, {staticText(QStringLiteral("Reply"))});
    button->set(AXAttribute::title, QStringLiteral("Reply button"));
    auto unnamed = FakeElement::make(QString(), {staticText(QStringLiteral("No role above"))});
    auto window = FakeElement::make(AXRole::window, {page, area, button, unnamed});
    // Neither this title nor the button's appears in the expected text, although the button's
    // child does. An element whose own text is skipped is still walked through.
    window->set(AXAttribute::title, QStringLiteral("Window title"));

    QCOMPARE(capture(window), QStringLiteral("Inbox\nMail\nHello there\nDraft\nDraft\nReply\nNo role above"));
}

void SelectionMonitorTest::deepestLevelRead()
{
    QCOMPARE(
        capture(windowWithElementAt(29, staticText(QStringLiteral("level 29")))), QStringLiteral("level 29"));
    // Kept in a variable so that its read log can be checked: an element beyond the limit is not
    // even asked for its role.
    auto tooDeep = staticText(QStringLiteral("level 30"));
    QCOMPARE(capture(windowWithElementAt(30, tooDeep)), std::nullopt);
    QVERIFY(tooDeep->reads().isEmpty());
}

void SelectionMonitorTest::capAtTenThousandCharacters()
{
    // 10,001 characters once joined: the first 10,000 remain.
    const QString first(5000, QLatin1Char('a'));
    const QString second(5000, QLatin1Char('b'));
    auto window = FakeElement::make(AXRole::window, {staticText(first), staticText(second)});
    const auto joined = capture(window);
    QVERIFY(joined);
    QCOMPARE(joined->size(), 10000);
    // The joining line feed counts towards the cap: 5,000 + 1 + 4,999 = 10,000.
    QCOMPARE(*joined, first + QLatin1Char('\n') + second.left(4999));

    // Characters, not code units: a family emoji is one character of seven
    // code points and is never cut.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QString emoji;
    for (int i = 0; i < 10001; ++i)
        emoji += family;
    const auto cut = capture(FakeElement::make(AXRole::window, {staticText(emoji)}));
    QVERIFY(cut);
    // A family takes eight code units, three emoji of two each and two joiners, so 80,000 units
    // remain of 80,008.
    QCOMPARE(cut->size(), family.size() * 10000);
    QVERIFY(cut->endsWith(family));

    // Exactly 10,000 stays whole.
    const QString exact(10000, QLatin1Char('x'));
    QCOMPARE(capture(FakeElement::make(AXRole::window, {staticText(exact)})), exact);
}

void SelectionMonitorTest::capOfLongTextsCutsWholeCharacters_data()
{
    // Texts of many times the cap whose clusters of several code units lie
    // across every power-of-two multiple of the cap, and the length in code
    // units of their first 10,000 characters.
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("keptUnits");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString accented = QStringLiteral("e\u0301\u0302");
    // 9,999 letters leave room for one character, a family of eight units: 10,007.
    QTest::newRow("letters, then families")
        << QString(9999, QLatin1Char('x')) + family.repeated(20000) << 10007;
    // 3,000 families are 24,000 units; the 7,000 characters still free are single letters, giving
    // 31,000.
    QTest::newRow("families, then letters")
        << family.repeated(3000) + QString(20000, QLatin1Char('a')) << 31000;
    // The leading letter shifts each four-unit flag off the multiples of four. One letter and
    // 9,999 flags make 39,997 units.
    QTest::newRow("flags one unit off the edges") << QLatin1Char('a') + flag.repeated(20000) << 1 + 9999 * 4;
    QTest::newRow("letters with two marks") << accented.repeated(15000) << 30000;
}

void SelectionMonitorTest::capOfLongTextsCutsWholeCharacters()
{
    QFETCH(QString, value);
    QFETCH(int, keptUnits);
    const auto cut = capture(FakeElement::make(AXRole::window, {staticText(value)}));
    QVERIFY(cut);
    QCOMPARE(cut->size(), keptUnits);
    // The expected text is a plain prefix in code units, so the test does not depend on any
    // splitting into characters of its own.
    QCOMPARE(*cut, value.left(keptUnits));
}

void SelectionMonitorTest::capOverManyPartsKeepsTheWalk_data()
{
    // Windows of many parts, far past the cap in code units; the length in
    // code units of their first 10,000 characters (a line feed between two
    // parts is one).
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("keptUnits");
    const QString accented = QStringLiteral("e\u0301\u0302");
    // Nine parts with their feeds are 9,009 characters, so the cut falls 991 letters into the
    // tenth.
    QTest::newRow("letters") << QString(1000, QLatin1Char('a')) << 40 << 10000;
    // Three units a character: twice the cap in units is still short of it
    // in characters. Six parts and their feeds are 9,006 characters.
    QTest::newRow("letters with two marks") << accented.repeated(1500) << 12 << 6 * 4501 + 994 * 3;
    // Each part is 4,000 characters in 12,000 units. Two with their feeds make 8,002 characters,
    // leaving 1,998 of three units from the third.
    QTest::newRow("long parts with marks") << accented.repeated(4000) << 8 << 2 * 12001 + 1998 * 3;
}

void SelectionMonitorTest::capOverManyPartsKeepsTheWalk()
{
    QFETCH(QString, part);
    QFETCH(int, parts);
    QFETCH(int, keptUnits);
    QList<FakeElementRef> children;
    // A separate element for each part, though the text is the same, so that each has its own read
    // log.
    for (int i = 0; i < parts; ++i)
        children.append(staticText(part));
    const auto cut = capture(FakeElement::make(AXRole::window, children));
    QVERIFY(cut);
    QCOMPARE(cut->size(), keptUnits);
    QStringList all;
    for (int i = 0; i < parts; ++i)
        all.append(part);
    // Joining everything first and cutting afterwards gives the reference result, whatever way the
    // monitor applies its cap.
    QCOMPARE(*cut, all.join(QLatin1Char('\n')).left(keptUnits));
    // Every element is still visited and read, the last one as the first.
    QCOMPARE(children.last()->reads(), children.first()->reads());
}

void SelectionMonitorTest::capCountsALineFeedAfterACarriageReturnOnce()
{
    // Labels keep their carriage returns; the feed that joins the next part
    // makes one character with it. Two labels of 5,000 characters each
    // ending in one fill the cap exactly, feeds included; a third is cut off.
    const QString label = QString(4999, QLatin1Char('a')) + QLatin1Char('\r');
    QList<FakeElementRef> groups;
    for (const QString &title : {label, label, QStringLiteral("b")}) {
        groups.append(FakeElement::make(AXRole::group));
        groups.last()->set(AXAttribute::title, title);
    }
    // 4,999 letters, one return-and-feed pair, 4,999 letters and a final return: 10,000 characters
    // in 10,001 units, so nothing is cut.
    QCOMPARE(capture(FakeElement::make(AXRole::window, groups.mid(0, 2))), label + QLatin1Char('\n') + label);
    // The second feed merges with the return before it and adds no character, so it stays, while
    // "b" would be character 10,001.
    QCOMPARE(capture(FakeElement::make(AXRole::window, groups)),
        label + QLatin1Char('\n') + label + QLatin1Char('\n'));
}

void SelectionMonitorTest::nothingRatherThanEmpty()
{
    // The image's title would be long enough to keep, so this also shows that image labels are not
    // collected. The button and group have no text at all.
    auto image = FakeElement::make(AXRole::image);
    image->set(AXAttribute::title, QStringLiteral("Logo"));
    auto window = FakeElement::make(
        AXRole::window, {image, FakeElement::make(AXRole::button), FakeElement::make(AXRole::group)});
    QCOMPARE(capture(window), std::nullopt);
}

// The fakes need no display, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(SelectionMonitorTest)
#include "tst_selectionmonitor.moc"
