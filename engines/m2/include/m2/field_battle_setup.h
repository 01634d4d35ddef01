// The battle set-up from the field: the random wild battle of a step, a
// phenomenon or sweet scent, the scripted wild battle, the fished creature
// and the local trainer battle, each with the surroundings of the player.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlFieldStatus;
struct BtlSetup;
struct EncSys;
struct EncountState;
struct Field;
struct FieldPlayer;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PlayerInfo;

enum : u32 {
  ENC_KIND_STEP = 0,
  ENC_KIND_PHENOMENON = 1,
  ENC_KIND_SWEET_SCENT = 2,
  ENC_KIND_FISHING = 4,
  ENC_TYPES = 7,
  ENC_TYPE_FISHING = 5,
  ENC_TYPE_FISHING_SPECIAL = 6,
  ENC_TYPE_FIXED = 255,
  ENC_MGR_ALLY = 0x10,
  ENC_MGR_DOUBLE = 0x20,
  RECORD_PHENOMENON_BATTLES = 112,
  STATIC_NO_ITEM = 0xFFFF,
};

// One wild creature the encounter system is to make.
struct WildVoskParam {
  s16 species;
  u16 heldItem;  // 0 random, 1-638 that item, above none
  u8 level;
  u8 form;
  s8 rareMode;
  s8 hiddenAbility;
  u8 reserved[4];
  s8 gender;  // 0 random, 1 first, 2 second
  u8 pad[3];
};

// The encounter system's per-check record, filled by CreateEncountManager.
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

GameEvent *EventWildBattleCall_CreateRandom(EncSys *system, u32 kind);
GameEvent *EventWildBattleCall_CreateRandom_game(EncSys *system, u32 kind);
GameEvent *EventWildBattleCall_CreateStatic(EncSys *system, u32 species, u32 level, u32 form, u32 flags);
BtlSetup *BtlSetup_CreateFishing(EncSys *system, u32 kind);
void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field);
u8 ConvFieldWeatherToBtl(Field *field);
void BtlSetup_SetTrainerLocal(EncSys *system, BtlSetup *setup, u32 rule, u32 partner, u32 trainer1, u32 trainer2,
                              HeapID heap);

// ---- services of the encounter system
BOOL EncSys_IsActive(EncSys *system, u32 ignored);
GameData *EncSys_GetGameData(EncSys *system);
const u8 *EncSys_GetEncountData(EncSys *system);
u32 FieldEncount_DecideTypeByTerrain(u32 attribute, u32 kind);
void CreateEncountManager(EncountManager *manager, GameData *gd, u32 type, u32 kind, u32 weather);
u32 FieldEncount_CalcEncountRate(EncountManager *manager, GameData *gd, u32 rate);
BOOL EncSys_CheckRNGEncounter(EncSys *system, EncountState *state, u32 rate, u32 type);
void *FieldEncount_RndCheckRoaming(EncountManager *manager, u32 zone);
u32 FieldEncount_RndCheckNVosk(EncountManager *manager, u32 zone);
void FieldEncount_SetupRoaming(EncSys *system, EncountManager *manager, BtlSetup *setup, HeapID heap, void *roaming);
u32 FieldEncount_GenWilds(const u8 *data, EncountManager *manager, u32 zone, WildVoskParam *list);
void FieldEncount_SetupNormal(EncSys *system, EncountManager *manager, BtlSetup *setup, HeapID heap,
                              WildVoskParam *list);
void FieldEncount_SetupNVosk(EncSys *system, EncountManager *manager, BtlSetup *setup, HeapID heap, u32 slot);
void EncountState_SyncToPlayer(EncountState *state, FieldPlayer *player);

} // namespace QZ_NS
