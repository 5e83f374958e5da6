#include "exchange/ImportPreview.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/wfstream.h>

#include "exchange/CardImport.h"
#include "exchange/ExchangeChoices.h"
#include "exchange/ImportJob.h"
#include "exchange/TextStream.h"

namespace dorvane {
namespace {

// True when the file's first field opens a quote that reaches the end of the
// file (it never closes, or closes as the file's last character), read as
// the delimited format reads it. Its header is then that one name whatever
// the delimiter, and every delimiter fails or succeeds alike.
bool FirstFieldQuotedToTheEnd(const wxString& fileName) {
    wxLogNull noLog;
    wxFileInputStream file(fileName);
    if (!file.IsOk()) return false;
    wxTextInputStream text(file, "\t", InputConverterFor(EncodingFromBom(file)));
    if (text.NextChar() != '"') return false;
    for (;;) {
        std::size_t available = 0;
        const wxChar* run = text.PeekChars(available);
        if (!run) return true;
        const std::size_t plain = std::find(run, run + available, wxChar('"')) - run;
        text.SkipChars(plain);
        if (plain == available) continue;
        text.SkipChars(1);
        // A doubled quotation mark is a mark inside the field.
        const wxChar next = text.NextChar();
        if (next == kEndOfText) return true;
        if (next != '"') return false;
    }
}

}  // namespace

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
        // Reading such a file to its end once is enough.
        if (choice == kDelimiterTab && FirstFieldQuotedToTheEnd(fileName)) return -1;
    }
    return -1;
}

}  // namespace dorvane
