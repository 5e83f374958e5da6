/*
 * Tests the command-line layer: which options AddProgramOptions accepts and which start action
 * ChooseStartAction picks with its value, the exit statuses of import and browse outcomes together
 * with the kept start status, and the one-line messages for a refused browse URL and a missing
 * display. Messages are captured from a FILE with test::WrittenBy and compared whole, so their
 * escaping of control characters and their cut at kShownNameLength are checked exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <wx/cmdline.h>

#include "exchange/ImportJob.h"
#include "shell/CommandLine.h"
#include "store/TextHelpers.h"
#include "support/FileBytes.h"

using namespace dorvane;

namespace {

struct ParseCase {
    const char* args;  // as typed after the program's name
    int parsed;        // what Parse returns: 0 accepted, 1 for any rejection
    StartAction action;
    const char* value;
};

}  // namespace

TEST(CommandLine, OptionsAndWhichOfThemRuns) {
    // With both options given, the import runs. A missing value, an unknown option, the short "-i"
    // and a stray word are all rejected by the parser.
    const ParseCase cases[] = {
        {"", 0, StartAction::OpenWindow, ""},
        {"--import=cards.txt", 0, StartAction::Import, "cards.txt"},
        {"--import \"my cards.txt\"", 0, StartAction::Import, "my cards.txt"},
        {"--browse=http://x/?a=1&b=2", 0, StartAction::Browse, "http://x/?a=1&b=2"},
        {"--browse http://x --import c.txt", 0, StartAction::Import, "c.txt"},
        {"--import", 1, StartAction::OpenWindow, ""},
        {"--bogus", 1, StartAction::OpenWindow, ""},
        {"-i c.txt", 1, StartAction::OpenWindow, ""},
        {"stray", 1, StartAction::OpenWindow, ""},
    };
    for (const ParseCase& c : cases) {
        wxCmdLineParser parser;
        parser.SetCmdLine(wxString(c.args));
        AddProgramOptions(parser);
        const int result = parser.Parse(false);
        // wxCmdLineParser::Parse returns a positive value on an error, folded here to 1; only an
        // accepted line goes on to choose an action.
        EXPECT_EQ(result > 0 ? 1 : result, c.parsed) << c.args;
        if (result != 0) continue;
        wxString value;
        EXPECT_EQ(ChooseStartAction(parser, value), c.action) << c.args;
        EXPECT_EQ(value, c.value) << c.args;
    }
}

TEST(CommandLine, ExitStatusOfEachOutcome) {
    // With a true first argument only kImportDone gives 0; with false, even kImportDone gives 1.
    EXPECT_EQ(ImportExitStatus(true, kImportDone), 0);
    for (int failed : {kImportRunning, kImportCancelled, kImportFailed}) {
        EXPECT_EQ(ImportExitStatus(true, failed), 1) << failed;
    }
    EXPECT_EQ(ImportExitStatus(false, kImportDone), 1);
    EXPECT_EQ(BrowseExitStatus(true), 0);
    EXPECT_EQ(BrowseExitStatus(false), 1);

    int status = -5;
    // Until SetStartExitStatus is called, the getter reports false and leaves its argument as it
    // was.
    EXPECT_FALSE(GetStartExitStatus(status));
    EXPECT_EQ(status, -5);
    SetStartExitStatus(1);
    ASSERT_TRUE(GetStartExitStatus(status));
    EXPECT_EQ(status, 1);
}

TEST(CommandLine, BrowseSaysWhyItRefusesAUrlLikeAnOption) {
    const std::string why =
        "\" is not opened: it begins with \"-\", which a browser would take for one of its options.\n";
    const std::string longRun(300, 'x');
    struct Case {
        std::string url;
        bool refused;
        std::string quoted;  // as the line shows it
    };
    const Case cases[] = {
        {"http://example.org/-x", false, ""},
        {" -x", false, ""},
        {"", false, ""},
        {"-", true, "-"},
        {"--new-window=file:///etc/passwd", true, "--new-window=file:///etc/passwd"},
        {"-\x1b]0;t\x07\\\t\r\nx\xe2\x80\xae", true, "-\\x1B]0;t\\x07\\\\t\\r\\nx\\u202E"},
        // Cut after its first hundred characters, and never broken.
        {"-" + longRun, true, "-" + longRun.substr(0, kShownNameLength - 1) + "\xe2\x80\xa6"},
    };
    for (const Case& c : cases) {
        bool refused = false;
        const std::string written =
            test::WrittenBy([&](std::FILE* err) { refused = RefuseBrowseUrl(wxString::FromUTF8(c.url), err); });
        EXPECT_EQ(refused, c.refused) << c.url;
        EXPECT_EQ(written, c.refused ? "Dorvane: the URL \"" + c.quoted + why : "") << c.url;
    }
}

TEST(CommandLine, NoDisplayIsToldInOneLineNamingTheDisplay) {
    const std::string longName(300, 'x');
    struct Case {
        const char* display;  // null: unset
        std::string where;    // as the line shows it
    };
    // A null DISPLAY and an empty one give the same words. Any other value is quoted, with the
    // same escaping and cut length as the URL.
    const Case cases[] = {
        {nullptr, "no display is set (DISPLAY is empty)"},
        {"", "no display is set (DISPLAY is empty)"},
        {":99", "the display \":99\" cannot be opened"},
        {"host:0\n\x1b[2J", "the display \"host:0\\n\\x1B[2J\" cannot be opened"},
        // Cut after its first hundred characters, and never broken.
        {longName.c_str(),
         "the display \"" + longName.substr(0, kShownNameLength) + "\xe2\x80\xa6\" cannot be opened"},
    };
    for (const Case& c : cases) {
        const std::string written = test::WrittenBy([&](std::FILE* err) { TellNoDisplay(c.display, err); });
        EXPECT_EQ(written, "Dorvane: no window can be shown: " + c.where + ". Dorvane needs a graphical desktop.\n")
            << (c.display ? c.display : "(unset)");
    }
}
