// The export's new file takes the target's place only when complete; a
// process killed while writing it leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>

#include "exchange/FileReplacement.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

// Lists the plain files in a folder, sorted so a test can compare against an exact vector. Hidden
// files are included, so a leftover file whose name starts with a dot is still counted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    wxDir dir(wxString::FromUTF8(folder));
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name.utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

// True only when the file takes every byte, so a short write counts as a failure.
bool Write(FileReplacement& replacement, const std::string& bytes) {
    return replacement.GetFile().Write(bytes.data(), bytes.size()) == bytes.size();
}

// The parameter is passed to FileReplacement as its unnamed flag, so every TEST_P runs once with
// an unnamed file and once with a named file.
class FileReplacementTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder = test::MakeTempDir("replace");
        target = folder + "/export.txt";
    }
    std::string folder;
    std::string target;
};

// Both ways of making the new file: unnamed, and the named file where the
// file system cannot make unnamed ones.
TEST_P(FileReplacementTest, CompleteFileTakesThePlaceAndKeepsThePermissions) {
    const bool unnamed = GetParam();
    // The first round has no target, so the replacement only creates the file. The second round
    // replaces an existing target with mode 0640. The unlink at the end empties the folder for the
    // next round.
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "a new file");
        if (existed) {
            test::WriteBytes(target, "old contents");
            ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        }
        {
            // The inner block ends the replacement's life before the checks, so its destructor has
            // already run when the folder is listed.
            FileReplacement replacement(wxString::FromUTF8(target), unnamed);
            ASSERT_TRUE(replacement.Create());
            EXPECT_EQ(replacement.IsUnnamed(), unnamed);
            ASSERT_TRUE(Write(replacement, "new contents"));
            if (existed) {
                // Writing alone must not touch the target; it changes only at Commit.
                EXPECT_EQ(test::ReadBytes(target), "old contents") << "not before the commit";
            }
            ASSERT_TRUE(replacement.Commit());
        }
        EXPECT_EQ(test::ReadBytes(target), "new contents");
        // After Commit only the target remains in the folder, so no temporary file is left next to
        // it.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"export.txt"});
        if (existed) {
            struct stat info {};
            ASSERT_EQ(stat(target.c_str(), &info), 0);
            // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
            // file-type bits. The replaced file must therefore carry the old 0640, not a fresh
            // default mode.
            EXPECT_EQ(info.st_mode & 07777, 0640u);
        }
        ASSERT_EQ(unlink(target.c_str()), 0);
    }
}

TEST_P(FileReplacementTest, FileDroppedWithoutCommitLeavesTheTargetAsItWas) {
    test::WriteBytes(target, "old contents");
    {
        // The replacement leaves scope without Commit. Its destructor must discard the
        // half-written file and leave the old target untouched.
        FileReplacement replacement(wxString::FromUTF8(target), GetParam());
        ASSERT_TRUE(replacement.Create());
        ASSERT_TRUE(Write(replacement, "half"));
    }
    EXPECT_EQ(test::ReadBytes(target), "old contents");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"export.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ways, FileReplacementTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Unnamed" : "Named"); });

// The process is killed with the new file half written: no destructor runs,
// and still nothing but the old target stays in the folder.
TEST(FileReplacement, KilledWriterLeavesNothingBehind) {
    const std::string folder = test::MakeTempDir("killed");
    const std::string target = folder + "/export.txt";
    test::WriteBytes(target, "old contents");
    // The pipe lets the child report that it has written before the parent kills it. Without it,
    // the kill could land before Create had even run.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        FileReplacement replacement(wxString::FromUTF8(target));
        // The && chain stops at the first false. The child sends 'w' only when the file is unnamed
        // and all 1 << 20 = 1048576 bytes are written and flushed.
        const bool written = replacement.Create() && replacement.IsUnnamed() &&
                             Write(replacement, std::string(1 << 20, 'x')) && replacement.GetFile().Flush();
        const char state = written ? 'w' : 'f';
        if (write(ready[1], &state, 1) != 1) _exit(2);
        for (;;) pause();  // killed here, in the middle of the export
    }
    close(ready[1]);
    pollfd fd{ready[0], POLLIN, 0};
    char state = 0;
    // The 120 * 1000 ms timeout only guards against a hung child. The child is killed whether or
    // not it answered, so it never outlives the test.
    const bool heard = poll(&fd, 1, 120 * 1000) == 1 && read(ready[0], &state, 1) == 1;
    // SIGKILL cannot be caught, so no destructor or handler runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(heard);
    ASSERT_EQ(state, 'w') << "the child could not write an unnamed file";
    // Checks that the child died from the signal and did not exit through _exit(2).
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::ReadBytes(target), "old contents");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"export.txt"});
}

TEST(FileReplacement, FolderThatRefusesNewFilesIsReported) {
    const std::string folder = test::MakeTempDir("missing");
    for (const bool unnamed : {true, false}) {
        // The path lies under a folder that does not exist, so Create must fail. Commit after a
        // failed Create must also report false.
        FileReplacement replacement(wxString::FromUTF8(folder + "/no such folder/export.txt"), unnamed);
        EXPECT_FALSE(replacement.Create());
        EXPECT_FALSE(replacement.Commit());
        // The target path is the temporary folder itself, so Create must refuse it in both ways.
        FileReplacement onAFolder(wxString::FromUTF8(folder), unnamed);
        EXPECT_FALSE(onAFolder.Create());
    }
    // Failed attempts must leave no stray files in the folder.
    EXPECT_TRUE(FilesIn(folder).empty());
}

}  // namespace
}  // namespace dorvane
