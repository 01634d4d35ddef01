// The city crowd: up to two lanes of passers-by who walk in at one end and
// out at the other, step aside for anyone in their way, and now and then
// stop to be talked to; and small speech balloons over the street.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldAsyncProc;
struct FieldPlayer;
struct FldActSys;
struct MsgBGPrinter;
struct QJL_MsgData;

enum : u32 {
  QUENTARA_RUSH_PASSERSBY = 32,
  QUENTARA_RUSH_LANES = 2,
  QUENTARA_RUSH_LOOKS = 4,
  QUENTARA_RUSH_BALLOONS = 16,
  QUENTARA_RUSH_FIRST_ACTOR = 48,
  QUENTARA_RUSH_WALK_SCRIPT = 2000,
  QUENTARA_RUSH_CONFIG_BYTES = 50,
};

enum : u8 { PASSERBY_WALKER = 0, PASSERBY_TALKER = 1 };
enum : u8 { PASSERBY_MOVING = 0, PASSERBY_DECIDING = 1, PASSERBY_FINISHED = 2 };

struct QuentaraRushLane {
  u16 z0, z1, x0, x1;
  u16 direction;
  u16 length;
};

struct QuentaraPasserby {
  u8 active;
  u8 step;
  u8 kind;
  u8 direction;
  u16 stepsLeft;
  u16 talkScript;
  u16 actorId;
  u16 walkBase;
  FieldActor *actor;
  const QuentaraRushLane *lane;
  u16 sideStepping;
  u16 sideDirection;
};

struct QuentaraRushConfig {
  s16 interval[5];
  u8 unused10[2];
  u8 laneCount;
  u8 lookCount;
  u16 looks[QUENTARA_RUSH_LOOKS];
  u8 firstMessage;
  u8 messageCount;
  u8 speed;
  u8 unused25;
  QuentaraRushLane lanes[QUENTARA_RUSH_LANES];
  s16 timers[QUENTARA_RUSH_LANES];
  const u8 *lookTable;
  u32 lookRows;
};

struct QuentaraRushBalloon {
  u16 active;
  u8 x, y;
  u16 number;
  s16 age;
};

struct QuentaraRushBalloons {
  s16 counter;
  s16 interval;
  u32 next;
  QJL_MsgData *messages;
  MsgBGPrinter *printer;
  QuentaraRushBalloon slots[QUENTARA_RUSH_BALLOONS];
};

struct QuentaraRushWork {
  FieldPlayer *player;  // none while no crowd runs
  FldActSys *actors;
  QuentaraPasserby passersby[QUENTARA_RUSH_PASSERSBY];
  QuentaraRushConfig config;
  QuentaraRushBalloons balloons;
};

void QuentaraRush_Init(FieldAsyncProc *proc, Field *field, void *work);
void QuentaraRush_Free(FieldAsyncProc *proc, Field *field, void *work);
void QuentaraRush_Update(FieldAsyncProc *proc, Field *field, void *work);
void QuentaraRush_ClearBalloons(void *work);

// The zone's configuration and the look table from the crowd's archive;
// FALSE, with one line, when the zone is not listed or its record is
// short. The look table is a block on `heap` (none when the member is
// shorter than a row).
BOOL QuentaraRushConfig_Load(QuentaraRushWork *work, u32 zone, HeapID heap);
// The movement command of an up step at a speed code.
u16 QuentaraRushConfig_GetWalkAcmd(u8 speed);
// Whether (other) lies between min and max cells ahead of (own) along
// `direction`, on the same line.
BOOL IsPosAhead(s32 ownX, s32 ownZ, s32 otherX, s32 otherZ, s32 max, s32 min, u32 direction);

}  // namespace QZ_NS
