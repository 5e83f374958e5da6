/*
 * Builds one private temporary home per test process on the first SetUpTempHome call, points HOME
 * and the XDG variables into it, and registers TearDownTempHome to delete it at exit. TempHomeDir
 * and MakeTempDir read that shared path, so MakeTempDir needs setup first: with an empty home its
 * folder would land under a relative work path.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace dorvane::test {
namespace {
std::string gHome;
int gCounter = 0;
}  // namespace

void SetUpTempHome() {
    // A second call returns here, so the environment is set and the exit hook registered only
    // once.
    if (!gHome.empty()) return;
    // Its real path: a runtime folder named through a link is passed over.
    std::string pattern =
        (std::filesystem::canonical(std::filesystem::temp_directory_path()) / "dorvane-test-XXXXXX").string();
    // mkdtemp rewrites the trailing six X characters in place, so pattern then holds the created
    // folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    gHome = pattern;
    namespace fs = std::filesystem;
    const fs::path home(gHome);
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
        fs::create_directories(home / sub);
    // Replace leaves exactly owner read, write and execute, the mode the XDG runtime folder rules
    // require.
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", gHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    // No machine-wide settings leak into a test either.
    setenv("XDG_CONFIG_DIRS", (home / "etc-xdg").c_str(), 1);
    std::atexit(TearDownTempHome);
}

const std::string& TempHomeDir() { return gHome; }

std::string MakeTempDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    // The counter is bumped before use and never reset, so the default prefix gives work/t-1, then
    // work/t-2.
    fs::path dir = fs::path(gHome) / "work" / (prefix + "-" + std::to_string(++gCounter));
    // Clears any leftover so the folder comes back empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void TearDownTempHome() {
    if (gHome.empty()) return;
    // The error_code overload keeps a failed delete from throwing during exit.
    std::error_code ec;
    std::filesystem::remove_all(gHome, ec);
    gHome.clear();
}

}  // namespace dorvane::test
