#pragma once
// Include this (not <wx/testing.h> directly) in GUI tests: an unmet or
// unexpected modal dialog then fails the running test.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/string.h>

namespace dorvane::test {
class FailingModalHook;
}
#define wxTEST_DIALOG_HOOK_CLASS dorvane::test::FailingModalHook
#include <wx/testing.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/bitmap.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "shell/ui/GtkFunctions.h"

namespace dorvane::test {

class FailingModalHook : public wxTestingModalHook {
public:
    FailingModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& msg) override {
        ADD_FAILURE() << "modal dialog expectation: " << msg.utf8_str().data();
    }
};

// Answers the dialogs that come up over a dialog of class Shown in the order
// of its expectations, while every dialog of class Shown runs for real (the
// progress dialog, say, whose poll raises the questions). Made before
// anything can show one of them, so that no dialog comes before the hook.
template <class Shown>
class ExpectOver : public FailingModalHook {
public:
    ExpectOver(const char* file, int line, const char* func) : FailingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override {
        return dynamic_cast<Shown*>(dialog) ? wxID_NONE : FailingModalHook::Enter(dialog);
    }
};

// No test may wait for ever for a dialog that nothing answers: a modal
// dialog still open after its time fails the running test and is ended with
// Cancel. Installed once, before any test, so that the tests' own hooks are
// asked first and this one sees only the dialogs that really show.
class ModalTimeout : public wxEvtHandler, public wxModalDialogHook {
public:
    static constexpr int kSeconds = 20;

    // Watches while it lives.
    explicit ModalTimeout(int seconds) : mSeconds(seconds) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
            for (const Open& open : mOpen) {
                if (open.timer.get() == &event.GetTimer()) End(open.dialog);
            }
        });
        Register();
    }

    // The one for the whole test program, kept to the end of the process
    // like the toolkit's list of hooks.
    static void Install() {
        static ModalTimeout* const installed = new ModalTimeout(kSeconds);
        (void)installed;
    }

protected:
    int Enter(wxDialog* dialog) override {
        auto timer = std::make_unique<wxTimer>(this);
        timer->StartOnce(mSeconds * 1000);
        mOpen.push_back({dialog, std::move(timer)});
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        for (auto it = mOpen.begin(); it != mOpen.end(); ++it) {
            if (it->dialog == dialog) {
                mOpen.erase(it);
                return;
            }
        }
    }

private:
    struct Open {
        wxDialog* dialog;
        std::unique_ptr<wxTimer> timer;
    };

    void End(wxDialog* dialog) const {
        ADD_FAILURE() << "a modal " << dialog->GetClassInfo()->GetClassName() << " \"" << dialog->GetTitle().utf8_string()
                      << "\" was still open after " << mSeconds << " s: nothing in the test answered it";
        // GTK runs its own dialogs (message boxes, colour and font choosers)
        // in a loop of its own, which only a response ends.
        static const auto dialogType = GtkFunction<unsigned long (*)()>("gtk_dialog_get_type");
        static const auto isA = GtkFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
        static const auto respond = GtkFunction<void (*)(void*, int)>("gtk_dialog_response");
        void* widget = dialog->GetHandle();
        constexpr int kDeleteEventResponse = -4;
        if (widget && dialogType && isA && respond && isA(widget, dialogType())) {
            respond(widget, kDeleteEventResponse);
        } else if (dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        }
    }

    int mSeconds;
    std::vector<Open> mOpen;
};

// Answers a message box with a button (OK unless told otherwise), keeping
// its caption and text for the test.
class NoteMessageBox : public wxExpectModalBase<wxMessageDialog> {
public:
    NoteMessageBox(wxString* caption, wxString* text, int answer = wxID_OK)
        : mCaption(caption), mText(text), mAnswer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        *mCaption = box->GetCaption();
        *mText = box->GetMessage();
        return mAnswer;
    }

private:
    wxString* mCaption;
    wxString* mText;
    int mAnswer;
};

// While one lives, any modal dialog fails the running test instead of being
// shown, so that a test that expects none cannot hang on one.
class NoModalDialog : public FailingModalHook {
public:
    NoModalDialog() : FailingModalHook(__FILE__, __LINE__, "no modal dialog expected") {}
};

// Lets the toolkit handle what is queued (size events, pending calls, paints).
inline void PumpEvents() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// What a window shows on screen. The toolkit paints on its own clock: it is
// given time to bring the screen up to date with the last layout.
inline wxBitmap CaptureWindow(wxWindow* window) {
    window->Refresh();
    for (int i = 0; i < 10; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    wxClientDC dc(window);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

// How many pixels of each row a list box shows, top to bottom (rows are a
// pixel taller or shorter where their height is not whole); 0 for a row
// that is not on show.
inline std::vector<int> RowHeightsOnShow(wxListBox* list) {
    std::vector<int> heights(list->GetCount(), 0);
    for (int y = 0; y < list->GetClientSize().y; ++y) {
        const int row = list->HitTest(wxPoint(10, y));
        if (row >= 0) ++heights[row];
    }
    return heights;
}

// Saves what a window shows as a PNG, for looking at a layout by eye.
inline bool SaveScreenshot(wxWindow* window, const wxString& path) {
    return CaptureWindow(window).SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Runs action once, after delay, inside whatever modal loop is running.
class OneShot : public wxEvtHandler {
public:
    OneShot(int delayMs, std::function<void()> action) : mTimer(this), mAction(std::move(action)) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { mAction(); });
        mTimer.StartOnce(delayMs);
    }

private:
    wxTimer mTimer;
    std::function<void()> mAction;
};

// Every control lies inside the dialog's client area without overlapping
// another and the dialog fits a 1024 by 768 display; set DORVANE_SHOT_DIR to keep a picture of each dialog.
inline void ExpectControlsLaidOut(wxWindow* dialog, const char* name) {
    const bool wasShown = dialog->IsShown();
    dialog->Show();
    PumpEvents();
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    std::vector<wxRect> placed;
    for (wxWindow* child : dialog->GetChildren()) {
        if (!child->IsShown()) continue;
        const wxRect r = child->GetRect();
        EXPECT_GT(r.width, 0) << name;
        EXPECT_GT(r.height, 0) << name;
        EXPECT_TRUE(client.Contains(r)) << name << ": a control reaches outside the dialog " << r.x << ',' << r.y
                                         << ' ' << r.width << 'x' << r.height;
        for (const wxRect& other : placed) EXPECT_FALSE(r.Intersects(other)) << name << ": controls overlap";
        placed.push_back(r);
    }
    EXPECT_GE(placed.size(), 2u) << name;
    EXPECT_LE(dialog->GetSize().x, 1024) << name << ": wider than the smallest display";
    EXPECT_LE(dialog->GetSize().y, 768) << name << ": taller than the smallest display";
    if (const char* keep = std::getenv("DORVANE_SHOT_DIR")) {
        EXPECT_TRUE(SaveScreenshot(dialog, wxString::FromUTF8(keep) + "/" + name + ".png"));
    }
    if (!wasShown) dialog->Hide();
}

// A dialog centred on its parent: the two centres lie within a few pixels.
inline void ExpectCentredOnParent(wxWindow* dialog) {
    const wxPoint mine = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
    const wxRect parentRect = dialog->GetParent()->GetScreenRect();
    const wxPoint theirs = parentRect.GetPosition() + parentRect.GetSize() / 2;
    EXPECT_LE(std::abs(mine.x - theirs.x), 2) << "centre " << mine.x << " against " << theirs.x;
    EXPECT_LE(std::abs(mine.y - theirs.y), 2) << "centre " << mine.y << " against " << theirs.y;
}

}  // namespace dorvane::test
