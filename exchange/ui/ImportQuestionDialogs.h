#pragma once
// The import's questions as the user sees them: modal boxes with the
// progress dialog as their parent.
#include "exchange/ImportJob.h"

namespace dorvane {

class ImportQuestionDialogs : public ImportQuestions {
public:
    int AskNewCategory(wxWindow* parent, const wxString& name, bool& yesToAll) override;
    // Put only while the import's merge policy is "ask", which no import
    // starts with.
    int AskMerge(wxWindow* parent, const FlashCard& database, const FlashCard& imported,
                 FlashCard& merged, int& alwaysMode) override;
};

// The one instance the import uses.
ImportQuestionDialogs& DefaultImportQuestions();

}  // namespace dorvane
