#include <gtest/gtest.h>

#include "exchange/ShownText.h"

namespace dorvane {
namespace {

const wxString kEllipsis(wxUniChar(0x2026));

TEST(ShownText, LongLinesAndManyLinesAreCutAndMarked) {
    const wxString full(wxUniChar('x'), kShownLineLength);
    const wxString longer = full + "yz";
    const struct {
        wxString text;
        std::size_t maxLines;
        wxString shown;
    } cases[] = {
        {"", 1, ""},
        {"short\nlines", 2, "short\nlines"},
        {full, 1, full},  // exactly at the limit: unchanged
        {longer, 1, full + kEllipsis},
        {"a\n" + longer + "\nb", 5, "a\n" + full + kEllipsis + "\nb"},
        {"a\nb\nc", 2, "a\nb\n" + kEllipsis},
        {"a\nb\n", 2, "a\nb\n" + kEllipsis},  // the empty line after the last break counts
        {longer + "\n" + longer, 1, full + kEllipsis + "\n" + kEllipsis},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClipForDisplay(c.text, c.maxLines), c.shown) << c.text.Left(20).utf8_string();
    }
    // Without a line limit, only long lines are cut.
    wxString many;
    for (int i = 0; i < 500; ++i) many += "line\n";
    EXPECT_EQ(ClipForDisplay(many), many);
}

}  // namespace
}  // namespace dorvane
