#include "exchange/CodePage.h"

#include <array>
#include <cstdint>

namespace dorvane {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 marks the five unassigned ones. Every
// other byte is the code point of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char kDefaultChar = '?';

bool IsKnown(int codePage) {
    return codePage == kCodePageSystem || codePage == kCodePageWindows1252;
}

// The byte for one BMP unit, or -1 when the code page lacks it. The C1
// controls U+0080 to U+009F are not characters of the strict code page.
int EncodeUnit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == unit) return static_cast<int>(0x80 + i);
    return -1;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

bool GetCodePageInfo(int codePage, CodePageInfo& info) {
    if (!IsKnown(codePage)) return false;
    info = CodePageInfo{};
    info.maxCharSize = 1;
    info.defaultChar[0] = static_cast<unsigned char>(kDefaultChar);
    return true;
}

int MultiByteToWide(int codePage, unsigned flags, const char* src, std::size_t srcLen,
                    char16_t* dst, std::size_t dstLen) {
    if (!IsKnown(codePage) || src == nullptr || srcLen == 0 || srcLen > dstLen) return 0;
    for (std::size_t i = 0; i < srcLen; ++i) {
        const auto byte = static_cast<unsigned char>(src[i]);
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F) {
            unit = kHighControls[byte - 0x80];
            if (unit == 0) {
                if (flags & kMbErrInvalidChars) return 0;
                unit = byte;
            }
        }
        dst[i] = unit;
    }
    return static_cast<int>(srcLen);
}

int WideToMultiByte(int codePage, unsigned flags, const char16_t* src, std::size_t srcLen,
                    char* dst, std::size_t dstLen) {
    if (!IsKnown(codePage) || src == nullptr || srcLen == 0) return 0;
    std::size_t out = 0;
    for (std::size_t i = 0; i < srcLen; ++i) {
        int byte = EncodeUnit(src[i]);
        if (byte < 0) {
            byte = kDefaultChar;
            // A pair stands for one character and gets one default character.
            if (IsHighSurrogate(src[i]) && i + 1 < srcLen && IsLowSurrogate(src[i + 1])) ++i;
        }
        if (out == dstLen) return 0;
        dst[out++] = static_cast<char>(byte);
    }
    return static_cast<int>(out);
}

}  // namespace dorvane
