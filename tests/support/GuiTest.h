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

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/bitmap.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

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

// Answers a message box with OK, keeping its caption and text for the test.
class NoteMessageBox : public wxExpectModalBase<wxMessageDialog> {
public:
    NoteMessageBox(wxString* caption, wxString* text) : mCaption(caption), mText(text) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        *mCaption = box->GetCaption();
        *mText = box->GetMessage();
        return wxID_OK;
    }

private:
    wxString* mCaption;
    wxString* mText;
};

// Lets the toolkit handle what is queued (size events, pending calls, paints).
inline void PumpEvents() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// Saves what a window shows as a PNG, for looking at a layout by eye.
inline bool SaveScreenshot(wxWindow* window, const wxString& path) {
    PumpEvents();
    wxClientDC dc(window);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

}  // namespace dorvane::test
