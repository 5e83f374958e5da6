#pragma once
// Drives the card editor that EditCard opens: its controls found on their
// pages as a user finds them, its fields typed and its buttons pressed.
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "study/ui/EditCardDialog.h"
#include "study/ui/EditSchedulePanel.h"
#include "support/GuiTest.h"

namespace dorvane::test {

// A direct child with the id: the editor's pages and the schedule panels'
// fields share ids, so a search of the whole tree could find the wrong one.
template <class T>
T* Child(wxWindow* parent, int id) {
    if (!parent) return nullptr;
    for (wxWindow* child : parent->GetChildren()) {
        if (child->GetId() != id) continue;
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// The open editor, its controls found on their pages as a user finds them.
class Editor {
public:
    explicit Editor(EditCardDialog* dialog) : mDialog(dialog) {}

    EditCardDialog* Dialog() const { return mDialog; }
    wxNotebook* Book() const { return Child<wxNotebook>(mDialog, EditCardDialog::kNotebookId); }
    wxWindow* Page(int id) const { return Child<wxWindow>(Book(), id); }
    wxTextCtrl* Front() const { return Child<wxTextCtrl>(Page(EditCardDialog::kTextPageId), EditCardDialog::kFrontId); }
    wxTextCtrl* Back() const { return Child<wxTextCtrl>(Page(EditCardDialog::kTextPageId), EditCardDialog::kBackId); }
    wxTextCtrl* Details(int id) const { return Child<wxTextCtrl>(Page(EditCardDialog::kDetailsPageId), id); }
    wxComboBox* Category() const { return Child<wxComboBox>(Page(EditCardDialog::kDetailsPageId), EditCardDialog::kCategoryId); }
    wxCheckBox* Excluded(int id) const { return Child<wxCheckBox>(Page(EditCardDialog::kDetailsPageId), id); }
    EditSchedulePanel* Schedule(int id) const { return Child<EditSchedulePanel>(Book(), id); }
    wxTextCtrl* Interval(int schedule) const { return Child<wxTextCtrl>(Schedule(schedule), EditSchedulePanel::kIntervalId); }
    wxChoice* Unit(int schedule) const { return Child<wxChoice>(Schedule(schedule), EditSchedulePanel::kUnitId); }
    wxTextCtrl* NextReview(int schedule) const {
        return Child<wxTextCtrl>(Schedule(schedule), EditSchedulePanel::kNextReviewId);
    }
    wxTextCtrl* LastReview(int schedule) const {
        return Child<wxTextCtrl>(Schedule(schedule), EditSchedulePanel::kLastReviewId);
    }
    wxSpinCtrl* Difficulty(int schedule) const {
        return Child<wxSpinCtrl>(Schedule(schedule), EditSchedulePanel::kDifficultyId);
    }
    wxChoice* LastScore(int schedule) const { return Child<wxChoice>(Schedule(schedule), EditSchedulePanel::kLastScoreId); }
    wxCheckBox* Introduced(int schedule) const {
        return Child<wxCheckBox>(Schedule(schedule), EditSchedulePanel::kIntroducedId);
    }

    std::vector<wxString> PageTitles() const {
        std::vector<wxString> titles;
        for (size_t page = 0; page < Book()->GetPageCount(); ++page) titles.push_back(Book()->GetPageText(page));
        return titles;
    }
    // The page on show, by its window's id.
    int PageOnShow() const { return Book()->GetCurrentPage() ? Book()->GetCurrentPage()->GetId() : wxID_NONE; }

    // Setting a field's value raises its text event just as typing does.
    static void Type(wxTextEntry* field, const wxString& text) {
        ASSERT_TRUE(field);
        field->SetValue(text);
    }
    static void Choose(wxChoice* choice, int row) {
        ASSERT_TRUE(choice);
        choice->SetSelection(row);
        wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
        picked.SetInt(row);
        picked.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(picked);
    }
    static void Tick(wxCheckBox* box, bool ticked) {
        ASSERT_TRUE(box);
        box->SetValue(ticked);
        wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
        clicked.SetInt(ticked);
        clicked.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(clicked);
    }
    void Press(int buttonId) const {
        auto* button = Child<wxButton>(mDialog, buttonId);
        ASSERT_TRUE(button);
        wxCommandEvent click(wxEVT_BUTTON, buttonId);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    void PressKey(int keyCode) const {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.SetEventObject(mDialog);
        mDialog->GetEventHandler()->ProcessEvent(key);
    }
    void ShowPage(size_t page) const {
        Book()->SetSelection(page);
        PumpEvents();
    }

private:
    EditCardDialog* mDialog;
};

// Shows the editor that EditCard opens and plays the user's part in it.
class DriveEditor : public wxExpectModalBase<EditCardDialog> {
public:
    explicit DriveEditor(std::function<void(Editor&)> actions) : mActions(std::move(actions)) {}

protected:
    int OnInvoked(EditCardDialog* dialog) const override {
        dialog->Show();
        PumpEvents();
        Editor editor(dialog);
        mActions(editor);
        EXPECT_FALSE(dialog->IsShown()) << "the test left the editor open";
        return dialog->GetReturnCode();
    }

private:
    std::function<void(Editor&)> mActions;
};

}  // namespace dorvane::test
