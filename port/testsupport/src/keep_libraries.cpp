// Under the address sanitizer a test program keeps every library it loads
// until it exits. The system's GL driver is unloaded before the leak check
// at exit otherwise, and what its data still pointed to would read as leaks
// that no suppression can name: their stacks lie in a library no longer
// mapped. Compiled into each program (not the archive), so that it is chosen
// over the runtime's own dlclose.
#include "base/qz_sanitize.h"

#if defined(QZ_ASAN)
extern "C" int dlclose(void *) { return 0; }
#endif
