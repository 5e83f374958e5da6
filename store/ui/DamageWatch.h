#pragma once
// Tells the user, once, in a box over a window, that SQLite has found the
// store's file damaged. Most reads fail silently by design (the card list's
// rows, the study view's choice of the next card), so a damaged file would
// otherwise look like a healthy one that merely ends at some row.
#include <wx/event.h>
#include <wx/timer.h>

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

    // How long the box waits once the damage is known: a window that has
    // only just come up has not yet been placed, and a box centred on it
    // would land beside it.
    static constexpr int kSettleMilliseconds = 300;

private:
    // When idle outside any modal loop with the window on screen: once the
    // damage is known and no failure box has told of it yet, the box is
    // shown a moment later (OnSettled).
    void OnIdle(wxIdleEvent& event);
    void OnSettled(wxTimerEvent& event);
    // Neither a dialog nor an import's progress is running, and the window
    // is on screen.
    bool MayShow() const;

    wxWindow* mWindow;
    CardDatabase* mDatabase;
    wxTimer mSettle;
    bool mShowing = false;
};

}  // namespace dorvane
