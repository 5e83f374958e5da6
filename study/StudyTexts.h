#pragma once
// The texts of the study view that follow from the study model's state: the
// help text, the viewer's message in the three empty states and the tool tips
// of the step buttons. Window-free, so the choice is tested without a display.
#include <wx/string.h>

namespace dorvane {

class StudyModel;

// The seven help texts, each looked up for translation once.
const wxString& BreakTimeHelpText();
const wxString& FrontSideHelpText();
const wxString& BackSideHelpText();
const wxString& DatabaseEmptyHelpText();
const wxString& CategoryEmptyHelpText();
const wxString& AllExcludedHelpText();
const wxString& CategoryAllExcludedHelpText();

// What goes before the empty-database help in the viewer.
inline const wxChar* const kWelcomeText = wxT("Thank you for choosing Tarnwick Dorvane!   ");

struct StudyViewTexts {
    // An empty state: the viewer shows a message, not a card.
    bool EmptyState = false;
    wxString ViewerText;
    wxString HelpText;
    // Previous and "<"; Next. Empty in an empty state.
    wxString PreviousTip;
    wxString NextTip;
};

// For a category whose every card is excluded, the store's categories are
// counted: with more than one the help suggests another category.
StudyViewTexts ChooseStudyViewTexts(const StudyModel& model);

}  // namespace dorvane
