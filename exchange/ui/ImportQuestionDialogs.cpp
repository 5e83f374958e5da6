/*
 * Puts the import's two questions to the user as modal dialogs. Each method builds its dialog,
 * runs it modally, copies the user's extra answers back through its reference parameters, and
 * returns what ShowModal returned.
 */
#include "exchange/ui/ImportQuestionDialogs.h"

#include <wx/intl.h>

#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/MergeDialog.h"

namespace dorvane {

int ImportQuestionDialogs::AskNewCategory(wxWindow* parent, const wxString& name,
                                          bool& yesToAll) {
    ImportNewCategoryMessageBox box(name, parent, ImportNewCategoryMessageBox::kId,
                                    _("New Category"), wxDefaultPosition, wxSize(400, 300),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    const int result = box.ShowModal();
    // Both "&Yes" and "Yes to All" return wxID_YES, so only this flag tells them apart.
    yesToAll = box.IsYesToAll();
    return result;
}

int ImportQuestionDialogs::AskMerge(wxWindow* parent, const FlashCard& database, const FlashCard& imported,
                                    FlashCard& merged, int& alwaysMode) {
    MergeDialog dialog(parent, MergeDialog::kId, _("Merge"), wxDefaultPosition, wxSize(400, 300),
                       MergeDialog::kStyle);
    dialog.SetCards(database, imported);
    const int result = dialog.ShowModal();
    // The merged card and the always mode are copied back whatever the result, including a stopped
    // import.
    merged = dialog.GetMergedCard();
    alwaysMode = dialog.GetAlwaysMode();
    return result;
}

ImportQuestionDialogs& DefaultImportQuestions() {
    // A function-local static, built on the first call and shared by every later one.
    static ImportQuestionDialogs questions;
    return questions;
}

}  // namespace dorvane
