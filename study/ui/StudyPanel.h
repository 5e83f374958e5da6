#pragma once
// The study view: one side of one card in a CardViewer, the caption and
// status above it, and the score controls of the chosen scoring style
// ("list", "dropdown" or "quick") below or beside it. It owns the StudyModel
// of its database, shows what the model holds after every change, and turns
// clicks, keys and the mouse wheel into model steps.
#include <memory>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "store/FlashCard.h"
#include "store/Observer.h"
#include "study/StudyInput.h"
#include "study/StudyModel.h"

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxListBox;
class wxStaticText;

namespace dorvane {

class CardDatabase;
class CardViewer;
class QuickScore;

class StudyPanel : public wxPanel, public MaintenanceNotifier {
    wxDECLARE_DYNAMIC_CLASS(StudyPanel);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kDescriptionId = 10000;
    static constexpr int kStatusId = 10001;
    static constexpr int kPreviousId = 10002;
    static constexpr int kNextId = 10003;
    static constexpr int kScoreChoiceId = 10004;
    static constexpr int kViewerId = 10005;
    static constexpr int kQuickScoreId = 10006;
    static constexpr int kBackId = 10009;
    static constexpr int kSelectScoreId = 10010;
    static constexpr int kScoreListId = 10011;
    static constexpr int kRescoreBoxId = 10052;
    static constexpr int kFocusTimerId = 1139;

    StudyPanel();
    StudyPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~StudyPanel() override;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // A new database gets a model of its own, and the panel observes it;
    // null only stops observing. The view is not updated here.
    void SetDatabase(CardDatabase* database);
    // Shows what the model holds; the value is ignored.
    void UpdateView(int value = 0);

    void SetCardFont(const wxFont& font);
    void SetFrontColour(const wxColour& colour);
    void SetBackColour(const wxColour& colour);
    // "list", "dropdown" or "quick"; anything else counts as "list".
    void SetScoringStyle(const wxString& style);
    wxString GetScoringStyle() const { return mScoringStyle; }
    void SetReverse(bool reverse);
    bool IsReverse() const { return mReverse; }
    void SetIntroduceDuringReview(bool introduce);
    void SetIntroductionThreshold(int seconds);

    bool HasCardToShow() const;
    FlashCard GetCurrentCard() const;
    // Both do nothing while the card on show has no id (an empty state, or
    // a card that could not be read).
    void EditCurrentCard();
    void DeleteCurrentCard();
    wxString GetHelpText() const { return mHelpText; }
    void ClearHeldKeys() { mHeldKeys.Clear(); }
    void OnTick() {}

    // The step buttons: the rescore question first when a history card's
    // score was changed.
    void Next();
    void Previous();
    // Up and Down: a score step, except in the quick style.
    void ChangeScore(int step);

    void ShowMaintenanceMessage(const wxString& caption, const wxString& text) override;

    void OnNextButton(wxCommandEvent& event);
    void OnPreviousButton(wxCommandEvent& event);
    void OnBackButton(wxCommandEvent& event);
    // A press and a release on the same quick row: its score, then Next.
    void OnQuickScorePress(wxMouseEvent& event);
    void OnQuickScoreRelease(wxMouseEvent& event);
    void OnScoreList(wxCommandEvent& event);
    void OnScoreListDoubleClick(wxMouseEvent& event);
    void OnScoreChoice(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnFocusTimer(wxTimerEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnDatabaseChanged(ObserverRegistry* registry);

    // The panel takes the focus itself, not one of its children, so that
    // its key handler sees the arrow keys.
    void SetCanFocus(bool canFocus) override;

private:
    void CreateControls();
    void FitListToItems(wxListBox* list);
    // GTK pads every list row by an amount that no toolkit call reports, so
    // the text heights fall short: once a list has rows on screen, its real
    // row height is read back and the list made tall enough for every row.
    void FitListToRows(wxListBox* list);
    // True when a section's shown state changed.
    bool ApplyScoringStyle();
    bool IsQuickShown() const;
    void SetModelScore(int score);
    // The rescore question; "Original Score" puts the stored score back.
    void AskRescore();
    void TakeFocus();
    static bool IsMouseHeld();

    wxStaticText* mDescription = nullptr;
    wxStaticText* mStatus = nullptr;
    wxBoxSizer* mCaptionRow = nullptr;
    wxBoxSizer* mCardRow = nullptr;
    CardViewer* mViewer = nullptr;
    wxBoxSizer* mQuickSection = nullptr;
    QuickScore* mQuickScore = nullptr;
    wxButton* mBackButton = nullptr;
    wxBoxSizer* mScoreSection = nullptr;
    wxStaticText* mSelectScore = nullptr;
    wxListBox* mScoreList = nullptr;
    wxChoice* mScoreChoice = nullptr;
    wxButton* mPreviousButton = nullptr;
    wxButton* mNextButton = nullptr;

    CardDatabase* mDatabase = nullptr;
    std::unique_ptr<StudyModel> mModel;
    int mQuickPressedRow = -1;
    wxTimer mFocusTimer;
    // When the timer last saw a mouse button down.
    wxLongLong mMouseHeldAt;
    bool mReverse = false;
    wxString mScoringStyle;
    wxFont mEmptyFont;
    wxColour mEmptyColour;
    wxFont mCardFont;
    wxColour mFrontColour;
    wxColour mBackColour;
    WheelSteps mWheel;
    HeldKeys mHeldKeys;
    wxString mHelpText;
    ForwardingObserver<StudyPanel> mDatabaseObserver{this, &StudyPanel::OnDatabaseChanged};
};

}  // namespace dorvane
