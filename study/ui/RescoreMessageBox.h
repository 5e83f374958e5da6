#pragma once
// The question asked when the user leaves a card from the history whose
// score was changed: keep the new score ("Rescore", wxYES) or go back to the
// one it had ("Original Score", wxNO). Closing it, or Escape, gives
// wxID_CANCEL.
#include <wx/dialog.h>

namespace dorvane {

class RescoreMessageBox : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(RescoreMessageBox);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kRescoreId = 10063;
    static constexpr int kOriginalScoreId = 10065;

    RescoreMessageBox();
    RescoreMessageBox(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(400, 300),
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    void OnRescore(wxCommandEvent& event);
    void OnOriginalScore(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    void CreateControls();
};

}  // namespace dorvane
