#pragma once
// Small pure functions over texts, shared by the dialogs, the text formats,
// the import and the export. Nothing here depends on the process locale.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

namespace dorvane {

// The whole text as a base-10 whole number within [min, max]: 0 and the value
// stored, or -1 with value untouched. Leading white space and a sign are
// allowed, trailing white space is not; an empty text is 0.
int ParseWholeNumber(const wxString& text, std::int32_t& value, std::int32_t min, std::int32_t max);

// The whole text as a decimal number within [min, largest float]: 0 and the
// value stored as a float, or -1 with value untouched. An empty text is 0.
int ParseFloatInRange(const wxString& text, float& value, double min);

// Without white space (blank, tab, LF, CR, FF, VT) at either end.
wxString Trimmed(const wxString& text);
// The same in place: the text keeps its room, nothing is copied elsewhere.
void TrimInPlace(wxString& text);
// True for an empty text and one of white space only.
bool IsBlankText(const wxString& text);

// A name read from a file (a category, an attribute) as a message quotes it: its
// start, at most kShownNameLength characters as shown, with an ellipsis
// (U+2026) after a cut, and every control character written visibly as an
// escape ("\t", "\n", "\r", "\x00" to "\x9F", "\u" and four hex digits
// for the invisible marks that break or reorder a line), so that no name
// can make a message as long as a file, cut it short or turn it around.
// A run of kShownNameRun shown characters with no place to break a line (a
// blank, or after a slash or a hyphen) is followed by a line feed, so that
// no box quoting it grows wider than the screen: a toolkit's box breaks its
// lines only at such places.
inline constexpr std::size_t kShownNameLength = 100;
inline constexpr std::size_t kShownNameRun = 50;
wxString ShownName(const wxString& name);

// A path that the user chose (a file to import or export to, the database's
// place) as a message quotes it: its last part, the file's name, always
// whole, for that is what the user looks for; its folders whole while the
// two stay within kShownNameLength shown characters, else their start and
// their end with an ellipsis between, cut at a slash where one falls within
// them. The folders get at least half of kShownNameLength whatever the
// name's length. Control characters are written out and long runs broken
// into lines as ShownName does.
wxString ShownPath(const wxString& path);

// The text broken into lines no wider than width, as widthOf measures them:
// at blanks where it can, inside a word wider than a line where it must (at
// least one character a line). Line feeds in the text stay breaks; a blank
// where a line is broken is dropped. For labels that must not reach past
// the screen's edge whatever they quote.
wxString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf);

// Index of the first character of text found in set; -1 when none is.
int FindFirstOf(const wxString& text, const wxString& set);

// Cut at every delimiter character, empty pieces kept; "" gives no piece.
std::vector<wxString> SplitString(const wxString& text, const wxString& delimiters);

// Whole numbers separated by ",": the first piece that is not one (an empty
// piece included) ends the list. A final "," adds no piece.
std::vector<int> ParseIntList(const wxString& text);

// "%04u-%02u-%02u %02u:%02u:%02uZ" in UTC. Parsing refuses years before
// 1970 and days that the month does not have. Formatting writes any year the
// time has (a time before 1970 too); an invalid time gives an empty text.
int ParseDateTime(const wxString& text, wxDateTime& time);
wxString FormatDateTime(const wxDateTime& time);
// The same into out, whose room is reused.
void FormatDateTimeTo(const wxDateTime& time, wxString& out);

// Interval units 0 (seconds) to 6 (years); any other number counts as 0.
float IntervalUnitSeconds(int unit);
const wxString& IntervalUnitNames(int unit);
// The largest unit of which the interval is strictly more than twice the
// size; value is the interval in that unit.
void ChooseIntervalUnit(float interval, float& value, int& unit);

}  // namespace dorvane
