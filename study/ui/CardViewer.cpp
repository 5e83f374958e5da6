/*
 * Paints one side of a card and supplies the text measuring that wrapping needs. DcTextMeasure
 * adapts a device context to the TextMeasure interface that WrapCardText calls. SetCardText and
 * SetFont set mWrapWidth to -1, and OnPaint lays the text out again whenever the text area's width
 * differs from mWrapWidth, so a layout is reused until text, font or width changes. OnPaint draws
 * the outline and shadow, insets the text area, wraps if needed, then places and draws the lines
 * clipped to that area.
 */
#include "study/ui/CardViewer.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/pen.h>

namespace dorvane {

TextExtent DcTextMeasure::Measure(const wxString& text) {
    wxCoord width = 0;
    wxCoord height = 0;
    mDc.GetTextExtent(text, &width, &height);
    return {width, height};
}

void DcTextMeasure::EstimatePrefixWidths(const wxString& text, std::vector<int>& widths) {
    wxArrayInt extents;
    widths.clear();
    // On failure the vector is left empty, so the caller gets no prefix widths.
    if (mDc.GetPartialTextExtents(text, extents)) widths.assign(extents.begin(), extents.end());
}

wxIMPLEMENT_DYNAMIC_CLASS(CardViewer, wxWindow);

wxBEGIN_EVENT_TABLE(CardViewer, wxWindow)
    EVT_PAINT(CardViewer::OnPaint)
    EVT_SIZE(CardViewer::OnSize)
wxEND_EVENT_TABLE()

CardViewer::CardViewer() = default;

CardViewer::CardViewer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name) {
    Create(parent, id, pos, size, style, name);
}

bool CardViewer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name) {
    return wxWindow::Create(parent, id, pos, size, style, name);
}

void CardViewer::SetCardText(const wxString& text) {
    if (text == mText) return;
    mText = text;
    // Every text-area width is clamped to zero or more, so -1 never matches and the next paint
    // wraps again.
    mWrapWidth = -1;
    Refresh(true);
    // Update after Refresh paints now instead of waiting for the event loop.
    Update();
}

bool CardViewer::SetFont(const wxFont& font) {
    if (font == GetFont()) return true;
    const bool result = wxWindow::SetFont(font);
    mWrapWidth = -1;
    Refresh(true);
    Update();
    return result;
}

wxSize CardViewer::GetPreferredSize() const {
    wxClientDC dc(const_cast<CardViewer*>(this));
    const wxSize ppi = dc.GetPPI();
    // At 96 pixels per inch this gives 480 by 288.
    return {ppi.x * 5, ppi.y * 3};
}

void CardViewer::OnSize(wxSizeEvent& event) {
    Refresh(true);
    Update();
    // The cached layout is kept here: OnPaint compares widths itself, so a change of height alone
    // reuses the lines.
    event.Skip();
}

void CardViewer::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    // Three pixels are kept free at the right and bottom for the shadow. A 200 by 100 client gives
    // a 197 by 97 field.
    const wxRect field(0, 0, std::max(0, client.x - 3), std::max(0, client.y - 3));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(field);
    DrawBorder(dc, field);

    // With 8 by 16 pixel characters the text sits 4 pixels in from the sides and 8 from top and
    // bottom, so a 197-wide field leaves 189.
    const int marginX = dc.GetCharWidth() / 2;
    const int marginY = dc.GetCharHeight() / 2;
    mTextArea = wxRect(field.x + marginX, field.y + marginY, std::max(0, field.width - 2 * marginX),
                       std::max(0, field.height - 2 * marginY));
    // The font is selected before wrapping, so lines are measured in the font they are drawn in.
    dc.SetFont(GetFont());
    if (mWrapWidth != mTextArea.width) {
        WrapText(dc, mTextArea.width, mText);
        mWrapWidth = mTextArea.width;
    }
    if (mWrapped.Lines.empty()) return;

    wxDCClipper clip(dc, mTextArea);
    dc.SetTextForeground(GetForegroundColour());
    const std::vector<LinePosition> positions =
        PlaceLines(mWrapped, mTextArea.x, mTextArea.y, mTextArea.width, mTextArea.height);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // GetBottom is y plus height minus one, so a line starting at or past y plus height lies
        // wholly below the area.
        if (positions[i].Y >= mTextArea.GetBottom() + 1) break;  // the rest is clipped anyway
        dc.DrawText(mWrapped.Lines[i], positions[i].X, positions[i].Y);
    }
}

void CardViewer::DrawBorder(wxDC& dc, const wxRect& field) {
    const int x = field.x;
    const int y = field.y;
    const int w = field.width;
    const int h = field.height;
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    dc.DrawLine(x + w, y + 1, x + w, y + h + 1);
    dc.DrawLine(x + 1, y + h, x + w + 1, y + h);
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(x + w + 1, y + 2, x + w + 1, y + h + 2);
    dc.DrawLine(x + 2, y + h + 1, x + w + 2, y + h + 1);
}

void CardViewer::WrapText(wxDC& dc, int width, const wxString& text) {
    DcTextMeasure measure(dc);
    WrapCardText(measure, width, text, mWrapped);
}

}  // namespace dorvane
