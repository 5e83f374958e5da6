// The rescore question as the user answers it: its buttons end it with
// wxYES or wxNO, Escape and the close box with the cancel code.
#include <functional>

#include <wx/button.h>
#include <wx/stattext.h>

#include "study/ui/RescoreMessageBox.h"
#include "support/DialogDriver.h"

namespace dorvane {
namespace {

// Shows the box modally and lets act answer it.
int AnswerRescore(const std::function<void(RescoreMessageBox&)>& act) {
    RescoreMessageBox box(nullptr, 10052, "Rescore");
    return test::ShowModalAndDo(box, [&] { act(box); });
}

TEST(RescoreMessageBoxTest, ButtonsEscapeAndCloseEndIt) {
    const test::DialogEnding cases[] = {
        {"Rescore", [](wxDialog& box) { test::ClickButton(box.FindWindow(RescoreMessageBox::kRescoreId)); },
         wxYES},
        {"Original Score",
         [](wxDialog& box) { test::ClickButton(box.FindWindow(RescoreMessageBox::kOriginalScoreId)); }, wxNO},
        {"Escape",
         [](wxDialog& box) { test::PressKey(box.FindWindow(RescoreMessageBox::kRescoreId), WXK_ESCAPE); },
         wxID_CANCEL},
        {"close box", [](wxDialog& box) { box.Close(); }, wxID_CANCEL},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswerRescore(c.end), c.result) << c.label;
}

TEST(RescoreMessageBoxTest, ShowsBothTextsAndButtonsWholly) {
    RescoreMessageBox box(nullptr, 10052, "Rescore");
    test::ExpectControlsLaidOut(&box, "rescore question");
    EXPECT_EQ(box.GetTitle(), "Rescore");
    EXPECT_EQ(box.GetName(), "dialog");
    int texts = 0;
    for (wxWindow* child : box.GetChildren()) {
        EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << child->GetLabel().utf8_string() << " is cut off";
        if (dynamic_cast<wxStaticText*>(child)) ++texts;
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(box.FindWindow(RescoreMessageBox::kRescoreId)->GetLabel(), "Rescore");
    EXPECT_EQ(box.FindWindow(RescoreMessageBox::kOriginalScoreId)->GetLabel(), "Original Score");
}

}  // namespace
}  // namespace dorvane
