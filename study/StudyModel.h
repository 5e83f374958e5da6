#pragma once
// The state behind the study view: the category and directions studied, the
// card on show and its side, the selected score, and the last 20 scored
// cards, through which the user can step back and rescore. It asks the
// scheduler for the next card, writes scored cards and tells its observers
// (the view) after every change. GUI thread only; no toolkit window here.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "store/FlashCard.h"
#include "store/StoreFailure.h"
#include "study/ReadyRows.h"

namespace dorvane {

class CardDatabase;

// Also a bit set of allowed directions: 1 forward, 2 reverse, 3 both.
enum class ReviewDirection : int {
    None = 0,
    Forward = 1,  // front shown, back recalled
    Reverse = 2,  // back shown, front recalled
};

enum class CardSide : int {
    Front = 0,  // the first side in the current direction
    Back = 1,
};

inline constexpr int kForwardDirectionBit = 1;
inline constexpr int kReverseDirectionBit = 2;
inline constexpr std::size_t kHistoryLimit = 20;

// One scored card: its id, its schedule in the scored direction just before
// the score, and that direction.
struct HistoryEntry {
    dorvane::CardId CardId;
    ReviewState PriorState;
    ReviewDirection Direction = ReviewDirection::None;
};

// The state of a card in a direction: reverse for Reverse, forward for any
// other value.
ReviewState& StateInDirection(FlashCard& card, ReviewDirection direction);
const ReviewState& StateInDirection(const FlashCard& card, ReviewDirection direction);

// Called after every change of the model; the model owns its callbacks.
class ModelObserverCallback {
public:
    virtual ~ModelObserverCallback() = default;
    virtual void Invoke(int value) = 0;
};

// Binds an owner object to one of its member functions taking an integer.
template <class Owner>
class ModelObserverMethod final : public ModelObserverCallback {
public:
    using Method = void (Owner::*)(int);
    ModelObserverMethod(Owner* owner, Method method) : mOwner(owner), mMethod(method) {}
    void Invoke(int value) override { (mOwner->*mMethod)(value); }

private:
    Owner* mOwner;
    Method mMethod;
};

// Shows the periodic-maintenance messages; the GUI shows each in a modal
// message box with a single OK button, so the call returns once it is closed.
class MaintenanceNotifier {
public:
    virtual ~MaintenanceNotifier() = default;
    virtual void ShowMaintenanceMessage(const wxString& caption, const wxString& text) = 0;
};

// Whether study models keep the current category's due rows in memory (the
// default) or read the store at every choice and count, as the program did
// before it kept them: the benchmarks measure the two side by side.
void SetKeepReadyRows(bool keep);
bool GetKeepReadyRows();

class StudyModel {
public:
    // The database is not owned; null is allowed and means "no store": the
    // model then shows the empty-database state and reads nothing.
    explicit StudyModel(CardDatabase* database);
    ~StudyModel();
    StudyModel(const StudyModel&) = delete;
    StudyModel& operator=(const StudyModel&) = delete;

    // Resolves the current category, forgets the history, loads a card and
    // notifies. Setting null lets go of the old store for good.
    void SetDatabase(CardDatabase* database);
    CardDatabase* GetDatabase() const { return mDatabase; }
    // The store announced a change: re-resolve the category, drop what was
    // deleted, moved or excluded, and reload.
    void ReloadAfterDatabaseChange();

    // Settings: they take effect at the next choice of a card.
    void SetIntroduceDuringReview(bool introduce) { mIntroduceDuringReview = introduce; }
    bool GetIntroduceDuringReview() const { return mIntroduceDuringReview; }
    void SetIntroductionThreshold(std::int32_t seconds) { mIntroductionThreshold = seconds; }
    std::int32_t GetIntroductionThreshold() const { return mIntroductionThreshold; }
    // A live card in a direction no longer allowed is dropped and another
    // chosen (with a notification); otherwise the card on show stays.
    void SetReviewDirections(int bits);
    int GetReviewDirections() const { return mReviewDirections; }
    // Not owned; null shows nothing.
    void SetMaintenanceNotifier(MaintenanceNotifier* notifier) { mNotifier = notifier; }

    // Stepping and scoring.
    void SetScore(int score);
    // Front to Back; from Back, scores the card (or rescores a history card
    // whose score was changed) and moves on. -1 when a scored card could not
    // be written, so the caller can tell the user; the model has moved on
    // all the same.
    int ShowNextStep();
    // Why the last failed score write failed (the card chosen next has been
    // read since, so the store's own record no longer tells).
    StoreFailure GetScoreWriteFailure() const { return mScoreWriteFailure; }
    void ShowPreviousStep();
    bool CanShowPrevious() const;
    bool NeedsRescoreOnNext() const;
    bool NeedsRescoreOnPrevious() const;

    // Observers.
    void AddObserver(std::unique_ptr<ModelObserverCallback> callback);
    void NotifyObservers(int value = 0);

    // What the view shows.
    FlashCard GetCurrentCard() const { return mCurrentCard; }
    dorvane::CardId GetCurrentCardId() const { return mCurrentCard.CardId; }
    ReviewDirection GetCurrentDirection() const { return mCurrentDirection; }
    int GetScore() const { return mScore; }
    CardSide GetSide() const { return mSide; }
    bool IsDatabaseEmpty() const { return mDatabaseEmpty; }
    bool IsCategoryEmpty() const { return mCategoryEmpty; }
    bool IsAllExcluded() const { return mAllExcluded; }
    bool HasCardToShow() const { return !mDatabaseEmpty && !mCategoryEmpty && !mAllExcluded; }
    wxString GetCardSideText() const;
    wxString GetSideCaption() const;
    wxString GetNextButtonLabel() const;
    wxString GetPreviousButtonLabel() const;
    wxString GetScorePrompt() const;
    bool IsBreakTime() const;
    wxString GetStatusText() const;
    // The cards of the category due now in the studied directions.
    std::int32_t CountReadyCards() const;
    // The current category's due rows as the model keeps them.
    const ReadyRows& GetReadyRows() const { return mReadyRows; }
    // 0 is the newest; an index below 1 gives the newest and one past the
    // end the oldest. An empty history gives an entry with a null id.
    HistoryEntry GetHistoryEntry(int index) const;
    std::size_t GetHistorySize() const { return mHistory.size(); }
    int GetHistoryIndex() const { return mHistoryIndex; }
    std::int32_t GetCategoryId() const { return mCategoryId; }
    dorvane::CardId GetStudiedCardId() const { return mStudiedCardId; }
    ReviewDirection GetStudiedDirection() const { return mStudiedDirection; }
    int GetLastChoiceResult() const { return mLastChoiceResult; }

    // The scheduler (study/Scheduler.cpp).
    //
    // Reschedules the card on show in its direction for the selected score,
    // records the live card's prior schedule in the history, updates the
    // early-review counter and writes the card; then clears the card on show
    // and the live card. 0, or -1 when the card could not be written.
    int ApplyScore();
    // The most overdue card due before now + seconds (the list holds at most
    // the one card chosen); smallest receives the smallest interval of every
    // row read, due or not. It walks the ready rows kept in memory.
    int SelectReadyCard(FlashCardList& list, ReviewDirection& direction, std::int32_t seconds, float& smallest);
    // The same choice read straight from the store's ready cursors, row by
    // row: the way when the kept rows cannot tell the store's order, and the
    // reference the kept rows are held to.
    int SelectReadyCardFromStore(FlashCardList& list, ReviewDirection& direction, std::int32_t seconds,
                                 float& smallest);
    // The new card with the lowest introduction order.
    int SelectNewCard(FlashCardList& list, ReviewDirection& direction);
    // The introduced card with the lowest early-review counter.
    int SelectEarlyCard(FlashCardList& list, ReviewDirection& direction);
    // 0 with a card chosen, -1 when there is none or a query failed.
    int ChooseNextCard(FlashCard& card, ReviewDirection& direction);

    // History and loading (study/StudyModel.cpp).
    void PushHistory(const dorvane::CardId& id, const ReviewState& prior, ReviewDirection direction);
    void LoadCurrentCard();
    void PruneHistory();

private:
    bool IsLiveCard() const { return mHistoryIndex == -1; }
    // The entry at HistoryIndex, or null when the index is outside the list.
    const HistoryEntry* ShownHistoryEntry() const;
    const ReviewState& ShownState() const { return StateInDirection(mCurrentCard, mCurrentDirection); }
    void ShowTextState(const wxString& text);
    void SetEmptyFlags();
    void ResetEarlyReviewCounters(ReviewState& state);

    // What a score changes in memory before its write.
    struct ShownCard {
        FlashCard card;
        ReviewDirection direction;
        int score;
        dorvane::CardId studiedId;
        ReviewDirection studiedDirection;
        int historyIndex;
        std::list<HistoryEntry> history;
    };
    ShownCard KeepShownCard() const;
    // After a score's write failed (result -1): when another program held
    // the database, shows the kept card's back again with its score, so that
    // the score can be given again once the database is free, and gives
    // true. The next card is not chosen then: it could not be read either.
    bool ShowAgainWhileInUse(int result, ShownCard& kept);

    std::vector<std::unique_ptr<ModelObserverCallback>> mObservers;
    CardDatabase* mDatabase = nullptr;
    MaintenanceNotifier* mNotifier = nullptr;
    bool mIntroduceDuringReview = false;
    std::int32_t mIntroductionThreshold = 180;
    int mReviewDirections = kForwardDirectionBit;
    FlashCard mCurrentCard;
    ReviewDirection mCurrentDirection = ReviewDirection::None;
    bool mDatabaseEmpty = false;
    bool mCategoryEmpty = false;
    bool mAllExcluded = false;
    int mLastChoiceResult = 0;
    StoreFailure mScoreWriteFailure = StoreFailure::None;
    int mScore = 3;
    CardSide mSide = CardSide::Front;
    dorvane::CardId mStudiedCardId;
    ReviewDirection mStudiedDirection = ReviewDirection::None;
    int mHistoryIndex = -1;
    std::list<HistoryEntry> mHistory;
    std::int32_t mCategoryId = -1;
    // The current category's due rows; the count of ready cards reads them
    // too.
    mutable ReadyRows mReadyRows;
};

}  // namespace dorvane
