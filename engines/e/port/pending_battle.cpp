// Least bodies of the battle engine, in a unit of their own so a test can
// watch the battle the field starts.
#include "e/battle_setup.h"
#include "e/overlay_manager.h"
#include "e/services.h"
#include "e/trainer_house.h"

namespace QZ_NS {

// Stands in for the battle: it ends at once, won unless a result is set.
BOOL Battle_Run(OverlayManager *app, u32 *) {
  auto *setup = static_cast<BattleSetup *>(OverlayManager_GetArgs(app));
  if (setup->result == 0) setup->result = 1;
  return TRUE;
}

// Stands in for the trainer house's battle: none starts.
void TrainerHouse_StartBattle(FieldSystem *, s32) {}

} // namespace QZ_NS
