// A damaged store file, one that cannot be written and a full disk: failures
// that say why, and the check that finds damage before a long write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

const wxString kDamaged = "The database file is damaged.";

// Steps through every card; the result of the step that ended it.
int StepThroughEveryCard(CardDatabase& db) {
    auto cursor = db.SelectAll();
    if (!cursor) return -1;
    FlashCard card;
    for (;;) {
        if (cursor->Step("SelectAll") != 0) return -1;
        if (cursor->IsAtEnd()) return 0;
        if (ReadFlashCardRow(*cursor, card) != 0) return -1;
    }
}

class StoreDamageTest : public testing::Test {
protected:
    void SetUp() override {
        path = MakeTempDir("damaged") + "/cards.db";
        ASSERT_NO_FATAL_FAILURE(MakeDamagedDatabase(path, 3000, {"Empty"}));
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
    }
    int ReadEveryCard() { return StepThroughEveryCard(db); }

    std::string path;
    CardDatabase db;
};

TEST_F(StoreDamageTest, ReadsThatMeetTheDamageFailAsDamagedAndTheUserIsToldOnce) {
    EXPECT_FALSE(db.IsKnownDamaged()) << "nothing has met the damage yet";
    EXPECT_FALSE(db.TakeDamageNotice());
    EXPECT_EQ(ReadEveryCard(), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Damaged);
    EXPECT_TRUE(db.IsKnownDamaged());
    // Known to every thread, not only to the one whose read met it.
    bool seenElsewhere = false;
    std::thread([&] { seenElsewhere = db.IsKnownDamaged(); }).join();
    EXPECT_TRUE(seenElsewhere);

    EXPECT_TRUE(db.TakeDamageNotice());
    EXPECT_FALSE(db.TakeDamageNotice()) << "told once";
    EXPECT_EQ(StoreFailureText(&db, "The cards cannot be read from the database."),
              "The cards cannot be read from the database.\n" + kDamaged);
    EXPECT_EQ(StoreFailureText(&db, ""), kDamaged);
}

TEST_F(StoreDamageTest, AFailureTextThatToldOfTheDamageCountsAsTelling) {
    EXPECT_EQ(ReadEveryCard(), -1);
    EXPECT_EQ(StoreFailureText(&db, "Unknown error."), "Unknown error.\n" + kDamaged);
    EXPECT_FALSE(db.TakeDamageNotice());
}

TEST_F(StoreDamageTest, TheIntegrityCheckFindsDamageThatNoReadHasMet) {
    EXPECT_EQ(db.CheckIntegrity(), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Damaged);
    EXPECT_TRUE(db.IsKnownDamaged());

    CardDatabase sound;
    ASSERT_EQ(sound.Open(wxString::FromUTF8(MakeTempDir("sound") + "/cards.db")), 0);
    ASSERT_EQ(sound.InsertFlashCard(MakeCard("a")), 0);
    EXPECT_EQ(sound.CheckIntegrity(), 0);
    EXPECT_EQ(sound.GetLastFailure(), StoreFailure::None);
    EXPECT_FALSE(sound.IsKnownDamaged());
}

TEST(StoreDamage, AFileThatIsNoDatabaseIsDamaged) {
    const std::string junk = MakeTempDir("junk") + "/cards.db";
    std::ofstream(junk) << std::string(8192, 'x');
    CardDatabase db;
    EXPECT_EQ(db.Open(wxString::FromUTF8(junk)), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Damaged);
    EXPECT_EQ(StoreFailureText(&db, "Unable to create database file."), "Unable to create database file.\n" + kDamaged);
}

// What reads that do not reach the damage show of the store, as one text:
// the same before the damage is known and after every write was refused.
wxString ReadWhatSurvives(CardDatabase& db) {
    wxString seen;
    const auto note = [&seen](const wxString& what, int result, const wxString& value) {
        seen << what << (result == 0 ? "=" + value : wxString(" failed")) << "\n";
    };
    std::int64_t rowId = 0;
    {
        Statement first(&db, db.PrepareCached("SELECT ROWID FROM Cards ORDER BY ROWID LIMIT 1"));
        const int read = first.Step("first") == 0 && !first.IsAtEnd() ? 0 : -1;
        rowId = first.ColumnInt64(0);
        note("first row", read, wxString::Format("%lld", static_cast<long long>(rowId)));
    }
    FlashCardList cards;
    note("by row", db.ReadFlashCardByRowId(cards, rowId), cards.empty() ? "" : cards.front().Front);
    const CardId id = cards.empty() ? CardId() : cards.front().CardId;
    note("by id", db.ReadFlashCardById(cards, id), cards.empty() ? "" : cards.front().Back);
    note("first new", db.ReadNewCardForward(0, cards), cards.empty() ? "" : cards.front().Front);
    CategoryList categories;
    note("categories", db.ReadAllCategories(categories), wxString::Format("%zu", categories.size()));
    {
        // Counts read together, as the progress and category dialogs read them.
        CardDatabase::ReadTransaction together(db);
        note("by name", db.ReadCategoryByName("Empty", categories), categories.empty() ? "" : "Empty");
    }
    std::int64_t version = -1;
    note("data version", db.GetDataVersion(version), "read");
    {
        // An export raises the page cache while it reads.
        const CardDatabase::LargerPageCache cache(db, 64 * 1024);
        int size = 0;
        note("page cache", db.GetPageCacheSize(size), wxString::Format("%d", size));
    }
    return seen;
}

// Once the store knows its file is damaged, however it learnt it, nothing
// writes to the file: every write fails as damaged, the reads that worked
// before still work, and the file keeps its bytes (no journal either).
TEST_F(StoreDamageTest, OnceTheDamageIsKnownNothingWritesToTheFile) {
    db.Close();
    const struct {
        const char* name;
        std::function<void(CardDatabase&)> learn;
    } learnings[] = {
        {"a read", [](CardDatabase& store) { EXPECT_EQ(StepThroughEveryCard(store), -1); }},
        {"a read on another thread",
         [](CardDatabase& store) { std::thread([&] { EXPECT_EQ(StepThroughEveryCard(store), -1); }).join(); }},
        {"the integrity check", [](CardDatabase& store) { EXPECT_EQ(store.CheckIntegrity(), -1); }},
    };
    // The store's own writes, each one that would otherwise succeed.
    struct Intact {
        FlashCard card;
        std::int64_t rowId = 0;
        std::int32_t emptyCategory = -1;
    };
    const struct {
        const char* name;
        std::function<int(CardDatabase&, const Intact&)> write;
    } writes[] = {
        {"insert", [](CardDatabase& d, const Intact&) { return d.InsertFlashCard(MakeCard("added")); }},
        {"insert, letting go of the texts", [](CardDatabase& d, const Intact&) {
             FlashCard card = MakeCard("added");
             return d.InsertFlashCard(std::move(card));
         }},
        {"update", [](CardDatabase& d, const Intact& i) {
             FlashCard card = i.card;
             card.Back = "changed";
             return d.UpdateFlashCard(card);
         }},
        {"update, letting go of the texts", [](CardDatabase& d, const Intact& i) {
             FlashCard card = i.card;
             card.Forward.Introduced = true;
             return d.UpdateFlashCard(std::move(card));
         }},
        {"delete by row", [](CardDatabase& d, const Intact& i) { return d.CardDeleteByRowId(i.rowId); }},
        {"delete by id", [](CardDatabase& d, const Intact& i) { return d.DeleteFlashCard(i.card.CardId); }},
        {"delete every card", [](CardDatabase& d, const Intact&) { return d.DeleteAllFlashCards(); }},
        {"move a category's cards",
         [](CardDatabase& d, const Intact& i) { return d.UpdateFlashCardCategory(0, i.emptyCategory); }},
        {"add a category", [](CardDatabase& d, const Intact&) { return d.CategoryInsert("Added"); }},
        {"rename a category",
         [](CardDatabase& d, const Intact& i) { return d.UpdateCategory(CategoryRecord{i.emptyCategory, "Renamed"}); }},
        {"delete an empty category",
         [](CardDatabase& d, const Intact& i) { return d.DeleteCategory(i.emptyCategory); }},
        {"begin a write transaction", [](CardDatabase& d, const Intact&) { return d.BeginTransaction(); }},
        {"begin one, waiting for the lock",
         [](CardDatabase& d, const Intact&) { return d.BeginTransaction([] { return true; }); }},
        {"a transaction", [](CardDatabase& d, const Intact&) {
             CardDatabase::Transaction transaction(d);
             return transaction.IsActive() ? transaction.Commit() : -1;
         }},
        {"a change as SQL",
         [](CardDatabase& d, const Intact&) { return d.ExecuteSql("UPDATE Cards SET ERC=0,RERC=0"); }},
        {"a read, then a change, as SQL",
         [](CardDatabase& d, const Intact&) { return d.ExecuteSql("SELECT 1; DELETE FROM Categories"); }},
        {"a table", [](CardDatabase& d, const Intact&) { return d.ExecuteSql("CREATE TABLE Extra(a)"); }},
        {"a header value", [](CardDatabase& d, const Intact&) { return d.ExecuteSql("PRAGMA user_version=7"); }},
        {"another journal", [](CardDatabase& d, const Intact&) { return d.ExecuteSql("PRAGMA journal_mode=WAL"); }},
        {"vacuum", [](CardDatabase& d, const Intact&) { return d.ExecuteSql("VACUUM"); }},
        {"an index", [](CardDatabase& d, const Intact&) { return d.CreateIndex("Back"); }},
        {"a prepared change", [](CardDatabase& d, const Intact&) {
             Statement change(&d, d.PrepareCached("DELETE FROM Categories WHERE Name = 'Empty'"));
             return change.Step("change");
         }},
    };
    const std::size_t digest = FileDigest(path);
    for (const auto& learning : learnings) {
        SCOPED_TRACE(learning.name);
        const std::string copy = MakeTempDir("copy") + "/cards.db";
        std::filesystem::copy_file(path, copy);
        CardDatabase store;
        ASSERT_EQ(store.Open(wxString::FromUTF8(copy)), 0);
        Intact intact;
        {
            Statement first(&store, store.PrepareCached("SELECT ROWID FROM Cards ORDER BY ROWID LIMIT 1"));
            ASSERT_EQ(first.Step("first"), 0);
            intact.rowId = first.ColumnInt64(0);
        }
        FlashCardList cards;
        ASSERT_EQ(store.ReadFlashCardByRowId(cards, intact.rowId), 0);
        ASSERT_EQ(cards.size(), 1u);
        intact.card = cards.front();
        CategoryList empty;
        ASSERT_EQ(store.ReadCategoryByName("Empty", empty), 0);
        ASSERT_EQ(empty.size(), 1u);
        intact.emptyCategory = empty.front().Id;
        const wxString before = ReadWhatSurvives(store);
        EXPECT_FALSE(before.Contains("failed")) << before;

        learning.learn(store);
        ASSERT_TRUE(store.IsKnownDamaged());
        for (const auto& write : writes) {
            SCOPED_TRACE(write.name);
            EXPECT_EQ(write.write(store, intact), -1);
            EXPECT_EQ(store.GetLastFailure(), StoreFailure::Damaged);
            store.RollbackTransaction();  // should a refused transaction have begun after all
        }
        // The connection refuses too, should a write get past the store.
        sqlite3_stmt* bypass = store.PrepareCached("INSERT INTO Categories (Id, Name) VALUES (50, 'Bypass')");
        ASSERT_TRUE(bypass);
        EXPECT_EQ(sqlite3_step(bypass) & 0xFF, SQLITE_READONLY);
        sqlite3_reset(bypass);

        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(ReadWhatSurvives(store), before);
        store.Close();
        EXPECT_EQ(FileDigest(copy), digest);
        EXPECT_FALSE(std::filesystem::exists(copy + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(copy + "-wal"));
    }
}

// A write transaction open when the damage becomes known keeps nothing of
// what it wrote: its commit is refused and it is rolled back. The damage is
// found by the integrity check, on a connection of its own: SQLite itself
// refuses the commit only after its own connection met the damage.
TEST_F(StoreDamageTest, AWriteTransactionOpenWhenTheDamageBecomesKnownIsNotCommitted) {
    db.Close();
    const struct {
        const char* name;
        std::function<int(CardDatabase::Transaction&)> commit;
    } commits[] = {
        {"commit", [](CardDatabase::Transaction& t) { return t.Commit(); }},
        {"commit, waiting for readers", [](CardDatabase::Transaction& t) { return t.Commit([] { return true; }); }},
    };
    const std::size_t digest = FileDigest(path);
    for (const auto& c : commits) {
        SCOPED_TRACE(c.name);
        CardDatabase store;
        ASSERT_EQ(store.Open(wxString::FromUTF8(path)), 0);
        {
            CardDatabase::Transaction writes(store);
            ASSERT_TRUE(writes.IsActive());
            ASSERT_EQ(store.CategoryInsert("Late"), 0) << "the write itself reaches no damage";
            EXPECT_EQ(store.CheckIntegrity(), -1);
            ASSERT_TRUE(store.IsKnownDamaged());
            EXPECT_EQ(c.commit(writes), -1);
            EXPECT_EQ(store.GetLastFailure(), StoreFailure::Damaged);
        }
        CategoryList late;
        EXPECT_EQ(store.ReadCategoryByName("Late", late), 0);
        EXPECT_TRUE(late.empty()) << "rolled back";
        store.Close();
        EXPECT_EQ(FileDigest(path), digest);
    }
}

// Writes that SQLite refuses because the file cannot be written or the disk
// is full say so; ending the transaction they were in keeps the reason.
TEST(StoreWriteFailure, ReadOnlyFileAndFullDiskAreNamed) {
    struct Case {
        const char* name;
        const char* uriOptions;  // how the store opens the file
        const char* setUp;       // run on the open store
        StoreFailure failure;
        const char* cause;
    };
    const Case cases[] = {
        {"read-only", "?mode=ro", nullptr, StoreFailure::ReadOnly, "The database is read-only."},
        {"full", "", "PRAGMA max_page_count=1", StoreFailure::Full, "The disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeTempDir("limited") + "/cards.db";
        {
            CardDatabase made;
            ASSERT_EQ(made.Open(wxString::FromUTF8(file)), 0);
        }
        CardDatabase db;
        ASSERT_EQ(db.Open("file:" + wxString::FromUTF8(file) + c.uriOptions), 0);
        if (c.setUp) {
            ASSERT_EQ(db.ExecuteSql(c.setUp), 0);
        }
        // A side long enough to need pages of its own.
        const FlashCard card = MakeCard(wxString(wxUniChar('x'), 20000));
        EXPECT_EQ(db.InsertFlashCard(card), -1);
        EXPECT_EQ(db.GetLastFailure(), c.failure);
        EXPECT_EQ(StoreFailureText(&db, "The card cannot be saved in the database."),
                  wxString("The card cannot be saved in the database.\n") + c.cause);
        {
            CardDatabase::Transaction writes(db);
            ASSERT_TRUE(writes.IsActive());
            EXPECT_EQ(db.InsertFlashCard(card), -1);
        }
        EXPECT_EQ(db.GetLastFailure(), c.failure) << "after the rollback";
        EXPECT_FALSE(db.IsKnownDamaged());
    }
}

}  // namespace
