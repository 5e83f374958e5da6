#pragma once
// A worker thread that the progress dialog drives: it reports a gauge range
// and position, says when it is done, can be asked to stop and may hand a
// question to the GUI thread at each poll.
#include <atomic>
#include <functional>

#include <wx/string.h>
#include <wx/thread.h>

class wxWindow;

namespace dorvane {

class ProgressTask : public wxThread {
public:
    ProgressTask();  // always joinable: the owner waits for it, then destroys it
    ~ProgressTask() override;

    virtual int GetMinimum() = 0;
    virtual int GetRange() = 0;
    virtual int GetPosition() = 0;
    // True once Entry has finished its work (or the thread never started).
    virtual bool IsDone() = 0;
    // Asks the worker to stop and returns once its thread has ended. GUI thread.
    virtual void Cancel() = 0;
    // Shows a pending question of the worker with parent as its parent. GUI thread.
    virtual void HandleRequest(wxWindow* parent) = 0;
    // True while the worker waits for another program to let go of the
    // database; read at every poll. A task that never waits keeps false.
    virtual bool IsWaitingForDatabase() { return false; }

    // Creates and runs the thread. When that fails the task is ended at once
    // through OnStartFailed (done, with a failure), so that a progress dialog
    // showing it ends at its first poll instead of polling forever.
    bool Start();

    // Waits for the thread to end. Safe when it never started or has been
    // waited for already. Called on the owner's (GUI) thread only.
    void WaitForEnd();

    bool WasStarted() const { return mStarted; }

protected:
    // Create and Run; tests replace it to see a thread that cannot start.
    virtual wxThreadError CreateAndRunThread();
    // The thread could not start: mark the task done with a failure.
    virtual void OnStartFailed() = 0;

private:
    bool mStarted = false;
    bool mJoined = false;
};

// Runs a worker's body. An exception that escapes it would end the thread
// without the task ever reporting done, and its progress dialog would wait
// for ever: it is caught here and told as the failure's message ("There is
// not enough memory." or "Unknown error."). Empty when none escaped.
wxString RunWorkerBody(const std::function<void()>& body);

}  // namespace dorvane
