#include "study/ui/EditCardDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/ui/DefaultButton.h"
#include "store/ui/InUseBox.h"
#include "store/ui/WindowGeometry.h"
#include "study/CardEditorFields.h"
#include "study/ui/EditSchedulePanel.h"
#include "study/ui/FieldFocus.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

const char kGeometryKey[] = "EditCardDialogPosition";

void ForgetMeasuredSizes(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) ForgetMeasuredSizes(child);
    window->InvalidateBestSize();
}

// GTK styles a page's controls, and so measures their text in the dialog's
// font, only once the page has been on show; until then it reports sizes
// in its default font, which would cut labels off. Each page is put on show
// once, then everything is measured afresh; the first page stays on show.
void MeasurePagesInTheirFont(wxNotebook* notebook) {
    for (size_t page = notebook->GetPageCount(); page-- > 0;) notebook->ChangeSelection(page);
    ForgetMeasuredSizes(notebook);
}

// Room around a tab's label: GTK's padding and the tab's borders.
constexpr int kTabPadding = 36;

// GTK sizes a notebook to its widest page and scrolls the tabs that do not
// fit, hiding some of them; wide enough for every tab, none is hidden.
void MakeRoomForTabs(wxNotebook* notebook) {
    int tabs = 0;
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        tabs += notebook->GetTextExtent(notebook->GetPageText(page)).x + kTabPadding;
    // A minimum width replaces the best width: the widest page must count.
    notebook->SetMinSize(wxSize(std::max(tabs, notebook->GetBestSize().x), -1));
}

}  // namespace

// What the window-free check of the fields needs of the dialog: its schedule
// panels and the question whether to make a category.
class EditCardDialog::FieldsHost : public CardFieldsHost {
public:
    explicit FieldsHost(EditCardDialog* dialog) : mDialog(dialog) {}

    int ReadSchedules(FlashCard& card) override {
        if (mDialog->mForwardSchedule->GetReviewStateFromControls(card.Forward) != 0) return -1;
        return mDialog->mReverseSchedule->GetReviewStateFromControls(card.Reverse);
    }

    bool AskCreateCategory(const wxString& name) override {
        const wxString question =
            wxString::Format(_("Category \"%s\" does not exist.  Would you like to create it?"), ShownName(name));
        return wxMessageBox(question, _("Create Category?"), wxYES_NO, mDialog) == wxYES;
    }

private:
    EditCardDialog* mDialog;
};

wxIMPLEMENT_DYNAMIC_CLASS(EditCardDialog, wxDialog);

wxBEGIN_EVENT_TABLE(EditCardDialog, wxDialog)
    EVT_BUTTON(wxID_OK, EditCardDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, EditCardDialog::OnCancel)
wxEND_EVENT_TABLE()

EditCardDialog::EditCardDialog() = default;

EditCardDialog::EditCardDialog(CardDatabase* database, wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
    Create(database, parent, id, caption, pos, size, style);
}

bool EditCardDialog::Create(CardDatabase* database, wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style) {
    mDatabase = database;
    mNotebook = nullptr;
    mFront = mBack = mAuthor = mChapter = mNotes = mIntroductionOrder = nullptr;
    mCategory = nullptr;
    mForwardExcluded = mReverseExcluded = nullptr;
    mForwardSchedule = mReverseSchedule = nullptr;
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
    SetFont(GetDefaultUiFont());
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    // The fitted size is the least the controls need; card texts are easier
    // to edit in a dialog at least as large as the one asked for.
    wxSize fitted = GetSize();
    fitted.IncTo(size);
    SetSize(fitted);
    // Opened from a view inside the main window: centred on the main window,
    // as the editor of a new card is.
    CentreOnTopLevelParent(this);
    RestoreWindowGeometry(kAppName, kGeometryKey, this);
    // The pages not on show keep the layout they got while they were being
    // measured, with text fields of no height; GTK would warn about those
    // on the terminal when the dialog first shows.
    Layout();
    for (size_t page = 0; page < mNotebook->GetPageCount(); ++page) {
        mNotebook->GetPage(page)->SetSize(mNotebook->GetClientSize());
        mNotebook->GetPage(page)->Layout();
    }
    return true;
}

void EditCardDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    mNotebook = new wxNotebook(this, kNotebookId);
    top->Add(mNotebook, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    // Enter in a single-line field or on a choice is OK; the multi-line
    // fields take it for a new line.
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL);
    MakeDefaultButton(this, ok);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL);

    // Each page: labels and fields one under the other; the first label
    // with a border all round, every later item below and to the sides.
    const auto makePage = [this](wxWindowID id) {
        auto* page = new wxPanel(mNotebook, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
        page->SetSizer(new wxBoxSizer(wxVERTICAL));
        return page;
    };
    const int below = wxLEFT | wxRIGHT | wxBOTTOM;
    const auto addLabel = [](wxWindow* page, const wxString& text, int flags) {
        page->GetSizer()->Add(new wxStaticText(page, wxID_STATIC, text), 0, flags, 5);
    };
    const auto addField = [below](wxWindow* page, wxWindow* field, int proportion, int flags) {
        page->GetSizer()->Add(field, proportion, flags | below, 5);
        return field;
    };

    wxPanel* text = makePage(kTextPageId);
    addLabel(text, _("Front"), wxALL);
    mFront = new wxTextCtrl(text, kFrontId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    addField(text, mFront, 1, wxEXPAND);
    addLabel(text, _("Back"), below);
    mBack = new wxTextCtrl(text, kBackId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    addField(text, mBack, 1, wxEXPAND);
    mNotebook->AddPage(text, _("Text"), false);
    SelectPlaceholder(mFront, &FlashCard::Front);
    SelectPlaceholder(mBack, &FlashCard::Back);

    wxPanel* details = makePage(kDetailsPageId);
    addLabel(details, _("Category"), wxALL);
    mCategory = new wxComboBox(details, kCategoryId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN);
    addField(details, mCategory, 0, wxEXPAND);
    addLabel(details, _("Author"), below);
    mAuthor = new wxTextCtrl(details, kAuthorId);
    addField(details, mAuthor, 0, wxEXPAND);
    addLabel(details, _("Chapter"), below);
    mChapter = new wxTextCtrl(details, kChapterId);
    addField(details, mChapter, 0, wxEXPAND);
    addLabel(details, _("Notes"), below);
    mNotes = new wxTextCtrl(details, kNotesId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    addField(details, mNotes, 1, wxEXPAND);
    addLabel(details, _("Introduction Order"), below);
    mIntroductionOrder = new wxTextCtrl(details, kIntroductionOrderId);
    mIntroductionOrder->SetToolTip(
        _("This value controls the order that new cards are introduced.") + "\n" +
        _("Cards with a higher Introduction Order are introduced after cards with a lower Introduction Order.") +
        "\n" + _("Leave this value blank to introduce this card after all of the other cards in its category."));
    addField(details, mIntroductionOrder, 0, 0);
    mForwardExcluded = new wxCheckBox(details, kForwardExcludedId, _("Exclude from forward review"));
    mForwardExcluded->SetToolTip(
        _("Use this option to prevent the card from appearing when reviewing the cards from front to back."));
    addField(details, mForwardExcluded, 0, 0);
    mReverseExcluded = new wxCheckBox(details, kReverseExcludedId, _("Exclude from reverse review"));
    mReverseExcluded->SetToolTip(
        _("Use this option to prevent the card from appearing when reviewing the cards from back to front."));
    addField(details, mReverseExcluded, 0, 0);
    mNotebook->AddPage(details, _("Details"), false);

    mForwardSchedule = new EditSchedulePanel(mNotebook, kForwardScheduleId, wxDefaultPosition, wxDefaultSize,
                                             wxNO_BORDER | wxTAB_TRAVERSAL);
    mForwardSchedule->SetToolTip(_("Forward review schedule"));
    mNotebook->AddPage(mForwardSchedule, _("Forward Schedule"), false);
    mReverseSchedule = new EditSchedulePanel(mNotebook, kReverseScheduleId, wxDefaultPosition, wxDefaultSize,
                                             wxNO_BORDER | wxTAB_TRAVERSAL);
    mReverseSchedule->SetToolTip(_("Reverse review schedule"));
    mNotebook->AddPage(mReverseSchedule, _("Reverse Schedule"), false);
    MeasurePagesInTheirFont(mNotebook);
    mForwardSchedule->FitToControls();
    mReverseSchedule->FitToControls();

    // The field keeps the width it has without names: a long category name
    // would otherwise make the editor as wide as the screen. The field grows
    // with the dialog, and scrolls what it cannot show.
    mCategory->SetMinSize(wxSize(mCategory->GetBestSize().x, -1));
    CategoryList categories;
    if (!mDatabase || mDatabase->ReadAllCategories(categories) != 0) LogUnreadCategories();
    for (const CategoryRecord& category : categories) mCategory->Append(category.Name);

    // Hidden schedules are taken out of the notebook, not destroyed: OK
    // reads them back like shown ones.
    if (!ReadEditAdvancedCardAttributes()) {
        mNotebook->RemovePage(mNotebook->GetPageCount() - 1);
        mNotebook->RemovePage(mNotebook->GetPageCount() - 1);
        mForwardSchedule->Hide();
        mReverseSchedule->Hide();
    }
    MakeRoomForTabs(mNotebook);
}

void EditCardDialog::SelectPlaceholder(wxTextCtrl* field, wxString FlashCard::*side) {
    const auto select = [this, field, side] {
        // Once GTK has put the cursor where the focus or the click left it.
        CallAfter([this, field, side] {
            const wxString& placeholder = mCard.*side;
            if (IsNullCardId(mCard.CardId) && !placeholder.empty() && field->GetValue() == placeholder &&
                field->HasFocus())
                field->SelectAll();
        });
    };
    field->Bind(wxEVT_SET_FOCUS, [select](wxFocusEvent& event) {
        select();
        event.Skip();
    });
    field->Bind(wxEVT_LEFT_UP, [select](wxMouseEvent& event) {
        select();
        event.Skip();
    });
}

void EditCardDialog::SetCard(const FlashCard& card) {
    mCard = card;
    SetControlsFromCard();
}

void EditCardDialog::SetControlsFromCard() {
    mFront->SetValue(mCard.Front);
    mBack->SetValue(mCard.Back);
    bool readFailed = false;
    const wxString category =
        mDatabase ? CategoryNameForEditing(*mDatabase, mCard.CategoryId, readFailed) : DefaultCategoryName();
    if (readFailed) LogUnreadCategories();
    mCategory->SetValue(category);
    mAuthor->SetValue(mCard.Author);
    mChapter->SetValue(mCard.Chapter);
    mNotes->SetValue(mCard.Notes);
    mIntroductionOrder->SetValue(IntroductionOrderText(mCard.IntroductionOrder));
    mForwardExcluded->SetValue(mCard.ForwardX);
    mReverseExcluded->SetValue(mCard.ReverseX);
    mForwardSchedule->SetControlsFromReviewState(mCard.Forward);
    mReverseSchedule->SetControlsFromReviewState(mCard.Reverse);
}

int EditCardDialog::GetCardFromControls() {
    if (!mDatabase) return -1;
    CardFields fields;
    fields.front = mFront->GetValue();
    fields.back = mBack->GetValue();
    fields.category = mCategory->GetValue();
    fields.author = mAuthor->GetValue();
    fields.chapter = mChapter->GetValue();
    fields.notes = mNotes->GetValue();
    fields.introductionOrder = mIntroductionOrder->GetValue();
    fields.forwardX = mForwardExcluded->GetValue();
    fields.reverseX = mReverseExcluded->GetValue();
    FieldsHost host(this);
    CardFieldsRefusal refusal;
    if (ReadCardFields(*mDatabase, fields, host, mCard, refusal) == 0) return 0;

    wxWindow* field = nullptr;
    switch (refusal.field) {
    case CardField::Front: field = mFront; break;
    case CardField::Back: field = mBack; break;
    case CardField::IntroductionOrder: field = mIntroductionOrder; break;
    case CardField::Category: field = mCategory; break;
    case CardField::Schedule:  // the panel has told the user and focused its field
    case CardField::None: break;
    }
    if (!refusal.message.empty()) {
        const wxString caption = refusal.caption.empty() ? wxString(wxMessageBoxCaptionStr) : refusal.caption;
        wxMessageBox(refusal.message, caption, wxOK | wxCENTRE);
    }
    if (field) FocusRefusedField(field);
    return -1;
}

void EditCardDialog::OnOK(wxCommandEvent&) {
    if (GetCardFromControls() != 0) return;
    // A card the store refused is not passed off as stored: the dialog stays
    // open with the user's typing, to try again or cancel.
    if (StoreEditedCard(*mDatabase, mCard) != 0) {
        TellStoreFailure(*mDatabase, this, _("The card cannot be saved in the database."));
        return;
    }
    SaveWindowGeometry(kAppName, kGeometryKey, this);
    SaveCurrentCategoryById(*mDatabase, mCard.CategoryId);
    mDatabase->NotifyObservers();
    Finish(wxID_OK);
}

void EditCardDialog::OnCancel(wxCommandEvent&) { Finish(wxID_CANCEL); }

void EditCardDialog::Finish(int result) {
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

void EditCardDialog::LogUnreadCategories() {
    // Another program holding the database is told by EditCard instead,
    // which keeps the editor shut.
    if (!mDatabase || mDatabase->GetLastFailure() != StoreFailure::Busy) wxLogError(_("Unable to get category list"));
}

void EditCard(wxWindow* parent, CardDatabase* database, const FlashCard& card) {
    if (!database) return;
    StartCommandReads(*database);
    EditCardDialog dialog(database, parent);
    dialog.SetCard(card);
    // Without the categories the card's own would show as "Default", and OK
    // would move the card there.
    if (TellIfCategoriesInUse(*database, parent)) return;
    dialog.ShowModal();
}

}  // namespace dorvane
