// Choosing the next card among 100,000 due cards of one category (both
// directions), against a baseline that only steps a plain query over the
// same index ranges; and the whole road of one review (score, write, choose).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include "bench/BenchMain.h"
#include "bench/StudyBench.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "study/StudyModel.h"

namespace dorvane {
namespace {

constexpr std::int64_t kNow = 1700000000;
constexpr int kCards = 100000;

wxDateTime At(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// One store of kCards cards due in both directions, built once per run.
class DueStore {
public:
    static DueStore& Get() {
        static DueStore store;
        return store;
    }
    CardDatabase& Db() { return *mDb; }
    std::int32_t Category() const { return mCategory; }

private:
    DueStore() {
        SetNowForTesting(kNow);
        const wxString path = wxFileName::CreateTempFileName("dorvane-bench");
        wxRemoveFile(path);
        mDb = std::make_unique<CardDatabase>();
        if (mDb->Open(path) != 0 || mDb->CategoryInsert("Default") != 0) std::abort();
        CategoryList categories;
        mDb->ReadCategoryByName("Default", categories);
        mCategory = categories.front().Id;
        CardDatabase::Transaction transaction(*mDb);
        for (int i = 0; i < kCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.Front = wxString::Format("front %d with some text to parse", i);
            card.Back = wxString::Format("back %d with some more text to parse", i);
            card.CategoryId = mCategory;
            card.Notes = "notes that make the row longer";
            card.IntroductionOrder = i;
            for (ReviewState* state : {&card.Forward, &card.Reverse}) {
                state->Introduced = true;
                state->ReviewInterval = 60.0f + static_cast<float>(i % 997) * 37.0f;
                state->LastReview = At(kNow - 200000 - (i * 7919) % 100000);
                state->LastScore = 3;
            }
            if (mDb->InsertFlashCard(card) != 0) std::abort();
        }
        if (transaction.Commit() != 0) std::abort();
        mPath = path;
    }
    ~DueStore() {
        mDb.reset();
        wxRemoveFile(mPath);
    }

    std::unique_ptr<CardDatabase> mDb;
    std::int32_t mCategory = -1;
    wxString mPath;
};

void BM_BaselineStepReadyRows(benchmark::State& state) {
    DueStore& store = DueStore::Get();
    CardDatabase& db = store.Db();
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
            s.BindInt(1, store.Category());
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
    DueStore& store = DueStore::Get();
    CardDatabase& db = store.Db();
    FlashCard card;
    for (auto _ : state) {
        for (bool reverse : {false, true}) {
            auto cursor = reverse ? db.SelectRReadySortByRNextReview(store.Category(), Now())
                                  : db.SelectReadySortByNextReview(store.Category(), Now());
            while (cursor->Step("whole") == 0 && !cursor->IsAtEnd()) ReadFlashCardRow(*cursor, card);
        }
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_StepAndReadWholeReadyRows)->Unit(benchmark::kMillisecond);

void BM_ChooseNextCard(benchmark::State& state) {
    DueStore& store = DueStore::Get();
    StudyModel model(&store.Db());
    model.SetReviewDirections(kForwardDirectionBit | kReverseDirectionBit);
    bench::MeasureChooseNextCard(state, model);
}
BENCHMARK(BM_ChooseNextCard)->Unit(benchmark::kMillisecond);

void BM_ScoreAndChooseNext(benchmark::State& state) {
    DueStore& store = DueStore::Get();
    StudyModel model(&store.Db());
    model.SetReviewDirections(kForwardDirectionBit | kReverseDirectionBit);
    for (auto _ : state) {
        model.ShowNextStep();  // show the back
        model.SetScore(4);
        if (model.ShowNextStep() != 0) state.SkipWithError("score not written");
    }
}
BENCHMARK(BM_ScoreAndChooseNext)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorvane

int main(int argc, char** argv) {
    // Settings go to a throw-away home, never the user's.
    dorvane::bench::KeepSettingsInTempDir();
    return dorvane::bench::RunBenchmarks(argc, argv, [] { wxLog::SetActiveTarget(nullptr); });
}
