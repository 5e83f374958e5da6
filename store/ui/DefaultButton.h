#pragma once
// The button that Enter presses in a dialog, as desktop users expect of OK.
class wxButton;
class wxDialog;

namespace dorvane {

// Makes the button the dialog's default: drawn as such, and pressed by
// Enter wherever the keyboard is in the dialog, on a choice or a check box
// too (GTK would open the choice's list or flip the box). Enter still
// presses another button that has the keyboard, and still makes a new line
// in a text of several lines that the user can edit.
void MakeDefaultButton(wxDialog* dialog, wxButton* button);

}  // namespace dorvane
