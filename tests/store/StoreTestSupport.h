#pragma once
// Shared pieces of the card store tests: a fixture with a freshly opened
// store under a fixed clock, and cards with every field set.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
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

// A store file of count cards in the category "Default" (id 0) with pages in
// its middle written over, as a failing disk or a torn copy leaves a file:
// it still opens, and SQLite reports the damage only where a read or write
// reaches those pages.
inline void MakeDamagedDatabase(const std::string& file, int count) {
    {
        CardDatabase store;
        ASSERT_EQ(store.Open(wxString::FromUTF8(file)), 0);
        ASSERT_EQ(store.CategoryInsert("Default"), 0);
        CardDatabase::Transaction writes(store);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(store.InsertFlashCard(MakeCard(wxString::Format("front %05d of some length", i),
                                                     wxString::Format("back %05d of some length too", i), 0, i)),
                      0);
        }
        ASSERT_EQ(writes.Commit(), 0);
    }
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekg(0, std::ios::end);
    constexpr std::streamoff kPage = 4096;
    const std::streamoff pages = bytes.tellg() / kPage;
    ASSERT_GT(pages, 40) << "too small a file to damage in its middle";
    std::uint32_t noise = 12345;
    std::string garbage(16 * kPage, '\0');
    for (char& c : garbage) c = static_cast<char>((noise = noise * 1103515245u + 12345u) >> 24);
    bytes.seekp(pages / 2 * kPage);
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(bytes.good());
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
