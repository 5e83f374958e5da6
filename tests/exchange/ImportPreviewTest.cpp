/*
 * Tests delimiter detection and the first-card preview of import files. DetectImportDelimiter
 * returns the first delimiter that reads a card from the file and fills the ImportPreview it is
 * given. When no delimiter reads a card, it returns -1 and leaves the preview's error as it was.
 * PreviewImportFile reads the first card of a file in the attribute format. It reports a parse
 * failure with the line number on its own line, and a file that cannot be opened by its name with
 * no line. No case writes a card to the database.
 */
#include <gtest/gtest.h>

#include "exchange/ExchangeChoices.h"
#include "exchange/ImportPreview.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

struct DetectCase {
    const char* name;
    const char* file;
    int expected;  // the delimiter row, -1 for none
    const char* firstValue;  // the first attribute's value when found ("": no card)
};

class DelimiterDetection : public ExchangeTest, public testing::WithParamInterface<DetectCase> {};

TEST_P(DelimiterDetection, TakesTheFirstDelimiterThatReadsACard) {
    const DetectCase& c = GetParam();
    ImportPreview preview;
    // A sentinel error shows that a failed detection does not write its own message into the
    // preview.
    preview.error = "untouched";
    EXPECT_EQ(DetectImportDelimiter(WriteFile(wxString::FromUTF8(c.file)), &db, preview), c.expected);
    if (c.expected < 0) {
        EXPECT_FALSE(preview.ok);
        EXPECT_EQ(preview.error, "untouched");
        return;
    }
    EXPECT_TRUE(preview.ok);
    // An empty firstValue marks a file with a header row and no card row.
    if (*c.firstValue) {
        ASSERT_FALSE(preview.attributes.empty());
        EXPECT_EQ(preview.attributes[0].Value, wxString::FromUTF8(c.firstValue));
    } else {
        EXPECT_TRUE(preview.attributes.empty()) << "a header without cards";
    }
    EXPECT_EQ(CardCount(), 0);
}

// QuoteClosesAtTheEnd is a single closed quoted name with nothing after it: detection succeeds
// with tab and reads no attributes. In QuoteOpenAfterTheHeader, the open quote lies in a field
// after "x", so the first value still reads.
INSTANTIATE_TEST_SUITE_P(
    Files, DelimiterDetection,
    testing::Values(DetectCase{"Tab", "Front\tBack\na,1\tb;2\n", kDelimiterTab, "a,1"},
                    DetectCase{"Comma", "Front,Back\na;1,b 2\n", kDelimiterComma, "a;1"},
                    DetectCase{"Space", "Front Back\na;1 b,2\n", kDelimiterSpace, "a;1"},
                    DetectCase{"Semicolon", "Front;Back\na 1;b,2\n", kDelimiterSemicolon, "a 1"},
                    DetectCase{"Dvx", "Front: a\nBack: b\n", -1, ""},
                    DetectCase{"Bar", "Front|Back\na|b\n", -1, ""},
                    // A quoted first field: closed, the delimiter after it
                    // decides; open to the end, the header is one name
                    // whatever the delimiter.
                    DetectCase{"QuotedHeader", "\"Front\";Back\n\"a\";b\n", kDelimiterSemicolon, "a"},
                    DetectCase{"QuoteNeverCloses", "\"Front\tBack\na\tb\n", -1, ""},
                    DetectCase{"QuoteWithDoubledMarksNeverCloses", "\"Front\"\";Back\na;b\"\"\n", -1, ""},
                    DetectCase{"QuoteClosesAtTheEnd", "\"Front\"", kDelimiterTab, ""},
                    DetectCase{"QuoteOpenAfterTheHeader", "Front,Back\nx,\"y\nz\n", kDelimiterComma, "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, PreviewShowsTheFirstCardOrItsFailureWithTheLine) {
    // The blank line ends the first card, so the Grade line after it is not part of the preview.
    const ImportPreview good = PreviewImportFile(WriteFile("Front: a\nFront2: x\nBack: b\n\nGrade: 1\n"), &db,
                                                 false, '\t');
    EXPECT_TRUE(good.ok);
    ASSERT_EQ(good.attributes.size(), 3u);
    EXPECT_EQ(good.attributes[1].Name, "Front2");  // as read, not yet joined
    EXPECT_EQ(good.attributes[2].Value, "b");
    EXPECT_TRUE(good.error.empty());

    // The comment line is counted, so Grade, on the file's third line, is reported as "Line
    // Number: 3" on a line after the message.
    const ImportPreview bad = PreviewImportFile(WriteFile("# note\nFront: a\nGrade: 1\n"), &db, false, '\t');
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.attributes.empty());
    EXPECT_EQ(bad.error, "\"Grade\" is not a valid attribute name.\nLine Number: 3");

    // An empty file is no failure: the preview is ok and has no attributes.
    const ImportPreview empty = PreviewImportFile(WriteFile(""), &db, true, '\t');
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.attributes.empty());

    // A failure that concerns no line of the file shows no line number.
    const wxString missing = wxString::FromUTF8(dir + "/missing.txt");
    const ImportPreview unreadable = PreviewImportFile(missing, &db, false, '\t');
    EXPECT_FALSE(unreadable.ok);
    EXPECT_TRUE(unreadable.error.Contains(missing)) << unreadable.error;
    EXPECT_FALSE(unreadable.error.Contains("Line Number")) << unreadable.error;
    EXPECT_EQ(CardCount(), 0);
}

}  // namespace
}  // namespace dorvane
