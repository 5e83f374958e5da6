// Reads arbitrary bytes through the text input stream in pieces of every
// size and checks that reading ends, hands out only code points, gives the
// same characters whatever the pieces, and that what it read is written and
// read back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/mstream.h>

#include "exchange/TextStream.h"

using namespace dorvane;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

class PieceInputStream : public wxInputStream {
public:
    PieceInputStream(const std::string& data, std::size_t piece) : m_data(data), m_piece(piece) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        const std::size_t n = std::min({size, m_piece, m_data.size() - m_pos});
        if (n == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    const std::string& m_data;
    std::size_t m_piece;
    std::size_t m_pos = 0;
};

std::wstring ReadAll(wxInputStream& stream, wxTextConv* conv, std::size_t limit) {
    wxTextInputStream text(stream, "", conv);
    std::wstring out;
    for (wxChar c = text.NextChar(); c != kEndOfText; c = text.NextChar()) {
        const auto cp = static_cast<std::uint32_t>(c);
        Require(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
        out += c;
        Require(out.size() <= limit);
    }
    Require(text.Eof());
    return out;
}

wxTextConv* InputConverter(unsigned index) {
    wxTextConv* const all[] = {TextInConvAnsi,    TextInConvUtf8,    TextInConvUtf16BE,
                               TextInConvUtf16LE, TextInConvUtf32BE, TextInConvUtf32LE};
    return all[index % 6];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const bool byMark = data[1] & 0x80;
    const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

    wxMemoryInputStream memory(input.data(), input.size());
    wxTextConv* conv = byMark ? InputConverterFor(EncodingFromBom(memory)) : InputConverter(data[1]);
    const std::size_t offset = static_cast<std::size_t>(memory.TellI());
    // Every character takes at least one byte.
    const std::wstring chars = ReadAll(memory, conv, input.size());

    const std::string rest = input.substr(offset);
    PieceInputStream pieces(rest, piece);
    Require(ReadAll(pieces, conv, input.size()) == chars);

    // Lines: reading ends, and the lines hold every character but line ends.
    {
        wxMemoryInputStream again(rest.data(), rest.size());
        wxTextInputStream text(again, "", conv);
        std::wstring joined;
        std::size_t lines = 0;
        while (!text.Eof()) {
            joined += text.ReadLine().ToStdWstring();
            Require(++lines <= rest.size());
        }
        std::wstring expected;
        for (wchar_t c : chars)
            if (c != L'\r' && c != L'\n') expected += c;
        Require(joined == expected);
    }

    // Written out in each export encoding and read back: the same characters.
    for (int encoding : {kEncodingUtf8, kEncodingUtf16LE, kEncodingUtf16BE}) {
        wxMemoryOutputStream out;
        {
            wxTextOutputStream text(out, kLineEndUnix, OutputConverterFor(encoding));
            WriteByteOrderMark(text);
            text.WriteString(wxString(chars));
            Require(text.Flush());
        }
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        wxMemoryInputStream back(bytes.data(), bytes.size());
        Require(EncodingFromBom(back) == encoding);
        Require(ReadAll(back, InputConverterFor(encoding), bytes.size()) == chars);
    }
    return 0;
}
