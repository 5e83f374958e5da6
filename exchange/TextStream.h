#pragma once
// Text streams over the toolkit's byte streams, converting through the
// program's own converters (TextConv.h). They carry the names of the
// toolkit's text streams but are separate classes in this namespace; the
// toolkit's text streams and multibyte converters are never used for files.
//
// Characters are whole code points (wxChar is 32-bit here). Both streams read
// and write the byte stream in large blocks, so neither makes a system call
// per character.
//
// Outside this namespace write dorvane::wxTextInputStream: after a `using
// namespace dorvane` the bare name is ambiguous wherever a toolkit header
// has declared the toolkit's class of that name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "exchange/TextConv.h"

class wxInputStream;
class wxOutputStream;

namespace dorvane {

// What NextChar returns once the input is used up (or cannot be read). It is
// outside the code-point range, so every character, U+0000 and U+0004
// included, is data.
inline constexpr wxChar kEndOfText = static_cast<wxChar>(-1);

// Line-end modes; the numbers are the toolkit's wxEOL values.
enum TextLineEnd : int {
    kLineEndNative = 0,  // CR LF, the line end of the card files
    kLineEndUnix = 1,    // LF
    kLineEndMac = 2,     // CR
    kLineEndDos = 3,     // CR LF
};

class wxTextInputStream {
public:
    // The converter must decode into UTF-16LE (the TextInConv... ones do).
    // Reading starts at the byte stream's current position and reads ahead of
    // what has been handed out, so once a text stream is on a byte stream,
    // only the text stream says where the text ends (Eof).
    wxTextInputStream(wxInputStream& stream, const wxString& separators, wxTextConv* converter);
    wxTextInputStream(const wxTextInputStream&) = delete;
    wxTextInputStream& operator=(const wxTextInputStream&) = delete;
    ~wxTextInputStream();

    // The next character, a surrogate pair joined into one; invalid bytes
    // and a lone surrogate read as U+FFFD. kEndOfText at the end.
    wxChar NextChar() {
        if (m_charBegin < m_charEnd) return m_chars[m_charBegin++];
        return Fill() ? m_chars[m_charBegin++] : kEndOfText;
    }

    // The next line without its line end (LF, CR LF or a lone CR); at the end
    // of the input an empty text.
    wxString ReadLine();
    // The same into line, reusing its room (no allocation per line); false,
    // with line empty, at the end of the input.
    bool ReadLine(wxString& line);

    // The same, but a line whose first `limit` characters hold neither mark
    // is read no further: line then holds those characters, the rest of the
    // line stays unread and cut is set. A reader whose line must hold a
    // mark early (a name before its separator) so never holds a line as
    // long as the file that has none.
    bool ReadLine(wxString& line, wxChar markA, wxChar markB, std::size_t limit, bool& cut);
    // Goes past the next line and its line end without keeping it; false at
    // the end of the input.
    bool SkipLine();

    // True when no character is left.
    bool Eof() { return m_charBegin == m_charEnd && !Fill(); }

    // The characters decoded and not yet handed out, so a reader can scan a
    // run of them at once: count is at least 1, or 0 at the end of the
    // input. SkipChars(n), n at most that count, hands n of them out.
    const wxChar* PeekChars(std::size_t& count) {
        if (m_charBegin == m_charEnd && !Fill()) {
            count = 0;
            return nullptr;
        }
        count = m_charEnd - m_charBegin;
        return m_chars.data() + m_charBegin;
    }
    void SkipChars(std::size_t n) { m_charBegin += n; }

    // False after the byte stream failed to read (not merely ended) or the
    // converter refused its input; reading then ends there.
    bool IsOk() const { return !m_failed; }

    // Asked before each block of bytes is read: once it says true, the input
    // ends there as if the file ended, and IsStopped tells why. So a reader
    // busy with one very long card or line can be stopped.
    void SetStopCheck(std::function<bool()> stop) { m_stop = std::move(stop); }
    bool IsStopped() const { return m_stopped; }

    // Makes room in text for `more` characters beyond its length. A long text
    // that runs out of room gets room for all the input can still hold (up
    // to sixteen times what it needs now) instead of doubling again and
    // again, each time holding the old and the new copy at once.
    void ReserveFor(wxString& text, std::size_t more);

    const wxString& GetSeparators() const { return m_separators; }

private:
    bool Fill();
    // ReadLine's work; without line the characters are passed over unkept.
    bool PassLine(wxString* line, wxChar markA, wxChar markB, std::size_t limit, bool& cut);
    // Hands out the line end at m_charBegin (LF, CR LF or a lone CR).
    void SkipLineEnd();
    void JoinUnits(std::size_t count);
    bool ReadMore();
    // At least the number of characters still to come (no input byte gives
    // more than one); SIZE_MAX when the byte stream cannot tell its length.
    std::size_t RemainingCharsBound();

    wxInputStream& m_stream;
    wxString m_separators;
    wxTextConv* m_converter;
    std::vector<char> m_bytes;     // bytes read, not yet decoded: [m_byteBegin, m_byteEnd)
    std::size_t m_byteBegin = 0;
    std::size_t m_byteEnd = 0;
    bool m_inputDone = false;
    bool m_failed = false;
    std::vector<char> m_units;      // the converter's UTF-16LE output for one block
    std::vector<wxChar> m_chars;    // decoded, not yet handed out: [m_charBegin, m_charEnd)
    std::size_t m_charBegin = 0;
    std::size_t m_charEnd = 0;
    std::function<bool()> m_stop;
    bool m_stopped = false;
};

class wxTextOutputStream {
public:
    // The converter must take UTF-16LE as its input (the TextOutConv...
    // ones do). mode is a TextLineEnd; native means CR LF.
    wxTextOutputStream(wxOutputStream& stream, int mode, wxTextConv* converter);
    wxTextOutputStream(const wxTextOutputStream&) = delete;
    wxTextOutputStream& operator=(const wxTextOutputStream&) = delete;
    // Hands what is still buffered to the byte stream.
    virtual ~wxTextOutputStream();

    virtual void WriteDouble(double value);  // "%f", whatever the locale
    // Every character of the text, U+0000 included.
    virtual void WriteString(const wxString& text);
    // The same for length characters at text.
    void Write(const wxChar* text, std::size_t length);
    // Writes the characters of text up to its first CR or LF (not that one)
    // and gives how many it wrote: a line's text in one pass.
    std::size_t WriteUpToLineBreak(const wxChar* text, std::size_t length);

    // One character; a line feed becomes the mode's line end. A surrogate or
    // a value beyond U+10FFFF is written as U+FFFD.
    wxTextOutputStream& PutChar(wxChar c);

    wxTextOutputStream& operator<<(const wxString& text);
    wxTextOutputStream& operator<<(const wxChar* text);  // up to the first NUL
    wxTextOutputStream& operator<<(wxTextOutputStream& (*manipulator)(wxTextOutputStream&)) {
        return manipulator(*this);
    }

    // Hands everything written so far to the byte stream (a memory stream
    // holds the text only after this or the destructor). False when any
    // conversion or write has failed since the stream was made.
    bool Flush();

    // False once a conversion or a write of the byte stream has failed;
    // nothing more is written after that.
    bool IsOk() const { return !m_failed; }

    int GetMode() const { return m_mode; }

private:
    // The program's own UTF-8 and UTF-16 writers are encoded straight into
    // the byte buffer; any other converter gets UTF-16LE units first.
    enum DirectEncoding { kThroughConverter, kDirectUtf8, kDirectUtf16LE, kDirectUtf16BE };
    // Room in the byte buffer for the largest character: CR LF in UTF-16,
    // four bytes of UTF-8 or a surrogate pair.
    static constexpr std::size_t kLargestChar = 4;

    void PushUnit(char16_t unit);
    void ConvertPending();
    void WriteBytes();
    template <int Encoding, bool StopAtLineBreak>
    std::size_t WriteDirect(const wxChar* text, std::size_t length);
    template <int Encoding>
    char* EncodeDirect(std::uint32_t cp, char* out) const;
    char* EncodeDirectChar(std::uint32_t cp, char* out) const;

    wxOutputStream& m_stream;
    int m_mode;
    bool m_failed = false;
    wxTextConv* m_converter;
    DirectEncoding m_direct = kThroughConverter;
    std::vector<char> m_pending;  // UTF-16LE units not yet converted: m_pendingSize bytes
    std::size_t m_pendingSize = 0;
    std::vector<char> m_bytes;        // converted bytes not yet written
    std::size_t m_byteCount = 0;
};

// A line end (a line feed, which the stream writes in its mode).
wxTextOutputStream& endl(wxTextOutputStream& stream);

// True, with the stream after them, when the stream's next bytes are these;
// else the stream stays where it was. A count below 1 is true.
bool StreamStartsWith(wxInputStream& stream, const unsigned char* bytes, int count);

// The encoding a byte-order mark at the stream's position names, the mark
// consumed: kEncodingUtf8 (EF BB BF), kEncodingUtf16LE (FF FE),
// kEncodingUtf16BE (FE FF); kEncodingUnknown, the stream unmoved, for none.
int EncodingFromBom(wxInputStream& stream);

// The process-wide converter that reads a file of that encoding (as
// EncodingFromBom tells it); the system code page for anything else.
wxTextConv* InputConverterFor(int encoding);

// The process-wide converter that writes a file in that encoding: UTF-8,
// UTF-16BE, and UTF-16LE for any other value.
wxTextConv* OutputConverterFor(int encoding);

// Writes U+FEFF, which the stream's converter turns into the byte-order mark
// of its encoding.
void WriteByteOrderMark(wxTextOutputStream& stream);

}  // namespace dorvane
