#pragma once
// Pieces shared by the benchmarks of studying: a category of due cards and
// the bare choice of the next card, the baseline of every study step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include <wx/string.h>

#include "store/CardDatabase.h"
#include "study/StudyModel.h"

namespace dorvane::bench {

// count forward cards of the category, introduced, with the schedule that
// schedule(i, state) gives the i-th, stored in one transaction. Ends the
// program when the store refuses.
inline void AddForwardCards(CardDatabase& db, std::int32_t category, int count,
                            const std::function<void(int, ReviewState&)>& schedule) {
    CardDatabase::Transaction transaction(db);
    for (int i = 0; i < count; ++i) {
        FlashCard card;
        GenerateCardId(card.CardId);
        card.Front = wxString::Format("front %d of a card in the study benchmark", i);
        card.Back = wxString::Format("back %d", i);
        card.CategoryId = category;
        card.IntroductionOrder = i;
        card.Forward.Introduced = true;
        card.Forward.LastScore = 3;
        schedule(i, card.Forward);
        if (db.InsertFlashCard(card) != 0) std::abort();
    }
    if (transaction.Commit() != 0) std::abort();
}

// count cards all due forward at now: reviewed between 200,000 and 300,000
// seconds earlier with intervals of one minute to about ten hours, so that
// each has another ratio of elapsed time to interval.
inline void AddDueForwardCards(CardDatabase& db, std::int32_t category, int count, std::int64_t now) {
    AddForwardCards(db, category, count, [now](int i, ReviewState& state) {
        state.ReviewInterval = 60.0f + static_cast<float>(i % 997) * 37.0f;
        state.LastReview = wxDateTime(wxLongLong((now - 200000 - (i * 7919) % 100000) * 1000));
    });
}

// count cards reviewed at now with an interval of about eleven days: none of
// them due for days, each with an early-review counter of 0 to 4.
inline void AddNotDueForwardCards(CardDatabase& db, std::int32_t category, int count, std::int64_t now) {
    AddForwardCards(db, category, count, [now](int i, ReviewState& state) {
        state.ReviewInterval = 1e6f;
        state.LastReview = wxDateTime(wxLongLong(now * 1000));
        state.ERC = i % 5;
    });
}

// Benchmarks that take 1 as their first argument run with the kept rows of
// due cards, with 0 as the program did before it kept them (every choice
// and count read from the store): the baseline of the same run.
// The setting holds for the benchmark's life.
class KeepReadyRowsAsArgued {
public:
    explicit KeepReadyRowsAsArgued(benchmark::State& state) {
        const bool keep = state.range(0) != 0;
        SetKeepReadyRows(keep);
        state.SetLabel(keep ? "kept rows" : "before: read from the store");
    }
    ~KeepReadyRowsAsArgued() { SetKeepReadyRows(true); }
    KeepReadyRowsAsArgued(const KeepReadyRowsAsArgued&) = delete;
    KeepReadyRowsAsArgued& operator=(const KeepReadyRowsAsArgued&) = delete;
};

// The model's choice of the next card, again and again.
inline void MeasureChooseNextCard(benchmark::State& state, StudyModel& model) {
    FlashCard card;
    ReviewDirection direction = ReviewDirection::None;
    for (auto _ : state) {
        if (model.ChooseNextCard(card, direction) != 0) state.SkipWithError("no card chosen");
        benchmark::DoNotOptimize(card);
    }
}

}  // namespace dorvane::bench
