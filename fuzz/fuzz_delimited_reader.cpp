// Arbitrary bytes as a delimited file (any byte-order mark, or none): the
// reader must end, number its rows in order and never read out of bounds;
// and every card it reads, written again by the writer, reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/mstream.h>

#include "exchange/DelimitedFormat.h"
#include "exchange/TextStream.h"

namespace {

// The last ones are delimiters the export never writes with: only reading
// is checked for them.
const wxUniChar kDelimiters[] = {'\t', ',', ' ', ';', '|', 'n', '\\', 0x1F600, '"', '\n', '\r', 0};
constexpr std::size_t kWritableDelimiters = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer init;
    if (size == 0) return 0;
    const wxUniChar delimiter = kDelimiters[data[0] % std::size(kDelimiters)];
    wxMemoryInputStream file(data + 1, size - 1);
    const int encoding = dorvane::EncodingFromBom(file);
    dorvane::wxTextInputStream text(file, "\t", dorvane::InputConverterFor(encoding));
    dorvane::DelimitedReader reader(&file, &text, delimiter);

    std::vector<std::vector<wxString>> rows;
    int lastRow = reader.GetLineNumber();
    while (reader.ReadCard()) {
        if (reader.GetAttributeCount() != reader.GetColumnCount()) std::abort();
        if (reader.GetLineNumber() <= lastRow) std::abort();
        lastRow = reader.GetLineNumber();
        std::vector<wxString> values;
        for (int i = 0; i < reader.GetAttributeCount(); ++i) {
            const dorvane::CardAttribute* attribute = reader.GetAttribute(i);
            if (attribute->Name != reader.GetColumnName(i) || attribute->LineNumber != lastRow) std::abort();
            values.push_back(attribute->Value);
        }
        rows.push_back(values);
        if (rows.size() > size) std::abort();
    }
    if (reader.GetError() != 0) std::abort();
    if (data[0] % std::size(kDelimiters) >= kWritableDelimiters) return 0;

    // Columns of unique names only: the writer keeps one column per name.
    std::vector<wxString> columns;
    for (int i = 0; i < reader.GetColumnCount(); ++i) {
        for (const wxString& seen : columns)
            if (seen == reader.GetColumnName(i)) return 0;
        columns.push_back(reader.GetColumnName(i));
    }
    if (columns.empty()) return 0;

    wxMemoryOutputStream out;
    {
        dorvane::wxTextOutputStream writtenText(out, dorvane::kLineEndNative, dorvane::TextOutConvUtf8);
        dorvane::DelimitedWriter writer(&writtenText, delimiter);
        for (const wxString& column : columns)
            if (writer.AddColumn(column) != 0) std::abort();
        writer.EndHeader();
        for (const std::vector<wxString>& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                if (writer.WriteAttribute(columns[i], row[i]) != 0) std::abort();
            writer.EndCard();
        }
        writtenText.Flush();
    }
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    wxMemoryInputStream again(bytes.data(), bytes.size());
    dorvane::wxTextInputStream againText(again, "\t", dorvane::TextInConvUtf8);
    dorvane::DelimitedReader reread(&again, &againText, delimiter);
    if (reread.GetColumnCount() != static_cast<int>(columns.size())) std::abort();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (reread.GetColumnName(static_cast<int>(i)) != columns[i]) std::abort();
    for (const std::vector<wxString>& row : rows) {
        bool blank = true;
        for (const wxString& value : row) blank = blank && value.empty();
        // A row whose one value is empty is an empty line, which reading skips.
        if (blank && row.size() == 1) continue;
        if (!reread.ReadCard()) std::abort();
        for (std::size_t i = 0; i < row.size(); ++i)
            if (reread.GetAttribute(static_cast<int>(i))->Value != row[i]) std::abort();
    }
    if (reread.ReadCard()) std::abort();
    return 0;
}
