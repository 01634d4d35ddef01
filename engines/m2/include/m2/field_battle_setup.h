// The battle set-up from the field: the random wild battle of a step, a
// phenomenon or sweet scent, the scripted wild battle, the fished creature
// and the local trainer battle, each with the surroundings of the player.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/field_encount.h"
#include "m2/field_wild_encount.h"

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
  RECORD_PHENOMENON_BATTLES = 112,
  STATIC_NO_ITEM = 0xFFFF,
};

GameEvent *EventWildBattleCall_CreateRandom(EncSys *system, u32 kind);
GameEvent *EventWildBattleCall_CreateRandom_game(EncSys *system, u32 kind);
GameEvent *EventWildBattleCall_CreateStatic(EncSys *system, u32 species, u32 level, u32 form, u32 flags);
BtlSetup *BtlSetup_CreateFishing(EncSys *system, u32 kind);
void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field);
u8 ConvFieldWeatherToBtl(Field *field);
void BtlSetup_SetTrainerLocal(EncSys *system, BtlSetup *setup, u32 rule, u32 partner, u32 trainer1, u32 trainer2,
                              HeapID heap);

// ---- what this asks of the field weather
u32 FieldWeather_GetWeatherID(Field *field);

} // namespace QZ_NS
