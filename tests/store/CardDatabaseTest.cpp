// The store's operations: card writes and reads, selections for the
// scheduler, counts, ROWID lists and categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "store/CardDatabase.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Builds a wxString from code points; the explicit length keeps an embedded 0 instead of ending
// the text there, and values above 0xFFFF need the 32-bit wchar_t of this platform.
wxString Points(std::initializer_list<wchar_t> points) {
    const std::wstring w(points);
    return wxString(w.data(), w.size());
}

// FlashCardEquals gives the overall verdict; the field-by-field checks after it name the field
// that differs when it fails, and the CardId is compared through its text form.
void ExpectSameCard(const FlashCard& got, const FlashCard& want) {
    EXPECT_TRUE(FlashCardEquals(got, want));
    EXPECT_EQ(FormatCardId(got.CardId), FormatCardId(want.CardId));
    EXPECT_TRUE(got.Front == want.Front);
    EXPECT_TRUE(got.Back == want.Back);
    EXPECT_EQ(got.CategoryId, want.CategoryId);
    EXPECT_TRUE(got.Author == want.Author);
    EXPECT_TRUE(got.Chapter == want.Chapter);
    EXPECT_TRUE(got.Notes == want.Notes);
    EXPECT_EQ(got.IntroductionOrder, want.IntroductionOrder);
    EXPECT_EQ(got.ForwardX, want.ForwardX);
    EXPECT_EQ(got.ReverseX, want.ReverseX);
    // The same checks run for the forward and the reverse schedule, through pointers to each pair
    // of members.
    for (auto [g, w] : {std::pair{&got.Forward, &want.Forward}, std::pair{&got.Reverse, &want.Reverse}}) {
        EXPECT_EQ(g->Introduced, w->Introduced);
        EXPECT_EQ(g->LastReview.GetValue(), w->LastReview.GetValue());
        EXPECT_EQ(g->LastScore, w->LastScore);
        EXPECT_EQ(g->ReviewInterval, w->ReviewInterval);
        EXPECT_EQ(g->Difficulty, w->Difficulty);
        EXPECT_EQ(g->ERC, w->ERC);
    }
}

FlashCard FullCard() {
    // The texts probe storage: a code point outside the basic plane, a non-ASCII letter, an
    // embedded NUL in the back, both kinds of quote in the author and a newline in the notes; the
    // card is in category 3 with introduction order 17.
    FlashCard card = MakeCard(Points({'F', 0x1F600, 'r', 0xE4}), Points({'B', 0, 'k'}), 3, 17);
    card.Author = "Author \"quoted\" 'single'";
    card.Chapter = Points({'C', 0x20000, 'h'});
    card.Notes = Points({'l', 'i', 'n', 'e', '\n', 0x3010, 'x', 0x3011});
    card.ForwardX = true;
    card.ReverseX = false;
    card.Forward.Introduced = true;
    // The two schedules differ in every field, with a fractional interval, a negative ERC and an
    // ERC near the top of the 32-bit range, so a swapped or truncated column shows up.
    card.Forward.LastReview = Seconds(1'600'000'000);
    card.Forward.LastScore = 4;
    card.Forward.ReviewInterval = 86400.5f;
    card.Forward.Difficulty = 30;
    card.Forward.ERC = -3;
    card.Reverse.Introduced = false;
    card.Reverse.LastReview = Seconds(1'500'000'001);
    card.Reverse.LastScore = 5;
    card.Reverse.ReviewInterval = 0.25f;
    card.Reverse.Difficulty = 0;
    card.Reverse.ERC = 2'000'000'000;
    return card;
}

// Takes ownership of the cursor and collects each row's Front. A null cursor is a failure and
// gives an empty list; every Step must succeed, and IsAtEnd is checked before reading, so nothing
// is read past the last row.
std::vector<wxString> FrontsOfCursor(std::unique_ptr<Statement> cursor, const char* label) {
    std::vector<wxString> out;
    EXPECT_TRUE(cursor);
    if (!cursor) return out;
    for (;;) {
        EXPECT_EQ(cursor->Step(label), 0);
        if (cursor->IsAtEnd()) break;
        FlashCard card;
        EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
        out.push_back(card.Front);
    }
    return out;
}

using Names = std::vector<wxString>;

}  // namespace

// ------------------------------------------------------------ card writes

TEST_F(StoreTest, InsertedCardReadsBackWithEveryField) {
    // Insert stores the card and returns it, and ReadBack reads it by id; the card must also come
    // back through the ROWID of the only row.
    const FlashCard card = Insert(FullCard());
    ExpectSameCard(ReadBack(card.CardId), card);
    FlashCardList byRow;
    ASSERT_EQ(db.ReadFlashCardByRowId(byRow, QueryInt("SELECT ROWID FROM Cards")), 0);
    ASSERT_EQ(byRow.size(), 1u);
    ExpectSameCard(byRow.front(), card);
}

TEST_F(StoreTest, StoredColumnsHoldTheDatabaseForms) {
    FlashCard card = Insert(FullCard());
    EXPECT_EQ(QueryInt("SELECT ForwardX FROM Cards"), 1);
    EXPECT_EQ(QueryInt("SELECT ReverseX FROM Cards"), 0);
    EXPECT_EQ(QueryInt("SELECT LastReview FROM Cards"), 1'600'000'000);
    // NextReview is LastReview plus ReviewInterval: 1,600,000,000 + 86,400.5 gives 1,600,086,400;
    // the reverse side gives 1,500,000,001 + 0.25, stored as 1,500,000,001.
    EXPECT_EQ(QueryInt("SELECT NextReview FROM Cards"), 1'600'086'400);  // fraction dropped
    EXPECT_EQ(QueryInt("SELECT RNextReview FROM Cards"), 1'500'000'001);
    // Media columns the card never sets stay NULL, and the id is stored as text equal to
    // FormatCardId.
    EXPECT_EQ(QueryInt("SELECT count(*) FROM Cards WHERE FrontAudio IS NULL AND BackImage IS NULL"), 1);
    EXPECT_EQ(QueryInt("SELECT typeof(CardId)='text' AND CardId='" + FormatCardId(card.CardId) + "' FROM Cards"),
              1);
    // Empty texts are stored as texts, not NULL.
    FlashCard plain = Insert(MakeCard(""));
    EXPECT_EQ(QueryInt("SELECT count(*) FROM Cards WHERE Front = '' AND Author = ''"), 1);
    EXPECT_TRUE(ReadBack(plain.CardId).Front.empty());
}

TEST_F(StoreTest, InsertOfAStoredIdFails) {
    FlashCard card = Insert(MakeCard("one"));
    FlashCard again = card;
    again.Front = "two";
    // A second insert with the same id fails with -1, and the first card's text and the count of
    // one stay.
    EXPECT_EQ(db.InsertFlashCard(again), -1);
    EXPECT_TRUE(ReadBack(card.CardId).Front == "one");
    std::int32_t count = -1;
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(StoreTest, UpdateWritesEveryFieldAndAnUnknownIdChangesNothing) {
    FlashCard card = Insert(MakeCard("old", "old back", 1, 5));
    FlashCard changed = FullCard();
    changed.CardId = card.CardId;
    ASSERT_EQ(db.UpdateFlashCard(changed), 0);
    ExpectSameCard(ReadBack(card.CardId), changed);

    FlashCard stranger = MakeCard("stranger");
    // A card whose id is not stored is "updated" with success but no row is written, so the count
    // stays 1 and the stored card is unchanged.
    EXPECT_EQ(db.UpdateFlashCard(stranger), 0);
    std::int32_t count = -1;
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 1);
    ExpectSameCard(ReadBack(card.CardId), changed);
}

// The forms that take the card write the same rows and let go of its texts.
TEST_F(StoreTest, WritesThatTakeTheCardStoreItWholeAndEmptyItsTexts) {
    const FlashCard full = FullCard();
    FlashCard taken = full;
    // The card passed as an rvalue has its five texts emptied after the write, while the stored
    // card keeps them.
    ASSERT_EQ(db.InsertFlashCard(std::move(taken)), 0);
    ExpectSameCard(ReadBack(full.CardId), full);
    for (const wxString* text : {&taken.Front, &taken.Back, &taken.Author, &taken.Chapter, &taken.Notes})
        EXPECT_TRUE(text->empty());

    // 3 << 20 makes a front of 3,145,728 characters, a large text moved into the update.
    FlashCard changed = MakeCard(wxString(L'x', 3 << 20), "new back", 2, 9);
    changed.CardId = full.CardId;
    FlashCard expected = changed;
    ASSERT_EQ(db.UpdateFlashCard(std::move(changed)), 0);
    ExpectSameCard(ReadBack(full.CardId), expected);
    EXPECT_TRUE(changed.Front.empty());

    // A refused write leaves the store as it was.
    FlashCard again = expected;
    // A duplicate insert through the moving form also fails with -1 and leaves the stored card as
    // last updated.
    EXPECT_EQ(db.InsertFlashCard(std::move(again)), -1);
    ExpectSameCard(ReadBack(full.CardId), expected);
}

TEST_F(StoreTest, DeletesRemoveOnlyTheirCards) {
    FlashCard a = Insert(MakeCard("a"));
    FlashCard b = Insert(MakeCard("b"));
    FlashCard c = Insert(MakeCard("c"));
    // One card goes by id and one by ROWID; reading either id afterwards gives an empty list
    // without error, and the third card must still read back.
    ASSERT_EQ(db.DeleteFlashCard(b.CardId), 0);
    const std::int64_t rowA = QueryInt("SELECT ROWID FROM Cards WHERE Front='a'");
    ASSERT_EQ(db.CardDeleteByRowId(rowA), 0);
    FlashCardList list;
    ASSERT_EQ(db.ReadFlashCardById(list, a.CardId), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(db.ReadFlashCardById(list, b.CardId), 0);
    EXPECT_TRUE(list.empty());
    ReadBack(c.CardId);
    // Deleting what is not there is no failure.
    EXPECT_EQ(db.DeleteFlashCard(b.CardId), 0);
    ASSERT_EQ(db.DeleteAllFlashCards(), 0);
    EXPECT_TRUE(db.IsEmpty());
}

TEST_F(StoreTest, UpdateFlashCardCategoryMovesOnlyTheOldCategory) {
    Insert(MakeCard("a", "x", 1));
    Insert(MakeCard("b", "x", 1));
    Insert(MakeCard("c", "x", 2));
    // Only cards of category 1 move to 7: two are now in 7, none is left in 1, and the card in 2
    // stays there.
    ASSERT_EQ(db.UpdateFlashCardCategory(1, 7), 0);
    std::int32_t n = -1;
    ASSERT_EQ(db.SelectCategoryIdCount(n, 7), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(db.SelectCategoryIdCount(n, 1), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(db.SelectCategoryIdCount(n, 2), 0);
    EXPECT_EQ(n, 1);
}

// ------------------------------------------------------------- card reads

TEST_F(StoreTest, ReadByFrontBackComparesExactly) {
    Insert(MakeCard("Haus", "house"));
    Insert(MakeCard("Haus", "home"));
    Insert(MakeCard("haus", "house"));
    FlashCardList list;
    // Comparison is exact and case-sensitive on both texts: only Haus with house matches, haus and
    // home do not, and House finds nothing.
    ASSERT_EQ(db.ReadFlashCardsByFrontBack(list, "Haus", "house"), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().Back == "house");
    ASSERT_EQ(db.ReadFlashCardsByFrontBack(list, "Haus", "House"), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(StoreTest, ReadsEmptyTheListFirst) {
    // Reads by id and the new-card reads clear the list first, so pre-filled entries vanish even
    // when no card is found.
    FlashCardList list{FlashCard(), FlashCard()};
    ASSERT_EQ(db.ReadFlashCardById(list, MakeCard("x").CardId), 0);
    EXPECT_TRUE(list.empty());
    list.resize(3);
    ASSERT_EQ(db.ReadNewCardForward(0, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(StoreTest, NewAndEarlyReviewCardsFollowTheirDirection) {
    // Forward and reverse schedules differ on purpose so that each query
    // shows which columns it looks at.
    struct Row {
        const char* front;
        std::int32_t category, order;
        bool forwardX, reverseX, introduced, rIntroduced;
        std::int32_t erc, rerc;
        std::int64_t lastReview, rLastReview;
    };
    // New forward wants Forward not introduced and ForwardX clear, lowest IntroductionOrder first:
    // f-new-3 (3) beats f-new-5 (5), and excluded-1 has ForwardX set. New reverse applies the same
    // rule to the reverse columns: r-new-4 (4) beats r-new-8 (8). For early forward, r-new-4,
    // intro-erc1-late and intro-erc1-early all have ERC 1, and the one with the earliest review
    // time, 2000, wins. For early reverse, f-new-3 at 1500 comes before 2000 and 9000.
    const Row rows[] = {
        {"f-new-5", 0, 5, false, true, false, true, 0, 9, 1000, 1000},
        {"f-new-3", 0, 3, false, false, false, true, 0, 1, 1000, 1500},
        {"excluded-1", 0, 1, true, true, false, false, 0, 0, 1000, 1000},
        {"other-cat", 1, 0, false, false, false, false, 0, 0, 1000, 1000},
        {"r-new-4", 0, 4, false, false, true, false, 1, 0, 3000, 1000},
        {"r-new-8", 0, 8, true, false, true, false, 0, 0, 1000, 1000},
        {"intro-erc1-late", 0, 9, false, false, true, true, 1, 1, 9000, 9000},
        {"intro-erc1-early", 0, 10, false, false, true, true, 1, 1, 2000, 2000},
    };
    for (const Row& r : rows) {
        FlashCard card = MakeCard(r.front, "b", r.category, r.order);
        card.ForwardX = r.forwardX;
        card.ReverseX = r.reverseX;
        card.Forward.Introduced = r.introduced;
        card.Reverse.Introduced = r.rIntroduced;
        card.Forward.ERC = r.erc;
        card.Reverse.ERC = r.rerc;
        card.Forward.LastReview = Seconds(r.lastReview);
        card.Reverse.LastReview = Seconds(r.rLastReview);
        Insert(card);
    }
    struct Query {
        const char* name;
        int (CardDatabase::*read)(std::int32_t, FlashCardList&);
        std::int32_t category;
        const char* expected;  // nullptr: no card
    };
    const Query queries[] = {
        {"new forward", &CardDatabase::ReadNewCardForward, 0, "f-new-3"},
        {"new reverse", &CardDatabase::ReadNewCardReverse, 0, "r-new-4"},
        {"early forward", &CardDatabase::ReadEarlyReviewCardForward, 0, "intro-erc1-early"},
        {"early reverse", &CardDatabase::ReadEarlyReviewCardReverse, 0, "f-new-3"},  // RERC 1, soonest
        {"new forward other", &CardDatabase::ReadNewCardForward, 1, "other-cat"},
        {"early forward other", &CardDatabase::ReadEarlyReviewCardForward, 1, nullptr},
        {"new reverse empty", &CardDatabase::ReadNewCardReverse, 5, nullptr},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        FlashCardList list;
        // Calls through a member pointer so one loop covers all four reads; each must succeed even
        // when it finds nothing.
        ASSERT_EQ((db.*q.read)(q.category, list), 0);
        if (!q.expected) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);  // only the first row is read
        EXPECT_TRUE(list.front().Front == q.expected) << list.front().Front;
    }
}

TEST_F(StoreTest, SelectMaxErcIsTheLargestOfZeroAndBothDirections) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> ercs;  // forward, reverse; introduced both ways
        std::int32_t expected;
    };
    const Case cases[] = {
        {"no introduced card", {}, 0},
        {"forward largest", {{2, 0}, {7, 0}, {0, 5}}, 7},
        {"reverse largest", {{2, 9}, {7, 1}}, 9},
        {"all negative", {{-4, -2}}, 0},
        {"reverse equal", {{6, 6}}, 6},
    };
    // Each case uses its own category, 11 upwards, so cards of earlier cases never enter its
    // maximum.
    std::int32_t category = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++category;
        // Cards are introduced in both directions; the result is the largest of 0, every forward
        // ERC and every reverse ERC, so pairs (2,9) and (7,1) give 9 and (-4,-2) gives 0.
        for (auto [erc, rerc] : c.ercs) {
            FlashCard card = MakeCard("c", "b", category);
            card.Forward.Introduced = card.Reverse.Introduced = true;
            card.Forward.ERC = erc;
            card.Reverse.ERC = rerc;
            Insert(card);
        }
        // A card not introduced does not count.
        FlashCard fresh = MakeCard("new", "b", category);
        // An ERC of 100 would top every case if a card that is not introduced counted.
        fresh.Forward.ERC = fresh.Reverse.ERC = 100;
        Insert(fresh);
        std::int32_t out = -99;
        ASSERT_EQ(db.SelectMaxErc(out, category), 0);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(StoreTest, ExcludedDirectionsDoNotCountForMaxErc) {
    FlashCard card = MakeCard("x", "b", 4);
    card.Forward.Introduced = card.Reverse.Introduced = true;
    card.Forward.ERC = 8;
    card.Reverse.ERC = 3;
    // With ForwardX set, the forward ERC 8 is ignored and the reverse ERC 3 is the maximum.
    card.ForwardX = true;
    Insert(card);
    std::int32_t out = -1;
    ASSERT_EQ(db.SelectMaxErc(out, 4), 0);
    EXPECT_EQ(out, 3);
}

// ---------------------------------------------------- cursors and counts

class ScheduleTest : public StoreTest {
protected:
    // Each card's review time is LastReview plus interval: forward, next minus 10 plus 10.0 gives
    // exactly next; reverse, rNext minus 1 plus 1.5 gives rNext plus 0.5, stored as rNext because
    // the fraction is dropped.
    void SetUp() override {
        StoreTest::SetUp();
        // Next reviews (forward / reverse) at the given seconds; the reverse
        // schedule is offset so each direction has its own order.
        struct Row {
            const char* front;
            std::int32_t category;
            bool introduced, rIntroduced, forwardX, reverseX;
            std::int64_t next, rNext;
        };
        const Row rows[] = {
            {"due-300", 0, true, true, false, false, 300, 900},
            {"due-100", 0, true, true, false, false, 100, 1100},
            {"due-200", 0, true, true, false, false, 200, 100},
            {"later-5000", 0, true, true, false, false, 5000, 5000},
            {"new", 0, false, false, false, false, 50, 50},
            {"excluded", 0, true, true, true, true, 50, 50},
            {"other-category", 1, true, true, false, false, 50, 50},
        };
        for (const Row& r : rows) {
            FlashCard card = MakeCard(r.front, "b", r.category);
            card.Forward.Introduced = r.introduced;
            card.Reverse.Introduced = r.rIntroduced;
            card.ForwardX = r.forwardX;
            card.ReverseX = r.reverseX;
            card.Forward.LastReview = Seconds(r.next - 10);
            card.Forward.ReviewInterval = 10.0f;
            card.Reverse.LastReview = Seconds(r.rNext - 1);
            card.Reverse.ReviewInterval = 1.5f;
            Insert(card);
        }
    }
};

TEST_F(ScheduleTest, ReadyCursorsAndCountsHonourTheCutoff) {
    struct Case {
        std::int64_t cutoff;
        Names forward, reverse;
    };
    // A card is ready only when its next review lies before the cutoff, and cards come in
    // next-review order: at 100 due-100 is not yet ready, at 101 it is. Reverse times are due-200
    // at 100, due-300 at 900 and due-100 at 1100, so 1100 gives two reverse cards and 1101 three.
    // new, excluded and other-category never appear, and the last case expects kFixedNow to lie
    // past 5000.
    const Case cases[] = {
        {100, {}, {}},
        {101, {"due-100"}, {"due-200"}},
        {301, {"due-100", "due-200", "due-300"}, {"due-200"}},
        {1100, {"due-100", "due-200", "due-300"}, {"due-200", "due-300"}},
        {1101, {"due-100", "due-200", "due-300"}, {"due-200", "due-300", "due-100"}},
        {kFixedNow, {"due-100", "due-200", "due-300", "later-5000"}, {"due-200", "due-300", "due-100", "later-5000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        EXPECT_EQ(FrontsOfCursor(db.SelectReadySortByNextReview(0, Seconds(c.cutoff)), "SelectReadySortByNextReview"),
                  c.forward);
        EXPECT_EQ(FrontsOfCursor(db.SelectRReadySortByRNextReview(0, Seconds(c.cutoff)),
                                 "SelectRReadySortByRNextReview"),
                  c.reverse);
        std::int32_t n = -1;
        // Each count must equal the length of the matching cursor's list at the same cutoff.
        ASSERT_EQ(db.SelectReadyCountForward(n, 0, Seconds(c.cutoff)), 0);
        EXPECT_EQ(n, static_cast<std::int32_t>(c.forward.size()));
        ASSERT_EQ(db.SelectReadyCountReverse(n, 0, Seconds(c.cutoff)), 0);
        EXPECT_EQ(n, static_cast<std::int32_t>(c.reverse.size()));
    }
}

TEST_F(ScheduleTest, CountsOfACategory) {
    struct Case {
        const char* name;
        int (CardDatabase::*count)(std::int32_t&, std::int32_t);
        std::int32_t category, expected;
    };
    // In category 0 the three due cards and later-5000 are introduced and included; excluded is
    // introduced but excluded both ways, and new is included but not introduced, so the introduced
    // counts are 4 and the included counts 5. The category count takes all six cards of category 0
    // regardless of flags.
    const Case cases[] = {
        {"introduced forward", &CardDatabase::CountIntroducedForward, 0, 4},
        {"introduced reverse", &CardDatabase::CountIntroducedReverse, 0, 4},
        {"included forward", &CardDatabase::CountIncludedForward, 0, 5},
        {"included reverse", &CardDatabase::CountIncludedReverse, 0, 5},
        {"category", &CardDatabase::SelectCategoryIdCount, 0, 6},
        {"other category", &CardDatabase::SelectCategoryIdCount, 1, 1},
        {"empty category", &CardDatabase::CountIncludedForward, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t n = -1;
        ASSERT_EQ((db.*c.count)(n, c.category), 0);
        EXPECT_EQ(n, c.expected);
    }
    std::int32_t all = -1;
    // All seven rows from SetUp, across every category.
    ASSERT_EQ(db.CountAllCards(all), 0);
    EXPECT_EQ(all, 7);
    EXPECT_FALSE(db.IsEmpty());
}

TEST_F(StoreTest, SelectCardIdCountFindsOnlyThatId) {
    FlashCard card = Insert(MakeCard("a"));
    std::int32_t n = -1;
    // The count for a stored id is 1; the id of a freshly made card that was never inserted gives
    // 0.
    ASSERT_EQ(db.SelectCardIdCount(n, card.CardId), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(db.SelectCardIdCount(n, MakeCard("b").CardId), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(StoreTest, SelectAllCursorsReadEveryCard) {
    Insert(MakeCard("c1-o2", "b", 1, 2));
    Insert(MakeCard("c0-o9", "b", 0, 9));
    Insert(MakeCard("c1-o1", "b", 1, 1));
    Insert(MakeCard("c-1-o5", "b", -1, 5));
    // SelectAll's order is not checked, so its fronts are sorted first; the other cursor must
    // already give categories ascending (-1, 0, 1) and, within category 1, introduction order 1
    // before 2.
    Names all = FrontsOfCursor(db.SelectAll(), "SelectAll");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Names{"c-1-o5", "c0-o9", "c1-o1", "c1-o2"}));
    EXPECT_EQ(FrontsOfCursor(db.SelectAllSortByCategoryAndIntroductionOrder(),
                             "SelectAllSortByCategoryAndIntroductionOrder"),
              (Names{"c-1-o5", "c0-o9", "c1-o1", "c1-o2"}));
}

TEST_F(StoreTest, SelectMaxIntroductionOrder) {
    std::int32_t out = 1234;
    // On a category with no cards the read fails with -1 and leaves out at 1234; after the
    // inserts, the maximum of 4, -7 and 11 in category 0 is 11, since 99 belongs to category 1.
    EXPECT_EQ(db.SelectMaxIntroductionOrder(out, 0), -1);
    EXPECT_EQ(out, 1234);
    Insert(MakeCard("a", "b", 0, 4));
    Insert(MakeCard("b", "b", 0, -7));
    Insert(MakeCard("c", "b", 0, 11));
    Insert(MakeCard("d", "b", 1, 99));
    ASSERT_EQ(db.SelectMaxIntroductionOrder(out, 0), 0);
    EXPECT_EQ(out, 11);
}

TEST_F(StoreTest, IsEmptyFollowsTheCardCount) {
    EXPECT_TRUE(db.IsEmpty());
    FlashCard card = Insert(MakeCard("a"));
    EXPECT_FALSE(db.IsEmpty());
    ASSERT_EQ(db.DeleteFlashCard(card.CardId), 0);
    EXPECT_TRUE(db.IsEmpty());
}

// -------------------------------------------------------------- ROWID lists

class RowIdTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Fronts, backs and introduction orders put the three cards of category 0 in a different
        // order each; the kiwi card's notes, author and chapter feed the search cases.
        Insert(MakeCard("banana", "Zebra", 0, 3));
        Insert(MakeCard("apple", "yak", 0, 1));
        Insert(MakeCard("cherry", "xenops", 0, 2));
        FlashCard other = MakeCard("Kiwi", "Walrus", 1, 0);
        other.Notes = "a note about kiwifruit";
        other.Author = "50% off";
        other.Chapter = Points({0xC4, 'p', 'f', 'e', 'l'});
        Insert(other);
    }

    // Turns ROWIDs into fronts in the list's order; a ROWID that finds no card adds nothing, so
    // the comparison then fails.
    Names FrontsOf(const std::vector<std::int64_t>& rowIds) {
        Names out;
        for (std::int64_t rowId : rowIds) {
            FlashCardList list;
            EXPECT_EQ(db.ReadFlashCardByRowId(list, rowId), 0);
            if (list.size() == 1) out.push_back(list.front().Front);
        }
        return out;
    }
};

TEST_F(RowIdTest, ByCategoryInEachAllowedOrder) {
    struct Case {
        const char* order;
        Names expected;
    };
    // Sorting is by code value, capitals first: Z (0x5A) comes before x (0x78) and y, so sorting
    // by Back gives banana, cherry, apple.
    const Case cases[] = {
        {"IntroductionOrder", {"apple", "cherry", "banana"}},
        {"Front", {"apple", "banana", "cherry"}},
        {"Back", {"banana", "cherry", "apple"}},  // "Zebra" sorts before "xenops"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        for (int round = 0; round < 2; ++round) {  // the second run reuses the cached statement
            std::vector<std::int64_t> rowIds;
            // Only rows of category 0 are listed; the kiwi card in category 1 never appears.
            ASSERT_EQ(db.ReadRowIdsByCategory(rowIds, 0, c.order), 0);
            EXPECT_EQ(FrontsOf(rowIds), c.expected);
        }
    }
}

TEST_F(RowIdTest, ListsAppendToTheVector) {
    // Unlike the card reads, ROWID lists are appended to: -5 stays first, category 1 adds one
    // ROWID and the search adds the kiwi card's.
    std::vector<std::int64_t> rowIds{-5};
    ASSERT_EQ(db.ReadRowIdsByCategory(rowIds, 1, "Front"), 0);
    ASSERT_EQ(rowIds.size(), 2u);
    EXPECT_EQ(rowIds.front(), -5);
    ASSERT_EQ(db.SearchRowIds(rowIds, "kiwi", "Front"), 0);
    EXPECT_EQ(rowIds.size(), 3u);
}

TEST_F(RowIdTest, AnyOtherOrderIsRefusedWithoutTouchingTheStore) {
    // Only the exact names IntroductionOrder, Front and Back are accepted; a lower-case name,
    // ROWID, an unknown column, a sort direction, appended SQL and the empty text are all refused.
    const char* refused[] = {"front", "ROWID", "NoSuchColumn", "Front DESC", "Front; DROP TABLE Cards",
                             "Front) --", ""};
    for (const char* order : refused) {
        SCOPED_TRACE(order);
        std::vector<std::int64_t> rowIds{42};
        // Both calls fail with -1, and the vector keeps its single 42.
        EXPECT_EQ(db.ReadRowIdsByCategory(rowIds, 0, order), -1);
        EXPECT_EQ(db.SearchRowIds(rowIds, "a", order), -1);
        EXPECT_EQ(rowIds, std::vector<std::int64_t>{42});
    }
    // Nothing was prepared: a text that fails to prepare would have closed
    // the store.
    EXPECT_TRUE(db.IsOpen());
    std::int32_t n = -1;
    ASSERT_EQ(db.CountAllCards(n), 0);
    EXPECT_EQ(n, 4);
}

TEST_F(RowIdTest, SearchLooksInEveryTextOfEveryCategory) {
    struct Case {
        const char* name;
        wxString text;
        Names expected;  // in Front order
    };
    // The text is found anywhere in Front, Back, Author, Chapter or Notes, with ASCII case ignored
    // and % and _ acting as wildcards; results come in Front order, where the capital K of Kiwi
    // sorts before the lower-case fronts.
    const Case cases[] = {
        {"mixed case in notes inside a word", "KiWiFr", {"Kiwi"}},
        {"back", "zEB", {"banana"}},
        {"percent is a wildcard", "e%a", {"Kiwi", "banana"}},  // "note about" (Notes), "Zebra" (Back)
        {"underscore is a wildcard", "ch_rry", {"cherry"}},
        {"literal percent still matches", "50%", {"Kiwi"}},
        {"empty text finds every card", "", {"Kiwi", "apple", "banana", "cherry"}},
        {"non-ascii capital finds itself", Points({0xC4, 'P', 'F'}), {"Kiwi"}},
        {"nothing", "durian", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> rowIds;
        ASSERT_EQ(db.SearchRowIds(rowIds, c.text, "Front"), 0);
        EXPECT_EQ(FrontsOf(rowIds), c.expected);
    }
}

// ---------------------------------------------------------------- categories

TEST_F(StoreTest, CategoryInsertTakesTheLowestFreeIdAndFreesItsCards) {
    Names stored;
    // In an empty table the lowest free id is 0.
    ASSERT_EQ(db.CategoryInsert("zero"), 0);
    CategoryList list;
    ASSERT_EQ(db.ReadCategoryByName("zero", list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Id, 0);

    // Ids 1 and 3, taken by direct SQL, leave 2 as the lowest free id; a card is already in
    // category 2, which no stored category owns yet.
    ASSERT_EQ(db.ExecuteSql("INSERT INTO Categories (Id,Name) VALUES (1,'one'),(3,'three')"), 0);
    FlashCard orphan = Insert(MakeCard("left over", "b", 2));
    FlashCard kept = Insert(MakeCard("kept", "b", 3));
    // Taking id 2 moves the card that was in 2 to CategoryId -1, so it does not join the new
    // category, while the card in 3 stays; ids 0 to 3 are then taken, so four gets 4.
    ASSERT_EQ(db.CategoryInsert("two"), 0);
    ASSERT_EQ(db.ReadCategoryByName("two", list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Id, 2);
    EXPECT_EQ(ReadBack(orphan.CardId).CategoryId, -1);
    EXPECT_EQ(ReadBack(kept.CardId).CategoryId, 3);

    ASSERT_EQ(db.CategoryInsert("four"), 0);
    ASSERT_EQ(db.ReadCategoryById(4, list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().Name == "four");
}

TEST_F(StoreTest, CategoryInsertOfAnExistingNameFails) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    FlashCard orphan = Insert(MakeCard("left over", "b", 1));
    // The second insert fails with -1 on the unique Name, and the only category is still the first
    // one, id 0.
    EXPECT_EQ(db.CategoryInsert("Default"), -1);
    CategoryList all;
    ASSERT_EQ(db.ReadAllCategories(all), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().Id, 0);
    // The free id's cards were moved before the insert failed.
    EXPECT_EQ(ReadBack(orphan.CardId).CategoryId, -1);
}

TEST_F(StoreTest, DeleteCategoryRefusesACategoryWithCards) {
    ASSERT_EQ(db.CategoryInsert("full"), 0);
    ASSERT_EQ(db.CategoryInsert("empty"), 0);
    FlashCard card = Insert(MakeCard("a", "b", 0));
    // Category 0 holds a card, so deleting it fails with -1, while the empty category 1 goes; once
    // the card is deleted, category 0 can go too.
    EXPECT_EQ(db.DeleteCategory(0), -1);
    EXPECT_EQ(db.DeleteCategory(1), 0);
    CategoryList all;
    ASSERT_EQ(db.ReadAllCategories(all), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all.front().Name == "full");
    ASSERT_EQ(db.DeleteFlashCard(card.CardId), 0);
    EXPECT_EQ(db.DeleteCategory(0), 0);
    ASSERT_EQ(db.ReadAllCategories(all), 0);
    EXPECT_TRUE(all.empty());
}

TEST_F(StoreTest, UpdateCategoryRenamesAndKeepsNamesUnique) {
    ASSERT_EQ(db.CategoryInsert("a"), 0);
    ASSERT_EQ(db.CategoryInsert("b"), 0);
    CategoryRecord record;
    record.Id = 0;
    record.Name = Points({'n', 0x1F600, 'w'});
    // A name with a code point beyond the basic plane must round-trip; renaming to a name another
    // category holds fails with -1 and leaves "b" on id 1.
    ASSERT_EQ(db.UpdateCategory(record), 0);
    CategoryList list;
    ASSERT_EQ(db.ReadCategoryById(0, list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().Name == record.Name);
    record.Name = "b";
    EXPECT_EQ(db.UpdateCategory(record), -1);
    ASSERT_EQ(db.ReadCategoryByName("b", list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Id, 1);
}

TEST_F(StoreTest, CategoryReadsOfMissingCategoriesAreEmpty) {
    // Category reads also clear the list first, so a missing id or name gives an empty list and
    // success.
    CategoryList list{CategoryRecord()};
    ASSERT_EQ(db.ReadCategoryById(5, list), 0);
    EXPECT_TRUE(list.empty());
    list.resize(2);
    ASSERT_EQ(db.ReadCategoryByName("none", list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(StoreTest, NumericCategoryNamesReadBackAsNumbers) {
    // Under SQLite's rules the declared type NAME gives the column numeric affinity, so "007" is
    // stored as the integer 7 and reads back as "7"; the lookup by "007" must still find it.
    ASSERT_EQ(db.CategoryInsert("007"), 0);
    CategoryList list;
    ASSERT_EQ(db.ReadCategoryByName("007", list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().Name == "7") << list.front().Name;
    ASSERT_EQ(db.ReadCategoryById(0, list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().Name == "7");
}
