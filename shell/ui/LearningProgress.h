#pragma once
// How far the user has come with the current category: its number of cards
// and, per study direction, the cards ready, memorized, waiting for their
// first review and excluded. Counted once when made; changes nothing.
#include <wx/dialog.h>
#include <wx/intl.h>

#include "shell/LearningProgressCounts.h"

class wxStaticText;

namespace dorvane {

class CardDatabase;

class LearningProgress : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(LearningProgress);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10039;
    static constexpr int kTotalId = 10008;
    // Ready, memorized, waiting and excluded of each direction.
    static constexpr int kForwardIds[4] = {10001, 10002, 10003, 10000};
    static constexpr int kReverseIds[4] = {10004, 10005, 10006, 10007};
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

    LearningProgress();
    LearningProgress(CardDatabase* database, wxWindow* parent, wxWindowID id = kId,
                     const wxString& caption = _("Learning Progress"), const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = kStyle);

    bool Create(CardDatabase* database, wxWindow* parent, wxWindowID id = kId,
                const wxString& caption = _("Learning Progress"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = kStyle);

    // When the counts could not be read, shows an error box over the parent
    // instead of the dialog and returns wxCANCEL.
    int ShowModal() override;

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();
    void ShowCounts();

    CardDatabase* mDatabase = nullptr;
    LearningProgressCounts mCounts;
    bool mCountsRead = false;
    // Worded when the counts are read: later reads would hide why they failed.
    wxString mFailureText;
    wxStaticText* mCategoryLine = nullptr;
    wxStaticText* mTotal = nullptr;
    wxStaticText* mForward[4] = {};
    wxStaticText* mReverse[4] = {};
};

}  // namespace dorvane
