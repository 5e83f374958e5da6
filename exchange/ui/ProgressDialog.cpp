#include "exchange/ui/ProgressDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "exchange/ProgressTask.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(ProgressDialog, wxDialog);

wxBEGIN_EVENT_TABLE(ProgressDialog, wxDialog)
    EVT_CLOSE(ProgressDialog::OnClose)
    EVT_BUTTON(ProgressDialog::kCancelId, ProgressDialog::OnCancel)
    EVT_TIMER(ProgressDialog::kTimerId, ProgressDialog::OnTimer)
wxEND_EVENT_TABLE()

ProgressDialog::ProgressDialog() = default;

ProgressDialog::ProgressDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

ProgressDialog::~ProgressDialog() {
    mTimer.Stop();
}

bool ProgressDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
    CreateControls();
    if (GetSizer()) {
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    mTimer.SetOwner(this, kTimerId);
    mTimer.Start(kPollMilliseconds);
    return true;
}

void ProgressDialog::CreateControls() {
    SetFont(GetDefaultUiFont());
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    mWaitLine =
        new wxStaticText(this, wxID_STATIC, _("Waiting for the database, which another program is using..."));
    top->Add(mWaitLine, 0, wxALL, 5);
    mGauge = new wxGauge(this, kGaugeId, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    mGauge->SetValue(1);
    // As wide as the line, so that showing it does not widen the dialog. The
    // label's own measure is not to be trusted before it is on screen.
    mGauge->SetMinSize(wxSize(std::max(300, GetTextExtent(mWaitLine->GetLabel()).x), -1));
    top->Add(mGauge, 0, wxGROW | wxALL, 5);
    mWaitLine->Hide();
    auto* cancel = new wxButton(this, kCancelId, _("Cancel"));
    top->Add(cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void ProgressDialog::OnTimer(wxTimerEvent&) {
    if (!mTask) return;
    mTask->HandleRequest(this);
    const int minimum = mTask->GetMinimum();
    const int range = mTask->GetRange();
    const int position = mTask->GetPosition();
    // The worker moves on between the reads; keep the gauge within its range.
    const int span = std::max(range - minimum, 0);
    mGauge->SetRange(span);
    mGauge->SetValue(std::clamp(position - minimum, 0, span));
    const bool waiting = mTask->IsWaitingForDatabase();
    if (waiting != mWaitLine->IsShown()) {
        mWaitLine->Show(waiting);
        mWaitLine->InvalidateBestSize();
        GetSizer()->SetSizeHints(this);
    }
    if (mTask->IsDone()) {
        mTimer.Stop();
        mTask->WaitForEnd();
        FinishDialog(*this, wxID_OK);
    }
}

void ProgressDialog::CancelTask() {
    mTimer.Stop();
    if (mTask) {
        mTask->Cancel();
        mTask->WaitForEnd();
    }
    FinishDialog(*this, wxID_CANCEL);
}

void ProgressDialog::OnCancel(wxCommandEvent&) {
    CancelTask();
}

void ProgressDialog::OnClose(wxCloseEvent&) {
    // A close request is never refused: it always cancels.
    CancelTask();
}

int RunProgressDialog(wxWindow* parent, const wxString& title, ProgressTask& task) {
    auto* dialog = new ProgressDialog(parent, 10030, _("Progress"));
    dialog->SetTitle(title);
    dialog->SetTask(&task);
    const int shown = dialog->ShowModal();
    dialog->Destroy();
    // The dialog waits for the worker on both of its ways out; should it have
    // ended any other way, the worker is stopped rather than waited for.
    if (!task.IsDone()) task.Cancel();
    task.WaitForEnd();
    return shown;
}

}  // namespace dorvane
