/*
 * Small text routines with no locale: whole and float numbers are parsed through the scanners of
 * NumberText, and white space is trimmed or tested. Names and paths are quoted for messages, with
 * control and direction characters escaped, long quotes cut with an ellipsis, and long unbroken
 * runs given line feeds. Labels are wrapped to a pixel width, and lists are split or parsed. A
 * fixed UTC date form is parsed and written through day-count arithmetic. Interval units are
 * chosen and named. QuoteWriter is shared by ShownName and ShownPath; ShownCharacter decides both
 * how a character is written and how wide it counts.
 */
#include "store/TextHelpers.h"

#include <cstdio>

#include <algorithm>
#include <array>
#include <limits>

#include "store/NumberText.h"

namespace dorvane {
namespace {

// The largest finite float, held as a double; ParseFloatInRange uses it as both the upper and the
// negated lower bound.
constexpr double kLargestFloat = 3.4028234663852886e38;

bool IsTrimSpace(wchar_t c) { return IsRuntimeSpace(c); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back; exact for
// any year that fits.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at a year's end. Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306,
    // doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // 146097 is the number of days in a 400-year Gregorian cycle; subtracting 399 makes the
    // division round negative years down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day within the March-based year: (153 * month index + 2) / 5 sums the days of the months
    // before it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Shifted so that day 0 is the first of March of year 0, which is where DaysFromCivil counts
    // from.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days already passed in the era, so that a plain division by 365 gives the
    // year within the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 of the March-based year are January and February, so the next line adds one
    // to their year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

unsigned DaysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian leap rule; month must be 1 to 12, which ParseDateTime has checked before
    // calling.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Floor division, for times before 1970.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates toward zero; this rounds down instead. For example, FloorDiv(-1, 1000) is
    // -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

int ParseWholeNumber(const wxString& text, std::int32_t& value, std::int32_t min, std::int32_t max) {
    const std::wstring_view view = WideView(text);
    std::int64_t number = 0;
    // An empty text keeps number at 0, so it fails whenever 0 lies outside [min, max].
    if (!view.empty()) {
        const IntegerScan scan = ScanDecimalInteger(view);
        // Anything left after the digits, trailing white space included, fails the parse.
        if (!scan.ok || scan.end != view.size() || scan.overflow) return -1;
        number = scan.value;
    }
    // The 64-bit value is compared before narrowing, so a value beyond int32 fails here instead of
    // wrapping.
    if (number < min || number > max) return -1;
    value = static_cast<std::int32_t>(number);
    return 0;
}

int ParseFloatInRange(const wxString& text, float& value, double min) {
    const std::wstring_view view = WideView(text);
    double number = 0.0;
    if (!view.empty()) {
        const FloatScan scan = ScanFloat(view);
        if (!scan.ok || scan.end != view.size()) return -1;
        number = scan.value;
    }
    // NaN fails both comparisons. A value below the lowest float (possible
    // only with a minimum below it) has no float to become.
    if (!(number >= min && number <= kLargestFloat) || number < -kLargestFloat) return -1;
    value = static_cast<float>(number);
    return 0;
}

wxString Trimmed(const wxString& text) {
    const std::wstring_view view = WideView(text);
    std::size_t first = 0;
    std::size_t last = view.size();
    while (first < last && IsTrimSpace(view[first])) ++first;
    while (last > first && IsTrimSpace(view[last - 1])) --last;
    // Positions in the view are wxString positions, one wchar_t per character.
    return text.Mid(first, last - first);
}

void TrimInPlace(wxString& text) {
    const std::wstring_view view = WideView(text);
    std::size_t first = 0;
    std::size_t last = view.size();
    while (first < last && IsTrimSpace(view[first])) ++first;
    while (last > first && IsTrimSpace(view[last - 1])) --last;
    // The end is erased first so that first still indexes the same character; erasing the start
    // first would shift last.
    if (last < view.size()) text.erase(last);
    if (first > 0) text.erase(0, first);
}

bool IsBlankText(const wxString& text) {
    // An empty text runs no iteration and counts as blank.
    for (const wchar_t c : WideView(text))
        if (!IsTrimSpace(c)) return false;
    return true;
}

namespace {

// One character as a message shows it: itself, or an escape written into
// piece. The number of characters shown.
std::size_t ShownCharacter(std::uint32_t c, char (&piece)[8]) {
    static const char kHex[] = "0123456789ABCDEF";
    // Left-to-right and right-to-left marks, embeddings and overrides, and isolates, any of which
    // could reorder a message.
    const bool bidiMark = c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                          (c >= 0x2066 && c <= 0x2069);
    if (c == '\t' || c == '\n' || c == '\r') {
        piece[0] = '\\';
        piece[1] = c == '\t' ? 't' : c == '\n' ? 'n' : 'r';
        return 2;
    }
    // C0 and C1 controls, all below 0x100, so two hex digits suffice: U+0007 is written as the
    // four characters \x07.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        std::snprintf(piece, sizeof piece, "\\x%c%c", kHex[c >> 4], kHex[c & 0xF]);
        return 4;
    }
    if (bidiMark || c == 0x2028 || c == 0x2029 || c == 0xFEFF) {
        std::snprintf(piece, sizeof piece, "\\u%c%c%c%c", kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF],
                      kHex[(c >> 4) & 0xF], kHex[c & 0xF]);
        return 6;
    }
    // A character shown as itself; piece is left unwritten.
    return 1;
}

std::size_t ShownWidth(wchar_t c) {
    // Only the width is wanted; the escape written into piece is dropped.
    char piece[8];
    return ShownCharacter(static_cast<std::uint32_t>(c), piece);
}

std::size_t ShownWidth(std::wstring_view text) {
    std::size_t width = 0;
    for (const wchar_t c : text) width += ShownWidth(c);
    return width;
}

// Builds a quote character by character: escapes written out, and a line
// feed put in after kShownNameRun shown characters with no place to break.
class QuoteWriter {
public:
    void Add(wchar_t character) {
        const auto c = static_cast<std::uint32_t>(character);
        char piece[8];
        const std::size_t width = ShownCharacter(c, piece);
        // A line may break at a blank, and after a slash or a hyphen (a path).
        const bool breaks = c == ' ' || c == '/' || c == '-';
        // The line feed goes in before the character that would lengthen the run past the limit,
        // never before a blank. An escape counts its full width, so a run may reach a few
        // characters beyond kShownNameRun first.
        if (c != ' ' && mRun >= kShownNameRun) {
            mOut += '\n';
            mRun = 0;
        }
        if (width > 1) {
            mOut.append(piece, width);
        } else {
            mOut += wxUniChar(c);
        }
        // A blank, slash or hyphen is the last character before a place to break, so the run
        // starts again after it.
        mRun = breaks ? 0 : mRun + width;
    }
    void Add(std::wstring_view text) {
        for (const wchar_t c : text) Add(c);
    }
    // The ellipsis where a cut is, which starts no new line.
    void AddEllipsis() {
        mOut += wxUniChar(0x2026);
        // The ellipsis counts toward the run but is not a place to break.
        ++mRun;
    }
    void Reserve(std::size_t length) { mOut.reserve(length); }
    const wxString& Text() const { return mOut; }

private:
    wxString mOut;
    std::size_t mRun = 0;  // shown since the last place a line may break
};

}  // namespace

wxString ShownName(const wxString& name) {
    const std::wstring_view all = WideView(name);
    QuoteWriter out;
    // Room for the shown characters and the ellipsis; inserted line feeds can still make the text
    // grow.
    out.Reserve(kShownNameLength + 1);
    std::size_t taken = 0;
    std::size_t shown = 0;  // characters, not counting the line feeds put in
    for (; taken < all.size(); ++taken) {
        // Escapes count as they are shown: the quote stays short on screen.
        const std::size_t width = ShownWidth(all[taken]);
        if (shown + width > kShownNameLength) break;
        out.Add(all[taken]);
        shown += width;
    }
    // The ellipsis appears only when characters were left out.
    if (taken < all.size()) out.AddEllipsis();
    return out.Text();
}

wxString ShownPath(const wxString& path) {
    const std::wstring_view all = WideView(path);
    // Only '/' separates folders here.
    const std::size_t slash = all.rfind(L'/');
    const std::size_t nameStart = slash == std::wstring_view::npos ? 0 : slash + 1;
    const std::wstring_view folders = all.substr(0, nameStart);
    const std::wstring_view name = all.substr(nameStart);
    QuoteWriter out;
    // The name takes at most half the limit from the folders: a name 30 wide leaves room 70, while
    // a name 80 wide leaves room 50, and the whole can then exceed kShownNameLength.
    const std::size_t room = kShownNameLength - std::min(ShownWidth(name), kShownNameLength / 2);
    if (ShownWidth(folders) <= room) {
        out.Add(folders);
    } else {
        // The folders keep their start and their end, cut at a slash where
        // one falls within them, with the ellipsis between.
        const std::size_t headRoom = (room - 1) / 2;
        const std::size_t tailRoom = room - 1 - headRoom;
        std::size_t head = 0;
        // head ends as the count of leading characters that fit within headRoom.
        for (std::size_t width = 0; head < folders.size(); ++head) {
            width += ShownWidth(folders[head]);
            if (width > headRoom) break;
        }
        const std::size_t headSlash = folders.substr(0, head).rfind(L'/');
        // Pulled back to just after the last slash within the head, so the head ends at a folder;
        // with no slash it keeps its cut.
        if (headSlash != std::wstring_view::npos) head = headSlash + 1;
        std::size_t tail = folders.size();
        // tail moves back from the end while the characters it covers stay within tailRoom.
        for (std::size_t width = 0; tail > head; --tail) {
            width += ShownWidth(folders[tail - 1]);
            if (width > tailRoom) break;
        }
        // The folders end with a slash: the tail holds one.
        tail = folders.find(L'/', tail);
        // The head ends with a slash, and the tail starts at the next slash at or after the cut,
        // so the result has the form of a start of folders, the ellipsis, then a slash and the
        // last folders.
        out.Add(folders.substr(0, head));
        out.AddEllipsis();
        out.Add(folders.substr(tail));
    }
    out.Add(name);
    return out.Text();
}

wxString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf) {
    std::vector<wxString> lines;
    // Each line of the text is wrapped alone. An empty text yields no paragraphs and gives "",
    // while an empty line inside the text stays as an empty line.
    for (const wxString& paragraph : SplitString(text, "\n")) {
        wxString line;
        bool open = false;
        for (const wxString& word : SplitString(paragraph, " ")) {
            // The trial line is measured as a whole, not as a sum of its words.
            const wxString joined = open ? line + " " + word : word;
            if (widthOf(joined) <= width) {
                line = joined;
                open = true;
                continue;
            }
            // The finished line is kept and the blank that would have joined it to the word is
            // dropped.
            if (open) lines.push_back(line);
            // The word starts a line; one wider than a line is cut.
            wxString rest = word;
            // fit grows while one more character still fits and at least one character is left in
            // rest, so each cut line holds at least one character even when that one is wider than
            // width.
            while (rest.length() > 1 && widthOf(rest) > width) {
                std::size_t fit = 1;
                while (fit + 1 < rest.length() && widthOf(rest.Left(fit + 1)) <= width) ++fit;
                lines.push_back(rest.Left(fit));
                rest = rest.Mid(fit);
            }
            // The remainder of the word opens a new line that later words may join.
            line = rest;
            open = true;
        }
        // The paragraph's last line is kept even when empty.
        lines.push_back(line);
    }
    wxString out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\n";
        out += lines[i];
    }
    return out;
}

int FindFirstOf(const wxString& text, const wxString& set) {
    const std::wstring_view view = WideView(text);
    // The index counts wchar_t units of the text.
    const std::size_t index = view.find_first_of(WideView(set));
    return index == std::wstring_view::npos ? -1 : static_cast<int>(index);
}

std::vector<wxString> SplitString(const wxString& text, const wxString& delimiters) {
    std::vector<wxString> pieces;
    const std::wstring_view view = WideView(text);
    // An empty text gives no piece, while "," gives two empty pieces.
    if (view.empty()) return pieces;
    const std::wstring_view set = WideView(delimiters);
    std::size_t start = 0;
    for (;;) {
        // With no delimiters the whole text is one piece.
        const std::size_t cut = set.empty() ? std::wstring_view::npos : view.find_first_of(set, start);
        if (cut == std::wstring_view::npos) {
            pieces.emplace_back(text.Mid(start));
            return pieces;
        }
        pieces.emplace_back(text.Mid(start, cut - start));
        start = cut + 1;
    }
}

std::vector<int> ParseIntList(const wxString& text) {
    std::vector<int> values;
    const std::wstring_view view = WideView(text);
    if (view.empty()) return values;
    std::size_t start = 0;
    while (start < view.size()) {
        std::size_t cut = view.find(L',', start);
        if (cut == std::wstring_view::npos) cut = view.size();
        const std::wstring_view piece = view.substr(start, cut - start);
        const IntegerScan scan = ScanDecimalInteger(piece);
        // "1,2,x,3" gives 1 and 2; "1,,2" gives only 1, since the empty piece fails the scan.
        if (!scan.ok || scan.end != piece.size() || scan.overflow ||
            scan.value < std::numeric_limits<int>::min() || scan.value > std::numeric_limits<int>::max())
            break;
        values.push_back(static_cast<int>(scan.value));
        // A final "," ends the list without an empty piece after it.
        start = cut + 1;
    }
    return values;
}

int ParseDateTime(const wxString& text, wxDateTime& time) {
    struct Field {
        std::size_t width;
        std::int64_t min, max;
        wchar_t then;  // the separator after it; 0 for the end of the text
    };
    // Day is checked only against 31 here; the month's real length is checked after the loop. The
    // seconds field must be followed by 'Z'.
    static constexpr Field kFields[] = {
        {4, 1970, 9999, L'-'}, {2, 1, 12, L'-'}, {2, 1, 31, L' '},
        {2, 0, 23, L':'},      {2, 0, 59, L':'}, {2, 0, 59, L'Z'},
    };
    const std::wstring_view view = WideView(text);
    std::array<std::int64_t, 6> parts{};
    std::size_t pos = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Field& field = kFields[k];
        const IntegerScan scan = ScanDecimalInteger(view, pos);
        // Each field must span exactly its width, so a one-digit month is refused.
        if (!scan.ok || scan.overflow || scan.end != pos + field.width) return -1;
        if (scan.value < field.min || scan.value > field.max) return -1;
        pos = scan.end;
        if (pos >= view.size() || view[pos] != field.then) return -1;
        ++pos;
        parts[k] = scan.value;
    }
    // Nothing may follow the 'Z'.
    if (pos != view.size()) return -1;
    const unsigned month = static_cast<unsigned>(parts[1]);
    const unsigned day = static_cast<unsigned>(parts[2]);
    // Day 29 of month 2 passes only in leap years, and day 31 of a 30-day month fails.
    if (day > DaysInMonth(parts[0], month)) return -1;
    const std::int64_t seconds =
        DaysFromCivil(parts[0], month, day) * 86400 + parts[3] * 3600 + parts[4] * 60 + parts[5];
    // The seconds are converted to milliseconds since the epoch, which is what this wxDateTime
    // constructor takes.
    time = wxDateTime(wxLongLong(seconds * 1000));
    return 0;
}

wxString FormatDateTime(const wxDateTime& time) {
    wxString text;
    FormatDateTimeTo(time, text);
    return text;
}

void FormatDateTimeTo(const wxDateTime& time, wxString& out) {
    if (!time.IsValid()) {
        out.clear();
        return;
    }
    const std::int64_t ms = time.GetValue().GetValue();
    // Rounding down keeps inDay between 0 and 86399 before the epoch: -1 ms gives second -1, day
    // -1 and inDay 86399, so the time 23:59:59 on the day before.
    const std::int64_t seconds = FloorDiv(ms, 1000);
    const std::int64_t days = FloorDiv(seconds, 86400);
    const std::int64_t inDay = seconds - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // The export formats two of these per card: the digits of the usual
    // four-digit years are placed by hand, the rest goes through printf.
    if (year >= 0 && year <= 9999) {
        // Exactly 20 characters; no terminator is needed, since assign takes the count.
        wchar_t text[20];
        const auto put = [&text](std::size_t at, unsigned value, int width) {
            // Writes the digits from right to left into a fixed width, padding with zeros.
            for (int k = width - 1; k >= 0; --k, value /= 10) text[at + static_cast<std::size_t>(k)] = static_cast<wchar_t>(L'0' + value % 10);
        };
        put(0, static_cast<unsigned>(year), 4);
        text[4] = L'-';
        put(5, month, 2);
        text[7] = L'-';
        put(8, day, 2);
        text[10] = L' ';
        put(11, static_cast<unsigned>(inDay / 3600), 2);
        text[13] = L':';
        put(14, static_cast<unsigned>(inDay / 60 % 60), 2);
        text[16] = L':';
        put(17, static_cast<unsigned>(inDay % 60), 2);
        text[19] = L'Z';
        out.assign(text, 20);
        return;
    }
    char text[64];
    // For a negative or five-digit year, %04lld counts the sign in its width, so year -1 is
    // written "-001".
    const int length = std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02u:%02u:%02uZ",
                                     static_cast<long long>(year), month, day,
                                     static_cast<unsigned>(inDay / 3600),
                                     static_cast<unsigned>(inDay / 60 % 60), static_cast<unsigned>(inDay % 60));
    // The formatted text holds ASCII characters only.
    out = wxString::FromAscii(text, static_cast<size_t>(length));
}

float IntervalUnitSeconds(int unit) {
    // The last entry is a 365-day year and the one before it a twelfth of that.
    static constexpr float kSeconds[] = {1.0f, 60.0f, 3600.0f, 86400.0f, 604800.0f, 2628000.0f, 31536000.0f};
    return unit >= 0 && unit <= 6 ? kSeconds[unit] : kSeconds[0];
}

const wxString& IntervalUnitNames(int unit) {
    static const std::array<wxString, 7> kNames = {"seconds", "minutes", "hours", "days",
                                                   "weeks",   "months",  "years"};
    return unit >= 0 && unit <= 6 ? kNames[unit] : kNames[0];
}

void ChooseIntervalUnit(float interval, float& value, int& unit) {
    unit = 0;
    for (int u = 6; u >= 1; --u) {
        // "Strictly more than twice": 172800 seconds is exactly two days, so it is given as 48
        // hours. An interval of 120 seconds or less, zero and negatives included, stays in
        // seconds.
        if (interval > 2.0f * IntervalUnitSeconds(u)) {
            unit = u;
            break;
        }
    }
    value = interval / IntervalUnitSeconds(unit);
}

}  // namespace dorvane
