#pragma once
// One side of a card: a field with a black outline and a grey shadow, the
// text wrapped at white space to the field's width, each line centred and
// the block centred from top to bottom. QuickScore's companion in the study
// view.
#include <vector>

#include <wx/window.h>

#include "study/CardTextWrap.h"

class wxDC;

namespace dorvane {

// Measures with a device context and the font selected in it.
class DcTextMeasure : public TextMeasure {
public:
    explicit DcTextMeasure(wxDC& dc) : mDc(dc) {}
    TextExtent Measure(const wxString& text) override;
    void EstimatePrefixWidths(const wxString& text, std::vector<int>& widths) override;

private:
    wxDC& mDc;
};

class CardViewer : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(CardViewer);
    wxDECLARE_EVENT_TABLE();

public:
    CardViewer();
    CardViewer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "panel");
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "panel");

    // A different text is laid out again and painted at once.
    void SetCardText(const wxString& text);
    const wxString& GetCardText() const { return mText; }
    // A different font is set, laid out again and painted at once.
    bool SetFont(const wxFont& font) override;
    // Five inches by three on the window's screen.
    wxSize GetPreferredSize() const;

    // Lays out text for a text area width pixels wide in the dc's font.
    void WrapText(wxDC& dc, int width, const wxString& text);
    // The lines of the last layout, and the area they were laid out for.
    const WrappedText& GetWrappedText() const { return mWrapped; }
    wxRect GetTextArea() const { return mTextArea; }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

protected:
    wxSize DoGetBestSize() const override { return GetPreferredSize(); }

private:
    void DrawBorder(wxDC& dc, const wxRect& field);

    // The text width of the current layout; -1 when it must be made again.
    int mWrapWidth = -1;
    wxString mText;
    WrappedText mWrapped;
    wxRect mTextArea;
};

}  // namespace dorvane
