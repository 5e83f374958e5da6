/*
 * Tests ManageCategoriesDialog on a ShellStoreTest database. It covers the list of categories with
 * their card counts and the " (current)" mark, the Add, Delete, Rename and Set as Current commands
 * with their boxes, and the stored window geometry and column widths. Each case builds the dialog
 * on the fixture's database and runs it modally through Run or ShowModalAndDo, acting on it with
 * simulated clicks and keys, while wxTEST_DIALOG answers every box it opens. observer.count must
 * rise by one for each command that changes the categories or the current one, and must stay put
 * for the others. Pixel captures and a simulated header drag check that the dialog shortens a long
 * current name before its mark.
 */
#include <cstdlib>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "shell/CategoryManagement.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "store/WindowPlacement.h"
#include "support/DialogDriver.h"
#include "support/GuiTest.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/ui/CardListDriver.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

using Rows = std::vector<std::vector<wxString>>;

class CategoriesUi : public ShellStoreTest {
protected:
    // Removes any geometry and column widths left by earlier tests, so the dialog opens at its
    // default place unless a case stores its own; the flush writes the removal before any dialog
    // reads the settings.
    void SetUp() override {
        ShellStoreTest::SetUp();
        auto config = OpenConfig();
        config->DeleteEntry(ManageCategoriesDialog::kGeometryKey);
        config->DeleteEntry(ManageCategoriesDialog::kColumnsKey);
        config->Flush();
    }

    // Every cell's text, row by row and column by column, for comparing against a whole expected
    // table.
    static Rows Shown(wxListCtrl* list) {
        Rows rows;
        for (long row = 0; row < list->GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < list->GetColumnCount(); ++column)
                rows.back().push_back(list->GetItemText(row, column));
        }
        return rows;
    }
    // Comma-separated widths such as "150,60,70,80", the same form as the stored kColumnsKey
    // value.
    static wxString Widths(wxListCtrl* list) {
        wxString text;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            text << (column ? "," : "") << list->GetColumnWidth(column);
        return text;
    }
    // Null when the id names no window or names one that is not a button.
    static wxButton* Button(wxDialog& dialog, int id) { return dynamic_cast<wxButton*>(dialog.FindWindow(id)); }

    // Opens the dialog as the main window does and runs act inside it; act
    // must close it.
    int Run(const std::function<void(ManageCategoriesDialog&)>& act) {
        ManageCategoriesDialog dialog(&db, parent.get());
        return ShowModalAndDo(dialog, [&] { act(dialog); });
    }

    // Starts at zero in each test; the cases compare it after each command.
    CountingObserver observer{db};
    ParentFrame parent;
};

// The columns of pixels, leftmost and rightmost, where a text's ink lies
// in a band of a picture: those with a pixel clearly off the background.
struct Ink {
    int left = -1;
    int right = -1;
};

// Walks the band column by column from the left, stopping each column at its first pixel whose
// summed red, green and blue distance from the background reaches 96. On white, a pixel of
// (160,160,160) is 3*95 = 285 off and counts as ink, while one of (240,240,240) is only 45 off and
// does not. The band's GetRight() column is skipped but its GetBottom() row is read, and left
// stays -1 when nothing is inked.
Ink InkIn(const wxImage& picture, const wxRect& band, const wxColour& background) {
    Ink ink;
    for (int x = band.x; x < band.GetRight(); ++x) {
        for (int y = band.y; y <= band.GetBottom(); ++y) {
            const int off = std::abs(picture.GetRed(x, y) - background.Red()) +
                            std::abs(picture.GetGreen(x, y) - background.Green()) +
                            std::abs(picture.GetBlue(x, y) - background.Blue());
            if (off < 96) continue;
            if (ink.left < 0) ink.left = x;
            ink.right = x;
            // One inked pixel decides the column, so the rest of it is not read.
            break;
        }
    }
    return ink;
}

// What the list paints of a row's first cell, and the same text painted
// whole in the list's font and colours: their ink is as wide when the list
// shows the text whole, narrower when the list has cut it to fit its column.
struct CellInk {
    Ink painted;
    Ink whole;
};

CellInk InkOfFirstCell(wxListCtrl* list, long row) {
    const wxString text = list->GetItemText(row, 0);
    const wxSize extent = list->GetTextExtent(text);
    // The list as it stands on screen, including any cutting or ellipsis the list itself applied.
    const wxImage shot = CaptureWindow(list).ConvertToImage();
    wxRect rect;
    list->GetItemRect(row, rect);
    // The text's own height, centred in the row as the list centres it,
    // clear of the lines that mark a focused row.
    const wxRect cell(rect.x, rect.y + rect.height / 2 - (extent.y + 1) / 2, list->GetColumnWidth(0), extent.y);
    // Where no text reaches: the column's last pixels.
    const wxColour background(shot.GetRed(cell.GetRight() - 1, cell.y), shot.GetGreen(cell.GetRight() - 1, cell.y),
                              shot.GetBlue(cell.GetRight() - 1, cell.y));
    CellInk ink;
    ink.painted = InkIn(shot, cell, background);
    // The text is painted at x=10 in a bitmap 20 pixels wider than its extent, so neither end of
    // the ink touches the edge; only the distance from left to right is compared, so the offset
    // does not matter.
    wxBitmap bitmap(extent.x + 20, extent.y);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        // Same font and foreground as the list, so the two ink widths agree when the list paints
        // the text uncut.
        dc.SetFont(list->GetFont());
        dc.SetTextForeground(list->GetForegroundColour());
        dc.DrawText(text, 10, 0);
    }
    ink.whole = InkIn(bitmap.ConvertToImage(), wxRect(0, 0, extent.x + 20, extent.y), background);
    return ink;
}

// Drags the right edge of the list's first column by dx pixels, as a hand
// does in the header, and waits until the column has its new width and the
// row's text has changed with it.
void DragFirstColumnEdge(wxListCtrl* list, int dx, long row) {
    const int width = list->GetColumnWidth(0);
    const wxString text = list->GetItemText(row, 0);
    const wxPoint edge = HeaderPoint(list, 0) + wxPoint(width - width / 2, 0);
    // Real mouse events, so that the header's own resize handling runs, with a Settle after each
    // one.
    wxUIActionSimulator hand;
    hand.MouseMove(edge);
    Settle();
    hand.MouseDown();
    Settle();
    // The move is split into four steps of dx/4, e.g. 20 pixels each for dx=80, so the header sees
    // a drag rather than one jump.
    for (int step = 1; step <= 4; ++step) {
        hand.MouseMove(edge + wxPoint(dx * step / 4, 0));
        Settle();
    }
    hand.MouseUp();
    // A text that never changes is reported by the looks that follow.
    WaitUntil([&] { return list->GetColumnWidth(0) != width && list->GetItemText(row, 0) != text; }, 3000);
}

}  // namespace

TEST_F(CategoriesUi, ListsEveryCategoryWithItsCountsAndEscapeStoresTheGeometry) {
    const std::int32_t alpha = AddCategory("Alpha");
    const std::int32_t beta = AddCategory("Beta");
    AddCategory("Gamma");
    // Alpha's three cards give a total of 3, forward ready 2 (the two Due::Now forward) and
    // reverse ready 1 (the one Due::Now reverse), as its expected row shows.
    AddCards(alpha, 2, Due::Now, Due::New);
    AddCards(alpha, 1, Due::Later, Due::Now);
    AddCards(beta, 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Beta"));

    ManageCategoriesDialog dialog(&db, parent.get());
    EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("ManageCategoriesDialog"));
    EXPECT_EQ(dialog.GetId(), 10040);
    EXPECT_EQ(dialog.GetTitle(), "Manage Categories");
    EXPECT_EQ(dialog.GetFont().GetPointSize(), 12);
    wxListCtrl* list = dialog.GetList();
    EXPECT_EQ(list->GetId(), 10092);
    std::vector<wxString> headers;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        headers.push_back(item.GetText());
    }
    EXPECT_EQ(headers, (std::vector<wxString>{"Category", "Flash Cards", "Forward Ready", "Reverse Ready"}));
    // The current category's name carries " (current)" in the first column, and no row starts
    // selected.
    EXPECT_EQ(Shown(list), (Rows{{"Alpha", "3", "2", "1"}, {"Beta (current)", "1", "0", "0"}, {"Gamma", "0", "0", "0"}}));
    EXPECT_EQ(SelectedRow(list), -1);
    const struct {
        int id;
        const char* label;
        const char* help;
    } buttons[] = {
        {10042, "&Add", "Add a new category"},
        {10043, "&Delete", "Deletes the selected category"},
        {10000, "&Rename", "Renames the selected category."},
        {10001, "&Set as Current", "Sets the selected category as the current category."},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.label);
        wxButton* button = Button(dialog, b.id);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetLabel(), b.label);
        EXPECT_EQ(button->GetToolTipText(), b.help);
    }
    // The columns fit beside the names: nothing hides to the right.
    int columns = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) columns += list->GetColumnWidth(column);
    EXPECT_LE(columns, list->GetClientSize().x);

    WindowPlacement seen;
    wxString widths;
    // Position, size and widths are read while the dialog is shown, since these are what Escape
    // must store.
    const int result = ShowModalAndDo(dialog, [&] {
        dialog.GetPosition(&seen.x, &seen.y);
        dialog.GetSize(&seen.width, &seen.height);
        widths = Widths(list);
        PressKey(list, WXK_ESCAPE);
    });
    // Escape in the list ends this dialog with wxOK and writes the geometry in
    // FormatWindowPlacement's form and the widths in the form Widths produces.
    EXPECT_EQ(result, wxOK);
    EXPECT_EQ(ReadConfigString(ManageCategoriesDialog::kGeometryKey, ""), FormatWindowPlacement(seen));
    EXPECT_EQ(ReadConfigString(ManageCategoriesDialog::kColumnsKey, ""), widths);
    // Showing and closing the dialog sends no notification.
    EXPECT_EQ(observer.count, 0);
}

// However long a name, the dialog opens no wider than it does for a name of
// a few dozen characters, and every count column is in sight beside it.
TEST_F(CategoriesUi, ALongNameLeavesTheDialogsWidthAndTheCountsInSight) {
    AddCategory("Salt & Pepper");
    // Each call builds a fresh dialog over all the categories added so far and measures it without
    // showing it.
    const auto openedWidth = [&] {
        ManageCategoriesDialog dialog(&db, parent.get());
        wxListCtrl* list = dialog.GetList();
        int columns = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column) columns += list->GetColumnWidth(column);
        EXPECT_LE(columns, list->GetClientSize().x);
        EXPECT_LT(dialog.GetSize().x, wxGetDisplaySize().x);
        return dialog.GetSize().x;
    };
    AddCategory(wxString('m', 60));
    // The width with a 60-character name is the reference; adding a 200-character name must leave
    // it unchanged.
    const int sixty = openedWidth();
    AddCategory(wxString('m', 200));
    EXPECT_EQ(openedWidth(), sixty);
}

// A current name too long for its column is cut before its mark, which the
// list then shows whole; wider and narrower, the column shows more or less
// of the name and always the mark. Other rows are the list's to cut, and a
// refused delete quotes the row's text whole.
TEST_F(CategoriesUi, ALongCurrentNameKeepsItsMarkInSight) {
    // Longer than the first column at its opening width, so the dialog must shorten it to keep the
    // mark in sight.
    const wxString name = "A rather long category name that goes on and on, well past its column";
    AddCategory("Alpha");
    AddCards(AddCategory(name), 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", name));
    std::vector<wxString> shown;
    Run([&](ManageCategoriesDialog& dialog) {
        wxListCtrl* list = dialog.GetList();
        // Another row has the keyboard, so that nothing but the text is
        // painted in the current row.
        ClickListRow(list, 0);
        // The text must end in "... (current)", and its part before the first dot must begin the
        // name. Its painted ink must also be within a pixel of the same text painted whole,
        // meaning the list cut nothing further.
        const auto look = [&](const char* when) {
            SCOPED_TRACE(when);
            const wxString text = list->GetItemText(1, 0);
            shown.push_back(text);
            EXPECT_TRUE(text.EndsWith("... (current)")) << text;
            EXPECT_TRUE(name.StartsWith(text.BeforeLast('.').BeforeFirst('.'))) << text;
            const CellInk ink = InkOfFirstCell(list, 1);
            ASSERT_GE(ink.painted.left, 0) << "nothing painted";
            EXPECT_NEAR(ink.painted.right - ink.painted.left, ink.whole.right - ink.whole.left, 1)
                << "the list cut \"" << text << "\" further";
        };
        look("as it opens");
        // Wider by 80, then narrower by 160 from there, which leaves the column 80 below its
        // opening width; each drag must make the dialog re-cut the name.
        DragFirstColumnEdge(list, 80, 1);
        look("wider");
        DragFirstColumnEdge(list, -160, 1);
        look("narrower");
        // The short row is left as it stands.
        EXPECT_EQ(list->GetItemText(0, 0), "Alpha");

        ClickListRow(list, 1);
        // The refusal quotes the row's full text, mark included, not the shortened text shown in
        // the list.
        wxTEST_DIALOG(ClickButton(Button(dialog, ManageCategoriesDialog::kDeleteId)),
                      ExpectMessage(wxID_OK, "Delete Category", "Do you really want to delete the selected category?"),
                      ExpectMessage(wxID_OK, "Cannot Delete Category",
                                    "Cannot delete category \"" + name +
                                        " (current)\" because there are flash cards in it"));
        PressKey(list, WXK_ESCAPE);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_GT(shown[1].length(), shown[0].length()) << "the wider column shows no more of the name";
    EXPECT_LT(shown[2].length(), shown[0].length()) << "the narrower column shows no less of the name";
}

TEST_F(CategoriesUi, RestoresTheStoredPlaceAndColumnsAndTheCloseBoxSavesThem) {
    AddCategories({"Alpha", "Beta"});
    // Stored geometry is x,y,width,height plus a last field, here 0; the dialog must open exactly
    // at 100,50 with size 600 by 400.
    ASSERT_TRUE(WriteConfigString(ManageCategoriesDialog::kGeometryKey, "100,50,600,400,0"));
    ASSERT_TRUE(WriteConfigString(ManageCategoriesDialog::kColumnsKey, "150,60,70,80"));
    wxPoint position;
    wxSize size;
    wxString widths;
    Run([&](ManageCategoriesDialog& dialog) {
        position = dialog.GetPosition();
        size = dialog.GetSize();
        widths = Widths(dialog.GetList());
        // The changed width must reach the store when the close box ends the dialog, and the
        // geometry goes back unchanged.
        dialog.GetList()->SetColumnWidth(0, 222);
        dialog.Close();
    });
    EXPECT_EQ(position, wxPoint(100, 50));
    EXPECT_EQ(size, wxSize(600, 400));
    EXPECT_EQ(widths, "150,60,70,80");
    EXPECT_EQ(ReadConfigString(ManageCategoriesDialog::kGeometryKey, ""), "100,50,600,400,0");
    EXPECT_EQ(ReadConfigString(ManageCategoriesDialog::kColumnsKey, ""), "222,60,70,80");
}

TEST_F(CategoriesUi, SetAsCurrentAndActivatingARowMakeItsCategoryCurrent) {
    AddCategories({"A", "B", "C"});
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "A"));
    Rows afterButton, afterActivation;
    long selectedAfterButton = -1, selectedAfterActivation = -1;
    int notifiedAfterButton = 0;
    Run([&](ManageCategoriesDialog& dialog) {
        wxListCtrl* list = dialog.GetList();
        ClickListRow(list, 1);
        ASSERT_EQ(SelectedRow(list), 1);
        ClickButton(Button(dialog, ManageCategoriesDialog::kSetCurrentId));
        afterButton = Shown(list);
        selectedAfterButton = SelectedRow(list);
        notifiedAfterButton = observer.count;
        EXPECT_EQ(StoredCurrentCategory(), "B");
        // The third argument activates the row rather than only selecting it; activation makes the
        // row current just as the button does, and the selection follows it.
        ClickListRow(list, 2, true);
        afterActivation = Shown(list);
        selectedAfterActivation = SelectedRow(list);
        PressKey(list, WXK_ESCAPE);
    });
    EXPECT_EQ(afterButton, (Rows{{"A", "0", "0", "0"}, {"B (current)", "0", "0", "0"}, {"C", "0", "0", "0"}}));
    EXPECT_EQ(selectedAfterButton, 1);
    EXPECT_EQ(notifiedAfterButton, 1);
    EXPECT_EQ(afterActivation[2][0], "C (current)");
    EXPECT_EQ(selectedAfterActivation, 2);
    EXPECT_EQ(StoredCurrentCategory(), "C");
    // One notification for each change of the current category.
    EXPECT_EQ(observer.count, 2);
}

TEST_F(CategoriesUi, CommandsWithoutASelectedRowOnlySaySo) {
    AddCategories({"A", "B"});
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "A"));
    const struct {
        int button;  // 0: the Delete key in the list
        const char* caption;
        const char* message;
    } cases[] = {
        {ManageCategoriesDialog::kDeleteId, "Select a Category", "You must select the category you wish to delete"},
        {0, "Select a Category", "You must select the category you wish to delete"},
        {ManageCategoriesDialog::kRenameId, "Select a Category", "You must select the category you wish to rename"},
        {ManageCategoriesDialog::kSetCurrentId, "Set as Current", "You must select the category you wish to switch to"},
    };
    // All four run in one dialog; none may change anything, so the names, the current category and
    // the count stay as they were.
    Run([&](ManageCategoriesDialog& dialog) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            if (c.button) {
                wxTEST_DIALOG(ClickButton(Button(dialog, c.button)), ExpectMessage(wxID_OK, c.caption, c.message));
            } else {
                wxTEST_DIALOG(PressKey(dialog.GetList(), WXK_DELETE), ExpectMessage(wxID_OK, c.caption, c.message));
            }
        }
        PressKey(dialog.GetList(), WXK_ESCAPE);
    });
    EXPECT_EQ(CategoryNames(), (std::vector<wxString>{"A", "B"}));
    EXPECT_EQ(StoredCurrentCategory(), "A");
    EXPECT_EQ(observer.count, 0);
}

TEST_F(CategoriesUi, AddTakesTheTypedNameAsItStandsAndMakesItCurrent) {
    AddCategory("Alpha");
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Alpha"));
    const wxString caption = "Add Category";
    const wxString message = "Please enter the name of the category you want to add.";
    Rows rows;
    long selected = -1;
    Run([&](ManageCategoriesDialog& dialog) {
        wxButton* add = Button(dialog, ManageCategoriesDialog::kAddId);
        // A cancelled entry and an empty name add nothing; any other text, even two spaces, is
        // added exactly as typed and made current.
        wxTEST_DIALOG(ClickButton(add), ExpectTextEntry(caption, message, "", "New", wxID_CANCEL));
        EXPECT_EQ(observer.count, 0);
        wxTEST_DIALOG(ClickButton(add), ExpectTextEntry(caption, message, "", ""));
        EXPECT_EQ(observer.count, 0);
        wxTEST_DIALOG(ClickButton(add), ExpectTextEntry(caption, message, "", "New"));
        EXPECT_EQ(observer.count, 1);
        EXPECT_EQ(StoredCurrentCategory(), "New");
        wxTEST_DIALOG(ClickButton(add), ExpectTextEntry(caption, message, "", "  "));
        EXPECT_EQ(StoredCurrentCategory(), "  ");
        // An existing name adds nothing and becomes current.
        wxTEST_DIALOG(ClickButton(add), ExpectTextEntry(caption, message, "", "Alpha"));
        rows = Shown(dialog.GetList());
        selected = SelectedRow(dialog.GetList());
        PressKey(dialog.GetList(), WXK_ESCAPE);
    });
    // Names keep the order in which they were added, and re-adding "Alpha" only makes it current;
    // the three notifications are for "New", the two spaces and "Alpha".
    EXPECT_EQ(CategoryNames(), (std::vector<wxString>{"Alpha", "New", "  "}));
    EXPECT_EQ(StoredCurrentCategory(), "Alpha");
    EXPECT_EQ(observer.count, 3);
    EXPECT_EQ(rows, (Rows{{"Alpha (current)", "0", "0", "0"}, {"New", "0", "0", "0"}, {"  ", "0", "0", "0"}}));
    // The row made current by the add is the one selected afterwards.
    EXPECT_EQ(selected, 0);
}

TEST_F(CategoriesUi, DeleteAsksFirstAndRefusesACategoryWithCards) {
    AddCategories({"A", "B", "C"});
    AddCards(IdOf("B"), 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "B"));
    const wxString question = "Do you really want to delete the selected category?";
    Rows rows;
    long selected = 0;
    Run([&](ManageCategoriesDialog& dialog) {
        wxListCtrl* list = dialog.GetList();
        wxButton* remove = Button(dialog, ManageCategoriesDialog::kDeleteId);
        ClickListRow(list, 1);
        // Confirming the delete of B, the current category that holds a card, brings the refusal;
        // declining on A removes nothing.
        wxTEST_DIALOG(ClickButton(remove), ExpectMessage(wxID_OK, "Delete Category", question),
                      ExpectMessage(wxID_OK, "Cannot Delete Category",
                                    "Cannot delete category \"B (current)\" because there are flash cards in it"));
        ClickListRow(list, 0);
        wxTEST_DIALOG(ClickButton(remove), ExpectMessage(wxID_CANCEL, "Delete Category", question));
        EXPECT_EQ(observer.count, 0);
        EXPECT_EQ(list->GetItemCount(), 3);
        // The Delete key in the list, on the last row.
        ClickListRow(list, 2);
        wxTEST_DIALOG(PressKey(list, WXK_DELETE), ExpectMessage(wxID_OK, "Delete Category", question));
        EXPECT_EQ(observer.count, 1);
        // The current category, once empty, hands the mark to the next row.
        ClickListRow(list, 0);
        // A is made current, which is the second notification, then deleted, the third; the mark
        // passes to B, the only row left, and no row remains selected.
        ClickButton(Button(dialog, ManageCategoriesDialog::kSetCurrentId));
        ClickListRow(list, 0);
        wxTEST_DIALOG(ClickButton(remove), ExpectMessage(wxID_OK, "Delete Category", question));
        rows = Shown(list);
        selected = SelectedRow(list);
        PressKey(list, WXK_ESCAPE);
    });
    EXPECT_EQ(CategoryNames(), (std::vector<wxString>{"B"}));
    EXPECT_EQ(StoredCurrentCategory(), "B");
    EXPECT_EQ(rows, (Rows{{"B (current)", "1", "0", "0"}}));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(observer.count, 3);
}

TEST_F(CategoriesUi, RenameRenamesOrMergesAndACancelledMergeChangesNothing) {
    const std::int32_t a = AddCategory("A");
    const std::int32_t b = AddCategory("B");
    AddCards(a, 2, Due::New);
    AddCards(b, 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "A"));
    const wxString caption = "Rename Category";
    const wxString message = "Please enter a new name for the category.";
    Rows afterRename, afterMerge;
    long selectedAfterRename = -1, selectedAfterMerge = -1;
    Run([&](ManageCategoriesDialog& dialog) {
        wxListCtrl* list = dialog.GetList();
        wxButton* rename = Button(dialog, ManageCategoriesDialog::kRenameId);
        ClickListRow(list, 0);
        // Cancel, the same name and an empty name change nothing.
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "A", "X", wxID_CANCEL));
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "A", "A"));
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "A", ""));
        EXPECT_EQ(observer.count, 0);
        EXPECT_EQ(IdOf("A"), a);

        // A real rename keeps the category's id and cards, moves the mark with it and keeps the
        // row selected.
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "A", "Z"));
        afterRename = Shown(list);
        selectedAfterRename = SelectedRow(list);
        EXPECT_EQ(observer.count, 1);

        // To the name of another category: the merge question, declined.
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "Z", "B"),
                      ExpectMessage(wxID_CANCEL, "Confirm Rename", MergeQuestion("Z", "B")));
        EXPECT_EQ(observer.count, 1);
        EXPECT_EQ(StoredCurrentCategory(), "Z");
        EXPECT_EQ(CardsIn(a), 2);
        EXPECT_EQ(Shown(list), afterRename);
        EXPECT_EQ(SelectedRow(list), selectedAfterRename);

        // ... and accepted.
        wxTEST_DIALOG(ClickButton(rename), ExpectTextEntry(caption, message, "Z", "B"),
                      ExpectMessage(wxID_OK, "Confirm Rename", MergeQuestion("Z", "B")));
        afterMerge = Shown(list);
        selectedAfterMerge = SelectedRow(list);
        PressKey(list, WXK_ESCAPE);
    });
    EXPECT_EQ(afterRename, (Rows{{"Z (current)", "2", "0", "0"}, {"B", "1", "0", "0"}}));
    EXPECT_EQ(selectedAfterRename, 0);
    EXPECT_EQ(afterMerge, (Rows{{"B (current)", "3", "0", "0"}}));
    EXPECT_EQ(selectedAfterMerge, 0);
    EXPECT_EQ(CategoryNames(), (std::vector<wxString>{"B"}));
    EXPECT_EQ(CardsIn(b), 3);
    EXPECT_EQ(StoredCurrentCategory(), "B");
    EXPECT_EQ(observer.count, 2);
}

TEST_F(CategoriesUi, FailedFirstFillOpensWithoutTheStoredPlace) {
    AddCategories({"A", "B"});
    ASSERT_TRUE(WriteConfigString(ManageCategoriesDialog::kGeometryKey, "10,10,700,500,0"));
    // With the cards table broken, Create fails on its first fill and the stored geometry is not
    // applied, so the dialog keeps its 400 by 300 size.
    BreakCardsTable();
    ManageCategoriesDialog dialog;
    EXPECT_FALSE(dialog.Create(&db, parent.get()));
    EXPECT_EQ(dialog.GetSize(), wxSize(400, 300));
    // The dialog still runs and closes with Escape as usual.
    EXPECT_EQ(ShowModalAndDo(dialog, [&] { PressKey(dialog.GetList(), WXK_ESCAPE); }), wxOK);
}

TEST_F(CategoriesUi, WithoutADatabaseItOpensEmptyAndChangesNothing) {
    ManageCategoriesDialog dialog;
    // Create with no database returns false, yet it leaves a dialog that opens and shows an empty
    // list.
    EXPECT_FALSE(dialog.Create(nullptr, parent.get()));
    const int result = ShowModalAndDo(dialog, [&] {
        EXPECT_EQ(dialog.GetList()->GetItemCount(), 0);
        // No name is asked for: there is nothing to add it to.
        wxTEST_DIALOG(ClickButton(Button(dialog, ManageCategoriesDialog::kAddId)),
                      ExpectTextEntry("Add Category", "", "", "New").Optional());
        // Set as Current, with nothing to select, still gives its usual notice.
        wxTEST_DIALOG(ClickButton(Button(dialog, ManageCategoriesDialog::kSetCurrentId)),
                      ExpectMessage(wxID_OK, "Set as Current", "You must select the category you wish to switch to"));
        PressKey(dialog.GetList(), WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxOK);
}
