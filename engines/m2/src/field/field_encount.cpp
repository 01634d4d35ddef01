// Wild encounters step by step: the terrain kind under the player, the
// step counter and rate kept in the game data, the manager that carries the
// lead creature's, the bag's, the repel's and the weather's modifiers into
// one check, and the battle set-ups of a decided encounter.
#include "m2/field_encount.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_battle_setup.h"
#include "m2/field_follow.h"
#include "m2/field_player.h"
#include "m2/field_wild_encount.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/map_tile.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Rows are chosen by the map's encounter table through RateConfigOf, so several kinds can share
// one row.
QZ_MACHDATA static EncountRateConfig ENCOUNT_RATE_CONFIGS[ENC_RATE_CONFIGS];
QZ_ASSET(QZ_GAME_CODE, "field_encount_ENCOUNT_RATE_CONFIGS", ENCOUNT_RATE_CONFIGS, "u8*4")

namespace {

enum : u32 {
  FLAG_SWARMS = 2400,
  // The tile flags sit in the upper 16 bits of an attribute. This is the encounter flag at its
  // place in the raw attribute, for tests that skip GetTileFlags.
  TILE_FLAG_ENCOUNTER_BIT = TILE_FLAG_ENCOUNTER << 16,
  PARAM_SPECIES = 5,
  PARAM_ITEM = 6,
  PARAM_ABILITY = 10,
  PARAM_EGG = 76,
  ITEM_RATE_TWO_THIRDS_A = 224,
  ITEM_RATE_TWO_THIRDS_B = 320,
  SETUP_FLAG_DARK_GRASS = 32,
  SETUP_FLAG_ROAMING = 8,
  SETUP_FLAG_SPECIAL = 8192,
  // The number of leading bytes of EncountState that EncountState_SyncToPlayer clears. Moving
  // fields across this boundary changes what survives a sync.
  STATE_STEP_BYTES = 20,
};

u32 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }

EncountSave *SaveOf(GameData *gd) { return SaveControl_GetEncountSave(GameData_GetSaveControl(gd)); }

void ResetState(EncountState *state, u32 attribute) { EncountState_SetTerrain(state, attribute); }

// A new attribute under the player changes the terrain when it enters or
// leaves encounter tiles, or moves between encounter tiles of different
// battle terrains; otherwise only the stored attribute follows.
void UpdateTerrain(EncountState *state, u32 attribute) {
  // The XOR leaves the encounter bit set only when exactly one of the two attributes has it, which
  // is the case of entering or leaving encounter tiles.
  if ((attribute ^ state->terrain) & TILE_FLAG_ENCOUNTER_BIT) {
    ResetState(state, attribute);
    return;
  }
  // From here on both attributes have the encounter flag or both lack it, so testing the new one
  // is enough.
  const u32 now = GetTileClass(attribute), was = GetTileClass(state->terrain);
  if (now == was) return;
  if ((GetTileFlags(attribute) & TILE_FLAG_ENCOUNTER) && GetTileEncountType(now) != GetTileEncountType(was))
    ResetState(state, attribute);
  else
    state->terrain = attribute;
}

// The table's row numbers start at 1: a 3 selects row 2. A 0 wraps to the largest u32 and, like a
// number past the end, falls back to row 0. Kinds beyond rippling water have no rate row and give
// null.
const EncountRateConfig *RateConfigOf(const EncountTable *table, u32 kind) {
  if (kind > ENC_TYPE_RIPPLING_WATER) return nullptr;
  const u32 index = (u32)table->kinds[kind] - 1;
  return &ENCOUNT_RATE_CONFIGS[index < ENC_RATE_CONFIGS ? index : 0];
}

// Counts a step and raises the rate in stages. The steps within graceSteps change nothing else;
// after them progress grows, and whenever it reaches stepsPerRise the rate goes up by rise, up to
// maxRate.
void UpdateEncountRate(EncSys *sys, EncountState *state) {
  const u32 kind = FieldEncount_DecideTypeByTerrain(state->terrain, ENC_CALL_STEP);
  const EncountRateConfig *config = RateConfigOf(sys->table, kind);
  // At the step limit both the counter and the rate stand still, since the rise comes after this
  // return.
  if (!config || state->steps >= ENC_STEPS_MAX) return;
  state->steps++;
  // With graceSteps at 3, steps 1 to 3 stop here and step 4 is the first to go on.
  if (state->steps <= config->graceSteps) return;
  // EncSys_Update sets started to 1 only after the first step has been counted, so that step adds
  // 0 here and later ones add 1.
  state->progress = (u8)(state->progress + state->started);
  if (state->progress < config->stepsPerRise) return;
  state->progress = 0;
  // The sum is made in 32 bits and capped before it is stored as 16. A rate of 95 with a rise of
  // 10 and a maximum of 100 becomes 100.
  const u32 rate = (u32)state->rate + config->rise;
  state->rate = (u16)(rate > config->maxRate ? config->maxRate : rate);
}

// The lead's ability sets the flags it stands for; the ones that work half
// of the time draw from the shared generator.
void SetupEncountFlagsByPartyVoskAbil(EncountManager *m, u32 weather) {
  // The abilities of this first switch are settled without a draw. Any other ability goes on to
  // the draws below, even one with no effect, so the lead's ability decides how far the shared
  // generator advances. The fishing flag must already be set when this runs.
  switch (m->leadAbility) {
  case 8:
    if (weather == 3 || weather == 12) m->flags |= ENC_MGR_RATE_HALVED;
    return;
  case 1: case 73: case 95: m->flags |= ENC_MGR_RATE_HALVED; return;
  case 14: m->flags |= ENC_MGR_BETTER_ITEMS; return;
  case 21: case 60:
    if (m->flags & ENC_MGR_FISHING) m->flags |= ENC_MGR_FISH_RATE_DOUBLED;
    return;
  case 35: case 71: case 99: m->flags |= ENC_MGR_RATE_DOUBLED; return;
  case 81:
    if (weather == 1 || weather == 4 || weather == 5) m->flags |= ENC_MGR_RATE_HALVED;
    return;
  default: break;
  }
  // A draw below 67 sets the flag. A failed one goes on to the next draw, which has no case for
  // 56, so it costs a second number and sets nothing.
  if (m->leadAbility == 56 && QJL_RandomLC(100) < 67) {
    m->flags |= ENC_MGR_OPPOSITE_GENDER;
    return;
  }
  if (QJL_RandomLC(100) < 50) return;
  switch (m->leadAbility) {
  case 9: m->flags |= ENC_MGR_PREFER_TYPE_12; break;
  case 22: case 51: m->flags |= ENC_MGR_WEAK_REPELLED; break;
  case 28: m->flags |= ENC_MGR_SYNC_NATURE; break;
  case 42: m->flags |= ENC_MGR_PREFER_TYPE_8; break;
  case 46: case 55: case 72: m->flags |= ENC_MGR_HIGHER_LEVELS; break;
  default: break;
  }
}

// The wild party of one set-up: the records built one after another in
// one temporary record, the environment of the player's tile.
struct WildParty {
  VoskParty *party;
  PartyVsk *record;
  BtlFieldStatus status;
};

// The party and the scratch record come from separate heap ids so that a caller can place the
// short-lived record elsewhere. Pair each call with EndWildParty.
void BeginWildParty(WildParty *w, EncSys *sys, HeapID heap, HeapID recordHeap) {
  w->party = VoskParty_Create(heap);
  w->record = (PartyVsk *)QJL_HeapAlloc(recordHeap, VoskParty_GetVskRawSize(), TRUE);
  SaveBtlFieldStatus(&w->status, sys->gameData, sys->field);
}

void EndWildParty(WildParty *w) {
  // Both blocks go here, so this must come after the BtlSetup call that takes the party.
  QJL_HeapFree(w->record);
  QJL_HeapFree(w->party);
}

} // namespace

// ---------------------------------------------------------------- the system of a map

EncSys *EncSys_Create(Field *field) {
  EncSys *sys = (EncSys *)QJL_HeapAlloc(Field_GetHeapID(field), sizeof(EncSys), TRUE);
  sys->field = field;
  sys->system = Field_GetGameSystem(field);
  sys->gameData = field->gameData;
  // The table belongs to the event data and is only borrowed: EncSys_Free leaves it alone, while
  // EncSys_IsActive may clear it in place.
  sys->table = (EncountTable *)GetEncountData(GameData_GetEventData(sys->gameData));
  sys->phenomena = (EffectEncount *)QJL_HeapAlloc(Field_GetHeapID(field), sizeof(EffectEncount), TRUE);
  // Comes last because it receives sys and should find the table and the phenomena block already
  // in place.
  PrepareFieldEncountSystem(sys, GameData_GetEncountState(sys->gameData));
  return sys;
}

void EncSys_Free(EncSys *sys) {
  if (!sys) return;
  // Runs before the phenomena block is freed, because it is handed the system that still points to
  // it.
  EffectEncount_Exit(sys, GameData_GetEncountState(sys->gameData));
  QJL_HeapFree(sys->phenomena);
  QJL_HeapFree(sys);
}

GameSystem *EncSys_GetGameSystem(EncSys *sys) { return sys ? sys->system : nullptr; }
Field *EncSys_GetField(EncSys *sys) { return sys ? sys->field : nullptr; }
GameData *EncSys_GetGameData(EncSys *sys) { return sys ? sys->gameData : nullptr; }
const u8 *EncSys_GetEncountData(EncSys *sys) { return sys ? (const u8 *)sys->table : nullptr; }

BOOL EncSys_IsActive(EncSys *sys, u32) {
  if (!sys || !sys->table || !(sys->table->setting & ENC_TABLE_VALID)) return FALSE;
  if (GetZoneEncID(PlayerZone(sys->gameData)) != ENC_ID_NONE) return TRUE;
  // The zone has no encounters, so the table is wiped in the event data itself. That clears the
  // valid bit too, and later calls stop at the first test.
  std::memset(sys->table, 0, sizeof(EncountTable));
  return FALSE;
}

// Returns TILE_NONE without a mapper or when no terrain is found at the position.
u32 GetTileTypeAtPos(FieldG3DMapper *mapper, const VEC_Vec *pos) {
  MapTerrainBuf terrain;
  if (!mapper || !FieldG3DMapper_GetTerrain(mapper, pos, &terrain)) return TILE_NONE;
  return terrain.attr;
}

// ---------------------------------------------------------------- steps and rate

u32 FieldEncount_DecideTypeByTerrain(u32 attribute, u32 callKind) {
  // Water is tested before grass, so a tile with the water flag never gives a grass kind. A
  // phenomenon does not need the encounter flag and gives only rippling water or shaking grass; a
  // step on the same tiles gives water, dark grass or grass.
  if (!MapTile_IsValid(attribute)) return ENC_TYPE_NONE;
  const u32 flags = GetTileFlags(attribute);
  const BOOL phenomenon = callKind == ENC_CALL_PHENOMENON;
  if (!phenomenon && !(flags & TILE_FLAG_ENCOUNTER)) return ENC_TYPE_NONE;
  if (flags & TILE_FLAG_WATER) return phenomenon ? ENC_TYPE_RIPPLING_WATER : ENC_TYPE_WATER;
  if (phenomenon) return ENC_TYPE_SHAKING_GRASS;
  return MapTile_IsTallGrassDoubleBtl(GetTileClass(attribute)) ? ENC_TYPE_DARK_GRASS : ENC_TYPE_GRASS;
}

const EncountRateConfig *EncSys_GetEncountRateConfig(EncSys *sys, u32 kind) {
  return sys && sys->table ? RateConfigOf(sys->table, kind) : nullptr;
}

void EncSys_Update(EncSys *sys, BOOL stepped, BOOL heightOnly) {
  if (!sys) return;
  FieldPlayer *player = Field_GetPlayer(sys->field);
  const u32 attribute = player ? FieldPlayer_GetTileTypeUnder(player) : (u32)TILE_NONE;
  if (!EncSys_IsActive(sys, 0)) return;
  EncountState *state = GameData_GetEncountState(sys->gameData);
  // The terrain is brought up to date first, so that the step below is counted against the rate
  // row of the tile now under the player.
  if (stepped || heightOnly) UpdateTerrain(state, attribute);
  // Once started is set, each call on an active system counts, whether or not stepped is true.
  // Before that, only a real step does.
  if (state->started) {
    UpdateEncountRate(sys, state);
  } else if (stepped) {
    // The first step on a terrain counts the step only.
    UpdateEncountRate(sys, state);
    state->started = 1;
  }
}

BOOL EncSys_CheckRNGEncounter(EncSys *sys, EncountState *state, u32 rate, u32 kind) {
  const EncountRateConfig *config = EncSys_GetEncountRateConfig(sys, kind);
  // Uses the same grace limit as UpdateEncountRate: with graceSteps at 3, no encounter can come
  // before the fourth counted step.
  if (!config || state->steps <= config->graceSteps) return FALSE;
  // A draw equal to the rate also passes, so a rate of 10 passes on 0 through 10.
  return (rate < 100 ? rate : 100) >= QJL_RandomLC(100);
}

void EncountState_SyncToPlayer(EncountState *state, FieldPlayer *player) {
  // Clears only the leading part of the state. With no player the position and terrain are not
  // filled in afterwards.
  std::memset(state, 0, STATE_STEP_BYTES);
  if (!player) return;
  s32 x, y, z;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  state->gridX = (u16)x;
  state->gridY = (u16)y;
  state->gridZ = (u16)z;
  ResetState(state, FieldPlayer_GetTileTypeUnder(player));
}

// ---------------------------------------------------------------- the manager

void CreateEncountManager(EncountManager *m, GameData *gd, u32 kind, u32 callKind, u32 weather) {
  // Gathers everything one encounter check needs. The order matters: the fishing flag must precede
  // the ability flags, and the double, ally and repel flags must be final before wildCount and
  // repelLevel are derived from them.
  std::memset(m, 0, sizeof *m);
  m->kind = kind;
  m->callKind = callKind;
  m->gameData = gd;
  EncountSave *save = SaveOf(gd);
  m->encountSave = save;
  if (kind == ENC_TYPE_FISHING || kind == ENC_TYPE_FISHING_SPECIAL) m->flags |= ENC_MGR_FISHING;
  m->playerInfo = GetGameDataPlayerInfo(gd);
  m->trainerId = getIDAsUInt(m->playerInfo);
  VoskParty *party = GameData_GetParty(gd);
  if (VoskParty_GetVskCount(party) > 0) {
    PartyVsk *lead = VoskParty_GetVsk(party, 0);
    m->leadEgg = (u8)VoskParty_GetParam(lead, PARAM_EGG, nullptr);
    // An egg in front leaves species, item, ability, gender and nature at 0, and makes none of the
    // ability draws.
    if (!m->leadEgg) {
      m->leadSpecies = (u16)VoskParty_GetParam(lead, PARAM_SPECIES, nullptr);
      m->leadItem = (u16)VoskParty_GetParam(lead, PARAM_ITEM, nullptr);
      m->leadAbility = (u8)VoskParty_GetParam(lead, PARAM_ABILITY, nullptr);
      m->leadGender = (u8)VoskParty_GetSex(lead);
      m->leadNature = VoskParty_GetNature(lead);
      SetupEncountFlagsByPartyVoskAbil(m, weather);
    }
  }
  if (EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_SWARMS)) m->flags |= ENC_MGR_FLAG_2400;
  if (save && !EncountSave_IsRepelDepleted(save)) m->flags |= ENC_MGR_REPEL;
  // An immediate call is turned into a forced step, so later code sees ENC_CALL_STEP and must look
  // at ENC_MGR_FORCED to tell them apart. A phenomenon is forced too but keeps its call kind.
  if (m->callKind == ENC_CALL_IMMEDIATE) {
    m->flags |= ENC_MGR_FORCED;
    m->callKind = ENC_CALL_STEP;
  } else if (m->callKind == ENC_CALL_PHENOMENON) {
    m->flags |= ENC_MGR_FORCED;
  }
  if (GameData_CheckPairFlag(gd)) m->flags |= ENC_MGR_ALLY;
  m->flags &= (u16)~ENC_MGR_DOUBLE;
  // The draw is the last condition, so the generator advances here only in dark grass with at
  // least two creatures able to fight. A draw below 40 makes the encounter double.
  if (kind == ENC_TYPE_DARK_GRASS && howManyVosksAreAbleToFight(party) >= 2 && QJL_RandomLC(100) < 40)
    m->flags |= ENC_MGR_DOUBLE;
  // With an ally the battle is double on any terrain and without a draw.
  if (m->flags & ENC_MGR_ALLY) m->flags |= ENC_MGR_DOUBLE;
  if (m->flags & (ENC_MGR_WEAK_REPELLED | ENC_MGR_REPEL)) {
    // The level compared is that of the first creature ready for battle, which need not be the
    // lead. If none is ready, repelLevel stays 0 and the repel blocks nothing.
    const u32 first = VoskParty_GetFirstBattleReady(party);
    if (first < VoskParty_GetVskCount(party)) m->repelLevel = (u8)VoskParty_GetLevel(VoskParty_GetVsk(party, first));
  }
  m->wildCount = m->flags & ENC_MGR_DOUBLE ? 2 : 1;
}

u32 FieldEncount_CalcEncountRate(EncountManager *m, GameData *, u32 rate) {
  // Fishing returns before the item and the pass power, so only the ability changes its rate.
  // Elsewhere a base rate of 15 gives 30 when doubled, 7 when halved and 10 with the item.
  if (m->flags & ENC_MGR_FISHING) {
    const u32 r = m->flags & ENC_MGR_FISH_RATE_DOUBLED ? rate * 2 : rate;
    return r < 100 ? r : 100;
  }
  u32 r = rate;
  if (m->flags & ENC_MGR_RATE_DOUBLED) r = rate * 2;
  else if (m->flags & ENC_MGR_RATE_HALVED) r = rate / 2;
  // The item works from the base rate, whatever the ability made of it.
  if (m->leadItem == ITEM_RATE_TWO_THIRDS_A || m->leadItem == ITEM_RATE_TWO_THIRDS_B) r = rate * 2 / 3;
  // The cap is applied before the pass power: 60 doubled is 120 and goes in as 100. What
  // PassPower_ApplyEncounter returns is passed on uncapped.
  return PassPower_ApplyEncounter(r < 100 ? r : 100);
}

BOOL FieldEncount_CheckLevelRepelled(EncountManager *m, u32 level) {
  // Forced encounters ignore both ways of repelling.
  if (m->flags & ENC_MGR_FORCED) return FALSE;
  // The ability needs a lead of five levels: a repelLevel of 20 turns away level 15 but not 16.
  // This also applies to fishing.
  if ((m->flags & ENC_MGR_WEAK_REPELLED) && m->repelLevel >= level + 5) return TRUE;
  // The repel turns away anything strictly lower, so 20 stops level 19 and lets 20 through. It has
  // no effect on fishing.
  return !(m->flags & ENC_MGR_FISHING) && (m->flags & ENC_MGR_REPEL) && level < m->repelLevel;
}

// ---------------------------------------------------------------- battle set-ups

void FieldEncount_SetupNormal(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, WildVoskParam *list) {
  // The list must hold at least wildCount entries, which is two for a double encounter.
  WildParty w;
  BeginWildParty(&w, sys, heap, heap);
  for (u32 i = 0; i < m->wildCount; i++) {
    FieldEncount_CreateWildVsk(w.record, m, &list[i]);
    // The next round builds over the same record, so this relies on the party taking its own copy
    // of the contents.
    VoskParty_AddVsk(w.party, w.record);
  }
  GameData *gd = sys->gameData;
  // Ally encounters always carry the double flag as well, so they arrive here with two wild
  // creatures and use the multi set-up.
  if (m->flags & ENC_MGR_ALLY)
    BtlSetup_SetWildMulti(setup, gd, w.party, GetNowFollowerAllyTrID(gd), &w.status, heap);
  else
    BtlSetup_SetWildNormal(setup, gd, w.party, &w.status, m->flags & ENC_MGR_DOUBLE ? 1 : 0, heap);
  if (m->kind == ENC_TYPE_DARK_GRASS) BtlSetup_SetFlag(setup, SETUP_FLAG_DARK_GRASS);
  EndWildParty(&w);
}

void FieldEncount_SetupRoaming(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, void *roaming) {
  // Always a single creature: the manager's double flag and wildCount are ignored, and 0 is passed
  // for the double argument. Only the temporary record's heap id carries the tail bit.
  WildParty w;
  BeginWildParty(&w, sys, heap, (HeapID)(heap | HEAPID_TAIL));
  FieldEncount_GenRoamingVsk(w.record, m, (RoamingRuv *)roaming);
  VoskParty_AddVsk(w.party, w.record);
  BtlSetup_SetWildNormal(setup, sys->gameData, w.party, &w.status, 0, heap);
  BtlSetup_SetFlag(setup, SETUP_FLAG_ROAMING);
  EndWildParty(&w);
}

void FieldEncount_SetupNVosk(EncSys *sys, EncountManager *, BtlSetup *setup, HeapID heap, u32 index) {
  // The creature comes from the index alone, without the manager, and the battle is always single.
  WildParty w;
  BeginWildParty(&w, sys, heap, (HeapID)(heap | HEAPID_TAIL));
  makeNVoskFromData(w.record, index);
  VoskParty_AddVsk(w.party, w.record);
  BtlSetup_SetWildNormal(setup, sys->gameData, w.party, &w.status, 0, heap);
  BtlSetup_SetFlag(setup, SETUP_FLAG_SPECIAL);
  EndWildParty(&w);
}

} // namespace QZ_NS
