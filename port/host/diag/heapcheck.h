// The heap checker: an opt-in diagnostic (QZPORT_HEAPCHECK = 1 or 2) that
// records every live block of the middleware's expanded heaps, walks the
// heaps around every operation and once a frame, and aborts with a report
// at the first inconsistency. Its records live in host memory and are
// dropped at every machine reset.
#pragma once
#include "fnd/fnd_heap.h"
#include "base/qz_types.h"
#include "host/host_services.h"

// The per-frame walk of every registered heap; takes the lock itself.
void PORT_HeapCheckFrame(void);
// Drops every record (the machine reset); takes the lock itself.
void PORT_HeapCheckReset(void);
// Reports print its address, to relate caller addresses to the program.
void PORT_HeapCheckAnchor(void);
