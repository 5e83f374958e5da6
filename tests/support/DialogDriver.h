#pragma once
// Drives windows as a user does: real mouse clicks, typed keys and list
// clicks through the display, a dialog's own modal loop, and answers for the
// message boxes, text-entry boxes and directory choosers that it opens.
#include <functional>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "store/CardDatabase.h"
#include "store/Observer.h"
#include "support/GuiTest.h"

namespace dorvane::test {

// Lets the display deliver what was sent and the toolkit handle it.
inline void Settle(int milliseconds = 50) {
    for (int waited = 0; waited < milliseconds; waited += 2) {
        PumpEvents();
        wxMilliSleep(2);
    }
    PumpEvents();
}

// Handles events until the condition holds or about the given time (two
// seconds unless told) has gone.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 2000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        PumpEvents();
        if (done()) return true;
        wxMilliSleep(10);
    }
    return done();
}

// Counts the notifications of a database while it lives.
class CountingObserver : public Observer {
public:
    explicit CountingObserver(CardDatabase& database) : mDatabase(database) { mDatabase.AddObserver(this); }
    ~CountingObserver() override { mDatabase.RemoveObserver(this); }
    CountingObserver(const CountingObserver&) = delete;
    CountingObserver& operator=(const CountingObserver&) = delete;
    void OnNotify(ObserverRegistry*) override { ++count; }
    int count = 0;

private:
    CardDatabase& mDatabase;
};

// A shown top-level window in the place of the main window, as the parent
// of the dialog under test.
class ParentFrame {
public:
    ParentFrame() : mFrame(new wxFrame(nullptr, wxID_ANY, "Dorvane", wxDefaultPosition, wxSize(800, 600))) {
        mFrame->Show();
        Settle();
    }
    ~ParentFrame() {
        mFrame->Destroy();
        PumpEvents();
    }
    ParentFrame(const ParentFrame&) = delete;
    ParentFrame& operator=(const ParentFrame&) = delete;
    wxFrame* get() const { return mFrame; }

private:
    wxFrame* mFrame;
};

// Calls open(), which shows a modal dialog of type Dialog, and act() on that
// dialog inside its modal loop. A dialog that act() leaves open fails the
// test and is ended with wxID_ABORT, so no test hangs.
template <class Dialog>
void WhileModal(const std::function<void()>& open, const std::function<void(Dialog&)>& act) {
    bool acted = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        acted = true;
        Settle();
        Dialog* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* candidate = dynamic_cast<Dialog*>(window);
            if (candidate && candidate->IsModal()) dialog = candidate;
        }
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected class";
            return;
        }
        act(*dialog);
        Settle();
        if (dialog->IsModal()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->EndModal(wxID_ABORT);
        }
    });
    timer.StartOnce(20);
    open();
    timer.Stop();
    if (!acted) Settle();
}

// Shows the dialog modally with act() run inside; ShowModal's result.
inline int ShowModalAndDo(wxDialog& dialog, const std::function<void()>& act) {
    int result = 0;
    WhileModal<wxDialog>([&] { result = dialog.ShowModal(); }, [&](wxDialog&) { act(); });
    return result;
}

// A left click (or a double click) in the middle of a window.
inline void ClickAt(wxWindow* window, const wxPoint& clientPoint, bool twice = false) {
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->ClientToScreen(clientPoint));
    Settle();
    if (twice) {
        simulator.MouseDblClick();
    } else {
        simulator.MouseClick();
    }
    Settle();
}

inline void ClickButton(wxWindow* button) {
    ASSERT_TRUE(button);
    const wxSize size = button->GetClientSize();
    ClickAt(button, wxPoint(size.x / 2, size.y / 2));
}

// A key (with modifiers) from the keyboard, to whichever window has it now.
inline void TypeKey(int key, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator().Char(key, modifiers);
    Settle();
}

// Text from the keyboard, to whichever window has it now.
inline void TypeText(const char* text) {
    wxUIActionSimulator().Text(text);
    Settle();
}

// Focuses the window and presses one key there.
inline void PressKey(wxWindow* focus, int keyCode) {
    focus->SetFocus();
    Settle();
    TypeKey(keyCode);
}

// One way of ending a dialog and the code it should end with, for a table
// of cases.
struct DialogEnding {
    const char* label;
    std::function<void(wxDialog&)> end;
    int result;
};

// Presses Enter, in focus when given, else in the window with the keyboard,
// and tells whether that ended the dialog. A button pressed from the
// keyboard shows itself pressed for a moment before it acts: the dialog is
// given that long.
inline bool EnterEnds(wxWindow* dialog, wxWindow* focus = nullptr) {
    if (focus) focus->SetFocus();
    Settle();
    wxUIActionSimulator().Char(WXK_RETURN);
    return WaitUntil([dialog] { return !dialog->IsShown(); }, 600);
}

// Replaces the text control's text by typing.
inline void TypeInto(wxTextCtrl* text, const wxString& typed) {
    text->SetFocus();
    text->SelectAll();
    Settle();
    if (!typed.empty()) {
        TypeText(typed.utf8_str());
    } else {
        TypeKey(WXK_DELETE);
    }
}

// Picks a row of a choice as the user does in its drop-down list: the
// selection changes, then the choice event goes out.
inline void Choose(wxChoice* choice, int row) {
    ASSERT_TRUE(choice);
    choice->SetSelection(row);
    wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
    picked.SetEventObject(choice);
    picked.SetInt(row);
    picked.SetString(choice->GetString(row));
    choice->GetEventHandler()->ProcessEvent(picked);
    Settle();
}

// Clicks (or double-clicks) a row of a report list.
inline void ClickListRow(wxListCtrl* list, long row, bool twice = false) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ClickAt(list, wxPoint(rect.x + 10, rect.y + rect.height / 2), twice);
}

// The middle of a list box's row on the screen, found by asking the list
// where its rows are.
inline wxPoint RowPoint(wxListBox* list, int row) {
    for (int y = 0; y < list->GetClientSize().y; y += 2) {
        if (list->HitTest(wxPoint(10, y)) != row) continue;
        int end = y;
        while (end < list->GetClientSize().y && list->HitTest(wxPoint(10, end)) == row) ++end;
        return list->ClientToScreen(wxPoint(10, (y + end) / 2));
    }
    ADD_FAILURE() << "row " << row << " is not on show";
    return list->GetScreenPosition();
}

inline long SelectedRow(wxListCtrl* list) { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

// Expects a message box with exactly this caption and text and answers it
// with the button id (wxID_OK, wxID_CANCEL, ...).
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(int answer, const wxString& caption, const wxString& message)
        : mAnswer(answer), mCaption(caption), mMessage(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetCaption(), mCaption);
        EXPECT_EQ(dialog->GetMessage(), mMessage);
        return mAnswer;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + mMessage + "\""; }

private:
    int mAnswer;
    wxString mCaption;
    wxString mMessage;
};

// Expects a text-entry box with this caption, message and initial text;
// answers it with the typed text and the button id.
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry> {
public:
    ExpectTextEntry(const wxString& caption, const wxString& message, const wxString& initial,
                    const wxString& typed, int answer = wxID_OK)
        : mCaption(caption), mMessage(message), mInitial(initial), mTyped(typed), mAnswer(answer) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), mCaption);
        wxString message;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child)) message << (message.empty() ? "" : "\n")
                                                                            << label->GetLabel();
        EXPECT_EQ(message, mMessage);
        EXPECT_EQ(dialog->GetValue(), mInitial);
        dialog->SetValue(mTyped);
        return mAnswer;
    }
    wxString GetDefaultDescription() const override { return "text entry \"" + mCaption + "\""; }

private:
    wxString mCaption;
    wxString mMessage;
    wxString mInitial;
    wxString mTyped;
    int mAnswer;
};

// Expects a directory chooser and answers it with the button id; with OK it
// first goes to the folder to choose (an existing one), when one is given,
// and takes the folder the chooser is at. The toolkit's chooser reports a
// folder only once accepted, so OK is given through its own accept step.
class ExpectDirectory : public wxExpectModalBase<wxDirDialog, ExpectDirectory> {
public:
    explicit ExpectDirectory(int answer, const wxString& choose = wxString()) : mAnswer(answer), mChoose(choose) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        if (mAnswer != wxID_OK) return mAnswer;
        if (!mChoose.empty()) dialog->SetPath(mChoose);
        // The chooser goes to a folder in the background. This runs inside a
        // handler, where the toolkit refuses to yield again: dispatch directly.
        for (int waited = 0; waited < 300; waited += 2) {
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                while (loop->Pending()) loop->Dispatch();
            wxMilliSleep(2);
        }
        dialog->GTKOnAccept();
        return mAnswer;
    }

private:
    int mAnswer;
    wxString mChoose;
};

}  // namespace dorvane::test
