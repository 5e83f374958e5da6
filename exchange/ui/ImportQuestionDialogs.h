#pragma once
// The import's questions as the user sees them: modal boxes with the
// progress dialog as their parent.
#include "exchange/ImportJob.h"

namespace dorvane {

class ImportQuestionDialogs : public ImportQuestions {
public:
    static constexpr int kMergeDialogId = 10072;

    int AskNewCategory(wxWindow* parent, const wxString& name, bool& yesToAll) override;
    // The merge question is never put while every import takes the file's
    // version. Until the merge dialog is built it is answered as a box that
    // closed without a choice (wxID_NONE): the job stays as it was and the
    // worker goes on. The merge dialog goes here, with id kMergeDialogId.
    int AskMerge(wxWindow* parent, const FlashCard& database, const FlashCard& imported,
                 FlashCard& merged, int& alwaysMode) override;
};

// The one instance the import uses.
ImportQuestionDialogs& DefaultImportQuestions();

}  // namespace dorvane
