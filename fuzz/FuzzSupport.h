#pragma once
// What the fuzz targets share: a check that ends the run when it fails, and
// the toolkit's failed assertions treated as faults like any other.
#include <cstdio>
#include <cstdlib>

#include <wx/debug.h>
#include <wx/string.h>

namespace dorvane::fuzz {

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

inline void AbortOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
    std::fprintf(stderr, "assertion %s failed in %s at %s:%d: %s\n", condition.utf8_string().c_str(),
                 function.utf8_string().c_str(), file.utf8_string().c_str(), line, message.utf8_string().c_str());
    std::abort();
}

// Call once the toolkit is set up.
inline void AbortOnToolkitAsserts() { wxSetAssertHandler(AbortOnAssert); }

}  // namespace dorvane::fuzz
