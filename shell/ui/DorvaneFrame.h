#pragma once
// The program's main window: menus, a top row ("New Card", the view button
// and the category caption) and, below a line, the card list or the study
// view. It owns the card database for its whole life.
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/timer.h>

#include "shell/ui/KeyboardReturn.h"
#include "shell/ui/WindowFrames.h"
#include "store/Observer.h"

class wxActivateEvent;
class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxUpdateUIEvent;

namespace dorvane {

class CardDatabase;
class CardList;
class DamageWatch;
class StudyPanel;

class DorvaneFrame : public wxFrame {
public:
    static constexpr long kStyle =
        wxCAPTION | wxDOUBLE_BORDER | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER;

    // Window and command ids.
    enum : int {
        kWindowId = 10000,
        kIdScoringDropDown = 10001,
        kIdNewCardButton = 10002,
        kIdEditCard = 10005,
        kIdQuickHelp = 10006,
        kIdNewCard = 10009,
        kIdDeleteCard = 10010,
        kIdHistory = 10011,
        kIdUserGuide = 10012,
        kIdFindCard = 10013,
        kIdLearningProgress = 10014,
        kIdFrontColor = 10015,
        kIdExport = 10016,
        kIdImport = 10017,
        kIdExit = 10019,
        kIdAbout = 10020,
        kIdDisclaimer = 10021,
        kIdDeleteAllCards = 10022,
        kIdFont = 10025,
        kIdBackColor = 10026,
        kIdIntroduction = 10027,
        kIdScoring = 10028,
        kIdScoringList = 10029,
        kIdScoringQuick = 10030,
        kIdAdvancedCardProperties = 10033,
        kIdReverseStudy = 10034,
        kIdCategories = 10037,
        kIdStudyView = 10053,
        kIdCardList = 10094,
        kIdViewButton = 10095,
        kStudyTimerId = 1140,
    };
    static constexpr int kStudyTimerMilliseconds = 10000;
    // The size of the first start, before any geometry is stored.
    static constexpr int kFirstWidth = 640;
    static constexpr int kFirstHeight = 480;

    DorvaneFrame();
    DorvaneFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = kStyle);
    ~DorvaneFrame() override;

    // Builds and starts the window; false when the database did not open
    // (the window then stays without one and without its stored settings).
    bool InitFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style);
    void BuildFrameLayout();
    // The first showing lays the window out at its own size only; a hidden
    // window does not follow its frame (see WindowFrames.h).
    bool Show(bool show = true) override;
    // The study view (true) or the card list (false).
    void ShowStudyView(bool show);
    void UpdateCategoryLabel(ObserverRegistry* registry);

    // Every file below directory matching pattern that loads as a PNG.
    static wxIconBundle LoadFrameIcons(const wxString& directory, const wxString& pattern);
    // The picture of a menu item: only the menu's own file names load.
    static wxBitmap LoadMenuBitmap(const wxString& name);

    CardDatabase* GetDatabase() const { return mDatabase.get(); }
    bool IsStudyViewShown() const { return mStudyViewShown; }
    bool IsReverse() const { return mReverse; }
    const wxString& GetScoringStyle() const { return mScoringStyle; }
    bool IsIntroduceDuringReview() const { return mIntroduceDuringReview; }
    long GetIntroductionThreshold() const { return mIntroductionThreshold; }
    const wxFont& GetStudyFont() const { return mStudyFont; }
    const wxColour& GetFrontColour() const { return mFrontColour; }
    const wxColour& GetBackColour() const { return mBackColour; }
    bool IsStudyTimerRunning() const { return mStudyTimer.IsRunning(); }
    wxButton* GetViewButton() const { return mViewButton; }
    wxStaticText* GetCategoryCaption() const { return mCategoryCaption; }
    CardList* GetCardList() const { return mCardList; }
    StudyPanel* GetStudyView() const { return mStudyView; }

    // The category dialog over this window.
    void ShowManageCategories();

    // Card commands.
    void OnNewCard(wxCommandEvent& event);
    void OnEditCard(wxCommandEvent& event);
    void OnUpdateEditCard(wxUpdateUIEvent& event);
    void OnDeleteCard(wxCommandEvent& event);
    void OnUpdateDeleteCard(wxUpdateUIEvent& event);
    void OnExitCommand(wxCommandEvent& event);
    void OnHistory(wxCommandEvent& event);
    void OnUpdateHistory(wxUpdateUIEvent& event);
    void OnDeleteAllCards(wxCommandEvent& event);
    // Tools commands.
    void OnFindCard(wxCommandEvent& event);
    void OnLearningProgress(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnUpdateExport(wxUpdateUIEvent& event);
    // Options commands.
    void OnFont(wxCommandEvent& event);
    void OnFrontColor(wxCommandEvent& event);
    void OnBackColor(wxCommandEvent& event);
    void OnIntroductionOptions(wxCommandEvent& event);
    void OnReverseStudy(wxCommandEvent& event);
    void OnUpdateReverseStudy(wxUpdateUIEvent& event);
    void OnAdvancedCardProperties(wxCommandEvent& event);
    void OnUpdateAdvancedCardProperties(wxUpdateUIEvent& event);
    void OnScoringList(wxCommandEvent& event);
    void OnScoringDropDown(wxCommandEvent& event);
    void OnScoringQuick(wxCommandEvent& event);
    void OnUpdateScoring(wxUpdateUIEvent& event);
    void OnCategories(wxCommandEvent& event);
    // Help commands.
    void OnQuickHelp(wxCommandEvent& event);
    void OnUserGuide(wxCommandEvent& event);
    void OnDisclaimer(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // Window commands.
    void OnViewSwitch(wxCommandEvent& event);
    void OnUpdateViewSwitch(wxUpdateUIEvent& event);
    void OnStudyTimer(wxTimerEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event);
    // The menus' shortcuts, before the control with the focus sees the key.
    void OnCharHook(wxKeyEvent& event);

private:
    void ApplyStoredSettings();
    void RemoveTestItems();
    // Without a database the commands that need one are greyed out.
    void DisableDatabaseCommands();
    void ChooseColour(wxColour& colour, const char* key, void (StudyPanel::*apply)(const wxColour&));
    void SetScoringStyle(const wxString& style);

    // A menu item's keyboard shortcut.
    struct MenuShortcut {
        int id;
        int modifiers;
        int key;
    };
    std::vector<MenuShortcut> mShortcuts;

    wxBoxSizer* mTopRowSizer = nullptr;
    wxButton* mNewCardButton = nullptr;
    wxButton* mViewButton = nullptr;
    wxStaticText* mCategoryCaption = nullptr;
    CardList* mCardList = nullptr;
    StudyPanel* mStudyView = nullptr;
    std::unique_ptr<CardDatabase> mDatabase;
    std::unique_ptr<DamageWatch> mDamageWatch;
    wxTimer mStudyTimer;
    bool mReverse = false;
    wxString mScoringStyle;
    bool mIntroduceDuringReview = false;
    long mIntroductionThreshold = 180;
    wxColour mFrontColour;
    wxColour mBackColour;
    wxFont mStudyFont;
    bool mStudyViewShown = false;
    ForwardingObserver<DorvaneFrame> mCategoryObserver{this, &DorvaneFrame::UpdateCategoryLabel};
    KeyboardReturn mKeyboardReturn{this};
    DialogFrames mDialogFrames{this};

    wxDECLARE_DYNAMIC_CLASS(DorvaneFrame);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace dorvane
