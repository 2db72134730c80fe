#pragma once

namespace tovella {

class HostedWindow;
class LanguageManager;
class WhatsNewManager;

// Opens the "What's New in Tovella" window when the notes of the running
// version are due and it has notes; "Continue" acknowledges the version and
// closes the window, the close button only closes it. Returns the window
// opened, or none.
HostedWindow *showWhatsNewIfNeeded(WhatsNewManager &manager, LanguageManager *languageManager);
// The last release-notes window opened in this process, or none.
HostedWindow *whatsNewWindow();

} // namespace tovella
