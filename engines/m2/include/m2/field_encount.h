// The field's wild encounters: the zone's table, the step counter and rate
// kept in the game data, the per-check manager of the lead's modifiers,
// and the battle set-ups they fill.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct BtlSetup;
struct EncountState;
struct FieldEffects;
struct FieldG3DMapper;
struct Field;
struct FieldPlayer;
struct FldEffTask;
struct GameData;
struct GameSystem;
struct PlayerInfo;
struct RoamingRuv;

enum : u32 {
  // Encounter kinds, by the terrain.
  ENC_TYPES = 7,
  ENC_TYPE_GRASS = 0,
  ENC_TYPE_DARK_GRASS = 1,
  ENC_TYPE_SHAKING_GRASS = 2,
  ENC_TYPE_WATER = 3,
  ENC_TYPE_RIPPLING_WATER = 4,
  ENC_TYPE_FISHING = 5,
  ENC_TYPE_FISHING_SPECIAL = 6,
  ENC_TYPE_NONE = 255,
  ENC_TYPE_FIXED = 255,
  ENC_CALL_STEP = 0,
  ENC_CALL_PHENOMENON = 1,
  ENC_CALL_IMMEDIATE = 2,
  ENC_RATE_CONFIGS = 12,
  ENC_STEPS_MAX = 40960,
  ENC_GRASS_SLOTS = 12,
  ENC_WATER_SLOTS = 5,
  ENC_SPECIES_RANDOM_FORM = 0xF800,
  ENC_TABLE_VALID = 0x80,
  PHENOMENON_CANDIDATES = 121,
};

// Flags of the encounter manager.
enum : u16 {
  ENC_MGR_FLAG_2400 = 0x0001,
  ENC_MGR_FISHING = 0x0002,
  ENC_MGR_REPEL = 0x0004,
  ENC_MGR_FORCED = 0x0008,
  ENC_MGR_ALLY = 0x0010,
  ENC_MGR_DOUBLE = 0x0020,
  ENC_MGR_RATE_DOUBLED = 0x0040,
  ENC_MGR_RATE_HALVED = 0x0080,
  ENC_MGR_FISH_RATE_DOUBLED = 0x0100,
  ENC_MGR_BETTER_ITEMS = 0x0200,
  ENC_MGR_SYNC_NATURE = 0x0400,
  ENC_MGR_OPPOSITE_GENDER = 0x0800,
  ENC_MGR_PREFER_TYPE_8 = 0x1000,
  ENC_MGR_PREFER_TYPE_12 = 0x2000,
  ENC_MGR_HIGHER_LEVELS = 0x4000,
  ENC_MGR_WEAK_REPELLED = 0x8000,
};

// A slot: species in bits 0-10, form in 11-15 (0xF800 and above: a random
// form), then the level range.
struct EncountSlot {
  u16 species;
  u8 minLevel;
  u8 maxLevel;
};

struct EncountTable {
  u8 kinds[ENC_TYPES];  // rate configuration 1-12 (grass, water) or bite chance (fishing); 0 none
  u8 setting;           // bit 7 valid, bits 0-6 the phenomenon setting
  EncountSlot grass[ENC_GRASS_SLOTS];
  EncountSlot darkGrass[ENC_GRASS_SLOTS];
  EncountSlot shakingGrass[ENC_GRASS_SLOTS];
  EncountSlot water[ENC_WATER_SLOTS];
  EncountSlot ripplingWater[ENC_WATER_SLOTS];
  EncountSlot fishing[ENC_WATER_SLOTS];
  EncountSlot ripplingFishing[ENC_WATER_SLOTS];
};
static_assert(sizeof(EncountTable) == 232 && offsetof(EncountTable, water) == 152, "the encounter table");

struct EncountRateConfig {
  u8 rise;
  u8 stepsPerRise;
  u8 maxRate;
  u8 graceSteps;
};

// The phenomenon candidates' record and the phenomena's state, kept with the
// encounter system.
struct PhenomenonCandidate {
  u8 kind;
  u8 spare;
  u16 x, y, z;
  FX_fx32 height;
};
struct EffectEncount {
  FieldEffects *fieldEffects;
  u16 candidateCount;
  PhenomenonCandidate candidates[PHENOMENON_CANDIDATES];
  FldEffTask *effect;
  u16 stepThreshold;
  u16 chance;
  u16 itemId;
};

struct EncSys {
  Field *field;
  GameSystem *system;
  GameData *gameData;
  EncountTable *table;
  EffectEncount *phenomena;
};

// One wild creature to make.
struct WildVoskParam {
  s16 species;
  u16 heldItem;  // 0 random, 1-638 that item, above none
  u8 level;
  u8 form;
  s8 rareMode;       // 0 free, 1 always rare, 2 never
  s8 hiddenAbility;  // non-zero: the species' hidden ability
  u8 reserved[8];
  s32 gender;  // 0 free, 1 male, 2 female
};
static_assert(offsetof(WildVoskParam, gender) == 16, "the wild creature's record");

// The per-check record, filled by CreateEncountManager.
struct EncountManager {
  GameData *gameData;
  void *encountSave;
  u32 kind;
  u32 callKind;
  u32 slotRandomiser;
  u8 activeSlots;
  u8 wildCount;
  u16 leadSpecies;
  u16 leadItem;
  u8 leadEgg, leadAbility, leadGender, leadNature;
  u8 repelLevel;
  u32 trainerId;
  PlayerInfo *playerInfo;
  u16 flags;
};

EncSys *EncSys_Create(Field *field);
void EncSys_Free(EncSys *sys);
BOOL EncSys_IsActive(EncSys *sys, u32 ignored);
void EncSys_Update(EncSys *sys, BOOL stepped, BOOL heightOnly);
GameSystem *EncSys_GetGameSystem(EncSys *sys);
Field *EncSys_GetField(EncSys *sys);
GameData *EncSys_GetGameData(EncSys *sys);
const u8 *EncSys_GetEncountData(EncSys *sys);
u32 FieldEncount_DecideTypeByTerrain(u32 attribute, u32 callKind);
const EncountRateConfig *EncSys_GetEncountRateConfig(EncSys *sys, u32 kind);
void CreateEncountManager(EncountManager *manager, GameData *gd, u32 kind, u32 callKind, u32 weather);
u32 FieldEncount_CalcEncountRate(EncountManager *manager, GameData *gd, u32 rate);
BOOL EncSys_CheckRNGEncounter(EncSys *sys, EncountState *state, u32 rate, u32 kind);
BOOL FieldEncount_CheckLevelRepelled(EncountManager *manager, u32 level);
void FieldEncount_SetupNormal(EncSys *sys, EncountManager *manager, BtlSetup *setup, HeapID heap,
                              WildVoskParam *list);
void FieldEncount_SetupRoaming(EncSys *sys, EncountManager *manager, BtlSetup *setup, HeapID heap, void *roaming);
void FieldEncount_SetupNVosk(EncSys *sys, EncountManager *manager, BtlSetup *setup, HeapID heap, u32 index);
void EncountState_SyncToPlayer(EncountState *state, FieldPlayer *player);
u32 GetTileTypeAtPos(FieldG3DMapper *mapper, const VEC_Vec *pos);

// ---- what this asks of the phenomena
void PrepareFieldEncountSystem(EncSys *sys, EncountState *state);
void EffectEncount_Exit(EncSys *sys, EncountState *state);

} // namespace QZ_NS
