/*
 * Converts between wxString, one wchar_t per code point, and UTF-16 in both directions. Code
 * points above U+FFFF are split into surrogate pairs and joined again, and anything that cannot be
 * encoded or decoded becomes U+FFFD. ToUtf16 counts the units first with Utf16Length, then fills a
 * buffer of exactly that size, so the two functions must agree case by case.
 */
#include "store/Utf16.h"

namespace dorvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t Utf16Length(const wxString& text) {
    const wchar_t* p = text.wc_str();
    const std::size_t length = text.length();
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char32_t>(p[i]);
        // Only valid code points above U+FFFF take a second unit; a value beyond U+10FFFF becomes
        // the single unit U+FFFD.
        pairs += c > 0xFFFF && c <= 0x10FFFF;
    }
    return length + pairs;
}

void ToUtf16Into(const wxString& text, char16_t* out) {
    const wchar_t* p = text.wc_str();
    const std::size_t length = text.length();
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = static_cast<char32_t>(p[i]);
        // Below the surrogate range a code point is its own single unit.
        if (c < 0xD800) {
            *out++ = static_cast<char16_t>(c);
            continue;
        }
        if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) c = kReplacement;
        if (c > 0xFFFF) {
            // For U+1F600 the offset is 0xF600, giving the high unit 0xD83D and the low unit
            // 0xDE00.
            c -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
    }
}

std::u16string ToUtf16(const wxString& text) {
    // Filled with NUL for the right length, then overwritten in place.
    std::u16string out(Utf16Length(text), u'\0');
    ToUtf16Into(text, out.data());
    return out;
}

void AssignFromUtf16(wxString& out, const char16_t* data, std::size_t length) {
    out.clear();
    // A null data gives an empty text whatever the length.
    if (!data) return;
    // Decoded through a small buffer straight into out: a row read reuses the
    // same strings, so most texts need no allocation at all.
    wchar_t chunk[256];
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Flushed before each unit is added, so every pass has room for the one character it
        // writes.
        if (used == sizeof chunk / sizeof chunk[0]) {
            out.append(chunk, used);
            used = 0;
        }
        const char32_t c = data[i];
        if (c < 0xD800 || c > 0xDFFF) {
            chunk[used++] = static_cast<wchar_t>(c);
        } else if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(data[i + 1])) {
            const char32_t low = data[++i];
            chunk[used++] = static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        } else {
            chunk[used++] = static_cast<wchar_t>(kReplacement);
        }
    }
    if (used != 0) out.append(chunk, used);
}

wxString FromUtf16(const char16_t* data, std::size_t length) {
    wxString out;
    // Never more code points than UTF-16 units, so this room is enough.
    out.reserve(length);
    AssignFromUtf16(out, data, length);
    return out;
}

wxString FromUtf16(const std::u16string& text) { return FromUtf16(text.data(), text.size()); }

}  // namespace dorvane
