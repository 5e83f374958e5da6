#pragma once
// Small helpers for tests that compare raw bytes.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace dorvane::test {

// A byte string from byte values, so tests can spell bytes as hex.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Bytes of UTF-16 units in little- or big-endian order.
inline std::string Utf16Bytes(const std::u16string& units, bool bigEndian = false) {
    std::string out;
    for (char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

// "41 00 FF" style, for readable failure messages.
inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace dorvane::test
