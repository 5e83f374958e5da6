/*
 * Lets the user choose how an import file is read (DVX rows or delimited columns, and which
 * delimiter), shows its first card as a name/value list or, in the same place, the error that
 * stops it, and on OK runs the import through RunImport and closes. SetFileName and SetDatabase
 * each call UpdatePreview, which does nothing until both are set; every format or delimiter change
 * calls it again. ShowPreview and ShowError both end in ShowPreviewPart, which shows exactly one
 * of the list and the error text. AutoDetectDelimiter reuses the preview its detection read, and
 * RunImport fills mCategoryNames for GetCategoryNames.
 */
#include "exchange/ui/ImportDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "exchange/ExchangeChoices.h"
#include "exchange/ImportPreview.h"
#include "exchange/ShownText.h"
#include "exchange/ui/RunImport.h"
#include "store/ConfigStore.h"
#include "store/NumberText.h"
#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(ImportDialog, wxDialog);

wxBEGIN_EVENT_TABLE(ImportDialog, wxDialog)
    EVT_CHOICE(ImportDialog::kFormatChoiceId, ImportDialog::OnFormatChanged)
    EVT_BUTTON(ImportDialog::kFormatHelpId, ImportDialog::OnFormatHelp)
    EVT_CHOICE(ImportDialog::kDelimiterChoiceId, ImportDialog::OnDelimiterChanged)
    EVT_TEXT(ImportDialog::kOtherDelimiterId, ImportDialog::OnDelimiterChanged)
    EVT_BUTTON(ImportDialog::kDelimiterHelpId, ImportDialog::OnDelimiterHelp)
    EVT_BUTTON(wxID_OK, ImportDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, ImportDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace {
const char* const kGeometryKey = "ImportDialogPosition";
const char* const kColumnWidthsKey = "ImportDialogColumnWidths";
// Of a value or an error, as many lines as the preview has room for.
constexpr std::size_t kShownPreviewLines = 50;
}  // namespace

ImportDialog::ImportDialog() = default;

ImportDialog::ImportDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

bool ImportDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style) {
    // When the window cannot be created, no controls exist and the caller gets false.
    if (!CreateDialogWindow(*this, parent, id, caption.empty() ? _("Import") : caption, pos, size, style)) return false;
    CreateControls();
    // SetSizeHints after Fit makes the fitted size the smallest size the user can shrink the
    // dialog to.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    mPreviewList->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT);
    mPreviewList->InsertColumn(1, _("Value"), wxLIST_FORMAT_LEFT);
    // The read-only error text takes the dialog's background colour instead of an edit field's.
    mErrorText->SetBackgroundColour(GetBackgroundColour());
    // The format starts as DVX, so this hides the delimiter row until delimited is chosen.
    UpdateDelimiterControls();
    KeepFittedSize(this, size);
    // Centred again at the size it keeps, not at the fitted one.
    Centre(wxBOTH);
    // The geometry is restored after centring, so a stored position takes the place of the centred
    // one.
    RestoreWindowGeometry(kAppName, kGeometryKey, this);
    // This comes last because the fallback widths split the list's client width, which is final
    // only once the size and geometry are settled.
    RestoreColumnWidths();
    return true;
}

void ImportDialog::CreateControls() {
    mTopSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mTopSizer);

    // Two rows of three cells: the format row and the delimiter row. Column 1 grows so that both
    // choices stretch with the dialog.
    mOptionGrid = new wxFlexGridSizer(2, 3, 0, 0);
    mOptionGrid->AddGrowableCol(1);
    mTopSizer->Add(mOptionGrid, 0, wxEXPAND);

    mOptionGrid->Add(new wxStaticText(this, wxID_STATIC, _("Format")), 0,
                     wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
    mFormatChoice = new wxChoice(this, kFormatChoiceId, wxDefaultPosition, wxDefaultSize, FormatChoiceLabels());
    mFormatChoice->SetSelection(kFormatDvx);
    mOptionGrid->Add(mFormatChoice, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    mOptionGrid->Add(new wxButton(this, kFormatHelpId, _("?"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                     0, wxALIGN_CENTER | wxRIGHT | wxTOP, 5);

    // The four ids are the label, the choice, the typed "other" text and the help button, in that
    // order.
    mDelimiter.Create(this, mOptionGrid,
                      {kDelimiterLabelId, kDelimiterChoiceId, kOtherDelimiterId, kDelimiterHelpId});

    mTopSizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    mPreviewLabel = new wxStaticText(this, kPreviewLabelId, _("Preview (first card)"));
    mTopSizer->Add(mPreviewLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // The error text and the list take the same share of height, and ShowPreviewPart keeps only
    // one of them visible at a time.
    mErrorText = new wxTextCtrl(this, kErrorTextId, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    mTopSizer->Add(mErrorText, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    mPreviewList = new wxListCtrl(this, kPreviewListId, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT);
    mTopSizer->Add(mPreviewList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    mTopSizer->Add(buttons, 0, wxALIGN_RIGHT);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    MakeDefaultButton(this, ok);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void ImportDialog::RestoreColumnWidths() {
    // Read only: the widths are the user's (or another version's) to keep.
    wxString stored;
    // The stored text is "first,second". For example, "120,200" sets both widths, while "120",
    // "a,b" or "-5,80" falls back to splitting the list's width.
    std::int32_t widths[2] = {0, 0};
    // A negative width would be taken as an auto-size request or drawn
    // wrongly: it counts as unreadable.
    if (ReadConfigString(kColumnWidthsKey, &stored) && ScanSeparatedInt32(WideView(stored), ',', 2, widths) == 2 &&
        widths[0] >= 0 && widths[1] >= 0) {
        mPreviewList->SetColumnWidth(0, widths[0]);
        mPreviewList->SetColumnWidth(1, widths[1]);
        return;
    }
    // Half each, with the odd pixel going to Value. For example, a client width of 301 gives 150
    // and 151.
    const int client = mPreviewList->GetClientSize().x;
    mPreviewList->SetColumnWidth(0, client / 2);
    mPreviewList->SetColumnWidth(1, client - client / 2);
}

void ImportDialog::SetFileName(const wxString& fileName) {
    mFileName = fileName;
    UpdatePreview();
}

void ImportDialog::SetDatabase(CardDatabase* database) {
    mDatabase = database;
    UpdatePreview();
}

bool ImportDialog::IsDelimited() const {
    return mFormatChoice->GetSelection() == kFormatDelimited;
}

wxChar ImportDialog::GetDelimiter() const {
    return mDelimiter.GetDelimiter();
}

void ImportDialog::AutoDetectDelimiter() {
    ImportPreview preview;
    // A negative result stands for "no delimiter found", and so does a missing file name or
    // database. A found value is used directly as the choice's selection.
    const int found = mFileName.empty() || !mDatabase ? -1 : DetectImportDelimiter(mFileName, mDatabase, preview);
    if (found < 0) {
        // On failure the choice falls back to tab, the format stays as it was, and the preview is
        // not refreshed.
        mDelimiter.GetChoice()->SetSelection(kDelimiterTab);
        UpdateDelimiterControls();
        return;
    }
    mDelimiter.GetChoice()->SetSelection(found);
    // The format is switched before the controls update, so the delimiter row becomes visible.
    mFormatChoice->SetSelection(kFormatDelimited);
    // The detection has just read this very preview; reading it again would
    // only repeat the work.
    ShowPreview(preview);
    UpdateDelimiterControls();
}

void ImportDialog::UpdateDelimiterControls() {
    mDelimiter.Show(IsDelimited());
    Layout();
    Update();
}

void ImportDialog::UpdatePreview() {
    // Without both inputs the preview keeps whatever it showed last.
    if (mFileName.empty() || !mDatabase) return;
    const bool delimited = IsDelimited();
    wxString error;
    // A bad typed delimiter is reported in the preview without reading the file at all.
    if (delimited && mDelimiter.IsOtherChosen() && mDelimiter.CheckOther(error) != OtherDelimiterFault::None) {
        ShowError(error);
        return;
    }
    ShowPreview(PreviewImportFile(mFileName, mDatabase, delimited, GetDelimiter()));
}

void ImportDialog::ShowPreview(const ImportPreview& preview) {
    if (!preview.ok) {
        ShowError(preview.error);
        return;
    }
    // Freezing keeps the list from redrawing once per inserted row.
    mPreviewList->Freeze();
    mPreviewList->DeleteAllItems();
    long row = 0;
    for (const CardAttribute& attribute : preview.attributes) {
        mPreviewList->InsertItem(row, attribute.Name);
        // Only values are clipped to kShownPreviewLines lines; names are shown whole.
        mPreviewList->SetItem(row, 1, ClipForDisplay(attribute.Value, kShownPreviewLines));
        ++row;
    }
    mPreviewList->Thaw();
    ShowPreviewPart(false, _("Preview (first card)"));
}

void ImportDialog::ShowError(const wxString& error) {
    mErrorText->ChangeValue(ClipForDisplay(error, kShownPreviewLines));
    ShowPreviewPart(true, _("Error (first card)"));
}

void ImportDialog::ShowPreviewPart(bool error, const wxString& label) {
    mPreviewLabel->SetLabel(label);
    // Each call reports whether the window's visibility actually changed, so a label-only change
    // costs no layout.
    const bool listChanged = ShowWindowIfChanged(mTopSizer, mPreviewList, !error);
    const bool textChanged = ShowWindowIfChanged(mTopSizer, mErrorText, error);
    if (listChanged || textChanged) Layout();
}

void ImportDialog::OnFormatChanged(wxCommandEvent&) {
    UpdatePreview();
    UpdateDelimiterControls();
}

void ImportDialog::OnFormatHelp(wxCommandEvent&) {
    wxMessageBox(_("This setting controls whether the import\nfile is read as columns (Delimited) or\nrows (DVX Format)."),
                 "Format Help", wxOK | wxCENTRE);
}

// This handler is bound to both the choice (EVT_CHOICE) and the typed text (EVT_TEXT), and the
// event's id tells the two apart.
void ImportDialog::OnDelimiterChanged(wxCommandEvent& event) {
    UpdatePreview();
    // The choice shows or hides the typed text; typing changes no row.
    if (event.GetId() != kDelimiterChoiceId) return;
    UpdateDelimiterControls();
    mDelimiter.FocusOtherWhenChosen();
}

void ImportDialog::OnDelimiterHelp(wxCommandEvent&) {
    ShowDelimiterHelp();
}

void ImportDialog::OnOK(wxCommandEvent&) {
    const bool delimited = IsDelimited();
    wxString error;
    // A typed delimiter the preview refuses would import with U+0000 or a
    // quotation mark as the delimiter: refuse it here the same way.
    if (delimited && mDelimiter.IsOtherChosen() && mDelimiter.CheckOther(error) != OtherDelimiterFault::None) {
        ShowError(error);
        mDelimiter.FocusOther();
        return;
    }
    // RunImport fills mCategoryNames, and the dialog then ends with wxID_OK once RunImport
    // returns.
    RunImport(this, mFileName, mDatabase, true, delimited, GetDelimiter(), &mCategoryNames);
    FinishDialog(*this, wxID_OK);
}

void ImportDialog::OnCancel(wxCommandEvent&) {
    // Ends without importing, so mCategoryNames stays as it was.
    FinishDialog(*this, wxID_CANCEL);
}

}  // namespace dorvane
