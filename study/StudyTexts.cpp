/*
 * Chooses what the study view shows, based on the study model's state. Each help text is a
 * function-local static, translated once on first call and then returned by reference.
 * ChooseStudyViewTexts first asks whether there is a card to show. If not, it marks an empty state
 * and picks one of the empty-database, empty-category or all-excluded messages. Otherwise it sets
 * the step tool tips by card side, picks help by side or break time, and shows the card side's own
 * text.
 */
#include "study/StudyTexts.h"

#include <wx/translation.h>

#include "store/CardDatabase.h"
#include "study/StudyModel.h"

namespace dorvane {

const wxString& BreakTimeHelpText() {
    // The static is built on the first call, so the text is translated in the language active
    // then; later calls return that same string.
    static const wxString text = _(
        "\"Break Time\" is displayed in the upper right hand corner of the screen.  This means that all of your "
        "flash cards are scheduled for review some time in the future.  You should take a break or create some "
        "new flash cards, but you can continue to review cards if you want to.");
    return text;
}

const wxString& FrontSideHelpText() {
    static const wxString text = _(
        "The front side of a flash card is currently displayed.  Try to guess the back side of this card.  When "
        "you want to see the back, tap the \"Show Back\" button.");
    return text;
}

const wxString& BackSideHelpText() {
    static const wxString text = _(
        "The back is currently displayed.  To see the front again, tap the \"Show Front\" button.  To move to "
        "the next card, select a score and tap the \"Next Card\" button.");
    return text;
}

const wxString& DatabaseEmptyHelpText() {
    static const wxString text = _(
        "Your flash card database is empty.  To add a flash cards, tap on the \"Card\" menu, then select "
        "\"New\"");
    return text;
}

const wxString& CategoryEmptyHelpText() {
    static const wxString text = _(
        "There are no flash cards in the current category.  To add a flash card, tap on the \"Card\" menu, then "
        "select \"New\".  To change the current category, open the \"Options\" menu and select \"Categories\"");
    return text;
}

const wxString& AllExcludedHelpText() {
    static const wxString text =
        _("All of the flash cards are excluded from review.  Try switching review direction.");
    return text;
}

const wxString& CategoryAllExcludedHelpText() {
    static const wxString text = _(
        "All of the flash cards in this category are excluded from review.  Try switching to a different "
        "category or switching review direction.");
    return text;
}

StudyViewTexts ChooseStudyViewTexts(const StudyModel& model) {
    StudyViewTexts texts;
    // Empty states are tried in order: empty database, then empty category, then every card
    // excluded. In all three the tool tips stay empty.
    if (!model.HasCardToShow()) {
        texts.EmptyState = true;
        if (model.IsDatabaseEmpty()) {
            texts.HelpText = DatabaseEmptyHelpText();
            // Only the empty-database message gets the welcome prefix; the other empty states show
            // the help alone.
            texts.ViewerText = kWelcomeText + texts.HelpText;
            return texts;
        }
        if (model.IsCategoryEmpty()) {
            texts.HelpText = CategoryEmptyHelpText();
        } else {
            CategoryList categories;
            CardDatabase* database = model.GetDatabase();
            // A null database or a failed read (nonzero result) counts as not several. Two
            // categories read gives the category advice; one category gives the plain all-excluded
            // text.
            const bool several = database && database->ReadAllCategories(categories) == 0 && categories.size() > 1;
            texts.HelpText = several ? CategoryAllExcludedHelpText() : AllExcludedHelpText();
        }
        texts.ViewerText = texts.HelpText;
        return texts;
    }
    switch (model.GetSide()) {
        case CardSide::Front:
            texts.PreviousTip = _("display the previous card");
            texts.NextTip = _("display the back side");
            // Break time replaces the side's help on either side, but the tool tips still follow
            // the side.
            texts.HelpText = model.IsBreakTime() ? BreakTimeHelpText() : FrontSideHelpText();
            break;
        case CardSide::Back:
            texts.PreviousTip = _("display the front side");
            texts.NextTip = _("record the score and display the next card");
            texts.HelpText = model.IsBreakTime() ? BreakTimeHelpText() : BackSideHelpText();
            break;
    }
    texts.ViewerText = model.GetCardSideText();
    return texts;
}

}  // namespace dorvane
