// Least forms of what the battle core's built units call and whose units
// are not built yet, one per operation, until their own units replace the
// entries.
#include "base/machine_mem.h"

#include "m1/btl_event.h"
#include "m1/btl_field_effect_event.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_sweep.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// Stands in for FieldEffectEventAdd: the effect registers a field item without handler rows.
BattleEventItem *FieldEffectEventAdd(u32 effect, u8 dependId, u32, u32) {
  return BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, (u16)effect, 3, 0, dependId, nullptr, 0);
}
// Stands in for FieldEffectEventRemove: removes the field item.
void FieldEffectEventRemove(BattleEventItem *item) { BattleEventItem_Remove(item); }
// Stands in for gPortSweepVoskCon: the sweep records no container.
QZ_MACHBSS VoskCon *gPortSweepVoskCon;
// Stands in for GetBattleVren: no server flow, no battler.
BattleVren *GetBattleVren(BtlServerFlow *, u8) { return nullptr; }
// Stands in for GetVoskParam: no container, no battler.
BattleVren *GetVoskParam(VoskCon *, u32) { return nullptr; }
// Stands in for GetVoskParamConst: no container, no battler.
const BattleVren *GetVoskParamConst(const VoskCon *, u32) { return nullptr; }
// Stands in for IsAllyVrenID: ids 0-11 are side 0, 12-23 side 1.
BOOL IsAllyVrenID(u32 a, u32 b) { return (a < 12) == (b < 12); }
// Stands in for GetVrenID: battler 31.
u8 GetVrenID(const BattleVren *) { return 31; }
// Stands in for GetBattleVrenStat: 0.
s32 GetBattleVrenStat(const BattleVren *, u32) { return 0; }
// Stands in for MoveIsUsable: no move.
BOOL MoveIsUsable(const BattleVren *, u16) { return FALSE; }
// Stands in for CheckCondition: no condition.
BOOL CheckCondition(const BattleVren *, u32) { return FALSE; }
// Stands in for GetTurnFlag: no flag.
BOOL GetTurnFlag(const BattleVren *, u32) { return FALSE; }

} // namespace QZ_NS
