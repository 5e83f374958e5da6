// Imports into a store that cannot take them: a damaged file takes nothing
// and stays as it was; a file that cannot be written and a full disk say why.
#include <gtest/gtest.h>

#include "exchange/CardImport.h"
#include "store/StoreFailure.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane {
namespace {

class ImportStoreDamageTest : public test::ExchangeTest {};

TEST_F(ImportStoreDamageTest, NothingIsWrittenIntoADamagedFile) {
    const std::string damaged = dir + "/damaged.db";
    ASSERT_NO_FATAL_FAILURE(test::MakeDamagedDatabase(damaged, 3000));
    const std::string before = test::ReadBytes(damaged);
    CardDatabase store;
    ASSERT_EQ(store.Open(wxString::FromUTF8(damaged)), 0);
    // The import's own reads do not reach the damaged pages.
    const wxString file = WriteFile("Front\tBack\tCategory\nnew\tcard\tFresh\n");
    ImportJob result;
    EXPECT_EQ(CheckAndImportCardFile(file, &store, &result, false, true, '\t', nullptr), -1);
    EXPECT_EQ(result.GetStatus(), kImportFailed);
    EXPECT_EQ(result.Message, "The database cannot be written.\nThe database file is damaged.");
    EXPECT_EQ(result.LineNumber, -1);
    EXPECT_EQ(test::ReadBytes(damaged), before);
}

// Damage that another reader of the store (the card list, say) meets while
// the import runs undoes the whole import.
TEST_F(ImportStoreDamageTest, DamageFoundWhileTheImportRunsKeepsNothing) {
    class DamageOnQuestion : public ImportQuestions {
    public:
        explicit DamageOnQuestion(CardDatabase& store) : mStore(store) {}
        int AskNewCategory(wxWindow*, const wxString&, bool&) override {
            mStore.NoteDamage();
            return wxID_YES;
        }
        int AskMerge(wxWindow*, const FlashCard&, const FlashCard&, FlashCard&, int&) override { return wxOK; }

    private:
        CardDatabase& mStore;
    } questions(db);
    ImportThread thread(WriteFile("Front: a\nBack: b\nCategory: Fresh\n"), &db, true, false, '\t', nullptr);
    EXPECT_EQ(test::RunImportThread(thread, questions), kImportFailed);
    EXPECT_EQ(thread.GetJob().Message, "The imported cards cannot be saved in the database.\nThe database file is damaged.");
    EXPECT_EQ(thread.GetJob().InsertedCount, 0);
    EXPECT_EQ(CardCount(), 0);
    EXPECT_EQ(CategoryId("Fresh"), -1);
}

// The design's message stays; the cause follows on a line of its own.
TEST_F(ImportStoreDamageTest, AReadOnlyFileAndAFullDiskAreNamed) {
    struct Case {
        const char* name;
        const char* uriOptions;
        const char* setUp;
        wxString category;
        const char* message;
    };
    const Case cases[] = {
        {"read-only", "?mode=ro", nullptr, "Fresh", "Category create failed. (1)\nThe database is read-only."},
        // A name long enough to need pages of its own.
        {"full", "", "PRAGMA max_page_count=1", wxString(wxUniChar('c'), 20000),
         "Category create failed. (1)\nThe disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardDatabase store;
        ASSERT_EQ(store.Open("file:" + wxString::FromUTF8(dbPath) + c.uriOptions), 0);
        if (c.setUp) {
            ASSERT_EQ(store.ExecuteSql(c.setUp), 0);
        }
        ImportJob result;
        const wxString file = WriteFile("Front: a\nBack: b\nCategory: " + c.category + "\n");
        EXPECT_EQ(CheckAndImportCardFile(file, &store, &result, false, false, '\t', nullptr), -1);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.LineNumber, 1);
        EXPECT_EQ(CardCount(), 0);
    }
}

}  // namespace
}  // namespace dorvane
