/*
 * Clips a text for display in two passes. The first scan stops at the first line that is too long
 * or lies past maxLines. When it finds none, the text is returned as it is, so most texts are
 * never copied; only otherwise does the second pass build the clipped copy.
 */
#include "exchange/ShownText.h"

#include <string_view>

#include "store/NumberText.h"

namespace dorvane {

wxString ClipForDisplay(const wxString& text, std::size_t maxLines) {
    const wchar_t kEllipsis = 0x2026;
    const std::wstring_view all = WideView(text);
    // Most texts are short: find out first whether anything needs cutting.
    bool cut = false;
    std::size_t lines = 0;
    // A line runs up to a newline or the end. start may equal all.size() after a trailing newline,
    // so "a\n" counts two lines, the second empty, and an empty text counts one.
    for (std::size_t start = 0; start <= all.size() && !cut; ++lines) {
        std::size_t end = all.find(L'\n', start);
        if (end == std::wstring_view::npos) end = all.size();
        cut = end - start > kShownLineLength || lines == maxLines;
        start = end + 1;
    }
    if (!cut) return text;

    std::wstring shown;
    lines = 0;
    for (std::size_t start = 0; start <= all.size(); ++lines) {
        if (lines > 0) shown.push_back(L'\n');
        // Reaching line maxLines means more lines remain. With maxLines 2, "a\nb\nc" becomes
        // "a\nb\n" and the ellipsis; with maxLines 0 only the ellipsis is left.
        if (lines == maxLines) {
            shown.push_back(kEllipsis);
            break;
        }
        std::size_t end = all.find(L'\n', start);
        if (end == std::wstring_view::npos) end = all.size();
        shown.append(all.substr(start, std::min(end - start, kShownLineLength)));
        if (end - start > kShownLineLength) shown.push_back(kEllipsis);
        start = end + 1;
    }
    return wxString(shown);
}

}  // namespace dorvane
