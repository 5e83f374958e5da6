#include "shell/ui/TestHooks.h"

#include <cstdio>
#include <cstdlib>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace dorvane {
namespace {

wxString& EventFile() {
    static wxString file;
    return file;
}

class AnswerEveryDialog : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) {
            // Other dialogs (the import's progress) run as they are.
            NoteTestEvent("dialog " + dialog->GetTitle());
            return wxID_NONE;
        }
        wxString line = "modal " + box->GetCaption() + "|" + box->GetMessage();
        line.Replace("\n", "\\n");
        NoteTestEvent(line);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

void InstallTestHooks() {
    const char* file = std::getenv("DORVANE_TEST_EVENTS");
    if (!file || !*file || !EventFile().empty()) return;
    EventFile() = wxString::FromUTF8(file);
    // Kept to the end of the process: the toolkit's list of hooks may go
    // before any object of ours would.
    (new AnswerEveryDialog)->Register();
}

void NoteTestEvent(const wxString& line) {
    if (EventFile().empty()) return;
    if (FILE* out = std::fopen(EventFile().fn_str(), "a")) {
        std::fprintf(out, "%s\n", static_cast<const char*>(line.utf8_str()));
        std::fclose(out);
    }
}

}  // namespace dorvane
