#include "study/ui/FieldFocus.h"

#include <wx/bookctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

namespace dorvane {

void FocusRefusedField(wxWindow* field) {
    if (!field) return;
    for (wxWindow* child = field; child && child->GetParent(); child = child->GetParent()) {
        auto* book = wxDynamicCast(child->GetParent(), wxBookCtrlBase);
        if (!book) continue;
        // A page taken out of the book is found at no index and stays hidden.
        const int page = book->FindPage(child);
        if (page != wxNOT_FOUND && page != book->GetSelection()) book->ChangeSelection(page);
    }
    field->SetFocus();
    if (auto* entry = dynamic_cast<wxTextEntry*>(field)) entry->SelectAll();
}

}  // namespace dorvane
