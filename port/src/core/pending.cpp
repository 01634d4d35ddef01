// Least forms of later subsystems' services that the host core calls: each
// does nothing, or the one thing its callers rely on, until it is built.
#include "core/pending.h"

#include <atomic>
#include <cstring>

#include "core/sim_config.h"

extern "C" {
// The sound core's lock.
void ab_lock(void) {}
void ab_unlock(void) {}
// The sound glue's reset.
void acglue_reset(void) {}
// The audio capture's close at quit.
void acapture_close(void) {}
// The sound core's dump close at quit.
void ab_wav_close(void) {}
}  // extern "C"

