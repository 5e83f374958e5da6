#include "exchange/DelimitedFormat.h"

#include <algorithm>
#include <string>

#include "exchange/TextStream.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

constexpr wxUniChar::value_type kQuote = '"';
constexpr wxUniChar::value_type kBackslash = '\\';

// Trims white space at both ends and decodes \\, \n and \r, in place: a
// long field is never held twice. Any other backslash stays as it is.
void TrimAndUnescape(wxString& value) {
    TrimInPlace(value);
    const wchar_t* raw = value.wc_str();
    const size_t end = value.length();
    size_t i = 0;
    while (i < end && raw[i] != L'\\') ++i;
    if (i == end) return;
    // Decoding only ever shortens the text, so it is written over itself.
    size_t out = i;
    for (; i < end; ++i) {
        wchar_t c = raw[i];
        if (c == L'\\' && i + 1 < end) {
            const wchar_t n = raw[i + 1];
            if (n == L'\\' || n == L'n' || n == L'r') {
                c = n == L'\\' ? L'\\' : (n == L'n' ? L'\n' : L'\r');
                ++i;
            }
        }
        value[out++] = c;
    }
    value.erase(out);
}

// One more (empty) text at the end of fields. The toolkit's strings copy
// when a vector moves them, so a full vector is regrown by hand, handing each
// text over: a long field is never copied.
void AppendField(std::vector<wxString>& fields) {
    if (fields.size() == fields.capacity()) {
        std::vector<wxString> larger(std::max<size_t>(2 * fields.size(), 8));
        for (size_t i = 0; i < fields.size(); ++i) larger[i].swap(fields[i]);
        larger.resize(fields.size());
        fields.swap(larger);
    }
    fields.emplace_back();
}

}  // namespace

DelimitedReader::DelimitedReader(wxInputStream* stream, wxTextInputStream* text, wxUniChar delimiter)
    : m_delimiter(delimiter.GetValue()), m_stream(stream), m_text(text) {
    m_header.resize(std::min(ReadRowInto(m_header, kLongestReadName, kMostColumns), kMostColumns));
    if (m_stopped && !m_header.empty()) m_header.back().append(1, wxUniChar(0x2026));
}

wxString DelimitedReader::GetColumnName(int index) const {
    return index >= 0 && index < GetColumnCount() ? m_header[static_cast<size_t>(index)] : wxString();
}

bool DelimitedReader::Next(wxUniChar::value_type& c) {
    const wxChar next = m_text->NextChar();
    if (next == kEndOfText) return false;
    c = static_cast<wxUniChar::value_type>(next);
    return true;
}

bool DelimitedReader::AtEnd() { return m_text->Eof(); }

wxUniChar::value_type DelimitedReader::ReadDelimitedField(wxUniChar::value_type previous, wxString& field) {
    return ReadField(previous, field);
}

wxUniChar::value_type DelimitedReader::ReadField(wxUniChar::value_type previous, wxString& field, size_t limit) {
    field.clear();
    wxUniChar::value_type c;
    bool quoted = false;
    if (previous == m_delimiter || previous == '\r' || previous == '\n' || previous == kNone ||
        previous == kEndOfInput) {
        if (!Next(c)) return kEndOfInput;
        // CR LF and LF CR are one line end; CR CR and LF LF are two.
        if ((previous == '\r' && c == '\n') || (previous == '\n' && c == '\r')) {
            if (!Next(c)) return kEndOfInput;
        }
        if (c == kQuote) {
            quoted = true;
            if (!Next(c)) return kEndOfInput;
        }
    } else {
        // The character after a quoted field's closing quote begins an
        // unquoted field.
        c = previous;
    }
    for (;;) {
        if (!quoted) {
            if (c == m_delimiter || c == '\n' || c == '\r') return c;
        } else if (c == kQuote) {
            if (!Next(c)) return kEndOfInput;
            if (c != kQuote) return c;
        }
        // Take the run of plain characters that follows in one step.
        std::size_t available = 0;
        const wxChar* run = m_text->PeekChars(available);
        std::size_t plain = 0;
        if (!quoted) {
            const wxChar delimiter = static_cast<wxChar>(m_delimiter);
            while (plain < available && run[plain] != delimiter && run[plain] != L'\n' && run[plain] != L'\r')
                ++plain;
        } else {
            while (plain < available && run[plain] != L'"') ++plain;
        }
        if (1 + plain > limit - field.length()) {
            const size_t room = limit - field.length();
            if (room > 0) {
                field.append(1, static_cast<wchar_t>(c));
                field.append(run, std::min(plain, room - 1));
            }
            m_stopped = true;
            return kEndOfInput;
        }
        m_text->ReserveFor(field, 1 + plain);
        field.append(1, static_cast<wchar_t>(c));
        field.append(run, plain);
        m_text->SkipChars(plain);
        if (!Next(c)) return '\n';
    }
}

size_t DelimitedReader::ReadRowInto(std::vector<wxString>& fields, size_t limit, size_t most) {
    size_t count = 0;
    if (AtEnd()) return 0;
    for (;;) {
        if (count < most && count == fields.size()) AppendField(fields);
        wxString& field = count < most ? fields[count] : m_dropped;
        m_lastTerminator = ReadField(m_lastTerminator, field, limit);
        TrimAndUnescape(field);
        if (!(m_lastTerminator == kEndOfInput && field.empty())) ++count;
        // A character after a closing quote starts the next field, even as
        // the last character of the input.
        if (m_lastTerminator == kEndOfInput || m_lastTerminator == '\n' || m_lastTerminator == '\r') return count;
    }
}

bool DelimitedReader::ReadCard() {
    m_count = 0;
    if (m_stopped) return false;
    size_t fields = 0;
    bool found = false;
    while (!AtEnd()) {
        ++m_rowNumber;
        fields = ReadRowInto(m_row, SIZE_MAX, m_header.size());
        if (fields >= 2 || (fields == 1 && !m_row.empty() && !m_row[0].empty())) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    if (m_attributes.size() != m_header.size()) {
        m_attributes.clear();
        for (const wxString& name : m_header) m_attributes.emplace_back(name, wxString(), 0);
    }
    for (size_t i = 0; i < m_header.size(); ++i) {
        CardAttribute& attribute = m_attributes[i];
        // The row's strings and the attributes' trade buffers, so neither is
        // allocated again for the next row.
        if (i < fields) attribute.Value.swap(m_row[i]);
        else attribute.Value.clear();
        attribute.LineNumber = m_rowNumber;
    }
    m_count = m_header.size();
    return true;
}

DelimitedWriter::DelimitedWriter(wxTextOutputStream* stream, wxUniChar delimiter)
    : m_delimiter(delimiter.GetValue()), m_stream(stream) {}

int DelimitedWriter::FindColumn(const wxString& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int DelimitedWriter::AddColumn(const wxString& name) {
    if (!m_headerMode || FindColumn(name) >= 0) return -1;
    m_columns.push_back(name);
    return 0;
}

void DelimitedWriter::EndHeader() {
    m_headerMode = false;
    m_values = m_columns;
    EndCard();
}

int DelimitedWriter::WriteAttribute(const wxString& name, const wxString& value) {
    if (m_headerMode) return -1;
    // Values mostly come in column order: try the column after the last one
    // first.
    size_t column = m_nextColumn < m_columns.size() && m_columns[m_nextColumn] == name
                        ? m_nextColumn
                        : static_cast<size_t>(FindColumn(name));
    if (column >= m_columns.size()) return -1;
    m_values[column] = value;
    m_nextColumn = column + 1;
    return 0;
}

void DelimitedWriter::EndCard() {
    const wchar_t delimiter = static_cast<wchar_t>(m_delimiter);
    std::wstring& escaped = m_escaped;
    for (size_t i = 0; i < m_values.size(); ++i) {
        const wxString& value = m_values[i];
        const wchar_t* text = value.wc_str();
        const size_t length = value.length();
        // Most values need neither escapes nor quotes: they are written as
        // they are.
        size_t k = 0;
        while (k < length && text[k] != L'\\' && text[k] != L'\r' && text[k] != L'\n' && text[k] != L'"' &&
               text[k] != delimiter)
            ++k;
        if (k == length) {
            m_stream->Write(text, length);
        } else {
            bool quote = false;
            escaped.clear();
            for (k = 0; k < length; ++k) {
                const wchar_t c = text[k];
                switch (c) {
                case L'\\': escaped.append(L"\\\\", 2); break;
                case L'\r': escaped.append(L"\\r", 2); break;
                case L'\n': escaped.append(L"\\n", 2); break;
                case L'"':
                    escaped.append(L"\"\"", 2);
                    quote = true;
                    break;
                default: escaped.push_back(c);
                }
            }
            // The delimiter may be a letter or a backslash, so look for it in
            // the escaped text, as it will be read.
            if (!quote && escaped.find(delimiter) != std::wstring::npos) quote = true;
            static constexpr wxChar kQuoteChar = L'"';
            if (quote) m_stream->Write(&kQuoteChar, 1);
            m_stream->Write(escaped.data(), escaped.size());
            if (quote) m_stream->Write(&kQuoteChar, 1);
        }
        if (i + 1 < m_values.size()) m_stream->Write(&delimiter, 1);
        m_values[i].clear();
    }
    static constexpr wxChar kLineEnd = L'\n';
    m_stream->Write(&kLineEnd, 1);
    m_nextColumn = 0;
}

}  // namespace dorvane
