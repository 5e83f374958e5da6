#pragma once
// The disclaimer in a read-only text that grows with the dialog. It has no
// buttons: the close box ends it, and so does Escape, for a keyboard or a
// desktop without close boxes.
#include <wx/dialog.h>
#include <wx/intl.h>

namespace dorvane {

class EulaDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(EulaDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10027;
    static constexpr int kTextId = 10028;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

    EulaDialog();
    EulaDialog(wxWindow* parent, wxWindowID id = kId, const wxString& caption = _("End User License Agreement"),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& caption = _("End User License Agreement"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = kStyle);

    static wxString DisclaimerText();

    void OnCharHook(wxKeyEvent& event);

private:
    void CreateControls();
};

}  // namespace dorvane
