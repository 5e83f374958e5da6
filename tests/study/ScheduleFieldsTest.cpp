// The schedule editor's arithmetic and checks, without a window.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>

#include "store/TextHelpers.h"
#include "study/ScheduleFields.h"

namespace dorvane {
namespace {

constexpr float kLargestFloat = FLT_MAX;
constexpr std::int64_t kLastReviewSeconds = 1700000000;

// wxDateTime built from a wxLongLong counts milliseconds since the epoch, hence the factor of 1000
// on whole seconds.
wxDateTime AtSeconds(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// Unit rows as the unit choice numbers them.
enum Unit { kSeconds, kMinutes, kHours, kDays, kWeeks, kMonths, kYears };

// A unit is chosen only when the interval is strictly more than twice that unit; 120 seconds stays
// in seconds, while 121 becomes 121 / 60 = 2.0167 minutes, shown as 2.02, and 100000 seconds is
// 27.78 hours because 100000 / 86400 = 1.157 days is not over two days.
TEST(FormatIntervalInBestUnit, ShowsTwoDecimalsInTheLargestUnitMoreThanTwiceOver) {
    const struct {
        float seconds;
        const char* text;
        int unit;
    } cases[] = {
        {5.0f, "5.00", kSeconds},
        {0.0f, "0.00", kSeconds},
        {120.0f, "120.00", kSeconds},         // exactly twice a minute
        {121.0f, "2.02", kMinutes},
        {7200.0f, "120.00", kMinutes},        // exactly twice an hour
        {7201.0f, "2.00", kHours},
        {100000.0f, "27.78", kHours},
        {3 * 86400.0f, "3.00", kDays},
        {2 * 604800.0f, "14.00", kDays},      // two weeks is not more than twice a week
        {3 * 604800.0f, "3.00", kWeeks},
        {3 * 2628000.0f, "3.00", kMonths},
        {3 * 31536000.0f, "3.00", kYears},
        {0.125f, "0.12", kSeconds},           // rounds half to even, as printf does
        {0.375f, "0.38", kSeconds},
        {-5.0f, "-5.00", kSeconds},
    };
    // The seconds value is streamed into each failure so a broken case names itself in the output.
    for (const auto& c : cases) {
        const IntervalText shown = FormatIntervalInBestUnit(c.seconds);
        EXPECT_EQ(shown.text, c.text) << c.seconds;
        EXPECT_EQ(shown.unit, c.unit) << c.seconds;
    }
    // The largest float in years, every digit written and no exponent.
    const IntervalText largest = FormatIntervalInBestUnit(kLargestFloat);
    EXPECT_EQ(largest.unit, kYears);
    // Years is the largest unit, so FLT_MAX / 31536000, about 1.08e31, must still come out as
    // fixed-point text with two decimals.
    EXPECT_TRUE(largest.text.EndsWith(".00"));
    EXPECT_EQ(largest.text.Find('e'), wxNOT_FOUND);
}

// Text is trimmed and an empty one reads as zero; "1.5" days gives 1.5 × 86400 = 129600 seconds,
// and "27.78" hours gives 27.78 × 3600 = 100008. Negative, non-numeric, trailing-garbage, nan and
// over-range texts return -1, while a product that only overflows after the multiplication is held
// at the largest float.
TEST(IntervalFromText, MultipliesByTheUnitAndHoldsAtTheLargestFloat) {
    const struct {
        const char* text;
        int unit;
        int result;
        float seconds;
    } cases[] = {
        {"1.5", kDays, 0, 129600.0f},
        {" 2 ", kHours, 0, 7200.0f},
        {"", kSeconds, 0, 0.0f},
        {"27.78", kHours, 0, 100008.0f},
        {"3", kWeeks, 0, 1814400.0f},
        {"1", kMonths, 0, 2628000.0f},
        {"1", kYears, 0, 31536000.0f},
        {"5", -1, 0, 5.0f},  // no unit selected counts as seconds
        {"1e38", kYears, 0, kLargestFloat},
        {"3.4028234e38", kSeconds, 0, 3.4028234e38f},
        {"x", kDays, -1, 0.0f},
        {"-1", kSeconds, -1, 0.0f},
        {"2.5x", kSeconds, -1, 0.0f},
        {"1e39", kSeconds, -1, 0.0f},
        {"nan", kSeconds, -1, 0.0f},
    };
    for (const auto& c : cases) {
        // Seeded with -7 so the next check can tell that a refused text leaves the output
        // untouched and an accepted one overwrites it.
        float seconds = -7.0f;
        EXPECT_EQ(IntervalFromText(c.text, c.unit, seconds), c.result) << c.text;
        EXPECT_EQ(seconds, c.result == 0 ? c.seconds : -7.0f) << c.text;
    }
}

TEST(NextReviewText, IsTheLastReviewPlusTheTypedIntervalInWholeSeconds) {
    const wxDateTime last = AtSeconds(kLastReviewSeconds);
    const struct {
        const char* text;
        int unit;
        std::int64_t after;  // seconds after the last review; -1 for "???"
    } cases[] = {
        {"1.5", kDays, 129600},
        {"", kSeconds, 0},
        {"5.9", kSeconds, 5},
        {"2", kMinutes, 120},
        {"1e38", kYears, 2147483647},  // whole seconds held in 32 bits
        {"x", kSeconds, -1},
        {"-3", kSeconds, -1},
    };
    for (const auto& c : cases) {
        // The expected text goes through the same FormatDateTime, so only the added seconds are
        // pinned here, not the date format.
        const wxString expected =
            c.after < 0 ? wxString("???") : FormatDateTime(AtSeconds(kLastReviewSeconds + c.after));
        EXPECT_EQ(NextReviewText(last, c.text, c.unit), expected) << c.text;
    }
}

// Scores 0 to 5 map to rows in reverse, row = 5 − score, so 3 lands on row 2; any score above 5
// has no row and gives -1.
TEST(LastScoreRow, RowsRunFromFiveDownToZero) {
    EXPECT_EQ(LastScoreRow(5), 0);
    EXPECT_EQ(LastScoreRow(3), 2);
    EXPECT_EQ(LastScoreRow(0), 5);
    EXPECT_EQ(LastScoreRow(6), -1);
    EXPECT_EQ(LastScoreRow(255), -1);
}

class ReadScheduleFieldsTest : public testing::Test {
protected:
    // A schedule as the store holds it, and the fields as the panel fills
    // them from it.
    static ReviewState Stored(float interval) {
        // Fixed score, difficulty and ERC values let the tests see which fields are rewritten from
        // the panel and which, like ERC 7, pass through unchanged.
        ReviewState state;
        state.Introduced = true;
        state.LastReview = AtSeconds(kLastReviewSeconds);
        state.LastScore = 4;
        state.ReviewInterval = interval;
        state.Difficulty = 20;
        state.ERC = 7;
        return state;
    }
    // Mirrors what the panel fills: the interval as rounded text with its unit row, the score as a
    // row and the difficulty as decimal text; LastReview and ERC get no field.
    static ScheduleFields Loaded(const ReviewState& state) {
        ScheduleFields fields;
        fields.introduced = state.Introduced;
        fields.lastScoreRow = LastScoreRow(state.LastScore);
        fields.interval = FormatIntervalInBestUnit(state.ReviewInterval);
        fields.difficultyText = wxString::Format("%d", state.Difficulty);
        return fields;
    }
};

// Passing the loaded interval as the shown one means nothing was edited, so the stored float must
// come back bit for bit, and bit_cast compares its exact representation rather than float
// equality.
TEST_F(ReadScheduleFieldsTest, AnUntouchedIntervalKeepsEveryBit) {
    // None of these survives a trip through its two-decimal text; a
    // negative one, as another program may store it, does not even read
    // back as an interval.
    for (const float interval : {100000.0f, 7201.0f, 0.1f, 1e-3f, 123456.789f, kLargestFloat, -5.0f, -1e-3f}) {
        const ReviewState stored = Stored(interval);
        const ScheduleFields fields = Loaded(stored);
        ReviewState out;
        ASSERT_EQ(ReadScheduleFields(fields, stored, fields.interval, out), ScheduleRefusal::None) << interval;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(out.ReviewInterval), std::bit_cast<std::uint32_t>(interval))
            << interval;
        EXPECT_TRUE(ReviewStateEquals(out, stored)) << interval;
    }
}

// Once text or unit differs in value from what was shown, the text is parsed in its unit and the
// stored exactness is lost, so "27.79" hours reads as 100044 seconds. Retyping the shown number in
// any spelling keeps 100000, but "100008" seconds counts as a change even though 27.78 hours also
// parses to 100008.
TEST_F(ReadScheduleFieldsTest, AChangedTextOrUnitIsReadInTheUnitOnShow) {
    const ReviewState stored = Stored(100000.0f);  // shown as 27.78 hour(s)
    const IntervalText shown = FormatIntervalInBestUnit(stored.ReviewInterval);
    const struct {
        const char* text;
        int unit;
        float seconds;
    } cases[] = {
        {"30", kHours, 108000.0f},
        {"27.78", kDays, 27.78f * 86400.0},
        {"27.79", kHours, 100044.0f},
        {"100008", kSeconds, 100008.0f},  // the same seconds in another unit: a change
        {"27.78", kHours, 100000.0f},     // typed back as it was: unchanged
        // Another text of the shown number is the same value: unchanged.
        {"27.780", kHours, 100000.0f},
        {" 027.78 ", kHours, 100000.0f},
    };
    for (const auto& c : cases) {
        ScheduleFields fields = Loaded(stored);
        // Both text and unit are replaced, while the comparison is made against the interval
        // captured before editing.
        fields.interval = {c.text, c.unit};
        ReviewState out;
        ASSERT_EQ(ReadScheduleFields(fields, stored, shown, out), ScheduleRefusal::None) << c.text;
        EXPECT_EQ(out.ReviewInterval, c.seconds) << c.text;
    }
}

// Row 5 stands for score 0, and " 32 " shows that difficulty text is trimmed before it is parsed.
TEST_F(ReadScheduleFieldsTest, WritesTheOtherFieldsAndPassesLastReviewAndErcThrough) {
    const ReviewState stored = Stored(5.0f);
    ScheduleFields fields = Loaded(stored);
    fields.introduced = false;
    fields.lastScoreRow = 5;
    fields.difficultyText = " 32 ";
    ReviewState out;
    ASSERT_EQ(ReadScheduleFields(fields, stored, fields.interval, out), ScheduleRefusal::None);
    EXPECT_FALSE(out.Introduced);
    EXPECT_EQ(out.LastScore, 0);
    EXPECT_EQ(out.Difficulty, 32);
    EXPECT_EQ(out.LastReview, stored.LastReview);
    EXPECT_EQ(out.ERC, 7);

    // No row selected (a stored score the choice has no row for) keeps it.
    ReviewState odd = stored;
    // A score of 9 has no row, so the fields carry -1 and the stored score is kept rather than
    // overwritten.
    odd.LastScore = 9;
    fields = Loaded(odd);
    ASSERT_EQ(fields.lastScoreRow, -1);
    ASSERT_EQ(ReadScheduleFields(fields, odd, fields.interval, out), ScheduleRefusal::None);
    EXPECT_EQ(out.LastScore, 9);
}

// Difficulty must be a whole number from 0 to 32 inclusive; when both fields are bad the interval
// refusal is reported, and any refusal leaves the output state as it was.
TEST_F(ReadScheduleFieldsTest, RefusesAnIntervalThatIsNoNumberThenADifficultyOutsideItsBounds) {
    const ReviewState stored = Stored(5.0f);
    const struct {
        const char* interval;
        const char* difficulty;
        ScheduleRefusal refusal;
    } cases[] = {
        {"x", "16", ScheduleRefusal::Interval},
        {"-1", "16", ScheduleRefusal::Interval},
        {"x", "33", ScheduleRefusal::Interval},  // the interval is checked first
        {"5", "33", ScheduleRefusal::Difficulty},
        {"5", "-1", ScheduleRefusal::Difficulty},
        {"5", "1.5", ScheduleRefusal::Difficulty},
        {"5", "abc", ScheduleRefusal::Difficulty},
        {"5", "", ScheduleRefusal::Difficulty},
        {"5", "0", ScheduleRefusal::None},
        {"5", "32", ScheduleRefusal::None},
    };
    for (const auto& c : cases) {
        ScheduleFields fields = Loaded(stored);
        fields.interval.text = c.interval;
        fields.difficultyText = c.difficulty;
        // The output is prefilled with a different interval so that a partial write before a
        // refusal would break the equality check below.
        ReviewState out = Stored(99.0f);
        const ReviewState before = out;
        EXPECT_EQ(ReadScheduleFields(fields, stored, FormatIntervalInBestUnit(5.0f), out), c.refusal)
            << c.interval << " " << c.difficulty;
        if (c.refusal != ScheduleRefusal::None) {
            EXPECT_TRUE(ReviewStateEquals(out, before)) << c.interval;
        }
    }
    // The messages are compared literally, so any change to their wording has to be mirrored here.
    EXPECT_EQ(ScheduleRefusalMessage(ScheduleRefusal::Interval), "ReviewInterval must be a number");
    EXPECT_EQ(ScheduleRefusalMessage(ScheduleRefusal::Difficulty),
              "Difficulty must be a while number between 0 and 32");
}

}  // namespace
}  // namespace dorvane
