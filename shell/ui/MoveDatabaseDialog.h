#pragma once
// Chooses a folder for the database file: the default folder, or another
// one typed or picked with a directory chooser. Nothing in the program
// opens it yet; it only reports the choice.
#include <wx/dialog.h>
#include <wx/intl.h>

class wxRadioButton;
class wxTextCtrl;

namespace dorvane {

class MoveDatabaseDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(MoveDatabaseDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kDefaultFolderId = 10067;
    static constexpr int kSwitchedId = 10068;
    static constexpr int kOtherFolderId = 10069;
    static constexpr int kPathId = 10070;
    static constexpr int kBrowseId = 10071;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

    MoveDatabaseDialog();
    MoveDatabaseDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Move Database"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Move Database"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);

    // The chosen folder; empty for the default one.
    wxString GetDirectory() const;

    void OnRadioDisable(wxCommandEvent& event);
    void OnRadioEnable(wxCommandEvent& event);
    // A directory chooser that starts at the path field's folder and, on OK,
    // puts the chosen folder there.
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();

    wxWindow* mSwitched = nullptr;
    wxRadioButton* mOtherFolder = nullptr;
    wxTextCtrl* mPath = nullptr;
};

}  // namespace dorvane
