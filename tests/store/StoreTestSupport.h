#pragma once
// Shared pieces of the card store tests: a fixture with a freshly opened
// store under a fixed clock, and cards with every field set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "support/TempHome.h"

namespace dorvane::test {

inline constexpr std::int64_t kFixedNow = 1'700'000'000;  // 2023-11-14

inline wxDateTime Seconds(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// A stored card of the given category with distinct values in every field.
inline FlashCard MakeCard(const wxString& front, const wxString& back = "back", std::int32_t category = 0,
                          std::int32_t order = 0) {
    FlashCard card;
    GenerateCardId(card.CardId);
    card.Front = front;
    card.Back = back;
    card.CategoryId = category;
    card.IntroductionOrder = order;
    return card;
}

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        SetNowForTesting(kFixedNow);
        path = MakeTempDir("store") + "/cards.db";
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
    }
    void TearDown() override { SetNowForTesting(std::nullopt); }

    // One integer of the first row of a query run on the store's own
    // connection; INT64_MIN when there is no row.
    std::int64_t QueryInt(const wxString& sql) {
        Statement s(&db, db.PrepareCached(sql));
        if (s.Step("test") != 0 || s.IsAtEnd()) return INT64_MIN;
        return s.ColumnInt64(0);
    }

    FlashCard Insert(const FlashCard& card) {
        EXPECT_EQ(db.InsertFlashCard(card), 0) << card.Front;
        return card;
    }

    FlashCard ReadBack(const CardId& id) {
        FlashCardList list;
        EXPECT_EQ(db.ReadFlashCardById(list, id), 0);
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? FlashCard() : list.front();
    }

    std::string path;
    CardDatabase db;
};

}  // namespace dorvane::test
