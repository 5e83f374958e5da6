#include "store/ui/DefaultButton.h"

#include <wx/anybutton.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace dorvane {

namespace {

// Whether the window has a use of its own for Enter.
bool TakesEnter(wxWindow* window) {
    if (dynamic_cast<wxAnyButton*>(window)) return true;
    auto* text = dynamic_cast<wxTextCtrl*>(window);
    return text && text->IsMultiLine() && text->IsEditable();
}

}  // namespace

void MakeDefaultButton(wxDialog* dialog, wxButton* button) {
    if (!dialog || !button) return;
    button->SetDefault();
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog, button](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // The toolkit knows no window with the keyboard while a choice has
        // it (GTK gives it to a part of the choice).
        wxWindow* focus = wxWindow::FindFocus();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE ||
            (focus && (wxGetTopLevelParent(focus) != dialog || TakesEnter(focus))) || !button->IsEnabled()) {
            event.Skip();
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    });
}

}  // namespace dorvane
