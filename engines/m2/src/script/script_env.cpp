// The environment of one script machine and its run's shared sub work.
#include "m2/script_env.h"

#include "m2/heap.h"
#include "m2/script_msg.h"

namespace QZ_NS {

enum : u16 { HEAP_TAIL_BIT = 0x8000 };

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
  QJL_HeapFree(sub);
}

FieldScriptEnv *CreateFieldScriptEnv(const FieldScriptEnvInit *init, HeapID heap) {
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
  if (env->savedLocals) QJL_HeapFree(env->savedLocals);
  if (env->msgData) QJL_MsgDataFree(env->msgData);
  QJL_HeapFree(env);
}

void SetFieldScriptEnvMsgData(FieldScriptEnv *env, u32 arc, u32 file) {
  env->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)arc, file, env->heapId);
  env->msgFile = (u16)file;
}

void FieldScriptEnv_SetWaitCounter(FieldScriptEnv *env, u16 frames) {
  if (env->subwork) env->subwork->waitCounter = frames;
}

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
  env->savedLocals = nullptr;
}

u16 FieldScriptEnv_GetHeapID(FieldScriptEnv *env) { return env->heapId; }
u16 GetScriptEnvZoneID(FieldScriptEnv *env) { return env->zone; }
BOOL FieldScriptEnv_IsReducedFeatureLevel(FieldScriptEnv *env) { return env->reduced != 0; }
u32 FieldScriptEnv_GetFeatureLevel(FieldScriptEnv *env) { return env->level; }
GameSystem *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env) { return env->work ? env->work->gameSystem : nullptr; }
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

void setMapDisplayInfoPtr(FieldScriptEnv *env, void *window) { env->subwork->mapDisplayInfo = window; }
void *getMapDisplayInfoPtr(FieldScriptEnv *env) { return env->subwork->mapDisplayInfo; }
void SetSpecialMessageIconPtr(FieldScriptEnv *env, void *icon) { env->subwork->specialMsgIcon = icon; }
void *GetSpecialMessageIconPtr(FieldScriptEnv *env) { return env->subwork->specialMsgIcon; }
ActorMsgWinWork *GetFieldScriptActorWk(FieldScriptEnv *env) { return &env->subwork->actorMsgWin; }
u8 ActorMsgWin_GetPosActual(FieldScriptEnv *env) { return env->subwork->actorMsgWinPosActual; }
void ActorMsgWin_SetPosActual(FieldScriptEnv *env, u8 pos) { env->subwork->actorMsgWinPosActual = pos; }
u8 ActorMsgWin_GetPos(FieldScriptEnv *env) { return env->subwork->actorMsgWinPos; }
void ActorMsgWin_SetPos(FieldScriptEnv *env, u8 pos) { env->subwork->actorMsgWinPos = pos; }

MsgBGPrinter *FieldScriptEnv_GetMsgBGSys(FieldScriptEnv *env) {
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  Field *field = gs ? GSYS_GetField(gs) : nullptr;
  return field ? Field_GetMsgBGSys(field) : nullptr;
}

} // namespace QZ_NS
