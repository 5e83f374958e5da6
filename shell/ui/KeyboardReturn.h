#pragma once
// Hands the keyboard back to a window when the last modal dialog over it
// closes. A window manager gives the keyboard to the window under a
// closing dialog, but when two close at once (a result box and the dialog
// that showed it) it may hand it to the second after that one went, and
// leave it with no window: no key reaches the program until a click. A
// user who went on working in another program meanwhile keeps the keyboard
// there.
#include <wx/modalhook.h>

class wxTopLevelWindow;

namespace dorvane {

class KeyboardReturn : public wxModalDialogHook {
public:
    // Registers at once; the window outlives the hook.
    explicit KeyboardReturn(wxTopLevelWindow* window);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    wxTopLevelWindow* mWindow;
    int mOpenDialogs = 0;
};

}  // namespace dorvane
