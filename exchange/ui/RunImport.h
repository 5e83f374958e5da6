#pragma once
// Runs one import on a worker thread behind the progress dialog and shows its
// outcome.
#include <set>

#include <wx/string.h>

class wxWindow;

namespace dorvane {

class CardDatabase;

// The import dialog passes itself, ask = true, its format and delimiter and
// its category-name set; the command line passes no parent, ask = false,
// delimited with a tab and no set. "Import Complete" is shown only with a
// parent; "Import Failed" always; nothing after a cancel. Returns the job's
// final status (ImportStatus).
int RunImport(wxWindow* parent, const wxString& fileName, CardDatabase* database, bool ask,
              bool delimited, wxChar delimiter, std::set<wxString>* categoryNames);

}  // namespace dorvane
