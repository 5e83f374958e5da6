// The program on a database file that a failing disk has damaged: from the
// moment the window knows, nothing writes to the file. Each write the user
// attempts through the window is refused with one box that names the damage,
// what can still be read keeps working, and the file keeps its bytes.
#include <filesystem>
#include <fstream>
#include <limits>

#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/ProgressDialog.h"
#include "shell/CategoryManagement.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/LearningProgress.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "store/ui/DamageWatch.h"
#include "study/ui/CardViewer.h"
#include "study/ui/RescoreMessageBox.h"
#include "study/ui/StudyPanel.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/shell/ui/CardListDriver.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

using namespace test;

const wxString kDamaged = "The database file is damaged.";
constexpr int kCards = 300;

wxString FrontOf(int i) { return wxString::Format("card %03d", i); }

class DamagedStore : public ProgramTest {
protected:
    // kCards new cards in "Default", an empty category "Spare", a category
    // "Late" whose one card was answered early so often that its early-review
    // counter is at its limit, and leaves of one index of the file written
    // over (see DamageTreeLeaves).
    void MakeFile(const char* damagedTree, bool middleOnly) {
        {
            std::unique_ptr<CardDatabase> store = Store();
            ASSERT_EQ(store->CategoryInsert("Default"), 0);
            ASSERT_EQ(store->CategoryInsert("Spare"), 0);
            ASSERT_EQ(store->CategoryInsert("Late"), 0);
            FlashCard late = NewCardIn(*store, "Late", "late", "late back");
            late.Forward.Introduced = true;
            late.Forward.ReviewInterval = 1e6f;
            late.Forward.LastReview = wxDateTime(wxLongLong((kNow - 10) * 1000));
            late.Forward.ERC = std::numeric_limits<std::int32_t>::max();
            ASSERT_EQ(store->InsertFlashCard(late), 0);
            CardDatabase::Transaction writes(*store);
            for (int i = 0; i < kCards; ++i) {
                ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, "Default", FrontOf(i), FrontOf(i) + " back", i)), 0);
            }
            ASSERT_EQ(writes.Commit(), 0);
        }
        ASSERT_NO_FATAL_FAILURE(DamageTreeLeaves(account.DatabaseFile(), damagedTree, middleOnly));
        digest = FileDigest(account.DatabaseFile());
    }

    // The find dialog's results sorted by front: with the middle of the
    // index by front damaged, the read meets the damage, and once the dialog
    // is closed the window tells of it, once.
    void LearnTheDamageThroughASortedSearch() {
        ASSERT_FALSE(frame->GetDatabase()->IsKnownDamaged()) << "the start-up met the damage";
        ModalScript script;
        script.Run<FindCardDialog>("the find dialog", [](FindCardDialog& dialog) {
            CardList* results = SearchIn(dialog, "card");
            ASSERT_TRUE(results);
            EXPECT_EQ(results->GetRowCount(), static_cast<std::size_t>(kCards));
            ClickAt(HeaderPoint(results->GetListCtrl(), 1));
            PressKey(dialog.FindWindow(FindCardDialog::kSearchFieldId), WXK_ESCAPE);
        });
        script.Message(wxID_OK, "Error", kDamaged);
        PressKeyOn(List(), 'F', wxMOD_CONTROL);
        ASSERT_TRUE(frame->GetDatabase()->IsKnownDamaged()) << "the sorted search did not meet the damage";
        // The box comes once the window idles; one that never comes is
        // reported by the script.
        WaitUntil([&script] { return script.AllSeen(); }, 10000);
        IdleAWhile();
    }

    // Idle long enough for the window to tell of damage it has learnt of, so
    // that a box that should not come would.
    static void IdleAWhile() { Settle(3 * DamageWatch::kSettleMilliseconds); }

    void ShowView(bool study) {
        if (frame->IsStudyViewShown() != study) ClickButton(frame->GetViewButton());
        ASSERT_EQ(frame->IsStudyViewShown(), study);
    }
    void ExpectFileUntouched() {
        EXPECT_EQ(FileDigest(account.DatabaseFile()), digest) << "the database file was written";
        EXPECT_FALSE(std::filesystem::exists(account.DatabaseFile() + "-journal"));
    }

    std::size_t digest = 0;
};

// One write the user attempts: the dialogs it brings up before its failure
// box (answered or worked inside the script), what starts it, and that box.
struct Attempt {
    const char* name;
    bool inStudyView;
    std::function<void(ModalScript&)> dialogs;
    std::function<void(DorvaneFrame*)> start;
    const char* caption;
    wxString failure;
};

// The editor: the text typed into a field, OK clicked, the failure box
// answered in between (the script's next step), then Escape.
ModalScript& EditAndTryToSave(ModalScript& script, const std::function<void(Editor&)>& type) {
    return script.Run<EditCardDialog>("the card editor", [type](EditCardDialog& dialog) {
        Editor editor(&dialog);
        type(editor);
        ClickButton(ButtonOf(&dialog, wxID_OK));
        EXPECT_TRUE(dialog.IsModal()) << "the editor keeps what was typed";
        PressKey(editor.Front(), WXK_ESCAPE);
    });
}

// The category dialog: the row with the name clicked, then the button.
ModalScript& CategoryCommand(ModalScript& script, const wxString& row, int button) {
    return script.Run<ManageCategoriesDialog>("the category dialog", [row, button](ManageCategoriesDialog& dialog) {
        if (!row.empty()) ClickListRow(dialog.GetList(), RowOf(dialog.GetList(), row));
        ClickButton(ButtonOf(&dialog, button));
        PressKey(dialog.GetList(), WXK_ESCAPE);
    });
}

ModalScript& TypeName(ModalScript& script, const wxString& name) {
    return script.Answer<wxTextEntryDialog>("the name \"" + name + "\"", [name](wxTextEntryDialog& entry) {
        entry.SetValue(name);
        return static_cast<int>(wxID_OK);
    });
}

std::vector<Attempt> Attempts(const std::string& importFile) {
    const auto key = [](int code, int modifiers = wxMOD_NONE) {
        return [code, modifiers](DorvaneFrame* frame) {
            wxWindow* view = frame->IsStudyViewShown() ? static_cast<wxWindow*>(ViewerOf(frame))
                                                       : frame->GetCardList()->GetListCtrl();
            PressKeyOn(view, code, modifiers);
        };
    };
    const auto keys = [](std::vector<int> codes) {
        return [codes](DorvaneFrame* frame) {
            for (int code : codes) PressKeyOn(ViewerOf(frame), code);
        };
    };
    const auto menu = [](int id) { return [id](DorvaneFrame* frame) { ChooseMenu(frame, id); }; };
    const auto onFirstRow = [](std::function<void(DorvaneFrame*)> then) {
        return [then](DorvaneFrame* frame) {
            ClickListRow(frame->GetCardList()->GetListCtrl(), 0);
            then(frame);
        };
    };
    const auto none = [](ModalScript&) {};
    const wxString scoreFailure = "The score cannot be saved in the database.\n" + kDamaged;
    const wxString cardFailure = "The card cannot be saved in the database.\n" + kDamaged;
    return {
        // The back shown, then Enter scores the card 3.
        {"score", true, none, keys({WXK_RIGHT, WXK_RETURN}), "Error", scoreFailure},
        // Back to the card just scored, a higher score, Enter, and Rescore.
        {"rescore", true,
         [](ModalScript& s) {
             s.Run<RescoreMessageBox>("the rescore question", [](RescoreMessageBox& box) {
                 ClickButton(box.FindWindow(RescoreMessageBox::kRescoreId));
             });
         },
         keys({WXK_LEFT, WXK_UP, WXK_RETURN}), "Error", scoreFailure},
        {"delete in the study view", true,
         [](ModalScript& s) { s.Message(wxID_OK, "Delete Card", "Do you really want to delete this card?"); },
         key(WXK_DELETE), "Error", "The card cannot be deleted from the database.\n" + kDamaged},
        {"edit in the study view", true,
         [](ModalScript& s) { EditAndTryToSave(s, [](Editor& e) { TypeInto(e.Back(), "changed"); }); },
         key('E', wxMOD_CONTROL), "Error", cardFailure},
        {"edit from the list", false,
         [](ModalScript& s) { EditAndTryToSave(s, [](Editor& e) { TypeInto(e.Back(), "changed"); }); },
         onFirstRow(key('E', wxMOD_CONTROL)), "Error", cardFailure},
        {"new card", false,
         [](ModalScript& s) {
             EditAndTryToSave(s, [](Editor& e) {
                 TypeInto(e.Front(), "new front");
                 TypeInto(e.Back(), "new back");
             });
         },
         key('N', wxMOD_CONTROL), "Error", cardFailure},
        {"new card in a new category", false,
         [](ModalScript& s) {
             EditAndTryToSave(s, [](Editor& e) {
                 TypeInto(e.Front(), "new front");
                 TypeInto(e.Back(), "new back");
                 e.ShowPage(1);
                 Editor::Type(e.Category(), "Fresh");
             });
             s.Message(wxID_YES, "Create Category?",
                       "Category \"Fresh\" does not exist.  Would you like to create it?");
         },
         menu(DorvaneFrame::kIdNewCard), "Error",
         "The category \"Fresh\" cannot be created in the database.\n" + kDamaged},
        {"delete from the list", false,
         [](ModalScript& s) {
             s.Message(wxID_OK, "Delete Card(s)", "Do you really want to delete the selected card(s)?");
         },
         onFirstRow(key(WXK_DELETE)), "Error", "The card(s) cannot be deleted from the database.\n" + kDamaged},
        {"add a category", false,
         [](ModalScript& s) { TypeName(CategoryCommand(s, "", ManageCategoriesDialog::kAddId), "Fresh"); },
         menu(DorvaneFrame::kIdCategories), "Error",
         "The category \"Fresh\" cannot be created in the database.\n" + kDamaged},
        {"rename a category", false,
         [](ModalScript& s) { TypeName(CategoryCommand(s, "Spare", ManageCategoriesDialog::kRenameId), "Renamed"); },
         menu(DorvaneFrame::kIdCategories), "Error",
         "The category \"Spare\" cannot be renamed in the database.\n" + kDamaged},
        {"merge a category into another", false,
         [](ModalScript& s) {
             TypeName(CategoryCommand(s, "Spare", ManageCategoriesDialog::kRenameId), "Default");
             s.Message(wxID_OK, "Confirm Rename", MergeQuestion("Spare", "Default"));
         },
         menu(DorvaneFrame::kIdCategories), "Error",
         "The category \"Spare\" cannot be renamed in the database.\n" + kDamaged},
        {"delete a category", false,
         [](ModalScript& s) {
             CategoryCommand(s, "Spare", ManageCategoriesDialog::kDeleteId);
             s.Message(wxID_OK, "Delete Category", "Do you really want to delete the selected category?");
         },
         menu(DorvaneFrame::kIdCategories), "Error",
         "The category \"Spare\" cannot be deleted from the database.\n" + kDamaged},
        {"import", false,
         [importFile](ModalScript& s) {
             s.ChooseFile("Import Flashcards", importFile);
             s.Run<ImportDialog>("the import dialog",
                                 [](ImportDialog& dialog) { ClickButton(dialog.FindWindow(wxID_OK)); });
             s.Run<ProgressDialog>("the import's progress");
         },
         key('I', wxMOD_CONTROL), "Import Failed", "The database cannot be written.\n" + kDamaged},
    };
}

TEST_F(DamagedStore, FromTheMomentTheWindowKnowsNothingWritesToTheFile) {
    // The middle of the index by front: a search sorted by front meets the
    // damage, while the attempts below, which change only the first card or
    // add one after the last, would not reach it.
    ASSERT_NO_FATAL_FAILURE(MakeFile("Cards_Front_Back", true));
    const std::string importFile = account.File("new.txt");
    std::ofstream(importFile) << "Front: imported\nBack: card\n";
    Start();
    ASSERT_NO_FATAL_FAILURE(LearnTheDamageThroughASortedSearch());
    ExpectFileUntouched();

    for (const Attempt& attempt : Attempts(importFile)) {
        SCOPED_TRACE(attempt.name);
        ShowView(attempt.inStudyView);
        {
            // Exactly these dialogs, the failure box once, and nothing after
            // it while the window idles.
            ModalScript script;
            attempt.dialogs(script);
            script.Message(wxID_OK, attempt.caption, attempt.failure);
            attempt.start(frame);
            IdleAWhile();
        }
        ExpectFileUntouched();
    }

    // What survives is read as before: the list, a search, the card on show
    // in study, the learning progress, and every card exported.
    ShowView(false);
    std::vector<wxString> all;
    for (int i = 0; i < kCards; ++i) all.push_back(FrontOf(i));
    EXPECT_EQ(ListedFronts(), all);
    std::vector<wxString> expected;
    for (const wxString& front : all)
        if (front.Contains("card 01")) expected.push_back(front);
    EXPECT_EQ(FoundFronts("card 01"), expected);
    ShowView(true);
    EXPECT_EQ(Viewer()->GetCardText(), FrontOf(0));
    {
        ModalScript script;
        script.Run<LearningProgress>("the learning progress", [](LearningProgress& dialog) {
            EXPECT_EQ(LabelOf(&dialog, LearningProgress::kTotalId), wxString::Format("%d", kCards));
            EXPECT_EQ(LabelOf(&dialog, LearningProgress::kForwardIds[2]), wxString::Format("%d", kCards))
                << "waiting";
            PressKey(&dialog, WXK_ESCAPE);
        });
        PressKeyOn(Viewer(), 'P', wxMOD_CONTROL);
    }
    const std::string exported = account.File("survivors.txt");
    {
        ModalScript script;
        script.Run<ExportOptionsDialog>("the export options",
                                        [](ExportOptionsDialog& dialog) { ClickButton(dialog.FindWindow(wxID_OK)); });
        script.ChooseFile("Export Flashcards", exported);
        script.Run<ProgressDialog>("the export's progress");
        // Every category's cards: the late card as well.
        script.Message(wxID_OK, "Export Complete", wxString::Format("%d Records Exported", kCards + 1));
        ChooseMenu(frame, DorvaneFrame::kIdExport);
    }
    EXPECT_TRUE(std::filesystem::exists(exported));
    ExpectFileUntouched();
    CloseMainWindow(frame);
    ExpectFileUntouched();
}

// An early score at the counter limit would start the periodic maintenance,
// which writes every card: on a damaged file neither the maintenance nor its
// boxes come, only the score's own refusal.
TEST_F(DamagedStore, AnEarlyScoreAtTheCounterLimitAnnouncesNoMaintenance) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("Cards_Front_Back", true));
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Late"));
    Start();
    ASSERT_NO_FATAL_FAILURE(LearnTheDamageThroughASortedSearch());
    ShowView(true);
    ASSERT_EQ(Viewer()->GetCardText(), "late");
    {
        ModalScript script;
        script.Message(wxID_OK, "Error", "The score cannot be saved in the database.\n" + kDamaged);
        PressKeyOn(Viewer(), WXK_RIGHT);
        PressKeyOn(Viewer(), WXK_RETURN);
        IdleAWhile();
    }
    ExpectFileUntouched();
}

// A score whose own write is the first to meet the damage says so once: the
// window does not tell of the same damage again afterwards.
TEST_F(DamagedStore, AScoreThatMeetsTheDamageIsToldOnce) {
    // Only the early-review order, which a new card's first score moves it in.
    ASSERT_NO_FATAL_FAILURE(MakeFile("Cards_CategoryId_ForwardX_Introduced_ERC_NextReview", false));
    Start();
    ShowView(true);
    ASSERT_FALSE(frame->GetDatabase()->IsKnownDamaged());
    {
        ModalScript script;
        script.Message(wxID_OK, "Error", "The score cannot be saved in the database.\n" + kDamaged);
        PressKeyOn(Viewer(), WXK_RIGHT);
        PressKeyOn(Viewer(), WXK_RETURN);
        EXPECT_TRUE(frame->GetDatabase()->IsKnownDamaged());
        IdleAWhile();
    }
    ExpectFileUntouched();
}

}  // namespace
}  // namespace dorvane
