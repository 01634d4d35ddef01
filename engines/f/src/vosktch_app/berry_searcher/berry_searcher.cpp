// The berry searcher app, in an overlay of its own: the places of the
// save's ripe berry patches, each place once for a run of patches, read
// again on a tap; the player's block followed while he walks.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patches.h"
#include "f/heap.h"
#include "f/marking_map.h"
#include "f/misc_save_block.h"
#include "f/touch_screen.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// Each berry patch's map block {column, row}, in patch order, from the ROM.
QZ_MACHDATA static u8 sBerryPositions[BERRY_SEARCHER_PATCHES][2];
// Patches that share a place must stand next to each other in this table, since
// GetReadyBerryPatches compares just neighbouring rows to find a run.
QZ_ASSET(QZ_GAME_CODE, "berry_searcher_sBerryPositions", sBerryPositions, "u8*2")

namespace {

using App = VosktchBerrySearcher;

enum : u32 { RIPE_STAGE = 5 };

// Rebuilds the list of places in the shared record and returns its length, which the callers store
// into the same count again. If patches 0 to 2 share a block and only patch 1 is ripe, patch 0 is
// passed over, patch 1 records the block and the inner loop moves j to 2, so the search goes on at
// patch 3.
u32 GetReadyBerryPatches(App *b) {
  const auto *patches = (const BerryPatch *)MiscSaveBlock_GetBerryPatches(VosktchSystem_GetSaveData(b->system));
  BerrySearcherRecord &r = b->berries;
  // Zeroed before the null test, so that missing patch data leaves an empty list and not the old
  // one.
  r.count = 0;
  if (!patches) return 0;
  // The second condition keeps the writes inside places; once it is full, further ripe patches are
  // left out.
  for (u32 j = 0; j < BERRY_SEARCHER_PATCHES && r.count < BERRY_SEARCHER_PLACES; j++) {
    if (BerryPatches_IsPatchGrowing(patches, j) != 1 || BerryPatches_GetPatchGrowthStage(patches, j) != RIPE_STAGE)
      continue;
    r.places[r.count][0] = sBerryPositions[j][0], r.places[r.count][1] = sBerryPositions[j][1];
    r.count++;
    // The run of patches at the same place is marked once.
    while (j + 1 < BERRY_SEARCHER_PATCHES && sBerryPositions[j + 1][0] == sBerryPositions[j][0] &&
           sBerryPositions[j + 1][1] == sBerryPositions[j][1])
      j++;
  }
  return r.count;
}

// True when the player is moving and his block differs from the stored one. The new block is
// stored at once, so one crossing is reported in a single update.
bool CheckPlayerPositionUpdated(App *b) {
  if (!VosktchSystem_IsPlayerMoving(b->system)) return false;
  u32 column, row;
  VosktchMap_GetPlayerLocation(VosktchSystem_GetFieldSystem(b->system), &column, &row);
  if (column == b->berries.playerColumn && row == b->berries.playerRow) return false;
  b->berries.playerColumn = column, b->berries.playerRow = row;
  return true;
}

// The system pointer is set before the patches are read, since GetReadyBerryPatches goes through
// it. The graphics keep a pointer to the berries record, so b must stay in place for as long as
// they exist.
BOOL Init(App *b, VosktchSystem *system, BgConfig *) {
  std::memset(b, 0, sizeof *b);
  b->system = system;
  b->berries.count = GetReadyBerryPatches(b);
  VosktchMap_GetPlayerLocation(VosktchSystem_GetFieldSystem(system), &b->berries.playerColumn,
                               &b->berries.playerRow);
  VosktchMap_LoadHiddenLocationsState(system, b->berries.hiddenLocations);
  return VosktchBerrySearcherGraphics_New(&b->graphics, &b->berries);
}

void Free(App *b) {
  VosktchBerrySearcherGraphics_Free(b->graphics);
  Heap_Free(b);
}

void ChangeState(App *b, u8 state) { VosktchApp_ChangeState(b, state, BERRY_SEARCHER_STATE_UNLOAD); }

BOOL State_LoadApp(App *b) {
  return VosktchApp_StateLoad(b, VosktchBerrySearcherGraphics_StartTask, VosktchBerrySearcherGraphics_TaskIsNotActive, BERRY_SEARCHER_STATE_UPDATE, BERRY_SEARCHER_STATE_UNLOAD);
}

BOOL State_UpdateApp(App *b) {
  if (b->exitRequested) {
    ChangeState(b, BERRY_SEARCHER_STATE_UNLOAD);
    return FALSE;
  }
  // Worked out before the wait below, so the player's icon keeps following him while a refresh
  // runs.
  b->berries.playerMoved = CheckPlayerPositionUpdated(b);
  // A tap is not looked at until the running refresh has ended, so two refreshes do not overlap.
  if (!VosktchBerrySearcherGraphics_TaskIsNotActive(b->graphics, BERRY_SEARCHER_GFX_REFRESH)) return FALSE;
  u32 x, y;
  // The coordinates are not used: a tap reported anywhere starts the refresh.
  if (VosktchSystem_GetDisplayTappedCoords(&x, &y)) {
    // The list is rebuilt before the task starts, because the task places its marks from this
    // record.
    b->berries.count = GetReadyBerryPatches(b);
    VosktchBerrySearcherGraphics_StartTask(b->graphics, BERRY_SEARCHER_GFX_REFRESH);
  }
  return FALSE;
}

BOOL State_UnloadApp(App *b) {
  return VosktchApp_StateUnload(b, VosktchBerrySearcherGraphics_StartTask, VosktchBerrySearcherGraphics_NoActiveTasks);
}

}  // namespace

// Task_Main.stateFuncs
QZ_MACHDATA static BOOL (*sStateFuncs[BERRY_SEARCHER_STATE_COUNT])(VosktchBerrySearcher *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32) {
  return VosktchApp_New<App>(appDataSlot, [&](App *b) { return Init(b, system, bgConfig); }, Free, Task_Main);
}

// Only raises the flag; State_UpdateApp tests it first and moves to unload.
void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0112, New, Exit)

}  // namespace QZ_NS
