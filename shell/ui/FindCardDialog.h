#pragma once
// The modal "Find Card" dialog: a search field, a "Search" button and a card
// list in search mode with every card of every category whose front, back,
// author, chapter or notes hold the text, in any case. Its rows can be
// edited and deleted as in the main window's list. It keeps its geometry
// under "FindCardDialogPosition" when its window is closed; Escape ends it
// through a hidden cancel button without storing it.
#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxTextCtrl;

namespace dorvane {

class CardDatabase;
class CardList;

class FindCardDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(FindCardDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kDialogId = 10023;
    static constexpr int kSearchFieldId = 10024;
    static constexpr int kSearchButtonId = 10025;
    static constexpr int kResultListId = 10064;
    // What the hidden cancel button (and so Escape) ends the dialog with.
    static constexpr int kCancelCode = 16;
    static constexpr long kStyle =
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER;

    FindCardDialog();
    explicit FindCardDialog(wxWindow* parent, wxWindowID id = kDialogId, const wxString& caption = _("Find Card"),
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                            long style = kStyle);
    ~FindCardDialog() override;

    bool Create(wxWindow* parent, wxWindowID id = kDialogId, const wxString& caption = _("Find Card"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = kStyle);

    // Not owned; the result list observes it while the dialog lives.
    void SetDatabase(CardDatabase* database);
    // Lists the cards that hold the field's text; the same text again reads
    // nothing.
    void RunSearch();

    wxTextCtrl* GetSearchField() const { return mSearchField; }
    wxButton* GetSearchButton() const { return mSearchButton; }
    CardList* GetResultList() const { return mResultList; }

    void OnClose(wxCloseEvent& event);
    // The cursor goes into the search field as the dialog opens.
    void OnInitDialog(wxInitDialogEvent& event);
    void OnSearchTextChanged(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();

    wxTextCtrl* mSearchField = nullptr;
    wxButton* mSearchButton = nullptr;
    CardList* mResultList = nullptr;
    CardDatabase* mDatabase = nullptr;
};

}  // namespace dorvane
