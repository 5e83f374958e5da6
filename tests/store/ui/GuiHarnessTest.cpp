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
