/*
 * Checks the delimited reader and writer against tables of inputs and expected results. Each
 * reader case builds a TextSource from its text and a DelimitedReader on its byte and text streams
 * with one delimiter. It then compares the header names joined with bars, the cards as Describe
 * renders them, the error code and the final line number. Writer cases go through WrittenRows,
 * which adds the columns, ends the header and writes attributes card by card, and compare the
 * UTF-8 bytes. Later tests feed written bytes back to a reader and push fields past 65536
 * characters, header names past kLongestReadName and rows past kMostColumns.
 */
#include <gtest/gtest.h>

#include "exchange/DelimitedFormat.h"
#include "FormatFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Builds the string from the whole literal, N - 1 characters without its terminator, so U+0000
// characters inside it stay; building from the pointer alone would end at the first one.
template <size_t N>
wxString Z(const wchar_t (&text)[N]) {
    return wxString(text, N - 1);
}

// Joins the reader's column names with bars so one string compares the whole header; an empty
// header and a header of one empty name both give "", as the empty-input cases expect.
wxString HeaderOf(const DelimitedReader& reader) {
    wxString out;
    // The bar goes only between names: for the names A and B the loop yields "A", then "A|B".
    for (int i = 0; i < reader.GetColumnCount(); ++i) out += (i ? "|" : "") + reader.GetColumnName(i);
    return out;
}

// One table row: the input, the delimiter the reader is built with, and the expected header, cards
// and final line number.
struct ReaderCase {
    const char* what;
    wxUniChar delimiter;
    wxString input;
    wxString header;
    // Fields read as "Name=value@line" joined by "; ", and cards joined by " | ".
    wxString cards;
    int lastRow;  // GetLineNumber() once ReadCard has said false
};

}  // namespace

TEST(DelimitedReader, CutsRowsIntoFields) {
    // Worked examples: with backslash escapes, a\nb becomes a line feed, c\\nd keeps one backslash
    // before n, \r becomes CR while \x stays as is, and a trailing backslash stays; with a space
    // delimiter "x  y" gives x and an empty B, because the second space ends an empty field;
    // blanks around a field are dropped even inside quotes.
    const ReaderCase cases[] = {
        {"short and long rows", ',', "Front,Back\nx\nx,y,z\n", "Front|Back",
         "Front=x@2; Back=@2 | Front=x@3; Back=y@3", 3},
        {"quotes and doubled quotes", ',', "Front,Back\n\"a,\"\"b\"\"\",c\n\"q\"\"\",\"\"\n", "Front|Back",
         "Front=a,\"b\"@2; Back=c@2 | Front=q\"@3; Back=@3", 3},
        {"a character after the closing quote starts a field", ',', "A,B,C\n\"ab\"x,y\n", "A|B|C",
         "A=ab@2; B=x@2; C=y@2", 2},
        {"... also as the last character of the input", ',', "A,B\n\"ab\"x", "A|B", "A=ab@2; B=x@2", 2},
        {"quoted field over several lines counts one row", ',',
         "Front,Back\r\n\"line1\r\nline2\n\",b\r\nc,d\r\n", "Front|Back",
         "Front=line1\r\nline2@2; Back=b@2 | Front=c@3; Back=d@3", 4},
        {"backslash escapes", ',', "A,B,C,D\na\\nb,c\\\\nd,\\r\\x,end\\\n", "A|B|C|D",
         "A=a\nb@2; B=c\\nd@2; C=\r\\x@2; D=end\\@2", 2},
        {"blanks dropped, inside quotes too", ',', "A , B\n  a  ,\" b \" \n", "A|B", "A=a@2; B=b@2", 2},
        {"quote not first keeps its quotes", ',', "A,B\n a\"b\" ,c\n", "A|B", "A=a\"b\"@2; B=c@2", 2},
        {"empty rows skipped but counted", ',', "A,B\n\n\r\nx,y\n\n", "A|B", "A=x@4; B=y@4", 5},
        {"empty delimited fields make a row", ',', "A,B\n,\n", "A|B", "A=@2; B=@2", 2},
        {"last row without a line end", '\t', "A\tB\nx\ty", "A|B", "A=x@2; B=y@2", 2},
        {"unterminated quote runs to the end", ',', "A,B\n\"abc,d\nx", "A|B", "A=abc,d\nx@2; B=@2", 2},
        {"empty input", ',', "", "", "", 1},
        {"empty first line is a header of one empty name", ',', "\nx", "", "=x@2", 2},
        {"U+0000 and U+0004 are data", ',', Z(L"A,B\n\0,\x04x\0\n\0\n"), "A|B",
         Z(L"A=\0@2; B=\x04x\0@2 | A=\0@3; B=@3"), 3},
        {"tab: commas are data", '\t', "A\tB\na,b\t\"c\td\"\n", "A|B", "A=a,b@2; B=c\td@2", 2},
        {"space", ' ', "A B\nx  y\n", "A|B", "A=x@2; B=@2", 2},
        {"semicolon", ';', "A;B\n1;2,3\n", "A|B", "A=1@2; B=2,3@2", 2},
        {"LF CR is one line end", ',', "A\n\rx\n\r", "A", "A=x@2", 3},
        {"CR CR are two", ',', "A\r\rx\r", "A", "A=x@3", 3},
        {"non-BMP", ',', Z(L"\U0001F600,B\n\U00010000,\"\U0010FFFF,\"\n"), Z(L"\U0001F600|B"),
         Z(L"\U0001F600=\U00010000@2; B=\U0010FFFF,@2"), 2},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source and reader per case, so nothing read in one case carries into the next.
        TextSource source(c.input);
        DelimitedReader reader(&source.bytes, &source.text, c.delimiter);
        EXPECT_EQ(HeaderOf(reader), c.header);
        EXPECT_EQ(Describe(ReadAllCards(reader)), c.cards);
        // Every case expects error 0: short, long, blank and unterminated rows are all accepted
        // rather than reported.
        EXPECT_EQ(reader.GetError(), 0);
        EXPECT_EQ(reader.GetLineNumber(), c.lastRow);
    }
}

TEST(DelimitedReader, FieldTerminators) {
    // With a comma, the header a,"b"x splits into a, b and x, because a character after a closing
    // quote starts a new field.
    TextSource source(wxString("a,\"b\"x\r\n\"c"));
    DelimitedReader reader(&source.bytes, &source.text, ',');
    EXPECT_EQ(HeaderOf(reader), "a|b|x");
    TextSource again(wxString("a,\"b\"x\r\n\"c\""));
    // The quote here is not the field's first character, so it is kept as data, and no bar occurs
    // in the line.
    DelimitedReader fields(&again.bytes, &again.text, '|');  // the whole first line is one field
    EXPECT_EQ(HeaderOf(fields), "a,\"b\"x");
    wxString field;
    // ReadDelimitedField fills field and returns what ended it; the quoted "c" is followed by no
    // CR, so the end of input ends it and field holds c.
    EXPECT_EQ(fields.ReadDelimitedField('\r', field), wxUniChar::value_type(DelimitedReader::kEndOfInput));
    EXPECT_EQ(field, "c");
    // At the end of input a further call again returns kEndOfInput and leaves field empty.
    EXPECT_EQ(fields.ReadDelimitedField(DelimitedReader::kEndOfInput, field),
              wxUniChar::value_type(DelimitedReader::kEndOfInput));
    EXPECT_EQ(field, "");
}

namespace {

// Expects 0 from every AddColumn and WriteAttribute, ends each row with EndCard, and returns the
// UTF-8 bytes the sink received.
std::string WrittenRows(wxUniChar delimiter, const std::vector<wxString>& columns,
                        const std::vector<std::vector<std::pair<wxString, wxString>>>& rows) {
    TextSink sink(TextOutConvUtf8);
    DelimitedWriter writer(&sink.text, delimiter);
    for (const wxString& column : columns) EXPECT_EQ(writer.AddColumn(column), 0) << column;
    writer.EndHeader();
    for (const auto& row : rows) {
        for (const auto& [name, value] : row) EXPECT_EQ(writer.WriteAttribute(name, value), 0) << name;
        writer.EndCard();
    }
    return sink.Bytes();
}

}  // namespace

TEST(DelimitedWriter, QuotesAndEscapes) {
    struct Case { const char* what; wxUniChar delimiter; wxString value; std::string written; };
    // Line breaks become backslash escapes rather than quotes, and a value is quoted when its
    // written form holds the delimiter. With delimiter n, x\ny is written as x\ny with a backslash
    // before n, which contains n, so it is quoted. With a backslash delimiter, a\b doubles its
    // backslash and is quoted.
    const Case cases[] = {
        {"delimiter and quotes", ',', "a,\"b\"", "\"a,\"\"b\"\"\""},
        {"quote without delimiter", ',', "q\"", "\"q\"\"\""},
        {"neither", ',', "plain", "plain"},
        {"line break", ',', "x\ny", "x\\ny"},
        {"backslash n", ',', "a\\nb", "a\\\\nb"},
        {"carriage return", ',', "a\r\nb", "a\\r\\nb"},
        {"tab keeps commas bare", '\t', "a,b", "a,b"},
        {"tab in a tab file is quoted", '\t', "a\tb", "\"a\tb\""},
        {"a letter as delimiter meets its escape", 'n', "x\ny", "\"x\\ny\""},
        {"backslash as delimiter", '\\', "a\\b", "\"a\\\\b\""},
        {"empty", ',', "", ""},
        {"a letter as delimiter inside a plain value", 'a', "bad", "\"bad\""},
        {"plain text outside ASCII", ',', wxString::FromUTF8("\xC3\xA4\xF0\x9F\x98\x80"), "\xC3\xA4\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The delimiter's own UTF-8 bytes, so the expected header and row are built for any
        // delimiter character.
        const std::string delimiter = Utf8Bytes(wxString(c.delimiter));
        EXPECT_EQ(WrittenRows(c.delimiter, {"A", "B"}, {{{"A", c.value}, {"B", "z"}}}),
                  "A" + delimiter + "B\r\n" + c.written + delimiter + "z\r\n");
    }
}

TEST(DelimitedWriter, HeaderAndColumnRules) {
    TextSink sink(TextOutConvUtf8);
    DelimitedWriter writer(&sink.text, ',');
    EXPECT_EQ(writer.WriteAttribute("A", "x"), -1) << "no values before the header ends";
    EXPECT_EQ(writer.AddColumn("A"), 0);
    // A second column of the same name is refused.
    EXPECT_EQ(writer.AddColumn("A"), -1);
    EXPECT_EQ(writer.AddColumn("a"), 0) << "names compare with case";
    // A name holding the delimiter is accepted and quoted in the header row, as the expected bytes
    // show.
    EXPECT_EQ(writer.AddColumn("B,C"), 0);
    EXPECT_EQ(writer.FindColumn("a"), 1);
    // FindColumn compares with case, so b,c does not find B,C.
    EXPECT_EQ(writer.FindColumn("b,c"), -1);
    writer.EndHeader();
    // Once the header has ended, new columns and values for unknown columns are refused with -1.
    EXPECT_EQ(writer.AddColumn("D"), -1);
    EXPECT_EQ(writer.WriteAttribute("D", "x"), -1);
    EXPECT_EQ(writer.WriteAttribute("A", "first"), 0);
    // A second value for the same column within a card replaces the first, so the row holds
    // second.
    EXPECT_EQ(writer.WriteAttribute("A", "second"), 0);
    EXPECT_EQ(writer.WriteAttribute("B,C", "3"), 0);
    // Fields follow column order, with an empty field for a, which got no value.
    writer.EndCard();
    writer.EndCard();  // every value was emptied
    EXPECT_EQ(sink.Bytes(), "A,a,\"B,C\"\r\nsecond,,3\r\n,,\r\n");
}

TEST(DelimitedWriter, WrittenRowsReadBackAsWritten) {
    const std::vector<wxString> values = {"a,\"b\"", "x\ny", "a\\nb", "end\\", "\\", "\"", "  ", "a\r\nb\rc",
                                          Z(L"\0"), Z(L"\U0001F600\x04")};
    // The delimiters include letters, a backslash, r and a character outside ASCII, each of which
    // meets the writer's escapes or quotes.
    for (const wxUniChar delimiter : {wxUniChar(','), wxUniChar('\t'), wxUniChar(' '), wxUniChar(';'),
                                      wxUniChar('n'), wxUniChar('\\'), wxUniChar('r'), wxUniChar(0xFF1A)}) {
        SCOPED_TRACE(wxString(delimiter).ToStdString());
        std::vector<std::vector<std::pair<wxString, wxString>>> rows;
        for (const wxString& value : values) rows.push_back({{"A", value}, {"B", value + "!"}});
        // The bytes are decoded as UTF-8 to match the sink that WrittenRows uses.
        TextSource source(WrittenRows(delimiter, {"A", "B"}, rows), TextInConvUtf8);
        DelimitedReader reader(&source.bytes, &source.text, delimiter);
        ASSERT_EQ(reader.GetColumnCount(), 2);
        for (const wxString& value : values) {
            ASSERT_TRUE(reader.ReadCard()) << value;
            // Blanks at a field's ends do not survive; everything else does.
            EXPECT_EQ(reader.GetAttribute(0)->Value, value.Strip(wxString::both)) << value;
            EXPECT_EQ(reader.GetAttribute(1)->Value, (value + "!").Strip(wxString::both)) << value;
        }
        // Once the last value has been read, no further card remains; the header row is never
        // returned as a card.
        EXPECT_FALSE(reader.ReadCard());
    }
}

TEST(DelimitedReader, FieldsLongerThanTheStreamsBlocks) {
    // Runs of plain characters are taken in bulk; fields that cross the
    // stream's decoding blocks at every kind of character must come whole.
    std::vector<std::pair<wxString, wxString>> rows;
    // The lengths 65535 and 65536 straddle 2^16, and 70001 and 200003 also vary n / 3 and n % 7.
    for (const size_t n : {size_t(1), size_t(65535), size_t(65536), size_t(70001), size_t(200003)}) {
        wxString plain(wxUniChar('a'), n);
        plain += "\\end";
        // The comma and quotes force quoting, so the CR LF and the characters outside ASCII fall
        // inside a quoted field.
        wxString quoted = "x" + wxString(wxUniChar(0x1F600), n / 3) + ",\"q\"" + wxString(wxUniChar('b'), n % 7) +
                          "\r\n" + wxString(wxUniChar(0xE9), n / 2);
        rows.emplace_back(plain, quoted);
    }
    // The same rows are written in UTF-8 and UTF-16LE and read back with the matching input
    // converter.
    for (wxTextConv* const out : {TextOutConvUtf8, TextOutConvUtf16LE}) {
        TextSink sink(out);
        DelimitedWriter writer(&sink.text, ',');
        writer.AddColumn("A");
        writer.AddColumn("B");
        writer.EndHeader();
        for (const auto& [a, b] : rows) {
            writer.WriteAttribute("A", a);
            writer.WriteAttribute("B", b);
            writer.EndCard();
        }
        TextSource source(sink.Bytes(), out == TextOutConvUtf8 ? TextInConvUtf8 : TextInConvUtf16LE);
        DelimitedReader reader(&source.bytes, &source.text, ',');
        for (const auto& [a, b] : rows) {
            ASSERT_TRUE(reader.ReadCard());
            EXPECT_TRUE(reader.GetAttribute(0)->Value == a) << a.length();
            EXPECT_TRUE(reader.GetAttribute(1)->Value == b) << b.length();
        }
        EXPECT_FALSE(reader.ReadCard());
        // The same expected final line number in both encodings shows that line counting does not
        // depend on the code unit width.
        EXPECT_EQ(reader.GetLineNumber(), static_cast<int>(rows.size()) + 2);
    }
}

// A header field longer than any attribute name ends the reading there: a
// file without a delimiter and a line feed is not read through, and its one
// "column" keeps only the start of its name.
TEST(DelimitedReader, AHeaderFieldLongerThanAnyNameEndsTheReading) {
    // 8 MiB of x before the first tab makes the first header field far longer than
    // kLongestReadName.
    TextSource source(std::string(8 * 1024 * 1024, 'x') + "\ta\tb\n1\t2\t3\n", TextInConvAnsi);
    DelimitedReader reader(&source.bytes, &source.text, '\t');
    ASSERT_EQ(reader.GetColumnCount(), 1);
    // The kept name is the first kLongestReadName characters followed by a U+2026 character that
    // marks the cut.
    EXPECT_EQ(reader.GetColumnName(0), wxString(wxUniChar('x'), kLongestReadName) + wxUniChar(0x2026));
    EXPECT_FALSE(reader.ReadCard());
    // Under 1 MiB of the 8 MiB was consumed, so the reader stopped near the cut instead of
    // searching for the tab.
    EXPECT_LT(source.bytes.TellI(), 1024 * 1024);

    // Cut, a name padded with blanks is no name either: the cut shows.
    TextSource padded("Front" + std::string(2 * kLongestReadName, ' ') + "\tBack\na\tb\n", TextInConvAnsi);
    // The padding pushes the field past the limit before blanks could be dropped, so the name is
    // cut, shows the mark and ends reading.
    DelimitedReader refused(&padded.bytes, &padded.text, '\t');
    ASSERT_EQ(refused.GetColumnCount(), 1);
    EXPECT_EQ(refused.GetColumnName(0).Left(5), "Front");
    EXPECT_EQ(refused.GetColumnName(0).Last(), wxUniChar(0x2026));
    EXPECT_FALSE(refused.ReadCard());

    // A name of just that length still reads as it is.
    TextSource fits(std::string(kLongestReadName, 'y') + ",Back\na,b\n", TextInConvAnsi);
    // Exactly kLongestReadName characters is not cut, and the rows after the header still read.
    DelimitedReader whole(&fits.bytes, &fits.text, ',');
    ASSERT_EQ(whole.GetColumnCount(), 2);
    EXPECT_EQ(whole.GetColumnName(0), wxString(wxUniChar('y'), kLongestReadName));
    ASSERT_TRUE(whole.ReadCard());
    EXPECT_EQ(whole.GetAttribute(1)->Value, "b");
}

// Fields past the ones a reader keeps are read and dropped: a row of a
// million delimiters does not become a million texts, and the row's own
// fields and line count are as before.
TEST(DelimitedReader, FieldsPastTheKeptColumnsAreDropped) {
    const std::string manyTabs(1000000, '\t');
    TextSource source("A\tB" + manyTabs + "\n1\t2" + manyTabs + "x\n3\t4\n", TextInConvAnsi);
    DelimitedReader reader(&source.bytes, &source.text, '\t');
    // The header is capped at kMostColumns columns; the rest of its million tabs are read and
    // dropped.
    ASSERT_EQ(reader.GetColumnCount(), static_cast<int>(DelimitedReader::kMostColumns));
    EXPECT_EQ(reader.GetColumnName(1), "B");
    const std::vector<Card> cards = ReadAllCards(reader);
    ASSERT_EQ(cards.size(), 2u);
    // Only the first two fields of each card are compared; the others are the empty kept columns.
    EXPECT_EQ(Describe({Card(cards[0].begin(), cards[0].begin() + 2), Card(cards[1].begin(), cards[1].begin() + 2)}),
              "A=1@2; B=2@2 | A=3@3; B=4@3");
    EXPECT_EQ(cards[0].back().Value, "") << "the x lies past the kept columns";

    // With only A and B kept, the many tabs after 2 are dropped, and the row of two tabs still
    // reads as a card of two empty values.
    TextSource two("A\tB\n1\t2" + manyTabs + "\n\t\t\n", TextInConvAnsi);
    DelimitedReader narrow(&two.bytes, &two.text, '\t');
    EXPECT_EQ(Describe(ReadAllCards(narrow)), "A=1@2; B=2@2 | A=@3; B=@3");
}
