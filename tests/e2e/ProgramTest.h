#pragma once
// A test of the program as a user meets it: a fresh account, the main
// window built as the start-up builds it (after the user's earlier data, if
// any, was put in its place), a fixed clock and the scheduler's random
// sequence from its start. The start-up's own window stays hidden meanwhile.
#include <cstdint>
#include <memory>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/splash.h>

#include "shell/DatabasePlace.h"
#include "shell/ui/CardList.h"
#include "shell/ui/DorvaneApp.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/FindCardDialog.h"
#include "study/ui/CardViewer.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/Random.h"
#include "tests/e2e/ProgramDriver.h"

namespace dorvane::test {

class ProgramTest : public testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000;

    void SetUp() override {
        if (wxFrame* started = wxGetApp().GetMainWindow()) started->Hide();
        // The start-up's splash stays on top for its time: a test that runs
        // first in a run of its own would click on it instead of its window.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* splash = dynamic_cast<wxSplashScreen*>(window)) splash->Close(true);
        Settle();
        account = FreshAccount();
        SetNowForTesting(kNow);
        SeedRandForTesting();
    }

    void TearDown() override {
        if (frame) CloseMainWindow(frame);
        SetNowForTesting(std::nullopt);
        SeedRandForTesting();
    }

    // The database in its place, for the user's earlier cards.
    std::unique_ptr<CardDatabase> Store() {
        wxString error;
        std::unique_ptr<CardDatabase> database = OpenDatabaseIn(wxString::FromUTF8(account.DataDir()), error);
        EXPECT_TRUE(database) << error;
        return database;
    }
    // What the database file holds, read over a connection of its own.
    std::unique_ptr<CardDatabase> Disk() { return OpenDatabaseFile(account.DatabaseFile()); }
    wxString Setting(const wxString& key) const { return StoredSetting(account, key); }

    void Start() { frame = StartMainWindow(); }

    wxListCtrl* List() const { return frame->GetCardList()->GetListCtrl(); }
    // The fronts the card list shows, top to bottom.
    std::vector<wxString> ListedFronts() const { return FrontsOf(frame->GetCardList()); }
    CardViewer* Viewer() const { return ViewerOf(frame); }

    // The find dialog opened from the card list's keyboard, the text searched
    // for and the dialog closed with Escape: the fronts it found, in the
    // order it shows them.
    std::vector<wxString> FoundFronts(const wxString& text) {
        std::vector<wxString> found;
        ModalScript script;
        script.Run<FindCardDialog>("the find dialog", [&](FindCardDialog& dialog) {
            CardList* results = SearchIn(dialog, text);
            if (results) found = FrontsOf(results);
            if (wxWindow* field = dialog.FindWindow(FindCardDialog::kSearchFieldId)) PressKey(field, WXK_ESCAPE);
        });
        PressKeyOn(List(), 'F', wxMOD_CONTROL);
        return found;
    }

    Account account;
    DorvaneFrame* frame = nullptr;
};

// A dialog's button by its id.
inline wxButton* ButtonOf(wxWindow* dialog, int id) { return dynamic_cast<wxButton*>(dialog->FindWindow(id)); }

// The row of a report list whose first column reads text, or -1.
inline long RowOf(wxListCtrl* list, const wxString& text) {
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == text) return row;
    ADD_FAILURE() << "no row \"" << text << "\"";
    return -1;
}

}  // namespace dorvane::test
