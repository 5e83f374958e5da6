#pragma once
// The card editor: a modal dialog over a copy of one card, with its texts,
// its details and (when the user asked for them) its two schedules on
// notebook pages. OK checks the fields, makes a missing category, stores the
// card, makes its category current and tells the store's observers; Cancel
// stores nothing.
#include <wx/dialog.h>
#include <wx/translation.h>

#include "store/FlashCard.h"

class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxTextCtrl;

namespace dorvane {

class CardDatabase;
class EditSchedulePanel;

class EditCardDialog : public wxDialog {
public:
    enum {
        kDialogId = 10007,
        kNotebookId = 10062,
        kTextPageId = 10061,
        kDetailsPageId = 10074,
        kFrontId = 10001,
        kBackId = 10002,
        kCategoryId = 10091,
        kAuthorId = 10003,
        kChapterId = 10009,
        kNotesId = 10010,
        kIntroductionOrderId = 10004,
        kForwardExcludedId = 10008,
        kReverseExcludedId = 10006,
        kForwardScheduleId = 10005,
        kReverseScheduleId = 10000,
    };

    EditCardDialog();
    EditCardDialog(CardDatabase* database, wxWindow* parent, wxWindowID id = kDialogId,
                   const wxString& caption = _("Edit Flash Card"), const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(CardDatabase* database, wxWindow* parent, wxWindowID id = kDialogId,
                const wxString& caption = _("Edit Flash Card"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    // Copies the card and fills the controls from it.
    void SetCard(const FlashCard& card);
    // 0 when every field was valid and the card holds them; -1 after a
    // refusal, the dialog staying open with the focus on the field.
    int GetCardFromControls();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    class FieldsHost;

    void CreateControls();
    // A new card comes with texts in its Front and Back that ask for the
    // user's own. While the field still holds the card's text, that text is
    // selected whenever the field gets the keyboard or a click, so that
    // typing replaces it.
    void SelectPlaceholder(wxTextCtrl* field, wxString FlashCard::*side);
    void SetControlsFromCard();
    // "Unable to get category list", unless another program holds the
    // database.
    void LogUnreadCategories();
    void Finish(int result);

    CardDatabase* mDatabase = nullptr;
    FlashCard mCard;

    wxNotebook* mNotebook = nullptr;
    wxTextCtrl* mFront = nullptr;
    wxTextCtrl* mBack = nullptr;
    wxComboBox* mCategory = nullptr;
    wxTextCtrl* mAuthor = nullptr;
    wxTextCtrl* mChapter = nullptr;
    wxTextCtrl* mNotes = nullptr;
    wxTextCtrl* mIntroductionOrder = nullptr;
    wxCheckBox* mForwardExcluded = nullptr;
    wxCheckBox* mReverseExcluded = nullptr;
    EditSchedulePanel* mForwardSchedule = nullptr;
    EditSchedulePanel* mReverseSchedule = nullptr;

    wxDECLARE_DYNAMIC_CLASS(EditCardDialog);
    wxDECLARE_EVENT_TABLE();
};

// Edits or creates one card: a card with a null id is inserted on OK, any
// other updated. Callers learn of the change through the store's observers.
// Does nothing without a store.
void EditCard(wxWindow* parent, CardDatabase* database, const FlashCard& card);

}  // namespace dorvane
