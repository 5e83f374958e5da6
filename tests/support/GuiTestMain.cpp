// Test driver for windows and dialogs: a real wxApp on the display that
// CTest starts under Xvfb; every test runs in a temporary home.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "support/WxAssertFailsTest.h"

namespace {
class GuiTestApp : public wxApp {
public:
    bool OnInit() override {
        SetVendorName("Tarnwick");
        SetAppName("Dorvane");
        wxInitAllImageHandlers();
        return true;
    }
};
}  // namespace

int main(int argc, char** argv) {
    dorvane::test::SetUpTempHome();
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) return 2;
    if (!wxTheApp->CallOnInit()) return 2;
    dorvane::test::InstallWxAssertHandler();
    dorvane::test::ModalTimeout::Install();
    wxLog::SetActiveTarget(nullptr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
