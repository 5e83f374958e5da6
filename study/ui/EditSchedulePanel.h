#pragma once
// Shows and edits one direction's review schedule inside the card editor:
// introduced, last review, interval with its unit, next review, difficulty
// and last score. The early-review counter passes through unchanged.
#include <wx/panel.h>

#include "store/FlashCard.h"
#include "study/ScheduleFields.h"

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

namespace dorvane {

class EditSchedulePanel : public wxPanel {
public:
    enum {
        kIntervalId = 10000,
        kIntroducedId = 10001,
        kLastReviewId = 10002,
        kUnitId = 10003,
        kNextReviewId = 10004,
        kLastScoreId = 10005,
        kDifficultyId = 10007,
    };

    EditSchedulePanel();
    EditSchedulePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Loads the state into the working copy and every control.
    void SetControlsFromReviewState(const ReviewState& state);
    // 0 with out written; -1 after telling the user which field is wrong
    // (that field then has the focus), out untouched.
    int GetReviewStateFromControls(ReviewState& out);

    // Measures the controls again and makes the panel's minimum fit them:
    // GTK measures text in its default font until the panel is a notebook's
    // page, so a panel made for a page is measured again once it is one.
    void FitToControls();

    // Refreshes the next-review field from the interval as typed.
    void UpdateNextReview(wxCommandEvent& event);

private:
    void CreateControls();
    void ShowNextReview();

    wxCheckBox* mIntroduced = nullptr;
    wxTextCtrl* mLastReview = nullptr;
    wxTextCtrl* mInterval = nullptr;
    wxChoice* mUnit = nullptr;
    wxTextCtrl* mNextReview = nullptr;
    wxSpinCtrl* mDifficulty = nullptr;
    wxChoice* mLastScore = nullptr;

    // The state as loaded; reading the controls never changes it.
    ReviewState mState;
    // The interval as the controls showed it after loading: an OK that finds
    // it unchanged keeps the stored interval.
    IntervalText mShownInterval;

    wxDECLARE_DYNAMIC_CLASS(EditSchedulePanel);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace dorvane
