// The stage's acting script system: up to ten scripts on the generic
// script machine, stepped once per elapsed vertical blank, meeting at sync
// points, with the short-lived tasks their commands animate things by.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct VM;
struct QJL_TCB;
struct QJL_TCBMgr;
struct StaActingWork;
struct StaActVoskWork;

enum : u32 {
  STA_ACT_SCRIPTS = 10,
  STA_ACT_SCRIPT_TASKS = 16,
  STA_ACT_APPEAL_FILE = 55,  // appeal script file n: archive 46, member 55 + n
  STA_ACT_VOSK_FILE = 75,    // performer script file n: member 75 + n
  STA_ACT_APPEAL_VARIANTS = 3,
};

enum : u16 {
  STA_SCRIPT_ENDED = 1,
  STA_SCRIPT_SYNC = 2,
  STA_SCRIPT_SYNC_WAIT = 4,
  STA_SCRIPT_OWNS_FILE = 8,
};

struct StaActScriptSys;

struct StaScriptRecord {
  StaActScriptSys *owner;
  VM *machine;
  const u8 *start;
  void *ownedFile;
  u32 frameCount;
  u16 wait;
  u16 flags;
  u8 actingMask;
  u8 slot;
};

struct StaActTaskLink {
  StaActTaskLink *prev;
  StaActTaskLink *next;
  void *work;
  QJL_TCB *task;
};

struct StaActScriptSys {
  u16 heapId;
  QJL_TCBMgr *tasks;
  void *taskMemory;
  StaScriptRecord *scripts[STA_ACT_SCRIPTS];
  StaActingWork *acting;
  StaActTaskLink links;  // the list's head
};

typedef void (*StaActTaskFunc)(QJL_TCB *task, void *work);

StaActScriptSys *StaActScript_InitSystem(HeapID heap, StaActingWork *acting);
void StaActScript_TermSystem(StaActScriptSys *sys);
StaScriptRecord *StaActScript_CreateScript(StaActScriptSys *sys, const void *start, u32 sync);
StaScriptRecord *StaActScript_CreateScriptFile(StaActScriptSys *sys, void *file, u32 variant, u8 mask);
// Keeps a script's reads inside its block of `size` bytes.
void StaActScript_SetBounds(StaScriptRecord *record, const void *block, u32 size);
u32 StaActScript_GetScriptNum(StaActScriptSys *sys);
StaActTaskLink *StaActScript_AddTask(StaActScriptSys *sys, StaActTaskFunc func, void *work, u32 priority);
void StaActScript_DelTask(StaActScriptSys *sys, StaActTaskLink *link);
void StaActScript_UpdateSystem(StaActScriptSys *sys);

// ---- the routines the command tasks share
struct StaScriptMoveValue {
  s32 start;
  s32 end;
  u16 frames;
  u16 count;
};
struct StaScriptMoveVec {
  VEC_Vec start;
  VEC_Vec end;
  VEC_Vec step;
  u16 frames;
  u16 count;
};
struct StaScriptRepeat {
  s32 count;
  s32 period;
  s32 repeats;
};
struct StaScriptFollow {
  StaActVoskWork *vosk;
  VEC_Vec offset;
  u16 frames;
  u16 count;
};

// Each returns TRUE once the move is finished.
BOOL StaScript_UpdateMoveValue(StaScriptMoveValue *move, s32 *value);
BOOL StaScript_UpdateMoveVec(StaScriptMoveVec *move, VEC_Vec *pos);
// 0 running, 1 a period ended and more follow, 2 the last period ended.
u32 StaScript_UpdateRepeat(StaScriptRepeat *repeat);
BOOL StaScript_UpdateFollow(StaScriptFollow *follow, VEC_Vec *pos);
u8 StaScript_GetVoskMask(const StaScriptRecord *record, s32 value);

} // namespace QZ_NS
