#pragma once
// Locale-independent number scanners over wide text. Each one starts at a
// position, reads the longest number it can and reports where the reading
// ended, so a caller can insist that a whole text (or a field of a given
// width) was a number. Values are exact: the scanners never wrap, they flag a
// number that does not fit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <wx/string.h>

namespace dorvane {

// White space as the C runtime skips it before a number: blank, \t, \n, \v,
// \f, \r.
bool IsRuntimeSpace(wchar_t c);

struct IntegerScan {
    // False when no digit was read; end is then the starting position.
    bool ok = false;
    // Position just after the last character read.
    std::size_t end = 0;
    // The number does not fit in 64 signed bits; value is then meaningless.
    bool overflow = false;
    std::int64_t value = 0;
};

// White space, an optional "+" or "-", then decimal digits.
IntegerScan ScanDecimalInteger(std::wstring_view text, std::size_t pos = 0);

// As the "%i" conversion reads: white space, an optional sign, then "0x" or
// "0X" and hexadecimal digits, or a leading "0" and octal digits, or decimal
// digits. "0x" without a hexadecimal digit after it is no number.
IntegerScan ScanAutoBaseInteger(std::wstring_view text, std::size_t pos = 0);

struct FloatScan {
    bool ok = false;
    std::size_t end = 0;
    // Too large for a double (value is then +-infinity) or too small (value
    // is then 0 or the nearest subnormal).
    bool outOfRange = false;
    double value = 0.0;
};

// White space, an optional sign, then a decimal number with optional point
// and exponent, a hexadecimal one ("0x1.8p3"), "inf", "infinity" or "nan"
// (optionally "nan(chars)"); letters in any case.
FloatScan ScanFloat(std::wstring_view text, std::size_t pos = 0);

// Reads up to count numbers as "%i" does, with a separator character between
// them that must follow each number at once (white space is skipped only
// before a number). A number outside 32 signed bits ends the reading. Returns
// how many numbers were read into values; what follows the last is ignored.
int ScanSeparatedInt32(std::wstring_view text, wchar_t separator, int count, std::int32_t* values);

// The wxString's own characters, for the scanners above; the view is good
// for as long as the string is neither changed nor destroyed.
inline std::wstring_view WideView(const wxString& text) {
    return std::wstring_view(text.wc_str(), text.length());
}

}  // namespace dorvane
