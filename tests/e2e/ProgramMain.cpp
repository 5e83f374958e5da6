// The program under test starts as the built program does: the real
// application object runs its whole start-up (names, command line, single
// instance, working folder, splash, main window) in a fresh temporary home.
// The tests then work through that window and through further main windows
// built the way the start-up builds them, each in an account of its own.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

#include "shell/ui/DorvaneApp.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "support/WxAssertFailsTest.h"

wxIMPLEMENT_APP_NO_MAIN(dorvane::DorvaneApp);

int main(int argc, char** argv) {
    dorvane::test::SetUpTempHome();
    testing::InitGoogleTest(&argc, argv);
    // No log window may wait for a user; the toolkit's debug chatter stays
    // out of the output.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Message);
    dorvane::test::InstallWxAssertHandler();
    if (!wxEntryStart(argc, argv)) return 2;
    if (!wxTheApp->CallOnInit()) return 2;
    dorvane::test::ModalTimeout::Install();
    const int result = RUN_ALL_TESTS();
    if (wxFrame* window = wxGetApp().GetMainWindow()) window->Close();
    dorvane::test::PumpEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
