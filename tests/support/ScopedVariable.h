#pragma once
#include <cstdlib>
#include <string>

namespace dorvane::test {

// Sets an environment variable for its life and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            mOld = old;
            mHadOld = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (mHadOld) {
            setenv(mName, mOld.c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* mName;
    std::string mOld;
    bool mHadOld = false;
};

}  // namespace dorvane::test
