#pragma once
// A stand-in for a browser or the desktop's opener: a script that writes the
// arguments it was started with to a file, so a test can see that it ran and
// with what.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "support/ScopedVariable.h"
#include "support/TempHome.h"

namespace dorvane::test {

// A browser that writes each of its arguments, NUL-terminated, to a file.
class RecordingBrowser {
public:
    explicit RecordingBrowser(const std::string& name = "browser") {
        mDir = MakeTempDir("browser");
        mScript = mDir + "/" + name;
        mRecord = mDir + "/args";
        std::ofstream(mScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " << mRecord
                               << ".tmp\nmv " << mRecord << ".tmp " << mRecord << "\n";
        chmod(mScript.c_str(), 0700);
    }
    const std::string& Script() const { return mScript; }
    const std::string& Dir() const { return mDir; }
    bool Ran() const { return std::ifstream(mRecord).good(); }

    // The arguments of the one run, once it has written them.
    std::vector<std::string> Arguments() const {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(mRecord, std::ios::binary);
            if (in) {
                std::vector<std::string> args;
                std::string arg;
                while (std::getline(in, arg, '\0')) args.push_back(arg);
                return args;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {"(the browser did not run)"};
    }

private:
    std::string mDir;
    std::string mScript;
    std::string mRecord;
};

}  // namespace dorvane::test
