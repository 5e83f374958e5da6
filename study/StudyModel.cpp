#include "study/StudyModel.h"

#include <iterator>

#include <wx/translation.h>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/CurrentCategory.h"
#include "store/DatabaseTime.h"

namespace dorvane {

ReviewState& StateInDirection(FlashCard& card, ReviewDirection direction) {
    return direction == ReviewDirection::Reverse ? card.Reverse : card.Forward;
}

const ReviewState& StateInDirection(const FlashCard& card, ReviewDirection direction) {
    return direction == ReviewDirection::Reverse ? card.Reverse : card.Forward;
}

namespace {

bool gKeepReadyRows = true;

bool IsExcludedIn(const FlashCard& card, ReviewDirection direction) {
    return (direction == ReviewDirection::Forward && card.ForwardX) ||
           (direction == ReviewDirection::Reverse && card.ReverseX);
}

}  // namespace

void SetKeepReadyRows(bool keep) { gKeepReadyRows = keep; }

bool GetKeepReadyRows() { return gKeepReadyRows; }

StudyModel::StudyModel(CardDatabase* database) { SetDatabase(database); }

StudyModel::~StudyModel() = default;

void StudyModel::SetDatabase(CardDatabase* database) {
    mDatabase = database;
    mReadyRows.Release();
    mCategoryId = mDatabase ? LoadCurrentCategoryId(*mDatabase) : -1;
    mScore = 3;
    mHistoryIndex = -1;
    mSide = CardSide::Front;
    mHistory.clear();
    if (!mDatabase) {
        // Nothing of the old store may be used again, not even its ids.
        ClearCardId(mStudiedCardId);
        mStudiedDirection = ReviewDirection::None;
    }
    LoadCurrentCard();
    NotifyObservers(0);
}

void StudyModel::ReloadAfterDatabaseChange() {
    const std::int32_t previous = mCategoryId;
    mCategoryId = mDatabase ? LoadCurrentCategoryId(*mDatabase) : -1;
    // Another category's rows are no use; the next choice reads the new one's.
    if (mCategoryId != previous) mReadyRows.Release();
    std::int32_t count = 0;
    if (!mDatabase || mDatabase->SelectCardIdCount(count, mStudiedCardId) != 0 || count == 0) {
        ClearCardId(mStudiedCardId);
        mStudiedDirection = ReviewDirection::None;
    }
    LoadCurrentCard();
    if (mCurrentCard.CategoryId != mCategoryId) {
        // Moved to another category, or the current category changed.
        ClearCardId(mStudiedCardId);
        mStudiedDirection = ReviewDirection::None;
    }
    LoadCurrentCard();
    PruneHistory();
    NotifyObservers(0);
}

void StudyModel::SetReviewDirections(int bits) {
    mReviewDirections = bits;
    if ((static_cast<int>(mStudiedDirection) & bits) == 0) {
        ClearCardId(mStudiedCardId);
        mStudiedDirection = ReviewDirection::None;
        LoadCurrentCard();
        NotifyObservers(0);
    }
}

void StudyModel::SetScore(int score) {
    if (score == mScore) return;
    mScore = score;
    NotifyObservers(0);
}

int StudyModel::ShowNextStep() {
    int result = 0;
    // Noted right after a failed write: choosing the next card reads the
    // store again and replaces the thread's last outcome.
    const auto applyScore = [this] {
        const int written = ApplyScore();
        if (written != 0 && mDatabase) mScoreWriteFailure = mDatabase->GetLastFailure();
        return written;
    };
    if (mSide == CardSide::Front) {
        mSide = CardSide::Back;
    } else {
        ShownCard kept = KeepShownCard();
        mSide = CardSide::Front;
        if (IsLiveCard()) {
            result = applyScore();
            if (!ShowAgainWhileInUse(result, kept)) LoadCurrentCard();
        } else {
            const HistoryEntry* entry = ShownHistoryEntry();
            // The prior state belongs to the entry's card only: never write it
            // into whatever else happens to be on show.
            if (entry && CardIdEquals(entry->CardId, mCurrentCard.CardId) &&
                mScore != ShownState().LastScore) {
                StateInDirection(mCurrentCard, entry->Direction) = entry->PriorState;
                result = applyScore();
            }
            if (!ShowAgainWhileInUse(result, kept)) {
                --mHistoryIndex;
                LoadCurrentCard();
            }
        }
    }
    NotifyObservers(0);
    return result;
}

StudyModel::ShownCard StudyModel::KeepShownCard() const {
    return {mCurrentCard, mCurrentDirection, mScore, mStudiedCardId, mStudiedDirection, mHistoryIndex, mHistory};
}

bool StudyModel::ShowAgainWhileInUse(int result, ShownCard& kept) {
    if (result == 0 || mScoreWriteFailure != StoreFailure::Busy) return false;
    mCurrentCard = std::move(kept.card);
    mCurrentDirection = kept.direction;
    mScore = kept.score;
    mStudiedCardId = kept.studiedId;
    mStudiedDirection = kept.studiedDirection;
    mHistoryIndex = kept.historyIndex;
    mHistory = std::move(kept.history);
    mSide = CardSide::Back;
    return true;
}

void StudyModel::ShowPreviousStep() {
    if (mSide != CardSide::Back && !(mHistoryIndex + 1 < static_cast<int>(mHistory.size()))) return;
    if (mSide == CardSide::Front) {
        ++mHistoryIndex;
        mSide = CardSide::Back;
        LoadCurrentCard();
    } else {
        mSide = CardSide::Front;
    }
    NotifyObservers(0);
}

bool StudyModel::CanShowPrevious() const {
    return mSide == CardSide::Back || mHistoryIndex + 1 < static_cast<int>(mHistory.size());
}

bool StudyModel::NeedsRescoreOnNext() const {
    return !IsLiveCard() && mSide == CardSide::Back && mScore != ShownState().LastScore;
}

bool StudyModel::NeedsRescoreOnPrevious() const {
    return !IsLiveCard() && mSide == CardSide::Front && mScore != ShownState().LastScore;
}

void StudyModel::AddObserver(std::unique_ptr<ModelObserverCallback> callback) {
    if (callback) mObservers.push_back(std::move(callback));
}

void StudyModel::NotifyObservers(int value) {
    // By index: a callback may add another observer.
    for (std::size_t i = 0; i < mObservers.size(); ++i) mObservers[i]->Invoke(value);
}

wxString StudyModel::GetCardSideText() const {
    const bool reverse = mCurrentDirection == ReviewDirection::Reverse;
    switch (mSide) {
        case CardSide::Front: return reverse ? mCurrentCard.Back : mCurrentCard.Front;
        case CardSide::Back: return reverse ? mCurrentCard.Front : mCurrentCard.Back;
    }
    return "Error";
}

wxString StudyModel::GetSideCaption() const {
    switch (mSide) {
        case CardSide::Front: return IsLiveCard() ? "Front" : "Front History";
        case CardSide::Back: return IsLiveCard() ? "Back" : "Back History";
    }
    return "Error";
}

wxString StudyModel::GetNextButtonLabel() const {
    switch (mSide) {
        case CardSide::Front: return "Show Back >";
        case CardSide::Back: return "Next Card >";
    }
    return "Error";
}

wxString StudyModel::GetPreviousButtonLabel() const {
    switch (mSide) {
        case CardSide::Front: return "< Previous Card";
        case CardSide::Back: return "< Show Front";
    }
    return "Error";
}

wxString StudyModel::GetScorePrompt() const {
    return _("Select a score that indicates your familiarity with this flash card.");
}

bool StudyModel::IsBreakTime() const {
    const ReviewState& state = ShownState();
    return !mDatabaseEmpty && state.Introduced && GetNextReview(state) > Now() && IsLiveCard();
}

wxString StudyModel::GetStatusText() const {
    if (IsBreakTime()) return "Break Time";
    return wxString::Format(_("Ready for Review: %i"), static_cast<int>(CountReadyCards()));
}

std::int32_t StudyModel::CountReadyCards() const {
    if (!mDatabase) return 0;
    const wxDateTime now = Now();
    const bool forward = mReviewDirections & kForwardDirectionBit;
    const bool reverse = mReviewDirections & kReverseDirectionBit;
    std::int32_t ready = 0;
    // The kept rows answer while they are the store's. After any other
    // change the store counts, as it always did, and the rows are read again
    // at the next choice: an edit in the card list reads no more than before.
    const std::int64_t before = CutoffSeconds(now);
    if (gKeepReadyRows && mReadyRows.CoverIfCurrent(*mDatabase, mCategoryId, mReviewDirections, before)) {
        if (forward) ready += mReadyRows.CountBefore(false, before);
        if (reverse) ready += mReadyRows.CountBefore(true, before);
        return ready;
    }
    std::int32_t count = 0;
    if (forward && mDatabase->SelectReadyCountForward(count, mCategoryId, now) == 0) ready += count;
    count = 0;
    if (reverse && mDatabase->SelectReadyCountReverse(count, mCategoryId, now) == 0) ready += count;
    return ready;
}

HistoryEntry StudyModel::GetHistoryEntry(int index) const {
    if (mHistory.empty()) return HistoryEntry{};
    if (index < 1) return mHistory.front();
    if (index >= static_cast<int>(mHistory.size())) return mHistory.back();
    return *std::next(mHistory.begin(), index);
}

const HistoryEntry* StudyModel::ShownHistoryEntry() const {
    if (mHistoryIndex < 0 || mHistoryIndex >= static_cast<int>(mHistory.size())) return nullptr;
    return &*std::next(mHistory.begin(), mHistoryIndex);
}

void StudyModel::PushHistory(const dorvane::CardId& id, const ReviewState& prior, ReviewDirection direction) {
    mHistory.remove_if([&id](const HistoryEntry& entry) { return CardIdEquals(entry.CardId, id); });
    HistoryEntry entry;
    entry.CardId = id;
    entry.PriorState = prior;
    entry.Direction = direction;
    mHistory.push_front(entry);
    while (mHistory.size() > kHistoryLimit) mHistory.pop_back();
}

void StudyModel::ShowTextState(const wxString& text) {
    ClearCardId(mCurrentCard.CardId);
    mCurrentCard.Front = text;
    mCurrentCard.Back = text;
}

void StudyModel::SetEmptyFlags() {
    std::int32_t count = 0;
    if (!mDatabase || mDatabase->IsEmpty()) mDatabaseEmpty = true;
    else if (mDatabase->SelectCategoryIdCount(count, mCategoryId) == 0 && count == 0) mCategoryEmpty = true;
    else mAllExcluded = true;
}

void StudyModel::LoadCurrentCard() {
    mDatabaseEmpty = mCategoryEmpty = mAllExcluded = false;
    // Set once the scheduler has chosen a card in this call: if that card
    // cannot be read back by its id, choosing again would only choose it
    // again, so that ends in the error state instead.
    bool chosen = false;
    for (;;) {
        if (mHistoryIndex >= static_cast<int>(mHistory.size())) mHistoryIndex = static_cast<int>(mHistory.size()) - 1;
        dorvane::CardId id = mStudiedCardId;
        ReviewDirection direction = mStudiedDirection;
        if (!IsLiveCard()) {
            const HistoryEntry& entry = *ShownHistoryEntry();
            id = entry.CardId;
            direction = entry.Direction;
        }

        // Without a store nothing is found, and the choice below fails.
        FlashCardList found;
        if (mDatabase && mDatabase->ReadFlashCardById(found, id) != 0) {
            ShowTextState("Error");
            return;
        }
        if (!found.empty() && IsExcludedIn(found.front(), direction)) found.clear();

        if (!found.empty()) {
            mCurrentCard = found.front();
            mCurrentDirection = direction;
            mScore = IsLiveCard() ? 3 : StateInDirection(mCurrentCard, direction).LastScore;
            return;
        }

        if (IsLiveCard()) {
            if (chosen) {
                ShowTextState("Error");
                return;
            }
            mLastChoiceResult = ChooseNextCard(mCurrentCard, mCurrentDirection);
            if (mLastChoiceResult != 0) {
                ShowTextState("Empty");
                SetEmptyFlags();
                return;
            }
            chosen = true;
            mStudiedCardId = mCurrentCard.CardId;
            mStudiedDirection = mCurrentDirection;
            mSide = CardSide::Front;
            continue;
        }

        // A history card that was deleted or excluded: skip toward newer ones.
        mHistory.erase(std::next(mHistory.begin(), mHistoryIndex));
        --mHistoryIndex;
    }
}

void StudyModel::PruneHistory() {
    // Entries are numbered as they stood before the walk, and compared with
    // the index as it stood then: removing several newer entries moves the
    // index down once for each, never past the end.
    const int shown = mHistoryIndex;
    int number = 0;
    bool removedShown = false;
    for (auto it = mHistory.begin(); it != mHistory.end(); ++number) {
        std::int32_t count = 0;
        if (mDatabase && mDatabase->SelectCardIdCount(count, it->CardId) == 0 && count > 0) {
            ++it;
            continue;
        }
        it = mHistory.erase(it);
        if (number <= shown) --mHistoryIndex;
        if (number == shown) removedShown = true;
    }
    // The card on show lost its entry: show the one the index names now.
    if (removedShown) LoadCurrentCard();
}

}  // namespace dorvane
