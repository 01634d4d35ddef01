// The marsh tram's moves between its three stops and where it stands.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

// The saved stop changes at once; the trip runs as a task called on the
// running one (mode 3 calls the tram, any other rides it, 4 with the
// departure signal).
FieldTask *VothmireTram_MoveToLocation(FieldSystem *fieldSystem, u16 destination, u32 mode);
// 5 when the saved stop is `stop`, else 6.
u32 VothmireTram_CheckLocation(FieldSystem *fieldSystem, u16 stop);

}  // namespace QZ_NS
