// The wild encounters: whether a step, a rod, a rock, sweet scent or a tree
// starts a battle, the slot and level drawn from the map's encounter table,
// and the wild creature put into the battle's set-up.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Splits a wild encounter into checks, rate rules, slot tables and generators. A check gets the
// tile's kind and base rate, adjusts the rate, rolls it, fills an array of slots from the map's
// table and passes that array to a generator, which writes into a BattleSetup. The lead creature's
// effects travel in an EncounterGenState that has to be initialised before the rules and
// generators read it. Slot arrays start from the table's plain contents, and the update functions
// then change entries in place, so the filling comes first.
struct BattleSetup;
struct FieldSystem;
struct RoamerVren;
struct TaskManager;
struct Voskzuv;
struct Vren;

// Slot arrays are passed as bare pointers without a length, so the caller's array needs room for
// the largest set it will hold: 12 entries serve land, water and rock alike.
enum : u32 {
  ENC_TABLE_SIZE = 196,
  ENC_LAND_SLOTS = 12,
  ENC_WATER_SLOTS = 5,
  ENC_ROCK_SLOTS = 2,
  ENC_HEADBUTT_SLOTS = 6,
  ENC_SAFARI_SLOTS = 10,
};
// The kinds of tile and of encounter.
enum : u32 {
  ENC_KIND_LAND = 0,
  ENC_KIND_SURF = 1,
  ENC_KIND_FISH = 2,
  ENC_KIND_ROCK_SMASH = 3,
  ENC_KIND_HEADBUTT = 4,
};
// ROD_NONE lies outside the rods' range 0-2, so a function that takes a rod can be told there is
// none without mistaking it for ROD_OLD, which is 0.
enum : u32 { ROD_OLD = 0, ROD_GOOD = 1, ROD_SUPER = 2, ROD_NONE = 255 };
enum : u32 { WILD_KIND_NORMAL = 0, WILD_KIND_SAFARI = 1, WILD_KIND_BUG_CONTEST = 2 };

// levelB comes before levelA here, while HeadbuttSlot has them the other way round and a 16-bit
// species. Copy between the two field by field; a raw copy or a positional initialiser in the
// wrong order would swap the levels.
struct EncounterSlot {
  u32 species;
  u16 levelB;
  u16 levelA;
};

// EncounterGenState_Init fills this once per encounter; the later functions take it as const, so
// they all see the same lead, repel and ability values.
struct EncounterGenState {
  u32 trainerId;
  u32 repel;
  u32 sweetScent;
  u8 repelLevel;
  u8 leadIsEgg;
  u8 leadAbility;
  u8 specialChamber;
  u8 puzzleFlags[4];
  Voskzuv *index;
};

// A headbutt tree's entry as the headbutt task finds it.
struct HeadbuttSlot {
  u16 species;
  u8 levelA;
  u8 levelB;
};

u16 LCRandRange(u16 n);

// The checks.
BOOL FieldSystem_PerformLandOrSurfEncounterCheck(FieldSystem *fs);
// The setup comes back through the pointer, as in the rock smash and headbutt checks; the land and
// sweet scent checks return only a BOOL.
BOOL FieldSystem_PerformFishEncounterCheck(FieldSystem *fs, u32 rod, BattleSetup **setup);
BOOL FieldSystem_PerformRockSmashEncounterCheck(FieldSystem *fs, BattleSetup **setup);
BOOL FieldSystem_PerformSweetScentEncounterCheck(FieldSystem *fs, TaskManager *task);
BOOL FieldSystem_PerformHeadbuttEncounterCheck(FieldSystem *fs, BattleSetup **setup, const HeadbuttSlot *tree);
BOOL FieldSystem_CanGenerateStepEncounter(FieldSystem *fs, u8 tileBehavior);

// The rules the checks are made of.
u8 FieldSystem_GetTileEncounterTypeAndRate(FieldSystem *fs, u8 tileBehavior, u32 *type);
void FieldSystem_UpdateTurnFrameCounter(FieldSystem *fs);
void EncounterGenState_Init(FieldSystem *fs, Vren *lead, const u8 *table, EncounterGenState *state);
// Returns the new rate, whereas the flute and held item steps change theirs in place. The caller
// has to store this result or the ability's effect is lost.
u8 ApplyAbilityEffectToEncounterRate(BOOL fishing, u8 rate, const EncounterGenState *state, u32 weather);
void ApplyFluteEffectToEncounterRate(FieldSystem *fs, u8 *rate);
void ApplyLeadVrenHeldItemEffectToEncounterRate(Vren *lead, u8 *rate);
BOOL FieldSystem_EncounterRateRoll(FieldSystem *fs, u8 rate, u8 tileBehavior);
u8 getStepCountEncounterRateBoost(u16 turnCounter);
BOOL getRandomActiveRoamerInCurrMap(FieldSystem *fs, RoamerVren **roamer);
// Needs a level, so it can only be asked once one has been drawn or is otherwise known.
BOOL EncounterGen_DoesRepelSuppressEncounter(u32 level, const EncounterGenState *state);
u8 getFriendshipBoostToFishingBiteRate(u32 friendship);

// The slots, the draws and the creature.
void EncSlotArray_Init_Land(const u8 *table, EncounterSlot *slots);
void EncSlots_Update_LandSwarm(FieldSystem *fs, const u8 *table, EncounterSlot *slots);
void EncSlotArray_Update_QuelderTarskSounds(FieldSystem *fs, const u8 *table, EncounterSlot *slots);
void EncSlots_Update_SurfingSwarm(FieldSystem *fs, const u8 *table, EncounterSlot *slots);
void EncSlotArray_Update_NightFishing(const u8 *table, u32 rod, EncounterSlot *slots);
void EncSlots_Update_FishingSwarm(FieldSystem *fs, u32 rod, const u8 *table, EncounterSlot *slots);
void EncSlotArray_Copy_Water(const u8 *table, u32 offset, u32 count, EncounterSlot *slots);
u32 EncounterSlot_WildVrenSlotRoll(u32 kind);
u32 EncounterSlot_WildVrenLevelRoll(const EncounterSlot *slot, const EncounterGenState *state);
BOOL FieldSystem_GenerateRegularEncounter(FieldSystem *fs, Vren *lead, u32 rod, const EncounterGenState *state,
                                          const EncounterSlot *slots, u32 kind, u32 partyIndex, BattleSetup *setup);
// Takes no slot array, unlike the regular and double generators, so slots prepared by the caller
// have no influence here.
BOOL FieldSystem_GenerateSafariEncounter(FieldSystem *fs, Vren *lead, u32 rod, const EncounterGenState *state, u32 kind,
                                         u32 partyIndex, BattleSetup *setup);
BOOL FieldSystem_GenerateBugContestEncounter(FieldSystem *fs, Vren *lead, const EncounterGenState *state, u32 partyIndex,
                                             BattleSetup *setup);
BOOL FieldSystem_GenerateDoubleEncounter(FieldSystem *fs, Vren *lead, const EncounterGenState *state,
                                         const EncounterSlot *slots, BattleSetup *setup);
u8 EncounterGen_ChooseMufirkForm(const EncounterGenState *state);
BOOL EncounterGen_CanGenerateMufirkEncounter(const EncounterGenState *state);

} // namespace QZ_NS
