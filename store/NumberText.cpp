/*
 * Locale-independent number scanners. Each skips runtime white space and an optional sign, reads
 * what its grammar allows, and returns ok, end and value. Integers are accumulated by hand with an
 * overflow check. ScanFloat only checks the grammar itself: it hands the accepted text to
 * std::from_chars and uses the Mantissa counts to tell overflow from underflow. ScanSeparatedInt32
 * chains ScanAutoBaseInteger calls across separators.
 */
#include "store/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dorvane {
namespace {

// Letters give 10 to 35 and anything else gives 99, so IsDigitIn rejects a non-digit for every
// base up to 36.
int DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'z') return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
    return 99;
}

bool IsDigitIn(wchar_t c, int base) { return DigitValue(c) < base; }

// Lowers ASCII letters only.
wchar_t Lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; }

// Case-insensitive match of an ASCII word at pos.
bool MatchesWord(std::wstring_view text, std::size_t pos, std::string_view word) {
    // Only text is lowered, so word must already be in lower case.
    if (text.size() - pos < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Lower(text[pos + k]) != static_cast<wchar_t>(word[k])) return false;
    return true;
}

std::size_t SkipSpace(std::wstring_view text, std::size_t pos) {
    while (pos < text.size() && IsRuntimeSpace(text[pos])) ++pos;
    return pos;
}

// Reads the optional sign; returns true for "-".
bool ReadSign(std::wstring_view text, std::size_t& pos) {
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) return text[pos++] == L'-';
    return false;
}

// Digits of base from pos (at least one must be there), with the sign
// applied; the magnitude may reach 2^63 only for a negative number.
IntegerScan ReadDigits(std::wstring_view text, std::size_t pos, int base, bool negative) {
    IntegerScan scan;
    // The limit is 2^63 for a negative number, so INT64_MIN can be read without overflow.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t magnitude = 0;
    while (pos < text.size() && IsDigitIn(text[pos], base)) {
        const unsigned digit = DigitValue(text[pos++]);
        // This keeps magnitude * base + digit within limit. In base 10 with magnitude
        // 922337203685477580, the digit 7 still fits (the result is exactly INT64_MAX), but 8 sets
        // overflow.
        if (!scan.overflow && magnitude > (limit - digit) / base) scan.overflow = true;
        // After an overflow the remaining digits are still read, so end lands after the whole
        // number.
        if (!scan.overflow) magnitude = magnitude * base + digit;
    }
    scan.ok = true;
    scan.end = pos;
    if (!scan.overflow)
        scan.value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return scan;
}

// Adds a decimal exponent's digits to a saturating count.
std::int64_t SaturatingExponent(std::wstring_view digits, bool negative) {
    std::int64_t value = 0;
    for (wchar_t c : digits) {
        // Growth stops once the count reaches 10^12 and further digits are ignored, so later
        // arithmetic on the exponent cannot overflow.
        if (value < 1'000'000'000'000LL) value = value * 10 + (c - L'0');
    }
    return negative ? -value : value;
}

// The position after an exponent ("e" or "p" marker, sign, digits) at pos,
// or pos when there is none; exponent gets its value.
std::size_t ReadExponent(std::wstring_view text, std::size_t pos, wchar_t marker, std::int64_t& exponent) {
    exponent = 0;
    if (pos >= text.size() || Lower(text[pos]) != marker) return pos;
    std::size_t i = pos + 1;
    const bool negative = ReadSign(text, i);
    const std::size_t first = i;
    while (i < text.size() && IsDigitIn(text[i], 10)) ++i;
    // "1e" or "1e+" with no digit leaves the marker unread, so the number ends before it.
    if (i == first) return pos;
    exponent = SaturatingExponent(text.substr(first, i - first), negative);
    return i;
}

struct Mantissa {
    std::size_t end = 0;
    // Digits before the point without leading zeros, and zeros right after
    // the point before the first non-zero digit: they tell a huge number
    // from a tiny one when the conversion is out of range.
    std::size_t significantIntegerDigits = 0;
    std::size_t zerosAfterPoint = 0;
    bool anyDigit = false;
};

// "5." and ".5" are accepted, but a point with no digit on either side is left unread.
Mantissa ReadMantissa(std::wstring_view text, std::size_t pos, int base) {
    Mantissa m;
    std::size_t i = pos;
    bool leading = true;
    while (i < text.size() && IsDigitIn(text[i], base)) {
        if (text[i] != L'0') leading = false;
        if (!leading) ++m.significantIntegerDigits;
        m.anyDigit = true;
        ++i;
    }
    if (i < text.size() && text[i] == L'.') {
        std::size_t j = i + 1;
        // Zeros after the point count only when there are no significant integer digits: "0.004"
        // gives 0 integer digits and 2 zeros.
        bool zeros = m.significantIntegerDigits == 0;
        while (j < text.size() && IsDigitIn(text[j], base)) {
            if (text[j] != L'0') zeros = false;
            if (zeros) ++m.zerosAfterPoint;
            m.anyDigit = true;
            ++j;
        }
        if (m.anyDigit) i = j;
    }
    m.end = m.anyDigit ? i : pos;
    return m;
}

// Narrows each character; only text that has passed the float grammar reaches it.
std::string Ascii(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

bool IsRuntimeSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

IntegerScan ScanDecimalInteger(std::wstring_view text, std::size_t pos) {
    IntegerScan none;
    none.end = pos;
    if (pos > text.size()) return none;
    std::size_t i = SkipSpace(text, pos);
    const bool negative = ReadSign(text, i);
    // A sign or white space with no digit after it gives none, with end at the original pos.
    if (i >= text.size() || !IsDigitIn(text[i], 10)) return none;
    return ReadDigits(text, i, 10, negative);
}

IntegerScan ScanAutoBaseInteger(std::wstring_view text, std::size_t pos) {
    IntegerScan none;
    none.end = pos;
    if (pos > text.size()) return none;
    std::size_t i = SkipSpace(text, pos);
    const bool negative = ReadSign(text, i);
    if (i >= text.size() || !IsDigitIn(text[i], 10)) return none;
    if (text[i] == L'0' && i + 1 < text.size() && Lower(text[i + 1]) == L'x') {
        if (i + 2 >= text.size() || !IsDigitIn(text[i + 2], 16)) return none;
        return ReadDigits(text, i + 2, 16, negative);
    }
    // A leading 0 selects octal, so "09" reads as 0 and ends before the 9.
    return ReadDigits(text, i, text[i] == L'0' ? 8 : 10, negative);
}

FloatScan ScanFloat(std::wstring_view text, std::size_t pos) {
    FloatScan none;
    none.end = pos;
    if (pos > text.size()) return none;
    std::size_t i = SkipSpace(text, pos);
    const bool negative = ReadSign(text, i);
    const double sign = negative ? -1.0 : 1.0;

    FloatScan scan;
    scan.ok = true;
    // The "inity" suffix is optional: "infin" ends after "inf".
    if (MatchesWord(text, i, "inf")) {
        i += 3;
        if (MatchesWord(text, i, "inity")) i += 5;
        scan.end = i;
        scan.value = sign * std::numeric_limits<double>::infinity();
        return scan;
    }
    if (MatchesWord(text, i, "nan")) {
        i += 3;
        // The parenthesized part is consumed only when a closing ")" ends it.
        if (i < text.size() && text[i] == L'(') {
            std::size_t j = i + 1;
            while (j < text.size() && (IsDigitIn(text[j], 36) || text[j] == L'_')) ++j;
            if (j < text.size() && text[j] == L')') i = j + 1;
        }
        scan.end = i;
        // copysign keeps the sign of "-nan".
        scan.value = std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
        return scan;
    }

    bool hex = false;
    Mantissa m;
    if (i + 1 < text.size() && text[i] == L'0' && Lower(text[i + 1]) == L'x') {
        m = ReadMantissa(text, i + 2, 16);
        hex = m.anyDigit;
    }
    // "0x" without hexadecimal digits is the number 0 followed by an "x".
    const std::size_t digitsStart = hex ? i + 2 : i;
    if (!hex) m = ReadMantissa(text, i, 10);
    if (!m.anyDigit) return none;

    std::int64_t exponent = 0;
    scan.end = ReadExponent(text, m.end, hex ? L'p' : L'e', exponent);

    // The sign is left out of the copy and applied at the end, since it was already read.
    const std::string ascii = Ascii(text.substr(digitsStart, scan.end - digitsStart));
    double magnitude = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude,
                                        hex ? std::chars_format::hex : std::chars_format::general);
    // On result_out_of_range std::from_chars leaves magnitude unset, so the value is set here.
    if (result.ec == std::errc::result_out_of_range) {
        // Which way it failed follows from the order of magnitude.
        const std::int64_t digitBits = hex ? 4 : 1;
        // order estimates the exponent of the leading digit; each hexadecimal digit counts 4
        // binary places, to match the binary "p" exponent. "1e400" gives 0 + 400, which is
        // positive, so infinity; "0.0001e-400" gives -4 - 400, so 0.
        const std::int64_t order =
            (m.significantIntegerDigits > 0 ? static_cast<std::int64_t>(m.significantIntegerDigits) - 1
                                            : -static_cast<std::int64_t>(m.zerosAfterPoint) - 1) * digitBits +
            exponent;
        scan.outOfRange = true;
        magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) {
        return none;  // cannot happen for text that passed the grammar above
    }
    // "-0" gives -0.0.
    scan.value = sign * magnitude;
    return scan;
}

// values must have room for count numbers.
int ScanSeparatedInt32(std::wstring_view text, wchar_t separator, int count, std::int32_t* values) {
    std::size_t pos = 0;
    int read = 0;
    for (; read < count; ++read) {
        if (read > 0) {
            // The separator must come right after a number, so "1 ,2" stops after 1; "1, 2" reads
            // both, as white space is skipped before a number.
            if (pos >= text.size() || text[pos] != separator) break;
            ++pos;
        }
        const IntegerScan scan = ScanAutoBaseInteger(text, pos);
        // An overflowing number or one outside the int32 range ends the reading without being
        // stored.
        if (!scan.ok || scan.overflow || scan.value < std::numeric_limits<std::int32_t>::min() ||
            scan.value > std::numeric_limits<std::int32_t>::max())
            break;
        values[read] = static_cast<std::int32_t>(scan.value);
        pos = scan.end;
    }
    // For "1,2,x" and a count of 3, two numbers are read and 2 is returned.
    return read;
}

}  // namespace dorvane
