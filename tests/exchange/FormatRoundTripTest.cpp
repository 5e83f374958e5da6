// Cards written in each format and encoding read back with the same texts.
#include <gtest/gtest.h>

#include <map>

#include "exchange/CardAttributes.h"
#include "FormatFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Builds a wxString whose length comes from the array size minus the terminator. This keeps
// embedded U+0000 characters instead of ending the string at the first one. For example, L"\0" has
// N = 2, which gives a one-character string holding a NUL.
template <size_t N>
wxString Z(const wchar_t (&text)[N]) {
    return wxString(text, N - 1);
}

// One card's three texts. Front and Back may hold a second part between kOpen and kClose; Notes is
// kept whole.
struct Sides {
    wxString Front, Back, Notes;
};

// The second-part markers as one-character strings, so they can be joined to text with +.
const wxString kOpen{wxUniChar(kSecondPartOpen)};
const wxString kClose{wxUniChar(kSecondPartClose)};

// Texts that a file must carry: delimiters, quotes, backslashes, line
// breaks, NUL and EOT, characters outside the BMP, separators and comment
// marks, and sides with a second part.
std::vector<Sides> TrickyCards() {
    return {
        {"What is it?", "This\nand that", "plain"},
        {"a,b;c\td|e f", "say \"hi\" \"\"", "C:\\dir\\new \\n \\r \\"},
        {"line1\r\nline2\rline3", "x\r\n\r\ny", "# not a comment\n#still not"},
        {Z(L"nul\0inside"), Z(L"eot\x04inside\x04"), Z(L"\0")},
        {Z(L"\U0001F600 smile \U00010000\U0010FFFF"), Z(L"\u00E4\u00DF\u20AC\uFF1A full-width"), "Front: x"},
        {"Paris\n" + kOpen + "capital of France" + kClose, "France\n" + kOpen + "two\nlines" + kClose, ""},
        {"a\n" + kOpen + "b" + kClose + "\n" + kOpen + "c" + kClose, "only\n" + kOpen + "" + kClose, "n"},
        {"\"quoted whole\"", "'single' and \"double\"", "a: b: c"},
    };
}

// A side as it comes back: an empty second part is dropped.
wxString AsSplitAndJoined(const wxString& side) {
    // The readers rebuild each side with JoinCardSideText, so the expected side goes through the
    // same split and join.
    wxString first, second;
    SplitCardSideText(side, first, second);
    return JoinCardSideText(first, second);
}

// How the DVX rows give a text back: every line break reads as LF.
wxString AsDvxReadsIt(const wxString& text) {
    // "\r\n" is replaced before a lone "\r", so CRLF becomes one LF rather than two. For example,
    // "x\r\n\r\ny" becomes "x\n\ny".
    wxString out = text;
    out.Replace("\r\n", "\n");
    out.Replace("\r", "\n");
    return out;
}

// Each side is split and written as two attributes, such as Front and Front2. Every WriteAttribute
// must return 0, and EndCard closes each card.
void WriteCards(CardAttributeWriter& writer, const std::vector<Sides>& cards) {
    for (const Sides& card : cards) {
        wxString front, front2, back, back2;
        SplitCardSideText(card.Front, front, front2);
        SplitCardSideText(card.Back, back, back2);
        EXPECT_EQ(writer.WriteAttribute(kAttrFront, front), 0);
        EXPECT_EQ(writer.WriteAttribute(kAttrFront2, front2), 0);
        EXPECT_EQ(writer.WriteAttribute(kAttrBack, back), 0);
        EXPECT_EQ(writer.WriteAttribute(kAttrBack2, back2), 0);
        EXPECT_EQ(writer.WriteAttribute(kAttrNotes, card.Notes), 0);
        writer.EndCard();
    }
}

std::vector<Sides> ReadCards(CardAttributeReader& reader) {
    std::vector<Sides> cards;
    while (reader.ReadCard()) {
        // Attributes are gathered by name, so their order in the file does not matter. One that is
        // missing reads as empty through the map's operator[].
        std::map<wxString, wxString> values;
        for (int i = 0; i < reader.GetAttributeCount(); ++i)
            values[reader.GetAttribute(i)->Name] = reader.GetAttribute(i)->Value;
        cards.push_back({JoinCardSideText(values[kAttrFront], values[kAttrFront2]),
                         JoinCardSideText(values[kAttrBack], values[kAttrBack2]), values[kAttrNotes]});
    }
    // GetError is checked after ReadCard returns false, so a read that stopped on an error does
    // not pass as the end of the file.
    EXPECT_EQ(reader.GetError(), 0);
    return cards;
}

struct Encoding {
    const char* name;
    int encoding;
    std::string bom;
};

// The byte-order mark each encoding must put at the start of the written bytes.
const Encoding kEncodings[] = {
    {"UTF-16LE", kEncodingUtf16LE, "\xFF\xFE"},
    {"UTF-16BE", kEncodingUtf16BE, "\xFE\xFF"},
    {"UTF-8", kEncodingUtf8, "\xEF\xBB\xBF"},
};

void ExpectSameCards(const std::vector<Sides>& read, const std::vector<Sides>& expected) {
    // ASSERT stops the test when the counts differ, so the loop never indexes past the shorter
    // vector.
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Front, expected[i].Front) << "card " << i;
        EXPECT_EQ(read[i].Back, expected[i].Back) << "card " << i;
        EXPECT_EQ(read[i].Notes, expected[i].Notes) << "card " << i;
    }
}

}  // namespace

TEST(FormatRoundTrip, DvxRowsInEveryEncoding) {
    const std::vector<Sides> cards = TrickyCards();
    std::vector<Sides> expected;
    for (const Sides& card : cards)
        expected.push_back({AsDvxReadsIt(AsSplitAndJoined(card.Front)), AsDvxReadsIt(AsSplitAndJoined(card.Back)),
                            AsDvxReadsIt(card.Notes)});
    for (const Encoding& e : kEncodings) {
        SCOPED_TRACE(e.name);
        TextSink sink(OutputConverterFor(e.encoding));
        // The mark is written first, so EncodingFromBom can recover the encoding from the bytes
        // alone. The reader then gets the converter for that encoding.
        WriteByteOrderMark(sink.text);
        DvxFormatWriter writer(&sink.text);
        WriteCards(writer, cards);
        const std::string bytes = sink.Bytes();
        ASSERT_EQ(bytes.substr(0, e.bom.size()), e.bom);

        wxMemoryInputStream file(bytes.data(), bytes.size());
        const int encoding = EncodingFromBom(file);
        ASSERT_EQ(encoding, e.encoding);
        dorvane::wxTextInputStream text(file, "\t", InputConverterFor(encoding));
        DvxFormatReader reader(&file, &text, false);
        ExpectSameCards(ReadCards(reader), expected);
    }
}

TEST(FormatRoundTrip, DelimitedRowsInEveryEncodingAndDelimiter) {
    const std::vector<Sides> cards = TrickyCards();
    std::vector<Sides> expected;
    for (const Sides& card : cards)
        expected.push_back({AsSplitAndJoined(card.Front), AsSplitAndJoined(card.Back), card.Notes});
    for (const Encoding& e : kEncodings) {
        // The delimiters include a space, the letter 'n', a backslash and U+1F600, which lies
        // outside the BMP. Most of them also occur inside the texts, so a field must not split
        // where its own text contains the delimiter.
        for (const wxUniChar delimiter : {wxUniChar('\t'), wxUniChar(','), wxUniChar(' '), wxUniChar(';'),
                                          wxUniChar('n'), wxUniChar('\\'), wxUniChar(0x1F600)}) {
            SCOPED_TRACE(std::string(e.name) + " " + Utf8Bytes(wxString(delimiter)));
            TextSink sink(OutputConverterFor(e.encoding));
            WriteByteOrderMark(sink.text);
            DelimitedWriter writer(&sink.text, delimiter);
            // The header names the five columns in this order, which is why the reader must report
            // five columns with Front2 at index 1.
            for (const char* column : {kAttrFront, kAttrFront2, kAttrBack, kAttrBack2, kAttrNotes})
                ASSERT_EQ(writer.AddColumn(column), 0);
            writer.EndHeader();
            WriteCards(writer, cards);
            const std::string bytes = sink.Bytes();
            ASSERT_EQ(bytes.substr(0, e.bom.size()), e.bom);

            wxMemoryInputStream file(bytes.data(), bytes.size());
            const int encoding = EncodingFromBom(file);
            ASSERT_EQ(encoding, e.encoding);
            dorvane::wxTextInputStream text(file, "\t", InputConverterFor(encoding));
            DelimitedReader reader(&file, &text, delimiter);
            ASSERT_EQ(reader.GetColumnCount(), 5);
            EXPECT_EQ(reader.GetColumnName(1), kAttrFront2);
            // The delimited format keeps every line break as it was.
            ExpectSameCards(ReadCards(reader), expected);
        }
    }
}
