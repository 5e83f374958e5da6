#pragma once
// Drives the whole program as a user meets it: an account of its own (home,
// settings and data folders), the main window built as the program's
// start-up builds it, menu commands chosen as a click chooses them, keys
// through the display, the modal dialogs of a command answered or worked
// through for real, and the program built for tests run as a second process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include "store/CardDatabase.h"
#include "support/DialogDriver.h"
#include "support/GuiTest.h"

class wxFrame;

namespace dorvane {
class CardList;
class CardViewer;
class DorvaneFrame;
class FindCardDialog;
}

namespace dorvane::test {

// A user's home with the settings and data folders below it.
struct Account {
    std::string home;

    std::string ConfigFile() const;    // the settings file
    std::string DataDir() const;       // the database's default folder
    std::string DatabaseFile() const;  // the database in that folder
    // A file name in a folder of the account's own, for files to import and
    // export.
    std::string File(const std::string& name) const;
};

// A new, empty account; HOME and the XDG folders point at it from now on.
Account FreshAccount();
// The account the program started in (the test process's own home), used
// from now on.
Account StartUpAccount();
// Points HOME and the XDG folders at the account (the runtime folder, where
// the running instance listens, stays).
void UseAccount(const Account& account);

// The main window as the application makes it at start-up, shown.
DorvaneFrame* StartMainWindow();
// Card > Exit, then waits until the window is gone; the pointer is cleared.
void ExitMainWindow(DorvaneFrame*& frame);
// The same through the window's close box (a close request, as the window
// manager sends it).
void CloseMainWindow(DorvaneFrame*& frame);

// The menu is brought up to date as the toolkit does when it opens.
bool IsMenuEnabled(wxFrame* frame, int id);
bool IsMenuChecked(wxFrame* frame, int id);
// Chooses a menu item as a click does: only an enabled item can be chosen,
// a check item flips and a radio item is checked before the command goes
// out.
void ChooseMenu(wxFrame* frame, int id);
// Rests the pointer on the window and waits until the window manager has
// given its frame the keyboard.
void PointAt(wxWindow* window);
// A key (with modifiers) through the display, after PointAt.
void PressKeyOn(wxWindow* window, int key, int modifiers = wxMOD_NONE);
// Whether the keyboard is in the window, as GTK has it: the toolkit knows
// of no window with the keyboard while a part of a choice has it.
bool HasKeyboard(wxWindow* window);

// The fronts a card list shows, top to bottom.
std::vector<wxString> FrontsOf(CardList* list);
// The study view's card.
CardViewer* ViewerOf(DorvaneFrame* frame);
// In the find dialog: the text typed into its search field and Enter
// pressed there; its result list, null (and a failure) when it has none.
CardList* SearchIn(FindCardDialog& dialog, const wxString& text);
// The text of a dialog's label by its id ("<missing>" when it has none), such
// as a count of the learning progress.
wxString LabelOf(wxWindow* dialog, int id);

// A value of the account's settings file as it is on disk; empty when the
// key is not there.
wxString StoredSetting(const Account& account, const wxString& key);
bool HasStoredSetting(const Account& account, const wxString& key);

// A connection of its own to a database file, for checking what is on disk.
std::unique_ptr<CardDatabase> OpenDatabaseFile(const std::string& path);
// Every card, ordered by front.
FlashCardList AllCards(CardDatabase& database);
std::vector<wxString> CategoryNames(CardDatabase& database);
// The card with this front; a failure when there is none.
FlashCard CardWithFront(CardDatabase& database, const wxString& front);
std::int32_t CategoryIdOf(CardDatabase& database, const wxString& name);
// A new card with an id of its own in the named category, not yet stored.
FlashCard NewCardIn(CardDatabase& database, const wxString& category, const wxString& front, const wxString& back,
                    std::int32_t introductionOrder = 0);

// Runs the program built for tests (the program with the test hook) with
// these arguments in the current account, its message boxes answered with
// OK and noted in events; this process's windows keep handling events
// meanwhile. The exit status; -1 when it did not end within a minute (it is
// then killed).
int RunProgram(const std::vector<std::string>& args, const std::string& events);

// The dialogs one command opens, in order. Each step names the class it
// expects and either answers the dialog without showing it, or lets it run
// for real with act() working it from inside its modal loop (act must end
// it; one that stays open fails the test and is ended). A dialog that comes
// out of turn fails the test and is ended with Cancel, so that nothing
// waits for a user; steps left over fail the test when the script ends.
// The toolkit asks the hooks in the order they were made, so one script
// lives at a time: each in a block of its own around its command.
class ModalScript : public wxModalDialogHook {
public:
    ModalScript();
    ~ModalScript() override;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class Dialog>
    ModalScript& Answer(const wxString& what, std::function<int(Dialog&)> answer) {
        mSteps.push_back({what, [answer](wxDialog* dialog, bool& matched) -> int {
                              auto* typed = dynamic_cast<Dialog*>(dialog);
                              matched = typed != nullptr;
                              return typed ? answer(*typed) : wxID_CANCEL;
                          }});
        return *this;
    }

    template <class Dialog>
    ModalScript& Run(const wxString& what, std::function<void(Dialog&)> act = {}) {
        mSteps.push_back({what, [act](wxDialog* dialog, bool& matched) -> int {
                              auto* typed = dynamic_cast<Dialog*>(dialog);
                              matched = typed != nullptr;
                              if (!typed) return wxID_CANCEL;
                              if (act) WorkInside(typed, [act, typed] { act(*typed); });
                              return wxID_NONE;
                          }});
        return *this;
    }

    // The file dialog of an import or export with this message, answered
    // with a path typed into GTK's chooser.
    ModalScript& ChooseFile(const wxString& message, const std::string& path);
    // A message box with exactly this caption and text, answered.
    ModalScript& Message(int answer, const wxString& caption, const wxString& text);
    // A message box whose caption and text are kept for the test.
    ModalScript& Message(int answer, wxString* caption, wxString* text);

    // Whether the dialog of every step has come.
    bool AllSeen() const { return mNext >= mSteps.size(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    struct Step {
        wxString what;
        std::function<int(wxDialog*, bool&)> invoke;
    };
    // Runs act once the dialog's own modal loop is going.
    static void WorkInside(wxDialog* dialog, std::function<void()> act);

    std::vector<Step> mSteps;
    std::size_t mNext = 0;
};

}  // namespace dorvane::test
