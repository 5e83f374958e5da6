#include "exchange/ui/ImportQuestionDialogs.h"

#include <wx/intl.h>

#include "exchange/ui/ImportNewCategoryMessageBox.h"

namespace dorvane {

int ImportQuestionDialogs::AskNewCategory(wxWindow* parent, const wxString& name,
                                          bool& yesToAll) {
    ImportNewCategoryMessageBox box(name, parent, ImportNewCategoryMessageBox::kId,
                                    _("New Category"), wxDefaultPosition, wxSize(400, 300),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    const int result = box.ShowModal();
    yesToAll = box.IsYesToAll();
    return result;
}

int ImportQuestionDialogs::AskMerge(wxWindow*, const FlashCard&, const FlashCard&, FlashCard&,
                                    int&) {
    return wxID_NONE;
}

ImportQuestionDialogs& DefaultImportQuestions() {
    static ImportQuestionDialogs questions;
    return questions;
}

}  // namespace dorvane
