// The field scripts: the byte-code machine that runs one script file, the
// script manager that runs up to two of them as a field task, and the
// environment the commands work in (variables, flags, the manager's
// members, the script id ranges, trainers and hidden items).
#pragma once
#include "base/qz_types.h"
#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MapObject;
struct MessageLoader;
struct ScriptContext;
struct StringTemplate;
struct String;
struct Voskel;

typedef BOOL (*ScrCmdFunc)(ScriptContext *context);
typedef BOOL (*ScriptContextWaitFunc)(ScriptContext *context);

enum : u32 {
  SCRIPT_CONTEXT_STACK = 20,
  SCRIPT_CONTEXT_REGISTERS = 4,
  SCRIPT_COMMANDS = 840,
  // Commands and wait polls one call may run before the script counts as
  // stuck and is stopped.
  SCRIPT_RUN_BUDGET = 1000000,
  SCRIPTS_ARCHIVE = 10,
  SCRIPT_MESSAGES_ARCHIVE = 26,
  SCRIPT_MANAGER_MAGIC = 0x3643F,
};

enum : u8 {
  SCRIPT_CONTEXT_STOPPED = 0,
  SCRIPT_CONTEXT_RUNNING = 1,
  SCRIPT_CONTEXT_WAITING = 2,
};

struct ScriptContext {
  u8 stackDepth;
  u8 state;
  u8 comparisonResult;
  ScriptContextWaitFunc waitCallback;
  const u8 *scriptPtr;  // null once the script has ended
  const u8 *stack[SCRIPT_CONTEXT_STACK];
  const ScrCmdFunc *commands;
  u32 commandCount;
  u32 data[SCRIPT_CONTEXT_REGISTERS];
  FieldTask *task;
  MessageLoader *loader;
  u8 *scripts;  // the whole file, owned
  FieldSystem *fieldSystem;
  // The port's: the file's size (reads stay inside it), the script's id
  // and file for the lines that name it, a read past the end seen during
  // the current command, and the run budget left.
  u32 scriptsSize;
  u16 scriptId;
  u16 fileId;
  u8 overrun;
  u8 keepBudget;
  u32 budget;
};

void ScriptContext_Init(ScriptContext *context, const ScrCmdFunc *table, u32 count);
BOOL ScriptContext_Start(ScriptContext *context, const u8 *position);
void ScriptContext_Pause(ScriptContext *context, ScriptContextWaitFunc callback);
void ScriptContext_Stop(ScriptContext *context);
void ScriptContext_SetTask(ScriptContext *context, FieldTask *task);
BOOL ScriptContext_Run(ScriptContext *context);
u8 ScriptContext_ReadByte(ScriptContext *context);
u16 ScriptContext_ReadHalfWord(ScriptContext *context);
u32 ScriptContext_ReadWord(ScriptContext *context);
// The target of an off operand just read (the position after it + offset).
const u8 *ScriptContext_Offset(ScriptContext *context, s32 offset);
void ScriptContext_Jump(ScriptContext *context, const u8 *position);
void ScriptContext_Call(ScriptContext *context, const u8 *position);
void ScriptContext_Return(ScriptContext *context);
// The value-or-variable and variable operands.
u16 ScriptContext_GetVar(ScriptContext *context);
u16 *ScriptContext_GetVarPointer(ScriptContext *context);
// The party creature at `slot`; past the party's count null, with a line.
Voskel *ScriptContext_GetPartyMember(ScriptContext *context, u16 slot);

// The manager's members by id.
enum : u32 {
  SCRIPT_MANAGER_MENU = 0,
  SCRIPT_MANAGER_WINDOW = 1,
  SCRIPT_MANAGER_YES_NO_MENU = 2,
  SCRIPT_MANAGER_PRINTER_ID = 3,
  SCRIPT_MANAGER_MOVEMENT_COUNT = 4,
  SCRIPT_MANAGER_COMMON_SCRIPT_ACTIVE = 5,
  SCRIPT_MANAGER_WINDOW_OPEN = 6,
  SCRIPT_MANAGER_NUM_ACTIVE_CONTEXTS = 7,
  SCRIPT_MANAGER_ACTIVE_SCRIPT_ID = 8,
  SCRIPT_MANAGER_PLAYER_DIR = 9,
  SCRIPT_MANAGER_TARGET_OBJECT = 10,
  SCRIPT_MANAGER_CAMERA_OBJECT = 11,
  SCRIPT_MANAGER_RETURN_SCRIPT_ID = 12,
  SCRIPT_MANAGER_CONTEXT_0 = 13,
  SCRIPT_MANAGER_CONTEXT_1 = 14,
  SCRIPT_MANAGER_STR_TEMPLATE = 15,
  SCRIPT_MANAGER_MESSAGE_BUF = 16,
  SCRIPT_MANAGER_TMP_BUF = 17,
  SCRIPT_MANAGER_WAIT_ICON = 18,
  SCRIPT_MANAGER_DATA_PTR = 19,
  SCRIPT_MANAGER_FIELD_DATA = 20,
  SCRIPT_MANAGER_UNUSED = 21,
  SCRIPT_MANAGER_SAVE_TASK = 22,
  SCRIPT_MANAGER_BATTLE_RESULT = 23,
  SCRIPT_MANAGER_TRAINER_0 = 24,
  SCRIPT_MANAGER_TRAINER_1 = 31,
  SCRIPT_MANAGER_COIN_WINDOW = 38,
  SCRIPT_MANAGER_MONEY_WINDOW = 39,
  SCRIPT_MANAGER_SAVE_INFO_WINDOW = 40,
  SCRIPT_MANAGER_SPECIAL_VARS = 41,
  SCRIPT_MANAGER_MEMBERS = 55,
  SCRIPT_SPECIAL_VARS = 14,
};

// One approaching trainer: sight distance, direction, script id, trainer
// id, trainer type, its object and its approach task.
struct ScriptApproachingTrainer {
  u32 sightDistance;
  u32 direction;
  u32 scriptId;
  u32 trainerId;
  u32 trainerType;
  MapObject *object;
  void *task;
};

typedef void (*ScriptManagerEndFunc)(FieldSystem *fieldSystem);
struct ScriptManager {
  u32 magic;
  u8 state;
  u8 movementCount;
  u8 commonScriptActive;
  u8 windowOpen;
  u8 numActiveContexts;
  u8 printerId;
  u16 scriptId;
  u32 playerDir;
  ScriptManagerEndFunc endFunc;
  void *menu;
  void *yesNoMenu;
  MapObject *targetObject;
  MapObject *cameraObject;
  u16 *returnScriptId;
  ScriptContext *contexts[2];
  StringTemplate *strTemplate;
  String *messageBuf;
  String *tmpBuf;
  void *waitIcon;
  void *dataPtr;
  void *fieldData;
  void *unused;
  void *saveTask;
  u32 battleResult;
  ScriptApproachingTrainer trainers[2];
  void *coinWindow;
  void *moneyWindow;
  void *saveInfoWindow;
  u16 specialVars[SCRIPT_SPECIAL_VARS];
  Window window;
};

void ScriptManager_Set(FieldSystem *fieldSystem, u16 scriptId, MapObject *object);
void ScriptManager_Start(FieldTask *task, u16 scriptId, MapObject *object, u16 *resultSlot);
void ScriptManager_Change(FieldTask *task, u16 scriptId, MapObject *object);
void ScriptManager_SetApproachingTrainer(FieldSystem *fieldSystem, MapObject *object, s32 sightDistance, s32 direction,
                                         u32 scriptId, u32 trainerId, u32 trainerType, u32 index);
void *ScriptManager_GetMemberPtr(ScriptManager *manager, u32 id);
void *FieldSystem_GetScriptMemberPtr(FieldSystem *fieldSystem, u32 id);
// The manager of the field system's current task, or null (with the
// engine's assertion) when that task is no script.
ScriptManager *FieldSystem_GetScriptManager(FieldSystem *fieldSystem);
BOOL FieldTask_RunScript(FieldTask *task);
// Closes the menu of every script task on the stack: the field map's heap
// holding it ends.
void FieldSystem_CloseScriptMenu(FieldSystem *fieldSystem);

ScriptContext *ScriptContext_CreateAndStart(FieldSystem *fieldSystem, u16 scriptId);
void ScriptContext_Free(ScriptContext *context);
void FieldSystem_RunScript(FieldSystem *fieldSystem, u16 scriptId);
void FieldSystem_InitNewGameState(FieldSystem *fieldSystem);
void FieldSystem_ShowStartMenu(FieldSystem *fieldSystem);
BOOL FieldSystem_RunInitScript(FieldSystem *fieldSystem, u32 kind);

// The script file, message bank and index of a script id.
struct ScriptLocation {
  u16 file;
  u16 bank;
  u16 index;
  u8 currentMap;  // 1 when file and bank are the current map's
};
ScriptLocation Script_Locate(u16 scriptId);

u16 *FieldSystem_GetVarPointer(FieldSystem *fieldSystem, u16 id);
u16 FieldSystem_TryGetVar(FieldSystem *fieldSystem, u16 id);
u32 FieldSystem_GetGraphicsID(FieldSystem *fieldSystem, u32 index);
BOOL FieldSystem_CheckFlag(FieldSystem *fieldSystem, u32 flag);
void FieldSystem_SetFlag(FieldSystem *fieldSystem, u32 flag);
void FieldSystem_ClearFlag(FieldSystem *fieldSystem, u32 flag);
void FieldSystem_ClearLocalFlags(FieldSystem *fieldSystem);
void FieldSystem_ClearDailyFlags(FieldSystem *fieldSystem);
void FieldSystem_SetScriptParameters(FieldSystem *fieldSystem, u16 a, u16 b, u16 c, u16 d);

u16 Script_GetTrainerID(u16 scriptId);
u32 Script_GetTrainerBattlerIndex(u16 scriptId);
BOOL Script_IsTrainerDoubleBattle(u16 trainerId);
BOOL Script_IsTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId);
void Script_SetTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId);
void Script_ClearTrainerDefeated(FieldSystem *fieldSystem, u16 trainerId);
u32 Script_GetHiddenItemScript(u32 scriptId);
u32 Script_GetHiddenItemFlag(u32 scriptId);
u8 Script_GetHiddenItemRange(u32 scriptId);
BOOL ScriptManager_SetHiddenItem(ScriptManager *manager, u16 scriptId);
// The item finder's list: {x, z, range} records ended by {0xFFFF, 0xFFFF,
// 0xFF}; the caller frees it.
struct HiddenItemTilePosition {
  u16 x;
  u16 z;
  u8 range;
};
HiddenItemTilePosition *FieldSystem_GetNearbyHiddenItems(FieldSystem *fieldSystem, u32 heapId);
void FieldSystem_ClearDailyHiddenItemFlags(FieldSystem *fieldSystem);

// The command table and its count (the count from the ROM; one past the
// table reads as the table's size).
extern ScrCmdFunc gFieldScriptCommands[SCRIPT_COMMANDS];
extern u32 gNumFieldScriptCommands;
BOOL ScriptContext_WaitForApplicationExit(ScriptContext *context);
BOOL sub_02041CC8(ScriptContext *context);

}  // namespace QZ_NS
