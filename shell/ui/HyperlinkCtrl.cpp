/*
 * A static text drawn as a link. The constructor gives it link colours and underlining. The mouse
 * handler swaps cursor and look as the pointer enters and leaves, opens the URL or sends a
 * hyperlink event on a click, and offers a Copy menu on a right click. LaunchBrowser tries a named
 * browser, else xdg-open, else the commands BrowserCommands builds from BROWSER, each only if its
 * program is found on PATH.
 */
#include "shell/ui/HyperlinkCtrl.h"

#include <cstdlib>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "shell/BrowserCommand.h"

namespace dorvane {

wxDEFINE_EVENT(wxEVT_HYPERLINK_LEFT, wxHyperlinkEvent);
wxDEFINE_EVENT(wxEVT_HYPERLINK_MIDDLE, wxHyperlinkEvent);
wxDEFINE_EVENT(wxEVT_HYPERLINK_RIGHT, wxHyperlinkEvent);

wxBEGIN_EVENT_TABLE(wxHyperlinkCtrl, wxGenericStaticText)
    EVT_MOUSE_EVENTS(wxHyperlinkCtrl::HandleMouse)
    EVT_MENU(wxHyperlinkCtrl::kCopyCommandId, wxHyperlinkCtrl::CopyUrlToClipboard)
wxEND_EVENT_TABLE()

namespace {

wxString Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// Runs the first command whose program exists; true when it started.
bool RunFirstAvailable(const std::vector<CommandLineWords>& commands) {
    const wxString path = Environment("PATH");
    for (const CommandLineWords& words : commands) {
        // FindExecutable looks up the command's first word along PATH; an empty result skips that
        // command and moves to the next.
        const wxString program = FindExecutable(words.front(), path);
        if (!program.empty() && StartProgram(program, words)) return true;
    }
    return false;
}

}  // namespace

wxHyperlinkCtrl::wxHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name, const wxString& url)
    : wxGenericStaticText(parent, id, label, pos, size, style, name),
      mUrl(url.empty() ? label : url),
      mLinkColour("BLUE"),
      mVisitedColour("VIOLET"),
      mHoverColour("BLUE"),
      mLinkCursor(wxCURSOR_HAND) {
    SetToolTip(mUrl);
    ApplyLinkStyle(true);
}

bool wxHyperlinkCtrl::LaunchBrowser(const wxString& url, const wxString& browser, bool reportErrors,
                                    bool tryShellFirst) {
    // Toolkit log messages stay silent for the whole call, so ShowLaunchError is the only report
    // of a failure.
    wxLogNull quiet;
    // A URL for which LooksLikeAnOption holds is refused before any program starts. The error
    // names whichever kind of browser would have run.
    if (LooksLikeAnOption(url)) {
        ShowLaunchError(browser.empty() ? "Unable to launch default browser." : "Unable to launch specified browser.",
                        reportErrors);
        return false;
    }
    if (!browser.empty()) {
        // A named browser is the only one tried; its failure does not fall back to xdg-open or
        // BROWSER.
        if (RunFirstAvailable({CommandWithUrl(browser, url)})) return true;
        ShowLaunchError("Unable to launch specified browser.", reportErrors);
        return false;
    }
    // With tryShellFirst false, xdg-open is skipped and the BrowserCommands list is tried first.
    if (tryShellFirst && RunFirstAvailable({{"xdg-open", url}})) return true;
    if (RunFirstAvailable(BrowserCommands(url, Environment("BROWSER")))) return true;
    ShowLaunchError("Unable to launch default browser.", reportErrors);
    return false;
}

void wxHyperlinkCtrl::ShowLaunchError(const wxString& message, bool report) {
    if (!report) return;
    wxMessageBox(message, "Hyperlink Error", wxOK | wxICON_ERROR | wxCENTRE);
}

void wxHyperlinkCtrl::ApplyLinkStyle(bool eraseBackground) {
    wxFont font = GetFont();
    SetForegroundColour(mVisited ? mVisitedColour : mLinkColour);
    font.SetUnderlined(mVisited ? mUnderlineVisited : mUnderlineLink);
    if (mBold) font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
    Refresh(eraseBackground);
}

void wxHyperlinkCtrl::SendLinkEvent(wxEventType type, const wxMouseEvent& mouse) {
    // The event carries the click in the parent's coordinates: the control's position plus the
    // pointer's position inside it.
    wxHyperlinkEvent link(type, GetId(), GetPosition() + mouse.GetPosition());
    link.SetEventObject(this);
    GetEventHandler()->ProcessEvent(link);
}

void wxHyperlinkCtrl::HandleMouse(wxMouseEvent& event) {
    if (event.Entering()) {
        SetCursor(mLinkCursor);
        // The hover look applies only with rollover on; leaving restores the visited or unvisited
        // look through ApplyLinkStyle.
        if (mRollover) {
            wxFont font = GetFont();
            SetForegroundColour(mHoverColour);
            font.SetUnderlined(mUnderlineHover);
            if (mBold) font.SetWeight(wxFONTWEIGHT_BOLD);
            SetFont(font);
            Refresh();
        }
    } else if (event.Leaving()) {
        SetCursor(wxNullCursor);
        if (mRollover) ApplyLinkStyle(true);
    } else if (event.LeftUp()) {
        if (mOpenOnClick) {
            LaunchBrowser(mUrl, mBrowser, mReportErrors, mTryShellFirst);
        } else {
            SendLinkEvent(wxEVT_HYPERLINK_LEFT, event);
        }
        // The new look shows once the pointer leaves.
        mVisited = true;
    } else if (event.RightUp()) {
        if (mPopupOnRightClick) {
            wxMenu menu;
            menu.Append(kCopyCommandId, "Copy");
            PopupMenu(&menu, event.GetPosition());
        } else {
            SendLinkEvent(wxEVT_HYPERLINK_RIGHT, event);
        }
    } else if (event.MiddleUp()) {
        SendLinkEvent(wxEVT_HYPERLINK_MIDDLE, event);
    }
    // Skip lets other handlers see every mouse event as well.
    event.Skip();
}

void wxHyperlinkCtrl::CopyUrlToClipboard(wxCommandEvent&) {
    // The URL goes to the clipboard, not the X primary selection.
    wxTheClipboard->UsePrimarySelection(false);
    // If the clipboard cannot be opened, the copy is dropped without a message.
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxTextDataObject(mUrl));
    wxTheClipboard->Close();
}

}  // namespace dorvane
