#include "shell/ui/WindowFrames.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "shell/ui/GtkFunctions.h"
#include "store/WindowPlacement.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {
namespace {

// The window's GTK widget while it has not yet been put on the display;
// null once it has been (or when that cannot be told).
void* WidgetBeforeFirstShowing(wxTopLevelWindow* window) {
    static const auto isRealized = GtkFunction<int (*)(void*)>("gtk_widget_get_realized");
    void* widget = window ? window->GetHandle() : nullptr;
    return widget && isRealized && !isRealized(widget) ? widget : nullptr;
}

}  // namespace

void GiveSizeBeforeFirstShow(wxTopLevelWindow* window) {
    struct Allocation {
        int x, y, width, height;
    };
    static const auto getDefaultSize = GtkFunction<void (*)(void*, int*, int*)>("gtk_window_get_default_size");
    static const auto setAllocation = GtkFunction<void (*)(void*, const Allocation*)>("gtk_widget_set_allocation");
    void* widget = WidgetBeforeFirstShowing(window);
    if (!widget || !getDefaultSize || !setAllocation) return;
    // The toolkit keeps the size it wants for the window, without the
    // decorations it knows of, as the GTK window's default size.
    Allocation allocation{0, 0, -1, -1};
    getDefaultSize(widget, &allocation.width, &allocation.height);
    if (allocation.width < 2 || allocation.height < 2) return;
    setAllocation(widget, &allocation);
}

void FollowFrame(wxTopLevelWindow* window, bool follow) {
    // The toolkit reads the frame's extents from the window's property
    // notifications.
    constexpr int kPropertyChangeMask = 1 << 16;  // GDK_PROPERTY_CHANGE_MASK
    static const auto getWindow = GtkFunction<void* (*)(void*)>("gtk_widget_get_window");
    static const auto getEvents = GtkFunction<int (*)(void*)>("gdk_window_get_events");
    static const auto setEvents = GtkFunction<void (*)(void*, int)>("gdk_window_set_events");
    void* widget = window ? window->GetHandle() : nullptr;
    void* drawable = widget && getWindow && getEvents && setEvents ? getWindow(widget) : nullptr;
    if (!drawable) return;
    const int events = getEvents(drawable);
    setEvents(drawable, follow ? events | kPropertyChangeMask : events & ~kPropertyChangeMask);
}

namespace {

// The toolkit's kinds of windows for the frames it keeps: with a title bar
// or not, with a border or not, a tool window or not.
int FrameKind(const wxTopLevelWindow* window) {
    // GDK_DECOR_BORDER, and GDK_DECOR_TITLE, _MENU, _MINIMIZE, _MAXIMIZE.
    constexpr int kBorder = 1 << 1;
    constexpr int kTitleBar = (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6);
    return (window->m_gdkDecor & kTitleBar ? 1 : 0) | (window->m_gdkDecor & kBorder ? 2 : 0) |
           (window->HasFlag(wxFRAME_TOOL_WINDOW) ? 4 : 0);
}

bool KnowsFrame(const wxTopLevelWindow* window) {
    const auto& frame = window->m_decorSize;
    return frame.left > 0 || frame.right > 0 || frame.top > 0 || frame.bottom > 0;
}

}  // namespace

void TakeFrameOf(wxTopLevelWindow* window, wxTopLevelWindow* known) {
    if (!WidgetBeforeFirstShowing(window) || !known || KnowsFrame(window)) return;
    if (!known->IsShown() || !KnowsFrame(known) || FrameKind(known) != FrameKind(window)) return;
    // The toolkit's own bookkeeping, as when the frame is learnt on the
    // display: the size and a smallest size that was the size grow by the
    // frame, and the frame is kept for the next window of the kind.
    const wxRect before = window->GetRect();
    window->GTKUpdateDecorSize(known->m_decorSize);
    // About the centre the window was given.
    const wxSize grown = window->GetSize() - before.GetSize();
    if (grown != wxSize()) window->Move(before.x - grown.x / 2, before.y - grown.y / 2);
}

namespace {

// Has GTK hand the styles on at once to the widget and every widget in it,
// its own inner ones too.
void UpdateStyles(void* widget) {
    static const auto styleContext = GtkFunction<void* (*)(void*)>("gtk_widget_get_style_context");
    static const auto invalidate = GtkFunction<void (*)(void*)>("gtk_style_context_invalidate");
    static const auto containerType = GtkFunction<unsigned long (*)()>("gtk_container_get_type");
    static const auto isA = GtkFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto forAll = GtkFunction<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    if (!styleContext || !invalidate || !containerType || !isA || !forAll) return;
    invalidate(styleContext(widget));
    if (isA(widget, containerType())) forAll(widget, [](void* child, void*) { UpdateStyles(child); }, nullptr);
}

void InvalidateBestSizes(wxWindow* window) {
    window->InvalidateBestSize();
    for (wxWindow* child : window->GetChildren()) InvalidateBestSizes(child);
}

}  // namespace

void FitInOwnFonts(wxTopLevelWindow* window) {
    wxSizer* sizer = window ? window->GetSizer() : nullptr;
    void* widget = WidgetBeforeFirstShowing(window);
    if (!sizer || !widget) return;
    const wxSize fittedBefore = sizer->ComputeFittingWindowSize(window);
    UpdateStyles(widget);
    InvalidateBestSizes(window);
    const wxSize fitting = sizer->ComputeFittingWindowSize(window);
    if (window->GetMinSize() == fittedBefore) window->SetMinSize(fitting);
    const wxRect before = window->GetRect();
    const wxSize size(std::max(before.width, fitting.x), std::max(before.height, fitting.y));
    if (size == before.GetSize()) return;
    const wxRect area = DisplayAreaOf(window);
    const WindowPlacement placed = CentredOn({before.x, before.y, before.width, before.height, false}, size.x,
                                             size.y, {area.x, area.y, area.width, area.height, false});
    window->SetSize(placed.x, placed.y, placed.width, placed.height);
}

DialogFrames::DialogFrames(wxTopLevelWindow* main) : mMain(main) { Register(); }

int DialogFrames::Enter(wxDialog* dialog) {
    if (dialog->GetSizer()) {
        TakeFrameOf(dialog, mMain);
        FitInOwnFonts(dialog);
        GiveSizeBeforeFirstShow(dialog);
    }
    FollowFrame(dialog, true);
    dialog->Unbind(wxEVT_SHOW, &DialogFrames::OnDialogShow, this);
    dialog->Bind(wxEVT_SHOW, &DialogFrames::OnDialogShow, this);
    return wxID_NONE;
}

void DialogFrames::OnDialogShow(wxShowEvent& event) {
    event.Skip();
    // Stops at the hiding itself: by the time the modal run ends, the
    // toolkit may have read the cleared extents. The toolkit tells of a
    // showing once the window is on the display, and a dialog that ended at
    // once (a short import's progress) may come back on the display after
    // its end, for a moment, until it goes: it does not follow its frame
    // then, or the extents cleared behind it would be kept for the next
    // dialog of the kind, which would come up that far off its place.
    auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    if (dialog) FollowFrame(dialog, event.IsShown() && dialog->IsModal());
    // The toolkit's own bookkeeping, which keeps what it is told for the
    // next window of the kind (not for a maximised one).
    if (!event.IsShown() && mMain->IsShownOnScreen()) mMain->GTKUpdateDecorSize(mMain->m_decorSize);
}

}  // namespace dorvane
