/*
 * Exercises the text converters through their pointer-advancing Convert call. ConvertOnce feeds
 * one input and checks that the consumed and written counts match how far the source and
 * destination pointers moved, and that no byte lands past the room given. CheckCases compares
 * status, bytes consumed, output and the invalid count against a table, so each row describes one
 * input under one set of flags. The decoders for UTF-8, UTF-16, UTF-32 and the system code page
 * are covered, then the encoders. Cross-cutting rules follow: refused flag sets, a full output
 * buffer, input arriving a byte at a time, round trips, length measurement, flushing, the
 * factories and one converter shared by threads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exchange/TextConv.h"
#include "tests/exchange/ByteStrings.h"

using namespace dorvane;
using dorvane::test::Bytes;
using dorvane::test::Hex;
using dorvane::test::Utf16Bytes;

namespace {

// Everything one Convert call reports: its status, the input bytes it used, the bytes it wrote,
// and the three counters it filled in.
struct Outcome {
    int status;
    std::size_t consumed;
    std::string output;
    // Counters Convert fills for invalid input, characters the target lacks, and bestFit
    // substitutions; Outcome{} starts each at zero, so a converter that never touches one leaves
    // it at zero.
    std::size_t invalid, unrepresentable, bestFit;
};

// One advancing Convert with all three counters, checking that the lengths
// move exactly with the pointers.
Outcome ConvertOnce(const wxTextConv& conv, const std::string& input, int flags, std::size_t room = 256) {
    // Eight guard bytes of 0xAA sit past the room handed to Convert; if any of them changes, the
    // converter wrote beyond dstLen.
    std::string buffer(room + 8, '\xAA');
    const char* src = input.data();
    std::size_t srcLen = input.size();
    char* dst = buffer.data();
    std::size_t dstLen = room;
    Outcome o{};
    // Convert advances src and dst and shrinks srcLen and dstLen; the counters are passed by
    // address so the call fills them directly in the Outcome.
    o.status = conv.Convert(&src, &srcLen, &dst, &dstLen, flags, &o.invalid, &o.unrepresentable, &o.bestFit);
    // Consumption is read from the pointer, and the next check ties it to the length, e.g. a
    // 3-byte input with the pointer moved by 1 must leave srcLen at 2.
    o.consumed = static_cast<std::size_t>(src - input.data());
    EXPECT_EQ(o.consumed + srcLen, input.size());
    const std::size_t written = static_cast<std::size_t>(dst - buffer.data());
    // The same rule on the output side: bytes written plus the room left must equal the room
    // given.
    EXPECT_EQ(written + dstLen, room);
    EXPECT_EQ(buffer.substr(room), std::string(8, '\xAA')) << "wrote past the room it was given";
    // Only the bytes between the buffer start and the advanced dst count as output; the guard and
    // unused room are dropped.
    o.output = buffer.substr(0, written);
    return o;
}

// One table row: a name for the failure trace, the input bytes and flags, then the expected
// status, bytes consumed, output bytes and invalid count. The unrepresentable and bestFit counters
// are not compared through this table.
struct ConvCase {
    const char* name;
    std::string input;
    int flags;
    int status;
    std::size_t consumed;
    std::string output;
    std::size_t invalid;
};

// Every row runs with ConvertOnce's default 256 bytes of room, and output is compared as hex so a
// mismatch prints readable bytes.
void CheckCases(const wxTextConv& conv, const std::vector<ConvCase>& cases) {
    for (const ConvCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = ConvertOnce(conv, c.input, c.flags);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.consumed, c.consumed);
        EXPECT_EQ(Hex(o.output), Hex(c.output));
        EXPECT_EQ(o.invalid, c.invalid);
    }
}

// The replacement character as the two little-endian bytes the decoders write, since their output
// is UTF-16LE.
const std::string kReplacementLE = Bytes({0xFD, 0xFF});

}  // namespace

// Flag sets 3 and 12 pair the replace and skip choices for the same kind of bad input (1 with 2, 4
// with 8); 64 and above, and -1, set bits outside the accepted ones. Each must give
// wxTEXTCONV_ERR_FLAGS with nothing consumed or written, from decoders and the encoder alike.
TEST(TextConvFlags, ContradictoryOrUnknownFlagsAreRefusedAndNothingMoves) {
    const wxTextConv* converters[] = {TextInConvUtf8, TextInConvAnsi, TextOutConvUtf16BE};
    for (int flags : {3, 12, 15, 64, 65, 128, 1 << 30, -1}) {
        for (const wxTextConv* conv : converters) {
            SCOPED_TRACE(flags);
            const Outcome o = ConvertOnce(*conv, "AB", flags);
            EXPECT_EQ(o.status, wxTEXTCONV_ERR_FLAGS);
            EXPECT_EQ(o.consumed, 0u);
            EXPECT_EQ(o.output, "");
            // The count starts at 99 so the check can see that a refused measurement still writes
            // zero into it.
            std::size_t length = 99;
            EXPECT_EQ(conv->GetConvertedLength("AB", 2, &length, flags), wxTEXTCONV_ERR_FLAGS);
            EXPECT_EQ(length, 0u) << "a refused measurement still sets the count";
        }
    }
    // Every single flag and each allowed pairing is accepted.
    for (int flags : {0, 1, 2, 4, 8, 16, 32, 5, 6, 9, 10, 53}) {
        SCOPED_TRACE(flags);
        // 53 combines 1, 4, 16 and 32; every set listed picks at most one of 1 or 2 and at most
        // one of 4 or 8.
        EXPECT_EQ(ConvertOnce(*TextInConvUtf8, "AB", flags).status, wxTEXTCONV_OK);
    }
}

// Statuses here are the raw values: 0 for success, -2 where flag 0 refuses bad input, -4 where
// input ends inside a character. A refused or cut-off sequence is not consumed, so consumed stops
// after the last whole character before it, as in "refused after good text", which consumes 1.
// With 1, bad bytes become replacements; with 2 they vanish but still count as invalid.
TEST(TextDecoderUTF8, StatusesConsumptionAndReplacement) {
    // A lead byte whose continuation is wrong is replaced as one unit and the byte that broke it
    // is decoded afresh, so C3 41 gives one replacement and then A. Bytes that cannot start a
    // character, as in the F8, FE and FF rows, each count alone, so the five-byte F8 run counts 5.
    // Even with 32 set, a lone C3 still returns -4 and consumes nothing.
    CheckCases(*TextInConvUtf8, {
        {"ascii", "Az", 0, 0, 2, Bytes({0x41, 0, 0x7A, 0}), 0},
        {"two bytes", Bytes({0xC3, 0xA9}), 0, 0, 2, Bytes({0xE9, 0}), 0},
        {"three bytes", Bytes({0xE2, 0x82, 0xAC}), 0, 0, 3, Bytes({0xAC, 0x20}), 0},
        {"U+10000 becomes a pair", Bytes({0xF0, 0x90, 0x80, 0x80}), 0, 0, 4, Bytes({0x00, 0xD8, 0x00, 0xDC}), 0},
        {"U+10FFFF becomes a pair", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0, 0, 4, Bytes({0xFF, 0xDB, 0xFF, 0xDF}), 0},
        {"cut off", Bytes({0xC3}), 0, -4, 0, "", 0},
        {"cut off, final", Bytes({0xC3}), 32, -4, 0, "", 0},
        {"cut off, replacing", Bytes({0xC3}), 5, -4, 0, "", 0},
        {"cut off four-byte after text", Bytes({0x41, 0xF0, 0x9F, 0x98}), 1, -4, 1, Bytes({0x41, 0}), 0},
        {"broken pair replaced", Bytes({0xC3, 0x41}), 1, 0, 2, kReplacementLE + Bytes({0x41, 0}), 1},
        {"broken pair skipped", Bytes({0xC3, 0x41}), 2, 0, 2, Bytes({0x41, 0}), 1},
        {"broken pair refused", Bytes({0xC3, 0x41}), 0, -2, 0, "", 0},
        {"refused after good text", Bytes({0x41, 0xC3, 0x41}), 0, -2, 1, Bytes({0x41, 0}), 0},
        {"broken three-byte keeps the byte after", Bytes({0xE2, 0x82, 0x41}), 1, 0, 3, kReplacementLE + Bytes({0x41, 0}), 1},
        {"stray continuation", Bytes({0x80, 0x41}), 1, 0, 2, kReplacementLE + Bytes({0x41, 0}), 1},
        {"stray continuation refused", Bytes({0xBF}), 0, -2, 0, "", 0},
        {"overlong two", Bytes({0xC0, 0x80}), 1, 0, 2, kReplacementLE, 1},
        {"overlong two, C1", Bytes({0xC1, 0xBF}), 1, 0, 2, kReplacementLE, 1},
        {"overlong three", Bytes({0xE0, 0x80, 0xAF}), 1, 0, 3, kReplacementLE, 1},
        {"overlong four", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), 1, 0, 4, kReplacementLE, 1},
        {"overlong refused", Bytes({0xC0, 0x80}), 0, -2, 0, "", 0},
        {"surrogate high", Bytes({0xED, 0xA0, 0x80}), 1, 0, 3, kReplacementLE, 1},
        {"surrogate low", Bytes({0xED, 0xBF, 0xBF}), 1, 0, 3, kReplacementLE, 1},
        {"surrogate refused", Bytes({0xED, 0xA0, 0x80}), 0, -2, 0, "", 0},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), 1, 0, 4, kReplacementLE, 1},
        {"above U+10FFFF skipped", Bytes({0xF7, 0xBF, 0xBF, 0xBF}), 2, 0, 4, "", 1},
        {"F8 lead", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 2, 0, 5, "", 5},
        {"F8 alone", Bytes({0xF8}), 1, 0, 1, kReplacementLE, 1},
        {"FE and FF", Bytes({0xFE, 0xFF}), 1, 0, 2, kReplacementLE + kReplacementLE, 2},
        {"U+0000 and U+0004 are characters", Bytes({0x00, 0x04}), 0, 0, 2, Bytes({0, 0, 4, 0}), 0},
        {"empty", "", 0, 0, 0, "", 0},
        {"empty, final", "", 32, 0, 0, "", 0},
    });
}

// A high surrogate with no low one after it is bad by itself, so the unit that follows is still
// decoded: D800 then A gives a replacement and A. A high surrogate or an odd byte at the end waits
// with -4 and stays unconsumed, even under 33, which includes 32.
TEST(TextDecoderUTF16, SurrogatesAndByteOrder) {
    // Input and output are both little-endian, so good units, pairs included, pass through byte
    // for byte.
    CheckCases(*TextInConvUtf16LE, {
        {"letters", Bytes({0x41, 0, 0xE9, 0}), 0, 0, 4, Bytes({0x41, 0, 0xE9, 0}), 0},
        {"pair", Bytes({0x3D, 0xD8, 0x00, 0xDE}), 0, 0, 4, Bytes({0x3D, 0xD8, 0x00, 0xDE}), 0},
        {"lone high before a letter", Bytes({0x00, 0xD8, 0x41, 0x00}), 1, 0, 4, kReplacementLE + Bytes({0x41, 0}), 1},
        {"lone high refused", Bytes({0x00, 0xD8, 0x41, 0x00}), 0, -2, 0, "", 0},
        {"lone low", Bytes({0x00, 0xDC}), 1, 0, 2, kReplacementLE, 1},
        {"lone low refused", Bytes({0x00, 0xDC, 0x41, 0x00}), 0, -2, 0, "", 0},
        {"lone low skipped", Bytes({0x00, 0xDC, 0x41, 0x00}), 2, 0, 4, Bytes({0x41, 0}), 1},
        {"reversed pair", Bytes({0x00, 0xDC, 0x00, 0xD8, 0x41, 0x00}), 1, 0, 6, kReplacementLE + kReplacementLE + Bytes({0x41, 0}), 2},
        {"high at the end waits", Bytes({0x41, 0x00, 0x00, 0xD8}), 1, -4, 2, Bytes({0x41, 0}), 0},
        {"high at the end, final", Bytes({0x00, 0xD8}), 33, -4, 0, "", 0},
        {"odd byte", Bytes({0x41, 0x00, 0x42}), 0, -4, 2, Bytes({0x41, 0}), 0},
    });
    // Big-endian input comes out swapped into the same little-endian output, and the lone low with
    // flag 0 is refused as in the little-endian table.
    CheckCases(*TextInConvUtf16BE, {
        {"letter", Bytes({0x00, 0x41}), 0, 0, 2, Bytes({0x41, 0}), 0},
        {"pair", Bytes({0xD8, 0x3D, 0xDE, 0x00}), 0, 0, 4, Bytes({0x3D, 0xD8, 0x00, 0xDE}), 0},
        {"lone high", Bytes({0xD8, 0x00, 0x00, 0x41}), 1, 0, 4, kReplacementLE + Bytes({0x41, 0}), 1},
        {"lone low", Bytes({0xDC, 0x00}), 0, -2, 0, "", 0},
    });
}

// Values above U+10FFFF, values with the top bit set and surrogate values are all invalid; a value
// outside the BMP becomes a surrogate pair in the output. Fewer than four bytes return -4 with
// nothing consumed.
TEST(TextDecoderUTF32, RangeAndByteOrder) {
    CheckCases(*TextInConvUtf32LE, {
        {"letter", Bytes({0x41, 0, 0, 0}), 0, 0, 4, Bytes({0x41, 0}), 0},
        {"outside the BMP", Bytes({0x00, 0xF6, 0x01, 0x00}), 0, 0, 4, Bytes({0x3D, 0xD8, 0x00, 0xDE}), 0},
        {"U+10FFFF", Bytes({0xFF, 0xFF, 0x10, 0x00}), 0, 0, 4, Bytes({0xFF, 0xDB, 0xFF, 0xDF}), 0},
        {"U+110000", Bytes({0x00, 0x00, 0x11, 0x00}), 1, 0, 4, kReplacementLE, 1},
        {"U+110000 refused", Bytes({0x00, 0x00, 0x11, 0x00}), 0, -2, 0, "", 0},
        {"top bit", Bytes({0x41, 0x00, 0x00, 0x80}), 2, 0, 4, "", 1},
        {"surrogate", Bytes({0x00, 0xD8, 0x00, 0x00}), 1, 0, 4, kReplacementLE, 1},
        {"short", Bytes({0x41, 0x00, 0x00}), 0, -4, 0, "", 0},
    });
    // A big-endian surrogate value under flag 0 is refused, not replaced.
    CheckCases(*TextInConvUtf32BE, {
        {"letter", Bytes({0, 0, 0, 0x41}), 0, 0, 4, Bytes({0x41, 0}), 0},
        {"surrogate", Bytes({0, 0, 0xDF, 0xFF}), 0, -2, 0, "", 0},
    });
}

// The system code page decoder must treat exactly these five unassigned bytes as invalid input,
// each tried between two good letters.
TEST(TextDecoderWin32, SystemCodePageIsStrictWindows1252) {
    // The five bytes the code page leaves unassigned, each alone.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(undefined);
        const std::string input = Bytes({0x41, undefined, 0x42});
        // Under 0 the decoder stops after the leading A, so 1 byte is consumed and the bad byte
        // stays in the input.
        const Outcome refused = ConvertOnce(*TextInConvAnsi, input, 0);
        EXPECT_EQ(refused.status, wxTEXTCONV_ERR_INVALID);
        EXPECT_EQ(refused.consumed, 1u);
        // 5 sets both replace flags, yet only the invalid counter moves, because an unassigned
        // byte is bad input, not a missing character.
        const Outcome replaced = ConvertOnce(*TextInConvAnsi, input, 5);
        EXPECT_EQ(replaced.status, wxTEXTCONV_OK);
        EXPECT_EQ(Hex(replaced.output), Hex(Bytes({0x41, 0}) + kReplacementLE + Bytes({0x42, 0})));
        EXPECT_EQ(replaced.invalid, 1u);
        // With 2 the unassigned byte disappears and A and B join.
        const Outcome skipped = ConvertOnce(*TextInConvAnsi, input, 2);
        EXPECT_EQ(Hex(skipped.output), Hex(Bytes({0x41, 0, 0x42, 0})));
    }
    // The last row shows 32 with 1 gives the same single replacement as 1 alone, since a one-byte
    // character cannot be cut off.
    CheckCases(*TextInConvAnsi, {
        {"euro and the top of the C1 range", Bytes({0x80, 0x9F}), 0, 0, 2, Bytes({0xAC, 0x20, 0x78, 0x01}), 0},
        {"quotes and dashes", Bytes({0x93, 0x94, 0x96}), 0, 0, 3, Bytes({0x1C, 0x20, 0x1D, 0x20, 0x13, 0x20}), 0},
        {"Latin-1 half", Bytes({0xA0, 0xE9, 0xFF}), 0, 0, 3, Bytes({0xA0, 0, 0xE9, 0, 0xFF, 0}), 0},
        {"control bytes", Bytes({0x00, 0x04, 0x7F}), 0, 0, 3, Bytes({0, 0, 4, 0, 0x7F, 0}), 0},
        {"final changes nothing for one-byte characters", Bytes({0x81}), 32 | 1, 0, 1, kReplacementLE, 1},
    });
}

// Encode takes one code point. Surrogates and values above U+10FFFF must be ERR_INVALID under
// every flag set tried, replace and skip included, with nothing written.
TEST(TextEncoders, SurrogatesAndOutOfRangeAreRefusedWhateverTheFlags) {
    std::unique_ptr<wxTextEncoder> encoders[] = {
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf8)),
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf16LE)),
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf16BE)),
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf32LE)),
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf32BE)),
        std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingSystem)),
    };
    for (auto& encoder : encoders) {
        // Each of the six factory calls must return an encoder before any of it is used.
        ASSERT_NE(encoder, nullptr);
        for (std::uint32_t cp : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
            for (int flags : {0, 1, 2, 5, 10, 16, 32}) {
                char buffer[8] = {};
                char* dst = buffer;
                std::size_t room = sizeof buffer;
                // Both bools start true so the checks below prove Encode clears them on refusal.
                bool unrepresentable = true, bestFit = true;
                EXPECT_EQ(encoder->Encode(cp, &dst, &room, flags, &unrepresentable, &bestFit), wxTEXTCONV_ERR_INVALID)
                    << std::hex << cp;
                // dst and room unchanged means not even part of a character was written.
                EXPECT_EQ(dst, buffer);
                EXPECT_EQ(room, sizeof buffer);
                EXPECT_FALSE(unrepresentable);
                EXPECT_FALSE(bestFit);
            }
        }
    }
}

// The same UTF-16LE text, with characters needing 1, 2, 3 and 4 UTF-8 bytes, goes through each
// output converter with flag 0. The four-byte one is written as a surrogate pair in UTF-16 and as
// one unit in UTF-32.
TEST(TextEncoders, WriteEachFormFromUtf16) {
    const std::string text = Utf16Bytes(u"A\u00E9\u20AC\U0001F600");
    struct Case {
        const wxTextConv* conv;
        std::string expected;
    } cases[] = {
        {TextOutConvUtf8, Bytes({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})},
        {TextOutConvUtf16LE, Bytes({0x41, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE})},
        {TextOutConvUtf16BE, Bytes({0, 0x41, 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00})},
        {TextOutConvUtf32LE, Bytes({0x41, 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0})},
        {TextOutConvUtf32BE, Bytes({0, 0, 0, 0x41, 0, 0, 0, 0xE9, 0, 0, 0x20, 0xAC, 0, 0x01, 0xF6, 0x00})},
    };
    for (const Case& c : cases) {
        const Outcome o = ConvertOnce(*c.conv, text, 0);
        EXPECT_EQ(o.status, wxTEXTCONV_OK);
        EXPECT_EQ(Hex(o.output), Hex(c.expected));
    }
    // A lone surrogate in the UTF-16 input is invalid input, not an encoder fault.
    const std::string lone = Utf16Bytes(u"A") + Bytes({0x00, 0xD8}) + Utf16Bytes(u"B");
    // Under 0 the lone surrogate makes the whole call ERR_INVALID.
    EXPECT_EQ(ConvertOnce(*TextOutConvUtf8, lone, 0).status, wxTEXTCONV_ERR_INVALID);
    // With 1 the lone unit becomes U+FFFD written as UTF-8; with 2 it is dropped and A and B join.
    EXPECT_EQ(Hex(ConvertOnce(*TextOutConvUtf8, lone, 1).output), Hex(Bytes({0x41, 0xEF, 0xBF, 0xBD, 0x42})));
    EXPECT_EQ(Hex(ConvertOnce(*TextOutConvUtf8, lone, 2).output), Hex(Bytes({0x41, 0x42})));
}

TEST(TextEncoderWin32, MissingCharactersFollowTheFlags) {
    // The host is built from a source encoding and a target encoding; here UTF-16LE in and system
    // code page out. IsOk is checked first, since a host that failed to build refuses every call.
    const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    ASSERT_TRUE(toAnsi.IsOk());
    struct Case {
        const char* name;
        std::u16string text;
        int flags;
        int status;
        std::string output;
        std::size_t unrepresentable;
    } cases[] = {
        {"mapped", u"A\u00E9\u20AC\u0178?", 0, 0, Bytes({0x41, 0xE9, 0x80, 0x9F, 0x3F}), 0},
        {"missing refused", u"A\u0100", 0, -3, Bytes({0x41}), 0},
        {"missing replaced", u"A\u0100B", 4, 0, Bytes({0x41, 0x3F, 0x42}), 1},
        {"missing skipped", u"A\u0100B", 8, 0, Bytes({0x41, 0x42}), 1},
        {"no look-alike for A with macron", u"\u0100", 4 | 16, 0, Bytes({0x3F}), 1},
        {"C1 control is not a character", u"\u0081\u0080", 4, 0, Bytes({0x3F, 0x3F}), 2},
        {"outside the BMP is one character", u"\U0001F600", 4, 0, Bytes({0x3F}), 1},
        {"outside the BMP refused", u"\U0001F600", 0, -3, "", 0},
        {"invalid input takes the default character", u"\xD800" u"A", 1, 0, Bytes({0x3F, 0x41}), 0},
    };
    // A character the code page lacks returns -3 under 0, after what came before is written; 4
    // writes '?' and 8 drops it, both counting unrepresentable. 16 finds no look-alike for U+0100,
    // and bestFit stays 0 in every row. A pair outside the BMP counts as one missing character,
    // and a lone input surrogate under 1 gets the default character without moving
    // unrepresentable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = ConvertOnce(toAnsi, Utf16Bytes(c.text), c.flags);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(Hex(o.output), Hex(c.output));
        EXPECT_EQ(o.unrepresentable, c.unrepresentable);
        EXPECT_EQ(o.bestFit, 0u);
    }
    // Code page to itself: an unassigned byte becomes the default character.
    const Outcome self = ConvertOnce(*TextConvAnsiToAnsi, Bytes({0x41, 0x81, 0xE9}), 5);
    EXPECT_EQ(self.status, wxTEXTCONV_OK);
    EXPECT_EQ(Hex(self.output), Hex(Bytes({0x41, 0x3F, 0xE9})));
    EXPECT_EQ(self.invalid, 1u);
}

// Each row gives less room than the next character needs. The converter must return
// ERR_OUTPUT_FULL, writing none of that character and leaving its input unconsumed, even under 5.
// E.g. the euro sign needs three UTF-8 bytes, so with 2 of room nothing is consumed or written;
// with A first, A fits and consumed is 2.
TEST(TextConvOutputFull, NothingOfTheCharacterIsWrittenOrConsumed) {
    const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    struct Case {
        const char* name;
        const wxTextConv* conv;
        std::string input;
        std::size_t room;
        std::size_t consumed;
        std::string output;
    } cases[] = {
        {"UTF-8 three bytes in two", TextOutConvUtf8, Utf16Bytes(u"\u20AC"), 2, 0, ""},
        {"UTF-8 second character", TextOutConvUtf8, Utf16Bytes(u"A\u00E9"), 2, 2, "A"},
        {"UTF-8 four bytes in three", TextOutConvUtf8, Utf16Bytes(u"\U0001F600"), 3, 0, ""},
        {"UTF-16 pair in three", TextOutConvUtf16BE, Utf16Bytes(u"\U0001F600"), 3, 0, ""},
        {"UTF-16 unit in one", TextInConvUtf8, "AB", 3, 1, Bytes({0x41, 0})},
        {"UTF-32 in three", TextOutConvUtf32LE, Utf16Bytes(u"A"), 3, 0, ""},
        {"code page in none", &toAnsi, Utf16Bytes(u"A"), 0, 0, ""},
        {"replacement needs room too", TextInConvUtf8, Bytes({0x41, 0xC3, 0x42}), 2, 1, Bytes({0x41, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 5 is used so that replacing the bad C3 in the last row is allowed, showing a replacement
        // also waits for room.
        const Outcome o = ConvertOnce(*c.conv, c.input, 5, c.room);
        EXPECT_EQ(o.status, wxTEXTCONV_ERR_OUTPUT_FULL);
        EXPECT_EQ(o.consumed, c.consumed);
        EXPECT_EQ(Hex(o.output), Hex(c.output));
    }
}

namespace {

// Feeds the bytes one at a time, as a reader that cannot look ahead does:
// each byte is added to what is still unconsumed and the whole is offered
// again. Returns everything produced and what was left unconsumed.
std::pair<std::string, std::string> ConvertByteByByte(const wxTextConv& conv, const std::string& input, int flags) {
    std::string produced, pending;
    for (char byte : input) {
        pending += byte;
        // 64 bytes of room is more than one pending run can produce, so each call may only succeed
        // or ask for more input.
        const Outcome o = ConvertOnce(conv, pending, flags, 64);
        EXPECT_TRUE(o.status == wxTEXTCONV_OK || o.status == wxTEXTCONV_ERR_NEED_INPUT) << o.status;
        produced += o.output;
        // Dropping what was consumed keeps only the unfinished tail, which the next byte extends.
        pending.erase(0, o.consumed);
    }
    return {produced, pending};
}

}  // namespace

// For each form, feeding bytes one at a time must give the same output and the same unconsumed
// tail as one whole Convert under 5. An invalid sequence must be judged the same whether its bytes
// come together or apart; e.g. C3 followed by 41 can only be replaced once 41 arrives. Every input
// ends in an unfinished character or byte, so a tail is left.
TEST(TextConvNeedInput, OneByteAtATimeGivesTheSameAsTheWhole) {
    struct Case {
        const char* name;
        const wxTextConv* conv;
        std::string input;
    } cases[] = {
        {"UTF-8", TextInConvUtf8,
         std::string("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") + Bytes({0xC3, 0x41, 0xED, 0xA0, 0x80, 0xF0, 0x90, 0x41, 0x80, 0xE2, 0x82})},
        {"UTF-16LE", TextInConvUtf16LE, Utf16Bytes(u"A\u20AC\U0001F600") + Bytes({0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC, 0x3D, 0xD8})},
        {"UTF-16BE", TextInConvUtf16BE, Utf16Bytes(u"A\u20AC\U0001F600", true) + Bytes({0xDC, 0x00, 0xD8, 0x00})},
        {"UTF-32LE", TextInConvUtf32LE, Bytes({0x41, 0, 0, 0, 0, 0, 0x11, 0, 0x00, 0xF6, 0x01, 0x00, 0x42})},
        {"code page", TextInConvAnsi, Bytes({0x41, 0x80, 0x81, 0xE9})},
        {"UTF-16LE to UTF-8", TextOutConvUtf8, Utf16Bytes(u"A\U0001F600\u00E9") + Bytes({0x00, 0xDC, 0x41})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = ConvertOnce(*c.conv, c.input, 5);
        const auto [produced, left] = ConvertByteByByte(*c.conv, c.input, 5);
        EXPECT_EQ(Hex(produced), Hex(whole.output));
        EXPECT_EQ(Hex(left), Hex(c.input.substr(whole.consumed)));
        // A non-empty result rules out both runs agreeing only because neither produced anything.
        EXPECT_FALSE(produced.empty());
    }
}

TEST(TextConvRoundTrip, ValidTextSurvivesEveryForm) {
    std::u16string text = u"Plain, caf\u00E9, \u20AC, \u65E5\u672C, \U0001F600 \U0010FFFF";
    // The NUL is appended alone because a u"" literal given to += would stop at it.
    text += u'\0';
    text += u"\u0004\uFEFF\uFFFD";
    // The text holds U+0000, U+0004, U+FEFF, U+FFFD, U+10FFFF and pairs, all valid, so each
    // encode-decode pair must return the UTF-16LE bytes unchanged.
    const std::string units = Utf16Bytes(text);
    const std::pair<const wxTextConv*, const wxTextConv*> pairs[] = {
        {TextOutConvUtf8, TextInConvUtf8},       {TextOutConvUtf16LE, TextInConvUtf16LE},
        {TextOutConvUtf16BE, TextInConvUtf16BE}, {TextOutConvUtf32LE, TextInConvUtf32LE},
        {TextOutConvUtf32BE, TextInConvUtf32BE},
    };
    for (const auto& [out, in] : pairs) {
        // 1024 bytes of room fits the text in every form, UTF-32 included.
        const Outcome encoded = ConvertOnce(*out, units, 0, 1024);
        ASSERT_EQ(encoded.status, wxTEXTCONV_OK);
        const Outcome decoded = ConvertOnce(*in, encoded.output, 0, 1024);
        ASSERT_EQ(decoded.status, wxTEXTCONV_OK);
        EXPECT_EQ(Hex(decoded.output), Hex(units));
    }
}

// GetConvertedLength measures output bytes without writing them: 1000 three-byte characters give
// 2000 bytes of UTF-16, more than one pass through a scratch buffer. invalid starts at 7 to show
// the call overwrites it.
TEST(TextConvLength, CountsAcrossTheScratchBufferAndStopsAtErrors) {
    std::string euros;
    for (int i = 0; i < 1000; ++i) euros += "\xE2\x82\xAC";
    std::size_t length = 0, invalid = 7;
    EXPECT_EQ(TextInConvUtf8->GetConvertedLength(euros.data(), euros.size(), &length, 0, &invalid), wxTEXTCONV_OK);
    EXPECT_EQ(length, 2000u);
    EXPECT_EQ(invalid, 0u);

    const std::string bad(700, '\x80');
    // 700 stray continuation bytes under 1 each become one two-byte replacement: 1400 bytes and
    // 700 invalid.
    EXPECT_EQ(TextInConvUtf8->GetConvertedLength(bad.data(), bad.size(), &length, 1, &invalid), wxTEXTCONV_OK);
    EXPECT_EQ(length, 1400u);
    EXPECT_EQ(invalid, 700u);

    const char* src = "AB\xC3";
    std::size_t srcLen = 3;
    // The pointer form advances src like Convert: AB is measured as 4 bytes and the cut-off C3 is
    // left, so srcLen ends at 1.
    EXPECT_EQ(TextInConvUtf8->GetConvertedLength(&src, &srcLen, &length, 0), wxTEXTCONV_ERR_NEED_INPUT);
    EXPECT_EQ(srcLen, 1u);
    EXPECT_EQ(length, 4u);
    // Under 0 a bad byte stops the measurement with ERR_INVALID.
    EXPECT_EQ(TextInConvUtf8->GetConvertedLength("A\xFF", 2, &length, 0), wxTEXTCONV_ERR_INVALID);

    const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    const std::string missing = Utf16Bytes(u"a\u0100b");
    // The missing U+0100 under 0 makes the measurement fail.
    EXPECT_EQ(toAnsi.GetConvertedLength(missing.data(), missing.size(), &length, 0), wxTEXTCONV_ERR_UNREPRESENTABLE);
    std::size_t unrepresentable = 0;
    // With 8 the missing character is skipped, so only a and b are measured, 2 bytes; nullptr is
    // passed for the invalid counter it does not need.
    EXPECT_EQ(toAnsi.GetConvertedLength(missing.data(), missing.size(), &length, 8, nullptr, &unrepresentable), wxTEXTCONV_OK);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(unrepresentable, 1u);
}

// These converters keep nothing between calls: a final call on empty input writes nothing, Flush
// succeeds, and GetFlushLength reports 0.
TEST(TextConvFlush, WritesNothingAndSucceeds) {
    char buffer[4];
    // Starts at 9 so each GetFlushLength must visibly set it to 0.
    std::size_t length = 9;
    for (const wxTextConv* conv : {TextOutConvUtf8, TextInConvAnsi, TextOutConvUtf32BE}) {
        EXPECT_EQ(ConvertOnce(*conv, "", 32).status, wxTEXTCONV_OK);
        EXPECT_EQ(ConvertOnce(*conv, "", 32).output, "");
        EXPECT_EQ(conv->Flush(buffer, sizeof buffer), wxTEXTCONV_OK);
        EXPECT_EQ(conv->GetFlushLength(&length), wxTEXTCONV_OK);
        EXPECT_EQ(length, 0u);
    }
}

// kEncodingUnknown also yields a decoder and an encoder. Any other number, 1252 among them, yields
// null from both factories, and a host built on one is not ok and refuses Convert with nothing
// consumed.
TEST(TextConvFactories, OnlyTheSystemCodePageIsServed) {
    for (int encoding : {kEncodingUnknown, kEncodingSystem, kEncodingUtf8, kEncodingUtf16BE, kEncodingUtf16LE,
                         kEncodingUtf32BE, kEncodingUtf32LE}) {
        SCOPED_TRACE(encoding);
        std::unique_ptr<wxTextDecoder> decoder(CreateTextDecoder(encoding));
        std::unique_ptr<wxTextEncoder> encoder(CreateTextEncoder(encoding));
        EXPECT_NE(decoder, nullptr);
        EXPECT_NE(encoder, nullptr);
    }
    for (int encoding : {1, 42, 47, 1252, 65000, -2}) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(std::unique_ptr<wxTextDecoder>(CreateTextDecoder(encoding)), nullptr);
        EXPECT_EQ(std::unique_ptr<wxTextEncoder>(CreateTextEncoder(encoding)), nullptr);
        const wxTextConvHost conv(encoding, kEncodingUtf16LE);
        EXPECT_FALSE(conv.IsOk());
        const Outcome o = ConvertOnce(conv, "A", 5);
        EXPECT_EQ(o.status, wxTEXTCONV_ERR_INVALID);
        EXPECT_EQ(o.consumed, 0u);
    }
    std::unique_ptr<wxTextEncoder> ansi(CreateTextEncoder(kEncodingSystem));
    // The code page encoder's replacement is '?', and the UTF-8 one's is U+FFFD.
    EXPECT_EQ(ansi->GetReplacementChar(), std::uint32_t('?'));
    EXPECT_EQ(std::unique_ptr<wxTextEncoder>(CreateTextEncoder(kEncodingUtf8))->GetReplacementChar(), 0xFFFDu);
}

// Each process-wide converter maps the same euro sign between its source and target forms, checked
// by its name.
TEST(TextConvProcessWide, EachConvertsBetweenTheEncodingsItIsNamedFor) {
    struct Case {
        const char* name;
        const wxTextConv* conv;
        std::string input;
        std::string output;
    } cases[] = {
        {"AnsiToAnsi", TextConvAnsiToAnsi, Bytes({0x80}), Bytes({0x80})},
        {"InAnsi", TextInConvAnsi, Bytes({0x80}), Bytes({0xAC, 0x20})},
        {"InUtf8", TextInConvUtf8, Bytes({0xE2, 0x82, 0xAC}), Bytes({0xAC, 0x20})},
        {"InUtf16BE", TextInConvUtf16BE, Bytes({0x20, 0xAC}), Bytes({0xAC, 0x20})},
        {"InUtf16LE", TextInConvUtf16LE, Bytes({0xAC, 0x20}), Bytes({0xAC, 0x20})},
        {"InUtf32BE", TextInConvUtf32BE, Bytes({0, 0, 0x20, 0xAC}), Bytes({0xAC, 0x20})},
        {"InUtf32LE", TextInConvUtf32LE, Bytes({0xAC, 0x20, 0, 0}), Bytes({0xAC, 0x20})},
        {"OutUtf8", TextOutConvUtf8, Bytes({0xAC, 0x20}), Bytes({0xE2, 0x82, 0xAC})},
        {"OutUtf16BE", TextOutConvUtf16BE, Bytes({0xAC, 0x20}), Bytes({0x20, 0xAC})},
        {"OutUtf16LE", TextOutConvUtf16LE, Bytes({0xAC, 0x20}), Bytes({0xAC, 0x20})},
        {"OutUtf32BE", TextOutConvUtf32BE, Bytes({0xAC, 0x20}), Bytes({0, 0, 0x20, 0xAC})},
        {"OutUtf32LE", TextOutConvUtf32LE, Bytes({0xAC, 0x20}), Bytes({0xAC, 0x20, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.conv, nullptr);
        const Outcome o = ConvertOnce(*c.conv, c.input, 5);
        EXPECT_EQ(o.status, wxTEXTCONV_OK);
        EXPECT_EQ(Hex(o.output), Hex(c.output));
    }
}

TEST(TextConvProcessWide, SharedByThreadsWithoutALock) {
    std::string input;
    // The dangling C3 before z in each repeat makes every thread take the replacement path too.
    for (int i = 0; i < 2000; ++i) input += "a\xC3\xA9\xF0\x9F\x98\x80\xC3z";
    // The expected output comes from one single-threaded call with room for all of it.
    const Outcome expected = ConvertOnce(*TextInConvUtf8, input, 5, 64 * 1024);
    ASSERT_EQ(expected.status, wxTEXTCONV_OK);
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::string out(64 * 1024, '\0');
                const char* src = input.data();
                std::size_t srcLen = input.size();
                char* dst = out.data();
                std::size_t room = out.size();
                TextInConvUtf8->Convert(&src, &srcLen, &dst, &room, 5);
                // Cutting by the room left keeps exactly the bytes Convert wrote.
                out.resize(out.size() - room);
                // A thread stores its output on the first round and again whenever a round differs
                // from what it stored.
                if (round == 0 || out != results[t]) results[t] = out;
            }
        });
    for (auto& thread : threads) thread.join();
    for (const std::string& r : results) EXPECT_EQ(r, expected.output);
}
