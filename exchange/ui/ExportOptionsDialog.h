#pragma once
// The choices of an export (encoding, format, delimiter, whether the review
// schedules go with the cards) with a live preview of the first 16 cards as
// the file will hold them. The dialog exports nothing itself.
#include <wx/dialog.h>

#include "exchange/TextConv.h"
#include "exchange/ui/DelimiterRow.h"

class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxTextCtrl;

namespace dorvane {

class CardDatabase;

class ExportOptionsDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ExportOptionsDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10033;
    static constexpr int kEncodingChoiceId = 10080;
    static constexpr int kFormatChoiceId = 10081;
    static constexpr int kIncludeSchedulingId = 10082;
    static constexpr int kOtherDelimiterId = 10083;
    static constexpr int kIncludeSchedulingHelpId = 10084;
    static constexpr int kDelimiterHelpId = 10085;
    static constexpr int kFormatHelpId = 10086;
    static constexpr int kDelimiterLabelId = 10087;
    static constexpr int kEncodingHelpId = 10088;
    static constexpr int kDelimiterChoiceId = 10001;
    static constexpr int kPreviewTextId = 10035;
    static constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    ExportOptionsDialog();
    // The caption defaults to "Export Options", translated.
    ExportOptionsDialog(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                        long style = kStyle);

    bool Create(wxWindow* parent, wxWindowID id = kId, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = kStyle);

    // The store the preview reads (not owned); fills the preview.
    void SetPreviewDatabase(CardDatabase* database);

    bool IsDelimited() const;
    TextEncoding GetEncoding() const;
    // "other": the typed character, U+0000 when nothing is typed (only the
    // row format, which has no delimiter, can end the dialog so).
    wxChar GetDelimiter() const;
    // Whether "Include Scheduling Data" is ticked.
    bool IncludesScheduling() const;

    void UpdateDelimiterControls();
    void UpdatePreview();

    void OnEncodingHelp(wxCommandEvent& event);
    void OnFormatChanged(wxCommandEvent& event);
    void OnFormatHelp(wxCommandEvent& event);
    void OnDelimiterChanged(wxCommandEvent& event);
    void OnOptionChanged(wxCommandEvent& event);
    void OnDelimiterHelp(wxCommandEvent& event);
    void OnIncludeSchedulingHelp(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();

    CardDatabase* mDatabase = nullptr;
    wxFlexGridSizer* mGridSizer = nullptr;
    wxChoice* mEncodingChoice = nullptr;
    wxChoice* mFormatChoice = nullptr;
    DelimiterRow mDelimiter;
    wxCheckBox* mIncludeSchedulingCheck = nullptr;
    wxTextCtrl* mPreviewText = nullptr;
};

}  // namespace dorvane
