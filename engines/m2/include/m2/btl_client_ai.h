// A computer client's own decisions: its trainer's items, switching out,
// the rotation direction and replacements; the move itself is the trainer
// AI machine's.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_client.h"

namespace QZ_NS {

// The bench members that can battle, in party order, into `out`; their count.
u32 GetNumBattleReadyPartyVrens(BattleClient *client, u8 *out);

} // namespace QZ_NS
