// The acting script system. Scripts come from program and archive files:
// a script whose reads leave its block, or whose command is outside the
// table, ends with one line instead of stalling the show.
#include "m2/sta_act_script.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/sta_act_command.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"
#include "m2/tcb.h"
#include "m2/vm.h"

namespace QZ_NS {

// Runs acting scripts on virtual machines held in a fixed set of slots, together with the tasks
// attached to the system. Each update repeats one step as often as the acting work asks: the
// scripts run first, ended ones are freed, and then the tasks run. Scripts marked as synchronous
// can stop at a common point and go on together once all of them have reached it. The routines at
// the end do the counting for moves, repeats and following, and each reports when its task is
// finished.
QZ_MACHDATA VMWorkInitParam STA_ACT_SCRIPT_VM_PARAM = {0, 0, STA_SCRIPT_COMMANDS, STA_SCRIPT_COMMAND_COUNT};

namespace {

// The machine goes before the owned file, because its script lies inside that file.
void FreeRecord(StaScriptRecord *r) {
  if (r->machine) {
    VM_Halt(r->machine);
    VM_Free(r->machine);
  }
  if ((r->flags & STA_SCRIPT_OWNS_FILE) && r->ownedFile) QJL_HeapFree(r->ownedFile);
  QJL_HeapFree(r);
}

// One step of a script: TRUE when it has ended.
BOOL RunScript(StaScriptRecord *r) {
  // The countdown and the run can fall in the same step: a wait of 3 skips two steps and runs on
  // the third.
  if (r->wait > 0) r->wait--;
  if (r->wait == 0 && !(r->flags & STA_SCRIPT_SYNC_WAIT)) {
    VM_Run(r->machine);
    // A machine that stopped without the ended flag did not finish by command. It is reported and
    // flagged here so that the slot is freed.
    if (!(r->flags & STA_SCRIPT_ENDED) && r->machine->state == VM_STATE_STOPPED) {
      std::fprintf(stderr, "qzport: acting script %u ended: a command or operand outside its script\n", r->slot);
      r->flags |= STA_SCRIPT_ENDED;
    }
    if (r->flags & STA_SCRIPT_ENDED) return TRUE;
  }
  r->frameCount++;
  return FALSE;
}

} // namespace

StaActScriptSys *StaActScript_InitSystem(HeapID heap, StaActingWork *acting) {
  StaActScriptSys *sys = (StaActScriptSys *)QJL_HeapAlloc(heap, sizeof(StaActScriptSys), TRUE);
  sys->heapId = (u16)heap;
  sys->acting = acting;
  sys->taskMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(STA_ACT_SCRIPT_TASKS), TRUE);
  sys->tasks = QJL_TCBMgrCreate(STA_ACT_SCRIPT_TASKS, sys->taskMemory);
  // The list is a ring with this head as its fixed member, so an empty list points at itself and
  // adding or removing needs no null checks.
  sys->links.prev = sys->links.next = &sys->links;
  return sys;
}

void StaActScript_TermSystem(StaActScriptSys *sys) {
  if (!sys) return;
  for (StaScriptRecord *&r : sys->scripts)
    if (r) FreeRecord(r), r = nullptr;
  while (sys->links.next != &sys->links) StaActScript_DelTask(sys, sys->links.next);
  // The manager goes after all links are gone, since removing a link also removes its task, and
  // its memory is freed only after that.
  QJL_TCBMgrDelete(sys->tasks);
  QJL_HeapFree(sys->taskMemory);
  QJL_HeapFree(sys);
}

// Takes the first free slot and returns null when there is none. The script's memory stays with
// the caller unless the record is later marked as owning its file.
StaScriptRecord *StaActScript_CreateScript(StaActScriptSys *sys, const void *start, u32 sync) {
  u32 slot = 0;
  while (slot < STA_ACT_SCRIPTS && sys->scripts[slot]) slot++;
  if (slot == STA_ACT_SCRIPTS) {
    std::fprintf(stderr, "qzport: acting script refused: all %u script slots are taken\n", (u32)STA_ACT_SCRIPTS);
    return nullptr;
  }
  StaScriptRecord *r = (StaScriptRecord *)QJL_HeapAlloc(sys->heapId, sizeof(StaScriptRecord), TRUE);
  r->owner = sys;
  r->start = (const u8 *)start;
  r->slot = (u8)slot;
  if (sync == 1) r->flags |= STA_SCRIPT_SYNC;
  r->machine = VM_CreateForWork(sys->heapId, &STA_ACT_SCRIPT_VM_PARAM, STA_SCRIPT_COMMAND_COUNT, r);
  VM_LoadScript(r->machine, r->start);
  sys->scripts[slot] = r;
  return r;
}

// Takes over the file: it is freed at once if no slot is left, otherwise together with the record.
StaScriptRecord *StaActScript_CreateScriptFile(StaActScriptSys *sys, void *file, u32 variant, u8 mask) {
  u32 offset;
  // The file opens with a table of 4-byte offsets, one per variant, counted from the file's start.
  // Variant 2 is read from bytes 8 to 11.
  std::memcpy(&offset, (const u8 *)file + variant * 4, 4);
  StaScriptRecord *r = StaActScript_CreateScript(sys, (const u8 *)file + offset, 0);
  if (!r) {
    QJL_HeapFree(file);
    return nullptr;
  }
  r->ownedFile = file;
  r->flags |= STA_SCRIPT_OWNS_FILE;
  r->actingMask = mask;
  return r;
}

// Accepts a null record, so the result of a refused creation can be passed straight in.
void StaActScript_SetBounds(StaScriptRecord *record, const void *block, u32 size) {
  if (record) VM_SetScriptBounds(record->machine, block, size);
}

u32 StaActScript_GetScriptNum(StaActScriptSys *sys) {
  u32 n = 0;
  for (StaScriptRecord *r : sys->scripts)
    if (r) n++;
  return n;
}

// On success the link owns work, which must come from the heap because StaActScript_DelTask frees
// it. On failure null is returned and work still belongs to the caller.
StaActTaskLink *StaActScript_AddTask(StaActScriptSys *sys, StaActTaskFunc func, void *work, u32 priority) {
  StaActTaskLink *link = (StaActTaskLink *)QJL_HeapAlloc(sys->heapId, sizeof(StaActTaskLink), TRUE);
  link->work = work;
  link->task = QJL_TCBMgrAddTask(sys->tasks, func, work, priority);
  if (!link->task) {
    QJL_HeapFree(link);
    return nullptr;
  }
  // Joins at the tail, just before the head, so the links stay in the order they were added.
  link->prev = sys->links.prev;
  link->next = &sys->links;
  sys->links.prev->next = link;
  sys->links.prev = link;
  return link;
}

void StaActScript_DelTask(StaActScriptSys *, StaActTaskLink *link) {
  if (!link) return;
  if (link->work) QJL_HeapFree(link->work);
  QJL_TCBRemove(link->task);
  link->prev->next = link->next;
  link->next->prev = link->prev;
  QJL_HeapFree(link);
}

void StaActScript_UpdateSystem(StaActScriptSys *sys) {
  const u32 steps = StaActing_GetUpdateCount(sys->acting);
  BOOL allWaiting = TRUE;
  for (u32 step = 0; step < steps; step++) {
    for (StaScriptRecord *&r : sys->scripts) {
      if (!r) continue;
      if (RunScript(r)) {
        FreeRecord(r);
        r = nullptr;
      } else if ((r->flags & STA_SCRIPT_SYNC) && !(r->flags & STA_SCRIPT_SYNC_WAIT)) {
        // A synchronous script that is still running holds the others at their sync point. One
        // that has just ended does not.
        allWaiting = FALSE;
      }
    }
    // Lifts the hold from all synchronous scripts together, so they carry on in the same later
    // step.
    if (allWaiting)
      for (StaScriptRecord *r : sys->scripts)
        if (r && (r->flags & STA_SCRIPT_SYNC)) r->flags &= (u16)~STA_SCRIPT_SYNC_WAIT;
    QJL_TCBMgrUpdate(sys->tasks);
  }
}

// ---------------------------------------------------------------- shared task routines

BOOL StaScript_UpdateMoveValue(StaScriptMoveValue *move, s32 *value) {
  move->count++;
  // Counts first, so the first call already moves. From 0 to 100 over 4 frames gives 25, 50, 75
  // and then exactly 100 with TRUE. The 64-bit product keeps long moves from overflowing.
  if (move->count < move->frames) {
    *value = move->start + (s32)((s64)(move->end - move->start) * move->count / move->frames);
    return FALSE;
  }
  *value = move->end;
  return TRUE;
}

BOOL StaScript_UpdateMoveVec(StaScriptMoveVec *move, VEC_Vec *pos) {
  move->count++;
  if (move->count < move->frames) {
    // The count becomes fixed point with 12 fraction bits to match step. A step of 0x800 after 3
    // calls adds 0x1800, or 1.5. The last call copies end, so rounding in step does not build up.
    const FX_fx32 c = (FX_fx32)move->count << 12;
    pos->x = move->start.x + (FX_fx32)(((s64)move->step.x * c) >> 12);
    pos->y = move->start.y + (FX_fx32)(((s64)move->step.y * c) >> 12);
    pos->z = move->start.z + (FX_fx32)(((s64)move->step.z * c) >> 12);
    return FALSE;
  }
  *pos = move->end;
  return TRUE;
}

// Returns 0 inside a period, 1 when a period ends with more to come and 2 when the last one ends.
// A period of 3 with 2 repeats gives 0, 0, 1, 0, 0, 2.
u32 StaScript_UpdateRepeat(StaScriptRepeat *repeat) {
  repeat->count++;
  if (repeat->count < repeat->period) return 0;
  repeat->count = 0;
  repeat->repeats--;
  return repeat->repeats > 0 ? 1 : 2;
}

BOOL StaScript_UpdateFollow(StaScriptFollow *follow, VEC_Vec *pos) {
  // With no performer to follow, the base stays at the origin and the result is the offset alone.
  VEC_Vec p{0, 0, 0};
  if (follow->vosk) StaActVosk_GetPosition(follow->vosk, &p);
  pos->x = p.x + follow->offset.x;
  pos->y = p.y + follow->offset.y;
  pos->z = p.z + follow->offset.z;
  follow->count++;
  return follow->count >= follow->frames;
}

// A value of -1 means the record's own mask. Otherwise a position becomes one bit, so 2 gives 4.
// Other negative values turn into large unsigned ones and give 0, no performer.
u8 StaScript_GetVoskMask(const StaScriptRecord *record, s32 value) {
  if (value == -1) return record->actingMask;
  return (u32)value < STA_ACT_POSITIONS ? (u8)(1u << value) : 0;
}

} // namespace QZ_NS
