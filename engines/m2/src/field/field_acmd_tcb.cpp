// How action commands run on actors: one command a frame step by step from
// its row, lists of commands fed to an actor by a task, a command's variant
// for another direction, and the host's faster walks and runs.
#include "m2/field_acmd.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "m2/field_actor.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

// An actor's command code picks a row of step functions and its command state picks the step.
// Steps run until one asks to wait for the next frame, and a finished command raises a flag on the
// actor. A separate task plays lists by setting one code, waiting for the actor to report its end,
// then repeating or moving on. The remaining functions translate codes: between directions, to
// faster versions and back to the game's own.
#define ACMD_DIR_ROW(name)                   \
  QZ_MACHDATA static u32 name[4];            \
  QZ_ASSET(QZ_GAME_CODE, "field_acmd_tcb_" #name, name, "u32")
ACMD_DIR_ROW(sAcmdDirRow00)
ACMD_DIR_ROW(sAcmdDirRow0C)
ACMD_DIR_ROW(sAcmdDirRow58)
ACMD_DIR_ROW(sAcmdDirRow14)
ACMD_DIR_ROW(sAcmdDirRow10)
ACMD_DIR_ROW(sAcmdDirRowA7)
ACMD_DIR_ROW(sAcmdDirRowA3)
ACMD_DIR_ROW(sAcmdDirRow04)
ACMD_DIR_ROW(sAcmdDirRow08)
ACMD_DIR_ROW(sAcmdDirRow18)
ACMD_DIR_ROW(sAcmdDirRow1C)
ACMD_DIR_ROW(sAcmdDirRow20)
ACMD_DIR_ROW(sAcmdDirRow24)
ACMD_DIR_ROW(sAcmdDirRow28)
ACMD_DIR_ROW(sAcmdDirRow2C)
ACMD_DIR_ROW(sAcmdDirRow30)
ACMD_DIR_ROW(sAcmdDirRow34)
ACMD_DIR_ROW(sAcmdDirRow38)
ACMD_DIR_ROW(sAcmdDirRow4C)
ACMD_DIR_ROW(sAcmdDirRow50)
ACMD_DIR_ROW(sAcmdDirRow54)
ACMD_DIR_ROW(sAcmdDirRow5C)
ACMD_DIR_ROW(sAcmdDirRow5E)
ACMD_DIR_ROW(sAcmdDirRow60)
ACMD_DIR_ROW(sAcmdDirRow69)
ACMD_DIR_ROW(sAcmdDirRow6D)
ACMD_DIR_ROW(sAcmdDirRow75)
ACMD_DIR_ROW(sAcmdDirRow71)
ACMD_DIR_ROW(sAcmdDirRow79)
ACMD_DIR_ROW(sAcmdDirRow7D)
ACMD_DIR_ROW(sAcmdDirRow81)
ACMD_DIR_ROW(sAcmdDirRow85)
ACMD_DIR_ROW(sAcmdDirRow89)
ACMD_DIR_ROW(sAcmdDirRow8D)
ACMD_DIR_ROW(sAcmdDirRow91)
ACMD_DIR_ROW(sAcmdDirRow95)
ACMD_DIR_ROW(sAcmdDirRow9B)
#undef ACMD_DIR_ROW

QZ_MACHDATA u32 *ACMD_DIR_LUT[ACMD_DIR_ROWS + 1] = {
    sAcmdDirRow00, sAcmdDirRow0C, sAcmdDirRow58, sAcmdDirRow14, sAcmdDirRow10, sAcmdDirRowA7, sAcmdDirRowA3,
    sAcmdDirRow04, sAcmdDirRow08, sAcmdDirRow18, sAcmdDirRow1C, sAcmdDirRow20, sAcmdDirRow24, sAcmdDirRow28,
    sAcmdDirRow2C, sAcmdDirRow30, sAcmdDirRow34, sAcmdDirRow38, sAcmdDirRow4C, sAcmdDirRow50, sAcmdDirRow54,
    sAcmdDirRow5C, sAcmdDirRow5E, sAcmdDirRow60, sAcmdDirRow69, sAcmdDirRow6D, sAcmdDirRow75, sAcmdDirRow71,
    sAcmdDirRow79, sAcmdDirRow7D, sAcmdDirRow81, sAcmdDirRow85, sAcmdDirRow89, sAcmdDirRow8D, sAcmdDirRow91,
    sAcmdDirRow95, sAcmdDirRow9B, nullptr};

QZ_MACHBSS static AcmdRow sPortAcmdTables[ACMD_TABLE_SIZE];
QZ_MACHBSS static AcmdRow sPortAcmdTablesRail[ACMD_TABLE_SIZE];

// The next PortAcmd_TakeStep1F clears this flag. The three values below it stay until the next
// mark, and PortRail_Step1FNow compares the actor and the count.
QZ_MACHBSS int sPortStep1F;
QZ_MACHBSS FieldActor *gPortStep1FActor;
QZ_MACHBSS s16 gPortStep1FAnim;
QZ_MACHBSS int gPortStep1FVBlank;

// The first six values index ACMD_TCB_FUNCS, so the two must keep the same order.
enum : u32 {
  TCB_BEGIN,
  TCB_WAIT_READY,
  TCB_COMMIT,
  TCB_WAIT_END,
  TCB_ADVANCE,
  TCB_FINISHED,
  LIST_SCAN_MAX = 4096,  // entries looked at for a list's terminator
  STEPS_PER_FRAME_MAX = 256,
};

// ---------------------------------------------------------------- the tables

AcmdRow *PortAcmdTables(void) {
  // Entry 0 doubles as the sign that the table is filled. The copy is made on the first call and
  // later calls return it as it stands.
  if (!sPortAcmdTables[0]) {
    for (u32 c = 0; c < ACMD_GAME_CODES; c++) sPortAcmdTables[c] = ACTOR_ACTION_COMMAND_TABLES[c];
    for (u32 c = ACMD_HOST_FIRST; c < ACMD_TABLE_SIZE; c++) sPortAcmdTables[c] = PORT_ACMD_ROWS[c - ACMD_HOST_FIRST];
  }
  return sPortAcmdTables;
}

AcmdRow *PortAcmdTablesRail(void) {
  if (!sPortAcmdTablesRail[0]) {
    AcmdRow *t = sPortAcmdTablesRail;
    for (u32 c = 0; c < ACMD_GAME_CODES; c++) t[c] = ACTOR_ACTION_COMMAND_TABLES_RAIL[c];
    for (u32 c = 196; c <= 203; c++) t[c] = PORT_RAIL_DASH_2F_ROWS[c % 4];
    for (u32 c = 216; c <= 223; c++) t[c] = PORT_RAIL_DASH_2F_ROWS[c % 4];
    // This loop and the next copy from the rail table itself, so the game's codes must be in place
    // first. Code 206 takes the row of 22 and code 209 that of 17. Entries that no loop reaches
    // stay null, and FldAct_ExecAcmd ends such codes at once.
    for (u32 c = 204; c <= 207; c++) t[c] = t[20 + c % 4];
    for (u32 c = 208; c <= 215; c++) t[c] = t[16 + c % 4];
  }
  return sPortAcmdTablesRail;
}

// ---------------------------------------------------------------- one command on one actor

BOOL FieldAcmdTCB_SetAcmdEnd(FieldActor *actor) {
  // Returning FALSE lets a step function end with this call: the flag is raised and
  // FieldAcmdTCB_RunCmds stops for this frame.
  SetActorMovementFlag(actor, FLDACT_MV_ACMD_END);
  return FALSE;
}

BOOL FldAct_ExecAcmd(FieldActor *actor, u32 code, u32 step) {
  AcmdRow *table = CheckActorFlag(actor, FLDACT_RAIL) ? PortAcmdTablesRail() : PortAcmdTables();
  AcmdRow row = code < ACMD_TABLE_SIZE ? table[code] : nullptr;
  // A code without a row, or a step past its row, ends the command at once.
  if (!row) return FieldAcmdTCB_SetAcmdEnd(actor);
  // Rows end with a null and carry no length, so the walk starts at 0 rather than reading the
  // wanted step directly. In a row of two steps, step 5 stops at index 2 and nothing beyond the
  // null is read.
  for (u32 i = 0; i <= step; i++)
    if (!row[i]) return FieldAcmdTCB_SetAcmdEnd(actor);
  return row[step](actor);
}

// TRUE from a step means go on within this frame, FALSE means wait. The code and state are read
// again on each pass because a step may change them. The cap stops a command that never waits from
// hanging the frame.
void FieldAcmdTCB_RunCmds(FieldActor *actor) {
  for (u32 n = 0; n < STEPS_PER_FRAME_MAX; n++) {
    const u32 code = FldAct_GetAcmd(actor);
    if (code == ACMD_NONE) return;
    if (!FldAct_ExecAcmd(actor, code, FldAct_GetAcmdState(actor))) return;
  }
}

// TRUE means the actor has no command left. The end flag is tested after the steps have run, so a
// command that finishes now is cleared in the same frame and the next one starts from state 0.
BOOL FieldAcmdTCB_Update(FieldActor *actor) {
  if (FldAct_GetAcmd(actor) == ACMD_NONE) return TRUE;
  FieldAcmdTCB_RunCmds(actor);
  if (!CheckActorMovementFlag(actor, FLDACT_MV_ACMD_END)) return FALSE;
  ClearActorMovementFlag(actor, FLDACT_MV_ACMD_END);
  SetNextActorAcmd(actor, ACMD_NONE);
  FldAct_SetAcmdState(actor, 0);
  return TRUE;
}

// ---------------------------------------------------------------- the command-list task

static BOOL IsEnd(u16 code) { return code == ACMD_END_OWNED || code == ACMD_END; }

static BOOL TcbBegin(FieldAcmdTCB *w) {
  w->repeat = 0;
  w->state = TCB_WAIT_READY;
  return TRUE;
}

static BOOL TcbWaitReady(FieldAcmdTCB *w) {
  if (!IsAllActorAcmdFinished(w->actor)) return FALSE;
  w->state = TCB_COMMIT;
  return TRUE;
}

static BOOL TcbCommit(FieldAcmdTCB *w) {
  FldAct_SetAcmd(w->actor, w->current->code);
  w->state = TCB_WAIT_END;
  // Ends the task's turn for this frame, so the end check does not run before the new command has
  // had a chance to.
  return FALSE;
}

static BOOL TcbWaitEnd(FieldAcmdTCB *w) {
  if (!FldAct_CheckAcmdEnd(w->actor)) return FALSE;
  w->state = TCB_ADVANCE;
  return TRUE;
}

static BOOL TcbFinish(FieldAcmdTCB *w, u16 code) {
  // A list closed with this code belongs to the caller, so the pointer is dropped and
  // FieldAcmdTCB_Remove will not free it.
  if (code == ACMD_END) w->owned = nullptr;
  w->ended = 1;
  w->state = TCB_FINISHED;
  return FALSE;
}

static BOOL TcbAdvance(FieldAcmdTCB *w) {
  // Counted before the test, so an entry with a repeat of 3 runs three times, and both 0 and 1 run
  // once. A terminator is acted on at once, without waiting for another frame.
  w->repeat++;
  if (w->repeat < w->current->repeat) {
    w->state = TCB_WAIT_READY;
    return TRUE;
  }
  w->current++;
  if (IsEnd(w->current->code)) return TcbFinish(w, w->current->code);
  w->state = TCB_BEGIN;
  return TRUE;
}

static BOOL TcbEnd(FieldAcmdTCB *) { return FALSE; }

QZ_MACHDATA static BOOL (*ACMD_TCB_FUNCS[ACMD_TCB_STATES])(FieldAcmdTCB *) = {TcbBegin,   TcbWaitReady, TcbCommit,
                                                                            TcbWaitEnd, TcbAdvance,   TcbEnd};

static void FieldAcmdTCB_Callback(QJL_TCB *, void *work) {
  FieldAcmdTCB *w = (FieldAcmdTCB *)work;
  // Handlers returning TRUE pass straight to the next state, so the end of one command and the
  // start of the next can share a frame. After the list ends the task idles here until it is
  // removed.
  while (w->state < ACMD_TCB_STATES && ACMD_TCB_FUNCS[w->state](w)) {
  }
}

// The terminator of a list: 254 when none is found within reach, so a list
// of unknown ownership is never freed.
static u16 ListEnd(const AcmdEntry *list) {
  for (u32 i = 0; i < LIST_SCAN_MAX; i++)
    if (IsEnd(list[i].code)) return list[i].code;
  return ACMD_END;
}

// Returns null when there is no task manager, so callers must check before using the result. The
// list is not copied and has to stay in place until the task is removed. An empty list still gets
// a task, already marked as ended.
FieldAcmdTCB *FieldAcmdTCB_Create(FieldActor *actor, const void *commands) {
  FldActSys *sys = GetActorMModelSystem(actor);
  QJL_TCBMgr *mgr = GetMMSysTCBMgr(sys);
  if (!mgr) {
    std::fprintf(stderr, "qzport: an action command list for actor %u with no field: not started\n",
                 (unsigned)GetActorUID(actor));
    return nullptr;
  }
  const HeapID heap = (HeapID)((FldActSys_GetFieldHeapID(sys) & 0x7FFF) | 0x8000);
  FieldAcmdTCB *w = (FieldAcmdTCB *)QJL_HeapAlloc(heap, sizeof(FieldAcmdTCB), TRUE);
  const AcmdEntry *list = (const AcmdEntry *)commands;
  w->actor = actor;
  w->current = list;
  w->owned = ListEnd(list) == ACMD_END_OWNED ? (void *)commands : nullptr;
  // An empty list has ended before it starts.
  if (IsEnd(list->code)) TcbFinish(w, list->code);
  w->task = QJL_TCBMgrAddTask(mgr, FieldAcmdTCB_Callback, w, FldActSys_GetTaskPriority(sys) - ACMD_TCB_PRIORITY_BELOW);
  return w;
}

BOOL FieldAcmdTCB_CheckEnded(FieldAcmdTCB *task) { return task->ended; }

// Can also be called before the list has ended, as it ends the actor's current command first. The
// task is removed before its work block is freed.
void FieldAcmdTCB_Remove(FieldAcmdTCB *task) {
  FldAct_EndAcmd(task->actor);
  if (task->owned) QJL_HeapFree(task->owned);
  if (task->task) QJL_TCBRemove(task->task);
  QJL_HeapFree(task);
}

// ---------------------------------------------------------------- directions and speeds

u32 GetAcmdForDir(u32 direction, u32 code) {
  // Finds the first row that holds the code and takes the entry in that row's column for the
  // direction. In a row a, b, c, d, code c with direction 0 gives a. Codes in no row and
  // directions above 3 leave the code as it is.
  for (u32 r = 0; ACMD_DIR_LUT[r]; r++) {
    const u32 *row = ACMD_DIR_LUT[r];
    for (u32 d = 0; d < 4; d++)
      if (row[d] == code) return direction < 4 ? row[direction] : code;
  }
  return code;
}

// Codes come in fours, one per direction, so the remainder carries the direction over: 14 at speed
// 4 becomes 22 and 18 becomes 206. The groups from 163 and 167 do not start at a multiple of four,
// so their start is subtracted instead: 164 at speed 2 becomes 217. Other speeds and codes pass
// through.
u32 PortAcmd_Faster(u32 code, int speed) {
  if (speed != 2 && speed != 4) return code;
  const u32 d = code % 4;
  const bool four = speed == 4;
  if (code >= 12 && code <= 15) return (four ? 20 : 16) + d;
  if (code >= 16 && code <= 19) return (four ? 204 : 20) + d;
  if (code >= 36 && code <= 39) return 40 + d;
  if (code >= 76 && code <= 79) return (four ? 212 : 208) + d;
  if (code >= 88 && code <= 91) return (four ? 200 : 196) + d;
  if (code >= 163 && code <= 166) return (four ? 220 : 216) + (code - 163);
  if (code >= 167 && code <= 170) return (four ? 208 : 76) + (code - 167);
  return code;
}

u32 PortAcmd_FasterRail(u32 code, int speed) {
  if (speed != 2 && speed != 4) return code;
  const u32 d = code % 4;
  if (code >= 12 && code <= 15) return (speed == 4 ? 20 : 16) + d;
  // From here on both speeds give the same result: 17 becomes 21 at either.
  if (code >= 16 && code <= 19) return 20 + d;
  if (code >= 88 && code <= 91) return 196 + d;
  return code;
}

// Leads the faster codes back to game codes of the same direction: 206 gives 22, 209 gives 77 and
// 217 gives 164. The actor's own code is not changed.
u32 PortAcmd_GetGameAcmd(FieldActor *actor) {
  const u32 code = FldAct_GetAcmd(actor);
  const u32 d = code % 4;
  if (code >= 196 && code <= 203) return 88 + d;
  if (code >= 204 && code <= 207) return 20 + d;
  if (code >= 208 && code <= 215) return 76 + d;
  if (code >= 216 && code <= 223) return 163 + d;
  return code;
}

void PortAcmd_MarkStep1F(FieldActor *actor, s16 anim) {
  sPortStep1F = 1;
  gPortStep1FActor = actor;
  gPortStep1FAnim = anim;
  gPortStep1FVBlank = (int)OS_GetVBlankCount();
}

BOOL PortAcmd_TakeStep1F(FieldActor *actor) {
  const int pending = sPortStep1F;
  // Cleared before the code is checked, so a mark is used up even when the answer is FALSE.
  sPortStep1F = 0;
  const u32 code = FldAct_GetAcmd(actor);
  return pending && code >= 200 && code <= 207;
}

// Holds only within the vertical blank count in which the mark was made, and does not use it up.
BOOL PortRail_Step1FNow(FieldActor *actor) {
  return actor == gPortStep1FActor && (int)OS_GetVBlankCount() == gPortStep1FVBlank;
}

// ---------------------------------------------------------------- the drawing side

void FieldAcmdTCB_DeleteDrawSys(FldActSys *sys) {
  // Either part may be absent, so each is checked before it is torn down.
  if (FldActSys_GetFieldBillboardActor(sys)) FldBillboardActor_Exit(sys);
  if (FldActSys_GetActorG3DSystem(sys)) FieldActorG3DSystem_Delete(sys);
  FldActSys_SetDrawInited(sys, FALSE);
}

void FieldAcmdTCB_DrawIfInitialized(FieldActor *actor) {
  if (FldAct_IsDrawCreated(actor)) FldAct_InvokeUpdateCallback(actor);
}

} // namespace QZ_NS
