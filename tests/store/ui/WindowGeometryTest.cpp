/*
 * Exercises saving and restoring window geometry and list column widths through the config store
 * on a real display. A fixture creates shown frames and dialogs at 30,40, tracks them in windows_
 * and destroys them in TearDown. Recording wraps a frame or dialog to count Maximize and Restore
 * calls and to fake the maximised and iconized states. Each case writes its own config key, calls
 * a restore function, pumps events and compares the result, while saves are checked by reading the
 * key back.
 */
#include "support/GuiTest.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "store/ConfigStore.h"
#include "store/ui/WindowGeometry.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

// The application name passed to every save and restore call.
const wxString kApp = "Dorvane";

// A top-level window that records how it is maximised and restored, and can
// play the window manager's part: without one (as under Xvfb) a maximise
// request is never answered, so the maximised and iconized states can be
// set by the test.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;

    // Records the window's position and size at the moment of the call, so a test can tell whether
    // the window was placed before it was maximised.
    void Maximize(bool maximize) override {
        ++maximiseCalls;
        positionAtMaximise = this->GetPosition();
        sizeAtMaximise = this->GetSize();
        Base::Maximize(maximize);
    }
    // Reports maximised when the test set fakeMaximised, since without a window manager the real
    // state may never change.
    bool IsMaximized() const override { return fakeMaximised || Base::IsMaximized(); }
    bool IsIconized() const override { return fakeIconized || Base::IsIconized(); }
    // Clears both fake states, as a real restore clears the real ones, and counts the call.
    void Restore() override {
        ++restoreCalls;
        fakeMaximised = fakeIconized = false;
        Base::Restore();
    }

    int maximiseCalls = 0;
    int restoreCalls = 0;
    wxPoint positionAtMaximise;
    wxSize sizeAtMaximise;
    // Set directly by a test; only Restore clears them.
    bool fakeMaximised = false;
    bool fakeIconized = false;
};

using RecordingFrame = Recording<wxFrame>;
using RecordingDialog = Recording<wxDialog>;

enum class Kind { Frame, Dialog };

// A suffix added to each trace name, so a failure says which kind of window it was.
std::string KindName(Kind kind) { return kind == Kind::Frame ? " (frame)" : " (dialog)"; }

// Top-level windows made for one test and destroyed after it.
class WindowGeometryTest : public ::testing::Test {
protected:
    // Destroy only schedules deletion in wxWidgets; pumping events lets the windows actually go
    // before the next test.
    void TearDown() override {
        for (wxTopLevelWindow* window : windows_) window->Destroy();
        test::PumpEvents();
    }

    // A shown frame or dialog of the given size, away from the origin.
    template <class Window>
    Window* Make(const wxSize& size) {
        // Both kinds start at 30,40, which the restore tests use to see that nothing moved them.
        Window* window;
        if constexpr (std::is_base_of_v<wxDialog, Window>)
            window = new Window(nullptr, wxID_ANY, "Geometry", wxPoint(30, 40), size,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        else
            window = new Window(nullptr, wxID_ANY, "Geometry", wxPoint(30, 40), size);
        // Recorded here so TearDown destroys the window whatever the test does afterwards.
        windows_.push_back(window);
        window->Show();
        // Pumping after Show lets the window settle at its initial position and size before a test
        // changes it.
        test::PumpEvents();
        return window;
    }

    struct Observed {
        wxPoint position;
        wxSize size;
        int maximiseCalls;
        wxPoint positionAtMaximise;
        wxSize sizeAtMaximise;
    };

    // Restores a window of the kind and size from the key and reports what
    // happened to it.
    template <class Window>
    Observed RestoreInto(const wxSize& current, const wxString& key) {
        // Checking that the window really got the requested size guards the "no smaller than it is
        // now" cases, which depend on the current size.
        Window* window = Make<Window>(current);
        EXPECT_EQ(window->GetSize(), current);
        RestoreWindowGeometry(kApp, key, window);
        test::PumpEvents();
        return {window->GetPosition(), window->GetSize(), window->maximiseCalls, window->positionAtMaximise,
                window->sizeAtMaximise};
    }

    // Picks the Recording type for the kind at run time, because the window type is a template
    // argument.
    Observed RestoreInto(Kind kind, const wxSize& current, const wxString& key) {
        return kind == Kind::Frame ? RestoreInto<RecordingFrame>(current, key)
                                   : RestoreInto<RecordingDialog>(current, key);
    }

    std::vector<wxTopLevelWindow*> windows_;
};

}  // namespace

TEST_F(WindowGeometryTest, RestorePlacesFramesAndDialogsOnTheDisplay) {
    ASSERT_EQ(wxGetDisplaySize(), wxSize(1024, 768));
    struct Case {
        const char* name;
        wxString stored;
        wxSize current;
        wxPoint position;
        wxSize size;
        bool maximised;
    } const cases[] = {
        {"as stored", "100,50,800,600,0", {200, 150}, {100, 50}, {800, 600}, false},
        {"pulled back, then maximised", "900,700,800,600,1", {200, 150}, {224, 168}, {800, 600}, true},
        {"not left of or above the display", "-50,-20,800,600,0", {200, 150}, {0, 0}, {800, 600}, false},
        {"no larger than the display", "10,10,5000,5000,0", {200, 150}, {0, 0}, {1024, 768}, false},
        {"no smaller than it is now", "10,10,100,100,0", {400, 300}, {10, 10}, {400, 300}, false},
        {"any fifth number but 0 maximises", "10,10,300,200,-1", {200, 150}, {10, 10}, {300, 200}, true},
        {"hexadecimal, octal and trailing text", "0x20,040,300,200,0 more", {200, 150}, {32, 32}, {300, 200}, false},
        {"lowest width", "100,50,-2147483648,600,0", {400, 300}, {100, 50}, {400, 600}, false},
        {"extreme size", "2147483647,2147483647,2147483647,2147483647,1", {200, 150}, {0, 0}, {1024, 768}, true},
        {"extreme position", "-2147483648,-2147483648,300,200,0", {200, 150}, {0, 0}, {300, 200}, false},
        {"lowest size, huge position", "2147483647,2147483647,-2147483648,-2147483648,0", {400, 300},
         {1024, 768}, {400, 300}, false},
    };
    // n keeps counting across both kinds, so every frame case and dialog case reads a key that no
    // other case wrote.
    int n = 0;
    for (Kind kind : {Kind::Frame, Kind::Dialog}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + KindName(kind));
            const wxString key = wxString::Format("Restore%dPosition", n++);
            ASSERT_TRUE(WriteConfigString(key, c.stored));
            const Observed seen = RestoreInto(kind, c.current, key);
            EXPECT_EQ(seen.position, c.position);
            EXPECT_EQ(seen.size, c.size);
            // Maximised once, and only after it was placed.
            EXPECT_EQ(seen.maximiseCalls, c.maximised ? 1 : 0);
            if (c.maximised) {
                // The window already had its final position and size when Maximize was called,
                // which shows it was placed first.
                EXPECT_EQ(seen.positionAtMaximise, c.position);
                EXPECT_EQ(seen.sizeAtMaximise, c.size);
            }
        }
    }
}

// Any absent or unreadable value leaves the window at its created 30,40 and 320 by 240,
// unmaximised.
TEST_F(WindowGeometryTest, RestoreLeavesTheWindowWithoutFiveStoredNumbers) {
    const struct {
        const char* name;
        const char* stored;  // nullptr: nothing stored under the key
    } cases[] = {
        {"nothing stored", nullptr},
        {"four numbers", "100,50,800,600"},
        {"empty text", ""},
        {"a damaged number", "100,50,8x0,600,0"},
        {"a number beyond 32 bits", "100,50,2147483648,600,0"},
        {"another separator", "100;50;800;600;0"},
    };
    int n = 0;
    for (Kind kind : {Kind::Frame, Kind::Dialog}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + KindName(kind));
            const wxString key = wxString::Format("Untouched%dPosition", n++);
            // In the nothing-stored case the key is never written; its name is unique, so no
            // earlier case has set it.
            if (c.stored) {
            ASSERT_TRUE(WriteConfigString(key, c.stored));
        }
            const Observed seen = RestoreInto(kind, wxSize(320, 240), key);
            EXPECT_EQ(seen.position, wxPoint(30, 40));
            EXPECT_EQ(seen.size, wxSize(320, 240));
            EXPECT_EQ(seen.maximiseCalls, 0);
        }
    }
}

TEST_F(WindowGeometryTest, SaveWritesPositionSizeAndStateThatRestoreGivesBack) {
    for (Kind kind : {Kind::Frame, Kind::Dialog}) {
        SCOPED_TRACE(KindName(kind));
        wxTopLevelWindow* window = kind == Kind::Frame ? static_cast<wxTopLevelWindow*>(Make<wxFrame>({200, 150}))
                                                       : Make<wxDialog>({200, 150});
        // Position and size are set at once, and pumping lets the toolkit apply them before the
        // save.
        window->SetSize(120, 80, 640, 480);
        test::PumpEvents();
        SaveWindowGeometry(kApp, "RoundTripPosition", window);
        // "none" is the default returned when the key is absent, so it would show that nothing was
        // saved.
        EXPECT_EQ(ReadConfigString("RoundTripPosition", "none"), "120,80,640,480,0");

        const Observed seen = RestoreInto(kind, wxSize(200, 150), "RoundTripPosition");
        EXPECT_EQ(seen.position, wxPoint(120, 80));
        EXPECT_EQ(seen.size, wxSize(640, 480));
        EXPECT_EQ(seen.maximiseCalls, 0);
    }
}

// A maximised or iconized window is restored once before its geometry is read. The fifth number
// follows only the maximised state, so an iconized window alone saves 0.
TEST_F(WindowGeometryTest, SaveRestoresAMaximisedOrIconizedWindowFirst) {
    const struct {
        const char* name;
        bool maximised, iconized;
        const char* saved;
    } cases[] = {
        {"normal", false, false, "50,60,300,200,0"},
        {"maximised", true, false, "50,60,300,200,1"},
        {"iconized", false, true, "50,60,300,200,0"},
        {"maximised and iconized", true, true, "50,60,300,200,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh frame for each case keeps restoreCalls counting from 0.
        auto* frame = Make<RecordingFrame>({200, 150});
        frame->SetSize(50, 60, 300, 200);
        test::PumpEvents();
        frame->fakeMaximised = c.maximised;
        frame->fakeIconized = c.iconized;
        SaveWindowGeometry(kApp, "StatePosition", frame);
        EXPECT_EQ(ReadConfigString("StatePosition", "none"), c.saved);
        EXPECT_EQ(frame->restoreCalls, c.maximised || c.iconized ? 1 : 0);
    }
}

// A null window must neither write nor read, so the stored text stays as written.
TEST_F(WindowGeometryTest, NullWindowsAreIgnored) {
    ASSERT_TRUE(WriteConfigString("NullPosition", "1,2,3,4,0"));
    SaveWindowGeometry(kApp, "NullPosition", nullptr);
    RestoreWindowGeometry(kApp, "NullPosition", nullptr);
    EXPECT_EQ(ReadConfigString("NullPosition", "none"), "1,2,3,4,0");
}

// Besides the rectangle, checks through a saved screenshot that the moved and resized frame is
// really painted at the new size.
TEST_F(WindowGeometryTest, ScreenshotOfARestoredFrame) {
    ASSERT_TRUE(WriteConfigString("ShotPosition", "100,50,400,300,0"));
    auto* frame = Make<wxFrame>({200, 150});
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(255, 255, 224));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(panel, wxID_ANY, "Restored at 100,50 in 400 by 300");
    label->SetFont(GetDefaultUiFont());
    sizer->Add(label, 0, wxALL, 20);
    panel->SetSizer(sizer);
    RestoreWindowGeometry(kApp, "ShotPosition", frame);
    frame->Layout();
    EXPECT_EQ(frame->GetRect(), wxRect(100, 50, 400, 300));
    // The X server carries out the move and resize in its own time; the
    // panel is painted at its new size after that (waited for, up to 5 s).
    auto paintedSize = std::make_shared<wxSize>();
    // The size is held in a shared_ptr, so the lambda's copy stays valid even if the handler runs
    // after the test body has returned.
    panel->Bind(wxEVT_PAINT, [panel, paintedSize](wxPaintEvent&) {
        wxPaintDC dc(panel);
        *paintedSize = panel->GetClientSize();
    });
    panel->Refresh();
    // Runs up to 500 rounds of pumping and 10 ms sleeps, about 5 s, and stops as soon as a paint
    // reports 400 by 300.
    for (int i = 0; i < 500 && *paintedSize != wxSize(400, 300); ++i) {
        test::PumpEvents();
        wxMilliSleep(10);
    }
    EXPECT_EQ(*paintedSize, wxSize(400, 300));
    EXPECT_EQ(panel->GetScreenPosition(), wxPoint(100, 50));
    const wxString path = wxString::FromUTF8(test::MakeTempDir("shot")) + "/restored.png";
    ASSERT_TRUE(test::SaveScreenshot(frame, path));
    // The picture shows the panel out to the restored size.
    const wxImage shot(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetSize(), wxSize(400, 300));
    // Three corners away from the label at the top left must show the panel's background, so the
    // panel fills the whole 400 by 300.
    for (const wxPoint& at : {wxPoint(5, 295), wxPoint(395, 295), wxPoint(395, 5)}) {
        EXPECT_EQ(wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y)),
                  wxColour(255, 255, 224))
            << at.x << "," << at.y;
    }
    // Set DORVANE_SHOT_DIR to keep the picture for a look by eye.
    if (const char* keep = std::getenv("DORVANE_SHOT_DIR"))
        wxCopyFile(path, wxString::FromUTF8(keep) + "/restored.png");
}

// List controls in report mode with three columns.
class ColumnWidthsTest : public WindowGeometryTest {
protected:
    // The fixture's frame holds one list with three columns, at widths 11, 12 and 13.
    void SetUp() override {
        frame_ = Make<wxFrame>({600, 300});
        list_ = MakeList();
        // Widths that no autosize gives.
        for (int column = 0; column < 3; ++column) list_->SetColumnWidth(column, 11 + column);
        test::PumpEvents();
    }

    // Each call adds another list with the same columns and item to frame_.
    wxListCtrl* MakeList() {
        auto* list = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (const char* header : {"Front", "Back", "Category"}) list->AppendColumn(header);
        list->InsertItem(0, "A card front that is rather long");
        return list;
    }

    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int column = 0; column < list_->GetColumnCount(); ++column)
            widths.push_back(list_->GetColumnWidth(column));
        return widths;
    }

    // What sizing every column to its header gives on this list.
    std::vector<int> HeaderWidths() {
        // A second list built the same way gives the header widths that the fallback should
        // produce; it is destroyed right after.
        wxListCtrl* other = MakeList();
        for (int column = 0; column < 3; ++column) other->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        std::vector<int> widths;
        for (int column = 0; column < 3; ++column) widths.push_back(other->GetColumnWidth(column));
        other->Destroy();
        return widths;
    }

    wxFrame* frame_ = nullptr;
    wxListCtrl* list_ = nullptr;
};

TEST_F(ColumnWidthsTest, RestoreSetsStoredWidthsOrSizesToHeaders) {
    const std::vector<int> headers = HeaderWidths();
    // If the header widths were 11, 12 and 13, a fallback could not be told apart from no restore
    // at all.
    ASSERT_NE(headers, (std::vector<int>{11, 12, 13}));
    const struct {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        std::vector<int> widths;  // empty: sized to the headers
    } cases[] = {
        {"one width per column", "40,200,200", {40, 200, 200}},
        {"too few", "40,200", {}},
        {"an empty width", "40,,200", {}},
        {"a damaged width", "40,2x0,200", {}},
        {"too many", "40,200,200,10", {}},
        {"empty text", "", {}},
        {"nothing stored", nullptr, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Widths are reset before each case, so the result comes only from that case's restore.
        for (int column = 0; column < 3; ++column) list_->SetColumnWidth(column, 11 + column);
        const wxString key = wxString::Format("List%dColumns", n++);
        if (c.stored) {
            ASSERT_TRUE(WriteConfigString(key, c.stored));
        }
        RestoreListColumnWidths(kApp, key, list_);
        // Anything but exactly three comma-separated numbers, one per column, falls back to header
        // sizing. "40,,200" fails on its empty width, and "40,200,200,10" fails on its count.
        EXPECT_EQ(Widths(), c.widths.empty() ? headers : c.widths);
    }
}

TEST_F(ColumnWidthsTest, SaveWritesEveryWidthInOrderAndRestoreGivesThemBack) {
    list_->SetColumnWidth(0, 40);
    list_->SetColumnWidth(1, 200);
    list_->SetColumnWidth(2, 75);
    SaveListColumnWidths(kApp, "SavedColumns", list_);
    EXPECT_EQ(ReadConfigString("SavedColumns", "none"), "40,200,75");
    for (int column = 0; column < 3; ++column) list_->SetColumnWidth(column, 11 + column);
    RestoreListColumnWidths(kApp, "SavedColumns", list_);
    EXPECT_EQ(Widths(), (std::vector<int>{40, 200, 75}));

    // A list with no columns saves empty text, and restoring that text adds no column.
    auto* empty = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    SaveListColumnWidths(kApp, "NoColumns", empty);
    EXPECT_EQ(ReadConfigString("NoColumns", "none"), "");
    RestoreListColumnWidths(kApp, "NoColumns", empty);
    EXPECT_EQ(empty->GetColumnCount(), 0);
}

TEST_F(ColumnWidthsTest, AutosizeSizesEveryColumnToItsHeader) {
    const std::vector<int> headers = HeaderWidths();
    AutosizeListColumns(list_);
    EXPECT_EQ(Widths(), headers);
    // Null lists are ignored: the key is never written, so reading it gives the default "none".
    SaveListColumnWidths(kApp, "NullColumns", nullptr);
    RestoreListColumnWidths(kApp, "NullColumns", nullptr);
    AutosizeListColumns(nullptr);
    EXPECT_EQ(ReadConfigString("NullColumns", "none"), "none");
}

TEST(DefaultUiFont, TwelvePointSwissNormalShared) {
    const wxFont font = GetDefaultUiFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(font.GetUnderlined());
    // A copy each time: changing one leaves the shared font as it was.
    wxFont copy = GetDefaultUiFont();
    EXPECT_EQ(copy, font);
    copy.SetPointSize(30);
    EXPECT_EQ(GetDefaultUiFont().GetPointSize(), 12);
}

TEST(ShowIfChanged, ReportsWhetherTheShownStateChanged) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sizer");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(frame, wxID_ANY, "label");
    auto* nested = new wxBoxSizer(wxHORIZONTAL);
    auto* inner = new wxStaticText(frame, wxID_ANY, "inner");
    nested->Add(inner);
    sizer->Add(label);
    sizer->Add(nested);
    frame->SetSizer(sizer);
    auto* stranger = new wxStaticText(frame, wxID_ANY, "not in the sizer");
    // A sizer that is never added to sizer, for the case where the child sizer is not found.
    wxBoxSizer loose(wxVERTICAL);

    const struct {
        bool show;
        bool changed;
    } steps[] = {{true, false}, {false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.show ? "show" : "hide");
        EXPECT_EQ(ShowWindowIfChanged(sizer, label, step.show), step.changed);
        EXPECT_EQ(sizer->IsShown(label), step.show);
        EXPECT_EQ(ShowSizerIfChanged(sizer, nested, step.show), step.changed);
        EXPECT_EQ(sizer->IsShown(nested), step.show);
    }
    // Not recursive: the window inside the nested sizer is hidden with it,
    // a window nested deeper than one level is not looked for.
    EXPECT_FALSE(ShowWindowIfChanged(sizer, inner, false));
    EXPECT_TRUE(inner->IsShown());
    EXPECT_FALSE(ShowWindowIfChanged(sizer, stranger, false));
    EXPECT_TRUE(stranger->IsShown());
    EXPECT_FALSE(ShowSizerIfChanged(sizer, &loose, false));
    // A null sizer, or a null child sizer, reports no change.
    EXPECT_FALSE(ShowWindowIfChanged(nullptr, label, false));
    EXPECT_FALSE(ShowSizerIfChanged(sizer, nullptr, false));
    // Destroy only schedules the deletion; pumping lets it finish here, since this test has no
    // fixture to do it.
    frame->Destroy();
    test::PumpEvents();
}
