#pragma once
// A study panel alone in a frame over a real card store, with a menu of the
// shortcuts the main window has, and real input: keys and clicks through the
// X server, modal boxes through the testing hook.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "study/ui/CardViewer.h"
#include "study/ui/QuickScore.h"
#include "study/ui/RescoreMessageBox.h"
#include "study/ui/StudyPanel.h"
#include "support/DialogDriver.h"
#include "support/GuiTest.h"
#include "study/StudyTexts.h"
#include "tests/study/StudyFixture.h"

namespace dorvane::test {

// Answers the rescore question with the box's own codes (wxYES, wxNO, or
// wxID_CANCEL for its close box).
class ExpectRescore : public wxExpectModalBase<RescoreMessageBox, ExpectRescore> {
public:
    explicit ExpectRescore(int answer) : mAnswer(answer) {}

protected:
    int OnInvoked(RescoreMessageBox* box) const override {
        EXPECT_EQ(box->GetId(), StudyPanel::kRescoreBoxId);
        EXPECT_EQ(box->GetTitle(), "Rescore");
        return mAnswer;
    }

private:
    int mAnswer;
};

inline constexpr const char* kDeleteQuestion = "Do you really want to delete this card?";

class StudyPanelFixture : public StudyFixture {
protected:
    void SetUp() override {
        StudyFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "Study", wxPoint(20, 20), wxSize(800, 640));
        // The main window's shortcuts, which reach it only when the panel
        // passes on the keys it does not use.
        auto* cardMenu = new wxMenu;
        cardMenu->Append(wxID_EDIT, "&Edit\tCtrl+E");
        cardMenu->Append(wxID_DELETE, "&Delete\tDel");
        auto* bar = new wxMenuBar;
        bar->Append(cardMenu, "&Card");
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++editShortcuts; }, wxID_EDIT);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { panel->DeleteCurrentCard(); }, wxID_DELETE);

        panel = new StudyPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        PumpEvents();
    }

    void TearDown() override {
        frame->Destroy();
        PumpEvents();
        StudyFixture::TearDown();
    }

    // The main window's start-up: store, colours, style, a notification.
    void Open(const wxString& style = "list") {
        panel->SetDatabase(db.get());
        panel->SetFrontColour(wxColour(0, 0, 255));
        panel->SetBackColour(wxColour(0, 128, 0));
        panel->SetScoringStyle(style);
        db->NotifyObservers();
        panel->UpdateView();
        Settle();
    }

    template <class T>
    T* Control(int id) {
        T* control = dynamic_cast<T*>(panel->FindWindow(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    CardViewer* Viewer() { return Control<CardViewer>(StudyPanel::kViewerId); }
    wxString ViewerText() { return Viewer()->GetCardText(); }
    wxString Caption() { return Control<wxStaticText>(StudyPanel::kDescriptionId)->GetLabel(); }
    wxString Status() { return Control<wxStaticText>(StudyPanel::kStatusId)->GetLabel(); }
    wxButton* NextButton() { return Control<wxButton>(StudyPanel::kNextId); }
    wxButton* PreviousButton() { return Control<wxButton>(StudyPanel::kPreviousId); }
    wxListBox* ScoreList() { return Control<wxListBox>(StudyPanel::kScoreListId); }
    wxChoice* ScoreChoice() { return Control<wxChoice>(StudyPanel::kScoreChoiceId); }
    QuickScore* Quick() { return Control<QuickScore>(StudyPanel::kQuickScoreId); }
    // The score the list shows selected (row i is score 5 - i).
    int ShownScore() { return 5 - ScoreList()->GetSelection(); }
    bool IsShown(int id) { return panel->FindWindow(id)->IsShown(); }

    // Real input through the X server. The pointer rests on the viewer, so
    // that the frame has the keyboard.
    void Point(const wxPoint& screen) {
        sim.MouseMove(screen);
        Settle();
    }
    void Press(int key, int modifiers = wxMOD_NONE) {
        Point(Viewer()->GetScreenRect().GetPosition() + wxPoint(20, 20));
        sim.Char(key, modifiers);
        Settle();
    }
    // A button held for as long as the toolkit takes to see it pressed, as
    // a hand holds it.
    void PressButton() {
        sim.MouseDown();
        PumpEvents();
        sim.MouseUp();
        PumpEvents();
    }
    void Click(wxWindow* window) {
        Point(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        PressButton();
        Settle();
    }
    void ClickRow(wxListBox* list, int row) {
        Point(RowPoint(list, row));
        PressButton();
        Settle();
    }
    void DoubleClickRow(wxListBox* list, int row) {
        Point(RowPoint(list, row));
        PressButton();
        PressButton();
        Settle();
    }
    // A wheel event as the toolkit makes one for the window under the
    // pointer; the rotation is in units of the wheel's delta of 120.
    void Wheel(int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(panel);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        panel->GetEventHandler()->ProcessEvent(event);
        Settle();
    }

    wxFrame* frame = nullptr;
    StudyPanel* panel = nullptr;
    wxUIActionSimulator sim;
    int editShortcuts = 0;
};

}  // namespace dorvane::test
