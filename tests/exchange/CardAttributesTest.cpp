/*
 * Tests the import and export attribute layer: the keyword table and its lookup, the value parsers
 * and formatters, the refusal messages, and how a card side's two parts are joined and split. Most
 * tests look up a lowered keyword through BitOf to get its single mask bit. That bit then drives
 * ParseAttributeValue, which fills a FlashCard or AttributeTexts, and AttributeRefusalMessage,
 * which gives the message for a refused value. The AttributeValues fixture fixes the current time
 * for each value test and clears it afterwards. Every parser is checked to return 0 on success and
 * -1 on refusal, and to leave its output as it was when refusing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "exchange/CardAttributes.h"
#include "store/Clock.h"
#include "store/TextHelpers.h"

using namespace dorvane;

namespace {

wxString U(const wchar_t* text) { return wxString(text); }

std::uint32_t BitOf(const wxString& keyword) {
    bool review = false, reverse = false;
    int field = -1;
    std::uint32_t bit = 0;
    // A miss gives 0, which the tests read as "no such keyword"; the other outputs are discarded.
    if (!LookupImportAttribute(keyword, review, reverse, field, bit)) return 0;
    return bit;
}

// Mixed case of an ASCII keyword, so the lookup is shown to need lowering.
wxString Scramble(const char* keyword) {
    wxString out;
    bool upper = true;
    // Case alternates from upper on the first character, and only a to z are changed, by
    // subtracting 32. The flip still advances past other characters, so "front2" becomes "FrOnT2"
    // and "lastscore" becomes "LaStScOrE".
    for (const char* p = keyword; *p; ++p, upper = !upper)
        out.append(1, wxUniChar(upper && *p >= 'a' && *p <= 'z' ? *p - 32 : *p));
    return out;
}

struct AttributeValues : testing::Test {
    // Now is fixed at 1'700'000'000 seconds. TearDown clears the override, so later tests see the
    // real clock.
    void SetUp() override { SetNowForTesting(1'700'000'000); }
    void TearDown() override { SetNowForTesting(std::nullopt); }
};

}  // namespace

TEST(AttributeLookup, KeywordsShareTheBitsOfTheirAttribute) {
    struct Case {
        const char* keyword;
        bool review, reverse;
        int field;
        std::uint32_t bit;
    };
    // The cases follow the table's order. Aliases share both field and mask, while the r-prefixed
    // schedule keywords reuse the forward field number with a mask of their own.
    const Case cases[] = {
        {"id", false, false, kFieldId, kMaskId},
        {"cardid", false, false, kFieldId, kMaskId},
        {"front", false, false, kFieldFront, kMaskFront},
        {"f", false, false, kFieldFront, kMaskFront},
        {"q", false, false, kFieldFront, kMaskFront},
        {"front2", false, false, kFieldFront2, kMaskFront2},
        {"back", false, false, kFieldBack, kMaskBack},
        {"b", false, false, kFieldBack, kMaskBack},
        {"a", false, false, kFieldBack, kMaskBack},
        {"back2", false, false, kFieldBack2, kMaskBack2},
        {"category", false, false, kFieldCategory, kMaskCategory},
        {"c", false, false, kFieldCategory, kMaskCategory},
        {"author", false, false, kFieldAuthor, kMaskAuthor},
        {"chapter", false, false, kFieldChapter, kMaskChapter},
        {"introductionorder", false, false, kFieldIntroductionOrder, kMaskIntroductionOrder},
        {"forwardx", false, false, kFieldForwardX, kMaskForwardX},
        {"reversex", false, false, kFieldReverseX, kMaskReverseX},
        {"notes", false, false, kFieldNotes, kMaskNotes},
        {"active", true, false, kFieldIntroduced, kMaskIntroduced},
        {"introduced", true, false, kFieldIntroduced, kMaskIntroduced},
        {"lastreview", true, false, kFieldLastReview, kMaskLastReview},
        {"lastscore", true, false, kFieldLastScore, kMaskLastScore},
        {"reviewinterval", true, false, kFieldReviewInterval, kMaskReviewInterval},
        {"difficulty", true, false, kFieldDifficulty, kMaskDifficulty},
        {"erc", true, false, kFieldERC, kMaskERC},
        {"rintroduced", true, true, kFieldIntroduced, kMaskRIntroduced},
        {"rlastreview", true, true, kFieldLastReview, kMaskRLastReview},
        {"rlastscore", true, true, kFieldLastScore, kMaskRLastScore},
        {"rreviewinterval", true, true, kFieldReviewInterval, kMaskRReviewInterval},
        {"rdifficulty", true, true, kFieldDifficulty, kMaskRDifficulty},
        {"rerc", true, true, kFieldERC, kMaskRERC},
    };
    // A keyword added to the table without a case here fails this count check.
    ASSERT_EQ(std::size(cases), kImportAttributeCount);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.keyword);
        // The keyword must also be at index i, so the table's order is part of what is tested.
        EXPECT_STREQ(ImportAttributeTable[i].Keyword, c.keyword) << "table order";
        // The outputs start opposite to the expected values, so a lookup that fails to write them
        // cannot pass.
        bool review = !c.review, reverse = !c.reverse;
        int field = -1;
        std::uint32_t bit = 0;
        ASSERT_TRUE(LookupImportAttribute(c.keyword, review, reverse, field, bit));
        EXPECT_EQ(review, c.review);
        EXPECT_EQ(reverse, c.reverse);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(bit, c.bit);
    }
}

TEST(AttributeLookup, ExportNamesLowerCasedAreKeywordsOfTheirOwnBit) {
    for (int n = 0; n < kAttributeCount; ++n) {
        const wxString name = kExportAttributeNames[n];
        SCOPED_TRACE(name.ToStdString());
        // This ties export column n to mask bit n. The shift needs n below 32.
        EXPECT_EQ(BitOf(AsciiLower(name)), 1u << n);
    }
}

TEST(AttributeLookup, ComparesExactlyAndLeavesOutputsOnAMiss) {
    // Lookup is exact and case-sensitive: "Front" misses, so callers lower the name first. Padded,
    // empty and plural names miss, and so does "rActive".
    for (const wxString& name : {wxString("Front"), wxString("front "), wxString(" front"), wxString(""),
                                 wxString("fronts"), wxString("rActive"), wxString("grade")}) {
        // The sentinels must survive every miss unchanged.
        bool review = true, reverse = true;
        int field = 77;
        std::uint32_t bit = 99;
        EXPECT_FALSE(LookupImportAttribute(name, review, reverse, field, bit)) << name;
        EXPECT_TRUE(review);
        EXPECT_TRUE(reverse);
        EXPECT_EQ(field, 77);
        EXPECT_EQ(bit, 99u);
    }
}

TEST(AttributeLookup, AsciiLowerTouchesOnlyLatinCapitals) {
    EXPECT_EQ(AsciiLower("FrONT2"), "front2");
    // Non-ASCII capitals stay, whatever the process locale would do with them.
    EXPECT_EQ(AsciiLower(U(L"\u0130D \u00C4")), U(L"\u0130d \u00C4"));
    // The lowered text is "front" followed by U+0130, which is not a keyword, so the bit is 0.
    EXPECT_EQ(BitOf(AsciiLower(U(L"FRONT\u0130"))), 0u);
    EXPECT_TRUE(EqualsIgnoringAsciiCase("NoTeS", "notes"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("notes", "note"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(U(L"\u00C4"), U(L"\u00E4")));
}

TEST(ValueParsers, ParseBool) {
    struct Case { const char* text; int result; bool value; };
    const Case cases[] = {
        {"true", 0, true}, {"TRUE", 0, true}, {"tRuE", 0, true}, {"false", 0, false}, {"False", 0, false},
        {"", -1, false},   {"t", -1, false},  {"1", -1, false},  {"yes", -1, false},  {"true ", -1, false},
        {" true", -1, false},
    };
    for (const Case& c : cases) {
        // The value starts opposite to the expected one. The second check needs it unchanged
        // whenever the result is -1.
        bool value = !c.value;
        const bool untouched = value;
        EXPECT_EQ(ParseBool(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.result == 0 ? c.value : untouched) << c.text;
    }
}

TEST(ValueParsers, ParseBoundedByte) {
    struct Case { const char* text; std::uint8_t min, max; int result; int value; };
    // A leading space or plus sign is accepted, but a trailing space is not. Empty text reads as
    // 0, so it passes only when min is 0. "4294967301" is 2^32 + 5: it would be 5 if wrapped to 32
    // bits, yet it is refused, just as "256" is not wrapped to 0.
    const Case cases[] = {
        {"5", 0, 5, 0, 5},     {"0", 0, 5, 0, 0},      {"6", 0, 5, -1, 0},    {"-1", 0, 5, -1, 0},
        {" 3", 0, 5, 0, 3},    {"3 ", 0, 5, -1, 0},    {"", 0, 5, 0, 0},      {"+4", 0, 5, 0, 4},
        {"32", 0, 32, 0, 32},  {"33", 0, 32, -1, 0},   {"256", 0, 32, -1, 0}, {"4294967301", 0, 5, -1, 0},
        {"2.5", 0, 5, -1, 0},  {"x", 0, 5, -1, 0},     {"", 1, 5, -1, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t value = 200;
        EXPECT_EQ(ParseBoundedByte(c.text, value, c.min, c.max), c.result) << c.text;
        // 200 lies outside every range tested, so an unchanged value shows the parser wrote
        // nothing.
        EXPECT_EQ(value, c.result == 0 ? c.value : 200) << c.text;
    }
}

TEST(ValueParsers, ParseRequiredTextCountsUtf16Units) {
    wxString out = "old";
    EXPECT_EQ(ParseRequiredText("", out, 1), -1);
    EXPECT_EQ(out, "old");
    EXPECT_EQ(ParseRequiredText("x", out, 1), 0);
    EXPECT_EQ(out, "x");
    // The emoji is one code point but two UTF-16 units, so it meets a minimum of 2. "a" does not
    // meet that minimum.
    EXPECT_EQ(ParseRequiredText(U(L"\U0001F600"), out, 2), 0);
    EXPECT_EQ(out, U(L"\U0001F600"));
    EXPECT_EQ(ParseRequiredText("a", out, 2), -1);
    // With a minimum of 0, empty text is accepted and clears out.
    EXPECT_EQ(ParseRequiredText("", out, 0), 0);
    EXPECT_EQ(out, "");
}

TEST(ValueParsers, ParseCardIdValue) {
    const wxString dashed = "0123abcd-4567-89ef-0123-456789abcdef";
    CardId plain, braced, upper;
    ASSERT_EQ(ParseCardIdValue(dashed, plain), 0);
    ASSERT_EQ(ParseCardIdValue("{" + dashed + "}", braced), 0);
    // Braces and upper-case hex are accepted. FormatCardId always writes the lower-case dashed
    // form without braces.
    ASSERT_EQ(ParseCardIdValue(dashed.Upper(), upper), 0);
    EXPECT_TRUE(CardIdEquals(plain, braced));
    EXPECT_TRUE(CardIdEquals(plain, upper));
    EXPECT_EQ(FormatCardId(plain), dashed);
    CardId other = plain;
    for (const wxString& bad : {wxString("0123abcd"), wxString("{{" + dashed + "}}"), wxString(""),
                                wxString(dashed + " "), wxString("0123abcd-4567-89ef-0123-456789abcdeg")}) {
        EXPECT_EQ(ParseCardIdValue(bad, other), -1) << bad;
        // Every refusal leaves the id as it was.
        EXPECT_TRUE(CardIdEquals(other, plain));
    }
}

TEST(ValueParsers, ReviewTimeAcceptsTheExportedFormOfMinusOne) {
    wxDateTime time(wxLongLong(123000));
    // The text that the export writes for a stored time of -1 reads back as it.
    ASSERT_EQ(ParseReviewTime("1969-12-31 23:59:59Z", time), 0);
    // wxDateTime holds milliseconds, so -1000 is one second before the epoch, and formatting it
    // gives back the same text.
    EXPECT_EQ(time.GetValue().GetValue(), -1000);
    EXPECT_EQ(FormatDateTime(time), "1969-12-31 23:59:59Z");

    ASSERT_EQ(ParseReviewTime("1970-01-01 00:00:00Z", time), 0);
    EXPECT_EQ(time.GetValue().GetValue(), 0);
    ASSERT_EQ(ParseReviewTime("2023-11-14 22:13:20Z", time), 0);
    EXPECT_EQ(time.GetValue().GetValue(), 1'700'000'000'000LL);

    // Every other date before 1970 stays refused, and the exception is exact.
    for (const char* refused : {"1969-12-31 23:59:58Z", "1969-01-01 00:00:00Z", " 1969-12-31 23:59:59Z",
                                "1969-12-31 23:59:59", "1969-12-31 23:59:59z", "1969-12-31 23:59:59Z "}) {
        wxDateTime kept(wxLongLong(5000));
        EXPECT_EQ(ParseReviewTime(refused, kept), -1) << refused;
        EXPECT_EQ(kept.GetValue().GetValue(), 5000) << refused;
    }
}

TEST(ValueFormats, IndependentOfTheProcessLocale) {
    // A locale with a decimal comma, where one is installed, must not leak in.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // A locale that is not installed makes setlocale return null and is skipped.
        if (!std::setlocale(LC_ALL, locale)) continue;
        EXPECT_EQ(FormatAttributeSeconds(5.0f), "5.000000");
        EXPECT_EQ(FormatAttributeSeconds(86400.5f), "86400.500000");
        EXPECT_EQ(FormatAttributeSeconds(0.0f), "0.000000");
        // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // an int.
        EXPECT_EQ(FormatAttributeInt(-2147483647 - 1), "-2147483648");
        EXPECT_EQ(FormatAttributeInt(1234567), "1234567");
    }
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(FormatAttributeBool(true), "true");
    EXPECT_EQ(FormatAttributeBool(false), "false");
    // The largest float is written in full and reads back.
    const wxString largest = FormatAttributeSeconds(3.4028234663852886e38f);
    // Seconds always carry six decimals with a point, so the largest float is written as its 39
    // digits followed by ".000000".
    EXPECT_TRUE(largest.EndsWith(".000000"));
    float back = 0;
    ASSERT_EQ(ParseFloatInRange(largest, back, 0.0), 0);
    // Parsing that text gives back exactly the same float.
    EXPECT_EQ(back, 3.4028234663852886e38f);
}

// The export formats every value into one reused text: each call must leave
// exactly its own value, whatever a longer earlier one left behind.
TEST(ValueFormats, FormattingIntoAReusedTextReplacesIt) {
    // Starts with 500 characters, longer than any value formatted here, so any leftover tail would
    // show.
    wxString text = wxString(wxS('x'), 500);
    FormatAttributeSecondsTo(3.4028234663852886e38f, text);
    EXPECT_EQ(text, FormatAttributeSeconds(3.4028234663852886e38f));
    FormatAttributeSecondsTo(1.5f, text);
    EXPECT_EQ(text, "1.500000");
    FormatAttributeIntTo(-7, text);
    EXPECT_EQ(text, "-7");
    FormatAttributeIntTo(0, text);
    EXPECT_EQ(text, "0");
    FormatDateTimeTo(wxDateTime(wxLongLong(1129019400000)), text);
    EXPECT_EQ(text, "2005-10-11 08:30:00Z");
    // A default-constructed wxDateTime formats to empty text, replacing the date before it.
    FormatDateTimeTo(wxDateTime(), text);
    EXPECT_TRUE(text.empty());
    CardId id;
    ASSERT_EQ(ParseCardId(id, "0123abcd-4567-89ab-cdef-0123456789ab"), kCardIdOk);
    // Refilled with 80 characters, which is longer than the 36-character id.
    text = wxString(wxS('y'), 80);
    FormatCardIdTo(id, text);
    EXPECT_EQ(text, "0123abcd-4567-89ab-cdef-0123456789ab");
}

// Every attribute, under each keyword in mixed case: one value that is
// accepted with the field it sets, one that is refused with its message.
TEST_F(AttributeValues, EveryAttributeParsesItsValueAndRefusesWithItsMessage) {
    using Check = bool (*)(const FlashCard&, const AttributeTexts&);
    struct Case {
        const char* keyword;
        const char* good;
        Check check;
        // A null bad value also means AttributeRefusalMessage must return empty text for this bit.
        const char* bad;      // nullptr: the attribute takes any text
        const char* message;  // with %s for the name as written
    };
    const char* const uuid = "{0123abcd-4567-89ef-0123-456789abcdef}";
    const char* const boolMsg = "\"%s\" must be followed by either \"true\" or \"false\"";
    const char* const dateMsg =
        "\"%s\" must be followed by a valid date in the Universal Sortable Date/Time Pattern (see documentation).";
    const char* const scoreMsg = "\"%s\" must be followed by whole number between 0 and 5";
    const char* const secondsMsg = "\"%s\" must be followed by a valid number of seconds.";
    const char* const difficultyMsg = "\"%s\" must be followed by whole number between 0 and 32";
    const char* const ercMsg = "\"%s\" must be followed by whole number between 0 and 2147483647";
    // The values sit at the edges of their ranges: INT32_MIN and INT32_MAX against 2^31, 32
    // against 33, a nonexistent 30 February, and an overflowing 1e39.
    const Case cases[] = {
        {"id", uuid, [](const FlashCard& c, const AttributeTexts&) {
             return FormatCardId(c.CardId) == "0123abcd-4567-89ef-0123-456789abcdef"; },
         "0123abcd", "\"%s\" must be followed by a valid UUID (Universally Unique Identifier)."},
        {"cardid", uuid, [](const FlashCard& c, const AttributeTexts&) { return !IsNullCardId(c.CardId); },
         "{0123abcd-4567-89ef-0123-456789abcdef", "\"%s\" must be followed by a valid UUID (Universally Unique Identifier)."},
        {"front", "Paris", [](const FlashCard& c, const AttributeTexts&) { return c.Front == "Paris"; },
         "", "Every card must have a front attribute."},
        {"f", "P", [](const FlashCard& c, const AttributeTexts&) { return c.Front == "P"; },
         "", "Every card must have a front attribute."},
        {"q", "Q?", [](const FlashCard& c, const AttributeTexts&) { return c.Front == "Q?"; },
         "", "Every card must have a front attribute."},
        {"front2", "capital", [](const FlashCard&, const AttributeTexts& t) { return t.Front2 == "capital"; },
         nullptr, nullptr},
        {"back", "France", [](const FlashCard& c, const AttributeTexts&) { return c.Back == "France"; },
         "", "Every card must have an back attribute."},
        {"b", "B", [](const FlashCard& c, const AttributeTexts&) { return c.Back == "B"; },
         "", "Every card must have an back attribute."},
        {"a", "A!", [](const FlashCard& c, const AttributeTexts&) { return c.Back == "A!"; },
         "", "Every card must have an back attribute."},
        {"back2", "more", [](const FlashCard&, const AttributeTexts& t) { return t.Back2 == "more"; },
         nullptr, nullptr},
        {"category", "Spanish", [](const FlashCard&, const AttributeTexts& t) { return t.Category == "Spanish"; },
         nullptr, nullptr},
        {"c", "Geo", [](const FlashCard&, const AttributeTexts& t) { return t.Category == "Geo"; },
         nullptr, nullptr},
        {"author", "Me", [](const FlashCard& c, const AttributeTexts&) { return c.Author == "Me"; },
         nullptr, nullptr},
        {"chapter", "3", [](const FlashCard& c, const AttributeTexts&) { return c.Chapter == "3"; },
         nullptr, nullptr},
        {"introductionorder", "-2147483648",
         [](const FlashCard& c, const AttributeTexts&) { return c.IntroductionOrder == INT32_MIN; },
         "1.5", "\"%s\" must be followed by a whole number"},
        {"forwardx", "TRUE", [](const FlashCard& c, const AttributeTexts&) { return c.ForwardX; },
         "1", boolMsg},
        {"reversex", "true", [](const FlashCard& c, const AttributeTexts&) { return c.ReverseX; },
         "yes", boolMsg},
        {"notes", "n", [](const FlashCard& c, const AttributeTexts&) { return c.Notes == "n"; },
         nullptr, nullptr},
        {"active", "true", [](const FlashCard& c, const AttributeTexts&) { return c.Forward.Introduced; },
         "on", boolMsg},
        {"introduced", "True", [](const FlashCard& c, const AttributeTexts&) {
             // "introduced" sets only the forward side.
             return c.Forward.Introduced && !c.Reverse.Introduced; }, "", boolMsg},
        {"lastreview", "2001-02-03 04:05:06Z", [](const FlashCard& c, const AttributeTexts&) {
             return c.Forward.LastReview.GetValue().GetValue() == 981173106000LL; },
         "2001-02-30 04:05:06Z", dateMsg},
        {"lastscore", "5", [](const FlashCard& c, const AttributeTexts&) { return c.Forward.LastScore == 5; },
         "6", scoreMsg},
        {"reviewinterval", "86400.5",
         [](const FlashCard& c, const AttributeTexts&) { return c.Forward.ReviewInterval == 86400.5f; },
         "-0.5", secondsMsg},
        {"difficulty", "32", [](const FlashCard& c, const AttributeTexts&) { return c.Forward.Difficulty == 32; },
         "33", difficultyMsg},
        {"erc", "2147483647", [](const FlashCard& c, const AttributeTexts&) { return c.Forward.ERC == INT32_MAX; },
         "2147483648", ercMsg},
        {"rintroduced", "true", [](const FlashCard& c, const AttributeTexts&) {
             // The r keywords write only the reverse side.
             return c.Reverse.Introduced && !c.Forward.Introduced; }, "t", boolMsg},
        {"rlastreview", "1969-12-31 23:59:59Z", [](const FlashCard& c, const AttributeTexts&) {
             // This is the one accepted pre-epoch time, the exported form of -1.
             return c.Reverse.LastReview.GetValue().GetValue() == -1000; },
         "1969-12-31 23:59:58Z", dateMsg},
        {"rlastscore", "0", [](const FlashCard& c, const AttributeTexts&) { return c.Reverse.LastScore == 0; },
         "-1", scoreMsg},
        {"rreviewinterval", "0",
         [](const FlashCard& c, const AttributeTexts&) { return c.Reverse.ReviewInterval == 0.0f; },
         "1e39", secondsMsg},
        {"rdifficulty", "0", [](const FlashCard& c, const AttributeTexts&) { return c.Reverse.Difficulty == 0; },
         "-3", difficultyMsg},
        {"rerc", "7", [](const FlashCard& c, const AttributeTexts&) { return c.Reverse.ERC == 7 && c.Forward.ERC == 0; },
         "-1", ercMsg},
    };
    ASSERT_EQ(std::size(cases), kImportAttributeCount);
    for (const Case& c : cases) {
        // The name as written, in mixed case, goes into the message, while its lowered form is
        // used for the lookup. For "lastscore" the message reads "\"LaStScOrE\" must be followed
        // by whole number between 0 and 5".
        const wxString written = Scramble(c.keyword);
        SCOPED_TRACE(written.ToStdString());
        const std::uint32_t bit = BitOf(AsciiLower(written));
        ASSERT_NE(bit, 0u);

        // A fresh card and texts are used for each case, so only the one value parsed can satisfy
        // the check.
        FlashCard card;
        AttributeTexts texts;
        ASSERT_EQ(ParseAttributeValue(bit, c.good, card, texts), 0);
        EXPECT_TRUE(c.check(card, texts)) << c.good;

        if (c.bad == nullptr) {
            EXPECT_EQ(AttributeRefusalMessage(bit, written), "");
            continue;
        }
        // Front and back are set so that the comparison covers a filled card. FlashCardEquals
        // compares the whole card, so a refusal may not change any field.
        FlashCard before;
        before.Front = "f";
        before.Back = "b";
        FlashCard refused = before;
        AttributeTexts refusedTexts;
        EXPECT_EQ(ParseAttributeValue(bit, c.bad, refused, refusedTexts), -1) << c.bad;
        EXPECT_TRUE(FlashCardEquals(refused, before)) << "a refused value leaves the card as it was";
        // wxString::Format puts the written name in place of the %s.
        EXPECT_EQ(AttributeRefusalMessage(bit, written), wxString::Format(c.message, written));
    }
}

TEST_F(AttributeValues, ValueEdgeCasesOfTheNumberAttributes) {
    struct Case { std::uint32_t bit; const char* text; int result; };
    // Empty text is accepted for ERC, the interval and the last score, but not for the last
    // review. Difficulty, like ParseBoundedByte, accepts a leading space but not a trailing one.
    // nan, negative and overflowing seconds are refused.
    const Case cases[] = {
        {kMaskERC, "2147483647", 0},         {kMaskERC, "2147483648", -1},      {kMaskERC, "-1", -1},
        {kMaskERC, "", 0},                   {kMaskIntroductionOrder, "-5", 0}, {kMaskIntroductionOrder, "x", -1},
        {kMaskReviewInterval, "0", 0},       {kMaskReviewInterval, "", 0},      {kMaskReviewInterval, "1e39", -1},
        {kMaskReviewInterval, "nan", -1},    {kMaskReviewInterval, "-0.5", -1}, {kMaskLastScore, "", 0},
        {kMaskDifficulty, " 16", 0},         {kMaskDifficulty, "16 ", -1},      {kMaskLastReview, "", -1},
    };
    for (const Case& c : cases) {
        FlashCard card;
        AttributeTexts texts;
        EXPECT_EQ(ParseAttributeValue(c.bit, c.text, card, texts), c.result) << c.bit << " " << c.text;
    }
    FlashCard card;
    AttributeTexts texts;
    ASSERT_EQ(ParseAttributeValue(kMaskIntroductionOrder, "-5", card, texts), 0);
    EXPECT_EQ(card.IntroductionOrder, -5);
    // Empty interval text sets 0.
    ASSERT_EQ(ParseAttributeValue(kMaskReviewInterval, "", card, texts), 0);
    EXPECT_EQ(card.Forward.ReviewInterval, 0.0f);
    // An empty id stands for no id.
    ASSERT_EQ(ParseAttributeValue(kMaskId, "0123abcd-4567-89ef-0123-456789abcdef", card, texts), 0);
    // Empty id text resets an id that was already parsed back to the null id.
    ASSERT_EQ(ParseAttributeValue(kMaskId, "", card, texts), 0);
    EXPECT_TRUE(IsNullCardId(card.CardId));
    // Not a single attribute bit: refused, no message.
    EXPECT_EQ(ParseAttributeValue(kMaskFront | kMaskBack, "x", card, texts), -1);
    EXPECT_EQ(ParseAttributeValue(1u << 24, "x", card, texts), -1);
    EXPECT_EQ(AttributeRefusalMessage(0, "x"), "");
}

TEST(AttributeMessages, NameGoesInAsWrittenEvenWithPercentSigns) {
    // The name is inserted as data, so a "%s" or "%d" inside it is written out literally rather
    // than expanded.
    EXPECT_EQ(UnknownAttributeMessage("Grade"), "\"Grade\" is not a valid attribute name.");
    EXPECT_EQ(UnknownAttributeMessage("100%s"), "\"100%s\" is not a valid attribute name.");
    EXPECT_EQ(AttributeRefusalMessage(kMaskLastScore, "%d"), "\"%d\" must be followed by whole number between 0 and 5");
}

TEST(CardSideText, JoinAndSplit) {
    const wxString open{wxUniChar(kSecondPartOpen)}, close{wxUniChar(kSecondPartClose)};
    // A second part is put on a new line between the open and close marks. An empty second part
    // gives the first part alone, but an empty first part still gets the newline.
    EXPECT_EQ(JoinCardSideText("x", "y"), "x\n" + open + "y" + close);
    EXPECT_EQ(JoinCardSideText("x", ""), "x");
    EXPECT_EQ(JoinCardSideText("", "y"), "\n" + open + "y" + close);

    struct Case { wxString side; bool split; wxString first, second; };
    // A side splits at its first newline-plus-open mark when the text ends with the close mark.
    // Only that final close is removed, so in the case with two second parts the later marks stay
    // in the second part. A trailing space after the close mark prevents the split.
    const std::vector<Case> cases = {
        {"x\n" + open + "y" + close, true, "x", "y"},
        {"Paris\n" + open + "capital of France" + close, true, "Paris", "capital of France"},
        {"x" + close, false, "x" + close, "keep"},
        {"x\n" + close, false, "x\n" + close, "keep"},
        {"x\n" + open + close, true, "x", ""},
        {"x\n" + open, false, "x\n" + open, "keep"},
        {"a\n" + open + "b" + close + "\n" + open + "c" + close, true, "a", "b" + close + "\n" + open + "c"},
        {"x\n" + open + "y" + close + " ", false, "x\n" + open + "y" + close + " ", "keep"},
        {"", false, "", "keep"},
        {"\n" + open + close, true, "", ""},
    };
    for (const Case& c : cases) {
        wxString first = "old", second = "keep";
        EXPECT_EQ(SplitCardSideText(c.side, first, second), c.split) << c.side;
        // Without a split, the whole side goes to first and second keeps "keep".
        EXPECT_EQ(first, c.first) << c.side;
        EXPECT_EQ(second, c.second) << c.side;
        // A side that splits joins back to the same text when its second part
        // is not empty; with an empty one it comes back as its main part.
        if (c.split) {
            // For example, "x\n" + open + close splits to "x" and "", and those join back as "x"
            // alone.
            EXPECT_EQ(JoinCardSideText(first, second), c.second.empty() ? c.first : c.side);
        }
    }
}
