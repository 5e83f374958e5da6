#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/InstanceLock.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

using namespace dorvane;
namespace fs = std::filesystem;

namespace {

using State = InstanceLock::State;

}  // namespace

TEST(InstanceLock, OneHolderAtATimeAndNothingStaleAfterIt) {
    const std::string path = test::MakeTempDir("lock") + "/Tarnwick-Dorvane-ann";
    {
        InstanceLock first(wxString::FromUTF8(path));
        ASSERT_EQ(first.GetState(), State::Taken);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(test::ReadBytes(path), std::to_string(getpid()) + "\n");
        InstanceLock second(wxString::FromUTF8(path));
        EXPECT_EQ(second.GetState(), State::HeldElsewhere);
    }
    // The holder has gone: the file it left names it, which does not count.
    EXPECT_EQ(InstanceLock(wxString::FromUTF8(path)).GetState(), State::Taken);

    // A file naming another live process (its id taken by any program after
    // a crash), open to others: nobody holds it, so it is taken and made
    // private.
    std::ofstream(path, std::ios::trunc) << getppid() << "\n";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    InstanceLock again(wxString::FromUTF8(path));
    EXPECT_EQ(again.GetState(), State::Taken);
    EXPECT_EQ(test::ReadBytes(path), std::to_string(getpid()) + "\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(InstanceLock, APathThatIsNoPlainFileOfThisUserIsNeverTaken) {
    const std::string dir = test::MakeTempDir("planted");
    const std::string target = dir + "/target";
    std::ofstream(target) << "keep\n";
    fs::create_symlink(target, dir + "/link");
    fs::create_symlink(dir + "/nowhere", dir + "/dangling");
    fs::create_directory(dir + "/folder");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::ofstream(dir + "/others") << "1\n";
    const bool othersFile = chown((dir + "/others").c_str(), getuid() + 1, getgid()) == 0;

    struct Case {
        const char* name;
        const char* problem;  // null: any words
    };
    const Case cases[] = {
        {"link", "It is a symbolic link."},
        {"dangling", "It is a symbolic link."},
        {"folder", nullptr},
        {"fifo", "It is not a plain file of this user."},
        {"others", "It is not a plain file of this user."},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) == "others" && !othersFile) continue;  // only root can give a file away
        InstanceLock lock(wxString::FromUTF8(dir + "/" + c.name));
        EXPECT_EQ(lock.GetState(), State::Unusable) << c.name;
        EXPECT_FALSE(lock.GetProblem().empty()) << c.name;
        if (c.problem) {
            EXPECT_EQ(lock.GetProblem(), c.problem) << c.name;
        }
    }
    // Nothing was written through the links.
    EXPECT_EQ(test::ReadBytes(target), "keep\n");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    EXPECT_TRUE(fs::is_symlink(dir + "/link"));
}

TEST(InstanceLock, AHeldLockIsLeftToItsHolder) {
    const std::string path = test::MakeTempDir("held") + "/lock";
    InstanceLock holder(wxString::FromUTF8(path));
    ASSERT_EQ(holder.GetState(), State::Taken);
    const fs::file_status before = fs::status(path);
    struct stat held;
    ASSERT_EQ(stat(path.c_str(), &held), 0);
    for (int start = 0; start < 3; ++start) {
        InstanceLock other(wxString::FromUTF8(path));
        EXPECT_EQ(other.GetState(), State::HeldElsewhere) << start;
        EXPECT_TRUE(other.GetProblem().empty()) << start;
    }
    // The starts that found it held have gone: the file is the holder's
    // still, unchanged, and still held.
    struct stat now;
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, held.st_ino);
    EXPECT_EQ(before.permissions(), fs::status(path).permissions());
    EXPECT_EQ(test::ReadBytes(path), std::to_string(getpid()) + "\n");
    EXPECT_EQ(InstanceLock(wxString::FromUTF8(path)).GetState(), State::HeldElsewhere);
}
