/*
 * Builds one direction's schedule controls in a single vertical sizer, fills them from a
 * ReviewState, and reads them back through ReadScheduleFields. SetControlsFromReviewState stores
 * the state in mState and the shown interval in mShownInterval. GetReviewStateFromControls
 * compares the fields with those two, so it gives a meaningful result only after a state has been
 * loaded. While the user edits the interval text or its unit, the event table recomputes the
 * next-review field from the loaded last review and the interval as typed.
 */
#include "study/ui/EditSchedulePanel.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/TextHelpers.h"
#include "study/ui/FieldFocus.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(EditSchedulePanel, wxPanel);

// Only the interval's text and its unit refresh the next-review field. ShowNextReview reads
// nothing else except the loaded last review.
wxBEGIN_EVENT_TABLE(EditSchedulePanel, wxPanel)
    EVT_TEXT(EditSchedulePanel::kIntervalId, EditSchedulePanel::UpdateNextReview)
    EVT_CHOICE(EditSchedulePanel::kUnitId, EditSchedulePanel::UpdateNextReview)
wxEND_EVENT_TABLE()

EditSchedulePanel::EditSchedulePanel() = default;

EditSchedulePanel::EditSchedulePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style) {
    // The bool from Create is dropped here. A caller that needs to know whether the window exists
    // uses the default constructor followed by Create.
    Create(parent, id, pos, size, style);
}

bool EditSchedulePanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style) {
    // Controls are made only once the base window exists. On failure nothing below runs and false
    // goes back to the caller.
    if (!wxPanel::Create(parent, id, pos, size, style)) return false;
    CreateControls();
    FitToControls();
    return true;
}

void EditSchedulePanel::FitToControls() {
    // Each child's cached best size is dropped first, because Fit would otherwise reuse sizes
    // measured in the earlier font.
    for (wxWindow* child : GetChildren()) child->InvalidateBestSize();
    // The old minimum is cleared so that Fit and SetSizeHints measure from the controls alone, not
    // from the size set the last time.
    SetMinSize(wxDefaultSize);
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void EditSchedulePanel::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Border flags for every row after the first one, which uses wxALL. With no top border,
    // neighbouring rows sit 5 pixels apart, not 5 + 5 = 10.
    const int below = wxLEFT | wxRIGHT | wxBOTTOM;
    // Adds a static label straight into the top sizer. The panel owns the label as its parent.
    const auto label = [this, top, below](const wxString& text, int flags) {
        top->Add(new wxStaticText(this, wxID_STATIC, text), 0, flags, 5);
    };

    mIntroduced = new wxCheckBox(this, kIntroducedId, _("Introduced"));
    top->Add(mIntroduced, 0, wxALL, 5);

    label(_("Last Review"), wxALL);
    mLastReview = new wxTextCtrl(this, kLastReviewId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    top->Add(mLastReview, 0, wxEXPAND | below, 5);

    label(_("Review Interval"), below);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mInterval = new wxTextCtrl(this, kIntervalId);
    row->Add(mInterval, 1, wxALIGN_CENTER_VERTICAL);
    // The index of a row here is the unit number exchanged with FormatIntervalInBestUnit and
    // ReadScheduleFields. Reordering these rows changes what each stored unit means.
    const wxString units[] = {_("second(s)"), _("minute(s)"), _("hour(s)"), _("day(s)"),
                              _("week(s)"),   _("month(s)"),  _("year(s)")};
    mUnit = new wxChoice(this, kUnitId, wxDefaultPosition, wxDefaultSize, WXSIZEOF(units), units);
    // Seconds stays selected until a state is loaded.
    mUnit->SetSelection(0);
    row->Add(mUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    top->Add(row, 0, wxEXPAND | below, 5);

    label(_("Next Review"), below);
    mNextReview = new wxTextCtrl(this, kNextReviewId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    top->Add(mNextReview, 0, wxEXPAND | below, 5);

    label(_("Difficulty"), below);
    // The range runs from kLowestDifficulty to kHighestDifficulty. The value is read back as text,
    // so the check sees what was typed.
    mDifficulty = new wxSpinCtrl(this, kDifficultyId, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                 kLowestDifficulty, kHighestDifficulty, 0);
    top->Add(mDifficulty, 0, wxEXPAND | below, 5);

    label(_("Last Score"), below);
    // No line feed ends the last label: GTK would draw the choice two lines
    // high with an empty second line.
    const wxString scores[kLastScoreRows] = {
        _("5 - Pass (no hesitation)"), _("4 - Pass (some hesitation)"), _("3 - Pass (with difficulty)"),
        _("2 - Pass (not confident)"), _("1 - Pass (by guessing)"),     _("0 - Fail (incorrect)")};
    // LastScoreRow maps a stored score to one of these kLastScoreRows rows. The selected index
    // goes back to ReadScheduleFields unchanged.
    mLastScore = new wxChoice(this, kLastScoreId, wxDefaultPosition, wxDefaultSize, kLastScoreRows, scores);
    top->Add(mLastScore, 0, wxEXPAND | below, 5);

    // Read-only fields in the panel's colour read as plain text.
    mLastReview->SetBackgroundColour(GetBackgroundColour());
    mNextReview->SetBackgroundColour(GetBackgroundColour());
}

void EditSchedulePanel::SetControlsFromReviewState(const ReviewState& state) {
    // Stored before any control is set. Setting the interval text raises an event, and
    // ShowNextReview then reads mState.LastReview.
    mState = state;
    mIntroduced->SetValue(state.Introduced);
    mLastReview->SetValue(FormatDateTime(state.LastReview));
    mLastScore->SetSelection(LastScoreRow(state.LastScore));
    // FormatIntervalInBestUnit chooses both the text and the unit row, and the two are set as a
    // pair below.
    mShownInterval = FormatIntervalInBestUnit(state.ReviewInterval);
    // Raises the text event while the unit still shows the previous one;
    // the next-review field is set right below.
    mInterval->SetValue(mShownInterval.text);
    // SetSelection on a wxChoice sends no event, so the next-review field is refreshed explicitly
    // below.
    mUnit->SetSelection(mShownInterval.unit);
    mDifficulty->SetValue(state.Difficulty);
    // Here the value comes from the whole loaded state, whereas ShowNextReview works from the
    // typed text.
    mNextReview->SetValue(FormatDateTime(GetNextReview(mState)));
}

int EditSchedulePanel::GetReviewStateFromControls(ReviewState& out) {
    // The raw contents of every field, the interval included as text, are gathered and checked
    // together.
    ScheduleFields fields;
    fields.introduced = mIntroduced->GetValue();
    fields.lastScoreRow = mLastScore->GetSelection();
    fields.interval.text = mInterval->GetValue();
    fields.interval.unit = mUnit->GetSelection();
    // The spin control's text is read rather than its integer value, which leaves the check of
    // what was typed to ReadScheduleFields.
    fields.difficultyText = mDifficulty->GetTextValue();
    ReviewState read;
    // Reads into a fresh state, so out is written only when no field is refused.
    const ScheduleRefusal refusal = ReadScheduleFields(fields, mState, mShownInterval, read);
    if (refusal != ScheduleRefusal::None) {
        wxMessageBox(ScheduleRefusalMessage(refusal), wxMessageBoxCaptionStr, wxOK | wxCENTRE);
        // An interval refusal focuses the interval field. Every other refusal focuses the
        // difficulty.
        FocusRefusedField(refusal == ScheduleRefusal::Interval ? static_cast<wxWindow*>(mInterval) : mDifficulty);
        return -1;
    }
    // The loaded state stays the reference: a later OK compares with it.
    out = read;
    return 0;
}

// Shared handler for the interval text and the unit choice.
void EditSchedulePanel::UpdateNextReview(wxCommandEvent&) { ShowNextReview(); }

void EditSchedulePanel::ShowNextReview() {
    // CreateControls makes these controls one at a time. Until all three exist, an event does
    // nothing.
    if (!mInterval || !mUnit || !mNextReview) return;
    // Next review is worked out from the loaded last review plus the interval and unit as they
    // stand now.
    mNextReview->SetValue(NextReviewText(mState.LastReview, mInterval->GetValue(), mUnit->GetSelection()));
}

}  // namespace dorvane
