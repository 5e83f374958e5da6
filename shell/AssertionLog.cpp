#include "shell/AssertionLog.h"

#include <cstdio>

#include <wx/debug.h>

namespace dorvane {

void LogToolkitAssertions() { wxSetAssertHandler(LogAssertion); }

void LogAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    std::fprintf(stderr, "Dorvane: toolkit assertion \"%s\" failed in %s (%s:%d): %s\n",
                 condition.utf8_str().data(), function.utf8_str().data(), file.utf8_str().data(), line,
                 message.utf8_str().data());
}

}  // namespace dorvane
