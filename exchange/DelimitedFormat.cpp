#include "exchange/DelimitedFormat.h"

#include "exchange/TextStream.h"

namespace dorvane {
namespace {

constexpr wxUniChar::value_type kQuote = '"';
constexpr wxUniChar::value_type kBackslash = '\\';

bool IsBlank(wxUniChar::value_type c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Trims white space at both ends and decodes \\, \n and \r in one pass; any
// other backslash stays as it is.
wxString TrimAndUnescape(const wxString& raw) {
    size_t begin = 0, end = raw.length();
    while (begin < end && IsBlank(raw[begin].GetValue())) ++begin;
    while (end > begin && IsBlank(raw[end - 1].GetValue())) --end;
    wxString out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        wxUniChar::value_type c = raw[i].GetValue();
        if (c == kBackslash && i + 1 < end) {
            const wxUniChar::value_type n = raw[i + 1].GetValue();
            if (n == kBackslash || n == 'n' || n == 'r') {
                c = n == kBackslash ? kBackslash : (n == 'n' ? '\n' : '\r');
                ++i;
            }
        }
        out.append(1, wxUniChar(c));
    }
    return out;
}

}  // namespace

DelimitedReader::DelimitedReader(wxInputStream* stream, wxTextInputStream* text, wxUniChar delimiter)
    : m_delimiter(delimiter.GetValue()), m_stream(stream), m_text(text) {
    ReadDelimitedRow(m_header);
}

wxString DelimitedReader::GetColumnName(int index) const {
    return index >= 0 && index < GetColumnCount() ? m_header[static_cast<size_t>(index)] : wxString();
}

bool DelimitedReader::Next(wxUniChar::value_type& c) {
    if (m_peeked) {
        c = *m_peeked;
        m_peeked.reset();
        return true;
    }
    const wxChar next = m_text->NextChar();
    if (next == kEndOfText) return false;
    c = static_cast<wxUniChar::value_type>(next);
    return true;
}

bool DelimitedReader::AtEnd() {
    if (m_peeked) return false;
    const wxChar next = m_text->NextChar();
    if (next == kEndOfText) return true;
    m_peeked = static_cast<wxUniChar::value_type>(next);
    return false;
}

wxUniChar::value_type DelimitedReader::ReadDelimitedField(wxUniChar::value_type previous, wxString& field) {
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
        field.append(1, wxUniChar(c));
        if (!Next(c)) return '\n';
    }
}

void DelimitedReader::ReadDelimitedRow(std::vector<wxString>& fields) {
    fields.clear();
    if (AtEnd()) return;
    wxString field;
    for (;;) {
        m_lastTerminator = ReadDelimitedField(m_lastTerminator, field);
        wxString value = TrimAndUnescape(field);
        if (!(m_lastTerminator == kEndOfInput && value.empty())) fields.push_back(std::move(value));
        // A character after a closing quote starts the next field, even as
        // the last character of the input.
        if (m_lastTerminator == kEndOfInput || m_lastTerminator == '\n' || m_lastTerminator == '\r') return;
    }
}

bool DelimitedReader::ReadCard() {
    m_attributes.clear();
    bool found = false;
    while (!AtEnd()) {
        ++m_rowNumber;
        ReadDelimitedRow(m_row);
        if (m_row.size() >= 2 || (m_row.size() == 1 && !m_row[0].empty())) {
            found = true;
            break;
        }
    }
    if (!found) return false;
    m_attributes.reserve(m_header.size());
    for (size_t i = 0; i < m_header.size(); ++i)
        m_attributes.emplace_back(m_header[i], i < m_row.size() ? m_row[i] : wxString(), m_rowNumber);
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
    const int column = FindColumn(name);
    if (column < 0) return -1;
    m_values[static_cast<size_t>(column)] = value;
    return 0;
}

void DelimitedWriter::EndCard() {
    wxString row;
    for (size_t i = 0; i < m_values.size(); ++i) {
        const wxString& value = m_values[i];
        bool quote = false;
        wxString escaped;
        escaped.reserve(value.length() + 2);
        for (wxString::const_iterator it = value.begin(); it != value.end(); ++it) {
            const wxUniChar::value_type c = wxUniChar(*it).GetValue();
            switch (c) {
            case kBackslash: escaped.append("\\\\"); break;
            case '\r': escaped.append("\\r"); break;
            case '\n': escaped.append("\\n"); break;
            case kQuote:
                escaped.append("\"\"");
                quote = true;
                break;
            default: escaped.append(1, wxUniChar(c));
            }
        }
        // The delimiter may be a letter or a backslash, so look for it in the
        // escaped text, as it will be read.
        if (!quote && escaped.find(wxUniChar(m_delimiter)) != wxString::npos) quote = true;
        if (quote) row.append(1, wxUniChar(kQuote));
        row.append(escaped);
        if (quote) row.append(1, wxUniChar(kQuote));
        if (i + 1 < m_values.size()) row.append(1, wxUniChar(m_delimiter));
        m_values[i].clear();
    }
    *m_stream << row;
    m_stream->PutChar('\n');
}

}  // namespace dorvane
