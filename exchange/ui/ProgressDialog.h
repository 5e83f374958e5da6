#pragma once
// A small modal dialog with a gauge and a "Cancel" button that drives a
// running ProgressTask: it polls it every 16 ms, lets it ask its questions,
// shows its progress (and a line while it waits for the database) and ends
// when it is done or cancelled.
#include <wx/dialog.h>
#include <wx/timer.h>

class wxGauge;
class wxStaticText;

namespace dorvane {

class ProgressTask;

class ProgressDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ProgressDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kGaugeId = 10031;
    static constexpr int kCancelId = 10032;
    static constexpr int kTimerId = 1138;
    static constexpr int kPollMilliseconds = 16;

    ProgressDialog();
    ProgressDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    ~ProgressDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    // Not owned; set before ShowModal.
    void SetTask(ProgressTask* task) { mTask = task; }
    ProgressTask* GetTask() const { return mTask; }
    wxGauge* GetGauge() const { return mGauge; }
    // Shown, above the gauge, only while the task waits for the database.
    wxStaticText* GetWaitLine() const { return mWaitLine; }
    bool IsPolling() const { return mTimer.IsRunning(); }

    // One poll: the task's question, the gauge, and the end when it is done.
    void OnTimer(wxTimerEvent& event);
    // "Cancel" and the close box: stop the task, wait for it, end cancelled.
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void CreateControls();
    void CancelTask();

    wxStaticText* mWaitLine = nullptr;
    wxGauge* mGauge = nullptr;
    wxTimer mTimer;
    ProgressTask* mTask = nullptr;
};

// Shows a modal progress dialog titled title over an already started task
// and returns once the task's thread has ended: wxID_OK when the task
// finished, wxID_CANCEL when the user cancelled.
int RunProgressDialog(wxWindow* parent, const wxString& title, ProgressTask& task);

}  // namespace dorvane
