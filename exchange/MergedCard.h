#pragma once
// The window-free side of the merge question: which fields of a stored card
// and of its imported version differ, and the card that the user's merged
// column makes.
#include <cstdint>

#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

// The fields the merge question shows, as bits.
enum MergeField : std::uint32_t {
    kMergeFront = 1,
    kMergeBack = 2,
    kMergeAuthor = 4,
    kMergeIntroductionOrder = 8,
    kMergeForwardX = 16,
    kMergeReverseX = 32,
};

// The fields whose values differ between the two cards (texts compared
// exactly, case included).
std::uint32_t MergeDifferences(const FlashCard& database, const FlashCard& imported);

// The merged column as the user left it.
struct MergedFields {
    wxString front;
    wxString back;
    wxString author;
    wxString introductionOrder;
    bool forwardX = false;
    bool reverseX = false;
};

// The imported card (its id, category, chapter, notes and schedules) with
// the merged column's values, texts trimmed. On success 0 and merged set;
// else the field refused (one MergeField bit) with its message, translated,
// and merged untouched. An empty introduction order reads as 0.
std::uint32_t BuildMergedCard(const FlashCard& imported, const MergedFields& fields, FlashCard& merged,
                              wxString& message);

}  // namespace dorvane
