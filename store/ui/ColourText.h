#pragma once
// The text form of a colour in the settings: "R%03iG%03iB%03i".
#include <wx/colour.h>
#include <wx/string.h>

namespace dorvane {

// "R", three characters that read as 0..255, "G", three more, "B", three
// more, then the end: 0 and colour set; otherwise -1 and colour untouched.
int ParseColour(const wxString& text, wxColour& colour);

// Three digits per component with leading zeros; an invalid colour gives an
// empty text, which ParseColour refuses.
wxString FormatColour(const wxColour& colour);

}  // namespace dorvane
