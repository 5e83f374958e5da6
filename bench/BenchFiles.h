#pragma once
// A temporary folder for one benchmark run's databases and files.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dorvane::bench {

inline std::string TempDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/dorvane-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// Points HOME and the XDG settings and data folders into TempDir(), so a
// run never touches the user's own. Call before anything reads them.
inline void KeepSettingsInTempDir() {
    const std::string home = TempDir();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
}

// A path in TempDir() that no earlier call gave and no file occupies.
inline std::string FreshPath(const char* name) {
    static int serial = 0;
    const std::string path = TempDir() + "/" + name + std::to_string(++serial) + ".db";
    std::remove(path.c_str());
    return path;
}

// Removes TempDir() with every file in it: the files are large.
inline void RemoveTempDir() {
    const std::string dir = TempDir();
    if (dir.rfind("/tmp/dorvane-bench-", 0) == 0) std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace dorvane::bench
