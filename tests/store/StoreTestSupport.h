#pragma once
// Shared pieces of the card store tests: a fixture with a freshly opened
// store under a fixed clock, cards with every field set, and store files
// damaged as a failing disk leaves them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "support/FileBytes.h"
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

// A store file of count cards in the category "Default" (id 0), and of the
// empty categories given after it, with pages in its middle written over, as
// a failing disk or a torn copy leaves a file: it still opens, and SQLite
// reports the damage only where a read or write reaches those pages.
inline void MakeDamagedDatabase(const std::string& file, int count,
                                const std::vector<wxString>& emptyCategories = {}) {
    {
        CardDatabase store;
        ASSERT_EQ(store.Open(wxString::FromUTF8(file)), 0);
        ASSERT_EQ(store.CategoryInsert("Default"), 0);
        for (const wxString& name : emptyCategories) ASSERT_EQ(store.CategoryInsert(name), 0);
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

// Writes zeros over the leaf pages of one table or index (by its name in
// the schema) of a store file, as a failing disk leaves them: only the reads
// and writes that reach those pages meet the damage. With middleOnly the
// first and the last leaf in the tree's order are spared, so that the rows
// at either end of the order (the first card, a card added after the last)
// can still be reached.
inline void DamageTreeLeaves(const std::string& file, const char* tree, bool middleOnly = false) {
    std::vector<std::int64_t> pages;
    std::int64_t pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                                     "ORDER BY path",
                                     -1, &s, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_bind_text(s, 1, tree, -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            pages.push_back(sqlite3_column_int64(s, 0));
            pageSize = sqlite3_column_int64(s, 1);
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    if (middleOnly) {
        ASSERT_GE(pages.size(), 3u) << "too few leaves of " << tree << " to damage only their middle";
        pages.erase(pages.begin());
        pages.pop_back();
    }
    ASSERT_FALSE(pages.empty()) << "no leaf pages of " << tree;
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(static_cast<std::size_t>(pageSize), '\0');
    for (const std::int64_t page : pages) {
        bytes.seekp((page - 1) * pageSize);
        bytes.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    ASSERT_TRUE(bytes.good());
}

// A digest of a file's bytes, to tell whether anything wrote to it.
inline std::size_t FileDigest(const std::string& file) {
    return std::hash<std::string>{}(ReadBytes(file));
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
