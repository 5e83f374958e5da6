#pragma once
// The command lines that open a URL in the user's browser, as argument
// vectors: nothing here goes through a shell, and the URL is always exactly
// one argument whatever it holds.
#include <vector>

#include <wx/string.h>

namespace dorvane {

using CommandLineWords = std::vector<wxString>;

// A "URL" that every browser would take for one of its options: one that
// begins with "-". It is never passed to a browser.
bool LooksLikeAnOption(const wxString& url);

// One browser command with the URL put in: the command is cut into words at
// blanks and tabs; every "%s" in a word becomes the URL and "%%" a "%"; when
// no word held "%s" the URL is added as the last word. An empty command
// gives no words.
CommandLineWords CommandWithUrl(const wxString& command, const wxString& url);

// The commands to try in order: each entry of browserVariable (the value of
// $BROWSER, entries separated by ":") that is not empty, else "xdg-open".
std::vector<CommandLineWords> BrowserCommands(const wxString& url, const wxString& browserVariable);

// Where a program of that name is run from: a name holding "/" as it
// stands, any other looked up in the folders of pathVariable. Empty when it
// is no executable file.
wxString FindExecutable(const wxString& program, const wxString& pathVariable);

// Starts program (a path) with the words after the first as its arguments,
// not waiting for it to end. True only when it really runs: a program that
// cannot be run (a script whose interpreter is missing) is false, as the
// toolkit's own way of starting programs cannot tell.
bool StartProgram(const wxString& program, const CommandLineWords& words);

}  // namespace dorvane
