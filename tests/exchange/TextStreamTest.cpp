/*
 * Tests the text streams layered over wx byte streams. EncodingFromBom reads a leading byte-order
 * mark and InputConverterFor turns its result into the decoder handed to wxTextInputStream, while
 * OutputConverterFor and WriteByteOrderMark set up wxTextOutputStream. ReadChars and ReadLines
 * both detect the mark first, then build the reader, then read to the end and check that it stays
 * ended. Two stub streams stand in for a pipe that trickles bytes and a disk that fills, so reads
 * split characters at every place and writes fail partway. The tests cover marks, each input
 * encoding, line ends, characters across read blocks, read and write errors, and that the stream's
 * own UTF encoders match the general converter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "exchange/TextStream.h"
#include "support/TempHome.h"
#include "tests/exchange/ByteStrings.h"

using namespace dorvane;
using dorvane::test::Bytes;
using dorvane::test::Hex;
using dorvane::test::Utf16Bytes;

namespace {

// Hands out its bytes at most `chunk` at a time and cannot seek, as a pipe
// would; optionally fails with a read error after `failAfter` bytes.
class TrickleInputStream : public wxInputStream {
public:
    // failAfter defaults to npos, so the stream fails only when a limit is given.
    TrickleInputStream(std::string data, std::size_t chunk, std::size_t failAfter = std::string::npos)
        : m_data(std::move(data)), m_chunk(chunk), m_failAfter(failAfter) {}

protected:
    // Returns at most chunk bytes a call, so buffered reads above it see short reads; once m_pos
    // reaches failAfter, each call reports a read error and returns nothing.
    size_t OnSysRead(void* buffer, size_t size) override {
        if (m_pos >= m_failAfter) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        // The smallest of four limits. m_failAfter - m_pos cannot wrap because the check above has
        // already returned when m_pos is at or past it, and with npos that term is never the
        // smallest.
        const std::size_t n = std::min({size, m_chunk, m_data.size() - m_pos, m_failAfter - m_pos});
        // With the data used up, zero bytes is reported as end of stream.
        if (n == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    std::string m_data;
    std::size_t m_chunk;
    std::size_t m_failAfter;
    // Read position; only OnSysRead moves it.
    std::size_t m_pos = 0;
};

// Accepts `capacity` bytes, then fails as a full disk does.
class FullDiskOutputStream : public wxOutputStream {
public:
    explicit FullDiskOutputStream(std::size_t capacity) : m_capacity(capacity) {}
    // Every accepted byte is appended here, so tests can see exactly what reached the disk.
    std::string written;

protected:
    // Takes as much as still fits and sets a write error on a short write; once capacity is
    // reached, every later write takes 0 bytes.
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const std::size_t n = std::min(size, m_capacity - written.size());
        written.append(static_cast<const char*>(buffer), n);
        if (n < size) m_lasterror = wxSTREAM_WRITE_ERROR;
        return n;
    }

private:
    std::size_t m_capacity;
};

// Everything a file's bytes read as, the converter chosen by its mark.
std::wstring ReadChars(wxInputStream& stream) {
    // EncodingFromBom must run before the reader is built: it consumes a whole mark so the decoder
    // starts at the first character.
    wxTextInputStream text(stream, "\t", InputConverterFor(EncodingFromBom(stream)));
    std::wstring out;
    // Only kEndOfText stops the loop, so NUL and U+0004 are collected as ordinary characters.
    for (wxChar c = text.NextChar(); c != kEndOfText; c = text.NextChar()) out += c;
    EXPECT_TRUE(text.Eof());
    // A second NextChar after the end must give kEndOfText again.
    EXPECT_EQ(text.NextChar(), kEndOfText) << "the end stays the end";
    return out;
}

std::wstring ReadChars(const std::string& bytes) {
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return ReadChars(stream);
}

std::vector<std::wstring> ReadLines(wxInputStream& stream) {
    // Same order as ReadChars: mark first, then a reader with the matching decoder.
    wxTextInputStream text(stream, "", InputConverterFor(EncodingFromBom(stream)));
    std::vector<std::wstring> lines;
    while (!text.Eof()) lines.push_back(text.ReadLine().ToStdWstring());
    // Once at the end, ReadLine gives an empty string.
    EXPECT_EQ(text.ReadLine(), "");
    return lines;
}

// Reads the bytes twice: with ReadLine returning strings, then with the overload that fills a
// wxString and returns bool.
std::vector<std::wstring> ReadLines(const std::string& bytes) {
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    const std::vector<std::wstring> lines = ReadLines(stream);
    // Reading into one reused text gives the same lines, then false.
    wxMemoryInputStream again(bytes.data(), bytes.size());
    wxTextInputStream text(again, "", InputConverterFor(EncodingFromBom(again)));
    std::vector<std::wstring> reused;
    // Starts non-empty so the check below shows the failing final call clears it.
    wxString line = "left over";
    while (text.ReadLine(line)) reused.push_back(line.ToStdWstring());
    EXPECT_EQ(line, "");
    EXPECT_EQ(reused, lines);
    return lines;
}

// The static counter gives every call its own file name.
std::string WriteFile(const std::string& bytes) {
    static int n = 0;
    const std::string path = test::MakeTempDir("text") + "/file" + std::to_string(++n) + ".txt";
    wxFFile file(path, "wb");
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
    return path;
}

// An empty file skips the Read call entirely.
std::string ReadFileBytes(const std::string& path) {
    wxFFile file(path, "rb");
    std::string bytes(static_cast<std::size_t>(file.Length()), '\0');
    if (!bytes.empty()) file.Read(bytes.data(), bytes.size());
    return bytes;
}

const std::string kUtf8Mark = Bytes({0xEF, 0xBB, 0xBF});
const std::string kUtf16LEMark = Bytes({0xFF, 0xFE});
const std::string kUtf16BEMark = Bytes({0xFE, 0xFF});

}  // namespace

// Only a complete mark is named and consumed; a partial one leaves every byte for the reader. Each
// case runs on memory, a real file and an unseekable pipe that gives one byte at a time, so
// unmatched bytes must come back even when the stream cannot seek. The UTF-32LE mark reads as
// UTF-16LE and consumes 2 bytes.
TEST(ByteOrderMark, NamesTheEncodingAndIsConsumedOnlyWhenWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        int encoding;
        std::size_t consumed;
    } cases[] = {
        {"UTF-8", Bytes({0xEF, 0xBB, 0xBF, 0x41}), kEncodingUtf8, 3},
        {"UTF-16LE", Bytes({0xFF, 0xFE, 0x41, 0x00}), kEncodingUtf16LE, 2},
        {"UTF-16BE", Bytes({0xFE, 0xFF, 0x00, 0x41}), kEncodingUtf16BE, 2},
        {"UTF-32LE mark reads as UTF-16LE", Bytes({0xFF, 0xFE, 0x00, 0x00}), kEncodingUtf16LE, 2},
        {"mark alone", Bytes({0xEF, 0xBB, 0xBF}), kEncodingUtf8, 3},
        {"none", "AB", kEncodingUnknown, 0},
        {"UTF-8 mark cut short", Bytes({0xEF, 0xBB, 0x41}), kEncodingUnknown, 0},
        {"UTF-8 mark cut by the end", Bytes({0xEF, 0xBB}), kEncodingUnknown, 0},
        {"one byte", Bytes({0xFF}), kEncodingUnknown, 0},
        {"empty", "", kEncodingUnknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rest = c.bytes.substr(c.consumed);
        auto check = [&](wxInputStream& stream) {
            EXPECT_EQ(EncodingFromBom(stream), c.encoding);
            // Reads up to 16 bytes after detection and keeps what LastRead reports, which must
            // equal the bytes after the mark.
            std::string after(16, '\0');
            stream.Read(after.data(), after.size());
            after.resize(stream.LastRead());
            EXPECT_EQ(Hex(after), Hex(rest));
        };
        wxMemoryInputStream memory(c.bytes.data(), c.bytes.size());
        check(memory);
        wxFileInputStream file(WriteFile(c.bytes));
        ASSERT_TRUE(file.IsOk());
        check(file);
        TrickleInputStream pipe(c.bytes, 1);
        check(pipe);
    }
    // An empty prefix matches, and checking it consumes nothing, so the position stays at 0.
    wxMemoryInputStream stream("AB", 2);
    EXPECT_TRUE(StreamStartsWith(stream, nullptr, 0));
    EXPECT_EQ(stream.TellI(), 0);
}

// Decoders come from the detected encoding; Unknown and UTF-32LE both fall back to the code page
// decoder. Writing the mark through OutputConverterFor(kEncodingSystem) must give the UTF-16LE
// mark, the same bytes as for kEncodingUtf16LE.
TEST(ByteOrderMark, ChoosesTheConverterAndIsWrittenByTheStreamsConverter) {
    EXPECT_EQ(InputConverterFor(kEncodingUtf8), TextInConvUtf8);
    EXPECT_EQ(InputConverterFor(kEncodingUtf16LE), TextInConvUtf16LE);
    EXPECT_EQ(InputConverterFor(kEncodingUtf16BE), TextInConvUtf16BE);
    EXPECT_EQ(InputConverterFor(kEncodingUnknown), TextInConvAnsi);
    EXPECT_EQ(InputConverterFor(kEncodingUtf32LE), TextInConvAnsi);
    const std::pair<int, std::string> marks[] = {
        {kEncodingUtf8, kUtf8Mark}, {kEncodingUtf16BE, kUtf16BEMark},
        {kEncodingUtf16LE, kUtf16LEMark}, {kEncodingSystem, kUtf16LEMark},
    };
    for (const auto& [encoding, mark] : marks) {
        wxMemoryOutputStream memory;
        {
            wxTextOutputStream out(memory, kLineEndNative, OutputConverterFor(encoding));
            WriteByteOrderMark(out);
        }
        std::string bytes(memory.GetLength(), '\0');
        memory.CopyTo(bytes.data(), bytes.size());
        EXPECT_EQ(Hex(bytes), Hex(mark)) << encoding;
    }
}

// With no mark, bytes decode as code page 1252, and a cut-short UTF-8 mark is code page text too.
// Each bad or cut-off sequence becomes one U+FFFD and reading goes on, including a character cut
// off by the end of the file; e.g. five cut E2 82 runs and a cut F0 9F before A give six
// replacements. The UTF-32LE mark reads as the UTF-16LE mark followed by a U+0000.
TEST(TextInputStream, ReadsEachEncodingByItsMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring chars;
    } cases[] = {
        {"UTF-8", kUtf8Mark + "A\xC3\xA9\xE2\x82\xAC", L"A\u00E9\u20AC"},
        {"UTF-8 outside the BMP is one character", kUtf8Mark + "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"UTF-16LE", kUtf16LEMark + Utf16Bytes(u"A\u20AC\U0001F600"), L"A\u20AC\U0001F600"},
        {"UTF-16BE", kUtf16BEMark + Utf16Bytes(u"A\u20AC\U0001F600", true), L"A\u20AC\U0001F600"},
        {"no mark: code page 1252", Bytes({0x41, 0xE9, 0x80, 0x9F}), L"A\u00E9\u20AC\u0178"},
        {"undefined code page bytes, one replacement each", Bytes({0x41, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x42}),
         L"A\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDB"},
        {"cut UTF-8 mark is code page text", Bytes({0xEF, 0xBB, 0x41}), L"\u00EF\u00BBA"},
        {"UTF-32LE mark: U+0000 first", Bytes({0xFF, 0xFE, 0x00, 0x00, 0x41, 0x00}), std::wstring(L"\0A", 2)},
        {"invalid UTF-8 is replaced, reading goes on", kUtf8Mark + Bytes({0x41, 0xC3, 0x42, 0xFF, 0x43}), L"A\uFFFDB\uFFFDC"},
        {"lone surrogates in UTF-16", kUtf16LEMark + Bytes({0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC}), L"\uFFFDA\uFFFD"},
        {"runs of cut-off sequences do not end the text",
         kUtf8Mark + Bytes({0xE2, 0x82, 0xE2, 0x82, 0xE2, 0x82, 0xE2, 0x82, 0xE2, 0x82, 0xF0, 0x9F, 0x41}),
         L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDA"},
        {"character cut off by the end of a UTF-8 file", kUtf8Mark + Bytes({0x41, 0xE2, 0x82}), L"A\uFFFD"},
        {"odd byte at the end of a UTF-16 file", kUtf16LEMark + Bytes({0x41, 0x00, 0x42}), L"A\uFFFD"},
        {"high surrogate at the end of a UTF-16 file", kUtf16LEMark + Bytes({0x41, 0x00, 0x3D, 0xD8}), L"A\uFFFD"},
        {"empty file", "", L""},
        {"UTF-8 mark only", kUtf8Mark, L""},
        {"UTF-16LE mark only", kUtf16LEMark, L""},
        {"UTF-16BE mark only", kUtf16BEMark, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadChars(c.bytes), c.chars);
    }
}

TEST(TextInputStream, NulAndEndOfTransmissionAreCharacters) {
    const std::wstring chars[] = {
        std::wstring(L"A\0B", 3), std::wstring(L"A\x04" L"B", 3), std::wstring(L"AB\0", 3),
        std::wstring(L"AB\x04", 3), std::wstring(L"\0", 1), std::wstring(L"\x04", 1),
        std::wstring(L"\x04\n\0\n", 4),
    };
    for (const std::wstring& text : chars) {
        std::string utf8, latin;
        // Each character here is below 0x80, so one byte each serves both as UTF-8 and as code
        // page input.
        for (wchar_t c : text) utf8 += static_cast<char>(c);
        latin = utf8;
        std::u16string units(text.begin(), text.end());
        EXPECT_EQ(ReadChars(kUtf8Mark + utf8), text);
        EXPECT_EQ(ReadChars(kUtf16LEMark + Utf16Bytes(units)), text);
        EXPECT_EQ(ReadChars(kUtf16BEMark + Utf16Bytes(units, true)), text);
        EXPECT_EQ(ReadChars(latin), text);
    }
    // ReadLines keeps NUL and U+0004 inside a line; they never end one.
    EXPECT_EQ(ReadLines(kUtf8Mark + std::string("a\0b\nc\x04", 6)),
              (std::vector<std::wstring>{std::wstring(L"a\0b", 3), L"c\x04"}));
}

// CR LF is one line end, a lone CR or LF is one, and CR CR or LF CR is two. A final line end makes
// no empty last line, and a last line without one is still returned. Each case is read as
// UTF-16LE, UTF-16BE and UTF-8.
TEST(TextInputStream, LineEnds) {
    using Lines = std::vector<std::wstring>;
    struct Case {
        const char* name;
        std::u16string text;
        Lines lines;
    } cases[] = {
        {"CR LF, lone CR and LF", u"X\r\nY\rZ\n", {L"X", L"Y", L"Z"}},
        {"last line without a line end", u"A\nB", {L"A", L"B"}},
        {"file ending in CR", u"A\r", {L"A"}},
        {"CR CR is two line ends", u"A\r\rB", {L"A", L"", L"B"}},
        {"LF CR is two line ends", u"A\n\rB", {L"A", L"", L"B"}},
        {"empty lines", u"\n\n", {L"", L""}},
        {"empty file", u"", {}},
        {"last line ends outside the BMP", u"A\U0001F600", {L"A\U0001F600"}},
        {"line ends outside the BMP before CR LF", u"\U0001F600\r\n\U0010FFFF", {L"\U0001F600", L"\U0010FFFF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadLines(kUtf16LEMark + Utf16Bytes(c.text)), c.lines);
        EXPECT_EQ(ReadLines(kUtf16BEMark + Utf16Bytes(c.text, true)), c.lines);
        // Joins surrogate pairs into code points so utf8_str writes four-byte UTF-8, e.g. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        const wxString asText = [&] {
            wxString s;
            for (std::size_t i = 0; i < c.text.size(); ++i) {
                char32_t cp = c.text[i];
                if (cp >= 0xD800 && cp <= 0xDBFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (c.text[++i] - 0xDC00);
                s += wxUniChar(static_cast<unsigned>(cp));
            }
            return s;
        }();
        const wxScopedCharBuffer bytes = asText.utf8_str();
        EXPECT_EQ(ReadLines(kUtf8Mark + std::string(bytes.data(), bytes.length())), c.lines);
    }
    // A stream at its end reads an empty line.
    wxMemoryInputStream empty("", 0);
    // A stream with no bytes is at its end before any read.
    wxTextInputStream text(empty, "", TextInConvAnsi);
    EXPECT_TRUE(text.Eof());
    EXPECT_EQ(text.ReadLine(), "");
}

// A line whose first characters must hold a mark (a name's separator) is
// read only so far when they do not; a skipped line is not kept at all.
TEST(TextInputStream, LinesThatMustHoldAMarkEarly) {
    const std::string across(70000, 'a');  // longer than a decoding block
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string line;
        bool cut;
        std::string rest;  // the next line read after it
    } cases[] = {
        {"mark within the limit", "ab:cdefgh\nnext", 5, "ab:cdefgh", false, "next"},
        {"either mark counts", "ab;cdefgh\nnext", 5, "ab;cdefgh", false, "next"},
        {"line ends within the limit", "abcde\nnext", 5, "abcde", false, "next"},
        {"mark just past the limit", "abcde:fg\nnext", 5, "abcde", true, ":fg"},
        {"no mark and no line end", "abcdefgh", 5, "abcde", true, "fgh"},
        {"mark in a later block", across + ":x\nnext", 80000, across + ":x", false, "next"},
        {"limit in a later block", across + "b:x\nnext", 70000, across, true, "b:x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxMemoryInputStream bytes(c.text.data(), c.text.size());
        wxTextInputStream text(bytes, "", TextInConvAnsi);
        wxString line;
        bool cut = false;
        // ReadLine stops at either mark or the line end; if neither comes within limit characters
        // it stops there, sets cut and leaves the rest for the next read. E.g. "abcde:fg" with
        // limit 5 gives "abcde", then ":fg". A mark in time lets the whole line through past the
        // limit, and the 70000-character rows put the mark or the limit past the first decoding
        // block.
        ASSERT_TRUE(text.ReadLine(line, ':', ';', c.limit, cut));
        EXPECT_TRUE(line == wxString(c.line)) << line.length();
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(text.ReadLine(), wxString(c.rest));
    }

    // Skips a line longer than a block ending in CR LF, then one ending in a lone CR, so "three"
    // is next and a fourth skip at the end returns false.
    const std::string skipped = "one " + across + "\r\ntwo\rthree";
    wxMemoryInputStream bytes(skipped.data(), skipped.size());
    wxTextInputStream text(bytes, "", TextInConvAnsi);
    EXPECT_TRUE(text.SkipLine());
    EXPECT_TRUE(text.SkipLine());
    EXPECT_EQ(text.ReadLine(), "three");
    EXPECT_FALSE(text.SkipLine());
}

// Each chunk size splits the multi-byte characters at different places; the trailing CR ends the
// second line without adding an empty third.
TEST(TextInputStream, CharactersCrossReadBoundaries) {
    // Every chunk size splits the multi-byte characters somewhere.
    const std::wstring expected = L"a\u00E9\u20AC\U0001F600\r\nb\U0010FFFF\u0100\r";
    const std::string inputs[] = {
        kUtf8Mark + "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\nb\xF4\x8F\xBF\xBF\xC4\x80\r",
        kUtf16LEMark + Utf16Bytes(u"a\u00E9\u20AC\U0001F600\r\nb\U0010FFFF\u0100\r"),
        kUtf16BEMark + Utf16Bytes(u"a\u00E9\u20AC\U0001F600\r\nb\U0010FFFF\u0100\r", true),
    };
    for (const std::string& input : inputs) {
        for (std::size_t chunk : {1, 2, 3, 5, 7}) {
            SCOPED_TRACE(chunk);
            TrickleInputStream stream(input, chunk);
            EXPECT_EQ(ReadChars(stream), expected);
            TrickleInputStream lines(input, chunk);
            EXPECT_EQ(ReadLines(lines), (std::vector<std::wstring>{L"a\u00E9\u20AC\U0001F600", L"b\U0010FFFF\u0100"}));
        }
    }
}

// before runs from 0 to 79, moving the pair and the lone low surrogate through every place of a
// run, while before % 33 varies how many characters follow.
TEST(TextInputStream, SurrogatesAtEveryOffsetOfARun) {
    // Decoded text is joined in runs of units; put a pair, and a lone
    // surrogate, at each place in and around a run.
    for (std::size_t before = 0; before < 80; ++before) {
        SCOPED_TRACE(before);
        std::u16string text(before, u'a');
        text += u"\U0001F600";
        text += std::u16string(40, u'b');
        text += u'\xDC00';
        text += std::u16string(before % 33, u'c');
        std::wstring expected = std::wstring(before, L'a') + L"\U0001F600" + std::wstring(40, L'b') + L"\uFFFD" +
                                std::wstring(before % 33, L'c');
        EXPECT_TRUE(ReadChars(kUtf16LEMark + Utf16Bytes(text)) == expected);
        EXPECT_TRUE(ReadChars(kUtf16BEMark + Utf16Bytes(text, true)) == expected);
    }
}

TEST(TextInputStream, CharactersCrossTheBlockBoundaryOfALargeFile) {
    // The stream reads 64 KiB at a time; put a character on every offset
    // around the first boundary, from a real file.
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t before = kBlock - 4; before <= kBlock + 1; ++before) {
        SCOPED_TRACE(before);
        // UTF-8 with a mark: the mark is read before the stream starts.
        std::string utf8 = kUtf8Mark + std::string(before, 'a') + "\xF0\x9F\x98\x80" + "z";
        std::wstring expected = std::wstring(before, L'a') + L"\U0001F600z";
        EXPECT_TRUE(ReadChars(utf8) == expected);
        // UTF-16: a pair split between two blocks.
        const std::size_t units = before / 2;
        std::u16string text(units, u'b');
        text += u"\U0001F600\r\nq";
        wxFileInputStream file(WriteFile(kUtf16LEMark + Utf16Bytes(text)));
        const auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0] == std::wstring(units, L'b') + L"\U0001F600");
        EXPECT_EQ(lines[1], L"q");
    }
}

TEST(TextInputStream, ReadErrorEndsTheTextAndIsReported) {
    const std::string bytes = kUtf8Mark + "line one\nline two\n";
    // Four bytes a read and failure after mark + 10 bytes: "line one\n" is 9 bytes, so only "l" of
    // the next line arrives before the error.
    TrickleInputStream stream(bytes, 4, kUtf8Mark.size() + 10);
    wxTextInputStream text(stream, "", InputConverterFor(EncodingFromBom(stream)));
    EXPECT_EQ(text.ReadLine(), "line one");
    EXPECT_EQ(text.ReadLine(), "l");
    // The error ends the text and IsOk turns false, while the same bytes read from memory stay ok
    // to the end.
    EXPECT_TRUE(text.Eof());
    EXPECT_FALSE(text.IsOk());

    wxMemoryInputStream whole(bytes.data(), bytes.size());
    wxTextInputStream fine(whole, "", InputConverterFor(EncodingFromBom(whole)));
    while (!fine.Eof()) fine.ReadLine();
    EXPECT_TRUE(fine.IsOk());
}

namespace {

std::string Written(const wxString& text, int mode, const wxTextConv* conv) {
    wxMemoryOutputStream memory;
    {
        // The stream takes a non-const converter, hence the cast; the inner block ends it before
        // its bytes are read.
        wxTextOutputStream out(memory, mode, const_cast<wxTextConv*>(conv));
        out.WriteString(text);
        EXPECT_TRUE(out.Flush());
    }
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

// The native and DOS modes write CR LF, Unix LF and Mac CR; the unknown mode 9 also gives CR LF,
// and a CR already in the text is kept. A lone surrogate and a value beyond U+10FFFF come out as
// U+FFFD; the code page writes '?' for what it lacks.
TEST(TextOutputStream, LineEndsAndEncodings) {
    struct Case {
        const char* name;
        wxString text;
        int mode;
        const wxTextConv* conv;
        std::string bytes;
    } cases[] = {
        {"native is CR LF", "X\nY", kLineEndNative, TextOutConvUtf16LE, Utf16Bytes(u"X\r\nY")},
        {"DOS", "X\nY\n", kLineEndDos, TextOutConvUtf8, "X\r\nY\r\n"},
        {"Unix", "X\nY", kLineEndUnix, TextOutConvUtf8, "X\nY"},
        {"Mac", "X\nY", kLineEndMac, TextOutConvUtf8, "X\rY"},
        {"CR given stays", "X\rY", kLineEndDos, TextOutConvUtf8, "X\rY"},
        {"unknown mode is CR LF", "\n", 9, TextOutConvUtf8, "\r\n"},
        {"UTF-8", wxString::FromUTF8("\xC3\xA9\xF0\x9F\x98\x80"), kLineEndNative, TextOutConvUtf8,
         "\xC3\xA9\xF0\x9F\x98\x80"},
        {"UTF-16BE pair", wxString::FromUTF8("\xF0\x9F\x98\x80"), kLineEndNative, TextOutConvUtf16BE,
         Bytes({0xD8, 0x3D, 0xDE, 0x00})},
        {"UTF-32LE", "A", kLineEndNative, TextOutConvUtf32LE, Bytes({0x41, 0, 0, 0})},
        {"NUL inside a text is written", wxString(L"A\0B", 3), kLineEndNative, TextOutConvUtf8, std::string("A\0B", 3)},
        {"lone surrogate becomes U+FFFD", wxString(L"A") + wxUniChar(0xD800) + "B", kLineEndNative, TextOutConvUtf8,
         "A\xEF\xBF\xBD" "B"},
        {"beyond U+10FFFF becomes U+FFFD", wxString(wxUniChar(0x110000)), kLineEndNative, TextOutConvUtf16LE,
         Bytes({0xFD, 0xFF})},
        {"code page, missing character replaced", wxString::FromUTF8("\xC3\xA9\xE2\x82\xAC\xC4\x80"), kLineEndNative,
         nullptr, Bytes({0xE9, 0x80, 0x3F})},
    };
    // Rows with no converter use this UTF-16LE to code page host.
    const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(Written(c.text, c.mode, c.conv ? c.conv : &toAnsi)), Hex(c.bytes));
    }
}

// The stream encodes the program's own UTF-8 and UTF-16 writers itself; a
// separate converter of the same encodings takes the general path. Both must
// give the same bytes for every kind of character, every line-end mode, and
// texts and single characters that cross the stream's buffers.
TEST(TextOutputStream, OwnWritersMatchTheGeneralConverterPath) {
    wxString text;
    // The kinds sit on each UTF-8 length boundary, the surrogate range, U+FEFF and U+FFFF, the
    // last code point, and two values beyond it.
    const wxChar kinds[] = {'a', '\n', '\r', 0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDFFF,
                            0xE000, 0xFEFF, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF, 0x110000, static_cast<wxChar>(-1)};
    for (int i = 0; i < 9000; ++i) {
        // Each kind is followed by the decimal index, so 9000 rounds mix every kind with plain
        // digits.
        text.append(1, kinds[static_cast<std::size_t>(i) % (sizeof kinds / sizeof kinds[0])]);
        text << i;
    }
    // Long plain runs with each kind of character at every place of a block
    // of plain characters, which the stream may take several at a time.
    for (const wxChar kind : kinds) {
        // place runs 0 to 19, with 23 - place U+3010 characters after, so each group is 24
        // characters and the kind lands at each of its first 20 places.
        for (std::size_t place = 0; place < 20; ++place) {
            text.append(place, wxUniChar('a'));
            text.append(1, kind);
            text.append(23 - place, wxUniChar(0x3010));
        }
    }
    const std::pair<const char*, int> encodings[] = {
        {"UTF-8", kEncodingUtf8}, {"UTF-16LE", kEncodingUtf16LE}, {"UTF-16BE", kEncodingUtf16BE}};
    const int modes[] = {kLineEndNative, kLineEndUnix, kLineEndMac};
    for (const auto& [name, encoding] : encodings) {
        const wxTextConvHost general(kEncodingUtf16LE, encoding);
        for (const int mode : modes) {
            SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode));
            const auto write = [&](wxTextConv* conv) {
                wxMemoryOutputStream memory;
                {
                    wxTextOutputStream out(memory, mode, conv);
                    WriteByteOrderMark(out);
                    out.WriteString(text);
                    // 30000 PutChar calls send the kinds one at a time, crossing the stream's
                    // buffer with every kind.
                    for (std::size_t k = 0; k < 30000; ++k) out.PutChar(kinds[k % (sizeof kinds / sizeof kinds[0])]);
                    out.Write(text.wc_str() + 5, 70000);
                    EXPECT_TRUE(out.Flush());
                }
                std::string bytes(memory.GetLength(), '\0');
                memory.CopyTo(bytes.data(), bytes.size());
                return bytes;
            };
            // OutputConverterFor gives a writer the stream encodes itself; the host of the same
            // encodings takes the general path, and both must give identical bytes.
            const std::string own = write(OutputConverterFor(encoding));
            const std::string expected = write(const_cast<wxTextConvHost*>(&general));
            // Over 200000 bytes shows the output really crossed the buffers.
            EXPECT_GT(own.size(), 200000u);
            EXPECT_TRUE(own == expected);
        }
    }
}

// WriteUpToLineBreak writes the characters before the first CR or LF and returns how many; the
// break itself is never written. E.g. "ab\r\ncd" gives 2, and text starting with a break gives 0.
TEST(TextOutputStream, WriteUpToLineBreakStopsBeforeTheFirstBreak) {
    const std::wstring longLine(70000, L'\u00e9');
    struct Case {
        const char* name;
        std::wstring text;
        std::size_t written;
    };
    const Case cases[] = {
        {"empty", L"", 0},
        {"no break", L"abc", 3},
        {"LF", L"ab\ncd", 2},
        {"CR LF", L"ab\r\ncd", 2},
        {"lone CR", L"a\rb", 1},
        {"break first", L"\nx", 0},
        {"outside the BMP before the break", L"\U0001F600\u3010x\ry", 3},
        {"long line crosses the buffer", longLine + L"\nrest", longLine.size()},
    };
    const wxTextConvHost general(kEncodingUtf16LE, kEncodingUtf8);
    for (const Case& c : cases) {
        for (wxTextConv* conv : {TextOutConvUtf8, const_cast<wxTextConv*>(static_cast<const wxTextConv*>(&general))}) {
            SCOPED_TRACE(std::string(c.name) + (conv == TextOutConvUtf8 ? " own" : " general"));
            wxMemoryOutputStream memory;
            std::size_t written = 0;
            {
                wxTextOutputStream out(memory, kLineEndNative, conv);
                written = out.WriteUpToLineBreak(c.text.data(), c.text.size());
                EXPECT_TRUE(out.Flush());
            }
            EXPECT_EQ(written, c.written);
            std::string bytes(memory.GetLength(), '\0');
            memory.CopyTo(bytes.data(), bytes.size());
            // The bytes written must be exactly the UTF-8 of that prefix, through both the
            // stream's own UTF-8 writer and the general host.
            EXPECT_TRUE(bytes == wxString(c.text.data(), c.written).utf8_string());
        }
    }
}

TEST(TextOutputStream, OperatorsAndNumbers) {
    wxMemoryOutputStream memory;
    wxTextOutputStream out(memory, kLineEndUnix, TextOutConvUtf8);
    // In Unix mode endl writes LF, and the L"cd\0ef" C string ends at its NUL, so only "cd" is
    // written.
    out << wxString("ab") << endl << L"cd\0ef" << endl;
    out.PutChar(wxChar(0x1F600)).PutChar('!');
    out.WriteDouble(-2.25);
    out.WriteDouble(1e20);
    ASSERT_TRUE(out.Flush());
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    // WriteDouble adds no separator and writes six decimals in fixed form, so -2.25 and 1e20 run
    // together as shown.
    EXPECT_EQ(bytes, "ab\ncd\n\xF0\x9F\x98\x80!-2.250000100000000000000000000.000000");
}

TEST(TextOutputStream, LargeOutputIsWholeAndInOrder) {
    wxString text;
    for (int i = 0; i < 40000; ++i) text << i << wxUniChar(0x1F600) << '\n';
    const std::string path = test::MakeTempDir("out") + "/big.txt";
    {
        wxFileOutputStream file(path);
        wxTextOutputStream out(file, kLineEndNative, TextOutConvUtf16BE);
        WriteByteOrderMark(out);
        out << text;
    }  // the destructor writes what is buffered
    wxFileInputStream file(path);
    std::wstring expected = text.ToStdWstring();
    std::wstring back = ReadChars(file);
    std::wstring unixBack;
    for (wchar_t c : back)
        if (c != L'\r') unixBack += c;
    EXPECT_TRUE(unixBack == expected);
    // Native line ends are CR LF, so the read-back text has one extra CR for each of the 40000
    // lines.
    EXPECT_EQ(back.size(), expected.size() + 40000);
}

TEST(TextOutputStream, WriteFailureIsKeptAndStopsTheOutput) {
    FullDiskOutputStream disk(100 * 1000);
    wxTextOutputStream out(disk, kLineEndNative, TextOutConvUtf8);
    // 300000 bytes go into a disk that takes 100000, so a write fails partway.
    for (int i = 0; i < 30000; ++i) out << "0123456789";
    EXPECT_FALSE(out.Flush());
    EXPECT_FALSE(out.IsOk());
    const std::size_t size = disk.written.size();
    // After the failure, further output must add nothing to what reached the disk.
    out << "more";
    EXPECT_FALSE(out.Flush());
    EXPECT_EQ(disk.written.size(), size);

    // With 1000 bytes of room, 10 bytes fit and Flush succeeds.
    FullDiskOutputStream roomy(1000);
    wxTextOutputStream fits(roomy, kLineEndNative, TextOutConvUtf8);
    fits << "0123456789";
    EXPECT_TRUE(fits.Flush());
    EXPECT_EQ(roomy.written, "0123456789");
}

// Lines including an empty one, NUL and U+0004 inside a line, and a character outside the BMP at a
// line's end are written with a mark in each export encoding. They must read back unchanged
// through mark detection, and the file must start with that encoding's mark.
TEST(TextStreams, WrittenFilesReadBackInEveryExportEncoding) {
    const wxString lines[] = {
        "plain", wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"), "",
        wxString(L"nul \0 and eot \x04 inside", 24), wxString::FromUTF8("ends outside the BMP \xF0\x9F\x98\x80"),
    };
    const std::pair<int, std::string> encodings[] = {
        {kEncodingUtf8, kUtf8Mark}, {kEncodingUtf16LE, kUtf16LEMark}, {kEncodingUtf16BE, kUtf16BEMark}};
    for (const auto& [encoding, mark] : encodings) {
        SCOPED_TRACE(encoding);
        const std::string path = test::MakeTempDir("round") + "/cards.txt";
        {
            wxFileOutputStream file(path);
            wxTextOutputStream out(file, kLineEndNative, OutputConverterFor(encoding));
            WriteByteOrderMark(out);
            for (const wxString& line : lines) out << line << endl;
            ASSERT_TRUE(out.Flush());
        }
        wxFileInputStream file(path);
        std::vector<std::wstring> expected;
        for (const wxString& line : lines) expected.push_back(line.ToStdWstring());
        EXPECT_EQ(ReadLines(file), expected);
        EXPECT_EQ(Hex(ReadFileBytes(path).substr(0, mark.size())), Hex(mark));
    }
}
