#pragma once
// Line breaking of a card side for the card viewer: the text is cut at line
// feeds, and each piece is broken at white space so that every line fits a
// width, measured by whatever draws the text. Window-free, so that the rules
// can be checked against any width function.
#include <vector>

#include <wx/string.h>

namespace dorvane {

struct TextExtent {
    int Width = 0;
    int Height = 0;
};

// How wide text is as it will be drawn. The layout relies on Measure being
// monotone: a text is at least as wide as any part of it.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The exact extent of the text.
    virtual TextExtent Measure(const wxString& text) = 0;
    // A guess at the width of every prefix: widths[i] for the first i + 1
    // characters. Only a hint for where to measure; a wrong or short guess
    // costs time, never a different layout.
    virtual void EstimatePrefixWidths(const wxString& text, std::vector<int>& widths) = 0;
};

struct WrappedText {
    std::vector<wxString> Lines;
    std::vector<int> LineWidths;
    // The height of the last line measured; 0 without lines.
    int LineHeight = 0;
};

// Breaks a card side into lines of at most width pixels where white space
// allows. The text is trimmed, then cut at every "\n" (an empty piece gives
// no line). A piece that fits is one line. Otherwise a line ends at the last
// word break (white space after a non-blank) before the first trimmed prefix
// that is too wide; without such a break a long word is cut one character
// before that prefix (at least one character); when every trimmed prefix
// fits and only white space made the piece too wide, the trimmed piece is the
// line. The rest is trimmed and broken the same way.
//
// Most lines cost two measurements, however long the text: the prefix
// guesses pick the break and two exact measurements confirm it.
void WrapCardText(TextMeasure& measure, int width, const wxString& text, WrappedText& out);

struct LinePosition {
    int X = 0;
    int Y = 0;
};

// Where each line is drawn in an area: centred across it (a line wider than
// the area starts at its left edge), the block centred from top to bottom
// unless it is taller than the area, when it starts at the top.
std::vector<LinePosition> PlaceLines(const WrappedText& text, int left, int top, int width, int height);

// White space where a line may break (the C runtime's iswspace).
bool IsBreakSpace(wchar_t c);

}  // namespace dorvane
