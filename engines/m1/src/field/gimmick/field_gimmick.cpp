// Starts, steps and ends the current zone's gimmick. The id is read from the
// game data every time, never kept in the field: a script may change it.
#include "m1/field_gimmick.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/gimmick_roller_coaster.h"
#include "m1/gym_cannon.h"
#include "m1/gym_insect.h"
#include "m1/object_switch_scene.h"
#include "m1/ovl.h"

namespace QZ_NS {

QZ_MACHDATA u32 GIMMICK_OVERLAY_INFO[GIMMICK_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_gimmick_GIMMICK_OVERLAY_INFO", GIMMICK_OVERLAY_INFO, "u32")

GimmickOps Gimmick_GetOps(s32 gimmick) {
  switch (gimmick) {
    case OBJECT_SWITCH_GIMMICK:
      return {ObjectSwitchScene_Init, ObjectSwitchScene_End, ObjectSwitchScene_Update};
    case COASTER_GIMMICK:
      return {RollerCoaster_Init, RollerCoaster_End, RollerCoaster_Update};
    case CANNON_GIMMICK:
      return {CannonGym_Init, CannonGym_End, CannonGym_Update};
    case INSECT_GIMMICK:
      return {GymInsect_Init, GymInsect_End, GymInsect_Update};
    default:
      return {};
  }
}

namespace {

s32 CurrentId(Field *field) {
  return GimmickState_GetID(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))));
}

// An id the zone table should never give (past the table) is no gimmick.
bool Known(s32 gimmick) { return gimmick >= 0 && gimmick < (s32)GIMMICK_COUNT; }

}  // namespace

void Field_InitGimmick(Field *field) {
  const s32 gimmick = CurrentId(field);
  if (!Known(gimmick)) return;
  if (GIMMICK_OVERLAY_INFO[gimmick] != 0) QJL_OvlLoad((s32)GIMMICK_OVERLAY_INFO[gimmick]);
  if (const GimmickFunc init = Gimmick_GetOps(gimmick).init) init(field);
}

void Field_UpdateGimmick(Field *field) {
  const s32 gimmick = CurrentId(field);
  if (!Known(gimmick)) return;
  if (const GimmickFunc update = Gimmick_GetOps(gimmick).update) update(field);
}

void Field_TerminateGimmick(Field *field) {
  const s32 gimmick = CurrentId(field);
  if (!Known(gimmick)) return;
  if (const GimmickFunc end = Gimmick_GetOps(gimmick).end) end(field);
  if (GIMMICK_OVERLAY_INFO[gimmick] != 0) QJL_OvlUnload((s32)GIMMICK_OVERLAY_INFO[gimmick]);
}

}  // namespace QZ_NS
