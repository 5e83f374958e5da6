#include "exchange/DvxFormat.h"

#include <cwchar>

#include "exchange/TextStream.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

constexpr wxChar kComment = L'#';
constexpr wxChar kSeparator = L':';
constexpr wxChar kFullWidthSeparator = 0xFF1A;

// The white space that trimming drops, whatever the process locale says.
bool IsBlank(wxChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

wxChar LowerAscii(wxChar c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Up to this many attributes a card's names are compared one by one: a card
// has at most 24 different ones that the import takes.
constexpr size_t kPlainNameSearch = 64;
// A value line at least this long is handed over with the line's room
// instead of being copied out of it.
constexpr size_t kLongValue = 4096;

}  // namespace

DvxFormatReader::DvxFormatReader(wxInputStream* stream, wxTextInputStream* text, bool ignoreCase)
    : m_stream(stream), m_text(text), m_ignoreCase(ignoreCase),
      m_names(0, NameHash{this}, NameEqual{this}) {}

size_t DvxFormatReader::NameHash::operator()(size_t index) const {
    const wxString& name = reader->m_attributes[index].Name;
    const wxChar* text = name.wc_str();
    size_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < name.length(); ++i) {
        const wxChar c = reader->m_ignoreCase ? LowerAscii(text[i]) : text[i];
        hash = (hash ^ static_cast<size_t>(c)) * 1099511628211ull;
    }
    return hash;
}

bool DvxFormatReader::NameEqual::operator()(size_t a, size_t b) const {
    const wxString& other = reader->m_attributes[b].Name;
    return reader->NameMatches(reader->m_attributes[a].Name, other.wc_str(), other.length());
}

bool DvxFormatReader::TakeNewName() {
    const size_t index = m_count - 1;
    if (m_count <= kPlainNameSearch) {
        const wxString& name = m_attributes[index].Name;
        for (size_t i = 0; i < index; ++i) {
            if (NameMatches(m_attributes[i].Name, name.wc_str(), name.length())) {
                --m_count;
                return false;
            }
        }
        return true;
    }
    if (m_names.empty()) {
        for (size_t i = 0; i < index; ++i) m_names.insert(i);
    }
    if (!m_names.insert(index).second) {
        --m_count;
        return false;
    }
    return true;
}

CardAttribute* DvxFormatReader::FindAttribute(const wxString& name) {
    for (size_t i = 0; i < m_count; ++i) {
        if (NameMatches(m_attributes[i].Name, name.wc_str(), name.length())) return &m_attributes[i];
    }
    return nullptr;
}

bool DvxFormatReader::NameMatches(const wxString& name, const wxChar* text, size_t length) const {
    if (name.length() != length) return false;
    const wxChar* own = name.wc_str();
    if (!m_ignoreCase) return length == 0 || (own[0] == text[0] && std::wmemcmp(own, text, length) == 0);
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(own[i]) != LowerAscii(text[i])) return false;
    }
    return true;
}

bool DvxFormatReader::ReadCard() {
    m_count = 0;
    if (!m_names.empty()) {
        // Clearing costs as much as the set has buckets: after a card of very
        // many names the set starts afresh instead.
        if (m_names.bucket_count() > 4 * kPlainNameSearch)
            m_names = decltype(m_names)(0, NameHash{this}, NameEqual{this});
        else
            m_names.clear();
    }
    CardAttribute* last = nullptr;
    bool result = false;
    wxString& line = m_line;
    bool cut = false;
    for (;;) {
        // A comment row is passed over unread: it may be as long as it likes.
        std::size_t peeked = 0;
        const wxChar* next = m_text->PeekChars(peeked);
        if (peeked > 0 && next[0] == kComment) {
            m_text->SkipLine();
            ++m_lineNumber;
            continue;
        }
        // The text stream's own end, not a character, ends the input.
        if (!m_text->ReadLine(line, kSeparator, kFullWidthSeparator, kLongestReadName, cut)) break;
        if (cut) {
            m_error = kReaderMissingSeparator;
            return false;
        }
        // Work on the characters in place: a card has many rows, and copies
        // of every name and value would cost more than the reading itself.
        const wxChar* text = line.wc_str();
        size_t end = line.length();
        while (end > 0 && IsBlank(text[end - 1])) --end;
        if (end == 0) {
            ++m_lineNumber;
            result = true;
            break;
        }
        size_t separator = 0;
        while (separator < end && text[separator] != kSeparator && text[separator] != kFullWidthSeparator)
            ++separator;
        if (separator == end) {
            m_error = kReaderMissingSeparator;
            return false;
        }
        result = true;
        size_t nameBegin = 0, nameEnd = separator;
        while (nameBegin < nameEnd && IsBlank(text[nameBegin])) ++nameBegin;
        while (nameEnd > nameBegin && IsBlank(text[nameEnd - 1])) --nameEnd;
        size_t valueBegin = separator + 1;
        while (valueBegin < end && IsBlank(text[valueBegin])) ++valueBegin;
        const wxChar* name = text + nameBegin;
        const size_t nameLength = nameEnd - nameBegin;
        if (last != nullptr && NameMatches(last->Name, name, nameLength)) {
            m_text->ReserveFor(last->Value, 1 + end - valueBegin);
            last->Value.append(1, wxUniChar('\n'));
            last->Value.append(text + valueBegin, end - valueBegin);
        } else {
            if (m_count == m_attributes.size()) m_attributes.emplace_back();
            CardAttribute& added = m_attributes[m_count++];
            added.Name.assign(name, nameLength);
            if (!TakeNewName()) {
                m_error = kReaderRepeatedAttribute;
                return false;
            }
            last = &added;
            if (end - valueBegin >= kLongValue) {
                // The line's room becomes the value's; its old room serves
                // the next lines.
                line.erase(end);
                line.erase(0, valueBegin);
                last->Value.swap(line);
            } else {
                last->Value.assign(text + valueBegin, end - valueBegin);
            }
            last->LineNumber = m_lineNumber;
        }
        ++m_lineNumber;
    }
    // Empty continuation rows leave line breaks at a value's ends.
    for (size_t i = 0; i < m_count; ++i) {
        CardAttribute& attribute = m_attributes[i];
        if (!attribute.Value.empty() &&
            (IsBlank(attribute.Value.wc_str()[0]) || IsBlank(attribute.Value.wc_str()[attribute.Value.length() - 1])))
            TrimInPlace(attribute.Value);
    }
    return result;
}

int DvxFormatWriter::WriteAttribute(const wxString& name, const wxString& value) {
    const wxChar* own = name.wc_str();
    if (!name.empty() && own[0] == kComment) return -1;
    for (size_t i = 0; i < name.length(); ++i) {
        const wxChar c = own[i];
        if (c == kSeparator || c == kFullWidthSeparator || c == '\n' || c == '\r') return -1;
    }
    // One row per line; CR LF, a lone CR and LF all end a line, so a value
    // never writes a line break into the middle of a row.
    const wxChar* text = value.wc_str();
    const size_t length = value.length();
    if (length == 0) return 0;
    static constexpr wxChar kNameEnd[] = {kSeparator, L' '};
    static constexpr wxChar kLineEnd = L'\n';
    size_t start = 0;
    for (;;) {
        m_stream->Write(own, name.length());
        m_stream->Write(kNameEnd, 2);
        size_t i = start + m_stream->WriteUpToLineBreak(text + start, length - start);
        m_stream->Write(&kLineEnd, 1);
        if (i >= length) break;
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
        // A break at the very end still gives a last, empty row.
        start = i + 1;
    }
    return 0;
}

void DvxFormatWriter::EndCard() { m_stream->PutChar('\n'); }

}  // namespace dorvane
