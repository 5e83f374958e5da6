#include "shell/ui/DorvaneApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>

#include "exchange/ImportJob.h"
#include "exchange/ui/RunImport.h"
#include "shell/CommandLine.h"
#include "shell/InstanceLock.h"
#include "shell/InstancePlace.h"
#include "shell/SingleInstance.h"
#include "shell/ToolkitStartLog.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/HyperlinkCtrl.h"
#include "shell/ui/OpenDatabase.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

const char kSplashFile[] = "splash.png";

void ShowLockProblem(const wxString& lockPath, const wxString& problem) {
    const wxString text = "Unable to use the lock file that keeps a second copy of Dorvane from running.\n" +
                          ShownPath(lockPath) + "\n" + problem;
    wxMessageDialog box(nullptr, text, "Error", wxOK | wxICON_ERROR);
    box.ShowModal();
}

// How long a second start waits for the first one to take its request.
constexpr std::chrono::milliseconds kRaiseRequestLimit(1500);

// Asks a copy serving at service (if any) to raise its window; true when
// one listens there, answering or not (a stopped or hung copy). One try
// when nothing listens, so that a first start does not wait for nobody.
bool AnotherCopyServes(const wxString& service) {
    return !service.empty() &&
           AskRunningInstanceToRaise(service, kRaiseRequestLimit, ConnectTries::Once) != RaiseAnswer::NobodyThere;
}

}  // namespace

DorvaneApp::DorvaneApp(AppWatcher* watcher) : mWatcher(watcher) {
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        mLockWaitBudget.Renew();
        event.Skip();
    });
}
DorvaneApp::~DorvaneApp() = default;

bool DorvaneApp::Initialize(int& argc, wxChar** argv) {
    if (wxApp::Initialize(argc, argv)) return true;
    // GTK fails its start only when it can open no display; its own words
    // ask about DISPLAY, which is not the user's question.
    DropToolkitStartMessages();
    TellNoDisplay(std::getenv("DISPLAY"), stderr);
    SetStartExitStatus(kExitFailure);
    return false;
}

bool DorvaneApp::OnInit() {
    SetVendorName(kVendorName);
    SetAppName(kAppName);
    if (!wxApp::OnInit()) return false;

    wxImage::AddHandler(new wxPNGHandler);

    if (!BecomeTheRunningInstance()) return false;

    wxString splashPath;
    ChooseWorkingDirectory(splashPath);
    wxWeakRef<wxSplashScreen> splash = ShowSplash(splashPath);
    Yield();

    auto* frame = new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, _("Dorvane"));
    mMainWindow = frame;
    CloseSplashWithWindow(splash.get(), frame);
    frame->Show(true);
    // Without a window manager to keep it on top, the new window would
    // cover the splash for the rest of its time.
    if (splash) splash->Raise();
    if (AppWatcher* watcher = mWatcher) frame->CallAfter([watcher] { watcher->MainWindowReady(); });
    return true;
}

bool DorvaneApp::BecomeTheRunningInstance() {
    const wxString name = InstanceName();
    const wxString runtime = RuntimeDir();
    // Without a private runtime folder (or with one whose path is too long
    // for a socket) there is no socket, but the lock still keeps a second
    // copy from running.
    const wxString service = runtime.empty() ? wxString() : IpcServiceName(runtime, name);
    // A running copy whose lock file was deleted still serves its socket:
    // it is asked first, so that a fresh lock file never opens a second
    // window.
    if (AnotherCopyServes(service)) {
        SetStartExitStatus(kExitSuccess);
        return false;
    }
    const wxString lockPath = InstanceLockPath(runtime, name);
    mInstanceLock = std::make_unique<InstanceLock>(lockPath);
    switch (mInstanceLock->GetState()) {
        case InstanceLock::State::Taken:
            break;
        case InstanceLock::State::HeldElsewhere:
            // The kernel drops the lock with its holder, so a held lock is a
            // running copy, even one that serves no socket (it could not
            // make one, or it was deleted): this start ends either way.
            if (!service.empty()) AskRunningInstanceToRaise(service, kRaiseRequestLimit);
            SetStartExitStatus(kExitSuccess);
            return false;
        case InstanceLock::State::Unusable:
            if (!service.empty() &&
                AskRunningInstanceToRaise(service, kRaiseRequestLimit) != RaiseAnswer::NobodyThere) {
                SetStartExitStatus(kExitSuccess);
                return false;
            }
            // Running without the lock could open a second window.
            ShowLockProblem(lockPath, mInstanceLock->GetProblem());
            SetStartExitStatus(kExitFailure);
            return false;
    }
    if (service.empty()) return true;
    mInstanceServer = std::make_unique<InstanceServer>([this] {
        // On the server's thread: the window is the GUI thread's.
        if (mRaisePending.exchange(true)) return;
        CallAfter([this] {
            mRaisePending = false;
            RaiseMainWindow();
        });
    });
    if (mInstanceServer->Create(service)) return true;
    mInstanceServer.reset();
    // Such a copy may have begun to serve since it was asked: it keeps the
    // only window.
    if (AnotherCopyServes(service)) {
        SetStartExitStatus(kExitSuccess);
        return false;
    }
    return true;
}

void DorvaneApp::RaiseMainWindow() {
    if (mWatcher) mWatcher->RaiseRequested();
    wxFrame* frame = mMainWindow.get();
    if (!frame) return;
    frame->Raise();
    if (frame->IsIconized()) frame->Iconize(false);
}

void DorvaneApp::ChooseWorkingDirectory(wxString& splashPath) {
    wxFileName place(wxStandardPaths::Get().GetExecutablePath());
    wxSetWorkingDirectory(place.GetPath());
    place.SetFullName(kSplashFile);
    if (!place.FileExists()) {
        place.RemoveLastDir();
        wxSetWorkingDirectory(place.GetPath());
    }
    splashPath = place.GetFullPath();
}

wxSplashScreen* DorvaneApp::ShowSplash(const wxString& splashPath) {
    if (!wxFileExists(splashPath)) return nullptr;
    wxBitmap splash;
    if (!splash.LoadFile(splashPath, wxBITMAP_TYPE_PNG) || !splash.IsOk()) return nullptr;
    // It closes and destroys itself when its time is up or it is clicked.
    return new wxSplashScreen(splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, kSplashMilliseconds, nullptr, -1,
                       wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}

void CloseSplashWithWindow(wxSplashScreen* splash, wxTopLevelWindow* window) {
    if (!splash) return;
    wxWeakRef<wxSplashScreen> shown(splash);
    window->Bind(wxEVT_CLOSE_WINDOW, [shown](wxCloseEvent& event) {
        if (shown) shown->Close(true);
        event.Skip();
    });
}

int DorvaneApp::OnExit() {
    mInstanceServer.reset();
    mInstanceLock.reset();
    return wxApp::OnExit();
}

void DorvaneApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    AddProgramOptions(parser);
}

bool DorvaneApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    wxString value;
    switch (ChooseStartAction(parser, value)) {
        case StartAction::Import: {
            std::unique_ptr<CardDatabase> database = OpenDatabase();
            int status = kImportFailed;
            if (database) status = RunImport(nullptr, value, database.get(), false, true, '\t', nullptr);
            SetStartExitStatus(ImportExitStatus(database != nullptr, status));
            return false;
        }
        case StartAction::Browse:
            SetStartExitStatus(BrowseExitStatus(!RefuseBrowseUrl(value, stderr) &&
                                                wxHyperlinkCtrl::LaunchBrowser(value, wxString(), false, false)));
            return false;
        case StartAction::OpenWindow:
            break;
    }
    return wxApp::OnCmdLineParsed(parser);
}

bool DorvaneApp::OnCmdLineHelp(wxCmdLineParser& parser) {
    SetStartExitStatus(kExitSuccess);
    return wxApp::OnCmdLineHelp(parser);
}

bool DorvaneApp::OnCmdLineError(wxCmdLineParser& parser) {
    SetStartExitStatus(kExitFailure);
    return wxApp::OnCmdLineError(parser);
}

}  // namespace dorvane
