#pragma once
#include <string>

namespace dorvane::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life of
// the test process, so no test reads or writes the user's real settings or
// database. Call before anything reads the environment.
void SetUpTempHome();

// The temporary folder that stands for the user's home.
const std::string& TempHomeDir();

// A fresh, empty folder below the temporary home, for one test's files.
std::string MakeTempDir(const std::string& prefix = "t");

// Removes the whole temporary home (called at exit).
void TearDownTempHome();

}  // namespace dorvane::test
