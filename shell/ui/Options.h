#pragma once
// An empty dialog class: no controls and no creation step of its own. Its
// event table ends it through OK or Cancel, should a caller add them.
#include <wx/dialog.h>

namespace dorvane {

class Options : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(Options);
    wxDECLARE_EVENT_TABLE();

public:
    Options();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
};

}  // namespace dorvane
