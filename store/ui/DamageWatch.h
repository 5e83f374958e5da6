#pragma once
// Tells the user, once, in a box over a window, that SQLite has found the
// store's file damaged. Most reads fail silently by design (the card list's
// rows, the study view's choice of the next card), so a damaged file would
// otherwise look like a healthy one that merely ends at some row.
#include <wx/event.h>

class wxWindow;

namespace dorvane {

class CardDatabase;

class DamageWatch : public wxEvtHandler {
public:
    // Watches while it lives; the window and the store must outlive it.
    DamageWatch(wxWindow* window, CardDatabase* database);
    ~DamageWatch() override;
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

private:
    // When idle outside any modal loop: a box once the damage is known and
    // no failure box has told of it yet.
    void OnIdle(wxIdleEvent& event);

    wxWindow* mWindow;
    CardDatabase* mDatabase;
    bool mShowing = false;
};

}  // namespace dorvane
