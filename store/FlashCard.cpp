/*
 * Works on card ids and schedules. Ids come from libuuid bytes, which FromBytes packs big-endian
 * into the CardId fields. Parsing and formatting use the 8-4-4-4-12 hexadecimal text, and
 * FormatCardIdTo unpacks the fields in the same byte order, so a parsed id formats back as the
 * same digits in lower case. Equality helpers compare cards and schedules field by field, and
 * GetNextReview derives the next review time from the last one.
 */
#include "store/FlashCard.h"

#include <cstdio>

#include <cstring>

#include <uuid/uuid.h>

#include "store/Clock.h"

namespace dorvane {
namespace {

// Maps one hexadecimal digit of either case to 0 to 15, and anything else to -1.
int HexValue(wxChar c) {
    const auto v = static_cast<std::uint32_t>(c);
    if (v >= '0' && v <= '9') return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f') return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F') return static_cast<int>(v - 'A' + 10);
    return -1;
}

// b[0] is the most significant byte of Data1, and b[4] and b[6] are the high bytes of Data2 and
// Data3.
void FromBytes(CardId& id, const unsigned char b[16]) {
    id.Data1 = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    id.Data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
    id.Data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
    std::memcpy(id.Data4, b + 8, 8);
}

}  // namespace

void ClearCardId(CardId& id) { id = CardId{}; }

// Writes id only when a non-null id was made, so a kCardIdNoAddress result leaves it untouched.
int GenerateCardId(CardId& id) {
    uuid_t raw;
    // Time-ordered ids; a clock that is not known to be unique across
    // processes is what the "local only" result means.
    const bool safe = uuid_generate_time_safe(raw) == 0;
    CardId made;
    FromBytes(made, raw);
    // An all-zero result would read as "never stored", so a random id is tried in its place.
    if (IsNullCardId(made)) {
        uuid_generate_random(raw);
        FromBytes(made, raw);
        if (IsNullCardId(made)) return kCardIdNoAddress;
    }
    id = made;
    return safe ? kCardIdOk : kCardIdLocalOnly;
}

void AssignCardId(CardId& id, const CardId& from) { id = from; }

bool CardIdEquals(const CardId& a, const CardId& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, 8) == 0;
}

bool IsNullCardId(const CardId& id) { return CardIdEquals(id, CardId{}); }

int ParseCardId(CardId& id, const wxString& text) { return ParseCardId(id, text.wc_str(), text.length()); }

int ParseCardId(CardId& id, const wxChar* text, std::size_t length) {
    // The braces are stripped only when both are present; "{}" keeps its length of 2 and then
    // fails the length test.
    if (length >= 3 && text[0] == '{' && text[length - 1] == '}') {
        ++text;
        length -= 2;
    }
    // 8-4-4-4-12 hexadecimal digits, either case.
    if (length != 36) return kCardIdInvalidText;
    unsigned char bytes[16];
    int byte = 0;
    // Dashes must sit at 8, 13, 18 and 23; the other 32 characters form the 16 byte pairs. A pair
    // starts at 34 at most, so text[i + 1] stays in range.
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return kCardIdInvalidText;
            ++i;
            continue;
        }
        const int hi = HexValue(text[i]);
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return kCardIdInvalidText;
        bytes[byte++] = static_cast<unsigned char>(hi * 16 + lo);
        i += 2;
    }
    // id is written only after the whole text has passed, so invalid text leaves it unchanged.
    FromBytes(id, bytes);
    return kCardIdOk;
}

wxString FormatCardId(const CardId& id) {
    wxString text;
    FormatCardIdTo(id, text);
    return text;
}

void FormatCardIdTo(const CardId& id, wxString& out) {
    // Every stored card's id passes through here on each insert, update and
    // export: the digits are placed by hand rather than through printf.
    static constexpr char kDigits[] = "0123456789abcdef";
    // The fields are unpacked into bytes in the order that FromBytes packed them.
    unsigned char bytes[16] = {
        static_cast<unsigned char>(id.Data1 >> 24), static_cast<unsigned char>(id.Data1 >> 16),
        static_cast<unsigned char>(id.Data1 >> 8),  static_cast<unsigned char>(id.Data1),
        static_cast<unsigned char>(id.Data2 >> 8),  static_cast<unsigned char>(id.Data2),
        static_cast<unsigned char>(id.Data3 >> 8),  static_cast<unsigned char>(id.Data3)};
    std::memcpy(bytes + 8, id.Data4, 8);
    wchar_t text[36];
    std::size_t at = 0;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23, for 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = L'-';
        text[at++] = static_cast<wchar_t>(kDigits[bytes[i] >> 4]);
        text[at++] = static_cast<wchar_t>(kDigits[bytes[i] & 0xF]);
    }
    // Exactly at (36) characters are copied, so the buffer needs no terminating NUL.
    out.assign(text, at);
}

ReviewState::ReviewState() : LastReview(Now()) {}

bool ReviewStateEquals(const ReviewState& a, const ReviewState& b) {
    return a.Introduced == b.Introduced && a.LastReview == b.LastReview && a.LastScore == b.LastScore &&
           a.ReviewInterval == b.ReviewInterval && a.Difficulty == b.Difficulty && a.ERC == b.ERC;
}

wxDateTime GetNextReview(const ReviewState& state) {
    // Works in milliseconds of LastReview; an interval of 5.9 s adds 5000 ms.
    return wxDateTime(wxLongLong(NextReviewMilliseconds(state.LastReview.GetValue().GetValue(), state.ReviewInterval)));
}

bool FlashCardEquals(const FlashCard& a, const FlashCard& b) {
    return CardIdEquals(a.CardId, b.CardId) && a.Front == b.Front && a.Back == b.Back && a.Author == b.Author &&
           a.IntroductionOrder == b.IntroductionOrder && a.ForwardX == b.ForwardX &&
           a.ReverseX == b.ReverseX && ReviewStateEquals(a.Forward, b.Forward) &&
           ReviewStateEquals(a.Reverse, b.Reverse);
}

}  // namespace dorvane
