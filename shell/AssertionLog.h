#pragma once
// What the program does with a toolkit assertion: the user cannot act on
// one, so instead of the toolkit's "An assertion failed!" dialog it is
// written to the standard error stream and the program goes on. The tests
// keep their own handler, which fails the test.
#include <cstdio>

#include <wx/string.h>

namespace dorvane {

// Makes the toolkit's handler one that logs to the standard error stream
// for the rest of the process.
void LogToolkitAssertions();

// Writes one line about the failed check on err.
void LogAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message, std::FILE* err);

}  // namespace dorvane
