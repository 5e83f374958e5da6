// The rescore question as the user answers it: its buttons end it with
// wxYES or wxNO, Escape and the close box with the cancel code.
#include <functional>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "study/ui/RescoreMessageBox.h"
#include "support/GuiTest.h"

namespace dorvane {
namespace {

// Shows the box modally and, once it is up, lets act answer it. A box still
// up two seconds later is ended with -1, so that no test hangs.
int AnswerRescore(const std::function<void(RescoreMessageBox&)>& act) {
    RescoreMessageBox box(nullptr, 10052, "Rescore");
    wxEvtHandler owner;
    wxTimer timer(&owner);
    int ticks = 0;
    owner.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!box.IsModal()) return;
        if (++ticks == 1) act(box);
        else if (ticks > 100) box.EndModal(-1);
    });
    timer.Start(20);
    const int answer = box.ShowModal();
    timer.Stop();
    return answer;
}

void ClickButton(RescoreMessageBox& box, int id) {
    wxWindow* button = box.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    test::PumpEvents();
    sim.MouseDown();
    test::PumpEvents();
    sim.MouseUp();
}

TEST(RescoreMessageBoxTest, ButtonsEscapeAndCloseEndIt) {
    EXPECT_EQ(AnswerRescore([](RescoreMessageBox& box) { ClickButton(box, RescoreMessageBox::kRescoreId); }), wxYES);
    EXPECT_EQ(AnswerRescore([](RescoreMessageBox& box) { ClickButton(box, RescoreMessageBox::kOriginalScoreId); }),
              wxNO);
    EXPECT_EQ(AnswerRescore([](RescoreMessageBox& box) {
                  wxUIActionSimulator sim;
                  sim.MouseMove(box.GetScreenRect().GetPosition() + wxPoint(20, 20));
                  test::PumpEvents();
                  sim.Char(WXK_ESCAPE);
              }),
              wxID_CANCEL);
    EXPECT_EQ(AnswerRescore([](RescoreMessageBox& box) { box.Close(); }), wxID_CANCEL);
}

TEST(RescoreMessageBoxTest, ShowsBothTextsAndButtonsWholly) {
    RescoreMessageBox box(nullptr, 10052, "Rescore");
    box.Show();
    test::PumpEvents();
    EXPECT_EQ(box.GetTitle(), "Rescore");
    EXPECT_EQ(box.GetName(), "dialog");
    const wxRect client(wxPoint(0, 0), box.GetClientSize());
    int texts = 0;
    for (wxWindow* child : box.GetChildren()) {
        // Every control lies within the box, at its best size or larger.
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel().utf8_string();
        EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << child->GetLabel().utf8_string();
        if (dynamic_cast<wxStaticText*>(child)) ++texts;
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(box.FindWindow(RescoreMessageBox::kRescoreId)->GetLabel(), "Rescore");
    EXPECT_EQ(box.FindWindow(RescoreMessageBox::kOriginalScoreId)->GetLabel(), "Original Score");
    EXPECT_LE(box.GetSize().x, 1024);
    EXPECT_LE(box.GetSize().y, 768);
    box.Hide();
}

}  // namespace
}  // namespace dorvane
