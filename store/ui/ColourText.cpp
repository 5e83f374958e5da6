/*
 * Reads and writes a colour as text such as "R255G000B128". ParseColour walks the three lettered
 * fields in order and sets the colour only once all three fields and the end of the text have
 * passed, so any failure leaves it untouched.
 */
#include "store/ui/ColourText.h"

#include "store/NumberText.h"

namespace dorvane {

int ParseColour(const wxString& text, wxColour& colour) {
    static constexpr wchar_t kLetters[] = {L'R', L'G', L'B'};
    constexpr std::size_t kFieldWidth = 3;
    const std::wstring_view view = WideView(text);
    unsigned char parts[3] = {};
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        if (pos >= view.size() || view[pos] != kLetters[k]) return -1;
        ++pos;
        // The number must take exactly the field, not more and not less.
        const IntegerScan scan = ScanDecimalInteger(view, pos);
        // "R1234G..." scans four digits and ends one past its field, and "R12G..." ends one short
        // of it: both are refused.
        if (!scan.ok || scan.overflow || scan.end != pos + kFieldWidth) return -1;
        if (scan.value < 0 || scan.value > 255) return -1;
        parts[k] = static_cast<unsigned char>(scan.value);
        pos += kFieldWidth;
    }
    if (pos != view.size()) return -1;
    colour.Set(parts[0], parts[1], parts[2]);
    return 0;
}

wxString FormatColour(const wxColour& colour) {
    if (!colour.IsOk()) return wxString();
    return wxString::Format("R%03iG%03iB%03i", int(colour.Red()), int(colour.Green()), int(colour.Blue()));
}

}  // namespace dorvane
