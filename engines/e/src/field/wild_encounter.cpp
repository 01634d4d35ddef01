// Whether the overworld starts a wild battle: a step on grass, cave floor
// or water, a rod's cast, a smashed rock, sweet scent, a shaken tree. The
// map's encounter table, the lead creature, the flute, the way the player
// moves, the turns back and forth and the radio set the rate; a roamer on
// the map may take the encounter, the repel keeps weak ones away. The draws
// come from the engine's generator in a fixed order.
#include "e/roamer_moves.h"
#include "e/skabrubel_trees.h"
#include "e/wild_encounter.h"

#include <cstdio>
#include <cstring>

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/encounter.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/phone_call.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/roamers.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/trainer_data.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskzuv.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {
// Decides in stages whether a battle begins and builds its set-up. A check fills an
// EncounterGenState from the lead creature and the save, draws against the table's rate where
// chance applies, then hands a BattleSetup and a slot list to the generators that make the
// creature. The step and sweet scent checks try a roamer first and start the battle themselves,
// while the rod, rock and tree checks pass the set-up to their caller through out. The step check
// and sweet scent share the step and turn counters of the FieldSystem. Reordering tests or draws
// changes what later draws give.
enum : u32 {
  RATE_LAND = 0,
  RATE_SURF = 1,
  RATE_ROCK_SMASH = 2,
  RATE_OLD_ROD = 3,
  // Slots of this kind take four bytes: five surf slots fill 100 to 119, two rock slots 120 to
  // 127, and each rod has five slots, 20 bytes, from 128 on.
  SURF_SLOTS_AT = 100,
  ROCK_SLOTS_AT = 120,
  ROD_SLOTS_AT = 128,
  ROD_SLOTS_SIZE = 20,
  RATE_CAP = 100,
  EGG_ABILITY = 123,
  MAP_SPECIAL_CHAMBER = 491,
  FLAGS_FOLLOWER_SETUP = 74,
  FLAGS_ROAMER_SETUP = 256,
  HEAP_WILD = 4,
  WILD_PARTY = 1,
  WEATHER_SANDSTORM_LIKE = 5,
  ITEM_RATE_DOWN_A = 224,
  ITEM_RATE_DOWN_B = 320,
  TALL_GRASS_BEHAVIOR = 3,
};
// The count is tested with <=, so 3 still blocks an encounter and 4 is the first value that lets
// one through.
constexpr u16 STEPS_BEFORE_ENCOUNTERS = 3;
// The turn counter stops here; one more step would wrap a u16 to 0 and drop the boost from 60 to
// nothing.
constexpr u16 COUNTER_MAX = 0xFFFF;

// A null table reads as rate 0, which the callers take as no encounters here, so they leave before
// the table is used for slots.
u8 Rate(const u8 *table, u32 which) { return table ? table[which] : 0; }

Party *PlayerParty(FieldSystem *fs) { return SaveArray_Party_Get(fs->saveData); }

bool Flag(FieldSystem *fs, BOOL (*check)(VarsFlags *)) { return check(Save_VarsFlags_Get(fs->saveData)) != FALSE; }

// Which of the two opposite-direction pairs a facing belongs to.
u32 Opposite(u32 facing) { return facing ^ 1; }

u32 VrenField(Vren *v, u32 field) { return GetVrenData(v, field, nullptr); }

// Builds the set-up that fits the kind and fills it from the field. The caller owns the result and
// must delete it or pass it on.
BattleSetup *NewWildSetup(FieldSystem *fs, u32 kind) {
  BattleSetup *setup = nullptr;
  switch (kind) {
  case WILD_KIND_SAFARI:
    setup = BattleSetup_New_SafariZone(HEAP_FIELD, *LocalFieldData_GetSafariBallsCounter(Save_LocalFieldData_Get(fs->saveData)));
    break;
  case WILD_KIND_BUG_CONTEST: {
    void *contest = FieldSystem_BugContest_Get(fs);
    // Without a running contest the ball count falls back to 0 instead of reading through a null
    // pointer.
    const u8 *balls = contest ? BugContest_GetSportBallsAddr(contest) : nullptr;
    // The contest's caught creature comes with the contest's own record.
    setup = BattleSetup_New_BugContest(HEAP_FIELD, balls ? *balls : 0, nullptr);
    break;
  }
  default: setup = BattleSetup_New(HEAP_FIELD, BATTLE_TYPE_WILD); break;
  }
  BattleSetup_InitFromFieldSystem(setup, fs);
  return setup;
}

// The safari flag is asked first, so it wins if both flags are set.
u32 WildKindOf(FieldSystem *fs) {
  if (Flag(fs, Save_VarsFlags_CheckSafariSysFlag)) return WILD_KIND_SAFARI;
  if (Flag(fs, Save_VarsFlags_CheckBugContestFlag)) return WILD_KIND_BUG_CONTEST;
  return WILD_KIND_NORMAL;
}

// The roamer as a wild creature of the set-up; false (nothing added) when
// the wild party is full.
bool AddRoamer(FieldSystem *fs, RoamerVren *roamer, const EncounterGenState *state, BattleSetup *setup) {
  Vren *v = AllocVrenZeroed(HEAP_WILD);
  CreateVrenWithFixedIVs(v, GetRoamerData(roamer, ROAMER_SPECIES), GetRoamerData(roamer, ROAMER_LEVEL),
                         GetRoamerData(roamer, ROAMER_IVS), GetRoamerData(roamer, ROAMER_PERSONALITY));
  // The stored status and HP are written over the new creature, so the roamer enters the battle in
  // the state its record holds, not as a fresh one.
  const u32 status = GetRoamerData(roamer, ROAMER_STATUS), hp = GetRoamerData(roamer, ROAMER_HP);
  SetVrenData(v, VREN_OT_ID, &state->trainerId);
  SetVrenData(v, VREN_STATUS, &status);
  SetVrenData(v, VREN_HP, &hp);
  const bool added = Party_AddVren(setup->party[WILD_PARTY], v) != FALSE;
  if (!added) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: the roamer met finds the wild party full; no battle\n");
  }
  // Freed whether or not the party took it, so v must not be used after this.
  Heap_Free(v);
  return added;
}

// The battle against a roamer on the map, or nothing when the repel keeps
// it away (then the step has no encounter at all). -1: no roamer here.
int TryRoamer(FieldSystem *fs, const EncounterGenState *state, bool forced, BattleSetup **out) {
  // Gives 1 with *out set, 0 to end the encounter with no battle, or -1 to go on to an ordinary
  // creature. Only 1 hands over a set-up.
  RoamerVren *roamer = nullptr;
  // With a follower the roamer search is not called at all, so its draws are not made either.
  if (Flag(fs, Save_VarsFlags_CheckHaveFollower) || !getRandomActiveRoamerInCurrMap(fs, &roamer)) return -1;
  // A forced encounter skips the repel; otherwise a roamer below the repel level ends the step
  // rather than giving way to an ordinary creature.
  if (!forced && EncounterGen_DoesRepelSuppressEncounter(GetRoamerData(roamer, ROAMER_LEVEL), state)) return 0;
  BattleSetup *setup = BattleSetup_New(HEAP_FIELD, FLAGS_ROAMER_SETUP);
  BattleSetup_InitFromFieldSystem(setup, fs);
  if (!AddRoamer(fs, roamer, state, setup)) {
    BattleSetup_Delete(setup);
    return 0;
  }
  *out = setup;
  return 1;
}

// The set-up of a land or water encounter with its creature made, or null.
BattleSetup *GenerateStep(FieldSystem *fs, Vren *lead, u32 type, const EncounterGenState *state) {
  // Makes the set-up first and the creature second. The slot list is filled from the table and
  // then overwritten by the swarm and radio updates, so the base copy has to come first.
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  const bool follower = Flag(fs, Save_VarsFlags_CheckHaveFollower);
  const u32 kind = WildKindOf(fs);
  BattleSetup *setup = nullptr;
  // A follower takes precedence over the safari and contest kinds when the set-up is made.
  if (follower) {
    setup = BattleSetup_New(HEAP_FIELD, FLAGS_FOLLOWER_SETUP);
    BattleSetup_InitFromFieldSystem(setup, fs);
  } else {
    setup = NewWildSetup(fs, kind);
  }
  EncounterSlot slots[ENC_LAND_SLOTS] = {};
  BOOL made = FALSE;
  if (type == ENC_KIND_SURF) {
    EncSlotArray_Copy_Water(table, SURF_SLOTS_AT, ENC_WATER_SLOTS, slots);
    EncSlots_Update_SurfingSwarm(fs, table, slots);
    // The safari generator loads slots of its own, so the list prepared above serves only the
    // regular one.
    made = kind == WILD_KIND_SAFARI
               ? FieldSystem_GenerateSafariEncounter(fs, lead, ROD_NONE, state, ENC_KIND_SURF, WILD_PARTY, setup)
               : FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, state, slots, ENC_KIND_SURF, WILD_PARTY, setup);
  } else if (type == ENC_KIND_LAND) {
    EncSlotArray_Init_Land(table, slots);
    EncSlots_Update_LandSwarm(fs, table, slots);
    EncSlotArray_Update_QuelderTarskSounds(fs, table, slots);
    if (follower) {
      // The follower's trainer number is stored before EnemyTrainerSet_Init receives the set-up.
      setup->trainerId[2] = Save_VarsFlags_GetFollowerTrainerNum(Save_VarsFlags_Get(fs->saveData));
      EnemyTrainerSet_Init(setup, fs->saveData, HEAP_FIELD);
      made = FieldSystem_GenerateDoubleEncounter(fs, lead, state, slots, setup);
    } else if (kind == WILD_KIND_SAFARI) {
      made = FieldSystem_GenerateSafariEncounter(fs, lead, ROD_NONE, state, ENC_KIND_LAND, WILD_PARTY, setup);
    } else if (kind == WILD_KIND_BUG_CONTEST) {
      made = FieldSystem_GenerateBugContestEncounter(fs, lead, state, WILD_PARTY, setup);
    } else {
      made = FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, state, slots, ENC_KIND_LAND, WILD_PARTY, setup);
    }
  } else {
    QJX_AssertFail();
  }
  if (made) return setup;
  // Deleting the set-up here also covers a double encounter whose first creature was added before
  // the second failed.
  BattleSetup_Delete(setup);
  return nullptr;
}
} // namespace

// Gives 0 to n - 1. For n = 1 it returns without a draw, so the generator does not move on; n = 0
// is caught before it could divide by zero.
u16 LCRandRange(u16 n) {
  if (n == 1) return 0;
  if (n == 0) {
    QJX_AssertFail();
    return 0;
  }
  return (u16)(LCRandom() % n);
}

// Writes *type only when the tile allows walking encounters, so callers set a default beforehand.
// A tile that allows them but is not surfable water counts as land.
u8 FieldSystem_GetTileEncounterTypeAndRate(FieldSystem *fs, u8 tileBehavior, u32 *type) {
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  if (!MetatileBehavior_CanGenerateWalkingEncounters(tileBehavior)) return 0;
  if (MetatileBehavior_IsSurfableWater(tileBehavior)) {
    *type = ENC_KIND_SURF;
    return Rate(table, RATE_SURF);
  }
  *type = ENC_KIND_LAND;
  return Rate(table, RATE_LAND);
}

// Counts reversals of facing, not turns in general. With lastFacing 0, facing 1, 0, 1 on
// successive calls adds three; a turn from 0 to 2 adds nothing but becomes the new lastFacing. The
// count is not cleared here.
void FieldSystem_UpdateTurnFrameCounter(FieldSystem *fs) {
  const u32 facing = PlayerAvatar_GetFacingDirection(fs->playerAvatar);
  // Opposite only makes sense for 0 to 3, where it pairs 0 with 1 and 2 with 3. Other values leave
  // both fields untouched.
  if (facing > 3) {
    QJX_AssertFail();
    return;
  }
  if (fs->lastFacing == Opposite(facing) && fs->turnCounter < COUNTER_MAX) fs->turnCounter++;
  fs->lastFacing = (u16)facing;
}

// Fills in what comes from the lead and the save. The repel and sweetScent fields are not written,
// so callers zero the state first and set those themselves afterwards.
void EncounterGenState_Init(FieldSystem *fs, Vren *lead, const u8 *, EncounterGenState *state) {
  state->trainerId = PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs->saveData));
  state->leadIsEgg = (u8)VrenField(lead, VREN_IS_EGG);
  // Depends on leadIsEgg from the line before. An egg gets a fixed number in place of its real
  // ability.
  state->leadAbility = state->leadIsEgg ? (u8)EGG_ABILITY : (u8)VrenField(lead, VREN_ABILITY);
  state->specialChamber = fs->location->mapId == (s32)MAP_SPECIAL_CHAMBER;
  for (u32 i = 0; i < 4; i++)
    state->puzzleFlags[i] = (u8)Save_VarsFlags_CheckFlipriPuzzleFlag(Save_VarsFlags_Get(fs->saveData), i);
  state->index = Save_Voskzuv_Get(fs->saveData);
}

// An egg lead returns the rate as it came, even above 100; other leads leave with 100 at most.
// Halving rounds down, so 25 becomes 12.
u8 ApplyAbilityEffectToEncounterRate(BOOL fishing, u8 rate, const EncounterGenState *state, u32 weather) {
  if (state->leadIsEgg) return rate;
  // Doubling is done in 32 bits: 200 becomes 400 and is then cut to 100, where a u8 would wrap to
  // 144.
  u32 r = rate;
  const u8 a = state->leadAbility;
  if (!fishing) {
    if (a == 71 || a == 99 || a == 35) r *= 2;
    else if (a == 81) r = weather == WEATHER_SANDSTORM_LIKE ? r / 2 : r;
    else if (a == 73 || a == 95 || a == 1) r /= 2;
  } else if (a == 60 || a == 21) {
    r *= 2;
  }
  return (u8)(r > RATE_CAP ? RATE_CAP : r);
}

// Flute 1 halves the rate and flute 2 adds half, so 25 becomes 12 or 37. The result may pass 100,
// and that matters to the held item step: 100 becomes 150 and then 100 again, while a cap in
// between would leave 66.
void ApplyFluteEffectToEncounterRate(FieldSystem *fs, u8 *rate) {
  switch (RoamerSave_GetFlute(Save_Roamers_Get(fs->saveData))) {
  case 1: *rate = (u8)(*rate / 2); break;
  case 2: {
    // An egg lead's rate is not capped: half again saturates.
    const u32 raised = *rate + *rate / 2u;
    *rate = (u8)(raised > 255 ? 255 : raised);
    break;
  }
  default: break;
  }
}

void ApplyLeadVrenHeldItemEffectToEncounterRate(Vren *lead, u8 *rate) {
  const u32 item = VrenField(lead, VREN_HELD_ITEM);
  // The product is formed in int, so 150 * 2 does not wrap. Division comes last and rounds down:
  // 25 gives 50 / 3 = 16.
  if (item == ITEM_RATE_DOWN_A || item == ITEM_RATE_DOWN_B) *rate = (u8)(*rate * 2 / 3);
}

// Turning back and forth pays off from the second reversal: 30, then 40, then 60 for four or more.
u8 getStepCountEncounterRateBoost(u16 turnCounter) {
  if (turnCounter <= 1) return 0;
  if (turnCounter == 2) return 30;
  if (turnCounter == 3) return 40;
  return 60;
}

// Two draws must both succeed: one against t, built from movement, tile, turns and radio, and one
// against the rate. With t = 40 and rate = 25 about one step in ten meets something.
BOOL FieldSystem_EncounterRateRoll(FieldSystem *fs, u8 rate, u8 tileBehavior) {
  if (rate > RATE_CAP) rate = RATE_CAP;
  PlayerAvatar *a = fs->playerAvatar;
  const s32 state = PlayerAvatar_GetState(a);
  const u32 secondary = PlayerAvatar_GetUnk8(a);
  // The comparison chain as a whole picks 40 or 20, since ?: binds more loosely than ||.
  s32 t = state == 1 || state == 2 || (secondary >= 88 && secondary <= 91) ? 40 : 20;
  // Tall grass replaces the bonus for state 1 rather than adding to it: state 1 reaches 80 in tall
  // grass and 70 elsewhere.
  if (tileBehavior == TALL_GRASS_BEHAVIOR) t += 40;
  else if (state == 1) t += 30;
  t += getStepCountEncounterRateBoost(fs->turnCounter);
  switch (GetRadioMusicPlayingSeq()) {
  case RADIO_ENCOUNTERS_UP: t += 25; break;
  case RADIO_ENCOUNTERS_DOWN: t -= 25; break;
  default: break;
  }
  // No lower limit is needed. The least t is 20 - 25 = -5, and the signed comparison below then
  // fails for every draw; an unsigned one would let every draw pass.
  if (t > (s32)RATE_CAP) t = RATE_CAP;
  // A failure here leaves the second draw unmade.
  if ((s32)LCRandRange(100) >= t) return FALSE;
  return LCRandRange(100) < rate ? TRUE : FALSE;
}

// Collects the active roamers on this map, then tosses a coin even for a single one, so a roamer
// present is met about half the time. *roamer is written only on TRUE.
BOOL getRandomActiveRoamerInCurrMap(FieldSystem *fs, RoamerVren **roamer) {
  RoamerSave *roamers = Save_Roamers_Get(fs->saveData);
  RoamerVren *found[ROAMER_SLOTS];
  u16 count = 0;
  for (u32 i = 0; i < ROAMER_SLOTS; i++)
    if (GetRoamerIsActiveByIndex(roamers, i) &&
        GetRoamMapByLocationIdx(Roamer_GetLocation(roamers, i)) == (u32)fs->location->mapId)
      found[count++] = Roamers_GetRoamVrenStats(roamers, i);
  // An empty map costs no draw, because the count is tested before the coin.
  if (count == 0 || LCRandRange(2) == 0) return FALSE;
  *roamer = count == 1 ? found[0] : found[LCRandRange(count)];
  return TRUE;
}

// The comparison is strict: at repel level 20 a level 19 creature is kept away and a level 20 one
// still appears.
BOOL EncounterGen_DoesRepelSuppressEncounter(u32 level, const EncounterGenState *state) {
  return state->repel && state->repelLevel > level ? TRUE : FALSE;
}

u8 getFriendshipBoostToFishingBiteRate(u32 friendship) {
  if (friendship < 100) return 0;
  if (friendship < 150) return 20;
  if (friendship < 200) return 30;
  if (friendship < 250) return 40;
  return 50;
}

// Runs from cheap refusals to the roll, then to a roamer, then to an ordinary creature. TRUE means
// that a battle task was started.
BOOL FieldSystem_PerformLandOrSurfEncounterCheck(FieldSystem *fs) {
  if (fs->encounterStepCount <= STEPS_BEFORE_ENCOUNTERS) return FALSE;
  const s32 x = PlayerAvatar_GetXCoord(fs->playerAvatar), z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  const u8 behavior = GetMetatileBehavior(fs, x, z);
  u32 type = ENC_KIND_LAND;
  u8 rate = FieldSystem_GetTileEncounterTypeAndRate(fs, behavior, &type);
  if (rate == 0) return FALSE;
  // Done before the roll, which reads turnCounter, so a reversal on this step already counts.
  FieldSystem_UpdateTurnFrameCounter(fs);
  Party *party = PlayerParty(fs);
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  // Slot 0 supplies the ability and held item whatever its health, while the repel below takes the
  // level of the first creature still alive.
  Vren *lead = Party_GetVrenByIndex(party, 0);
  if (!lead) return FALSE;
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, table, &state);
  if (!RoamerSave_RepelNotInUse(Save_Roamers_Get(fs->saveData))) {
    state.repel = 1;
    state.repelLevel = (u8)VrenField(GetFirstAliveVrenInParty_CrashIfNone(party), VREN_LEVEL);
  }
  // Ability, flute and held item apply in this order; each rounds or caps, so another order can
  // give another rate.
  rate = ApplyAbilityEffectToEncounterRate(FALSE, rate, &state,
                                           LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(fs->saveData)));
  ApplyFluteEffectToEncounterRate(fs, &rate);
  ApplyLeadVrenHeldItemEffectToEncounterRate(lead, &rate);
  if (!FieldSystem_EncounterRateRoll(fs, rate, behavior)) return FALSE;
  BattleSetup *setup = nullptr;
  const int roamer = TryRoamer(fs, &state, false, &setup);
  if (roamer == 0) return FALSE;
  if (roamer == 1) {
    FieldSystem_StartWildBattleTask(fs, setup);
    return TRUE;
  }
  // Reached only with -1 from TryRoamer, when setup is still null and nothing is overwritten.
  setup = GenerateStep(fs, lead, type, &state);
  if (!setup) return FALSE;
  FieldSystem_StartWildBattleTask(fs, setup);
  // With the count at 0 the check at the top refuses again until it passes 3.
  fs->encounterStepCount = 0;
  fs->turnCounter = 0;
  return TRUE;
}

// Draws for a bite, then builds the set-up and creature. *out is assigned before generation, so a
// FALSE from the generator still leaves the caller holding a set-up, unlike the rock and tree
// checks, which delete theirs.
BOOL FieldSystem_PerformFishEncounterCheck(FieldSystem *fs, u32 rod, BattleSetup **out) {
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  // The rod number indexes both the rate bytes and the slot lists, so it is bounded before either
  // is read.
  if (rod > ROD_SUPER) {
    QJX_AssertFail();
    return FALSE;
  }
  u32 rate = Rate(table, RATE_OLD_ROD + rod);
  if (rate == 0) return FALSE;
  Party *party = PlayerParty(fs);
  // The sum is kept in 32 bits. A rate of 25 with friendship 160 becomes 55.
  if (FollowVren_IsActive(fs)) rate += getFriendshipBoostToFishingBiteRate(VrenField(GetFirstAliveVrenInParty_CrashIfNone(party), VREN_FRIENDSHIP));
  Vren *lead = Party_GetVrenByIndex(party, 0);
  if (!lead) return FALSE;
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, table, &state);
  // Clamped before the cast, since a sum of 260 would otherwise turn into 4. The weather argument
  // is not consulted for fishing.
  rate = ApplyAbilityEffectToEncounterRate(TRUE, (u8)(rate > 255 ? 255 : rate), &state, 0);
  if (LCRandRange(100) >= rate) return FALSE;
  const bool safari = Flag(fs, Save_VarsFlags_CheckSafariSysFlag);
  BattleSetup *setup = NewWildSetup(fs, safari ? WILD_KIND_SAFARI : WILD_KIND_NORMAL);
  BattleSetup_SetFishing(setup);
  *out = setup;
  EncounterSlot slots[ENC_WATER_SLOTS] = {};
  // Rod number 2 would start at 128 + 20 * 2 = 168.
  EncSlotArray_Copy_Water(table, ROD_SLOTS_AT + ROD_SLOTS_SIZE * rod, ENC_WATER_SLOTS, slots);
  // Night fishing goes before the swarm. With the good rod both write slot 3, and the swarm's
  // species must be the one that stays.
  EncSlotArray_Update_NightFishing(table, rod, slots);
  EncSlots_Update_FishingSwarm(fs, rod, table, slots);
  return safari ? FieldSystem_GenerateSafariEncounter(fs, lead, rod, &state, ENC_KIND_FISH, WILD_PARTY, setup)
                : FieldSystem_GenerateRegularEncounter(fs, lead, rod, &state, slots, ENC_KIND_FISH, WILD_PARTY, setup);
}

// *out is written only on TRUE. The state's repel field stays 0, so a repel in use does not hold
// back creatures from rocks.
BOOL FieldSystem_PerformRockSmashEncounterCheck(FieldSystem *fs, BattleSetup **out) {
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  u8 rate = Rate(table, RATE_ROCK_SMASH);
  if (rate == 0) return FALSE;
  Vren *lead = Party_GetVrenByIndex(PlayerParty(fs), 0);
  if (!lead) return FALSE;
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, table, &state);
  // Weather is passed as 0, so the ability that halves the rate in one kind of weather has no
  // effect here.
  rate = ApplyAbilityEffectToEncounterRate(FALSE, rate, &state, 0);
  if (LCRandom() % 100 >= rate) return FALSE;
  BattleSetup *setup = NewWildSetup(fs, WILD_KIND_NORMAL);
  EncounterSlot slots[ENC_ROCK_SLOTS] = {};
  EncSlotArray_Copy_Water(table, ROCK_SLOTS_AT, ENC_ROCK_SLOTS, slots);
  if (FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, &state, slots, ENC_KIND_ROCK_SMASH, WILD_PARTY, setup)) {
    *out = setup;
    return TRUE;
  }
  BattleSetup_Delete(setup);
  return FALSE;
}

// No rate is rolled: a nonzero rate for the tile is enough. TRUE does not promise a battle, as it
// is also returned when no creature could be made; FALSE means the tile has no encounters or there
// is no lead.
BOOL FieldSystem_PerformSweetScentEncounterCheck(FieldSystem *fs, TaskManager *task) {
  const s32 x = PlayerAvatar_GetXCoord(fs->playerAvatar), z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  u32 type = ENC_KIND_LAND;
  if (FieldSystem_GetTileEncounterTypeAndRate(fs, GetMetatileBehavior(fs, x, z), &type) == 0) return FALSE;
  Vren *lead = Party_GetVrenByIndex(PlayerParty(fs), 0);
  if (!lead) return FALSE;
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, table, &state);
  // Lets the creature past the lead abilities that keep weak ones away.
  state.sweetScent = 1;
  BattleSetup *setup = nullptr;
  const int roamer = TryRoamer(fs, &state, true, &setup);
  if (roamer == 1) {
    FieldSystem_StartForcedWildBattle(fs, task, setup);
    return TRUE;
  }
  // Forced roamers skip the repel, so 0 here means the wild party was full.
  if (roamer == 0) return TRUE;
  setup = GenerateStep(fs, lead, type, &state);
  if (!setup) {
    // Nothing to fight: no battle, never an empty one.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: sweet scent found no wild creature to meet here; no battle\n");
    return TRUE;
  }
  FieldSystem_StartForcedWildBattle(fs, task, setup);
  fs->encounterStepCount = 0;
  fs->turnCounter = 0;
  return TRUE;
}

// Goes straight to generation with no rate draw. The tree must point to ENC_HEADBUTT_SLOTS
// entries, all of which are read; *out is written only on TRUE.
BOOL FieldSystem_PerformHeadbuttEncounterCheck(FieldSystem *fs, BattleSetup **out, const HeadbuttSlot *tree) {
  Vren *lead = Party_GetVrenByIndex(PlayerParty(fs), 0);
  if (!lead) return FALSE;
  const u8 *table = static_cast<const u8 *>(MapEvents_GetLoadedEncTable(fs));
  EncounterGenState state = {};
  EncounterGenState_Init(fs, lead, table, &state);
  BattleSetup *setup = NewWildSetup(fs, WILD_KIND_NORMAL);
  EncounterSlot slots[ENC_HEADBUTT_SLOTS] = {};
  // The two levels may come in either order, because the level roll sorts them.
  for (u32 i = 0; i < ENC_HEADBUTT_SLOTS; i++) slots[i] = {tree[i].species, tree[i].levelB, tree[i].levelA};
  if (FieldSystem_GenerateRegularEncounter(fs, lead, ROD_NONE, &state, slots, ENC_KIND_HEADBUTT, WILD_PARTY, setup)) {
    *out = setup;
    return TRUE;
  }
  BattleSetup_Delete(setup);
  return FALSE;
}

// Tells whether a tile can give encounters at all, without any draw.
BOOL FieldSystem_CanGenerateStepEncounter(FieldSystem *fs, u8 tileBehavior) {
  u32 type = ENC_KIND_LAND;
  if (FieldSystem_GetTileEncounterTypeAndRate(fs, tileBehavior, &type) == 0) return FALSE;
  const s32 map = fs->location->mapId;
  // Map 315 and maps 490 to 492 need at least one of the four puzzle flags; 489 and 493 pass at
  // once.
  if (map != 315 && (map < 490 || map > 492)) return TRUE;
  VarsFlags *vars = Save_VarsFlags_Get(fs->saveData);
  for (u32 i = 0; i < 4; i++)
    if (Save_VarsFlags_CheckFlipriPuzzleFlag(vars, i)) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
