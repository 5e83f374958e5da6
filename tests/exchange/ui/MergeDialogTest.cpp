/*
 * Tests the merge dialog, first on its own and then as the question asked during a real import.
 * The dialog's controls sit in a grid sizer of four cells per row, and `Cell` reads them by place
 * because some share ids. The fixture creates a parentless dialog whose return code starts at
 * `wxID_NONE`, and `Load` sets a stored and an imported card and shows it. The later tests run an
 * `ImportThread` under a progress dialog and install `AnswerMerge` hooks on that progress dialog.
 * They then check what each question showed, the job's status and counts, and the backs left in
 * the database.
 */
#include <memory>
#include <set>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "exchange/ImportThread.h"
#include "exchange/ui/ImportQuestionDialogs.h"
#include "exchange/ui/MergeDialog.h"
#include "exchange/ui/ProgressDialog.h"
#include "store/CardDatabase.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "support/DialogDriver.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"

namespace dorvane {
namespace {

// Rows and columns of the dialog's grid. Two pairs of its controls share an
// id, so the tests find every control by its place.
enum Row { kHeadings, kFront, kBack, kAuthor, kOrder, kForwardX, kReverseX, kKeepRow, kAlwaysRow };
// The order matches the four cells of each grid row.
enum Column { kLabels, kDatabase, kImported, kMerged };

wxWindow* Cell(wxDialog* dialog, int row, int column) {
    // The first item of the dialog's top sizer is the grid.
    wxSizer* grid = dialog->GetSizer()->GetItem(size_t(0))->GetSizer();
    // Cells are read row by row: `kBack` (2) in `kMerged` (3) is item 2*4+3 = 11. A missing item
    // gives a null window.
    wxSizerItem* item = grid->GetItem(static_cast<size_t>(row * 4 + column));
    return item ? item->GetWindow() : nullptr;
}
wxTextCtrl* Text(wxDialog* dialog, int row, int column) {
    // `wxDynamicCast` yields null when the cell holds a different kind of control.
    return wxDynamicCast(Cell(dialog, row, column), wxTextCtrl);
}
wxCheckBox* Check(wxDialog* dialog, int row, int column) {
    return wxDynamicCast(Cell(dialog, row, column), wxCheckBox);
}
wxButton* Button(wxDialog* dialog, int row, int column) {
    return wxDynamicCast(Cell(dialog, row, column), wxButton);
}

bool IsMarked(wxWindow* control) {
    // A marked cell has a red background and black text.
    return control->GetBackgroundColour() == *wxRED && control->GetForegroundColour() == *wxBLACK;
}

class MergeDialogUi : public testing::Test {
protected:
    void SetUp() override {
        dialog = new MergeDialog(nullptr);
        // Starting from `wxID_NONE` lets tests tell whether a button ended the dialog.
        dialog->SetReturnCode(wxID_NONE);
    }
    void TearDown() override {
        dialog->Destroy();
        test::PumpEvents();
    }
    void Load(const FlashCard& database, const FlashCard& imported) {
        // `Load` can be called again on the same dialog with a new pair of cards.
        dialog->SetCards(database, imported);
        dialog->Show();
        test::PumpEvents();
    }
    MergeDialog* dialog = nullptr;
};

TEST_F(MergeDialogUi, ShowsBothVersionsAndMarksOnlyWhatDiffers) {
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("MergeDialog"));
    EXPECT_EQ(dialog->GetTitle(), "Merge");
    // The ids as they have always been, shared ones included.
    EXPECT_EQ(Cell(dialog, kBack, kDatabase)->GetId(), 10003);
    EXPECT_EQ(Cell(dialog, kBack, kMerged)->GetId(), 10003);
    EXPECT_EQ(Cell(dialog, kReverseX, kDatabase)->GetId(), 10020);
    EXPECT_EQ(Cell(dialog, kReverseX, kImported)->GetId(), 10020);
    EXPECT_EQ(Cell(dialog, kKeepRow, kDatabase)->GetId(), 10078);
    EXPECT_EQ(Button(dialog, kAlwaysRow, kMerged)->GetLabel(), "Stop Import");
    // Checked before any cards are loaded.
    for (int column : {kDatabase, kImported, kMerged}) EXPECT_FALSE(Check(dialog, kForwardX, column)->GetValue());

    const FlashCard stored = test::MakeCard("front", "back", "Ann", 4, false, true);
    FlashCard imported = stored;
    // Only the author differs, and only by case.
    imported.Author = "ann";
    Load(stored, imported);
    EXPECT_EQ(Text(dialog, kAuthor, kDatabase)->GetValue(), "Ann");
    EXPECT_EQ(Text(dialog, kAuthor, kImported)->GetValue(), "ann");
    // The merged column starts out with the imported value.
    EXPECT_EQ(Text(dialog, kAuthor, kMerged)->GetValue(), "ann");
    EXPECT_EQ(Text(dialog, kOrder, kDatabase)->GetValue(), "4");
    EXPECT_TRUE(Check(dialog, kReverseX, kMerged)->GetValue());
    for (int row : {kFront, kBack, kAuthor, kOrder, kForwardX, kReverseX}) {
        // Only the merged column is ever marked, and only on the row that differs.
        EXPECT_EQ(IsMarked(Cell(dialog, row, kMerged)), row == kAuthor) << row;
        EXPECT_FALSE(IsMarked(Cell(dialog, row, kDatabase))) << row;
        EXPECT_FALSE(IsMarked(Cell(dialog, row, kImported))) << row;
    }

    // A second pair of cards: the marks follow the new differences.
    imported = test::MakeCard("Front", "back", "Ann", 5, true, true);
    Load(stored, imported);
    for (int row : {kFront, kBack, kAuthor, kOrder, kForwardX, kReverseX}) {
        EXPECT_EQ(IsMarked(Cell(dialog, row, kMerged)), row == kFront || row == kOrder || row == kForwardX) << row;
    }
    EXPECT_EQ(Text(dialog, kFront, kMerged)->GetValue(), "Front");
    EXPECT_TRUE(Check(dialog, kForwardX, kMerged)->GetValue());
    test::ExpectControlsLaidOut(dialog, "merge");
}

TEST_F(MergeDialogUi, KeepButtonsChooseAVersionAndTheAlwaysMode) {
    const FlashCard stored = test::MakeCard("front", "old back", "", 0, false, false);
    const FlashCard imported = test::MakeCard("front", "new back", "", 0, false, false);
    const struct {
        int row, column;
        const char* back;
        int always;
    } cases[] = {
        {kKeepRow, kDatabase, "old back", MergeDialog::kAlwaysNone},
        {kKeepRow, kImported, "new back", MergeDialog::kAlwaysNone},
        {kAlwaysRow, kDatabase, "old back", MergeDialog::kAlwaysKeepDatabase},
        {kAlwaysRow, kImported, "new back", MergeDialog::kAlwaysKeepImported},
    };
    for (const auto& c : cases) {
        Load(stored, imported);
        dialog->SetReturnCode(wxID_NONE);
        test::NoModalDialog noQuestion;
        test::ClickButton(Button(dialog, c.row, c.column));
        // Both the keep row and the always row end the dialog with `wxOK`. The always row also
        // sets the mode that `GetAlwaysMode` reports.
        EXPECT_EQ(dialog->GetReturnCode(), wxOK) << c.back;
        EXPECT_EQ(dialog->GetMergedCard().Back, c.back);
        EXPECT_EQ(dialog->GetAlwaysMode(), c.always) << c.back;
    }
}

TEST_F(MergeDialogUi, KeepMergedChecksTheEditedColumn) {
    FlashCard imported = test::MakeCard("front", "back", "", 3, false, false);
    imported.Notes = "notes";
    Load(test::MakeCard("front", "other", "", 3, false, false), imported);
    wxTextCtrl* front = Text(dialog, kFront, kMerged);
    wxTextCtrl* order = Text(dialog, kOrder, kMerged);
    wxButton* keepMerged = Button(dialog, kKeepRow, kMerged);

    wxString caption, text;
    // A front of only spaces counts as blank.
    test::TypeInto(front, "  ");
    wxTEST_DIALOG(test::ClickButton(keepMerged), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Message");
    EXPECT_EQ(text, "Flash cards cannot have a blank front");
    EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE);
    test::PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), front);
    long from = -1, to = -1;
    front->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // The selection 0 to 2 covers both spaces.
    EXPECT_EQ(to, 2) << "all of the text selected";

    test::TypeInto(front, " new front ");
    // The front is now valid, so the check moves on to the order field.
    test::TypeInto(order, "12a");
    wxTEST_DIALOG(test::ClickButton(keepMerged), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(text, "Introduction Order must be a whole number");
    EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE);
    test::PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), order);

    // An empty order is accepted and becomes 0, while the surrounding spaces of the front are
    // trimmed.
    test::TypeInto(order, "");
    test::ClickButton(Check(dialog, kReverseX, kMerged));
    // A valid keep must raise no message box.
    test::NoModalDialog noMessage;
    test::ClickButton(keepMerged);
    EXPECT_EQ(dialog->GetReturnCode(), wxOK);
    EXPECT_EQ(dialog->GetAlwaysMode(), MergeDialog::kAlwaysNone);
    const FlashCard& merged = dialog->GetMergedCard();
    EXPECT_EQ(merged.Front, "new front");
    EXPECT_EQ(merged.IntroductionOrder, 0);
    EXPECT_TRUE(merged.ReverseX);
    // Notes and `CardId` are not shown in the grid; the merged card carries them over from the
    // imported one.
    EXPECT_EQ(merged.Notes, "notes");
    EXPECT_EQ(FormatCardId(merged.CardId), FormatCardId(imported.CardId));
}

// Enter keeps the merged version as the form shows it, from any field but
// the merged sides, where it makes a new line; and the keep buttons are
// pressed by Enter as by a click.
TEST_F(MergeDialogUi, EnterKeepsTheMergedVersionButInTheMergedSides) {
    const struct {
        const char* what;
        int row, column;
        int result;       // of the dialog after Enter
        const char* back;  // of the merged card, when kept
    } cases[] = {
        {"merged author", kAuthor, kMerged, wxOK, "new back"},
        {"merged exclusion", kForwardX, kMerged, wxOK, "new back"},
        {"stored front", kFront, kDatabase, wxOK, "new back"},
        {"keep stored", kKeepRow, kDatabase, wxOK, "old back"},
        {"merged back", kBack, kMerged, wxID_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(test::MakeCard("front", "old back", "", 0, false, false),
             test::MakeCard("front", "new back", "", 0, false, false));
        dialog->SetReturnCode(wxID_NONE);
        test::NoModalDialog noMessage;
        test::PressKey(Cell(dialog, c.row, c.column), WXK_RETURN);
        EXPECT_EQ(dialog->GetReturnCode(), c.result);
        if (c.result == wxOK) {
            EXPECT_EQ(dialog->GetMergedCard().Back, c.back);
        } else {
            const wxString side = Text(dialog, kBack, kMerged)->GetValue();
            // One newline and a length of "new back\n" show that Enter added a single line break
            // and did not end the dialog.
            EXPECT_EQ(side.Freq('\n'), 1u) << "Enter made no new line";
            EXPECT_EQ(side.length(), wxString("new back\n").length());
        }
    }
}

TEST_F(MergeDialogUi, StoppingIsConfirmedFirst) {
    Load(test::MakeCard("a", "b", "", 0, false, false), test::MakeCard("a", "c", "", 0, false, false));
    wxString caption, text;
    // The close box asks; Cancel keeps the dialog open.
    wxTEST_DIALOG(dialog->Close(), test::NoteMessageBox(&caption, &text, wxID_CANCEL));
    EXPECT_EQ(caption, "Stop Import?");
    EXPECT_EQ(text, "Do you want to stop importing cards now?");
    EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE);
    EXPECT_TRUE(dialog->IsShown());

    wxTEST_DIALOG(test::ClickButton(Button(dialog, kAlwaysRow, kMerged)), test::NoteMessageBox(&caption, &text, wxID_OK));
    // A confirmed stop ends the dialog with `wxCANCEL`.
    EXPECT_EQ(dialog->GetReturnCode(), wxCANCEL);
}

// ------------------------------------------------- through the real import

// Answers the merge question by pressing one of its buttons; notes what it
// showed and whether it showed over the progress dialog.
class AnswerMerge : public wxExpectModalBase<MergeDialog> {
public:
    struct Seen {
        bool overProgress = false;  // the progress dialog is its parent
        wxString databaseBack, importedBack;
    };
    AnswerMerge(int row, int column, std::vector<Seen>* seen) : mRow(row), mColumn(column), mSeen(seen) {}

protected:
    int OnInvoked(MergeDialog* dialog) const override {
        // Records whether the parent is the progress dialog, plus both backs as shown.
        mSeen->push_back({wxDynamicCast(dialog->GetParent(), ProgressDialog) != nullptr, Text(dialog, kBack, kDatabase)->GetValue(),
                          Text(dialog, kBack, kImported)->GetValue()});
        // Not on screen while the test hook holds it: the button's click
        // event is sent straight to it.
        wxCommandEvent click(wxEVT_BUTTON, Button(dialog, mRow, mColumn)->GetId());
        click.SetEventObject(Button(dialog, mRow, mColumn));
        dialog->GetEventHandler()->ProcessEvent(click);
        // The return code set by the click is what the import receives as the answer.
        return dialog->GetReturnCode();
    }

private:
    int mRow, mColumn;
    std::vector<Seen>* mSeen;
};

struct HandshakeCase {
    const char* name;
    int row, column;   // the button pressed
    bool confirmStop;  // "Stop Import", confirmed
    // Also the number of `AnswerMerge` hooks installed, each followed by an OK to the stop
    // confirmation when `confirmStop` is set.
    int questions;     // how many times the dialog is shown
    std::vector<const char*> backs;  // the stored backs of the three cards afterwards
    int status;
    int merged;
};

class MergeHandshake : public test::ExchangeTest, public testing::WithParamInterface<HandshakeCase> {};

TEST_P(MergeHandshake, EachAnswerReachesTheWorker) {
    const HandshakeCase& c = GetParam();
    std::vector<FlashCard> stored;
    // Each stored card has the same front and back, "1", "2" or "3".
    for (const char* back : {"1", "2", "3"}) {
        stored.push_back(test::MakeCard(back, back, "", 0, false, false));
        ASSERT_EQ(db.InsertFlashCard(stored.back()), 0);
    }
    wxString file = "Front: new\nBack: card\n";
    for (const FlashCard& card : stored) {
        // After a new card, each stored card appears again with its id and a changed back, for
        // example "Back: 1 changed", so each record clashes with a stored card.
        file += "\nid: " + FormatCardId(card.CardId) + "\nBack: " + card.Back + " changed\n";
    }
    std::vector<AnswerMerge::Seen> seen;
    std::vector<std::unique_ptr<wxModalExpectation>> expectations;
    for (int i = 0; i < c.questions; ++i) {
        expectations.push_back(std::make_unique<AnswerMerge>(c.row, c.column, &seen));
        if (c.confirmStop) expectations.push_back(std::make_unique<wxExpectModal<wxMessageDialog>>(wxID_OK));
    }
    // In place before the worker can ask: the progress dialog polls the
    // worker on its own timer, and only the questions are answered by it.
    test::ExpectOver<ProgressDialog> hook(__FILE__, __LINE__, "merge");
    for (const auto& expectation : expectations) hook.AddExpectation(*expectation);

    ImportThread thread(WriteFile(file), &db, true, false, '\t', &names);
    thread.SetQuestions(&DefaultImportQuestions());
    // With "ask" as the policy, every clash with a stored id raises the merge question.
    thread.GetJob().MergePolicy = kMergeAsk;
    ASSERT_TRUE(thread.Start());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
    RunProgressDialog(frame, "Importing...", thread);
    // Fails the test if any expected dialog never appeared.
    hook.CheckUnmetExpectations();
    frame->Destroy();
    test::PumpEvents();

    ASSERT_EQ(seen.size(), static_cast<size_t>(c.questions));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].overProgress);
        // The questions arrive in file order, so `seen[i]` belongs to `stored[i]`.
        EXPECT_EQ(seen[i].databaseBack, stored[i].Back);
        EXPECT_EQ(seen[i].importedBack, stored[i].Back + " changed");
    }
    const ImportJob& job = thread.GetJob();
    EXPECT_EQ(job.GetStatus(), c.status);
    EXPECT_EQ(job.MergedCount, c.merged);
    // The one new card counts as inserted in every case, including a stop.
    EXPECT_EQ(job.InsertedCount, 1);
    EXPECT_EQ(CardByFront("new").Back, "card") << "written before the question, it stays";
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(CardByFront(stored[i].Front).Back, c.backs[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MergeHandshake,
    testing::Values(
        // A card asked about is counted as merged and not written; the
        // policy stays "ask", so every conflict is asked about.
        HandshakeCase{"KeepDatabase", kKeepRow, kDatabase, false, 3, {"1", "2", "3"}, kImportDone, 3},
        HandshakeCase{"KeepImported", kKeepRow, kImported, false, 3, {"1", "2", "3"}, kImportDone, 3},
        HandshakeCase{"KeepMerged", kKeepRow, kMerged, false, 3, {"1", "2", "3"}, kImportDone, 3},
        // The two "always" answers set the policy for the cards that follow.
        HandshakeCase{"AlwaysImported", kAlwaysRow, kImported, false, 1, {"1", "2 changed", "3 changed"},
                      kImportDone, 3},
        HandshakeCase{"AlwaysDatabase", kAlwaysRow, kDatabase, false, 1, {"1", "2", "3"}, kImportDone, 3},
        HandshakeCase{"Stop", kAlwaysRow, kMerged, true, 1, {"1", "2", "3"}, kImportCancelled, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorvane
