#include "shell/ui/KeyboardReturn.h"

#include <wx/toplevel.h>

namespace dorvane {

KeyboardReturn::KeyboardReturn(wxTopLevelWindow* window) : mWindow(window) { Register(); }

int KeyboardReturn::Enter(wxDialog*) {
    ++mOpenDialogs;
    return wxID_NONE;
}

void KeyboardReturn::Exit(wxDialog*) {
    if (mOpenDialogs > 0) --mOpenDialogs;
    // Once the dialog's own command has gone on: it may open the next one.
    mWindow->CallAfter([this] {
        if (mOpenDialogs == 0 && mWindow->IsShown() && !mWindow->IsActive()) mWindow->Raise();
    });
}

}  // namespace dorvane
