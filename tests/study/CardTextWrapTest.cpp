#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "study/CardTextWrap.h"
#include "support/ReferenceWrap.h"

namespace dorvane {
namespace {

// Widths by character: "i" 4, "m" 14, blank 5, tab 20, a character outside
// the basic plane 18 and a line taller than the others, anything else 10.
int CharWidth(wchar_t c) {
    switch (c) {
        case L'i': return 4;
        case L'm': return 14;
        case L' ': return 5;
        case L'\t': return 20;
        default: return c > 0xFFFF ? 18 : 10;
    }
}

// A measure with a fixed extra per text (like a font's side bearings) and a
// tightening of "AV": still never narrower for a longer text. The guess is
// the plain sum of the characters, or a deliberately wrong or missing one.
class TableMeasure : public TextMeasure {
public:
    enum class Guess { Sum, Scaled, Noisy, None };
    explicit TableMeasure(int bearing = 0, Guess guess = Guess::Sum) : mBearing(bearing), mGuess(guess) {}

    TextExtent Measure(const wxString& text) override {
        ++calls;
        measuredChars += text.length();
        TextExtent extent;
        if (text.empty()) return extent;
        extent.Width = mBearing;
        extent.Height = 10;
        wchar_t previous = 0;
        for (wxUniChar ch : text) {
            const wchar_t c = static_cast<wchar_t>(ch.GetValue());
            extent.Width += CharWidth(c);
            if (previous == L'A' && c == L'V') extent.Width -= 3;
            if (c > 0xFFFF) extent.Height = 14;
            previous = c;
        }
        return extent;
    }

    void EstimatePrefixWidths(const wxString& text, std::vector<int>& widths) override {
        widths.clear();
        if (mGuess == Guess::None) return;
        std::mt19937 noise(static_cast<std::uint32_t>(text.length()));
        int sum = 0;
        for (wxUniChar ch : text) {
            sum += CharWidth(static_cast<wchar_t>(ch.GetValue()));
            int guess = sum;
            if (mGuess == Guess::Scaled) guess = sum * 7 / 10;
            if (mGuess == Guess::Noisy) guess = sum + static_cast<int>(noise() % 21) - 10;
            widths.push_back(guess);
        }
    }

    int calls = 0;
    std::size_t measuredChars = 0;

private:
    int mBearing;
    Guess mGuess;
};

std::vector<std::string> Lines(const WrappedText& wrapped) {
    std::vector<std::string> lines;
    for (const wxString& line : wrapped.Lines) lines.push_back(line.utf8_string());
    return lines;
}

WrappedText Wrap(TextMeasure& measure, int width, const wxString& text) {
    WrappedText wrapped;
    WrapCardText(measure, width, text, wrapped);
    return wrapped;
}

using Expected = std::vector<std::string>;

// The rules on small cases where the lines are easy to tell by hand: all
// characters are 10 wide, blanks 5.
TEST(CardTextWrap, BreaksAtWhiteSpaceAndCutsLongWords) {
    struct Case {
        const char* what;
        wxString text;
        int width;
        Expected lines;
    };
    const Case cases[] = {
        {"a text that fits is one line", "Hello world", 200, {"Hello world"}},
        {"only blanks paint nothing", "     ", 100, {}},
        {"an empty text paints nothing", "", 100, {}},
        {"a break after the last word that fits", "Hello world again", 120, {"Hello world", "again"}},
        {"a double line feed gives no empty line", "one\n\ntwo", 100, {"one", "two"}},
        // The longest prefix that fits is "abc"; the line takes one less.
        {"a long word is cut one short of what fits", "abcdefghjk", 35, {"ab", "cd", "ef", "gh", "jk"}},
        {"a long word after a short one keeps the short one alone", "xy abcdefghjk", 35,
         {"xy", "ab", "cd", "ef", "gh", "jk"}},
        {"at least one character when nothing fits", "abc", 5, {"a", "b", "c"}},
        {"blanks between words are dropped at a break", "aaa     bbb", 40, {"aaa", "bbb"}},
        {"a carriage return stays in the line", "ab\r\ncd", 100, {"ab\r", "cd"}},
        {"leading blanks of a line stay when it is cut at a break", "x\n  ab cd", 40, {"x", "  ab", "cd"}},
    };
    for (const Case& c : cases) {
        TableMeasure measure;
        EXPECT_EQ(Lines(Wrap(measure, c.width, c.text)), c.lines) << c.what;
    }
}

// A piece too wide only because of its white space becomes its trimmed self,
// not its first character followed by the rest.
TEST(CardTextWrap, PieceTooWideOnlyThroughBlanksIsTrimmedNotSplit) {
    struct Case {
        const char* what;
        wxString text;
        int width;
        Expected lines;
    };
    const Case cases[] = {
        {"blanks after a word before a line feed", "Hello     \nworld", 55, {"Hello", "world"}},
        {"blanks before a word after a line feed", "first\n      word", 50, {"first", "word"}},
        {"blanks on both sides", "x\n   mid   \ny", 30, {"x", "mid", "y"}},
    };
    for (const Case& c : cases) {
        TableMeasure measure;
        WrappedText reference;
        test::ReferenceWrapText(measure, c.width, c.text, reference);
        EXPECT_EQ(Lines(reference), c.lines) << c.what << " (plain loop)";
        EXPECT_EQ(Lines(Wrap(measure, c.width, c.text)), c.lines) << c.what;
    }
}

TEST(CardTextWrap, MeasuresEveryLineAndKeepsTheLastHeight) {
    TableMeasure measure;
    // "abc" and "de" are 10 high; the last line holds a wider, taller
    // character from outside the basic plane.
    const WrappedText wrapped = Wrap(measure, 30, L"abc de \U0001D11E");
    EXPECT_EQ(Lines(wrapped), (Expected{"abc", "de", "\xF0\x9D\x84\x9E"}));
    EXPECT_EQ(wrapped.LineWidths, (std::vector<int>{30, 20, 18}));
    EXPECT_EQ(wrapped.LineHeight, 14);

    const WrappedText empty = Wrap(measure, 30, "   ");
    EXPECT_TRUE(empty.LineWidths.empty());
    EXPECT_EQ(empty.LineHeight, 0);
}

TEST(CardTextWrap, PlacesLinesCentredAndTallBlocksFromTheTop) {
    WrappedText text;
    text.Lines = {"a", "b", "c"};
    text.LineWidths = {40, 100, 130};
    text.LineHeight = 20;
    struct Case {
        const char* what;
        int height;
        std::vector<int> ys;
    };
    const Case cases[] = {
        {"a short block is centred", 101, {30, 50, 70}},
        {"a block as tall as the area starts at the top", 60, {10, 30, 50}},
        {"a taller block starts at the top and runs past the bottom", 30, {10, 30, 50}},
    };
    for (const Case& c : cases) {
        const std::vector<LinePosition> positions = PlaceLines(text, 5, 10, 100, c.height);
        ASSERT_EQ(positions.size(), 3u) << c.what;
        // 40 is centred; 100 fills the area; 130 is wider and starts at the left.
        EXPECT_EQ(positions[0].X, 35) << c.what;
        EXPECT_EQ(positions[1].X, 5) << c.what;
        EXPECT_EQ(positions[2].X, 5) << c.what;
        EXPECT_EQ((std::vector<int>{positions[0].Y, positions[1].Y, positions[2].Y}), c.ys) << c.what;
    }
    EXPECT_TRUE(PlaceLines(WrappedText(), 0, 0, 10, 10).empty());
}

// The fast layout against the plain loop: every text at every width from 0
// to past the widest line, with exact, wrong and missing guesses, and a
// measure that is not a plain sum of its characters.
TEST(CardTextWrap, MatchesThePlainLoopOnEveryWidth) {
    const wxString texts[] = {
        "Hello world, this is the front of a card",
        "Supercalifragilisticexpialidocious",
        "a Pneumonoultramicroscopic b cd",
        "          ",
        "one\ntwo three\n\n\nfour",
        "first\n    indented words here\n  x",
        "trailing blanks    \nnext line   \n   ",
        "tabs\tbetween\t\twords",
        "runs       of         blanks",
        "mmm iii mmm iii AVAVAV AV",
        L"\U0001D11E\U0001D11E \U0001F600\U0001F600\U0001F600 clef \U0001D11E",
        L"ideographic\u3000space and\u00A0no-break",
        "line\r\nwith carriage returns\r\n",
        "x",
        "\n\n  \n",
    };
    const int bearings[] = {0, 3};
    const TableMeasure::Guess guesses[] = {TableMeasure::Guess::Sum, TableMeasure::Guess::Scaled,
                                           TableMeasure::Guess::Noisy, TableMeasure::Guess::None};
    for (const wxString& text : texts) {
        for (int bearing : bearings) {
            for (TableMeasure::Guess guess : guesses) {
                TableMeasure measure(bearing, guess);
                for (int width = 0; width <= 420; ++width) {
                    WrappedText expected;
                    test::ReferenceWrapText(measure, width, text, expected);
                    const WrappedText wrapped = Wrap(measure, width, text);
                    ASSERT_EQ(Lines(wrapped), Lines(expected))
                        << "text \"" << text.utf8_string() << "\" width " << width << " bearing " << bearing
                        << " guess " << static_cast<int>(guess);
                    ASSERT_EQ(wrapped.LineWidths, expected.LineWidths);
                    ASSERT_EQ(wrapped.LineHeight, expected.LineHeight);
                }
            }
        }
    }
}

// Random words of 3 to 12 letters, some blank runs and line feeds.
wxString RandomCardText(std::uint32_t seed, std::size_t length) {
    std::mt19937 random(seed);
    wxString text;
    while (text.length() < length) {
        const int letters = 3 + static_cast<int>(random() % 10);
        for (int i = 0; i < letters; ++i) text += static_cast<wchar_t>(L"aeimnorstuvAV"[random() % 13]);
        const unsigned gap = random() % 40;
        text += gap == 0 ? "\n" : gap == 1 ? "   " : " ";
    }
    return text.Left(length);
}

TEST(CardTextWrap, MatchesThePlainLoopOnLongRandomTextsInLinearWork) {
    std::vector<wxString> texts;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) texts.push_back(RandomCardText(seed, 3000));
    // One word as long as the text, alone and after a short one.
    texts.push_back(wxString('w', 3000));
    texts.push_back("a " + wxString('w', 3000));
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const wxString& text = texts[t];
        for (int width : {37, 120, 600}) {
            TableMeasure measure(2);
            WrappedText expected;
            test::ReferenceWrapText(measure, width, text, expected);
            measure.measuredChars = 0;
            const WrappedText wrapped = Wrap(measure, width, text);
            ASSERT_EQ(Lines(wrapped), Lines(expected)) << "text " << t << " width " << width;
            EXPECT_EQ(wrapped.LineWidths, expected.LineWidths);
            // With good guesses each line is measured about twice; the plain
            // loop measures the whole rest of the text for every line.
            EXPECT_LE(measure.measuredChars, 6 * text.length()) << "text " << t << " width " << width;
        }
    }
}

}  // namespace
}  // namespace dorvane
