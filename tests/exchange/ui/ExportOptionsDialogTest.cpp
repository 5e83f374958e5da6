/*
 * Tests the export options dialog by driving its controls directly. The fixture fills the store
 * with twenty cards and opens the dialog modelessly over a frame, with a database to preview. Each
 * test then changes the encoding, format, delimiter and scheduling options and checks the preview
 * text against ExportToText run on the same store. The tests also cover which delimiter controls
 * are shown, the boxes that OK and the help buttons raise, and the return code left when the
 * dialog closes.
 */
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "exchange/CardExport.h"
#include "exchange/ExchangeChoices.h"
#include "exchange/ui/ExportOptionsDialog.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "support/DialogDriver.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"

namespace dorvane {
namespace {

class ExportOptionsUi : public test::ExchangeTest {
protected:
    // Cards get fronts "front 00" to "front 19" and introduction orders 0 to 19. Card 3's back
    // holds a comma and double quotes, so delimited previews must quote it.
    void SetUp() override {
        ExchangeTest::SetUp();
        for (int i = 0; i < 20; ++i) {
            FlashCard card;
            card.Front = wxString::Format("front %02d", i);
            card.Back = i == 3 ? "back, with \"marks\"" : wxString::Format("back %02d", i);
            card.IntroductionOrder = i;
            GenerateCardId(card.CardId);
            ASSERT_EQ(db.InsertFlashCard(card), 0);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "main");
    }
    void TearDown() override {
        // The dialog pointer is null only when a test destroyed the dialog itself and cleared it.
        // Pumping events lets wx carry out the deferred Destroy calls before the store fixture is
        // torn down.
        if (dialog) dialog->Destroy();
        frame->Destroy();
        test::PumpEvents();
        ExchangeTest::TearDown();
    }

    // As the main window's export command opens it, then shown for the user.
    void Open(CardDatabase* database) {
        // The return code is preset to wxID_NONE so tests can tell a still-open dialog from one
        // closed by OK or Cancel. Show is modeless, so the test keeps control, and pending events
        // are run before any control is read.
        dialog = new ExportOptionsDialog(frame, ExportOptionsDialog::kId, "Export Options");
        dialog->SetPreviewDatabase(database);
        dialog->SetReturnCode(wxID_NONE);
        dialog->Show();
        test::PumpEvents();
    }

    // Goes through ControlOf, so a missing id or a control of another class is recorded as a
    // failure and null is returned.
    template <class T>
    T* Control(int id) {
        return test::ControlOf<T>(dialog, id);
    }
    wxChoice* Encoding() { return Control<wxChoice>(ExportOptionsDialog::kEncodingChoiceId); }
    wxChoice* Format() { return Control<wxChoice>(ExportOptionsDialog::kFormatChoiceId); }
    wxChoice* Delimiter() { return Control<wxChoice>(ExportOptionsDialog::kDelimiterChoiceId); }
    wxTextCtrl* Other() { return Control<wxTextCtrl>(ExportOptionsDialog::kOtherDelimiterId); }
    wxCheckBox* Scheduling() { return Control<wxCheckBox>(ExportOptionsDialog::kIncludeSchedulingId); }
    wxString Preview() { return Control<wxTextCtrl>(ExportOptionsDialog::kPreviewTextId)->GetValue(); }

    // Builds the text the preview should match by exporting the fixture's own db with the same
    // options; the ExportResult is not checked.
    wxString Expected(bool scheduling, bool delimited, wxChar delimiter) {
        wxString text;
        ExportResult result;
        ExportToText(text, &db, scheduling, delimited, delimiter, &result);
        return text;
    }
    bool DelimiterRowShown() {
        return test::DelimiterRowShown(dialog, ExportOptionsDialog::kDelimiterLabelId, ExportOptionsDialog::kDelimiterChoiceId,
                                       ExportOptionsDialog::kDelimiterHelpId);
    }

    // Owned by wx once created; TearDown destroys the frame and the dialog if it is still set.
    wxFrame* frame = nullptr;
    ExportOptionsDialog* dialog = nullptr;
};

// The preview holds only the first sixteen of the twenty cards: "front 15" appears, "front 16"
// does not. Cards are counted by their "id: " lines.
TEST_F(ExportOptionsUi, OpensWithTheRowFormatPreviewOfSixteenCards) {
    frame->SetSize(40, 30, 900, 700);  // room to centre the dialog on
    Open(&db);
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("ExportOptionsDialog"));
    EXPECT_EQ(dialog->GetTitle(), "Export Options");
    test::ExpectCentredOnParent(dialog);
    EXPECT_EQ(Encoding()->GetStringSelection(), "Unicode (recommended)");
    EXPECT_EQ(Format()->GetStringSelection(), "DVX Text File");
    EXPECT_EQ(Delimiter()->GetStringSelection(), "tab");
    EXPECT_TRUE(Other()->IsEmpty());
    EXPECT_TRUE(Scheduling()->GetValue());
    EXPECT_FALSE(DelimiterRowShown());
    EXPECT_FALSE(Other()->IsShown());

    const wxString preview = Preview();
    EXPECT_EQ(preview, Expected(true, false, '\t'));
    int cards = 0;
    for (const wxString& line : wxStringTokenize(preview, "\n", wxTOKEN_RET_EMPTY_ALL)) {
        if (line.StartsWith("id: ")) ++cards;
    }
    EXPECT_EQ(cards, 16);
    EXPECT_TRUE(preview.Contains("Front: front 15\n"));
    EXPECT_FALSE(preview.Contains("front 16"));
    EXPECT_TRUE(preview.Contains("RERC: 0\n"));
    // The choice reads "Unicode (recommended)" while the dialog reports UTF-16LE.
    EXPECT_EQ(dialog->GetEncoding(), kEncodingUtf16LE);
    EXPECT_FALSE(dialog->IsDelimited());
    EXPECT_TRUE(dialog->IncludesScheduling());
    test::ExpectControlsLaidOut(dialog, "export-dvx");
}

// Choice index 2 of the encoding list maps to kEncodingUtf8, and the preview stays the same
// because the encoding only affects the written file.
TEST_F(ExportOptionsUi, EveryOptionRefreshesThePreviewButTheEncoding) {
    Open(&db);
    test::Choose(Encoding(), 2);
    EXPECT_EQ(dialog->GetEncoding(), kEncodingUtf8);
    EXPECT_EQ(Preview(), Expected(true, false, '\t')) << "the encoding does not change the preview";

    test::ClickButton(Scheduling());
    EXPECT_FALSE(dialog->IncludesScheduling());
    EXPECT_EQ(Preview(), Expected(false, false, '\t'));
    EXPECT_FALSE(Preview().Contains("LastReview"));

    test::Choose(Format(), kFormatDelimited);
    EXPECT_TRUE(DelimiterRowShown());
    EXPECT_FALSE(Other()->IsShown());
    EXPECT_TRUE(Preview().StartsWith("id\tFront\tBack\tCategory\tAuthor\tChapter\tIntroductionOrder\tForwardX\tReverseX\tNotes\n"));
    EXPECT_EQ(Preview(), Expected(false, true, '\t'));

    // Each delimiter row must set GetDelimiter and give a preview identical to the export. Tab
    // comes last, so the quoting check after the loop runs with a tab delimiter.
    const struct {
        int row;
        wxChar delimiter;
    } rows[] = {{kDelimiterComma, ','}, {kDelimiterSpace, ' '}, {kDelimiterSemicolon, ';'}, {kDelimiterTab, '\t'}};
    for (const auto& r : rows) {
        test::Choose(Delimiter(), r.row);
        EXPECT_EQ(dialog->GetDelimiter(), r.delimiter);
        EXPECT_EQ(Preview(), Expected(false, true, r.delimiter)) << r.row;
    }
    // Even with tabs, card 3's back is wrapped in quotes and its inner quotes are doubled, for
    // example back, with "marks" becomes "back, with ""marks""".
    EXPECT_TRUE(Preview().Contains("\"back, with \"\"marks\"\"\"")) << "quoted as the file will hold it";

    // With "Other" chosen, the preview shows a validation message in place of text: empty, more
    // than one character, or a double quote. A single character such as '|' gives a real preview.
    test::Choose(Delimiter(), kDelimiterOther);
    EXPECT_TRUE(Other()->IsShown());
    EXPECT_EQ(Preview(), "You must specify a delimiter.");
    test::TypeInto(Other(), "|");
    EXPECT_EQ(Preview(), Expected(false, true, '|'));
    test::TypeInto(Other(), "||");
    EXPECT_EQ(Preview(), "You can only have a one character delimiter");
    test::TypeInto(Other(), "\"");
    EXPECT_EQ(Preview(), "\" cannot be used as a delimiter.");
    // A newline set into the field leaves it empty, so the preview falls back to the
    // empty-delimiter message.
    Other()->SetValue("\n");  // pasted
    test::PumpEvents();
    EXPECT_TRUE(Other()->IsEmpty());
    EXPECT_EQ(Preview(), "You must specify a delimiter.");

    // Returning to DVX hides the label, the choice, the "?" button and the Other field together.
    test::Choose(Format(), kFormatDvx);
    EXPECT_FALSE(DelimiterRowShown());
    EXPECT_FALSE(Other()->IsShown());
    EXPECT_EQ(Preview(), Expected(false, false, '\t'));
}

// Each bad entry makes OK raise an "Invalid Delimiter" box and leaves the dialog open. Focus
// returns to the field with all of its text selected; strlen gives a width of 0 for the empty
// case. A valid 'x' then closes with OK and no box.
TEST_F(ExportOptionsUi, OkRefusesABadTypedDelimiterInABox) {
    Open(&db);
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "You must specify a delimiter."},
                 {"ab", "You can only have a one character delimiter"},
                 {"\"", "\" cannot be used as a delimiter."}};
    for (const auto& c : cases) {
        test::TypeInto(Other(), c.typed);
        wxString caption, text;
        wxTEST_DIALOG(test::ClickButton(Control<wxButton>(wxID_OK)), test::NoteMessageBox(&caption, &text));
        EXPECT_EQ(caption, "Invalid Delimiter");
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE) << c.typed;
        test::PumpEvents();
        EXPECT_EQ(wxWindow::FindFocus(), Other());
        long from = -1, to = -1;
        Other()->GetSelection(&from, &to);
        EXPECT_EQ(to - from, static_cast<long>(strlen(c.typed))) << "all of the text selected";
    }
    test::TypeInto(Other(), "x");
    test::NoModalDialog noBox;
    test::ClickButton(Control<wxButton>(wxID_OK));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog->GetDelimiter(), 'x');
    EXPECT_TRUE(dialog->IsDelimited());
}

// The empty typed delimiter is ignored once the format is back to DVX: OK closes with no box and
// the delimiter reads 0.
TEST_F(ExportOptionsUi, RowFormatClosesWhateverTheTypedDelimiterHolds) {
    Open(&db);
    test::NoModalDialog noBox;
    test::Choose(Format(), kFormatDelimited);
    test::Choose(Delimiter(), kDelimiterOther);
    test::Choose(Format(), kFormatDvx);
    test::ClickButton(Control<wxButton>(wxID_OK));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog->IsDelimited());
    EXPECT_EQ(dialog->GetDelimiter(), wxChar(0));

    // Open replaces the pointer, so the first dialog must be destroyed here; TearDown handles the
    // second one.
    dialog->Destroy();
    Open(&db);
    test::ClickButton(Control<wxButton>(wxID_CANCEL));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    // Cancel leaves the position key at its fallback, showing the dialog wrote nothing to the
    // config.
    EXPECT_EQ(ReadConfigString("ExportOptionsDialogPosition", "none"), "none") << "the dialog keeps no settings";
}

// An empty store gives an empty DVX preview and only the 22-column header row when delimited, with
// scheduling on by default.
TEST_F(ExportOptionsUi, EmptyStoreGivesAnEmptyPreviewOrTheHeaderRow) {
    CardDatabase empty;
    ASSERT_EQ(empty.Open(wxString::FromUTF8(dir + "/empty.db")), 0);
    Open(&empty);
    EXPECT_EQ(Preview(), "");
    test::Choose(Format(), kFormatDelimited);
    EXPECT_EQ(Preview(),
              "id\tFront\tBack\tCategory\tAuthor\tChapter\tIntroductionOrder\tForwardX\tReverseX\tNotes\t"
              "Introduced\tLastReview\tLastScore\tReviewInterval\tDifficulty\tERC\t"
              "RIntroduced\tRLastReview\tRLastScore\tRReviewInterval\tRDifficulty\tRERC\n");
    test::ExpectControlsLaidOut(dialog, "export-empty-delimited");
    // Destroyed while the local store it previews is still in scope, and cleared so TearDown does
    // not destroy it again.
    dialog->Destroy();
    dialog = nullptr;
}

// Delimited format is chosen first so that the delimiter row's "?" button is shown and can be
// clicked.
TEST_F(ExportOptionsUi, HelpBoxes) {
    Open(&db);
    test::Choose(Format(), kFormatDelimited);
    const struct {
        int id;
        const char* caption;
        const char* text;
    } cases[] = {
        {ExportOptionsDialog::kEncodingHelpId, "Encoding Help",
         "This setting controls how the export\ntext is encoded in the output file.\n\nUnicode can encode all "
         "languages and\ncan be loaded by most text viewers\neditors, so it is the recommended format."},
        {ExportOptionsDialog::kFormatHelpId, "Format Help",
         "This setting controls whether the card\nattributes are output to columns \n(Delimited) or rows (DVX "
         "Format)."},
        {ExportOptionsDialog::kDelimiterHelpId, "Delimiter Help",
         "This setting controls the character that\nis used to separate columns."},
        {ExportOptionsDialog::kIncludeSchedulingHelpId, "Include Scheduling Data Help",
         "Check this option when you are exporting\ndata for backup.\n\nUncheck this option when you are\nexporting "
         "data to be edited on your\ndesktop computer or shared with others."},
    };
    for (const auto& c : cases) {
        wxString caption, text;
        wxTEST_DIALOG(test::ClickButton(Control<wxButton>(c.id)), test::NoteMessageBox(&caption, &text));
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, c.text);
    }
    // None of the help boxes closes the dialog.
    EXPECT_EQ(dialog->GetReturnCode(), wxID_NONE);
}

}  // namespace
}  // namespace dorvane
