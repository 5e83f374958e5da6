#pragma once
// Drives shown windows as a user does: real key presses and mouse clicks
// through the toolkit's input simulator (the display under Xvfb takes them
// like any other), and choice changes with the event the toolkit sends when
// the user picks a row.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "support/GuiTest.h"

namespace dorvane::test {

// Lets the toolkit run until done() holds or about two seconds have passed.
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        PumpEvents();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Puts the keyboard focus on a shown window.
inline void FocusOn(wxWindow* window) {
    window->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == window; })) << "no focus on the window";
}

// Types text with real key presses into a text control, at its end.
inline void TypeText(wxTextCtrl* control, const wxString& text) {
    FocusOn(control);
    control->SetInsertionPointEnd();
    const wxString expected = control->GetValue() + text;
    wxUIActionSimulator keys;
    keys.Text(text.utf8_str());
    EXPECT_TRUE(PumpUntil([&] { return control->GetValue() == expected; }))
        << "typed \"" << text.utf8_string() << "\", the control holds \"" << control->GetValue().utf8_string() << '"';
}

// Deletes the whole text of a control with the keyboard.
inline void ClearText(wxTextCtrl* control) {
    FocusOn(control);
    control->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    for (long i = control->GetLastPosition(); i > 0; --i) keys.Char(WXK_BACK);
    EXPECT_TRUE(PumpUntil([&] { return control->IsEmpty(); })) << "the control still holds text";
}

// Presses the left mouse button over the middle of a shown window.
inline void ClickOn(wxWindow* window) {
    PumpEvents();
    const wxRect rect = window->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    PumpEvents();
    mouse.MouseClick();
    PumpEvents();
}

// A button or check box pressed, as its click sends it; for windows that
// a modal test hook holds without showing them on screen.
inline void Press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Picks a row of a choice as the user does in its list: the selection
// changes, then the choice event goes out.
inline void Choose(wxChoice* choice, int row) {
    choice->SetSelection(row);
    wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
    picked.SetEventObject(choice);
    picked.SetInt(row);
    picked.SetString(choice->GetString(row));
    choice->GetEventHandler()->ProcessEvent(picked);
}

}  // namespace dorvane::test
