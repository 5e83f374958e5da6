#pragma once
// Puts the user back on a field that a dialog refused.
class wxWindow;

namespace dorvane {

// Brings the notebook page that holds the field to the front (a field on a
// page not on show could not be seen taking the focus), gives it the focus
// and, for a text field or combo box, selects all its text.
void FocusRefusedField(wxWindow* field);

}  // namespace dorvane
