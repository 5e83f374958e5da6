/*
 * Compares a stored card with its imported version as MergeField bits, and builds the card that
 * the user's edited column describes. The fields are checked in the order front, back,
 * introduction order, and the first one refused is the one reported.
 */
#include "exchange/MergedCard.h"

#include <wx/intl.h>

#include "store/TextHelpers.h"

namespace dorvane {

// Each differing field sets its own bit. For example, a different back and author give 2 | 4 = 6,
// and identical cards give 0.
std::uint32_t MergeDifferences(const FlashCard& database, const FlashCard& imported) {
    std::uint32_t differ = 0;
    if (database.Front != imported.Front) differ |= kMergeFront;
    if (database.Back != imported.Back) differ |= kMergeBack;
    if (database.Author != imported.Author) differ |= kMergeAuthor;
    if (database.IntroductionOrder != imported.IntroductionOrder) differ |= kMergeIntroductionOrder;
    if (database.ForwardX != imported.ForwardX) differ |= kMergeForwardX;
    if (database.ReverseX != imported.ReverseX) differ |= kMergeReverseX;
    return differ;
}

std::uint32_t BuildMergedCard(const FlashCard& imported, const MergedFields& fields, FlashCard& merged,
                              wxString& message) {
    // Working on a copy leaves merged untouched until every check has passed. Fields the column
    // does not show are kept from the imported card.
    FlashCard card = imported;
    card.Front = Trimmed(fields.front);
    if (card.Front.empty()) {
        message = _("Flash cards cannot have a blank front");
        return kMergeFront;
    }
    card.Back = Trimmed(fields.back);
    if (card.Back.empty()) {
        message = _("Flash cards cannot have a blank back");
        return kMergeBack;
    }
    card.Author = Trimmed(fields.author);
    // The value must fit a signed 32-bit int, and any nonzero result from the parse is taken as a
    // refusal.
    if (ParseWholeNumber(Trimmed(fields.introductionOrder), card.IntroductionOrder, INT32_MIN, INT32_MAX) != 0) {
        message = _("Introduction Order must be a whole number");
        return kMergeIntroductionOrder;
    }
    card.ForwardX = fields.forwardX;
    card.ReverseX = fields.reverseX;
    merged = card;
    return 0;
}

}  // namespace dorvane
