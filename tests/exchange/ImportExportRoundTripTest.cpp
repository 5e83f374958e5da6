// Whatever an import accepts, the export writes in a form that imports back:
// in both formats and all three encodings, into a fresh store, without a
// refusal and with as many cards (the formats' own trimming may change
// details on the way).
#include <gtest/gtest.h>

#include "exchange/CardExport.h"
#include "exchange/CardImport.h"
#include "exchange/TextConv.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

// Tab-delimited cards that the import accepts although the formats trim or
// split parts of them.
const char* const kAcceptedCards =
    "Front\tFront2\tBack\tCategory\tNotes\n"
    "  padded  \t\tb\t\t\n"
    "line\\nbreak\t\tb\t\t\n"
    "ends in a break\\n\t\tb\t\t\n"
    "\\nstarts with a break\t\tb\t\t\n"
    "cr\\ronly\t\tb\t\t\n"
    "main\\n\xE3\x80\x90second\xE3\x80\x91\t\tb\t\t\n"
    "main\tsecond part\tb\t\t\n"
    "a\\n\xE3\x80\x90\xE3\x80\x91\t\tempty second part\t\t\n"
    "\xE3\x80\x80\t\tfull-width space\t\t\n"
    "say \"hi\", ok\t\tb;c,d\t\t\n"
    "in a blank category\t\tb\t\\n\t\n"
    "in a padded category\t\tb\t  Spaced  \t# not a comment\n"
    "twin\t\ttwin\t\t\n"
    "twin\t\ttwin\t\t\n"
    "back\t\t\\\\n is not a break\t\t\n";

struct Form {
    const char* name;
    bool delimited;
    int encoding;
    wxChar delimiter;
};

class AcceptedCardsRoundTrip : public ExchangeTest, public testing::WithParamInterface<Form> {};

TEST_P(AcceptedCardsRoundTrip, ExportImportsBackIntoAFreshStore) {
    const Form& form = GetParam();
    ASSERT_EQ(Import(WriteFile(wxString::FromUTF8(kAcceptedCards)), true, '\t'), 0)
        << job->Message << " at " << job->LineNumber;
    const std::int64_t cards = CardCount();
    ASSERT_EQ(cards, 15);

    const wxString exported = wxString::FromUTF8(dir + "/export.txt");
    ExportResult result;
    ASSERT_EQ(ExportToFile(exported, form.encoding, &db, true, form.delimited, form.delimiter, &result), 0)
        << result.errorText;

    CardDatabase fresh;
    ASSERT_EQ(fresh.Open(wxString::FromUTF8(dir + "/fresh.db")), 0);
    ImportJob back;
    EXPECT_EQ(CheckAndImportCardFile(exported, &fresh, &back, false, form.delimited, form.delimiter, nullptr), 0)
        << back.Message << " at " << back.LineNumber;
    EXPECT_EQ(back.InsertedCount, cards);
    std::int32_t stored = 0;
    ASSERT_EQ(fresh.CountAllCards(stored), 0);
    EXPECT_EQ(stored, cards);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedCardsRoundTrip,
    testing::Values(Form{"DvxUtf8", false, kEncodingUtf8, '\t'}, Form{"DvxUtf16LE", false, kEncodingUtf16LE, '\t'},
                    Form{"DvxUtf16BE", false, kEncodingUtf16BE, '\t'},
                    Form{"TabUtf8", true, kEncodingUtf8, '\t'}, Form{"TabUtf16LE", true, kEncodingUtf16LE, '\t'},
                    Form{"TabUtf16BE", true, kEncodingUtf16BE, '\t'},
                    Form{"CommaUtf8", true, kEncodingUtf8, ','}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorvane
