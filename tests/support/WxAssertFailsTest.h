#pragma once
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace dorvane::test {

// A toolkit assertion anywhere during a test fails that test instead of
// popping up a dialog or being ignored.
inline void WxAssertFailsTest(const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}

inline void InstallWxAssertHandler() { wxSetAssertHandler(WxAssertFailsTest); }

}  // namespace dorvane::test
