#pragma once
// The program's command line: the options "import" and "browse" next to the
// parser's own help and verbose switches, which of them runs, and the exit
// status each outcome leaves.
#include <cstdio>

#include <wx/string.h>

class wxCmdLineParser;

namespace dorvane {

inline constexpr const char* kImportOption = "import";
inline constexpr const char* kBrowseOption = "browse";

// Adds the two options (long names only, each taking a text value) after
// whatever the parser holds already.
void AddProgramOptions(wxCmdLineParser& parser);

enum class StartAction { OpenWindow, Import, Browse };

// What a parsed command line asks for; "import" wins over "browse".
StartAction ChooseStartAction(const wxCmdLineParser& parser, wxString& value);

// For "browse", which shows no box: true when the URL is refused because a
// browser would take it for an option, after saying so on err in one line
// that quotes the URL's start with its control characters escaped.
bool RefuseBrowseUrl(const wxString& url, std::FILE* err);

// For a start that found no display to show a window on: says so on err in
// one line, naming display (the DISPLAY variable's value, null when unset)
// with its control characters escaped.
void TellNoDisplay(const char* display, std::FILE* err);

// Exit statuses: 0 for success, 1 for any failure.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// The import succeeds only when the database opened and the job ended done.
int ImportExitStatus(bool databaseOpened, int importStatus);
int BrowseExitStatus(bool launched);

// The status the program ends with when its start-up stopped on purpose
// (an option done, help shown, a rejected command line, another instance
// running); the toolkit itself only knows a failed start.
void SetStartExitStatus(int status);
// True, with status set, when a status was set.
bool GetStartExitStatus(int& status);

}  // namespace dorvane
