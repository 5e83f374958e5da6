/*
 * Checks the conversion between wxString and UTF-16 in both directions. ToUtf16 encodes, FromUtf16
 * decodes from a string or from a pointer with a length, and AssignFromUtf16 decodes into an
 * existing wxString. Each table case runs under SCOPED_TRACE with its name, so a failure reports
 * the input that broke it. Ill-formed input on either side is expected to come out as U+FFFD
 * rather than fail, and a 0 unit inside the text must survive both ways.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/Utf16.h"

using namespace dorvane;

namespace {

// The wxString is built from data and size rather than from a C string, so a 0 among the points
// stays in the text. A supplementary point such as 0x1F600 sits in one wchar_t, which needs a
// wchar_t wider than 16 bits.
wxString FromCodePoints(std::initializer_list<wchar_t> points) {
    const std::wstring w(points);
    return wxString(w.data(), w.size());
}

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

}  // namespace

TEST(Utf16, RoundTripsWellFormedText) {
    struct Case {
        const char* name;
        wxString text;
        std::u16string utf16;
    };
    // Supplementary points become UTF-16 pairs. For 0x1F600: 0x1F600 - 0x10000 = 0xF600, the high
    // unit is 0xD800 + (0xF600 >> 10) = 0xD83D, and the low unit is 0xDC00 + (0xF600 & 0x3FF) =
    // 0xDE00, the units in the emoji case.
    const Case cases[] = {
        {"empty", wxString(), u""},
        {"ascii", "Haus", u"Haus"},
        {"bmp", FromCodePoints({0xE4, 0x3010, 0x20AC}), Units({0xE4, 0x3010, 0x20AC})},
        {"last bmp before surrogates", FromCodePoints({0xD7FF}), Units({0xD7FF})},
        {"first after surrogates", FromCodePoints({0xE000, 0xFFFF}), Units({0xE000, 0xFFFF})},
        {"first supplementary", FromCodePoints({0x10000}), Units({0xD800, 0xDC00})},
        {"emoji between letters", FromCodePoints({'a', 0x1F600, 'b'}), Units({'a', 0xD83D, 0xDE00, 'b'})},
        {"last code point", FromCodePoints({0x10FFFF}), Units({0xDBFF, 0xDFFF})},
        {"nul inside", FromCodePoints({'a', 0, 'b'}), Units({'a', 0, 'b'})},
        {"nul only", FromCodePoints({0}), Units({0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf16(c.text), c.utf16);
        const wxString back = FromUtf16(c.utf16);
        // Length is checked apart from equality, so the nul cases fail plainly if decoding stops
        // at a 0 unit.
        EXPECT_EQ(back.length(), c.text.length());
        EXPECT_TRUE(back == c.text);
    }
}

TEST(Utf16, LoneSurrogatesInTextBecomeReplacementCharacter) {
    struct Case {
        const char* name;
        wxString text;
        std::u16string utf16;
    };
    // 0x110000 lies past the last code point 0x10FFFF, so, like a lone surrogate, it has no UTF-16
    // form.
    const Case cases[] = {
        {"lone high", FromCodePoints({'x', 0xD800, 'y'}), Units({'x', 0xFFFD, 'y'})},
        {"lone low", FromCodePoints({0xDFFF}), Units({0xFFFD})},
        // A pair held as two code points is still two lone surrogates here.
        {"pair as two points", FromCodePoints({0xD83D, 0xDE00}), Units({0xFFFD, 0xFFFD})},
        {"beyond unicode", FromCodePoints({static_cast<wchar_t>(0x110000)}), Units({0xFFFD})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf16(c.text), c.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesInUtf16BecomeReplacementCharacter) {
    struct Case {
        const char* name;
        std::u16string utf16;
        wxString text;
    };
    // In the last case the first high unit is followed by another high unit, so only that first
    // one is unpaired; the second high unit and the low unit still decode to 0x1F600.
    const Case cases[] = {
        {"high at end", Units({'a', 0xD83D}), FromCodePoints({'a', 0xFFFD})},
        {"high before letter", Units({0xD83D, 'b'}), FromCodePoints({0xFFFD, 'b'})},
        {"low alone", Units({0xDE00, 'c'}), FromCodePoints({0xFFFD, 'c'})},
        {"low before high", Units({0xDE00, 0xD83D}), FromCodePoints({0xFFFD, 0xFFFD})},
        {"two highs then low", Units({0xD83D, 0xD83D, 0xDE00}), FromCodePoints({0xFFFD, 0x1F600})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString got = FromUtf16(c.utf16);
        EXPECT_EQ(got.length(), c.text.length());
        EXPECT_TRUE(got == c.text);
    }
}

TEST(Utf16, ReadsExactlyTheGivenLength) {
    const char16_t buffer[] = {'a', 0, 'b', 0xD83D, 0xDE00, 'z'};
    // A pair cut by the length is an unpaired high surrogate.
    EXPECT_TRUE(FromUtf16(buffer, 4) == FromCodePoints({'a', 0, 'b', 0xFFFD}));
    // With length 5 the pair is whole. Length 3 stops after 'b', and the 0 at index 1 counts as
    // text, not as an end.
    EXPECT_TRUE(FromUtf16(buffer, 5) == FromCodePoints({'a', 0, 'b', 0x1F600}));
    EXPECT_EQ(FromUtf16(buffer, 3).length(), 3u);
    // A null pointer is accepted when the length is 0.
    EXPECT_TRUE(FromUtf16(nullptr, 0).empty());
    EXPECT_TRUE(FromUtf16(buffer, 0).empty());
}

// The in-place decode goes through a fixed buffer: texts longer than it, and
// a pair that straddles its end, must come out whole; a reused string must
// hold only the new text.
TEST(Utf16, AssignReplacesTheTextAcrossBufferBoundaries) {
    struct Case {
        const char* name;
        std::size_t before;  // letters before the pair
    };
    const Case cases[] = {
        {"pair well inside", 10}, {"pair straddles first block end", 255},
        {"pair just after first block", 256}, {"pair straddles second block end", 511},
        {"long text", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With before = 255 the high unit is at index 255 and the low unit at 256; with 511 they
        // sit at 511 and 512.
        std::u16string units(c.before, u'x');
        units += Units({0xD83D, 0xDE00, 'y'});
        std::wstring expected(c.before, L'x');
        // The expected text has before + 2 characters, since the pair becomes one wchar_t.
        expected += {static_cast<wchar_t>(0x1F600), L'y'};
        // Starting from non-empty text shows that the assign replaces the content rather than
        // appending to it.
        wxString out = FromCodePoints({'o', 'l', 'd', ' ', 't', 'e', 'x', 't', ' ', 'l', 'o', 'n', 'g', 'e', 'r'});
        AssignFromUtf16(out, units.data(), units.size());
        EXPECT_EQ(out.length(), expected.size());
        EXPECT_TRUE(out == wxString(expected.data(), expected.size()));
        // Reused for a shorter text, nothing of the longer one stays.
        AssignFromUtf16(out, u"ab", 2);
        EXPECT_TRUE(out == "ab");
        // A null pointer with length 0 empties the string.
        AssignFromUtf16(out, nullptr, 0);
        EXPECT_TRUE(out.empty());
    }
}
