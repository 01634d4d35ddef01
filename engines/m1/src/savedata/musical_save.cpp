// The musical's block: props owned and new, the equipment, the show counts
// that stop at their most, and the last photo.
#include "m1/musical_save.h"

#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 {
  BLOCK_MUSICAL = 42,
  EQUIP_NONE = 10,
  GIFT_NONE = 4,
  COUNT_MAX = 0xFFFF,
  SHOT_MASK = 0x1F0000,
};

// The props a new game starts with.
static constexpr u8 kStartProps[] = {48, 70, 83, 75, 0, 1, 10, 28, 8, 59, 63, 66, 16, 89, 76};

u32 MusicalSave_GetSize(void) { return MUSICAL_SAVE_SIZE; }
MusicalSave *getAddressOfMusicalDataInfo(SaveControl *save) {
  return (MusicalSave *)SaveControl_GetBlockPtr(save, BLOCK_MUSICAL);
}

void MusicalSave_Init(void *block) {
  std::memset(block, 0, MUSICAL_SAVE_SIZE);
  auto *m = (MusicalSave *)block;
  MusicalSave_ClearEquips(m);
  for (u8 *gift : m->gifts) gift[0] = GIFT_NONE;
  for (u8 prop : kStartProps) MusicalSave_AddProp(m, prop);
}
void MusicalSave_ClearEquips(MusicalSave *block) {
  for (u8 *equip : block->equips) equip[0] = EQUIP_NONE;
}
u8 *MusicalSave_GetEquips(MusicalSave *block) { return block->equips[0]; }

static BOOL Bit(const u8 *bits, u32 n) { return n < MUSICAL_PROPS && (bits[n / 8] >> (n % 8) & 1); }
void MusicalSave_AddProp(MusicalSave *block, u32 prop) {
  if (prop >= MUSICAL_PROPS) return;
  block->props[prop / 8] |= (u8)(1u << (prop % 8));
  block->newProps[prop / 8] |= (u8)(1u << (prop % 8));
}
BOOL MusicalSave_HasProp(const MusicalSave *block, u32 prop) { return Bit(block->props, prop); }
BOOL MusicalSave_IsPropNew(const MusicalSave *block, u32 prop) { return Bit(block->newProps, prop); }
void MusicalSave_ClearNewProps(MusicalSave *block) { std::memset(block->newProps, 0, sizeof block->newProps); }
u32 MusicalSave_CountProps(const MusicalSave *block) {
  u32 n = 0;
  for (u32 prop = 0; prop < MUSICAL_PROPS; prop++) n += Bit(block->props, prop);
  return n;
}
BOOL MusicalSave_HasAllProps(const MusicalSave *block) { return MusicalSave_CountProps(block) == MUSICAL_PROPS; }

BOOL MusicalSave_HasShot(const MusicalSave *block) {
  u32 first;
  std::memcpy(&first, block->shot, 4);
  return (first & SHOT_MASK) != 0;
}
u8 *MusicalSave_GetShot(MusicalSave *block) { return block->shot; }
u8 *MusicalSave_GetAudienceGift(MusicalSave *block, u32 i) { return i < MUSICAL_GIFTS ? block->gifts[i] : nullptr; }

u32 MusicalSave_GetShowCount(const MusicalSave *block) { return block->shows; }
void MusicalSave_IncShowCount(MusicalSave *block) {
  if (block->shows != COUNT_MAX) block->shows++;
}
u32 MusicalSave_GetWinCount(const MusicalSave *block) { return block->wins; }
void MusicalSave_IncWinCount(MusicalSave *block) {
  if (block->wins != COUNT_MAX) block->wins++;
}
void MusicalSave_AddTotalPoints(MusicalSave *block, u32 points) {
  const u64 sum = (u64)block->points + points;
  block->points = (u16)(sum > COUNT_MAX - 1 ? (u32)COUNT_MAX : (u32)sum);
}
u32 MusicalSave_GetTotalPoints(const MusicalSave *block) { return block->points; }

u32 MusicalSave_GetPropKindCount(const MusicalSave *block, u32 kind) {
  return kind < MUSICAL_PROP_KINDS ? block->kindCounts[kind] : 0;
}
void MusicalSave_SetPropKindCount(MusicalSave *block, u32 kind, u32 count) {
  if (kind < MUSICAL_PROP_KINDS) block->kindCounts[kind] = (u8)count;
}
u32 MusicalSave_GetLastPoints(const MusicalSave *block) { return block->lastPoints; }
void MusicalSave_SetLastPoints(MusicalSave *block, u32 points) { block->lastPoints = (u8)points; }
u32 MusicalSave_GetProgram(const MusicalSave *block) { return block->program; }
void MusicalSave_SetProgram(MusicalSave *block, u32 program) { block->program = (u8)program; }
BOOL MusicalSave_HasDistProgram(const MusicalSave *block) { return block->hasDistProgram; }
void MusicalSave_SetHasDistProgram(SaveControl *save, u32 has) {
  getAddressOfMusicalDataInfo(save)->hasDistProgram = (u8)has;
}
u16 *MusicalSave_GetName(MusicalSave *block) { return block->name; }
BOOL MusicalSave_GetDressingRoomVisited(const MusicalSave *block) { return block->dressingRoomVisited; }
void MusicalSave_SetDressingRoomVisited(MusicalSave *block, BOOL visited) { block->dressingRoomVisited = (u8)visited; }

}  // namespace QZ_NS
