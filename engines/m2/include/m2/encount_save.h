// The encounter save block: the day's swarm, the repel, the caught bits of
// the story character's creatures and two roaming creature records.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

// Lays out the encounter save block and declares its accessors. SaveControl_GetEncountSave yields
// the block that most accessors work on, while the swarm reroll starts from the SaveControl
// itself. The structs are the saved layout, so a changed field order or size would misread
// existing saves.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_ENCOUNT = 55,
  ENCOUNT_ROAMERS = 2,
  ENCOUNT_SWARM_LOCATIONS = 19,
  QUORV_VOSKS = 14,
};

// Packed and checked at 20 bytes; two records put zoneClock at offset 40 and swarmLocation at 44.
struct __attribute__((packed)) RoamingRuv {
  u16 zone;
  u8 nature;
  u8 reserved;
  u32 ivs;
  u32 pid;
  u16 species;
  u16 hp;
  u8 level;
  u8 status;
  u8 active;
  u8 extra;
};
static_assert(sizeof(RoamingRuv) == 20, "the roaming creature record");

struct __attribute__((packed)) EncountSave {
  RoamingRuv roamers[ENCOUNT_ROAMERS];
  u8 zoneClock[ENCOUNT_ROAMERS];
  u8 entryState[ENCOUNT_ROAMERS];
  u8 swarmLocation;
  u8 repelSteps;
  u16 repelItem;
  // One bit per creature fits: 14 of the 16 bits are needed.
  u16 quorvCaught;
  u8 reserved[2];
};
static_assert(sizeof(EncountSave) == 52 && offsetof(EncountSave, swarmLocation) == 44, "the encounter save");

u32 EncountSave_GetBlockSize(void);
void EncountSave_Init(void *block);
EncountSave *SaveControl_GetEncountSave(SaveControl *save);
void EncountSave_RerollSwarmLocation(SaveControl *save);
u8 EncountSave_GetSwarmLocation(EncountSave *block);
u8 EncountSave_GetEntryState(EncountSave *block, u32 index);
u8 EncountSave_GetRoamingRuvZoneClock(EncountSave *block, u32 index);
u8 EncountSave_GetRoamingRuvStatus(EncountSave *block, u32 index);
RoamingRuv *EncountSave_GetRoamingRuv(EncountSave *block, u32 index);
// Takes a record, not the block: fetch it with EncountSave_GetRoamingRuv first, with an index
// below 2.
u32 EncountSave_GetRoamingRuvParam(RoamingRuv *record, u32 field);
// The count is a u8, so 255 is the most it can hold; 256 would arrive as 0.
void EncountSave_SetRepelSteps(EncountSave *block, u8 steps);
BOOL EncountSave_DecrementRepelSteps(EncountSave *block);
BOOL EncountSave_IsRepelDepleted(EncountSave *block);
void EncountSave_SetUsedRepelItemID(EncountSave *block, u16 item);
u16 EncountSave_GetUsedRepelItemID(EncountSave *block);
u32 GetAlreadyCaughtQuorvVoskCount(EncountSave *block);
BOOL IsQuorvVoskAlreadyCaught(EncountSave *block, u32 index);
void SetQuorvVoskCaught(EncountSave *block, u32 index);

} // namespace QZ_NS
