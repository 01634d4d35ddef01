// The field scripts: one context runs one script of a loaded bank through the
// command table; an environment holds what the contexts of one run share
// and runs them as a field task; the story's variables and flags.
#pragma once
#include "base/qz_types.h"

#include "e/window.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct MessageFormat;
struct MsgData;
struct SaveData;
struct String;
struct TaskManager;
struct VarsFlags;

struct ScriptContext;
// A command: TRUE ends the frame (or starts the wait the handler set up).
typedef BOOL (*ScrCmdFunc)(ScriptContext *context);
// A native wait, polled once a frame: TRUE ends it.
typedef BOOL (*ScrNativeFunc)(ScriptContext *context);

enum : u32 {
  SCRIPT_COMMANDS = 853,
  SCRIPT_STACK = 20,
  SCRIPT_DATA_WORDS = 4,
  // Commands and wait polls one call may spend before its script is
  // stopped as a runaway.
  SCRIPT_RUN_BUDGET = 1000000,
};
enum : u8 { SCRIPT_STOPPED = 0, SCRIPT_RUNNING = 1, SCRIPT_WAITING = 2 };
enum : u8 { CMP_LESS = 0, CMP_EQUAL = 1, CMP_GREATER = 2 };

struct ScriptContext {
  u8 stackDepth;
  u8 runState;
  u8 comparisonResult;
  u8 id;
  ScrNativeFunc nativeCallback;
  const u8 *codePtr;
  const u8 *stack[SCRIPT_STACK];
  ScrCmdFunc *cmdTable;
  u32 cmdCount;
  u32 data[SCRIPT_DATA_WORDS];
  TaskManager *taskManager;
  MsgData *msgData;
  u8 *scriptBank;
  FieldSystem *fieldSystem;
  // The bank's bytes: reads, jumps and calls stay inside them.
  u32 scriptBankSize;
  // For the lines that name a refused script.
  u16 scriptNumber;
  u16 bankId;
  // Set by a read past the bank: the script stops after that command.
  u8 overrun;
  u32 budget;
};

enum : u32 {
  SCRIPT_ENV_MAGIC = 0x3643F,
  SCRIPT_ENV_CONTEXTS = 3,
  SCRIPT_SPECIAL_VARS = 14,
  SCRIPT_ATTRS = 56,
};

// The attribute ids of the environment.
enum : u16 {
  SCRIPTENV_MENU = 0,
  SCRIPTENV_WINDOW = 1,
  SCRIPTENV_YES_NO = 2,
  SCRIPTENV_PRINTER_ID = 3,
  SCRIPTENV_MOVEMENTS = 4,
  SCRIPTENV_STD_WAIT_MASK = 5,
  SCRIPTENV_WINDOW_OPEN = 6,
  SCRIPTENV_ACTIVE_CONTEXTS = 7,
  SCRIPTENV_SCRIPT = 8,
  SCRIPTENV_FACING = 9,
  SCRIPTENV_LAST_TALKED = 10,
  SCRIPTENV_CAMERA_TARGET = 11,
  SCRIPTENV_RESULT_DEST = 12,
  SCRIPTENV_CONTEXT_0 = 13,
  SCRIPTENV_FORMAT = 16,
  SCRIPTENV_TEXT = 17,
  SCRIPTENV_RAW_TEXT = 18,
  SCRIPTENV_WAITING_ICON = 19,
  SCRIPTENV_APP_DATA = 20,
  SCRIPTENV_WORK = 21,
  SCRIPTENV_UNUSED_22 = 22,
  SCRIPTENV_RECORDING = 23,
  SCRIPTENV_BATTLE_OUTCOME = 24,
  SCRIPTENV_TRAINER_0 = 25,
  SCRIPTENV_TRAINER_1 = 32,
  SCRIPTENV_COIN_BOX = 39,
  SCRIPTENV_MONEY_BOX = 40,
  SCRIPTENV_SAVE_STATS = 41,
  SCRIPTENV_SPECIAL_VAR_0 = 42,
};
// Within an engaged trainer's seven attributes.
enum : u16 {
  TRAINER_ATTR_DISTANCE = 0,
  TRAINER_ATTR_DIRECTION,
  TRAINER_ATTR_SCRIPT,
  TRAINER_ATTR_NUMBER,
  TRAINER_ATTR_KIND,
  TRAINER_ATTR_OBJECT,
  TRAINER_ATTR_APPROACH_TASK,
};

struct EngagedTrainer {
  u32 distance;
  u32 direction;
  u32 scriptNumber;
  u32 trainerNumber;
  u32 kind;
  MapObject *object;
  void *approachTask;
};

struct ScriptEnvironment {
  u32 magic;
  u8 runState;
  u8 printerId;
  u8 movements;
  u8 stdWaitMask;
  u8 windowOpen;
  u8 activeContexts;
  u16 scriptNumber;
  u32 battleOutcome;
  void *menu;
  Window window;
  void *yesNo;
  u32 facing;
  MapObject *lastTalked;
  MapObject *cameraTarget;
  u16 *resultDest;
  ScriptContext *contexts[SCRIPT_ENV_CONTEXTS];
  MessageFormat *format;
  String *text;
  String *rawText;
  void *waitingIcon;
  EngagedTrainer trainers[2];
  u16 specialVars[SCRIPT_SPECIAL_VARS];
  void (*finishCallback)(FieldSystem *fs);
  void *appData;
  void *work;
  void *unused22;
  void *recording;
  void *coinBox;
  void *moneyBox;
  void *saveStats;
};

// The special variables.
enum : u16 {
  VAR_SPECIAL_x8000 = 0x8000,
  VAR_SPECIAL_x8001,
  VAR_SPECIAL_x8002,
  VAR_SPECIAL_x8003,
  VAR_SPECIAL_RESULT = 0x800C,
  VAR_SPECIAL_LAST_TALKED = 0x800D,
};

// The machine.
ScriptContext *CreateScriptContext(FieldSystem *fs, u16 scriptNumber);
void InitScriptContext(ScriptContext *context, ScrCmdFunc *table, u32 count);
void SetUpScriptContextForMap(FieldSystem *fs, ScriptContext *context, u16 scriptNumber);
void DestroyScriptContext(ScriptContext *context);
BOOL SetupBytecodeScript(ScriptContext *context, const u8 *code);
void SetupNativeScript(ScriptContext *context, ScrNativeFunc callback);
void StopScript(ScriptContext *context);
BOOL RunScriptCommand(ScriptContext *context);
u8 ScriptReadByte(ScriptContext *context);
u16 ScriptReadHalfword(ScriptContext *context);
u32 ScriptReadWord(ScriptContext *context);
// The place an offset operand names, counted from the current code
// pointer; null when it lies outside the bank.
const u8 *ScriptOffsetTarget(ScriptContext *context, s32 offset);
u8 ScriptPush(ScriptContext *context, const u8 *pointer);
const u8 *ScriptPop(ScriptContext *context);
void ScriptJump(ScriptContext *context, const u8 *target);
void ScriptCall(ScriptContext *context, const u8 *target);
void ScriptReturn(ScriptContext *context);
void ScriptRunByIndex(ScriptContext *context, u32 index);
u16 LoadScriptsAndMessagesByMapId(FieldSystem *fs, ScriptContext *context, u16 scriptNumber);
void LoadScriptsAndMessagesParameterized(FieldSystem *fs, ScriptContext *context, u16 scriptBank, u16 messageBank);
void LoadScriptsAndMessagesForCurrentMap(FieldSystem *fs, ScriptContext *context);
u8 *LoadScriptsForCurrentMap(u32 mapId);
u16 GetCurrentMapMessageBank(u32 mapId);

// The command table and the count the ROM gives.
extern ScrCmdFunc gScriptCmdTable[SCRIPT_COMMANDS];
extern u32 sNumScriptCmds;

// The environment and its tasks.
ScriptEnvironment *ScriptEnvironment_New(void);
void SetupScriptEngine(FieldSystem *fs, ScriptEnvironment *env, u16 scriptNumber, MapObject *object, u16 *resultDest);
TaskManager *StartMapSceneScript(FieldSystem *fs, u16 scriptNumber, MapObject *object);
void QueueScript(TaskManager *task, u16 scriptNumber, MapObject *object, u16 *resultDest);
void StartScriptFromMenu(TaskManager *task, u16 scriptNumber, MapObject *object);
BOOL Task_RunScripts(TaskManager *task);
void *FieldSysGetAttrAddr(FieldSystem *fs, u16 id);
void *FieldSysGetAttrAddrInternal(ScriptEnvironment *env, u16 id);
void FieldSystem_SetEngagedTrainer(FieldSystem *fs, MapObject *object, u32 distance, u32 direction, u32 scriptNumber,
                                   u32 trainerNumber, u32 kind, u32 slot);
void ScriptEnvironment_SetStartMenuOnEnd(FieldSystem *fs);

// Variables and flags.
u32 Save_VarsFlags_sizeof(void);
void Save_VarsFlags_Init(void *block);
u16 *GetVarPointer(FieldSystem *fs, u16 id);
BOOL FieldSystem_VarSet(FieldSystem *fs, u16 id, u16 value);
void FieldSystem_FlagClear(FieldSystem *fs, u16 flag);
void ClearDailyFlags(FieldSystem *fs);
void FieldMove_SetArgs(FieldSystem *fs, u16 a, u16 b, u16 c, u16 d);
u16 ScriptNumToTrainerNum(u16 scriptNumber);
BOOL ScriptNoToDoublePartnerNo(u16 scriptNumber);
BOOL TrainerNumIsDouble(u32 trainerNumber);
BOOL TrainerFlagCheck(SaveData *save, u32 trainerNumber);
void TrainerFlagSet(SaveData *save, u32 trainerNumber);
void TrainerFlagClear(SaveData *save, u32 trainerNumber);
u16 HiddenItemScriptNoToHiddenItemIdx(u16 scriptNumber);

} // namespace QZ_NS
