#pragma once
// Answers for the toolkit's native GTK dialogs that read their result from
// the GTK widget once the modal hook has answered in place of the user.
#include <wx/colordlg.h>
#include <wx/control.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "shell/ui/GtkFunctions.h"
#include "support/GuiTest.h"

namespace dorvane::test {

// Picks a colour in the dialog's GTK colour selection, as the user's click
// on a colour does; the dialog reads it from there on OK.
inline void PickInColourChooser(wxColourDialog& dialog, const wxColour& colour) {
    struct Rgba {
        double red, green, blue, alpha;
    };
    using GetSelection = void* (*)(void* dialog);
    using SetRgba = void (*)(void* selection, const Rgba* colour);
    auto selection = GtkFunction<GetSelection>("gtk_color_selection_dialog_get_color_selection");
    auto set = GtkFunction<SetRgba>("gtk_color_selection_set_current_rgba");
    ASSERT_TRUE(selection && set) << "GTK's colour selection is not loaded";
    const Rgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    set(selection(dialog.GetHandle()), &rgba);
}

// Types a path into the dialog's GTK file chooser, which takes it in the
// background: its events are handled until the dialog reports the path.
// Inside a running loop's handler the toolkit refuses to yield again, so the
// events are dispatched there directly.
inline void TypeInFileChooser(wxFileDialog& dialog, const wxString& path) {
    dialog.SetPath(path);
    for (int waited = 0; waited < 2000 && dialog.GetPath() != path; waited += 2) {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop && loop->IsRunning()) {
            while (loop->Pending()) loop->Dispatch();
        } else {
            wxTheApp->Yield(true);
        }
        wxMilliSleep(2);
    }
    EXPECT_EQ(dialog.GetPath(), path) << "the file chooser did not take the path";
}

// The text a label shows on the screen, as GTK has it: a "&" that the
// toolkit took for a mnemonic is gone from it.
inline wxString ShownLabelText(wxControl* label) {
    auto text = GtkFunction<const char* (*)(void*)>("gtk_label_get_text");
    const char* shown = text && label ? text(label->GetHandle()) : nullptr;
    return shown ? wxString::FromUTF8(shown) : wxString();
}

}  // namespace dorvane::test
