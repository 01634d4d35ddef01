// Battle set-ups from the field: when the encounter system is asked for a
// wild creature and how its answer becomes a set-up and a battle call; the
// surroundings of the battle from the player's tile, the clock, the weather
// and the season.
#include "m2/field_battle_setup.h"

#include <cstdio>
#include <cstring>

#include "host/pilot.h"

#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/map_tile.h"
#include "m2/random.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Turns field state into BtlSetup data. The wild paths zero an EncountManager, let
// CreateEncountManager fill it, pick the creatures and pass both to a FieldEncount setup function.
// The random and fishing paths allocate the set-up only after their last early return, so a
// refused encounter leaves nothing to free. The trainer path instead resets a set-up the caller
// owns and hands a snapshot of the surroundings to the builder for its rule.
enum : u32 {
  SETUP_HEAP = 4,
  PEDESTAL_KEEP = 20,
  STATIC_SPECIES_BG20 = 646,
  STATIC_BG_HALL = 6,
  STATIC_GROUND_HALL = 5,
  STATIC_BG_SPECIAL = 20,
  FISHING_GROUND = 6,
};

static u32 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }

// Several field weathers share one battle weather: 2, 6 and 7 all become 2, while 12 becomes 4.
// Unlisted values become 0. The field is passed on unchecked, so SaveBtlFieldStatus tests for null
// before calling.
u8 ConvFieldWeatherToBtl(Field *field) {
  switch (FieldWeather_GetWeatherID(field)) {
  case 2: case 6: case 7: return 2;
  case 4: case 5: return 3;
  case 3: case 12: return 4;
  default: return 0;
  }
}

void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field) {
  // The defaults go in first, since the ground is written only when a field and a player exist.
  // Season, zone and time are filled in even without a field.
  BtlFieldEnv_Init(out);
  const u32 zone = PlayerZone(gd);
  out->background = GetZoneBattleBGID(zone);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  if (player) out->ground = GetTileEncountType(GetTileClass(FieldPlayer_GetTileTypeUnder(player)));
  out->weather = field ? ConvFieldWeatherToBtl(field) : 0;
  out->season = (u8)GameData_GetSeason(gd);
  out->zone = (u16)zone;
  RTC_Time time;
  RTC_GetCachedTime(&time);
  out->hour = (u8)time.hour;
  out->minute = (u8)time.minute;
}

// ---------------------------------------------------------------- wild battles

GameEvent *EventWildBattleCall_CreateRandom(EncSys *system, u32 kind) {
  // The host can suppress only step and phenomenon encounters; other kinds, such as sweet scent,
  // still go through.
  if ((kind == ENC_KIND_STEP || kind == ENC_KIND_PHENOMENON) && ::ZuraRizor_NoEncounter(QZ_LABEL)) return nullptr;
  GameEvent *event = EventWildBattleCall_CreateRandom_game(system, kind);
  if (event) std::fprintf(stderr, "qzport: wild battle, kind %u, at V-blank %u\n", kind, (unsigned)sVBlankCount);
  return event;
}

GameEvent *EventWildBattleCall_CreateRandom_game(EncSys *system, u32 kind) {
  // Forced kinds skip the rate roll below but still need a terrain type with a nonzero entry in
  // the encounter data.
  const BOOL forced = kind == ENC_KIND_PHENOMENON || kind == ENC_KIND_SWEET_SCENT;
  if (!system || !EncSys_IsActive(system, 1)) return nullptr;
  GameSystem *gs = EncSys_GetGameSystem(system);
  Field *field = EncSys_GetField(system);
  GameData *gd = EncSys_GetGameData(system);
  const u8 *data = EncSys_GetEncountData(system);
  FieldPlayer *player = Field_GetPlayer(field);
  const u32 type = FieldEncount_DecideTypeByTerrain(player ? FieldPlayer_GetTileTypeUnder(player) : TILE_NONE, kind);
  // The range test must come before data[type], which it keeps in bounds. A zero byte there means
  // this terrain has no encounters.
  if (!data || type >= ENC_TYPES || data[type] == 0) return nullptr;
  EncountManager manager;
  std::memset(&manager, 0, sizeof manager);
  CreateEncountManager(&manager, gd, type, kind, FieldWeather_GetWeatherID(field));
  EncountState *state = GameData_GetEncountState(gd);
  if (!forced) {
    const u32 rate = FieldEncount_CalcEncountRate(&manager, gd, state->rate);
    if (!EncSys_CheckRNGEncounter(system, state, rate, type)) return nullptr;
  }
  const u32 zone = PlayerZone(gd);
  void *roaming = nullptr;
  u32 slot = SWARM_SLOT_NONE;
  // A phenomenon skips both rolls, so roaming stays null and slot stays SWARM_SLOT_NONE, which
  // leads to the generated creatures below.
  if (kind == ENC_KIND_PHENOMENON) {
    RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_PHENOMENON_BATTLES);
  } else {
    roaming = FieldEncount_RndCheckRoaming(&manager, zone);
    slot = FieldEncount_RndCheckNVosk(&manager, zone);
  }
  BtlSetup *setup;
  // A roaming creature wins over a swarm slot, even when both checks gave a result.
  if (roaming) {
    setup = BtlSetup_Create(SETUP_HEAP);
    FieldEncount_SetupRoaming(system, &manager, setup, SETUP_HEAP, roaming);
  } else if (slot == SWARM_SLOT_NONE) {
    WildVoskParam list[2];
    std::memset(list, 0, sizeof list);
    const u32 made = FieldEncount_GenWilds(data, &manager, zone, list);
    if (made == 0) return nullptr;
    if ((manager.flags & ENC_MGR_DOUBLE) && made == 1) {
      // A double encounter that found one creature is a single one, unless
      // the pairing asks for two.
      if (manager.flags & ENC_MGR_ALLY) return nullptr;
      // Flag and count are brought in line with the list, where just one entry was made.
      manager.flags &= (u16)~ENC_MGR_DOUBLE;
      manager.wildCount = 1;
    }
    setup = BtlSetup_Create(SETUP_HEAP);
    FieldEncount_SetupNormal(system, &manager, setup, SETUP_HEAP, list);
  } else {
    setup = BtlSetup_Create(SETUP_HEAP);
    FieldEncount_SetupNVosk(system, &manager, setup, SETUP_HEAP, slot);
  }
  EncountState_SyncToPlayer(state, player);
  return EventWildBattleCall_CreateCore(gs, field, setup, 0, kind, slot);
}

// Builds a battle with a given creature, with no terrain test or rate roll. Where two flag bits
// compete, the first one tested wins: flags 0x12 give rareMode 1, not 2, and flags 0x60 give
// gender 1.
GameEvent *EventWildBattleCall_CreateStatic(EncSys *system, u32 species, u32 level, u32 form, u32 flags) {
  GameSystem *gs = EncSys_GetGameSystem(system);
  Field *field = EncSys_GetField(system);
  GameData *gd = gs ? GSYS_GetGameData(gs) : EncSys_GetGameData(system);
  EncountManager manager;
  std::memset(&manager, 0, sizeof manager);
  CreateEncountManager(&manager, gd, ENC_TYPE_FIXED, 0, field ? FieldWeather_GetWeatherID(field) : 0);
  WildVoskParam wild;
  std::memset(&wild, 0, sizeof wild);
  wild.species = (s16)species;
  wild.level = (u8)level;
  wild.form = (u8)form;
  if (flags & 0x4) wild.heldItem = STATIC_NO_ITEM;
  wild.rareMode = flags & 0x2 ? 1 : flags & 0x10 ? 2 : 0;
  if (flags & 0x8) wild.hiddenAbility = 1;
  wild.gender = flags & 0x20 ? 1 : flags & 0x40 ? 2 : 0;
  BtlSetup *setup = BtlSetup_Create(SETUP_HEAP);
  FieldEncount_SetupNormal(system, &manager, setup, SETUP_HEAP, &wild);
  // The overrides come after FieldEncount_SetupNormal so that they replace whatever surroundings
  // it left.
  if (flags & 0x200) {
    setup->fieldStatus.background = STATIC_BG_HALL;
    setup->fieldStatus.ground = STATIC_GROUND_HALL;
  }
  // Bit 0x1 shuts out bit 0x80: flags 0x81 set only battle flag 0x4.
  if (flags & 0x1) BtlSetup_SetFlag(setup, 0x4);
  else if (flags & 0x80) BtlSetup_SetFlag(setup, 0x80);
  if (flags & 0x100) BtlSetup_SetFlag(setup, 0x200);
  if (flags & 0x400) BtlSetup_SetFlag(setup, 0x8000);
  // This replaces the hall background but not its ground: flags 0xA00 end with background 20 and
  // ground 5.
  if (flags & 0x800) {
    setup->fieldStatus.background = STATIC_BG_SPECIAL;
    BtlSetup_SetFlag(setup, 0x10000);
  }
  // This species gets the special background whatever the flags say, but not battle flag 0x10000.
  if (species == STATIC_SPECIES_BG20) setup->fieldStatus.background = STATIC_BG_SPECIAL;
  return EventWildBattleCall_Create(gs, field, setup, 1, 0);
}

// Returns a set-up for the caller to use, or null when nothing bites. Kind 1 reads the special
// fishing entry and skips the rate roll.
BtlSetup *BtlSetup_CreateFishing(EncSys *system, u32 kind) {
  const u8 *data = system ? EncSys_GetEncountData(system) : nullptr;
  if (!data || !(data[ENC_DATA_LOADED_AT] & ENC_DATA_LOADED_BIT)) return nullptr;
  const u32 type = kind == 1 ? ENC_TYPE_FISHING_SPECIAL : ENC_TYPE_FISHING;
  if (data[type] == 0) return nullptr;
  GameData *gd = EncSys_GetGameData(system);
  Field *field = EncSys_GetField(system);
  EncountManager manager;
  std::memset(&manager, 0, sizeof manager);
  CreateEncountManager(&manager, gd, type, kind, FieldWeather_GetWeatherID(field));
  if (kind != 1) {
    const u32 rate = FieldEncount_CalcEncountRate(&manager, gd, data[type]);
    // A roll equal to the rate still succeeds: with a rate of 30, a roll of 30 goes on and 31 ends
    // the attempt.
    if (rate < QJL_RandomLC(100)) return nullptr;
  }
  WildVoskParam list[2];
  std::memset(list, 0, sizeof list);
  const u32 made = FieldEncount_GenWilds(data, &manager, PlayerZone(gd), list);
  const u32 wanted = manager.wildCount ? manager.wildCount : 1;
  // Unlike a random encounter, a short list is not cut down to a single battle: wanting two and
  // making one returns null.
  if (made < wanted) return nullptr;
  BtlSetup *setup = BtlSetup_Create(SETUP_HEAP);
  FieldEncount_SetupNormal(system, &manager, setup, SETUP_HEAP, list);
  BtlSetup_SetFlag(setup, BTL_FLAG_FISHING);
  setup->fieldStatus.ground = FISHING_GROUND;
  return setup;
}

// ---------------------------------------------------------------- trainer battles

void BtlSetup_SetTrainerLocal(EncSys *system, BtlSetup *setup, u32 rule, u32 partner, u32 trainer1, u32 trainer2,
                              HeapID heap) {
  GameSystem *gs = EncSys_GetGameSystem(system);
  Field *field = EncSys_GetField(system);
  GameData *gd = gs ? GSYS_GetGameData(gs) : EncSys_GetGameData(system);
  // The reset comes before the game data test, so the caller gets a reset set-up even when nothing
  // more is filled in.
  BtlSetup_Reset(setup);
  // Without an encounter system there is no field to fight on.
  if (!gd) return;
  BtlFieldStatus env;
  SaveBtlFieldStatus(&env, gd, field);
  const u32 cls = TrainerData_GetParam(trainer1, 1);
  const u32 pedestal = GetTrainerClassBattlePedestal(cls);
  // The first trainer's class alone decides the ground and background. PEDESTAL_KEEP leaves the
  // ground taken from the player's tile.
  if (pedestal != PEDESTAL_KEEP) env.ground = pedestal;
  env.background = CheckOverridenTrainerBattleBG(cls, env.background);
  // The optional ids choose the builder within a rule: rule 0 with a second trainer is one against
  // two, and rule 1 with a partner is two against two. Rules 2 and 3 use only trainer1.
  switch (rule) {
  case 0:
    if (trainer2) BtlSetup_SetTrainer1v2(setup, gd, &env, trainer1, trainer2, heap);
    else BtlSetup_SetTrainer1v1Single(setup, gd, &env, trainer1, heap);
    break;
  case 1:
    if (partner) BtlSetup_SetTrainer2v2(setup, gd, &env, partner, trainer1, trainer2, heap);
    else BtlSetup_SetTrainer1v1Double(setup, gd, &env, trainer1, heap);
    break;
  case 2: BtlSetup_SetTrainer3v3(setup, gd, &env, trainer1, heap); break;
  case 3: BtlSetup_SetTrainerRotation(setup, gd, &env, trainer1, heap); break;
  // An unknown rule stores the surroundings and adds no trainer.
  default: setup->fieldStatus = env; break;
  }
}

} // namespace QZ_NS
