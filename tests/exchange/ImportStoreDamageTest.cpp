// Imports into a store that cannot take them: a damaged file takes nothing
// and stays as it was; a file that cannot be written and a full disk say why.
#include <gtest/gtest.h>

#include "exchange/CardImport.h"
#include "exchange/ImportJob.h"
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
// the import runs keeps the whole import out: found during the check pass,
// the import pass does not begin; found once it has written cards, it keeps
// none of them.
TEST_F(ImportStoreDamageTest, DamageFoundWhileTheImportRunsKeepsNothing) {
    enum class At { CategoryQuestion, MergeQuestion };
    class DamageOnQuestion : public ImportQuestions {
    public:
        DamageOnQuestion(CardDatabase& store, At at) : mStore(store), mAt(at) {}
        int AskNewCategory(wxWindow*, const wxString&, bool&) override {
            if (mAt == At::CategoryQuestion) mStore.NoteDamage();
            return wxID_YES;
        }
        int AskMerge(wxWindow*, const FlashCard&, const FlashCard& imported, FlashCard& merged, int&) override {
            if (mAt == At::MergeQuestion) mStore.NoteDamage();
            merged = imported;
            return wxOK;
        }

    private:
        CardDatabase& mStore;
        At mAt;
    };
    const wxString storedId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const struct {
        const char* name;
        At at;
        const char* message;
    } cases[] = {
        {"check pass", At::CategoryQuestion, "The database cannot be written.\nThe database file is damaged."},
        {"import pass", At::MergeQuestion,
         "The imported cards cannot be saved in the database.\nThe database file is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardDatabase store;
        ASSERT_EQ(store.Open(wxString::FromUTF8(test::MakeTempDir("store") + "/cards.db")), 0);
        FlashCard stored;
        ASSERT_EQ(ParseCardId(stored.CardId, storedId), 0);
        stored.Front = "stored";
        stored.Back = "as it was";
        ASSERT_EQ(store.InsertFlashCard(stored), 0);
        // A new card in a new category, then a change to the stored card,
        // which the job asks about before it merges.
        ImportThread thread(WriteFile("Front: a\nBack: b\nCategory: Fresh\n\nid: " + storedId + "\nBack: changed\n"),
                            &store, true, false, '\t', nullptr);
        thread.GetJob().MergePolicy = kMergeAsk;
        DamageOnQuestion questions(store, c.at);
        EXPECT_EQ(test::RunImportThread(thread, questions), kImportFailed);
        EXPECT_EQ(thread.GetJob().Message, c.message);
        EXPECT_EQ(thread.GetJob().InsertedCount, 0);
        FlashCardList cards;
        EXPECT_EQ(store.ReadFlashCardsByFrontBack(cards, "a", "b"), 0);
        EXPECT_TRUE(cards.empty());
        EXPECT_EQ(store.ReadFlashCardById(cards, stored.CardId), 0);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards.front().Back, "as it was");
        CategoryList fresh;
        EXPECT_EQ(store.ReadCategoryByName("Fresh", fresh), 0);
        EXPECT_TRUE(fresh.empty());
    }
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
