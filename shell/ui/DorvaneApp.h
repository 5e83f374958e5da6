#pragma once
// The application: names the program to the settings, handles the command
// line, keeps one instance per user, picks the folder the program's files
// are found in, shows the splash and opens the main window.
#include <atomic>
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "store/LockWait.h"

class wxSplashScreen;
class wxTopLevelWindow;

namespace dorvane {

class InstanceLock;
class InstanceServer;

// Told of the moments that the tests running the built program wait for;
// the program users run has none.
class AppWatcher {
public:
    virtual ~AppWatcher() = default;
    // Once, when the main window first idles.
    virtual void MainWindowReady() = 0;
    // For each request of a second start to raise the window.
    virtual void RaiseRequested() = 0;
};

class DorvaneApp : public wxApp {
public:
    static constexpr int kSplashMilliseconds = 2500;

    // The watcher, when given, outlives the application.
    explicit DorvaneApp(AppWatcher* watcher = nullptr);
    ~DorvaneApp() override;

    // False, after saying why, when the toolkit cannot start (no display).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

    // Brings the main window to the front, restored when minimised; before
    // the window exists it does nothing.
    void RaiseMainWindow();
    wxFrame* GetMainWindow() const { return mMainWindow.get(); }

private:
    // False when this start must end (another copy runs and was asked to
    // raise its window, or whether one runs cannot be told), with the exit
    // status set; true when this is the one copy, serving the next start.
    bool BecomeTheRunningInstance();
    void ChooseWorkingDirectory(wxString& splashPath);
    // The splash, or null when there is none to show.
    wxSplashScreen* ShowSplash(const wxString& splashPath);

    AppWatcher* mWatcher;
    // The GUI thread's wait for another program's lock on the database,
    // renewed whenever the thread idles: one command, however many
    // statements it runs, waits no longer than that in all.
    LockWaitBudget mLockWaitBudget;
    wxWeakRef<wxFrame> mMainWindow;
    std::unique_ptr<InstanceServer> mInstanceServer;
    std::unique_ptr<InstanceLock> mInstanceLock;
    // One raise waits for the GUI thread at a time, however many requests
    // come meanwhile.
    std::atomic<bool> mRaisePending{false};
};

// The splash goes when the window closes: a window closed during the
// splash's time leaves nothing behind on the screen, and the program ends at
// once instead of when the splash's time runs out. A null splash is ignored.
void CloseSplashWithWindow(wxSplashScreen* splash, wxTopLevelWindow* window);

}  // namespace dorvane

wxDECLARE_APP(dorvane::DorvaneApp);
