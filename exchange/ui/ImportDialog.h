#pragma once
// The import of a card file: its format and delimiter, a preview of its
// first card (or of the error that stops it), and on OK the import itself
// with its progress, questions and result.
#include <set>

#include <wx/dialog.h>

#include "exchange/ui/DelimiterRow.h"

class wxChoice;
class wxFlexGridSizer;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace dorvane {

class CardDatabase;
struct ImportPreview;

class ImportDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ImportDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10089;
    static constexpr int kFormatChoiceId = 10004;
    static constexpr int kFormatHelpId = 10005;
    static constexpr int kDelimiterLabelId = 10006;
    static constexpr int kDelimiterChoiceId = 10001;
    static constexpr int kOtherDelimiterId = 10007;
    static constexpr int kDelimiterHelpId = 10008;
    static constexpr int kPreviewLabelId = 10090;
    static constexpr int kErrorTextId = 10011;
    static constexpr int kPreviewListId = 10036;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

    ImportDialog();
    // The caption defaults to "Import", translated.
    ImportDialog(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = kStyle);

    // Each refreshes the preview once both are set. The database is not owned.
    void SetFileName(const wxString& fileName);
    void SetDatabase(CardDatabase* database);
    // Chooses the delimited format with the first of tab, comma, space and
    // semi-colon that reads a first card; else leaves the format as it is.
    void AutoDetectDelimiter();

    // The delimiter the choice stands for ("other": the typed character, or
    // U+0000 when nothing is typed).
    wxChar GetDelimiter() const;
    // The categories of the imported cards, once OK has run the import.
    const std::set<wxString>& GetCategoryNames() const { return mCategoryNames; }

    void OnFormatChanged(wxCommandEvent& event);
    void OnFormatHelp(wxCommandEvent& event);
    void OnDelimiterChanged(wxCommandEvent& event);
    void OnDelimiterHelp(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();
    void RestoreColumnWidths();
    bool IsDelimited() const;
    void UpdateDelimiterControls();
    void UpdatePreview();
    void ShowPreview(const ImportPreview& preview);
    void ShowError(const wxString& error);
    // Shows the list or the error text; lays out when that changed.
    void ShowPreviewPart(bool error, const wxString& label);

    wxBoxSizer* mTopSizer = nullptr;
    wxFlexGridSizer* mOptionGrid = nullptr;
    wxChoice* mFormatChoice = nullptr;
    DelimiterRow mDelimiter;
    wxStaticText* mPreviewLabel = nullptr;
    wxTextCtrl* mErrorText = nullptr;
    wxListCtrl* mPreviewList = nullptr;
    CardDatabase* mDatabase = nullptr;
    wxString mFileName;
    std::set<wxString> mCategoryNames;
};

}  // namespace dorvane
