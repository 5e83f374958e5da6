#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/InstancePlace.h"
#include "support/TempHome.h"

using namespace dorvane;
namespace fs = std::filesystem;

TEST(InstancePlace, NamesOfTheInstanceAndItsSocket) {
    EXPECT_EQ(InstanceNameFor("Tarnwick", "Dorvane", "ann"), "Tarnwick-Dorvane-ann");
    EXPECT_TRUE(InstanceName().StartsWith("Tarnwick-Dorvane-"));
    EXPECT_EQ(IpcServiceName("/run/user/1000", "Tarnwick-Dorvane-ann"),
              "/run/user/1000/Tarnwick-Dorvane-ann.ipc");
    // A path too long for a socket names none.
    EXPECT_EQ(IpcServiceName("/tmp/" + wxString('d', 90), "Tarnwick-Dorvane-ann"), "");
    EXPECT_EQ(InstanceLockPath("/run/user/1000", "Tarnwick-Dorvane-ann"), "/run/user/1000/Tarnwick-Dorvane-ann");
    // Without a private runtime folder the lock goes to the home folder.
    EXPECT_EQ(InstanceLockPath("", "Tarnwick-Dorvane-ann"),
              wxString::FromUTF8(test::TempHomeDir()) + "/Tarnwick-Dorvane-ann");
}

TEST(InstancePlace, RuntimeFolderFromTheEnvironmentElseAPrivateOne) {
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    const std::string tmp = test::MakeTempDir("tmp");
    setenv("TMPDIR", tmp.c_str(), 1);

    EXPECT_EQ(RuntimeDir(), wxString::FromUTF8(saved));

    const wxString own = wxString::Format("%s/dorvane-%lu", tmp, static_cast<unsigned long>(getuid()));
    for (const char* unusable : {"", "relative/dir", "/no/such/folder"}) {
        setenv("XDG_RUNTIME_DIR", unusable, 1);
        EXPECT_EQ(RuntimeDir(), own) << unusable;
    }
    const fs::perms mode = fs::status(own.ToStdString()).permissions();
    EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all);

    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    unsetenv("TMPDIR");
}

TEST(InstancePlace, PrivateFolderIsRefusedWhenOthersCouldEnterIt) {
    const std::string tmp = test::MakeTempDir("shared");
    const std::string own = tmp + "/dorvane-" + std::to_string(getuid());

    // Someone made it open to everybody.
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
    EXPECT_EQ(PrivateRuntimeDirBelow(tmp), "");
    ASSERT_EQ(chmod(own.c_str(), 0700), 0);
    EXPECT_EQ(PrivateRuntimeDirBelow(tmp), wxString::FromUTF8(own));

    // A link planted in its place.
    const std::string other = test::MakeTempDir("elsewhere");
    const std::string linked = test::MakeTempDir("linked");
    const std::string link = linked + "/dorvane-" + std::to_string(getuid());
    fs::create_directory_symlink(other, link);
    EXPECT_EQ(PrivateRuntimeDirBelow(wxString::FromUTF8(linked)), "");

    // A plain file in its place.
    const std::string withFile = test::MakeTempDir("file");
    FILE* f = fopen((withFile + "/dorvane-" + std::to_string(getuid())).c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    EXPECT_EQ(PrivateRuntimeDirBelow(wxString::FromUTF8(withFile)), "");
}
