#include "shell/ui/DorvaneApp.h"

#include <chrono>

#include <wx/bitmap.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>

#include "exchange/ImportJob.h"
#include "exchange/ui/RunImport.h"
#include "shell/CommandLine.h"
#include "shell/InstancePlace.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/HyperlinkCtrl.h"
#include "shell/ui/OpenDatabase.h"
#include "shell/ui/SingleInstance.h"
#include "shell/ui/TestHooks.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"

namespace dorvane {
namespace {

const char kSplashFile[] = "splash.png";
// How long a second start waits for the first one to take its request.
constexpr std::chrono::milliseconds kRaiseRequestLimit(1500);

}  // namespace

DorvaneApp::DorvaneApp() = default;
DorvaneApp::~DorvaneApp() = default;

bool DorvaneApp::OnInit() {
    SetVendorName(kVendorName);
    SetAppName(kAppName);
    InstallTestHooks();
    if (!wxApp::OnInit()) return false;

    wxImage::AddHandler(new wxPNGHandler);

    if (HandOverToRunningInstance()) {
        SetStartExitStatus(kExitSuccess);
        return false;
    }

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
    frame->CallAfter([] { NoteTestEvent("ready"); });
    return true;
}

bool DorvaneApp::HandOverToRunningInstance() {
    const wxString name = InstanceName();
    const wxString runtime = RuntimeDir();
    mInstanceChecker = std::make_unique<wxSingleInstanceChecker>();
    // The lock lies beside the socket, in the private runtime folder, not
    // in the home folder where the toolkit would put it.
    mInstanceChecker->Create(name, runtime);
    if (runtime.empty()) return false;
    const wxString service = IpcServiceName(runtime, name);
    if (mInstanceChecker->IsAnotherRunning()) {
        AskRunningInstanceToRaise(service, kRaiseRequestLimit);
        return true;
    }
    mInstanceServer = std::make_unique<InstanceServer>([this] { RaiseMainWindow(); });
    if (!mInstanceServer->Create(service)) mInstanceServer.reset();
    return false;
}

void DorvaneApp::RaiseMainWindow() {
    NoteTestEvent("raise");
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
    mInstanceChecker.reset();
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
            SetStartExitStatus(BrowseExitStatus(wxHyperlinkCtrl::LaunchBrowser(value, wxString(), false, false)));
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
