// The client's own selection checks: the rules the server applies to a
// chosen move, switch or escape (locks, restrictions, trapping abilities and
// conditions, items that free or bind), run on the client's copy of the
// creatures and of the battle field, with the refusal message described for
// the view.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleClient;
struct BattleVren;
struct Btlv_StringParam;

// What keeps a creature from leaving.
enum : u8 {
  BTL_TRAP_BY_ABILITY = 0,    // an opposing creature's ability
  BTL_TRAP_BY_CONDITION = 3,  // the creature's own condition
  BTL_TRAP_FREE = 4,
};

BOOL CanVrenUseHeldItem(BattleClient *client, const BattleVren *creature);
// True when the move may not be chosen; with a record, the refusal message.
BOOL IsUnselectableMove(BattleClient *client, const BattleVren *creature, u16 move, Btlv_StringParam *message);
// With no move to choose, writes the fallback action and returns true.
BOOL CheckForSelectableMove(BattleClient *client, BattleVren *creature, u32 *action);
// Per slot, PP left and selectable; the first such slot, 4 with none.
u32 StoreSelectableMoveFlag(BattleClient *client, const BattleVren *creature, u8 *flags);
void SetStruggleAction(u32 *action, BattleClient *client, BattleVren *creature);
// True when the creature's action is fixed without a choice; with an action, writes it.
BOOL AutoSelectAction(BattleClient *client, BattleVren *creature, u32 *action);
u8 CanVrenSwitch(BattleClient *client, const BattleVren *creature, u8 *trapperId, u16 *ability);
u8 IsVrenTrapped(BattleClient *client, const BattleVren *creature, u8 *trapperId, u16 *ability);
BOOL IsVrenTrappedByArenaTrap(BattleClient *client, const BattleVren *creature);
u8 CheckEscapeBlocked(BattleClient *client, u8 *trapperId, u16 *ability);
BOOL IsVoskBallTargetHiding(BattleClient *client);

} // namespace QZ_NS
