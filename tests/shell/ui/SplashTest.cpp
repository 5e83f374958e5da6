// The splash of the start-up goes with the main window.
#include <wx/frame.h>
#include <wx/splash.h>
#include <wx/weakref.h>

#include "shell/ui/DorvaneApp.h"
#include "support/DialogDriver.h"

namespace dorvane {
namespace {

wxSplashScreen* LongSplash() {
    wxBitmap picture(120, 80);
    return new wxSplashScreen(picture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 60000, nullptr, -1,
                              wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

TEST(Splash, ClosingTheWindowTakesTheSplashAlongAndAGoneSplashIsLeftAlone) {
    auto* window = new wxFrame(nullptr, wxID_ANY, "Dorvane");
    wxWeakRef<wxSplashScreen> splash(LongSplash());
    CloseSplashWithWindow(splash.get(), window);
    window->Show();
    test::Settle();
    ASSERT_TRUE(splash);
    window->Close();
    test::Settle();
    EXPECT_FALSE(splash) << "the splash outlived the window";

    // A splash that went first, and no splash at all, change nothing.
    auto* second = new wxFrame(nullptr, wxID_ANY, "Dorvane");
    wxWeakRef<wxFrame> secondShown(second);
    wxWeakRef<wxSplashScreen> early(LongSplash());
    CloseSplashWithWindow(early.get(), second);
    CloseSplashWithWindow(nullptr, second);
    early->Close(true);
    test::Settle();
    EXPECT_FALSE(early);
    second->Close();
    test::Settle();
    EXPECT_FALSE(secondShown);
}

}  // namespace
}  // namespace dorvane
