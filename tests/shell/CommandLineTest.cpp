#include <gtest/gtest.h>

#include <wx/cmdline.h>

#include "exchange/ImportJob.h"
#include "shell/CommandLine.h"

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
        EXPECT_EQ(result > 0 ? 1 : result, c.parsed) << c.args;
        if (result != 0) continue;
        wxString value;
        EXPECT_EQ(ChooseStartAction(parser, value), c.action) << c.args;
        EXPECT_EQ(value, c.value) << c.args;
    }
}

TEST(CommandLine, ExitStatusOfEachOutcome) {
    EXPECT_EQ(ImportExitStatus(true, kImportDone), 0);
    for (int failed : {kImportRunning, kImportCancelled, kImportFailed}) {
        EXPECT_EQ(ImportExitStatus(true, failed), 1) << failed;
    }
    EXPECT_EQ(ImportExitStatus(false, kImportDone), 1);
    EXPECT_EQ(BrowseExitStatus(true), 0);
    EXPECT_EQ(BrowseExitStatus(false), 1);

    int status = -5;
    EXPECT_FALSE(GetStartExitStatus(status));
    EXPECT_EQ(status, -5);
    SetStartExitStatus(1);
    ASSERT_TRUE(GetStartExitStatus(status));
    EXPECT_EQ(status, 1);
}
