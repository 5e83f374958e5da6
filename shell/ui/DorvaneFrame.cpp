/*
 * The main window, showing either a card list or a study panel under a top row of two buttons and
 * a category caption. The menu bar is built from a row table, and each item's shortcut is parsed
 * from its label. InitFrame builds the layout, sizes a first start, opens the database and
 * attaches the views as its observers. It then applies stored settings, notifies the views once
 * and starts the study timer. Without a database it disables the database commands and returns
 * false, leaving the window usable. Menu commands go to whichever view is shown or open dialogs,
 * and the option commands write their choice to the configuration and pass it to the study panel.
 */
#include "shell/ui/DorvaneFrame.h"

#include <algorithm>
#include <cstring>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/RunExport.h"
#include "shell/MainCommands.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/CardList.h"
#include "shell/ui/EulaDialog.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/HyperlinkCtrl.h"
#include "shell/ui/LearningProgress.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "shell/ui/OpenDatabase.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/WindowPlacement.h"
#include "store/ui/ColourText.h"
#include "store/ui/DamageWatch.h"
#include "store/ui/InUseBox.h"
#include "store/ui/WindowGeometry.h"
#include "study/CardEditorFields.h"
#include "study/IntroductionOptions.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/IntroductionOptionsDialog.h"
#include "study/ui/StudyPanel.h"

namespace dorvane {

// Dynamic creation goes through the default constructor, which creates no window; InitFrame must
// follow it.
wxIMPLEMENT_DYNAMIC_CLASS(DorvaneFrame, wxFrame);

// Several ids have both a command and an update handler. The update handlers set enabled and
// checked states each time the toolkit refreshes the menus, and the New Card button shares
// OnNewCard with the menu item.
wxBEGIN_EVENT_TABLE(DorvaneFrame, wxFrame)
    EVT_CLOSE(DorvaneFrame::OnClose)
    EVT_MENU(DorvaneFrame::kIdNewCard, DorvaneFrame::OnNewCard)
    EVT_MENU(DorvaneFrame::kIdEditCard, DorvaneFrame::OnEditCard)
    EVT_UPDATE_UI(DorvaneFrame::kIdEditCard, DorvaneFrame::OnUpdateEditCard)
    EVT_MENU(DorvaneFrame::kIdDeleteCard, DorvaneFrame::OnDeleteCard)
    EVT_UPDATE_UI(DorvaneFrame::kIdDeleteCard, DorvaneFrame::OnUpdateDeleteCard)
    EVT_MENU(DorvaneFrame::kIdExit, DorvaneFrame::OnExitCommand)
    EVT_MENU(DorvaneFrame::kIdHistory, DorvaneFrame::OnHistory)
    EVT_UPDATE_UI(DorvaneFrame::kIdHistory, DorvaneFrame::OnUpdateHistory)
    EVT_MENU(DorvaneFrame::kIdFindCard, DorvaneFrame::OnFindCard)
    EVT_MENU(DorvaneFrame::kIdLearningProgress, DorvaneFrame::OnLearningProgress)
    EVT_MENU(DorvaneFrame::kIdImport, DorvaneFrame::OnImport)
    EVT_MENU(DorvaneFrame::kIdExport, DorvaneFrame::OnExport)
    EVT_UPDATE_UI(DorvaneFrame::kIdExport, DorvaneFrame::OnUpdateExport)
    EVT_MENU(DorvaneFrame::kIdFont, DorvaneFrame::OnFont)
    EVT_MENU(DorvaneFrame::kIdFrontColor, DorvaneFrame::OnFrontColor)
    EVT_MENU(DorvaneFrame::kIdBackColor, DorvaneFrame::OnBackColor)
    EVT_MENU(DorvaneFrame::kIdIntroduction, DorvaneFrame::OnIntroductionOptions)
    EVT_MENU(DorvaneFrame::kIdReverseStudy, DorvaneFrame::OnReverseStudy)
    EVT_UPDATE_UI(DorvaneFrame::kIdReverseStudy, DorvaneFrame::OnUpdateReverseStudy)
    EVT_MENU(DorvaneFrame::kIdAdvancedCardProperties, DorvaneFrame::OnAdvancedCardProperties)
    EVT_UPDATE_UI(DorvaneFrame::kIdAdvancedCardProperties, DorvaneFrame::OnUpdateAdvancedCardProperties)
    EVT_MENU(DorvaneFrame::kIdScoringList, DorvaneFrame::OnScoringList)
    EVT_UPDATE_UI(DorvaneFrame::kIdScoringList, DorvaneFrame::OnUpdateScoring)
    EVT_MENU(DorvaneFrame::kIdScoringDropDown, DorvaneFrame::OnScoringDropDown)
    EVT_MENU(DorvaneFrame::kIdScoringQuick, DorvaneFrame::OnScoringQuick)
    EVT_MENU(DorvaneFrame::kIdCategories, DorvaneFrame::OnCategories)
    EVT_MENU(DorvaneFrame::kIdQuickHelp, DorvaneFrame::OnQuickHelp)
    EVT_MENU(DorvaneFrame::kIdUserGuide, DorvaneFrame::OnUserGuide)
    EVT_MENU(DorvaneFrame::kIdDisclaimer, DorvaneFrame::OnDisclaimer)
    EVT_MENU(DorvaneFrame::kIdAbout, DorvaneFrame::OnAbout)
    EVT_MENU(DorvaneFrame::kIdDeleteAllCards, DorvaneFrame::OnDeleteAllCards)
    EVT_BUTTON(DorvaneFrame::kIdNewCardButton, DorvaneFrame::OnNewCard)
    EVT_BUTTON(DorvaneFrame::kIdViewButton, DorvaneFrame::OnViewSwitch)
    EVT_UPDATE_UI(DorvaneFrame::kIdViewButton, DorvaneFrame::OnUpdateViewSwitch)
    EVT_TIMER(DorvaneFrame::kStudyTimerId, DorvaneFrame::OnStudyTimer)
    EVT_ACTIVATE(DorvaneFrame::OnActivate)
    EVT_CHAR_HOOK(DorvaneFrame::OnCharHook)
wxEND_EVENT_TABLE()

namespace {

// The configuration key for the window's stored placement; when no placement parses from it,
// InitFrame treats the start as a first start.
const char kGeometryKey[] = "DorvaneFramePosition";
// MenuTitle compares titles by pointer, so the test row in kMenuRows must use this array itself
// and not an equal literal.
const char kTestMenuTitle[] = "Test";
// The first filter is the one each file dialog starts with.
const char kCardFileWildcard[] = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
// The user guide, beside the program (the start-up makes its folder the
// working directory).
const char kUserGuideFile[] = "Help.htm";
const char kUserGuideOpener[] = "xdg-open";

// The commands that cannot run without a database.
const int kDatabaseCommandIds[] = {
    DorvaneFrame::kIdNewCard,  DorvaneFrame::kIdFindCard,   DorvaneFrame::kIdLearningProgress,
    DorvaneFrame::kIdImport,   DorvaneFrame::kIdExport,     DorvaneFrame::kIdCategories,
    DorvaneFrame::kIdDeleteAllCards,
};

// The study view's controls share ids with some menu items, and their own
// update events travel up to this window: the menu rules answer only menus.
bool IsMenuUpdate(wxUpdateUIEvent& event) {
    // Menu updates carry the wxMenu as their event object. Any other update is skipped on, so it
    // reaches its own handlers, and the caller leaves it alone.
    if (wxDynamicCast(event.GetEventObject(), wxMenu)) return true;
    event.Skip();
    return false;
}

// One row of the menu bar: a new menu starts where title is set; a
// separator has id 0; a submenu holds the radio rows that follow it with
// inSubmenu set.
struct MenuRow {
    // Non-null only on the first row of a menu, and used as that menu's title.
    const char* title;
    // A label holding a tab carries a shortcut after it, which BuildFrameLayout parses.
    const char* label;
    // Either a toolkit item kind or kSubmenu.
    wxItemKind kind;
    int id;
    // Path passed to LoadMenuBitmap; null adds the item without a bitmap.
    const char* bitmap;
    const char* help;
    // Set on the rows that go into the submenu opened by the latest kSubmenu row.
    bool inSubmenu;
};

// wxITEM_MAX is no real item's kind, so it can mark a submenu row.
constexpr wxItemKind kSubmenu = wxITEM_MAX;

// The first row must carry a title, because rows before any title would have no menu to go into.
// Any row with inSubmenu set must follow a kSubmenu row.
const MenuRow kMenuRows[] = {
    {"&Card", "&New\tCtrl+N", wxITEM_NORMAL, DorvaneFrame::kIdNewCard, "icons/oo/new-card-16.png", "", false},
    {nullptr, "&Edit...\tCtrl+E", wxITEM_NORMAL, DorvaneFrame::kIdEditCard, "icons/oo/edit-card-16.png", "", false},
    {nullptr, "&Delete\tDelete", wxITEM_NORMAL, DorvaneFrame::kIdDeleteCard, "icons/oo/stock_delete-16.png", "",
     false},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "E&xit\tAlt+F4", wxITEM_NORMAL, DorvaneFrame::kIdExit, nullptr, "", false},
    {nullptr, "History...", wxITEM_NORMAL, DorvaneFrame::kIdHistory, nullptr, "", false},
    {"&Tools", "&Find Card...\tCtrl+F", wxITEM_NORMAL, DorvaneFrame::kIdFindCard, "icons/nuvola/viewmag.png", "",
     false},
    {nullptr, "Learning &Progress...\tCtrl+P", wxITEM_NORMAL, DorvaneFrame::kIdLearningProgress,
     "icons/oo/stock_graphics-align-left-16.png", "", false},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "&Import...\tCtrl+I", wxITEM_NORMAL, DorvaneFrame::kIdImport, "icons/oo/import-16.png", "", false},
    {nullptr, "&Export...", wxITEM_NORMAL, DorvaneFrame::kIdExport, "icons/oo/export-16.png", "", false},
    {"&Options", "&Font...", wxITEM_NORMAL, DorvaneFrame::kIdFont, "icons/nuvola/font.png", "", false},
    {nullptr, "&Front Color...", wxITEM_NORMAL, DorvaneFrame::kIdFrontColor, "icons/nuvola/colors.png", "", false},
    {nullptr, "&Back Color...", wxITEM_NORMAL, DorvaneFrame::kIdBackColor, "icons/nuvola/colors.png", "", false},
    {nullptr, "&Introduction...", wxITEM_NORMAL, DorvaneFrame::kIdIntroduction, nullptr, "", false},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "Study Back->Front (&Reverse)", wxITEM_CHECK, DorvaneFrame::kIdReverseStudy, nullptr,
     "Use this option to review cards from back to front", false},
    {nullptr, "&Edit Advanced Card Properties", wxITEM_CHECK, DorvaneFrame::kIdAdvancedCardProperties, nullptr, "",
     false},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "&Scoring", kSubmenu, DorvaneFrame::kIdScoring, nullptr, "", false},
    {nullptr, "&List", wxITEM_RADIO, DorvaneFrame::kIdScoringList, nullptr, "", true},
    {nullptr, "&Drop Down", wxITEM_RADIO, DorvaneFrame::kIdScoringDropDown, nullptr, "", true},
    {nullptr, "&Quick", wxITEM_RADIO, DorvaneFrame::kIdScoringQuick, nullptr, "", true},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "Categories", wxITEM_NORMAL, DorvaneFrame::kIdCategories, nullptr, "", false},
    {"&Help", "&Quick Help...", wxITEM_NORMAL, DorvaneFrame::kIdQuickHelp, "icons/oo/stock_help-agent-16.png", "",
     false},
    {nullptr, "&User Guide...", wxITEM_NORMAL, DorvaneFrame::kIdUserGuide, "icons/oo/stock_help-book-16.png", "",
     false},
    {nullptr, "", wxITEM_SEPARATOR, 0, nullptr, "", false},
    {nullptr, "&Disclaimer...", wxITEM_NORMAL, DorvaneFrame::kIdDisclaimer, nullptr, "", false},
    {nullptr, "&About...", wxITEM_NORMAL, DorvaneFrame::kIdAbout, nullptr, "", false},
    {kTestMenuTitle, "Delete All Cards...", wxITEM_NORMAL, DorvaneFrame::kIdDeleteAllCards, nullptr, "", false},
};

// LoadMenuBitmap loads only these names, so a bitmap path in kMenuRows that is missing here gives
// its item a null bitmap.
const char* const kMenuBitmapFiles[] = {
    "icons/oo/new-card-16.png",       "icons/oo/edit-card-16.png",
    "icons/oo/stock_delete-16.png",   "icons/nuvola/viewmag.png",
    "icons/oo/stock_graphics-align-left-16.png",
    "icons/oo/import-16.png",         "icons/oo/export-16.png",
    "icons/nuvola/font.png",          "icons/nuvola/colors.png",
    "icons/oo/stock_help-agent-16.png", "icons/oo/stock_help-book-16.png",
};

// A row whose title is not translated: the test menu is found by it.
wxString MenuTitle(const char* title) { return title == kTestMenuTitle ? wxString(title) : wxGetTranslation(title); }

// Each titled row closes the menu being filled and opens a new one, and the last menu is closed
// after the loop. For example, the "&Card" row opens a menu that takes rows through History, and
// the "&Tools" row then appends it to the bar under the translated "&Card".
wxMenuBar* BuildMenuBar() {
    auto* bar = new wxMenuBar;
    wxMenu* menu = nullptr;
    wxMenu* submenu = nullptr;
    const MenuRow* menuRow = nullptr;
    // The title comes from the row that opened the current menu; before the first menu opens there
    // is nothing to append.
    auto finishMenu = [&] {
        if (menu) bar->Append(menu, MenuTitle(menuRow->title));
    };
    for (const MenuRow& row : kMenuRows) {
        if (row.title) {
            finishMenu();
            menu = new wxMenu;
            menuRow = &row;
        }
        wxMenu* into = row.inSubmenu ? submenu : menu;
        if (row.kind == wxITEM_SEPARATOR) {
            into->AppendSeparator();
        } else if (row.kind == kSubmenu) {
            // A later submenu row replaces this pointer, so rows marked inSubmenu always join the
            // newest submenu. Its three consecutive radio rows form one group.
            submenu = new wxMenu;
            into->Append(row.id, _(row.label), submenu);
        } else if (row.bitmap) {
            // The item is built on its own so its bitmap is set before it joins the menu.
            auto* item = new wxMenuItem(into, row.id, _(row.label), row.help, row.kind);
            item->SetBitmap(DorvaneFrame::LoadMenuBitmap(row.bitmap));
            into->Append(item);
        } else {
            into->Append(row.id, _(row.label), row.help, row.kind);
        }
    }
    finishMenu();
    return bar;
}

}  // namespace

// Leaves the window uncreated and every view pointer unset until InitFrame runs.
DorvaneFrame::DorvaneFrame() = default;

DorvaneFrame::DorvaneFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style) {
    // The result is dropped: a frame whose database failed to open still exists, with its database
    // commands disabled.
    InitFrame(parent, id, title, pos, size, style);
}

// The views let go of the database before it is reset, and the category observer is removed while
// the database still exists. The damage watch, built with the database's pointer, goes before the
// database does.
DorvaneFrame::~DorvaneFrame() {
    if (mCardList) mCardList->SetDatabase(nullptr);
    if (mStudyView) mStudyView->SetDatabase(nullptr);
    if (mDatabase) {
        mDatabase->RemoveObserver(&mCategoryObserver);
    }
    mStudyTimer.Stop();
    mDamageWatch.reset();
    mDatabase.reset();
}

bool DorvaneFrame::InitFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style) {
    // These start null so the destructor's checks hold however far creation gets.
    mTopRowSizer = nullptr;
    mNewCardButton = nullptr;
    mViewButton = nullptr;
    mCategoryCaption = nullptr;
    mCardList = nullptr;
    mStudyView = nullptr;
    wxFrame::Create(parent, id, title, pos, size, style);
    BuildFrameLayout();
    // The window fits the sizer, and the sizer's minimum becomes the window's size hints.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    // The fitted layout is only what the controls need; a first start gets
    // room to read cards in. Only a first start: a restore never makes the
    // window smaller, so a stored size below this one would be lost.
    WindowPlacement stored;
    // Only the study view's extra need over the list is added, because the study view is hidden
    // when the fit is taken. For example, fitted 400x300, list minimum 200x150 and study minimum
    // 350x180 give 550x330. Each side is then raised to the first-start size where smaller and
    // capped at the display.
    if (!ParseWindowPlacement(ReadConfigString(kGeometryKey, wxString()), stored)) {
        // Room for either view, so that switching does not make it jump.
        const wxSize listMinimum = mCardList->GetEffectiveMinSize();
        const wxSize studyMinimum = mStudyView->GetEffectiveMinSize();
        const wxSize fitted = GetSize();
        const wxSize both(fitted.x + std::max(0, studyMinimum.x - listMinimum.x),
                          fitted.y + std::max(0, studyMinimum.y - listMinimum.y));
        const wxSize display = wxGetDisplaySize();
        SetSize(wxSize(std::min(std::max(both.x, kFirstWidth), display.x),
                       std::min(std::max(both.y, kFirstHeight), display.y)));
    }
    Centre(wxBOTH);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    // Set before the database opens, so that the font and colour commands
    // start from them also in a window without a database.
    mStudyFont = wxFont(36, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    mFrontColour = wxColour(0, 0, 255);
    mBackColour = wxColour(0, 128, 0);

    // A null result means no database. The window stays, with its database commands disabled and
    // no study timer.
    mDatabase = OpenDatabase();
    if (!mDatabase) {
        DisableDatabaseCommands();
        return false;
    }
    // The study view is the database's first observer, the caption its
    // second and the card list its third.
    mDamageWatch = std::make_unique<DamageWatch>(this, mDatabase.get());
    mStudyView->SetDatabase(mDatabase.get());
    mDatabase->AddObserver(&mCategoryObserver);

    // ApplyStoredSettings also attaches the card list, so the single notification that follows
    // fills all three observers.
    ApplyStoredSettings();
    mDatabase->NotifyObservers();
    // Runs only once a database is open, so a window without one keeps the test menu and History.
    RemoveTestItems();
    mStudyView->UpdateView();

    // Ticks arrive as kStudyTimerId and reach OnStudyTimer through the event table.
    mStudyTimer.SetOwner(this, kStudyTimerId);
    mStudyTimer.Start(kStudyTimerMilliseconds);
    // A stored placement overrides the first-start size and centring set above.
    RestoreWindowGeometry(kAppName, kGeometryKey, this);
    Layout();
    return true;
}

bool DorvaneFrame::Show(bool show) {
    // GiveSizeBeforeFirstShow runs only on a change from hidden to shown.
    if (show && !IsShown()) GiveSizeBeforeFirstShow(this);
    FollowFrame(this, show);
    return wxFrame::Show(show);
}

// Every value keeps the default already in its member when its key is absent. A stored font
// description is tried on a copy and used only if it parses to a valid font.
void DorvaneFrame::ApplyStoredSettings() {
    std::unique_ptr<wxConfigBase> config = OpenConfig();
    wxString text;
    if (config->Read("Font", &text)) {
        wxFont stored = mStudyFont;
        if (stored.SetNativeFontInfo(text) && stored.IsOk()) mStudyFont = stored;
    }
    mStudyView->SetCardFont(mStudyFont);
    if (config->Read("Front Font Color", &text)) ParseColour(text, mFrontColour);
    if (config->Read("Back Font Color", &text)) ParseColour(text, mBackColour);
    mStudyView->SetFrontColour(mFrontColour);
    mStudyView->SetBackColour(mBackColour);
    // Missing keys give the "list" scoring style, no early introduction and a 180 threshold.
    mScoringStyle = config->Read("Scoring", "list");
    mStudyView->SetScoringStyle(mScoringStyle);
    config->Read("EarlyIntroduction", &mIntroduceDuringReview, false);
    config->Read("EarlyIntroductionInterval", &mIntroductionThreshold, 180);
    mStudyView->SetIntroduceDuringReview(mIntroduceDuringReview);
    mStudyView->SetIntroductionThreshold(static_cast<int>(mIntroductionThreshold));
    mCardList->SetDatabase(mDatabase.get());
    // Reset first so a missing "Swap" key means forward study.
    mReverse = false;
    config->Read("Swap", &mReverse, false);
    mStudyView->SetReverse(mReverse);
}

void DorvaneFrame::RemoveTestItems() {
    // The test menu is found by its untranslated title. Remove only detaches a menu or item, so
    // the delete frees it.
    wxMenuBar* bar = GetMenuBar();
    const int test = bar->FindMenu(kTestMenuTitle);
    if (test != wxNOT_FOUND) delete bar->Remove(test);
    wxMenu* menu = nullptr;
    // FindItem reports which menu holds History, and that menu is the one it is removed from.
    if (wxMenuItem* history = bar->FindItem(kIdHistory, &menu)) delete menu->Remove(history);
}

// Only ids still in the menu bar are disabled. Edit, Delete and Export are left to their update
// handlers.
void DorvaneFrame::DisableDatabaseCommands() {
    wxMenuBar* bar = GetMenuBar();
    for (const int id : kDatabaseCommandIds) {
        if (bar->FindItem(id)) bar->Enable(id, false);
    }
    mNewCardButton->Disable();
}

void DorvaneFrame::BuildFrameLayout() {
    SetFont(GetDefaultUiFont());
    SetIcons(LoadFrameIcons("icons/oo", "stock_new-labels*"));
    SetMenuBar(BuildMenuBar());
    // Cleared so a second build does not duplicate entries for OnCharHook.
    mShortcuts.clear();
    for (const MenuRow& row : kMenuRows) {
        // Only a label with a tab carries a shortcut; the toolkit would
        // report every other one on the terminal as a malformed shortcut.
        wxAcceleratorEntry accel;
        // For example, "&New\tCtrl+N" gives the entry {kIdNewCard, Ctrl, 'N'}.
        if (std::strchr(row.label, '\t') && accel.FromString(row.label))
            mShortcuts.push_back({row.id, accel.GetFlags(), accel.GetKeyCode()});
    }

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);
    mTopRowSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(mTopRowSizer, 0, wxEXPAND, 5);

    mNewCardButton = new wxButton(this, kIdNewCardButton, _("New Card"));
    mTopRowSizer->Add(mNewCardButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mViewButton = new wxButton(this, kIdViewButton, wxEmptyString);
    mTopRowSizer->Add(mViewButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    // The caption takes the rest of the row; a category name longer than
    // that is cut short with an ellipsis (and shown whole in the tool tip)
    // rather than widening the window.
    mCategoryCaption = new wxStaticText(this, wxID_STATIC, _("Category"), wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // Together with wxST_NO_AUTORESIZE, this keeps the caption at least as wide as "Category", so
    // longer names cannot widen the row.
    mCategoryCaption->SetMinSize(mCategoryCaption->GetBestSize());
    mTopRowSizer->Add(mCategoryCaption, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);

    mainSizer->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                   wxEXPAND, 5);
    // Both views take the same stretchable slot, and only one is shown at a time.
    mCardList = new CardList(this, kIdCardList, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mainSizer->Add(mCardList, 1, wxEXPAND, 5);
    mStudyView = new StudyPanel(this, kIdStudyView, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mainSizer->Add(mStudyView, 1, wxEXPAND, 5);

    mCardList->SetCategoryMode(true);

    // Starts on the list. The button's label names the view it switches to.
    mStudyViewShown = false;
    mainSizer->Show(mStudyView, false);
    mainSizer->Show(mCardList, true);
    mViewButton->SetLabel("Study");
    mCardList->SetFocus();
}

void DorvaneFrame::ShowStudyView(bool show) {
    // Asking for the view already shown does nothing, so the size and focus stay put.
    if (mStudyViewShown == show) return;
    mStudyViewShown = show;
    wxSizer* sizer = GetSizer();
    sizer->Show(mStudyView, show);
    sizer->Show(mCardList, !show);
    if (show) {
        mViewButton->SetLabel("List View");
        mStudyView->SetFocusIgnoringChildren();
        mStudyView->Layout();
    } else {
        mViewButton->SetLabel("Study");
        mCardList->SetFocus();
    }
    // The new view may need more room, never less: the sizer's own
    // SetSizeHints would also shrink the window to its minimum.
    const wxSize minimum = sizer->ComputeFittingWindowSize(this);
    SetMinSize(minimum);
    const wxSize now = GetSize();
    if (now.x < minimum.x || now.y < minimum.y) {
        SetSize(wxSize(std::max(now.x, minimum.x), std::max(now.y, minimum.y)));
    }
    Layout();
}

void DorvaneFrame::UpdateCategoryLabel(ObserverRegistry* registry) {
    // Notifications from any other registry are ignored.
    if (!mDatabase || registry != mDatabase.get()) return;
    CategoryList categories;
    mDatabase->ReadAllCategories(categories);
    // With fewer than two categories the caption is empty, so a single category is not named.
    const wxString caption =
        categories.size() < 2 ? wxString() : "Category: " + LoadCurrentCategoryName(*mDatabase);
    // As written: a label would take an "&" in the name for a mnemonic.
    mCategoryCaption->SetLabelText(caption);
    mCategoryCaption->SetToolTip(caption);
}

wxIconBundle DorvaneFrame::LoadFrameIcons(const wxString& directory, const wxString& pattern) {
    wxIconBundle icons;
    // A missing directory gives an empty bundle.
    if (!wxDirExists(directory)) return icons;
    // Files that are not readable PNGs are skipped without log messages.
    wxLogNull quiet;
    wxArrayString files;
    wxDir::GetAllFiles(directory, &files, pattern, wxDIR_DEFAULT);
    for (const wxString& file : files) {
        wxBitmap bitmap;
        if (!bitmap.LoadFile(file, wxBITMAP_TYPE_PNG) || !bitmap.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        icons.AddIcon(icon);
    }
    return icons;
}

wxBitmap DorvaneFrame::LoadMenuBitmap(const wxString& name) {
    // A name missing from kMenuBitmapFiles returns a null bitmap without touching the disk.
    for (const char* file : kMenuBitmapFiles) {
        if (name == file) {
            wxLogNull quiet;
            return wxBitmap(name, wxBITMAP_TYPE_PNG);
        }
    }
    return wxNullBitmap;
}

void DorvaneFrame::ShowManageCategories() {
    // Reads start before the dialog is built. If the categories are reported in use, the dialog
    // goes unshown.
    StartCommandReads(*mDatabase);
    ManageCategoriesDialog dialog(mDatabase.get(), this);
    if (TellIfCategoriesInUse(*mDatabase, this)) return;
    dialog.ShowModal();
}

void DorvaneFrame::OnNewCard(wxCommandEvent&) {
    if (!mDatabase) return;
    // The new card starts in the current category.
    EditCard(this, mDatabase.get(), NewCardTemplate(LoadCurrentCategoryId(*mDatabase)));
}

void DorvaneFrame::OnEditCard(wxCommandEvent&) {
    // The command goes to whichever view is shown.
    if (mStudyViewShown) {
        mStudyView->EditCurrentCard();
    } else {
        mCardList->EditSelectedCard();
    }
}

void DorvaneFrame::OnUpdateEditCard(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    // In the list, editing needs a selected row that has the focus, while deleting needs only a
    // selected row.
    event.Enable(mStudyViewShown ? mStudyView->HasCardToShow() : mCardList->HasFocusedSelectedRow());
}

void DorvaneFrame::OnDeleteCard(wxCommandEvent&) {
    if (mStudyViewShown) {
        mStudyView->DeleteCurrentCard();
    } else {
        mCardList->DeleteSelectedCards();
    }
}

void DorvaneFrame::OnUpdateDeleteCard(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    event.Enable(mStudyViewShown ? mStudyView->HasCardToShow() : mCardList->HasSelectedRow());
}

void DorvaneFrame::OnExitCommand(wxCommandEvent&) { Close(); }

// Handled nowhere here; the item is removed once a database opens.
void DorvaneFrame::OnHistory(wxCommandEvent& event) { event.Skip(); }

void DorvaneFrame::OnUpdateHistory(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    // In the list view, the item's enabled state is left as it was.
    if (mStudyViewShown) event.Enable(mStudyView->HasCardToShow());
}

void DorvaneFrame::OnDeleteAllCards(wxCommandEvent&) {
    if (!mDatabase) return;
    wxMessageDialog question(this, "Do you really want to delete ALL cards?", "Delete All",
                             wxOK | wxCANCEL | wxICON_EXCLAMATION);
    if (question.ShowModal() != wxID_OK) return;
    // The notification lets every observer redraw with no cards.
    mDatabase->DeleteAllFlashCards();
    mDatabase->NotifyObservers();
}

void DorvaneFrame::OnFindCard(wxCommandEvent&) {
    if (!mDatabase) return;
    FindCardDialog dialog(this);
    dialog.SetDatabase(mDatabase.get());
    dialog.ShowModal();
}

void DorvaneFrame::OnLearningProgress(wxCommandEvent&) {
    if (!mDatabase) return;
    LearningProgress dialog(mDatabase.get(), this);
    dialog.ShowModal();
}

void DorvaneFrame::OnImport(wxCommandEvent&) {
    if (!mDatabase) return;
    wxFileDialog files(this, "Import Flashcards", wxEmptyString, wxEmptyString, kCardFileWildcard, wxFD_OPEN);
    if (files.ShowModal() != wxID_OK) return;
    // The inner scope destroys the import dialog before any category dialog opens.
    ImportFollowUp followUp;
    {
        ImportDialog dialog(this);
        dialog.SetFileName(files.GetPath());
        // The preview reads the categories, as the import will.
        StartCommandReads(*mDatabase);
        dialog.SetDatabase(mDatabase.get());
        dialog.AutoDetectDelimiter();
        if (TellIfCategoriesInUse(*mDatabase, this)) return;
        if (dialog.ShowModal() != wxID_OK) return;
        followUp = FollowUpImport(dialog.GetCategoryNames());
    }
    // When the import does not make a category current, nothing further happens.
    if (!followUp.makeCurrent) return;
    SaveCurrentCategory(*mDatabase, followUp.currentName);
    // The views follow the import and the new current category also when
    // the category dialog comes next and the user changes nothing there.
    mDatabase->NotifyObservers();
    if (followUp.manageCategories) ShowManageCategories();
}

void DorvaneFrame::OnExport(wxCommandEvent&) {
    if (!mDatabase) return;
    auto* options = new ExportOptionsDialog(this);
    options->SetPreviewDatabase(mDatabase.get());
    const int chosen = options->ShowModal();
    // The choices are read before Destroy, and the dialog is destroyed whether or not the user
    // cancelled.
    const bool includeScheduling = options->IncludesScheduling();
    const bool delimited = options->IsDelimited();
    const wxChar delimiter = options->GetDelimiter();
    const TextEncoding encoding = options->GetEncoding();
    options->Destroy();
    if (chosen != wxID_OK) return;

    // An existing file is replaced only once the user has said so.
    auto* files = new wxFileDialog(this, "Export Flashcards", wxEmptyString, "export.txt", kCardFileWildcard,
                                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const int saved = files->ShowModal();
    // The path is taken before the dialog is destroyed.
    const wxString path = files->GetPath();
    files->Destroy();
    if (saved != wxID_OK) return;

    RunExport(this, path, encoding, mDatabase.get(), includeScheduling, delimited, delimiter);
}

void DorvaneFrame::OnUpdateExport(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    // Enabled in either view only while the study panel has a card to show.
    event.Enable(mStudyView->HasCardToShow());
}

void DorvaneFrame::OnFont(wxCommandEvent&) {
    wxFontData data;
    data.SetInitialFont(mStudyFont);
    // Effects are off, so only face, size and style are offered.
    data.EnableEffects(false);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    // An invalid choice keeps the current font, and nothing is stored.
    if (!chosen.IsOk()) return;
    mStudyFont = chosen;
    // ApplyStoredSettings reads this description back on the next start.
    WriteConfigString("Font", mStudyFont.GetNativeFontInfoDesc());
    mStudyView->SetCardFont(mStudyFont);
}

// The member pointer picks the study panel setter matching the key. Cancelling leaves the colour,
// the configuration and the panel unchanged.
void DorvaneFrame::ChooseColour(wxColour& colour, const char* key, void (StudyPanel::*apply)(const wxColour&)) {
    wxColourData data;
    data.SetColour(colour);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    colour = dialog.GetColourData().GetColour();
    WriteConfigString(key, FormatColour(colour));
    (mStudyView->*apply)(colour);
}

void DorvaneFrame::OnFrontColor(wxCommandEvent&) {
    ChooseColour(mFrontColour, "Front Font Color", &StudyPanel::SetFrontColour);
}

void DorvaneFrame::OnBackColor(wxCommandEvent&) {
    ChooseColour(mBackColour, "Back Font Color", &StudyPanel::SetBackColour);
}

void DorvaneFrame::OnIntroductionOptions(wxCommandEvent&) {
    IntroductionSettings settings;
    // Only a confirmed dialog updates the members and the study panel.
    if (!EditIntroductionOptions(this, settings)) return;
    mIntroduceDuringReview = settings.duringReview;
    mIntroductionThreshold = settings.thresholdSeconds;
    mStudyView->SetIntroduceDuringReview(settings.duringReview);
    mStudyView->SetIntroductionThreshold(settings.thresholdSeconds);
}

void DorvaneFrame::OnReverseStudy(wxCommandEvent& event) {
    // The checked state comes from the menu item's new state, and it is stored under the same
    // "Swap" key read at start.
    mReverse = event.IsChecked();
    mStudyView->SetReverse(mReverse);
    OpenConfig()->Write("Swap", mReverse);
}

void DorvaneFrame::OnUpdateReverseStudy(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    event.Check(mStudyView->IsReverse());
}

void DorvaneFrame::OnAdvancedCardProperties(wxCommandEvent& event) {
    // Only stored here; the update handler reads the stored value back to set the check mark.
    OpenConfig()->Write(kEditAdvancedCardAttributesKey, event.IsChecked());
}

void DorvaneFrame::OnUpdateAdvancedCardProperties(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    event.Check(ReadEditAdvancedCardAttributes());
}

// The style string is kept, stored under "Scoring" and passed to the study panel. The three
// strings used are "list", "dropdown" and "quick".
void DorvaneFrame::SetScoringStyle(const wxString& style) {
    mScoringStyle = style;
    WriteConfigString("Scoring", mScoringStyle);
    mStudyView->SetScoringStyle(mScoringStyle);
}

void DorvaneFrame::OnScoringList(wxCommandEvent&) { SetScoringStyle("list"); }

void DorvaneFrame::OnScoringDropDown(wxCommandEvent&) { SetScoringStyle("dropdown"); }

void DorvaneFrame::OnScoringQuick(wxCommandEvent&) { SetScoringStyle("quick"); }

void DorvaneFrame::OnUpdateScoring(wxUpdateUIEvent& event) {
    if (!IsMenuUpdate(event)) return;
    int item = kIdScoringList;
    // The study panel's current style picks the radio item, and List is the fallback.
    switch (ScoringItemOf(mStudyView->GetScoringStyle())) {
        case ScoringItem::Quick: item = kIdScoringQuick; break;
        case ScoringItem::DropDown: item = kIdScoringDropDown; break;
        case ScoringItem::List: break;
    }
    GetMenuBar()->Check(item, true);
}

void DorvaneFrame::OnCategories(wxCommandEvent&) {
    if (!mDatabase) return;
    ShowManageCategories();
}

void DorvaneFrame::OnQuickHelp(wxCommandEvent&) {
    // Without a database the study view has never chosen a help text.
    const wxString help = mStudyView->GetHelpText();
    if (help.empty()) return;
    wxMessageBox(help, "Quick Help", wxOK | wxCENTRE);
}

void DorvaneFrame::OnUserGuide(wxCommandEvent&) {
    // A missing guide or viewer is not reported.
    if (!wxFileExists(kUserGuideFile)) return;
    // The guide is looked up in the working directory, which the start-up makes the program's
    // folder.
    wxHyperlinkCtrl::LaunchBrowser(wxGetCwd() + "/" + kUserGuideFile, kUserGuideOpener, false);
}

void DorvaneFrame::OnDisclaimer(wxCommandEvent&) {
    // Created on the heap and destroyed right after its modal run.
    auto* dialog = new EulaDialog(this);
    dialog->ShowModal();
    dialog->Destroy();
}

void DorvaneFrame::OnAbout(wxCommandEvent&) {
    AboutDialog dialog(this);
    dialog.ShowModal();
}

void DorvaneFrame::OnViewSwitch(wxCommandEvent&) { ShowStudyView(!mStudyViewShown); }

// The view button stays enabled in every state, including without a database.
void DorvaneFrame::OnUpdateViewSwitch(wxUpdateUIEvent& event) { event.Enable(true); }

void DorvaneFrame::OnStudyTimer(wxTimerEvent&) { mStudyView->OnTick(); }

void DorvaneFrame::OnActivate(wxActivateEvent& event) {
    // The timer runs only while the window is active.
    if (!event.GetActive()) {
        mStudyTimer.Stop();
    } else if (mDatabase) {
        // A window without a database runs no timer, as after its start.
        mStudyTimer.Start(kStudyTimerMilliseconds);
    }
    // Held keys are cleared on each change of activation, whichever way it goes.
    if (mStudyView) mStudyView->ClearHeldKeys();
    event.Skip();
}

void DorvaneFrame::OnCharHook(wxKeyEvent& event) {
    // GTK lets the focused control have a key before the menus, and the card
    // list takes Ctrl+I (the Tab character) to move the focus: the menus
    // take their own shortcuts first, as long as their item is enabled now.
    for (const MenuShortcut& shortcut : mShortcuts) {
        // The first entry matching both key and modifiers decides the key.
        if (shortcut.key != event.GetKeyCode() || shortcut.modifiers != event.GetModifiers()) continue;
        wxMenu* menu = nullptr;
        wxMenuItem* item = GetMenuBar()->FindItem(shortcut.id, &menu);
        if (!item) break;
        // UpdateUI refreshes the item's enabled state, so the check below reflects the current
        // view. A missing or disabled item passes the key to the focused control.
        menu->UpdateUI();
        if (!item->IsEnabled()) break;
        menu->SendEvent(shortcut.id);
        return;
    }
    event.Skip();
}

void DorvaneFrame::OnClose(wxCloseEvent& event) {
    // The geometry is saved before the skip lets the default close handling go on.
    SaveWindowGeometry(kAppName, kGeometryKey, this);
    event.Skip();
}

}  // namespace dorvane
