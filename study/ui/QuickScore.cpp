/*
 * A list box that adds one pair of left-button handlers to its event table. Both pass each press
 * and release on with Skip, so the list's own handling still sees them.
 */
#include "study/ui/QuickScore.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(QuickScore, wxListBox);

wxBEGIN_EVENT_TABLE(QuickScore, wxListBox)
    EVT_LEFT_DOWN(QuickScore::OnLeftDown)
    EVT_LEFT_UP(QuickScore::OnLeftUp)
wxEND_EVENT_TABLE()

QuickScore::QuickScore() = default;

QuickScore::QuickScore(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       const wxArrayString& choices, long style)
    : wxListBox(parent, id, pos, size, choices, style) {}

void QuickScore::OnLeftDown(wxMouseEvent& event) { event.Skip(); }

void QuickScore::OnLeftUp(wxMouseEvent& event) { event.Skip(); }

}  // namespace dorvane
