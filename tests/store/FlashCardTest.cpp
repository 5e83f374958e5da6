/*
 * Checks FlashCard defaults and equality, the next-review time worked out from a review state, and
 * the text form, parsing and generation of card ids. FixedClock pins the clock at 1,700,000,000
 * seconds for each test and releases it afterwards. That makes the defaults that take the current
 * time, and the next-review sums, exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "store/Clock.h"
#include "store/FlashCard.h"

using namespace dorvane;

namespace {
struct FixedClock : testing::Test {
    void SetUp() override { SetNowForTesting(1'700'000'000); }
    void TearDown() override { SetNowForTesting(std::nullopt); }
};
}  // namespace

TEST_F(FixedClock, NewCardHasTheDefaults) {
    FlashCard card;
    EXPECT_TRUE(IsNullCardId(card.CardId));
    EXPECT_TRUE(card.Front.empty());
    EXPECT_EQ(card.CategoryId, -1);
    EXPECT_EQ(card.IntroductionOrder, 0);
    EXPECT_FALSE(card.ForwardX);
    EXPECT_FALSE(card.ReverseX);
    // Both directions start alike: not introduced, interval 5, difficulty 16, and last review at
    // the pinned time in whole milliseconds.
    for (const ReviewState* s : {&card.Forward, &card.Reverse}) {
        EXPECT_FALSE(s->Introduced);
        EXPECT_EQ(s->LastScore, 0);
        EXPECT_EQ(s->ReviewInterval, 5.0f);
        EXPECT_EQ(s->Difficulty, 16);
        EXPECT_EQ(s->ERC, 0);
        EXPECT_EQ(s->LastReview.GetValue().GetValue(), 1'700'000'000'000LL);
        EXPECT_EQ(s->LastReview.GetMillisecond(wxDateTime::UTC), 0);
    }
}

TEST_F(FixedClock, FlashCardEqualsIgnoresCategoryChapterAndNotesOnly) {
    FlashCard a;
    a.Front = "Haus";
    a.Back = "house";
    // b differs from a only in category, chapter and notes, which equality must ignore.
    FlashCard b = a;
    b.CategoryId = 7;
    b.Chapter = "2";
    b.Notes = "n";
    EXPECT_TRUE(FlashCardEquals(a, b));

    // Each change alters one other field of a copy, and every one must break equality. This
    // includes a change of letter case in Front and a one-second shift in a review time.
    struct Change { const char* what; void (*apply)(FlashCard&); };
    const Change changes[] = {
        {"front case", [](FlashCard& c) { c.Front = "haus"; }},
        {"back", [](FlashCard& c) { c.Back = "House"; }},
        {"author", [](FlashCard& c) { c.Author = "x"; }},
        {"order", [](FlashCard& c) { c.IntroductionOrder = 1; }},
        {"forwardx", [](FlashCard& c) { c.ForwardX = true; }},
        {"reversex", [](FlashCard& c) { c.ReverseX = true; }},
        {"id", [](FlashCard& c) { GenerateCardId(c.CardId); }},
        {"fwd interval", [](FlashCard& c) { c.Forward.ReviewInterval = 6; }},
        {"rev erc", [](FlashCard& c) { c.Reverse.ERC = 1; }},
        {"rev score", [](FlashCard& c) { c.Reverse.LastScore = 1; }},
        {"fwd difficulty", [](FlashCard& c) { c.Forward.Difficulty = 1; }},
        {"fwd introduced", [](FlashCard& c) { c.Forward.Introduced = true; }},
        {"rev last review", [](FlashCard& c) { c.Reverse.LastReview += wxTimeSpan::Seconds(1); }},
    };
    for (const Change& change : changes) {
        FlashCard c = a;
        change.apply(c);
        EXPECT_FALSE(FlashCardEquals(a, c)) << change.what;
    }
}

TEST_F(FixedClock, NaNIntervalNeverEqualsItself) {
    ReviewState s;
    s.ReviewInterval = std::numeric_limits<float>::quiet_NaN();
    // A NaN interval makes a state unequal even to itself.
    EXPECT_FALSE(ReviewStateEquals(s, s));
}

TEST_F(FixedClock, NextReviewDropsTheFractionAndSaturates) {
    const std::int64_t base = 1'700'000'000'000LL;
    struct Case { float interval; std::int64_t expectedMs; };
    // The interval in seconds is truncated toward zero: 0.999 adds nothing, 5.9 adds 5000 ms and
    // -1.5 subtracts 1000 ms. It is then clamped to the 32-bit range of seconds, so 3e9 and
    // infinity give 2147483647 s and minus infinity gives -2147483648 s. NaN adds nothing.
    const Case cases[] = {
        {0.999f, base},
        {5.9f, base + 5000},
        {86400.0f, base + 86'400'000},
        {-1.5f, base - 1000},
        {3e9f, base + 2147483647LL * 1000},
        {std::numeric_limits<float>::max(), base + 2147483647LL * 1000},
        {std::numeric_limits<float>::infinity(), base + 2147483647LL * 1000},
        {-std::numeric_limits<float>::infinity(), base - 2147483648LL * 1000},
        {std::numeric_limits<float>::quiet_NaN(), base},
    };
    for (const Case& c : cases) {
        ReviewState s;
        s.ReviewInterval = c.interval;
        EXPECT_EQ(GetNextReview(s).GetValue().GetValue(), c.expectedMs) << c.interval;
    }
}

TEST(CardId, ParseAndFormat) {
    CardId id;
    // Parsing accepts either letter case. The first group fills Data1, the next two fill Data2 and
    // Data3, and the last two fill the eight bytes of Data4, so "CD" is Data4[0] and the final
    // "ab" is Data4[7].
    ASSERT_EQ(ParseCardId(id, "0123ABCD-4567-89ab-CDEF-0123456789ab"), kCardIdOk);
    EXPECT_EQ(id.Data1, 0x0123ABCDu);
    EXPECT_EQ(id.Data2, 0x4567);
    EXPECT_EQ(id.Data3, 0x89ab);
    EXPECT_EQ(id.Data4[0], 0xCD);
    EXPECT_EQ(id.Data4[7], 0xab);
    // Formatting gives lowercase text without braces.
    EXPECT_EQ(FormatCardId(id), "0123abcd-4567-89ab-cdef-0123456789ab");

    CardId braced;
    // Braces are accepted only as one matching pair around the whole text.
    ASSERT_EQ(ParseCardId(braced, "{0123abcd-4567-89ab-cdef-0123456789ab}"), kCardIdOk);
    EXPECT_TRUE(CardIdEquals(id, braced));
}

TEST(CardId, RefusedTextsLeaveTheIdAlone) {
    CardId original;
    ASSERT_EQ(ParseCardId(original, "11111111-2222-3333-4444-555555555555"), kCardIdOk);
    // Each text is refused: braces that are missing, unmatched or doubled, a wrong length, a wrong
    // separator, a non-hex digit, a surrounding blank, or a hyphen in the wrong place. On refusal
    // the id must keep its earlier value.
    const char* bad[] = {
        "", "{}", "{a}", "{0123abcd-4567-89ab-cdef-0123456789ab",
        "0123abcd-4567-89ab-cdef-0123456789ab}", "{{0123abcd-4567-89ab-cdef-0123456789ab}}",
        "0123abcd-4567-89ab-cdef-0123456789a", "0123abcd-4567-89ab-cdef-0123456789abc",
        "0123abcd_4567-89ab-cdef-0123456789ab", "0123abcg-4567-89ab-cdef-0123456789ab",
        " 0123abcd-4567-89ab-cdef-0123456789ab", "0123abcd-4567-89ab-cdef-0123456789a ",
        "0123abcd45-67-89ab-cdef-0123456789ab",
    };
    for (const char* text : bad) {
        CardId id = original;
        EXPECT_EQ(ParseCardId(id, text), kCardIdInvalidText) << text;
        EXPECT_TRUE(CardIdEquals(id, original)) << text;
    }
}

TEST(CardId, NullIdFormatsAsZeros) {
    CardId id;
    // A default-constructed CardId is the null id, all zeros.
    EXPECT_EQ(FormatCardId(id), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(IsNullCardId(id));
}

TEST(CardId, GeneratedIdsAreUniqueNonNullAndRoundTrip) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        CardId id;
        const int result = GenerateCardId(id);
        // Either result code counts as success here, and both must still give a non-null id that
        // survives a format-and-parse round trip.
        ASSERT_TRUE(result == kCardIdOk || result == kCardIdLocalOnly);
        ASSERT_FALSE(IsNullCardId(id));
        const wxString text = FormatCardId(id);
        ASSERT_EQ(text.length(), 36u);
        EXPECT_EQ(text, text.Lower());
        CardId back;
        ASSERT_EQ(ParseCardId(back, text), kCardIdOk);
        EXPECT_TRUE(CardIdEquals(id, back));
        // A text repeated within the 1000 ids fails this insert check.
        EXPECT_TRUE(seen.insert(text.ToStdString()).second);
        // Time-based: version 1 in the third group.
        EXPECT_EQ(id.Data3 >> 12, 1);
    }
}
