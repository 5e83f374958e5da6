#include "exchange/ProgressTask.h"

#include <new>

#include <wx/intl.h>

namespace dorvane {

ProgressTask::ProgressTask() : wxThread(wxTHREAD_JOINABLE) {}

ProgressTask::~ProgressTask() {
    // Derived tasks stop and wait in their own destructors, while their data
    // still exists; this only catches an owner that forgot to.
    WaitForEnd();
}

bool ProgressTask::Start() {
    if (mStarted) return true;
    if (CreateAndRunThread() != wxTHREAD_NO_ERROR) {
        OnStartFailed();
        return false;
    }
    mStarted = true;
    return true;
}

wxThreadError ProgressTask::CreateAndRunThread() {
    const wxThreadError created = Create();
    if (created != wxTHREAD_NO_ERROR) return created;
    return Run();
}

void ProgressTask::WaitForEnd() {
    if (!mStarted || mJoined) return;
    mJoined = true;
    Wait();
}

wxString RunWorkerBody(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        return _("There is not enough memory.");
    } catch (...) {
        return _("Unknown error.");
    }
    return wxString();
}

}  // namespace dorvane
