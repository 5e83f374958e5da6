#include "study/Scheduler.h"

#include <algorithm>
#include <cmath>

#include <wx/translation.h>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/DatabaseTime.h"
#include "store/Random.h"
#include "store/ScheduleRows.h"
#include "study/StudyModel.h"

namespace dorvane {
namespace {

std::int64_t Milliseconds(const wxDateTime& time) { return time.GetValue().GetValue(); }

}  // namespace

double DifficultyFactor(std::uint8_t difficulty) {
    double factor = 1.0;
    if (difficulty < schedule::kNeutralDifficulty) {
        for (int i = difficulty; i < schedule::kNeutralDifficulty; ++i) factor *= 1.1f;
    } else {
        for (int i = schedule::kNeutralDifficulty; i < difficulty; ++i) factor *= 0.9090909f;
    }
    if (factor > 5.0) return 5.0;
    if (factor < 0.2) return 0.2;
    return factor;
}

double RandomUnit() { return Rand() * 3.0517578125e-5; }

float ScoreMultiplier(int score, std::uint8_t difficulty) {
    switch (score) {
        case 0: return 0.0f;
        case 1: return 0.25f;
        case 2: return 0.5f;
        case 3: return 1.0f;
        case 4: return static_cast<float>(1.0 + 0.5 * DifficultyFactor(difficulty));
        case 5: return static_cast<float>(1.0 + DifficultyFactor(difficulty));
        default: return 1.0f;
    }
}

float schedule::FirstReviewMinimum(int score) {
    switch (score) {
        case 3: return 3600.0f;
        case 4: return 14400.0f;
        case 5: return 57600.0f;
        default: return 0.0f;
    }
}

bool RescheduleForScore(ReviewState& state, int score) {
    // A NaN interval is kept as it is; only a short one is raised.
    const float interval = state.ReviewInterval < schedule::kMinimumInterval ? schedule::kMinimumInterval
                                                                           : state.ReviewInterval;
    state.ReviewInterval = interval;

    float elapsed = static_cast<float>((Milliseconds(Now()) - Milliseconds(state.LastReview)) / 1000);
    if (!state.Introduced) elapsed = schedule::kNewCardElapsed;

    const float multiplier = ScoreMultiplier(score, state.Difficulty);
    float next = elapsed * multiplier;
    if (multiplier >= 1.0f && next < interval) {
        next = interval;  // a pass never shortens the interval
    } else if (multiplier < 1.0f && next > interval) {
        next = interval;  // a fail never lengthens it
    } else {
        const float exponent = static_cast<float>(Rand()) * schedule::kJitterScale - schedule::kJitterOffset;
        next = static_cast<float>(next * std::pow(2.0, static_cast<double>(exponent)));
    }
    if (next < schedule::kMinimumInterval) next = schedule::kMinimumInterval;

    std::uint8_t difficulty = state.Difficulty;
    if (score == 5 && elapsed >= interval && difficulty > 0) {
        --difficulty;
    } else if (score < 3 && 2.0f * interval > elapsed) {
        if (difficulty < schedule::kNeutralDifficulty) difficulty = schedule::kNeutralDifficulty;
        else if (difficulty < schedule::kHardestDifficulty) ++difficulty;
    }

    if (!state.Introduced && score >= 3 && score <= 5) {
        const float minimum = schedule::FirstReviewMinimum(score);
        if (next <= minimum) next = minimum;
    }

    const wxDateTime now = Now();
    const bool wasDue = GetNextReview(state) <= now;

    state.Introduced = true;
    state.ReviewInterval = next;
    state.LastReview = now;
    state.LastScore = static_cast<std::uint8_t>(score);
    state.Difficulty = difficulty;
    return wasDue;
}

// ---------------------------------------------------------------------------
// The scheduler's operations on the study model.

namespace {

// The largest time the store can hold (whole seconds below 2^31 - 1): a
// later cutoff would be stored as -1 and match nothing.
constexpr std::int64_t kLargestStoredMilliseconds = std::int64_t{2147483646} * 1000;

wxDateTime ReadyCutoff(const wxDateTime& now, std::int32_t seconds) {
    std::int64_t cutoff = Milliseconds(now) + std::int64_t{seconds} * 1000;
    if (cutoff > kLargestStoredMilliseconds) cutoff = kLargestStoredMilliseconds;
    return wxDateTime(wxLongLong(cutoff));
}

// The walk over the ready rows, one row at a time in the ready cursor's
// order: next review, forward before reverse. The caller tells whether the
// row is due (its next review before now) and the whole seconds since its
// last review. The ratio of those seconds to the interval weighs it; an
// interval below one second makes it the most overdue of all. Only a
// strictly greater ratio replaces the best, so ties keep the earlier row.
struct ReadyWalk {
    void Consider(std::int64_t rowId, bool due, std::int64_t elapsedSeconds, float interval,
                  ReviewDirection direction) {
        // Every row counts here, also one not yet due.
        if (!(interval > smallest)) smallest = interval;
        if (!due) return;
        const float elapsed = static_cast<float>(elapsedSeconds);
        // A row whose exact ratio is no more than the best cannot win, and
        // telling that takes a product instead of a division: two floats
        // multiply exactly in double, and the quotient rounded to a float
        // stays at or below the best.
        if (haveBest && interval >= schedule::kMinimumInterval &&
            static_cast<double>(elapsed) <= static_cast<double>(bestRatio) * static_cast<double>(interval))
            return;
        const float ratio = interval < schedule::kMinimumInterval ? schedule::kLargestInterval : elapsed / interval;
        if (!haveBest || ratio > bestRatio) {
            haveBest = true;
            bestRatio = ratio;
            bestRowId = rowId;
            bestDirection = direction;
        }
    }

    // A row as the store reads it, times in milliseconds.
    void Consider(std::int64_t rowId, std::int64_t nowMs, std::int64_t lastReviewMs, float interval,
                  ReviewDirection direction) {
        Consider(rowId, NextReviewMilliseconds(lastReviewMs, interval) < nowMs, (nowMs - lastReviewMs) / 1000,
                 interval, direction);
    }

    float smallest = schedule::kLargestInterval;
    bool haveBest = false;
    float bestRatio = 0.0f;
    std::int64_t bestRowId = 0;
    ReviewDirection bestDirection = ReviewDirection::None;
};

// The walk's winner, read whole by its row id.
int ReadWinner(CardDatabase& db, const ReadyWalk& walk, FlashCardList& list, ReviewDirection& direction) {
    if (!walk.haveBest) return 0;
    if (db.ReadFlashCardByRowId(list, walk.bestRowId) != 0) {
        list.clear();
        return -1;
    }
    // The row was there a moment ago; gone now means the store changed under us.
    if (list.empty()) return -1;
    direction = walk.bestDirection;
    return 0;
}

}  // namespace

int StudyModel::ApplyScore() {
    // Nothing to score in the empty and error states.
    if (IsNullCardId(mCurrentCard.CardId)) return 0;
    ReviewState& state = StateInDirection(mCurrentCard, mCurrentDirection);
    if (IsLiveCard()) PushHistory(mStudiedCardId, state, mCurrentDirection);

    if (RescheduleForScore(state, mScore)) {
        state.ERC = 0;
    } else {
        // Answered early: to the back of the category's early-review order.
        std::int32_t highest = 0;
        if (mDatabase) mDatabase->SelectMaxErc(highest, mCategoryId);
        if (state.ERC < highest) state.ERC = highest;
        else if (highest < schedule::kLargestEarlyReviewCounter) state.ERC = highest + 1;
        else ResetEarlyReviewCounters(state);
    }

    // The ready rows read back this one card instead of everything.
    std::int64_t changesBefore = 0;
    const bool counted = mDatabase && mDatabase->GetTotalChanges(changesBefore) == 0;
    const int written = mDatabase ? mDatabase->UpdateFlashCard(mCurrentCard) : -1;
    if (counted && written == 0) mReadyRows.NoteOwnWrite(*mDatabase, mCurrentCard.CardId, changesBefore);
    mCurrentCard = FlashCard();
    ClearCardId(mStudiedCardId);
    return written == 0 ? 0 : -1;
}

void StudyModel::ResetEarlyReviewCounters(ReviewState& state) {
    if (mDatabase && mDatabase->IsKnownDamaged()) {
        // The store refuses every write to a damaged file: no maintenance to
        // announce, and the score's own refused write tells the user why.
        state.ERC = schedule::kLargestEarlyReviewCounter;
        return;
    }
    const wxString caption = _("Periodic Maintenence");
    if (mNotifier)
        mNotifier->ShowMaintenanceMessage(
            caption, _("Dorvane must do some database maintenance before continuing.\n"
                       "Depending on your database size and computer speed, this may take several minutes "
                       "to an hour.\nDuring this time, Dorvane will appear unresponsive.\n"
                       "Please do not interrupt the operation."));
    if (mDatabase && mDatabase->ExecuteSql("UPDATE Cards SET ERC=0,RERC=0") == 0) {
        // The card in memory must match the reset store, or writing it back
        // would restore its other direction's stale counter.
        mCurrentCard.Forward.ERC = 0;
        mCurrentCard.Reverse.ERC = 0;
        state.ERC = 1;
        if (mNotifier) mNotifier->ShowMaintenanceMessage(caption, _("Maintenance complete."));
    } else {
        // The counters are as they were: this card stays at the back.
        state.ERC = schedule::kLargestEarlyReviewCounter;
        if (mNotifier)
            mNotifier->ShowMaintenanceMessage(caption, _("The database maintenance could not be completed."));
    }
}

int StudyModel::SelectReadyCard(FlashCardList& list, ReviewDirection& direction, std::int32_t seconds,
                                float& smallest) {
    list.clear();
    smallest = schedule::kLargestInterval;
    if (!mDatabase) return -1;
    if (!GetKeepReadyRows()) {
        mReadyRows.Release();
        return SelectReadyCardFromStore(list, direction, seconds, smallest);
    }
    const wxDateTime now = Now();
    const std::int64_t before = CutoffSeconds(ReadyCutoff(now, seconds));
    if (mReadyRows.Update(*mDatabase, mCategoryId, mReviewDirections, before) != 0) return -1;
    if (!mReadyRows.IsExact()) return SelectReadyCardFromStore(list, direction, seconds, smallest);

    // The walk notes the best row's place; its ROWID is looked up after.
    // The last reviews are whole seconds, and so is now: the due test and
    // the elapsed seconds come out the same without milliseconds.
    const std::int64_t nowMs = Milliseconds(now);
    const std::int64_t nowSeconds = nowMs / 1000;
    const bool wholeSecond = nowMs % 1000 == 0;
    ReadyWalk walk;
    for (ReviewDirection pass : {ReviewDirection::Forward, ReviewDirection::Reverse}) {
        if (!(mReviewDirections & static_cast<int>(pass))) continue;
        const ScheduleColumns& rows = mReadyRows.Rows(pass == ReviewDirection::Reverse);
        // The rows may reach past this cutoff; the cursor's stop before it.
        // The slots of rows taken out are passed over.
        const std::size_t end = rows.EndBefore(before);
        const std::int32_t* lastReviews = rows.LastReviews.data();
        const float* intervals = rows.ReviewIntervals.data();
        std::size_t from = 0;
        for (std::size_t dead = 0; from < end; ++dead) {
            const std::size_t to = dead < rows.Dead.size() ? std::min(rows.Dead[dead], end) : end;
            for (std::size_t i = from; i < to; ++i) {
                const auto at = static_cast<std::int64_t>(i);
                const std::int64_t last = lastReviews[i];
                if (wholeSecond)
                    walk.Consider(at, last + IntervalSeconds(intervals[i]) < nowSeconds, nowSeconds - last,
                                  intervals[i], pass);
                else
                    walk.Consider(at, nowMs, last * 1000, intervals[i], pass);
            }
            from = to + 1;
        }
    }
    if (walk.haveBest) {
        const bool reverse = walk.bestDirection == ReviewDirection::Reverse;
        const auto at = static_cast<std::size_t>(walk.bestRowId);
        mReadyRows.NoteChosen(reverse, at);
        walk.bestRowId = mReadyRows.Rows(reverse).RowIds[at];
    }
    smallest = walk.smallest;
    return ReadWinner(*mDatabase, walk, list, direction);
}

int StudyModel::SelectReadyCardFromStore(FlashCardList& list, ReviewDirection& direction, std::int32_t seconds,
                                         float& smallest) {
    list.clear();
    smallest = schedule::kLargestInterval;
    if (!mDatabase) return -1;
    const wxDateTime now = Now();
    const wxDateTime cutoff = ReadyCutoff(now, seconds);

    // Only the row id and the schedule are read while scanning; the winner
    // is read whole at the end.
    ReadyWalk walk;
    wxDateTime lastReview;
    for (ReviewDirection pass : {ReviewDirection::Forward, ReviewDirection::Reverse}) {
        const bool forward = pass == ReviewDirection::Forward;
        if (!(mReviewDirections & static_cast<int>(pass))) continue;
        std::unique_ptr<Statement> cursor = forward
                                                ? mDatabase->SelectReadyScheduleSortByNextReview(mCategoryId, cutoff)
                                                : mDatabase->SelectRReadyScheduleSortByRNextReview(mCategoryId, cutoff);
        if (!cursor) return -1;
        const wxString label = forward ? "SelectReadySortByNextReview" : "SelectRReadySortByRNextReview";
        for (;;) {
            auto lock = cursor->Lock();
            if (cursor->Step(label) != 0) return -1;
            if (cursor->IsAtEnd()) break;
            cursor->ColumnTime(1, lastReview);
            walk.Consider(cursor->ColumnInt64(0), Milliseconds(now), Milliseconds(lastReview),
                          static_cast<float>(cursor->ColumnDouble(2)), pass);
        }
    }
    smallest = walk.smallest;
    return ReadWinner(*mDatabase, walk, list, direction);
}

int StudyModel::SelectNewCard(FlashCardList& list, ReviewDirection& direction) {
    if (!mDatabase) return -1;
    FlashCardList forward, reverse;
    if ((mReviewDirections & kForwardDirectionBit) && mDatabase->ReadNewCardForward(mCategoryId, forward) != 0)
        return -1;
    if ((mReviewDirections & kReverseDirectionBit) && mDatabase->ReadNewCardReverse(mCategoryId, reverse) != 0)
        return -1;
    if (forward.empty() && reverse.empty()) return 0;

    bool takeForward;
    if (reverse.empty()) takeForward = true;
    else if (forward.empty()) takeForward = false;
    else if (forward.front().IntroductionOrder != reverse.front().IntroductionOrder)
        takeForward = forward.front().IntroductionOrder < reverse.front().IntroductionOrder;
    else takeForward = RandomUnit() < 0.5;

    list.clear();
    list.push_back(takeForward ? forward.front() : reverse.front());
    direction = takeForward ? ReviewDirection::Forward : ReviewDirection::Reverse;
    return 0;
}

int StudyModel::SelectEarlyCard(FlashCardList& list, ReviewDirection& direction) {
    if (!mDatabase) return -1;
    FlashCardList forward, reverse;
    if ((mReviewDirections & kForwardDirectionBit) &&
        mDatabase->ReadEarlyReviewCardForward(mCategoryId, forward) != 0)
        return -1;
    if ((mReviewDirections & kReverseDirectionBit) &&
        mDatabase->ReadEarlyReviewCardReverse(mCategoryId, reverse) != 0)
        return -1;
    if (forward.empty() && reverse.empty()) return 0;

    bool takeForward;
    if (reverse.empty()) {
        takeForward = true;
    } else if (forward.empty()) {
        takeForward = false;
    } else {
        const ReviewState& f = forward.front().Forward;
        const ReviewState& r = reverse.front().Reverse;
        if (f.ERC != r.ERC) takeForward = f.ERC < r.ERC;
        else if (GetNextReview(f) != GetNextReview(r)) takeForward = GetNextReview(f) < GetNextReview(r);
        else takeForward = RandomUnit() < 0.5;
    }

    list.clear();
    list.push_back(takeForward ? forward.front() : reverse.front());
    direction = takeForward ? ReviewDirection::Forward : ReviewDirection::Reverse;
    return 0;
}

int StudyModel::ChooseNextCard(FlashCard& card, ReviewDirection& direction) {
    float smallest = schedule::kLargestInterval;
    FlashCardList list;
    if (SelectReadyCard(list, direction, mIntroduceDuringReview ? mIntroductionThreshold : 0, smallest) < 0)
        return -1;

    // Introduction during review: a new card comes first while every card
    // due within the threshold still has an interval longer than it.
    if (mIntroduceDuringReview && static_cast<float>(mIntroductionThreshold) < smallest) {
        FlashCardList fresh;
        if (SelectNewCard(fresh, direction) < 0) return -1;
        if (!fresh.empty()) {
            card = fresh.front();
            return 0;
        }
    }
    if (list.empty() && SelectNewCard(list, direction) < 0) return -1;
    if (list.empty() && (SelectEarlyCard(list, direction) < 0 || list.empty())) return -1;
    card = list.front();
    return 0;
}

}  // namespace dorvane
