#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "shell/ui/HyperlinkCtrl.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"

namespace dorvane {
namespace {

// A browser that writes each of its arguments, NUL-terminated, to a file.
class RecordingBrowser {
public:
    RecordingBrowser() {
        const std::string dir = test::MakeTempDir("browser");
        mScript = dir + "/browser";
        mRecord = dir + "/args";
        std::ofstream(mScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " << mRecord
                               << ".tmp\nmv " << mRecord << ".tmp " << mRecord << "\n";
        chmod(mScript.c_str(), 0700);
    }
    const std::string& Script() const { return mScript; }

    // The arguments of the one run, once it has written them.
    std::vector<std::string> Arguments() const {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(mRecord, std::ios::binary);
            if (in) {
                std::vector<std::string> args;
                std::string arg;
                while (std::getline(in, arg, '\0')) args.push_back(arg);
                return args;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {"(the browser did not run)"};
    }

private:
    std::string mScript;
    std::string mRecord;
};

class ScopedBrowserVariable {
public:
    explicit ScopedBrowserVariable(const std::string& value) {
        if (const char* old = std::getenv("BROWSER")) mOld = old;
        setenv("BROWSER", value.c_str(), 1);
    }
    ~ScopedBrowserVariable() {
        if (mOld.empty()) unsetenv("BROWSER");
        else setenv("BROWSER", mOld.c_str(), 1);
    }

private:
    std::string mOld;
};

const char kHostileUrl[] = "http://example.org/a b;c'd\"e$(touch pwned)`id`&x=%s|y";

TEST(LaunchBrowser, RunsTheBrowserOnceWithTheUrlAsOneArgument) {
    RecordingBrowser browser;
    {
        ScopedBrowserVariable variable("/no/such/browser:" + browser.Script());
        EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser(kHostileUrl, "", false, false));
        EXPECT_EQ(browser.Arguments(), std::vector<std::string>{kHostileUrl});
    }
    RecordingBrowser named;
    EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser(kHostileUrl, named.Script() + " --new-tab", false, false));
    EXPECT_EQ(named.Arguments(), (std::vector<std::string>{"--new-tab", kHostileUrl}));
}

struct LaunchFailure {
    const char* browser;
    const char* message;
};

TEST(LaunchBrowser, FailuresAreShownOnlyWhenAskedTo) {
    ScopedBrowserVariable variable("/no/such/browser");
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", test::MakeTempDir("empty-path").c_str(), 1);  // no xdg-open either
    const LaunchFailure cases[] = {
        {"", "Unable to launch default browser."},
        {"/no/such/program", "Unable to launch specified browser."},
    };
    for (const LaunchFailure& c : cases) {
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser("http://x", c.browser, false, false)) << c.browser;
        wxString caption, text;
        bool launched = true;
        wxTEST_DIALOG(launched = wxHyperlinkCtrl::LaunchBrowser("http://x", c.browser, true, false),
                      test::NoteMessageBox(&caption, &text));
        EXPECT_FALSE(launched);
        EXPECT_EQ(caption, "Hyperlink Error");
        EXPECT_EQ(text, c.message);
    }
    setenv("PATH", savedPath.c_str(), 1);
}

TEST(HyperlinkCtrl, LinksToItsLabelWithoutAUrlAndCopiesTheUrl) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "link");
    auto* bare = new wxHyperlinkCtrl(frame, wxID_ANY, "http://label.example/");
    auto* link = new wxHyperlinkCtrl(frame, wxID_ANY, "Dorvane", wxDefaultPosition, wxDefaultSize, 0, "staticText",
                                     "http://url.example/");
    frame->Show();
    test::PumpEvents();
    EXPECT_EQ(bare->GetURL(), "http://label.example/");
    EXPECT_EQ(bare->GetToolTipText(), "http://label.example/");
    EXPECT_EQ(link->GetURL(), "http://url.example/");
    EXPECT_EQ(link->GetForegroundColour(), wxColour("BLUE"));
    EXPECT_TRUE(link->GetFont().GetUnderlined());

    wxCommandEvent copy(wxEVT_MENU, wxHyperlinkCtrl::kCopyCommandId);
    link->GetEventHandler()->ProcessEvent(copy);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "http://url.example/");

    // A click that does not open the link itself reports it instead, and
    // the link counts as visited once the pointer has left.
    link->SetOpenOnClick(false);
    int clicks = 0;
    link->Bind(wxEVT_HYPERLINK_LEFT, [&clicks](wxHyperlinkEvent&) { ++clicks; });
    wxMouseEvent up(wxEVT_LEFT_UP);
    link->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(link->IsVisited());
    link->ApplyLinkStyle(true);
    EXPECT_EQ(link->GetForegroundColour(), wxColour("VIOLET"));
    frame->Destroy();
    test::PumpEvents();
}

}  // namespace
}  // namespace dorvane
