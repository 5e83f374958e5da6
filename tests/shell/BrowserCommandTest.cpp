/*
 * Checks the pieces that open a web address. BrowserCommands turns a browser setting into word
 * lists that each carry the address as one whole word. FindExecutable searches a colon-separated
 * path for executable files. StartProgram reports whether a program really began to run. The last
 * two tests build scripts and a folder with owner-only permissions in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "shell/BrowserCommand.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

struct CommandCase {
    const char* browser;
    std::vector<std::vector<const char*>> expected;
};

// Converts the plain lists into CommandLineWords so they compare equal to what BrowserCommands
// returns.
std::vector<CommandLineWords> Words(const std::vector<std::vector<const char*>>& lists) {
    std::vector<CommandLineWords> out;
    for (const auto& list : lists) out.emplace_back(list.begin(), list.end());
    return out;
}

}  // namespace

TEST(BrowserCommand, UrlIsOneWordOfEachCommand) {
    // The address holds shell quoting characters, command substitution, %s, a pipe and an
    // ampersand, and must still arrive as one unchanged word.
    const char* url = "http://h/a b;c'd\"e$(touch x)`y`%s|&";
    // An empty setting, or one with only separators, falls back to xdg-open. %s is replaced inside
    // its word and no extra address is added. %% becomes %, and a lone % is kept. Colons separate
    // alternative commands that each get the address, and an empty entry between two colons is
    // skipped.
    const CommandCase cases[] = {
        {"", {{"xdg-open", url}}},
        {" : ", {{"xdg-open", url}}},
        {"firefox", {{"firefox", url}}},
        {"firefox --new-window", {{"firefox", "--new-window", url}}},
        {"  tabbed\tbrowser  ", {{"tabbed", "browser", url}}},
        {"viewer --url=%s --quiet", {{"viewer", "--url=http://h/a b;c'd\"e$(touch x)`y`%s|&", "--quiet"}}},
        {"viewer 100%% %s", {{"viewer", "100%", url}}},
        {"viewer 100%", {{"viewer", "100%", url}}},
        {"first:second --x", {{"first", url}, {"second", "--x", url}}},
        {"one::two", {{"one", url}, {"two", url}}},
    };
    for (const CommandCase& c : cases) {
        EXPECT_EQ(BrowserCommands(url, c.browser), Words(c.expected)) << c.browser;
    }
}

// The text file lacks execute permission, and the folder has it but is a directory. Both are
// refused. The missing first directory in the path is passed over, and an absolute name is found
// even with an empty path.
TEST(BrowserCommand, FindsOnlyExecutableFiles) {
    namespace fs = std::filesystem;
    const std::string dir = test::MakeTempDir("bin");
    const std::string tool = dir + "/tool";
    const std::string text = dir + "/text";
    std::ofstream(tool) << "#!/bin/sh\n";
    std::ofstream(text) << "plain\n";
    fs::permissions(tool, fs::perms::owner_all);
    fs::create_directory(dir + "/folder");
    fs::permissions(dir + "/folder", fs::perms::owner_all);

    const wxString path = "/no/such/dir:" + wxString::FromUTF8(dir);
    EXPECT_EQ(FindExecutable("tool", path), wxString::FromUTF8(tool));
    EXPECT_EQ(FindExecutable(wxString::FromUTF8(tool), ""), wxString::FromUTF8(tool));
    EXPECT_EQ(FindExecutable("text", path), "");
    EXPECT_EQ(FindExecutable("folder", path), "");
    EXPECT_EQ(FindExecutable("missing", path), "");
    EXPECT_EQ(FindExecutable("", path), "");
    EXPECT_EQ(FindExecutable(wxString::FromUTF8(dir + "/missing"), path), "");
}

TEST(BrowserCommand, StartsOnlyWhatReallyRuns) {
    namespace fs = std::filesystem;
    const std::string dir = test::MakeTempDir("start");
    const std::string marker = dir + "/ran";
    const std::string good = dir + "/good";
    const std::string orphan = dir + "/orphan";
    // The script writes to a temporary file and then moves it, so the marker appears only once its
    // line is complete.
    std::ofstream(good) << "#!/bin/sh\necho \"$1\" >" << marker << ".tmp\nmv " << marker << ".tmp " << marker << "\n";
    std::ofstream(orphan) << "#!/no/such/interpreter\n";
    for (const std::string& script : {good, orphan}) fs::permissions(script, fs::perms::owner_all);
    fs::create_directory(dir + "/folder");

    struct StartCase {
        std::string program;
        bool started;
    };
    // The orphan script names an interpreter that does not exist, so StartProgram must report
    // whether the program actually ran, not only whether a process was created.
    const StartCase cases[] = {
        {orphan, false},
        {dir + "/folder", false},
        {dir + "/missing", false},
        {good, true},
    };
    for (const StartCase& c : cases) {
        const wxString program = wxString::FromUTF8(c.program);
        EXPECT_EQ(StartProgram(program, {program, "http://h/page"}), c.started) << c.program;
    }
    // The one that started ran with its argument.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string written;
    std::getline(std::ifstream(marker), written);
    EXPECT_EQ(written, "http://h/page");
}
