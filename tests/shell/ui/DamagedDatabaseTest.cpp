// The main window on a damaged database file: the card list's reads fail
// silently by design, so the window tells of the damage itself, once.
#include <wx/app.h>
#include <wx/listctrl.h>

#include "shell/ui/CardList.h"
#include "shell/ui/DorvaneFrame.h"
#include "store/ui/DamageWatch.h"
#include "support/DialogDriver.h"
#include "support/GuiTest.h"
#include "tests/shell/ui/FrameFixture.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane {
namespace {

class DamagedDatabaseTest : public test::FrameFixture {
protected:
    // The program idle for a while: the window's box comes a moment after
    // the damage is known.
    static void IdleAWhile() {
        wxTheApp->ProcessIdle();
        test::Settle(2 * DamageWatch::kSettleMilliseconds);
    }
    // Every row of the list as it paints them; reads that meet the damage
    // show the unreadable-card text.
    void ReadEveryRow() {
        wxListCtrl* rows = mFrame->GetCardList()->GetListCtrl();
        for (long row = 0; row < rows->GetItemCount(); ++row) rows->GetItemText(row, 1);
    }
};

TEST_F(DamagedDatabaseTest, TheWindowTellsOfTheDamageOnceWhenItsListMeetsIt) {
    ASSERT_NO_FATAL_FAILURE(test::MakeDamagedDatabase((mDataDir + "/FlashCards2.dvx").utf8_string(), 3000));
    wxString caption, text;
    wxTEST_DIALOG(
        {
            Open();
            ReadEveryRow();
            EXPECT_TRUE(mFrame->GetDatabase()->IsKnownDamaged());
            IdleAWhile();
        },
        test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "The database file is damaged.");

    test::NoModalDialog none;
    ReadEveryRow();
    IdleAWhile();
}

}  // namespace
}  // namespace dorvane
