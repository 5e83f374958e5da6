/*
 * Built by the constructor that calls Create, or by the default one then Create; it lays out the
 * version, the notices and a default OK button, and an unseen Cancel routed to OnCancel lets
 * Escape end it with wxCANCEL.
 */
#pragma once
// The product's name and version with a notice of ownership.
#include <wx/dialog.h>
#include <wx/intl.h>

class wxStaticText;

namespace dorvane {

class AboutDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(AboutDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10056;
    static constexpr int kVersionId = 10058;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

    AboutDialog();
    AboutDialog(wxWindow* parent, wxWindowID id = kId, const wxString& caption = _("About Dorvane"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& caption = _("About Dorvane"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = kStyle);

    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();

    // Set by CreateControls, which overwrites its placeholder label with the version text.
    wxStaticText* mVersion = nullptr;
};

}  // namespace dorvane
