/*
 * Checks number parsing from wide text: which characters count as white space, decimal and
 * automatic-base 64-bit integers, floating-point values, up to five separated 32-bit integers, and
 * a view of a wxString's wide characters. Each scan starts at a given index. It reports whether
 * anything was read, where reading stopped, the value, and whether the value was out of range. The
 * tables give exact end indexes so that a caller can go on reading after a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "store/NumberText.h"

using namespace dorvane;

namespace {

struct IntegerCase {
    std::wstring text;
    std::size_t pos;
    bool ok;
    std::size_t end;
    bool overflow;
    std::int64_t value;
};

// Only what a case defines is compared: overflow is checked only after a successful read, and the
// value only when there was no overflow. Those fields are placeholders in failing and overflowing
// cases.
void ExpectScan(const IntegerScan& scan, const IntegerCase& c) {
    EXPECT_EQ(scan.ok, c.ok);
    EXPECT_EQ(scan.end, c.end);
    if (!c.ok) return;
    EXPECT_EQ(scan.overflow, c.overflow);
    if (!c.overflow) {
        EXPECT_EQ(scan.value, c.value);
    }
}

}  // namespace

TEST(NumberText, RuntimeWhiteSpaceIsTheSixAsciiCharacters) {
    // Only the six ASCII white-space characters count. No-break space, em space, ideographic space
    // and NUL do not.
    for (wchar_t c : std::wstring(L" \t\n\v\f\r")) EXPECT_TRUE(IsRuntimeSpace(c)) << int(c);
    for (wchar_t c : std::wstring(L"x0\u00A0\u2003\u3000")) EXPECT_FALSE(IsRuntimeSpace(c)) << int(c);
    EXPECT_FALSE(IsRuntimeSpace(L'\0'));
}

TEST(NumberText, DecimalIntegerReadsTheExactValueAndWhereItEnds) {
    // Leading white space and one sign are skipped, then ASCII digits are read into a 64-bit
    // value. End is the index just past the last digit, so " \t\n\v\f\r12x" ends at 8 and "1.5"
    // ends at 1. Overflow keeps ok true and still moves end past every digit, so the 30-digit case
    // stops at index 30.
    const IntegerCase cases[] = {
        {L"12", 0, true, 2, false, 12},
        {L"-12", 0, true, 3, false, -12},
        {L"+7", 0, true, 2, false, 7},
        {L"0012", 0, true, 4, false, 12},
        {L" \t\n\v\f\r12x", 0, true, 8, false, 12},
        {L"12 ", 0, true, 2, false, 12},
        {L"1.5", 0, true, 1, false, 1},
        {L"ab12cd", 2, true, 4, false, 12},
        // Wider than 32 bits: the exact value, never a wrapped one.
        {L"3000000000", 0, true, 10, false, 3000000000LL},
        {L"99999999999", 0, true, 11, false, 99999999999LL},
        {L"-2147483649", 0, true, 11, false, -2147483649LL},
        {L"9223372036854775807", 0, true, 19, false, std::numeric_limits<std::int64_t>::max()},
        {L"-9223372036854775808", 0, true, 20, false, std::numeric_limits<std::int64_t>::min()},
        {L"9223372036854775808", 0, true, 19, true, 0},
        {L"-9223372036854775809", 0, true, 20, true, 0},
        {L"123456789012345678901234567890;", 0, true, 30, true, 0},
        // No digits: nothing read, the end stays where the scan began.
        {L"", 0, false, 0, false, 0},
        {L"   ", 0, false, 0, false, 0},
        {L"+", 0, false, 0, false, 0},
        {L" -x", 0, false, 0, false, 0},
        {L"+-1", 0, false, 0, false, 0},
        {L"x12", 1, true, 3, false, 12},
        {L"12", 5, false, 5, false, 0},
        // Only ASCII digits and ASCII white space count.
        {L"\u0661\u0662", 0, false, 0, false, 0},
        {L"\uFF11\uFF12", 0, false, 0, false, 0},
        {L"\u00A012", 0, false, 0, false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Starting past the end, as at index 5 of "12", reads nothing and leaves end at 5.
        ExpectScan(ScanDecimalInteger(c.text, c.pos), c);
    }
}

TEST(NumberText, AutoBaseIntegerReadsHexOctalAndDecimal) {
    // A 0x or 0X prefix reads hex and a leading 0 reads octal, so "010" is 8, while "08" stops
    // after the "0" with value 0 and end 1. A prefix with no hex digit after it, as in "0x" or
    // "0xg", reads nothing at all.
    const IntegerCase cases[] = {
        {L"42", 0, true, 2, false, 42},
        {L"  +42,", 0, true, 5, false, 42},
        {L"0x1F", 0, true, 4, false, 31},
        {L"0X1f", 0, true, 4, false, 31},
        {L"-0x10", 0, true, 5, false, -16},
        {L"010", 0, true, 3, false, 8},
        {L"-010", 0, true, 4, false, -8},
        {L"08", 0, true, 1, false, 0},
        {L"0", 0, true, 1, false, 0},
        {L"0,", 0, true, 1, false, 0},
        {L"0x7fffffffffffffff", 0, true, 18, false, std::numeric_limits<std::int64_t>::max()},
        {L"0xFFFFFFFFFFFFFFFFF", 0, true, 19, true, 0},
        {L"2147483648", 0, true, 10, false, 2147483648LL},
        {L"0x", 0, false, 0, false, 0},
        {L"0xg", 0, false, 0, false, 0},
        {L"x1", 0, false, 0, false, 0},
        {L"", 0, false, 0, false, 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        ExpectScan(ScanAutoBaseInteger(c.text, c.pos), c);
    }
}

TEST(NumberText, FloatReadsWhatTheRuntimeAccepts) {
    // An exponent with no digits is left unread, so "1e+" ends at 1. A hex float needs digits
    // after 0x, otherwise only the "0" is read. Inf and infinity match in any case, taking the
    // longest word that fits, so "infinit" ends at 3. Results beyond double give infinity and
    // results too small give zero, both with outOfRange set. The subnormal 4.9e-324 and a zero
    // with a huge exponent stay in range.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::wstring text;
        bool ok;
        std::size_t end;
        double value;
        bool outOfRange;
    } const cases[] = {
        {L"2.5", true, 3, 2.5, false},
        {L" \t2.5", true, 5, 2.5, false},
        {L"2.5 ", true, 3, 2.5, false},
        {L"2.5x", true, 3, 2.5, false},
        {L"-1", true, 2, -1.0, false},
        {L"+.5", true, 3, 0.5, false},
        {L"5.", true, 2, 5.0, false},
        {L"1,5", true, 1, 1.0, false},
        {L"1e3", true, 3, 1000.0, false},
        {L"1E-2", true, 4, 0.01, false},
        {L"1e", true, 1, 1.0, false},
        {L"1e+", true, 1, 1.0, false},
        {L"1e39", true, 4, 1e39, false},
        {L"0.000001e6", true, 10, 1.0, false},
        {L"4.9e-324", true, 8, 4.9e-324, false},
        {L"1e400", true, 5, inf, true},
        {L"-1e400", true, 6, -inf, true},
        {L"1000e-330", true, 9, 0.0, true},
        {L"0.0000001e-320", true, 14, 0.0, true},
        {L"1e99999999999999999999", true, 22, inf, true},
        {L"-1e-99999999999999999999", true, 24, -0.0, true},
        {L"0e99999999999999999999", true, 22, 0.0, false},
        {L"0x1.8p3", true, 7, 12.0, false},
        {L"-0X.8", true, 5, -0.5, false},
        {L"0x1p", true, 3, 1.0, false},
        {L"0x1p99999", true, 9, inf, true},
        {L"0x", true, 1, 0.0, false},
        {L"0xg", true, 1, 0.0, false},
        {L"inf", true, 3, inf, false},
        {L"-Inf", true, 4, -inf, false},
        {L"INFINITY", true, 8, inf, false},
        {L"infinit", true, 3, inf, false},
        {L"", false, 0, 0.0, false},
        {L".", false, 0, 0.0, false},
        {L"+", false, 0, 0.0, false},
        {L"e5", false, 0, 0.0, false},
        {L"x", false, 0, 0.0, false},
        {L"in", false, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const FloatScan scan = ScanFloat(c.text);
        EXPECT_EQ(scan.ok, c.ok);
        EXPECT_EQ(scan.end, c.end);
        if (!c.ok) continue;
        EXPECT_EQ(scan.value, c.value);
        EXPECT_EQ(scan.outOfRange, c.outOfRange);
    }
}

TEST(NumberText, FloatReadsNotANumber) {
    const struct {
        std::wstring text;
        std::size_t end;
    } cases[] = {{L"nan", 3}, {L"NaN", 3}, {L"-nan", 4}, {L"nan(abc_1)", 10}, {L"nan(", 3}, {L"nan(a b)", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const FloatScan scan = ScanFloat(c.text);
        EXPECT_TRUE(scan.ok);
        EXPECT_EQ(scan.end, c.end);
        EXPECT_TRUE(std::isnan(scan.value));
    }
}

TEST(NumberText, FloatFromAPosition) {
    const std::wstring text = L"ab 0.25;";
    // From index 2 the blank is skipped and 0.25 is read up to the semicolon at index 7. Index 9
    // lies past the end and reads nothing.
    const FloatScan scan = ScanFloat(text, 2);
    EXPECT_TRUE(scan.ok);
    EXPECT_EQ(scan.end, 7u);
    EXPECT_EQ(scan.value, 0.25);
    EXPECT_FALSE(ScanFloat(text, 9).ok);
}

TEST(NumberText, SeparatedIntegersStopAtTheFirstMismatch) {
    const struct {
        // At most five values are read, each in automatic base and each allowed leading white
        // space, with exactly one comma between them. Counting stops at the first value that is
        // missing, is followed by anything but a comma, or falls outside 32 bits. So "1 ,2" reads
        // one value and "1,2,,4" reads two. Text after the fifth value is ignored.
        std::wstring text;
        int read;
        std::int32_t values[5];
    } cases[] = {
        {L"100,50,800,600,0", 5, {100, 50, 800, 600, 0}},
        {L" 1, 2,\t3,4,5", 5, {1, 2, 3, 4, 5}},
        {L"0x10,-010,+3,4,5 and more", 5, {16, -8, 3, 4, 5}},
        {L"1,2,3,4,5,6", 5, {1, 2, 3, 4, 5}},
        {L"-2147483648,2147483647,0,0,1", 5, {INT32_MIN, INT32_MAX, 0, 0, 1}},
        {L"1,2,3,4", 4, {1, 2, 3, 4}},
        {L"1 ,2,3,4,5", 1, {1}},
        {L"1,2,,4,5", 2, {1, 2}},
        {L"1,2,2147483648,4,5", 2, {1, 2}},
        {L"1,-2147483649,3,4,5", 1, {1}},
        {L"1,2,3,4,99999999999", 4, {1, 2, 3, 4}},
        {L"", 0, {}},
        {L"x", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // -7 marks the slots beyond the count read, which must stay untouched.
        std::int32_t values[5] = {-7, -7, -7, -7, -7};
        ASSERT_EQ(ScanSeparatedInt32(c.text, L',', 5, values), c.read);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(values[k], k < c.read ? c.values[k] : -7) << k;
    }
}

TEST(NumberText, WideViewSeesTheWholeString) {
    // The embedded NUL is part of the view, so its size is 3. The astral character decoded from
    // UTF-8 matches the wide literal.
    const wxString text(L"a\0b", 3);
    EXPECT_EQ(WideView(text).size(), 3u);
    EXPECT_EQ(WideView(wxString()).size(), 0u);
    const wxString astral = wxString::FromUTF8("x\xF0\x9F\x98\x80");
    EXPECT_EQ(WideView(astral), std::wstring_view(L"x\U0001F600"));
}
