// Least bodies of the sound core: stand-ins for parts not built yet.
#include "src/acore_int.h"

// Stands in for the stream voice, which adds nothing until streams are built.
void ac_strm_sample(acore *, int64_t *) {}

// Stands in for the capture replay's event application; no table holds events yet.
void ac_event_take(acore *) {}
