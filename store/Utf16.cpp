#include "store/Utf16.h"

namespace dorvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string ToUtf16(const wxString& text) {
    std::u16string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        char32_t c = static_cast<char32_t>((*it).GetValue());
        if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) c = kReplacement;
        if (c > 0xFFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

wxString FromUtf16(const char16_t* data, std::size_t length) {
    std::wstring out;
    if (!data) return wxString();
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t c = data[i];
        if (IsHighSurrogate(c)) {
            if (i + 1 < length && IsLowSurrogate(data[i + 1])) {
                const char32_t low = data[i + 1];
                out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
            } else {
                out.push_back(static_cast<wchar_t>(kReplacement));
            }
        } else if (IsLowSurrogate(c)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    return wxString(out.data(), out.size());
}

wxString FromUtf16(const std::u16string& text) { return FromUtf16(text.data(), text.size()); }

}  // namespace dorvane
