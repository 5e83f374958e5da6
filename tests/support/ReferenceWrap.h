#pragma once
// The card viewer's line breaking written out plainly: every line measures
// the whole rest of the piece, then each trimmed prefix until one is too
// wide. Slow (quadratic in the text), and kept as the yardstick that the fast
// layout must match line for line; the benchmarks time it as the baseline.
#include <algorithm>
#include <cwctype>

#include "store/TextHelpers.h"
#include "study/CardTextWrap.h"

namespace dorvane::test {

inline void ReferenceWrapText(TextMeasure& measure, int width, const wxString& text, WrappedText& out) {
    out = WrappedText();
    for (const wxString& piece : SplitString(Trimmed(text), "\n")) {
        wxString rest = piece;
        while (!rest.empty()) {
            if (measure.Measure(rest).Width <= width) {
                out.Lines.push_back(rest);
                break;
            }
            const std::size_t length = rest.length();
            std::size_t k = 0;
            std::size_t lastBreak = 0;
            for (std::size_t n = 1; n <= length; ++n) {
                if (measure.Measure(Trimmed(rest.Left(n + 1))).Width > width) {
                    k = lastBreak > 0 ? lastBreak : std::max<std::size_t>(n - 1, 1);
                    break;
                }
                if (n < length && std::iswspace(static_cast<wint_t>(rest[n].GetValue())) &&
                    !std::iswspace(static_cast<wint_t>(rest[n - 1].GetValue())))
                    lastBreak = n;
            }
            if (k == 0) {
                // Every trimmed prefix fits: only white space was too wide.
                out.Lines.push_back(Trimmed(rest));
                break;
            }
            out.Lines.push_back(rest.Left(k));
            rest = Trimmed(rest.Mid(k));
        }
    }
    for (const wxString& line : out.Lines) {
        const TextExtent extent = measure.Measure(line);
        out.LineWidths.push_back(extent.Width);
        out.LineHeight = extent.Height;
    }
}

}  // namespace dorvane::test
