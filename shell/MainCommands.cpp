/*
 * Small decisions behind main-window commands: the template for a new card, the follow-up to an
 * import, and the mapping from a stored scoring style to its menu item.
 */
#include "shell/MainCommands.h"

#include <limits>

namespace dorvane {

FlashCard NewCardTemplate(std::int32_t categoryId) {
    FlashCard card;
    card.Front = "Enter Question Here";
    card.Back = "Enter Answer Here";
    card.CategoryId = categoryId;
    // The int32 minimum marks the order as unset for the editor.
    card.IntroductionOrder = std::numeric_limits<std::int32_t>::min();
    return card;
}

ImportFollowUp FollowUpImport(const std::set<wxString>& categoryNames) {
    ImportFollowUp followUp;
    if (categoryNames.empty()) return followUp;
    followUp.makeCurrent = true;
    // begin() gives the smallest name in the set's ordering.
    followUp.currentName = *categoryNames.begin();
    followUp.manageCategories = categoryNames.size() > 1;
    return followUp;
}

ScoringItem ScoringItemOf(const wxString& style) {
    if (style == "quick") return ScoringItem::Quick;
    if (style == "dropdown") return ScoringItem::DropDown;
    return ScoringItem::List;
}

}  // namespace dorvane
