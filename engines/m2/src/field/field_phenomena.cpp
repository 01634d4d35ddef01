// Map phenomena: after enough steps a tile near the player starts to shake,
// ripple or throw dust, and stepping onto it gives a wild battle or an item.
// The spot lives in the encounter state, so it outlives the map; its marker
// is an effect object of the map's field effects.
#include "m2/field_phenomena.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/encount.h"
#include "m2/encount_effect.h"
#include "m2/field_actor.h"
#include "m2/field_battle_setup.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_effects.h"
#include "m2/field_encount.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/map_matrix.h"
#include "m2/map_tile.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/field_action.h"

namespace QZ_NS {

// Runs one phenomenon spot at a time. Each step counts up until a threshold and a chance roll
// allow a search, which lists matching tiles around the player, picks one, stores it in the
// encounter state and starts its marker. Stepping onto the spot turns it into an item script or a
// wild battle. Closing the map suspends the spot and deletes the marker; preparing the next map
// either restores both or drops the spot. The stored spot is the authority, and the marker pointer
// is valid only for the current map.
QZ_MACHDATA PhenomenonStepChance sPhenomenonStepChances[PHENOMENON_SETTINGS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_sPhenomenonStepChances", sPhenomenonStepChances, "u8*2")
QZ_MACHDATA u8 sPhenomenonKindMasks[PHENOMENON_KIND_NONE + 1];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_sPhenomenonKindMasks", sPhenomenonKindMasks, "u8")
QZ_MACHDATA PhenomenonSearchOffset sPhenomenonSearchOffsets[PHENOMENON_SEARCH_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_sPhenomenonSearchOffsets", sPhenomenonSearchOffsets, "s8*4")
QZ_MACHDATA u16 DUST_CLOUD_SHARD_ZONES[PHENOMENON_SHARD_ZONES];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_DUST_CLOUD_SHARD_ZONES", DUST_CLOUD_SHARD_ZONES, "u16")
QZ_MACHDATA u16 DUST_CLOUD_ITEMS_SHARDS[PHENOMENON_SHARD_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_DUST_CLOUD_ITEMS_SHARDS", DUST_CLOUD_ITEMS_SHARDS, "u16")
QZ_MACHDATA u16 DUST_CLOUD_ITEMS_NORMAL[PHENOMENON_NORMAL_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "field_phenomena_DUST_CLOUD_ITEMS_NORMAL", DUST_CLOUD_ITEMS_NORMAL, "u16")

namespace {

enum : u32 {
  // The groups are bits, so a table can allow both at once and one mask test can check a tile
  // kind.
  GROUP_GRASS = 1,
  GROUP_WATER = 2,
  BLOCK_TILES = 32,
  ZONE_NONE = 0xFFFF,
  MISSION_WING = 25,
  MISSION_DUST = 26,
  ITEM_WING_RARE = 571,
  ITEM_WING_FIRST = 565,
  ITEM_DUST_FIRST = 548,
  ITEM_DUST_RARE = 229,
  STEPS_READ_MAX = 40960,
};

// Fixed point with 12 fraction bits: a tile is 16.0 units wide, which is 0x10000.
enum : FX_fx32 { ONE = 0x1000, TILE = 16 * ONE };

// The spot's 16 bytes: zone, grid x, y, z, height, tile kind, state.
struct Spot {
  u16 zone, x, y, z;
  FX_fx32 height;
  u8 kind;
  // The low four bits are nonzero while a spot exists, the 0x30 bits hold the suspended mark, and
  // the used mark lies above them.
  u8 state;
  u8 pad[2];
};
// The copies below move a whole Spot in and out, so a size mismatch would overrun or cut off the
// saved bytes.
static_assert(sizeof(Spot) == sizeof(EncountState::spot), "the phenomenon's spot");

EncountState *StateOf(EncSys *sys) { return sys && sys->gameData ? GameData_GetEncountState(sys->gameData) : nullptr; }

// Gives a copy; changes reach the saved state only through WriteSpot.
Spot ReadSpot(const EncountState *state) {
  Spot s;
  std::memcpy(&s, state->spot, sizeof s);
  return s;
}

void WriteSpot(EncountState *state, const Spot &s) { std::memcpy(state->spot, &s, sizeof s); }

void ClearSpot(EncountState *state) { std::memset(state->spot, 0, sizeof state->spot); }

BOOL SpotExists(const Spot &s) { return (s.state & 0x0F) ? TRUE : FALSE; }

u32 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }

// The saved count is outside input: past the counter's own limit it reads
// as the limit.
u32 ReadSteps(const EncountState *state) {
  // A saved count of 50000 reads as 40960. The stored value itself is not altered.
  return state->phenomenonSteps > STEPS_READ_MAX ? (u32)STEPS_READ_MAX : state->phenomenonSteps;
}

void DeleteEffect(EffectEncount *p) {
  if (p && p->effect) FieldEffects_DeleteObject(p->effect);
  // Clearing the pointer makes a second call harmless.
  if (p) p->effect = nullptr;
}

// Starts the marker of the spot; none when its kind is not loaded.
FldEffTask *StartEffect(EncSys *sys, const Spot &s) {
  return EncountTask_Start(sys, sys->phenomena->fieldEffects, s.x, s.z, s.height, s.kind);
}

// Actors whose commands are done and whose model covers the tile: x in
// [actor x, actor x + width), z in (actor z - depth, actor z].
BOOL IsPositionOccupiedByActorAny(EncSys *sys, s32 x, s32 y, s32 z, BOOL skipPlayer) {
  FldActSys *actors = sys->field ? Field_GetActorSystem(sys->field) : nullptr;
  if (!actors) return FALSE;
  FieldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(actors, &a, &i)) {
    if (!FldAct_CheckAcmdEnd(a)) continue;
    if (skipPlayer && a->id == FLDACT_PLAYER_ID) continue;
    if (FldAct_GetGPosY(a) != y) continue;
    const s32 ax = GetGPosX(a), az = GetGPosZ(a);
    // A size of 0 counts as one tile.
    const s32 w = a->collWidth ? a->collWidth : 1, d = a->collHeight ? a->collHeight : 1;
    // An actor at x 10, z 20 with width 2 and depth 3 covers x 10 to 11 and z 18 to 20.
    if (x >= ax && x < ax + w && z > az - d && z <= az) return TRUE;
  }
  return FALSE;
}

u32 AllowedGroups(const EncountTable *table) {
  u32 groups = 0;
  if (table->kinds[ENC_TYPE_SHAKING_GRASS]) groups |= GROUP_GRASS;
  // Either of the two water encounter kinds is enough to allow the water group.
  if (table->kinds[ENC_TYPE_RIPPLING_WATER] || table->kinds[ENC_TYPE_FISHING_SPECIAL]) groups |= GROUP_WATER;
  return groups;
}

// The rectangle around the player's tile, inside the player's 32 x 32 block.
void EffectEncount_GetSearchArea(EncSys *sys, s32 *x0, s32 *x1, s32 *z0, s32 *z1) {
  s32 px = 0, py = 0, pz = 0;
  FieldPlayer_GetGPos(Field_GetPlayer(sys->field), &px, &py, &pz);
  // Splits the position into a tile within the block and the block's origin: x = 70 gives lx = 6
  // and ox = 64.
  const s32 lx = px % BLOCK_TILES, lz = pz % BLOCK_TILES;
  const s32 ox = px - lx, oz = pz - lz;
  const u32 setting = sys->table->setting & 0x7F;
  // Setting 2 uses row 0 every time; other settings draw one of rows 1 to 4, so the rectangle's
  // place around the player varies between searches.
  const u32 row = setting == 2 ? 0 : 1 + QJL_RandomLCAlt(4);
  const PhenomenonSearchOffset &o = sPhenomenonSearchOffsets[row];
  // Holds the rectangle to tiles 0 to 31 of the block. With lx = 6 and an offset of -10 the low
  // edge becomes 0, not a tile of the neighbouring block.
  auto clamp = [](s32 v) { return v < 0 ? 0 : v > (s32)BLOCK_TILES - 1 ? (s32)BLOCK_TILES - 1 : v; };
  *x0 = clamp(lx + o.xLow) + ox;
  *x1 = clamp(lx + o.xHigh) + ox;
  *z0 = clamp(lz + o.zLow) + oz;
  *z1 = clamp(lz + o.zHigh) + oz;
}

// Every tile of the area whose kind belongs to an allowed group; the list
// never passes its 121 records, whatever the ROM's offsets span.
void positionShakingSpot(EncSys *sys, u32 groups) {
  EffectEncount *p = sys->phenomena;
  // Reset before the early returns, so a missing mapper or unloaded terrain leaves an empty list
  // and no stale tiles from an earlier search.
  p->candidateCount = 0;
  FieldG3DMapper *mapper = Field_GetG3DMapper(sys->field);
  if (!mapper) return;
  const u32 slot = FieldG3DMapper_GetBasePosChunkHandleIdx(mapper);
  if (!FieldG3DMapper_CheckChunkHandleTerrainReady(mapper, slot)) return;
  s32 x0, x1, z0, z1;
  EffectEncount_GetSearchArea(sys, &x0, &x1, &z0, &z1);
  VEC_Vec player;
  FieldPlayer_GetWPos(Field_GetPlayer(sys->field), &player);
  for (s32 z = z0; z <= z1; z++) {
    for (s32 x = x0; x <= x1; x++) {
      // Samples the middle of the tile: tile 3 gives 3 * 16 + 8 = 56.0. The player's height is
      // passed for tiles of the area, as their own height is not known yet.
      const VEC_Vec at = {x * TILE + TILE / 2, player.y, z * TILE + TILE / 2};
      MapTerrainBuf t;
      FieldG3DMapper_GetChunkHandleTerrain(mapper, slot, &at, &t);
      const u32 kind = EffectEncount_GetTileKind(t.attr);
      // The mask table has an entry for PHENOMENON_KIND_NONE as well, so each result of
      // EffectEncount_GetTileKind is a valid index.
      if (!(sPhenomenonKindMasks[kind] & groups)) continue;
      if (p->candidateCount >= PHENOMENON_CANDIDATES) return;
      PhenomenonCandidate &c = p->candidates[p->candidateCount++];
      c = {};
      c.kind = (u8)kind;
      c.x = (u16)x;
      c.z = (u16)z;
      c.height = t.height;
    }
  }
}

void EffectEncount_PlaceRandomCandidate(EncSys *sys, EncountState *state) {
  EffectEncount *p = sys->phenomena;
  // The caller must make sure the list is not empty, since the count is the range of the draw.
  PhenomenonCandidate &c = p->candidates[QJL_RandomLCAlt(p->candidateCount)];
  // Turns the terrain height into a grid level: 0x28000 / 0x10000 gives 2.
  c.y = (u16)(c.height / TILE);
  if (FesGimmick_IsSparkleOnTile(Field_GetFesGimmick(sys->field), c.x, c.y, c.z)) return;
  // The player counts as an actor here, so his own tile is refused. Both refusals leave the step
  // count alone, and the next step can roll and search again.
  if (IsPositionOccupiedByActorAny(sys, c.x, c.y, c.z, FALSE)) return;
  Spot s = {};
  s.zone = (u16)PlayerZone(sys->gameData);
  s.x = c.x;
  s.y = c.y;
  s.z = c.z;
  s.height = c.height;
  s.kind = c.kind;
  s.state = 1;
  WriteSpot(state, s);
  state->phenomenonSteps = 0;
  p->effect = StartEffect(sys, s);
  // A spot without a marker would be invisible and would still block new ones, so it is taken
  // back. The step count has already been reset, so the wait starts over.
  if (!p->effect) ClearSpot(state);
}

// Whether the player may meet a phenomenon here: a grid map whose matrix
// names the player's zone where he stands, and the first badge.
BOOL CanSpawnHere(EncSys *sys) {
  if (!sys->field || !EncSys_IsActive(sys, 0)) return FALSE;
  FieldPlayer *player = Field_GetPlayer(sys->field);
  MapMatrix *matrix = GameData_GetMMSys(sys->gameData);
  if (!player || !matrix) return FALSE;
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // Positions outside the matrix are turned away before the zone lookup uses them.
  if (!RangeCheckChunkCoordinateWorld(matrix, pos.x, pos.z)) return FALSE;
  const u32 here = GetZoneIDAtMatrixXZWorld(matrix, pos.x, pos.z), zone = PlayerZone(sys->gameData);
  if (here == ZONE_NONE || zone == ZONE_NONE || here != zone) return FALSE;
  if (!isBadgeObtained(getTrainerCardData_wrapper(GameData_GetSaveControl(sys->gameData)), 0)) return FALSE;
  return !PlayerState_IsRail(GameData_GetPlayerState(sys->gameData));
}

// The spot was suspended when its map closed: back in its own zone, and not
// used by a battle, its marker shows again; otherwise it is dropped. A kind
// past the table is dropped too (the state is outside input).
void EffectEncount_ResumeSpot(EncSys *sys, EncountState *state) {
  Spot s = ReadSpot(state);
  if (!SpotExists(s) || (s.state & 0x30) != PHENOMENON_SPOT_SUSPENDED) return;
  // Removes the suspended mark first, so the comparison with PHENOMENON_SPOT_USED below sees only
  // the existence and used bits.
  s.state &= (u8)~0x30;
  if (s.kind > PHENOMENON_KIND_NONE || s.zone != PlayerZone(sys->gameData) || s.state >= PHENOMENON_SPOT_USED) {
    ClearSpot(state);
    return;
  }
  WriteSpot(state, s);
  sys->phenomena->effect = StartEffect(sys, s);
}

} // namespace

u32 EffectEncount_GetTileKind(u32 attribute) {
  if (!MapTile_IsValid(attribute)) return PHENOMENON_KIND_NONE;
  const u32 c = GetTileClass(attribute);
  // Tested ahead of the encounter flag, so this class counts even on tiles that do not carry it.
  if (c == 32) return PHENOMENON_KIND_SHADOW;
  if (!(GetTileFlags(attribute) & TILE_FLAG_ENCOUNTER)) return PHENOMENON_KIND_NONE;
  switch (c) {
  case 4: return 0;
  case 5: return 1;
  case 33: return 2;
  case 8: return 3;
  case 10: return PHENOMENON_KIND_DUST;
  case 61: return PHENOMENON_KIND_WATER_A;
  case 63: case 67: return PHENOMENON_KIND_WATER_B;
  default: return PHENOMENON_KIND_NONE;
  }
}

// ---------------------------------------------------------------- the map's life

void PrepareFieldEncountSystem(EncSys *sys, EncountState *state) {
  if (!sys || !sys->phenomena || !state) return;
  // Must be set before the resume below, because restarting the marker uses these field effects.
  sys->phenomena->fieldEffects = sys->field ? Field_GetFieldEffects(sys->field) : nullptr;
  EffectEncount_LoadSetting(sys, state);
  EffectEncount_ResumeSpot(sys, state);
}

void EffectEncount_LoadSetting(EncSys *sys, EncountState *) {
  if (!sys || !sys->phenomena || !sys->table) return;
  // Only the low seven bits select a row; the top bit is ignored.
  const u32 setting = sys->table->setting & 0x7F;
  // A setting past the table falls back to row 0.
  const PhenomenonStepChance &row = sPhenomenonStepChances[setting < PHENOMENON_SETTINGS ? setting : 0];
  sys->phenomena->stepThreshold = row.steps;
  sys->phenomena->chance = row.chance;
}

void EffectEncount_Exit(EncSys *sys, EncountState *state) {
  if (!sys || !state) return;
  Spot s = ReadSpot(state);
  if (SpotExists(s)) {
    // The old suspended bits are cleared before the addition, so a repeated exit cannot carry into
    // the used bits. A used mark is kept, and EffectEncount_ResumeSpot drops such a spot.
    s.state = (u8)((s.state & ~0x30) + PHENOMENON_SPOT_SUSPENDED);
    WriteSpot(state, s);
  }
  // The marker belongs to this map's field effects, so it goes while the saved spot stays.
  DeleteEffect(sys->phenomena);
}

// ---------------------------------------------------------------- each step

void UpdatePhenomenon(EncSys *sys) {
  if (!sys || !sys->phenomena || !sys->table || !CanSpawnHere(sys)) return;
  const u32 groups = AllowedGroups(sys->table);
  if (!groups) return;
  EncountState *state = StateOf(sys);
  // While a spot exists, used or not, steps are not counted.
  if (SpotExists(ReadSpot(state))) return;
  // Stops at the largest value instead of wrapping to 0, which would start the wait again.
  if (state->phenomenonSteps != 0xFFFFFFFF) state->phenomenonSteps++;
  EffectEncount *p = sys->phenomena;
  // Pass powers adjust the threshold and the chance when they are read, so a change in them takes
  // effect on the next step.
  if (ReadSteps(state) < PassPower_ApplyExploring(p->stepThreshold)) return;
  const u32 chance = PassPower_ApplyExploringChance(p->chance);
  // The chance is in percent: 10 lets 100 of 1000 rolls through. A failed roll costs the whole
  // count, and the threshold has to be walked again.
  if (QJL_RandomLCAlt(1000) >= chance * 10) {
    state->phenomenonSteps = 0;
    return;
  }
  positionShakingSpot(sys, groups);
  // With no matching tile nearby the count is kept, so the search can be tried again on the next
  // step.
  if (p->candidateCount) EffectEncount_PlaceRandomCandidate(sys, state);
}

u16 GetRandomWingItemID(void) {
  // Rolls 900 to 999, one in ten, give the rare item.
  if (QJL_RandomLCAlt(1000) >= 900) return ITEM_WING_RARE;
  // A draw of 0 to 599 divided by 100 picks one of six items, 565 to 570, with equal odds.
  return (u16)(ITEM_WING_FIRST + QJL_RandomLCAlt(600) / 100);
}

u16 EffectEncount_GenDustCloudItem(u32 zone) {
  // The same roll serves both paths: in a shard zone a / 250 picks one of four items, elsewhere it
  // selects the item class.
  const u32 a = QJL_RandomLCAlt(1000);
  for (u16 z : DUST_CLOUD_SHARD_ZONES)
    if (z == zone) return DUST_CLOUD_ITEMS_SHARDS[a / 250];
  if (a < 100) return DUST_CLOUD_ITEMS_NORMAL[QJL_RandomLCAlt(1000) / 100];
  // Rolls 100 to 949 land here, 85 percent. The second draw gives 0 to 16, so the items are 548 to
  // 564.
  if (a < 950) return (u16)(ITEM_DUST_FIRST + QJL_RandomLCAlt(1700) / 100);
  // The remaining rolls, 950 to 999, make this a 5 percent result.
  return ITEM_DUST_RARE;
}

GameEvent *CreateRandomPhenomenonEvent(EncSys *sys) {
  EncountState *state = StateOf(sys);
  if (!state || !sys->phenomena || !sys->field) return nullptr;
  Spot s = ReadSpot(state);
  FieldPlayer *player = Field_GetPlayer(sys->field);
  if (!SpotExists(s) || !player) return nullptr;
  if (s.kind > PHENOMENON_KIND_NONE) {
    // A kind past the table cannot be handled, so the spot is dropped before it is used further.
    EncountSystem_CancelPhenomenon(sys);
    return nullptr;
  }
  s32 x, y, z;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  // The grid height has to match too, so passing above or below the spot does not set it off.
  if (x != s.x || y != s.y || z != s.z) return nullptr;
  const u32 r = QJL_RandomLCAlt(1000);
  u16 item = 0;
  u32 mission = 0;
  // Rolls from 200 up give an item, 80 percent; for dust it is 400 and up, 60 percent. Lower
  // rolls, and the other kinds, go on to the battle.
  if (s.kind == PHENOMENON_KIND_SHADOW && r >= 200) {
    item = GetRandomWingItemID();
    mission = MISSION_WING;
  } else if (s.kind == PHENOMENON_KIND_DUST && r >= 400) {
    item = EffectEncount_GenDustCloudItem(PlayerZone(sys->gameData));
    mission = MISSION_DUST;
  }
  if (mission) {
    // Kept outside the spot, so EffectEncount_GetItemId still answers after the spot is cancelled
    // below.
    sys->phenomena->itemId = item;
    GameEvent *event = EventScriptCall_Create(sys->system, PHENOMENON_ITEM_SCRIPT, nullptr);
    GameBeacon_BroadcastMission(mission, item);
    EncountSystem_CancelPhenomenon(sys);
    return event;
  }
  GameEvent *event = EventWildBattleCall_CreateRandom(sys, ENC_KIND_PHENOMENON);
  // With no battle to start, the spot is removed; otherwise it would fire again on the same tile.
  if (!event) {
    EncountSystem_CancelPhenomenon(sys);
    return nullptr;
  }
  if (s.kind == PHENOMENON_KIND_WATER_A || s.kind == PHENOMENON_KIND_WATER_B)
    EncountTask_SetDrawHidden(sys->phenomena->effect, TRUE);
  s = ReadSpot(state);  // the battle call may have marked it already
  // Keeps the low six bits and replaces the top two, so the spot still exists but is marked used.
  // It stays until it is cancelled or dropped on resume.
  s.state = (u8)((s.state & 0x3F) | PHENOMENON_SPOT_USED);
  WriteSpot(state, s);
  if (FieldPlayer_IsGridHopping(player)) FieldPlayer_FinishGridHop(player);
  return event;
}

// ---------------------------------------------------------------- the spot's users

void EncountSystem_CancelPhenomenon(EncSys *sys) {
  EncountState *state = StateOf(sys);
  if (!state) return;
  // Only the marker pointer is cleared, and a null phenomena is accepted; the saved spot is wiped
  // separately.
  DeleteEffect(sys->phenomena);
  ClearSpot(state);
}

void EncountSystem_CancelPhenomenonIfActorHit(EncSys *sys) {
  EncountState *state = StateOf(sys);
  if (!state) return;
  const Spot s = ReadSpot(state);
  // The player is skipped here: standing on the spot is how it is set off and must not cancel it.
  if (SpotExists(s) && IsPositionOccupiedByActorAny(sys, s.x, s.y, s.z, TRUE)) EncountSystem_CancelPhenomenon(sys);
}

BOOL EncountState_CheckSpecialEncountPos(EncountState *state, s32 x, s32 y, s32 z) {
  if (!state) return FALSE;
  const Spot s = ReadSpot(state);
  // Works from the saved state alone, so it needs neither a field nor a marker. Used and suspended
  // spots match as well.
  return SpotExists(s) && s.x == x && s.y == y && s.z == z;
}

BOOL EffectEncount_GetSpotDistance(EncSys *sys, u32 *distance) {
  const EncountState *state = StateOf(sys);
  if (!state || !sys->field) return FALSE;
  const Spot s = ReadSpot(state);
  FieldPlayer *player = Field_GetPlayer(sys->field);
  if (!SpotExists(s) || !player) return FALSE;
  s32 x = 0, y = 0, z = 0;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  const u32 dx = (u32)(x > s.x ? x - s.x : s.x - x);
  const u32 dz = (u32)(z > s.z ? z - s.z : s.z - z);
  // The larger of the two axis distances, with height ignored: player at 10, 5 and spot at 13, 6
  // gives 3. When the function returns FALSE, distance is not written.
  if (distance) *distance = dx > dz ? dx : dz;
  return TRUE;
}

void EffectEncount_ConsumeSpot(EncSys *sys) {
  EncountState *state = StateOf(sys);
  if (!state) return;
  Spot s = ReadSpot(state);
  if (!SpotExists(s)) return;
  // Marks the spot used but leaves it in place, so no new one appears meanwhile. The marker is
  // paused, not deleted.
  s.state |= PHENOMENON_SPOT_USED;
  WriteSpot(state, s);
  if (sys->phenomena) EncountTask_SetPaused(sys->phenomena->effect, TRUE);
}

void EffectEncount_SetEffectHidden(EncSys *sys, u32 hidden) {
  EncountState *state = StateOf(sys);
  // Without an existing spot the call does nothing, so the setting is not remembered for a later
  // marker.
  if (state && sys->phenomena && SpotExists(ReadSpot(state)))
    EncountTask_SetDrawHidden(sys->phenomena->effect, hidden ? TRUE : FALSE);
}

void EffectEncount_SetEffectPaused(EncSys *sys, u32 paused) {
  EncountState *state = StateOf(sys);
  if (state && sys->phenomena && SpotExists(ReadSpot(state)))
    EncountTask_SetPaused(sys->phenomena->effect, paused ? TRUE : FALSE);
}

// Holds the item of the last phenomenon that gave one; a battle does not reset it.
u32 EffectEncount_GetItemId(EncSys *sys) { return sys && sys->phenomena ? sys->phenomena->itemId : 0; }

} // namespace QZ_NS
