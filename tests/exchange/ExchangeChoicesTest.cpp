/*
 * Checks the mappings behind the exchange choice lists: delimiter rows to characters, the check of
 * a typed delimiter and its messages, and encoding rows to file encodings, along with the labels
 * of each list.
 */
#include <gtest/gtest.h>

#include "exchange/ExchangeChoices.h"

namespace dorvane {
namespace {

TEST(ExchangeChoices, DelimiterRowsStandForTheirCharacters) {
    // Rows outside the list fall back to tab; for other, the first typed character is used, and an
    // empty entry gives character 0.
    const struct {
        int row;
        const char* other;
        wxChar expected;
    } cases[] = {
        {kDelimiterTab, "", '\t'},
        {kDelimiterComma, "|", ','},
        {kDelimiterSpace, "", ' '},
        {kDelimiterSemicolon, "", ';'},
        {kDelimiterOther, "|", '|'},
        {kDelimiterOther, "ab", 'a'},  // the first character
        {kDelimiterOther, "", wxChar(0)},
        {-1, "|", '\t'},  // no row chosen
        {5, "|", '\t'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DelimiterForChoice(c.row, c.other), c.expected) << c.row << " \"" << c.other << '"';
    }
    EXPECT_EQ(DelimiterChoiceLabels().size(), 5u);
    EXPECT_EQ(DelimiterChoiceLabels()[kDelimiterOther], "other");
    EXPECT_EQ(FormatChoiceLabels()[kFormatDelimited], "Delimited");
}

TEST(ExchangeChoices, TypedDelimiterIsCheckedInOrderWithItsMessage) {
    // The checks run in order, emptiness and then length, so two quotes or two line breaks report
    // TooLong, while one line break gets the same message as an empty entry.
    const struct {
        const char* text;
        OtherDelimiterFault fault;
        const char* message;
    } cases[] = {
        {"", OtherDelimiterFault::Empty, "You must specify a delimiter."},
        {"||", OtherDelimiterFault::TooLong, "You can only have a one character delimiter"},
        {"\"\"", OtherDelimiterFault::TooLong, "You can only have a one character delimiter"},
        {"\n\n", OtherDelimiterFault::TooLong, "You can only have a one character delimiter"},
        {"\"", OtherDelimiterFault::Quote, "\" cannot be used as a delimiter."},
        {"\n", OtherDelimiterFault::LineBreak, "You must specify a delimiter."},
        {"\r", OtherDelimiterFault::LineBreak, "You must specify a delimiter."},
        {"|", OtherDelimiterFault::None, ""},
        {"x", OtherDelimiterFault::None, ""},  // letters are taken as they are
        {"\\", OtherDelimiterFault::None, ""},
    };
    for (const auto& c : cases) {
        const OtherDelimiterFault fault = CheckOtherDelimiter(c.text);
        EXPECT_EQ(fault, c.fault) << '"' << c.text << '"';
        EXPECT_EQ(OtherDelimiterMessage(fault), c.message) << '"' << c.text << '"';
    }
}

TEST(ExchangeChoices, EncodingRowsGiveTheFileEncodings) {
    EXPECT_EQ(EncodingForChoice(0), kEncodingUtf16LE);
    EXPECT_EQ(EncodingForChoice(1), kEncodingUtf16BE);
    EXPECT_EQ(EncodingForChoice(2), kEncodingUtf8);
    // The rows -1 and 3 lie outside the list and give the first row's kEncodingUtf16LE.
    EXPECT_EQ(EncodingForChoice(-1), kEncodingUtf16LE);
    EXPECT_EQ(EncodingForChoice(3), kEncodingUtf16LE);
    const wxArrayString labels = EncodingChoiceLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "Unicode (recommended)");
    EXPECT_EQ(labels[1], "Unicode big endian");
    EXPECT_EQ(labels[2], "UTF-8");
}

}  // namespace
}  // namespace dorvane
