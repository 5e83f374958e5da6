// Arbitrary bytes as a card file, imported whole into a real in-memory store,
// twice: a file that the import refuses leaves the store as it was, and one
// that it takes makes the store grow by exactly the cards it inserted. Then
// the store is exported in both formats, and each export, imported into a
// fresh store, is never refused and gives as many cards.
//
// The first byte chooses the format and delimiter of the input and the
// encoding and delimiter of the exports; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <wx/init.h>

#include "exchange/CardExport.h"
#include "exchange/CardImport.h"
#include "exchange/TextConv.h"
#include "fuzz/FuzzSupport.h"
#include "store/CardDatabase.h"

using namespace dorvane;
using dorvane::fuzz::Require;

namespace {

const wxChar kDelimiters[] = {'\t', ',', ';', ' ', '|', 0xFF1A, '#', ':'};
const int kEncodings[] = {kEncodingUtf8, kEncodingUtf16LE, kEncodingUtf16BE};

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/dorvane-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        Require(made != nullptr, "temporary folder");
        return std::string(made);
    }();
    return folder;
}

wxString PathOf(const char* name) { return wxString::FromUTF8(Folder() + "/" + name); }

// Every row of the store, in one text: equal texts, equal stores.
std::string Contents(CardDatabase& store) {
    std::string out;
    for (const char* sql : {"SELECT CardId || Front || '|' || Back || '|' || CategoryId || Author || Chapter || "
                            "IntroductionOrder || ForwardX || ReverseX || Notes || Introduced || LastReview || "
                            "ReviewInterval || Difficulty || LastScore || ERC || RIntroduced || RLastReview || "
                            "RReviewInterval || RDifficulty || RLastScore || RERC FROM Cards ORDER BY CardId",
                            "SELECT Id || Name FROM Categories ORDER BY Id"}) {
        Statement s(&store, store.PrepareCached(sql));
        while (s.Step("contents") == 0 && !s.IsAtEnd()) out += s.ColumnText(0).utf8_string() + "\n";
        out += "--\n";
    }
    return out;
}

std::int32_t CardCount(CardDatabase& store) {
    std::int32_t count = -1;
    Require(store.CountAllCards(count) == 0, "count");
    return count;
}

// One whole import of file into store; refused or not, the store must show
// exactly what the import says it did.
bool ImportChecked(CardDatabase& store, const wxString& file, bool delimited, wxChar delimiter) {
    const std::string before = Contents(store);
    const std::int32_t countBefore = CardCount(store);
    ImportJob job;
    const int result = CheckAndImportCardFile(file, &store, &job, false, delimited, delimiter, nullptr);
    if (result != 0) {
        Require(job.GetStatus() == kImportFailed, "a failure is reported as failed");
        Require(!job.Message.empty(), "a failure says why");
        Require(Contents(store) == before, "a refused file leaves the store as it was");
        return false;
    }
    Require(job.GetStatus() == kImportDone, "done");
    Require(CardCount(store) == countBefore + job.InsertedCount, "the store grows by the cards inserted");
    return true;
}

// Exported in one form and imported into a fresh store: never refused, and
// as many cards.
void RoundTrip(CardDatabase& store, bool delimited, wxChar delimiter, int encoding) {
    const wxString exported = PathOf(delimited ? "export.tsv" : "export.txt");
    ExportResult result;
    Require(ExportToFile(exported, encoding, &store, true, delimited, delimiter, &result) == 0, "export");
    const std::int32_t cards = CardCount(store);
    Require(result.position.load() == cards, "every card exported");
    CardDatabase fresh;
    Require(fresh.Open(":memory:") == 0, "fresh store");
    ImportJob job;
    if (CheckAndImportCardFile(exported, &fresh, &job, false, delimited, delimiter, nullptr) != 0) {
        std::fprintf(stderr, "export refused: %s at %d\n", job.Message.utf8_string().c_str(), job.LineNumber);
        std::abort();
    }
    Require(job.InsertedCount == cards && CardCount(fresh) == cards, "as many cards after the round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer init;
    static const bool asserts = (fuzz::AbortOnToolkitAsserts(), true);
    (void)asserts;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const bool delimited = choice & 1;
    const wxChar delimiter = kDelimiters[(choice >> 1) % std::size(kDelimiters)];
    const wxChar exportDelimiter = kDelimiters[(choice >> 4) % 5];  // those the options offer
    const int encoding = kEncodings[(choice >> 6) % std::size(kEncodings)];

    const wxString file = PathOf("input.txt");
    {
        std::ofstream out(file.utf8_string(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    CardDatabase store;
    Require(store.Open(":memory:") == 0, "store");
    // The second import meets the cards of the first: duplicates, merges.
    ImportChecked(store, file, delimited, delimiter);
    ImportChecked(store, file, delimited, delimiter);
    RoundTrip(store, false, '\t', encoding);
    RoundTrip(store, true, exportDelimiter, encoding);
    return 0;
}
