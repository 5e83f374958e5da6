#pragma once
// The system's 8-bit code page, with the calling conventions of the Windows
// functions the converters were designed around (the code page is chosen by
// number, a failure is a 0 result). Only one code page exists here:
// Windows-1252, strictly: its five unassigned bytes are invalid, nothing is
// mapped to a look-alike, and the default character is "?".
#include <cstddef>

namespace dorvane {

// Code page 0 stands for the system's code page.
inline constexpr int kCodePageSystem = 0;
inline constexpr int kCodePageWindows1252 = 1252;

// Conversion flags, as the Windows functions name them.
inline constexpr unsigned kMbErrInvalidChars = 0x08;
inline constexpr unsigned kWcNoBestFitChars = 0x400;

struct CodePageInfo {
    unsigned maxCharSize = 0;
    unsigned char defaultChar[2] = {0, 0};
    unsigned char leadByte[12] = {};
};

// Fills info for a known code page; false (info untouched) for any other.
bool GetCodePageInfo(int codePage, CodePageInfo& info);

// Decodes all srcLen bytes into at most dstLen UTF-16 units; the unit count,
// or 0 when the code page is unknown, srcLen is 0, the output is too small,
// or (with kMbErrInvalidChars) a byte is not a character of the code page.
// Without that flag an unassigned byte stands for the C1 control of the same
// value.
int MultiByteToWide(int codePage, unsigned flags, const char* src, std::size_t srcLen,
                    char16_t* dst, std::size_t dstLen);

// Encodes all srcLen UTF-16 units into at most dstLen bytes; the byte count,
// or 0 when the code page is unknown, srcLen is 0 or the output is too small.
// A character the code page lacks (a surrogate pair counts as one) becomes
// the default character. There is no best-fit mapping, so kWcNoBestFitChars
// is accepted and changes nothing.
int WideToMultiByte(int codePage, unsigned flags, const char16_t* src, std::size_t srcLen,
                    char* dst, std::size_t dstLen);

}  // namespace dorvane
