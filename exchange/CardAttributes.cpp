/*
 * Maps the attribute keywords of the card text formats to mask bits, parses each attribute's text
 * into a card field, formats numbers without the locale, words the refusal of a bad value, and
 * joins or splits the second part of a card side. On import, a name lower-cased with AsciiLower
 * goes to LookupImportAttribute for its bit; ParseAttributeValue decodes that bit with BitNumberOf
 * and hands the text to the matching parser. When a parser returns -1, AttributeRefusalMessage
 * decodes the same bit to choose its message. The export uses kExportAttributeNames and the Format
 * functions.
 */
#include "exchange/CardAttributes.h"

#include <charconv>
#include <cstring>

#include <wx/intl.h>

#include "store/TextHelpers.h"

namespace dorvane {

// Indexed by mask bit number: entries 0 to 11 follow CardField, 12 to 17 the forward ReviewField
// order, and 18 to 23 the same fields with the prefix R.
const char* const kExportAttributeNames[kAttributeCount] = {
    "id",          "Front",          "Front2",      "Back",      "Back2",          "Author",
    "Category",    "Chapter",        "IntroductionOrder", "ForwardX", "ReverseX",   "Notes",
    "Introduced",  "LastReview",     "LastScore",   "ReviewInterval", "Difficulty", "ERC",
    "RIntroduced", "RLastReview",    "RLastScore",  "RReviewInterval", "RDifficulty", "RERC",
};

// Several keywords can lead to one field, such as "f" and "q" for the front and "active" for
// Introduced. The reverse rows set IsReverse, so each of their bits lands 6 above the forward one.
const ImportAttribute ImportAttributeTable[kImportAttributeCount] = {
    {"id", false, false, kFieldId},
    {"cardid", false, false, kFieldId},
    {"front", false, false, kFieldFront},
    {"f", false, false, kFieldFront},
    {"q", false, false, kFieldFront},
    {"front2", false, false, kFieldFront2},
    {"back", false, false, kFieldBack},
    {"b", false, false, kFieldBack},
    {"a", false, false, kFieldBack},
    {"back2", false, false, kFieldBack2},
    {"category", false, false, kFieldCategory},
    {"c", false, false, kFieldCategory},
    {"author", false, false, kFieldAuthor},
    {"chapter", false, false, kFieldChapter},
    {"introductionorder", false, false, kFieldIntroductionOrder},
    {"forwardx", false, false, kFieldForwardX},
    {"reversex", false, false, kFieldReverseX},
    {"notes", false, false, kFieldNotes},
    {"active", true, false, kFieldIntroduced},
    {"introduced", true, false, kFieldIntroduced},
    {"lastreview", true, false, kFieldLastReview},
    {"lastscore", true, false, kFieldLastScore},
    {"reviewinterval", true, false, kFieldReviewInterval},
    {"difficulty", true, false, kFieldDifficulty},
    {"erc", true, false, kFieldERC},
    {"rintroduced", true, true, kFieldIntroduced},
    {"rlastreview", true, true, kFieldLastReview},
    {"rlastscore", true, true, kFieldLastScore},
    {"rreviewinterval", true, true, kFieldReviewInterval},
    {"rdifficulty", true, true, kFieldDifficulty},
    {"rerc", true, true, kFieldERC},
};

namespace {

// Compares case by case, with no lower-casing. Checking the length first keeps the loop from
// reading past the end of keyword.
bool EqualsAscii(const wxString& text, const char* keyword) {
    const std::size_t n = std::strlen(keyword);
    if (text.length() != n) return false;
    std::size_t i = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++i) {
        if (wxUniChar(*it).GetValue() != static_cast<unsigned char>(keyword[i])) return false;
    }
    return true;
}

// Only A to Z are shifted; every other character, any non-ASCII letter included, passes through
// unchanged.
wxUniChar::value_type LowerAscii(wxUniChar::value_type c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Accepts a mask with exactly one bit set below kAttributeCount. For example, 1u << 13 shifts down
// 13 times and gives 13, while 0, a mask of two bits or 1u << 24 gives -1.
int BitNumberOf(std::uint32_t bit) {
    if (bit == 0 || (bit & (bit - 1)) != 0) return -1;
    int n = 0;
    while ((bit >>= 1) != 0) ++n;
    return n < kAttributeCount ? n : -1;
}

// A stored time of -1 second is what the store gives for any time it cannot
// hold; the export writes it as this text.
const char* const kStoredMinusOneText = "1969-12-31 23:59:59Z";

}  // namespace

// Each row is compared in turn and the first match returns. For "rerc" (review state, reverse,
// field 5), the bit number is 12 + 6 + 5 = 23, so bit is 1u << 23.
bool LookupImportAttribute(const wxString& name, bool& isReviewState, bool& isReverse, int& fieldNumber,
                           std::uint32_t& bit) {
    for (const ImportAttribute& row : ImportAttributeTable) {
        if (!EqualsAscii(name, row.Keyword)) continue;
        isReviewState = row.IsReviewState;
        isReverse = row.IsReverse;
        fieldNumber = row.FieldNumber;
        bit = 1u << AttributeBitNumber(row.IsReviewState, row.IsReverse, row.FieldNumber);
        return true;
    }
    return false;
}

// A card field exists only without the review and reverse flags, within 0 to 11. Review fields run
// 0 to 5, so the forward LastScore is 12 + 0 + 2 = 14.
int AttributeBitNumber(bool isReviewState, bool isReverse, int fieldNumber) {
    if (!isReviewState) return (!isReverse && fieldNumber >= 0 && fieldNumber <= kFieldNotes) ? fieldNumber : -1;
    if (fieldNumber < 0 || fieldNumber > kFieldERC) return -1;
    return kReviewStateBitBase + (isReverse ? kReverseBitOffset : 0) + fieldNumber;
}

wxString AsciiLower(const wxString& text) {
    wxString out;
    // Lower-casing never changes the length, so one reservation is enough.
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        out.append(1, wxUniChar(LowerAscii(wxUniChar(*it).GetValue())));
    return out;
}

bool EqualsIgnoringAsciiCase(const wxString& a, const wxString& b) {
    // With equal lengths, the loop tests only a's end, and j stays inside b.
    if (a.length() != b.length()) return false;
    for (wxString::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (LowerAscii(wxUniChar(*i).GetValue()) != LowerAscii(wxUniChar(*j).GetValue())) return false;
    }
    return true;
}

// "TRUE" and "False" are accepted, but any blank around the word makes it refused.
int ParseBool(const wxString& text, bool& value) {
    const wxString lower = AsciiLower(text);
    if (lower == "true") {
        value = true;
        return 0;
    }
    if (lower == "false") {
        value = false;
        return 0;
    }
    return -1;
}

int ParseRequiredText(const wxString& text, wxString& value, std::size_t minimumLength) {
    // Lengths count UTF-16 units, as the stored texts are measured.
    std::size_t units = 0;
    // Counting stops once minimumLength is reached, so a long text is not walked to its end. With
    // a minimum of 1, an empty text counts 0 and is refused.
    for (wxString::const_iterator it = text.begin(); it != text.end() && units < minimumLength; ++it)
        units += wxUniChar(*it).GetValue() > 0xFFFF ? 2 : 1;
    if (units < minimumLength) return -1;
    value = text;
    return 0;
}

int ParseCardIdValue(const wxString& text, CardId& id) {
    return ParseCardId(id, text) == kCardIdOk ? 0 : -1;
}

int ParseBoundedByte(const wxString& text, std::uint8_t& value, std::uint8_t minimum, std::uint8_t maximum) {
    std::int32_t number = 0;
    // minimum and maximum go to ParseWholeNumber, and any nonzero result refuses the text; the
    // cast below narrows only a number it accepted.
    if (ParseWholeNumber(text, number, minimum, maximum) != 0) return -1;
    value = static_cast<std::uint8_t>(number);
    return 0;
}

int ParseReviewTime(const wxString& text, wxDateTime& time) {
    // The match is exact and case-sensitive. wxDateTime counts milliseconds, so -1 second is
    // -1000.
    if (EqualsAscii(text, kStoredMinusOneText)) {
        time = wxDateTime(wxLongLong(-1000));
        return 0;
    }
    return ParseDateTime(text, time);
}

wxString FormatAttributeBool(bool value) { return value ? wxS("true") : wxS("false"); }

namespace {

// Numbers are formatted as ASCII and widened here, never through the locale.
void WidenAscii(const char* begin, const char* end, wxString& out) {
    // Each char is widened as it is, which holds only for the ASCII that to_chars writes. The copy
    // stops at 400 characters.
    wchar_t wide[400];
    std::size_t n = 0;
    for (const char* p = begin; p != end && n < sizeof wide / sizeof wide[0]; ++p) wide[n++] = static_cast<wchar_t>(*p);
    out.assign(wide, n);
}

}  // namespace

wxString FormatAttributeInt(std::int32_t value) {
    wxString text;
    FormatAttributeIntTo(value, text);
    return text;
}

void FormatAttributeIntTo(std::int32_t value, wxString& out) {
    // 16 chars are room for any int32: at most 10 digits and a sign.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    WidenAscii(buffer, result.ptr, out);
}

wxString FormatAttributeSeconds(float interval) {
    wxString text;
    FormatAttributeSecondsTo(interval, text);
    return text;
}

void FormatAttributeSecondsTo(float interval, wxString& out) {
    // Fixed notation with six decimals, never the locale's decimal comma.
    char buffer[400];
    // Fixed notation with six decimals; even the largest float, at 39 integer digits plus sign,
    // point and decimals, fits in the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(interval), std::chars_format::fixed, 6);
    // On any failure out is cleared rather than left holding an earlier value.
    if (result.ec != std::errc()) {
        out.clear();
        return;
    }
    WidenAscii(buffer, result.ptr, out);
}

int ParseAttributeValue(std::uint32_t bit, const wxString& value, FlashCard& card, AttributeTexts& texts) {
    const int number = BitNumberOf(bit);
    if (number < 0) return -1;
    // Bits below 12 are card fields. The switch sends every field that takes any text straight to
    // its place, with Category, Front2 and Back2 going to texts.
    if (number < kReviewStateBitBase) {
        switch (number) {
        case kFieldId:
            // An empty id is accepted and clears the card's id instead of being refused.
            if (value.empty()) {
                ClearCardId(card.CardId);
                return 0;
            }
            return ParseCardIdValue(value, card.CardId);
        // Front and Back need at least one UTF-16 unit.
        case kFieldFront: return ParseRequiredText(value, card.Front, 1);
        case kFieldFront2: texts.Front2 = value; return 0;
        case kFieldBack: return ParseRequiredText(value, card.Back, 1);
        case kFieldBack2: texts.Back2 = value; return 0;
        case kFieldAuthor: card.Author = value; return 0;
        case kFieldCategory: texts.Category = value; return 0;
        case kFieldChapter: card.Chapter = value; return 0;
        case kFieldIntroductionOrder:
            return ParseWholeNumber(value, card.IntroductionOrder, INT32_MIN, INT32_MAX);
        case kFieldForwardX: return ParseBool(value, card.ForwardX);
        case kFieldReverseX: return ParseBool(value, card.ReverseX);
        case kFieldNotes: card.Notes = value; return 0;
        }
        return -1;
    }
    // The reverse fields sit 6 above the forward ones. For bit 1u << 20: 20 >= 18, so card.Reverse
    // is chosen, and 20 - 12 - 6 = 2 is LastScore, accepted in 0 to 5.
    const bool reverse = number >= kReviewStateBitBase + kReverseBitOffset;
    ReviewState& state = reverse ? card.Reverse : card.Forward;
    switch (number - kReviewStateBitBase - (reverse ? kReverseBitOffset : 0)) {
    case kFieldIntroduced: return ParseBool(value, state.Introduced);
    case kFieldLastReview: return ParseReviewTime(value, state.LastReview);
    case kFieldLastScore: return ParseBoundedByte(value, state.LastScore, 0, 5);
    // The interval is refused below 0.0 seconds.
    case kFieldReviewInterval: return ParseFloatInRange(value, state.ReviewInterval, 0.0);
    case kFieldDifficulty: return ParseBoundedByte(value, state.Difficulty, 0, 32);
    case kFieldERC: return ParseWholeNumber(value, state.ERC, 0, INT32_MAX);
    }
    return -1;
}

wxString AttributeRefusalMessage(std::uint32_t bit, const wxString& nameAsWritten) {
    const int number = BitNumberOf(bit);
    // A bit that is not a single attribute bit gives an empty message, as do the free-text
    // attributes through the default case.
    if (number < 0) return wxString();
    wxString format;
    if (number < kReviewStateBitBase) {
        switch (number) {
        case kFieldId:
            format = wxGetTranslation(
                "\"%s\" must be followed by a valid UUID (Universally Unique Identifier).");
            break;
        case kFieldFront: return wxGetTranslation("Every card must have a front attribute.");
        case kFieldBack: return wxGetTranslation("Every card must have an back attribute.");
        case kFieldIntroductionOrder: format = wxGetTranslation("\"%s\" must be followed by a whole number"); break;
        case kFieldForwardX:
        case kFieldReverseX:
            format = wxGetTranslation("\"%s\" must be followed by either \"true\" or \"false\"");
            break;
        default: return wxString();
        }
    } else {
        // The modulo folds reverse fields onto forward ones: (21 - 12) % 6 = 3 is ReviewInterval.
        const int field = (number - kReviewStateBitBase) % kReverseBitOffset;
        // The doubled %% survives the first Format as %s, and the Format at the end puts the name
        // there. For Difficulty, between becomes a message ending "between 0 and 32".
        const wxString between = wxGetTranslation("\"%%s\" must be followed by whole number between %i and %i");
        switch (field) {
        case kFieldIntroduced:
            format = wxGetTranslation("\"%s\" must be followed by either \"true\" or \"false\"");
            break;
        case kFieldLastReview:
            format = wxGetTranslation(
                "\"%s\" must be followed by a valid date in the Universal Sortable Date/Time Pattern (see "
                "documentation).");
            break;
        case kFieldLastScore: format = wxGetTranslation("\"%s\" must be followed by whole number between 0 and 5"); break;
        case kFieldReviewInterval: format = wxGetTranslation("\"%s\" must be followed by a valid number of seconds."); break;
        case kFieldDifficulty: format = wxString::Format(between, 0, 32); break;
        case kFieldERC: format = wxString::Format(between, 0, 2147483647); break;
        }
    }
    // The name is shown through ShownName, as the header says, not quoted raw.
    return wxString::Format(format, ShownName(nameAsWritten));
}

wxString UnknownAttributeMessage(const wxString& nameAsWritten) {
    // The name may be as long as the file (a header quote that never
    // closes): the message quotes its start.
    return wxString::Format(wxGetTranslation("\"%s\" is not a valid attribute name."), ShownName(nameAsWritten));
}

wxString JoinCardSideText(const wxString& side, const wxString& second) {
    wxString joined = side;
    JoinCardSideTextInPlace(joined, second);
    return joined;
}

void JoinCardSideTextInPlace(wxString& side, const wxString& second) {
    // An empty second part adds nothing, so a side without one is stored unchanged.
    if (second.empty()) return;
    side.append(1, wxUniChar('\n'));
    side.append(1, wxUniChar(kSecondPartOpen));
    side.append(second);
    side.append(1, wxUniChar(kSecondPartClose));
}

bool SplitCardSideText(const wxString& side, wxString& first, wxString& second) {
    // A side that does not end with U+3011 cannot hold a second part; first gets the whole side
    // and second is left alone.
    if (side.empty() || wxUniChar(side.Last()).GetValue() != kSecondPartClose) {
        first = side;
        return false;
    }
    wxString pair;
    pair.append(1, wxUniChar('\n'));
    pair.append(1, wxUniChar(kSecondPartOpen));
    // The first LF and U+3010 pair divides the side, even if the second part itself holds another
    // such pair.
    const std::size_t at = side.find(pair);
    // The closing mark must lie after the pair, not be its own opening.
    if (at == wxString::npos || at + 2 > side.length() - 1) {
        first = side;
        return false;
    }
    first = side.substr(0, at);
    second = side.substr(at + 2, side.length() - 1 - (at + 2));
    return true;
}

bool IsMainPartBlank(const wxString& side) {
    // A side that is blank as a whole counts as blank at once.
    if (!IsBlankText(side)) {
        // Only a side with a second part can have a blank main part and
        // still hold something else.
        if (side.empty() || wxUniChar(side.Last()).GetValue() != kSecondPartClose) return false;
        wxString first, second;
        // This catches, for example, two blanks, LF, U+3010, "x", U+3011: the side is not blank,
        // but its main part is.
        return SplitCardSideText(side, first, second) && IsBlankText(first);
    }
    return true;
}

}  // namespace dorvane
