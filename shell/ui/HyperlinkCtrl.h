#pragma once
// A text that looks and acts like a web link, and the launcher that opens a
// URL in the user's browser. The toolkit has classes of these names; these
// are the program's own, in its namespace.
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/generic/stattextg.h>

namespace dorvane {

class wxHyperlinkEvent : public wxCommandEvent {
public:
    wxHyperlinkEvent(wxEventType type = wxEVT_NULL, int id = 0, const wxPoint& position = wxPoint(0, 0))
        : wxCommandEvent(type, id), mPosition(position) {}
    wxEvent* Clone() const override { return new wxHyperlinkEvent(*this); }
    wxPoint GetPosition() const { return mPosition; }

private:
    // No run-time class record: the toolkit's own event holds the name.
    wxPoint mPosition;
};

// Sent instead of opening the link, or for the buttons that do not open it.
wxDECLARE_EVENT(wxEVT_HYPERLINK_LEFT, wxHyperlinkEvent);
wxDECLARE_EVENT(wxEVT_HYPERLINK_MIDDLE, wxHyperlinkEvent);
wxDECLARE_EVENT(wxEVT_HYPERLINK_RIGHT, wxHyperlinkEvent);

// A generic static text underneath: it is a window of its own, so it gets
// the mouse events a link needs.
class wxHyperlinkCtrl : public wxGenericStaticText {
public:
    static constexpr int kCopyCommandId = 1000;

    wxHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = 0, const wxString& name = "staticText", const wxString& url = wxString());

    // Starts a browser with the URL as one argument, never through a shell:
    // the browser given (its words, the URL put in for "%s" or added last);
    // else, asked to try the shell first, the desktop's opener "xdg-open";
    // else each command of $BROWSER in turn, or "xdg-open" when it is not
    // set. True when a browser process started. A failure is shown in a box
    // when reportErrors is set. The toolkit's logging is off meanwhile.
    static bool LaunchBrowser(const wxString& url, const wxString& browser = wxString(),
                              bool reportErrors = true, bool tryShellFirst = false);
    static void ShowLaunchError(const wxString& message, bool report);

    // Colour, underline and weight for the visited or unvisited state.
    void ApplyLinkStyle(bool eraseBackground);

    const wxString& GetURL() const { return mUrl; }
    bool IsVisited() const { return mVisited; }
    void SetBrowser(const wxString& browser) { mBrowser = browser; }
    void SetRollover(bool on) { mRollover = on; }
    void SetOpenOnClick(bool on) { mOpenOnClick = on; }
    void SetReportErrors(bool on) { mReportErrors = on; }
    void SetPopupOnRightClick(bool on) { mPopupOnRightClick = on; }

private:
    void HandleMouse(wxMouseEvent& event);
    void CopyUrlToClipboard(wxCommandEvent& event);
    void SendLinkEvent(wxEventType type, const wxMouseEvent& mouse);

    wxString mUrl;
    wxString mBrowser;
    wxColour mLinkColour;
    wxColour mVisitedColour;
    wxColour mHoverColour;
    bool mUnderlineLink = true;
    bool mUnderlineHover = true;
    bool mUnderlineVisited = true;
    bool mRollover = false;
    bool mVisited = false;
    bool mBold = false;
    wxCursor mLinkCursor;
    bool mReportErrors = true;
    bool mOpenOnClick = true;
    bool mPopupOnRightClick = true;
    bool mTryShellFirst = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace dorvane
