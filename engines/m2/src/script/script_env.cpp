// The environment of one script machine and its run's shared sub work.
#include "m2/script_env.h"

#include <cstring>

#include "m2/actor_event.h"
#include "m2/heap.h"
#include "m2/script_msg.h"
#include "m2/services.h"

namespace QZ_NS {

// Builds, serves and frees the environment one script machine works through, and the sub work that
// the environments of a run share. An environment keeps its own message data, saved locals and
// ids. The wait counter, window positions, display pointers and command tasks sit in the sub work,
// so a value set through one environment is seen by the others of that run. Environments must be
// freed before their sub work, because freeing one still walks the shared task list.
enum : u16 { HEAP_TAIL_BIT = 0x8000 };

// Looks up the game data and actor system once and caches them. Each step tests the one before, so
// a work without a game system gives a sub work with all three pointers null.
ScriptSubwork *InitScriptSubwork(ScriptWork *work, HeapID heap) {
  ScriptSubwork *sub = (ScriptSubwork *)QJL_HeapAlloc(heap, sizeof(ScriptSubwork), TRUE);
  sub->work = work;
  sub->gameSystem = work->gameSystem;
  sub->gameData = work->gameSystem ? GSYS_GetGameData(work->gameSystem) : nullptr;
  sub->actorSys = sub->gameData ? GameData_GetActorSystem(sub->gameData) : nullptr;
  sub->actorMsgWinPosActual = ACTOR_MSGWIN_POS_DEFAULT;
  return sub;
}

// A menu the run built and never ran to its end goes with the run.
void FreeScriptSubwork(ScriptSubwork *sub) {
  FreeScriptListMenu(&sub->listMenu);
  // Only the array goes here, not the tasks it lists; FieldScriptEnv_RemoveAcmdTasks has to have
  // emptied it before.
  if (sub->extraTasks) QJL_HeapFree(sub->extraTasks);
  QJL_HeapFree(sub);
}

// The message data and saved locals are not set here, yet FreeFieldScriptEnv tests both, so the
// block has to start out zeroed.
FieldScriptEnv *CreateFieldScriptEnv(const FieldScriptEnvInit *init, HeapID heap) {
  // The high bit goes into this one allocation only, and heapId keeps the plain id for later ones:
  // with heap 5 the call gets 0x8005 and the field 5.
  FieldScriptEnv *env = (FieldScriptEnv *)QJL_HeapAlloc((HeapID)(heap | HEAP_TAIL_BIT), sizeof(FieldScriptEnv), TRUE);
  env->heapId = heap;
  env->zone = init->zone;
  env->scriptId = init->scriptId;
  env->level = init->level;
  env->reduced = init->reduced;
  env->work = init->work;
  env->subwork = init->work ? ScriptWork_GetSubwork(init->work) : nullptr;
  return env;
}

void FreeFieldScriptEnv(FieldScriptEnv *env) {
  // The tasks go first, while env still leads to the sub work that lists them.
  FieldScriptEnv_RemoveAcmdTasks(env);
  if (env->savedLocals) QJL_HeapFree(env->savedLocals);
  if (env->msgData) QJL_MsgDataFree(env->msgData);
  QJL_HeapFree(env);
}

void SetFieldScriptEnvMsgData(FieldScriptEnv *env, u32 arc, u32 file) {
  // The data comes from the environment's own heap and belongs to the environment, which releases
  // it in FreeFieldScriptEnv.
  env->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)arc, file, env->heapId);
  env->msgFile = (u16)file;
}

// The counter is shared, so a new wait replaces one set through another environment of the same
// run.
void FieldScriptEnv_SetWaitCounter(FieldScriptEnv *env, u16 frames) {
  if (env->subwork) env->subwork->waitCounter = frames;
}

// Returns TRUE once the wait is over, and tests for zero before counting down. A wait of 2 answers
// FALSE, FALSE, then TRUE on the third call. Without a sub work there is nothing to count, so the
// script goes straight on.
BOOL FieldScriptEnv_UpdateWaitCounter(FieldScriptEnv *env) {
  if (env->subwork == nullptr || env->subwork->waitCounter == 0) return TRUE;
  env->subwork->waitCounter--;
  return FALSE;
}

void FieldScriptEnv_Save(FieldScriptEnv *env) {
  if (env->savedLocals) QJL_HeapFree(env->savedLocals);  // one copy at a time
  env->savedLocals = ScriptWork_CreateVarCopy(env->work, env->heapId);
}

void FieldScriptEnv_Restore(FieldScriptEnv *env) {
  ScriptWork_RestoreVarCopy(env->work, env->savedLocals);
  // The copy has been handed over, so the pointer is dropped; otherwise the next save or
  // FreeFieldScriptEnv would free that block through it.
  env->savedLocals = nullptr;
}

u16 FieldScriptEnv_GetHeapID(FieldScriptEnv *env) { return env->heapId; }
u16 GetScriptEnvZoneID(FieldScriptEnv *env) { return env->zone; }
BOOL FieldScriptEnv_IsReducedFeatureLevel(FieldScriptEnv *env) { return env->reduced != 0; }
u32 FieldScriptEnv_GetFeatureLevel(FieldScriptEnv *env) { return env->level; }
GameSystem *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env) { return env->work ? env->work->gameSystem : nullptr; }
// Asks the game system anew on each call, whereas the actor system below is the pointer cached
// when the sub work was made.
GameData *FieldScriptEnv_GetGameData(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  return gs ? GSYS_GetGameData(gs) : nullptr;
}
FldActSys *GetScrEnvActorSys(FieldScriptEnv *env) { return env->subwork ? env->subwork->actorSys : nullptr; }
ScriptWork *FieldScriptEnv_GetScriptWork(FieldScriptEnv *env) { return env->work; }
QJL_MsgData *GetFieldScriptMsgData(FieldScriptEnv *env) { return env->msgData; }
u16 GetFieldScriptMsgFileNo(FieldScriptEnv *env) { return env->msgFile; }
void SetScrEnvVMIndex(FieldScriptEnv *env, u8 slot) { env->vmIndex = slot; }
u8 FieldScriptEnv_GetVMIndex(FieldScriptEnv *env) { return env->vmIndex; }

// This accessor and the four window position ones below use the sub work without testing it, so
// they need an environment that was created with a work.
ActorMsgWinWork *GetFieldScriptActorWk(FieldScriptEnv *env) { return &env->subwork->actorMsgWin; }
u8 ActorMsgWin_GetPosActual(FieldScriptEnv *env) { return env->subwork->actorMsgWinPosActual; }
void ActorMsgWin_SetPosActual(FieldScriptEnv *env, u8 pos) { env->subwork->actorMsgWinPosActual = pos; }
u8 ActorMsgWin_GetPos(FieldScriptEnv *env) { return env->subwork->actorMsgWinPos; }
void ActorMsgWin_SetPos(FieldScriptEnv *env, u8 pos) { env->subwork->actorMsgWinPos = pos; }

// Gives the zone the player state holds now, or 0 without game data. GetScriptEnvZoneID instead
// returns the zone fixed when the environment was created, and the two can differ.
u16 FieldScriptEnv_GetZoneID(FieldScriptEnv *env) {
  GameData *gd = FieldScriptEnv_GetGameData(env);
  return gd ? (u16)PlayerState_GetZoneID(GameData_GetPlayerState(gd)) : 0;
}
MsgBGPrinter *FieldScriptEnv_GetMsgBGSys(FieldScriptEnv *env) {
  if (env->work == nullptr) return nullptr;
  // The update has to come before the read, so that the printer returned is the one the work holds
  // after it.
  UpdateScriptFieldWk(env->work);
  return env->work->msgBgSys;
}
void setMapDisplayInfoPtr(FieldScriptEnv *env, void *info) {
  if (env->subwork) env->subwork->mapDisplayInfo = info;
}
void *getMapDisplayInfoPtr(FieldScriptEnv *env) { return env->subwork ? env->subwork->mapDisplayInfo : nullptr; }
void SetSpecialMessageIconPtr(FieldScriptEnv *env, void *icon) {
  if (env->subwork) env->subwork->specialMsgIcon = icon;
}
void *GetSpecialMessageIconPtr(FieldScriptEnv *env) { return env->subwork ? env->subwork->specialMsgIcon : nullptr; }
void FieldScriptEnv_SetPlayerGridEventTCB(FieldScriptEnv *env, void *task) {
  if (env->subwork) env->subwork->playerGridEventTask = task;
}
void *FieldScriptEnv_GetPlayerGridEventTCB(FieldScriptEnv *env) {
  return env->subwork ? env->subwork->playerGridEventTask : nullptr;
}
u32 GetScrEnvNowVskVoice(FieldScriptEnv *env) { return env->subwork ? env->subwork->nowCry : 0; }
void SetScrEnvNowVskVoice(FieldScriptEnv *env, u32 cry) {
  if (env->subwork) env->subwork->nowCry = cry;
}
void *FieldScriptEnv_GetElevatorTable(FieldScriptEnv *env) { return env->subwork ? env->subwork->elevatorTable : nullptr; }
void FieldScriptEnv_SetElevatorTable(FieldScriptEnv *env, void *table) {
  if (env->subwork) env->subwork->elevatorTable = table;
}

// Hands a task to the run's list, which removes it once it has ended or when an environment is
// freed. The fixed slots are filled first, and only when none is free does the task go to the
// growing array.
void FieldScriptEnv_AddAcmdTask(FieldScriptEnv *env, FieldAcmdTCB *task) {
  ScriptSubwork *sub = env->subwork;
  if (sub == nullptr || task == nullptr) return;
  for (FieldAcmdTCB *&slot : sub->acmdTasks)
    if (slot == nullptr) {
      slot = task;
      return;
    }
  // Count and capacity both start at 0, so the first overflow task also lands here. The capacity
  // then goes 0, 8, 16, 32.
  if (sub->extraCount == sub->extraCapacity) {
    u16 capacity = (u16)(sub->extraCapacity ? sub->extraCapacity * 2 : 8);
    // Taken from the work's heap and not the environment's, because the array stays with the sub
    // work after this environment is freed.
    FieldAcmdTCB **grown = (FieldAcmdTCB **)QJL_HeapAlloc((HeapID)sub->work->heapId, capacity * sizeof(FieldAcmdTCB *), TRUE);
    if (sub->extraTasks) {
      std::memcpy(grown, sub->extraTasks, sub->extraCount * sizeof(FieldAcmdTCB *));
      QJL_HeapFree(sub->extraTasks);
    }
    sub->extraTasks = grown;
    sub->extraCapacity = capacity;
  }
  sub->extraTasks[sub->extraCount++] = task;
}

// Does the clearing up as well as the check: a task found ended is removed here, so calling this
// changes the list.
BOOL FieldScriptEnv_CheckAcmdQueueRunning(FieldScriptEnv *env) {
  ScriptSubwork *sub = env->subwork;
  if (sub == nullptr) return FALSE;
  BOOL running = FALSE;
  for (FieldAcmdTCB *&slot : sub->acmdTasks) {
    if (slot == nullptr) continue;
    if (FieldAcmdTCB_CheckEnded(slot)) {
      FieldAcmdTCB_Remove(slot);
      // Emptying the slot lets FieldScriptEnv_AddAcmdTask reuse it and keeps the removed task from
      // being checked again.
      slot = nullptr;
    } else {
      running = TRUE;
    }
  }
  // Closes the gaps in place and keeps the order. With A ended, B running and C ended, B moves to
  // index 0 and the count becomes 1. The write index never passes the read index, so no unread
  // entry is overwritten.
  u16 kept = 0;
  for (u16 i = 0; i < sub->extraCount; i++) {
    if (FieldAcmdTCB_CheckEnded(sub->extraTasks[i])) FieldAcmdTCB_Remove(sub->extraTasks[i]);
    else sub->extraTasks[kept++] = sub->extraTasks[i];
  }
  sub->extraCount = kept;
  return running;
}

// Removes tasks whether or not they have ended. The list is the run's, so tasks added through
// another environment of the same sub work go too.
void FieldScriptEnv_RemoveAcmdTasks(FieldScriptEnv *env) {
  ScriptSubwork *sub = env->subwork;
  if (sub == nullptr) return;
  for (FieldAcmdTCB *&slot : sub->acmdTasks) {
    if (slot) FieldAcmdTCB_Remove(slot);
    slot = nullptr;
  }
  for (u16 i = 0; i < sub->extraCount; i++) FieldAcmdTCB_Remove(sub->extraTasks[i]);
  // The array itself is kept for reuse; FreeScriptSubwork releases it.
  sub->extraCount = 0;
}

} // namespace QZ_NS
