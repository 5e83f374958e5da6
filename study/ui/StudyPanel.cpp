/*
 * Shows one card at a time from a StudyModel built over the card store, and turns clicks, keys and
 * wheel turns into scoring and navigation calls on that model. The model's observer calls
 * UpdateView, which shows or hides the caption, score and quick sections and pushes the model's
 * texts, score and colours into the controls. The store's observer reloads the model after any
 * change, including the edits and deletions started here. A focus timer and a held-key set keep
 * keyboard control on the panel without breaking clicks in its child controls.
 */
#include "study/ui/StudyPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/time.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"
#include "store/ui/WindowGeometry.h"
#include "study/StudyTexts.h"
#include "study/ui/CardViewer.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/QuickScore.h"
#include "study/ui/RescoreMessageBox.h"

namespace dorvane {

namespace {

// Sans-serif at the given size: 24 points for the quick rows, the back button and the empty-state
// text, and 36 for the card text until SetCardFont changes it.
wxFont StudyFont(int points) {
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

// Row i of every score control stands for the score 5 - i.
wxArrayString ScoreRows() {
    wxArrayString rows;
    rows.Add(_("5 - Pass (no hesitation)"));
    rows.Add(_("4 - Pass (some hesitation)"));
    rows.Add(_("3 - Pass (with difficulty)"));
    rows.Add(_("2 - Pass (not confident)"));
    rows.Add(_("1 - Pass (by guessing)"));
    rows.Add(_("0 - Fail (incorrect)"));
    return rows;
}

// Each arrow row goes through _() on its own, so it can be translated.
wxArrayString QuickRows() {
    wxArrayString rows;
    for (const char* row : {"5 >", "4 >", "3 >", "2 >", "1 >", "0 >"}) rows.Add(_(row));
    return rows;
}

// Row 0 is score 5 and row 5 is score 0; row 2, for example, gives 3.
int ScoreOfRow(int row) { return 5 - row; }

// Label, tool tip and selection are set only when they change: each change
// costs the toolkit a relayout or a new tool tip.
void SetLabelIfChanged(wxWindow* window, const wxString& label) {
    if (window->GetLabel() != label) window->SetLabel(label);
}

void SetToolTipIfChanged(wxWindow* window, const wxString& tip) {
    if (window->GetToolTipText() != tip) window->SetToolTip(tip);
}

void SelectScore(wxControlWithItems* control, int score) {
    // A score outside 0 to 5 clears the selection. Score 4, for example, selects row 1.
    const int row = score >= 0 && score <= 5 ? 5 - score : wxNOT_FOUND;
    if (control->GetSelection() != row) control->SetSelection(row);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(StudyPanel, wxPanel);

wxBEGIN_EVENT_TABLE(StudyPanel, wxPanel)
    EVT_BUTTON(StudyPanel::kNextId, StudyPanel::OnNextButton)
    EVT_BUTTON(StudyPanel::kPreviousId, StudyPanel::OnPreviousButton)
    EVT_BUTTON(StudyPanel::kBackId, StudyPanel::OnBackButton)
    EVT_LISTBOX(StudyPanel::kScoreListId, StudyPanel::OnScoreList)
    EVT_CHOICE(StudyPanel::kScoreChoiceId, StudyPanel::OnScoreChoice)
    EVT_KEY_DOWN(StudyPanel::OnKeyDown)
    EVT_KEY_UP(StudyPanel::OnKeyUp)
    EVT_MOUSEWHEEL(StudyPanel::OnMouseWheel)
    EVT_TIMER(StudyPanel::kFocusTimerId, StudyPanel::OnFocusTimer)
    EVT_CHILD_FOCUS(StudyPanel::OnChildFocus)
wxEND_EVENT_TABLE()

StudyPanel::StudyPanel() = default;

StudyPanel::StudyPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, pos, size, style);
}

// The store keeps a pointer to mDatabaseObserver, so it is removed before the panel's members are
// destroyed.
StudyPanel::~StudyPanel() {
    mFocusTimer.Stop();
    if (mDatabase) mDatabase->RemoveObserver(&mDatabaseObserver);
}

bool StudyPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    // wxWANTS_CHARS lets the panel itself receive keys such as the arrows and Enter.
    if (!wxPanel::Create(parent, id, pos, size, style | wxWANTS_CHARS, "panel")) return false;
    CreateControls();
    // The larger fonts go on before the sizer measures the controls.
    mQuickScore->SetFont(StudyFont(24));
    mBackButton->SetFont(StudyFont(24));
    // Measured after the font change, so the minimum fits the 24-point quick rows.
    FitListToItems(mQuickScore);
    FitListToItems(mScoreList);
    // The double click is read from the mouse: GTK's own row activation
    // does not follow reliably once the first click has changed the score.
    mScoreList->Bind(wxEVT_LEFT_DCLICK, &StudyPanel::OnScoreListDoubleClick, this);
    // So is a click on a quick row: GTK sends no list event for a click on
    // the row already selected (score 3 before any click, or the row the
    // front was scored with), and every click scores and moves on.
    mQuickScore->Bind(wxEVT_LEFT_DOWN, &StudyPanel::OnQuickScorePress, this);
    mQuickScore->Bind(wxEVT_LEFT_UP, &StudyPanel::OnQuickScoreRelease, this);
    for (wxListBox* list : {static_cast<wxListBox*>(mQuickScore), mScoreList}) {
        // Each resize schedules a new measure of the rows. CallAfter runs it after the current
        // event, once hit tests see the new layout.
        list->Bind(wxEVT_SIZE, [this, list](wxSizeEvent& event) {
            event.Skip();
            CallAfter([this, list] { FitListToRows(list); });
        });
    }
    // Runs before the first Fit, because hidden sections add nothing to the minimum size.
    ApplyScoringStyle();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    // Timer events arrive at this panel's event table under kFocusTimerId.
    mFocusTimer.SetOwner(this, kFocusTimerId);
    // The viewer's colour before any card is shown, kept for the empty state.
    mEmptyColour = mViewer->GetForegroundColour();
    mEmptyFont = StudyFont(24);
    mCardFont = StudyFont(36);
    return true;
}

void StudyPanel::CreateControls() {
    // Set before the children are made, so they take this font from their parent.
    SetFont(GetDefaultUiFont());
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    mCaptionRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(mCaptionRow, 0, wxEXPAND | wxALL, 5);
    // wxST_NO_AUTORESIZE keeps the widths the sizer gave when the label changes with each card.
    mDescription = new wxStaticText(this, kDescriptionId, _("Description"), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
    mCaptionRow->Add(mDescription, 1, wxALIGN_CENTER_VERTICAL);
    mStatus = new wxStaticText(this, kStatusId, _("Status"), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    mCaptionRow->Add(mStatus, 1, wxALIGN_CENTER_VERTICAL);

    mCardRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(mCardRow, 1, wxEXPAND | wxBOTTOM, 5);
    mViewer = new CardViewer(this, kViewerId, wxDefaultPosition, wxDefaultSize, 0, "panel");
    mCardRow->Add(mViewer, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    mQuickSection = new wxBoxSizer(wxVERTICAL);
    mCardRow->Add(mQuickSection, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    mQuickScore = new QuickScore(this, kQuickScoreId, wxDefaultPosition, wxDefaultSize, QuickRows(), wxLB_SINGLE);
    mQuickSection->Add(mQuickScore, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    mQuickSection->Add(backRow, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);
    mBackButton = new wxButton(this, kBackId, _("<"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    backRow->Add(mBackButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP, 5);

    mScoreSection = new wxBoxSizer(wxVERTICAL);
    top->Add(mScoreSection, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    mSelectScore = new wxStaticText(this, kSelectScoreId, _("Select Score"));
    mScoreSection->Add(mSelectScore, 0, wxRIGHT | wxBOTTOM, 5);
    // Starts 82 pixels high. FitListToItems and FitListToRows later set its minimum from its rows.
    mScoreList = new wxListBox(this, kScoreListId, wxDefaultPosition, wxSize(-1, 82), ScoreRows(), wxLB_SINGLE);
    mScoreSection->Add(mScoreList, 0, wxEXPAND | wxBOTTOM, 5);
    mScoreChoice = new wxChoice(this, kScoreChoiceId, wxDefaultPosition, wxDefaultSize, ScoreRows());
    mScoreSection->Add(mScoreChoice, 0, wxEXPAND | wxBOTTOM, 5);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    mScoreSection->Add(buttonRow, 0, wxEXPAND);
    mPreviousButton = new wxButton(this, kPreviousId, _("Previous"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonRow->Add(mPreviousButton, 1, wxALIGN_CENTER_VERTICAL);
    mNextButton = new wxButton(this, kNextId, _("Next"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonRow->Add(mNextButton, 1, wxALIGN_CENTER_VERTICAL);
}

// Sets the minimum size from the text alone: the widest row plus one character width, and the sum
// of row heights and leading. Six rows of 28 pixels with 2 of leading each, for example, give a
// height of 180.
void StudyPanel::FitListToItems(wxListBox* list) {
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    int widest = 0;
    int height = 0;
    for (unsigned int i = 0; i < list->GetCount(); ++i) {
        wxCoord width = 0, textHeight = 0, descent = 0, leading = 0;
        dc.GetTextExtent(list->GetString(i), &width, &textHeight, &descent, &leading);
        widest = std::max(widest, width);
        height += textHeight + leading;
    }
    list->SetMinSize(wxSize(widest + dc.GetCharWidth(), height));
}

void StudyPanel::FitListToRows(wxListBox* list) {
    // Fewer than two rows give no boundary to measure, and a list not on screen gives no hit test
    // results.
    if (list->GetCount() < 2 || !list->IsShownOnScreen()) return;
    // The places where one row gives way to the next (the list may be
    // scrolled). GTK's rows are a fraction of a pixel apart from what the
    // hit test reports, one gap a pixel short and the next a pixel long, so
    // the height is the span of every gap seen, rounded up.
    int previousRow = list->HitTest(wxPoint(1, 0));
    int firstBoundary = -1;
    int lastBoundary = -1;
    // Starts at -1 so that it counts the spaces between boundaries rather than the boundaries
    // themselves: three boundaries make two gaps.
    int gaps = -1;
    // Scans one pixel column down the client area. The row at y = 0 was read above as the starting
    // row.
    for (int y = 1; y < list->GetClientSize().y; ++y) {
        const int row = list->HitTest(wxPoint(1, y));
        // A change to or from wxNOT_FOUND, such as the empty space below the last row, is not a
        // boundary.
        if (row != previousRow && row >= 0 && previousRow >= 0) {
            if (firstBoundary < 0) firstBoundary = y;
            lastBoundary = y;
            ++gaps;
        }
        previousRow = row;
    }
    // No gap means at most one boundary was found, which is too few to measure a row.
    if (gaps <= 0) return;  // not laid out yet
    // Ceiling division. Boundaries at 10 and 64 with two gaps give (54 + 2 - 1) / 2 = 27.
    const int rowHeight = (lastBoundary - firstBoundary + gaps - 1) / gaps;
    // The client size leaves out the frame GTK draws around the rows.
    const int height = rowHeight * static_cast<int>(list->GetCount()) + list->GetWindowBorderSize().y;
    // Only ever grows the minimum. The resize this causes ends here on its second pass, so it
    // cannot loop.
    if (height <= list->GetMinSize().y) return;
    list->SetMinSize(wxSize(list->GetMinSize().x, height));
    Layout();
    // Scrolls back to the first row, which the smaller height may have scrolled off.
    list->SetFirstItem(0);
}

bool StudyPanel::IsQuickShown() const { return mCardRow->IsShown(mQuickSection); }

// Returns whether any section was shown or hidden, so the caller lays out again only when needed.
// Any style other than quick or dropdown is treated as list and stored as such.
bool StudyPanel::ApplyScoringStyle() {
    wxSizer* top = GetSizer();
    bool changed = false;
    if (mScoringStyle == "quick") {
        changed |= ShowSizerIfChanged(top, mScoreSection, false);
        changed |= ShowSizerIfChanged(mCardRow, mQuickSection, true);
        return changed;
    }
    const bool dropdown = mScoringStyle == "dropdown";
    if (!dropdown) mScoringStyle = "list";
    changed |= ShowSizerIfChanged(top, mScoreSection, true);
    changed |= ShowWindowIfChanged(mScoreSection, mScoreChoice, dropdown);
    changed |= ShowWindowIfChanged(mScoreSection, mScoreList, !dropdown);
    changed |= ShowSizerIfChanged(mCardRow, mQuickSection, false);
    return changed;
}

void StudyPanel::SetDatabase(CardDatabase* database) {
    // For the same store nothing happens, and the model keeps its position.
    if (database == mDatabase) return;
    if (mDatabase) mDatabase->RemoveObserver(&mDatabaseObserver);
    mDatabase = database;
    // With a null store the observer is gone but the old model stays.
    if (!mDatabase) return;
    // Every store gets a new model. The settings are copied from the old model before it is
    // replaced.
    auto model = std::make_unique<StudyModel>(mDatabase);
    model->SetMaintenanceNotifier(this);
    if (mModel) {
        // The study settings belong to the view, not to one store.
        model->SetIntroduceDuringReview(mModel->GetIntroduceDuringReview());
        model->SetIntroductionThreshold(mModel->GetIntroductionThreshold());
    }
    // Only the reverse direction is set here. Otherwise the new model keeps whatever directions it
    // starts with.
    if (mReverse) model->SetReviewDirections(kReverseDirectionBit);
    mModel = std::move(model);
    // The model owns this observer. The old model went, together with its observer, in the move
    // above.
    mModel->AddObserver(std::make_unique<ModelObserverMethod<StudyPanel>>(this, &StudyPanel::UpdateView));
    mDatabase->AddObserver(&mDatabaseObserver);
}

void StudyPanel::UpdateView(int) {
    if (!mModel) return;
    const bool hasCard = mModel->HasCardToShow();
    wxSizer* top = GetSizer();
    // The caption row is shown only when there is a card.
    bool changed = ShowSizerIfChanged(top, mCaptionRow, hasCard);
    // In an empty state the quick section stays as it was.
    changed |= hasCard ? ApplyScoringStyle() : ShowSizerIfChanged(top, mScoreSection, false);
    if (changed) Layout();

    // ChooseStudyViewTexts picks either the empty-state texts or the card texts, based on the
    // model.
    const StudyViewTexts texts = ChooseStudyViewTexts(*mModel);
    mHelpText = texts.HelpText;
    if (texts.EmptyState) {
        mViewer->SetFont(mEmptyFont);
        // The colour is set, and the viewer redrawn, only when the colour differs.
        if (mViewer->GetForegroundColour() != mEmptyColour) {
            mViewer->SetForegroundColour(mEmptyColour);
            mViewer->Refresh();
        }
    } else {
        const bool canShowPrevious = mModel->CanShowPrevious();
        // The quick section's back button mirrors Previous, with the same tip and enabled state.
        for (wxButton* button : {mPreviousButton, mBackButton}) {
            SetToolTipIfChanged(button, texts.PreviousTip);
            button->Enable(canShowPrevious);
        }
        SetLabelIfChanged(mPreviousButton, mModel->GetPreviousButtonLabel());
        SetToolTipIfChanged(mNextButton, texts.NextTip);
        SetLabelIfChanged(mNextButton, mModel->GetNextButtonLabel());
        const wxString prompt = mModel->GetScorePrompt();
        // All three score controls are kept in step whichever one is on show, so switching style
        // shows the current score.
        for (wxControlWithItems* control : std::initializer_list<wxControlWithItems*>{mScoreChoice, mScoreList,
                                                                                       mQuickScore}) {
            SetToolTipIfChanged(control, prompt);
            SelectScore(control, mModel->GetScore());
        }
        SetLabelIfChanged(mDescription, mModel->GetSideCaption());
        SetLabelIfChanged(mStatus, mModel->GetStatusText());
        mViewer->SetFont(mCardFont);
        // An unset colour, where IsOk is false, leaves the viewer's colour as it is.
        const wxColour& colour = mModel->GetSide() == CardSide::Front ? mFrontColour : mBackColour;
        if (colour.IsOk() && mViewer->GetForegroundColour() != colour) {
            mViewer->SetForegroundColour(colour);
            mViewer->Refresh();
        }
    }
    mViewer->SetCardText(texts.ViewerText);
    // Update repaints at once rather than waiting for the next paint event.
    mViewer->Update();
    // The panel takes the focus only when no window has it and no timer is waiting to hand it
    // back.
    if (!wxWindow::FindFocus() && !mFocusTimer.IsRunning()) TakeFocus();
}

void StudyPanel::SetCardFont(const wxFont& font) {
    // The same font again causes no redraw.
    if (font == mCardFont) return;
    mCardFont = font;
    UpdateView();
}

void StudyPanel::SetFrontColour(const wxColour& colour) {
    mFrontColour = colour;
    UpdateView();
}

void StudyPanel::SetBackColour(const wxColour& colour) {
    mBackColour = colour;
    UpdateView();
}

void StudyPanel::SetScoringStyle(const wxString& style) {
    mScoringStyle = style;
    UpdateView();
}

void StudyPanel::SetReverse(bool reverse) {
    if (reverse == mReverse) return;
    // Also kept in mReverse, so that a model made later for another store starts in the same
    // direction.
    mReverse = reverse;
    if (mModel) mModel->SetReviewDirections(reverse ? kReverseDirectionBit : kForwardDirectionBit);
}

void StudyPanel::SetIntroduceDuringReview(bool introduce) {
    // Without a model the setting is dropped, since SetDatabase copies settings only from an
    // earlier model.
    if (mModel) mModel->SetIntroduceDuringReview(introduce);
}

void StudyPanel::SetIntroductionThreshold(int seconds) {
    if (mModel) mModel->SetIntroductionThreshold(seconds);
}

bool StudyPanel::HasCardToShow() const { return mModel && mModel->HasCardToShow(); }

// Returns an empty FlashCard when there is no model.
FlashCard StudyPanel::GetCurrentCard() const { return mModel ? mModel->GetCurrentCard() : FlashCard(); }

void StudyPanel::EditCurrentCard() {
    if (!mModel || !mDatabase || IsNullCardId(mModel->GetCurrentCardId())) return;
    // The editor's OK notifies the store, which reloads the model.
    EditCard(this, mDatabase, mModel->GetCurrentCard());
    // Keys held when the editor opened may have been released inside it.
    ClearHeldKeys();
}

void StudyPanel::DeleteCurrentCard() {
    if (!mModel || !mDatabase) return;
    const CardId id = mModel->GetCurrentCardId();
    if (IsNullCardId(id)) return;
    const int answer = wxMessageBox("Do you really want to delete this card?", "Delete Card",
                                    wxOK | wxCANCEL | wxICON_EXCLAMATION, this);
    ClearHeldKeys();
    // The store is changed only on OK.
    if (answer != wxOK) return;
    if (mDatabase->DeleteFlashCard(id) != 0) {
        wxMessageBox(StoreFailureText(mDatabase, "The card cannot be deleted from the database."), "Error",
                     wxOK | wxICON_ERROR, this);
        ClearHeldKeys();
        return;
    }
    // Observers, this panel's included, reload after the deletion. On failure the function has
    // already returned and nothing is notified.
    mDatabase->NotifyObservers();
}

void StudyPanel::Next() {
    // With no current card there is nothing to score or step from.
    if (!mModel || IsNullCardId(mModel->GetCurrentCardId())) return;
    // The rescore question comes first, so the model steps with whichever score the user kept.
    if (mModel->NeedsRescoreOnNext()) AskRescore();
    // A nonzero result means the score could not be written.
    if (mModel->ShowNextStep() != 0) {
        // Told through the store, so that a damaged file is not told of a
        // second time.
        wxMessageBox(StoreFailureText(mDatabase, mModel->GetScoreWriteFailure(),
                                      "The score cannot be saved in the database."),
                     "Error", wxOK | wxICON_ERROR, this);
        ClearHeldKeys();
    }
}

void StudyPanel::Previous() {
    if (!mModel || IsNullCardId(mModel->GetCurrentCardId())) return;
    if (mModel->NeedsRescoreOnPrevious()) AskRescore();
    // The panel steps back whatever the rescore answer was, and reports no failure.
    mModel->ShowPreviousStep();
}

void StudyPanel::AskRescore() {
    RescoreMessageBox box(this, kRescoreBoxId, _("Rescore"), wxDefaultPosition, wxSize(400, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    const int answer = box.ShowModal();
    // The key that asked may have been let go while the box was up.
    ClearHeldKeys();
    // Only Original Score restores the card's stored score. Rescore, closing the box and Escape
    // all keep the new one.
    if (answer == wxNO)
        mModel->SetScore(StateInDirection(mModel->GetCurrentCard(), mModel->GetCurrentDirection()).LastScore);
}

void StudyPanel::ChangeScore(int step) {
    // The quick style has no up or down step, since its rows score and move on at once.
    if (mModel && !IsQuickShown()) mModel->SetScore(SteppedScore(mModel->GetScore(), step));
}

void StudyPanel::ShowMaintenanceMessage(const wxString& caption, const wxString& text) {
    // Shown with no parent window.
    wxMessageBox(text, caption, wxOK | wxCENTRE, nullptr);
    ClearHeldKeys();
}

void StudyPanel::OnNextButton(wxCommandEvent&) { Next(); }

void StudyPanel::OnPreviousButton(wxCommandEvent&) { Previous(); }

void StudyPanel::OnBackButton(wxCommandEvent&) {
    // Calls the model directly: unlike Previous, this never asks the rescore question and does not
    // check the card id.
    if (mModel) mModel->ShowPreviousStep();
}

void StudyPanel::SetModelScore(int score) {
    if (mModel) mModel->SetScore(score);
}

void StudyPanel::OnQuickScorePress(wxMouseEvent& event) {
    event.Skip();
    // Records the row under the press, or wxNOT_FOUND. Skip lets the list still select it.
    mQuickPressedRow = mQuickScore->HitTest(event.GetPosition());
}

void StudyPanel::OnQuickScoreRelease(wxMouseEvent& event) {
    event.Skip();
    const int row = mQuickScore->HitTest(event.GetPosition());
    // A click counts only when the press and the release land on the same row. Dragging to another
    // row scores nothing.
    const bool click = row != wxNOT_FOUND && row == mQuickPressedRow;
    mQuickPressedRow = wxNOT_FOUND;
    if (!click) return;
    // After GTK has finished with the click: Next may ask the rescore
    // question.
    CallAfter([this, row] {
        // The score is set first, so Next moves on with this row's score.
        SetModelScore(ScoreOfRow(row));
        Next();
    });
}

// Selecting a row only sets the score. Moving on takes Next or a double click.
void StudyPanel::OnScoreList(wxCommandEvent& event) { SetModelScore(ScoreOfRow(event.GetSelection())); }

void StudyPanel::OnScoreListDoubleClick(wxMouseEvent& event) {
    event.Skip();
    const int row = mScoreList->HitTest(event.GetPosition());
    if (row == wxNOT_FOUND) return;
    // A double click scores the row under the pointer and moves on, even when that row was already
    // selected.
    SetModelScore(ScoreOfRow(row));
    Next();
}

void StudyPanel::OnScoreChoice(wxCommandEvent& event) { SetModelScore(ScoreOfRow(event.GetSelection())); }

void StudyPanel::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // MapStudyKey decides which keys the panel keeps and which it passes on.
    const StudyKeyAction action = MapStudyKey(key);
    if (action == StudyKeyAction::PassOn) {
        // The menus' shortcuts and the window's own keys.
        event.Skip();
        return;
    }
    // Only a press that mHeldKeys accepts acts; OnKeyUp releases the key again.
    if (!mHeldKeys.Press(key)) return;
    switch (action) {
        case StudyKeyAction::Previous:
            // Checks CanShowPrevious and skips the rescore question, as the back button does.
            if (mModel && mModel->CanShowPrevious()) mModel->ShowPreviousStep();
            break;
        case StudyKeyAction::ScoreUp: ChangeScore(1); break;
        case StudyKeyAction::ScoreDown: ChangeScore(-1); break;
        case StudyKeyAction::Next: Next(); break;
        case StudyKeyAction::PassOn: break;
    }
}

void StudyPanel::OnKeyUp(wxKeyEvent& event) {
    mHeldKeys.Release(event.GetKeyCode());
    event.Skip();
}

void StudyPanel::OnMouseWheel(wxMouseEvent& event) {
    // mWheel turns the wheel's rotation and delta into steps, which change the score the way the
    // arrow keys do.
    const int steps = mWheel.Add(event.GetWheelRotation(), event.GetWheelDelta());
    if (mModel && !IsQuickShown()) mModel->SetScore(SteppedScore(mModel->GetScore(), steps));
}

void StudyPanel::TakeFocus() {
    // Hidden behind the card list, the panel would take the keys from the
    // list, and GTK cannot give keys to a window that is not on show.
    if (!IsShownOnScreen()) return;
    // A dialog opened meanwhile (a shortcut right after a click) keeps them.
    wxWindow* focus = FindFocus();
    if (focus && wxGetTopLevelParent(focus) != wxGetTopLevelParent(this)) return;
    // Focuses the panel itself, rather than handing the focus on to its first child as a panel
    // otherwise would.
    SetFocusIgnoringChildren();
}

// The argument is ignored, so the panel stays focusable whatever is asked.
void StudyPanel::SetCanFocus(bool) { wxPanel::SetCanFocus(true); }

// When a child takes the focus, the panel takes it back. This happens at once if no mouse button
// is held, or through the timer once the click is over.
void StudyPanel::OnChildFocus(wxChildFocusEvent& event) {
    wxWindow* focused = event.GetWindow();
    if (focused == this) {
        event.Skip();
        return;
    }
    // No focus is taken while the panel is being destroyed.
    if (IsBeingDeleted()) return;
    // Focus inside a top-level window between the child and this panel, such as a dialog parented
    // here, is left with it.
    for (wxWindow* window = focused; window && window != this; window = window->GetParent())
        if (window->IsTopLevel()) return;
    if (!IsMouseHeld()) {
        TakeFocus();
        return;
    }
    // Restarts the wait from now; the timer checks every 10 ms.
    mMouseHeldAt = wxGetLocalTimeMillis();
    mFocusTimer.Start(10);
}

bool StudyPanel::IsMouseHeld() {
    // GTK holds the pointer for a pressed button without the toolkit's
    // mouse capture.
    const wxMouseState mouse = wxGetMouseState();
    return wxWindow::GetCapture() || mouse.LeftIsDown() || mouse.MiddleIsDown() || mouse.RightIsDown();
}

void StudyPanel::OnFocusTimer(wxTimerEvent&) {
    // A click's second half must reach the control too: GTK's lists see no
    // double click when the focus left them in between.
    const wxLongLong now = wxGetLocalTimeMillis();
    if (IsMouseHeld()) mMouseHeldAt = now;
    // The panel takes the focus back once no button has been held for a whole double-click
    // interval. With a 500 ms interval, for example, that is 500 ms after the release.
    if (now - mMouseHeldAt < wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)) return;
    mFocusTimer.Stop();
    TakeFocus();
}

void StudyPanel::OnDatabaseChanged(ObserverRegistry* registry) {
    // Only notices from the current store reload the model; notices from any other registry are
    // ignored.
    if (mModel && registry == mDatabase) mModel->ReloadAfterDatabaseChange();
}

}  // namespace dorvane
