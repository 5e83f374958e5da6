// Choosing the next card among many due cards of one category: with the due
// rows that the study model keeps in memory, next to the same choice read
// from the store at every turn as the program did before (argument 0), in
// the same run. On 100,000 cards due in both directions and on 500,000 due
// forward: the bare choice and the whole road of one review (score, write,
// choose); the first choice after another copy of the program wrote, which
// reads the rows again; that reading itself next to a bare SQLite scan of the
// same rows and their sort; the count of ready cards; a category with
// nothing due; and the memory the kept rows take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <wx/log.h>

#include "bench/BenchFiles.h"
#include "bench/BenchMain.h"
#include "bench/StudyBench.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/ScheduleRows.h"
#include "study/StudyModel.h"

namespace dorvane {
namespace {

constexpr std::int64_t kNow = 1700000000;
constexpr int kBothCards = 100000;
constexpr int kLargeCards = 500000;
constexpr int kNotDueCards = 100000;

wxDateTime At(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// A store of the run's temporary folder, built on first use.
struct Store {
    std::string path;
    std::unique_ptr<CardDatabase> db = std::make_unique<CardDatabase>();

    explicit Store(const char* name) : path(bench::FreshPath(name)) {
        SetNowForTesting(kNow);
        if (db->Open(wxString::FromUTF8(path)) != 0 || db->CategoryInsert("Default") != 0) std::abort();
    }
    std::int32_t Category(const char* name) {
        CategoryList categories;
        if (db->ReadCategoryByName(name, categories) != 0 || categories.empty()) std::abort();
        return categories.front().Id;
    }
};

// kBothCards cards due in both directions.
Store& BothDirections() {
    static Store* store = [] {
        auto* made = new Store("both");
        const std::int32_t category = made->Category("Default");
        CardDatabase::Transaction transaction(*made->db);
        for (int i = 0; i < kBothCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.Front = wxString::Format("front %d with some text to parse", i);
            card.Back = wxString::Format("back %d with some more text to parse", i);
            card.CategoryId = category;
            card.Notes = "notes that make the row longer";
            card.IntroductionOrder = i;
            for (ReviewState* state : {&card.Forward, &card.Reverse}) {
                state->Introduced = true;
                state->ReviewInterval = 60.0f + static_cast<float>(i % 997) * 37.0f;
                state->LastReview = At(kNow - 200000 - (i * 7919) % 100000);
                state->LastScore = 3;
            }
            if (made->db->InsertFlashCard(card) != 0) std::abort();
        }
        if (transaction.Commit() != 0) std::abort();
        return made;
    }();
    return *store;
}

// kLargeCards cards due forward in "Default", and kNotDueCards introduced
// cards in "Later" of which none is due.
Store& Large() {
    static Store* store = [] {
        auto* made = new Store("large");
        if (made->db->CategoryInsert("Later") != 0) std::abort();
        bench::AddDueForwardCards(*made->db, made->Category("Default"), kLargeCards, kNow);
        bench::AddNotDueForwardCards(*made->db, made->Category("Later"), kNotDueCards, kNow);
        return made;
    }();
    return *store;
}

// A model over the store's category, studying the given directions.
std::unique_ptr<StudyModel> ModelIn(Store& store, const char* category, int directions = kForwardDirectionBit) {
    SaveCurrentCategory(*store.db, category);
    auto model = std::make_unique<StudyModel>(store.db.get());
    model->SetReviewDirections(directions);
    return model;
}

void ScoreAndChooseNext(benchmark::State& state, StudyModel& model) {
    for (auto _ : state) {
        model.ShowNextStep();  // show the back
        model.SetScore(4);
        if (model.ShowNextStep() != 0) state.SkipWithError("score not written");
    }
}

// ------------------------------------------------------------------- memory

std::int64_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            std::int64_t kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// The memory of a study model that reads 500,000 due rows: what the rows
// hold, and how far the process's peak resident size rose above its size
// before (the peak is reset first). First in the run: memory that earlier
// benchmarks freed would be reused unseen.
void BM_ReadyRowsMemory500k(benchmark::State& state) {
    Store& store = Large();
    SaveCurrentCategory(*store.db, "Default");
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = StatusKiB("VmRSS:");
        state.ResumeTiming();
        StudyModel model(store.db.get());
        state.PauseTiming();
        const std::int64_t peak = StatusKiB("VmHWM:");
        const ReadyRows& rows = model.GetReadyRows();
        const double held = static_cast<double>(rows.Rows(false).Size());
        state.counters["rows"] = held;
        state.counters["bytes_per_row"] = static_cast<double>(rows.MemoryBytes()) / held;
        state.counters["rows_MiB"] = static_cast<double>(rows.MemoryBytes()) / (1 << 20);
        state.counters["peak_rise_MiB"] = static_cast<double>(peak - before) / 1024.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadyRowsMemory500k)->Unit(benchmark::kMillisecond)->Iterations(1);

// ----------------------------------------------- 100,000 due in both directions

void BM_BaselineStepReadyRows(benchmark::State& state) {
    Store& store = BothDirections();
    CardDatabase& db = *store.db;
    const std::int32_t category = store.Category("Default");
    const char* const queries[] = {
        "SELECT CardId, LastReview, ReviewInterval FROM Cards WHERE CategoryId = ? AND ForwardX = 0 AND  "
        "Introduced = 1 AND NextReview < ? ORDER BY NextReview",
        "SELECT CardId, RLastReview, RReviewInterval FROM Cards WHERE CategoryId = ? AND ReverseX = 0 AND "
        "RIntroduced = 1 AND RNextReview < ? ORDER BY RNextReview",
    };
    std::int64_t rows = 0;
    for (auto _ : state) {
        for (const char* sql : queries) {
            Statement s(&db, db.PrepareCached(sql));
            s.BindInt(1, category);
            s.BindTime(2, Now());
            while (s.Step("baseline") == 0 && !s.IsAtEnd()) ++rows;
        }
    }
    benchmark::DoNotOptimize(rows);
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BaselineStepReadyRows)->Unit(benchmark::kMillisecond);

// For comparison: the same scan reading every row whole, texts and ids
// included, as a choice that reads each card would.
void BM_StepAndReadWholeReadyRows(benchmark::State& state) {
    Store& store = BothDirections();
    CardDatabase& db = *store.db;
    const std::int32_t category = store.Category("Default");
    FlashCard card;
    for (auto _ : state) {
        for (bool reverse : {false, true}) {
            auto cursor = reverse ? db.SelectRReadySortByRNextReview(category, Now())
                                  : db.SelectReadySortByNextReview(category, Now());
            while (cursor->Step("whole") == 0 && !cursor->IsAtEnd()) ReadFlashCardRow(*cursor, card);
        }
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_StepAndReadWholeReadyRows)->Unit(benchmark::kMillisecond);

void BM_ChooseNextCard100kBoth(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(BothDirections(), "Default", kForwardDirectionBit | kReverseDirectionBit);
    bench::MeasureChooseNextCard(state, *model);
}
BENCHMARK(BM_ChooseNextCard100kBoth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ScoreAndChooseNext100kBoth(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(BothDirections(), "Default", kForwardDirectionBit | kReverseDirectionBit);
    ScoreAndChooseNext(state, *model);
}
BENCHMARK(BM_ScoreAndChooseNext100kBoth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// ----------------------------------------------------- 500,000 due forward

void BM_ChooseNextCard500k(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(Large(), "Default");
    bench::MeasureChooseNextCard(state, *model);
}
BENCHMARK(BM_ChooseNextCard500k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ScoreAndChooseNext500k(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(Large(), "Default");
    ScoreAndChooseNext(state, *model);
}
BENCHMARK(BM_ScoreAndChooseNext500k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Another copy of the program writes one card (of the other category)
// before each choice: the kept rows are read again in full.
void BM_ChoiceAfterAnotherCopyWrote500k(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    Store& store = Large();
    auto model = ModelIn(store, "Default");
    CardDatabase otherCopy;
    if (otherCopy.Open(wxString::FromUTF8(store.path)) != 0) std::abort();
    FlashCardList list;
    if (otherCopy.ReadEarlyReviewCardForward(store.Category("Later"), list) != 0 || list.empty()) std::abort();
    FlashCard written = list.front();
    FlashCard card;
    ReviewDirection direction = ReviewDirection::None;
    for (auto _ : state) {
        state.PauseTiming();
        written.Notes = written.Notes == "a" ? "b" : "a";
        if (otherCopy.UpdateFlashCard(written) != 0) std::abort();
        state.ResumeTiming();
        if (model->ChooseNextCard(card, direction) != 0) state.SkipWithError("no card chosen");
    }
}
BENCHMARK(BM_ChoiceAfterAnotherCopyWrote500k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// That reading on its own: count, one pass over the table, sort.
void BM_ReadDueRows500k(benchmark::State& state) {
    Store& store = Large();
    const std::int32_t category = store.Category("Default");
    ScheduleColumns rows;
    bool whole = true;
    for (auto _ : state) {
        if (ReadDueScheduleRows(*store.db, false, category, kNow, rows, whole) != 0)
            state.SkipWithError("read failed");
    }
    state.counters["rows"] = static_cast<double>(rows.Size());
}
BENCHMARK(BM_ReadDueRows500k)->Unit(benchmark::kMillisecond);

// Its floor: the same pass in bare SQLite on a connection of its own,
// reading the four columns and keeping nothing.
void BM_BareScanOfDueRows500k(benchmark::State& state) {
    Store& store = Large();
    const std::int32_t category = store.Category("Default");
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(store.path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT ROWID, NextReview, LastReview, ReviewInterval FROM Cards NOT INDEXED WHERE "
                       "CategoryId = ?1 AND ForwardX = 0 AND Introduced = 1 AND NextReview < ?2",
                       -1, &stmt, nullptr);
    std::int64_t rows = 0, sum = 0;
    for (auto _ : state) {
        rows = 0;
        sqlite3_bind_int(stmt, 1, category);
        sqlite3_bind_int64(stmt, 2, kNow);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1) + sqlite3_column_int64(stmt, 2) +
                   static_cast<std::int64_t>(sqlite3_column_double(stmt, 3));
            ++rows;
        }
        sqlite3_reset(stmt);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}
BENCHMARK(BM_BareScanOfDueRows500k)->Unit(benchmark::kMillisecond);

// And the sort of the rows read in ROWID order.
void BM_SortDueRows500k(benchmark::State& state) {
    Store& store = Large();
    ScheduleColumns sorted;
    bool whole = true;
    if (ReadDueScheduleRows(*store.db, false, store.Category("Default"), kNow, sorted, whole) != 0) std::abort();
    std::vector<ScheduleRow> rows;
    for (std::size_t i = 0; i < sorted.Size(); ++i) rows.push_back(sorted.At(i));
    std::sort(rows.begin(), rows.end(), [](const ScheduleRow& a, const ScheduleRow& b) { return a.RowId < b.RowId; });
    ScheduleColumns byRowId;
    for (const ScheduleRow& row : rows) byRowId.Append(row);
    ScheduleColumns columns;
    for (auto _ : state) {
        state.PauseTiming();
        columns = byRowId;
        state.ResumeTiming();
        columns.SortFromRowIdOrder();
    }
    if (columns.RowIds != sorted.RowIds) state.SkipWithError("another order");
}
BENCHMARK(BM_SortDueRows500k)->Unit(benchmark::kMillisecond);

// "Ready for Review" on the status line.
void BM_ReadyCount500k(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(Large(), "Default");
    std::int32_t count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(count = model->CountReadyCards());
    state.counters["ready"] = count;
}
BENCHMARK(BM_ReadyCount500k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A category with nothing due, beside the large one: the choice falls to
// an early review.
void BM_ChooseNextCardNothingDue(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(Large(), "Later");
    bench::MeasureChooseNextCard(state, *model);
}
BENCHMARK(BM_ChooseNextCardNothingDue)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same with each choice scored: the card is written, and the next
// choice follows.
void BM_ScoreAndChooseNextNothingDue(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    auto model = ModelIn(Large(), "Later");
    ScoreAndChooseNext(state, *model);
}
BENCHMARK(BM_ScoreAndChooseNextNothingDue)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dorvane

int main(int argc, char** argv) {
    // Settings go to a throw-away home, never the user's.
    dorvane::bench::KeepSettingsInTempDir();
    return dorvane::bench::RunBenchmarks(argc, argv, [] { wxLog::SetActiveTarget(nullptr); });
}
