/*
 * Turns the role number AT-SPI gives an element into the role string the shell works with. Both
 * public functions go through entryFor, which looks the number up in a hash built from roleTable.
 * A role with a row takes the row's string, refined by the traits if that string is the text field
 * one. A role without a row gets a string built from its AT-SPI name and never shows its name as
 * text. Nothing changes after the hash is built.
 */
#include "AtspiRoles.h"

#pragma push_macro("signals")
#undef signals
#include <atspi/atspi.h>
#pragma pop_macro("signals")

#include <QHash>

#include "platform/Accessibility.h"

namespace tovella {

namespace {

struct RoleEntry
{
    AtspiRole atspi;
    const QString &ax;
    // Rows that leave this out keep false, so a paragraph is static text whose name is not its
    // text, while a label is static text whose name is.
    bool nameIsText = false;
};

// The one place AT-SPI roles meet the shell's roles.
const RoleEntry roleTable[] = {
    // Text input. A text element becomes a text area when it holds lines, a
    // search field when the page says so (see axRoleForAtspiRole).
    {ATSPI_ROLE_ENTRY, AXRole::textField},
    {ATSPI_ROLE_TEXT, AXRole::textField},
    {ATSPI_ROLE_EDITBAR, AXRole::textField},
    {ATSPI_ROLE_TERMINAL, AXRole::textArea},
    {ATSPI_ROLE_PASSWORD_TEXT, AXRole::secureTextField},
    {ATSPI_ROLE_COMBO_BOX, AXRole::comboBox},
    // Text to read.
    {ATSPI_ROLE_LABEL, AXRole::staticText, true},
    {ATSPI_ROLE_STATIC, AXRole::staticText, true},
    {ATSPI_ROLE_CAPTION, AXRole::staticText, true},
    {ATSPI_ROLE_PARAGRAPH, AXRole::staticText},
    {ATSPI_ROLE_DESCRIPTION_TERM, AXRole::staticText, true},
    {ATSPI_ROLE_DESCRIPTION_VALUE, AXRole::staticText, true},
    {ATSPI_ROLE_HEADING, AXRole::heading, true},
    {ATSPI_ROLE_LINK, AXRole::link, true},
    {ATSPI_ROLE_TABLE_CELL, AXRole::cell, true},
    {ATSPI_ROLE_TABLE_ROW_HEADER, AXRole::cell, true},
    {ATSPI_ROLE_TABLE_COLUMN_HEADER, AXRole::cell, true},
    // Containers.
    {ATSPI_ROLE_PANEL, AXRole::group},
    {ATSPI_ROLE_FILLER, AXRole::group},
    {ATSPI_ROLE_SECTION, AXRole::group},
    {ATSPI_ROLE_GROUPING, AXRole::group},
    {ATSPI_ROLE_FORM, AXRole::group},
    {ATSPI_ROLE_ARTICLE, AXRole::group},
    {ATSPI_ROLE_LANDMARK, AXRole::group},
    {ATSPI_ROLE_BLOCK_QUOTE, AXRole::group},
    {ATSPI_ROLE_DOCUMENT_TEXT, AXRole::group},
    {ATSPI_ROLE_DOCUMENT_EMAIL, AXRole::group},
    {ATSPI_ROLE_DOCUMENT_SPREADSHEET, AXRole::group},
    {ATSPI_ROLE_DOCUMENT_PRESENTATION, AXRole::group},
    {ATSPI_ROLE_DOCUMENT_WEB, AXRole::webArea},
    {ATSPI_ROLE_DOCUMENT_FRAME, AXRole::webArea},
    {ATSPI_ROLE_IMAGE, AXRole::image},
    {ATSPI_ROLE_ICON, AXRole::image},
    {ATSPI_ROLE_LIST, AXRole::list},
    {ATSPI_ROLE_LIST_BOX, AXRole::list},
    {ATSPI_ROLE_DESCRIPTION_LIST, AXRole::list},
    {ATSPI_ROLE_TABLE, AXRole::table},
    {ATSPI_ROLE_TREE_TABLE, AXRole::table},
    // Windows and controls.
    {ATSPI_ROLE_FRAME, AXRole::window},
    {ATSPI_ROLE_WINDOW, AXRole::window},
    {ATSPI_ROLE_DIALOG, AXRole::window},
    {ATSPI_ROLE_ALERT, AXRole::window},
    {ATSPI_ROLE_APPLICATION, AXRole::application},
    {ATSPI_ROLE_PUSH_BUTTON, AXRole::button},
    {ATSPI_ROLE_PUSH_BUTTON_MENU, AXRole::button},
};

// Returns null for a role without a row, which both callers test for. The pointer leads into
// roleTable, so it stays valid while the program runs.
const RoleEntry *entryFor(int atspiRole)
{
    static const QHash<int, const RoleEntry *> index = [] {
        QHash<int, const RoleEntry *> h;
        // Inserting a key again replaces the earlier value, so if a role had two rows the later
        // one would win.
        for (const RoleEntry &entry : roleTable)
            h.insert(entry.atspi, &entry);
        return h;
    }();
    return index.value(atspiRole, nullptr);
}

// "check box" -> "AXCheckBox".
QString derivedName(int atspiRole)
{
    // The name is a fresh allocation that belongs to this function, hence the g_free after the
    // loop.
    gchar *name = atspi_role_get_name(static_cast<AtspiRole>(atspiRole));
    QString result = QStringLiteral("AX");
    bool upper = true;
    // A null name skips the loop, leaving just the prefix, and so ends as AXUnknown.
    for (const char *p = name; p && *p; ++p) {
        const QChar c = QLatin1Char(*p);
        // A separator is dropped and only marks the next character for upper case: the space in
        // "check box" vanishes and the b after it becomes B.
        if (!c.isLetterOrNumber()) {
            upper = true;
            continue;
        }
        result.append(upper ? c.toUpper() : c);
        upper = false;
    }
    g_free(name);
    return result.size() > 2 ? result : QStringLiteral("AXUnknown");
}

} // namespace

QString axRoleForAtspiRole(int atspiRole, AtspiRoleTraits traits)
{
    const RoleEntry *entry = entryFor(atspiRole);
    if (!entry)
        return derivedName(atspiRole);
    // Only roles mapped to the text field are refined, so a password field stays a secure one even
    // when it is multi-line. The search mark is tested first and wins when both traits are set.
    if (entry->ax == AXRole::textField) {
        if (traits.searchBox)
            return AXRole::searchField;
        if (traits.multiLine)
            return AXRole::textArea;
    }
    return entry->ax;
}

bool atspiRoleShowsNameAsText(int atspiRole)
{
    const RoleEntry *entry = entryFor(atspiRole);
    return entry && entry->nameIsText;
}

} // namespace tovella
