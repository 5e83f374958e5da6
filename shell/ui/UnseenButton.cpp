/*
 * Makes a zero-size button under parent and, when the lookup finds GTK's hide function, hides its
 * widget so GTK never lays it out.
 */
#include "shell/ui/UnseenButton.h"

#include <wx/button.h>

#include "shell/ui/GtkFunctions.h"

namespace dorvane {

wxButton* AddUnseenButton(wxWindow* parent, int id, const wxString& label) {
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxSize(0, 0));
    static const auto hide = GtkFunction<void (*)(void*)>("gtk_widget_hide");
    if (hide && button->GetHandle()) hide(button->GetHandle());
    return button;
}

}  // namespace dorvane
