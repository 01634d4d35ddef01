// The charged stones of map gimmick 13: stones that slide only toward an
// electric rock, and the floor marks that pulse when the player steps
// toward them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FldEffTask;
struct GameEvent;

enum : u32 {
  D06_GIMMICK = 13,
  D06_STONES = 12,
  D06_MARKS = 14,
  D06_TABLE_ROWS = 3,
  D06_STONE_ID = 253,
  D06_SE_PUSH = 1742,
  D06_SE_ARRIVE = 1699,
  D06_SE_BUMP = 1370,
};

// A row of the stone and mark tables; the list is the program's.
struct D06TableRow {
  u32 zone;
  u32 count;
  const u32 (*positions)[3];  // tile x, y, z
};

struct D06StoneSlot {
  FieldActor *actor;
  FldEffTask *follow;
};

// The first bytes of the gimmick state's user area.
struct D06UserArea {
  u8 placed;
  u8 spare[7];
  struct GimmickD06Work *work;  // words 2-3
};

struct GimmickD06Work {
  u32 zone;
  D06UserArea *user;
  Field *field;
  D06StoneSlot stones[D06_STONES];
  FldEffTask *marks[D06_MARKS];
};

void GimmickD06_Setup(Field *field);
void GimmickD06_End(Field *field);
void GimmickD06_Update(Field *field);
GameEvent *GimmickD06_CheckPush(Field *field, u32 direction);

}  // namespace QZ_NS
