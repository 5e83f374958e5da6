/*
 * Table-driven checks of the text helpers: bounded number parsing, trimming, display quoting of
 * names and paths, wrapping, character search, splitting, integer lists, UTC date-time text and
 * interval units. Each test walks a constant case array and labels the failing case, with
 * SCOPED_TRACE or by streaming its name into the expectation. Parse tests seed the output with a
 * sentinel so a refused text is shown to leave it untouched. The date tests also check the
 * formatter against the toolkit's own UTC calendar and read each text back.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "store/TextHelpers.h"

using namespace dorvane;

namespace {

// SCOPED_TRACE takes std::string, so wide or non-ASCII text goes through UTF-8; building from the
// char pointer stops at the first NUL, so the case "12\0" is traced as "12".
std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// wxDateTime built from a wxLongLong counts milliseconds since the Unix epoch; Ms below reads the
// same count back, so the two are inverses.
wxDateTime FromMs(std::int64_t ms) { return wxDateTime(wxLongLong(ms)); }

std::int64_t Ms(const wxDateTime& time) { return time.GetValue().GetValue(); }

}  // namespace

// Both bounds are inclusive. kMin is one above INT32_MIN, so "-2147483648" fails against kMin but
// passes when INT32_MIN is the minimum. Empty text reads as 0 and is then checked against the
// range: accepted for kMin..kMax, refused for 1..10. Leading white space is skipped but trailing
// text, even one blank, fails.
TEST(ParseWholeNumber, WholeTextWithinInclusiveBounds) {
    constexpr std::int32_t kMin = -2147483647;
    constexpr std::int32_t kMax = 2147483647;
    const struct {
        wxString text;
        std::int32_t min, max;
        int result;
        std::int32_t value;
    } cases[] = {
        {"12", kMin, kMax, 0, 12},
        {"-12", kMin, kMax, 0, -12},
        {"+12", kMin, kMax, 0, 12},
        {"0012", kMin, kMax, 0, 12},
        {" 12", kMin, kMax, 0, 12},
        {"\t\n12", kMin, kMax, 0, 12},
        {"", kMin, kMax, 0, 0},
        {"-0", kMin, kMax, 0, 0},
        {"2147483647", kMin, kMax, 0, 2147483647},
        {"-2147483647", kMin, kMax, 0, -2147483647},
        {"-2147483648", INT32_MIN, kMax, 0, INT32_MIN},
        {"5", 5, 5, 0, 5},
        {"12 ", kMin, kMax, -1, 0},
        {"1.5", kMin, kMax, -1, 0},
        {"-2147483648", kMin, kMax, -1, 0},
        {"2147483648", INT32_MIN, INT32_MAX, -1, 0},
        {"3000000000", kMin, kMax, -1, 0},
        {"4294967295", kMin, kMax, -1, 0},
        {"4294967296", kMin, kMax, -1, 0},
        {"-4294967295", kMin, kMax, -1, 0},
        {"99999999999", kMin, kMax, -1, 0},
        {"99999999999999999999999", kMin, kMax, -1, 0},
        {"4", 5, 10, -1, 0},
        {"11", 5, 10, -1, 0},
        {"", 1, 10, -1, 0},
        {" ", kMin, kMax, -1, 0},
        {"+", kMin, kMax, -1, 0},
        {"-", kMin, kMax, -1, 0},
        {"12a", kMin, kMax, -1, 0},
        {"0x10", kMin, kMax, -1, 0},
        {"1e3", kMin, kMax, -1, 0},
        {wxString(L"12\0", 3), kMin, kMax, -1, 0},
        {wxString(L"\uFF11\uFF12"), kMin, kMax, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\"");
        // 777 is in no case's expected value, so finding it after a refusal shows the parser wrote
        // nothing.
        std::int32_t value = 777;
        EXPECT_EQ(ParseWholeNumber(c.text, value, c.min, c.max), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 777);
    }
}

// Only a minimum is passed; the upper limit is the largest float. "3.4028236e38" is just above
// FLT_MAX and fails, while "1e-50" underflows to 0 and is accepted. NaN and infinities fail even
// with a minimum of -1e300, and empty text reads as 0 so it fails against a minimum of 1.
TEST(ParseFloatInRange, WholeTextFromMinimumToLargestFloat) {
    const struct {
        wxString text;
        double min;
        int result;
        float value;
    } cases[] = {
        {"2.5", 0, 0, 2.5f},
        {" 2.5", 0, 0, 2.5f},
        {"", 0, 0, 0.0f},
        {"0", 0, 0, 0.0f},
        {"1e3", 0, 0, 1000.0f},
        {"0x1.8p3", 0, 0, 12.0f},
        {"3.4028234663852886e38", 0, 0, FLT_MAX},
        {"1e-50", 0, 0, 0.0f},
        {"-10", -10, 0, -10.0f},
        {"", -10, 0, 0.0f},
        {"0.75", 0.75, 0, 0.75f},
        {"-1", 0, -1, 0},
        {"2.5x", 0, -1, 0},
        {"2.5 ", 0, -1, 0},
        {"1e39", 0, -1, 0},
        {"3.4028236e38", 0, -1, 0},
        {"1e400", 0, -1, 0},
        {"nan", 0, -1, 0},
        {"-nan", -1e300, -1, 0},
        {"inf", 0, -1, 0},
        {"infinity", 0, -1, 0},
        {"-inf", -1e300, -1, 0},
        {"-1e39", -1e300, -1, 0},
        {"0.5", 1, -1, 0},
        {"", 1, -1, 0},
        {" ", 0, -1, 0},
        {".", 0, -1, 0},
        {"2,5", 0, -1, 0},
        {wxString(L"2.5\0", 4), 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\" min " + std::to_string(c.min));
        float value = 777.0f;
        EXPECT_EQ(ParseFloatInRange(c.text, value, c.min), c.result);
        EXPECT_EQ(value, c.result == 0 ? c.value : 777.0f);
    }
}

// Only ASCII white space is trimmed: the no-break space and ideographic space in the sixth case
// survive, and an emoji between blanks is kept whole.
TEST(Trimmed, RemovesAsciiWhiteSpaceAtBothEnds) {
    const struct {
        wxString text, expected;
    } cases[] = {
        {" a b \t\r\n\v\f", "a b"},
        {"\t\n\v\f\r x", "x"},
        {"abc", "abc"},
        {"", ""},
        {" \t ", ""},
        {wxString(L"\u00A0a\u3000"), wxString(L"\u00A0a\u3000")},
        {wxString(L" \U0001F600 "), wxString(L"\U0001F600")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\"");
        EXPECT_EQ(Trimmed(c.text), c.expected);
    }
}

// The quote holds 100 shown characters: "word " thirty times is 150 characters, and the 20 words
// kept make 100, ending at a blank so no line break is added; "/a-path" fourteen times plus "/a"
// also makes 100. Runs without a blank, slash or hyphen are broken into lines of kShownNameRun.
TEST(ShownName, QuotesTheStartOfANameWithControlCharactersWrittenOut) {
    const wxString ellipsis(wxUniChar(0x2026));
    const auto times = [](const wxString& piece, std::size_t count) {
        wxString out;
        for (std::size_t i = 0; i < count; ++i) out += piece;
        return out;
    };
    // In the last case, half + half.Left(kShownNameRun - 2) leaves two characters of room, and the
    // escape "\x01" shows as four, so it is dropped whole and only the ellipsis follows.
    const wxString half(wxUniChar('a'), kShownNameRun);
    const struct {
        const char* name;
        wxString text;
        wxString shown;
    } cases[] = {
        {"short", "Spanish", "Spanish"},
        {"empty", "", ""},
        // A run without a blank is broken into lines of kShownNameRun.
        {"just the length", half + half, half + "\n" + half},
        {"one more is cut", half + half + "b", half + "\n" + half + ellipsis},
        {"a long name", wxString(wxUniChar('a'), 1000000), half + "\n" + half + ellipsis},
        {"blanks break the run instead", times("word ", 30), times("word ", 20) + ellipsis},
        {"so do slashes and hyphens", times("/a-path", 20), times("/a-path", 14) + "/a" + ellipsis},
        {"tab, line feed, return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"NUL does not end it", wxString("a\0b", 3), "a\\x00b"},
        {"other C0, DEL and C1", wxString("\x01\x1B\x7F") + wxUniChar(0x85) + wxUniChar(0x9F), "\\x01\\x1B\\x7F\\x85\\x9F"},
        {"marks that reorder or break a line",
         wxString(wxUniChar(0x202E)) + "ab" + wxUniChar(0x2028) + wxUniChar(0x200F) + wxUniChar(0xFEFF),
         "\\u202Eab\\u2028\\u200F\\uFEFF"},
        {"letters beyond ASCII stay", wxString::FromUTF8("\xC3\xA9t\xC3\xA9 \xE6\xBC\xA2\xF0\x9F\x98\x80"),
         wxString::FromUTF8("\xC3\xA9t\xC3\xA9 \xE6\xBC\xA2\xF0\x9F\x98\x80")},
        // Escapes count as shown: fifty of them fill the quote.
        {"escapes count as they are shown", wxString(wxUniChar('\t'), kShownNameLength),
         times("\\t", kShownNameRun / 2) + "\n" + times("\\t", kShownNameRun / 2) + ellipsis},
        {"an escape that would not fit is left out", half + half.Left(kShownNameRun - 2) + "\x01",
         half + "\n" + half.Left(kShownNameRun - 2) + ellipsis},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.text), c.shown) << c.name;
    }
}

// A path the user chose keeps its file's name whole; only its folders are
// cut, at slashes where they can be.
TEST(ShownPath, KeepsTheFileNameWholeAndCutsOnlyTheFolders) {
    // deep is "/" plus twelve 8-character folders, 97 characters, so "abc" reaches 100 and fits
    // while "abcd" makes 101 and forces a cut. The cut drops whole folders in the middle, here
    // deck-06 and deck-07, and keeps the first and last folders and the name.
    const wxString ellipsis(wxUniChar(0x2026));
    const wxString run(wxUniChar('n'), kShownNameRun);
    // Twelve folders "deck-01/" to "deck-12/": 97 characters.
    wxString deep = "/";
    for (int i = 1; i <= 12; ++i) deep += wxString::Format("deck-%02d/", i);
    // Forty ESC characters show as forty four-character escapes, 160 characters with no slash to
    // cut at; eleven escapes, 44 characters, are kept before the ellipsis.
    const wxString esc(wxUniChar(0x1B), 40);
    wxString eleven;
    for (int i = 0; i < 11; ++i) eleven += "\\x1B";
    const struct {
        const char* name;
        wxString path;
        wxString shown;
    } cases[] = {
        {"short path unchanged", "/home/ann/cards.txt", "/home/ann/cards.txt"},
        {"empty", "", ""},
        {"bare name", "cards.txt", "cards.txt"},
        {"folders and name just within the length", deep + "abc", deep + "abc"},
        {"deep folders keep their start and end", deep + "abcd",
         "/deck-01/deck-02/deck-03/deck-04/deck-05/" + ellipsis + "/deck-08/deck-09/deck-10/deck-11/deck-12/abcd"},
        {"deep folders, a longer name", deep + "cards-for-the-spanish-lesson.txt",
         "/deck-01/deck-02/deck-03/deck-04/" + ellipsis +
             "/deck-09/deck-10/deck-11/deck-12/cards-for-the-spanish-lesson.txt"},
        // A run without a place to break still goes onto lines of its own.
        {"a very long name stays whole", "/home/ann/" + run + run + run + run + run + run,
         "/home/ann/" + run + "\n" + run + "\n" + run + "\n" + run + "\n" + run + "\n" + run},
        {"a very long name leaves the folders half the length", deep + run + run + run.Left(20),
         "/deck-01/deck-02/" + ellipsis + "/deck-10/deck-11/deck-12/" + run + "\n" + run + "\n" + run.Left(20)},
        {"a very long bare name stays whole", run + run + "x", run + "\n" + run + "\nx"},
        {"control characters in folders and name", "/tmp/a\tb/c\x01" "d\n.txt", "/tmp/a\\tb/c\\x01d\\n.txt"},
        // Escapes count as they are shown; folders without a slash to cut
        // at are cut inside.
        {"escaped folders cut inside", esc + "/n\x7F.txt", eleven + ellipsis + "/n\\x7F.txt"},
        {"marks that reorder a line, in the name", "/tmp/" + wxString(wxUniChar(0x202E)) + "txt.exe",
         "/tmp/\\u202Etxt.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownPath(c.path), c.shown) << c.name;
    }
}

// The width is measured by the function passed in, here one unit for each character. A width of 0
// still places one character on each line instead of looping or emitting empty lines.
TEST(WrapToWidth, BreaksAtBlanksAndInsideWordsWiderThanALine) {
    // One unit a character.
    const auto length = [](const wxString& text) { return static_cast<int>(text.length()); };
    const struct {
        const char* name;
        wxString text;
        int width;
        wxString wrapped;
    } cases[] = {
        {"fits", "a short line", 20, "a short line"},
        {"empty", "", 5, ""},
        {"breaks at the last blank that fits", "one two three four", 9, "one two\nthree\nfour"},
        {"a word wider than a line is cut", "see abcdefghij end", 4, "see\nabcd\nefgh\nij\nend"},
        {"line feeds stay", "ab\n\ncd ef", 5, "ab\n\ncd ef"},
        {"blanks inside a line stay", "a  b", 4, "a  b"},
        {"at least one character a line", "abc", 0, "a\nb\nc"},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapToWidth(c.text, c.width, length), c.wrapped) << c.name;
}

// The index counts the emoji before "y" as one character, as the expected 2 shows; an empty text
// or an empty set gives -1.
TEST(FindFirstOf, IndexOfTheFirstCharacterInTheSet) {
    const struct {
        wxString text, set;
        int index;
    } cases[] = {
        {"abc", "c", 2},
        {"a,b;c", ";,", 1},
        {"abc", "xyz", -1},
        {"", "a", -1},
        {"abc", "", -1},
        {wxString(L"x\U0001F600y"), "y", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\" in \"" + Utf8(c.set) + "\"");
        EXPECT_EQ(FindFirstOf(c.text, c.set), c.index);
    }
}

// Empty text gives no pieces, but a lone delimiter gives two empty ones. Each character of the
// delimiter set splits on its own, and an empty set leaves the text whole.
TEST(SplitString, KeepsEveryEmptyPiece) {
    using Pieces = std::vector<wxString>;
    const struct {
        wxString text, delimiters;
        Pieces pieces;
    } cases[] = {
        {"a", ",", {"a"}},
        {",", ",", {"", ""}},
        {"", ",", {}},
        {"a,b", ",", {"a", "b"}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {",a", ",", {"", "a"}},
        {"a;b,c", ";,", {"a", "b", "c"}},
        {"a\tb", "\t", {"a", "b"}},
        {"a b", "", {"a b"}},
        {"  ", " ", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\" by \"" + Utf8(c.delimiters) + "\"");
        EXPECT_EQ(SplitString(c.text, c.delimiters), c.pieces);
    }
}

// Pieces are read in order and reading stops at the first one that fails, keeping those before it:
// "40,,200" stops at the empty piece, and "40 ,200" gives nothing because "40 " has a trailing
// blank. A trailing comma only adds an empty last piece, so "40,200," keeps both numbers.
TEST(ParseIntList, StopsAtTheFirstPieceThatIsNoNumber) {
    const struct {
        wxString text;
        std::vector<int> values;
    } cases[] = {
        {"40,200,200", {40, 200, 200}},
        {"40,200", {40, 200}},
        {"40,,200", {40}},
        {"", {}},
        {"x", {}},
        {",40", {}},
        {"40,200,", {40, 200}},
        {" 40,-5,+7", {40, -5, 7}},
        {"40 ,200", {}},
        {"40,2x,200", {40}},
        {"40,99999999999,200", {40}},
        {"-2147483648,2147483647", {INT_MIN, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\"");
        EXPECT_EQ(ParseIntList(c.text), c.values);
    }
}

// The only accepted form is "YYYY-MM-DD HH:MM:SSZ" in UTC. "2038-01-19 03:14:08Z" is 2^31 seconds,
// one past the largest signed 32-bit count, and 9999-12-31 is the last accepted day.
TEST(ParseDateTime, ReadsUtcTimesOfTheFixedForm) {
    const struct {
        wxString text;
        std::int64_t seconds;
    } cases[] = {
        {"2005-10-11 08:30:00Z", 1129019400},
        {"1970-01-01 00:00:00Z", 0},
        {"9999-12-31 23:59:59Z", 253402300799},
        {"2000-02-29 12:00:00Z", 951825600},
        {"2038-01-19 03:14:08Z", 2147483648},
        {"2004-02-29 00:00:00Z", 1078012800},
        {"2005-12-31 23:59:59Z", 1136073599},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        wxDateTime time;
        ASSERT_EQ(ParseDateTime(c.text, time), 0);
        EXPECT_EQ(Ms(time), c.seconds * 1000);
    }
}

// Refused are times before the epoch, fields out of range or not zero-padded, another separator, a
// lowercase "z", surrounding blanks, and days the month lacks. 2000-02-29 is accepted above while
// 2100-02-29 is refused, because a century year is a leap year only when divisible by 400.
TEST(ParseDateTime, RefusesAnythingElseAndLeavesTheTime) {
    const wxString refused[] = {
        "1969-12-31 23:59:59Z",
        "2005-13-01 00:00:00Z",
        "2005-00-11 08:30:00Z",
        "2005-10-00 08:30:00Z",
        "2005-10-32 08:30:00Z",
        "2005-10-11 24:00:00Z",
        "2005-10-11 08:60:00Z",
        "2005-10-11 08:30:60Z",
        "2005-10-11 08:30:00",
        "2005-10-11T08:30:00Z",
        "2005-10-11 08:30:00Z ",
        "2005-10-11 08:30:00z",
        " 2005-10-11 08:30:00Z",
        "2005-1-11 08:30:00Z",
        "20051-10-11 08:30:00Z",
        "2005/10/11 08:30:00Z",
        "2005-10-11 8:30:00Z",
        "",
        "2005",
        // Days the month does not have.
        "2005-02-31 10:00:00Z",
        "2005-02-29 10:00:00Z",
        "2100-02-29 00:00:00Z",
        "2005-04-31 00:00:00Z",
        "2005-06-31 00:00:00Z",
        "2005-09-31 00:00:00Z",
        "2005-11-31 00:00:00Z",
    };
    for (const wxString& text : refused) {
        SCOPED_TRACE("\"" + Utf8(text) + "\"");
        // The time is seeded with 123000 ms so that each refusal can be shown to leave it
        // untouched.
        wxDateTime time = FromMs(123000);
        EXPECT_EQ(ParseDateTime(text, time), -1);
        EXPECT_EQ(Ms(time), 123000);
    }
}

// Milliseconds are floored to the second, not truncated toward zero: 1500 gives :01 and -1 gives
// 23:59:59 of the day before. Years past 9999 get a fifth digit, year 0 is "0000" and year -1 is
// "-001". An invalid wxDateTime formats as empty text.
TEST(FormatDateTime, WritesUtcFieldsOfAnyYear) {
    const struct {
        std::int64_t ms;
        wxString text;
    } cases[] = {
        {0, "1970-01-01 00:00:00Z"},
        {1500, "1970-01-01 00:00:01Z"},
        {-1000, "1969-12-31 23:59:59Z"},
        {-1, "1969-12-31 23:59:59Z"},
        {1129019400000, "2005-10-11 08:30:00Z"},
        {951825600000, "2000-02-29 12:00:00Z"},
        {253402300799000, "9999-12-31 23:59:59Z"},
        {253402300800000, "10000-01-01 00:00:00Z"},
        {-62135596800000, "0001-01-01 00:00:00Z"},
        {-62167219200000, "0000-01-01 00:00:00Z"},
        {-62167219201000, "-001-12-31 23:59:59Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(FormatDateTime(FromMs(c.ms)), c.text);
    }
    EXPECT_EQ(FormatDateTime(wxDateTime()), "");
}

TEST(FormatDateTime, AgreesWithTheToolkitCalendarAndReadsBack) {
    // A stride that is no whole number of days or hours visits every field.
    constexpr std::int64_t kLast = 253402300799;
    // 86400 * 37 + 3541 seconds is 37 days, 59 minutes and 1 second, so successive samples shift
    // the day, hour, minute and second. Up to kLast that gives about 79,000 samples, plus kLast
    // itself.
    constexpr std::int64_t kStride = 86400 * 37 + 3541;
    std::vector<std::int64_t> times;
    for (std::int64_t s = 0; s < kLast; s += kStride) times.push_back(s);
    times.push_back(kLast);
    for (std::int64_t s : times) {
        const wxDateTime time = FromMs(s * 1000);
        const wxString text = FormatDateTime(time);
        // tm.mon counts from zero, hence the + 1 when building the expected text.
        const wxDateTime::Tm tm = time.GetTm(wxDateTime::UTC);
        const wxString expected = wxString::Format("%04d-%02d-%02d %02d:%02d:%02dZ", tm.year, tm.mon + 1, tm.mday,
                                                   tm.hour, tm.min, tm.sec);
        // ASSERT rather than EXPECT stops at the first mismatch instead of reporting tens of
        // thousands of them.
        ASSERT_EQ(text, expected) << s;
        wxDateTime back;
        ASSERT_EQ(ParseDateTime(text, back), 0) << Utf8(text);
        ASSERT_EQ(Ms(back), s * 1000) << Utf8(text);
    }
}

// Units 0 to 6 run from seconds to years; a month is 2628000 seconds, a twelfth of a 365-day year.
// Any other unit number, including INT_MIN and INT_MAX, falls back to seconds and its name.
TEST(IntervalUnits, SecondsAndNamesWithUnknownUnitsAsSeconds) {
    const struct {
        int unit;
        float seconds;
        const char* name;
    } cases[] = {
        {0, 1, "seconds"},         {1, 60, "minutes"},      {2, 3600, "hours"},
        {3, 86400, "days"},        {4, 604800, "weeks"},    {5, 2628000, "months"},
        {6, 31536000, "years"},    {7, 1, "seconds"},       {-1, 1, "seconds"},
        {INT_MIN, 1, "seconds"},   {INT_MAX, 1, "seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(IntervalUnitSeconds(c.unit), c.seconds);
        EXPECT_EQ(IntervalUnitNames(c.unit), c.name);
    }
    // Made once: every call hands out the same text.
    EXPECT_EQ(&IntervalUnitNames(3), &IntervalUnitNames(3));
}

// The chosen unit is the largest whose double is strictly below the interval: 120 stays 120
// seconds because it only equals two minutes, and 121 becomes 121/60 minutes. Two weeks exactly
// stays 14 days, and negative intervals stay in seconds.
TEST(IntervalUnits, ChoosesTheLargestUnitStrictlyExceededTwice) {
    const struct {
        float interval;
        int unit;
        float value;
    } cases[] = {
        {5, 0, 5},
        {0, 0, 0},
        {120, 0, 120},
        {121, 1, 121.0f / 60},
        {7200, 1, 120},
        {7201, 2, 7201.0f / 3600},
        {86400 * 3, 3, 3},
        {604800 * 2, 3, 14},
        {604801 * 2, 4, 1209602.0f / 604800},
        {2628000 * 2, 4, 5256000.0f / 604800},
        {5256001, 5, 5256001.0f / 2628000},
        {63072000, 5, 63072000.0f / 2628000},
        {63072004, 6, 63072004.0f / 31536000},
        {3.4e38f, 6, 3.4e38f / 31536000},
        {-50, 0, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        // Both outputs are seeded with -1 so each case shows that both were written.
        float value = -1;
        int unit = -1;
        ChooseIntervalUnit(c.interval, value, unit);
        EXPECT_EQ(unit, c.unit);
        EXPECT_FLOAT_EQ(value, c.value);
    }
    float value = 0;
    int unit = -1;
    // NaN exceeds no unit, so the unit stays seconds and the NaN value passes through unchanged.
    ChooseIntervalUnit(std::nanf(""), value, unit);
    EXPECT_EQ(unit, 0);
    EXPECT_TRUE(std::isnan(value));
}
