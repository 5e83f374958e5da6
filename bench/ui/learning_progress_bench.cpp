// Opening the learning-progress dialog on a category of 100,000 cards, until
// its first idle event, next to the same on an empty category and to the
// parts it is made of: the counts as the dialog reads them (one read
// transaction), the store's seven count queries alone, and the same seven
// counts in bare SQLite on a connection of its own. Needs a display: run
// with xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sqlite3.h>

#include "bench/BenchFiles.h"
#include "bench/ui/GuiBench.h"
#include "shell/LearningProgressCounts.h"
#include "shell/ui/LearningProgress.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"

using namespace dorvane;

namespace {

constexpr int kCards = 100'000;

// A store with "Full" (100,000 cards in every review state) and "Empty".
struct Store {
    std::string path = bench::FreshPath("progress");
    CardDatabase db;
    std::int32_t full = -1;

    Store() {
        if (db.Open(wxString::FromUTF8(path)) != 0 || db.CategoryInsert("Full") != 0 ||
            db.CategoryInsert("Empty") != 0)
            std::abort();
        full = 0;
        const wxDateTime now = Now();
        CardDatabase::Transaction transaction(db);
        for (int i = 0; i < kCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.CategoryId = full;
            card.IntroductionOrder = i;
            card.Front = wxString::Format("front %d", i);
            card.Back = wxString::Format("back %d", i);
            card.ForwardX = i % 10 == 0;
            card.ReverseX = i % 7 == 0;
            // A third new, a third due, a third due later, in each direction.
            for (ReviewState* state : {&card.Forward, &card.Reverse}) {
                const int kind = (state == &card.Forward ? i : i / 3) % 3;
                state->Introduced = kind != 0;
                state->LastReview = now - wxTimeSpan::Days(2);
                state->ReviewInterval = kind == 1 ? 3600.0f : 1.0e7f;
            }
            if (db.InsertFlashCard(card) != 0) std::abort();
        }
        if (transaction.Commit() != 0) std::abort();
    }
};

Store& Shared() {
    static Store* store = new Store;
    return *store;
}

// From the constructor (which reads the counts) to the first idle event of
// the shown dialog.
void OpenDialog(benchmark::State& state, const char* category) {
    WriteConfigString("CurrentCategory", category);
    for (auto _ : state) {
        LearningProgress* dialog = bench::ShowUntilFirstIdle<LearningProgress>(
            [] { return new LearningProgress(&Shared().db, nullptr); });
        state.PauseTiming();
        dialog->Destroy();
        bench::Pump();
        state.ResumeTiming();
    }
}

void BM_OpenLearningProgress100k(benchmark::State& state) { OpenDialog(state, "Full"); }
void BM_OpenLearningProgressEmpty(benchmark::State& state) { OpenDialog(state, "Empty"); }

// What the dialog reads: the current category and its counts, together.
void BM_ReadLearningProgress100k(benchmark::State& state) {
    WriteConfigString("CurrentCategory", "Full");
    for (auto _ : state) {
        LearningProgressCounts counts;
        if (ReadLearningProgress(Shared().db, Now(), counts) != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(counts.total);
    }
}

// The store's seven count queries alone.
void BM_StoreCountQueries100k(benchmark::State& state) {
    CardDatabase& db = Shared().db;
    const std::int32_t id = Shared().full;
    const wxDateTime now = Now();
    for (auto _ : state) {
        std::int32_t n[7] = {};
        if (db.SelectCategoryIdCount(n[0], id) || db.CountIncludedForward(n[1], id) ||
            db.CountIntroducedForward(n[2], id) || db.SelectReadyCountForward(n[3], id, now) ||
            db.CountIncludedReverse(n[4], id) || db.CountIntroducedReverse(n[5], id) ||
            db.SelectReadyCountReverse(n[6], id, now))
            state.SkipWithError("count failed");
        benchmark::DoNotOptimize(n);
    }
}

// Baseline: the same seven counts in bare SQLite.
void BM_BareCountQueries100k(benchmark::State& state) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(Shared().path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    const char* const queries[] = {
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ForwardX = 0",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ForwardX = 0 AND Introduced = 1",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ForwardX = 0 AND Introduced = 1 AND NextReview < ?2",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ReverseX = 0",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ReverseX = 0 AND RIntroduced = 1",
        "SELECT COUNT(*) FROM Cards WHERE CategoryId = ?1 AND ReverseX = 0 AND RIntroduced = 1 AND RNextReview < ?2",
    };
    sqlite3_stmt* statements[7] = {};
    for (int i = 0; i < 7; ++i)
        if (sqlite3_prepare_v2(raw, queries[i], -1, &statements[i], nullptr) != SQLITE_OK) std::abort();
    const std::int64_t now = Now().GetValue().GetValue() / 1000;
    std::int64_t total = 0;
    for (auto _ : state) {
        for (sqlite3_stmt* s : statements) {
            sqlite3_bind_int(s, 1, Shared().full);
            sqlite3_bind_int64(s, 2, now);
            if (sqlite3_step(s) == SQLITE_ROW) total += sqlite3_column_int(s, 0);
            sqlite3_reset(s);
        }
    }
    benchmark::DoNotOptimize(total);
    for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
    sqlite3_close(raw);
}

BENCHMARK(BM_OpenLearningProgress100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLearningProgressEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLearningProgress100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreCountQueries100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountQueries100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv, [] { Shared(); });
}
