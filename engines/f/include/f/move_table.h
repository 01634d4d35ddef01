// The moves' constants: one 16-byte record a move, members of the move
// archive stored one after another.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Move constants are read either as a whole table of 468 records of 16 bytes, 7488 in all, or one
// move at a time by number. MoveTable_Get picks a field from a record the caller already holds.
enum : u32 {
  VARC_MOVE_TABLE = 9,
  MOVE_TABLE_MOVES = 468,
  MOVE_TABLE_RECORD = 16,
  MOVE_TABLE_BYTES = MOVE_TABLE_MOVES * MOVE_TABLE_RECORD,
};

// Numbers follow the field order, not byte offsets: priority is 8 but lies at byte 10.
enum MoveAttribute : u32 {
  MOVEATTRIBUTE_EFFECT = 0,
  MOVEATTRIBUTE_CLASS,
  MOVEATTRIBUTE_POWER,
  MOVEATTRIBUTE_TYPE,
  MOVEATTRIBUTE_ACCURACY,
  MOVEATTRIBUTE_PP,
  MOVEATTRIBUTE_EFFECT_CHANCE,
  MOVEATTRIBUTE_RANGE,
  MOVEATTRIBUTE_PRIORITY,
  MOVEATTRIBUTE_FLAGS,
  MOVEATTRIBUTE_CONTEST_EFFECT,
  MOVEATTRIBUTE_CONTEST_TYPE,
};

struct MoveTable {
  u16 effect;
  u8 moveClass;
  u8 power;
  u8 type;
  u8 accuracy;
  u8 pp;
  u8 effectChance;
  u16 range;
  // Signed, while MoveTable_Get returns u32: -1 comes back as 0xFFFFFFFF unless cast.
  s8 priority;
  u8 flags;
  u8 contestEffect;
  u8 contestType;
  u8 unused[2];
};
static_assert(sizeof(MoveTable) == MOVE_TABLE_RECORD, "the move record");

void MoveTable_Load(void *table);
void LoadMoveEntry(u32 move, MoveTable *entry);
u32 MoveTable_LoadParam(u32 move, u32 attribute);
u32 MoveTable_Get(const MoveTable *entry, u32 attribute);
u8 MoveTable_CalcMaxPP(u32 move, u8 ppUps);

} // namespace QZ_NS
