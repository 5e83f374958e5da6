#pragma once
// A store with categories and cards in chosen review states, for the
// learning-progress and category tests with and without windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane::test {

// One direction of a card: never introduced, introduced and due before the
// fixed now, or introduced and due long after it.
enum class Due { New, Now, Later };

inline ReviewState StateOf(Due due) {
    ReviewState state;
    if (due == Due::New) return state;
    state.Introduced = true;
    state.LastReview = Seconds(kFixedNow - 1000);
    state.ReviewInterval = due == Due::Now ? 10.0f : 1.0e6f;
    return state;
}

inline void ForgetCurrentCategory() {
    auto config = OpenConfig();
    config->DeleteEntry("CurrentCategory");
    config->Flush();
}

inline wxString StoredCurrentCategory() {
    wxString value;
    return ReadConfigString("CurrentCategory", &value) ? value : wxString("<none>");
}

class ShellStoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ForgetCurrentCategory();
    }
    void TearDown() override {
        ForgetCurrentCategory();
        StoreTest::TearDown();
    }

    std::int32_t AddCategory(const wxString& name) {
        EXPECT_EQ(db.CategoryInsert(name), 0) << name;
        return IdOf(name);
    }
    void AddCategories(std::initializer_list<const char*> names) {
        for (const char* name : names) AddCategory(name);
    }
    std::int32_t IdOf(const wxString& name) {
        CategoryList list;
        EXPECT_EQ(db.ReadCategoryByName(name, list), 0);
        return list.empty() ? -99 : list.front().Id;
    }
    bool Exists(const wxString& name) { return IdOf(name) != -99; }
    std::int32_t CardsIn(std::int32_t category) {
        std::int32_t n = -1;
        EXPECT_EQ(db.SelectCategoryIdCount(n, category), 0);
        return n;
    }
    std::vector<wxString> CategoryNames() {
        CategoryList list;
        EXPECT_EQ(db.ReadAllCategories(list), 0);
        std::vector<wxString> names;
        for (const CategoryRecord& record : list) names.push_back(record.Name);
        return names;
    }

    // count cards of the category in the given states.
    void AddCards(std::int32_t category, int count, Due forward, Due reverse = Due::New, bool forwardX = false,
                  bool reverseX = false) {
        for (int i = 0; i < count; ++i) {
            ++mCards;
            FlashCard card = MakeCard(wxString::Format("card %d", mCards), "back", category, mCards);
            card.Forward = StateOf(forward);
            card.Reverse = StateOf(reverse);
            card.ForwardX = forwardX;
            card.ReverseX = reverseX;
            Insert(card);
        }
    }

    // Every later read of the Cards table fails.
    void BreakCardsTable() { ASSERT_EQ(db.ExecuteSql("ALTER TABLE Cards RENAME TO Gone"), 0); }
    // Every later delete of a category fails.
    void RefuseCategoryDeletes() {
        ASSERT_EQ(db.ExecuteSql("CREATE TRIGGER NoDelete BEFORE DELETE ON Categories "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }

private:
    int mCards = 0;
};

}  // namespace dorvane::test
