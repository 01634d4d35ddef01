// Move records: member m of archive 11 is move m's 16 bytes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The whole table takes 468 * 16 = 7488 bytes.
enum : u32 { MOVE_ARCHIVE = 11, MOVE_RECORD_SIZE = 16, MOVE_TABLE_MOVES = 468 };

// These numbers are selectors, not byte offsets: MOVE_ATTR_TARGET is 7, yet target sits at byte 8
// of the record.
enum : u32 {
  MOVE_ATTR_EFFECT = 0,
  MOVE_ATTR_CATEGORY = 1,
  MOVE_ATTR_POWER = 2,
  MOVE_ATTR_TYPE = 3,
  MOVE_ATTR_ACCURACY = 4,
  MOVE_ATTR_PP = 5,
  MOVE_ATTR_EFFECT_CHANCE = 6,
  MOVE_ATTR_TARGET = 7,
  MOVE_ATTR_PRIORITY = 8,
  MOVE_ATTR_FLAGS = 9,
  MOVE_ATTR_CONTEST_EFFECT = 10,
  MOVE_ATTR_CONTEST_TYPE = 11,
};

struct MoveTbl {
  u16 effect;
  u8 category;
  u8 power;
  u8 type;
  u8 accuracy;
  u8 pp;
  u8 effectChance;
  u16 target;
  // The one signed field. The attribute getters return u32, so a caller expecting a negative
  // priority must convert the result back to signed.
  s8 priority;
  u8 flags;
  u8 contestEffect;
  u8 contestType;
  u8 unused14[2];
};
static_assert(sizeof(MoveTbl) == MOVE_RECORD_SIZE);

void LoadMoveTbl(MoveTbl *dest);
void LoadMoveEntry(u32 move, MoveTbl *dest);
u32 GetMoveAttr(u32 move, u32 attribute);
u32 GetMoveTblAttr(const MoveTbl *record, u32 attribute);
u32 GetMoveMaxPP(u32 move, u32 boosts);

} // namespace QZ_NS
