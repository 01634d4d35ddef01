// Block 21: the roaming creatures, the player's map history, two random
// values, the mass outbreak, the repel's steps and the flute's effect.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays out one save block and the calls on it. Save_Roamers_Get yields the block from the save,
// and a slot from 0 to 3 then picks both a creature's record and its entry in the parallel
// locations array.
struct SaveData;

// Codes 1 to 8 follow the order of RoamerVren's fields from mapId to active; the reserved byte has
// no code.
enum : u32 {
  ROAMERS_SIZE = 104,
  ROAMER_SLOTS = 4,
  ROAMER_RECORD_SIZE = 20,
  ROAMER_MAP = 1,
  ROAMER_IVS = 2,
  ROAMER_PERSONALITY = 3,
  ROAMER_SPECIES = 4,
  ROAMER_HP = 5,
  ROAMER_LEVEL = 6,
  ROAMER_STATUS = 7,
  ROAMER_ACTIVE = 8,
};

struct RoamerVren {
  u32 mapId;
  u32 ivs;
  u32 personality;
  u16 species;
  u16 hp;
  u8 level;
  u8 status;
  u8 active;
  u8 reserved;
};
static_assert(sizeof(RoamerVren) == ROAMER_RECORD_SIZE);

// 16 + 4 x 20 + 4 + 4 = 104 bytes without padding, so an added field changes the saved layout
// unless it takes the reserved byte.
struct RoamerSave {
  u32 rand1;
  u32 rand2;
  u32 currentMap;
  u32 previousMap;
  RoamerVren roamers[ROAMER_SLOTS];
  u8 locations[ROAMER_SLOTS];
  u8 outbreakActive;
  u8 repelSteps;
  u8 reserved;
  u8 flute;
};
static_assert(sizeof(RoamerSave) == ROAMERS_SIZE);

RoamerSave *Save_Roamers_Get(SaveData *save);
void Roamers_SetRand(RoamerSave *block, u32 value);
u32 Roamers_GetRand(const RoamerSave *block, u32 which);
void RoamerSave_SetOutbreakActive(SaveData *save);
u8 RoamerSave_OutbreakActive(const RoamerSave *block);
void PlayerLocationHistoryPush(RoamerSave *block, u32 mapId);
u32 PlayerLocationHistoryGetBack(const RoamerSave *block);
u8 Roamer_GetLocation(const RoamerSave *block, u32 slot);
void Roamer_SetLocation(RoamerSave *block, u32 slot, u8 index);
RoamerVren *Roamers_GetRoamVrenStats(RoamerSave *block, u32 slot);
u8 GetRoamerIsActiveByIndex(const RoamerSave *block, u32 slot);
u32 GetRoamerData(const RoamerVren *record, u32 attribute);
// The value comes as 32 bits but is held at its field's width: a level has 8 bits, so 256 can't be
// kept.
void SetRoamerData(RoamerVren *record, u32 attribute, u32 value);
void RoamerVren_Init(RoamerVren **record);
u8 *RoamerSave_GetRepelAddr(RoamerSave *block);
BOOL RoamerSave_RepelNotInUse(const RoamerSave *block);
void RoamerSave_SetFlute(RoamerSave *block, u8 effect);
u8 RoamerSave_GetFlute(const RoamerSave *block);

} // namespace QZ_NS
