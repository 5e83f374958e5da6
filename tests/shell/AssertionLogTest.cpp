#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <wx/arrstr.h>

#include "shell/AssertionLog.h"
#include "support/TempHome.h"
#include "support/WxAssertFailsTest.h"

using namespace dorvane;

TEST(AssertionLog, AToolkitAssertionGoesToTheErrorStreamAndTheProgramGoesOn) {
    const std::string file = test::MakeTempDir("stderr") + "/err";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    dup2(out, STDERR_FILENO);
    close(out);

    LogToolkitAssertions();
    wxArrayString words;
    words.Add("only");
    words.RemoveAt(3);  // an index the toolkit checks
    words.Add("after");
    test::InstallWxAssertHandler();

    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // It went on where it was.
    EXPECT_EQ(words.size(), 2u);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("Dorvane: toolkit assertion \"", 0), 0u) << line;
    EXPECT_NE(line.find("RemoveAt"), std::string::npos) << line;
}
