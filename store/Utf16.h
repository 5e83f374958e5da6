#pragma once
// Conversion between wxString (one wchar_t per code point here) and UTF-16,
// the form in which SQLite's 16-bit interface and the text files carry text.
#include <cstddef>
#include <string>

#include <wx/string.h>

namespace dorvane {

// Code points above U+FFFF become surrogate pairs. A lone surrogate or a
// value beyond U+10FFFF in the text is written as U+FFFD. U+0000 is kept.
std::u16string ToUtf16(const wxString& text);
// The number of UTF-16 code units that ToUtf16 gives for text.
std::size_t Utf16Length(const wxString& text);
// ToUtf16 into out, which has room for Utf16Length(text) units.
void ToUtf16Into(const wxString& text, char16_t* out);

// Reads exactly `length` UTF-16 code units (not up to a NUL, so U+0000 inside
// the text is kept). A surrogate that is not part of a well-formed pair
// becomes U+FFFD. A null `data` with length 0 gives an empty text.
wxString FromUtf16(const char16_t* data, std::size_t length);
wxString FromUtf16(const std::u16string& text);
// The same into out, whose room is reused.
void AssignFromUtf16(wxString& out, const char16_t* data, std::size_t length);

}  // namespace dorvane
