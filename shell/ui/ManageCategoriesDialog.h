#pragma once
// Every category with its number of cards and of cards ready in each
// direction; add, delete, rename (or merge into another category of the new
// name) and make current. Each change is written at once and announced to
// the database's observers, so the main window follows while it is open.
#include <vector>

#include <wx/dialog.h>
#include <wx/intl.h>

#include "store/FlashCard.h"

class wxListCtrl;
class wxListEvent;

namespace dorvane {

class CardDatabase;

class ManageCategoriesDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ManageCategoriesDialog);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kId = 10040;
    static constexpr int kListId = 10092;
    static constexpr int kAddId = 10042;
    static constexpr int kDeleteId = 10043;
    static constexpr int kRenameId = 10000;
    static constexpr int kSetCurrentId = 10001;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;
    static constexpr const char* kGeometryKey = "ManageCategoriesDialogFramePosition";
    static constexpr const char* kColumnsKey = "ManageCategoriesDialogListColumns";

    ManageCategoriesDialog();
    ManageCategoriesDialog(CardDatabase* database, wxWindow* parent, wxWindowID id = kId,
                           const wxString& caption = _("Manage Categories"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300), long style = kStyle);

    // False when the first fill of the list fails; the dialog is then made
    // all the same, without its stored geometry and column widths.
    bool Create(CardDatabase* database, wxWindow* parent, wxWindowID id = kId,
                const wxString& caption = _("Manage Categories"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = kStyle);

    // Refills the list and selects the row of that name (none for an empty
    // name); -1 when a read fails, the rows read so far staying.
    int RefreshCategoryList(const wxString& nameToSelect);

    wxListCtrl* GetList() const { return mList; }

    void AddCategoryPrompt(wxCommandEvent& event);
    void DeleteSelectedCategory(wxCommandEvent& event);
    void RenameSelectedCategory(wxCommandEvent& event);
    void SetSelectedCategoryCurrent(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    // A column's width dragged: the current row's text is fitted to it.
    void OnColumnDragged(wxListEvent& event);
    // Close box, Escape and the unseen Cancel button: stores the geometry and
    // column widths, then ends the dialog.
    void OnClose(wxCloseEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void CreateControls();
    // The first selected row, or -1.
    long SelectedRow() const;
    void DeleteRow(long row);
    void MakeRowCurrent(long row);
    // Right after a command's change failed: a box with the text (format
    // with the category's name in it) and the cause when the store refused it for a damaged file or because another
    // program holds the database. Other failures stay silent. True for
    // another program: nothing changed, and the views keep what they show,
    // as reading it again would fail as well.
    bool TellIfDamagedOrInUse(const wxString& format, const wxString& name);
    // Shows the current row's name cut where its column is too narrow for
    // it, so that its mark stays in sight.
    void FitCurrentRowText();
    void Finish();

    CardDatabase* mDatabase = nullptr;
    wxListCtrl* mList = nullptr;
    // One entry per list row: a row's category is found here, never through
    // the row's text.
    std::vector<CategoryRecord> mRows;
    // The current category's name as the list was last filled.
    wxString mCurrentName;
    // Until the columns have their first widths, which are sized to the
    // names whole, the names are not cut.
    bool mColumnsSized = false;
};

}  // namespace dorvane
