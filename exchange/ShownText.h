#pragma once
// What the exchange dialogs put on screen of a text that may be as long as a
// file (a field whose quote never closes, a card of many megabytes): the
// toolkit lays a text control or a list cell out in time proportional to
// its whole text, so a preview shows only as much as a window can.
#include <cstddef>
#include <limits>

#include <wx/string.h>

namespace dorvane {

// More characters of one line than any window shows.
inline constexpr std::size_t kShownLineLength = 1000;

// The text with every line longer than kShownLineLength cut there and at
// most maxLines lines; each cut is marked with an ellipsis (U+2026). A text
// within both limits comes back unchanged.
wxString ClipForDisplay(const wxString& text, std::size_t maxLines = std::numeric_limits<std::size_t>::max());

}  // namespace dorvane
