/*
 * Reads and writes text over the toolkit's byte streams. For input, ReadMore fills a 64 KiB byte
 * block, Fill runs the stream's converter into UTF-16LE units, JoinUnits turns those units into
 * characters, and PassLine hands the characters out line by line, treating LF, CR and CR LF as
 * line ends. For output, characters are encoded straight into the byte block when the converter is
 * one of the global UTF-8, UTF-16LE or UTF-16BE output converters. Otherwise they are gathered as
 * UTF-16LE units and passed through the converter. The block goes to the stream when it fills and
 * on Flush, and once a write or conversion fails, m_failed stops all further output. The
 * byte-order-mark helpers pick the converters for a file.
 */
#include "exchange/TextStream.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

#include <wx/stream.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dorvane {
namespace {

// Large enough that a file is read and written in few system calls.
constexpr std::size_t kByteBlock = 64 * 1024;
// Decoded UTF-16 units per block: no input byte gives more than one unit, so
// a full byte block fits (a converter that gives more just fills it again).
constexpr std::size_t kUnitBlock = kByteBlock;
// UTF-16 units gathered by the output stream before they are converted.
constexpr std::size_t kPendingUnits = 16 * 1024;
// From this length on a growing text is given room by what the input can
// still hold, not by doubling.
constexpr std::size_t kLongText = 1 << 20;
// Caps ReserveFor's room at this many times the length needed right now.
constexpr std::size_t kMostGrowth = 16;

bool IsSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads the UTF-16LE unit at `index`, counting in units rather than bytes.
char16_t UnitAt(const std::vector<char>& bytes, std::size_t index) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2 * index;
    return static_cast<char16_t>(p[0] | (p[1] << 8));
}

// Encodes the leading whole blocks of plain characters of text (at most
// `most`) to out as UTF-8 (ASCII) or UTF-16LE (units below the surrogates),
// eight characters at a time; gives how many it encoded. The caller goes on
// character by character from there.
template <bool Utf8, bool StopAtLineBreak>
std::size_t EncodePlainBlocks(const wxChar* text, std::size_t most, char* out) {
    std::size_t count = 0;
#if defined(__SSE2__)
    // The eight-at-a-time loads below read four wxChar values per 128-bit register.
    static_assert(sizeof(wxChar) == 4, "four-byte characters");
    // Plain means 0..0x7F for UTF-8 and 0..0xD7FF for UTF-16, the range the packing below carries
    // without loss.
    const __m128i limit = _mm_set1_epi32(Utf8 ? 0x7F : 0xD7FF);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi32('\n');
    const __m128i carriageReturn = _mm_set1_epi32('\r');
    const auto notPlain = [&](__m128i v) {
        // The second compare catches values that are negative as signed 32-bit numbers, which
        // unsigned compares against `limit` alone would miss.
        __m128i bad = _mm_or_si128(_mm_cmpgt_epi32(v, limit), _mm_cmpgt_epi32(zero, v));
        bad = _mm_or_si128(bad, _mm_cmpeq_epi32(v, lineFeed));
        if (StopAtLineBreak) bad = _mm_or_si128(bad, _mm_cmpeq_epi32(v, carriageReturn));
        return bad;
    };
    // For UTF-16, each value is lowered by 0x8000 so the signed pack keeps it exact. For example,
    // 0x0041 becomes -0x7FBF, packs to the 16-bit 0x8041, and adding 0x8000 wraps it back to
    // 0x0041.
    const __m128i bias32 = _mm_set1_epi32(0x8000);
    const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
    // Only whole groups of eight are done here; any shorter tail is left to the caller.
    while (count + 8 <= most) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + count));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + count + 4));
        // Stops at the first group that holds even one non-plain character, so that character and
        // what follows go the slower way.
        if (_mm_movemask_epi8(_mm_or_si128(notPlain(a), notPlain(b))) != 0) break;
        if (Utf8) {
            // Values below 0x80 pass both saturating packs unchanged.
            const __m128i words = _mm_packs_epi32(a, b);
            // The low eight bytes of the pack are the eight UTF-8 bytes.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + count), _mm_packus_epi16(words, words));
        } else {
            // Shifted into the signed range for the saturating pack, then back.
            const __m128i words =
                _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(a, bias32), _mm_sub_epi32(b, bias32)), bias16);
            // The stored bytes come out low byte first, so this path suits only UTF-16LE, and the
            // caller never uses it for UTF-16BE.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * count), words);
        }
        count += 8;
    }
#else
    (void)text;
    (void)most;
    (void)out;
#endif
    // Without SSE2 this is always 0, and the caller's scalar loop does all the work.
    return count;
}

}  // namespace

// --- input ----------------------------------------------------------------------

wxTextInputStream::wxTextInputStream(wxInputStream& stream, const wxString& separators,
                                     wxTextConv* converter)
    : m_stream(stream), m_separators(separators), m_converter(converter),
      m_bytes(kByteBlock), m_units(2 * kUnitBlock), m_chars(kUnitBlock) {}

wxTextInputStream::~wxTextInputStream() = default;

// Compacts the unconsumed bytes to the front of the block and appends one read. Returns false once
// input is over, whether from the stop callback, end of stream, a read error, or a full block that
// still decodes to nothing.
bool wxTextInputStream::ReadMore() {
    if (m_inputDone) return false;
    // A stop request ends input for good, like an end of file, but is also recorded in m_stopped.
    if (m_stop && m_stop()) {
        m_stopped = m_inputDone = true;
        return false;
    }
    if (m_byteBegin > 0) {
        std::memmove(m_bytes.data(), m_bytes.data() + m_byteBegin, m_byteEnd - m_byteBegin);
        m_byteEnd -= m_byteBegin;
        m_byteBegin = 0;
    }
    // After compaction a full block means a whole block's worth of bytes left unconsumed.
    if (m_byteEnd == m_bytes.size()) {
        // A whole block that decodes to nothing cannot be text.
        m_failed = m_inputDone = true;
        return false;
    }
    m_stream.Read(m_bytes.data() + m_byteEnd, m_bytes.size() - m_byteEnd);
    const std::size_t got = m_stream.LastRead();
    // A read error only marks the failure. Plain end of stream is not a failure.
    if (got == 0) {
        m_inputDone = true;
        if (m_stream.GetLastError() == wxSTREAM_READ_ERROR) m_failed = true;
        return false;
    }
    m_byteEnd += got;
    return true;
}

// Decodes the next run of characters; false when nothing is left. Called
// only when every decoded character has been handed out.
bool wxTextInputStream::Fill() {
    // Called only once m_chars is used up, so resetting both indexes drops nothing.
    m_charBegin = m_charEnd = 0;
    if (m_converter == nullptr) return false;
    for (;;) {
        if (m_byteBegin == m_byteEnd && !ReadMore()) return false;
        const char* src = m_bytes.data() + m_byteBegin;
        std::size_t srcLen = m_byteEnd - m_byteBegin;
        char* dst = m_units.data();
        std::size_t room = m_units.size();
        // Converts into a fresh m_units each time. The status says why the converter stopped, and
        // the pointers and lengths say how far it got.
        const int status = m_converter->Convert(&src, &srcLen, &dst, &room, kTextConvReplaceAll);
        // Bytes the converter did not consume, such as the start of a cut-off character, stay at
        // the front for the next ReadMore to extend.
        m_byteBegin = m_byteEnd - srcLen;
        const std::size_t produced = m_units.size() - room;
        // A stray last byte is dropped. Only the whole units produced so far are still handed out.
        if (produced % 2 != 0) {
            // Not UTF-16 output: keep the whole units, then stop.
            m_failed = m_inputDone = true;
            m_byteBegin = m_byteEnd;
        }
        // Any output is handed out at once, even if the converter stopped early. Its status is
        // seen again on the next Fill.
        if (produced >= 2) {
            JoinUnits(produced / 2);
            return true;
        }
        if (m_failed) return false;
        // OK with nothing produced means the input was all skipped. The loop reads on.
        if (status == wxTEXTCONV_OK) continue;  // all skipped
        if (status == wxTEXTCONV_ERR_NEED_INPUT) {
            if (ReadMore()) continue;
            if (m_failed) return false;
            // The file ends inside a character: it reads as one replacement
            // character rather than vanishing.
            m_byteBegin = m_byteEnd;
            m_chars[0] = static_cast<wxChar>(kReplacementChar);
            m_charEnd = 1;
            return true;
        }
        // Any other status, such as invalid input that was not replaced, ends input as a failure.
        m_failed = m_inputDone = true;
        return false;
    }
}

// Turns the converter's units into characters: pairs joined, a surrogate
// outside a pair replaced.
void wxTextInputStream::JoinUnits(std::size_t count) {
    // Each unit is two bytes, low byte first, as the UTF-16LE converters write them.
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_units.data());
    wxChar* chars = m_chars.data();
    std::size_t out = 0, i = 0;
    while (i < count) {
        // Four units at a time while none is a surrogate (nearly all text).
        while (count - i >= 4) {
            // Gathers four little-endian units into one 64-bit word, unit i in its lowest 16 bits.
            const std::uint64_t word = std::uint64_t(bytes[2 * i]) | std::uint64_t(bytes[2 * i + 1]) << 8 |
                                       std::uint64_t(bytes[2 * i + 2]) << 16 | std::uint64_t(bytes[2 * i + 3]) << 24 |
                                       std::uint64_t(bytes[2 * i + 4]) << 32 | std::uint64_t(bytes[2 * i + 5]) << 40 |
                                       std::uint64_t(bytes[2 * i + 6]) << 48 | std::uint64_t(bytes[2 * i + 7]) << 56;
            // A lane of zero in `flagged` marks a unit D800 to DFFF.
            const std::uint64_t flagged = (word & 0xF800F800F800F800ull) ^ 0xD800D800D800D800ull;
            // Uses the classic word trick for finding a zero lane: a borrow into a lane's top bit
            // that the lane did not already have. For example, a unit of 0xDA12 masks to 0xD800,
            // its lane XORs to 0, and the test fires.
            if (((flagged - 0x0001000100010001ull) & ~flagged & 0x8000800080008000ull) != 0) break;
            chars[out] = static_cast<wxChar>(word & 0xFFFF);
            chars[out + 1] = static_cast<wxChar>((word >> 16) & 0xFFFF);
            chars[out + 2] = static_cast<wxChar>((word >> 32) & 0xFFFF);
            chars[out + 3] = static_cast<wxChar>(word >> 48);
            out += 4;
            i += 4;
        }
        if (i == count) break;
        // Handles the one unit the fast loop stopped at, then the fast loop is tried again.
        const char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        ++i;
        if (!IsSurrogate(unit)) {
            chars[out++] = static_cast<wxChar>(unit);
        } else if (IsHighSurrogate(unit) && i < count && IsLowSurrogate(UnitAt(m_units, i))) {
            const char16_t low = UnitAt(m_units, i++);
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            chars[out++] = static_cast<wxChar>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            // A lone low surrogate, or a high one not followed by a low one, becomes U+FFFD and
            // takes one character.
            chars[out++] = static_cast<wxChar>(kReplacementChar);
        }
    }
    m_charBegin = 0;
    m_charEnd = out;
}

// Gives an upper bound on the characters still to come, since no byte gives more than one.
// SIZE_MAX means the stream's length or position is unknown.
std::size_t wxTextInputStream::RemainingCharsBound() {
    const wxFileOffset length = m_stream.GetLength();
    const wxFileOffset position = m_stream.TellI();
    if (length == wxInvalidOffset || position == wxInvalidOffset || position > length) return SIZE_MAX;
    // Counts the characters not yet handed out, the bytes not yet decoded, the bytes left in the
    // stream, plus one.
    return (m_charEnd - m_charBegin) + (m_byteEnd - m_byteBegin) + static_cast<std::size_t>(length - position) + 1;
}

// Grows a long line's capacity once, to at most what the rest of the input could still add, so
// very long lines avoid repeated doubling.
void wxTextInputStream::ReserveFor(wxString& text, std::size_t more) {
    const std::size_t needed = text.length() + more;
    // Short texts, and texts that already have the room, are left to wxString's own growth.
    if (needed <= text.capacity() || needed < kLongText) return;
    const std::size_t remaining = RemainingCharsBound();
    if (remaining == SIZE_MAX) return;
    const std::size_t most = text.length() + remaining;
    // For example, a length of 1,000,000 and 100,000 more gives needed = 1,100,000. With 5,000,000
    // characters remaining, `most` = 6,000,000, and 16 times needed is 17,600,000, so the reserve
    // is 6,000,000.
    const std::size_t room = std::min(most, needed * kMostGrowth);
    if (room <= needed) return;
    try {
        text.reserve(room);
    } catch (const std::bad_alloc&) {
        // The text still grows the usual way.
    }
}

wxString wxTextInputStream::ReadLine() {
    wxString line;
    ReadLine(line);
    return line;
}

// With limit SIZE_MAX no cut applies, so the marks passed on do not matter.
bool wxTextInputStream::ReadLine(wxString& line) {
    bool cut = false;
    return ReadLine(line, wxChar('\n'), wxChar('\n'), SIZE_MAX, cut);
}

// Reads at most `limit` characters unless markA or markB shows up first. When the line is cut
// short, `cut` is set and the rest of the line stays unread for the next call.
bool wxTextInputStream::ReadLine(wxString& line, wxChar markA, wxChar markB, std::size_t limit, bool& cut) {
    line.clear();
    return PassLine(&line, markA, markB, limit, cut);
}

// A null line means the characters are passed over without being stored and with no limit.
bool wxTextInputStream::SkipLine() {
    bool cut = false;
    return PassLine(nullptr, 0, 0, SIZE_MAX, cut);
}

// Returns false only when the stream is already at its end. A last line without a line end is
// still returned as a line.
bool wxTextInputStream::PassLine(wxString* line, wxChar markA, wxChar markB, std::size_t limit, bool& cut) {
    cut = false;
    if (Eof()) return false;
    // Until a mark is seen, only `limit` characters are taken.
    bool marked = !line || limit == SIZE_MAX;
    for (;;) {
        // When Fill finds nothing more, the line read so far ends there.
        if (m_charBegin == m_charEnd && !Fill()) break;
        const wxChar* begin = m_chars.data() + m_charBegin;
        const wxChar* end = m_chars.data() + m_charEnd;
        const wxChar* stop = begin;
        while (stop != end && *stop != wxChar('\n') && *stop != wxChar('\r')) ++stop;
        // `span` is the run of characters before the next CR or LF in this chunk, or up to the
        // chunk's end.
        const std::size_t span = static_cast<std::size_t>(stop - begin);
        if (!marked) {
            // `room` is how many more characters the limit allows, never negative, since the line
            // is cut exactly at the limit.
            const std::size_t room = limit - line->length();
            const wxChar* looked = begin + std::min(span, room);
            // Once a mark shows up within the limit, the limit no longer applies to the rest of
            // the line.
            if (std::find_if(begin, looked, [=](wxChar c) { return c == markA || c == markB; }) != looked) {
                marked = true;
            } else if (span > room) {
                // `limit` characters without a mark, and the line goes on.
                line->append(begin, room);
                m_charBegin += room;
                cut = true;
                return true;
            }
        }
        // The line end itself is never stored.
        if (line) {
            ReserveFor(*line, span);
            line->append(begin, span);
        }
        m_charBegin += span;
        // The chunk ended inside the line, so the line carries on into the next Fill. If that
        // chunk opens with the line end, span is 0 and the line is not counted as cut.
        if (stop == end) continue;
        SkipLineEnd();
        break;
    }
    return true;
}

// Expects m_charBegin at a CR or LF, and consumes it.
void wxTextInputStream::SkipLineEnd() {
    // For a CR, the following LF may be in the next chunk, so Fill is tried. If Fill finds
    // nothing, the CR alone ends the line.
    const wxChar first = m_chars[m_charBegin++];
    // CR LF is one line end; a lone CR ends the line by itself.
    if (first == wxChar('\r') && (m_charBegin < m_charEnd || Fill()) && m_chars[m_charBegin] == wxChar('\n'))
        ++m_charBegin;
}

// --- output ---------------------------------------------------------------------

wxTextOutputStream::wxTextOutputStream(wxOutputStream& stream, int mode, wxTextConv* converter)
    : m_stream(stream),
      m_mode(mode == kLineEndUnix || mode == kLineEndMac ? mode : kLineEndDos),
      m_converter(converter),
      m_pending(2 * kPendingUnits),
      m_bytes(kByteBlock) {
    // Converter identity chooses the direct encoders. Any other converter, even one for the same
    // encoding, goes through the pending units.
    if (m_converter == nullptr) m_failed = true;
    else if (m_converter == TextOutConvUtf8) m_direct = kDirectUtf8;
    else if (m_converter == TextOutConvUtf16LE) m_direct = kDirectUtf16LE;
    else if (m_converter == TextOutConvUtf16BE) m_direct = kDirectUtf16BE;
}

// Any output still held is written when the stream goes away, unless it has already failed.
wxTextOutputStream::~wxTextOutputStream() { Flush(); }

// Appends one unit low byte first. Callers make sure two free bytes remain.
void wxTextOutputStream::PushUnit(char16_t unit) {
    m_pending[m_pendingSize++] = static_cast<char>(unit & 0xFF);
    m_pending[m_pendingSize++] = static_cast<char>(unit >> 8);
}

template <int Encoding>
char* wxTextOutputStream::EncodeDirect(std::uint32_t cp, char* out) const {
    // Values outside Unicode and lone surrogates become U+FFFD.
    if (cp > 0x10FFFF || IsSurrogate(cp)) cp = kReplacementChar;
    if (cp == '\n') {
        // DOS and Mac modes write CR first. Mac then stops, so a line feed becomes CR alone, and
        // DOS goes on to write the LF as well.
        if (m_mode != kLineEndUnix) out = EncodeDirect<Encoding>('\r', out);
        if (m_mode == kLineEndMac) return out;
    }
    if constexpr (Encoding == kDirectUtf8) {
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    } else {
        // Writes one 16-bit unit in the form's byte order, low byte first for LE and high byte
        // first for BE.
        const auto unit = [&out](std::uint32_t u) {
            const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
            *out++ = Encoding == kDirectUtf16LE ? low : high;
            *out++ = Encoding == kDirectUtf16LE ? high : low;
        };
        if (cp > 0xFFFF) {
            // For example, U+1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0x1F600 & 0x3FF = 0x200
            // gives DE00. The low ten bits are the same before and after subtracting 0x10000.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Chooses the template for the stream's direct form. Only called when m_direct is one of the three
// direct forms.
char* wxTextOutputStream::EncodeDirectChar(std::uint32_t cp, char* out) const {
    switch (m_direct) {
        case kDirectUtf8: return EncodeDirect<kDirectUtf8>(cp, out);
        case kDirectUtf16LE: return EncodeDirect<kDirectUtf16LE>(cp, out);
        default: return EncodeDirect<kDirectUtf16BE>(cp, out);
    }
}

// Returns how many characters were handled. With StopAtLineBreak it stops before the first CR or
// LF and leaves it unwritten.
template <int Encoding, bool StopAtLineBreak>
std::size_t wxTextOutputStream::WriteDirect(const wxChar* text, std::size_t length) {
    constexpr std::size_t kPlainBytes = Encoding == kDirectUtf8 ? 1 : 2;
    // ASCII for UTF-8, units below the surrogates for UTF-16; never a line
    // feed, which becomes the mode's line end, nor a CR where a line break
    // ends the text.
    const auto plain = [](wxChar c) {
        const auto cp = static_cast<std::uint32_t>(c);
        return cp != '\n' && (!StopAtLineBreak || cp != '\r') && cp < (Encoding == kDirectUtf8 ? 0x80u : 0xD800u);
    };
    std::size_t i = 0;
    while (i < length && !m_failed) {
        const std::size_t room = m_bytes.size() - m_byteCount;
        // One encoded character, with its possible CR LF, must always fit, so the block is written
        // out first.
        if (room < kLargestChar) {
            WriteBytes();
            continue;
        }
        char* out = m_bytes.data() + m_byteCount;
        // Find the run of plain characters first, then convert it in one
        // tight loop.
        const wxChar* run = text + i;
        // `most` also bounds the plain run by the room in the block, so no plain character can
        // overflow it.
        const std::size_t most = std::min(length - i, room / kPlainBytes);
        std::size_t count = 0;
        // The block encoder writes UTF-16 low byte first, so it is not used for UTF-16BE, which
        // runs the scalar loop from 0.
        if constexpr (Encoding != kDirectUtf16BE) count = EncodePlainBlocks<Encoding == kDirectUtf8, StopAtLineBreak>(run, most, out);
        // The first `blocks` characters are already in `out`. The scalar loops below write only
        // those after them.
        const std::size_t blocks = count;
        while (count < most && plain(run[count])) ++count;
        if constexpr (Encoding == kDirectUtf8) {
            for (std::size_t k = blocks; k < count; ++k) out[k] = static_cast<char>(run[k]);
        } else if constexpr ((Encoding == kDirectUtf16LE) == (std::endian::native == std::endian::little)) {
            // The form's byte order matches the machine's, so each unit is copied as it is.
            for (std::size_t k = blocks; k < count; ++k) {
                const auto unit = static_cast<std::uint16_t>(run[k]);
                std::memcpy(out + 2 * k, &unit, 2);
            }
        } else {
            // The form's byte order is the opposite of the machine's, so each unit's bytes are
            // swapped.
            for (std::size_t k = blocks; k < count; ++k) {
                const auto unit = static_cast<std::uint16_t>(__builtin_bswap16(static_cast<std::uint16_t>(run[k])));
                std::memcpy(out + 2 * k, &unit, 2);
            }
        }
        out += count * kPlainBytes;
        i += count;
        // A character remains that is not plain and there is room for it, so it is encoded here.
        // Otherwise the loop comes round, writing the block out first when room is short.
        if (i < length && count < most && room - count * kPlainBytes >= kLargestChar) {
            // The line break is not consumed. The returned index points at it.
            if (StopAtLineBreak && (text[i] == '\n' || text[i] == '\r')) {
                m_byteCount = static_cast<std::size_t>(out - m_bytes.data());
                return i;
            }
            out = EncodeDirect<Encoding>(static_cast<std::uint32_t>(text[i]), out);
            ++i;
        }
        m_byteCount = static_cast<std::size_t>(out - m_bytes.data());
    }
    // After a failure, the rest of the line is reported as handled so callers move past it as if
    // it had been written.
    if (StopAtLineBreak && m_failed) {
        // Nothing more is written; the rest of the text counts as handled
        // up to its next line break, as it would have been.
        while (i < length && text[i] != '\n' && text[i] != '\r') ++i;
    }
    return i;
}

wxTextOutputStream& wxTextOutputStream::PutChar(wxChar c) {
    if (m_failed) return *this;
    // The direct forms skip the pending units entirely.
    if (m_direct != kThroughConverter) {
        // If writing the block out fails, the character is dropped.
        if (m_bytes.size() - m_byteCount < kLargestChar) WriteBytes();
        if (!m_failed) {
            char* out = m_bytes.data() + m_byteCount;
            m_byteCount = static_cast<std::size_t>(EncodeDirectChar(static_cast<std::uint32_t>(c), out) - m_bytes.data());
        }
        return *this;
    }
    // Room for the largest expansion: a pair, or CR LF.
    if (m_pendingSize + 4 > m_pending.size()) ConvertPending();
    // Each character here is pushed as one or two units. Surrogate pairs and CR LF always go in
    // whole, so ConvertPending never sees half a character.
    auto cp = static_cast<std::uint32_t>(c);
    if (cp > 0x10FFFF || IsSurrogate(cp)) cp = kReplacementChar;
    if (cp == '\n') {
        if (m_mode != kLineEndUnix) PushUnit(u'\r');
        if (m_mode != kLineEndMac) PushUnit(u'\n');
    } else if (cp > 0xFFFF) {
        PushUnit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        PushUnit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        PushUnit(static_cast<char16_t>(cp));
    }
    return *this;
}

// Converts all pending units into the byte block, writing the block out whenever the converter
// reports it full. The pending units are dropped afterwards, even on failure.
void wxTextOutputStream::ConvertPending() {
    const char* src = m_pending.data();
    std::size_t srcLen = m_pendingSize;
    while (srcLen != 0 && !m_failed) {
        char* dst = m_bytes.data() + m_byteCount;
        std::size_t room = m_bytes.size() - m_byteCount;
        const int status = m_converter->Convert(&src, &srcLen, &dst, &room, kTextConvReplaceAll);
        m_byteCount = m_bytes.size() - room;
        // OUTPUT_FULL with an empty block means one character cannot fit at all, which is treated
        // as a failure like any other status.
        if (status == wxTEXTCONV_ERR_OUTPUT_FULL && m_byteCount > 0) {
            WriteBytes();
        } else if (status != wxTEXTCONV_OK) {
            m_failed = true;
        }
    }
    m_pendingSize = 0;
}

void wxTextOutputStream::WriteBytes() {
    if (m_byteCount == 0) return;
    m_stream.Write(m_bytes.data(), m_byteCount);
    // A short write counts as failure too. The block is emptied either way.
    if (m_stream.LastWrite() != m_byteCount || !m_stream.IsOk()) m_failed = true;
    m_byteCount = 0;
}

// Returns whether everything so far reached the stream. After a failure nothing more is written.
bool wxTextOutputStream::Flush() {
    if (!m_failed) ConvertPending();
    if (!m_failed) WriteBytes();
    return !m_failed;
}

void wxTextOutputStream::WriteString(const wxString& text) { Write(text.wc_str(), text.length()); }

// Writes text up to its first CR or LF and returns that character's index, or `length` if the text
// has none. The line break itself is left for the caller.
std::size_t wxTextOutputStream::WriteUpToLineBreak(const wxChar* text, std::size_t length) {
    switch (m_direct) {
        case kDirectUtf8: return WriteDirect<kDirectUtf8, true>(text, length);
        case kDirectUtf16LE: return WriteDirect<kDirectUtf16LE, true>(text, length);
        case kDirectUtf16BE: return WriteDirect<kDirectUtf16BE, true>(text, length);
        case kThroughConverter: break;
    }
    std::size_t end = 0;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    Write(text, end);
    return end;
}

// Writes all n characters, without stopping at line breaks.
void wxTextOutputStream::Write(const wxChar* p, std::size_t n) {
    switch (m_direct) {
        case kDirectUtf8: WriteDirect<kDirectUtf8, false>(p, n); return;
        case kDirectUtf16LE: WriteDirect<kDirectUtf16LE, false>(p, n); return;
        case kDirectUtf16BE: WriteDirect<kDirectUtf16BE, false>(p, n); return;
        case kThroughConverter: break;
    }
    std::size_t i = 0;
    while (i < n && !m_failed) {
        // `room` counts free pending units. At least two are needed for a surrogate pair or CR LF.
        const std::size_t room = (m_pending.size() - m_pendingSize) / 2;
        if (room < 2) {
            ConvertPending();
            continue;
        }
        // Plain BMP characters straight into the pending units; line feeds,
        // characters outside the BMP and bad values go through PutChar.
        char* out = m_pending.data() + m_pendingSize;
        std::size_t k = 0;
        for (; i < n && k < room; ++i, ++k) {
            const auto cp = static_cast<std::uint32_t>(p[i]);
            // These characters expand or get replaced, so they are left to PutChar.
            if (cp == '\n' || cp > 0xFFFF || IsSurrogate(cp)) break;
            out[2 * k] = static_cast<char>(cp & 0xFF);
            out[2 * k + 1] = static_cast<char>(cp >> 8);
        }
        m_pendingSize += 2 * k;
        // Only the character that stopped the run goes through PutChar. A full pending area just
        // loops back to ConvertPending.
        if (i < n && k < room) PutChar(p[i++]);
    }
}

void wxTextOutputStream::WriteDouble(double value) {
    char buffer[512];
    // Writes fixed notation with six decimals, so 3.5 comes out as 3.500000. 512 bytes hold even
    // the largest double in this form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    // If conversion fails, nothing is written.
    if (result.ec != std::errc()) return;
    for (const char* p = buffer; p != result.ptr; ++p) PutChar(static_cast<wxChar>(*p));
}

wxTextOutputStream& wxTextOutputStream::operator<<(const wxString& text) {
    WriteString(text);
    return *this;
}

// A null pointer writes nothing. Characters are written one at a time up to the terminating zero.
wxTextOutputStream& wxTextOutputStream::operator<<(const wxChar* text) {
    if (text != nullptr)
        while (*text != 0) PutChar(*text++);
    return *this;
}

// Writes the mode's line end, since the LF goes through PutChar.
wxTextOutputStream& endl(wxTextOutputStream& stream) { return stream.PutChar(wxChar('\n')); }

// --- byte-order mark ------------------------------------------------------------

bool StreamStartsWith(wxInputStream& stream, const unsigned char* bytes, int count) {
    // Reads the first `count` bytes and compares them with `bytes`. On a match the bytes stay
    // consumed. On a mismatch or short read the stream is put back where it was.
    if (count < 1) return true;
    const wxFileOffset start = stream.TellI();
    std::vector<unsigned char> seen;
    for (int i = 0; i < count; ++i) {
        unsigned char byte = 0;
        stream.Read(&byte, 1);
        const bool gotOne = stream.LastRead() == 1;
        if (gotOne) seen.push_back(byte);
        // A short read or the first differing byte ends the check.
        if (!gotOne || byte != bytes[i]) {
            // Back to where we were: by seeking where the stream allows it,
            // else by handing the bytes back.
            if (start == wxInvalidOffset || stream.SeekI(start) == wxInvalidOffset) {
                // An end-of-stream error state is cleared before Ungetch, so the bytes can be
                // handed back and read again.
                if (stream.GetLastError() == wxSTREAM_EOF) stream.Reset();
                if (!seen.empty()) stream.Ungetch(seen.data(), seen.size());
            }
            return false;
        }
    }
    return true;
}

// Each check rewinds on a miss, so each pattern is matched from the same start. On a match the
// mark is consumed and the text follows.
int EncodingFromBom(wxInputStream& stream) {
    static constexpr unsigned char kUtf8[] = {0xEF, 0xBB, 0xBF};
    static constexpr unsigned char kUtf16LE[] = {0xFF, 0xFE};
    static constexpr unsigned char kUtf16BE[] = {0xFE, 0xFF};
    // UTF-8's three-byte mark is tried before the two UTF-16 marks.
    if (StreamStartsWith(stream, kUtf8, 3)) return kEncodingUtf8;
    if (StreamStartsWith(stream, kUtf16LE, 2)) return kEncodingUtf16LE;
    if (StreamStartsWith(stream, kUtf16BE, 2)) return kEncodingUtf16BE;
    return kEncodingUnknown;
}

// Any encoding other than UTF-8, UTF-16LE or UTF-16BE, including kEncodingUnknown and the UTF-32
// forms, reads as the system code page.
wxTextConv* InputConverterFor(int encoding) {
    switch (encoding) {
        case kEncodingUtf8: return TextInConvUtf8;
        case kEncodingUtf16LE: return TextInConvUtf16LE;
        case kEncodingUtf16BE: return TextInConvUtf16BE;
        default: return TextInConvAnsi;
    }
}

// Output is written as UTF-8, UTF-16BE, or otherwise UTF-16LE, so every other encoding number
// writes UTF-16LE.
wxTextConv* OutputConverterFor(int encoding) {
    switch (encoding) {
        case kEncodingUtf8: return TextOutConvUtf8;
        case kEncodingUtf16BE: return TextOutConvUtf16BE;
        default: return TextOutConvUtf16LE;
    }
}

// Writes U+FEFF through PutChar, so it comes out in the stream's own form: EF BB BF for direct
// UTF-8, FF FE for UTF-16LE and FE FF for UTF-16BE.
void WriteByteOrderMark(wxTextOutputStream& stream) { stream.PutChar(static_cast<wxChar>(0xFEFF)); }

}  // namespace dorvane
