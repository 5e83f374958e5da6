#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include "store/FolderPath.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

TEST(FolderPath, MakesEveryMissingFolderAndTakesAnExistingOne) {
    const std::string root = test::MakeTempDir("folders");
    wxFFile(wxString::FromUTF8(root + "/file"), "w").Write("x");
    struct Case {
        const char* below;  // below root; "" for root itself
        bool made;
        int error;          // errno on failure
        const char* folder; // what must then be a folder
    };
    const Case cases[] = {
        {"", true, 0, ""},
        {"/a", true, 0, "/a"},
        {"/a", true, 0, "/a"},
        {"/b/c/d", true, 0, "/b/c/d"},
        {"/e/f/", true, 0, "/e/f"},
        {"//g//h", true, 0, "/g/h"},
        {"/file", false, ENOTDIR, "/a"},
        {"/file/inside", false, ENOTDIR, "/a"},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(MakeFolderPath(wxString::FromUTF8(root + c.below), 0700), c.made) << c.below;
        if (!c.made) {
            EXPECT_EQ(errno, c.error) << c.below;
        }
        EXPECT_TRUE(IsFolder(root + c.folder)) << c.below;
    }
    EXPECT_TRUE(MakeFolderPath("", 0700)) << "no name names the working folder";
}

// Several first starts of one fresh account make the same folders at once:
// each of them succeeds.
TEST(FolderPath, FoldersMadeMeanwhileByOthersAreSuccess) {
    const std::string root = test::MakeTempDir("race");
    constexpr int kMakers = 8;
    for (int round = 0; round < 40; ++round) {
        const wxString dir = wxString::FromUTF8(root + "/" + std::to_string(round) + "/config/Dorvane/deep");
        std::atomic<int> waiting{kMakers};
        std::atomic<int> failed{0};
        std::vector<std::thread> makers;
        for (int i = 0; i < kMakers; ++i) {
            // Each its own copy: a string's conversions are kept inside it.
            makers.emplace_back([&, mine = wxString(dir.wc_str())] {
                // All start together, so that they meet on each folder.
                --waiting;
                while (waiting.load() > 0) std::this_thread::yield();
                if (!MakeFolderPath(mine, 0700)) ++failed;
            });
        }
        for (std::thread& maker : makers) maker.join();
        ASSERT_EQ(failed.load(), 0) << "round " << round;
        ASSERT_TRUE(wxFileName::DirExists(dir));
    }
}
