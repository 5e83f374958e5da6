// Arbitrary text as the value of each card attribute: the parser either
// refuses it (and leaves the card as it was) or takes it, and then the
// export's form of what it took is taken again and formatted the same: the
// formatting is stable. (The value need not survive: the six-decimal form
// of an interval cannot give back every float.)
//
// The first byte chooses the attribute; the rest is the value, as UTF-8
// where it is valid and byte by byte where it is not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/init.h>

#include "exchange/CardAttributes.h"
#include "fuzz/FuzzSupport.h"
#include "store/TextHelpers.h"

using namespace dorvane;
using dorvane::fuzz::Require;

namespace {

// The form in which the export writes the attribute of that bit number.
wxString Formatted(int number, const FlashCard& card, const AttributeTexts& texts) {
    if (number < kReviewStateBitBase) {
        switch (number) {
            case kFieldId: return FormatCardId(card.CardId);
            case kFieldFront: return card.Front;
            case kFieldFront2: return texts.Front2;
            case kFieldBack: return card.Back;
            case kFieldBack2: return texts.Back2;
            case kFieldAuthor: return card.Author;
            case kFieldCategory: return texts.Category;
            case kFieldChapter: return card.Chapter;
            case kFieldIntroductionOrder: return FormatAttributeInt(card.IntroductionOrder);
            case kFieldForwardX: return FormatAttributeBool(card.ForwardX);
            case kFieldReverseX: return FormatAttributeBool(card.ReverseX);
            default: return card.Notes;
        }
    }
    const bool reverse = number >= kReviewStateBitBase + kReverseBitOffset;
    const ReviewState& state = reverse ? card.Reverse : card.Forward;
    switch ((number - kReviewStateBitBase) % kReverseBitOffset) {
        case kFieldIntroduced: return FormatAttributeBool(state.Introduced);
        case kFieldLastReview: return FormatDateTime(state.LastReview);
        case kFieldLastScore: return FormatAttributeInt(state.LastScore);
        case kFieldReviewInterval: return FormatAttributeSeconds(state.ReviewInterval);
        case kFieldDifficulty: return FormatAttributeInt(state.Difficulty);
        default: return FormatAttributeInt(state.ERC);
    }
}

wxString TextOf(const std::uint8_t* data, std::size_t size) {
    const wxString utf8 = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    if (size == 0 || !utf8.empty()) return utf8;
    wxString bytes;
    for (std::size_t i = 0; i < size; ++i) bytes.append(1, static_cast<wchar_t>(data[i]));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer init;
    static const bool asserts = (fuzz::AbortOnToolkitAsserts(), true);
    (void)asserts;
    if (size == 0) return 0;
    const int number = data[0] % kAttributeCount;
    const std::uint32_t bit = 1u << number;
    const wxString value = TextOf(data + 1, size - 1);

    FlashCard card;
    AttributeTexts texts;
    const FlashCard untouched = card;
    if (ParseAttributeValue(bit, value, card, texts) != 0) {
        Require(FlashCardEquals(card, untouched) && card.Notes == untouched.Notes && card.Chapter == untouched.Chapter,
                "a refused value leaves the card as it was");
        Require(!AttributeRefusalMessage(bit, "name").empty(), "a refused value has a message");
        return 0;
    }
    const wxString once = Formatted(number, card, texts);
    FlashCard again;
    AttributeTexts againTexts;
    // An empty id clears the card's id and formats as the all-zero id, which
    // reads as "no id" again.
    Require(ParseAttributeValue(bit, once, again, againTexts) == 0, "the export's form is taken again");
    Require(Formatted(number, again, againTexts) == once, "formatting is stable");
    return 0;
}
