// A damaged store file, one that cannot be written and a full disk: failures
// that say why, and the check that finds damage before a long write.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

const wxString kDamaged = "The database file is damaged.";

class StoreDamageTest : public testing::Test {
protected:
    void SetUp() override {
        path = MakeTempDir("damaged") + "/cards.db";
        ASSERT_NO_FATAL_FAILURE(MakeDamagedDatabase(path, 3000));
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
    }
    // Steps through every card; the result of the step that ended it.
    int ReadEveryCard() {
        auto cursor = db.SelectAll();
        if (!cursor) return -1;
        FlashCard card;
        for (;;) {
            if (cursor->Step("SelectAll") != 0) return -1;
            if (cursor->IsAtEnd()) return 0;
            if (ReadFlashCardRow(*cursor, card) != 0) return -1;
        }
    }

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
