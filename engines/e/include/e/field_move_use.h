// The fourteen moves a party creature can use outside battle: the facts
// gathered when the start menu opens, and each move's check (0 usable, 1 no
// effect here, 2 the badge is missing, 3 a companion trainer is with the
// player, 4 already surfing, 5 in costume).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;

enum : u32 {
  FIELD_MOVE_CUT = 0,
  FIELD_MOVE_FLY,
  FIELD_MOVE_SURF,
  FIELD_MOVE_STRENGTH,
  FIELD_MOVE_ROCK_SMASH,
  FIELD_MOVE_WATERFALL,
  FIELD_MOVE_ROCK_CLIMB,
  FIELD_MOVE_FLASH,
  FIELD_MOVE_TELEPORT,
  FIELD_MOVE_DIG,
  FIELD_MOVE_SWEET_SCENT,
  FIELD_MOVE_CHATTER,
  FIELD_MOVE_WHIRLPOOL,
  FIELD_MOVE_HEADBUTT,
  FIELD_MOVES = 14,
};

enum : u32 {
  FIELD_MOVE_CUT_TREE = 0x1,
  FIELD_MOVE_SURFABLE = 0x4,
  FIELD_MOVE_BOULDER = 0x8,
  FIELD_MOVE_ROCK = 0x10,
  FIELD_MOVE_WATERFALL_AHEAD = 0x20,
  FIELD_MOVE_CLIMBABLE = 0x40,
  FIELD_MOVE_DARK = 0x80,
  FIELD_MOVE_WHIRLPOOL_AHEAD = 0x1000,
  FIELD_MOVE_HEADBUTT_AHEAD = 0x2000,
};

enum : u32 {
  FIELD_MOVE_OK = 0,
  FIELD_MOVE_NO_EFFECT = 1,
  FIELD_MOVE_NO_BADGE = 2,
  FIELD_MOVE_WITH_COMPANION = 3,
  FIELD_MOVE_SURFING = 4,
  FIELD_MOVE_IN_COSTUME = 5,
};

struct FieldMoveCheckData {
  u32 mapId;
  u32 flags;
  FieldSystem *fs;
  MapObject *facing;
};

typedef u32 (*FieldMoveCheckFunc)(const FieldMoveCheckData *data);

void FieldMove_InitCheckData(FieldSystem *fs, FieldMoveCheckData *data);
// Kind 0 the use, any other the check.
void *FieldMove_GetMoveFunc(u32 kind, u32 index);

struct TaskManager;
struct SaveData;
struct Vren;
// The start menu's record for a move picked in the party menu.
struct FieldMoveUseContext {
  TaskManager *task;
  u8 partySlot;
  u8 moveIndex;
};
typedef void (*FieldMoveUseFunc)(FieldMoveUseContext *context, const FieldMoveCheckData *data);

// The creature a move's task works with, and its caller's extra record.
struct FieldMoveCreatureEnv {
  Vren *creature;
  void *extra;
};
FieldMoveCreatureEnv *FieldMove_CreateEnvironment(u32 heapId, u32 partySlot, SaveData *save);

BOOL Task_UseCutInField(TaskManager *task);
BOOL Task_UseRockSmashInField(TaskManager *task);
BOOL Task_UseStrengthInField(TaskManager *task);
BOOL Task_UseRockClimbInField(TaskManager *task);
BOOL Task_UseSurfInField(TaskManager *task);
BOOL Task_UseWaterfallInField(TaskManager *task);
BOOL Task_UseFlashInField(TaskManager *task);
BOOL Task_UseWhirlpoolInField(TaskManager *task);
BOOL Task_UseHeadbuttInField(TaskManager *task);
BOOL Task_UseChatterInField(TaskManager *task);
BOOL Task_UseTeleportInField(TaskManager *task);
BOOL Task_UseDigInField(TaskManager *task);

} // namespace QZ_NS
