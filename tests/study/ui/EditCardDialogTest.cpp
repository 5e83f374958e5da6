// The card editor as its callers open it: through EditCard, modal, with its
// real controls filled in and its buttons pressed; the results are read from
// the store and the settings.
#include "support/GuiTest.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/TextHelpers.h"
#include "store/WindowPlacement.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/EditSchedulePanel.h"
#include "support/DialogDriver.h"
#include "support/TempHome.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

// SetUp pins the clock to this value, so last-review and next-review times in the editor and in
// the stored cards can be checked exactly.
constexpr std::int64_t kNow = 1700000000;
// These three config keys are what the editor reads and writes: its saved position and size,
// whether the schedule pages show, and the current category's name. SetUp deletes all three so
// each test starts without them.
const char kGeometryKey[] = "EditCardDialogPosition";
const char kAdvancedKey[] = "Edit Advanced Card Attributes";
const char kCurrentCategoryKey[] = "CurrentCategory";

using Ids = EditCardDialog;
using PanelIds = EditSchedulePanel;

// The indices of the interval unit choice, in the order the tests expect; for example
// GetSelection() == kHours means index 2.
enum Unit { kSeconds, kMinutes, kHours, kDays, kWeeks, kMonths, kYears };

// The wxLongLong constructor of wxDateTime takes milliseconds since the epoch, hence the
// multiplication by 1000.
wxDateTime AtSeconds(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// Comparing bit patterns catches any change to a stored float, including ones that float equality
// would hide, such as -0 against 0.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

using test::Child;
using test::DriveEditor;
using test::Editor;

// A message box with this caption and text; answered with the button.
class ExpectBox : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectBox(const wxString& caption, const wxString& text, int answer = wxID_OK)
        : mCaption(caption), mText(text), mAnswer(answer) {}

protected:
    // The modal hook calls this in place of showing the box. It checks the caption and message,
    // and for a Yes or No answer also checks that the box actually offers Yes and No, then hands
    // the answer back as the box's result.
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_EQ(box->GetCaption(), mCaption);
        EXPECT_EQ(box->GetMessage(), mText);
        if (mAnswer == wxID_YES || mAnswer == wxID_NO) {
            EXPECT_TRUE(box->GetMessageDialogStyle() & wxYES_NO);
        }
        return mAnswer;
    }

private:
    wxString mCaption;
    wxString mText;
    int mAnswer;
};

// The editor's refusals of a field are plain boxes captioned "Message".
ExpectBox Refusal(const wxString& text) { return ExpectBox("Message", text); }

// The editor asks this question when the typed category does not exist; the answer decides whether
// the category is created.
ExpectBox CreateQuestion(const wxString& name, int answer) {
    return ExpectBox("Create Category?",
                     "Category \"" + name + "\" does not exist.  Would you like to create it?", answer);
}

// Keeps the error messages logged while it is the active log target.
class RecordingLog : public wxLog {
public:
    // The constructor makes this log the active target and keeps the previous one, which the
    // destructor puts back. Log targets therefore have to be undone in reverse order of creation.
    RecordingLog() : mPrevious(wxLog::SetActiveTarget(this)) {}
    ~RecordingLog() override { wxLog::SetActiveTarget(mPrevious); }
    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        // Only error-level records are kept; every other level is dropped.
        if (level == wxLOG_Error) errors.push_back(text);
    }

private:
    wxLog* mPrevious;
};

class CountingObserver : public Observer {
public:
    // The store notifies its observers on each change, and the tests read count as the number of
    // saves the editor made.
    void OnNotify(ObserverRegistry*) override { ++count; }
    int count = 0;
};

class EditCardTest : public testing::Test {
protected:
    void SetUp() override {
        // SetUp pins the clock, clears the editor's settings, opens a new store, registers the
        // observer and shows a frame to parent the editor, in that order.
        SetNowForTesting(kNow);
        {
            // The config object is scoped so it is released before the test runs.
            auto config = OpenConfig();
            for (const char* key : {kGeometryKey, kAdvancedKey, kCurrentCategoryKey}) config->DeleteEntry(key);
        }
        // Every test gets its own temporary directory, so no card or category carries over from
        // another test.
        path = test::MakeTempDir("editor") + "/cards.db";
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
        db.AddObserver(&observer);
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
    }
    void TearDown() override {
        // The observer is removed before the frame goes, events are pumped so the deferred destroy
        // happens, and passing nullopt hands the clock back to real time.
        db.RemoveObserver(&observer);
        frame->Destroy();
        test::PumpEvents();
        SetNowForTesting(std::nullopt);
    }

    // Opens the editor as its callers do and meets the modal expectations
    // in order.
    template <class... Expectations>
    void Edit(const FlashCard& card, const Expectations&... expectations) {
        // Every modal dialog shown during EditCard must match the next expectation in the order
        // given: the DriveEditor that works the editor itself, then any message boxes shown from
        // inside it. CheckUnmetExpectations fails the test if a listed dialog never appeared.
        test::FailingModalHook hook(__FILE__, __LINE__, "Edit");
        (hook.AddExpectation(expectations), ...);
        // EditCard returns only once the modal editor has closed, so the checks after Edit see its
        // final effects.
        EditCard(frame, &db, card);
        hook.CheckUnmetExpectations();
    }

    std::int32_t AddCategory(const wxString& name) {
        EXPECT_EQ(db.CategoryInsert(name), 0);
        return IdOf(name);
    }
    std::int32_t IdOf(const wxString& name) {
        CategoryList list;
        // Returns -1 when the read fails or no category has the name; the tests use -1 to show
        // that a category was not created.
        if (db.ReadCategoryByName(name, list) != 0 || list.empty()) return -1;
        return list.front().Id;
    }
    FlashCard Store(FlashCard card) {
        // The card gets a new id before it is inserted, and the stored copy is returned so the
        // test can read it back by that id later.
        GenerateCardId(card.CardId);
        EXPECT_EQ(db.InsertFlashCard(card), 0);
        return card;
    }
    FlashCard Read(const CardId& id) {
        FlashCardList list;
        EXPECT_EQ(db.ReadFlashCardById(list, id), 0);
        EXPECT_EQ(list.size(), 1u);
        // When no row is found, the expectations above already fail, and a default card is
        // returned so the caller's checks fail instead of crashing.
        return list.empty() ? FlashCard() : list.front();
    }
    std::vector<FlashCard> AllCards() {
        std::vector<FlashCard> cards;
        auto cursor = db.SelectAll();
        // Stepping stops at a null cursor, a failed step or the end of the rows; the tests rely on
        // the rows coming back in insertion order.
        while (cursor && cursor->Step("test") == 0 && !cursor->IsAtEnd()) {
            FlashCard card;
            EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
            cards.push_back(card);
        }
        return cards;
    }
    static std::optional<wxString> Setting(const char* key) {
        wxString value;
        // nullopt means the key is absent, which lets the tests tell a setting that was never
        // written apart from one written empty.
        if (!ReadConfigString(key, &value)) return std::nullopt;
        return value;
    }
    // This setting decides whether the two schedule pages are added to the editor's notebook.
    static void ShowSchedules(bool show) { OpenConfig()->Write(kAdvancedKey, show); }

    // A stored card with every field set and schedules that no two-decimal
    // text can carry exactly.
    FlashCard FullCard(std::int32_t category) {
        // Forward is excluded and reverse is not; both directions are introduced, with different
        // scores, difficulties and ERC values, so a field that swaps directions or loses a value
        // shows up in the checks.
        FlashCard card;
        card.Front = "amo";
        card.Back = "I love";
        card.CategoryId = category;
        card.Author = "Wheelock";
        card.Chapter = "1";
        card.Notes = "first conjugation";
        card.IntroductionOrder = 3;
        card.ForwardX = true;
        card.Forward.Introduced = true;
        // Last reviews are set relative to kNow, so the next-review times the editor shows depend
        // only on the pinned clock.
        card.Forward.LastReview = AtSeconds(kNow - 50000);
        card.Forward.LastScore = 4;
        card.Forward.ReviewInterval = 100000.0f;
        card.Forward.Difficulty = 20;
        card.Forward.ERC = 3;
        card.Reverse.Introduced = true;
        card.Reverse.LastReview = AtSeconds(kNow - 7000);
        card.Reverse.LastScore = 1;
        card.Reverse.ReviewInterval = 7201.0f;
        card.Reverse.Difficulty = 9;
        card.Reverse.ERC = 5;
        return Store(card);
    }

    // The path is kept so a second connection can open the same file.
    std::string path;
    CardDatabase db;
    CountingObserver observer;
    wxFrame* frame = nullptr;
};

// The new card's order is left for the editor to choose: it goes after the highest order already
// in its category, here 7, so it gets 8.
TEST_F(EditCardTest, ANewCardGoesIntoAnExistingCategoryAfterItsLastCard) {
    AddCategory("Default");
    const std::int32_t latin = AddCategory("Latin");
    FlashCard before;
    before.Front = "first";
    before.Back = "card";
    before.CategoryId = latin;
    before.IntroductionOrder = 7;
    Store(before);

    // What the main window's New Card hands the editor.
    FlashCard fresh;
    fresh.Front = "Enter Question Here";
    fresh.Back = "Enter Answer Here";
    fresh.CategoryId = latin;
    // INT32_MIN stands for "no order chosen"; the editor shows it as an empty Introduction Order
    // field.
    fresh.IntroductionOrder = INT32_MIN;
    Edit(fresh, DriveEditor([](Editor& e) {
        EXPECT_EQ(e.Dialog()->GetTitle(), "Edit Flash Card");
        EXPECT_EQ(e.PageOnShow(), Ids::kTextPageId);
        EXPECT_EQ(e.Front()->GetValue(), "Enter Question Here");
        EXPECT_EQ(e.Back()->GetValue(), "Enter Answer Here");
        EXPECT_EQ(e.Category()->GetValue(), "Latin");
        ASSERT_EQ(e.Category()->GetCount(), 2u);
        EXPECT_EQ(e.Category()->GetString(0), "Default");
        EXPECT_EQ(e.Category()->GetString(1), "Latin");
        EXPECT_EQ(e.Details(Ids::kIntroductionOrderId)->GetValue(), "");
        // On save, text fields are trimmed, so "  salve \n" becomes "salve" and " Cicero " loses
        // its blanks.
        Editor::Type(e.Front(), "  salve \n");
        Editor::Type(e.Back(), "hello");
        Editor::Type(e.Details(Ids::kAuthorId), " Cicero ");
        Editor::Tick(e.Excluded(Ids::kReverseExcludedId), true);
        e.Press(wxID_OK);
    }));

    const std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 2u);
    // Rows come back in insertion order, so the earlier card is first and the new one is second.
    const FlashCard& made = cards[1];
    EXPECT_FALSE(IsNullCardId(made.CardId));
    EXPECT_EQ(made.Front, "salve");
    EXPECT_EQ(made.Back, "hello");
    EXPECT_EQ(made.Author, "Cicero");
    EXPECT_EQ(made.CategoryId, latin);
    EXPECT_EQ(made.IntroductionOrder, 8);
    EXPECT_FALSE(made.ForwardX);
    EXPECT_TRUE(made.ReverseX);
    // Schedules that were never touched come back exactly as they were handed in.
    EXPECT_TRUE(ReviewStateEquals(made.Forward, fresh.Forward));
    EXPECT_TRUE(ReviewStateEquals(made.Reverse, fresh.Reverse));
    // A successful OK records the card's category as current, saves the editor's geometry, and
    // notifies the observer once.
    EXPECT_EQ(Setting(kCurrentCategoryKey), wxString("Latin"));
    EXPECT_TRUE(Setting(kGeometryKey));
    EXPECT_EQ(observer.count, 1);
}

// The two questions are listed in the order they appear. No keeps the editor open on the Details
// page with the category field focused and creates nothing; Yes then creates the category and
// saves the card.
TEST_F(EditCardTest, ANewCategoryIsMadeOnlyWhenTheUserAgrees) {
    FlashCard fresh;  // no category: the editor shows "Default"
    Edit(fresh,
         DriveEditor([this](Editor& e) {
             EXPECT_EQ(e.Category()->GetValue(), "Default");
             Editor::Type(e.Front(), "uno");
             Editor::Type(e.Back(), "one");
             // The name is trimmed before the lookup, so both the question and the new category
             // use "Spanish".
             Editor::Type(e.Category(), " Spanish ");
             e.Press(wxID_OK);  // answered No
             EXPECT_TRUE(e.Dialog()->IsShown());
             EXPECT_EQ(e.PageOnShow(), Ids::kDetailsPageId);
             EXPECT_EQ(wxWindow::FindFocus(), e.Category());
             EXPECT_EQ(IdOf("Spanish"), -1);
             e.Press(wxID_OK);  // answered Yes
         }),
         CreateQuestion("Spanish", wxID_NO), CreateQuestion("Spanish", wxID_YES));

    const std::int32_t spanish = IdOf("Spanish");
    ASSERT_NE(spanish, -1);
    const std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].CategoryId, spanish);
    // A blank order in a category that has no cards yet gives 0.
    EXPECT_EQ(cards[0].IntroductionOrder, 0);  // blank order, empty category
    EXPECT_EQ(Setting(kCurrentCategoryKey), wxString("Spanish"));
    EXPECT_EQ(observer.count, 1);
}

// Only a refusal box is expected on the first OK, so the order field is validated before the
// category question can be asked; the question comes only once the order is a whole number.
TEST_F(EditCardTest, ATypedOrderIsCheckedBeforeANewCategoryIsMade) {
    FlashCard fresh;
    Edit(fresh,
         DriveEditor([this](Editor& e) {
             Editor::Type(e.Front(), "dos");
             Editor::Type(e.Back(), "two");
             Editor::Type(e.Category(), "Spanish");
             wxTextCtrl* order = e.Details(Ids::kIntroductionOrderId);
             // "1.5" is not a whole number. After the refusal the field has focus with all three
             // characters selected, so the next typing replaces them.
             Editor::Type(order, "1.5");
             e.Press(wxID_OK);  // refused without a question
             EXPECT_EQ(IdOf("Spanish"), -1);
             EXPECT_EQ(wxWindow::FindFocus(), order);
             long from = 0, to = 0;
             order->GetSelection(&from, &to);
             EXPECT_EQ(from, 0);
             EXPECT_EQ(to, 3);
             // The blanks around 4 are trimmed, and 4 is accepted.
             Editor::Type(order, " 4 ");
             e.Press(wxID_OK);
         }),
         Refusal("Introduction Order must be a whole number"), CreateQuestion("Spanish", wxID_YES));

    const std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].CategoryId, IdOf("Spanish"));
    EXPECT_EQ(cards[0].IntroductionOrder, 4);
}

// Each case spoils one field of an otherwise valid card and presses OK. The editor must refuse
// with the given box, stay open on the page holding the field (the schedule ids double as page
// numbers), and focus the field; the case then cancels. Afterwards the store, the settings and the
// observer show no trace of any attempt.
TEST_F(EditCardTest, ARefusedFieldKeepsTheEditorOpenWithTheFieldFocused) {
    // The schedule pages are shown so the interval and difficulty fields sit on their own pages.
    ShowSchedules(true);
    AddCategory("Default");
    const FlashCard stored = FullCard(AddCategory("Latin"));
    const struct {
        const char* name;
        std::function<wxWindow*(Editor&)> spoil;  // spoils a field and gives it back
        int page;
        const char* message;
    } cases[] = {
        {"blank front", [](Editor& e) { Editor::Type(e.Front(), " \t"); return e.Front(); }, Ids::kTextPageId,
         "Flash cards cannot have a blank front"},
        {"blank back", [](Editor& e) { Editor::Type(e.Back(), ""); return e.Back(); }, Ids::kTextPageId,
         "Flash cards cannot have a blank back"},
        {"forward interval",
         [](Editor& e) {
             Editor::Type(e.Interval(Ids::kForwardScheduleId), "x");
             return e.Interval(Ids::kForwardScheduleId);
         },
         Ids::kForwardScheduleId, "ReviewInterval must be a number"},
        {"reverse interval",
         [](Editor& e) {
             // A negative interval is refused with the same message as text that is not a number.
             Editor::Type(e.Interval(Ids::kReverseScheduleId), "-1");
             return e.Interval(Ids::kReverseScheduleId);
         },
         Ids::kReverseScheduleId, "ReviewInterval must be a number"},
        {"difficulty",
         [](Editor& e) {
             e.Difficulty(Ids::kForwardScheduleId)->SetValue("hard");
             return e.Difficulty(Ids::kForwardScheduleId);
         },
         Ids::kForwardScheduleId, "Difficulty must be a while number between 0 and 32"},
        {"introduction order",
         [](Editor& e) {
             // This is INT32_MIN, the value that stands for a blank order, so typing it is refused
             // rather than being taken as blank.
             Editor::Type(e.Details(Ids::kIntroductionOrderId), "-2147483648");
             return e.Details(Ids::kIntroductionOrderId);
         },
         Ids::kDetailsPageId, "Introduction Order must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(stored,
             DriveEditor([&c](Editor& e) {
                 // Every case starts on page 0, so the page shown after the refusal proves the
                 // editor moved to the spoilt field's page.
                 e.ShowPage(0);
                 wxWindow* field = c.spoil(e);
                 e.Press(wxID_OK);
                 EXPECT_TRUE(e.Dialog()->IsShown());
                 EXPECT_EQ(e.PageOnShow(), c.page);
                 EXPECT_EQ(wxWindow::FindFocus(), field);
                 e.Press(wxID_CANCEL);
             }),
             Refusal(c.message));
    }
    const FlashCard after = Read(stored.CardId);
    EXPECT_EQ(after.Front, stored.Front);
    EXPECT_EQ(after.Back, stored.Back);
    EXPECT_EQ(after.IntroductionOrder, stored.IntroductionOrder);
    EXPECT_TRUE(ReviewStateEquals(after.Forward, stored.Forward));
    // No geometry and no current category were written, because only an OK that saves writes them.
    EXPECT_FALSE(Setting(kGeometryKey));
    EXPECT_FALSE(Setting(kCurrentCategoryKey));
    EXPECT_EQ(observer.count, 0);
}

// OK rewrites the same card id, keeps its order of 3, and makes the card's category current even
// though another category was current before; moving the card to another category makes that one
// current, and the two saves notify twice.
TEST_F(EditCardTest, EditingAStoredCardUpdatesItAndMakesItsCategoryCurrent) {
    const std::int32_t defaultId = AddCategory("Default");
    const std::int32_t latin = AddCategory("Latin");
    // Starting with "Default" as current makes the switch to "Latin" visible.
    WriteConfigString(kCurrentCategoryKey, "Default");
    const FlashCard stored = FullCard(latin);
    Edit(stored, DriveEditor([](Editor& e) {
        EXPECT_EQ(e.Front()->GetValue(), "amo");
        EXPECT_EQ(e.Back()->GetValue(), "I love");
        EXPECT_EQ(e.Category()->GetValue(), "Latin");
        EXPECT_EQ(e.Details(Ids::kAuthorId)->GetValue(), "Wheelock");
        EXPECT_EQ(e.Details(Ids::kChapterId)->GetValue(), "1");
        EXPECT_EQ(e.Details(Ids::kNotesId)->GetValue(), "first conjugation");
        EXPECT_EQ(e.Details(Ids::kIntroductionOrderId)->GetValue(), "3");
        EXPECT_TRUE(e.Excluded(Ids::kForwardExcludedId)->GetValue());
        EXPECT_FALSE(e.Excluded(Ids::kReverseExcludedId)->GetValue());
        Editor::Type(e.Back(), "I love (verb)");
        Editor::Tick(e.Excluded(Ids::kForwardExcludedId), false);
        e.Press(wxID_OK);
    }));
    std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(CardIdEquals(cards[0].CardId, stored.CardId));
    EXPECT_EQ(cards[0].Back, "I love (verb)");
    EXPECT_FALSE(cards[0].ForwardX);
    EXPECT_EQ(cards[0].IntroductionOrder, 3);
    EXPECT_EQ(Setting(kCurrentCategoryKey), wxString("Latin"));

    // Moved into another category: that one becomes current.
    Edit(cards[0], DriveEditor([](Editor& e) {
        // The category already exists, so no question is expected.
        Editor::Type(e.Category(), "Default");
        e.Press(wxID_OK);
    }));
    cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].CategoryId, defaultId);
    EXPECT_EQ(Setting(kCurrentCategoryKey), wxString("Default"));
    EXPECT_EQ(observer.count, 2);
}

TEST_F(EditCardTest, ACardOfAVanishedCategoryShowsDefaultAndOkMakesIt) {
    AddCategory("Latin");
    FlashCard orphan;
    orphan.Front = "orphan";
    orphan.Back = "card";
    // An id the test expects no category to have, so the card points at a category that does not
    // exist.
    orphan.CategoryId = 42;
    orphan = Store(orphan);
    Edit(orphan, DriveEditor([](Editor& e) {
        EXPECT_EQ(e.Category()->GetValue(), "Default");
        // A missing "Default" is created without asking, and the card is moved into it.
        e.Press(wxID_OK);  // "Default" is made without a question
    }));
    const std::int32_t defaultId = IdOf("Default");
    ASSERT_NE(defaultId, -1);
    EXPECT_EQ(Read(orphan.CardId).CategoryId, defaultId);
}

// The setting only adds or hides the schedule pages, whose fields are filled either way. An
// untouched schedule is written back bit for bit even though its text would round: 100000 s is
// 27.777... hours, shown as "27.78", which would read back as 100008 s, and 7201 s shown as "2.00"
// hours would read back as 7200 s.
TEST_F(EditCardTest, SchedulePagesFollowTheSettingAndUntouchedSchedulesKeepEveryBit) {
    const std::int32_t latin = AddCategory("Latin");
    // Neither interval survives its two-decimal text: 100000 s shows as
    // 27.78 hours, 7201 s as 2.00 hours.
    const FlashCard stored = FullCard(latin);
    // The same card is edited once with the pages hidden and once with them shown, which gives the
    // two notifications counted at the end.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "pages shown" : "pages hidden");
        ShowSchedules(shown);
        Edit(stored, DriveEditor([shown](Editor& e) {
            const std::vector<wxString> titles =
                shown ? std::vector<wxString>{"Text", "Details", "Forward Schedule", "Reverse Schedule"}
                      : std::vector<wxString>{"Text", "Details"};
            EXPECT_EQ(e.PageTitles(), titles);
            EXPECT_EQ(e.Interval(Ids::kForwardScheduleId)->GetValue(), "27.78");
            EXPECT_EQ(e.Unit(Ids::kForwardScheduleId)->GetSelection(), kHours);
            EXPECT_EQ(e.Interval(Ids::kReverseScheduleId)->GetValue(), "2.00");
            e.Press(wxID_OK);
        }));
        const FlashCard after = Read(stored.CardId);
        // Bits compares the exact float patterns, so even a one-ulp drift from reparsing the text
        // would fail.
        EXPECT_EQ(Bits(after.Forward.ReviewInterval), Bits(100000.0f));
        EXPECT_EQ(Bits(after.Reverse.ReviewInterval), Bits(7201.0f));
        EXPECT_TRUE(ReviewStateEquals(after.Forward, stored.Forward));
        EXPECT_TRUE(ReviewStateEquals(after.Reverse, stored.Reverse));
    }
    EXPECT_EQ(observer.count, 2);
}

TEST_F(EditCardTest, UntouchedIntervalsOfAnySizeComeBackToTheBit) {
    const std::int32_t latin = AddCategory("Latin");
    ShowSchedules(false);
    // The sizes range from fractions of a second up to FLT_MAX; the reverse interval gets a third
    // of each so the two directions hold different values.
    for (const float interval : {0.1f, 1e-3f, 123456.789f, 1e20f, FLT_MAX}) {
        SCOPED_TRACE(interval);
        FlashCard card = FullCard(latin);
        card.Forward.ReviewInterval = interval;
        card.Reverse.ReviewInterval = interval / 3;
        // The card is updated in the store first, so the stored copy and the one handed to the
        // editor agree.
        ASSERT_EQ(db.UpdateFlashCard(card), 0);
        Edit(card, DriveEditor([](Editor& e) { e.Press(wxID_OK); }));
        const FlashCard after = Read(card.CardId);
        EXPECT_EQ(Bits(after.Forward.ReviewInterval), Bits(interval));
        EXPECT_EQ(Bits(after.Reverse.ReviewInterval), Bits(interval / 3));
    }
}

TEST_F(EditCardTest, ScheduleEditsAreWrittenInTheUnitChosen) {
    ShowSchedules(true);
    const FlashCard stored = FullCard(AddCategory("Latin"));
    const std::int64_t lastReview = kNow - 50000;  // the forward schedule's
    const struct {
        const char* text;
        int unit;
        float seconds;
    } cases[] = {
        {"90", kSeconds, 90.0f},
        {"2", kMinutes, 120.0f},
        {"30", kHours, 108000.0f},
        {"1.5", kDays, 129600.0f},
        {"3", kWeeks, 1814400.0f},
        {"1", kMonths, 2628000.0f},
        {"1", kYears, 31536000.0f},
        {"1e38", kYears, FLT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Edit(stored, DriveEditor([&c, lastReview](Editor& e) {
            // Page 2 holds the forward schedule when the schedule pages are shown.
            e.ShowPage(2);
            const int forward = Ids::kForwardScheduleId;
            Editor::Type(e.Interval(forward), c.text);
            // The next review follows the unit too, not only the text.
            Editor::Choose(e.Unit(forward), c.unit);
            // Only the last review and the interval are set, which is enough for GetNextReview to
            // give the time the field should show.
            ReviewState expected;
            expected.LastReview = AtSeconds(lastReview);
            expected.ReviewInterval = c.seconds;
            EXPECT_EQ(e.NextReview(forward)->GetValue(), FormatDateTime(GetNextReview(expected)));
            // Along with the interval, the driver clears Introduced, picks last-score choice 0
            // (stored as score 5) and sets the highest difficulty, 32.
            Editor::Tick(e.Introduced(forward), false);
            Editor::Choose(e.LastScore(forward), 0);
            e.Difficulty(forward)->SetValue(32);
            e.Press(wxID_OK);
        }));
        const FlashCard after = Read(stored.CardId);
        EXPECT_EQ(after.Forward.ReviewInterval, c.seconds);
        EXPECT_FALSE(after.Forward.Introduced);
        EXPECT_EQ(after.Forward.LastScore, 5);
        EXPECT_EQ(after.Forward.Difficulty, 32);
        // The last review and ERC were not edited and must stay as stored, and the reverse
        // schedule must stay whole.
        EXPECT_EQ(after.Forward.LastReview, stored.Forward.LastReview);
        EXPECT_EQ(after.Forward.ERC, stored.Forward.ERC);
        EXPECT_TRUE(ReviewStateEquals(after.Reverse, stored.Reverse));
    }
}

TEST_F(EditCardTest, TheNextReviewFollowsTheIntervalAsItIsTyped) {
    ShowSchedules(true);
    const FlashCard fresh;  // interval 5 s, last review now
    Edit(fresh, DriveEditor([](Editor& e) {
        const int forward = Ids::kForwardScheduleId;
        e.ShowPage(2);
        // A fresh card's forward schedule starts at 5 s in seconds, difficulty 16, not introduced,
        // last reviewed now.
        EXPECT_EQ(e.Interval(forward)->GetValue(), "5.00");
        EXPECT_EQ(e.Unit(forward)->GetSelection(), kSeconds);
        EXPECT_EQ(e.LastScore(forward)->GetSelection(), 5);
        EXPECT_EQ(e.Difficulty(forward)->GetValue(), 16);
        EXPECT_FALSE(e.Introduced(forward)->GetValue());
        EXPECT_EQ(e.LastReview(forward)->GetValue(), FormatDateTime(AtSeconds(kNow)));
        EXPECT_EQ(e.NextReview(forward)->GetValue(), FormatDateTime(AtSeconds(kNow + 5)));
        const struct {
            const char* text;
            wxString next;
        } typed[] = {
            {"x", "???"},
            {"", FormatDateTime(AtSeconds(kNow))},
            {"12.9", FormatDateTime(AtSeconds(kNow + 12))},
        };
        for (const auto& t : typed) {
            Editor::Type(e.Interval(forward), t.text);
            EXPECT_EQ(e.NextReview(forward)->GetValue(), t.next) << t.text;
        }
        e.Press(wxID_CANCEL);
    }));
    // The card was only ever shown, never saved.
    EXPECT_TRUE(AllCards().empty());
}

// The Cancel button and the Escape key both close the editor without storing the card, geometry or
// current category, and without notifying.
TEST_F(EditCardTest, CancelAndEscapeStoreNothing) {
    AddCategory("Latin");
    const struct {
        const char* name;
        std::function<void(Editor&)> leave;
    } ways[] = {
        {"Cancel", [](Editor& e) { e.Press(wxID_CANCEL); }},
        {"Escape", [](Editor& e) { e.PressKey(WXK_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        FlashCard fresh;
        Edit(fresh, DriveEditor([&way](Editor& e) {
            Editor::Type(e.Front(), "never");
            Editor::Type(e.Back(), "stored");
            Editor::Type(e.Category(), "Latin");
            way.leave(e);
        }));
    }
    EXPECT_TRUE(AllCards().empty());
    EXPECT_FALSE(Setting(kGeometryKey));
    EXPECT_FALSE(Setting(kCurrentCategoryKey));
    EXPECT_EQ(observer.count, 0);
}

TEST_F(EditCardTest, ACardTheStoreRefusesIsReportedAndCanBeSavedAgain) {
    AddCategory("Default");
    // The SQLite trigger aborts every insert into Cards, so the first OK fails inside the store.
    ASSERT_EQ(db.ExecuteSql("CREATE TRIGGER refuse BEFORE INSERT ON Cards BEGIN SELECT RAISE(ABORT, 'no'); END;"),
              0);
    FlashCard fresh;
    Edit(fresh,
         DriveEditor([this](Editor& e) {
             Editor::Type(e.Front(), "kept");
             Editor::Type(e.Back(), "typing");
             e.Press(wxID_OK);  // refused by the store
             EXPECT_TRUE(e.Dialog()->IsShown());
             EXPECT_EQ(e.Front()->GetValue(), "kept");
             EXPECT_FALSE(Setting(kGeometryKey));
             EXPECT_EQ(observer.count, 0);
             // The trigger is dropped while the editor is still open, so the second OK can save
             // the same typed text.
             ASSERT_EQ(db.ExecuteSql("DROP TRIGGER refuse;"), 0);
             e.Press(wxID_OK);
         }),
         ExpectBox("Error", "The card cannot be saved in the database."));
    const std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Front, "kept");
    EXPECT_EQ(observer.count, 1);
}

// With busy_timeout set to 0, the editor's store fails at once instead of waiting while the other
// connection holds the write lock that BEGIN IMMEDIATE takes. The error box then adds a line about
// another program.
TEST_F(EditCardTest, ACardRefusedWhileAnotherCopyWritesSaysSo) {
    AddCategory("Default");
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN IMMEDIATE"), 0);
    FlashCard fresh;
    Edit(fresh,
         DriveEditor([&](Editor& e) {
             Editor::Type(e.Front(), "kept");
             Editor::Type(e.Back(), "typing");
             e.Press(wxID_OK);  // the other copy holds the write lock
             EXPECT_TRUE(e.Dialog()->IsShown());
             // Rolling back releases the lock, so the second OK saves the card.
             ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
             e.Press(wxID_OK);
         }),
         ExpectBox("Error", "The card cannot be saved in the database.\n"
                            "The database is in use by another program."));
    const std::vector<FlashCard> cards = AllCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Front, "kept");
}

TEST_F(EditCardTest, AStoreThatCannotBeReadIsLoggedAndOkNeverRepeats) {
    AddCategory("Latin");
    FlashCard card;
    card.CategoryId = IdOf("Latin");
    // The store is closed before the editor opens, so every category read and write it makes
    // fails.
    db.Close();
    // The log is installed before Edit, so it catches the errors the editor logs while it loads.
    RecordingLog log;
    Edit(card,
         DriveEditor([](Editor& e) {
             EXPECT_EQ(e.Category()->GetCount(), 0u);
             EXPECT_EQ(e.Category()->GetValue(), "Default");
             Editor::Type(e.Front(), "a");
             Editor::Type(e.Back(), "b");
             // "Default" cannot be created in the closed store. The editor tries once, shows a
             // box, and moves focus to the category field instead of retrying.
             e.Press(wxID_OK);  // "Default" cannot be made: one try, then a box
             EXPECT_TRUE(e.Dialog()->IsShown());
             EXPECT_EQ(wxWindow::FindFocus(), e.Category());
             e.Press(wxID_CANCEL);
         }),
         ExpectBox("Error", "The category \"Default\" cannot be created in the database."));
    // Once for the list of categories, once for the card's own.
    EXPECT_EQ(log.errors, (std::vector<wxString>{"Unable to get category list", "Unable to get category list"}));
    EXPECT_EQ(observer.count, 0);
}

TEST_F(EditCardTest, GeometryIsRestoredOnOpeningAndSavedOnlyByOk) {
    AddCategory("Default");
    // The fields read as x, y, width and height, then the maximised flag, as the checks below and
    // the parsed placement show.
    WriteConfigString(kGeometryKey, "100,50,700,600,0");
    FlashCard fresh;
    fresh.Front = "a";
    fresh.Back = "b";
    Edit(fresh, DriveEditor([](Editor& e) {
        EXPECT_EQ(e.Dialog()->GetPosition(), wxPoint(100, 50));
        EXPECT_EQ(e.Dialog()->GetSize(), wxSize(700, 600));
        // The editor is resized and then cancelled, so the stored setting must stay unchanged.
        e.Dialog()->SetSize(120, 60, 720, 620);
        e.Press(wxID_CANCEL);
    }));
    EXPECT_EQ(Setting(kGeometryKey), wxString("100,50,700,600,0"));
    Edit(fresh, DriveEditor([](Editor& e) {
        // This time OK is pressed, so the new width and height are saved.
        e.Dialog()->SetSize(120, 60, 720, 620);
        e.Press(wxID_OK);
    }));
    WindowPlacement saved;
    // value_or("") turns a missing setting into a parse failure instead of an exception.
    ASSERT_TRUE(ParseWindowPlacement(Setting(kGeometryKey).value_or(""), saved));
    EXPECT_EQ(saved.width, 720);
    EXPECT_EQ(saved.height, 620);
    EXPECT_FALSE(saved.maximised);
}

// Enter in a single-line field, on a check box or on a choice of any page is
// OK, as usual on a desktop; a multi-line field takes it for a new line and the
// editor stays open.
TEST_F(EditCardTest, EnterIsOkExceptInAMultiLineField) {
    AddCategory("Default");
    ShowSchedules(true);
    // Schedule pages are shown so their controls can receive Enter on their own pages.
    const FlashCard stored = FullCard(IdOf("Default"));
    const struct {
        const char* name;
        std::function<wxWindow*(Editor&)> field;
        bool ok;
    } fields[] = {
        {"Front", [](Editor& e) { return e.Front(); }, false},
        {"Back", [](Editor& e) { return e.Back(); }, false},
        {"Notes", [](Editor& e) { return e.Details(Ids::kNotesId); }, false},
        {"Category", [](Editor& e) { return e.Category(); }, true},
        {"Author", [](Editor& e) { return e.Details(Ids::kAuthorId); }, true},
        {"Chapter", [](Editor& e) { return e.Details(Ids::kChapterId); }, true},
        {"Introduction Order", [](Editor& e) { return e.Details(Ids::kIntroductionOrderId); }, true},
        {"reverse exclusion", [](Editor& e) { return e.Excluded(Ids::kReverseExcludedId); }, true},
        {"interval", [](Editor& e) { return e.Interval(Ids::kForwardScheduleId); }, true},
        {"interval unit", [](Editor& e) { return e.Unit(Ids::kForwardScheduleId); }, true},
        {"last score", [](Editor& e) { return e.LastScore(Ids::kReverseScheduleId); }, true},
        {"difficulty", [](Editor& e) { return e.Difficulty(Ids::kReverseScheduleId); }, true},
        {"introduced", [](Editor& e) { return e.Introduced(Ids::kReverseScheduleId); }, true},
    };
    // Each Enter that closes the editor is an OK and saves the card once, so the expected
    // notification count grows only for those fields.
    int saves = 0;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        Edit(stored, DriveEditor([&f](Editor& e) {
            wxWindow* field = f.field(e);
            ASSERT_TRUE(field);
            // The page that holds the field, on show.
            for (wxWindow* page = field; page->GetParent(); page = page->GetParent()) {
                if (page->GetParent() == e.Book()) e.ShowPage(e.Book()->FindPage(page));
            }
            // EnterEnds sends Enter to the field and reports whether the dialog closed.
            const bool closed = test::EnterEnds(e.Dialog(), field);
            EXPECT_EQ(closed, f.ok);
            // Once the editor has closed there is nothing left to press.
            if (closed) return;
            if (!f.ok) {
                // In a multi-line field Enter must have added a new line to the text; the cancel
                // that follows discards it.
                auto* text = dynamic_cast<wxTextCtrl*>(field);
                EXPECT_TRUE(text && text->GetValue().Contains("\n")) << "no new line";
            }
            e.Press(wxID_CANCEL);
        }));
        if (f.ok) ++saves;
        EXPECT_EQ(observer.count, saves);
    }
    // The card came back as it was, the check boxes included.
    const FlashCard read = Read(stored.CardId);
    EXPECT_EQ(read.ReverseX, stored.ReverseX);
    EXPECT_EQ(read.Reverse.Introduced, stored.Reverse.Introduced);
}

// A category name is user text of any length: a long one leaves the
// editor, its least width and the width OK stores as they are with a short
// one (the field scrolls the name, the list drops down wider), and every
// name shows in the field and its list as written, an "&" included.
TEST_F(EditCardTest, ALongCategoryNameLeavesTheEditorsWidthAlone) {
    // The third name is 223 characters long (200 x's, " & " and 20 y's); the "&" in two of the
    // names must show as written.
    const wxString names[] = {"Default", "Salt & Pepper", wxString('x', 200) + " & " + wxString('y', 20)};
    int shortWidth = 0;
    int shortMinimum = 0;
    std::vector<wxString> added;
    for (const wxString& name : names) {
        SCOPED_TRACE(name.Left(20));
        AddCategory(name);
        added.push_back(name);
        FlashCard card;
        card.Front = "front";
        card.Back = "back";
        // Each card goes into the category just added, so the field shows that name.
        card.CategoryId = IdOf(name);
        int width = 0;
        int minimum = 0;
        Edit(card, DriveEditor([&](Editor& e) {
            width = e.Dialog()->GetSize().x;
            minimum = e.Dialog()->GetMinSize().x;
            EXPECT_EQ(e.Category()->GetValue(), name);
            std::vector<wxString> listed;
            // The list is compared with every name added so far, in the order added.
            for (unsigned row = 0; row < e.Category()->GetCount(); ++row) listed.push_back(e.Category()->GetString(row));
            EXPECT_EQ(listed, added);
            e.Press(wxID_OK);
        }));
        WindowPlacement saved;
        ASSERT_TRUE(ParseWindowPlacement(Setting(kGeometryKey).value_or(""), saved));
        // The width saved by OK must be the width the editor had while it was open.
        EXPECT_EQ(saved.width, width);
        // Deleting the saved geometry stops the next opening from restoring it, so each opening
        // starts at the editor's own size.
        OpenConfig()->DeleteEntry(kGeometryKey);
        // The first, short name sets the baseline that the longer names are measured against.
        if (added.size() == 1) {
            shortWidth = width;
            shortMinimum = minimum;
            continue;
        }
        EXPECT_EQ(minimum, shortMinimum) << "the name widened the editor's least width";
        EXPECT_EQ(width, shortWidth) << "the name widened the editor";
    }
}

// Every label fits its text, no two controls of a page overlap and the
// editor fits a 1024 x 768 screen, on every page; with DORVANE_SHOTS naming
// a folder, each page is saved there as a picture to look at.
TEST_F(EditCardTest, EveryPageLaysOutItsControlsWithoutCuttingOrOverlapping) {
    AddCategory("Default");
    // When the variable is unset, getenv gives nullptr and no pictures are taken.
    const char* shots = std::getenv("DORVANE_SHOTS");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "pages shown" : "pages hidden");
        ShowSchedules(shown);
        // A new full card is stored on each pass, so the Details and schedule fields are all
        // filled in.
        const FlashCard stored = FullCard(IdOf("Default"));
        Edit(stored, DriveEditor([shots, shown](Editor& e) {
            // The whole editor must fit on a 1024 by 768 screen.
            const wxSize size = e.Dialog()->GetSize();
            EXPECT_LE(size.x, 1024);
            EXPECT_LE(size.y, 768);
            for (size_t page = 0; page < e.Book()->GetPageCount(); ++page) {
                e.ShowPage(page);
                wxWindow* window = e.Book()->GetPage(page);
                // The page's client rectangle starts at the origin, matching the page coordinates
                // of its children's rectangles.
                const wxRect area(window->GetClientSize());
                const wxWindowList& controls = window->GetChildren();
                for (wxWindow* control : controls) {
                    const wxRect box = control->GetRect();
                    EXPECT_TRUE(area.Contains(box)) << e.Book()->GetPageText(page) << ": " << control->GetLabel();
                    // Static texts and check boxes must be at least as wide as their label's text
                    // extent, or the label is cut.
                    if (wxDynamicCast(control, wxStaticText) || wxDynamicCast(control, wxCheckBox)) {
                        EXPECT_GE(box.width, control->GetTextExtent(control->GetLabel()).x)
                            << "cut label " << control->GetLabel();
                    }
                    // Every pair is checked both ways round, so an overlap is reported under each
                    // control's name.
                    for (wxWindow* other : controls) {
                        if (other != control) {
                            EXPECT_FALSE(box.Intersects(other->GetRect()))
                                << control->GetLabel() << " overlaps " << other->GetLabel();
                        }
                    }
                }
                if (shots) {
                    // The short sleep and pump let the page finish painting before it is captured.
                    wxMilliSleep(50);
                    test::PumpEvents();
                    // Each picture is named after the schedule setting and the page index, for
                    // example "editor-schedules-page3.png".
                    const wxString path = wxString::Format("%s/editor-%s-page%zu.png", shots,
                                                           shown ? "schedules" : "plain", page);
                    EXPECT_TRUE(test::SaveScreenshot(e.Dialog(), path));
                }
            }
            e.Press(wxID_CANCEL);
        }));
    }
}

}  // namespace
}  // namespace dorvane
