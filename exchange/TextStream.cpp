#include "exchange/TextStream.h"

#include <charconv>
#include <cstring>

#include <wx/stream.h>

namespace dorvane {
namespace {

// Large enough that a file is read and written in few system calls.
constexpr std::size_t kByteBlock = 64 * 1024;
// Decoded UTF-16 units per block: room for what a full byte block can give.
constexpr std::size_t kUnitBlock = 2 * kByteBlock;
// UTF-16 units gathered by the output stream before they are converted.
constexpr std::size_t kPendingUnits = 16 * 1024;

bool IsSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool IsHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

char16_t UnitAt(const std::vector<char>& bytes, std::size_t index) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2 * index;
    return static_cast<char16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// --- input ----------------------------------------------------------------------

wxTextInputStream::wxTextInputStream(wxInputStream& stream, const wxString& separators,
                                     wxTextConv* converter)
    : m_stream(stream), m_separators(separators), m_converter(converter),
      m_bytes(kByteBlock), m_units(2 * kUnitBlock) {}

wxTextInputStream::~wxTextInputStream() = default;

bool wxTextInputStream::ReadMore() {
    if (m_inputDone) return false;
    if (m_byteBegin > 0) {
        std::memmove(m_bytes.data(), m_bytes.data() + m_byteBegin, m_byteEnd - m_byteBegin);
        m_byteEnd -= m_byteBegin;
        m_byteBegin = 0;
    }
    if (m_byteEnd == m_bytes.size()) {
        // A whole block that decodes to nothing cannot be text.
        m_failed = m_inputDone = true;
        return false;
    }
    m_stream.Read(m_bytes.data() + m_byteEnd, m_bytes.size() - m_byteEnd);
    const std::size_t got = m_stream.LastRead();
    if (got == 0) {
        m_inputDone = true;
        if (m_stream.GetLastError() == wxSTREAM_READ_ERROR) m_failed = true;
        return false;
    }
    m_byteEnd += got;
    return true;
}

// Decodes the next run of units; false when nothing is left. Called only when
// every decoded unit has been handed out.
bool wxTextInputStream::Fill() {
    m_unitBegin = m_unitEnd = 0;
    if (m_converter == nullptr) return false;
    for (;;) {
        if (m_byteBegin == m_byteEnd && !ReadMore()) return false;
        const char* src = m_bytes.data() + m_byteBegin;
        std::size_t srcLen = m_byteEnd - m_byteBegin;
        char* dst = m_units.data();
        std::size_t room = m_units.size();
        const int status = m_converter->Convert(&src, &srcLen, &dst, &room, kTextConvReplaceAll);
        m_byteBegin = m_byteEnd - srcLen;
        const std::size_t produced = m_units.size() - room;
        m_unitEnd = produced / 2;
        if (produced % 2 != 0) {
            // Not UTF-16 output: hand out the whole units, then stop.
            m_failed = m_inputDone = true;
            m_byteBegin = m_byteEnd;
            return m_unitEnd > 0;
        }
        if (m_unitEnd > 0) return true;
        if (status == wxTEXTCONV_OK) continue;  // all skipped
        if (status == wxTEXTCONV_ERR_NEED_INPUT) {
            if (ReadMore()) continue;
            if (m_failed) return false;
            // The file ends inside a character: it reads as one replacement
            // character rather than vanishing.
            m_byteBegin = m_byteEnd;
            m_units[0] = static_cast<char>(kReplacementChar & 0xFF);
            m_units[1] = static_cast<char>(kReplacementChar >> 8);
            m_unitEnd = 1;
            return true;
        }
        m_failed = m_inputDone = true;
        return false;
    }
}

bool wxTextInputStream::NextUnit(char16_t& unit) {
    if (m_unitBegin == m_unitEnd && !Fill()) return false;
    unit = UnitAt(m_units, m_unitBegin++);
    return true;
}

wxChar wxTextInputStream::NextChar() {
    char16_t unit;
    if (!NextUnit(unit)) return kEndOfText;
    if (!IsSurrogate(unit)) return static_cast<wxChar>(unit);
    if (IsHighSurrogate(unit) && (m_unitBegin < m_unitEnd || Fill())) {
        const char16_t low = UnitAt(m_units, m_unitBegin);
        if (IsLowSurrogate(low)) {
            ++m_unitBegin;
            return static_cast<wxChar>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        }
    }
    return static_cast<wxChar>(kReplacementChar);
}

wxString wxTextInputStream::ReadLine() {
    wxString line;
    for (;;) {
        const wxChar c = NextChar();
        if (c == kEndOfText || c == wxChar('\n')) break;
        if (c == wxChar('\r')) {
            // CR LF is one line end; a lone CR ends the line by itself.
            if ((m_unitBegin < m_unitEnd || Fill()) && UnitAt(m_units, m_unitBegin) == u'\n') ++m_unitBegin;
            break;
        }
        line += c;
    }
    return line;
}

bool wxTextInputStream::Eof() { return m_unitBegin == m_unitEnd && !Fill(); }

// --- output ---------------------------------------------------------------------

wxTextOutputStream::wxTextOutputStream(wxOutputStream& stream, int mode, wxTextConv* converter)
    : m_stream(stream),
      m_mode(mode == kLineEndUnix || mode == kLineEndMac ? mode : kLineEndDos),
      m_converter(converter),
      m_bytes(kByteBlock) {
    m_pending.reserve(2 * kPendingUnits);
    if (m_converter == nullptr) m_failed = true;
}

wxTextOutputStream::~wxTextOutputStream() { Flush(); }

void wxTextOutputStream::PushUnit(char16_t unit) {
    m_pending.push_back(static_cast<char>(unit & 0xFF));
    m_pending.push_back(static_cast<char>(unit >> 8));
}

wxTextOutputStream& wxTextOutputStream::PutChar(wxChar c) {
    if (m_failed) return *this;
    // Room for the largest expansion: a pair, or CR LF.
    if (m_pending.size() + 4 > 2 * kPendingUnits) ConvertPending();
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

void wxTextOutputStream::ConvertPending() {
    const char* src = m_pending.data();
    std::size_t srcLen = m_pending.size();
    while (srcLen != 0 && !m_failed) {
        char* dst = m_bytes.data() + m_byteCount;
        std::size_t room = m_bytes.size() - m_byteCount;
        const int status = m_converter->Convert(&src, &srcLen, &dst, &room, kTextConvReplaceAll);
        m_byteCount = m_bytes.size() - room;
        if (status == wxTEXTCONV_ERR_OUTPUT_FULL && m_byteCount > 0) {
            WriteBytes();
        } else if (status != wxTEXTCONV_OK) {
            m_failed = true;
        }
    }
    m_pending.clear();
}

void wxTextOutputStream::WriteBytes() {
    if (m_byteCount == 0) return;
    m_stream.Write(m_bytes.data(), m_byteCount);
    if (m_stream.LastWrite() != m_byteCount || !m_stream.IsOk()) m_failed = true;
    m_byteCount = 0;
}

bool wxTextOutputStream::Flush() {
    if (!m_failed) ConvertPending();
    if (!m_failed) WriteBytes();
    return !m_failed;
}

void wxTextOutputStream::WriteString(const wxString& text) {
    const wxChar* p = text.wc_str();
    for (std::size_t i = 0, n = text.length(); i < n; ++i) PutChar(p[i]);
}

void wxTextOutputStream::WriteDouble(double value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return;
    for (const char* p = buffer; p != result.ptr; ++p) PutChar(static_cast<wxChar>(*p));
}

wxTextOutputStream& wxTextOutputStream::operator<<(const wxString& text) {
    WriteString(text);
    return *this;
}

wxTextOutputStream& wxTextOutputStream::operator<<(const wxChar* text) {
    if (text != nullptr)
        while (*text != 0) PutChar(*text++);
    return *this;
}

wxTextOutputStream& endl(wxTextOutputStream& stream) { return stream.PutChar(wxChar('\n')); }

// --- byte-order mark ------------------------------------------------------------

bool StreamStartsWith(wxInputStream& stream, const unsigned char* bytes, int count) {
    if (count < 1) return true;
    const wxFileOffset start = stream.TellI();
    std::vector<unsigned char> seen;
    for (int i = 0; i < count; ++i) {
        unsigned char byte = 0;
        stream.Read(&byte, 1);
        const bool gotOne = stream.LastRead() == 1;
        if (gotOne) seen.push_back(byte);
        if (!gotOne || byte != bytes[i]) {
            // Back to where we were: by seeking where the stream allows it,
            // else by handing the bytes back.
            if (start == wxInvalidOffset || stream.SeekI(start) == wxInvalidOffset) {
                if (stream.GetLastError() == wxSTREAM_EOF) stream.Reset();
                if (!seen.empty()) stream.Ungetch(seen.data(), seen.size());
            }
            return false;
        }
    }
    return true;
}

int EncodingFromBom(wxInputStream& stream) {
    static constexpr unsigned char kUtf8[] = {0xEF, 0xBB, 0xBF};
    static constexpr unsigned char kUtf16LE[] = {0xFF, 0xFE};
    static constexpr unsigned char kUtf16BE[] = {0xFE, 0xFF};
    if (StreamStartsWith(stream, kUtf8, 3)) return kEncodingUtf8;
    if (StreamStartsWith(stream, kUtf16LE, 2)) return kEncodingUtf16LE;
    if (StreamStartsWith(stream, kUtf16BE, 2)) return kEncodingUtf16BE;
    return kEncodingUnknown;
}

wxTextConv* InputConverterFor(int encoding) {
    switch (encoding) {
        case kEncodingUtf8: return TextInConvUtf8;
        case kEncodingUtf16LE: return TextInConvUtf16LE;
        case kEncodingUtf16BE: return TextInConvUtf16BE;
        default: return TextInConvAnsi;
    }
}

wxTextConv* OutputConverterFor(int encoding) {
    switch (encoding) {
        case kEncodingUtf8: return TextOutConvUtf8;
        case kEncodingUtf16BE: return TextOutConvUtf16BE;
        default: return TextOutConvUtf16LE;
    }
}

void WriteByteOrderMark(wxTextOutputStream& stream) { stream.PutChar(static_cast<wxChar>(0xFEFF)); }

}  // namespace dorvane
