// The line a toolkit assertion leaves on the standard error stream. That the
// program's start makes it the toolkit's handler, and goes on after one, is
// shown by running the program (tests/process/assertion_log_test.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "shell/AssertionLog.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

// What LogAssertion writes to the standard error stream for the given call.
std::string LoggedFor(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message) {
    const std::string path = test::MakeTempDir("stderr") + "/err";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || out < 0) {
        ADD_FAILURE() << "the error stream could not be redirected";
        return std::string();
    }
    dup2(out, STDERR_FILENO);
    close(out);
    LogAssertion(file, line, function, condition, message);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(AssertionLog, OneLineNamesTheCheckItsPlaceAndItsMessage) {
    struct Case {
        const char* file;
        int line;
        const char* function;
        const char* condition;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"src/common/arrstr.cpp", 542, "RemoveAt", "nIndex < m_nCount", "bad index",
         "Dorvane: toolkit assertion \"nIndex < m_nCount\" failed in RemoveAt (src/common/arrstr.cpp:542): "
         "bad index\n"},
        // Text beyond ASCII comes out as UTF-8; an empty message leaves the
        // line whole.
        {"gtk/w\xC3\xA4hle.cpp", 7, "Gr\xC3\xB6\xC3\x9F" "e", "n > 0", "",
         "Dorvane: toolkit assertion \"n > 0\" failed in Gr\xC3\xB6\xC3\x9F" "e (gtk/w\xC3\xA4hle.cpp:7): \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LoggedFor(wxString::FromUTF8(c.file), c.line, wxString::FromUTF8(c.function),
                            wxString::FromUTF8(c.condition), wxString::FromUTF8(c.message)),
                  c.expected);
    }
}
