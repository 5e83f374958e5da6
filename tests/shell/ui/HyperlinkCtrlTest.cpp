/*
 * Tests wxHyperlinkCtrl::LaunchBrowser against a RecordingBrowser script, whose recorded argument
 * list shows exactly what reached it, and then the link control itself in a shown frame. BROWSER
 * and PATH are set through ScopedVariable, so each case decides which programs the launcher can
 * find. An empty browser argument means the default browser, taken from BROWSER or, failing that,
 * from PATH. The third flag of LaunchBrowser asks for an error box on failure.
 */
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
#include "tests/shell/ui/RecordingBrowser.h"

namespace dorvane {
namespace {

// Spaces, quotes, a semicolon, $(...), backticks, & and | all carry meaning to a shell; the tests
// require this URL to arrive unchanged as a single argument, so any splitting or interpretation
// shows up as a different argument list.
const char kHostileUrl[] = "http://example.org/a b;c'd\"e$(touch pwned)`id`&x=%s|y";

TEST(LaunchBrowser, RunsTheBrowserOnceWithTheUrlAsOneArgument) {
    test::RecordingBrowser browser;
    {
        // BROWSER is a colon-separated list tried in order; its first entry names no program, so
        // the launcher must move on to the recording script and run it exactly once.
        test::ScopedVariable variable("BROWSER", "/no/such/browser:" + browser.Script());
        EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser(kHostileUrl, "", false, false));
        EXPECT_EQ(browser.Arguments(), std::vector<std::string>{kHostileUrl});
    }
    test::RecordingBrowser named;
    // A named browser string is split into program and options, with the URL appended last, which
    // gives {"--new-tab", url} here.
    EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser(kHostileUrl, named.Script() + " --new-tab", false, false));
    EXPECT_EQ(named.Arguments(), (std::vector<std::string>{"--new-tab", kHostileUrl}));
}

// A browser takes a leading "-" for one of its options, whatever follows.
TEST(LaunchBrowser, RefusesAUrlThatLooksLikeAnOption) {
    test::RecordingBrowser browser;
    test::ScopedVariable variable("BROWSER", browser.Script());
    // Each form is refused through the default browser and through a named one alike.
    for (const char* url : {"-", "--new-window=file:///etc/passwd", "-profile"}) {
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser(url, "", false, false)) << url;
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser(url, browser.Script(), false, true)) << url;
    }
    // The refusal comes before any program starts, so the script has recorded nothing.
    EXPECT_FALSE(browser.Ran());
    // Not at the start it is part of the URL.
    EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser("http://h/-x", "", false, false));
    EXPECT_EQ(browser.Arguments(), std::vector<std::string>{"http://h/-x"});
}

// A browser that cannot run (its script's interpreter is missing) is no
// browser started: the next one is tried, and with none left it fails.
TEST(LaunchBrowser, ABrowserThatCannotRunIsNotStarted) {
    const std::string dir = test::MakeTempDir("orphan");
    const std::string orphan = dir + "/orphan";
    // The script's first line names an interpreter that does not exist, so the file is executable
    // yet cannot run.
    std::ofstream(orphan) << "#!/no/such/interpreter\n";
    chmod(orphan.c_str(), 0700);
    {
        // An empty temporary directory as PATH leaves nothing to fall back on once BROWSER's only
        // entry fails.
        test::ScopedVariable path("PATH", test::MakeTempDir("empty-path"));  // no xdg-open either
        test::ScopedVariable variable("BROWSER", orphan);
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser("http://x", "", false, false));
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser("http://x", orphan, false, false));
    }
    test::RecordingBrowser browser;
    // With the unrunnable entry first and the recorder second, the launch can only succeed by
    // passing over the first.
    test::ScopedVariable variable("BROWSER", orphan + ":" + browser.Script());
    EXPECT_TRUE(wxHyperlinkCtrl::LaunchBrowser("http://x", "", false, false));
    EXPECT_EQ(browser.Arguments(), std::vector<std::string>{"http://x"});
}

// One failure case: the browser argument passed, and the text the error box must carry.
struct LaunchFailure {
    const char* browser;
    const char* message;
};

TEST(LaunchBrowser, FailuresAreShownOnlyWhenAskedTo) {
    test::ScopedVariable variable("BROWSER", "/no/such/browser");
    test::ScopedVariable path("PATH", test::MakeTempDir("empty-path"));  // no xdg-open either
    const LaunchFailure cases[] = {
        {"", "Unable to launch default browser."},
        {"/no/such/program", "Unable to launch specified browser."},
    };
    for (const LaunchFailure& c : cases) {
        // With the third argument false, the failure shows only in the return value.
        EXPECT_FALSE(wxHyperlinkCtrl::LaunchBrowser("http://x", c.browser, false, false)) << c.browser;
        wxString caption, text;
        // Starts true, so the check below fails unless the wrapped call really ran and returned
        // false.
        bool launched = true;
        wxTEST_DIALOG(launched = wxHyperlinkCtrl::LaunchBrowser("http://x", c.browser, true, false),
                      test::NoteMessageBox(&caption, &text));
        EXPECT_FALSE(launched);
        EXPECT_EQ(caption, "Hyperlink Error");
        EXPECT_EQ(text, c.message);
    }
}

TEST(HyperlinkCtrl, LinksToItsLabelWithoutAUrlAndCopiesTheUrl) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "link");
    // Given only a label, the control uses it as its URL and its tool tip.
    auto* bare = new wxHyperlinkCtrl(frame, wxID_ANY, "http://label.example/");
    // Given a label and a separate URL; its blue colour and underline are the unvisited style
    // checked below.
    auto* link = new wxHyperlinkCtrl(frame, wxID_ANY, "Dorvane", wxDefaultPosition, wxDefaultSize, 0, "staticText",
                                     "http://url.example/");
    frame->Show();
    test::PumpEvents();
    EXPECT_EQ(bare->GetURL(), "http://label.example/");
    EXPECT_EQ(bare->GetToolTipText(), "http://label.example/");
    EXPECT_EQ(link->GetURL(), "http://url.example/");
    EXPECT_EQ(link->GetForegroundColour(), wxColour("BLUE"));
    EXPECT_TRUE(link->GetFont().GetUnderlined());

    // Sends the copy command straight to the control's handler; the URL, not the label, must land
    // on the clipboard.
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
    // A bare left-button release is enough: with open-on-click off, no browser starts and exactly
    // one wxEVT_HYPERLINK_LEFT is sent.
    wxMouseEvent up(wxEVT_LEFT_UP);
    link->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(link->IsVisited());
    // The visited style turns the text violet.
    link->ApplyLinkStyle(true);
    EXPECT_EQ(link->GetForegroundColour(), wxColour("VIOLET"));
    frame->Destroy();
    test::PumpEvents();
}

}  // namespace
}  // namespace dorvane
