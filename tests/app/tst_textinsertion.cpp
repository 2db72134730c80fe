/*
 * Drives TextInsertion through fake accessibility objects and checks two decisions: whether the
 * focused element counts as editable, and how text is written into it. A test builds FakeElement
 * objects, usually from a data row, hands the focused one to FakeAccessibility, and only then
 * calls TextInsertion, which sees nothing but that fake. The insertion tests also compare the
 * writes the element recorded, so they pin down which attributes were tried and in what order, not
 * just the final text. Each run builds its own fakes, so no state passes from one row to the next.
 */
#include "model/TextInsertion.h"

#include "FakeAccessibility.h"

#include <QTest>

using namespace tovella;
using tovella::test::FakeAccessibility;
using tovella::test::FakeElement;
using tovella::test::FakeElementRef;

// Test data columns travel through Qt's meta-type system, which is why these two types are
// declared to it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tovella::AXTextRange)
Q_DECLARE_METATYPE(tovella::test::FakeElement::Write)

namespace {

// A focused element and, when it is a web page, what has the focus inside it.
struct EditableCase
{
    const char *name;
    bool expected;
    // These three flags default to a complete chain from system to element, so a row switches off
    // just the link it is about.
    bool hasSystemWide = true;
    bool hasApplication = true;
    bool hasFocused = true;
    QString role;
    // Three states: without a value the attribute is never set on the element, which is not the
    // same as false. A text field with no value is expected to be editable, one with false is not.
    std::optional<bool> editable;
    // Web page only.
    // Nothing: the query fails.
    std::optional<bool> pageValueSettable = false;
    // Needs hasApplication and hasFocused as well, because the inner element is attached to the
    // focused one.
    bool hasInner = false;
    QString innerRole;
    std::optional<bool> innerEditable;
    QString innerRoleDescription;
    std::optional<bool> innerValueSettable = false;
    // Kept apart from the list of roles so that a row can tell an element without a children
    // attribute from one whose children list is empty.
    bool innerHasChildren = false;
    QStringList innerChildRoles;
};

// Defined before the table because objects in one source file are initialised in order of
// definition, and the table copies this one.
const QString noRole;

// The rule numbers act as an order of precedence: a text field with editable set to false expects
// false, so rule 3 is decided before rule 4. Rules 15 and 16 fix how far children are searched: a
// search field at index 4 is found, a text field at index 5 is not. Designated initialisers must
// follow the order of the struct's fields, and omitted ones keep their defaults.
const QList<EditableCase> editableCases = {
    {.name = "no system-wide element", .expected = true, .hasSystemWide = false},
    {.name = "rule 1: no focused application", .expected = true, .hasApplication = false},
    {.name = "rule 2: no focused element", .expected = true, .hasFocused = false},
    {.name = "rule 3: editable false wins over a text field",
        .expected = false,
        .role = AXRole::textField,
        .editable = false},
    {.name = "rule 3: editable true wins over static text",
        .expected = true,
        .role = AXRole::staticText,
        .editable = true},
    {.name = "rule 4: text field", .expected = true, .role = AXRole::textField},
    {.name = "rule 4: text area", .expected = true, .role = AXRole::textArea},
    {.name = "rule 4: combo box", .expected = true, .role = AXRole::comboBox},
    {.name = "rule 4: search field", .expected = true, .role = AXRole::searchField},
    {.name = "rule 5: static text", .expected = false, .role = AXRole::staticText},
    {.name = "rule 5: group", .expected = false, .role = AXRole::group},
    {.name = "rule 5: image", .expected = false, .role = AXRole::image},
    {.name = "rule 5: link", .expected = false, .role = AXRole::link},
    {.name = "rule 5: list", .expected = false, .role = AXRole::list},
    {.name = "rule 5: table", .expected = false, .role = AXRole::table},
    {.name = "rule 5: roles compare case-sensitively",
        .expected = true,
        .role = QStringLiteral("axstatictext")},
    {.name = "rule 6: button", .expected = true, .role = AXRole::button},
    {.name = "rule 6: secure text field", .expected = true, .role = AXRole::secureTextField},
    {.name = "rule 6: no role", .expected = true, .role = noRole},
    {.name = "rule 7: page whose value is settable",
        .expected = true,
        .role = AXRole::webArea,
        .pageValueSettable = true},
    {.name = "rule 8: page without a focused element", .expected = false, .role = AXRole::webArea},
    {.name = "rule 8: page whose settable query fails",
        .expected = false,
        .role = AXRole::webArea,
        .pageValueSettable = std::nullopt},
    {.name = "rule 9: text field in a page",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::textField},
    {.name = "rule 10: editable element in a page",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group,
        .innerEditable = true},
    {.name = "rule 11: text entry despite editable false",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group,
        .innerEditable = false,
        .innerRoleDescription = QStringLiteral("Rich Text Entry Area")},
    {.name = "rule 11: each keyword counts",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::staticText,
        .innerRoleDescription = QStringLiteral("search text field")},
    {.name = "rule 12: settable value in a page",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::staticText,
        .innerValueSettable = true},
    {.name = "rule 13: button in a page",
        .expected = false,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::button,
        .innerRoleDescription = QStringLiteral("button")},
    {.name = "rule 14: group without children",
        .expected = false,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group},
    {.name = "rule 15: text field as fifth child",
        .expected = true,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group,
        .innerHasChildren = true,
        .innerChildRoles = {AXRole::staticText, AXRole::image, AXRole::button, noRole, AXRole::searchField}},
    {.name = "rule 16: text field as sixth child",
        .expected = false,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group,
        .innerHasChildren = true,
        .innerChildRoles
        = {AXRole::staticText, AXRole::image, AXRole::button, noRole, AXRole::link, AXRole::textField}},
    {.name = "rule 16: group with no children at all",
        .expected = false,
        .role = AXRole::webArea,
        .hasInner = true,
        .innerRole = AXRole::group,
        .innerHasChildren = true},
};

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, which supplies its rows. Renaming one of a pair means renaming the other.
class TextInsertionTest : public QObject
{
    Q_OBJECT

private slots:
    void editableRules_data();
    void editableRules();
    void insertion_data();
    void insertion();
    void refusesWhatIsNotATextInput_data();
    void refusesWhatIsNotATextInput();
    void secondRangeReadFailingCountsAsSuccess();
};

void TextInsertionTest::editableRules_data()
{
    // The row carries an index into the table instead of the case itself, so EditableCase needs no
    // meta-type declaration.
    QTest::addColumn<int>("index");
    for (int i = 0; i < editableCases.size(); ++i)
        QTest::newRow(editableCases[i].name) << i;
}

void TextInsertionTest::editableRules()
{
    QFETCH(int, index);
    const EditableCase &c = editableCases[index];

    FakeAccessibility accessibility;
    accessibility.setSystemWideAvailable(c.hasSystemWide);
    if (c.hasApplication) {
        // Stays null when the case has no focused element, and is passed on like that, which sets
        // "application without focus" apart from "no application", where focus() is not called.
        FakeElementRef focused;
        if (c.hasFocused) {
            focused = FakeElement::make(c.role);
            if (c.editable)
                focused->set(AXAttribute::editable, *c.editable);
            // The optional is handed over whole, since an empty one stands for a failing query and
            // must not collapse into false.
            focused->setSettable(AXAttribute::value, c.pageValueSettable);
        }
        if (c.hasInner) {
            auto inner = FakeElement::make(c.innerRole);
            if (c.innerEditable)
                inner->set(AXAttribute::editable, *c.innerEditable);
            // An empty description leaves the attribute unset, so the table cannot express one
            // that is present but empty.
            if (!c.innerRoleDescription.isEmpty())
                inner->set(AXAttribute::roleDescription, c.innerRoleDescription);
            inner->setSettable(AXAttribute::value, c.innerValueSettable);
            if (c.innerHasChildren) {
                QList<FakeElementRef> children;
                for (const QString &role : c.innerChildRoles)
                    children.append(FakeElement::make(role));
                // Also called with an empty list, which is what the last row of the table relies
                // on.
                inner->setChildren(children);
            }
            focused->set(AXAttribute::focusedUIElement, inner);
        }
        accessibility.focus(nullptr, focused);
    }

    TextInsertion insertion(accessibility);
    QCOMPARE(insertion.isFocusedElementEditable(), c.expected);
}

void TextInsertionTest::insertion_data()
{
    using Write = FakeElement::Write;
    // The names must match the QFETCH calls in insertion(), and each row must stream its values in
    // this column order with exactly these types.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("hasRange");
    QTest::addColumn<AXTextRange>("range");
    QTest::addColumn<Write>("selectedTextWrite");
    QTest::addColumn<Write>("valueWrite");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("writes");

    // Expected writes are attribute names in the order tried. Refused writes are recorded too, so
    // they belong in these lists.
    const QStringList selected {AXAttribute::selectedText};
    const QStringList value {AXAttribute::value};
    const QStringList both {AXAttribute::selectedText, AXAttribute::value};

    // A range is start and length: {6, 5} covers "world" in "Hello world", which becomes "Hello
    // there".
    QTest::newRow("replaces the selection") << "Hello world" << true << AXTextRange {6, 5} << Write::Apply
                                            << Write::Apply << "there" << true << "Hello there" << selected;
    QTest::newRow("inserts at the caret") << "Hello world" << true << AXTextRange {5, 0} << Write::Apply
                                          << Write::Apply << "," << true << "Hello, world" << selected;
    // The text does arrive, but the caret is still at 5 afterwards, so the result is false. There
    // must be no second attempt through the value, which could insert the text twice.
    QTest::newRow("caret that stays put is a failure")
        << "Hello" << true << AXTextRange {5, 0} << Write::AcceptCaretStays << Write::Apply << " there"
        << false << "Hello there" << selected;
    // With nothing to insert the caret has no reason to move from 2, so a still caret must not
    // count as a failure here.
    QTest::newRow("empty text with a still caret succeeds")
        << "Hello" << true << AXTextRange {2, 0} << Write::AcceptCaretStays << Write::Apply << "" << true
        << "Hello" << selected;
    // Without a range the selected text is not tried at all; the value is rewritten as the old
    // text plus the new.
    QTest::newRow("no range: appended at the end, not at the caret")
        << "Dear Ann" << false << AXTextRange {} << Write::Apply << Write::Apply << ", hi" << true
        << "Dear Ann, hi" << value;
    QTest::newRow("no range, empty field: the text alone")
        << "" << false << AXTextRange {} << Write::Apply << Write::Apply << "hi" << true << "hi" << value;
    // The fallback ignores the selection: "a" is selected at {0, 1}, yet it survives and "def"
    // goes to the end.
    QTest::newRow("selection write refused: appended to the value")
        << "abc" << true << AXTextRange {0, 1} << Write::Reject << Write::Apply << "def" << true << "abcdef"
        << both;
    QTest::newRow("value write refused") << "abc" << false << AXTextRange {} << Write::Apply << Write::Reject
                                         << "def" << false << "abc" << value;
    // The write is accepted but the text stays "abc", so acceptance alone must not be reported as
    // success.
    QTest::newRow("value write without effect") << "abc" << false << AXTextRange {} << Write::Apply
                                                << Write::AcceptUnchanged << "def" << false << "abc" << value;
    QTest::newRow("both refused") << "abc" << true << AXTextRange {1, 0} << Write::Reject << Write::Reject
                                  << "x" << false << "abc" << both;
}

void TextInsertionTest::insertion()
{
    QFETCH(QString, before);
    QFETCH(bool, hasRange);
    QFETCH(AXTextRange, range);
    QFETCH(FakeElement::Write, selectedTextWrite);
    QFETCH(FakeElement::Write, valueWrite);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QFETCH(QString, after);
    QFETCH(QStringList, writes);

    auto field = FakeElement::make(AXRole::textField);
    // Rows without a range still fill the range column with a default value, which is not used.
    if (hasRange)
        field->setText(before, range);
    else
        field->setTextWithoutRange(before);
    field->setWriteBehaviour(AXAttribute::selectedText, selectedTextWrite);
    field->setWriteBehaviour(AXAttribute::value, valueWrite);
    FakeAccessibility accessibility;
    accessibility.focus(nullptr, field);

    TextInsertion insertion(accessibility);
    QCOMPARE(insertion.insertTextViaAccessibility(text), expected);
    QCOMPARE(field->text(), after);
    // Only the attribute names are compared; what was written shows in the final text checked
    // above.
    QStringList written;
    for (const auto &write : field->writes())
        written.append(write.attribute);
    QCOMPARE(written, writes);
}

// Insertion is stricter than the editable check: a password field and an element without a role
// count as editable there, but are refused here.
void TextInsertionTest::refusesWhatIsNotATextInput_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("web page") << AXRole::webArea;
    QTest::newRow("password field") << AXRole::secureTextField;
    QTest::newRow("static text") << AXRole::staticText;
    QTest::newRow("no role") << QString();
}

void TextInsertionTest::refusesWhatIsNotATextInput()
{
    QFETCH(QString, role);
    auto element = FakeElement::make(role);
    // A caret at the end and a settable value leave the role as the reason for a refusal.
    element->setText(QStringLiteral("abc"), AXTextRange {3, 0});
    element->setSettable(AXAttribute::value, true);
    FakeAccessibility accessibility;
    accessibility.focus(nullptr, element);

    TextInsertion insertion(accessibility);
    QVERIFY(!insertion.insertTextViaAccessibility(QStringLiteral("x")));
    // The refusal has to come before any write, not after a failed attempt.
    QVERIFY(element->writes().isEmpty());
    QCOMPARE(element->text(), QStringLiteral("abc"));

    // Nothing focused at all.
    FakeAccessibility empty;
    QVERIFY(!TextInsertion(empty).insertTextViaAccessibility(QStringLiteral("x")));
}

// Inserting compares the caret before and after the write. Here the first read gives {4, 0} and
// the second gives nothing, so there is no evidence of failure and the result must be true, unlike
// a caret that is seen to stay put.
void TextInsertionTest::secondRangeReadFailingCountsAsSuccess()
{
    // The field takes the write without a caret we can see afterwards.
    auto field = FakeElement::make(AXRole::textArea);
    field->set(AXAttribute::selectedTextRange, AXValue {AXTextRange {4, 0}});
    // Runs once the write has been taken and replaces the range with an empty value, so just the
    // later read fails.
    field->setAfterWrite([](FakeElement &self) { self.set(AXAttribute::selectedTextRange, AXValue {}); });
    FakeAccessibility accessibility;
    accessibility.focus(nullptr, field);

    QVERIFY(TextInsertion(accessibility).insertTextViaAccessibility(QStringLiteral("words")));
    // Exactly one write shows that the missing range did not trigger the fallback through the
    // value.
    QCOMPARE(field->writes().size(), 1);
    QCOMPARE(field->writes().first().value.toString(), QStringLiteral("words"));
}

// Provides main() with a core application only, so the tests run without a display. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TextInsertionTest)
#include "tst_textinsertion.moc"
