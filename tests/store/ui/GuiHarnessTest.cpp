#include <gtest/gtest-spi.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "support/GuiTest.h"

// The harness itself: a real display, and modal dialogs answered by the hook.
TEST(GuiHarness, DisplayAndModalHook) {
    EXPECT_EQ(wxGetDisplaySize(), wxSize(1024, 768));
    int answer = 0;
    wxTEST_DIALOG(answer = wxMessageBox("Question?", "Caption", wxYES_NO),
                  wxExpectModal<wxMessageDialog>(wxYES).Describe("the question"));
    EXPECT_EQ(answer, wxYES);
}

// A dialog that nothing in a test answers fails that test and is ended,
// instead of waiting for a user: a message box that GTK runs in a loop of
// its own, and a dialog in the toolkit's loop.
TEST(GuiHarness, ADialogThatNothingAnswersFailsTheTestAndEnds) {
    dorvane::test::ModalTimeout quick(1);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = wxMessageBox("Nobody answers this.", "Unanswered", wxOK),
                            "was still open after 1 s");
    EXPECT_EQ(answer, wxCANCEL);
    wxDialog plain(nullptr, wxID_ANY, "Plain");
    EXPECT_NONFATAL_FAILURE(answer = plain.ShowModal(), "wxDialog \"Plain\" was still open after 1 s");
    EXPECT_EQ(answer, wxID_CANCEL);
}
