// The choice of the next card over the rows the study model keeps in
// memory, and over the store's cursors where the kept rows cannot serve, held
// to the choice worked out plainly from its rules over the raw rows:
// hand-made edge cases, random sessions with writes from a second
// connection, and each change that the kept rows must see by the next choice.
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "exchange/CardImport.h"
#include "store/CurrentCategory.h"
#include "tests/study/PlainChoice.h"
#include "tests/study/StudyFixture.h"

namespace dorvane {
namespace {

using test::AtSeconds;
using test::kStudyNow;
using test::PlainChoice;

// Compares bit patterns, so 0 and -0 differ and the float maximum must match exactly. Any two NaNs
// count as equal, whatever their bits.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// The clock value divided by 1000 in integer division, so sub-second parts are cut off. The model
// and the plain choice both judge dueness against this second.
std::int64_t NowSeconds() { return Now().GetValue().GetValue() / 1000; }

// Holds every result of the study model to a PlainChoice opened on the same database file. Every
// check here reads the clock through NowSeconds, so tests that move the clock move both sides
// together.
class ReadyRowsTest : public test::StudyFixture {
protected:
    // The ready card at the cutoff now + seconds, both from the kept rows and
    // from the store's cursors, is the plain choice in every output, and so
    // is the count of ready cards. The kept rows take no more than 40 bytes
    // a slot (and some room for a few more rows).
    void ExpectPlainReadyCard(StudyModel& model, std::int32_t seconds) {
        SCOPED_TRACE(testing::Message() << "cutoff now + " << seconds << " s, directions "
                                        << model.GetReviewDirections());
        PlainChoice& plain = Plain();
        // The plain choice is worked out once, and both the kept-row path and the store path below
        // must match it.
        const PlainChoice::Ready expected =
            plain.ReadyCard(model.GetCategoryId(), model.GetReviewDirections(), NowSeconds(), seconds);
        // Both paths are run on every call, so a kept-row fault and a store-cursor fault each show
        // up on their own.
        for (bool kept : {true, false}) {
            SCOPED_TRACE(kept ? "kept rows" : "store's cursors");
            FlashCardList list;
            ReviewDirection direction = ReviewDirection::None;
            // The plain side starts its smallest interval at the float maximum. With no row within
            // the cutoff, the model must therefore write that value too, not leave this 0.
            float smallest = 0.0f;
            const int result = kept ? model.SelectReadyCard(list, direction, seconds, smallest)
                                    : model.SelectReadyCardFromStore(list, direction, seconds, smallest);
            ASSERT_EQ(result, 0);
            ExpectCard(expected, list.empty() ? nullptr : &list.front(), direction);
            EXPECT_TRUE(SameFloat(smallest, expected.smallest)) << smallest << " instead of " << expected.smallest;
        }
        // The count is checked only at the cutoff now, whatever seconds this call was given.
        EXPECT_EQ(model.CountReadyCards(),
                  plain.ReadyCount(model.GetCategoryId(), model.GetReviewDirections(), NowSeconds()));

        // A row taken out keeps its slot until the gaps are closed.
        const ReadyRows& rows = model.GetReadyRows();
        // Slots rather than sizes are counted, because removed rows keep their slots. The second
        // term allows 2 × 64 × 24 = 3072 bytes above 40 per slot.
        const std::size_t slots = rows.Rows(false).Slots() + rows.Rows(true).Slots();
        EXPECT_LE(rows.MemoryBytes(), 40 * slots + 2 * 64 * 24);
    }

    // The whole choice of the next card under the model's settings is the
    // plain one. Both draw their coins from the same point of the random
    // sequence.
    void ExpectPlainNextCard(StudyModel& model) {
        SCOPED_TRACE(testing::Message() << "next card, directions " << model.GetReviewDirections()
                                        << ", new cards during review within " << model.GetIntroductionThreshold()
                                        << " s " << (model.GetIntroduceDuringReview() ? "on" : "off"));
        // Drawing a seed and reseeding before each side puts the model and the plain choice at the
        // same point of the random sequence. A coin between equal directions then falls the same
        // way on both.
        const auto seed = static_cast<std::uint32_t>(Rand());
        SeedRandForTesting(seed);
        FlashCard card;
        ReviewDirection direction = ReviewDirection::None;
        const int result = model.ChooseNextCard(card, direction);
        SeedRandForTesting(seed);
        const PlainChoice::Card expected = PlainNextCard(model);
        // The model returns 0 when it has a card and -1 when nothing is left.
        EXPECT_EQ(result, expected.found ? 0 : -1);
        if (result == 0) ExpectCard(expected, &card, direction);
    }

    // The card the model shows after a score is the plain choice, unless a
    // coin chose it: the coin drawn then is behind us.
    void ExpectPlainCardShown(StudyModel& model) {
        // The score has already consumed the model's coin, so the plain side here draws a later
        // value. A coin-chosen card is therefore checked only for presence.
        const PlainChoice::Card expected = PlainNextCard(model);
        EXPECT_EQ(model.HasCardToShow(), expected.found);
        if (!expected.coin && model.HasCardToShow()) {
            const FlashCard shown = model.GetCurrentCard();
            ExpectCard(expected, &shown, model.GetCurrentDirection());
        }
    }

    // The plain choice reads the database file through a connection of its
    // own.
    PlainChoice& Plain() {
        // The connection is opened on first use and kept for the rest of the test. It is
        // read-only, so it never writes behind the model.
        if (!mPlain) mPlain = std::make_unique<PlainChoice>(path);
        return *mPlain;
    }

    // Takes every setting from the model itself, so changes made with the model's setters reach
    // the plain side too.
    PlainChoice::Card PlainNextCard(const StudyModel& model) {
        return Plain().NextCard(model.GetCategoryId(), model.GetReviewDirections(), model.GetIntroduceDuringReview(),
                                model.GetIntroductionThreshold(), NowSeconds());
    }

    // The ASSERT returns only from this helper. When presence differs, the id and direction are
    // not compared, and the caller goes on.
    static void ExpectCard(const PlainChoice::Card& expected, const FlashCard* card, ReviewDirection direction) {
        ASSERT_EQ(card != nullptr, expected.found) << (card ? card->Front : wxString("nothing")) << " instead of "
                                                   << (expected.found ? expected.front : "nothing");
        if (card) {
            // Ids are compared in their stored text form, which is what PlainChoice reads from the
            // CardId column.
            EXPECT_EQ(FormatCardId(card->CardId).ToStdString(), expected.cardId)
                << card->Front << " instead of " << expected.front;
        }
        // Nothing chosen leaves the direction as it was.
        EXPECT_EQ(static_cast<int>(direction), expected.direction);
    }

    // A row written straight into the table, so that its stored next review
    // and its types can be anything another program might leave.
    struct RawRow {
        // Also the key for the Introduced update in AddRaw, so it must be unique within a case and
        // hold no quote, since it is pasted into SQL.
        const char* front;
        bool reverse;
        // These three are pasted verbatim as SQL literals, so fractions, huge exponents and values
        // past 32 bits reach the table unchanged.
        wxString lastReview;  // SQL values
        wxString interval;
        wxString nextReview;
        // Goes to the exclusion column of the row's own direction only.
        int excluded = 0;
        // 0 clears Introduced in both directions.
        int introduced = 1;
        // Places the row in the category passed to AddRaw instead of the fixture's.
        bool otherCategory = false;
    };

    // The scheduled direction gets Introduced 1 and ERC 0 around the given times. The other
    // direction gets 0, 0, 0, 5.0, 0, which makes it not introduced. With IntroductionOrder 0 it
    // is then a new card for NextCard, but never a ready one.
    void AddRaw(const RawRow& r, std::int32_t otherCategory) {
        CardId id;
        GenerateCardId(id);
        const wxString schedule = wxString::Format("1, %s, %s, %s, 0", r.lastReview, r.nextReview, r.interval);
        const wxString none = "0, 0, 0, 5.0, 0";
        const wxString sql = wxString::Format(
            "INSERT INTO Cards (CardId, Front, Back, CategoryId, IntroductionOrder, ForwardX, ReverseX, "
            "Introduced, LastReview, NextReview, ReviewInterval, ERC, RIntroduced, RLastReview, RNextReview, "
            "RReviewInterval, RERC) VALUES ('%s', '%s', 'back', %d, 0, %d, %d, %s, %s)",
            FormatCardId(id), r.front, r.otherCategory ? otherCategory : category,
            r.reverse ? 0 : r.excluded, r.reverse ? r.excluded : 0, r.reverse ? none : schedule,
            r.reverse ? schedule : none);
        // The ASSERT ends only AddRaw, so callers loop on even after a failed insert.
        ASSERT_EQ(db->ExecuteSql(sql), 0) << sql;
        if (!r.introduced) {
            ASSERT_EQ(db->ExecuteSql(wxString::Format("UPDATE Cards SET Introduced = 0, RIntroduced = 0 WHERE "
                                                      "Front = '%s'", r.front)),
                      0);
        }
    }

    // n seconds from the fixed now, as an SQL value.
    static wxString At(std::int64_t n) { return wxString::Format("%lld", static_cast<long long>(kStudyNow + n)); }

    // The direction is thrown away; callers compare only the chosen card.
    FlashCard Choose(StudyModel& model) {
        FlashCard card;
        ReviewDirection direction = ReviewDirection::None;
        EXPECT_EQ(model.ChooseNextCard(card, direction), 0);
        return card;
    }

    // Lists every row id in ascending order through this connection, including rows written by
    // another connection.
    std::vector<std::int64_t> RowIds() {
        std::vector<std::int64_t> ids;
        Statement s(db.get(), db->PrepareCached("SELECT ROWID FROM Cards ORDER BY ROWID"));
        EXPECT_EQ(ReadInt64Rows(s, ids), 0);
        return ids;
    }

    // Stays null until Plain() is first called.
    std::unique_ptr<PlainChoice> mPlain;
};

TEST_F(ReadyRowsTest, HandMadeEdgeCasesFollowThePlainChoice) {
    struct Case {
        const char* what;
        std::vector<RawRow> rows;
    };
    // A worked example from the first case: forward and reverse both have ratio 400 / 100 = 4.
    // Forward is read first, and only a strictly greater ratio replaces it, so forward wins. In
    // the sub-second case, intervals of 0.25 and 0.5 both rank as the float maximum. "shorter,
    // earlier" sorts first by stored next review, so it stays, and "huge ratio" (100000) loses.
    // The out-of-step case shows that the stored next review picks the rows read, while last
    // review plus interval decides whether each is due.
    const Case cases[] = {
        {"equal ratios forward and reverse",
         {{"f", false, At(-400), "100.0", At(-300)}, {"r", true, At(-400), "100.0", At(-300)}}},
        {"a reverse ratio one float above the forward one, whose product with the forward ratio rounds up "
         "to its elapsed seconds in a float",
         {{"forward", false, At(-11198724), "98500.2031", At(-11100224)},
          {"reverse, a float more overdue", true, At(-22397446), "197000.375", At(-22200446)}}},
        {"intervals below one second",
         {{"huge ratio", false, At(-100000), "1.0", At(-99999)},
          {"short", false, At(-3), "0.5", At(-3)},
          {"shorter, earlier", false, At(-10), "0.25", At(-10)}}},
        {"next review equal to now",
         {{"due now", false, At(-100), "100.0", At(0)}, {"due before", false, At(-50), "10.0", At(-40)}}},
        {"rows due within the threshold",
         {{"soon", false, At(-50), "100.0", At(50)},
          {"long due", false, At(-700), "600.0", At(-100)},
          {"reverse soon", true, At(-20), "30.0", At(10)}}},
        {"equal next reviews and ratios keep the earlier row",
         {{"first", false, At(-500), "100.0", At(-400)},
          {"second", false, At(-500), "100.0", At(-400)},
          {"third", true, At(-500), "100.0", At(-400)},
          {"fourth", true, At(-500), "100.0", At(-400)}}},
        {"stored next review out of step with the schedule",
         {{"not yet due", false, At(-10), "1000000.0", At(-500)},
          {"due, stored late", false, At(-900), "100.0", At(1000)},
          {"plain", false, At(-300), "100.0", At(-200)}}},
        {"next review stored as a fraction",
         {{"fraction", false, At(-400), "100.0", At(-300) + ".5"},
          {"whole", false, At(-400), "100.0", At(-300)},
          {"reverse fraction", true, At(-400), "100.0", At(-301) + ".25"}}},
        {"intervals that are huge or negative",
         {{"beyond a float", false, At(-400), "1e39", At(-300)},
          {"negative", false, At(-400), "-5.0", At(-300)},
          {"plain", false, At(-400), "100.0", At(-300)}}},
        {"next reviews stored far before 1970, past 32 bits",
         {{"far", false, At(-400), "100.0", "-1099511627776"},
          {"farther, less overdue", false, At(-300), "100.0", "-2199023255552"},
          {"far again", false, At(-400), "100.0", "-1099511627776"},
          {"near", false, At(-400), "100.0", At(-300)}}},
        {"last review stored past 32 bits",
         {{"wide", false, wxString::Format("%lld", (1LL << 32) + kStudyNow - 400), "100.0", At(-300)},
          {"plain", false, At(-350), "100.0", At(-250)}}},
        {"excluded, not introduced and other-category rows",
         {{"excluded", false, At(-900), "10.0", At(-890), 1},
          {"new", false, At(-900), "10.0", At(-890), 0, 0},
          {"elsewhere", false, At(-900), "10.0", At(-890), 0, 1, true},
          {"mine", false, At(-300), "100.0", At(-200)}}},
    };
    // Created once, for the rows marked otherCategory in any case.
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    const std::int32_t other = CategoryIdOf("Other");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table.
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        for (const RawRow& row : c.rows) AddRaw(row, other);
        // Includes 0, where neither direction is studied, so both sides must find nothing.
        for (int directions : {0, kForwardDirectionBit, kReverseDirectionBit,
                               kForwardDirectionBit | kReverseDirectionBit}) {
            // A fresh model per direction set, so its kept rows are read from this case's rows.
            auto model = Model(directions);
            // The int32 maximum overflows now + seconds, and the plain side clamps that to its
            // latest second. The repeated 0 checks that reading at wide cutoffs has not changed
            // the answer at the cutoff now.
            for (std::int32_t seconds : {0, 180, 100000, std::numeric_limits<std::int32_t>::max(), 0})
                ExpectPlainReadyCard(*model, seconds);
            ExpectPlainNextCard(*model);
            // New cards during review, at a threshold that is one of the
            // intervals due within it and at one that is none of them.
            model->SetIntroduceDuringReview(true);
            // In the threshold case the intervals are 100, 600 and 30. At 30 the check 30 < 30
            // fails, so the due card is chosen over a new one. At 180, 180 < 30 fails as well.
            for (std::int32_t threshold : {180, 30}) {
                model->SetIntroductionThreshold(threshold);
                ExpectPlainNextCard(*model);
            }
        }
    }
}

TEST_F(ReadyRowsTest, FractionalNextReviewIsLeftToTheStore) {
    // A stored next review ending in .5 cannot be held as a whole second.
    AddRaw({"fraction", false, At(-400), "100.0", At(-300) + ".5"}, category);
    AddRaw({"whole", false, At(-400), "100.0", At(-300)}, category);
    auto model = Model();
    ExpectPlainReadyCard(*model, 0);
    ExpectPlainNextCard(*model);
    // One such row makes the kept rows give up and leave the choice to the store cursors.
    EXPECT_FALSE(model->GetReadyRows().IsExact());
    EXPECT_EQ(model->GetReadyRows().MemoryBytes(), 0u) << "rows that cannot be used are not kept";
    // Replaces the fraction with a whole number through this connection. The next choice must
    // notice that and read the rows again.
    ASSERT_EQ(db->ExecuteSql("UPDATE Cards SET NextReview = 1699999700 WHERE Front = 'fraction'"), 0);
    ExpectPlainReadyCard(*model, 0);
    ExpectPlainNextCard(*model);
    EXPECT_TRUE(model->GetReadyRows().IsExact()) << "read again once the store changed";
}

TEST_F(ReadyRowsTest, RandomSessionsFollowThePlainChoice) {
    // A fixed seed makes every session and every failure repeat exactly.
    std::mt19937 random(20240611);
    // Picks uniformly among the listed values; callers cast the double to the field's type.
    auto pick = [&random](std::initializer_list<double> values) {
        return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random));
    };
    auto chance = [&random](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    const std::int32_t categories[] = {category, CategoryIdOf("Other")};
    std::int64_t now = kStudyNow;

    // Few distinct values, so that next reviews and ratios tie often.
    auto schedule = [&](ReviewState& state) {
        state.Introduced = chance(85);
        // Last reviews fall from now back to 200000 s, so ratios range from 0 to far overdue.
        state.LastReview = AtSeconds(now - static_cast<std::int64_t>(pick({0, 10, 60, 100, 400, 3600, 86400, 200000})));
        state.ReviewInterval = static_cast<float>(pick({0.25, 0.5, 1, 10, 60, 100, 180, 600, 3600, 1e5}));
    };
    // About 80 % of cards go to the current category, and each direction is excluded about 10 % of
    // the time. Both directions get their own random schedule.
    auto card = [&](int i) {
        FlashCard c = NewCard(wxString::Format("card %d", i), i);
        c.CategoryId = categories[chance(80) ? 0 : 1];
        c.ForwardX = chance(10);
        c.ReverseX = chance(10);
        schedule(c.Forward);
        schedule(c.Reverse);
        GenerateCardId(c.CardId);
        return c;
    };
    // A second connection to the same file, so some writes happen outside the model's connection.
    CardDatabase otherCopy;
    ASSERT_EQ(otherCopy.Open(path), 0);

    // One write of another kind to a card picked at random: a new schedule,
    // a delete, a new card, an exclusion, a move to the other category.
    int added = 0;
    // Picks a random existing row, read through the given connection.
    auto write = [&](CardDatabase& store) {
        const std::vector<std::int64_t> ids = RowIds();
        if (ids.empty()) return;
        const std::int64_t rowId = ids[std::uniform_int_distribution<std::size_t>(0, ids.size() - 1)(random)];
        FlashCardList list;
        ASSERT_EQ(store.ReadFlashCardByRowId(list, rowId), 0);
        ASSERT_EQ(list.size(), 1u);
        FlashCard c = list.front();
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0: schedule(chance(50) ? c.Forward : c.Reverse); break;
            // A delete or an insert returns at once, since there is no row left to update.
            case 1: ASSERT_EQ(store.CardDeleteByRowId(rowId), 0); return;
            // Numbering goes on from the session's cards, so fronts stay unique.
            case 2: ASSERT_EQ(store.InsertFlashCard(card(added++)), 0); return;
            // Toggles one direction's exclusion.
            case 3: (chance(50) ? c.ForwardX : c.ReverseX) ^= true; break;
            case 4: c.CategoryId = c.CategoryId == categories[0] ? categories[1] : categories[0]; break;
        }
        ASSERT_EQ(store.UpdateFlashCard(c), 0);
    };

    struct Session {
        const char* what;
        int cards;
    };
    // The first session keeps due cards plentiful. The second runs out of due and new cards, which
    // forces the early-review branch.
    const Session sessions[] = {
        {"many cards, always some due", 2500},
        {"few cards, which run out of due and new cards: early reviews", 24},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        // Set before the model is made, so it starts on categories[0].
        SaveCurrentCategoryById(*db, categories[0]);
        now = kStudyNow;
        {
            CardDatabase::Transaction transaction(*db);
            // One transaction for all inserts, so 2500 rows go in as a single write.
            for (added = 0; added < session.cards; ++added) ASSERT_EQ(db->InsertFlashCard(card(added)), 0);
            ASSERT_EQ(transaction.Commit(), 0);
        }
        // Fixes the clock before the model first reads the rows.
        SetNowForTesting(now);
        auto model = Model(kForwardDirectionBit);
        // Different periods mix the changes. Directions change every 23 steps, introduction
        // settings every 17, category every 50 with a reload, and the clock every 9 (by up to 400
        // s or back 3 s). The second connection writes every 4 steps and this connection every 7.
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            if (step % 23 == 11) model->SetReviewDirections(static_cast<int>(pick({1, 2, 3})));
            if (step % 17 == 5) {
                model->SetIntroduceDuringReview(chance(70));
                model->SetIntroductionThreshold(static_cast<std::int32_t>(pick({0, 60, 180, 3600})));
            }
            if (step % 50 == 49) {
                SaveCurrentCategoryById(*db, categories[chance(50) ? 0 : 1]);
                model->ReloadAfterDatabaseChange();
            }
            if (step % 9 == 0) {
                now += static_cast<std::int64_t>(pick({1, 5, 60, 400, -3}));
                SetNowForTesting(now);
            }
            if (step % 4 == 3) write(otherCopy);
            if (step % 7 == 6) write(*db);
            // ASSERTs inside the lambdas return only from them, so the test has to stop here.
            if (HasFatalFailure()) return;

            ExpectPlainReadyCard(*model, 0);
            // Checks the cutoff now and a wider one: the threshold when new cards come during
            // review, else 3600 s.
            ExpectPlainReadyCard(*model,
                                 model->GetIntroduceDuringReview() ? model->GetIntroductionThreshold() : 3600);
            ExpectPlainNextCard(*model);
            if (HasFatalFailure()) return;

            // A score, which writes the card and chooses the next one.
            if (model->HasCardToShow()) {
                // Showing, scoring and showing again writes the scored card and makes the model
                // choose the next one itself.
                model->ShowNextStep();
                model->SetScore(std::uniform_int_distribution<int>(0, 5)(random));
                model->ShowNextStep();
                ExpectPlainCardShown(*model);
            }
        }
    }
}

TEST_F(ReadyRowsTest, LongSessionOfScoresAlone) {
    // Only the model writes: every score is read back into the kept rows,
    // which are never read again in full. Failed cards come back within the
    // threshold, among the others.
    std::mt19937 random(7);
    {
        CardDatabase::Transaction transaction(*db);
        for (int i = 0; i < 300; ++i) {
            // Intervals run from 30 to 600 s in steps of 30, and last reviews fall up to 3000 s
            // back.
            const float interval = static_cast<float>(std::uniform_int_distribution<int>(1, 20)(random)) * 30.0f;
            Add(Due(wxString::Format("due %d", i), interval, std::uniform_int_distribution<int>(0, 3000)(random)));
        }
        ASSERT_EQ(transaction.Commit(), 0);
    }
    auto model = Model();
    model->SetIntroduceDuringReview(true);
    model->SetIntroductionThreshold(120);
    std::int64_t now = kStudyNow;
    // Stops early if the model has nothing left to show.
    for (int step = 0; step < 250 && model->HasCardToShow(); ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ExpectPlainReadyCard(*model, 0);
        ExpectPlainReadyCard(*model, 120);
        ExpectPlainNextCard(*model);
        if (HasFatalFailure()) return;
        model->ShowNextStep();
        // Every third score is 0, a failure; the others are 4.
        model->SetScore(step % 3 == 0 ? 0 : 4);
        model->ShowNextStep();
        ExpectPlainCardShown(*model);
        // Advances the clock by 7 s every fifth step, so cards come due during the session.
        if (step % 5 == 0) SetNowForTesting(now += 7);
    }
}

TEST_F(ReadyRowsTest, EachChangeIsSeenByTheNextChoice) {
    using Step = std::function<void(StudyModel&)>;
    struct Case {
        const char* what;
        Step before;  // before the model reads the rows
        Step change;  // after
        const char* expected;
    };
    // "a" is the most overdue (ratio 4), then "b" (ratio 3), then "c" (2).
    auto otherCopy = [this](const std::function<void(CardDatabase&)>& write) {
        CardDatabase copy;
        ASSERT_EQ(copy.Open(path), 0);
        write(copy);
    };
    // Finds the card by front and back, then resets its forward schedule to the given interval and
    // elapsed seconds.
    auto reschedule = [](CardDatabase& store, const wxString& front, float interval, std::int64_t elapsed) {
        FlashCardList list;
        ASSERT_EQ(store.ReadFlashCardsByFrontBack(list, front, front + " back"), 0);
        ASSERT_EQ(list.size(), 1u);
        Schedule(list.front().Forward, interval, elapsed);
        ASSERT_EQ(store.UpdateFlashCard(list.front()), 0);
    };
    // Returns 0 when no row has that front.
    auto rowIdOf = [this](const char* front) {
        std::vector<std::int64_t> ids;
        Statement s(db.get(), db->PrepareCached("SELECT ROWID FROM Cards WHERE Front = ?"));
        EXPECT_EQ(s.BindText(1, front), 0);
        EXPECT_EQ(ReadInt64Rows(s, ids), 0);
        return ids.empty() ? std::int64_t{0} : ids.front();
    };
    const Step nothing = [](StudyModel&) {};
    const Case cases[] = {
        {"another copy writes a schedule", nothing,
         [&](StudyModel&) {
             // "c" gets ratio 900 / 100 = 9, which beats "a" at 4.
             otherCopy([&](CardDatabase& copy) { reschedule(copy, "c", 100.0f, 900); });
         },
         "c"},
        {"another copy deletes the most overdue card", nothing,
         [&](StudyModel&) {
             // With "a" gone, "b" at ratio 3 is next.
             otherCopy([&](CardDatabase& copy) { ASSERT_EQ(copy.CardDeleteByRowId(rowIdOf("a")), 0); });
         },
         "b"},
        {"the card editor writes through this connection", nothing,
         [&](StudyModel&) { reschedule(*db, "c", 100.0f, 900); }, "c"},
        {"the card list deletes through this connection", nothing,
         [&](StudyModel&) { ASSERT_EQ(db->CardDeleteByRowId(rowIdOf("a")), 0); }, "b"},
        {"an import through this connection", nothing,
         [&](StudyModel&) {
             // Reviewed 8000 s before now with an interval of 100 s.
             const std::string file = path + ".txt";
             // A BOM, a tab-separated header and CRLF rows. The card's ratio of 8000 / 100 = 80
             // beats "a".
             std::ofstream(file, std::ios::binary)
                 << "\xEF\xBB\xBF" "Front\tBack\tCategory\tIntroduced\tLastReview\tReviewInterval\r\n"
                 << "imported\timported back\tDefault\ttrue\t2023-11-14 20:00:00Z\t100\r\n";
             ImportJob job;
             ASSERT_EQ(CheckAndImportCardFile(wxString::FromUTF8(file), db.get(), &job, false, true, '\t',
                                              nullptr),
                       0)
                 << job.Message;
         },
         "imported"},
        {"another category becomes current",
         [this](StudyModel&) {
             ASSERT_EQ(db->CategoryInsert("Other"), 0);
             // Ratio 1.5, lower than all three, but it is the only card of Other.
             FlashCard elsewhere = Due("elsewhere", 100.0f, 150);
             elsewhere.CategoryId = CategoryIdOf("Other");
             Add(elsewhere);
         },
         [this](StudyModel& model) {
             // Switching the current category takes a reload before the model sees it.
             SaveCurrentCategory(*db, "Other");
             model.ReloadAfterDatabaseChange();
         },
         "elsewhere"},
        {"reverse study", [this](StudyModel&) { Add(DueReverse("reverse", 100.0f, 150)); },
         [](StudyModel& model) { model.SetReviewDirections(kReverseDirectionBit); }, "reverse"},
        {"the model's own score", nothing,
         [](StudyModel& model) {
             // A score of 5 pushes "a" far out, which leaves "b" at ratio 3.
             model.ShowNextStep();
             model.SetScore(5);
             model.ShowNextStep();
         },
         "b"},
        {"the model's own score ties the card with a row before it",
         [this](StudyModel& model) {
             // "x" comes due with "a" once "a" is failed, and sits before
             // it in the next-review index: "a" is stored anew after it.
             Add(Due("x", 1.0f, 0));
             // Deleting and reinserting "a" gives it a later row, so "x" sorts before it on equal
             // stored next reviews.
             FlashCardList list;
             ASSERT_EQ(db->ReadFlashCardsByFrontBack(list, "a", "a back"), 0);
             ASSERT_EQ(db->DeleteFlashCard(list.front().CardId), 0);
             ASSERT_EQ(db->InsertFlashCard(list.front()), 0);
             model.SetIntroduceDuringReview(true);
             model.SetIntroductionThreshold(180);
         },
         [](StudyModel& model) {
             model.ShowNextStep();
             model.SetScore(0);
             model.ShowNextStep();
             // Five seconds on, "x" (interval 1, reviewed now) is due. Among the rows read, the
             // plain side keeps the one ordered first unless a later ratio is strictly greater.
             SetNowForTesting(kStudyNow + 5);
         },
         "x"},
        {"time passes",
         // Due in 500 s, and then by far the most overdue.
         [this](StudyModel&) { Add(Due("later", 0.5f, -500)); },
         [](StudyModel&) { SetNowForTesting(kStudyNow + 600); }, "later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scores and "time passes" move the clock, so each case starts from the fixed now.
        SetNowForTesting(kStudyNow);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        // Leaves only Default, so each case starts with the same single category.
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Categories WHERE Name <> 'Default'"), 0);
        SaveCurrentCategory(*db, "Default");
        // The elapsed seconds over the interval give the stated ratios: 400 / 100 = 4, 300 / 100 =
        // 3, 200 / 100 = 2.
        Add(Due("a", 100.0f, 400));
        Add(Due("b", 100.0f, 300));
        Add(Due("c", 100.0f, 200));
        auto model = Model();
        c.before(*model);
        // The model reads the rows as they are now.
        ASSERT_EQ(Choose(*model).Front, "a");
        c.change(*model);
        // Fatal failures inside the change lambdas end only them.
        if (HasFatalFailure()) return;
        // In "time passes", "later" has its last review 500 s ahead and a 0.5 s interval, which
        // adds no whole second. At +600 it is due, and its sub-second interval ranks it most
        // overdue.
        EXPECT_EQ(Choose(*model).Front, c.expected);
        ExpectPlainReadyCard(*model, 0);
        // After the expected card, the whole state still has to match the plain choice.
        ExpectPlainNextCard(*model);
    }
}

TEST_F(ReadyRowsTest, RowsOfAnotherCategoryAreLetGo) {
    for (int i = 0; i < 50; ++i) Add(Due(wxString::Format("due %d", i), 100.0f, 200 + i));
    ASSERT_EQ(db->CategoryInsert("Empty"), 0);
    auto model = Model();
    EXPECT_EQ(model->GetReadyRows().Rows(false).Size(), 50u);
    // At least 24 bytes a row, so 50 rows hold 1200 bytes or more.
    EXPECT_GE(model->GetReadyRows().MemoryBytes(), 50u * 24);
    SaveCurrentCategory(*db, "Empty");
    model->ReloadAfterDatabaseChange();
    EXPECT_EQ(model->GetReadyRows().Rows(false).Size(), 0u);
    // Zero bytes, not just zero rows: the memory of the previous category is released.
    EXPECT_EQ(model->GetReadyRows().MemoryBytes(), 0u);
}

}  // namespace
}  // namespace dorvane
