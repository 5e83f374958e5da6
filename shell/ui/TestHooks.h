#pragma once
// Lets the tests that run the built program watch it. When the environment
// variable DORVANE_TEST_EVENTS names a file, notable moments are appended
// to it one line each ("ready" once the main window first idles, "raise"
// for each raise request of a second start), every message box is written
// down as "modal <caption>|<message>" and answered with OK instead of
// waiting for a user, and any other modal dialog is noted as "dialog
// <title>" and runs as usual. Without the variable nothing changes.
#include <wx/string.h>

namespace dorvane {

// Reads the variable; call once at start-up.
void InstallTestHooks();
void NoteTestEvent(const wxString& line);

}  // namespace dorvane
