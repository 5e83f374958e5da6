#pragma once
// Reads a card file (DVX rows or delimited columns) card by card and checks
// or imports it: a check pass that writes nothing and stops at the file's
// first fault, then an import pass that creates categories and inserts or
// updates cards. Outcome, counters and questions go through the ImportJob.
#include <set>
#include <vector>

#include <wx/string.h>

#include "exchange/DvxFormat.h"
#include "exchange/ImportJob.h"

namespace dorvane {

class CardDatabase;

// One pass over the file. checkOnly: write nothing, put the new-category
// questions (when ask). names (import pass only) receives the category name
// of every card. preview: stop after the first card and hand back its
// attributes as read. 0 when the pass reached the end of the file (or filled
// the preview), -1 on a failure or a cancel, which the job tells apart.
int ImportCardFile(const wxString& fileName, CardDatabase* database, ImportJob* job, bool checkOnly,
                   bool ask, bool delimited, wxChar delimiter, std::set<wxString>* names,
                   std::vector<CardAttribute>* preview);

// The check pass, then (when it went through and nobody cancelled) the
// import pass. 0 when both reached the end of the file, else -1.
int CheckAndImportCardFile(const wxString& fileName, CardDatabase* database, ImportJob* job,
                           bool ask, bool delimited, wxChar delimiter, std::set<wxString>* names);

// The first card of a file as the import would read it, for the import
// dialog's preview; a check pass without questions that stops after it.
int PreviewFirstCard(const wxString& fileName, CardDatabase* database, ImportJob* job,
                     bool delimited, wxChar delimiter, std::vector<CardAttribute>* attributes);

}  // namespace dorvane
