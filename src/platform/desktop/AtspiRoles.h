#pragma once

#include <QString>

namespace tovella {

// What besides its AT-SPI role decides an element's role.
struct AtspiRoleTraits
{
    // STATE_MULTI_LINE: a text element that holds lines of text.
    bool multiLine = false;
    // The page marked the element as a search box (object attribute xml-roles).
    bool searchBox = false;
};

// The shell's role (AXRole) for an AT-SPI role. Roles the shell's rules name
// are mapped in one table; any other role gets a name of its own ("AXCheckBox"
// for ATSPI_ROLE_CHECK_BOX) so it never matches one of them by accident.
QString axRoleForAtspiRole(int atspiRole, AtspiRoleTraits traits = {});

// Roles whose elements show their text as their name rather than through the
// Text interface (a label in some toolkits, a table cell).
bool atspiRoleShowsNameAsText(int atspiRole);

} // namespace tovella
