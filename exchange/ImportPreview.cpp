#include "exchange/ImportPreview.h"

#include "exchange/CardImport.h"
#include "exchange/ExchangeChoices.h"
#include "exchange/ImportJob.h"

namespace dorvane {

ImportPreview PreviewImportFile(const wxString& fileName, CardDatabase* database, bool delimited,
                                wxChar delimiter) {
    ImportPreview preview;
    ImportJob job;
    if (PreviewFirstCard(fileName, database, &job, delimited, delimiter, &preview.attributes) == 0) {
        preview.ok = true;
    } else {
        preview.attributes.clear();
        preview.error = FormatImportFailure(job.Message, job.LineNumber);
    }
    return preview;
}

int DetectImportDelimiter(const wxString& fileName, CardDatabase* database, ImportPreview& preview) {
    for (int choice = kDelimiterTab; choice <= kDelimiterSemicolon; ++choice) {
        ImportPreview tried = PreviewImportFile(fileName, database, true, DelimiterForChoice(choice, wxString()));
        if (tried.ok) {
            preview = std::move(tried);
            return choice;
        }
    }
    return -1;
}

}  // namespace dorvane
