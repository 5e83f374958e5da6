#pragma once
// The quick scoring style's list: six rows, "5 >" to "0 >", each of which
// scores the card on show and moves on with one click.
#include <wx/listbox.h>

namespace dorvane {

class QuickScore : public wxListBox {
    wxDECLARE_DYNAMIC_CLASS(QuickScore);
    wxDECLARE_EVENT_TABLE();

public:
    QuickScore();
    QuickScore(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxArrayString& choices,
               long style = wxLB_SINGLE);

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
};

}  // namespace dorvane
