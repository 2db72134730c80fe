/*
 * Hands out the process-wide opener: the one last given to setShared, or a built-in GIO one while
 * that is null.
 */
#include "platform/DesktopOpener.h"

#include "GioDesktopOpener.h"

namespace tovella {

DesktopOpener::~DesktopOpener() = default;

namespace {

DesktopOpener *g_opener = nullptr;

} // namespace

DesktopOpener *DesktopOpener::shared()
{
    static GioDesktopOpener desktop;
    return g_opener ? g_opener : &desktop;
}

void DesktopOpener::setShared(DesktopOpener *opener)
{
    // The pointer is not owned here, so the object must outlive its use.
    g_opener = opener;
}

} // namespace tovella
