/*
 * Tests where the single-instance lock and socket live. Names are built from the instance and the
 * runtime folder. RuntimeDir takes XDG_RUNTIME_DIR only when it names, spelled exactly, a folder
 * owned by the user with mode 0700; otherwise it uses a dorvane-<uid> folder under TMPDIR. Each
 * test points TMPDIR at a fresh temporary folder, so the fallback is made there and can be
 * inspected. PrivateRuntimeDirBelow is checked on its own against open modes, planted links and
 * plain files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/InstancePlace.h"
#include "support/ScopedVariable.h"
#include "support/TempHome.h"

using namespace dorvane;
namespace fs = std::filesystem;

namespace {

// The umask cuts create_directory's mode, so chmod afterwards sets the exact mode. On a folder
// that already exists only the mode changes. The path is returned so a case's lambda can make and
// name its folder in one expression.
std::string MakeFolder(const std::string& path, mode_t mode) {
    fs::create_directory(path);
    chmod(path.c_str(), mode);
    return path;
}

// The private folder in the temporary folder, where the lock goes when the
// environment names no usable runtime folder.
wxString FallbackIn(const std::string& tmp) {
    // For a tmp of /t and uid 1000 this gives /t/dorvane-1000; the uid is widened to unsigned long
    // to match %lu.
    return wxString::Format("%s/dorvane-%lu", tmp, static_cast<unsigned long>(getuid()));
}

}  // namespace

TEST(InstancePlace, NamesOfTheInstanceAndItsSocket) {
    EXPECT_EQ(InstanceNameFor("Tarnwick", "Dorvane", "ann"), "Tarnwick-Dorvane-ann");
    // The user part depends on who runs the test, so only the prefix is checked.
    EXPECT_TRUE(InstanceName().StartsWith("Tarnwick-Dorvane-"));
    EXPECT_EQ(IpcServiceName("/run/user/1000", "Tarnwick-Dorvane-ann"),
              "/run/user/1000/Tarnwick-Dorvane-ann.ipc");
    // A path too long for a socket names none.
    EXPECT_EQ(IpcServiceName("/tmp/" + wxString('d', 90), "Tarnwick-Dorvane-ann"), "");
    // The lock path is the socket's path without the .ipc suffix.
    EXPECT_EQ(InstanceLockPath("/run/user/1000", "Tarnwick-Dorvane-ann"), "/run/user/1000/Tarnwick-Dorvane-ann");
    // Without a private runtime folder the lock goes to the home folder.
    EXPECT_EQ(InstanceLockPath("", "Tarnwick-Dorvane-ann"),
              wxString::FromUTF8(test::TempHomeDir()) + "/Tarnwick-Dorvane-ann");
}

TEST(InstancePlace, RuntimeFolderFromTheEnvironmentOnlyWhenItIsPrivate) {
    const std::string tmp = test::MakeTempDir("tmp");
    // The fallback is made under this fresh folder rather than the shared temporary folder, so the
    // final mode check sees only this test's folder.
    const test::ScopedVariable temp("TMPDIR", tmp);
    const wxString fallback = FallbackIn(tmp);
    const std::string base = test::MakeTempDir("xdg");
    const std::string own = MakeFolder(base + "/own", 0700);
    MakeFolder(own + "/inner", 0700);
    fs::create_directory_symlink(own + "/inner", base + "/inner-link");
    // inner-link reaches own/inner and base-link reaches base itself, so the cases below can name
    // the private folder, or its parent, through a link.
    fs::create_directory_symlink(base, base + "/base-link");

    struct Case {
        const char* name;
        std::function<std::string()> make;  // the value of the variable
        wxString expected;                  // empty: the fallback
    };
    // Each make runs only in its own iteration, so a folder gets its mode just before it is
    // checked. The link made by the link case is reused by the three cases after it, so their
    // order matters. Only own itself, with or without one trailing slash, is accepted; every other
    // spelling is refused, even where it resolves to the private folder.
    const Case cases[] = {
        {"own private folder", [&] { return own; }, wxString::FromUTF8(own)},
        {"the same with a slash after it", [&] { return own + "/"; }, wxString::FromUTF8(own)},
        {"open to the group to read", [&] { return MakeFolder(base + "/group", 0750); }, ""},
        {"open to all to read", [&] { return MakeFolder(base + "/read", 0755); }, ""},
        {"open to all to write", [&] { return MakeFolder(base + "/write", 0777); }, ""},
        {"writable by others only", [&] { return MakeFolder(base + "/others", 0702); }, ""},
        {"a link to a private folder",
         [&] {
             fs::create_directory_symlink(own, base + "/link");
             return base + "/link";
         },
         ""},
        {"the same link with a slash after it", [&] { return base + "/link/"; }, ""},
        {"the same link with /. after it", [&] { return base + "/link/."; }, ""},
        {"the same link with /./ after it", [&] { return base + "/link/./"; }, ""},
        {"the parent of a link's private target", [&] { return base + "/inner-link/.."; }, ""},
        {"a link to a folder above the private one", [&] { return base + "/base-link/own"; }, ""},
        {"the private folder with /. after it", [&] { return own + "/."; }, ""},
        {"the private folder spelled with /./", [&] { return base + "/./own"; }, ""},
        {"the private folder through ..", [&] { return own + "/inner/.."; }, ""},
        {"the private folder with a doubled slash", [&] { return base + "//own"; }, ""},
        {"a file",
         [&] {
             std::ofstream(base + "/file") << "x\n";
             // The file gets the private mode so that only its kind refuses it.
             chmod((base + "/file").c_str(), 0700);
             return base + "/file";
         },
         ""},
        {"a missing path", [&] { return base + "/missing"; }, ""},
        {"a relative path", [&] { return std::string("relative/dir"); }, ""},
        {"empty", [&] { return std::string(); }, ""},
    };
    for (const Case& c : cases) {
        const test::ScopedVariable runtime("XDG_RUNTIME_DIR", c.make());
        EXPECT_EQ(RuntimeDir().ToStdString(), (c.expected.empty() ? fallback : c.expected).ToStdString()) << c.name;
    }
    // Masking with perms::all drops the setuid, setgid and sticky bits, so the fallback must be
    // exactly 0700.
    EXPECT_EQ(fs::status(fallback.ToStdString()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(InstancePlace, RuntimeFolderOfAnotherUserIsPassedOver) {
    const std::string tmp = test::MakeTempDir("tmp");
    const test::ScopedVariable temp("TMPDIR", tmp);
    const std::string others = MakeFolder(test::MakeTempDir("xdg") + "/another-user", 0700);
    // Giving a folder to another uid needs root. The folder keeps mode 0700, so its owner alone
    // makes it refused.
    if (chown(others.c_str(), getuid() + 1, getgid()) != 0) {
        GTEST_SKIP() << "only root can give a folder to another user, and this test runs as user " << getuid();
    }
    const test::ScopedVariable runtime("XDG_RUNTIME_DIR", others);
    EXPECT_EQ(RuntimeDir().ToStdString(), FallbackIn(tmp).ToStdString());
}

TEST(InstancePlace, PrivateFolderIsRefusedWhenOthersCouldEnterIt) {
    const std::string tmp = test::MakeTempDir("shared");
    const std::string own = tmp + "/dorvane-" + std::to_string(getuid());

    // Someone made it open to everybody.
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    // The umask cuts mkdir's mode, so chmod sets 0755 for certain before the refusal is checked.
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
    EXPECT_EQ(PrivateRuntimeDirBelow(tmp), "");
    // The same folder, once private, is accepted, so the refusal came from its mode alone.
    ASSERT_EQ(chmod(own.c_str(), 0700), 0);
    EXPECT_EQ(PrivateRuntimeDirBelow(tmp), wxString::FromUTF8(own));

    // A link planted in its place.
    const std::string other = test::MakeTempDir("elsewhere");
    const std::string linked = test::MakeTempDir("linked");
    const std::string link = linked + "/dorvane-" + std::to_string(getuid());
    // The link sits at the expected name and points to a real folder, yet it is refused.
    fs::create_directory_symlink(other, link);
    EXPECT_EQ(PrivateRuntimeDirBelow(wxString::FromUTF8(linked)), "");

    // A plain file in its place.
    const std::string withFile = test::MakeTempDir("file");
    FILE* f = fopen((withFile + "/dorvane-" + std::to_string(getuid())).c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    EXPECT_EQ(PrivateRuntimeDirBelow(wxString::FromUTF8(withFile)), "");
}
