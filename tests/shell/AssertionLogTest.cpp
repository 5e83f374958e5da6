// The line a toolkit assertion leaves on a stream. That the program's start
// makes it the toolkit's handler, writing to the standard error stream, and
// goes on after one, is shown by running the program
// (tests/process/assertion_log_test.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/AssertionLog.h"
#include "support/FileBytes.h"

using namespace dorvane;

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
        EXPECT_EQ(test::WrittenBy([&](std::FILE* err) {
                      LogAssertion(wxString::FromUTF8(c.file), c.line, wxString::FromUTF8(c.function),
                                   wxString::FromUTF8(c.condition), wxString::FromUTF8(c.message), err);
                  }),
                  c.expected);
    }
}
