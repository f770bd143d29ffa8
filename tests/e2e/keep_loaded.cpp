// Preloaded into a game built with AddressSanitizer for the plays: every library stays loaded until
// the process ends. LeakSanitizer names the library of each leak only while it is loaded, and
// Qt's wayland platform opens Mesa's EGL and its driver at start and closes them again, so a leak of
// theirs would be reported from "<unknown module>", which no suppression can name.
#include <dlfcn.h>

extern "C" int dlclose(void*) {
    return 0;
}
