// Cards in and out through the Tools menu: a row-format file and a
// delimited file imported through the import dialog with its new-category
// question, and every card exported in each encoding, with and without the
// schedules, then imported into a fresh account where each comes back with
// its texts and with the schedule the exported text states.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/strconv.h>

#include "exchange/ExchangeChoices.h"
#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ProgressDialog.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "support/FileBytes.h"
#include "tests/e2e/ProgramTest.h"

namespace dorvane {
namespace {

using namespace test;

// The text of a file behind its byte-order mark, decoded by the toolkit's own
// converters; the mark's encoding goes to encoding.
wxString DecodeWithMark(const std::string& bytes, TextEncoding& encoding) {
    // Compares the leading bytes with a mark; a file shorter than the mark simply mismatches, so
    // an empty or one-byte file ends as kEncodingUnknown.
    const auto starts = [&](const char* mark) { return bytes.compare(0, std::strlen(mark), mark) == 0; };
    // The three-byte UTF-8 mark is skipped and the rest is decoded as UTF-8.
    if (starts("\xEF\xBB\xBF")) {
        encoding = kEncodingUtf8;
        return wxString::FromUTF8(bytes.data() + 3, bytes.size() - 3);
    }
    // The two UTF-16 marks are two bytes each, and little-endian is tested first. Anything else
    // leaves kEncodingUnknown and an empty text, so the caller's encoding check fails before any
    // content check reads the text.
    encoding = starts("\xFF\xFE") ? kEncodingUtf16LE : starts("\xFE\xFF") ? kEncodingUtf16BE : kEncodingUnknown;
    if (encoding == kEncodingUnknown) return wxString();
    const wxMBConv& conv = encoding == kEncodingUtf16LE ? static_cast<const wxMBConv&>(wxMBConvUTF16LE())
                                                        : static_cast<const wxMBConv&>(wxMBConvUTF16BE());
    // Decodes everything after the two-byte mark with the converter the mark chose.
    return wxString(bytes.data() + 2, conv, bytes.size() - 2);
}

void WriteUtf8WithMark(const std::string& path, const wxString& text) {
    // The UTF-8 mark is written by hand ahead of the text. Binary mode keeps newline translation
    // from changing the bytes the import reads.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << text.utf8_str().data();
}

void WriteUtf16LeWithMark(const std::string& path, const wxString& text) {
    const wxMBConvUTF16LE conv;
    // The whole text is converted to UTF-16LE at once, so the file holds a mark and nothing but
    // UTF-16LE code units.
    const wxCharBuffer bytes = text.mb_str(conv);
    std::ofstream out(path, std::ios::binary);
    // The little-endian mark goes first, ahead of the card text.
    out << "\xFF\xFE";
    // write() takes an explicit length because UTF-16 text of Latin letters holds zero bytes, and
    // a stream insertion of a char pointer would stop at the first of them.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.length()));
}

// Tools > Import of a file: the chooser, the import dialog (its format as
// guessed is checked, then OK), the progress to its end, "Yes to All" for
// the first new category, and the result box. With several categories the
// category dialog follows and is closed.
wxString ImportThroughTheWindow(DorvaneFrame* frame, const std::string& path, int format, bool severalCategories) {
    // Both are filled by the step that closes the result box, and result is handed back to the
    // caller.
    wxString caption, result;
    ModalScript script;
    script.ChooseFile("Import Flashcards", path);
    script.Run<ImportDialog>("the import dialog", [format](ImportDialog& dialog) {
        // The format choice must already show the format the caller expects the guess to be, and
        // the preview must list at least one row.
        EXPECT_EQ(dynamic_cast<wxChoice*>(dialog.FindWindow(ImportDialog::kFormatChoiceId))->GetSelection(), format);
        EXPECT_GT(dynamic_cast<wxListCtrl*>(dialog.FindWindow(ImportDialog::kPreviewListId))->GetItemCount(), 0)
            << "no preview of the first card";
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    script.Run<ProgressDialog>("the import's progress");
    // The box is answered with its own code after a Yes-to-All click, so one answer covers every
    // new category in the file.
    script.Answer<ImportNewCategoryMessageBox>("the new-category question", [](ImportNewCategoryMessageBox& box) {
        wxCommandEvent click(wxEVT_BUTTON, ImportNewCategoryMessageBox::kYesToAllId);
        box.GetEventHandler()->ProcessEvent(click);
        return box.GetReturnCode();
    });
    // The result box is closed with OK, and its caption and text are captured into caption and
    // result.
    script.Message(wxID_OK, &caption, &result);
    // Only an import that brings several new categories is expected to open the category dialog;
    // Escape closes it.
    if (severalCategories) {
        script.Run<ManageCategoriesDialog>("the category dialog", [](ManageCategoriesDialog& dialog) {
            PressKey(dialog.GetList(), WXK_ESCAPE);
        });
    }
    PressKeyOn(frame->GetCardList()->GetListCtrl(), 'I', wxMOD_CONTROL);
    EXPECT_EQ(caption, "Import Complete") << result;
    return result;
}

TEST_F(ProgramTest, ARowFileAndADelimitedFileAreImportedWithTheNewCategoryQuestion) {
    Start();
    const std::string animals = account.File("animals.txt");
    // A row-format file in UTF-16LE: a blank line separates the two cards, and the Notes field
    // given twice is expected back as two lines.
    WriteUtf16LeWithMark(animals,
                         "Front: der Hund\nBack: the dog\nCategory: Animals\nNotes: first line\nNotes: second line\n\n"
                         "Front: die Katze\nBack: the cat\nCategory: Animals\nIntroduced: true\n"
                         "LastReview: 2023-11-14 22:13:20Z\nReviewInterval: 86400.500000\nDifficulty: 20\n");
    // Both cards are new, so nothing is merged or ignored. Only one category arrives, so no
    // category dialog is expected.
    EXPECT_TRUE(ImportThroughTheWindow(frame, animals, kFormatDvx, false)
                    .StartsWith("2 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n"));
    {
        std::unique_ptr<CardDatabase> disk = Disk();
        EXPECT_EQ(CategoryNames(*disk), std::vector<wxString>{"Animals"});
        // The two Notes rows are joined with a newline.
        EXPECT_EQ(CardWithFront(*disk, "der Hund").Notes, "first line\nsecond line");
        const FlashCard cat = CardWithFront(*disk, "die Katze");
        EXPECT_TRUE(cat.Forward.Introduced);
        // The LastReview text must read back as kNow. kNow seconds times 1000 gives the
        // milliseconds that wxDateTime takes here.
        EXPECT_EQ(cat.Forward.LastReview, wxDateTime(wxLongLong(kNow * 1000)));
        // 86400.5 is exact in a float, so plain equality holds after parsing "86400.500000".
        EXPECT_EQ(cat.Forward.ReviewInterval, 86400.5f);
        EXPECT_EQ(cat.Forward.Difficulty, 20);
        // The file gives only forward fields, so the reverse direction stays new.
        EXPECT_FALSE(cat.Reverse.Introduced);
    }
    // The imported category becomes current, and the list shows just its cards.
    EXPECT_EQ(Setting("CurrentCategory"), "Animals");
    EXPECT_EQ(ListedFronts(), (std::vector<wxString>{"der Hund", "die Katze"}));

    // Two new categories: one question answered for both, the first of
    // them current, and the category dialog to sort them out.
    const std::string colours = account.File("colours.txt");
    // A tab-delimited UTF-8 file whose header row names the columns. "grün" checks that a
    // non-ASCII letter survives the mark and the decoder.
    WriteUtf8WithMark(colours, wxString::FromUTF8("Front\tBack\tCategory\tLastScore\tIntroduced\n"
                                                  "rot\tred\tColours\t4\ttrue\n"
                                                  "grün\tgreen\tColours\t0\tfalse\n"
                                                  "Kreis\tcircle\tShapes\t0\tfalse\n"));
    // This file brings two new categories, so the category dialog is expected after the result
    // box.
    const wxString result = ImportThroughTheWindow(frame, colours, kFormatDelimited, true);
    EXPECT_TRUE(result.StartsWith("3 Records Inserted\n")) << result;
    {
        std::unique_ptr<CardDatabase> disk = Disk();
        EXPECT_EQ(CategoryNames(*disk), (std::vector<wxString>{"Animals", "Colours", "Shapes"}));
        // Five cards in all: two from the first file and three from this one.
        EXPECT_EQ(AllCards(*disk).size(), 5u);
        EXPECT_EQ(CardWithFront(*disk, "rot").Forward.LastScore, 4);
        EXPECT_EQ(CardWithFront(*disk, "Kreis").CategoryId, CategoryIdOf(*disk, "Shapes"));
    }
    // Colours, the first new category in file order, becomes current, so the list holds only its
    // two cards; Kreis sits under Shapes.
    EXPECT_EQ(Setting("CurrentCategory"), "Colours");
    EXPECT_EQ(frame->GetCategoryCaption()->GetLabel(), "Category: Colours");
    EXPECT_EQ(ListedFronts(), (std::vector<wxString>{"rot", wxString::FromUTF8("grün")}));
}

// One export to try. encodingRow and delimiterRow are rows of the export options' choices, and
// encoding is the mark the written file must start with.
struct ExportCase {
    const char* name;
    int encodingRow;  // of the export options' encoding choice
    TextEncoding encoding;
    int format;
    int delimiterRow;
    bool schedules;
};

// Every encoding appears twice, once with schedules and once without. Each format also appears
// both with and without schedules. delimiterRow is read only for the delimited format.
const ExportCase kExports[] = {
    {"utf16le-rows-schedules", 0, kEncodingUtf16LE, kFormatDvx, 0, true},
    {"utf16le-semicolons", 0, kEncodingUtf16LE, kFormatDelimited, kDelimiterSemicolon, false},
    {"utf16be-tabs-schedules", 1, kEncodingUtf16BE, kFormatDelimited, kDelimiterTab, true},
    {"utf16be-rows", 1, kEncodingUtf16BE, kFormatDvx, 0, false},
    {"utf8-commas-schedules", 2, kEncodingUtf8, kFormatDelimited, kDelimiterComma, true},
    {"utf8-rows", 2, kEncodingUtf8, kFormatDvx, 0, false},
};

// An interval as an export states it: six decimals.
wxString StatedInterval(float interval) {
    // "%f" always prints six decimals: 86400.5f gives "86400.500000", while 1e-7f gives
    // "0.000000", so a value that small cannot survive the text.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(interval));
    return text;
}

class ExportAndReimport : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::unique_ptr<CardDatabase> store = Store();
        // CategoryInsert returns 0 on success. All three categories must exist before cards are
        // made in them.
        for (const char* name : {"German", "French", "Default"}) ASSERT_EQ(store->CategoryInsert(name), 0);
        // Turns seconds into the milliseconds that wxDateTime takes.
        const auto at = [](std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); };
        const auto schedule = [&](ReviewState& state, float interval, std::int64_t lastReview, int difficulty,
                                  int score, int erc) {
            state.Introduced = true;
            state.ReviewInterval = interval;
            state.LastReview = at(lastReview);
            state.Difficulty = static_cast<std::uint8_t>(difficulty);
            state.LastScore = static_cast<std::uint8_t>(score);
            state.ERC = erc;
        };
        // order becomes the card's introduction order, which the reimport compares.
        const auto add = [&](const wxString& front, const wxString& back, const wxString& category, int order) {
            return NewCardIn(*store, category, front, back, order);
        };
        // Letters outside Latin-1 and outside the basic plane, several lines
        // and both schedules in odd states.
        FlashCard trouble = add(wxString::FromUTF8("Ärger 🐕"), wxString::FromUTF8("trouble; 困る"), "German", 0);
        trouble.Author = "me";
        trouble.Chapter = "Ch. 1";
        trouble.Notes = "line one\nline two";
        // Both directions are scheduled with different values in every field, so a swapped
        // direction would show up on reimport.
        schedule(trouble.Forward, 1234.5678f, kNow - 86400, 12, 4, 3);
        schedule(trouble.Reverse, 0.5f, kNow - 10, 20, 1, 0);
        // A second part on the front; an interval below what six decimals
        // can state.
        FlashCard paris = add(wxString::FromUTF8("Paris\n【capital】"), "France", "French", 1);
        // 1e-7 comes back as 0 after the six-decimal round trip. The reverse direction is left
        // new.
        schedule(paris.Forward, 1e-7f, kNow - 5, 16, 0, 0);
        // Every delimiter and a quotation mark in one field; in the default
        // category, which the export names by leaving it out.
        FlashCard marks = add("a, b; \"quoted\"\tand a tab", "x", "Default", 2);
        // Together with plain's ReverseX below, both exclusion flags are set on some card.
        marks.ForwardX = true;
        FlashCard plain = add("plain", "card", "German", 5);
        plain.ReverseX = true;
        schedule(plain.Forward, 86400.5f, kNow - 100000, 16, 5, 1);
        // originals holds copies taken after each insert, and the reimport looks each card up by
        // its CardId.
        for (FlashCard* card : {&trouble, &paris, &marks, &plain}) {
            ASSERT_EQ(store->InsertFlashCard(*card), 0);
            originals.push_back(*card);
        }
        // Maps each front to its category's name. The four fronts differ, so no key is
        // overwritten.
        for (const FlashCard& card : originals) {
            CategoryList category;
            ASSERT_EQ(store->ReadCategoryById(card.CategoryId, category), 0);
            categoryOf[card.Front] = category.front().Name;
        }
        // German is current when the program starts.
        ASSERT_TRUE(WriteConfigString("CurrentCategory", "German"));
    }

    // Tools > Export with the case's choices to the path.
    void Export(const ExportCase& c, const std::string& path) {
        ModalScript script;
        script.Run<ExportOptionsDialog>("the export options", [&c](ExportOptionsDialog& dialog) {
            // The encoding and format are chosen by row index in their choices.
            Choose(dynamic_cast<wxChoice*>(dialog.FindWindow(ExportOptionsDialog::kEncodingChoiceId)), c.encodingRow);
            Choose(dynamic_cast<wxChoice*>(dialog.FindWindow(ExportOptionsDialog::kFormatChoiceId)), c.format);
            // The delimiter choice is set only for the delimited format.
            if (c.format == kFormatDelimited) {
                Choose(dynamic_cast<wxChoice*>(dialog.FindWindow(ExportOptionsDialog::kDelimiterChoiceId)),
                       c.delimiterRow);
            }
            auto* schedules = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ExportOptionsDialog::kIncludeSchedulingId));
            // A click toggles the box, so it is clicked only when its state differs from the
            // case's.
            if (schedules->GetValue() != c.schedules) ClickButton(schedules);
            EXPECT_EQ(schedules->GetValue(), c.schedules);
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        script.ChooseFile("Export Flashcards", path);
        script.Run<ProgressDialog>("the export's progress");
        // The result box must count all four originals.
        script.Message(wxID_OK, "Export Complete", wxString::Format("%zu Records Exported", originals.size()));
        // The export is started from the menu item only after the script is set up.
        ChooseMenu(frame, DorvaneFrame::kIdExport);
    }

    std::vector<FlashCard> originals;
    std::map<wxString, wxString> categoryOf;
};

TEST_F(ExportAndReimport, EachEncodingWithAndWithoutSchedulesComesBackInAFreshAccount) {
    Start();
    std::map<std::string, std::string> files;
    // Each case writes its own file in the first account. The paths are kept for the reimport
    // pass.
    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.name);
        const std::string path = account.File(std::string(c.name) + ".txt");
        Export(c, path);
        files[c.name] = path;
        TextEncoding encoding = kEncodingUnknown;
        // The byte-order mark must name the case's encoding.
        const wxString text = DecodeWithMark(ReadBytes(path), encoding);
        EXPECT_EQ(encoding, c.encoding) << "the byte-order mark";
        // Each direction's stated interval must appear in the text exactly when schedules are
        // exported. For example, "86400.500000" appears only in the files that include schedules.
        for (const FlashCard& card : originals) {
            for (const ReviewState* state : {&card.Forward, &card.Reverse}) {
                EXPECT_EQ(text.Contains(StatedInterval(state->ReviewInterval)), c.schedules)
                    << StatedInterval(state->ReviewInterval);
            }
        }
    }
    // The first account is closed before any fresh one starts.
    ExitMainWindow(frame);

    for (const ExportCase& c : kExports) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh account, so every card is inserted new and nothing merges with an
        // earlier import.
        account = FreshAccount();
        Start();
        // Three categories arrive, so the category dialog is expected.
        EXPECT_TRUE(ImportThroughTheWindow(frame, files[c.name], c.format, true)
                        .StartsWith(wxString::Format("%zu Records Inserted\n", originals.size())));
        std::unique_ptr<CardDatabase> disk = Disk();
        // Default is expected back as well, even though the export leaves its name out.
        EXPECT_EQ(CategoryNames(*disk), (std::vector<wxString>{"Default", "French", "German"}));
        for (const FlashCard& original : originals) {
            SCOPED_TRACE(original.Front);
            FlashCardList found;
            // The card must come back under the id it had when it was exported.
            ASSERT_EQ(disk->ReadFlashCardById(found, original.CardId), 0);
            ASSERT_EQ(found.size(), 1u) << "the card did not come back under its id";
            const FlashCard& back = found.front();
            EXPECT_EQ(back.Front, original.Front);
            EXPECT_EQ(back.Back, original.Back);
            EXPECT_EQ(back.Author, original.Author);
            EXPECT_EQ(back.Chapter, original.Chapter);
            EXPECT_EQ(back.Notes, original.Notes);
            EXPECT_EQ(back.IntroductionOrder, original.IntroductionOrder);
            EXPECT_EQ(back.ForwardX, original.ForwardX);
            EXPECT_EQ(back.ReverseX, original.ReverseX);
            CategoryList category;
            ASSERT_EQ(disk->ReadCategoryById(back.CategoryId, category), 0);
            ASSERT_EQ(category.size(), 1u);
            EXPECT_EQ(category.front().Name, categoryOf[original.Front]);
            // Each pair holds what was stored and what came back, for one direction.
            const std::pair<const ReviewState*, const ReviewState*> directions[] = {
                {&original.Forward, &back.Forward}, {&original.Reverse, &back.Reverse}};
            for (auto [was, is] : directions) {
                // Without schedules, the expected state is a default ReviewState.
                const ReviewState fresh = c.schedules ? *was : ReviewState();
                EXPECT_EQ(is->Introduced, fresh.Introduced);
                EXPECT_EQ(is->LastReview, fresh.LastReview);
                EXPECT_EQ(is->LastScore, fresh.LastScore);
                EXPECT_EQ(is->Difficulty, fresh.Difficulty);
                EXPECT_EQ(is->ERC, fresh.ERC);
                // The expected interval is the value its six-decimal text reads back as: 1e-7
                // gives "0.000000", so the expected value is 0.
                EXPECT_EQ(is->ReviewInterval, std::strtof(StatedInterval(fresh.ReviewInterval).c_str(), nullptr));
            }
        }
        CloseMainWindow(frame);
    }
}

}  // namespace
}  // namespace dorvane
