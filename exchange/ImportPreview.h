#pragma once
// The import dialog's view of a file before it is imported: its first card
// as the import would read it, or the failure that stops it, and the guess
// of the delimiter it was written with.
#include <vector>

#include <wx/string.h>

#include "exchange/DvxFormat.h"

namespace dorvane {

class CardDatabase;

struct ImportPreview {
    bool ok = false;
    // The first card's attributes in file order, as read (none for a file
    // without a card).
    std::vector<CardAttribute> attributes;
    // Why the first card cannot be read, with its line.
    wxString error;
};

// Reads the first card with a check pass of its own (no question is put,
// nothing is written).
ImportPreview PreviewImportFile(const wxString& fileName, CardDatabase* database, bool delimited,
                                wxChar delimiter);

// Tries the delimiters tab, comma, space and semi-colon in turn, as the
// delimited format; the delimiter choice row (kDelimiterTab ..
// kDelimiterSemicolon) of the first that reads a first card, with that
// preview in preview, or -1 when none does (preview is then left as it was).
int DetectImportDelimiter(const wxString& fileName, CardDatabase* database, ImportPreview& preview);

}  // namespace dorvane
