// Bounded waits for the second processor. The host has no second side for
// several tags, so a wait for its answer or its readiness gives up after
// about a second instead of spinning for ever.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  PXI_PORT_WAIT_MS = 1000,
};

extern "C" {
// Polls `ready` about once a millisecond for up to `ms` host milliseconds;
// whether it became true.
BOOL PXIi_PortWaitUntil(BOOL (*ready)(void *arg), void *arg, u32 ms);
// Tests only: every wait gives up after `ms` instead (0: each its own limit).
void PXIi_PortSetWaitForTest(u32 ms);
}
