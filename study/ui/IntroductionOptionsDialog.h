#pragma once
// When new cards are introduced: after all scheduled cards, or during their
// review once every ready card's interval exceeds a number of seconds.
#include <cstdint>

#include <wx/dialog.h>
#include <wx/intl.h>

#include "study/IntroductionOptions.h"

class wxRadioButton;
class wxTextCtrl;

namespace dorvane {

class IntroductionOptionsDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(IntroductionOptionsDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10075;
    static constexpr int kAfterId = 10077;
    static constexpr int kDuringId = 10079;
    static constexpr int kSecondsId = 10076;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

    IntroductionOptionsDialog();
    IntroductionOptionsDialog(wxWindow* parent, wxWindowID id = kId, const wxString& title = _("Introduction Options"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                              long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& title = _("Introduction Options"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = kStyle);

    // Checks one of the radio buttons; the seconds field keeps its state.
    void SetDuringScheduledReview(bool during);
    void SetThresholdSeconds(std::int32_t seconds);
    // Valid after ShowModal returned wxOK; with After chosen the threshold
    // is the one the dialog was given.
    bool IsDuringScheduledReview() const { return mDuring; }
    std::int32_t GetThresholdSeconds() const { return mThresholdSeconds; }

    // Ends with wxOK once the seconds are a whole number (or After is chosen).
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnAfterSelected(wxCommandEvent& event);
    void OnDuringSelected(wxCommandEvent& event);

private:
    void CreateControls();

    bool mDuring = false;
    std::int32_t mThresholdSeconds = 0;
    wxRadioButton* mAfter = nullptr;
    wxRadioButton* mDuringRadio = nullptr;
    wxTextCtrl* mSeconds = nullptr;
};

// Opens the dialog over parent with the stored settings, as the Options >
// Introduction command does. On OK stores the chosen settings, puts them in
// settings and returns true; otherwise changes nothing and returns false.
bool EditIntroductionOptions(wxWindow* parent, IntroductionSettings& settings);

}  // namespace dorvane
