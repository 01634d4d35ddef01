// The marking map app, in an overlay of its own: markers taken from the
// watch save, dragged from the front of their pile and stored back when
// the app ends; the player's block and the roamers re-read while he walks.
// Also the place rules both map apps share.
#include "f/marking_map.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// Holds the marking map's data and moves markers with the pen, while the graphics read the same
// m->map. Init fills it from the save, then one state runs per frame: idle looks for a tapped
// marker, moving follows the pen until it lifts, and unload waits for the graphics to finish.
// Marker positions reach the save only in Free. The helpers at the top turn a position into a map
// block of 32 steps, so x = 70 is column 2. Off the main matrix they use the saved exit location
// instead.
void VosktchMap_GetPlayerLocation(FieldSystem *fieldSystem, u32 *column, u32 *row) {
  const Location *at = fieldSystem ? fieldSystem->location : nullptr;
  if (fieldSystem && (!at || !MapHeader_IsOnMainMatrix((u32)at->mapId)))
    at = FieldOverworldState_GetExitLocation(SaveData_GetFieldOverworldState(fieldSystem->saveData));
  // A place before the map's first block reads as block 0.
  *column = at && at->x > 0 ? (u32)at->x / 32 : 0;
  *row = at && at->z > 0 ? (u32)at->z / 32 : 0;
}

// Writes a plain 0 or 1 for each place, so the array needs room for VOSKTCH_MAP_HIDDEN entries.
void VosktchMap_LoadHiddenLocationsState(VosktchSystem *system, u32 *unlocked) {
  VarsFlags *vars = SaveData_GetVarsFlags(VosktchSystem_GetSaveData(system));
  for (u32 k = 0; k < VOSKTCH_MAP_HIDDEN; k++) unlocked[k] = SystemVars_CheckHiddenLocation(vars, k) ? 1 : 0;
}

VosktchAnimatedSprite *VosktchMap_AddSprite(VosktchAnimation *manager, const VosktchSpriteData *data, u32 x, u32 y,
                                            u16 sequence, u8 sortPriority, u8 affine) {
  VosktchAnimationAnimData t = {};
  // Pixels become fixed-point numbers with 12 fraction bits, so 16 turns into 65536.
  t.x = (FX_fx32)(x << 12), t.y = (FX_fx32)(y << 12);
  t.sequence = sequence;
  t.oamPriority = 2, t.sortPriority = sortPriority, t.affine = affine;
  return VosktchAnimation_SetupNewAnimatedSprite(manager, &t, data);
}

namespace {

using App = VosktchMarkingMap;

enum : u32 {
  MARKER_ORIGIN = 16,
  MARKER_REACH = 8,
  ROAMER_REFRESH_FRAMES = 5,
};

BOOL Init(App *m, VosktchSystem *system, BgConfig *) {
  // Clears the counter, the flags and the exit request, so only values that differ from zero are
  // set below.
  std::memset(m, 0, sizeof *m);
  m->system = system;
  m->vosktchData = VosktchSystem_GetVosktchData(system);
  for (u32 i = 0; i < VOSKTCH_MAP_MARKERS; i++) {
    u8 x = 0, y = 0;
    // Without watch data both stay 0 and the marker starts at the origin, 16, 16.
    if (m->vosktchData) Vosktch_MapMarkerPos(m->vosktchData, i, &x, &y);
    // Saved positions count from the map's corner and these from the screen's, so a saved 40
    // becomes 56. The rank equals the marker's place in drawOrder, a match UpdateMarkerPriorities
    // maintains.
    m->map.markers[i] = {(u8)(x + MARKER_ORIGIN), (u8)(y + MARKER_ORIGIN), (u8)i, 0};
    m->drawOrder[i] = (u8)i;
  }
  VosktchMap_LoadHiddenLocationsState(system, m->map.hiddenLocations);
  SpecialEncounter *encounters = SaveData_GetSpecialEncounters(VosktchSystem_GetSaveData(system));
  for (u32 j = 0; j < VOSKTCH_MAP_ROAMERS; j++) {
    m->roamers[j] = encounters ? SpecialEncounter_GetRoamer(encounters, j) : nullptr;
    m->map.roamers[j].active = m->roamers[j] ? Roamer_GetData(m->roamers[j], ROAMER_DATA_ACTIVE) : 0;
  }
  VosktchMap_GetPlayerLocation(VosktchSystem_GetFieldSystem(system), &m->map.playerColumn, &m->map.playerRow);
  // The graphics receive the address of m->map, so it is filled first and must stay where it is
  // while they exist.
  return VosktchMarkingMapGraphics_New(&m->graphics, &m->map);
}

void Free(App *m) {
  if (m->vosktchData)
    for (u32 i = 0; i < VOSKTCH_MAP_MARKERS; i++)
      Vosktch_SetMapMarker(m->vosktchData, i, (u8)(m->map.markers[i].x - MARKER_ORIGIN),
                           (u8)(m->map.markers[i].y - MARKER_ORIGIN));
  VosktchMarkingMapGraphics_Free(m->graphics);
  Heap_Free(m);
}

void ChangeState(App *m, u8 state) { VosktchApp_ChangeState(m, state, MARKING_MAP_STATE_UNLOAD); }

bool CheckPositionsUpdated(App *m) {
  // While the player stands still nothing is re-read and the refresh counter does not advance.
  if (!VosktchSystem_IsPlayerMoving(m->system)) return false;
  bool updated = false;
  u32 column, row;
  VosktchMap_GetPlayerLocation(VosktchSystem_GetFieldSystem(m->system), &column, &row);
  if (column != m->map.playerColumn || row != m->map.playerRow) {
    m->map.playerColumn = column, m->map.playerRow = row;
    updated = true;
  }
  // The counter is never reset: it wraps, as it always has.
  if (++m->refreshCounter < ROAMER_REFRESH_FRAMES) return updated;
  // Reached first on the fifth frame of walking, then on each further one until the counter wraps.
  for (u32 j = 0; j < VOSKTCH_MAP_ROAMERS; j++) {
    MarkingMapRoamer &r = m->map.roamers[j];
    if (!m->roamers[j]) continue;
    // The flag is only turned on here. Once a roamer is active it is not asked again, only its map
    // is.
    if (!r.active) {
      r.active = Roamer_GetData(m->roamers[j], ROAMER_DATA_ACTIVE);
      if (r.active) updated = true;
    }
    // Not an else, so a roamer that has just become active gets its map in the same pass. This
    // reports an update even when the map is unchanged.
    if (r.active) {
      r.mapID = Roamer_GetData(m->roamers[j], ROAMER_DATA_MAP);
      updated = true;
    }
  }
  return updated;
}

void UpdateMarkerPriorities(App *m, u32 marker) {
  // Already in front, so the order and the ranks are right as they stand.
  if (m->drawOrder[0] == marker) return;
  u32 at = 0;
  while (at < VOSKTCH_MAP_MARKERS && m->drawOrder[at] != marker) at++;
  if (at == VOSKTCH_MAP_MARKERS) return;
  // Moves the markers ahead of it back one place, starting from its old place so none is
  // overwritten before it is copied. Bringing marker 2 forward turns 0, 1, 2, 3 into 2, 0, 1, 3.
  for (; at > 0; at--) m->drawOrder[at] = m->drawOrder[at - 1];
  m->drawOrder[0] = (u8)marker;
  // Ranks are rebuilt from the new order; in that example marker 2 gets rank 0 and marker 0 gets
  // rank 1.
  for (u32 i = 0; i < VOSKTCH_MAP_MARKERS; i++) m->map.markers[m->drawOrder[i]].rank = (u8)i;
}

BOOL State_LoadApp(App *m) {
  return VosktchApp_StateLoad(m, VosktchMarkingMapGraphics_StartTask, VosktchMarkingMapGraphics_TaskIsNotActive, MARKING_MAP_STATE_IDLE, MARKING_MAP_STATE_UNLOAD);
}

BOOL State_Idle(App *m) {
  if (m->exitRequested) {
    ChangeState(m, MARKING_MAP_STATE_UNLOAD);
    return FALSE;
  }
  m->map.positionsUpdated = CheckPositionsUpdated(m);
  // Releasing a marker leaves this flag set, so it is cleared here on the following frame.
  m->map.dragging = 0;
  u32 x, y;
  if (!VosktchSystem_GetDisplayTappedCoords(&x, &y)) return FALSE;
  // Searched from the front, and the first hit ends the search, so the top marker of a pile is the
  // one taken.
  for (u32 k = 0; k < VOSKTCH_MAP_MARKERS; k++) {
    const u32 i = m->drawOrder[k];
    MarkingMapMarker &marker = m->map.markers[i];
    // Signed, because the pen may lie on either side and an unsigned difference would wrap.
    const s32 dx = (s32)marker.x - (s32)x, dy = (s32)marker.y - (s32)y;
    // Both ends count: a marker at 100 answers to taps from 92 to 108.
    if (dx < -(s32)MARKER_REACH || dx > (s32)MARKER_REACH || dy < -(s32)MARKER_REACH || dy > (s32)MARKER_REACH) continue;
    UpdateMarkerPriorities(m, i);
    // The marker jumps to the pen at once instead of keeping the distance at which it was touched.
    marker.x = (u8)x, marker.y = (u8)y, marker.lifted = 1;
    m->map.draggedMarker = i;
    m->map.dragging = 1;
    ChangeState(m, MARKING_MAP_STATE_MOVING);
    break;
  }
  return FALSE;
}

BOOL State_MovingMarker(App *m) {
  // Leaving in mid-drag keeps the marker's last position, which Free then stores.
  if (m->exitRequested) {
    ChangeState(m, MARKING_MAP_STATE_UNLOAD);
    return FALSE;
  }
  m->map.positionsUpdated = CheckPositionsUpdated(m);
  // The remainder keeps the index inside the array.
  MarkingMapMarker &marker = m->map.markers[m->map.draggedMarker % VOSKTCH_MAP_MARKERS];
  u32 x, y;
  if (VosktchSystem_GetDisplayHeldCoords(&x, &y)) {
    marker.x = (u8)x, marker.y = (u8)y;
  } else {
    // With the pen up there are no new coordinates, so the marker stays where it was last held.
    marker.lifted = 0;
    ChangeState(m, MARKING_MAP_STATE_IDLE);
  }
  return FALSE;
}

BOOL State_UnloadApp(App *m) {
  return VosktchApp_StateUnload(m, VosktchMarkingMapGraphics_StartTask, VosktchMarkingMapGraphics_NoActiveTasks);
}

}  // namespace

// Task_Main.stateFuncs
QZ_MACHDATA static BOOL (*sStateFuncs[MARKING_MAP_STATE_COUNT])(VosktchMarkingMap *) = {
    State_LoadApp, State_Idle, State_MovingMarker, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32) {
  return VosktchApp_New<App>(appDataSlot, [&](App *m) { return Init(m, system, bgConfig); }, Free, Task_Main);
}

// Only raises the flag. The idle and moving states see it on their next frame and go to unload, so
// the app is not freed inside this call.
void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0111, New, Exit)

}  // namespace QZ_NS
