/*
 * Sends toolkit assertion failures to a text report: LogToolkitAssertions installs a handler that
 * passes every failed check to LogAssertion with stderr, which prints one line for it.
 */
#include "shell/AssertionLog.h"

#include <wx/debug.h>

namespace dorvane {

void LogToolkitAssertions() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) { LogAssertion(file, line, function, condition, message, stderr); });
}

void LogAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message, std::FILE* err) {
    // Each utf8_str() buffer is a temporary that lives until the end of the full expression, so
    // every pointer stays valid while fprintf runs.
    std::fprintf(err, "Dorvane: toolkit assertion \"%s\" failed in %s (%s:%d): %s\n",
                 condition.utf8_str().data(), function.utf8_str().data(), file.utf8_str().data(), line,
                 message.utf8_str().data());
}

}  // namespace dorvane
