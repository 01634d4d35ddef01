// The field tasks that lead from a rod to a wild battle: the map stands
// still, the encounter check decides on a bite, the cast plays, and a
// hooked creature's battle takes the task over.
#include <cstring>

#include "e/battle_setup_make.h"
#include "e/encounter.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fishing.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/wild_encounter.h"

namespace QZ_NS {

namespace {
constexpr u32 STAT_FISH_HOOKED = 11;
} // namespace

FishingTaskWork *CreateFishingRodTaskEnv(FieldSystem *, u32 heapId, u32 rod) {
  auto *w = static_cast<FishingTaskWork *>(Heap_AllocAtEnd(heapId, sizeof(FishingTaskWork)));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->rod = (s32)rod;
  w->rodItem = ov01_021FCC00(rod);
  return w;
}

BOOL Task_OverworldFish(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FishingTaskWork *>(TaskManager_GetEnvironment(task));
  switch (w->state) {
  case 0:
    MapObjectManager_PauseAllMovement(fs->mapObjectManager);
    w->bite = FieldSystem_PerformFishEncounterCheck(fs, (u32)w->rod, &w->setup);
    w->sequence = ov01_021FC748(fs, (u32)w->rod, w->bite);
    w->state = 1;
    return FALSE;
  case 1: {
    if (!ov01_021FC76C(w->sequence)) return FALSE;
    // Hooked without a battle prepared would start none: it ends as a miss.
    const BOOL hooked = ov01_021FC778(w->sequence) == TRUE && w->setup;
    ov01_021FC784(w->sequence);
    if (!hooked) {
      if (w->setup) BattleSetup_Delete(w->setup);
      MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
      Heap_Free(w);
      return TRUE;
    }
    GearPhoneRingManager_ResetIfActive(fs->phoneRingManager);
    GameStats_Inc(Save_GameStats_Get(fs->saveData), STAT_FISH_HOOKED);
    BattleSetup *setup = w->setup;
    Heap_Free(w);
    FieldSystem_StartForcedWildBattle(fs, task, setup);
    return FALSE;
  }
  default: return FALSE;
  }
}

} // namespace QZ_NS
