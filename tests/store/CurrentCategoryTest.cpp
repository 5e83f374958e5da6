/*
 * Checks how the current category is kept under the configuration key "CurrentCategory" and
 * resolved against the categories in the store. Each fixture test inserts categories through db,
 * may write a stored name, then compares the name and id that LoadCurrentCategoryName and
 * LoadCurrentCategoryId give. Resolving must leave the stored value and the category table as they
 * were, and saving must store only categories that exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

class CurrentCategoryTest : public StoreTest {
protected:
    // Deleting the key before and after each test keeps a value written by one test from steering
    // resolution in the next.
    void SetUp() override {
        StoreTest::SetUp();
        ForgetCurrent();
    }
    void TearDown() override {
        ForgetCurrent();
        StoreTest::TearDown();
    }
    static void ForgetCurrent() {
        auto config = OpenConfig();
        config->DeleteEntry("CurrentCategory");
        config->Flush();
    }
    static bool Stored(wxString* value) { return ReadConfigString("CurrentCategory", value); }
    std::int32_t IdOf(const wxString& name) {
        CategoryList list;
        EXPECT_EQ(db.ReadCategoryByName(name, list), 0);
        // Returns -99 when the name is missing, so a failed lookup can never match the -1 that
        // LoadCurrentCategoryId gives for no category.
        return list.empty() ? -99 : list.front().Id;
    }
};

}  // namespace

TEST(CurrentCategoryName, DefaultIsDefault) { EXPECT_TRUE(DefaultCategoryName() == "Default"); }

TEST_F(CurrentCategoryTest, EmptyStoreGivesDefaultAndNoId) {
    EXPECT_TRUE(LoadCurrentCategoryName(db) == "Default");
    EXPECT_EQ(LoadCurrentCategoryId(db), -1);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Gone"));
    EXPECT_TRUE(LoadCurrentCategoryName(db) == "Default");
    EXPECT_EQ(LoadCurrentCategoryId(db), -1);
    // Resolving made nothing.
    CategoryList all;
    ASSERT_EQ(db.ReadAllCategories(all), 0);
    EXPECT_TRUE(all.empty());
}

TEST_F(CurrentCategoryTest, ResolvesAlongTheFallbacks) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: no value
        std::vector<const char*> categories;
        const char* expected;
    };
    // With no stored value, "Default" wins if it exists and the first category inserted otherwise.
    // A stored name that no longer exists goes straight to the first category, so "Latin" gives
    // "Spanish" even though "Default" exists.
    const Case cases[] = {
        {"no value, Default stored", nullptr, {"Spanish", "Default"}, "Default"},
        {"no value, no Default", nullptr, {"Spanish", "French"}, "Spanish"},
        {"value names a category", "French", {"Spanish", "French", "Default"}, "French"},
        {"value names a deleted category", "Latin", {"Spanish", "Default"}, "Spanish"},
        {"value with blanks and symbols", "$HOME x", {"a", "$HOME x"}, "$HOME x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db.ExecuteSql("DELETE FROM Categories"), 0);
        for (const char* category : c.categories) ASSERT_EQ(db.CategoryInsert(category), 0);
        ForgetCurrent();
        if (c.stored) {
            ASSERT_TRUE(WriteConfigString("CurrentCategory", c.stored));
        }
        EXPECT_TRUE(LoadCurrentCategoryName(db) == c.expected) << LoadCurrentCategoryName(db);
        EXPECT_EQ(LoadCurrentCategoryId(db), IdOf(c.expected));
        // The value is left as it was.
        wxString value;
        // Stored reports whether the key exists at all, so a case without a value must still have
        // none after resolving.
        EXPECT_EQ(Stored(&value), c.stored != nullptr);
        if (c.stored) {
            EXPECT_TRUE(value == c.stored);
        }
    }
}

TEST_F(CurrentCategoryTest, ResolvesToTheStoredFormOfTheName) {
    ASSERT_EQ(db.CategoryInsert("other"), 0);
    ASSERT_EQ(db.CategoryInsert("007"), 0);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "007"));
    // The config holds "007" but the store keeps the category as "7", and the resolved name is the
    // stored form. Id 1 is the second category inserted; here ids count from 0, as in the next
    // test.
    EXPECT_TRUE(LoadCurrentCategoryName(db) == "7");
    EXPECT_EQ(LoadCurrentCategoryId(db), 1);
}

TEST_F(CurrentCategoryTest, SavesOnlyCategoriesThatExist) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    ASSERT_EQ(db.CategoryInsert("Spanish"), 0);
    SaveCurrentCategory(db, "Spanish");
    wxString value;
    ASSERT_TRUE(Stored(&value));
    EXPECT_TRUE(value == "Spanish");
    EXPECT_EQ(LoadCurrentCategoryId(db), 1);

    SaveCurrentCategory(db, "Nowhere");
    ASSERT_TRUE(Stored(&value));
    EXPECT_TRUE(value == "Spanish");

    // Id 0 is "Default", the first category inserted, so its name is written. Id 42 matches
    // nothing and leaves "Default" in place.
    SaveCurrentCategoryById(db, 0);
    ASSERT_TRUE(Stored(&value));
    EXPECT_TRUE(value == "Default");

    SaveCurrentCategoryById(db, 42);
    ASSERT_TRUE(Stored(&value));
    EXPECT_TRUE(value == "Default");
    EXPECT_TRUE(LoadCurrentCategoryName(db) == "Default");
}

TEST_F(CurrentCategoryTest, ClosedStoreCountsAsNoCategory) {
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Spanish"));
    // The database is never opened, so loads fall back as if there were no categories, and both
    // saves leave "Spanish" in place.
    CardDatabase closed;
    EXPECT_TRUE(LoadCurrentCategoryName(closed) == "Default");
    EXPECT_EQ(LoadCurrentCategoryId(closed), -1);
    SaveCurrentCategory(closed, "Default");
    SaveCurrentCategoryById(closed, 0);
    wxString value;
    ASSERT_TRUE(Stored(&value));
    EXPECT_TRUE(value == "Spanish");
}
