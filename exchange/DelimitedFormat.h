#pragma once
// The delimited text format: a header row of attribute names, then one card
// per row, fields cut at a one-character delimiter, quoted when they hold it
// or a quotation mark, with backslash escapes for backslash, CR and LF.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/stream.h>
#include <wx/string.h>

#include "exchange/DvxFormat.h"

namespace dorvane {

class DelimitedReader : public CardAttributeReader {
public:
    // Far more columns than a file can use: there are 24 attributes, and a
    // column that repeats one is refused.
    static constexpr size_t kMostColumns = 1000;

    // Reads the header row at once. The streams belong to the caller and must
    // outlive the reader; the text stream's own end of input ends the reading.
    // A header field longer than kLongestReadName ends the reading: the
    // column's name is its first kLongestReadName characters and an ellipsis
    // (so no attribute has it), and no card follows. Columns past the first
    // kMostColumns are not kept, nor are a row's fields past the header's
    // columns (extra fields are ignored).
    DelimitedReader(wxInputStream* stream, wxTextInputStream* text, wxUniChar delimiter);

    int GetColumnCount() const { return static_cast<int>(m_header.size()); }
    // Empty for an index outside the header.
    wxString GetColumnName(int index) const;

    int GetLineNumber() override { return m_rowNumber; }
    int GetError() override { return kReaderOk; }  // bad quoting only changes how fields are cut
    int GetAttributeCount() override { return static_cast<int>(m_count); }
    CardAttribute* GetAttribute(int index) override {
        return index >= 0 && index < GetAttributeCount() ? &m_attributes[static_cast<size_t>(index)] : nullptr;
    }
    bool ReadCard() override;

    // Terminators of a field besides the delimiter, CR and LF.
    static constexpr wxUniChar::value_type kEndOfInput = 0xFFFFFFFF;  // end before any character
    static constexpr wxUniChar::value_type kNone = 0xFFFFFFFE;        // the very first field

    // Reads one field into field and returns what ended it: the delimiter,
    // CR or LF; LF for the end of the input after a character; kEndOfInput
    // at the end before any character; or the character that followed a
    // quoted field's closing quote. previous is the terminator of the field
    // before (kNone at the start).
    wxUniChar::value_type ReadDelimitedField(wxUniChar::value_type previous, wxString& field);

private:
    // A field of more than limit characters ends the reading there (see
    // kLongestReadName): it keeps its first limit characters.
    wxUniChar::value_type ReadField(wxUniChar::value_type previous, wxString& field, size_t limit = SIZE_MAX);
    // Reads a row into the first fields, reusing their room; the count read.
    // Fields past the first `most` are read but not kept: a row of a million
    // delimiters must not become a million texts.
    size_t ReadRowInto(std::vector<wxString>& fields, size_t limit = SIZE_MAX, size_t most = SIZE_MAX);
    // The next character, or false at the end of the input: the stream's
    // own end, so every character, U+0000 and U+0004 included, is data.
    bool Next(wxUniChar::value_type& c);
    bool AtEnd();

    wxUniChar::value_type m_delimiter;
    wxInputStream* m_stream;
    wxTextInputStream* m_text;
    std::vector<CardAttribute> m_attributes;  // one per column once a card was read
    size_t m_count = 0;
    int m_rowNumber = 1;
    std::vector<wxString> m_header;
    wxUniChar::value_type m_lastTerminator = kNone;
    bool m_stopped = false;  // a header field was too long to be a name: nothing more is read
    std::vector<wxString> m_row;  // its texts keep their room from row to row
    wxString m_dropped;           // a field past the ones kept
};

class DelimitedWriter : public CardAttributeWriter {
public:
    DelimitedWriter(wxTextOutputStream* stream, wxUniChar delimiter);

    // -1 after EndHeader or for a name already added (exact comparison).
    int AddColumn(const wxString& name);
    // Writes the header row, escaped and quoted as every row.
    void EndHeader();
    // Index of the column of exactly that name, or -1.
    int FindColumn(const wxString& name) const;

    // -1 before EndHeader or for a column that does not exist; a second value
    // for one column replaces the first.
    int WriteAttribute(const wxString& name, const wxString& value) override;
    // Writes the current row (missing values empty) and empties it.
    void EndCard() override;

private:
    wxUniChar::value_type m_delimiter;
    bool m_headerMode = true;
    wxTextOutputStream* m_stream;
    std::vector<wxString> m_columns;
    std::vector<wxString> m_values;
    size_t m_nextColumn = 0;  // where the next value most likely goes
    std::wstring m_escaped;
};

}  // namespace dorvane
