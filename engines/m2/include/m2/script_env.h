// What every script command reaches the game through: one environment per
// machine, and the sub work that the machines of one run share.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/bmp_menu_list.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/script_work.h"

namespace QZ_NS {

struct ListMenuUI;

enum : u32 { SCRIPT_LIST_MENU_OPTIONS = 32 };

// The one list menu of a run.
struct ScriptListMenu {
  u16 x;  // the left edge, or the right edge before anchoring
  u16 y;
  u16 cursor;
  u8 flags;  // bit 7: tall lines; the other bits, when zero, forbid cancelling
  u8 anchor;
  u16 *resultVar;
  QJL_WordSet *wordSet;
  u32 ownsMsgData;
  QJL_MsgData *msgData;
  ListMenuCore *options;
  ListMenuUI *menu;
  QJL_StrBuf *descriptions[SCRIPT_LIST_MENU_OPTIONS];
};

// The talk window's speaker and where its tail aims (40 bytes).
struct ActorMsgWinWork {
  u16 actorId;
  u16 slot;
  VEC_Vec attach;
  VEC_Vec lastSeen;
  VEC_Vec offset;
};
struct FieldAcmdTCB;
struct MsgBGPrinter;

enum : u32 { SCRIPT_ACMD_TASK_SLOTS = 8 };

struct ScriptSubwork {
  ScriptWork *work;
  GameSystem *gameSystem;
  GameData *gameData;
  FldActSys *actorSys;
  void *playerGridEventTask;
  FieldAcmdTCB *acmdTasks[SCRIPT_ACMD_TASK_SLOTS];
  // Tasks started with the eight slots taken: not waited for, but removed
  // with the environment like the others.
  FieldAcmdTCB **extraTasks;
  u16 extraCount;
  u16 extraCapacity;
  void *mapDisplayInfo;
  void *specialMsgIcon;
  u8 actorMsgWinPosActual;
  u8 actorMsgWinPos;
  u16 waitCounter;
  u32 nowCry;
  void *elevatorTable;
  ScriptListMenu listMenu;
  ActorMsgWinWork actorMsgWin;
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
// The player's current zone (the game data's player state).
u16 FieldScriptEnv_GetZoneID(FieldScriptEnv *env);
MsgBGPrinter *FieldScriptEnv_GetMsgBGSys(FieldScriptEnv *env);
void setMapDisplayInfoPtr(FieldScriptEnv *env, void *info);
void *getMapDisplayInfoPtr(FieldScriptEnv *env);
void SetSpecialMessageIconPtr(FieldScriptEnv *env, void *icon);
void *GetSpecialMessageIconPtr(FieldScriptEnv *env);
void FieldScriptEnv_SetPlayerGridEventTCB(FieldScriptEnv *env, void *task);
void *FieldScriptEnv_GetPlayerGridEventTCB(FieldScriptEnv *env);
u32 GetScrEnvNowVskVoice(FieldScriptEnv *env);
void SetScrEnvNowVskVoice(FieldScriptEnv *env, u32 cry);
void *FieldScriptEnv_GetElevatorTable(FieldScriptEnv *env);
void FieldScriptEnv_SetElevatorTable(FieldScriptEnv *env, void *table);

// The actor move tasks the run's commands started: the first eight are
// waited for; every one is removed when the environment is freed.
void FieldScriptEnv_AddAcmdTask(FieldScriptEnv *env, FieldAcmdTCB *task);
// Removes the ended tasks; whether any of the eight slots still runs.
BOOL FieldScriptEnv_CheckAcmdQueueRunning(FieldScriptEnv *env);
void FieldScriptEnv_RemoveAcmdTasks(FieldScriptEnv *env);

// The run's open message window, the system window's wait icon and the
// talk window's speaker and positions.
void setMapDisplayInfoPtr(FieldScriptEnv *env, void *window);
void *getMapDisplayInfoPtr(FieldScriptEnv *env);
void SetSpecialMessageIconPtr(FieldScriptEnv *env, void *icon);
void *GetSpecialMessageIconPtr(FieldScriptEnv *env);
ActorMsgWinWork *GetFieldScriptActorWk(FieldScriptEnv *env);
u8 ActorMsgWin_GetPosActual(FieldScriptEnv *env);
void ActorMsgWin_SetPosActual(FieldScriptEnv *env, u8 pos);
u8 ActorMsgWin_GetPos(FieldScriptEnv *env);
void ActorMsgWin_SetPos(FieldScriptEnv *env, u8 pos);
// The current field's message printer (none without a field).
struct MsgBGPrinter;
MsgBGPrinter *FieldScriptEnv_GetMsgBGSys(FieldScriptEnv *env);

// The run's list menu: built, given options, shown, then run until a
// choice is written to the result variable.
void InitListMenu(FieldScriptEnv *env, u16 x, u16 y, u16 cursor, u8 flags, u8 anchor, u16 *resultVar,
                  QJL_WordSet *wordSet, QJL_MsgData *msgData);
void AddItemToListMenu(FieldScriptEnv *env, u16 labelId, u16 descriptionId, u16 value, QJL_StrBuf *mainBuf,
                       QJL_StrBuf *altBuf);
void FieldScriptEnv_ShowListMenu(FieldScriptEnv *env);
BOOL FieldScriptEnv_UpdateListMenu(FieldScriptEnv *env);
// As the update, and X ends the menu with 0xFFFD.
BOOL FieldScriptEnv_UpdateListMenuEx(FieldScriptEnv *env);
void FreeListMenuWork(FieldScriptEnv *env);
void FreeScriptListMenu(ScriptListMenu *menu);
void ListMenu_ShowDescription(BmpMenuList *list, s32 value, u8 first);

} // namespace QZ_NS
