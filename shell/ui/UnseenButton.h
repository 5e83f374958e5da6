#pragma once
// A button that is never seen: of no size and in no sizer, it only gives a
// dialog what the toolkit looks for, such as a Cancel button for Escape.
#include <wx/string.h>

class wxButton;
class wxWindow;

namespace dorvane {

// GTK never lays the button out: a button of no size has no room for its
// border and padding, and GTK would say so on the terminal at each layout
// of the dialog. The toolkit still counts it as shown, so Escape reaches
// it, while the keyboard never can. Not for a button Enter must press: GTK
// presses a default button only once it has laid it out.
wxButton* AddUnseenButton(wxWindow* parent, int id, const wxString& label);

}  // namespace dorvane
