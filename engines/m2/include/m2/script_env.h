// What every script command reaches the game through: one environment per
// machine, and the sub work that the machines of one run share.
#pragma once
#include "base/qz_types.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/script_work.h"

namespace QZ_NS {

struct ScriptSubwork {
  ScriptWork *work;
  GameSystem *gameSystem;
  GameData *gameData;
  FldActSys *actorSys;
  void *playerGridEventTask;
  void *mapDisplayInfo;
  void *specialMsgIcon;
  u8 actorMsgWinPosActual;
  u8 actorMsgWinPos;
  u16 waitCounter;
  u32 nowCry;
  void *elevatorTable;
};

struct FieldScriptEnvInit {
  u16 zone;
  u16 scriptId;
  u32 level;
  u32 reduced;
  ScriptWork *work;
};

struct FieldScriptEnv {
  u16 heapId;
  u16 zone;
  u16 scriptId;
  u32 level;
  u32 reduced;
  ScriptWork *work;
  QJL_MsgData *msgData;
  u16 msgFile;
  u16 *savedLocals;
  u8 vmIndex;
  ScriptSubwork *subwork;
};

enum : u8 { ACTOR_MSGWIN_POS_DEFAULT = 7 };

ScriptSubwork *InitScriptSubwork(ScriptWork *work, HeapID heap);
void FreeScriptSubwork(ScriptSubwork *sub);
FieldScriptEnv *CreateFieldScriptEnv(const FieldScriptEnvInit *init, HeapID heap);
// Frees the saved locals and the message data with the environment.
void FreeFieldScriptEnv(FieldScriptEnv *env);
void SetFieldScriptEnvMsgData(FieldScriptEnv *env, u32 arc, u32 file);
void FieldScriptEnv_SetWaitCounter(FieldScriptEnv *env, u16 frames);
// 1 once the counter is 0, else counts it down and answers 0.
BOOL FieldScriptEnv_UpdateWaitCounter(FieldScriptEnv *env);
void FieldScriptEnv_Save(FieldScriptEnv *env);
void FieldScriptEnv_Restore(FieldScriptEnv *env);

u16 FieldScriptEnv_GetHeapID(FieldScriptEnv *env);
u16 GetScriptEnvZoneID(FieldScriptEnv *env);
BOOL FieldScriptEnv_IsReducedFeatureLevel(FieldScriptEnv *env);
u32 FieldScriptEnv_GetFeatureLevel(FieldScriptEnv *env);
GameSystem *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env);
GameData *FieldScriptEnv_GetGameData(FieldScriptEnv *env);
FldActSys *GetScrEnvActorSys(FieldScriptEnv *env);
ScriptWork *FieldScriptEnv_GetScriptWork(FieldScriptEnv *env);
QJL_MsgData *GetFieldScriptMsgData(FieldScriptEnv *env);
u16 GetFieldScriptMsgFileNo(FieldScriptEnv *env);
void SetScrEnvVMIndex(FieldScriptEnv *env, u8 slot);
u8 FieldScriptEnv_GetVMIndex(FieldScriptEnv *env);

} // namespace QZ_NS
