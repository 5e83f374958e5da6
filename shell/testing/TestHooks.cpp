#include "shell/testing/TestHooks.h"

#include <cstdio>
#include <cstdlib>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace dorvane::testhook {
namespace {

wxString& EventFile() {
    static wxString file;
    return file;
}

void NoteTestEvent(const wxString& line) {
    if (EventFile().empty()) return;
    if (FILE* out = std::fopen(EventFile().fn_str(), "a")) {
        std::fprintf(out, "%s\n", static_cast<const char*>(line.utf8_str()));
        std::fclose(out);
    }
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

class NoteMoments : public AppWatcher {
public:
    explicit NoteMoments(bool failOneCheck) : mFailOneCheck(failOneCheck) {}

    void MainWindowReady() override {
        if (mFailOneCheck) {
            // An index past the end, which the toolkit checks.
            wxArrayString words;
            words.RemoveAt(1);
        }
        NoteTestEvent("ready");
    }
    void RaiseRequested() override { NoteTestEvent("raise"); }

private:
    const bool mFailOneCheck;
};

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

AppWatcher* InstallTestHooks() {
    static NoteMoments watcher(IsSet("DORVANE_TEST_ASSERTION"));
    if (IsSet("DORVANE_TEST_EVENTS") && EventFile().empty()) {
        EventFile() = wxString::FromUTF8(std::getenv("DORVANE_TEST_EVENTS"));
        // Kept to the end of the process: the toolkit's list of hooks may
        // go before any object of ours would.
        (new AnswerEveryDialog)->Register();
    }
    return &watcher;
}

}  // namespace dorvane::testhook
