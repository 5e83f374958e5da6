#pragma once
// The vocabulary of the two card text formats: attribute names, the keywords
// the import accepts for them, their mask bits, how each value is written and
// parsed, the words in which a value is refused, and how a card side keeps
// its second part (Front2, Back2) inside its text.
#include <cstddef>
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

// Field numbers of the card kind.
enum CardField : int {
    kFieldId = 0,
    kFieldFront = 1,
    kFieldFront2 = 2,
    kFieldBack = 3,
    kFieldBack2 = 4,
    kFieldAuthor = 5,
    kFieldCategory = 6,
    kFieldChapter = 7,
    kFieldIntroductionOrder = 8,
    kFieldForwardX = 9,
    kFieldReverseX = 10,
    kFieldNotes = 11,
};

// Field numbers of a review state (forward or reverse).
enum ReviewField : int {
    kFieldIntroduced = 0,
    kFieldLastReview = 1,
    kFieldLastScore = 2,
    kFieldReviewInterval = 3,
    kFieldDifficulty = 4,
    kFieldERC = 5,
};

// Bits of the per-card attribute mask: the card field number, 12 + the
// forward field number, 18 + the reverse field number.
enum AttributeMaskBit : std::uint32_t {
    kMaskId = 1u << 0,
    kMaskFront = 1u << 1,
    kMaskFront2 = 1u << 2,
    kMaskBack = 1u << 3,
    kMaskBack2 = 1u << 4,
    kMaskAuthor = 1u << 5,
    kMaskCategory = 1u << 6,
    kMaskChapter = 1u << 7,
    kMaskIntroductionOrder = 1u << 8,
    kMaskForwardX = 1u << 9,
    kMaskReverseX = 1u << 10,
    kMaskNotes = 1u << 11,
    kMaskIntroduced = 1u << 12,
    kMaskLastReview = 1u << 13,
    kMaskLastScore = 1u << 14,
    kMaskReviewInterval = 1u << 15,
    kMaskDifficulty = 1u << 16,
    kMaskERC = 1u << 17,
    kMaskRIntroduced = 1u << 18,
    kMaskRLastReview = 1u << 19,
    kMaskRLastScore = 1u << 20,
    kMaskRReviewInterval = 1u << 21,
    kMaskRDifficulty = 1u << 22,
    kMaskRERC = 1u << 23,
};

inline constexpr int kAttributeCount = 24;
inline constexpr int kReviewStateBitBase = 12;
inline constexpr int kReverseBitOffset = 6;

// The names that the export writes, indexed by mask bit number.
extern const char* const kExportAttributeNames[kAttributeCount];

inline constexpr const char* kAttrId = "id";
inline constexpr const char* kAttrFront = "Front";
inline constexpr const char* kAttrFront2 = "Front2";
inline constexpr const char* kAttrBack = "Back";
inline constexpr const char* kAttrBack2 = "Back2";
inline constexpr const char* kAttrAuthor = "Author";
inline constexpr const char* kAttrCategory = "Category";
inline constexpr const char* kAttrChapter = "Chapter";
inline constexpr const char* kAttrIntroductionOrder = "IntroductionOrder";
inline constexpr const char* kAttrForwardX = "ForwardX";
inline constexpr const char* kAttrReverseX = "ReverseX";
inline constexpr const char* kAttrNotes = "Notes";
// Review-state names; the reverse ones carry the prefix "R".
inline constexpr const char* kAttrIntroduced = "Introduced";
inline constexpr const char* kAttrLastReview = "LastReview";
inline constexpr const char* kAttrLastScore = "LastScore";
inline constexpr const char* kAttrReviewInterval = "ReviewInterval";
inline constexpr const char* kAttrDifficulty = "Difficulty";
inline constexpr const char* kAttrERC = "ERC";
inline constexpr const char* kReversePrefix = "R";

// One keyword that the import accepts.
struct ImportAttribute {
    const char* Keyword;  // lower case
    bool IsReviewState;
    bool IsReverse;
    int FieldNumber;
};

inline constexpr std::size_t kImportAttributeCount = 31;
extern const ImportAttribute ImportAttributeTable[kImportAttributeCount];

// Exact match of name against the keywords (callers lower-case first, see
// AsciiLower). False, outputs untouched, for a name that is no keyword.
bool LookupImportAttribute(const wxString& name, bool& isReviewState, bool& isReverse, int& fieldNumber,
                           std::uint32_t& bit);

// Mask bit number of an attribute; -1 for a combination that does not exist.
int AttributeBitNumber(bool isReviewState, bool isReverse, int fieldNumber);

// Lower-cases A-Z only, whatever the process locale says.
wxString AsciiLower(const wxString& text);
// Equal when equal after AsciiLower.
bool EqualsIgnoringAsciiCase(const wxString& a, const wxString& b);

// Value parsers: 0 with the output set, or -1 with the output untouched.
int ParseBool(const wxString& text, bool& value);  // "true"/"false", any case
int ParseRequiredText(const wxString& text, wxString& value, std::size_t minimumLength);
int ParseCardIdValue(const wxString& text, CardId& id);
int ParseBoundedByte(const wxString& text, std::uint8_t& value, std::uint8_t minimum, std::uint8_t maximum);
// LastReview and RLastReview: the date-time text form, plus the exact text
// that the export writes for a stored time of -1, which reads back as -1000 ms.
int ParseReviewTime(const wxString& text, wxDateTime& time);

// The value forms that the export writes (independent of the process locale).
wxString FormatAttributeBool(bool value);
wxString FormatAttributeInt(std::int32_t value);      // "%i"
wxString FormatAttributeSeconds(float interval);      // "%f": six decimals
// The same into out, whose room is reused.
void FormatAttributeIntTo(std::int32_t value, wxString& out);
void FormatAttributeSecondsTo(float interval, wxString& out);

// The texts that go beside the card while the import builds it.
struct AttributeTexts {
    wxString Category;  // empty when not given or given empty
    wxString Front2;
    wxString Back2;
};

// Parses value as the attribute with that mask bit and stores it in its field
// of card (category and second parts in texts). -1 for a refused value, with
// card and texts untouched. An empty id clears the card's id.
int ParseAttributeValue(std::uint32_t bit, const wxString& value, FlashCard& card, AttributeTexts& texts);

// The message for a refused value of the attribute with that mask bit,
// quoting the attribute's name as the file wrote it (as ShownName shows a
// name); empty for attributes that take any text.
wxString AttributeRefusalMessage(std::uint32_t bit, const wxString& nameAsWritten);

// "\"%s\" is not a valid attribute name.", the name shown as ShownName does.
wxString UnknownAttributeMessage(const wxString& nameAsWritten);

// A side holds a second part when it ends with U+3011 and contains LF
// followed by U+3010; the first such pair divides it.
inline constexpr wxUniChar::value_type kSecondPartOpen = 0x3010;
inline constexpr wxUniChar::value_type kSecondPartClose = 0x3011;

// Main part, LF, U+3010, second part, U+3011; side unchanged for an empty
// second part.
wxString JoinCardSideText(const wxString& side, const wxString& second);
// The same, joined onto side itself.
void JoinCardSideTextInPlace(wxString& side, const wxString& second);
// True with both parts set when the side holds a second part; otherwise
// first is the whole side and second is left as given.
bool SplitCardSideText(const wxString& side, wxString& first, wxString& second);
// True when the main part of a side (the whole side when it holds no second
// part) is empty or white space only: the text formats trim such a part
// away, so a card with it could be written but never read back.
bool IsMainPartBlank(const wxString& side);

}  // namespace dorvane
