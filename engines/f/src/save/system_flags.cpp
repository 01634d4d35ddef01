// The system flags and variables: fixed flag and variable numbers of the
// event block behind named functions, so no code outside the scripts uses
// a raw number.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/math_util.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// The marker values of the distribution events and hidden locations, and
// the villa visitor's chance (percent) and number of visitors by tier.
QZ_MACHDATA static u16 sDistributionEventMarkers[SYSTEM_MARKERS];
// Entry n is the value that marks event n as set in variable VAR_DISTRIBUTION + n.
QZ_ASSET(QZ_GAME_CODE, "system_flags_sDistributionEventMarkers", sDistributionEventMarkers, "u16")
QZ_MACHDATA static u16 sHiddenLocationMarkers[SYSTEM_MARKERS];
// Entry n belongs to variable VAR_HIDDEN_LOCATION + n in the same way.
QZ_ASSET(QZ_GAME_CODE, "system_flags_sHiddenLocationMarkers", sHiddenLocationMarkers, "u16")
QZ_MACHDATA static u8 sVillaVisitorChances[VILLA_TIERS];
QZ_ASSET(QZ_GAME_CODE, "system_flags_sVillaVisitorChances", sVillaVisitorChances, "u8")
QZ_MACHDATA static u8 sVillaVisitorCounts[VILLA_TIERS];
QZ_ASSET(QZ_GAME_CODE, "system_flags_sVillaVisitorCounts", sVillaVisitorCounts, "u8")

namespace {
// These numbers are positions in the saved event block, so changing one would make an existing
// save answer with another flag's state. Several are the first of a run, indexed by adding an
// offset.
enum : u16 {
  FLAG_BAG = 2400,
  FLAG_PARTNER = 2401,
  FLAG_STRENGTH = 2402,
  FLAG_JOURNAL = 2403,
  FLAG_GAME_COMPLETED = 2404,
  FLAG_STEP = 2405,
  FLAG_COMM_CLUB = 2406,
  FLAG_SAFARI = 2407,
  // First of five flags, one per contest type: types 0 to 4 use 2408 to 2412, right below
  // FLAG_RIVALBELL_USED.
  FLAG_CONTEST_MASTER = 2408,
  FLAG_RIVALBELL_USED = 2413,
  FLAG_UNDERGROUND = 2414,
  FLAG_FOSSILS = 2415,
  FLAG_SPHERE = 2416,
  FLAG_SECRET_BASE = 2417,
  FLAG_DECORATED_BASE = 2418,
  FLAG_STOLEN_FLAG = 2419,
  FLAG_STEPPING_STONES = 2423,
  FLAG_CONTEST_HALL = 2424,
  FLAG_IN_OMBRISK = 2425,
  FLAG_FLASH = 2426,
  FLAG_DEFOG = 2427,
  FLAG_VOSKTCH_HIDDEN = 2428,
  FLAG_FREED_HQ = 2429,
  FLAG_MET_ILDANE = 2430,
  FLAG_RIVALBELL_LEVEL = 2431,  // levels 1-5 at 2431-2435
  FLAG_WIFI = 2444,
  FLAG_GRAETH_INTRO = 2450,
  FLAG_CYCLING_ROAD = 2452,
  FLAG_FORCE_BIKING = 2454,
  // First of the furniture flags. The next named flag is 2475, which leaves room for 20 items.
  FLAG_VILLA_FURNITURE = 2455,
  FLAG_VILLA_INSIDE = 2475,
  FLAG_VILLA_OUTSIDE = 2476,
  FLAG_VASKMIRE_PUZZLE = 2477,
  FLAG_RIKRUKOUTH = 2478,
  // First of one flag per zone, with the zone number added to it.
  FLAG_FIRST_ARRIVAL = 2480,
};
enum : u16 {
  VAR_STARTER = 16432,
  VAR_RIVALBELL_BATTERY = 16435,
  VAR_RIVALBELL_STEPS = 16436,
  VAR_SIZE_CONTEST = 16437,
  // First of a run indexed by marker number. VAR_BRELVOSS_STEPS at 16442 leaves it room for four
  // variables.
  VAR_HIDDEN_LOCATION = 16438,
  VAR_BRELVOSS_STEPS = 16442,
  VAR_NEWS_DEADLINE = 16443,
  // Variables hold 16 bits, so the 32-bit lottery number is split over this one and the next.
  VAR_LOTTERY_LOW = 16444,
  VAR_LOTTERY_HIGH = 16445,
  VAR_PASYSNEI = 16446,
  VAR_PARTNER_ID = 16447,
  VAR_BONUS_WINS = 16448,
  VAR_DAILY_LEVEL = 16449,
  VAR_STORE_BUYS = 16450,
  // Another run of marker variables, with room for four before VAR_FOSSILS at 16455.
  VAR_DISTRIBUTION = 16451,
  VAR_FOSSILS = 16455,
  VAR_TRAPS = 16456,
  VAR_TALKS = 16457,
  VAR_FRIENDSHIP_STEPS = 16458,
  VAR_FLOWER_CLOCK = 16459,
  VAR_LAST_TURNS = 16461,
  VAR_VILLA_VISITOR = 16462,
  VAR_TOWER_PRINT = 16463,
  VAR_FACTORY_PRINT = 16464,
  VAR_HALL_PRINT = 16465,
  VAR_CASTLE_PRINT = 16466,
  VAR_ARCADE_PRINT = 16467,
  VAR_ITEMS_GIVEN = 16468,
  VAR_VASKMIRE_PROGRESS = 16469,
  VAR_VRAEDIA = 16470,
  VAR_VABAELO = 16471,
  VAR_ROAMING_PROUFOUDRO = 16472,
  VAR_ROAMING_TAPODOU = 16473,
  VAR_VILLA_DRAW = 16474,
  VAR_VRIKOFT = 16475,
  VAR_ROAMING_ZOLOVRU = 16478,
  VAR_ROAMING_PRODRETH = 16479,
  VAR_ROAMING_RINIDRA = 16480,
  VAR_WIFI_FRONTIER = 16484,
};
// LOTTERY_MUL and LOTTERY_ADD form the well-known linear congruential step x * 1103515245 + 12345.
// DAILY_LEVELS and DAILY_LEVEL_MIN together give levels 2 to 99.
constexpr u32 STARTER_A = 387, STARTER_B = 390, STARTER_C = 393, VILLA_MAP_A = 457, VILLA_MAP_B = 464,
              LOTTERY_MUL = 1103515245u, LOTTERY_ADD = 12345, DAILY_LEVELS = 98, DAILY_LEVEL_MIN = 2,
              VILLA_DRAWS = 5, RIVALBELL_LEVELS = 5, CONTEST_TYPES = 5;
} // namespace

// ---------------------------------------------------------------- flags

static void Set(VarsFlags *vars, u32 flag) { VarsFlags_SetFlag(vars, (u16)flag); }
static void Clear(VarsFlags *vars, u32 flag) { VarsFlags_ClearFlag(vars, (u16)flag); }
static BOOL Check(VarsFlags *vars, u32 flag) { return VarsFlags_CheckFlag(vars, (u16)flag); }

// Only the check operation reports the flag's state. Clear and set return FALSE even though they
// worked, so callers must not read that as a failure. An unknown operation is reported and changes
// nothing.
static BOOL Handle(VarsFlags *vars, u32 op, u32 flag) {
  switch (op) {
  case SYSTEM_FLAG_OP_CLEAR: Clear(vars, flag); return FALSE;
  case SYSTEM_FLAG_OP_SET: Set(vars, flag); return FALSE;
  case SYSTEM_FLAG_OP_CHECK: return Check(vars, flag);
  default: ErrorHandling_AssertFail(); return FALSE;
  }
}

// The macros paste the name into the function name: BagAcquired with FLAG_BAG gives
// SystemFlag_SetBagAcquired. They are undefined again after the list.
#define QZ_FLAG_SET(name, flag) \
  void SystemFlag_Set##name(VarsFlags *vars) { Set(vars, flag); }
#define QZ_FLAG_CLEAR(name, flag) \
  void SystemFlag_Clear##name(VarsFlags *vars) { Clear(vars, flag); }
#define QZ_FLAG_CHECK(name, flag) \
  BOOL SystemFlag_Check##name(VarsFlags *vars) { return Check(vars, flag); }
// This variant makes a single function that takes the operation as an argument, instead of one
// function for each.
#define QZ_FLAG_HANDLE(name, flag) \
  BOOL SystemFlag_Handle##name(VarsFlags *vars, u32 op) { return Handle(vars, op, flag); }
#define QZ_FLAG_ALL(name, flag) QZ_FLAG_SET(name, flag) QZ_FLAG_CLEAR(name, flag) QZ_FLAG_CHECK(name, flag)

// A flag gets functions only for the operations listed with it. StrengthActive has just a Handle
// function, while OnCyclingRoad can be cleared and checked but has no setter here.
QZ_FLAG_SET(BagAcquired, FLAG_BAG)
QZ_FLAG_CHECK(BagAcquired, FLAG_BAG)
QZ_FLAG_ALL(HasPartner, FLAG_PARTNER)
QZ_FLAG_HANDLE(StrengthActive, FLAG_STRENGTH)
QZ_FLAG_HANDLE(JournalAcquired, FLAG_JOURNAL)
QZ_FLAG_SET(GameCompleted, FLAG_GAME_COMPLETED)
QZ_FLAG_CHECK(GameCompleted, FLAG_GAME_COMPLETED)
QZ_FLAG_ALL(Step, FLAG_STEP)
QZ_FLAG_ALL(CommunicationClubAccessible, FLAG_COMM_CLUB)
QZ_FLAG_ALL(SafariGameActive, FLAG_SAFARI)
QZ_FLAG_ALL(RivalbellUsed, FLAG_RIVALBELL_USED)
QZ_FLAG_SET(EnteredUnderground, FLAG_UNDERGROUND)
QZ_FLAG_SET(DiggingForFossils, FLAG_FOSSILS)
QZ_FLAG_SET(SphereAcquired, FLAG_SPHERE)
QZ_FLAG_SET(CreatedSecretBase, FLAG_SECRET_BASE)
QZ_FLAG_SET(DecoratedSecretBase, FLAG_DECORATED_BASE)
QZ_FLAG_SET(DeliveredStolenFlag, FLAG_STOLEN_FLAG)
QZ_FLAG_CHECK(VaskmireSteppingStones, FLAG_STEPPING_STONES)
QZ_FLAG_CHECK(ContestHallVisited, FLAG_CONTEST_HALL)
QZ_FLAG_ALL(InOmbrisk, FLAG_IN_OMBRISK)
QZ_FLAG_ALL(FlashActive, FLAG_FLASH)
QZ_FLAG_ALL(DefogActive, FLAG_DEFOG)
QZ_FLAG_ALL(VosktchHidden, FLAG_VOSKTCH_HIDDEN)
QZ_FLAG_CHECK(FreedKreitrerHQVoskel, FLAG_FREED_HQ)
QZ_FLAG_CHECK(MetIldane, FLAG_MET_ILDANE)
QZ_FLAG_SET(ConnectedToWiFi, FLAG_WIFI)
QZ_FLAG_CHECK(HasSeenUndergroundGraethIntro, FLAG_GRAETH_INTRO)
QZ_FLAG_CLEAR(OnCyclingRoad, FLAG_CYCLING_ROAD)
QZ_FLAG_CHECK(OnCyclingRoad, FLAG_CYCLING_ROAD)
QZ_FLAG_HANDLE(ForceBikingInGate, FLAG_FORCE_BIKING)
QZ_FLAG_CLEAR(VillaVisitorInside, FLAG_VILLA_INSIDE)
QZ_FLAG_CLEAR(VillaVisitorOutside, FLAG_VILLA_OUTSIDE)
QZ_FLAG_HANDLE(VaskmirePuzzleFinished, FLAG_VASKMIRE_PUZZLE)

#undef QZ_FLAG_ALL
#undef QZ_FLAG_HANDLE
#undef QZ_FLAG_CHECK
#undef QZ_FLAG_CLEAR
#undef QZ_FLAG_SET

void SystemFlag_SetContestMaster(VarsFlags *vars, u32 type) {
  // The bound matters because type 5 would land on 2413, which is FLAG_RIVALBELL_USED. A bad type
  // is ignored without a report.
  if (type < CONTEST_TYPES) Set(vars, FLAG_CONTEST_MASTER + type);
}
BOOL SystemFlag_CheckContestMaster(VarsFlags *vars, u32 type) {
  // The range test comes first, so a bad type answers FALSE without reading a flag.
  return type < CONTEST_TYPES && Check(vars, FLAG_CONTEST_MASTER + type);
}

BOOL SystemFlag_CheckUnlockedRivalbellLevel(VarsFlags *vars, u32 level) {
  // Levels count from 1, hence the - 1: level 1 reads flag 2431 and level 5 reads 2435. Level 0 is
  // turned away before the subtraction.
  return level >= 1 && level <= RIVALBELL_LEVELS && Check(vars, FLAG_RIVALBELL_LEVEL + level - 1);
}

BOOL SystemFlag_HandleOwnsVillaFurniture(VarsFlags *vars, u32 op, u32 item) {
  // A bad item stops here, before the addition could reach flags beyond the furniture run. Item 3,
  // for instance, is flag 2458.
  if (item >= VILLA_FURNITURE) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return Handle(vars, op, FLAG_VILLA_FURNITURE + item);
}

// n 0 and 1: flags 2478 and 2479, the last two before the first arrivals.
BOOL SystemFlag_HandleRikrukouthAnimation(VarsFlags *vars, u32 op, u32 n) {
  // The bound is the distance between the two flag numbers, 2480 - 2478 = 2, so it follows if
  // either number changes.
  if (n >= FLAG_FIRST_ARRIVAL - FLAG_RIKRUKOUTH) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return Handle(vars, op, FLAG_RIKRUKOUTH + n);
}

BOOL SystemFlag_HandleFirstArrivalToZone(VarsFlags *vars, u32 op, u32 zone) {
  // A zone past the run is reported and answers FALSE, the same as a clear flag on a check.
  if (zone >= FIRST_ARRIVAL_ZONES) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return Handle(vars, op, FLAG_FIRST_ARRIVAL + zone);
}

// Each header, or group of headers, has its own flag that switches on another track. A result of 0
// means there is no alternative and the caller keeps its usual music.
u16 SystemFlag_GetAltMusicForHeader(VarsFlags *vars, u32 header) {
  // The choice between day and night is made at the time of the call, so the same header can give
  // another track later.
  auto dayNight = [](u16 day, u16 night) -> u16 { return IsNight() ? night : day; };
  switch (header) {
  case 72: case 73: case 74: case 75:
    return Check(vars, 2439) ? dayNight(1013, 1042) : 0;
  case 185: return Check(vars, 2443) ? 1001 : 0;
  case 201: return Check(vars, 2440) ? dayNight(1023, 1052) : 0;
  case 251: return Check(vars, 2453) ? 1069 : 0;
  case 256: return Check(vars, 2441) ? dayNight(1006, 1035) : 0;
  case 305: case 306: case 307: case 308: case 309: case 310: case 494: case 497:
    // Flag 2437 wins for the whole group. Only when it is clear does header 305 look at 2438: with
    // that one set, 305 gives 1067 and 306 still gives 0.
    if (Check(vars, 2437)) return dayNight(1016, 1045);
    return header == 305 && Check(vars, 2438) ? 1067 : 0;
  case 312: return Check(vars, 2446) ? 1070 : 0;
  case 314: return Check(vars, 2436) ? 1070 : 0;
  // Headers 314 and 316 share flag 2436 but play different tracks, 1070 and 1065.
  case 316: return Check(vars, 2436) ? 1065 : 0;
  case 318: return Check(vars, 2447) ? 1070 : 0;
  case 399: return Check(vars, 2442) ? dayNight(1006, 1035) : 0;
  case 422: return Check(vars, 2451) ? 1098 : 0;
  default: return 0;
  }
}

// ---------------------------------------------------------------- variables

static BOOL TrySetVarToValue(VarsFlags *vars, u32 var, u16 value) {
  // 0x4000 is 16384, below the lowest variable number used here. A number outside the range is
  // reported before any address is looked up.
  if (var < 0x4000 || var > 0x8000) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  u16 *p = VarsFlags_GetVarAddress(vars, (u16)var);
  // TRUE means the value was really written. A variable without an address gives FALSE and no
  // report.
  if (!p) return FALSE;
  *p = value;
  return TRUE;
}

// A variable without an address reads as 0, so the result doesn't tell a missing variable from one
// that holds 0.
static u16 TryGetVarValue(VarsFlags *vars, u32 var) {
  const u16 *p = VarsFlags_GetVarAddress(vars, (u16)var);
  return p ? *p : 0;
}

#define QZ_VAR_GET(name, var) \
  u16 SystemVars_Get##name(VarsFlags *vars) { return TryGetVarValue(vars, var); }
// The generated setter passes on whether the value was stored.
#define QZ_VAR_SET(name, var) \
  BOOL SystemVars_Set##name(VarsFlags *vars, u16 value) { return TrySetVarToValue(vars, var, value); }
#define QZ_VAR_BOTH(name, var) QZ_VAR_GET(name, var) QZ_VAR_SET(name, var)

// Variables listed with only a getter are written elsewhere if at all: the daily level by
// SystemVars_InitDailyRandomLevel, and the step and purchase counts by the capped increments
// below.
QZ_VAR_BOTH(RivalbellBattery, VAR_RIVALBELL_BATTERY)
QZ_VAR_BOTH(RivalbellStepCount, VAR_RIVALBELL_STEPS)
QZ_VAR_BOTH(SizeContestRecord, VAR_SIZE_CONTEST)
QZ_VAR_BOTH(NewsPressDeadline, VAR_NEWS_DEADLINE)
QZ_VAR_BOTH(PasysneiCounter, VAR_PASYSNEI)
QZ_VAR_BOTH(PartnerTrainerID, VAR_PARTNER_ID)
QZ_VAR_BOTH(ConsecutiveBonusRoundWins, VAR_BONUS_WINS)
QZ_VAR_GET(DailyRandomLevel, VAR_DAILY_LEVEL)
QZ_VAR_GET(DepartmentStoreBuyCount, VAR_STORE_BUYS)
QZ_VAR_GET(BrelvossSquareStepCount, VAR_BRELVOSS_STEPS)
QZ_VAR_BOTH(UndergroundFossilsUnearthed, VAR_FOSSILS)
QZ_VAR_BOTH(UndergroundTrapsSet, VAR_TRAPS)
QZ_VAR_BOTH(UndergroundTalkCounter, VAR_TALKS)
QZ_VAR_BOTH(FriendshipStepCount, VAR_FRIENDSHIP_STEPS)
QZ_VAR_BOTH(SoparonGymFlowerClockState, VAR_FLOWER_CLOCK)
QZ_VAR_GET(BattleTowerPrintState, VAR_TOWER_PRINT)
QZ_VAR_GET(BattleFactoryPrintState, VAR_FACTORY_PRINT)
QZ_VAR_GET(BattleHallPrintState, VAR_HALL_PRINT)
QZ_VAR_GET(BattleCastlePrintState, VAR_CASTLE_PRINT)
QZ_VAR_GET(BattleArcadePrintState, VAR_ARCADE_PRINT)
QZ_VAR_BOTH(UndergroundItemsGivenAway, VAR_ITEMS_GIVEN)
QZ_VAR_BOTH(VaskmireProgress, VAR_VASKMIRE_PROGRESS)
QZ_VAR_BOTH(VraediaEventState, VAR_VRAEDIA)
QZ_VAR_BOTH(VabaeloEventState, VAR_VABAELO)
QZ_VAR_SET(RoamingProufoudroState, VAR_ROAMING_PROUFOUDRO)
QZ_VAR_SET(RoamingTapodouState, VAR_ROAMING_TAPODOU)
QZ_VAR_SET(RoamingZolovruState, VAR_ROAMING_ZOLOVRU)
QZ_VAR_SET(RoamingProdrethState, VAR_ROAMING_PRODRETH)
QZ_VAR_SET(RoamingRinidraState, VAR_ROAMING_RINIDRA)
QZ_VAR_BOTH(VaskmireVrikoftApperanceState, VAR_VRIKOFT)
QZ_VAR_GET(WiFiFrontierCleared, VAR_WIFI_FRONTIER)

#undef QZ_VAR_BOTH
#undef QZ_VAR_SET
#undef QZ_VAR_GET

void SystemVars_SetPlayerStarter(VarsFlags *vars, u16 species) { TrySetVarToValue(vars, VAR_STARTER, species); }
u16 SystemVars_GetPlayerStarter(VarsFlags *vars) { return TryGetVarValue(vars, VAR_STARTER); }

// The three starters form a ring, and the rival gets the next one: 387 gives 390, 390 gives 393,
// and 393 gives 387.
u16 SystemVars_GetRivalStarter(VarsFlags *vars) {
  switch (SystemVars_GetPlayerStarter(vars)) {
  case STARTER_A: return STARTER_B;
  case STARTER_B: return STARTER_C;
  // This covers STARTER_C and also a starter not chosen yet, which reads as 0.
  default: return STARTER_A;
  }
}

// This gives the one that neither the player nor the rival has. For a player with 387 the rival
// has 390, so the answer is 393.
u16 SystemVars_GetPlayerCounterpartStarter(VarsFlags *vars) {
  switch (SystemVars_GetPlayerStarter(vars)) {
  case STARTER_A: return STARTER_C;
  case STARTER_B: return STARTER_A;
  default: return STARTER_B;
  }
}

// The used flag and the step count start over, while the battery keeps its charge.
void SystemVars_ResetRivalbell(VarsFlags *vars) {
  Clear(vars, FLAG_RIVALBELL_USED);
  TrySetVarToValue(vars, VAR_RIVALBELL_STEPS, 0);
}

// TRUE means the index is bad and has been reported, so callers negate it.
static BOOL MarkerIndexBad(u32 n) {
  if (n < SYSTEM_MARKERS) return FALSE;
  ErrorHandling_AssertFail();
  return TRUE;
}

BOOL SystemVars_SetHiddenLocationMagic(VarsFlags *vars, u32 n) {
  // The index test must stay on the left: it stops the evaluation before the marker table is read
  // out of bounds.
  return !MarkerIndexBad(n) && TrySetVarToValue(vars, VAR_HIDDEN_LOCATION + n, sHiddenLocationMarkers[n]);
}
BOOL SystemVars_ClearHiddenLocation(VarsFlags *vars, u32 n) {
  return !MarkerIndexBad(n) && TrySetVarToValue(vars, VAR_HIDDEN_LOCATION + n, 0);
}
BOOL SystemVars_CheckHiddenLocation(VarsFlags *vars, u32 n) {
  // Only the exact marker counts, so a variable with any other nonzero value is not taken as set.
  return !MarkerIndexBad(n) && TryGetVarValue(vars, VAR_HIDDEN_LOCATION + n) == sHiddenLocationMarkers[n];
}
BOOL SystemVars_SetDistributionEventMagic(VarsFlags *vars, u32 n) {
  return !MarkerIndexBad(n) && TrySetVarToValue(vars, VAR_DISTRIBUTION + n, sDistributionEventMarkers[n]);
}
BOOL SystemVars_CheckDistributionEvent(VarsFlags *vars, u32 n) {
  return !MarkerIndexBad(n) && TryGetVarValue(vars, VAR_DISTRIBUTION + n) == sDistributionEventMarkers[n];
}

BOOL SystemVars_ClearBrelvossSquareStepCount(VarsFlags *vars) { return TrySetVarToValue(vars, VAR_BRELVOSS_STEPS, 0); }

// At STEP_COUNT_MAX the same value is written back, so the count stays put instead of wrapping and
// the call still returns TRUE.
static BOOL IncrementCapped(VarsFlags *vars, u32 var) {
  const u16 v = TryGetVarValue(vars, var);
  return TrySetVarToValue(vars, var, (u16)(v < STEP_COUNT_MAX ? v + 1 : v));
}
BOOL SystemVars_IncrementBrelvossSquareStepCount(VarsFlags *vars) { return IncrementCapped(vars, VAR_BRELVOSS_STEPS); }
BOOL SystemVars_IncrementDepartmentStoreBuyCount(VarsFlags *vars) { return IncrementCapped(vars, VAR_STORE_BUYS); }

// 0x12345678 is stored as low 0x5678 and high 0x1234. SystemVars_GetKravrupenLotteryTrainerID
// joins the halves in the same order.
static void StoreLottery(VarsFlags *vars, u32 number) {
  TrySetVarToValue(vars, VAR_LOTTERY_LOW, (u16)number);
  TrySetVarToValue(vars, VAR_LOTTERY_HIGH, (u16)(number >> 16));
}

u32 SystemVars_GetKravrupenLotteryTrainerID(VarsFlags *vars) {
  // The cast to u32 comes before the shift, because a u16 would be promoted to a signed int and a
  // high half of 0x8000 or more would not fit.
  return (u32)TryGetVarValue(vars, VAR_LOTTERY_HIGH) << 16 | TryGetVarValue(vars, VAR_LOTTERY_LOW);
}

void SystemVars_RandomizeKravrupenLotteryTrainerID(VarsFlags *vars) {
  // The two draws are separate statements so that their order is fixed. Within one expression the
  // compiler could make either call first, and the same seed could give another number.
  const u32 low = LCRNG_Next();
  const u32 high = LCRNG_Next();
  StoreLottery(vars, high << 16 | low);
}

// The number depends only on the own group's current rand, so saves that share that value get the
// same number. Nothing is drawn from LCRNG.
void SystemVars_SynchronizeKravrupenLotteryTrainerID(SaveData *save) {
  const u32 r = RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save));
  // The arithmetic is unsigned and wraps at 32 bits. An r of 0 gives 12345 and an r of 1 gives
  // 1103527590.
  StoreLottery(SaveData_GetVarsFlags(save), r * LOTTERY_MUL + LOTTERY_ADD);
}

void SystemVars_InitDailyRandomLevel(SaveData *save) {
  // The remainder is 0 to 97, so the level is 2 to 99: a draw of 200 leaves 4 and stores 6.
  TrySetVarToValue(SaveData_GetVarsFlags(save), VAR_DAILY_LEVEL, (u16)(LCRNG_Next() % DAILY_LEVELS + DAILY_LEVEL_MIN));
}

BOOL SystemVars_SetTotalTurnsForLastBattle(VarsFlags *vars, u16 turns) {
  // One is added, so a battle of 0 turns is stored as 1. Readers have to subtract it again.
  return TrySetVarToValue(vars, VAR_LAST_TURNS, (u16)(turns + 1));
}

// Clears the old visit, picks a tier from the furniture owned, then draws whether someone comes
// and who.
void SystemVars_UpdateVillaVisitor(SaveData *save) {
  const Location *where = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save));
  // While the player stands on either villa map nothing changes, so a visit in progress keeps its
  // flags and variables.
  if (where->mapId == (s32)VILLA_MAP_A || where->mapId == (s32)VILLA_MAP_B) return;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  Clear(vars, FLAG_VILLA_INSIDE);
  Clear(vars, FLAG_VILLA_OUTSIDE);
  u32 owned = 0;
  for (u32 i = 0; i < VILLA_FURNITURE; i++) owned += Check(vars, FLAG_VILLA_FURNITURE + i);
  // 0 to 7 pieces give tier 0, 8 to 11 tier 1, and 12 or more tier 2.
  const u32 tier = owned >= 12 ? 2 : owned >= 8 ? 1 : 0;
  u32 visitor = VILLA_NO_VISITOR;
  // The draw is 0 to 99 and the comparison is inclusive, so a chance of 30 passes for draws 0 to
  // 30. If it doesn't pass, visitor stays VILLA_NO_VISITOR.
  if (LCRNG_Next() % 100u <= sVillaVisitorChances[tier]) {
    // A ROM count of 0 would divide by zero: it counts as one visitor.
    const u32 count = sVillaVisitorCounts[tier] ? sVillaVisitorCounts[tier] : 1u;
    visitor = LCRNG_Next() % count;
  }
  TrySetVarToValue(vars, VAR_VILLA_VISITOR, (u16)visitor);
  // This draw of 0 to 4 is made even without a visitor. The function thus takes two or three
  // numbers from LCRNG, and changing that would shift the random values that follow.
  TrySetVarToValue(vars, VAR_VILLA_DRAW, (u16)(LCRNG_Next() % VILLA_DRAWS));
}

void SystemVars_SetRoamingSpeciesState(VarsFlags *vars, u32 species, u16 state) {
  // Each listed species has its own state variable. Any other number is ignored without a report.
  switch (species) {
  case 488: SystemVars_SetRoamingProufoudroState(vars, state); break;
  case 481: SystemVars_SetRoamingTapodouState(vars, state); break;
  case 146: SystemVars_SetRoamingZolovruState(vars, state); break;
  case 145: SystemVars_SetRoamingProdrethState(vars, state); break;
  case 144: SystemVars_SetRoamingRinidraState(vars, state); break;
  default: break;
  }
}

} // namespace QZ_NS
