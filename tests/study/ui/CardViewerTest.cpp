// The card viewer with the real card font: the fast layout against the plain
// loop, and what the field looks like once painted.
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "study/ui/CardViewer.h"
#include "support/GuiTest.h"
#include "support/ReferenceWrap.h"

namespace dorvane {
namespace {

// The fixture owns a frame whose sizer fills it with the viewer; wxWidgets destroys the child
// windows with the frame, so only the frame is destroyed explicitly.
class CardViewerTest : public testing::Test {
protected:
    void SetUp() override {
        // A fixed frame size gives the tests a known client area to wrap and paint into.
        frame = new wxFrame(nullptr, wxID_ANY, "Viewer", wxPoint(0, 0), wxSize(640, 400));
        viewer = new CardViewer(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(viewer, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The large font makes the tested widths force line breaks, and the blue foreground is
        // what the paint test looks for pixel by pixel.
        viewer->SetFont(wxFont(36, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        viewer->SetForegroundColour(wxColour(0, 0, 255));
        // Pumping events after Show lets the sizer layout and first paint run before any test
        // reads sizes or captures pixels.
        frame->Show();
        test::PumpEvents();
    }
    void TearDown() override {
        // wxWidgets defers the destruction of top-level windows, so events are pumped to let the
        // frame really go before the next test builds its own.
        frame->Destroy();
        test::PumpEvents();
    }

    wxFrame* frame = nullptr;
    CardViewer* viewer = nullptr;
};

// Both wrappers run over texts with long words, only blanks, blank lines, tabs, surrogate pairs
// and combining marks, at widths from 0, where every word must break, up to 1500, wider than the
// frame.
TEST_F(CardViewerTest, FastLayoutMatchesThePlainLoopInTheCardFont) {
    const wxString texts[] = {
        "What is the capital of France? It is Paris, on the Seine.",
        "Antidisestablishmentarianism and floccinaucinihilipilification",
        "           ",
        "first line\n\n\nsecond line after blank lines\n   indented third",
        "trailing blanks            \nnext",
        L"non-BMP \U0001D11E\U0001D11E\U0001D11E clef \U0001F600 face \U00020000\U00020001 ideographs",
        "tab\tseparated\twords and a very very long word: Pneumonoultramicroscopicsilicovolcanoconiosis",
        L"accents \u00E9t\u00E9 na\u0131\u0308ve e\u0301e\u0301 combining",
    };
    wxClientDC dc(viewer);
    dc.SetFont(viewer->GetFont());
    // Both wrappers measure through this one DcTextMeasure, so any difference in lines, widths or
    // height comes from the layout logic and not from measuring.
    DcTextMeasure measure(dc);
    for (const wxString& text : texts) {
        for (int width : {0, 40, 150, 333, 600, 1500}) {
            WrappedText expected;
            test::ReferenceWrapText(measure, width, text, expected);
            WrappedText wrapped;
            WrapCardText(measure, width, text, wrapped);
            // On a mismatch the failure names both the text and the width that produced it.
            EXPECT_EQ(wrapped.Lines, expected.Lines) << "\"" << text.utf8_string() << "\" at " << width;
            EXPECT_EQ(wrapped.LineWidths, expected.LineWidths);
            EXPECT_EQ(wrapped.LineHeight, expected.LineHeight);
        }
    }
}

TEST_F(CardViewerTest, PaintsTheTextCentredInAnOutlinedField) {
    viewer->SetCardText("Centred words");
    // The window is captured into an image so single pixels can be read by coordinate.
    const wxImage image = test::CaptureWindow(viewer).ConvertToImage();
    const wxRect area = viewer->GetTextArea();
    // The phrase fits on one line at this width, so the centring check below is about a single
    // line.
    ASSERT_EQ(viewer->GetWrappedText().Lines, std::vector<wxString>{"Centred words"});
    // The outline is black; the shadow below and right of it is grey.
    const wxSize size = viewer->GetClientSize();
    // w and h are the client size minus 3. The outline's right edge is expected at x = w - 1 and
    // the shadow just past it; for example, with a client width of 600, w is 597, x = 596 must be
    // black and x = 598 must not be white.
    const int w = size.x - 3;
    const int h = size.y - 3;
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), *wxBLACK);
    EXPECT_EQ(wxColour(image.GetRed(w - 1, h / 2), image.GetGreen(w - 1, h / 2), image.GetBlue(w - 1, h / 2)),
              *wxBLACK);
    EXPECT_NE(wxColour(image.GetRed(w + 1, h / 2), image.GetGreen(w + 1, h / 2), image.GetBlue(w + 1, h / 2)),
              *wxWHITE);
    // The bounds of the text's blue pixels sit in the middle of the area.
    int left = size.x, right = -1, top = size.y, bottom = -1;
    // A pixel counts as text when it is strongly blue with little red or green, which rules out
    // the black outline, the grey shadow and the white field.
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetBlue(x, y) > 128 && image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // If no pixel matched, right is still -1 and left is still size.x, so this assertion fails
    // instead of the centre checks running on meaningless bounds.
    ASSERT_GE(right, left) << "no text painted";
    const int centreX = area.x + area.width / 2;
    const int centreY = area.y + area.height / 2;
    // The midpoint of the painted ink must lie within 4 pixels of the text area's centre
    // horizontally and within 10 vertically.
    EXPECT_NEAR((left + right) / 2, centreX, 4);
    EXPECT_NEAR((top + bottom) / 2, centreY, 10);
    // The ink must also stay inside the text area horizontally, not just be centred on it.
    EXPECT_GE(left, area.x);
    EXPECT_LE(right, area.GetRight());
}

// Each change of width, font or text is followed by pumping events, so the resize, font and
// repaint handling has run before the wrapped lines are read again.
TEST_F(CardViewerTest, LaysOutAgainForANewWidthTextOrFont) {
    viewer->SetCardText("one two three four five six seven");
    test::PumpEvents();
    const std::size_t wide = viewer->GetWrappedText().Lines.size();
    // Narrowing the client to 300 pixels must split the seven words into more lines than the
    // 640-pixel frame needed.
    frame->SetClientSize(300, 400);
    test::PumpEvents();
    const std::size_t narrow = viewer->GetWrappedText().Lines.size();
    EXPECT_GT(narrow, wide);
    // After the resize, no wrapped line may be wider than the new text area.
    for (const int lineWidth : viewer->GetWrappedText().LineWidths) EXPECT_LE(lineWidth, viewer->GetTextArea().width);

    // At 12 points all seven words fit on one line, so the font change alone must trigger a new
    // layout.
    viewer->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    test::PumpEvents();
    EXPECT_EQ(viewer->GetWrappedText().Lines.size(), 1u);
    viewer->SetCardText("other");
    test::PumpEvents();
    EXPECT_EQ(viewer->GetWrappedText().Lines, std::vector<wxString>{"other"});
    // Text made only of blanks wraps to no lines at all, not to one empty line.
    viewer->SetCardText("   ");
    test::PumpEvents();
    EXPECT_TRUE(viewer->GetWrappedText().Lines.empty());
}

TEST_F(CardViewerTest, PrefersFiveInchesByThree) {
    wxClientDC dc(viewer);
    const wxSize ppi = dc.GetPPI();
    // The preferred size is 5 by 3 inches in the DC's pixels per inch; at 96 ppi that is 480 by
    // 288 pixels.
    EXPECT_EQ(viewer->GetPreferredSize(), wxSize(5 * ppi.x, 3 * ppi.y));
    EXPECT_EQ(viewer->GetBestSize(), viewer->GetPreferredSize());
}

}  // namespace
}  // namespace dorvane
