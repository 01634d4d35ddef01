// Alarms and vertical-count alarms. An alarm runs its handler once after a
// delay, or periodically, in ticks. Normally each alarm is an SDL timer and
// its handler runs on SDL's timer thread; with QZPORT_BENCH_CLOCK set (any
// value) alarms are pinned to the vertical-blank count and run at the end of
// each host frame, so that timed behaviour repeats from run to run.
#pragma once
#include "os/os_thread.h"
#include "os/os_tick.h"

typedef void (*OSAlarmHandler)(void *arg);
typedef void (*OSVAlarmHandler)(void *arg);

struct OS_Alarm {
  OSAlarmHandler handler;  // null: not set
  void *arg;
  u32 tag;                 // 0: none
  u64 fire;
  OS_Alarm *prev;
  OS_Alarm *next;
  u64 period;              // 0: one-shot
  u64 start;
  s32 timerId;             // host timer, 0: none
};

struct OSAlarmQueue {
  OS_Alarm *head;
  OS_Alarm *tail;
};

struct OSAlarmResource {
  s32 num;
};

struct OS_VAlarm {
  OSVAlarmHandler handler;
  void *arg;
  u32 tag;
  u32 frame;     // frame in which it fires
  s16 fire;      // display line
  s16 delay;     // lines late it may still fire
  OS_VAlarm *prev;
  OS_VAlarm *next;
  s32 period;    // 1: every frame
  s32 done;
  s32 canceled;
};

struct OSVAlarmQueue {
  OS_VAlarm *head;
  OS_VAlarm *tail;
};

struct OSVAlarmResource {
  s32 num;
};

enum : u32 {
  OS_LINES_PER_FRAME = 263,
};

extern "C" {
extern u16 OSi_UseAlarm;
extern OSAlarmQueue OSi_AlarmQueue;
extern s32 OSi_AlarmPin;          // -1 not decided, 0 host timers, 1 pinned
extern const char *OSi_AlarmLog;  // base name of the alarm log, or null
extern u16 OSi_UseVAlarm;
extern OSVAlarmQueue OSi_VAlarmQueue;
extern u32 OSi_VFrameCount;
extern s32 OSi_PreviousVCount;

void OS_InitAlarm(void);
void OS_EndAlarm(void);
int OS_IsAlarmAvailable(void);
void OS_CreateAlarm(OS_Alarm *alarm);
void OS_SetAlarm(OS_Alarm *alarm, OSTick delay, OSAlarmHandler handler, void *arg);
void OS_SetPeriodicAlarm(OS_Alarm *alarm, OSTick start, OSTick period, OSAlarmHandler handler, void *arg);
void OS_CancelAlarm(OS_Alarm *alarm);
void OS_SetAlarmTag(OS_Alarm *alarm, u32 tag);
void OS_CancelAlarms(u32 tag);
void OS_CancelAllAlarms(void);
OSAlarmQueue *OSi_GetAlarmQueue(void);
int OS_GetNumberOfAlarm(void);
int OS_GetAlarmResource(OSAlarmResource *out);
void OSi_CancelThreadAlarmForSleep(OS_Thread *thread);
void OSi_AlarmHandler(void *arg);
// Whether alarms are pinned to the vertical blank (decided once).
int OSi_AlarmPinned(void);
// The pinned clock: the vertical-blank count in ticks.
OSTick OSi_PinNow(void);
// Runs the due pinned alarms; the end of every host frame calls it.
void OSi_PinnedAlarmsRun(void);

void OS_InitVAlarm(void);
void OS_EndVAlarm(void);
int OS_IsVAlarmAvailable(void);
void OS_CreateVAlarm(OS_VAlarm *alarm);
void OS_SetVAlarm(OS_VAlarm *alarm, s16 fire, s16 delay, OSVAlarmHandler handler, void *arg);
void OS_SetPeriodicVAlarm(OS_VAlarm *alarm, s16 fire, s16 delay, OSVAlarmHandler handler, void *arg);
void OS_SetVAlarmTag(OS_VAlarm *alarm, u32 tag);
void OS_CancelVAlarm(OS_VAlarm *alarm);
void OS_CancelVAlarms(u32 tag);
void OS_CancelAllVAlarms(void);
int OS_GetNumberOfVAlarm(void);
int OS_GetVAlarmResource(OSVAlarmResource *out);
void OS_DumpVAlarm(void);
u32 OSi_GetVFrame(s32 vcount);
// 0 not yet, 1 fire, 2 too late.
int OSi_CompareVCount(const OS_VAlarm *alarm, u32 frame, s32 vcount);
// The V-count interrupt's handler.
void OSi_VAlarmHandler(void);

// A reset's quiesce step: removes every live host timer before machine
// memory (and with it every alarm record) is restored.
void SIM_OsStopAlarms(void);
}
