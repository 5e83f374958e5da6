#pragma once
#include <cstdint>
#include <list>

#include <wx/datetime.h>
#include <wx/string.h>

namespace dorvane {

// A card's identity, laid out as a UUID: one 32-bit word, two 16-bit words
// and eight bytes. All zero means "never stored".
struct CardId {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
};

// Results of the id operations.
enum CardIdResult : int {
    kCardIdOk = 0,
    kCardIdLocalOnly = 1,   // id set, but not guaranteed unique across machines
    kCardIdNoAddress = 2,   // no id could be made; the id is unchanged
    kCardIdInvalidText = 3, // the text is no UUID; the id is unchanged
};

void ClearCardId(CardId& id);
int GenerateCardId(CardId& id);
void AssignCardId(CardId& id, const CardId& from);
bool CardIdEquals(const CardId& a, const CardId& b);
bool IsNullCardId(const CardId& id);
int ParseCardId(CardId& id, const wxString& text);
// The same over length characters of text (which need not end in a NUL).
int ParseCardId(CardId& id, const wxChar* text, std::size_t length);
wxString FormatCardId(const CardId& id);
// The same into out, whose room is reused.
void FormatCardIdTo(const CardId& id, wxString& out);

// The schedule of one study direction.
struct ReviewState {
    bool Introduced = false;
    wxDateTime LastReview;  // whole seconds: "now" when the state is made
    std::uint8_t LastScore = 0;
    float ReviewInterval = 5.0f;  // seconds
    std::uint8_t Difficulty = 16;
    std::int32_t ERC = 0;  // early-review counter

    ReviewState();
};

bool ReviewStateEquals(const ReviewState& a, const ReviewState& b);

// LastReview plus the interval in whole seconds (fraction dropped). The
// seconds saturate at the signed 32-bit range and a NaN interval counts as 0,
// so an interval of decades never wraps round into the past.
wxDateTime GetNextReview(const ReviewState& state);

// The whole seconds of an interval that GetNextReview adds.
inline std::int32_t IntervalSeconds(float interval) {
    if (interval != interval) return 0;  // NaN
    // The floats nearest 2^31 lie 128 apart: none between 2^31 - 1 and 2^31.
    if (interval >= 2147483648.0f) return INT32_MAX;
    if (interval <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(interval);  // truncates toward zero
}

// GetNextReview on a last review in milliseconds since 1970, for loops over
// many schedules.
inline std::int64_t NextReviewMilliseconds(std::int64_t lastReview, float interval) {
    return lastReview + std::int64_t{IntervalSeconds(interval)} * 1000;
}

struct FlashCard {
    dorvane::CardId CardId;  // the member shares the type's name
    wxString Front;
    wxString Back;
    std::int32_t CategoryId = -1;
    wxString Author;
    wxString Chapter;
    std::int32_t IntroductionOrder = 0;
    bool ForwardX = false;
    bool ReverseX = false;
    wxString Notes;
    ReviewState Forward;
    ReviewState Reverse;
};

// Equal ids, Front, Back, Author, IntroductionOrder, exclusion flags and
// both schedules; CategoryId, Chapter and Notes do not count.
bool FlashCardEquals(const FlashCard& a, const FlashCard& b);

struct CategoryRecord {
    std::int32_t Id = -1;
    wxString Name;
};

using FlashCardList = std::list<FlashCard>;
using CategoryList = std::list<CategoryRecord>;

}  // namespace dorvane
