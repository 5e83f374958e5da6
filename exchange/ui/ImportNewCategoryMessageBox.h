#pragma once
// The import's question whether a category that does not exist may be
// created: "&Yes", "Yes to All" or "&Cancel".
#include <wx/dialog.h>

class wxStaticText;

namespace dorvane {

class ImportNewCategoryMessageBox : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ImportNewCategoryMessageBox);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10038;
    static constexpr int kYesToAllId = 10057;
    // The question's lines are at most this wide (in pixels at 96 dpi).
    static constexpr int kWidestLine = 600;

    ImportNewCategoryMessageBox();
    ImportNewCategoryMessageBox(const wxString& categoryName, wxWindow* parent,
                                wxWindowID id = kId, const wxString& caption = wxString(),
                                const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxSize(400, 300),
                                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    bool Create(const wxString& categoryName, wxWindow* parent, wxWindowID id,
                const wxString& caption, const wxPoint& pos, const wxSize& size, long style);

    bool IsYesToAll() const { return mYesToAll; }
    // The question as shown, its lines joined by line feeds.
    wxString GetText() const;

    void OnYes(wxCommandEvent& event);
    void OnYesToAll(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void CreateControls();

    wxStaticText* mText = nullptr;
    bool mYesToAll = false;
};

}  // namespace dorvane
