// Draws the program's pictures (splash, window and menu icons) into a
// resources folder. Run it under a display, once, when a picture changes:
//   g++ -std=c++20 draw_resources.cpp $(wx-config --cxxflags --libs) -o /tmp/draw
//   xvfb-run -a /tmp/draw ../resources
#include <cmath>
#include <functional>
#include <memory>

#include <wx/wx.h>
#include <wx/filename.h>
#include <wx/graphics.h>

namespace {

using Painter = std::function<void(wxGraphicsContext&)>;

// Paints on a transparent square of size pixels; the painter draws in a
// 16 by 16 space.
bool SaveIcon(const wxString& path, int size, const Painter& paint) {
    // The image starts without alpha; InitAlpha adds one byte per pixel, and zeroing all size
    // times size of them makes the whole square transparent before painting.
    wxImage image(size, size);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, size * size);
    {
        // The inner block destroys the context before saving, because a context made on a wxImage
        // writes its drawing back into the image only when it is destroyed.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        // Maps the 16-unit space onto the pixels; for size 48 the factor is 3, so a point at 16
        // lands on pixel 48 and pen widths grow alike.
        gc->Scale(size / 16.0, size / 16.0);
        paint(*gc);
    }
    // Creates missing parent folders; its result is not checked, so only the SaveFile result
    // counts.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

wxGraphicsPath RoundRect(wxGraphicsContext& gc, double x, double y, double w, double h, double r) {
    wxGraphicsPath path = gc.CreatePath();
    path.AddRoundedRectangle(x, y, w, h, r);
    return path;
}

// Outline width 0.8 is in the 16-unit space, so it becomes 1.6 pixels at size 32.
void Card(wxGraphicsContext& gc, double x, double y, double w, double h, const wxColour& fill) {
    gc.SetPen(wxPen(wxColour(70, 80, 100), 0.8));
    gc.SetBrush(wxBrush(fill));
    gc.DrawPath(RoundRect(gc, x, y, w, h, 1.2));
}

// Odd rows end 2 units early; with x 2.8, w 7 and count 3 the rows end at 9.8, 7.8 and 9.8.
void Lines(wxGraphicsContext& gc, double x, double y, double w, int count, double step) {
    gc.SetPen(wxPen(wxColour(150, 160, 180), 0.7));
    for (int i = 0; i < count; ++i) gc.StrokeLine(x, y + i * step, x + w - (i % 2) * 2, y + i * step);
}

// Draws a filled disc with a white cross whose arms reach 0.55 r from the centre; for r 3.2 they
// reach 1.76 units with a 1.44-unit stroke.
void Plus(wxGraphicsContext& gc, double cx, double cy, double r, const wxColour& colour) {
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(colour));
    gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r);
    gc.SetPen(wxPen(*wxWHITE, r * 0.45));
    gc.StrokeLine(cx - r * 0.55, cy, cx + r * 0.55, cy);
    gc.StrokeLine(cx, cy - r * 0.55, cx, cy + r * 0.55);
}

// Builds one closed outline: a shaft 2.8 units wide from y1 to 3 units short of y2, then a head
// 7.2 units wide whose tip sits at y2. dir flips the head offset, so y1 0.5 to y2 12.5 puts the
// head base at 9.5 and points down.
void Arrow(wxGraphicsContext& gc, double x, double y1, double y2, const wxColour& colour) {
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(colour));
    const double dir = y2 > y1 ? 1 : -1;
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(x - 1.4, y1);
    path.AddLineToPoint(x + 1.4, y1);
    path.AddLineToPoint(x + 1.4, y2 - dir * 3);
    path.AddLineToPoint(x + 3.6, y2 - dir * 3);
    path.AddLineToPoint(x, y2);
    path.AddLineToPoint(x - 3.6, y2 - dir * 3);
    path.AddLineToPoint(x - 1.4, y2 - dir * 3);
    path.CloseSubpath();
    gc.DrawPath(path);
}

void Text(wxGraphicsContext& gc, const wxString& text, double cx, double cy, double height, const wxColour& colour,
          bool bold = true, wxFontFamily family = wxFONTFAMILY_SWISS) {
    // Fonts are sized in the scaled space; measure, then centre.
    wxFont font(wxFontInfo(height).Family(family).Bold(bold));
    gc.SetFont(font, colour);
    double w = 0, h = 0, descent = 0, leading = 0;
    gc.GetTextExtent(text, &w, &h, &descent, &leading);
    // DrawText places the top-left corner, so subtracting half the measured width and height
    // centres the text on cx, cy.
    gc.DrawText(text, cx - w / 2, cy - h / 2);
}

// Cards are drawn back to front, so the white one drawn last lies on top and carries the lines and
// the plus badge.
void LabelsStack(wxGraphicsContext& gc) {
    Card(gc, 4.5, 1.0, 10.5, 8, wxColour(255, 236, 170));
    Card(gc, 2.5, 3.5, 10.5, 8, wxColour(200, 228, 255));
    Card(gc, 0.8, 6.2, 11, 8.6, *wxWHITE);
    Lines(gc, 2.8, 9.0, 7, 3, 1.9);
    Plus(gc, 12.6, 12.6, 3.2, wxColour(40, 160, 70));
}

class DrawApp : public wxApp {
public:
    // Writes every picture; returning false ends the program without entering an event loop.
    bool OnInit() override {
        wxInitAllImageHandlers();
        // The first argument names the output root; without it the pictures go into resources
        // below the current folder.
        const wxString out = argc > 1 ? wxString(argv[1]) : wxString("resources");
        const wxString oo = out + "/icons/oo/";
        const wxString nuvola = out + "/icons/nuvola/";
        bool ok = true;
        // One painter serves all six sizes, since SaveIcon does the scaling.
        for (int size : {16, 22, 32, 48, 64, 128}) {
            // The and-assignment keeps drawing after a failure while leaving ok false if any save
            // failed.
            ok &= SaveIcon(oo + wxString::Format("stock_new-labels-%d.png", size), size, LabelsStack);
        }
        ok &= SaveIcon(oo + "new-card-16.png", 16, [](wxGraphicsContext& gc) {
            Card(gc, 0.8, 2.0, 12.0, 10.5, *wxWHITE);
            Lines(gc, 2.5, 5.0, 7.5, 3, 2.0);
            Plus(gc, 11.8, 11.8, 3.6, wxColour(40, 160, 70));
        });
        ok &= SaveIcon(oo + "edit-card-16.png", 16, [](wxGraphicsContext& gc) {
            Card(gc, 0.8, 2.0, 12.5, 10.5, *wxWHITE);
            Lines(gc, 2.5, 5.0, 7.5, 3, 2.0);
            // PushState and PopState confine the translation and the 45-degree turn about 10.5,
            // 9.5 to the pencil, whose body spans -7 to 2 and whose tip runs from 2 to 5.
            gc.PushState();
            gc.Translate(10.5, 9.5);
            gc.Rotate(M_PI / 4);
            gc.SetPen(wxPen(wxColour(90, 60, 20), 0.6));
            gc.SetBrush(wxBrush(wxColour(240, 180, 40)));
            gc.DrawRectangle(-1.4, -7.0, 2.8, 9.0);
            gc.SetBrush(wxBrush(wxColour(250, 220, 180)));
            wxGraphicsPath tip = gc.CreatePath();
            tip.MoveToPoint(-1.4, 2.0);
            tip.AddLineToPoint(1.4, 2.0);
            tip.AddLineToPoint(0, 5.0);
            tip.CloseSubpath();
            gc.DrawPath(tip);
            gc.PopState();
        });
        ok &= SaveIcon(oo + "stock_delete-16.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxPen(wxColour(200, 30, 30), 3.2, wxPENSTYLE_SOLID));
            gc.StrokeLine(3.5, 3.5, 12.5, 12.5);
            gc.StrokeLine(12.5, 3.5, 3.5, 12.5);
        });
        ok &= SaveIcon(oo + "stock_graphics-align-left-16.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxNullPen);
            const wxColour colours[] = {wxColour(60, 120, 210), wxColour(60, 170, 90), wxColour(230, 160, 40)};
            const double widths[] = {12.5, 8.0, 5.0};
            for (int i = 0; i < 3; ++i) {
                gc.SetBrush(wxBrush(colours[i]));
                // Bars sit 4.3 units apart, at y 2.0, 6.3 and 10.6, each 3.2 high, with widths
                // shrinking down.
                gc.DrawRectangle(2.0, 2.0 + i * 4.3, widths[i], 3.2);
            }
            gc.SetPen(wxPen(wxColour(60, 60, 60), 1.0));
            gc.StrokeLine(1.5, 1.0, 1.5, 15.0);
        });
        ok &= SaveIcon(oo + "import-16.png", 16, [](wxGraphicsContext& gc) {
            Card(gc, 1.0, 8.5, 14.0, 6.5, wxColour(225, 235, 250));
            Arrow(gc, 8.0, 0.5, 12.5, wxColour(40, 110, 200));
        });
        ok &= SaveIcon(oo + "export-16.png", 16, [](wxGraphicsContext& gc) {
            Card(gc, 1.0, 8.5, 14.0, 6.5, wxColour(250, 238, 220));
            Arrow(gc, 8.0, 12.5, 0.5, wxColour(220, 120, 30));
        });
        ok &= SaveIcon(oo + "stock_help-agent-16.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxNullPen);
            gc.SetBrush(wxBrush(wxColour(50, 110, 200)));
            gc.DrawEllipse(0.8, 0.8, 14.4, 14.4);
            Text(gc, "?", 8.0, 8.0, 10.5, *wxWHITE);
        });
        ok &= SaveIcon(oo + "stock_help-book-16.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxPen(wxColour(60, 40, 20), 0.8));
            gc.SetBrush(wxBrush(wxColour(150, 60, 50)));
            gc.DrawPath(RoundRect(gc, 2.5, 1.0, 11.0, 14.0, 1.0));
            gc.SetBrush(wxBrush(wxColour(245, 240, 225)));
            gc.DrawRectangle(4.0, 12.0, 9.0, 2.0);
            Text(gc, "?", 8.5, 6.5, 8.0, wxColour(255, 230, 150));
        });
        ok &= SaveIcon(nuvola + "viewmag.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxPen(wxColour(70, 70, 80), 2.6));
            gc.StrokeLine(9.5, 9.5, 14.5, 14.5);
            gc.SetPen(wxPen(wxColour(70, 70, 80), 1.4));
            gc.SetBrush(wxBrush(wxColour(200, 230, 255)));
            gc.DrawEllipse(1.2, 1.2, 9.8, 9.8);
        });
        ok &= SaveIcon(nuvola + "font.png", 16, [](wxGraphicsContext& gc) {
            Text(gc, "A", 6.5, 7.5, 13.0, wxColour(40, 40, 60), true, wxFONTFAMILY_ROMAN);
            Text(gc, "a", 12.5, 10.0, 8.0, wxColour(40, 110, 200), true, wxFONTFAMILY_ROMAN);
        });
        ok &= SaveIcon(nuvola + "colors.png", 16, [](wxGraphicsContext& gc) {
            gc.SetPen(wxPen(wxColour(60, 60, 60), 0.5));
            // Alpha 220 leaves the three discs slightly see-through where they overlap.
            gc.SetBrush(wxBrush(wxColour(230, 50, 50, 220)));
            gc.DrawEllipse(1.0, 1.0, 8.5, 8.5);
            gc.SetBrush(wxBrush(wxColour(50, 180, 70, 220)));
            gc.DrawEllipse(6.5, 1.0, 8.5, 8.5);
            gc.SetBrush(wxBrush(wxColour(50, 100, 230, 220)));
            gc.DrawEllipse(3.8, 6.5, 8.5, 8.5);
        });
        ok &= DrawSplash(out + "/splash.png");
        if (!ok) fprintf(stderr, "some picture was not written\n");
        return false;
    }

private:
    // The splash image has no alpha channel, so it is opaque, and it is drawn in plain pixels
    // without scaling.
    static bool DrawSplash(const wxString& path) {
        const int w = 480, h = 300;
        wxImage image(w, h);
        {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            // The gradient runs from the top edge to the bottom edge, filling the whole picture.
            gc->SetBrush(gc->CreateLinearGradientBrush(0, 0, 0, h, wxColour(34, 72, 128), wxColour(18, 36, 70)));
            gc->SetPen(wxNullPen);
            gc->DrawRectangle(0, 0, w, h);
            // A fanned stack of cards at the left.
            const wxColour fills[] = {wxColour(255, 236, 170), wxColour(200, 228, 255), *wxWHITE};
            for (int i = 0; i < 3; ++i) {
                gc->PushState();
                gc->Translate(105, 160);
                // With i minus 1 the three cards turn by -0.22, 0 and 0.22 radians about the same
                // point, and the last one drawn, the white card, stays on top.
                gc->Rotate((i - 1) * 0.22);
                gc->SetPen(wxPen(wxColour(40, 50, 70), 2));
                gc->SetBrush(wxBrush(fills[i]));
                wxGraphicsPath card = gc->CreatePath();
                card.AddRoundedRectangle(-62, -42, 124, 84, 8);
                gc->DrawPath(card);
                if (i == 2) {
                    gc->SetPen(wxPen(wxColour(150, 160, 180), 3));
                    for (int line = 0; line < 3; ++line) {
                        // Lines lie at -16, 0 and 16; the middle one ends at 20 instead of 40.
                        gc->StrokeLine(-40, -16 + line * 16, 40 - (line % 2) * 20, -16 + line * 16);
                    }
                }
                gc->PopState();
            }
            gc->SetFont(wxFont(wxFontInfo(40).Family(wxFONTFAMILY_SWISS).Bold()), *wxWHITE);
            // These text positions are top-left corners, not centres.
            gc->DrawText("Dorvane", 200, 95);
            gc->SetFont(wxFont(wxFontInfo(13).Family(wxFONTFAMILY_SWISS)), wxColour(210, 225, 245));
            gc->DrawText("Flash cards, learned by", 202, 160);
            gc->DrawText("spaced repetition", 202, 182);
            gc->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)), wxColour(160, 180, 210));
            gc->DrawText("Tarnwick", 202, 262);
        }
        return image.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
};

}  // namespace

// Supplies the program's entry point, which creates DrawApp and runs its OnInit.
wxIMPLEMENT_APP(DrawApp);
