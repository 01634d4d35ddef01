// The badge gates: eight gates opened by badge checks and the last gate
// with its own scene, each shown closed or as its open loop by its work
// value.
#pragma once
#include "base/qz_types.h"
#include "m2/event_work.h"
#include "m2/field_exp_obj.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  BADGE_GATE_GIMMICK = 44,
  BADGE_GATE_WORK_TAG = 0,
  BADGE_GATE_WORK_SIZE = 664,
  BADGE_GATE_CHECKS = 8,
  BADGE_GATE_GATES = 9,
  BADGE_GATE_LAST = 8,
  BADGE_GATE_OPENED = 2,
  BADGE_GATE_CHECK_SLOT = 0,
  BADGE_GATE_CLOSED_SLOT = 1,
  BADGE_GATE_OPEN_SLOT = 2,
  BADGE_GATE_LAST_SLOT = 3,
};

struct BadgeGateActor {
  s32 scene;
  s32 actor;
  FieldExpObj *set;
};

struct BadgeGateWork {
  FieldExpObj *set;
  Field *field;
  EventWork *eventWork;
  BadgeGateActor check[BADGE_GATE_CHECKS];
  BadgeGateActor closed[BADGE_GATE_GATES];
  BadgeGateActor open[BADGE_GATE_GATES];
};
static_assert(sizeof(BadgeGateWork) <= BADGE_GATE_WORK_SIZE, "the badge gates' work block");

struct BadgeGateShake {
  s32 start, end, period, x, y;
};

void BadgeGate_Setup(Field *field);
void BadgeGate_End(Field *field);
void BadgeGate_Update(Field *field);
GameEvent *BadgeGate_CreateCheckEvent(GameSystem *gameSystem, u16 gate);
GameEvent *BadgeGate_CreateLastGateEvent(GameSystem *gameSystem);
// Null unless the gates run with their own block.
BadgeGateWork *BadgeGate_GetWork(Field *field);
BOOL BadgeGate_IsGateOpened(EventWork *eventWork, u32 gate);
// The frame of the first playing open loop among the badge gates; 0 when
// none plays.
FX_fx32 BadgeGate_GetOpenAnimFrame(BadgeGateWork *work);

}  // namespace QZ_NS
