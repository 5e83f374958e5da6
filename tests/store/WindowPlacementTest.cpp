/*
 * Checks the text form of a window's geometry and the arithmetic that fits it to a screen.
 * ParseWindowPlacement reads "x,y,width,height,maximised" and FormatWindowPlacement writes it.
 * FitToDisplay, WidthToShowContent and CentredOn clamp positions and sizes to a 1024 by 768
 * display. The cases run up to INT_MIN and INT_MAX, where plain sums would overflow.
 */
#include <gtest/gtest.h>

#include <climits>

#include "store/WindowPlacement.h"

using namespace dorvane;

namespace {

// Turns the text into a std::string so SCOPED_TRACE can print it.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// Compares field by field, so a failure names the field that differs.
void ExpectPlacement(const WindowPlacement& actual, const WindowPlacement& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.maximised, expected.maximised);
}

}  // namespace

// A number may have leading spaces, a sign, an 0x prefix for hexadecimal or a leading 0 for octal,
// so "0x10,010" gives 16 and 8. A space before a comma, a value outside int or fewer than five
// numbers all fail. Any nonzero fifth number, -1 included, means maximised.
TEST(WindowPlacement, ReadsFiveNumbersOrNothing) {
    const struct {
        wxString text;
        bool ok;
        WindowPlacement placement;
    } cases[] = {
        {"100,50,800,600,0", true, {100, 50, 800, 600, false}},
        {"900,700,800,600,1", true, {900, 700, 800, 600, true}},
        {"-50,-20,800,600,0", true, {-50, -20, 800, 600, false}},
        {"1,2,3,4,-1", true, {1, 2, 3, 4, true}},
        {" 1, 2, 3, 4, 0 and more", true, {1, 2, 3, 4, false}},
        {"0x10,010,+3,4,0", true, {16, 8, 3, 4, false}},
        {"-2147483648,-2147483648,2147483647,2147483647,1", true, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, true}},
        {"100,50,800,600", false, {}},
        {"", false, {}},
        {"100,50,800,600,x", false, {}},
        {"100;50;800;600;0", false, {}},
        {"100 ,50,800,600,0", false, {}},
        {"100,50,2147483648,600,0", false, {}},
        {"100,50,99999999999,600,0", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + Utf8(c.text) + "\"");
        // Sevens in every field make a failed parse visible, since a failure must leave each field
        // as it was.
        const WindowPlacement untouched{7, 7, 7, 7, true};
        WindowPlacement placement = untouched;
        ASSERT_EQ(ParseWindowPlacement(c.text, placement), c.ok);
        ExpectPlacement(placement, c.ok ? c.placement : untouched);
    }
}

TEST(WindowPlacement, WritesWhatItReads) {
    const WindowPlacement placements[] = {
        {100, 50, 800, 600, false}, {-3, -4, 5, 6, true}, {INT_MIN, INT_MAX, 0, INT_MIN, false}};
    for (const WindowPlacement& p : placements) {
        const wxString text = FormatWindowPlacement(p);
        SCOPED_TRACE(Utf8(text));
        WindowPlacement back;
        ASSERT_TRUE(ParseWindowPlacement(text, back));
        ExpectPlacement(back, p);
    }
    // The fifth field is written as 1 for a maximised window.
    EXPECT_EQ(FormatWindowPlacement({100, 50, 800, 600, true}), "100,50,800,600,1");
}

// The position is capped at the display size minus the stored size and floored at 0, and the size
// is then clamped between the current size and the display. For example, 900 + 800 passes 1024, so
// x becomes 1024 - 800 = 224, and y becomes 768 - 600 = 168.
TEST(WindowPlacement, FitsTheStoredGeometryToTheDisplay) {
    struct Case {
        const char* name;
        WindowPlacement stored;
        int currentWidth, currentHeight;
        WindowPlacement placed;
    } const cases[] = {
        {"as stored", {100, 50, 800, 600, false}, 200, 100, {100, 50, 800, 600, false}},
        {"pulled back by its size", {900, 700, 800, 600, true}, 200, 100, {224, 168, 800, 600, true}},
        {"not left of or above the display", {-50, -20, 800, 600, false}, 200, 100, {0, 0, 800, 600, false}},
        {"no larger than the display", {10, 10, 5000, 5000, false}, 200, 100, {0, 0, 1024, 768, false}},
        {"no smaller than it is now", {10, 10, 100, 100, false}, 400, 300, {10, 10, 400, 300, false}},
        {"larger now, past the edge", {900, 700, 100, 50, false}, 400, 300, {900, 700, 400, 300, false}},
        {"huge position", {INT_MAX, INT_MAX, 800, 600, false}, 200, 100, {224, 168, 800, 600, false}},
        {"lowest position", {INT_MIN, INT_MIN, 800, 600, false}, 200, 100, {0, 0, 800, 600, false}},
        {"huge size", {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true}, 200, 100, {0, 0, 1024, 768, true}},
        {"lowest width", {100, 50, INT_MIN, 600, false}, 400, 300, {100, 50, 400, 600, false}},
        {"lowest size, huge position", {INT_MAX, INT_MAX, INT_MIN, INT_MIN, false}, 400, 300,
         {1024, 768, 400, 300, false}},
        {"lowest everything", {INT_MIN, INT_MIN, INT_MIN, INT_MIN, false}, 400, 300, {0, 0, 400, 300, false}},
    };
    // In "larger now, past the edge" the stored 100 by 50 gives limits of 924 and 718. So 900,700
    // stays, even though the grown 400 by 300 window reaches past the edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPlacement(FitToDisplay(c.stored, 1024, 768, c.currentWidth, c.currentHeight), c.placed);
    }
}

// The expected width is the window width plus the hidden part (content minus shown), capped at the
// display but never below the window: 400 + (430 - 230) = 600.
TEST(WindowPlacement, WidensByWhatIsMissingUpToTheDisplay) {
    struct Case {
        const char* name;
        int window, shown, content, display, expected;
    } const cases[] = {
        {"everything shown", 400, 230, 200, 1024, 400},
        {"exactly shown", 400, 230, 230, 1024, 400},
        {"wider by the missing part", 400, 230, 430, 1024, 600},
        {"no wider than the display", 400, 230, 2000, 1024, 1024},
        {"already wider than the display", 1200, 230, 2000, 1024, 1200},
        {"no overflow", INT_MAX, 0, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidthToShowContent(c.window, c.shown, c.content, c.display), c.expected);
    }
}

// Each expected x is on.x + (on.width - width) / 2, divided toward zero and then kept inside the
// display: 100 + (601 - 200) / 2 = 300, and 300 + (100 - 301) / 2 = 200.
TEST(WindowPlacement, CentresOnAWindowWithinTheDisplay) {
    // The display starts at y 24, so the lowest allowed y is 24. The highest y for a window 100
    // high is 24 + 744 - 100 = 668.
    const WindowPlacement display{0, 24, 1024, 744, false};
    struct Case {
        const char* name;
        WindowPlacement on;
        int width, height;
        int x, y;
    } const cases[] = {
        {"centred", {100, 100, 600, 400, false}, 200, 100, 300, 250},
        {"halved toward 0 on an odd difference", {100, 100, 601, 401, false}, 200, 100, 300, 250},
        {"larger than the window it centres on", {300, 300, 100, 100, false}, 301, 201, 200, 250},
        {"pulled back from the right and bottom", {900, 700, 300, 200, false}, 200, 100, 824, 668},
        {"not left of or above the display", {-200, -100, 100, 100, false}, 200, 100, 0, 24},
        {"larger than the display keeps to its left and top", {0, 0, 1024, 768, false}, 2000, 1000, 0, 24},
        {"no overflow", {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false}, 200, 100, 824, 668},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPlacement(CentredOn(c.on, c.width, c.height, display), {c.x, c.y, c.width, c.height, false});
    }
}
