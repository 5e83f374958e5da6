#pragma once
// The question about a card of the import file whose stored version differs:
// the stored, the imported and an editable merged version side by side, with
// buttons to keep one of them (once or for every later conflict) or to stop
// the import.
#include <wx/dialog.h>

#include "store/FlashCard.h"

class wxCheckBox;
class wxTextCtrl;

namespace dorvane {

class MergeDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(MergeDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10072;
    // Control ids as the dialog has always had them: the stored Back and the
    // merged Back share 10003, both stored reverse check boxes share 10020.
    static constexpr int kDatabaseFrontId = 10001;
    static constexpr int kImportedFrontId = 10002;
    static constexpr int kMergedFrontId = 10000;
    static constexpr int kDatabaseBackId = 10003;
    static constexpr int kImportedBackId = 10005;
    static constexpr int kMergedBackId = 10003;
    static constexpr int kDatabaseAuthorId = 10006;
    static constexpr int kImportedAuthorId = 10007;
    static constexpr int kMergedAuthorId = 10004;
    static constexpr int kDatabaseOrderId = 10008;
    static constexpr int kImportedOrderId = 10009;
    static constexpr int kMergedOrderId = 10010;
    static constexpr int kDatabaseForwardXId = 10011;
    static constexpr int kImportedForwardXId = 10012;
    static constexpr int kMergedForwardXId = 10013;
    static constexpr int kDatabaseReverseXId = 10020;
    static constexpr int kImportedReverseXId = 10020;
    static constexpr int kMergedReverseXId = 10019;
    static constexpr int kKeepDatabaseId = 10078;
    static constexpr int kKeepImportedId = 10015;
    static constexpr int kKeepMergedId = 10014;
    static constexpr int kAlwaysKeepDatabaseId = 10016;
    static constexpr int kAlwaysKeepImportedId = 10017;
    static constexpr int kStopImportId = 10018;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

    // Always modes.
    static constexpr int kAlwaysNone = 0;
    static constexpr int kAlwaysKeepImported = 1;
    static constexpr int kAlwaysKeepDatabase = 2;

    MergeDialog();
    // The caption defaults to "Merge", translated.
    MergeDialog(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300), long style = kStyle);

    // Shows both versions, fills the merged column with the imported one and
    // marks the fields that differ.
    void SetCards(const FlashCard& database, const FlashCard& imported);
    const FlashCard& GetMergedCard() const { return mMergedCard; }
    int GetAlwaysMode() const { return mAlwaysMode; }

    void OnKeepDatabase(wxCommandEvent& event);
    void OnKeepImported(wxCommandEvent& event);
    void OnKeepMerged(wxCommandEvent& event);
    void OnAlwaysKeepDatabase(wxCommandEvent& event);
    void OnAlwaysKeepImported(wxCommandEvent& event);
    void OnStopImport(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    // One column of controls: the stored, imported or merged version.
    struct Column {
        wxTextCtrl* front = nullptr;
        wxTextCtrl* back = nullptr;
        wxTextCtrl* author = nullptr;
        wxTextCtrl* order = nullptr;
        wxCheckBox* forwardX = nullptr;
        wxCheckBox* reverseX = nullptr;
    };

    void CreateControls();
    static void ShowCard(const Column& column, const FlashCard& card);
    // Asks whether to stop; true (and the dialog ended) when the user agreed.
    bool ConfirmStopImport();
    void Keep(const FlashCard& card, int alwaysMode);

    int mAlwaysMode = kAlwaysNone;
    FlashCard mDatabaseCard;
    FlashCard mImportedCard;
    FlashCard mMergedCard;
    Column mDatabase;
    Column mImported;
    Column mMerged;
};

}  // namespace dorvane
