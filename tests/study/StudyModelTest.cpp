// The study model: scoring and writing cards, the early-review counter and
// its maintenance reset, the empty states, the history with stepping and
// rescoring, and reloading after the store changes.
#include <limits>

#include "tests/store/StoreTestSupport.h"
#include "tests/study/StudyFixture.h"

namespace dorvane {
namespace {

using test::AtSeconds;
using test::kStudyNow;

// Unlike the fixture's Model(), models built here also report maintenance messages to the
// recording notifier and send changes to Changed, so tests can count them.
class StudyModelTest : public test::StudyFixture {
protected:
    std::unique_ptr<StudyModel> MakeModel(int directions = kForwardDirectionBit) {
        auto model = std::make_unique<StudyModel>(db.get());
        model->SetReviewDirections(directions);
        model->SetMaintenanceNotifier(&notifier);
        // The model takes ownership of the observer through the unique_ptr; the observer calls
        // back into this fixture, which outlives the model in each test.
        model->AddObserver(std::make_unique<ModelObserverMethod<StudyModelTest>>(this, &StudyModelTest::Changed));
        return model;
    }

    // Counts every change notice and keeps the last value sent, for the observer and settings
    // tests.
    void Changed(int value) {
        ++notifications;
        lastNotification = value;
    }

    // Front to Back, then the score, then on to the next card.
    static int Score(StudyModel& model, int score) {
        if (model.GetSide() == CardSide::Front) model.ShowNextStep();
        model.SetScore(score);
        return model.ShowNextStep();
    }

    // n new cards "c00", "c01", ... introduced in that order.
    std::vector<CardId> AddNewCards(int n) {
        std::vector<CardId> ids;
        for (int i = 0; i < n; ++i) ids.push_back(Add(NewCard(wxString::Format("c%02d", i), i)));
        return ids;
    }

    test::RecordingNotifier notifier;
    int notifications = 0;
    int lastNotification = -1;
};

// --- scoring ---------------------------------------------------------------

TEST_F(StudyModelTest, NewCardScoresAreWrittenToTheStore) {
    // New cards follow the scheduler arithmetic: a fail is floored to 1 s with difficulty 17, and
    // passes are raised to the first-review minimums.
    struct Case { int score; float interval; int difficulty; };
    const Case cases[] = {{0, 1.0f, 17}, {3, 3600.0f, 16}, {4, 14400.0f, 16}, {5, 57600.0f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each case clears the store, so the single new card is the one the fresh model must pick.
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        const CardId id = Add(NewCard("new"));
        auto model = MakeModel();
        ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
        EXPECT_EQ(Score(*model, c.score), 0);
        const FlashCard stored = Read(id);
        EXPECT_EQ(stored.Forward.ReviewInterval, c.interval);
        EXPECT_EQ(stored.Forward.Difficulty, c.difficulty);
        EXPECT_EQ(stored.Forward.LastScore, c.score);
        EXPECT_TRUE(stored.Forward.Introduced);
        EXPECT_EQ(stored.Forward.LastReview, AtSeconds(kStudyNow));
        EXPECT_FALSE(stored.Reverse.Introduced) << "the other direction is untouched";
        // The other direction keeps the 5 s default interval of a schedule never introduced.
        EXPECT_EQ(stored.Reverse.ReviewInterval, 5.0f);
    }
}

// The forward schedule gets its own values (50 s, last score 2), so the checks show that only the
// reverse schedule was rewritten.
TEST_F(StudyModelTest, ReverseScoreWritesTheReverseSchedule) {
    FlashCard card = DueReverse("card", 100.0f, 300);
    Schedule(card.Forward, 50.0f, 10, 0, 2);
    const CardId id = Add(card);
    auto model = MakeModel(kReverseDirectionBit);
    ASSERT_EQ(model->GetCurrentDirection(), ReviewDirection::Reverse);
    EXPECT_EQ(model->GetCardSideText(), "card back") << "reverse shows the back first";
    // Restarted after the model is built, so the score is jittered by 41, giving the same interval
    // as the scheduler test with 300 s elapsed.
    SeedRandForTesting();
    Score(*model, 3);
    const FlashCard stored = Read(id);
    EXPECT_EQ(stored.Reverse.ReviewInterval, 243.80255126953125f) << "300 s jittered by the draw 41";
    EXPECT_EQ(stored.Forward.ReviewInterval, 50.0f);
    EXPECT_EQ(stored.Forward.LastScore, 2);
}

// ApplyScore writes the score of the shown card and then clears both the current and the studied
// card ids, without choosing a next card.
TEST_F(StudyModelTest, ApplyScoreLetsGoOfTheCard) {
    const CardId id = Add(Due("card", 0.25f, 300, 0));
    auto model = MakeModel();
    model->SetScore(5);
    EXPECT_EQ(model->ApplyScore(), 0);
    EXPECT_TRUE(IsNullCardId(model->GetCurrentCardId()));
    EXPECT_TRUE(IsNullCardId(model->GetStudiedCardId()));
    EXPECT_EQ(model->GetCurrentCard().Front, "");
    // The history keeps the interval as it was before the one-second floor.
    EXPECT_EQ(model->GetHistoryEntry(0).PriorState.ReviewInterval, 0.25f);
    const FlashCard stored = Read(id);
    EXPECT_EQ(stored.Forward.LastScore, 5);
    EXPECT_EQ(stored.Forward.Difficulty, 15) << "300 s is past the floored one-second interval";
}

// The history entry records the card id, the direction and the stored schedule exactly as it was
// before the score was written.
TEST_F(StudyModelTest, LiveScorePushesThePriorState) {
    const CardId id = Add(Due("card", 100.0f, 300, 4));
    auto model = MakeModel();
    const ReviewState before = Read(id).Forward;
    Score(*model, 2);
    ASSERT_EQ(model->GetHistorySize(), 1u);
    const HistoryEntry entry = model->GetHistoryEntry(0);
    EXPECT_TRUE(CardIdEquals(entry.CardId, id));
    EXPECT_EQ(entry.Direction, ReviewDirection::Forward);
    EXPECT_TRUE(ReviewStateEquals(entry.PriorState, before));
}

// A due card's counter becomes 0; an early card takes the category's highest counter if its own is
// lower, or one more if it already holds the highest.
TEST_F(StudyModelTest, EarlyReviewCounter) {
    struct Case { const char* what; std::int64_t elapsed; std::int32_t own; std::int32_t expected; };
    const Case cases[] = {
        {"due: counter cleared", 200, 5, 0},
        {"early, below the highest: takes it", 50, 3, 7},
        {"early, holding the highest: one more", 50, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        // The category's highest counter, 7, is held in reverse by a card
        // that forward study never shows.
        FlashCard other = NewCard("other");
        // A 1e6 s interval reviewed 10 s ago is far from due, and ForwardX keeps this card out of
        // forward study, so it only supplies the highest counter.
        Schedule(other.Reverse, 1e6f, 10, 7);
        other.ForwardX = true;
        Add(other);
        const CardId id = Add(Due("card", 100.0f, c.elapsed, c.own));
        auto model = MakeModel();
        ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
        Score(*model, 4);
        EXPECT_EQ(Read(id).Forward.ERC, c.expected);
    }
}

// An early score on a card whose counter is already at the int32 maximum runs maintenance first:
// two message boxes, every counter in every category reset, and then the scored card counts on
// from there.
TEST_F(StudyModelTest, MaintenanceResetsEveryCounter) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    FlashCard card = Due("card", 1e6f, 10, top);
    Schedule(card.Reverse, 1e6f, 10, top);  // stale in memory once the store is reset
    const CardId id = Add(card);
    FlashCard elsewhere = Due("elsewhere", 1e6f, 10, 12);
    Schedule(elsewhere.Reverse, 1e6f, 10, 9);
    // Placed in a second category, so the test can show the reset reaches beyond the category
    // being studied.
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    elsewhere.CategoryId = CategoryIdOf("Other");
    const CardId otherId = Add(elsewhere);

    auto model = MakeModel();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    // Reviewed 10 s ago against a 1e6 s interval, so the score is early and the counter would have
    // to go past the maximum.
    EXPECT_EQ(Score(*model, 3), 0);

    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[0].first, "Periodic Maintenence");
    EXPECT_EQ(notifier.messages[0].second,
              "Dorvane must do some database maintenance before continuing.\n"
              "Depending on your database size and computer speed, this may take several minutes to an hour.\n"
              "During this time, Dorvane will appear unresponsive.\n"
              "Please do not interrupt the operation.");
    EXPECT_EQ(notifier.messages[1].first, "Periodic Maintenence");
    EXPECT_EQ(notifier.messages[1].second, "Maintenance complete.");

    const FlashCard stored = Read(id);
    // After the reset the highest counter is 0 and the card holds it, so it takes one more: 1.
    EXPECT_EQ(stored.Forward.ERC, 1);
    EXPECT_EQ(stored.Reverse.ERC, 0) << "the stale counter of the other direction is not written back";
    const FlashCard other = Read(otherId);
    EXPECT_EQ(other.Forward.ERC, 0);
    EXPECT_EQ(other.Reverse.ERC, 0);
}

// The trigger aborts any update that turns a nonzero counter into 0, so the bulk reset fails while
// other writes pass. The score still returns 0, the second box reports something other than
// completion, and the card's counter stays at the maximum.
TEST_F(StudyModelTest, FailedMaintenanceIsReportedAndKeepsTheCardLast) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const CardId id = Add(Due("card", 1e6f, 10, top));
    FlashCard other = NewCard("other");
    Schedule(other.Reverse, 1e6f, 10, 5);
    other.ForwardX = true;
    Add(other);
    // Refuse the bulk reset but let the scored card be written.
    ASSERT_EQ(db->ExecuteSql("CREATE TRIGGER no_reset BEFORE UPDATE ON Cards WHEN NEW.ERC = 0 AND OLD.ERC <> 0 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    auto model = MakeModel();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    EXPECT_EQ(Score(*model, 3), 0);
    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[1].first, "Periodic Maintenence");
    EXPECT_NE(notifier.messages[1].second, "Maintenance complete.");
    EXPECT_EQ(Read(id).Forward.ERC, top);
}

// A store whose file is known damaged takes no write: the maintenance is
// neither announced nor run (its boxes would only come before the score's
// own failure), and the score fails as damaged with the file untouched.
TEST_F(StudyModelTest, NoMaintenanceOnADamagedFile) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const CardId id = Add(Due("card", 1e6f, 10, top));
    auto model = MakeModel();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    // Marks the store as damaged; the digest is taken afterwards, so any byte written from here on
    // would change it.
    db->NoteDamage();
    const std::size_t digest = test::FileDigest(path);
    EXPECT_EQ(Score(*model, 3), -1);
    // The streamed caption is evaluated only when the check fails, so front() is reached only when
    // the list is not empty.
    EXPECT_TRUE(notifier.messages.empty()) << notifier.messages.front().first;
    EXPECT_EQ(model->GetScoreWriteFailure(), StoreFailure::Damaged);
    EXPECT_EQ(Read(id).Forward.ERC, top);
    EXPECT_EQ(test::FileDigest(path), digest);
}

TEST_F(StudyModelTest, FailedWriteIsReported) {
    const CardId id = Add(Due("card", 100.0f, 300));
    Add(Due("second", 100.0f, 250));
    auto model = MakeModel();
    // The trigger is created after the model is built, so the choice of the first card succeeds
    // and only the score's write is refused.
    ASSERT_EQ(db->ExecuteSql("CREATE TRIGGER read_only BEFORE UPDATE ON Cards "
                             "BEGIN SELECT RAISE(ABORT, 'read only'); END"),
              0);
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    EXPECT_EQ(Score(*model, 4), -1);
    EXPECT_EQ(Read(id).Forward.ReviewInterval, 100.0f) << "nothing was written";
    EXPECT_FALSE(IsNullCardId(model->GetCurrentCardId())) << "the model has moved on to a card";
}

// A score that another program keeps from the store is not lost: the card
// stays on show, back up, with the score given, and the same Next writes it
// once the other program lets go. So for a new score and for a rescore of a
// card in the history.
class ScoreKeptFromTheStore : public StudyModelTest, public testing::WithParamInterface<bool> {};

// With the parameter true, the card is scored 0 and then stepped back to, so the blocked write is
// a rescore from the history; with it false, the live card is turned to its back, so it is a new
// score.
TEST_P(ScoreKeptFromTheStore, ByAnotherProgramIsGivenAgain) {
    const CardId id = Add(Due("card", 100.0f, 300));
    Add(NewCard("next"));
    auto model = MakeModel();
    if (GetParam()) {
        ASSERT_EQ(Score(*model, 0), 0);
        model->ShowPreviousStep();
        ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    } else {
        model->ShowNextStep();
    }
    const FlashCard before = Read(id);
    const std::size_t history = model->GetHistorySize();
    const int historyIndex = model->GetHistoryIndex();
    CardDatabase other;
    ASSERT_EQ(other.Open(path), 0);
    // A zero busy timeout makes this store fail at once on the lock instead of waiting for it.
    ASSERT_EQ(db->ExecuteSql("PRAGMA busy_timeout=0"), 0);
    // The second connection's exclusive transaction keeps every other connection from writing
    // until it ends.
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    model->SetScore(4);

    // The failed Next changes nothing that is shown: same card, back side, score 4, and the same
    // history size and index.
    EXPECT_EQ(model->ShowNextStep(), -1);
    EXPECT_EQ(model->GetScoreWriteFailure(), StoreFailure::Busy);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), id));
    EXPECT_EQ(model->GetSide(), CardSide::Back);
    EXPECT_EQ(model->GetScore(), 4);
    EXPECT_EQ(model->GetHistorySize(), history);
    EXPECT_EQ(model->GetHistoryIndex(), historyIndex);
    EXPECT_EQ(model->GetCardSideText(), "card back");

    // Rolling back releases the lock, and the repeated Next writes the score that was kept.
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    EXPECT_EQ(model->ShowNextStep(), 0);
    const FlashCard stored = Read(id);
    EXPECT_EQ(stored.Forward.LastScore, 4);
    EXPECT_NE(stored.Forward.ReviewInterval, before.Forward.ReviewInterval);
    // Either way the model ends on the live card with one history entry: the new score pushed it,
    // while the rescore reused the one already held.
    EXPECT_EQ(model->GetHistoryIndex(), -1);
    EXPECT_EQ(model->GetHistorySize(), 1u);
}

INSTANTIATE_TEST_SUITE_P(NewScoreAndRescore, ScoreKeptFromTheStore, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names each instance by its parameter, so failures read as NewScore
                             // or Rescore.
                             return std::string(info.param ? "Rescore" : "NewScore");
                         });

// --- empty states ----------------------------------------------------------

TEST_F(StudyModelTest, EmptyStates) {
    struct Case {
        const char* what;
        bool database, category, excluded;
    };
    // Each case makes exactly one of the three empty-state flags true: no cards at all, cards only
    // in another category, or the only card excluded in the studied direction.
    const Case cases[] = {
        {"empty database", true, false, false},
        {"empty category", false, true, false},
        {"every card excluded", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        if (c.category) {
            ASSERT_EQ(db->CategoryInsert("Other"), 0);
            FlashCard card = NewCard("elsewhere");
            card.CategoryId = CategoryIdOf("Other");
            Add(card);
        }
        if (c.excluded) {
            FlashCard card = NewCard("excluded");
            card.ForwardX = true;
            Add(card);
        }
        auto model = MakeModel();
        EXPECT_EQ(model->IsDatabaseEmpty(), c.database);
        EXPECT_EQ(model->IsCategoryEmpty(), c.category);
        EXPECT_EQ(model->IsAllExcluded(), c.excluded);
        // Every empty state shows the text "Empty" with a null current id and last choice result
        // -1, and Next returns 0 because there is nothing to write.
        EXPECT_FALSE(model->HasCardToShow());
        EXPECT_TRUE(IsNullCardId(model->GetCurrentCardId()));
        EXPECT_EQ(model->GetCardSideText(), "Empty");
        EXPECT_EQ(model->GetLastChoiceResult(), -1);
        EXPECT_EQ(model->ShowNextStep(), 0);
        EXPECT_EQ(model->ShowNextStep(), 0) << "nothing to score";
        EXPECT_TRUE(model->IsDatabaseEmpty() || model->IsCategoryEmpty() || model->IsAllExcluded());
        // Removes the card and the "Other" category, so the next case starts from the fixture's
        // single category again.
        if (c.category) {
            ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
            ASSERT_EQ(db->DeleteCategory(CategoryIdOf("Other")), 0);
        }
    }
}

TEST_F(StudyModelTest, ChosenCardThatCannotBeReadBackShowsError) {
    // Stored under an id text that parses but is not the text the id
    // formats to: chosen, then not found by its id.
    ASSERT_EQ(db->ExecuteSql(wxString::Format(
                  "INSERT INTO Cards (CardId, Front, Back, CategoryId, IntroductionOrder, ForwardX, ReverseX, "
                  "Introduced, LastReview, NextReview, ReviewInterval, Difficulty, ERC, RIntroduced) VALUES "
                  "('0A1B2C3D-0000-4000-8000-00000000000F', 'upper', 'case', %d, 0, 0, 0, 1, %lld, %lld, 100.0, "
                  "16, 0, 0)",
                  category, static_cast<long long>(kStudyNow - 300), static_cast<long long>(kStudyNow - 200))),
              0);
    auto model = MakeModel();  // would never return if the choice were retried
    // The card that could not be read back leaves "Error" with a null current id, which still
    // counts as something to show.
    EXPECT_EQ(model->GetCardSideText(), "Error");
    EXPECT_TRUE(IsNullCardId(model->GetCurrentCardId()));
    EXPECT_TRUE(model->HasCardToShow()) << "an error is no empty state";
}

// Once the store is set to null, the model reports an empty database with status count 0, and
// every later call, including a reload and a change of direction, runs without the deleted store.
TEST_F(StudyModelTest, ModelWithoutAStore) {
    const CardId id = Add(Due("card", 100.0f, 300));
    auto model = MakeModel();
    model->ShowNextStep();
    model->SetDatabase(nullptr);
    EXPECT_EQ(model->GetDatabase(), nullptr);
    EXPECT_TRUE(model->IsDatabaseEmpty());
    EXPECT_EQ(model->GetCardSideText(), "Empty");
    EXPECT_EQ(model->GetStatusText(), "Ready for Review: 0");
    db.reset();  // the old store is gone; nothing may reach it
    model->ReloadAfterDatabaseChange();
    model->ShowNextStep();
    model->ShowNextStep();
    model->ShowPreviousStep();
    model->SetReviewDirections(kReverseDirectionBit);
    EXPECT_TRUE(model->IsDatabaseEmpty());

    // A fresh connection to the same file shows that the earlier Next wrote nothing.
    db = std::make_unique<CardDatabase>();
    ASSERT_EQ(db->Open(path), 0);
    EXPECT_EQ(Read(id).Forward.ReviewInterval, 100.0f) << "never written";
}

// --- texts -----------------------------------------------------------------

TEST_F(StudyModelTest, TextsBySideAndPlace) {
    // Both cards are due; the test expects the one reviewed 300 s ago to be shown before the one
    // reviewed 200 s ago.
    Add(Due("older", 100.0f, 300));
    Add(Due("newer", 100.0f, 200));
    auto model = MakeModel();
    struct Expect { CardSide side; bool live; const char* text; const char* caption; const char* next; const char* previous; };
    // Checks side, whether the card is live (history index -1), text, side caption and both button
    // labels for one step.
    auto check = [&](const Expect& e) {
        EXPECT_EQ(model->GetSide(), e.side);
        EXPECT_EQ(model->GetHistoryIndex() == -1, e.live);
        EXPECT_EQ(model->GetCardSideText(), e.text);
        EXPECT_EQ(model->GetSideCaption(), e.caption);
        EXPECT_EQ(model->GetNextButtonLabel(), e.next);
        EXPECT_EQ(model->GetPreviousButtonLabel(), e.previous);
    };
    check({CardSide::Front, true, "older", "Front", "Show Back >", "< Previous Card"});
    model->ShowNextStep();
    check({CardSide::Back, true, "older back", "Back", "Next Card >", "< Show Front"});
    model->ShowNextStep();
    check({CardSide::Front, true, "newer", "Front", "Show Back >", "< Previous Card"});
    model->ShowPreviousStep();
    // Stepping back from the new live front goes to the scored card's back in the history, and the
    // captions gain " History".
    check({CardSide::Back, false, "older back", "Back History", "Next Card >", "< Show Front"});
    model->ShowPreviousStep();
    check({CardSide::Front, false, "older", "Front History", "Show Back >", "< Previous Card"});
    EXPECT_EQ(model->GetScorePrompt(), "Select a score that indicates your familiarity with this flash card.");
}

// The count includes only cards whose next review lies strictly before now, so the card with 100 s
// elapsed on a 100 s interval is left out; the reverse card counts only once reverse study is on.
TEST_F(StudyModelTest, StatusCountsDueCardsOrSaysBreakTime) {
    Add(Due("due forward", 100.0f, 300));
    Add(DueReverse("due reverse", 100.0f, 300));
    Add(Due("due now", 100.0f, 100));  // not yet: due means before now
    auto model = MakeModel();
    EXPECT_EQ(model->GetStatusText(), "Ready for Review: 1");
    model->SetReviewDirections(kForwardDirectionBit | kReverseDirectionBit);
    EXPECT_EQ(model->GetStatusText(), "Ready for Review: 2");

    // With only an early card left, the reload leaves nothing due, so the status reads "Break
    // Time".
    ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
    Add(Due("early", 1e6f, 10));
    model->SetReviewDirections(kForwardDirectionBit);
    model->ReloadAfterDatabaseChange();
    EXPECT_TRUE(model->IsBreakTime());
    EXPECT_EQ(model->GetStatusText(), "Break Time");
}

// Break time holds only while the live card is introduced and not yet due.
TEST_F(StudyModelTest, BreakTimeOnlyForALiveIntroducedCardNotDue) {
    Add(Due("early", 1e6f, 10));
    auto model = MakeModel();
    EXPECT_TRUE(model->IsBreakTime());
    Score(*model, 3);  // early again: same card, still not due
    EXPECT_TRUE(model->IsBreakTime());
    model->ShowPreviousStep();
    EXPECT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_FALSE(model->IsBreakTime()) << "a history card is never break time";

    ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
    Add(NewCard("new"));
    // Setting the same store again re-reads it, so the new card is chosen.
    model->SetDatabase(db.get());
    EXPECT_FALSE(model->IsBreakTime()) << "a new card is never break time";
}

// --- observers and settings -------------------------------------------------

TEST_F(StudyModelTest, ObserversHearEveryChangeButNotARepeatedScore) {
    Add(Due("card", 100.0f, 300));
    auto model = MakeModel();
    // Reset after construction, so only the calls below are counted.
    notifications = 0;
    // A score equal to the current one (3) sends no notice; the change to 4 sends one, and Next
    // and Previous send one each, the last with value 0.
    model->SetScore(3);
    EXPECT_EQ(notifications, 0);
    model->SetScore(4);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(model->GetScore(), 4);
    model->ShowNextStep();
    model->ShowPreviousStep();
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(lastNotification, 0);
    model->ShowPreviousStep();  // front of the live card, no history: nothing
    EXPECT_EQ(notifications, 3);
}

// Switching to reverse drops the live forward card and chooses the reverse one with the default
// score 3, while the history entry keeps its forward direction.
TEST_F(StudyModelTest, SwitchingDirectionForgetsTheLiveCard) {
    Add(Due("forward", 100.0f, 300));
    Add(DueReverse("reverse", 100.0f, 300));
    auto model = MakeModel();
    ASSERT_EQ(model->GetCardSideText(), "forward");
    Score(*model, 3);
    model->SetReviewDirections(kReverseDirectionBit);
    EXPECT_EQ(model->GetCurrentDirection(), ReviewDirection::Reverse);
    EXPECT_EQ(model->GetCurrentCard().Front, "reverse");
    EXPECT_EQ(model->GetHistoryEntry(0).Direction, ReviewDirection::Forward);
    EXPECT_EQ(model->GetScore(), 3);
}

// Adding the reverse direction still covers the shown forward card, so the card stays and no
// notice is sent.
TEST_F(StudyModelTest, SameDirectionKeepsTheCardWithoutNotice) {
    Add(Due("forward", 100.0f, 300));
    auto model = MakeModel();
    const CardId shown = model->GetCurrentCardId();
    notifications = 0;
    model->SetReviewDirections(kForwardDirectionBit | kReverseDirectionBit);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), shown));
    EXPECT_EQ(notifications, 0);
}

// --- history ---------------------------------------------------------------

TEST_F(StudyModelTest, HistoryKeepsTheTwentyNewestOncePerCard) {
    // 21 new cards are scored in turn; the history holds kHistoryLimit entries newest first, so
    // entry i is ids[20 - i] and ids[0] has dropped out.
    const std::vector<CardId> ids = AddNewCards(21);
    auto model = MakeModel();
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[i])) << i;
        Score(*model, 4);
    }
    ASSERT_EQ(model->GetHistorySize(), kHistoryLimit);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(CardIdEquals(model->GetHistoryEntry(i).CardId, ids[20 - i])) << i;
    EXPECT_TRUE(CardIdEquals(model->GetHistoryEntry(-3).CardId, ids[20])) << "below 1: the newest";

    // Scoring a card already held moves its entry to the front.
    ASSERT_EQ(db->ExecuteSql("UPDATE Cards SET ForwardX = 1"), 0);
    // Every card except ids[10] is excluded, and its review times are moved into the past, so it
    // is the one chosen after the reload.
    ASSERT_EQ(db->ExecuteSql(wxString::Format("UPDATE Cards SET ForwardX = 0, LastReview = %lld, NextReview = %lld "
                                              "WHERE CardId = '%s'",
                                              static_cast<long long>(kStudyNow - 20000),
                                              static_cast<long long>(kStudyNow - 5600), FormatCardId(ids[10]))),
              0);
    model->ReloadAfterDatabaseChange();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[10]));
    Score(*model, 4);
    // Scoring a card already in the history moves its entry to the front instead of adding a
    // second one, so the size stays at the limit.
    EXPECT_EQ(model->GetHistorySize(), kHistoryLimit);
    EXPECT_TRUE(CardIdEquals(model->GetHistoryEntry(0).CardId, ids[10]));
    int held = 0;
    for (int i = 0; i < 20; ++i) held += CardIdEquals(model->GetHistoryEntry(i).CardId, ids[10]) ? 1 : 0;
    EXPECT_EQ(held, 1);
}

TEST_F(StudyModelTest, SteppingBackAndForward) {
    const std::vector<CardId> ids = AddNewCards(3);
    auto model = MakeModel();
    Score(*model, 5);  // c00
    Score(*model, 1);  // c01
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[2]));
    // This score is set on the live card but never written; when the model steps back to the live
    // card, it shows the default 3 again.
    model->SetScore(0);
    EXPECT_TRUE(model->CanShowPrevious());

    model->ShowPreviousStep();  // newest history card on its back, with its score
    EXPECT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[1]));
    EXPECT_EQ(model->GetSide(), CardSide::Back);
    EXPECT_EQ(model->GetScore(), 1);

    model->ShowPreviousStep();  // its front
    EXPECT_EQ(model->GetSide(), CardSide::Front);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[1]));
    model->ShowPreviousStep();  // the older card's back
    EXPECT_EQ(model->GetHistoryIndex(), 1);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[0]));
    EXPECT_EQ(model->GetScore(), 5);
    // Previous from the oldest entry's back shows its front; a further Previous changes nothing,
    // and the index stays 1.
    model->ShowPreviousStep();
    EXPECT_FALSE(model->CanShowPrevious()) << "front of the oldest card";
    model->ShowPreviousStep();
    EXPECT_EQ(model->GetHistoryIndex(), 1);

    model->ShowNextStep();  // back
    // Stepping forward with unchanged scores writes nothing and returns 0.
    EXPECT_EQ(model->ShowNextStep(), 0);  // newer card's front, nothing written
    EXPECT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_EQ(model->GetSide(), CardSide::Front);
    model->ShowNextStep();
    model->ShowNextStep();  // back to the live card's front, score 3
    EXPECT_EQ(model->GetHistoryIndex(), -1);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[2]));
    EXPECT_EQ(model->GetSide(), CardSide::Front);
    EXPECT_EQ(model->GetScore(), 3);
    // c00, scored 5 as a new card, holds the 57600 s minimum, and c01 keeps its stored score 1.
    EXPECT_EQ(Read(ids[0]).Forward.ReviewInterval, 57600.0f);
    EXPECT_EQ(Read(ids[1]).Forward.LastScore, 1);
}

// The rescore is computed from the prior state in the history, not from the schedule written by
// score 0: 300 s elapsed with draw 41 gives 243.80 s, and the difficulty returns to the prior
// value.
TEST_F(StudyModelTest, RescoreRecomputesFromThePriorState) {
    const CardId id = Add(Due("card", 100.0f, 300));
    Add(NewCard("next"));
    auto model = MakeModel();
    const ReviewState prior = Read(id).Forward;
    Score(*model, 0);
    EXPECT_EQ(Read(id).Forward.ReviewInterval, 1.0f);
    const CardId liveBefore = model->GetStudiedCardId();

    model->ShowPreviousStep();
    EXPECT_EQ(model->GetScore(), 0);
    EXPECT_FALSE(model->NeedsRescoreOnNext());
    model->SetScore(3);
    EXPECT_TRUE(model->NeedsRescoreOnNext());
    EXPECT_FALSE(model->NeedsRescoreOnPrevious());

    // Restarted so the rescore is jittered by the first draw, 41.
    SeedRandForTesting();
    EXPECT_EQ(model->ShowNextStep(), 0);
    const FlashCard stored = Read(id);
    EXPECT_EQ(stored.Forward.ReviewInterval, 243.80255126953125f) << "300 s since the prior review, draw 41";
    EXPECT_EQ(stored.Forward.Difficulty, prior.Difficulty);
    EXPECT_EQ(stored.Forward.LastScore, 3);
    EXPECT_EQ(model->GetHistorySize(), 1u) << "a rescore pushes nothing";
    EXPECT_TRUE(ReviewStateEquals(model->GetHistoryEntry(0).PriorState, prior));
    EXPECT_EQ(model->GetHistoryIndex(), -1);
    EXPECT_FALSE(IsNullCardId(model->GetStudiedCardId())) << "the live card is chosen afresh";
    EXPECT_TRUE(CardIdEquals(model->GetStudiedCardId(), liveBefore));  // the only other card
}

// On the front of a history card, a changed score is written when stepping back, so only
// NeedsRescoreOnPrevious turns true.
TEST_F(StudyModelTest, RescoreFromTheFrontSideAsks) {
    AddNewCards(2);
    auto model = MakeModel();
    Score(*model, 4);
    model->ShowPreviousStep();
    model->ShowPreviousStep();
    ASSERT_EQ(model->GetSide(), CardSide::Front);
    EXPECT_FALSE(model->NeedsRescoreOnPrevious());
    model->SetScore(2);
    EXPECT_TRUE(model->NeedsRescoreOnPrevious());
    EXPECT_FALSE(model->NeedsRescoreOnNext());
}

// --- reloading ---------------------------------------------------------------

TEST_F(StudyModelTest, DeletedLiveCardIsReplaced) {
    // The score 5 was set but never written; after the shown card is deleted and the store
    // reloaded, the second card appears with the default score 3.
    const CardId first = Add(Due("first", 100.0f, 400));
    Add(Due("second", 100.0f, 300));
    auto model = MakeModel();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), first));
    model->SetScore(5);
    ASSERT_EQ(db->DeleteFlashCard(first), 0);
    model->ReloadAfterDatabaseChange();
    EXPECT_EQ(model->GetCardSideText(), "second");
    EXPECT_EQ(model->GetScore(), 3);
}

// Each change removes the shown card from the set being studied, so the reload must choose the
// other card.
TEST_F(StudyModelTest, ExcludedOrMovedCardIsReplaced) {
    struct Case { const char* what; const char* change; };
    const Case cases[] = {
        {"excluded in the studied direction", "UPDATE Cards SET ForwardX = 1 WHERE Front = 'first'"},
        {"moved to another category", "UPDATE Cards SET CategoryId = 77 WHERE Front = 'first'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        Add(Due("first", 100.0f, 400));
        Add(Due("second", 100.0f, 300));
        auto model = MakeModel();
        ASSERT_EQ(model->GetCardSideText(), "first");
        ASSERT_EQ(db->ExecuteSql(c.change), 0);
        model->ReloadAfterDatabaseChange();
        EXPECT_EQ(model->GetCardSideText(), "second");
    }
}

// The reload reads CurrentCategory from the config, switches the model's category id and chooses a
// card from that category.
TEST_F(StudyModelTest, ChangedCurrentCategoryIsFollowed) {
    Add(Due("default card", 100.0f, 400));
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    FlashCard other = Due("other card", 100.0f, 300);
    other.CategoryId = CategoryIdOf("Other");
    Add(other);
    auto model = MakeModel();
    ASSERT_EQ(model->GetCardSideText(), "default card");
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Other"));
    model->ReloadAfterDatabaseChange();
    EXPECT_EQ(model->GetCategoryId(), CategoryIdOf("Other"));
    EXPECT_EQ(model->GetCardSideText(), "other card");
}

TEST_F(StudyModelTest, DeletedHistoryCardsAreDroppedAndTheIndexFollows) {
    // History newest first: c04 c03 c02 c01 c00, showing c01 (index 3).
    const std::vector<CardId> ids = AddNewCards(6);
    auto model = MakeModel();
    for (int i = 0; i < 5; ++i) Score(*model, 4);
    // From the live front the seven steps go: c04 back, c04 front, c03 back, c03 front, c02 back,
    // c02 front, c01 back, so the history index is 3.
    for (int i = 0; i < 7; ++i) model->ShowPreviousStep();
    ASSERT_EQ(model->GetHistoryIndex(), 3);
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[1]));

    // Three newer entries go at once.
    for (int i : {4, 3, 2}) ASSERT_EQ(db->DeleteFlashCard(ids[i]), 0);
    // Only c01 and c00 remain, so the index moves from 3 to 0 to keep pointing at c01.
    model->ReloadAfterDatabaseChange();
    EXPECT_EQ(model->GetHistorySize(), 2u);
    EXPECT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[1]));
    EXPECT_TRUE(CardIdEquals(model->GetHistoryEntry(model->GetHistoryIndex()).CardId, ids[1]));

    // Rescoring it writes into that card, from its own prior state.
    ASSERT_EQ(model->GetSide(), CardSide::Back);
    // The rescore to 0 gives c01 a 1 s interval and leaves c00 at its score 4; afterwards the
    // model is live again.
    model->SetScore(0);
    EXPECT_EQ(model->ShowNextStep(), 0);
    EXPECT_EQ(Read(ids[1]).Forward.ReviewInterval, 1.0f);
    EXPECT_EQ(Read(ids[1]).Forward.LastScore, 0);
    EXPECT_EQ(Read(ids[0]).Forward.LastScore, 4);
    EXPECT_EQ(model->GetHistoryIndex(), -1);
}

// Before the change the history is c02, c01, c00 with c01 on show; after the reload c01 is dropped
// and the model shows the newer c02 at index 0.
TEST_F(StudyModelTest, DeletedOrExcludedCardOnShowInHistorySkipsToNewer) {
    struct Case { const char* what; bool exclude; };
    const Case cases[] = {{"deleted", false}, {"excluded in its direction", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        const std::vector<CardId> ids = AddNewCards(4);
        auto model = MakeModel();
        for (int i = 0; i < 3; ++i) Score(*model, 4);
        model->ShowPreviousStep();
        model->ShowPreviousStep();
        model->ShowPreviousStep();  // c01 on its back, index 1
        ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[1]));
        if (c.exclude) {
            FlashCard card = Read(ids[1]);
            card.ForwardX = true;
            // The exclusion goes through UpdateFlashCard, the same path the store's own callers
            // use.
            ASSERT_EQ(db->UpdateFlashCard(card), 0);
        } else {
            ASSERT_EQ(db->DeleteFlashCard(ids[1]), 0);
        }
        model->ReloadAfterDatabaseChange();
        EXPECT_EQ(model->GetHistoryIndex(), 0);
        EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), ids[2]));
        EXPECT_EQ(model->GetHistorySize(), 2u);
    }
}

TEST_F(StudyModelTest, HistoryCardsKeepTheirOwnDirection) {
    // "forward" is scored forward, then the study turns to reverse and
    // "reverse" is scored there; both stay in the history with their own
    // direction, texts and stored score.
    FlashCard forward = Due("forward", 100.0f, 300);
    Schedule(forward.Reverse, 1e6f, 10, 0, 1);  // never due in reverse
    const CardId forwardId = Add(forward);
    const CardId reverseId = Add(DueReverse("reverse", 100.0f, 300));
    auto model = MakeModel();
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), forwardId));
    Score(*model, 5);
    model->SetReviewDirections(kReverseDirectionBit);
    ASSERT_TRUE(CardIdEquals(model->GetCurrentCardId(), reverseId));
    Score(*model, 2);

    model->ShowPreviousStep();
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), reverseId));
    EXPECT_EQ(model->GetCurrentDirection(), ReviewDirection::Reverse);
    EXPECT_EQ(model->GetCardSideText(), "reverse") << "the back side in reverse is the front";
    EXPECT_EQ(model->GetScore(), 2);
    // Two more steps back: the reverse card's front, then the forward card's back at index 1.
    model->ShowPreviousStep();
    model->ShowPreviousStep();
    EXPECT_TRUE(CardIdEquals(model->GetCurrentCardId(), forwardId));
    EXPECT_EQ(model->GetCurrentDirection(), ReviewDirection::Forward);
    EXPECT_EQ(model->GetCardSideText(), "forward back");
    EXPECT_EQ(model->GetScore(), 5) << "its forward score, not the reverse one";

    // Rescoring it rewrites its forward schedule only.
    const ReviewState reverseBefore = Read(forwardId).Reverse;
    model->SetScore(0);
    ASSERT_TRUE(model->NeedsRescoreOnNext());
    EXPECT_EQ(model->ShowNextStep(), 0);
    const FlashCard stored = Read(forwardId);
    EXPECT_EQ(stored.Forward.LastScore, 0);
    EXPECT_EQ(stored.Forward.ReviewInterval, 1.0f);
    EXPECT_TRUE(ReviewStateEquals(stored.Reverse, reverseBefore));
    // This rescore from index 1 moves on to the newer history entry at index 0, the reverse card,
    // instead of to the live card.
    EXPECT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_EQ(model->GetCurrentDirection(), ReviewDirection::Reverse);
}

}  // namespace
}  // namespace dorvane
