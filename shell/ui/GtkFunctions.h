#pragma once
// The program is not built against GTK's headers: the few functions of GTK
// and GDK it calls beyond the toolkit are looked up in the process, where
// the toolkit has loaded them. Null when the process has no such function.
#include <dlfcn.h>

namespace dorvane {

template <class Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace dorvane
