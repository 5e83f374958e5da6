#pragma once
// The program's own text converters. A converter turns bytes of one encoding
// into bytes of another, one whole character at a time, and reports exactly
// how far it got, so a caller may feed it any number of bytes at a time and
// offer a cut-off character again once more bytes have come. Inside the
// program UTF-16LE is the pivot: the import decodes a file into UTF-16LE, the
// export encodes UTF-16LE into a file's encoding.
//
// The names carry the toolkit's prefix but are this program's own and live
// only in this namespace; the toolkit has nothing of these names.
#include <cstddef>
#include <cstdint>

#include "exchange/CodePage.h"

namespace dorvane {

// Encodings by the program's own numbers (not the toolkit's wxFontEncoding
// values, which differ).
enum TextEncoding : int {
    kEncodingUnknown = -1,  // no byte-order mark; read as the system code page
    kEncodingSystem = 0,    // the system's 8-bit code page
    kEncodingUtf8 = 41,
    kEncodingUtf16BE = 43,
    kEncodingUtf16LE = 44,
    kEncodingUtf32BE = 45,
    kEncodingUtf32LE = 46,
};

// Byte orders: 1234 is little endian; every other value counts as big endian.
inline constexpr std::int32_t kByteOrderLittleEndian = 1234;
inline constexpr std::int32_t kByteOrderBigEndian = 4321;

// Status of every conversion operation.
enum TextConvStatus : int {
    wxTEXTCONV_OK = 0,
    wxTEXTCONV_ERR_FLAGS = -1,            // contradictory or unknown flags; nothing done
    wxTEXTCONV_ERR_INVALID = -2,          // invalid input, or a code point the target form cannot hold
    wxTEXTCONV_ERR_UNREPRESENTABLE = -3,  // missing from the target code page
    wxTEXTCONV_ERR_NEED_INPUT = -4,       // the input ends inside a character, which stays unconsumed
    wxTEXTCONV_ERR_OUTPUT_FULL = -5,      // no room for the next character, which stays unconsumed
};

// Conversion flags (a bit set).
enum TextConvFlags : int {
    wxTEXTCONV_REPLACE_INVALID = 1,
    wxTEXTCONV_SKIP_INVALID = 2,
    wxTEXTCONV_REPLACE_UNREPRESENTABLE = 4,
    wxTEXTCONV_SKIP_UNREPRESENTABLE = 8,
    wxTEXTCONV_NO_BEST_FIT = 16,
    wxTEXTCONV_FINAL = 32,
};
// The flags the text streams use: bad input and missing characters are
// replaced, never fatal.
inline constexpr int kTextConvReplaceAll = wxTEXTCONV_REPLACE_INVALID | wxTEXTCONV_REPLACE_UNREPRESENTABLE;

inline constexpr std::uint32_t kReplacementChar = 0xFFFD;

// The abstract converter. Every operation keeps its state in its arguments,
// so one converter may serve several threads at once.
class wxTextConv {
public:
    virtual ~wxTextConv() = default;

    // Converts as much of src as fits into dst; the counters (each may be
    // null) report invalid, unrepresentable and best-fit characters.
    int Convert(const char* src, std::size_t srcLen, char* dst, std::size_t dstLen, int flags,
                std::size_t* nInvalid = nullptr, std::size_t* nUnrepresentable = nullptr,
                std::size_t* nBestFit = nullptr) const;
    // The same, moving the pointers past what was consumed and produced and
    // lowering the lengths by as much.
    virtual int Convert(const char** src, std::size_t* srcLen, char** dst, std::size_t* dstLen,
                        int flags, std::size_t* nInvalid = nullptr,
                        std::size_t* nUnrepresentable = nullptr,
                        std::size_t* nBestFit = nullptr) const = 0;

    int Flush(char* dst, std::size_t dstLen) const;
    virtual int Flush(char** dst, std::size_t* dstLen) const;

    // The number of bytes the conversion of src would produce.
    int GetConvertedLength(const char* src, std::size_t srcLen, std::size_t* outLen, int flags,
                           std::size_t* nInvalid = nullptr, std::size_t* nUnrepresentable = nullptr,
                           std::size_t* nBestFit = nullptr) const;
    virtual int GetConvertedLength(const char** src, std::size_t* srcLen, std::size_t* outLen,
                                   int flags, std::size_t* nInvalid = nullptr,
                                   std::size_t* nUnrepresentable = nullptr,
                                   std::size_t* nBestFit = nullptr) const;
    virtual int GetFlushLength(std::size_t* len) const;
};

// Reads one character (code point) from the front of the input.
class wxTextDecoder {
public:
    virtual ~wxTextDecoder() = default;
    // invalid (optional) is set when the character was invalid and consumed
    // under a replace or skip flag.
    virtual int Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint, int flags,
                       bool* invalid) const = 0;
};

// Writes one character (code point) to the output.
class wxTextEncoder {
public:
    virtual ~wxTextEncoder() = default;
    virtual int Encode(std::uint32_t codePoint, char** dst, std::size_t* dstLen, int flags,
                       bool* unrepresentable, bool* bestFit) const = 0;
    // What is written in place of invalid input.
    virtual std::uint32_t GetReplacementChar() const;
    // None of the program's encoders keeps anything back: writes nothing.
    virtual int Flush(char** dst, std::size_t* dstLen) const;
};

class wxTextDecoderUTF8 : public wxTextDecoder {
public:
    int Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint, int flags,
               bool* invalid) const override;
};

class wxTextEncoderUTF8 : public wxTextEncoder {
public:
    int Encode(std::uint32_t codePoint, char** dst, std::size_t* dstLen, int flags,
               bool* unrepresentable, bool* bestFit) const override;
};

class wxTextDecoderUTF16 : public wxTextDecoder {
public:
    explicit wxTextDecoderUTF16(std::int32_t byteOrder) : m_byteOrder(byteOrder) {}
    int Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint, int flags,
               bool* invalid) const override;

private:
    std::int32_t m_byteOrder;
};

class wxTextEncoderUTF16 : public wxTextEncoder {
public:
    explicit wxTextEncoderUTF16(std::int32_t byteOrder) : m_byteOrder(byteOrder) {}
    int Encode(std::uint32_t codePoint, char** dst, std::size_t* dstLen, int flags,
               bool* unrepresentable, bool* bestFit) const override;

private:
    std::int32_t m_byteOrder;
};

class wxTextDecoderUTF32 : public wxTextDecoder {
public:
    explicit wxTextDecoderUTF32(std::int32_t byteOrder) : m_byteOrder(byteOrder) {}
    int Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint, int flags,
               bool* invalid) const override;

private:
    std::int32_t m_byteOrder;
};

class wxTextEncoderUTF32 : public wxTextEncoder {
public:
    explicit wxTextEncoderUTF32(std::int32_t byteOrder) : m_byteOrder(byteOrder) {}
    int Encode(std::uint32_t codePoint, char** dst, std::size_t* dstLen, int flags,
               bool* unrepresentable, bool* bestFit) const override;

private:
    std::int32_t m_byteOrder;
};

// The code page for an encoding number: the system's (0) for -1 and 0, -1
// (unusable) for every other number, as the system's is the only code page.
int CodePageForEncoding(int encoding);

// Decodes a code page. Made by CreateTextDecoder, which refuses a code page
// it cannot use.
class wxTextDecoderWin32 : public wxTextDecoder {
public:
    wxTextDecoderWin32() = default;
    // False (and the code page -1) when the code page cannot be used.
    bool Init(int encoding);
    int Decode(const char** src, std::size_t* srcLen, std::uint32_t* codePoint, int flags,
               bool* invalid) const override;

private:
    std::int32_t m_codePage = -1;
    CodePageInfo m_info;
};

// Encodes into a code page, with its default character for what it lacks.
class wxTextEncoderWin32 : public wxTextEncoder {
public:
    wxTextEncoderWin32() : m_utf16(kByteOrderLittleEndian) {}
    bool Init(int encoding);
    int Encode(std::uint32_t codePoint, char** dst, std::size_t* dstLen, int flags,
               bool* unrepresentable, bool* bestFit) const override;
    std::uint32_t GetReplacementChar() const override;

private:
    wxTextEncoderUTF16 m_utf16;
    std::int32_t m_codePage = -1;
    CodePageInfo m_info;
    char16_t m_defaultUnit = 0;
    int m_defaultLength = 0;
    bool m_acceptsNoBestFit = false;
};

// A new decoder or encoder for an encoding, owned by the caller; null when
// the encoding names a code page that cannot be used.
wxTextDecoder* CreateTextDecoder(int encoding);
wxTextEncoder* CreateTextEncoder(int encoding);

// The one concrete converter: a decoder from one encoding feeding an encoder
// into another.
class wxTextConvHost : public wxTextConv {
public:
    wxTextConvHost(int fromEncoding, int toEncoding);
    ~wxTextConvHost() override;
    wxTextConvHost(const wxTextConvHost&) = delete;
    wxTextConvHost& operator=(const wxTextConvHost&) = delete;

    // False when either encoding could not be served; such a converter
    // consumes nothing and answers wxTEXTCONV_ERR_INVALID.
    bool IsOk() const { return m_decoder != nullptr && m_encoder != nullptr; }

    using wxTextConv::Convert;
    int Convert(const char** src, std::size_t* srcLen, char** dst, std::size_t* dstLen, int flags,
                std::size_t* nInvalid = nullptr, std::size_t* nUnrepresentable = nullptr,
                std::size_t* nBestFit = nullptr) const override;
    using wxTextConv::Flush;
    int Flush(char** dst, std::size_t* dstLen) const override;

private:
    // Copies a run of characters that need no flag, counter or check (ASCII,
    // or BMP units outside the surrogates) between the common forms, exactly
    // as the character-by-character path would.
    void FastLane(const char** src, std::size_t* srcLen, char** dst, std::size_t* dstLen) const;

    wxTextDecoder* m_decoder;
    wxTextEncoder* m_encoder;
    int m_from;
    int m_to;
};

// The process-wide converters, built before main() and never changed; any
// thread may use them without a lock.
extern wxTextConv* const TextConvAnsiToAnsi;  // system code page to itself
extern wxTextConv* const TextInConvAnsi;      // system code page to UTF-16LE
extern wxTextConv* const TextInConvUtf8;
extern wxTextConv* const TextInConvUtf16BE;
extern wxTextConv* const TextInConvUtf16LE;
extern wxTextConv* const TextInConvUtf32BE;
extern wxTextConv* const TextInConvUtf32LE;
extern wxTextConv* const TextOutConvUtf8;     // UTF-16LE to UTF-8
extern wxTextConv* const TextOutConvUtf16BE;
extern wxTextConv* const TextOutConvUtf16LE;
extern wxTextConv* const TextOutConvUtf32BE;
extern wxTextConv* const TextOutConvUtf32LE;

}  // namespace dorvane
