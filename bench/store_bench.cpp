// The card store against plain SQLite: 100,000 cards inserted in one
// transaction, then read back category by category. The plain statements are
// the floor: the same columns, values already in SQLite's UTF-16 form.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <sqlite3.h>
#include <wx/init.h>

#include "store/CardDatabase.h"
#include "BenchFiles.h"
#include "BenchMain.h"
#include "store/Utf16.h"

using namespace dorvane;

namespace {

// Every read benchmark checks that it saw exactly this many cards and aborts otherwise, so
// changing it changes both the data and the expected total.
constexpr int kCards = 100'000;
// Cards are spread by i % kCategories, so each of the 20 categories holds 5,000 cards and the read
// loops walk categories 0 through 19.
constexpr int kCategories = 20;

using bench::FreshPath;
using bench::TempDir;

// Built once on first call and kept for the process, so every insert iteration writes the same
// cards, with the same ids, into a fresh file.
const std::vector<FlashCard>& Cards() {
    static const std::vector<FlashCard> cards = [] {
        std::vector<FlashCard> out;
        out.reserve(kCards);
        for (int i = 0; i < kCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            // The front mixes non-ASCII letters into the text, so conversion to UTF-16 is not a
            // pure ASCII copy.
            card.Front = wxString::Format(L"front %d \u00e4\u00f6\u00fc", i);
            card.Back = wxString::Format("back %d with a longer answer text", i);
            card.CategoryId = i % kCategories;
            card.Author = "author";
            // Integer division gives 1,000 cards per chapter: card 4,321 lands in chapter 4.
            card.Chapter = wxString::Format("chapter %d", i / 1000);
            card.IntroductionOrder = i;
            // Only cards whose index is a multiple of 3 carry notes; the rest have an empty
            // string.
            card.Notes = i % 3 ? wxString() : wxString("some notes on the card");
            // Only even-numbered cards are introduced forward, with intervals of 0 to 29 days in
            // seconds.
            card.Forward.Introduced = i % 2 == 0;
            card.Forward.ReviewInterval = 86400.0f * (i % 30);
            card.Reverse.ERC = i % 5;
            out.push_back(card);
        }
        return out;
    }();
    return cards;
}

// The cards as SQLite binds them: UTF-16 texts and database seconds.
struct RawCard {
    // The same values as a FlashCard, already converted so the plain path binds them without any
    // conversion in the timed loop.
    std::u16string id, front, back, author, chapter, notes;
    int category, order, forwardX, reverseX;
    struct State {
        int introduced, lastScore, difficulty, erc;
        sqlite3_int64 lastReview, nextReview;
        double interval;
    } forward, reverse;
};

// LastReview holds milliseconds, so dividing by 1000 gives seconds; NextReview is LastReview plus
// the truncated interval. For example, 1,700,000,000,000 ms with an interval of 86,400 gives
// 1,700,000,000 and 1,700,086,400.
RawCard::State RawState(const ReviewState& s) {
    const sqlite3_int64 last = s.LastReview.GetValue().GetValue() / 1000;
    return {s.Introduced ? 1 : 0, s.LastScore, s.Difficulty, s.ERC, last,
            last + static_cast<sqlite3_int64>(s.ReviewInterval), s.ReviewInterval};
}

// Derived from Cards(), so both insert paths write identical ids and values; calling it also
// builds Cards() on first use.
const std::vector<RawCard>& RawCards() {
    static const std::vector<RawCard> raw = [] {
        std::vector<RawCard> out;
        out.reserve(kCards);
        for (const FlashCard& c : Cards())
            out.push_back({ToUtf16(FormatCardId(c.CardId)), ToUtf16(c.Front), ToUtf16(c.Back), ToUtf16(c.Author),
                           ToUtf16(c.Chapter), ToUtf16(c.Notes), c.CategoryId, c.IntroductionOrder,
                           c.ForwardX ? 1 : 0, c.ReverseX ? 1 : 0, RawState(c.Forward), RawState(c.Reverse)});
        return out;
    }();
    return raw;
}

// All 100,000 inserts share one transaction; any failed insert or a failed commit aborts the run.
void StoreInsertAll(CardDatabase& db) {
    CardDatabase::Transaction transaction(db);
    for (const FlashCard& card : Cards())
        if (db.InsertFlashCard(card) != 0) std::abort();
    if (transaction.Commit() != 0) std::abort();
}

// The byte length is twice the char16_t count; SQLITE_TRANSIENT makes SQLite copy the text, so the
// string need not outlive the step.
void BindText(sqlite3_stmt* s, int n, const std::u16string& text) {
    sqlite3_bind_text16(s, n, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

// n is advanced through the reference, seven binds per direction, in the order of the INSERT's
// column list: Introduced, LastReview, NextReview, ReviewInterval, Difficulty, LastScore, ERC.
void BindState(sqlite3_stmt* s, int& n, const RawCard::State& st) {
    sqlite3_bind_int(s, n++, st.introduced);
    sqlite3_bind_int64(s, n++, st.lastReview);
    sqlite3_bind_int64(s, n++, st.nextReview);
    sqlite3_bind_double(s, n++, st.interval);
    sqlite3_bind_int(s, n++, st.difficulty);
    sqlite3_bind_int(s, n++, st.lastScore);
    sqlite3_bind_int(s, n++, st.erc);
}

// The same schema as the store's, made by the store itself.
sqlite3* OpenPlain(const std::string& path) {
    {
        // Made in its own block so the store object is gone before the raw connection is opened;
        // it is used here only to create the tables.
        CardDatabase schema;
        if (schema.Open(wxString::FromUTF8(path)) != 0) std::abort();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    return db;
}

void PlainInsertAll(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    // 28 placeholders: ten card columns, four media columns, then seven state columns for each
    // direction; PlainInsertAll binds them in exactly this order.
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO Cards (CardId,Front,Back,CategoryId,Author,Chapter,IntroductionOrder,"
                           "ForwardX,ReverseX,Notes,FrontAudio,BackAudio,FrontImage,BackImage,Introduced,LastReview,"
                           "NextReview,ReviewInterval,Difficulty,LastScore,ERC,RIntroduced,RLastReview,RNextReview,"
                           "RReviewInterval,RDifficulty,RLastScore,RERC) VALUES "
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &s, nullptr) != SQLITE_OK)
        std::abort();
    // BEGIN IMMEDIATE takes the write lock up front, matching the store's single transaction; its
    // result is unchecked, but COMMIT is checked.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const RawCard& c : RawCards()) {
        int n = 1;
        BindText(s, n++, c.id);
        BindText(s, n++, c.front);
        BindText(s, n++, c.back);
        sqlite3_bind_int(s, n++, c.category);
        BindText(s, n++, c.author);
        BindText(s, n++, c.chapter);
        sqlite3_bind_int(s, n++, c.order);
        sqlite3_bind_int(s, n++, c.forwardX);
        sqlite3_bind_int(s, n++, c.reverseX);
        BindText(s, n++, c.notes);
        // The four audio and image columns are always bound as NULL.
        for (int blob = 0; blob < 4; ++blob) sqlite3_bind_null(s, n++);
        BindState(s, n, c.forward);
        BindState(s, n, c.reverse);
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        // Reset lets the prepared statement run again for the next card; every parameter is
        // rebound each row, so no stale value carries over.
        sqlite3_reset(s);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_finalize(s);
}

// ------------------------------------------------------------------ inserts

void BM_StoreInsert(benchmark::State& state) {
    // Building the cards here keeps their one-time construction out of the timed loop.
    Cards();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh file each iteration, so every insert starts on an empty table; opening it stays
        // untimed.
        const std::string path = FreshPath("store");
        CardDatabase db;
        if (db.Open(wxString::FromUTF8(path)) != 0) std::abort();
        state.ResumeTiming();
        StoreInsertAll(db);
    }
    // Counting cards as items makes the report a rate in cards per second.
    state.SetItemsProcessed(state.iterations() * kCards);
}

void BM_PlainInsert(benchmark::State& state) {
    RawCards();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = OpenPlain(FreshPath("plain"));
        state.ResumeTiming();
        PlainInsertAll(db);
        // Closing the connection is paused, so only the inserts themselves are timed.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// -------------------------------------------------------------------- reads

const std::string& FilledPath() {
    // One filled file, built on first use and shared by all read benchmarks; changes made to it
    // persist for benchmarks run later.
    static const std::string path = [] {
        const std::string p = FreshPath("filled");
        CardDatabase db;
        if (db.Open(wxString::FromUTF8(p)) != 0) std::abort();
        StoreInsertAll(db);
        return p;
    }();
    return path;
}

// What the card list does: the ROWIDs of a category, then each card by ROWID.
void BM_StoreReadByCategoryRowIds(benchmark::State& state) {
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(FilledPath())) != 0) std::abort();
    for (auto _ : state) {
        std::size_t read = 0;
        for (int category = 0; category < kCategories; ++category) {
            std::vector<std::int64_t> rowIds;
            // ROWIDs come back in IntroductionOrder, and each card is then fetched by its own
            // query, one per ROWID.
            if (db.ReadRowIdsByCategory(rowIds, category, "IntroductionOrder") != 0) std::abort();
            FlashCardList list;
            for (std::int64_t rowId : rowIds) {
                if (db.ReadFlashCardByRowId(list, rowId) != 0) std::abort();
                read += list.size();
            }
        }
        if (read != kCards) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// One cursor per category: every card counts as due before the far cutoff.
void BM_StoreReadByCategoryCursor(benchmark::State& state) {
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(FilledPath())) != 0) std::abort();
    // The ready query filters on Introduced, so marking every card introduced lets the cursors
    // cover all 100,000 instead of the even half.
    if (db.ExecuteSql("UPDATE Cards SET Introduced=1") != 0) std::abort();
    // The value is in milliseconds, that is 2,000,000,000 seconds.
    const wxDateTime cutoff(wxLongLong(2'000'000'000'000LL));
    for (auto _ : state) {
        std::size_t read = 0;
        for (int category = 0; category < kCategories; ++category) {
            auto cursor = db.SelectReadySortByNextReview(category, cutoff);
            if (!cursor) std::abort();
            // A nonzero Step is an error and aborts; the end of the rows shows only through
            // IsAtEnd after a successful step.
            for (;;) {
                if (cursor->Step("bench") != 0) std::abort();
                if (cursor->IsAtEnd()) break;
                FlashCard card;
                if (ReadFlashCardRow(*cursor, card) != 0) std::abort();
                benchmark::DoNotOptimize(card);
                ++read;
            }
        }
        if (read != kCards) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// column_bytes16 gives a byte count, halved to get the number of char16_t; a NULL column yields a
// null pointer and zero bytes, which becomes an empty string.
std::u16string Text16(sqlite3_stmt* s, int n) {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(s, n));
    return std::u16string(text ? text : u"", static_cast<std::size_t>(sqlite3_column_bytes16(s, n)) / 2);
}

// The floor for reads: the same columns minus NextReview, one prepared statement rebound per
// category, values copied out as UTF-16.
void BM_PlainReadByCategory(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open(FilledPath().c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, "
                           "ReverseX, Notes, Introduced, LastReview, LastScore, ReviewInterval, Difficulty, ERC, "
                           "RIntroduced, RLastReview, RLastScore, RReviewInterval, RDifficulty, RERC FROM Cards "
                           "WHERE CategoryId = ? ORDER BY IntroductionOrder",
                           -1, &s, nullptr) != SQLITE_OK)
        std::abort();
    for (auto _ : state) {
        std::size_t read = 0;
        for (int category = 0; category < kCategories; ++category) {
            sqlite3_bind_int(s, 1, category);
            while (sqlite3_step(s) == SQLITE_ROW) {
                RawCard c;
                c.id = Text16(s, 0);
                c.front = Text16(s, 1);
                c.back = Text16(s, 2);
                c.category = sqlite3_column_int(s, 3);
                c.author = Text16(s, 4);
                c.chapter = Text16(s, 5);
                c.order = sqlite3_column_int(s, 6);
                c.forwardX = sqlite3_column_int(s, 7);
                c.reverseX = sqlite3_column_int(s, 8);
                c.notes = Text16(s, 9);
                int n = 10;
                // The state columns are read in the SELECT's order (Introduced, LastReview,
                // LastScore, ReviewInterval, Difficulty, ERC), which differs from the order
                // BindState binds them.
                for (RawCard::State* st : {&c.forward, &c.reverse}) {
                    st->introduced = sqlite3_column_int(s, n++);
                    st->lastReview = sqlite3_column_int64(s, n++);
                    st->lastScore = sqlite3_column_int(s, n++);
                    st->interval = sqlite3_column_double(s, n++);
                    st->difficulty = sqlite3_column_int(s, n++);
                    st->erc = sqlite3_column_int(s, n++);
                }
                benchmark::DoNotOptimize(c);
                ++read;
            }
            // Reset after each category, so the next bind and step start the statement over.
            sqlite3_reset(s);
        }
        if (read != kCards) std::abort();
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kCards);
}

// A fixed three iterations, since each insert iteration builds a whole 100,000-card file.
BENCHMARK(BM_StoreInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreReadByCategoryRowIds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreReadByCategoryCursor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainReadByCategory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return dorvane::bench::RunBenchmarks(argc, argv); }
