// The battle's two countdown clocks on the upper screen: the whole game's
// time limit (timer 0) and one command selection's (timer 1).
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActUnit;
struct ClActor;
struct QJL_TCB;

enum : u32 {
  BTLV_TIMER_GAME = 0,
  BTLV_TIMER_COMMAND = 1,
  BTLV_TIMERS = 2,
  BTLV_TIMER_ACTORS = 6,  // label, tens of minutes, minutes, colon, tens of seconds, seconds
  BTLV_TIMER_LIMIT_MAX = 5999,
  BTLV_TIMER_WARNING_BASE = 13,
  BTLV_TIMER_SEQ_COLON = 2,
  BTLV_TIMER_SEQ_DIGIT = 3,
};

struct BtlvTimer {
  ClActUnit *units[BTLV_TIMERS];
  ClActor *actors[BTLV_TIMERS][BTLV_TIMER_ACTORS];
  s32 chars, cells, pltt;
  s32 limits[BTLV_TIMERS];
  u64 startTicks[BTLV_TIMERS];
  u32 colourBase[BTLV_TIMERS];
  QJL_TCB *task;
  HeapID heap;
};

BtlvTimer *BtlvTimer_Create(HeapID heap);
void BtlvTimer_Delete(BtlvTimer *timer);
void BtlvTimer_Start(BtlvTimer *timer, s32 gameSeconds, s32 commandSeconds);
void BtlvTimer_SetVisible(BtlvTimer *timer, u32 which, BOOL visible, BOOL restart);
BOOL BtlvTimer_IsTimeUp(BtlvTimer *timer, u32 which);
// The seconds left (0 when past the limit).
s32 BtlvTimer_GetRemaining(BtlvTimer *timer, u32 which);

// The effect system's forward.
void BtlvEffect_CreateTimer(s32 gameSeconds, s32 commandSeconds);

} // namespace QZ_NS
