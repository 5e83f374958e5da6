#include "exchange/DvxFormat.h"

#include "exchange/CardAttributes.h"
#include "exchange/TextStream.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

constexpr wxUniChar::value_type kComment = '#';
constexpr wxUniChar::value_type kSeparator = ':';
constexpr wxUniChar::value_type kFullWidthSeparator = 0xFF1A;

bool IsBlank(wxUniChar::value_type c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void TrimRight(wxString& text) {
    size_t end = text.length();
    while (end > 0 && IsBlank(text[end - 1].GetValue())) --end;
    if (end < text.length()) text.erase(end);
}

// The next line without its line end; false at the end of the input. The
// text stream's own end, not a character, ends the input.
bool ReadTextLine(wxTextInputStream& text, wxString& line) {
    if (text.Eof()) return false;
    line = text.ReadLine();
    return true;
}

}  // namespace

DvxFormatReader::DvxFormatReader(wxInputStream* stream, wxTextInputStream* text, bool ignoreCase)
    : m_stream(stream), m_text(text), m_ignoreCase(ignoreCase) {}

bool DvxFormatReader::NamesMatch(const wxString& a, const wxString& b) const {
    return m_ignoreCase ? EqualsIgnoringAsciiCase(a, b) : a == b;
}

CardAttribute* DvxFormatReader::FindAttribute(const wxString& name) {
    for (CardAttribute& attribute : m_attributes) {
        if (NamesMatch(attribute.Name, name)) return &attribute;
    }
    return nullptr;
}

bool DvxFormatReader::ReadCard() {
    m_attributes.clear();
    int last = -1;
    bool result = false;
    wxString line;
    while (ReadTextLine(*m_text, line)) {
        TrimRight(line);
        if (line.empty()) {
            ++m_lineNumber;
            result = true;
            break;
        }
        if (line[0].GetValue() == kComment) {
            ++m_lineNumber;
            continue;
        }
        size_t separator = wxString::npos;
        for (size_t i = 0; i < line.length(); ++i) {
            const wxUniChar::value_type c = line[i].GetValue();
            if (c == kSeparator || c == kFullWidthSeparator) {
                separator = i;
                break;
            }
        }
        if (separator == wxString::npos) {
            m_error = kReaderMissingSeparator;
            return false;
        }
        result = true;
        const wxString name = Trimmed(line.substr(0, separator));
        const wxString value = Trimmed(line.substr(separator + 1));
        if (last >= 0 && NamesMatch(m_attributes[static_cast<size_t>(last)].Name, name)) {
            wxString& joined = m_attributes[static_cast<size_t>(last)].Value;
            joined.append(1, wxUniChar('\n'));
            joined.append(value);
        } else if (FindAttribute(name) != nullptr) {
            m_error = kReaderRepeatedAttribute;
            return false;
        } else {
            m_attributes.emplace_back(name, value, m_lineNumber);
            last = static_cast<int>(m_attributes.size()) - 1;
        }
        ++m_lineNumber;
    }
    // Empty continuation rows leave line breaks at a value's ends.
    for (CardAttribute& attribute : m_attributes) {
        if (!attribute.Value.empty() &&
            (IsBlank(attribute.Value[0].GetValue()) || IsBlank(attribute.Value.Last().GetValue())))
            attribute.Value = Trimmed(attribute.Value);
    }
    return result;
}

int DvxFormatWriter::WriteAttribute(const wxString& name, const wxString& value) {
    if (!name.empty() && name[0].GetValue() == kComment) return -1;
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it) {
        const wxUniChar::value_type c = wxUniChar(*it).GetValue();
        if (c == kSeparator || c == kFullWidthSeparator || c == '\n' || c == '\r') return -1;
    }
    if (value.empty()) return 0;
    // One row per line; CR LF, a lone CR and LF all end a line, so a value
    // never writes a line break into the middle of a row.
    const size_t length = value.length();
    size_t start = 0;
    wxString row;
    for (size_t i = 0; i <= length; ++i) {
        const wxUniChar::value_type c = i < length ? value[i].GetValue() : '\n';
        if (c != '\n' && c != '\r') continue;
        row = name;
        row.append(": ");
        row.append(value, start, i - start);
        *m_stream << row;
        m_stream->PutChar('\n');
        if (c == '\r' && i + 1 < length && value[i + 1].GetValue() == '\n') ++i;
        start = i + 1;
    }
    return 0;
}

void DvxFormatWriter::EndCard() { m_stream->PutChar('\n'); }

}  // namespace dorvane
