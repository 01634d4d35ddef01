// The battle frontier's script machine: one manager a scene, holding the
// scene's script member and message bank and up to eight running contexts,
// each with its position, call stack, variables and wait. Script members
// are outside input: reads, jumps and calls stay inside the member, and a
// context that never yields is ended.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct BattleFrontierApp;
struct FrontierGraphics;
struct FrontierScriptContext;
struct MessageLoader;
struct String;
struct StringTemplate;

typedef BOOL (*FrontierScrCmdFunc)(FrontierScriptContext *ctx);
typedef BOOL (*FrontierScriptWaitFunc)(FrontierScriptContext *ctx);

enum : u32 {
  FRONTIER_SCRIPT_CONTEXTS = 8,
  FRONTIER_SHARED_VARS = 8,
  FRONTIER_LOCAL_VARS = 8,
  FRONTIER_REGISTERS = 4,
  FRONTIER_CALL_STACK = 20,
  FRONTIER_SCR_CMDS = 204,
  FRONTIER_SCRIPT_ARCHIVE = 149,
  FRONTIER_MESSAGE_ARCHIVE = 26,
  // Commands and wait polls one RunScript allows a context.
  FRONTIER_RUN_BUDGET = 1000000,
  FRONTIER_VAR_LOCAL = 0x8000,
  FRONTIER_VAR_SHARED = 0x8008,
  FRONTIER_VAR_REGISTER = 0x8010,
  FRONTIER_VAR_END = 0x8014,
  FRONTIER_VAR_PLAYER = 0xEEEE,
  FRONTIER_VAR_PARTNER = 0xEEEF,
  FRONTIER_LIST_END = 0xFD13,
  FRONTIER_ANY_SCENE = 0xFFFF,
};

enum : u8 {
  FRONTIER_CONTEXT_STOPPED = 0,
  FRONTIER_CONTEXT_RUNNING = 1,
  FRONTIER_CONTEXT_WAITING = 2,
};

struct FrontierScriptManager {
  BattleFrontierApp *owner;
  FrontierScriptContext *contexts[FRONTIER_SCRIPT_CONTEXTS];
  u16 sharedVars[FRONTIER_SHARED_VARS];
  u32 heapId;
  MessageLoader *messageLoader;
  u8 *scriptData;
  u32 scriptSize;
  StringTemplate *strTemplate;
  String *message;
  String *formatted;
  u8 printerId;
  u8 liveContexts;
  u16 sceneId;
  u8 movingObjects;
  u8 messageWindowOpen;
  void *menu;
  Window messageWindow;
  void *yesNoMenu;
  void *savingIcon;
  Window *castlePointsWindows[2];
  u16 recordingProgress[2];
  u16 recordingKind;
  u16 recordingStreak;
  u16 *recordingResult;
};

struct FrontierScriptContext {
  FrontierScriptManager *manager;
  u16 localVars[FRONTIER_LOCAL_VARS];
  u8 stackDepth;
  u8 state;
  const u8 *position;
  const u8 *stack[FRONTIER_CALL_STACK];
  const FrontierScrCmdFunc *commands;
  u32 commandCount;
  u16 registers[FRONTIER_REGISTERS];
  MessageLoader *messageLoader;
  u8 *scriptData;
  u32 scriptSize;
  FrontierScriptWaitFunc waitCallback;
  u8 comparisonResult;
  // Set when a read ran past the member: the run loop ends the context.
  u8 overrun;
  u32 budget;
};

FrontierScriptManager *FrontierScriptManager_New(BattleFrontierApp *frontier, u32 heapId, u32 sceneId);
BOOL FrontierScriptManager_Load(FrontierScriptManager *manager, u32 sceneId, u32 entryId);
BOOL FrontierScriptManager_RunScript(FrontierScriptManager *manager);
void FrontierScriptManager_UpdateMessageLoader(FrontierScriptManager *manager, u32 sceneId, u32 heapId);
void FrontierScriptManager_Free(FrontierScriptManager *manager);
// The shared variables in a 16-byte block, and back into a manager (the
// block freed), across a scene change that reloads the script.
u16 *ov104_0222E8C8(FrontierScriptManager *manager, u32 heapId);
void ov104_0222E8E8(FrontierScriptManager *manager, u16 *block);
u16 *FrontierScriptManager_GetSharedVarPointer(FrontierScriptManager *manager, u32 index);
FrontierGraphics *FrontierScriptManager_GetGraphics(FrontierScriptManager *manager);

void FrontierScriptContext_Init(FrontierScriptContext *ctx, const FrontierScrCmdFunc *table, u32 count);
void FrontierScriptContext_Start(FrontierScriptContext *ctx, const u8 *data);
void FrontierScriptContext_Pause(FrontierScriptContext *ctx, FrontierScriptWaitFunc callback);
void FrontierScriptContext_Stop(FrontierScriptContext *ctx);
BOOL FrontierScriptContext_Run(FrontierScriptContext *ctx);
u8 FrontierScriptContext_ReadByte(FrontierScriptContext *ctx);
u16 FrontierScriptContext_ReadHalfWord(FrontierScriptContext *ctx);
u32 FrontierScriptContext_ReadWord(FrontierScriptContext *ctx);
// The position `offset` bytes from the current one; a target outside the
// script ends the context.
const u8 *FrontierScriptContext_Offset(FrontierScriptContext *ctx, s32 offset);
void FrontierScriptContext_Jump(FrontierScriptContext *ctx, const u8 *target);
void FrontierScriptContext_Call(FrontierScriptContext *ctx, const u8 *target);
void FrontierScriptContext_Return(FrontierScriptContext *ctx);
u8 FrontierScriptContext_Push(FrontierScriptContext *ctx, const u8 *position);
const u8 *FrontierScriptContext_Pop(FrontierScriptContext *ctx);
void FrontierScriptContext_JumpToOffsetID(FrontierScriptContext *ctx, u32 entryId);
u16 *FrontierScriptContext_GetVarPointer(FrontierScriptContext *ctx, u16 number);
u16 *FrontierScriptContext_TryGetVarPointer(FrontierScriptContext *ctx);
u16 FrontierScriptContext_GetVar(FrontierScriptContext *ctx);
u16 FrontierScriptContext_TryGetVar(FrontierScriptContext *ctx, u16 number);
// Ends the context with one line saying why.
void FrontierScriptContext_End(FrontierScriptContext *ctx, const char *why);

// The command table and its count word (the count bounded by the table).
extern FrontierScrCmdFunc gFrontierScrCmdFuncs[FRONTIER_SCR_CMDS];
u32 FrontierScrCmd_Count(void);

// The scene table.
enum : u32 { FRONTIER_SCENES = 17, FRONTIER_SCENE_PARAMS = 14 };
typedef void (*FrontierSceneFunc)(FrontierGraphics *graphics, void **work, u32 scene);
u32 FrontierScene_GetParam(u32 scene, u32 parameter);
void FrontierScene_CallSetupFunc(FrontierGraphics *graphics, void **work, u32 scene);
void FrontierScene_CallDestroyFunc(FrontierGraphics *graphics, void **work, u32 scene);

}  // namespace QZ_NS
