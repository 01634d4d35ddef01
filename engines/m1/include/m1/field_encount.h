// Wild encounters: the zone's encounter table, the per-game step state, the
// field's encounter system, the checks that decide a battle and the manager
// and records that make its creatures.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/btl_setup.h"
#include "m1/game_system.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct FieldPlayer;
struct GameData;
struct PartyVsk;
struct PlayerInfo;
struct QVL_Personal;
struct VoskParty;

enum : u32 {
  ENC_TABLE_SIZE = 232,
  ENC_TABLE_SEASONS = 4,
  ENC_LOADED = 0x80,
  ENC_TYPES = 7,
  ENC_TYPE_LAND = 0,
  ENC_TYPE_LAND_DOUBLE = 1,
  ENC_TYPE_LAND_PHENOMENON = 2,
  ENC_TYPE_SURF = 3,
  ENC_TYPE_SURF_PHENOMENON = 4,
  ENC_TYPE_FISH = 5,
  ENC_TYPE_FISH_PHENOMENON = 6,
  ENC_TYPE_NONE = 255,
  ENC_LAND_SLOTS = 12,
  ENC_WATER_SLOTS = 5,
  ENC_KIND_STEP = 0,
  ENC_KIND_PHENOMENON = 1,
  ENC_KIND_SWEET_SCENT = 2,
  ENC_KIND_FOREST = 3,
  ENC_KIND_FISHING = 4,
  ENC_KIND_CAPTURE_DEMO = 5,
  ENC_STEPS_MAX = 40960,
  ENC_SPECIES_LAST = 649,
  ENC_FORM_RANDOM = 31,
  ENC_ITEM_LAST = 626,
  // Set-up flags a wild battle carries to the battle.
  ENC_SETUP_FISHING = 1,
  ENC_SETUP_STATIC_1 = 4,
  ENC_SETUP_ROAMING = 8,
  ENC_SETUP_DOUBLE_LAND = 32,
  ENC_SETUP_STATIC_80 = 128,
  ENC_SETUP_STATIC_100 = 512,
  // The manager's flags: fishing, a repel on, forced (no repel), a double
  // battle; the lead's rate doubled or halved, fishing rate doubled, better
  // items, its nature, the opposite gender, types 8 and 12 preferred,
  // higher levels, the weak kept away.
  ENC_MGR_FISHING = 0x0002, ENC_MGR_REPEL = 0x0004, ENC_MGR_FORCED = 0x0008, ENC_MGR_DOUBLE = 0x0020,
  ENC_MGR_RATE_DOUBLED = 0x0040, ENC_MGR_RATE_HALVED = 0x0080, ENC_MGR_FISH_RATE_DOUBLED = 0x0100,
  ENC_MGR_ITEM_BOOST = 0x0200, ENC_MGR_SYNC_NATURE = 0x0400, ENC_MGR_OPPOSITE_GENDER = 0x0800,
  ENC_MGR_PREFER_TYPE_8 = 0x1000, ENC_MGR_PREFER_TYPE_12 = 0x2000, ENC_MGR_HIGHER_LEVELS = 0x4000,
  ENC_MGR_WEAK_REPELLED = 0x8000,
  SWARM_ENTRIES = 17,
  SWARM_ENTRY_SIZE = 8,
  HELD_ITEM_ROWS = 4,
};

struct EncountSlot {
  u16 speciesForm;  // bits 0-10 species, 11-15 form (31 random)
  u8 minLevel;
  u8 maxLevel;
};
static_assert(sizeof(EncountSlot) == 4);

struct EncountTable {
  u8 rates[ENC_TYPES];
  u8 setting;  // bit 7 loaded; bits 0-6 the phenomenon setting
  EncountSlot land[ENC_LAND_SLOTS];
  EncountSlot landDouble[ENC_LAND_SLOTS];
  EncountSlot landPhenomenon[ENC_LAND_SLOTS];
  EncountSlot surf[ENC_WATER_SLOTS];
  EncountSlot surfPhenomenon[ENC_WATER_SLOTS];
  EncountSlot fish[ENC_WATER_SLOTS];
  EncountSlot fishPhenomenon[ENC_WATER_SLOTS];
};
static_assert(sizeof(EncountTable) == ENC_TABLE_SIZE);

struct PhenomenonSpot {
  u16 zone;
  s16 gx, gy, gz;
  s32 height;
  u8 kind;
  u8 state;
};

struct EncountState {
  u16 gx, gy, gz;  // where the last battle started
  u16 moved;
  u32 steps;
  s32 phenomenonSteps;
  PhenomenonSpot spot;
};

struct EncSys {
  Field *field;
  GSYS *gsys;
  GameData *gameData;
  EncountTable *table;
  void *effect;  // the effect-encounter work
};

struct WildVskParam {
  u16 species;
  u16 item;  // 0 from the species, 1-626 this item, above none
  u8 level;
  u8 form;
  u8 shiny;  // 2 never
  u8 hiddenAbility;
  u8 gender;  // 0 by the rules, 1 the first range, 2 the second
};

struct EncountManager {
  GameData *gameData;
  void *encountSave;
  s32 type;
  s32 kind;
  u32 randomiser;
  u8 slotCount;
  u8 wildCount;
  u16 leadSpecies;
  u16 leadItem;
  u8 leadEgg;
  u8 leadAbility;
  u8 leadGender;
  u8 leadNature;
  u8 firstAbleLevel;
  u32 trainerId;
  PlayerInfo *player;
  u16 flags;
};

// A swarm row: its zone, species, form and levels.
struct SwarmEntry {
  u16 zone, species;
  u8 form, minLevel, maxLevel, spare;
};
static_assert(sizeof(SwarmEntry) == SWARM_ENTRY_SIZE);

// ROM tables.
extern SwarmEntry field_wild_encount_SWARMS[SWARM_ENTRIES];
extern u8 field_wild_encount_HELD_ITEM_CHANCES[HELD_ITEM_ROWS * 3];

// ---------------------------------------------------------------- the checks
EncSys *EncSys_Create(Field *field);
void EncSys_Free(EncSys *sys);
void EncSys_UpdateEncountRate(EncountState *state, FieldPlayer *player);
void EncountState_UpdateTerrain(EncountState *state, FieldPlayer *player);
u32 EncountState_GetEncountRateStepCounter(const EncountState *state);
u32 FieldEncount_DecideTypeByTerrain(EncSys *sys, u32 kind, s32 *bonus);
u32 EncSys_GetEncountRateConfig(EncSys *sys, u32 type, s32 bonus);
BOOL EncSys_CheckRNGEncounter(EncSys *sys, EncountState *state, u32 rate);
u32 EncountState_SyncToPlayer(void);
GameEvent *EventWildBattleCall_CreateRandom_game(EncSys *sys, u32 kind);
BtlSetup *BtlSetup_CreateFishing(EncSys *sys, BOOL onSpot);
void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field);
u32 ConvFieldWeatherToBtl(Field *field);
void FieldEncount_SetupRoaming(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, const WildVskParam *wild);
void FieldEncount_SetupNVosk(EncSys *sys, EncountManager *m, BtlSetup *setup, HeapID heap, void *roamer);
void BtlSetup_SetTrainerLocal(EncSys *sys, BtlSetup *setup, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                              HeapID heap);
// The forest's checks in the special-town zones: the rate from the steps
// and the active residents, and the resident whose creature comes out.
struct FieldTownEncountBlock;
u32 FieldEncount_CalcForestRate(u32 steps, u32 residents);
BOOL FieldEncount_SetupNormal(EncountState *state, void *townPopulation);
BOOL FieldEncount_PickForestResident(const FieldTownEncountBlock *const *residents, u32 type, WildVskParam *out);
// ---------------------------------------------------------------- the phenomena
enum : u32 { PHENOMENON_SETTINGS = 3, PHENOMENON_WINDOWS = 5, PHENOMENON_DUST_ITEMS = 10, PHENOMENON_CANDIDATES = 121 };

struct PhenomenonSetting {
  u8 interval, chance;  // steps between tries, percent
};
struct PhenomenonWindow {
  s8 x0, x1, z0, z1;  // offsets from the player, within his 32-tile block
};
struct PhenomenonCandidate {
  u16 kind;
  s16 gx, gy, gz;
  s32 height;
};
struct FieldEffects;
struct FieldTerrainEffectTCB;
struct EffectEncountState {
  FieldEffects *effects;
  u16 count;
  PhenomenonCandidate candidates[PHENOMENON_CANDIDATES];
  FieldTerrainEffectTCB *spotEffect;
  u16 interval, chance, item;
};

// ROM tables.
extern PhenomenonSetting field_phenomena_SETTINGS[PHENOMENON_SETTINGS];
extern PhenomenonWindow field_phenomena_WINDOWS[PHENOMENON_WINDOWS];
extern u16 field_phenomena_DUST_ITEMS[PHENOMENON_DUST_ITEMS];

void *EffectEncountState_Create(HeapID heap);
void EffectEncountState_Free(void *work);
void PrepareFieldEncountSystem(EncSys *sys, void *work);
void EffectEncount_Exit(EncSys *sys, void *work);
void EffectEncount_ReloadSetting(Field *field);
void GameData_ResetPhenomenonSteps(GameData *gd);
void EffectEncount_ConsumeSpot(EncSys *sys);
void EffectEncount_SetEffectHidden(EncSys *sys, BOOL hidden);
u32 EffectEncount_GetItemId(EncSys *sys);
BOOL IsPositionOccupiedByActorAny(EncSys *sys, s32 x, s32 y, s32 z, BOOL skipPlayer);
u32 GetRandomWingItemID(void);
u32 EffectEncount_GenDustCloudItem(void);
GameEvent *CallGivePhenomenonItem(GSYS *gsys, HeapID heap);
// The battle-call event of a decided wild battle.
GameEvent *EventWildBattleCall_Create(GSYS *gsys, Field *field, BtlSetup *setup, BOOL isStatic, u32 kind);
GameEvent *EventTrainerBattleCall_Create(GSYS *gsys, Field *field, u32 rule, u32 partner, u32 trainer, u32 second,
                                         u32 flags);

// ---------------------------------------------------------------- the creatures
void CreateEncountManager(EncountManager *m, GameData *gd, u32 type, u32 kind, u32 weather);
void SetupEncountFlagsByPartyVoskAbil(EncountManager *m, u32 weather);
u32 FieldEncount_CalcEncountRate(EncountManager *m, GameData *gd, u32 rate);
u32 FieldEncount_GenWilds(const EncountTable *table, EncountManager *m, u32 zone, WildVskParam *out);
void *FieldEncount_RndCheckRoaming(const EncountTable *table, EncountManager *m, u32 zone);
void FieldEncount_CreateWildVsk(PartyVsk *out, EncountManager *m, const WildVskParam *wild);
void FieldEncount_GenRoamingVsk(PartyVsk *out, EncountManager *m, void *roamer);
u32 FieldEncount_GenPID(EncountManager *m, const QVL_Personal *personal, const WildVskParam *wild);
void FieldEncount_SetRandomHeldItem(PartyVsk *vsk, const QVL_Personal *personal, BOOL boost, BOOL doubleLand);
const SwarmEntry *getSwarmDataPtr(GameData *gd);
u32 getSwarmLevelRangeFromData(GameData *gd);
u32 GetEncountSlotByProbability(void);
u32 EncountMakeRnd12(u32 count);
u32 EncountMakeRnd5T1(u32 count);
u32 EncountMakeRnd5T2(u32 count);
u32 EncountMakeRndFull(u32 count);

}  // namespace QZ_NS
