// The rules of using a bag item on one party creature outside battle:
// whether it would change anything, and applying it (status cures, hit
// points, revival, a level, PP, effort values and friendship).
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct PartyVsk;

// 1 when the item would change the creature; changes nothing. The move slot
// (0-3) counts only for the items that work on one move.
int StatusRcv_CanUseItem(PartyVsk *creature, u16 item, u16 moveSlot, HeapID heap);
// Applies the item; 1 when the status, hit points, level, PP or an effort
// value changed (friendship alone does not count). Callers ask
// StatusRcv_CanUseItem first. The zone feeds the friendship bonus for the
// place the creature was met.
int StatusRcv_UseItem(PartyVsk *creature, u16 item, u16 moveSlot, u16 zoneId, HeapID heap);

} // namespace QZ_NS
