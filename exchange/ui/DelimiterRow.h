#pragma once
// The delimiter row that the import dialog and the export options share: a
// "Delimiter" label, the delimiter choice with the text for an "other"
// delimiter beside it, and a "?" button, one row of a three-column grid.
#include <wx/string.h>

#include "exchange/ExchangeChoices.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxFlexGridSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace dorvane {

struct DelimiterRowIds {
    int label;
    int choice;
    int otherText;
    int help;
};

class DelimiterRow {
public:
    // Adds the row's three cells to grid, "tab" chosen, the text empty.
    void Create(wxWindow* parent, wxFlexGridSizer* grid, const DelimiterRowIds& ids);

    // The row (label, choice, help) is shown only for the delimited format,
    // the other-delimiter text only when "other" is chosen as well. The
    // caller lays out afterwards.
    void Show(bool delimited);

    bool IsOtherChosen() const;
    // The delimiter the row stands for (see DelimiterForChoice).
    wxChar GetDelimiter() const;

    // Checks the typed text as a delimiter: what is wrong with it and its
    // message (empty when nothing is). A line break is cleared from the text.
    OtherDelimiterFault CheckOther(wxString& message);
    // Gives the typed text the focus with all of it selected.
    void FocusOther();
    // After the user chose in the delimiter choice: with "other" chosen,
    // the typed text takes the keyboard, so that the character typed next
    // lands there. The caller has shown the text first.
    void FocusOtherWhenChosen();

    wxChoice* GetChoice() const { return mChoice; }
    wxTextCtrl* GetOtherText() const { return mOtherText; }

private:
    wxFlexGridSizer* mGrid = nullptr;
    wxStaticText* mLabel = nullptr;
    wxBoxSizer* mRow = nullptr;
    wxChoice* mChoice = nullptr;
    wxTextCtrl* mOtherText = nullptr;
    wxButton* mHelp = nullptr;
};

// The help box behind the delimiter row's "?" button.
void ShowDelimiterHelp();

}  // namespace dorvane
