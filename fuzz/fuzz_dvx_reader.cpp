// Arbitrary bytes as a DVX file (any byte-order mark, or none): the reader
// must end, keep its line numbers in order and never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <wx/init.h>
#include <wx/mstream.h>

#include "exchange/DvxFormat.h"
#include "exchange/TextStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer init;
    if (size == 0) return 0;
    const bool ignoreCase = data[0] & 1;
    wxMemoryInputStream file(data + 1, size - 1);
    const int encoding = dorvane::EncodingFromBom(file);
    dorvane::wxTextInputStream text(file, "\t", dorvane::InputConverterFor(encoding));
    dorvane::DvxFormatReader reader(&file, &text, ignoreCase);
    int lastLine = reader.GetLineNumber();
    // Each card takes at least one line, so there are never more cards than bytes.
    std::size_t cards = 0;
    while (reader.ReadCard()) {
        if (++cards > size) std::abort();
        for (int i = 0; i < reader.GetAttributeCount(); ++i) {
            const dorvane::CardAttribute* attribute = reader.GetAttribute(i);
            if (attribute == nullptr || attribute->LineNumber < lastLine) std::abort();
            if (reader.FindAttribute(attribute->Name) == nullptr) std::abort();
        }
        if (reader.GetLineNumber() <= lastLine) std::abort();
        lastLine = reader.GetLineNumber();
    }
    if (reader.GetError() < 0 || reader.GetError() > 2) std::abort();
    if (reader.GetLineNumber() < lastLine) std::abort();
    return 0;
}
