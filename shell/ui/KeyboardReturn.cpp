#include "shell/ui/KeyboardReturn.h"

#include <wx/toplevel.h>

#include "shell/ui/GtkFunctions.h"

namespace dorvane {

namespace {

// Whether the window manager names a window of another program as the one
// with the keyboard: the user went on working there.
bool AnotherProgramIsActive() {
    static const auto getScreen = GtkFunction<void* (*)()>("gdk_screen_get_default");
    static const auto getActive = GtkFunction<void* (*)(void*)>("gdk_screen_get_active_window");
    static const auto getType = GtkFunction<int (*)(void*)>("gdk_window_get_window_type");
    static const auto unref = GtkFunction<void (*)(void*)>("g_object_unref");
    constexpr int kForeignWindow = 4;  // GDK_WINDOW_FOREIGN: not one of this program's
    void* screen = getScreen && getActive && getType && unref ? getScreen() : nullptr;
    void* active = screen ? getActive(screen) : nullptr;
    if (!active) return false;
    const bool foreign = getType(active) == kForeignWindow;
    unref(active);
    return foreign;
}

}  // namespace

KeyboardReturn::KeyboardReturn(wxTopLevelWindow* window) : mWindow(window) { Register(); }

int KeyboardReturn::Enter(wxDialog*) {
    ++mOpenDialogs;
    return wxID_NONE;
}

void KeyboardReturn::Exit(wxDialog*) {
    if (mOpenDialogs > 0) --mOpenDialogs;
    // Once the dialog's own command has gone on: it may open the next one.
    mWindow->CallAfter([this] {
        if (mOpenDialogs > 0 || !mWindow->IsShown() || mWindow->IsActive() || AnotherProgramIsActive()) return;
        mWindow->Raise();
    });
}

}  // namespace dorvane
