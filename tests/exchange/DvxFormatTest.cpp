/*
 * Checks a reader of cards written as rows of a name, a separator and a value, with blank lines
 * between cards and lines starting with # skipped, and the writer that produces such text. Reader
 * cases are read through DvxFormatReader and ReadAllCards and compared as Describe strings,
 * together with the error code and the final line number. The ignoreCase flag decides whether
 * names that differ only in case join or clash. Writer tests capture UTF-8 output through Written
 * and read some of it back. Later tests check that a long line without a separator, very large
 * cards, long values and a stop check end the reading properly.
 */
#include <gtest/gtest.h>

#include "exchange/DvxFormat.h"
#include "FormatFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// One table row; error is the expected GetError() code as a bare number, 1 where a row lacks a
// separator and 2 where a name repeats within a card.
struct ReaderCase {
    const char* what;
    wxString input;
    wxString cards;  // as Describe() puts them
    int error;
    int line;  // GetLineNumber() once ReadCard has said false
    // Passed to the reader's constructor; most rows leave it at false.
    bool ignoreCase = false;
};

// Stops at the first NUL, so it serves literals that need characters outside ASCII but no U+0000.
wxString W(const wchar_t* text) { return wxString(text); }
// The whole literal, NULs included.
template <size_t N>
wxString Z(const wchar_t (&text)[N]) {
    return wxString(text, N - 1);
}

}  // namespace

TEST(DvxReader, ReadsRowsIntoCards) {
    const ReaderCase cases[] = {
        {"continuation rows join with LF", "front: a\nfront: b\n", "front=a\nb@1", 0, 3},
        {"a name repeated later in the card", "front: a\nback: x\nfront: b\n", "", 2, 3},
        {"names differ by case", "Front: a\nfront: b", "Front=a@1; front=b@2", 0, 3},
        {"same name, other case, when ignoring case joins", "Front: a\nfront: b", "Front=a\nb@1", 0, 3, true},
        {"repeat in other case when ignoring case", "Front: a\nback: x\nFRONT: b", "", 2, 3, true},
        {"empty continuation row in the middle", "Notes: x\nNotes:\nNotes: y", "Notes=x\n\ny@1", 0, 4},
        {"empty first continuation row", "Notes:\nNotes: y", "Notes=y@1", 0, 3},
        {"empty last continuation row", "Notes: y\nNotes:   \n", "Notes=y@1", 0, 3},
        {"value keeps later colons", "Front:Paris: France", "Front=Paris: France@1", 0, 2},
        {"full-width colon separates", W(L"Front\uFF1AParis: France"), "Front=Paris: France@1", 0, 2},
        {"first separator of either kind wins", W(L"Fr:ont\uFF1Ax"), W(L"Fr=ont\uFF1Ax@1"), 0, 2},
        {"blank before # is no comment", "   # note", "", 1, 1},
        {"blank before # makes an attribute", "   # note: x", "# note=x@1", 0, 2},
        {"# first is a comment", "#Front: x\nBack: y", "Back=y@2", 0, 3},
        {"comment between continuation rows", "Notes: a\n# c\nNotes: b", "Notes=a\nb@1", 0, 4},
        {"white space around names and values", "  Front \t:  a b  \n\tBack:b", "Front=a b@1; Back=b@2", 0, 3},
        {"blank line ends a card", "a: 1\n   \t\nb: 2", "a=1@1 | b=2@3", 0, 4},
        {"run of empty lines gives empty cards", "a: 1\n\n\n\nb: 2\n", "a=1@1 |  |  | b=2@5", 0, 6},
        {"empty lines before the first card", "\n\na: 1", " |  | a=1@3", 0, 4},
        {"only comments", "# one\n#two\n", "", 0, 3},
        {"empty input", "", "", 0, 1},
        {"line without separator", "a: 1\n\nb: 2\nbad row\nc: 3", "a=1@1", 1, 4},
        {"line without separator first", "bad", "", 1, 1},
        {"CR LF and lone CR end lines", "a: 1\r\nb: 2\rc: 3\r\n\r\nd: 4", "a=1@1; b=2@2; c=3@3 | d=4@5", 0, 6},
        {"U+0000 and U+0004 are data", Z(L"a: x\0y\x04z\nb: \0\n\nc: 1"), Z(L"a=x\0y\x04z@1; b=\0@2 | c=1@4"), 0, 5},
        {"empty name", ": v", "=v@1", 0, 2},
        {"non-BMP characters", W(L"\U0001F600: \U00010000x\U0010FFFF"), W(L"\U0001F600=\U00010000x\U0010FFFF@1"), 0, 2},
        // No name comes near kLongestReadName characters: a row without a
        // separator by then is refused there.
        {"separator just within the name limit", wxString(wxUniChar('n'), kLongestReadName - 1) + ": v",
         wxString(wxUniChar('n'), kLongestReadName - 1) + "=v@1", 0, 2},
        {"no separator within the name limit", wxString(wxUniChar('n'), kLongestReadName) + ": v", "", 1, 1},
        {"a long value after the separator", "Front: " + wxString(wxUniChar('v'), 5000),
         "Front=" + wxString(wxUniChar('v'), 5000) + "@1", 0, 2},
        {"a long comment", "#" + wxString(wxUniChar('c'), 5000) + "\nFront: a", "Front=a@2", 0, 3},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextSource source(c.input);
        DvxFormatReader reader(&source.bytes, &source.text, c.ignoreCase);
        const std::vector<Card> cards = ReadAllCards(reader);
        EXPECT_EQ(Describe(cards), c.cards);
        EXPECT_EQ(reader.GetError(), c.error);
        EXPECT_EQ(reader.GetLineNumber(), c.line);
    }
}

// A binary file, or UTF-16 without its mark, is one line as long as the
// file: the reader refuses it without reading it through.
TEST(DvxReader, AFileOfOneLineWithoutSeparatorIsNotReadToItsEnd) {
    TextSource source(std::string(8 * 1024 * 1024, 'x'), TextInConvAnsi);
    DvxFormatReader reader(&source.bytes, &source.text, false);
    EXPECT_FALSE(reader.ReadCard());
    EXPECT_EQ(reader.GetError(), kReaderMissingSeparator);
    EXPECT_EQ(reader.GetLineNumber(), 1);
    EXPECT_LT(source.bytes.TellI(), 1024 * 1024);
}

TEST(DvxReader, LastCardWithoutEmptyLineThenEndWithoutError) {
    TextSource source(wxString("Front: a\nBack: b"));
    DvxFormatReader reader(&source.bytes, &source.text, false);
    ASSERT_TRUE(reader.ReadCard());
    ASSERT_EQ(reader.GetAttributeCount(), 2);
    EXPECT_EQ(reader.GetAttribute(1)->Value, "b");
    // Indices past either end give nullptr.
    EXPECT_EQ(reader.GetAttribute(2), nullptr);
    EXPECT_EQ(reader.GetAttribute(-1), nullptr);
    EXPECT_FALSE(reader.ReadCard());
    EXPECT_EQ(reader.GetError(), 0);
    // After the clean end the attribute count is 0, and further calls keep returning false.
    EXPECT_EQ(reader.GetAttributeCount(), 0);
    EXPECT_FALSE(reader.ReadCard());
}

TEST(DvxReader, FindAttributeFollowsTheCaseRule) {
    for (const bool ignoreCase : {false, true}) {
        TextSource source(wxString("Front: a\nBack: b\n"));
        DvxFormatReader reader(&source.bytes, &source.text, ignoreCase);
        ASSERT_TRUE(reader.ReadCard());
        ASSERT_NE(reader.FindAttribute("Back"), nullptr);
        EXPECT_EQ(reader.FindAttribute("Back")->Value, "b");
        // A name in another case is found only when the reader ignores case.
        EXPECT_EQ(reader.FindAttribute("back") != nullptr, ignoreCase);
        EXPECT_EQ(reader.FindAttribute("Notes"), nullptr);
    }
}

TEST(DvxReader, ErrorStaysAndLineNumbersRunOnAcrossCards) {
    TextSource source(wxString("# head\nFront: a\n\nFront: b\nBack: c\nFront: d\n"));
    DvxFormatReader reader(&source.bytes, &source.text, false);
    ASSERT_TRUE(reader.ReadCard());
    EXPECT_EQ(reader.GetAttribute(0)->LineNumber, 2);
    EXPECT_EQ(reader.GetLineNumber(), 4);
    EXPECT_FALSE(reader.ReadCard());
    EXPECT_EQ(reader.GetError(), kReaderRepeatedAttribute);
    EXPECT_EQ(reader.GetLineNumber(), 6);
}

namespace {

// What the writer puts out, as text (UTF-8 stream, CR LF line ends).
std::string Written(void (*write)(DvxFormatWriter&)) {
    TextSink sink(TextOutConvUtf8);
    DvxFormatWriter writer(&sink.text);
    write(writer);
    return sink.Bytes();
}

}  // namespace

TEST(DvxWriter, WritesOneRowPerLineAndAnEmptyLinePerCard) {
    // A value with a line feed becomes one row per line under the same name, and EndCard adds the
    // blank line.
    EXPECT_EQ(Written([](DvxFormatWriter& w) {
                  EXPECT_EQ(w.WriteAttribute("Front", "What is it?"), 0);
                  EXPECT_EQ(w.WriteAttribute("Back", "This\nand that"), 0);
                  w.EndCard();
              }),
              "Front: What is it?\r\nBack: This\r\nBack: and that\r\n\r\n");
    // Without EndCard no blank line follows, and a trailing LF leaves an empty continuation row.
    EXPECT_EQ(Written([](DvxFormatWriter& w) { EXPECT_EQ(w.WriteAttribute("Notes", "a\n"), 0); }),
              "Notes: a\r\nNotes: \r\n");
    EXPECT_EQ(Written([](DvxFormatWriter& w) {
                  // An empty value writes no row, so the card is only its closing blank line.
                  EXPECT_EQ(w.WriteAttribute("Notes", ""), 0);
                  w.EndCard();
              }),
              "\r\n");
}

TEST(DvxWriter, CarriageReturnsInAValueEndRowsLikeLineFeeds) {
    // CR LF counts as one break but LF CR as two, which gives the empty row between c and d.
    EXPECT_EQ(Written([](DvxFormatWriter& w) { w.WriteAttribute("Back", "a\rb\r\nc\n\rd"); }),
              "Back: a\r\nBack: b\r\nBack: c\r\nBack: \r\nBack: d\r\n");
    // Read back, such a value stays one card with LF between its lines.
    TextSink sink(TextOutConvUtf8);
    DvxFormatWriter writer(&sink.text);
    writer.WriteAttribute("Front", "x");
    writer.WriteAttribute("Back", "a\rb\r\nc\r");
    writer.WriteAttribute("Notes", "n");
    writer.EndCard();
    writer.WriteAttribute("Front", "y");
    writer.EndCard();
    TextSource source(sink.Bytes(), TextInConvUtf8);
    DvxFormatReader reader(&source.bytes, &source.text, false);
    const std::vector<Card> cards = ReadAllCards(reader);
    EXPECT_EQ(reader.GetError(), 0);
    EXPECT_EQ(Describe(cards), "Front=x@1; Back=a\nb\nc@2; Notes=n@6 | Front=y@8");
}

TEST(DvxWriter, RefusesNamesThatWouldNotReadBack) {
    for (const wxString& name : {wxString("#Front"), wxString("Fr:ont"), W(L"Fr\uFF1Aont"), wxString("a\nb"),
                                 wxString("a\rb")}) {
        TextSink sink(TextOutConvUtf8);
        DvxFormatWriter writer(&sink.text);
        // Names starting with # or holding either separator or a line break are refused with -1,
        // and nothing is written.
        EXPECT_EQ(writer.WriteAttribute(name, "x"), -1) << name;
        EXPECT_EQ(sink.Bytes(), "") << name;
    }
    EXPECT_EQ(Written([](DvxFormatWriter& w) { EXPECT_EQ(w.WriteAttribute("Fr#ont", "x"), 0); }), "Fr#ont: x\r\n");
}

namespace {

// One card of count attributes named n0, n1, ...; then the row extra.
wxString ManyAttributes(int count, const wxString& extra) {
    wxString text;
    // Row i sits on line i + 1, so a card's last attribute has a LineNumber equal to the count.
    for (int i = 0; i < count; ++i) text += wxString::Format("n%d: %d\n", i, i);
    return text + extra;
}

}  // namespace

// Cards of very many attributes are read in time proportional to their
// rows, with the same refusals as small ones.
TEST(DvxReader, CardsOfManyAttributesKeepTheRepeatedNameRule) {
    constexpr int kCount = 3000;
    struct Case {
        const char* what;
        wxString input;
        bool ignoreCase;
        int error;
        int line;
        int attributes;  // of the first card, when it is read
    };
    // A repeat errs on its own row, kCount + 1. The last case errs at kCount + 4: blank line
    // kCount + 1, then n1, n2 and n1 again within the new card.
    const Case cases[] = {
        {"all different", ManyAttributes(kCount, "\nn0: next card\n"), false, 0, kCount + 3, kCount},
        {"first name again at the end", ManyAttributes(kCount, "n0: again\n"), false, 2, kCount + 1, 0},
        {"a middle name again", ManyAttributes(kCount, "n1500: again\n"), false, 2, kCount + 1, 0},
        {"other case is another name", ManyAttributes(kCount, "N7: x\n"), false, 0, kCount + 2, kCount + 1},
        {"other case when ignoring case", ManyAttributes(kCount, "N7: x\n"), true, 2, kCount + 1, 0},
        // The names of a large card are forgotten with it.
        {"large card then a small one", ManyAttributes(kCount, "\nn1: a\nn2: b\nn1: c\n"), false, 2, kCount + 4, kCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSource source(c.input);
        DvxFormatReader reader(&source.bytes, &source.text, c.ignoreCase);
        const std::vector<Card> cards = ReadAllCards(reader);
        EXPECT_EQ(reader.GetError(), c.error);
        EXPECT_EQ(reader.GetLineNumber(), c.line);
        if (c.attributes > 0) {
            ASSERT_FALSE(cards.empty());
            EXPECT_EQ(cards[0].size(), static_cast<size_t>(c.attributes));
            EXPECT_EQ(cards[0].back().LineNumber, c.attributes);
        } else {
            EXPECT_TRUE(cards.empty());
        }
    }
}

// A value line long enough to be handed over whole, and a long value of many
// rows, read as they stand, with the line's room reused afterwards.
TEST(DvxReader, LongValuesAreReadWhole) {
    // The Front card's lines: Front on 1, the 2000 Back rows on 2 to 2001, Notes on 2002 and the
    // blank line on 2003, so the next Front is on 2004. The blanks around the long value are
    // dropped.
    const wxString longLine(L'x', 300000);
    wxString rows;
    wxString joined;
    for (int i = 0; i < 2000; ++i) {
        rows += "Back: " + wxString(L'y', 500) + wxString::Format("%d\n", i);
        joined += (i ? "\n" : "") + wxString(L'y', 500) + wxString::Format("%d", i);
    }
    TextSource source("Front:   " + longLine + "  \n" + rows + "Notes: short\n\nFront: next\n");
    DvxFormatReader reader(&source.bytes, &source.text, false);
    ASSERT_TRUE(reader.ReadCard());
    ASSERT_EQ(reader.GetAttributeCount(), 3);
    EXPECT_TRUE(reader.GetAttribute(0)->Value == longLine);
    EXPECT_TRUE(reader.GetAttribute(1)->Value == joined);
    EXPECT_EQ(reader.GetAttribute(2)->Value, "short");
    ASSERT_TRUE(reader.ReadCard());
    EXPECT_EQ(reader.GetAttribute(0)->Value, "next");
    EXPECT_EQ(reader.GetAttribute(0)->LineNumber, 2004);
}

// Reading stops within a card once the stop check says so (the row cut off
// there may read as faulty; the import asks for the stop before it looks).
TEST(DvxReader, StopCheckEndsTheReadingWithinALongCard) {
    constexpr int kRows = 40000;  // several blocks of the stream
    TextSource source(ManyAttributes(kRows, ""));
    int asked = 0;
    // The callback says stop from its third call on.
    source.text.SetStopCheck([&] { return ++asked > 2; });
    DvxFormatReader reader(&source.bytes, &source.text, false);
    ReadAllCards(reader);
    EXPECT_TRUE(source.text.IsStopped());
    EXPECT_TRUE(source.text.IsOk());
    // Exactly three calls, so no check follows the one that said stop, and the line number stays
    // within the card.
    EXPECT_EQ(asked, 3);
    EXPECT_GT(reader.GetLineNumber(), 1);
    EXPECT_LT(reader.GetLineNumber(), kRows);
}
