// The about, disclaimer, options and move-database dialogs.
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/ui/AboutDialog.h"
#include "shell/ui/EulaDialog.h"
#include "shell/ui/MoveDatabaseDialog.h"
#include "shell/ui/Options.h"
#include "support/DialogDriver.h"
#include "support/TempHome.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Each test builds its dialogs on the frame held in this fixture, so every dialog has a parent for
// as long as the test runs.
class SmallDialogsUi : public testing::Test {
protected:
    ParentFrame parent;
};

}  // namespace

TEST_F(SmallDialogsUi, AboutShowsTheVersionAndEndsWithOkOrEscape) {
    // Each case pairs a label, an action run while the dialog is modal, and the code ShowModal
    // must return; Escape is expected to give wxCANCEL, while clicking OK and pressing Enter give
    // wxID_OK.
    const DialogEnding cases[] = {
        {"OK", [](wxDialog& d) { ClickButton(d.FindWindow(wxID_OK)); }, wxID_OK},
        {"Escape", [](wxDialog& d) { PressKey(d.FindWindow(wxID_OK), WXK_ESCAPE); }, wxCANCEL},
        // OK has the keyboard and is the default button.
        {"Enter", [](wxDialog& d) { EXPECT_TRUE(EnterEnds(&d)); }, wxID_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh dialog is built for every case, so one ending cannot leave state behind for the
        // next.
        AboutDialog dialog(parent.get());
        EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("AboutDialog"));
        EXPECT_EQ(dialog.GetId(), 10056);
        EXPECT_EQ(dialog.GetTitle(), "About Dorvane");
        EXPECT_EQ(dialog.GetFont().GetPointSize(), 12);
        auto* version = dynamic_cast<wxStaticText*>(dialog.FindWindow(AboutDialog::kVersionId));
        ASSERT_TRUE(version);
        EXPECT_EQ(version->GetLabel(), "Dorvane 2.0 beta 3 (20051011)");
        // Every text has something to say, the notice and the warning too.
        int texts = 0;
        // Only direct children that are wxStaticText are counted, and exactly three are expected,
        // each with a non-empty label.
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                ++texts;
                EXPECT_FALSE(text->GetLabel().empty());
            }
        EXPECT_EQ(texts, 3);
        // The cancel button is there for Escape only.
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetSize(), wxSize(0, 0));
        // ShowModalAndDo runs the case's action once the dialog is modal and returns what
        // ShowModal returned, which must match the case's expected code.
        EXPECT_EQ(ShowModalAndDo(dialog, [&] { c.end(dialog); }), c.result);
    }
}

TEST_F(SmallDialogsUi, DisclaimerShowsItsTextThatGrowsWithTheDialog) {
    const wxString text = EulaDialog::DisclaimerText();
    EXPECT_EQ(text.length(), 609u);
    EXPECT_TRUE(text.StartsWith("DISCLAIMER\n\nBy your use of this software, you recognize and agree that this "
                                "software is provided \"as-is\" without warranty of any kind. "));

    // The dialog lives on the heap so it can be shown modally twice in a row and then ended with
    // Destroy.
    auto* dialog = new EulaDialog(parent.get());
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("EulaDialog"));
    EXPECT_EQ(dialog->GetId(), 10027);
    EXPECT_EQ(dialog->GetTitle(), "End User License Agreement");
    auto* control = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(EulaDialog::kTextId));
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->IsMultiLine());
    EXPECT_FALSE(control->IsEditable());
    EXPECT_EQ(control->GetValue(), text);
    // The text control must grow by exactly the dialog's growth, 100 by 80 pixels, so all of the
    // extra space goes to it in both directions; Settle lets the new layout happen before the size
    // is read again.
    wxSize before, after;
    // Closing ends the modal loop, and the test expects wxID_CANCEL, the code the close box gives.
    const int result = ShowModalAndDo(*dialog, [&] {
        before = control->GetSize();
        dialog->SetSize(dialog->GetSize() + wxSize(100, 80));
        Settle();
        after = control->GetSize();
        dialog->Close();
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(after, before + wxSize(100, 80));
    // Escape in the text ends it as the close box does; other keys stay.
    EXPECT_EQ(ShowModalAndDo(*dialog, [&] {
                  PressKey(control, WXK_DOWN);
                  EXPECT_TRUE(dialog->IsModal());
                  PressKey(control, WXK_ESCAPE);
              }),
              wxID_CANCEL);
    dialog->Destroy();
}

TEST_F(SmallDialogsUi, OptionsIsEmptyAndEndsThroughItsEventTable) {
    // The dialog is built in two steps, default construction then Create, and each pass sends a
    // bare button event with one id straight to its event handler; ShowModal must return that same
    // id.
    for (const int id : {wxID_OK, wxID_CANCEL}) {
        Options dialog;
        EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("Options"));
        ASSERT_TRUE(dialog.Create(parent.get(), wxID_ANY, "Options"));
        EXPECT_TRUE(dialog.GetChildren().empty());
        const int result = ShowModalAndDo(dialog, [&] {
            wxCommandEvent click(wxEVT_BUTTON, id);
            dialog.GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(result, id);
    }
}

TEST_F(SmallDialogsUi, MoveDatabaseSwitchesThePathAndBrowsesForAFolder) {
    MoveDatabaseDialog dialog(parent.get());
    EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("MoveDatabaseDialog"));
    auto* defaultFolder = dynamic_cast<wxRadioButton*>(dialog.FindWindow(MoveDatabaseDialog::kDefaultFolderId));
    auto* otherFolder = dynamic_cast<wxRadioButton*>(dialog.FindWindow(MoveDatabaseDialog::kOtherFolderId));
    auto* path = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(MoveDatabaseDialog::kPathId));
    wxWindow* browse = dialog.FindWindow(MoveDatabaseDialog::kBrowseId);
    ASSERT_TRUE(defaultFolder && otherFolder && path && browse);
    // Before anything is clicked the default folder is chosen, the path field and the browse
    // button are disabled and no directory is reported.
    EXPECT_TRUE(defaultFolder->GetValue());
    EXPECT_FALSE(path->IsEnabled());
    EXPECT_FALSE(browse->IsEnabled());
    EXPECT_EQ(dialog.GetDirectory(), "");

    const wxString first = wxString::FromUTF8(MakeTempDir("first"));
    const wxString second = wxString::FromUTF8(MakeTempDir("second"));
    // Order matters: the other-folder choice is clicked before typing, since the path field is
    // disabled until then. Cancel in the folder chooser leaves the typed path, OK with no choice
    // returns the folder it opened in, and OK with the second folder replaces the text.
    const int result = ShowModalAndDo(dialog, [&] {
        ClickButton(otherFolder);
        EXPECT_TRUE(path->IsEnabled());
        EXPECT_TRUE(browse->IsEnabled());
        TypeInto(path, first);
        wxTEST_DIALOG(ClickButton(browse), ExpectDirectory(wxID_CANCEL));
        EXPECT_EQ(path->GetValue(), first);
        // The chooser starts in the typed folder: accepted as it opens, it gives that folder.
        wxTEST_DIALOG(ClickButton(browse), ExpectDirectory(wxID_OK));
        EXPECT_EQ(path->GetValue(), first);
        wxTEST_DIALOG(ClickButton(browse), ExpectDirectory(wxID_OK, second));
        EXPECT_EQ(path->GetValue(), second);
        // Going back to the default folder disables the path again and makes GetDirectory empty,
        // although the field still holds the second folder, which counts again once the other
        // choice is picked.
        ClickButton(defaultFolder);
        EXPECT_FALSE(path->IsEnabled());
        EXPECT_EQ(dialog.GetDirectory(), "");
        ClickButton(otherFolder);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxOK);
    EXPECT_EQ(dialog.GetDirectory(), second);
    // The same dialog is shown a second time, and Cancel must end it with wxCANCEL.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { ClickButton(dialog.FindWindow(wxID_CANCEL)); }), wxCANCEL);
}

TEST_F(SmallDialogsUi, MoveDatabaseTakesEnterForOkAndEscapeForCancel) {
    // Enter must end the dialog with wxOK both from the path field, once choosing the other folder
    // has enabled it, and from a radio choice; Escape in the path field gives wxCANCEL.
    const DialogEnding cases[] = {
        {"Enter in the path",
         [](wxDialog& d) {
             ClickButton(d.FindWindow(MoveDatabaseDialog::kOtherFolderId));
             EXPECT_TRUE(EnterEnds(&d, d.FindWindow(MoveDatabaseDialog::kPathId)));
         },
         wxOK},
        {"Enter on a choice",
         [](wxDialog& d) {
             EXPECT_TRUE(EnterEnds(&d, d.FindWindow(MoveDatabaseDialog::kDefaultFolderId)));
         },
         wxOK},
        {"Escape", [](wxDialog& d) { PressKey(d.FindWindow(MoveDatabaseDialog::kPathId), WXK_ESCAPE); },
         wxCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MoveDatabaseDialog dialog(parent.get());
        EXPECT_EQ(ShowModalAndDo(dialog, [&] { c.end(dialog); }), c.result);
    }
}
