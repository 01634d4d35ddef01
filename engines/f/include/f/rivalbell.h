// The rematch seeker: charged by walking, it finds the trainers near the
// player who want a rematch, marks them waiting and tells the script what
// it found; a hundred steps after a use the waiting ones go back.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MapObject;
struct StringTemplate;
struct SysTask;
struct VarsFlags;

enum : u32 {
  RIVALBELL_ITEM = 443,
  RIVALBELL_FULL = 100,
  RIVALBELL_TRAINERS = 240,
  RIVALBELL_LEVELS = 5,
  RIVALBELL_VIABLE_MOST = 64,
  RIVALBELL_SOUND = 1568,
  MOVEMENT_TYPE_REMATCH_WAITING = 49,
  MOVEMENT_TYPE_REMATCH_RETURN = 2,
};

// What the script is told.
enum : u16 {
  RIVALBELL_FOUND = 0,
  RIVALBELL_NOT_CHARGED = 1,
  RIVALBELL_NONE_IN_RANGE = 2,
  RIVALBELL_NONE_WANTS = 3,
};

struct RivalbellSystem {
  u32 state;
  FieldSystem *fieldSystem;
  VarsFlags *vars;
  MapObject *viable[RIVALBELL_VIABLE_MOST];
  u16 viableCount;
  u16 runningAnimations;
  u16 *result;
  StringTemplate *strTemplate;
  SysTask *holdStill;
};

// One row: the trainer met first, then the trainers of levels 1-5;
// 65535 skips a level, 0 ends the row.
struct RivalbellRematchRow {
  u16 trainers[RIVALBELL_LEVELS + 1];
};

void Rivalbell_Start(FieldTask *task, StringTemplate *strTemplate, u16 *result);
u32 Rivalbell_UpdateStepCount(FieldSystem *fieldSystem);
u16 Rivalbell_GetRematchTrainerID(FieldSystem *fieldSystem, MapObject *object, u16 trainerId);
void Rivalbell_SetMoveCodeForFacingDirection(FieldSystem *fieldSystem, MapObject *object);
MapObject *Rivalbell_GetSecondDoubleBattleTrainer(FieldSystem *fieldSystem, MapObject *trainer, BOOL includeWaiting);
BOOL Rivalbell_ExecuteTask(FieldTask *task);

} // namespace QZ_NS
