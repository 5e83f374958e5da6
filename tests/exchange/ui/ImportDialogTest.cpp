/*
 * Tests the import dialog by driving its controls as a user would and then checking both the
 * screen and the card database. The fixture pins the clock, opens a database in a temporary
 * directory, creates a parent frame and deletes two stored settings. `Open` then builds the dialog
 * the way the main window does and shows it. Helpers find controls by id, read the preview list,
 * check that exactly one of card or error is showing, and read back the stored fronts. Each test
 * writes a file, inspects the preview, answers the modal dialogs with `wxTEST_DIALOG` and checks
 * the database or the settings afterwards.
 */
#include <set>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "exchange/ExchangeChoices.h"
#include "exchange/ShownText.h"
#include "store/TextHelpers.h"
#include "exchange/ui/ImportDialog.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "support/DialogDriver.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"

namespace dorvane {
namespace {

using Rows = std::vector<std::pair<wxString, wxString>>;

const char* const kColumnsKey = "ImportDialogColumnWidths";
const char* const kGeometryKey = "ImportDialogPosition";

// Deleting the entry lets the dialog fall back to its defaults; `SetUp` clears both keys so no
// test sees widths or geometry left by another.
void ForgetSetting(const wxString& key) {
    OpenConfig()->DeleteEntry(key);
}

class ImportDialogUi : public testing::Test {
protected:
    void SetUp() override {
        // Fixes the clock the code reads so time-based output repeats; `TearDown` restores it by
        // passing `nullopt`.
        SetNowForTesting(test::kExchangeNow);
        dir = test::MakeTempDir("importdialog");
        // `Open` returns 0 on success, and `ASSERT` ends the test before any step uses a closed
        // database.
        ASSERT_EQ(db.Open(wxString::FromUTF8(dir + "/cards.db")), 0);
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        ForgetSetting(kColumnsKey);
        ForgetSetting(kGeometryKey);
    }
    void TearDown() override {
        // `dialog` is null when a test has already destroyed it and cleared the pointer. The
        // events are pumped so wx carries out the pending window deletions before the clock is
        // reset.
        if (dialog) dialog->Destroy();
        frame->Destroy();
        test::PumpEvents();
        SetNowForTesting(std::nullopt);
    }

    wxString Write(const std::string& text, const std::string& name = "cards.txt") {
        const std::string path = dir + "/" + name;
        // Every file starts with a UTF-8 byte-order mark. A second write under the same name
        // replaces the first file.
        test::WriteBytes(path, test::kBomUtf8 + text);
        return wxString::FromUTF8(path);
    }

    // As the main window's import command opens it, then shown for the user.
    void Open(const wxString& file) {
        // The file and database are set before `AutoDetectDelimiter`, which picks the format and
        // delimiter choices that the tests read back.
        dialog = new ImportDialog(frame, ImportDialog::kId, "Import");
        dialog->SetFileName(file);
        dialog->SetDatabase(&db);
        dialog->AutoDetectDelimiter();
        dialog->Show();
        // Lets the shown dialog handle its pending events before any control is inspected.
        test::PumpEvents();
    }

    template <class T>
    T* Control(int id) {
        return test::ControlOf<T>(dialog, id);
    }
    wxChoice* Format() { return Control<wxChoice>(ImportDialog::kFormatChoiceId); }
    wxChoice* Delimiter() { return Control<wxChoice>(ImportDialog::kDelimiterChoiceId); }
    wxTextCtrl* Other() { return Control<wxTextCtrl>(ImportDialog::kOtherDelimiterId); }
    wxTextCtrl* ErrorText() { return Control<wxTextCtrl>(ImportDialog::kErrorTextId); }
    wxListCtrl* List() { return Control<wxListCtrl>(ImportDialog::kPreviewListId); }
    wxString Label() { return Control<wxStaticText>(ImportDialog::kPreviewLabelId)->GetLabel(); }
    wxButton* Ok() { return Control<wxButton>(wxID_OK); }

    Rows PreviewRows() {
        Rows rows;
        wxListCtrl* list = List();
        // Column 0 holds the attribute name and column 1 its value, for example {"Front", "hola"}.
        for (int i = 0; i < list->GetItemCount(); ++i) rows.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
        return rows;
    }
    // The preview shows a card (true) or an error (false), never both.
    bool ShowsCard() {
        // Fails the test if both or neither of the list and the error text are visible. The label
        // must also match whichever one is showing.
        EXPECT_NE(List()->IsShown(), ErrorText()->IsShown());
        EXPECT_EQ(Label(), List()->IsShown() ? "Preview (first card)" : "Error (first card)");
        return List()->IsShown();
    }
    bool DelimiterRowShown() {
        return test::DelimiterRowShown(dialog, ImportDialog::kDelimiterLabelId, ImportDialog::kDelimiterChoiceId,
                                       ImportDialog::kDelimiterHelpId);
    }
    std::vector<wxString> Fronts() {
        std::vector<wxString> fronts;
        std::unique_ptr<Statement> cursor = db.SelectAll();
        // `Step` returns 0 on success. The loop ends on an error, at the end of the rows, or when
        // `SelectAll` gave no cursor.
        while (cursor && cursor->Step("test") == 0 && !cursor->IsAtEnd()) {
            FlashCard card;
            ReadFlashCardRow(*cursor, card);
            fronts.push_back(card.Front);
        }
        // Sorting keeps the comparison independent of row order, so expected lists are written
        // sorted, for example {"adios", "hola"}.
        std::sort(fronts.begin(), fronts.end());
        return fronts;
    }

    std::string dir;
    CardDatabase db;
    wxFrame* frame = nullptr;
    // Tests that destroy the dialog early set this back to null so that `TearDown` does not
    // destroy it a second time.
    ImportDialog* dialog = nullptr;
};

// ------------------------------------------------------------- end to end

struct EndToEndCase {
    const char* name;
    const char* file;
    // Format and delimiter are choice indexes, compared with `GetSelection`.
    int openFormat;     // what the dialog opens with
    int openDelimiter;
    const char* typedDelimiter;  // chosen as "other" and typed, or null
    Rows preview;
    const char* askedCategory;  // the new-category question answered "Yes", or null
    const char* complete;       // the "Import Complete" text
    std::vector<wxString> fronts;
    // The set returned by `GetCategoryNames` after the import.
    std::set<wxString> names;
};

class ImportDialogEndToEnd : public ImportDialogUi, public testing::WithParamInterface<EndToEndCase> {};

TEST_P(ImportDialogEndToEnd, PreviewsAndImportsIntoTheDatabase) {
    const EndToEndCase& c = GetParam();
    Open(Write(c.file));
    EXPECT_EQ(Format()->GetSelection(), c.openFormat);
    EXPECT_EQ(Delimiter()->GetSelection(), c.openDelimiter);
    // The delimiter row shows only when the delimited format was detected.
    EXPECT_EQ(DelimiterRowShown(), c.openFormat == kFormatDelimited);
    EXPECT_FALSE(Other()->IsShown());

    if (c.typedDelimiter) {
        // Not recognised: the user picks the delimited format and types the
        // delimiter.
        EXPECT_FALSE(ShowsCard());
        // Only the `OtherBar` case takes this path: no listed delimiter reads its file, so the
        // dialog opens on DVX with Tab.
        test::Choose(Format(), kFormatDelimited);
        EXPECT_TRUE(DelimiterRowShown());
        test::Choose(Delimiter(), kDelimiterOther);
        EXPECT_TRUE(Other()->IsShown());
        EXPECT_FALSE(ShowsCard());
        EXPECT_EQ(ErrorText()->GetValue(), "You must specify a delimiter.");
        test::TypeInto(Other(), c.typedDelimiter);
        // `GetDelimiter` yields the first character of the typed text, here '|'.
        EXPECT_EQ(dialog->GetDelimiter(), wxString::FromUTF8(c.typedDelimiter)[0]);
    }
    EXPECT_TRUE(ShowsCard()) << ErrorText()->GetValue();
    EXPECT_EQ(PreviewRows(), c.preview);
    EXPECT_EQ(Fronts(), std::vector<wxString>()) << "the preview writes nothing";

    wxString caption, text;
    if (c.askedCategory) {
        // The click is followed by the modal dialogs in order: progress, the new-category question
        // answered Yes, then the final message box whose caption and text are captured.
        wxTEST_DIALOG(test::ClickButton(Ok()), test::DriveProgress(), test::AnswerCategory(wxID_YES),
                      test::NoteMessageBox(&caption, &text));
    } else {
        wxTEST_DIALOG(test::ClickButton(Ok()), test::DriveProgress(), test::NoteMessageBox(&caption, &text));
    }
    EXPECT_EQ(caption, "Import Complete");
    EXPECT_EQ(text, c.complete);
    // The dialog ends with OK after a completed import.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(Fronts(), c.fronts);
    EXPECT_EQ(dialog->GetCategoryNames(), c.names);
}

// The lambda turns each case's `name` into the test-name suffix. In `Comma`, a quoted field keeps
// its comma and a short last line still imports. In `Dvx`, the comment line is skipped and a blank
// line separates cards, so the second card, which has no category, lands in "Default".
INSTANTIATE_TEST_SUITE_P(
    Files, ImportDialogEndToEnd,
    testing::Values(
        EndToEndCase{"Tab", "Front\tBack\tCategory\nhola\thello\tSpanish\nadios\tbye\tSpanish\n", kFormatDelimited,
                     kDelimiterTab, nullptr, Rows{{"Front", "hola"}, {"Back", "hello"}, {"Category", "Spanish"}},
                     "Spanish", "2 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds",
                     {"adios", "hola"}, {"Spanish"}},
        EndToEndCase{"Comma", "Front,Back,Author\n\"one, two\",2,Ann\nthree,3,\n", kFormatDelimited,
                     kDelimiterComma, nullptr, Rows{{"Front", "one, two"}, {"Back", "2"}, {"Author", "Ann"}}, nullptr,
                     "2 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds",
                     {"one, two", "three"}, {"Default"}},
        EndToEndCase{"OtherBar", "Front|Back|Notes\nx, y|z; w|n 1\n", kFormatDvx, kDelimiterTab, "|",
                     Rows{{"Front", "x, y"}, {"Back", "z; w"}, {"Notes", "n 1"}}, nullptr,
                     "1 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds", {"x, y"},
                     {"Default"}},
        EndToEndCase{"Dvx", "# a comment\nFront: a\nBack: b\nCategory: Latin\n\nFront: c\nBack: d\n", kFormatDvx,
                     kDelimiterTab, nullptr, Rows{{"Front", "a"}, {"Back", "b"}, {"Category", "Latin"}}, "Latin",
                     "2 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds", {"a", "c"},
                     {"Default", "Latin"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportDialogUi, SemicolonFileOpensWithSemicolonChosen) {
    // The semicolon is chosen even though the data also contains a comma, in "one, two".
    Open(Write("Front;Back\nuno dos;one, two\n"));
    EXPECT_EQ(Format()->GetSelection(), kFormatDelimited);
    EXPECT_EQ(Delimiter()->GetSelection(), kDelimiterSemicolon);
    EXPECT_TRUE(ShowsCard());
    EXPECT_EQ(PreviewRows(), (Rows{{"Front", "uno dos"}, {"Back", "one, two"}}));
}

// ------------------------------------------------------------ faulty files

TEST_F(ImportDialogUi, FaultyFileShowsItsMessageWithTheLineAndChangesNothing) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    // The first card is fine, the second is not: the check pass finds it
    // before anything is written.
    Open(Write("Front: a\nBack: b\n\n# the second card\nFront: c\nGrade: 3\n"));
    EXPECT_TRUE(ShowsCard());
    wxString caption, text;
    wxTEST_DIALOG(test::ClickButton(Ok()), test::DriveProgress(), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Import Failed");
    EXPECT_EQ(text, "\"Grade\" is not a valid attribute name.\nLine Number: 6");
    // The return code is OK even though the import failed.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(Fronts().empty());
    // Cleared here so that the `Open` below and `TearDown` each deal with a single live dialog.
    dialog->Destroy();
    dialog = nullptr;

    // A faulty first card: the preview shows why, on the line it names.
    Open(Write("Front\tBack\nc\t\n", "faulty.txt"));
    // The only card lacks a back, so no delimiter yields a card and detection falls back to DVX.
    EXPECT_EQ(Format()->GetSelection(), kFormatDvx) << "no delimiter reads a card";
    test::Choose(Format(), kFormatDelimited);
    EXPECT_FALSE(ShowsCard());
    EXPECT_EQ(ErrorText()->GetValue(), "Every card must have an back attribute.\nLine Number: 2");
    wxTEST_DIALOG(test::ClickButton(Ok()), test::DriveProgress(), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Import Failed");
    EXPECT_EQ(text, "Every card must have an back attribute.\nLine Number: 2");
    EXPECT_TRUE(Fronts().empty());
}

TEST_F(ImportDialogUi, TextsLongerThanAWindowShowsAreCut) {
    const std::string longText(3000, 'y');
    // The expected preview keeps the first `kShownLineLength` characters and adds an ellipsis
    // (U+2026).
    const wxString shown = wxString(longText.substr(0, kShownLineLength)) + wxUniChar(0x2026);
    Open(Write("Front\tBack\nx\t" + longText + "\n"));
    EXPECT_TRUE(ShowsCard());
    EXPECT_EQ(PreviewRows(), (Rows{{"Front", "x"}, {"Back", shown}}));
    // Not nulled, because the `Open` below reassigns `dialog` straight away.
    dialog->Destroy();

    // The 3000-character text is now the first column's name in the header, not a value.
    Open(Write(longText + "\tBack\nx\ty\n", "name.txt"));
    test::Choose(Format(), kFormatDelimited);
    EXPECT_FALSE(ShowsCard());
    // The message quotes the start of the name.
    const wxString run(wxUniChar('y'), kShownNameRun);
    EXPECT_EQ(ErrorText()->GetValue(),
              "\"" + run + "\n" + run + wxUniChar(0x2026) + "\" is not a valid attribute name.\nLine Number: 1");
}

// ------------------------------------------------------ the typed delimiter

TEST_F(ImportDialogUi, TypedDelimiterIsCheckedAsItIsTyped) {
    Open(Write("Front|Back\nx|y\n"));
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    // Choosing "other" with an empty field gives the error at once.
    EXPECT_EQ(ErrorText()->GetValue(), "You must specify a delimiter.");

    test::TypeInto(Other(), "|");
    EXPECT_TRUE(ShowsCard());
    // Each `TypeInto` replaces the whole field text, as the later empty string shows.
    test::TypeInto(Other(), "||");
    EXPECT_FALSE(ShowsCard());
    EXPECT_EQ(ErrorText()->GetValue(), "You can only have a one character delimiter");

    test::TypeInto(Other(), "");
    EXPECT_EQ(ErrorText()->GetValue(), "You must specify a delimiter.");
    test::TypeInto(Other(), "\"");
    EXPECT_EQ(ErrorText()->GetValue(), "\" cannot be used as a delimiter.");
    // A refused delimiter changes only the error message; the field keeps what was typed.
    EXPECT_EQ(Other()->GetValue(), "\"") << "the typed text stays";

    // A line break (pasted) is cleared from the text.
    Other()->SetValue("\n");
    // `SetValue` is programmatic, so the events are pumped before checking that the text handler
    // removed the line break.
    test::PumpEvents();
    EXPECT_EQ(Other()->GetValue(), "");
    EXPECT_EQ(ErrorText()->GetValue(), "You must specify a delimiter.");

    // Another delimiter hides the text again; the DVX format hides the row.
    test::Choose(Delimiter(), kDelimiterComma);
    EXPECT_FALSE(Other()->IsShown());
    test::Choose(Format(), kFormatDvx);
    EXPECT_FALSE(DelimiterRowShown());
    EXPECT_FALSE(Other()->IsShown());
}

TEST_F(ImportDialogUi, OkWithARefusedTypedDelimiterImportsNothingAndStaysOpen) {
    Open(Write("Front|Back\nx|y\n"));
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    // Starting from `wxID_NONE` makes any close caused by OK visible in the return code.
    dialog->SetReturnCode(wxID_NONE);

    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "You must specify a delimiter."},
                 {"ab", "You can only have a one character delimiter"},
                 {"\"", "\" cannot be used as a delimiter."}};
    for (const auto& c : cases) {
        test::TypeInto(Other(), c.typed);
        {
            // For the life of this scope, any modal dialog (progress or message) fails the test.
            // The scope ends before the checks.
            test::NoModalDialog noImport;
            test::ClickButton(Ok());
        }
        EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE) << c.typed;
        EXPECT_FALSE(ShowsCard());
        EXPECT_EQ(ErrorText()->GetValue(), c.message);
        // After a refusal, focus returns to the field holding the refused text.
        EXPECT_EQ(wxWindow::FindFocus(), Other()) << c.typed;
    }
    EXPECT_TRUE(Fronts().empty());
}

TEST_F(ImportDialogUi, DvxImportIgnoresWhatTheTypedDelimiterHolds) {
    Open(Write("Front: a\nBack: b\n"));
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    // The "other" field is still empty, yet the DVX preview and import go ahead.
    test::Choose(Format(), kFormatDvx);
    EXPECT_TRUE(ShowsCard());
    wxString caption, text;
    wxTEST_DIALOG(test::ClickButton(Ok()), test::DriveProgress(), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Import Complete");
    EXPECT_EQ(Fronts(), std::vector<wxString>{"a"});
}

// ------------------------------------------------------ buttons and settings

TEST_F(ImportDialogUi, HelpBoxesAndCancel) {
    Open(Write("Front\tBack\na\tb\n"));
    wxString caption, text;
    wxTEST_DIALOG(test::ClickButton(Control<wxButton>(ImportDialog::kFormatHelpId)), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Format Help");
    EXPECT_EQ(text, "This setting controls whether the import\nfile is read as columns (Delimited) or\nrows (DVX Format).");
    wxTEST_DIALOG(test::ClickButton(Control<wxButton>(ImportDialog::kDelimiterHelpId)), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Delimiter Help");
    EXPECT_EQ(text, "This setting controls the character that\nis used to separate columns.");

    {
        // Cancel must end the dialog without raising any modal dialog.
        test::NoModalDialog noImport;
        test::ClickButton(Control<wxButton>(wxID_CANCEL));
    }
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_TRUE(Fronts().empty());
}

TEST_F(ImportDialogUi, GeometryAndColumnWidthsAreReadAndNeverWritten) {
    const struct {
        const char* stored;  // null: no value
        int first, second;   // -1: the list's width in halves
    } cases[] = {{"120,260", 120, 260}, {"80,40,999", 80, 40}, {"abc", -1, -1}, {"-5,100", -1, -1}, {nullptr, -1, -1}};
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(WriteConfigString(kColumnsKey, c.stored));
        } else {
            ForgetSetting(kColumnsKey);
        }
        // The first four numbers are checked as position (30, 40) and size 700×500.
        ASSERT_TRUE(WriteConfigString(kGeometryKey, "30,40,700,500,0"));
        Open(Write("Front\tBack\na\tb\n"));
        EXPECT_EQ(dialog->GetPosition(), wxPoint(30, 40));
        EXPECT_EQ(dialog->GetSize(), wxSize(700, 500));
        const int first = List()->GetColumnWidth(0), second = List()->GetColumnWidth(1);
        if (c.first >= 0) {
            EXPECT_EQ(first, c.first) << c.stored;
            EXPECT_EQ(second, c.second) << c.stored;
        } else {
            EXPECT_GT(first, 0);
            // Within one pixel, because an odd width cannot split evenly.
            EXPECT_LE(std::abs(first - second), 1) << (c.stored ? c.stored : "none") << ": halves";
        }
        // Widths and size are changed before Cancel so the checks below show that nothing is
        // written back.
        List()->SetColumnWidth(0, 33);
        dialog->SetSize(410, 320);
        test::ClickButton(Control<wxButton>(wxID_CANCEL));
        dialog->Destroy();
        dialog = nullptr;
        test::PumpEvents();
        // Each entry is unchanged afterwards, or still missing, which reads as "none".
        EXPECT_EQ(ReadConfigString(kColumnsKey, "none"), c.stored ? c.stored : "none");
        EXPECT_EQ(ReadConfigString(kGeometryKey, "none"), "30,40,700,500,0");
    }
}

TEST_F(ImportDialogUi, LaidOutWithACardAndWithAnError) {
    // A large frame leaves room to check that the dialog is centred on it.
    frame->SetSize(40, 30, 900, 700);  // room to centre the dialog on
    Open(Write("Front\tBack\tAuthor\tNotes\nhola\thello\tAnn\ta greeting\n"));
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("ImportDialog"));
    EXPECT_EQ(dialog->GetTitle(), "Import");
    test::ExpectControlsLaidOut(dialog, "import-preview");
    test::ExpectCentredOnParent(dialog);
    dialog->Destroy();
    // The card has two Back lines, giving a different preview layout.
    Open(Write("Front: a\nBack: two\nBack: lines\n", "lines.txt"));
    test::ExpectControlsLaidOut(dialog, "import-multiline");
    dialog->Destroy();
    // The invalid "Grade" attribute puts the dialog in its error layout. Choosing delimited with
    // "other" then gives a fourth layout.
    Open(Write("Front: a\nGrade: 1\n", "bad.txt"));
    test::ExpectControlsLaidOut(dialog, "import-error");
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    test::ExpectControlsLaidOut(dialog, "import-other");
}

}  // namespace
}  // namespace dorvane
