/*
 * Checks that colours are read from and written as fixed text: "R", "G" and "B", each followed by
 * exactly three digits, with each component from 0 to 255.
 */
#include "support/GuiTest.h"

#include "store/ui/ColourText.h"

using namespace dorvane;

// ParseColour returns 0 on success and -1 otherwise. A wrong-case letter, a missing or extra
// digit, a sign, a surrounding space or a value above 255 all fail. The preset 9,9,9 shows that a
// failure leaves the colour alone.
TEST(ColourText, ParsesOnlyTheExactForm) {
    const struct {
        wxString text;
        int result;
        unsigned char red, green, blue;
    } cases[] = {
        {"R000G128B255", 0, 0, 128, 255},
        {"R001G002B003", 0, 1, 2, 3},
        {"R255G255B255", 0, 255, 255, 255},
        {"R00G128B255", -1, 0, 0, 0},
        {"R0000G128B255", -1, 0, 0, 0},
        {"R256G000B000", -1, 0, 0, 0},
        {"R000G000B256", -1, 0, 0, 0},
        {"r000G000B000", -1, 0, 0, 0},
        {"R000g000B000", -1, 0, 0, 0},
        {"R000G000B000 ", -1, 0, 0, 0},
        {" R000G000B000", -1, 0, 0, 0},
        {"R000G000B000x", -1, 0, 0, 0},
        {"R000B000G000", -1, 0, 0, 0},
        {"R000G000", -1, 0, 0, 0},
        {"R0x1G000B000", -1, 0, 0, 0},
        {"R-01G000B000", -1, 0, 0, 0},
        {"R1.0G000B000", -1, 0, 0, 0},
        {"", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + std::string(c.text.utf8_str().data()) + "\"");
        wxColour colour(9, 9, 9);
        EXPECT_EQ(ParseColour(c.text, colour), c.result);
        const wxColour expected = c.result == 0 ? wxColour(c.red, c.green, c.blue) : wxColour(9, 9, 9);
        EXPECT_EQ(colour, expected);
    }
}

TEST(ColourText, FormatsThreeDigitsPerComponentAndReadsBack) {
    const struct {
        wxColour colour;
        wxString text;
    } cases[] = {
        {wxColour(1, 2, 3), "R001G002B003"},
        {wxColour(0, 0, 255), "R000G000B255"},
        {wxColour(0, 128, 0), "R000G128B000"},
        {wxColour(255, 255, 255), "R255G255B255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatColour(c.colour), c.text);
        wxColour back;
        ASSERT_EQ(ParseColour(FormatColour(c.colour), back), 0);
        EXPECT_EQ(back, c.colour);
    }
    // A default-constructed wxColour, which is not valid, formats as empty text.
    EXPECT_EQ(FormatColour(wxColour()), "");
}
