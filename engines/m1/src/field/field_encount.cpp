// Whether a wild battle starts: the zone's table, the steps since the last
// battle, the type the tile under the player asks for and its rate, and the
// battle set-ups of the random, static and fishing encounters.
#include "m1/field_encount.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/pilot.h"
#include "base/machine_mem.h"
#include "os/os_tick.h"
#include "fx/fx.h"

#include "m1/day_care.h"
#include "m1/edition.h"
#include "m1/event_data.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/main.h"
#include "m1/map_tile.h"
#include "m1/pass_power.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/trainer_data.h"
#include "m1/vsk.h"
#include "m1/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA char field_encount_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_encount_sFileName", field_encount_sFileName, "u8")

namespace {

enum : u32 {
  // The member number of a zone that has no encounter table.
  ENC_NONE_MEMBER = 0xFFFF,
  RECORD_PHENOMENON_BATTLES = 112,
  BATTLE_HEAP = 4,
  TILE_CLASS_BONUS_A = 8,
  TILE_CLASS_BONUS_B = 9,
  TERRAIN_BONUS = 10,
  FISHING_GROUND = 6,
  NO_PEDESTAL = 17,
  FX_FRACTION_BITS = 12,
};

void PlayerGrid(FieldPlayer *player, s32 *x, s32 *y, s32 *z) {
  FldAct_GetGPos(FieldPlayer_GetActor(player), x, y, z);
}

u32 TileUnderPlayer(Field *field) {
  FldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
  return GetTileTypeAtPos(Field_GetG3DMapper(field), GetMModelWPosPtr(actor));
}

// The state belongs to the game data, so the step count outlasts the field's encounter system.
EncountState *StateOf(EncSys *sys) { return (EncountState *)GameData_GetEncountState(sys->gameData); }

// EncData_Load sets the bit after a full read, so a cleared table counts as having no encounters.
BOOL Loaded(const EncountTable *table) { return table && (table->setting & ENC_LOADED); }

BOOL IsDoubleTile(u32 tileClass) { return tileClass == 6 || tileClass == 7 || tileClass == 9 || tileClass == 34; }

u32 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }

}  // namespace

// ---------------------------------------------------------------- the state

void *EncountState_Create(HeapID heap) {
  // Cleared: a new state has no steps and the cell 0, 0, 0 as the place of the last battle.
  return QJL_HeapAllocate(heap, sizeof(EncountState), TRUE, field_encount_sFileName, __LINE__);
}

void EncountState_Free(void *state) {
  if (state) QJL_HeapFree(state);
}

// Counts steps since the last battle. Nothing is counted until the player leaves the cell of that
// battle; from then on each call adds one without looking at the position, so it should be called
// once a step.
void EncSys_UpdateEncountRate(EncountState *state, FieldPlayer *player) {
  if (!state->moved) {
    s32 x, y, z;
    PlayerGrid(player, &x, &y, &z);
    // The position was stored in 16 bits, so it is cut the same way before comparing; a negative
    // coordinate would otherwise never match.
    if ((u16)x == state->gx && (u16)y == state->gy && (u16)z == state->gz) return;
    state->moved = 1;
    state->steps++;
    return;
  }
  // Stops at ENC_STEPS_MAX, so a long walk can't wrap the counter back to the low values that hold
  // encounters off.
  if (state->steps < ENC_STEPS_MAX) state->steps++;
}

// Marks the player's cell as the place of a battle and starts the count again. Until the player
// leaves it, steps stays 0 and EncSys_CheckRNGEncounter answers FALSE.
void EncountState_UpdateTerrain(EncountState *state, FieldPlayer *player) {
  s32 x, y, z;
  PlayerGrid(player, &x, &y, &z);
  state->gx = (u16)x;
  state->gy = (u16)y;
  state->gz = (u16)z;
  state->moved = 0;
  state->steps = 0;
}

u32 EncountState_GetEncountRateStepCounter(const EncountState *state) { return state->steps; }

// ---------------------------------------------------------------- the system

EncSys *EncSys_Create(Field *field) {
  // Owns itself and the effect state. The field, the game data and the table are borrowed and must
  // outlive it.
  auto *sys = (EncSys *)QJL_HeapAllocate(Field_GetHeapID(field), sizeof(EncSys), TRUE, field_encount_sFileName,
                                         __LINE__);
  sys->field = field;
  sys->gsys = Field_GetGameSystem(field);
  sys->gameData = GSYS_GetGameData(sys->gsys);
  // Points at the table inside the event data, so a table loaded there later is seen without a new
  // system.
  sys->table = (EncountTable *)GetEncountData(GameData_GetEventData(sys->gameData));
  sys->effect = EffectEncountState_Create(Field_GetHeapID(field));
  // Comes last because it is given the system and may rely on the pointers set above.
  PrepareFieldEncountSystem(sys, sys->effect);
  return sys;
}

void EncSys_Free(EncSys *sys) {
  if (!sys) return;
  // The effect side is closed while its state still exists, then the state is freed.
  EffectEncount_Exit(sys, sys->effect);
  EffectEncountState_Free(sys->effect);
  QJL_HeapFree(sys);
}

// A missing member, or one that holds neither one record nor one a season,
// leaves the table clear: no encounters in the zone.
BOOL EncData_Load(void *out, QJL_ArcTool *archive, u32 zone, u32 season) {
  std::memset(out, 0, ENC_TABLE_SIZE);
  const u32 member = GetZoneEncID(zone);
  if (member == ENC_NONE_MEMBER || !archive || member >= QJL_ArcToolGetDataMax(archive)) return FALSE;
  const u32 length = QJL_ArcToolGetDataLength(archive, member);
  u32 at;
  // The length alone tells the two layouts apart: one record serves the whole year, otherwise the
  // season picks its own, so season 1 starts one table size into the member.
  if (length == ENC_TABLE_SIZE) at = 0;
  else if (length == ENC_TABLE_SIZE * ENC_TABLE_SEASONS) at = (season % ENC_TABLE_SEASONS) * ENC_TABLE_SIZE;
  else return FALSE;
  QJL_ArcToolReadRange(archive, member, at, ENC_TABLE_SIZE, out);
  ((EncountTable *)out)->setting |= ENC_LOADED;
  return TRUE;
}

// ---------------------------------------------------------------- the type and the rate

u32 FieldEncount_DecideTypeByTerrain(EncSys *sys, u32 kind, s32 *bonus) {
  *bonus = 0;
  const u32 attr = TileUnderPlayer(sys->field);
  if (!MapTile_IsValid(attr)) return ENC_TYPE_NONE;
  const u16 flags = GetTileFlags(attr), tileClass = GetTileClass(attr);
  // A phenomenon needs a valid tile but not the encounter flag. The other kinds get no type
  // without the flag.
  if (kind != ENC_KIND_PHENOMENON && !(flags & TILE_FLAG_ENCOUNTER)) return ENC_TYPE_NONE;
  if (tileClass == TILE_CLASS_BONUS_A || tileClass == TILE_CLASS_BONUS_B) *bonus = TERRAIN_BONUS;
  // Water is tested before the land cases, so a double class on a water tile still gives surfing.
  if (flags & TILE_FLAG_WATER) return kind == ENC_KIND_PHENOMENON ? ENC_TYPE_SURF_PHENOMENON : ENC_TYPE_SURF;
  if (kind == ENC_KIND_PHENOMENON) return ENC_TYPE_LAND_PHENOMENON;
  return IsDoubleTile(tileClass) ? ENC_TYPE_LAND_DOUBLE : ENC_TYPE_LAND;
}

// A rate of 0 means the zone has no such encounters, and the bonus can't create them: 0 stays 0,
// while 15 with a bonus of 10 gives 25. A sum below zero is held at 0 because the result is
// unsigned.
u32 EncSys_GetEncountRateConfig(EncSys *sys, u32 type, s32 bonus) {
  if (type >= ENC_TYPES || !sys->table) return 0;
  const u32 rate = sys->table->rates[type];
  if (!rate) return 0;
  const s32 sum = (s32)rate + bonus;
  return sum < 0 ? 0 : (u32)sum;
}

// Despite its name this draws a number from 0 to 99: the largest draw divided by 656 is 99. The
// last value covers a shorter range than the others, so it comes up a little less often.
u32 EncountState_SyncToPlayer(void) { return QJL_RandomLC(65535) / 656; }

// The first step after a battle only starts another on the lowest draws.
BOOL EncSys_CheckRNGEncounter(EncSys *, EncountState *state, u32 rate) {
  if (rate > 100) rate = 100;
  // The player still stands on the cell of the last battle.
  if (state->steps == 0) return FALSE;
  if (state->steps == 1) rate = 1;
  // The comparison includes the rate itself: a rate of 1 passes on 0 and 1, about two draws in a
  // hundred, and a rate of 99 or 100 passes on each draw.
  return EncountState_SyncToPlayer() <= rate;
}

// ---------------------------------------------------------------- the field's environment

u32 ConvFieldWeatherToBtl(Field *field) {
  // Several field weathers share one battle weather: 2, 6 and 7 give 2, for example. A weather
  // that is not listed gives 0.
  switch (GetNowWeather(GSYS_GetGameData(Field_GetGameSystem(field)))) {
    case 2: case 6: case 7: return 2;
    case 4: case 5: return 3;
    case 3: case 12: return 4;
    default: return 0;
  }
}

// Describes the place of the battle from the zone and the tile the player stands on. Trainer and
// fishing battles then put their own ground over the one found here.
void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field) {
  const u32 zone = PlayerZone(gd);
  out->background = GetZoneBattleBGID(zone);
  out->ground = GetTileEncountType(GetTileClass(TileUnderPlayer(field)));
  out->weather = (u8)ConvFieldWeatherToBtl(field);
  out->season = GameData_GetSeason(gd);
  out->zone = (u16)zone;
  RTC_Time time;
  RTC_GetCachedTime(&time);
  out->hour = (u8)time.hour;
  out->minute = (u8)time.minute;
}

// ---------------------------------------------------------------- the set-ups

void FieldEncount_SetupRoaming(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, const WildVskParam *wild) {
  // Despite its name this builds the ordinary wild battle. wild must hold two filled records when
  // the double flag is set, as the flag alone decides how many are read.
  VoskParty *party = VoskParty_Create(heap);
  auto *record = (PartyVsk *)QJL_HeapAllocate(heap, VoskParty_GetVskRawSize(), TRUE, field_encount_sFileName, __LINE__);
  const u32 count = (m->flags & ENC_MGR_DOUBLE) ? 2 : 1;
  // One record is filled again for each creature and freed at the end, which relies on the party
  // keeping its own copy.
  for (u32 i = 0; i < count; i++) {
    FieldEncount_CreateWildVsk(record, m, &wild[i]);
    VoskParty_AddVsk(party, record);
  }
  BtlFieldStatus status;
  SaveBtlFieldStatus(&status, sys->gameData, sys->field);
  BtlSetup_SetWildNormal(setup, sys->gameData, party, &status, (m->flags & ENC_MGR_DOUBLE) ? 1 : 0, heap);
  // Follows the type, not the double flag: a double that was cut down to one creature on such
  // ground still gets this flag.
  if (m->type == ENC_TYPE_LAND_DOUBLE) BtlSetup_SetFlag(setup, ENC_SETUP_DOUBLE_LAND);
  QJL_HeapFree(record);
  QJL_HeapFree(party);
}

// The battle against a roaming creature. It always holds one, whatever the double flag says, and
// is marked so the set-up can be told from an ordinary wild battle.
void FieldEncount_SetupNVosk(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, void *roamer) {
  VoskParty *party = VoskParty_Create(heap);
  auto *record = (PartyVsk *)QJL_HeapAllocate(heap, VoskParty_GetVskRawSize(), TRUE, field_encount_sFileName, __LINE__);
  FieldEncount_GenRoamingVsk(record, m, roamer);
  VoskParty_AddVsk(party, record);
  BtlFieldStatus status;
  SaveBtlFieldStatus(&status, sys->gameData, sys->field);
  BtlSetup_SetWildNormal(setup, sys->gameData, party, &status, 0, heap);
  BtlSetup_SetFlag(setup, ENC_SETUP_ROAMING);
  QJL_HeapFree(record);
  QJL_HeapFree(party);
}

// A trainer class with its own pedestal fights on it; rules past rotation
// leave the set-up as reset.
void BtlSetup_SetTrainerLocal(EncSys *sys, BtlSetup *setup, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                              HeapID heap) {
  BtlSetup_Reset(setup);
  BtlFieldStatus status;
  SaveBtlFieldStatus(&status, sys->gameData, sys->field);
  const u32 pedestal = GetTrainerClassBattlePedestal(TrainerData_GetParam(trainer, 1));
  // The class's own ground replaces the one from the tile. It has to be put in before the set-up
  // is made, because the status is passed on below.
  if (pedestal != NO_PEDESTAL) status.ground = pedestal;
  GameData *gd = sys->gameData;
  switch (rule) {
    case 0:
      // Rule 0 is a single battle, or one player against two trainers when a second is named; 0
      // means no trainer. Rule 1 looks at the partner in the same way.
      if (trainer2) BtlSetup_SetTrainer1v2(setup, gd, &status, trainer, trainer2, heap);
      else BtlSetup_SetTrainer1v1Single(setup, gd, &status, trainer, heap);
      break;
    case 1:
      if (partner) BtlSetup_SetTrainer2v2(setup, gd, &status, partner, trainer, trainer2, heap);
      else BtlSetup_SetTrainer1v1Double(setup, gd, &status, trainer, heap);
      break;
    case 2: BtlSetup_SetTrainer3v3(setup, gd, &status, trainer, heap); break;
    case 3: BtlSetup_SetTrainerRotation(setup, gd, &status, trainer, heap); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the encounters

GameEvent *EventWildBattleCall_CreateRandom_game(EncSys *sys, u32 kind) {
  // These kinds skip the step count and the chance draw, but still need a loaded table and a rate
  // above 0 for the ground.
  const BOOL forced = kind == ENC_KIND_PHENOMENON || kind == ENC_KIND_SWEET_SCENT;
  EncountState *state = StateOf(sys);
  FieldPlayer *player = Field_GetPlayer(sys->field);
  // Counted before the table is tested, so steps through a zone without encounters add up as well.
  if (!forced) EncSys_UpdateEncountRate(state, player);
  if (!Loaded(sys->table)) return nullptr;
  s32 bonus;
  const u32 type = FieldEncount_DecideTypeByTerrain(sys, kind, &bonus);
  const u32 rate = EncSys_GetEncountRateConfig(sys, type, bonus);
  if (type == ENC_TYPE_NONE || rate == 0) return nullptr;
  EncountManager m;
  CreateEncountManager(&m, sys->gameData, type, kind, GetNowWeather(sys->gameData));
  if (!forced && !EncSys_CheckRNGEncounter(sys, state, FieldEncount_CalcEncountRate(&m, sys->gameData, rate)))
    return nullptr;
  const u32 zone = PlayerZone(sys->gameData);
  void *roamer = nullptr;
  // Phenomenon battles are recorded and never look for a roaming creature; the other kinds ask for
  // one before the table is used.
  if (kind == ENC_KIND_PHENOMENON) RecordAddOne(GameData_GetRecords(sys->gameData), RECORD_PHENOMENON_BATTLES);
  else roamer = FieldEncount_RndCheckRoaming(sys->table, &m, zone);
  BtlSetup *setup;
  if (roamer) {
    setup = BtlSetup_Create(BATTLE_HEAP);
    FieldEncount_SetupNVosk(sys, &m, setup, BATTLE_HEAP, roamer);
  } else {
    WildVskParam wild[2] = {};
    const u32 survived = FieldEncount_GenWilds(sys->table, &m, zone, wild);
    // Returns before a set-up exists, so there is nothing to free, and the step count keeps
    // running.
    if (!survived) return nullptr;
    // A double left with one creature becomes a single battle. Without this the set-up would read
    // an empty second record.
    if ((m.flags & ENC_MGR_DOUBLE) && survived == 1) {
      m.flags &= (u16)~ENC_MGR_DOUBLE;
      m.wildCount = 1;
    }
    setup = BtlSetup_Create(BATTLE_HEAP);
    FieldEncount_SetupRoaming(sys, &m, setup, BATTLE_HEAP, wild);
  }
  // Done once the battle is certain, so a failed try doesn't cost the player's steps.
  EncountState_UpdateTerrain(state, player);
  return EventWildBattleCall_Create(sys->gsys, sys->field, setup, FALSE, kind);
}

// The pilot may switch step and phenomenon encounters off.
GameEvent *EventWildBattleCall_CreateRandom(void *encountSystem, u32 kind) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return nullptr;
  // Stops before the game's own function, so steps are not counted either while this is on. Sweet
  // scent still works.
  if ((kind == ENC_KIND_STEP || kind == ENC_KIND_PHENOMENON) && ::ZuraRizor_NoEncounter(kEditionLabel))
    return nullptr;
  GameEvent *event = EventWildBattleCall_CreateRandom_game(sys, kind);
  if (event) std::fprintf(stderr, "qzport: wild battle (mode %u, V-blank %u)\n", kind, OS_GetVBlankCount());
  return event;
}

// Starts a battle with a given creature, so no table, rate or draw is involved, and the step count
// is neither read nor reset. Where two bits exclude each other the first tested wins: 0x02 over
// 0x10, 0x20 over 0x40 and 0x01 over 0x80. Flags 0x06, for instance, set shiny to 1 and the item
// to 0xFFFF.
GameEvent *EventWildBattleCall_CreateStatic(void *encountSystem, u16 species, u8 level, u32 flags) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return nullptr;
  EncountManager m;
  CreateEncountManager(&m, sys->gameData, ENC_TYPE_NONE, ENC_KIND_STEP, GetNowWeather(sys->gameData));
  WildVskParam wild[2] = {};
  wild[0].species = species;
  wild[0].level = level;
  if (flags & 0x02) wild[0].shiny = 1;
  else if (flags & 0x10) wild[0].shiny = 2;
  if (flags & 0x04) wild[0].item = 0xFFFF;
  if (flags & 0x08) wild[0].hiddenAbility = 1;
  if (flags & 0x20) wild[0].gender = 1;
  else if (flags & 0x40) wild[0].gender = 2;
  BtlSetup *setup = BtlSetup_Create(BATTLE_HEAP);
  FieldEncount_SetupRoaming(sys, &m, setup, BATTLE_HEAP, wild);
  if (flags & 0x01) BtlSetup_SetFlag(setup, ENC_SETUP_STATIC_1);
  else if (flags & 0x80) BtlSetup_SetFlag(setup, ENC_SETUP_STATIC_80);
  if (flags & 0x100) BtlSetup_SetFlag(setup, ENC_SETUP_STATIC_100);
  return EventWildBattleCall_Create(sys->gsys, sys->field, setup, TRUE, ENC_KIND_STEP);
}

// ---------------------------------------------------------------- the forest

// No steps since the battle would make the product negative: that is no
// encounter, not a huge rate.
u32 FieldEncount_CalcForestRate(u32 steps, u32 residents) {
  if (steps <= 1) return 0;
  if (residents > FIELD_TOWN_RESIDENT_SLOTS) residents = FIELD_TOWN_RESIDENT_SLOTS;
  const FX_fx32 root = FX_Sqrt((FX_fx32)(residents << FX_FRACTION_BITS));
  // (steps - 1) * sqrt(residents) * 4 in 20.12 fixed point. Three steps and two residents give 2 *
  // 1.414 * 4 = 11.3, and the shift below cuts that to 11.
  const FX_fx32 value = FX_Mul(FX_Mul((FX_fx32)((steps - 1) << FX_FRACTION_BITS), root), 4 << FX_FRACTION_BITS);
  return (u32)(value >> FX_FRACTION_BITS);
}

// Despite its name this is the forest's chance test. The draw runs from 0 to 99 and must be below
// the value, so 40 passes on 0 to 39 and 0 never passes.
BOOL FieldEncount_SetupNormal(EncountState *state, void *townPopulation) {
  const u32 value = FieldEncount_CalcForestRate(state->steps, FieldTown_GetResidentCount(townPopulation));
  return QJL_RandomLC(100) < PassPower_ApplyEncounter(value);
}

// The column follows the ground: double land 1, water 2, else 0.
BOOL FieldEncount_PickForestResident(const FieldTownEncountBlock *const *residents, u32 type, WildVskParam *out) {
  if (type == ENC_TYPE_NONE) return FALSE;
  const u32 column = type == ENC_TYPE_LAND_DOUBLE ? 1 : type == ENC_TYPE_SURF ? 2 : 0;
  u32 sum = 0;
  for (u32 id = 0; id < FIELD_TOWN_RESIDENT_TYPES; id++)
    if (residents[id]) sum += residents[id]->weight[column];
  // If no resident has weight in the column the sum is 0, the running sum never rises above the
  // draw, and the answer is FALSE.
  const u32 draw = QJL_RandomLC(sum);
  u32 running = 0;
  for (u32 id = 0; id < FIELD_TOWN_RESIDENT_TYPES; id++) {
    if (!residents[id]) continue;
    running += residents[id]->weight[column];
    // With weights 10 and 30, draws 0 to 9 take the first and 10 to 39 the second. Both loops must
    // skip the same empty entries and use the same column, or the shares would shift.
    if (running > draw) {
      *out = {};
      out->species = residents[id]->species[column];
      out->level = residents[id]->level[column];
      return TRUE;
    }
  }
  return FALSE;
}

GameEvent *EventWildBattleCall_CreateForest(void *encountSystem, void *townPopulation) {
  auto *sys = (EncSys *)encountSystem;
  if (!sys) return nullptr;
  EncountState *state = StateOf(sys);
  FieldPlayer *player = Field_GetPlayer(sys->field);
  // Counted before the mode is tested, so steps also add up while the second list is in use.
  EncSys_UpdateEncountRate(state, player);
  if (FieldTown_GetMode(townPopulation) == FIELD_TOWN_SECOND_LIST) return nullptr;
  if (!FieldEncount_SetupNormal(state, townPopulation)) return nullptr;
  s32 bonus;
  // The tile is looked at after the chance draw. On ground without encounters the type is none,
  // and the pick below then refuses.
  const u32 type = FieldEncount_DecideTypeByTerrain(sys, ENC_KIND_FOREST, &bonus);
  EncountManager m;
  CreateEncountManager(&m, sys->gameData, type, ENC_KIND_FOREST, GetNowWeather(sys->gameData));
  // Indexed by resident type, with null where the town has none; the pick relies on those nulls.
  const FieldTownEncountBlock *residents[FIELD_TOWN_RESIDENT_TYPES] = {};
  for (u32 id = 0; id < FIELD_TOWN_RESIDENT_TYPES; id++)
    if (const void *resident = FieldTown_GetResidentAt(townPopulation, id))
      residents[id] = FieldTown_GetResidentEncountBlock(resident);
  WildVskParam wild[2] = {};
  if (!FieldEncount_PickForestResident(residents, type, wild)) return nullptr;
  // One resident gives one creature: a double on double ground would make
  // its second from an empty record.
  m.flags &= (u16)~ENC_MGR_DOUBLE;
  m.wildCount = 1;
  BtlSetup *setup = BtlSetup_Create(BATTLE_HEAP);
  FieldEncount_SetupRoaming(sys, &m, setup, BATTLE_HEAP, wild);
  EncountState_UpdateTerrain(state, player);
  return EventWildBattleCall_Create(sys->gsys, sys->field, setup, FALSE, ENC_KIND_FOREST);
}

// Makes the set-up and leaves starting the event to the caller. It returns null when nothing
// bites, and the step count plays no part in it.
BtlSetup *BtlSetup_CreateFishing(EncSys *sys, BOOL onSpot) {
  const u32 type = onSpot ? ENC_TYPE_FISH_PHENOMENON : ENC_TYPE_FISH;
  if (!Loaded(sys->table)) return nullptr;
  const u32 rate = EncSys_GetEncountRateConfig(sys, type, 0);
  if (!rate) return nullptr;
  EncountManager m;
  CreateEncountManager(&m, sys->gameData, type, onSpot ? ENC_KIND_PHENOMENON : ENC_KIND_STEP,
                       GetNowWeather(sys->gameData));
  // A fishing spot always bites once the zone has a rate. Elsewhere the draw may equal the rate,
  // as in the step check.
  if (!onSpot && EncountState_SyncToPlayer() > FieldEncount_CalcEncountRate(&m, sys->gameData, rate)) return nullptr;
  WildVskParam wild[2] = {};
  // Fewer creatures than the manager asks for means no battle; a double is not cut down to one
  // here as it is for random encounters.
  if (FieldEncount_GenWilds(sys->table, &m, PlayerZone(sys->gameData), wild) < m.wildCount) return nullptr;
  BtlSetup *setup = BtlSetup_Create(BATTLE_HEAP);
  FieldEncount_SetupRoaming(sys, &m, setup, BATTLE_HEAP, wild);
  BtlSetup_SetFlag(setup, ENC_SETUP_FISHING);
  // Set after the set-up is filled, because the status in it was taken from the tile the player
  // stands on.
  setup->field.ground = FISHING_GROUND;
  return setup;
}

}  // namespace QZ_NS
