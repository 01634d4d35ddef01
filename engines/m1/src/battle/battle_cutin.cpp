// The battle cut-ins' records of overlay 74, read by the field when it plays
// the cut-in before a battle.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_3d_cutin.h"
#include "m1/ovl.h"

namespace QZ_NS {

QZ_MACHDATA BattleCutinRecord battle_cutin_RECORDS[BATTLE_CUTIN_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "battle_cutin_RECORDS", battle_cutin_RECORDS, "u32*5")

static bool BattleOverlayLoaded() {
  const u32 region = QJL_OvlGetMemoryRegion(FLD3DCI_BATTLE_OVERLAY);
  const QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; list && i < QJL_OvlGetListCount(region); i++)
    if (list[i].loaded && list[i].id == (s32)FLD3DCI_BATTLE_OVERLAY) return true;
  return false;
}

// Outside the overlay's lifetime, or past its table, no record: a type of
// BATTLE_CUTIN_NONE, which no cut-in has.
BattleCutinRecord BattleCutin_GetRecord(u32 index) {
  if (index >= BATTLE_CUTIN_RECORDS || !BattleOverlayLoaded()) return {BATTLE_CUTIN_NONE, 0, 0, 0, 0};
  return battle_cutin_RECORDS[index];
}

}  // namespace QZ_NS
