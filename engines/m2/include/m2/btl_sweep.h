// The move sweep and the pilot inside the battle client. The hooks
// themselves are declared where their callers look for them (btl_client.h,
// btl_client_select.h, btlv_core_ops.h, btl_event.h); these are the pieces
// they are built from.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleClient;
struct BattleVren;
struct BtlMainWork;

enum : u32 { SWEEP_CASES_MAX = 1024 };

// The pairs of a move list ("our:foe,our:foe,..."), at most SWEEP_CASES_MAX;
// the list ends at the first pair that does not parse or names a move the
// move table does not hold. Returns the number stored.
u32 PortSweep_Parse(const char *list, u16 *our, u16 *foe);
// Clients 0 and 1's creatures in both of the main module's containers: hp
// to its maximum, stat stages back to neutral.
void PortSweep_Refill(BtlMainWork *mainModule);
// The first creature standing at a position facing the creature; none.
BattleVren *PortTarget(BattleClient *client, BattleVren *creature);
// The slot of the creature's best move against the target, the preferred
// move's slot when that one hurts; -1 when no usable move hurts.
s32 PortBestMove(BattleClient *client, BattleVren *creature, BattleVren *target, u16 preferred);

} // namespace QZ_NS
