// Phenomenon spots: every so many steps a tile near the player may shake,
// swirl dust, ripple or show a flying shadow; stepping on it starts a wild
// battle from the zone's phenomenon slots or gives an item. The spot lives
// in the game data's encounter state and outlasts a closed field.
#include "m1/field_encount.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/encount_effect.h"
#include "m1/field_actor.h"
#include "m1/field_chunk_accessor.h"
#include "m1/field_effects.h"
#include "m1/field_event_check.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/event_mapchange.h"
#include "m1/field_seamless.h"
#include "m1/field_waterfall.h"
#include "m1/encount_effect.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/main.h"
#include "m1/map_matrix.h"
#include "m1/map_tile.h"
#include "m1/player_info.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Makes phenomenon spots appear as the player walks and turns stepping on one into an event.
// UpdatePhenomenon counts steps, rolls the chance, gathers fitting tiles around the player and
// places one spot; CreateRandomPhenomenonEvent later turns it into an item or a battle. The spot
// record lives in the game data, while its visible effect, the candidates and the chosen item live
// in the field's work. Leaving a field therefore suspends the record and deletes the effect, and
// PrepareFieldEncountSystem brings the effect back or drops the spot.
QZ_MACHDATA char field_phenomena_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_sFileName", field_phenomena_sFileName, "u8")
QZ_MACHDATA PhenomenonSetting field_phenomena_SETTINGS[PHENOMENON_SETTINGS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_SETTINGS", field_phenomena_SETTINGS, "u8*2")
QZ_MACHDATA PhenomenonWindow field_phenomena_WINDOWS[PHENOMENON_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_WINDOWS", field_phenomena_WINDOWS, "u8*4")
QZ_MACHDATA u16 field_phenomena_DUST_ITEMS[PHENOMENON_DUST_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_DUST_ITEMS", field_phenomena_DUST_ITEMS, "u16")

namespace {

enum : u32 {
  // The low four bits of a spot's state say whether it is there; the higher bits are marks on top.
  // A suspended spot reads 0x11, a consumed one 0x41, and both still count as active.
  SPOT_ACTIVE = 0x01, SPOT_SUSPENDED = 0x10, SPOT_CONSUMED = 0x40,
  KIND_DUST = 4, KIND_RIPPLE_A = 5, KIND_RIPPLE_B = 6, KIND_SHADOW = 7,
  SCRIPT_GIVE_ITEM = 10133,
  ZONE_NONE = 0xFFFF,
  GRID_MODE = 0,
  MV_NO_OCCUPANCY = 512, MV_OCCUPIES = 1024,
  BLOCK = 32,
};
// A tile is 16 units wide in fixed point with 12 fraction bits, so 65536.
constexpr s32 kTile = 16 * 4096;

EncountState *StateOf(EncSys *sys) { return (EncountState *)GameData_GetEncountState(sys->gameData); }
EffectEncountState *WorkOf(EncSys *sys) { return (EffectEncountState *)sys->effect; }
BOOL Active(const PhenomenonSpot &s) { return (s.state & 0x0F) == SPOT_ACTIVE; }
// An all-zero spot is an inactive one; the step counter beside it is not touched.
void ClearSpot(EncountState *state) { std::memset(&state->spot, 0, sizeof state->spot); }
FldActor *PlayerActor(EncSys *sys) { return FieldPlayer_GetActor(Field_GetPlayer(sys->field)); }

void DeleteSpotEffect(EffectEncountState *w) {
  if (w && w->spotEffect) FieldEffects_DeleteObject(w->spotEffect);
  if (w) w->spotEffect = nullptr;
}

// A spot's effect is made once; a spot whose effect can't be made goes.
void EffectEncount_CreateSpotEffect(EncSys *sys) {
  EffectEncountState *w = WorkOf(sys);
  EncountState *state = StateOf(sys);
  if (!w || w->spotEffect) return;
  const PhenomenonSpot &s = state->spot;
  w->spotEffect = EncountTask_Start(sys, w->effects, (u16)s.gx, (u16)s.gz, s.height, s.kind);
  if (!w->spotEffect) ClearSpot(state);
}

void EffectEncount_LoadSetting(EncSys *sys) {
  EffectEncountState *w = WorkOf(sys);
  if (!w) return;
  // The low seven bits are the settings index, so 0x83 means 3. No table or an index out of range
  // falls back to entry 0.
  u32 index = sys->table ? sys->table->setting & 0x7F : 0;
  if (index >= PHENOMENON_SETTINGS) index = 0;
  w->interval = field_phenomena_SETTINGS[index].interval;
  w->chance = field_phenomena_SETTINGS[index].chance;
}

void EffectEncount_ResumeSpot(EncSys *sys) {
  EncountState *state = StateOf(sys);
  PhenomenonSpot &s = state->spot;
  // Acts only on a spot that was suspended. State 0x11 returns to 0x01 and gets a new effect if
  // the player is in the spot's zone; 0x51, suspended after being consumed, becomes 0x41 and is
  // cleared.
  if (!Active(s) || !(s.state & 0x30)) return;
  s.state &= (u8)~0x30;
  if (s.zone == Field_GetPlayerStateZoneID(sys->field) && !(s.state & 0xC0)) EffectEncount_CreateSpotEffect(sys);
  else ClearSpot(state);
}

// The window around the player, cut at the edges of his 32-tile block.
void EffectEncount_GetSearchArea(EncSys *sys, s32 gx, s32 gz, s32 *x0, s32 *x1, s32 *z0, s32 *z1) {
  // Settings index 2 uses window 0; the others draw one of windows 1 to 4.
  const u32 entry = (sys->table && (sys->table->setting & 0x7F) == 2) ? 0 : QJL_RandomLCAlt(4) + 1;
  const PhenomenonWindow &win = field_phenomena_WINDOWS[entry];
  const auto span = [](s32 v, s8 lo, s8 hi, s32 *a, s32 *b) {
    // The doubled remainder keeps negative coordinates in their own block: v = -1 gives origin -32
    // and inside 31. With v = 70, lo = -8 and hi = 8, origin is 64 and inside 6, so the span is 64
    // to 78, its low end cut at the block's edge.
    const s32 origin = v - ((v % BLOCK) + BLOCK) % BLOCK, inside = v - origin;
    *a = origin + std::max(0, inside + lo);
    *b = origin + std::min((s32)BLOCK - 1, inside + hi);
  };
  span(gx, win.x0, win.x1, x0, x1);
  span(gz, win.z0, win.z1, z0, z1);
}

// Every tile of the window whose terrain is a spot's, to 121 at most.
void positionShakingSpot(EncSys *sys) {
  EffectEncountState *w = WorkOf(sys);
  // Emptied before the early return, so that a failed terrain lookup leaves no candidates from an
  // earlier search.
  w->count = 0;
  std::memset(w->candidates, 0, sizeof w->candidates);
  FieldG3DMapper *mapper = Field_GetG3DMapper(sys->field);
  FldActor *player = PlayerActor(sys);
  MapTerrainBuf here;
  if (!FieldG3DMapper_GetTerrain(mapper, GetMModelWPosPtr(player), &here)) return;
  s32 x0, x1, z0, z1;
  EffectEncount_GetSearchArea(sys, GetGPosX(player), GetGPosZ(player), &x0, &x1, &z0, &z1);
  for (s32 z = z0; z <= z1; z++)
    for (s32 x = x0; x <= x1 && w->count < PHENOMENON_CANDIDATES; x++) {
      // The middle of the tile, at the player's height: x = 3 gives 229376, which is 56.0 units.
      const VEC_Vec at = {x * kTile + 8 * 4096, GetMModelWPosPtr(player)->y, z * kTile + 8 * 4096};
      MapTerrainBuf t;
      if (!FieldG3DMapper_GetTerrain(mapper, &at, &t)) continue;
      const u32 kind = MapTile_GetEncounterEffectKind(t.attr);
      if (kind == ENCOUNTER_EFFECT_NONE) continue;
      w->candidates[w->count++] = {(u16)kind, (s16)x, 0, (s16)z, t.height};
    }
}

void EffectEncount_PlaceRandomCandidate(EncSys *sys) {
  EffectEncountState *w = WorkOf(sys);
  // The list must not be empty here; UpdatePhenomenon tests the count before calling.
  const PhenomenonCandidate &c = w->candidates[QJL_RandomLCAlt(w->count)];
  // Height to grid level, 16 units each: 32.0 units is 131072 and gives level 2.
  const s32 gy = c.height / 65536;
  // The player counts as an occupant here, so a spot never starts under him. Returning leaves the
  // step counter as it is, and the next counted step rolls again.
  if (IsPositionOccupiedByActorAny(sys, c.gx, gy, c.gz, FALSE)) return;
  EncountState *state = StateOf(sys);
  state->spot = {(u16)Field_GetPlayerStateZoneID(sys->field), c.gx, (s16)gy, c.gz, c.height, (u8)c.kind, SPOT_ACTIVE};
  // The counter starts over before the effect is made, so a spot dropped for want of an effect
  // still costs a full interval.
  state->phenomenonSteps = 0;
  EffectEncount_CreateSpotEffect(sys);
}

BOOL PlayerOnSpot(EncSys *sys) {
  const PhenomenonSpot &s = StateOf(sys)->spot;
  FldActor *a = PlayerActor(sys);
  // The level must match too: passing over or under the spot doesn't count.
  return GetGPosX(a) == s.gx && FldAct_GetGPosY(a) == s.gy && GetGPosZ(a) == s.gz;
}

}  // namespace

// ---------------------------------------------------------------- the work

void *EffectEncountState_Create(HeapID heap) {
  return QJL_HeapAllocate(heap, sizeof(EffectEncountState), TRUE, field_phenomena_sFileName, __LINE__);
}

void EffectEncountState_Free(void *work) {
  if (!work) return;
  std::memset(work, 0, sizeof(EffectEncountState));
  QJL_HeapFree(work);
}

void PrepareFieldEncountSystem(EncSys *sys, void *work) {
  auto *w = (EffectEncountState *)work;
  if (!w) return;
  // Must be set before the resume below, which makes the spot's effect through it.
  w->effects = Field_GetFieldEffects(sys->field);
  EffectEncount_LoadSetting(sys);
  EffectEncount_ResumeSpot(sys);
}

void EffectEncount_Exit(EncSys *sys, void *work) {
  EncountState *state = StateOf(sys);
  // The mark tells the next field's EffectEncount_ResumeSpot that the effect is gone and has to be
  // made again.
  if (Active(state->spot)) state->spot.state |= SPOT_SUSPENDED;
  DeleteSpotEffect((EffectEncountState *)work);
}

void EffectEncount_ReloadSetting(Field *field) {
  if (auto *sys = (EncSys *)Field_GetEncountSystem(field)) EffectEncount_LoadSetting(sys);
}

void GameData_ResetPhenomenonSteps(GameData *gd) { ((EncountState *)GameData_GetEncountState(gd))->phenomenonSteps = 0; }

// ---------------------------------------------------------------- each step

void UpdatePhenomenon(void *encountSystem) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys || !sys->table || !(sys->table->setting & ENC_LOADED)) return;
  EffectEncountState *w = WorkOf(sys);
  if (!w) return;
  const VEC_Vec *pos = GetMModelWPosPtr(PlayerActor(sys));
  MapMatrix *matrix = GetMapMatrixSystem(sys->gameData);
  const u32 zone = Field_GetPlayerStateZoneID(sys->field);
  // The position must lie inside the matrix before its zone is looked up.
  if (!RangeCheckChunkCoordinateWorld(matrix, pos->x, pos->z)) return;
  const u32 here = GetZoneIDAtMatrixXZWorld(matrix, pos->x, pos->z);
  // Steps count only where the zone under the player is also the one the field holds as current.
  if (here == ZONE_NONE || zone == ZONE_NONE || here != zone) return;
  if (!isBadgeObtained(getTrainerGameInfoAddress(GameData_GetSaveControl(sys->gameData)), 0)) return;
  if (Field_GetResolvedControllerTypeID(sys->field) != GRID_MODE) return;
  EncountState *state = StateOf(sys);
  // While a spot is there, even a consumed one, the counter stands still and no second spot can
  // appear.
  if (Active(state->spot)) return;
  // A counter of -1 switches spots off: it is never raised and ends the call below. Otherwise,
  // with an interval of 20, counting from 0, the twentieth step is the first to roll.
  if (state->phenomenonSteps != -1) state->phenomenonSteps++;
  if (state->phenomenonSteps == -1 || state->phenomenonSteps < (s32)w->interval) return;
  // The chance is in percent: 30 passes for draws 0 to 299 of 1000. A failed roll costs another
  // full interval.
  if (QJL_RandomLCAlt(1000) >= (u32)w->chance * 10) {
    state->phenomenonSteps = 0;
    return;
  }
  positionShakingSpot(sys);
  // With no candidate the counter keeps its value, so the next counted step rolls again.
  if (w->count) EffectEncount_PlaceRandomCandidate(sys);
}

u32 GetRandomWingItemID(void) {
  // One draw in ten gives 571; the others spread evenly over 565 to 570.
  if (QJL_RandomLCAlt(1000) >= 900) return 571;
  return 565 + QJL_RandomLCAlt(600) / 100;
}

u32 EffectEncount_GenDustCloudItem(void) {
  // Ten percent come from the item table, five percent are item 229, and the other 85 percent
  // spread evenly over 548 to 564. The table index runs from 0 to 9, so the table needs at least
  // ten entries.
  const u32 d = QJL_RandomLCAlt(1000);
  if (d < 100) return field_phenomena_DUST_ITEMS[QJL_RandomLCAlt(1000) / 100];
  if (d >= 950) return 229;
  return 548 + QJL_RandomLCAlt(1700) / 100;
}

GameEvent *CallGivePhenomenonItem(GSYS *gsys, HeapID heap) {
  return EventScriptCall_Create(gsys, SCRIPT_GIVE_ITEM, nullptr, heap);
}

GameEvent *CreateRandomPhenomenonEvent(void *encountSystem) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys || !WorkOf(sys)) return nullptr;
  EncountState *state = StateOf(sys);
  PhenomenonSpot &s = state->spot;
  if (!Active(s) || !PlayerOnSpot(sys)) return nullptr;
  // One draw decides between item and battle: a shadow gives an item from 200 up, 80 percent, and
  // dust from 400 up, 60 percent. Other kinds leave item at 0 and go on to the battle.
  const u32 d = QJL_RandomLCAlt(1000);
  u32 item = 0;
  if (s.kind == KIND_SHADOW && d >= 200) item = GetRandomWingItemID();
  else if (s.kind == KIND_DUST && d >= 400) item = EffectEncount_GenDustCloudItem();
  if (item) {
    // Kept in the work, where EffectEncount_GetItemId finds it; cancelling the spot below doesn't
    // clear it.
    WorkOf(sys)->item = (u16)item;
    GameEvent *event = CallGivePhenomenonItem(sys->gsys, Field_GetHeapID(sys->field));
    // This zeroes the record s refers to, so its kind can't be read afterwards.
    EncountSystem_CancelPhenomenon(sys);
    return event;
  }
  GameEvent *event = EventWildBattleCall_CreateRandom(sys, ENC_KIND_PHENOMENON);
  if (!event) {
    EncountSystem_CancelPhenomenon(sys);
    return nullptr;
  }
  if (s.kind == KIND_RIPPLE_A || s.kind == KIND_RIPPLE_B) EffectEncount_SetEffectHidden(sys, TRUE);
  // The spot is marked, not cleared: it stays active and blocks new ones until it is cancelled or
  // the next resume drops it.
  s.state |= SPOT_CONSUMED;
  FieldPlayer_SetGridHopLanded(Field_GetPlayer(sys->field), TRUE);
  return event;
}

// ---------------------------------------------------------------- the spot

void EncountSystem_CancelPhenomenon(void *encountSystem) {
  // Works without the field's work too: the effect step is then skipped and the record still
  // cleared.
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return;
  DeleteSpotEffect(WorkOf(sys));
  ClearSpot(StateOf(sys));
}

BOOL EncountSystem_CancelPhenomenonIfActorHit(void *encountSystem) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return FALSE;
  const PhenomenonSpot &s = StateOf(sys)->spot;
  // The player is skipped, so standing on the spot himself doesn't cancel it.
  if (!Active(s) || !IsPositionOccupiedByActorAny(sys, s.gx, s.gy, s.gz, TRUE)) return FALSE;
  EncountSystem_CancelPhenomenon(sys);
  return TRUE;
}

BOOL EncountState_CheckSpecialEncountPos(void *encountSystem, const u16 *gridPos) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return FALSE;
  const PhenomenonSpot &s = StateOf(sys)->spot;
  // Compared as 16-bit unsigned values, so a coordinate of -1 matches 65535.
  return Active(s) && (u16)s.gx == gridPos[0] && (u16)s.gy == gridPos[1] && (u16)s.gz == gridPos[2];
}

void EffectEncount_ConsumeSpot(EncSys *sys) {
  PhenomenonSpot &s = StateOf(sys)->spot;
  if (!Active(s)) return;
  // The record stays active after this, which the pause below needs to reach the effect.
  s.state |= SPOT_CONSUMED;
  EffectEncount_SetEffectPaused(sys, TRUE);
}

void EffectEncount_SetEffectPaused(void *encountSystem, BOOL paused) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys || !WorkOf(sys) || !Active(StateOf(sys)->spot) || !WorkOf(sys)->spotEffect) return;
  EncountTask_SetPaused(WorkOf(sys)->spotEffect, paused);
}

void EffectEncount_SetEffectHidden(EncSys *sys, BOOL hidden) {
  if (!WorkOf(sys) || !Active(StateOf(sys)->spot) || !WorkOf(sys)->spotEffect) return;
  EncountTask_SetDrawHidden(WorkOf(sys)->spotEffect, hidden);
}

BOOL EffectEncount_GetSpotDistance(void *record, u32 *distance) {
  auto *sys = (EncSys *)record;
  *distance = 0;
  if (!sys) return FALSE;
  const PhenomenonSpot &s = StateOf(sys)->spot;
  if (!Active(s)) return FALSE;
  FldActor *a = PlayerActor(sys);
  // The distance is the larger of the two axes, so 3 across and 5 down gives 5; height is ignored.
  // Zero is also stored when there is no spot, so the result has to be checked.
  const s32 dx = std::abs(GetGPosX(a) - s.gx), dz = std::abs(GetGPosZ(a) - s.gz);
  *distance = (u32)std::max(dx, dz);
  return TRUE;
}

u32 EffectEncount_GetItemId(EncSys *sys) { return WorkOf(sys) ? WorkOf(sys)->item : 0; }

BOOL IsPositionOccupiedByActorAny(EncSys *sys, s32 x, s32 y, s32 z, BOOL skipPlayer) {
  FldActSys *actors = Field_GetActorSystem(sys->field);
  FldActor *player = PlayerActor(sys), *a = nullptr;
  u32 index = 0;
  while (NextActor(actors, &a, &index)) {
    if (skipPlayer && a == player) continue;
    // MV_NO_OCCUPANCY lets an actor be passed over, unless MV_OCCUPIES is set as well.
    if (CheckActorMovementFlag(a, MV_NO_OCCUPANCY) && !CheckActorMovementFlag(a, MV_OCCUPIES)) continue;
    const s32 ax = a->currentGrid[0], ay = a->currentGrid[1], az = a->currentGrid[2];
    // A size of zero counts as one tile.
    const s32 w = a->collisionWidth ? a->collisionWidth : 1, d = a->collisionHeight ? a->collisionHeight : 1;
    // The footprint grows towards higher x and lower z: an actor at x 10, z 20, two wide and three
    // deep, covers x 10 to 11 and z 18 to 20.
    if (ay == y && x >= ax && x < ax + w && z <= az && z > az - d) return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
