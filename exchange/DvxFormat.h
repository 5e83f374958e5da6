#pragma once
// The interfaces through which the import reads and the export writes cards
// in either text format, and the DVX row format: one "Name: line" row per
// line of an attribute's value, an empty line after each card.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include <wx/stream.h>
#include <wx/string.h>

namespace dorvane {

class wxTextInputStream;
class wxTextOutputStream;

// One attribute of one card as read from a file.
struct CardAttribute {
    wxString Name;
    wxString Value;
    int LineNumber = 0;  // the line (or delimited row) on which it began

    CardAttribute() = default;
    CardAttribute(const wxString& name, const wxString& value, int lineNumber)
        : Name(name), Value(value), LineNumber(lineNumber) {}
    CardAttribute(const CardAttribute&) = default;
    CardAttribute& operator=(const CardAttribute&) = default;
    // The toolkit's strings copy when moved; these hand the texts over, so a
    // growing list of attributes never copies a long value.
    CardAttribute(CardAttribute&& other) noexcept : LineNumber(other.LineNumber) {
        Name.swap(other.Name);
        Value.swap(other.Value);
    }
    CardAttribute& operator=(CardAttribute&& other) noexcept {
        Name.swap(other.Name);
        Value.swap(other.Value);
        LineNumber = other.LineNumber;
        return *this;
    }
};

// Longer than any attribute name by far. A reader stops at a name that
// would be longer (a delimited header field, the part of a DVX row before
// its separator) instead of reading on through a file that is no card file:
// a binary file or UTF-16 without its mark is one line as long as the file.
inline constexpr size_t kLongestReadName = 1000;

// Reader errors.
enum CardReaderError : int {
    kReaderOk = 0,
    kReaderMissingSeparator = 1,  // a row without ':' or U+FF1A within kLongestReadName characters
    kReaderRepeatedAttribute = 2, // a name given twice in one card, not on consecutive rows
};

class CardAttributeReader {
public:
    virtual ~CardAttributeReader() = default;
    // The line (or row) the reader stands at; after a failed ReadCard, the
    // offending one.
    virtual int GetLineNumber() = 0;
    virtual int GetError() = 0;
    virtual int GetAttributeCount() = 0;
    // Null for an index outside 0 .. GetAttributeCount() - 1.
    virtual CardAttribute* GetAttribute(int index) = 0;
    // True when a card was read; false at the end of the input or on an error.
    virtual bool ReadCard() = 0;
};

class CardAttributeWriter {
public:
    virtual ~CardAttributeWriter() = default;
    // 0 written (or taken for the current row), -1 refused.
    virtual int WriteAttribute(const wxString& name, const wxString& value) = 0;
    virtual void EndCard() = 0;
};

class DvxFormatReader : public CardAttributeReader {
public:
    // The streams belong to the caller and must outlive the reader. The text
    // stream's own end of input ends the reading; stream is kept for callers
    // that ask for the byte position.
    DvxFormatReader(wxInputStream* stream, wxTextInputStream* text, bool ignoreCase);
    DvxFormatReader(const DvxFormatReader&) = delete;
    DvxFormatReader& operator=(const DvxFormatReader&) = delete;

    int GetLineNumber() override { return m_lineNumber; }
    int GetError() override { return m_error; }
    int GetAttributeCount() override { return static_cast<int>(m_count); }
    CardAttribute* GetAttribute(int index) override {
        return index >= 0 && index < GetAttributeCount() ? &m_attributes[static_cast<size_t>(index)] : nullptr;
    }
    bool ReadCard() override;

    // The first attribute of the current card with that name, or null.
    CardAttribute* FindAttribute(const wxString& name);

private:
    bool NameMatches(const wxString& name, const wxChar* text, size_t length) const;
    // Takes the name just appended as the last attribute into the names
    // seen in this card; false (and the attribute dropped) when an earlier
    // attribute has it already.
    bool TakeNewName();

    // The current card's names by their index in m_attributes, so that a
    // card of very many attributes is checked for a repeated name in
    // constant time per row.
    struct NameHash {
        const DvxFormatReader* reader;
        size_t operator()(size_t index) const;
    };
    struct NameEqual {
        const DvxFormatReader* reader;
        bool operator()(size_t a, size_t b) const;
    };

    wxInputStream* m_stream;
    wxTextInputStream* m_text;
    // The first m_count are the current card's; the rest keep their room for
    // the next cards.
    std::vector<CardAttribute> m_attributes;
    size_t m_count = 0;
    bool m_ignoreCase;
    int m_lineNumber = 1;
    int m_error = kReaderOk;
    wxString m_line;  // kept so its room serves every line
    // Filled only once a card has more names than a plain search suits.
    std::unordered_set<size_t, NameHash, NameEqual> m_names;
};

class DvxFormatWriter : public CardAttributeWriter {
public:
    explicit DvxFormatWriter(wxTextOutputStream* stream) : m_stream(stream) {}

    // Refuses (-1, nothing written) a name that would not read back as
    // itself: one that starts with '#' or holds a separator or a line break.
    // Each line of the value becomes a row; line breaks are LF, CR LF or CR.
    int WriteAttribute(const wxString& name, const wxString& value) override;
    void EndCard() override;

private:
    wxTextOutputStream* m_stream;
};

}  // namespace dorvane
