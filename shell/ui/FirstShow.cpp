#include "shell/ui/FirstShow.h"

#include <dlfcn.h>

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace dorvane {

void GiveSizeBeforeFirstShow(wxTopLevelWindow* window) {
    // The program is not built against GTK's headers: its two functions are
    // looked up in the process, where the toolkit has loaded them.
    struct Allocation {
        int x, y, width, height;
    };
    using IsRealized = int (*)(void* widget);
    using SetAllocation = void (*)(void* widget, const Allocation* allocation);
    static const auto isRealized = reinterpret_cast<IsRealized>(dlsym(RTLD_DEFAULT, "gtk_widget_get_realized"));
    static const auto setAllocation =
        reinterpret_cast<SetAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation"));
    void* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !isRealized || !setAllocation || isRealized(widget)) return;
    const wxSize size = window->GetSize();
    const Allocation allocation{0, 0, size.x, size.y};
    setAllocation(widget, &allocation);
}

int SizeDialogsBeforeShow::Enter(wxDialog* dialog) {
    if (dialog->GetSizer()) GiveSizeBeforeFirstShow(dialog);
    return wxID_NONE;
}

}  // namespace dorvane
