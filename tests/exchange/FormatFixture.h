#pragma once
// Small helpers shared by the text-format tests: texts made into file bytes,
// and readers over such bytes.
#include <memory>
#include <string>
#include <vector>

#include <wx/mstream.h>
#include <wx/string.h>

#include "exchange/DelimitedFormat.h"
#include "exchange/DvxFormat.h"
#include "exchange/TextConv.h"
#include "exchange/TextStream.h"

namespace dorvane::test {

// UTF-8 bytes of a text (no byte-order mark); U+0000 inside is kept.
inline std::string Utf8Bytes(const wxString& text) {
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// A text stream over bytes it owns.
struct TextSource {
    std::string data;
    wxMemoryInputStream bytes;
    wxTextInputStream text;

    TextSource(std::string content, wxTextConv* converter)
        : data(std::move(content)), bytes(data.data(), data.size()), text(bytes, "\t", converter) {}
    explicit TextSource(const wxString& utf8Text) : TextSource(Utf8Bytes(utf8Text), TextInConvUtf8) {}
};

// A text stream that collects what is written; Bytes() flushes first.
struct TextSink {
    wxMemoryOutputStream bytes;
    wxTextOutputStream text;

    explicit TextSink(wxTextConv* converter) : text(bytes, kLineEndNative, converter) {}
    std::string Bytes() {
        text.Flush();
        std::string out(bytes.GetLength(), '\0');
        bytes.CopyTo(out.data(), out.size());
        return out;
    }
};

// One card as read: its attributes in order.
using Card = std::vector<CardAttribute>;

// Every card the reader gives until ReadCard says false.
inline std::vector<Card> ReadAllCards(CardAttributeReader& reader) {
    std::vector<Card> cards;
    while (reader.ReadCard()) {
        Card card;
        for (int i = 0; i < reader.GetAttributeCount(); ++i) card.push_back(*reader.GetAttribute(i));
        cards.push_back(card);
    }
    return cards;
}

// "name=value@line" per attribute, "|" between cards: compact to compare.
inline wxString Describe(const std::vector<Card>& cards) {
    wxString out;
    for (size_t c = 0; c < cards.size(); ++c) {
        if (c > 0) out += " | ";
        for (size_t i = 0; i < cards[c].size(); ++i) {
            if (i > 0) out += "; ";
            out += cards[c][i].Name + "=" + cards[c][i].Value + wxString::Format("@%d", cards[c][i].LineNumber);
        }
    }
    return out;
}

}  // namespace dorvane::test
