// Test driver for the window-free core: the toolkit's base library is
// initialised (no display) and every test runs in a temporary home.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "support/TempHome.h"
#include "support/WxAssertFailsTest.h"

int main(int argc, char** argv) {
    dorvane::test::SetUpTempHome();
    testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk()) return 2;
    dorvane::test::InstallWxAssertHandler();
    wxLog::SetActiveTarget(nullptr);
    return RUN_ALL_TESTS();
}
