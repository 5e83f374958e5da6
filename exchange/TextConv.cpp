/*
 * Converts text between encodings one code point at a time. A decoder reads one character from the
 * source bytes and an encoder writes it in the target encoding. wxTextConvHost pairs the two, as
 * chosen by the factories, and lets FastLane take cheap ASCII and BMP runs before the
 * per-character path. UTF-8, UTF-16 and UTF-32 in both byte orders are coded here, and any other
 * encoding goes through a code-page codec. The host commits source and destination positions only
 * once a character is written, so a call that stops for input or room can be resumed.
 */
#include "exchange/TextConv.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace dorvane {
namespace {

// Replacing and skipping invalid input both count as handling it; asking for both at once is
// refused by FlagsContradict.
constexpr int kInvalidHandled = wxTEXTCONV_REPLACE_INVALID | wxTEXTCONV_SKIP_INVALID;
// Flag bits outside this mask are refused as unknown.
constexpr int kKnownFlags = 63;

bool IsSurrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Refuses unknown bits, and also a request to both replace and skip the same kind of problem,
// since only one of them can apply.
bool FlagsContradict(int flags) {
    return (flags & ~kKnownFlags) != 0 ||
           (flags & kInvalidHandled) == kInvalidHandled ||
           (flags & (wxTEXTCONV_REPLACE_UNREPRESENTABLE | wxTEXTCONV_SKIP_UNREPRESENTABLE)) ==
               (wxTEXTCONV_REPLACE_UNREPRESENTABLE | wxTEXTCONV_SKIP_UNREPRESENTABLE);
}

// The caller must have checked that n is at most *srcLen.
void Advance(const char** src, std::size_t* srcLen, std::size_t n) {
    *src += n;
    *srcLen -= n;
}

// An invalid sequence of `length` bytes: consumed and marked under a replace
// or skip flag, else refused with the input where the character began.
int Invalid(const char** src, std::size_t* srcLen, std::size_t length, std::uint32_t* codePoint,
            int flags, bool* invalid) {
    if ((flags & kInvalidHandled) == 0) return wxTEXTCONV_ERR_INVALID;
    // Replace and skip both report kReplacementChar here. The host tells them apart by its own
    // flags and uses the encoder's replacement character instead.
    Advance(src, srcLen, length);
    *codePoint = kReplacementChar;
    if (invalid) *invalid = true;
    return wxTEXTCONV_OK;
}

std::uint32_t Read16(const unsigned char* p, std::int32_t byteOrder) {
    // The bytes are promoted to int before the shift, so no bits are lost. For example, bytes 34
    // 12 read as 0x1234 little-endian and 0x3412 big-endian.
    return byteOrder == kByteOrderLittleEndian ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]);
}

// Each byte is widened to 32 bits before its shift, so a byte of 0x80 or more shifted by 24 stays
// unsigned.
std::uint32_t Read32(const unsigned char* p, std::int32_t byteOrder) {
    if (byteOrder == kByteOrderLittleEndian)
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

void Write16(char* p, std::uint32_t unit, std::int32_t byteOrder) {
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>((unit >> 8) & 0xFF);
    if (byteOrder == kByteOrderLittleEndian) {
        p[0] = lo;
        p[1] = hi;
    } else {
        p[0] = hi;
        p[1] = lo;
    }
}

// Both outputs are optional, and null pointers are passed over.
void ClearFlags(bool* a, bool* b) {
    if (a) *a = false;
    if (b) *b = false;
}

}  // namespace

// --- wxTextConv -------------------------------------------------------------

int wxTextConv::Convert(const char* src, std::size_t srcLen, char* dst, std::size_t dstLen,
                        int flags, std::size_t* nInvalid, std::size_t* nUnrepresentable,
                        std::size_t* nBestFit) const {
    // This overload works on copies, so the caller learns only the status and counts, not how far
    // the conversion got.
    return Convert(&src, &srcLen, &dst, &dstLen, flags, nInvalid, nUnrepresentable, nBestFit);
}

int wxTextConv::Flush(char* dst, std::size_t dstLen) const { return Flush(&dst, &dstLen); }

// The base class keeps no pending state, so there is nothing to write out.
int wxTextConv::Flush(char**, std::size_t*) const { return wxTEXTCONV_OK; }

int wxTextConv::GetConvertedLength(const char* src, std::size_t srcLen, std::size_t* outLen,
                                   int flags, std::size_t* nInvalid,
                                   std::size_t* nUnrepresentable, std::size_t* nBestFit) const {
    return GetConvertedLength(&src, &srcLen, outLen, flags, nInvalid, nUnrepresentable, nBestFit);
}

int wxTextConv::GetConvertedLength(const char** src, std::size_t* srcLen, std::size_t* outLen,
                                   int flags, std::size_t* nInvalid,
                                   std::size_t* nUnrepresentable, std::size_t* nBestFit) const {
    // The count is always set, so a refused call never leaves a stale one.
    *outLen = 0;
    // Contradictory flags are refused before the counts are reset; outLen is already 0.
    if (FlagsContradict(flags)) return wxTEXTCONV_ERR_FLAGS;
    if (nInvalid) *nInvalid = 0;
    if (nUnrepresentable) *nUnrepresentable = 0;
    if (nBestFit) *nBestFit = 0;
    // Converts repeatedly into a 256-byte scratch buffer, adding up the bytes each round wrote and
    // its counts. The source is advanced as Convert consumes it, so after a failure it points
    // where conversion stopped.
    while (*srcLen != 0) {
        char scratch[256];
        char* out = scratch;
        std::size_t room = sizeof scratch;
        std::size_t inv = 0, unrep = 0, best = 0;
        const int status = Convert(src, srcLen, &out, &room, flags, nInvalid ? &inv : nullptr,
                                   nUnrepresentable ? &unrep : nullptr, nBestFit ? &best : nullptr);
        *outLen += sizeof scratch - room;
        if (nInvalid) *nInvalid += inv;
        if (nUnrepresentable) *nUnrepresentable += unrep;
        if (nBestFit) *nBestFit += best;
        // OUTPUT_FULL with some bytes written only means the scratch buffer filled, so another
        // round follows. OUTPUT_FULL with nothing written means one character did not fit in 256
        // bytes, and that is returned as the error.
        if (status == wxTEXTCONV_ERR_OUTPUT_FULL && room != sizeof scratch) continue;
        if (status != wxTEXTCONV_OK) return status;
    }
    return wxTEXTCONV_OK;
}

// Nothing is ever pending, so a flush produces no bytes.
int wxTextConv::GetFlushLength(std::size_t* len) const {
    *len = 0;
    return wxTEXTCONV_OK;
}

// --- encoders' common part ---------------------------------------------------

std::uint32_t wxTextEncoder::GetReplacementChar() const { return kReplacementChar; }

int wxTextEncoder::Flush(char**, std::size_t*) const { return wxTEXTCONV_OK; }

// --- UTF-8 ------------------------------------------------------------------

int wxTextDecoderUTF8::Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint,
                              int flags, bool* invalid) const {
    // invalid is cleared first, so a successful read never leaves it set from an earlier call.
    if (invalid) *invalid = false;
    // NEED_INPUT consumes nothing, so the caller can retry with more bytes.
    if (*srcLen == 0) return wxTEXTCONV_ERR_NEED_INPUT;
    const auto* p = reinterpret_cast<const unsigned char*>(*src);
    const unsigned lead = p[0];
    if (lead < 0x80) {
        *codePoint = lead;
        Advance(src, srcLen, 1);
        return wxTEXTCONV_OK;
    }
    std::size_t length;
    std::uint32_t value;
    // A continuation byte (0x80..0xBF) cannot start a character. Under replace or skip, this
    // single byte is consumed.
    if (lead < 0xC0) return Invalid(src, srcLen, 1, codePoint, flags, invalid);
    // The lead byte's high bits give the length and its low bits start the value. For example,
    // 0xC3 gives length 2 and value 3.
    if (lead < 0xE0) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead < 0xF8) {
        length = 4;
        value = lead & 0x07;
    } else {
        // Bytes 0xF8 and above start no sequence of any length.
        return Invalid(src, srcLen, 1, codePoint, flags, invalid);
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A sequence cut off by the end of the input asks for more and consumes nothing.
        if (i >= *srcLen) return wxTEXTCONV_ERR_NEED_INPUT;
        // A byte that is not a continuation ends the sequence early. The i bytes before it are
        // consumed as one invalid character, and the byte itself is read again as the start of the
        // next.
        if ((p[i] & 0xC0) != 0x80) return Invalid(src, srcLen, i, codePoint, flags, invalid);
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Overlong forms are refused because each length has a smallest value it may carry. For
    // example, C0 80 decodes to 0, below the 0x80 that two bytes require. ED A0 80 gives the
    // surrogate 0xD800, and F4 90 80 80 gives 0x110000; both are also refused.
    static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || IsSurrogate(value))
        return Invalid(src, srcLen, length, codePoint, flags, invalid);
    *codePoint = value;
    Advance(src, srcLen, length);
    return wxTEXTCONV_OK;
}

// Every valid code point has a UTF-8 form, so the flags go unused and unrepresentable and bestFit
// are only cleared.
int wxTextEncoderUTF8::Encode(std::uint32_t cp, char** dst, std::size_t* dstLen, int,
                              bool* unrepresentable, bool* bestFit) const {
    ClearFlags(unrepresentable, bestFit);
    if (cp > 0x10FFFF || IsSurrogate(cp)) return wxTEXTCONV_ERR_INVALID;
    const std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    // Nothing is written when the room is short, so the same code point can be encoded again once
    // the caller has emptied its buffer.
    if (*dstLen < length) return wxTEXTCONV_ERR_OUTPUT_FULL;
    static constexpr unsigned char kLeadPrefix[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    char* out = *dst;
    // Continuation bytes are filled from the last one backwards, each taking six bits, and what
    // remains goes into the lead byte. For example, U+00E9 gives A9, then 0xC0 | 3 = C3.
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    out[0] = static_cast<char>(kLeadPrefix[length] | cp);
    *dst += length;
    *dstLen -= length;
    return wxTEXTCONV_OK;
}

// --- UTF-16 -----------------------------------------------------------------

int wxTextDecoderUTF16::Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint,
                               int flags, bool* invalid) const {
    if (invalid) *invalid = false;
    if (*srcLen < 2) return wxTEXTCONV_ERR_NEED_INPUT;
    const auto* p = reinterpret_cast<const unsigned char*>(*src);
    const std::uint32_t first = Read16(p, m_byteOrder);
    // A low surrogate in first position has no partner, so its two bytes are consumed as invalid.
    if (IsLowSurrogate(first)) return Invalid(src, srcLen, 2, codePoint, flags, invalid);
    if (!IsHighSurrogate(first)) {
        *codePoint = first;
        Advance(src, srcLen, 2);
        return wxTEXTCONV_OK;
    }
    // A high surrogate needs its partner before anything is consumed.
    if (*srcLen < 4) return wxTEXTCONV_ERR_NEED_INPUT;
    const std::uint32_t second = Read16(p + 2, m_byteOrder);
    // When the partner is missing, only the high surrogate's two bytes are consumed, so the next
    // unit is decoded on its own.
    if (!IsLowSurrogate(second)) return Invalid(src, srcLen, 2, codePoint, flags, invalid);
    *codePoint = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    Advance(src, srcLen, 4);
    return wxTEXTCONV_OK;
}

int wxTextEncoderUTF16::Encode(std::uint32_t cp, char** dst, std::size_t* dstLen, int,
                               bool* unrepresentable, bool* bestFit) const {
    ClearFlags(unrepresentable, bestFit);
    if (cp > 0x10FFFF || IsSurrogate(cp)) return wxTEXTCONV_ERR_INVALID;
    if (cp <= 0xFFFF) {
        if (*dstLen < 2) return wxTEXTCONV_ERR_OUTPUT_FULL;
        Write16(*dst, cp, m_byteOrder);
        *dst += 2;
        *dstLen -= 2;
        return wxTEXTCONV_OK;
    }
    if (*dstLen < 4) return wxTEXTCONV_ERR_OUTPUT_FULL;
    // A code point above U+FFFF becomes a pair. For example, U+1F600 gives 0xD800 + (0xF600 >> 10)
    // = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    Write16(*dst, 0xD800 + ((cp - 0x10000) >> 10), m_byteOrder);
    Write16(*dst + 2, 0xDC00 + (cp & 0x3FF), m_byteOrder);
    *dst += 4;
    *dstLen -= 4;
    return wxTEXTCONV_OK;
}

// --- UTF-32 -----------------------------------------------------------------

int wxTextDecoderUTF32::Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint,
                               int flags, bool* invalid) const {
    if (invalid) *invalid = false;
    if (*srcLen < 4) return wxTEXTCONV_ERR_NEED_INPUT;
    const std::uint32_t value = Read32(reinterpret_cast<const unsigned char*>(*src), m_byteOrder);
    // Values above U+10FFFF or in the surrogate range consume all four bytes as invalid.
    if (value > 0x10FFFF || IsSurrogate(value))
        return Invalid(src, srcLen, 4, codePoint, flags, invalid);
    *codePoint = value;
    Advance(src, srcLen, 4);
    return wxTEXTCONV_OK;
}

int wxTextEncoderUTF32::Encode(std::uint32_t cp, char** dst, std::size_t* dstLen, int,
                               bool* unrepresentable, bool* bestFit) const {
    ClearFlags(unrepresentable, bestFit);
    if (cp > 0x10FFFF || IsSurrogate(cp)) return wxTEXTCONV_ERR_INVALID;
    if (*dstLen < 4) return wxTEXTCONV_ERR_OUTPUT_FULL;
    char* out = *dst;
    for (int i = 0; i < 4; ++i) {
        // Little-endian writes the lowest byte first and big-endian the highest.
        const int shift = m_byteOrder == kByteOrderLittleEndian ? 8 * i : 8 * (3 - i);
        out[i] = static_cast<char>((cp >> shift) & 0xFF);
    }
    *dst += 4;
    *dstLen -= 4;
    return wxTEXTCONV_OK;
}

// --- code pages ---------------------------------------------------------------

int CodePageForEncoding(int encoding) {
    // Only the unknown and system encodings map to a code page, the system one. Any other encoding
    // gives -1, so a code-page codec for it fails to initialise.
    return encoding == kEncodingUnknown || encoding == kEncodingSystem ? kCodePageSystem : -1;
}

namespace {

constexpr int kCodePageUtf7 = 65000;

bool InitCodePage(int encoding, std::int32_t& codePage, CodePageInfo& info) {
    codePage = CodePageForEncoding(encoding);
    // A failed init leaves codePage at -1 and info cleared. Decode and Encode check for -1 and
    // refuse every call.
    if (codePage < 0 || codePage == kCodePageUtf7 || !GetCodePageInfo(codePage, info)) {
        codePage = -1;
        info = CodePageInfo{};
        return false;
    }
    return true;
}

}  // namespace

bool wxTextDecoderWin32::Init(int encoding) { return InitCodePage(encoding, m_codePage, m_info); }

int wxTextDecoderWin32::Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint,
                               int flags, bool* invalid) const {
    if (invalid) *invalid = false;
    if (m_codePage < 0) return wxTEXTCONV_ERR_INVALID;
    if (*srcLen == 0) return wxTEXTCONV_ERR_NEED_INPUT;
    // Tries prefixes of one byte, two bytes and so on, until the conversion yields exactly one
    // character: a unit outside the surrogates, or a high and low pair.
    for (std::size_t n = 1;; ++n) {
        char16_t units[2];
        const int count = MultiByteToWide(m_codePage, kMbErrInvalidChars, *src, n, units, 2);
        if (count == 1 && !IsSurrogate(units[0])) {
            *codePoint = units[0];
            Advance(src, srcLen, n);
            return wxTEXTCONV_OK;
        }
        if (count == 2 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1])) {
            *codePoint = 0x10000 + ((units[0] - 0xD800u) << 10) + (units[1] - 0xDC00u);
            Advance(src, srcLen, n);
            return wxTEXTCONV_OK;
        }
        // Anything else that came out is not one character: invalid.
        if (count != 0 || n >= m_info.maxCharSize) break;
        // With the final flag and no input left, a cut-off sequence is treated as invalid instead
        // of waiting for bytes.
        if (n == *srcLen && (flags & wxTEXTCONV_FINAL)) break;
        // Without the final flag, a prefix that cannot yet be read asks for more input and
        // consumes nothing.
        if (n + 1 > *srcLen) return wxTEXTCONV_ERR_NEED_INPUT;
    }
    // Only the first byte is consumed as invalid, so decoding resumes at the byte after it.
    return Invalid(src, srcLen, 1, codePoint, flags, invalid);
}

bool wxTextEncoderWin32::Init(int encoding) {
    if (!InitCodePage(encoding, m_codePage, m_info)) return false;
    // Finds whether one or two bytes of the code page's default character decode to a single unit.
    // That unit is what GetReplacementChar returns and what Encode uses to recognise a substituted
    // default.
    m_defaultLength = 0;
    for (int length = 1; length <= 2; ++length) {
        char16_t units[2];
        const char* bytes = reinterpret_cast<const char*>(m_info.defaultChar);
        if (MultiByteToWide(m_codePage, kMbErrInvalidChars, bytes, length, units, 2) == 1) {
            m_defaultLength = length;
            m_defaultUnit = units[0];
            break;
        }
    }
    // A default character that decodes at neither length leaves the encoder unusable.
    if (m_defaultLength == 0) {
        m_codePage = -1;
        return false;
    }
    char probe[2];
    // Tests whether the no-best-fit flag is accepted by converting the default unit with it. A
    // zero result means it is not, and Encode then finds best fits by a round trip.
    m_acceptsNoBestFit = WideToMultiByte(m_codePage, kWcNoBestFitChars, &m_defaultUnit, 1, probe, 2) != 0;
    return true;
}

std::uint32_t wxTextEncoderWin32::GetReplacementChar() const { return m_defaultUnit; }

int wxTextEncoderWin32::Encode(std::uint32_t cp, char** dst, std::size_t* dstLen, int flags,
                               bool* unrepresentable, bool* bestFit) const {
    ClearFlags(unrepresentable, bestFit);
    if (m_codePage < 0) return wxTEXTCONV_ERR_INVALID;

    char unitBytes[4];
    char* unitOut = unitBytes;
    std::size_t unitRoom = sizeof unitBytes;
    // The code point is first turned into UTF-16 units by the member encoder, which also refuses
    // surrogates and values above U+10FFFF. Its bytes are then read back as little-endian units.
    const int status = m_utf16.Encode(cp, &unitOut, &unitRoom, 0, nullptr, nullptr);
    if (status != wxTEXTCONV_OK) return status;
    // There are two bytes per unit: one unit for the BMP, and two for a pair.
    const std::size_t unitCount = (sizeof unitBytes - unitRoom) / 2;
    char16_t units[2];
    for (std::size_t i = 0; i < unitCount; ++i)
        units[i] = static_cast<char16_t>(
            Read16(reinterpret_cast<const unsigned char*>(unitBytes + 2 * i), kByteOrderLittleEndian));

    const bool noBestFit = (flags & wxTEXTCONV_NO_BEST_FIT) != 0;
    char bytes[32];
    const int produced = WideToMultiByte(m_codePage, noBestFit && m_acceptsNoBestFit ? kWcNoBestFitChars : 0,
                                         units, unitCount, bytes, sizeof bytes);
    std::size_t length = produced > 0 ? static_cast<std::size_t>(produced) : 0;

    const auto isDefault = [&] {
        return length == static_cast<std::size_t>(m_defaultLength) &&
               std::memcmp(bytes, m_info.defaultChar, length) == 0;
    };
    // The character counts as missing when nothing came out, or when the default bytes came out
    // for a unit other than the default itself, which means the code page substituted them.
    bool missing = length == 0 || (isDefault() && units[0] != m_defaultUnit);
    if (!missing) {
        // The round trip runs only where it tells something. Without flag support it runs whenever
        // no-best-fit is asked or best fits are counted. With support it runs only to count best
        // fits when no-best-fit was not asked.
        const bool check = m_acceptsNoBestFit ? (!noBestFit && bestFit != nullptr)
                                              : (noBestFit || bestFit != nullptr);
        if (check) {
            char16_t back[2];
            const int count = MultiByteToWide(m_codePage, 0, bytes, length, back, 2);
            const bool exact = count == static_cast<int>(unitCount) &&
                               std::memcmp(back, units, unitCount * sizeof(char16_t)) == 0;
            // Bytes that decode back to different units are a best fit. Under no-best-fit they
            // count as missing; otherwise they are counted.
            if (!exact) {
                if (noBestFit)
                    missing = true;
                else if (bestFit)
                    *bestFit = true;
            }
        }
    }
    // Without a replace or skip flag, the error is returned and nothing is written. Skip writes
    // nothing but succeeds, and replace writes the default bytes instead.
    if (missing) {
        if ((flags & (wxTEXTCONV_REPLACE_UNREPRESENTABLE | wxTEXTCONV_SKIP_UNREPRESENTABLE)) == 0)
            return wxTEXTCONV_ERR_UNREPRESENTABLE;
        if (unrepresentable) *unrepresentable = true;
        if (flags & wxTEXTCONV_SKIP_UNREPRESENTABLE) return wxTEXTCONV_OK;
        length = static_cast<std::size_t>(m_defaultLength);
        std::memcpy(bytes, m_info.defaultChar, length);
    }
    // The room is checked only once the bytes are known, so a full buffer gets nothing written and
    // the character can be encoded again.
    if (*dstLen < length) return wxTEXTCONV_ERR_OUTPUT_FULL;
    std::memcpy(*dst, bytes, length);
    *dst += length;
    *dstLen -= length;
    return wxTEXTCONV_OK;
}

// --- factories and the host ---------------------------------------------------

wxTextDecoder* CreateTextDecoder(int encoding) {
    // The Unicode encodings are coded directly. Any other value tries a code-page codec, and a
    // null result means the encoding is not supported.
    switch (encoding) {
        case kEncodingUtf8: return new wxTextDecoderUTF8;
        case kEncodingUtf16BE: return new wxTextDecoderUTF16(kByteOrderBigEndian);
        case kEncodingUtf16LE: return new wxTextDecoderUTF16(kByteOrderLittleEndian);
        case kEncodingUtf32BE: return new wxTextDecoderUTF32(kByteOrderBigEndian);
        case kEncodingUtf32LE: return new wxTextDecoderUTF32(kByteOrderLittleEndian);
        default: break;
    }
    auto* decoder = new wxTextDecoderWin32;
    if (decoder->Init(encoding)) return decoder;
    delete decoder;
    return nullptr;
}

wxTextEncoder* CreateTextEncoder(int encoding) {
    switch (encoding) {
        case kEncodingUtf8: return new wxTextEncoderUTF8;
        case kEncodingUtf16BE: return new wxTextEncoderUTF16(kByteOrderBigEndian);
        case kEncodingUtf16LE: return new wxTextEncoderUTF16(kByteOrderLittleEndian);
        case kEncodingUtf32BE: return new wxTextEncoderUTF32(kByteOrderBigEndian);
        case kEncodingUtf32LE: return new wxTextEncoderUTF32(kByteOrderLittleEndian);
        default: break;
    }
    auto* encoder = new wxTextEncoderWin32;
    if (encoder->Init(encoding)) return encoder;
    delete encoder;
    return nullptr;
}

// Either factory may return null for an encoding it cannot serve.
wxTextConvHost::wxTextConvHost(int fromEncoding, int toEncoding)
    : m_decoder(CreateTextDecoder(fromEncoding)), m_encoder(CreateTextEncoder(toEncoding)),
      m_from(fromEncoding), m_to(toEncoding) {}

// Converts the leading run that needs no decoder, for three cases only: UTF-8 to UTF-16LE, UTF-16
// to UTF-16, and ASCII from UTF-16 to UTF-8. It stops at the first input it does not handle or
// when the output is full, and leaves the rest to the full path.
void wxTextConvHost::FastLane(const char** src, std::size_t* srcLen, char** dst, std::size_t* dstLen) const {
    const auto* in = reinterpret_cast<const unsigned char*>(*src);
    const auto* inEnd = in + *srcLen;
    char* out = *dst;
    char* outEnd = out + *dstLen;
    const bool utf16In = m_from == kEncodingUtf16LE || m_from == kEncodingUtf16BE;
    const bool utf16Out = m_to == kEncodingUtf16LE || m_to == kEncodingUtf16BE;
    if (m_from == kEncodingUtf8 && m_to == kEncodingUtf16LE) {
        // Eight ASCII bytes at a time, then byte by byte.
        while (inEnd - in >= 8 && outEnd - out >= 16) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            // A byte with its top bit set ends the eight-byte step, and the byte-by-byte loop
            // below handles it.
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) {
                out[2 * k] = static_cast<char>(in[k]);
                out[2 * k + 1] = 0;
            }
            in += 8;
            out += 16;
        }
        while (in != inEnd && outEnd - out >= 2) {
            if (*in < 0x80) {
                out[0] = static_cast<char>(*in++);
                out[1] = 0;
                out += 2;
                continue;
            }
            // A well-formed sequence of two or three bytes (a BMP character
            // outside the surrogates); anything else takes the full path.
            std::uint32_t cp;
            std::size_t length;
            // Lead bytes C0 and C1 are excluded because they only start overlong forms. For
            // example, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            if (*in >= 0xC2 && *in < 0xE0 && inEnd - in >= 2 && (in[1] & 0xC0) == 0x80) {
                cp = (std::uint32_t(in[0] & 0x1F) << 6) | (in[1] & 0x3F);
                length = 2;
            } else if (*in >= 0xE0 && *in < 0xF0 && inEnd - in >= 3 && (in[1] & 0xC0) == 0x80 &&
                       (in[2] & 0xC0) == 0x80) {
                cp = (std::uint32_t(in[0] & 0x0F) << 12) | (std::uint32_t(in[1] & 0x3F) << 6) | (in[2] & 0x3F);
                length = 3;
                // The break comes before in moves, so overlong forms and surrogates reach the full
                // path with all their bytes.
                if (cp < 0x800 || IsSurrogate(cp)) break;
            } else {
                break;
            }
            // Written low byte first, since this branch only serves UTF-16LE output.
            out[0] = static_cast<char>(cp & 0xFF);
            out[1] = static_cast<char>(cp >> 8);
            out += 2;
            in += length;
        }
    } else if (utf16In && utf16Out) {
        // Find the run of units outside the surrogates, then copy it whole.
        const int hi = m_from == kEncodingUtf16LE ? 1 : 0;
        const auto* run = in;
        const std::size_t room = static_cast<std::size_t>(outEnd - out) / 2;
        // The run is capped by both the input length and the output room, so the copy stays inside
        // the buffer.
        const std::size_t units = std::min(static_cast<std::size_t>(inEnd - in) / 2, room);
        const auto* runEnd = in + 2 * units;
        while (run != runEnd && (run[hi] & 0xF8) != 0xD8) run += 2;
        const std::size_t length = static_cast<std::size_t>(run - in);
        // The same byte order is copied as it is; opposite orders swap the two bytes of each unit.
        if (m_from == m_to) {
            std::memcpy(out, in, length);
        } else {
            for (std::size_t k = 0; k < length; k += 2) {
                out[k] = static_cast<char>(in[k + 1]);
                out[k + 1] = static_cast<char>(in[k]);
            }
        }
        in += length;
        out += length;
    } else if (utf16In && m_to == kEncodingUtf8) {
        const int hi = m_from == kEncodingUtf16LE ? 1 : 0;
        // Read as a little-endian word, an ASCII unit has a zero high byte and a low byte under
        // 0x80, so 0xFF80 per unit catches anything else.
        if (std::endian::native == std::endian::little && m_from == kEncodingUtf16LE) {
            // Four ASCII units at a time (the mask assumes a little-endian load).
            while (inEnd - in >= 8 && outEnd - out >= 4) {
                std::uint64_t word;
                std::memcpy(&word, in, 8);
                if (word & 0xFF80FF80FF80FF80ull) break;
                for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(in[2 * k]);
                in += 8;
                out += 4;
            }
        }
        // The remaining units are copied one at a time while they stay ASCII.
        while (inEnd - in >= 2 && out != outEnd && in[hi] == 0 && in[1 - hi] < 0x80) {
            *out++ = static_cast<char>(in[1 - hi]);
            in += 2;
        }
    } else {
        // Any other pair has no fast lane, and the pointers stay as they were.
        return;
    }
    // How far the lane got is committed in one step for all branches.
    const std::size_t consumed = static_cast<std::size_t>(in - reinterpret_cast<const unsigned char*>(*src));
    const std::size_t produced = static_cast<std::size_t>(out - *dst);
    *src += consumed;
    *srcLen -= consumed;
    *dst = out;
    *dstLen -= produced;
}

wxTextConvHost::~wxTextConvHost() {
    delete m_decoder;
    delete m_encoder;
}

int wxTextConvHost::Convert(const char** src, std::size_t* srcLen, char** dst, std::size_t* dstLen,
                            int flags, std::size_t* nInvalid, std::size_t* nUnrepresentable,
                            std::size_t* nBestFit) const {
    // Contradictory flags are refused before the counts are reset.
    if (FlagsContradict(flags)) return wxTEXTCONV_ERR_FLAGS;
    if (nInvalid) *nInvalid = 0;
    if (nUnrepresentable) *nUnrepresentable = 0;
    if (nBestFit) *nBestFit = 0;
    // When IsOk is false, only empty input succeeds.
    if (!IsOk()) return *srcLen == 0 ? wxTEXTCONV_OK : wxTEXTCONV_ERR_INVALID;

    // In each round the fast lane takes what it can, then one character goes through the decoder
    // and the encoder.
    while (*srcLen != 0) {
        FastLane(src, srcLen, dst, dstLen);
        if (*srcLen == 0) break;
        // The decoder works on copies, so the source advances only after the character is written.
        // After OUTPUT_FULL, a retry starts from that same character.
        const char* in = *src;
        std::size_t inLen = *srcLen;
        std::uint32_t cp = 0;
        bool invalid = false;
        int status = m_decoder->Decode(&in, &inLen, &cp, flags, &invalid);
        if (status != wxTEXTCONV_OK) return status;
        // A decoder that consumed nothing would spin here for ever.
        if (inLen >= *srcLen) return wxTEXTCONV_ERR_INVALID;

        // Invalid input is either dropped under skip or written as the encoder's own replacement
        // character.
        const bool skip = invalid && (flags & wxTEXTCONV_SKIP_INVALID);
        if (invalid && !skip) cp = m_encoder->GetReplacementChar();
        bool unrepresentable = false, bestFit = false;
        if (!skip) {
            status = m_encoder->Encode(cp, dst, dstLen, flags, nUnrepresentable ? &unrepresentable : nullptr,
                                       nBestFit ? &bestFit : nullptr);
            if (status != wxTEXTCONV_OK) return status;
        }
        *src = in;
        *srcLen = inLen;
        // Counts rise only for characters that were committed.
        if (invalid && nInvalid) ++*nInvalid;
        if (unrepresentable) ++*nUnrepresentable;
        if (bestFit) ++*nBestFit;
    }
    // The final flag also flushes the encoder once all input has been used.
    return (flags & wxTEXTCONV_FINAL) ? Flush(dst, dstLen) : wxTEXTCONV_OK;
}

int wxTextConvHost::Flush(char** dst, std::size_t* dstLen) const {
    return m_encoder ? m_encoder->Flush(dst, dstLen) : wxTEXTCONV_OK;
}

// --- the process-wide converters ----------------------------------------------

namespace {

// Built on first use, which is the initialisation of the pointers below, so
// the objects exist before any pointer does.
wxTextConvHost* ProcessConverters() {
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static wxTextConvHost converters[] = {
        {kEncodingSystem, kEncodingSystem},   {kEncodingSystem, kEncodingUtf16LE},
        {kEncodingUtf8, kEncodingUtf16LE},    {kEncodingUtf16BE, kEncodingUtf16LE},
        {kEncodingUtf16LE, kEncodingUtf16LE}, {kEncodingUtf32BE, kEncodingUtf16LE},
        {kEncodingUtf32LE, kEncodingUtf16LE}, {kEncodingUtf16LE, kEncodingUtf8},
        {kEncodingUtf16LE, kEncodingUtf16BE}, {kEncodingUtf16LE, kEncodingUtf16LE},
        {kEncodingUtf16LE, kEncodingUtf32BE}, {kEncodingUtf16LE, kEncodingUtf32LE},
    };
    return converters;
}

}  // namespace

// Each pointer is a fixed index into that table. Entries whose codecs could not be built still
// exist, and their Convert accepts only empty input.
wxTextConv* const TextConvAnsiToAnsi = &ProcessConverters()[0];
wxTextConv* const TextInConvAnsi = &ProcessConverters()[1];
wxTextConv* const TextInConvUtf8 = &ProcessConverters()[2];
wxTextConv* const TextInConvUtf16BE = &ProcessConverters()[3];
wxTextConv* const TextInConvUtf16LE = &ProcessConverters()[4];
wxTextConv* const TextInConvUtf32BE = &ProcessConverters()[5];
wxTextConv* const TextInConvUtf32LE = &ProcessConverters()[6];
wxTextConv* const TextOutConvUtf8 = &ProcessConverters()[7];
wxTextConv* const TextOutConvUtf16BE = &ProcessConverters()[8];
wxTextConv* const TextOutConvUtf16LE = &ProcessConverters()[9];
wxTextConv* const TextOutConvUtf32BE = &ProcessConverters()[10];
wxTextConv* const TextOutConvUtf32LE = &ProcessConverters()[11];

}  // namespace dorvane
