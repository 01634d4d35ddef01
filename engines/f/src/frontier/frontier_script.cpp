// The frontier's script machine. A scene's script member is outside input:
// every read, jump and call stays inside the member the context runs, a
// context that runs a million commands or waits in one frame is ended, and
// an ended context is freed in the frame it ends.
#include "f/frontier_script.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_messages.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

enum : u32 { TEMPLATE_SLOTS = 8, TEMPLATE_CHARS = 64, STRING_CAPACITY = 1024, LAZY_LOADER = 1 };

// The scene's whole script member, with its size; null when there is none.
u8 *LoadScriptData(u32 sceneId, u32 heapId, u32 *size) {
  // Parameter 1 of a scene picks its script member, and parameter 2, read in LoadMessages, picks
  // its message bank.
  const u32 member = FrontierScene_GetParam(sceneId, 1);
  *size = VARC_GetMemberSizeByIndexPair(FRONTIER_SCRIPT_ARCHIVE, member);
  // A size of 0 skips the read, so an empty member and a failed read both give null data with a
  // size of 0.
  u8 *data = *size ? (u8 *)VARC_AllocAndReadWholeMemberByIndexPair(FRONTIER_SCRIPT_ARCHIVE, member, heapId) : nullptr;
  if (!data) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: scene %u has no script (member %u)\n", (unsigned)sceneId,
                 (unsigned)member);
    *size = 0;
  }
  return data;
}

// The caller owns the loader. It is freed by FreeContext,
// FrontierScriptManager_UpdateMessageLoader or FrontierScriptManager_Free.
MessageLoader *LoadMessages(u32 sceneId, u32 heapId) {
  return MessageLoader_Init(LAZY_LOADER, FRONTIER_MESSAGE_ARCHIVE, FrontierScene_GetParam(sceneId, 2), heapId);
}

// For a member of 10 bytes, offsets 0 to 9 pass and 10 fails. Without a member every position
// fails.
bool Inside(const FrontierScriptContext *ctx, const u8 *p) {
  return ctx->scriptData && p >= ctx->scriptData && p < ctx->scriptData + ctx->scriptSize;
}

// A context started for the manager's own scene borrows the manager's data and loader, and one for
// another scene owns its pair. The pointer comparison tells them apart, so a borrowed pointer must
// stay equal to the manager's or shared memory would be freed here.
void FreeContext(FrontierScriptManager *manager, FrontierScriptContext *ctx) {
  if (ctx->messageLoader && ctx->messageLoader != manager->messageLoader) MessageLoader_Free(ctx->messageLoader);
  if (ctx->scriptData && ctx->scriptData != manager->scriptData) Heap_Free(ctx->scriptData);
  Heap_Free(ctx);
}

// One unit pays for one command or one poll of a wait. The number in the message is plain text, so
// it has to be changed together with FRONTIER_RUN_BUDGET.
BOOL Spend(FrontierScriptContext *ctx) {
  if (ctx->budget == 0) {
    FrontierScriptContext_End(ctx, "1000000 commands or waits in one frame");
    return FALSE;
  }
  ctx->budget--;
  return TRUE;
}

}  // namespace

// A missing script does not fail this call: the manager comes back with null script data, and
// starting a script of its own scene then returns FALSE.
FrontierScriptManager *FrontierScriptManager_New(BattleFrontierApp *frontier, u32 heapId, u32 sceneId) {
  auto *manager = (FrontierScriptManager *)Heap_Alloc(heapId, sizeof(FrontierScriptManager));
  if (!manager) return nullptr;
  // Clearing the block empties the context slots, the shared variables and the live count, on
  // which the functions below rely.
  std::memset(manager, 0, sizeof *manager);
  manager->owner = frontier;
  manager->heapId = heapId;
  manager->sceneId = (u16)sceneId;
  manager->scriptData = LoadScriptData(sceneId, heapId, &manager->scriptSize);
  manager->messageLoader = LoadMessages(sceneId, heapId);
  manager->strTemplate = StringTemplate_New(TEMPLATE_SLOTS, TEMPLATE_CHARS, heapId);
  manager->message = String_Init(STRING_CAPACITY, heapId);
  manager->formatted = String_Init(STRING_CAPACITY, heapId);
  return manager;
}

// Prepares a context without running any of it. When a running command calls this, a context
// placed in a later slot still gets its turn in the same pass, and one in an earlier slot waits
// for the next frame.
BOOL FrontierScriptManager_Load(FrontierScriptManager *manager, u32 sceneId, u32 entryId) {
  if (!manager) return FALSE;
  u32 slot = 0;
  while (slot < FRONTIER_SCRIPT_CONTEXTS && manager->contexts[slot]) slot++;
  if (slot == FRONTIER_SCRIPT_CONTEXTS) {
    // Nothing is made for a ninth: it never runs.
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no room for a ninth script\n");
    return FALSE;
  }
  auto *ctx = (FrontierScriptContext *)Heap_Alloc(manager->heapId, sizeof(FrontierScriptContext));
  if (!ctx) return FALSE;
  std::memset(ctx, 0, sizeof *ctx);
  FrontierScriptContext_Init(ctx, gFrontierScrCmdFuncs, FrontierScrCmd_Count());
  // Set before the jump below, because FrontierScriptContext_End takes the scene number of its
  // message from the manager.
  ctx->manager = manager;
  // Borrowed from the manager here, owned by the context in the other branch. FreeContext depends
  // on this split.
  if (sceneId == FRONTIER_ANY_SCENE || sceneId == manager->sceneId) {
    ctx->scriptData = manager->scriptData, ctx->scriptSize = manager->scriptSize;
    ctx->messageLoader = manager->messageLoader;
  } else {
    ctx->scriptData = LoadScriptData(sceneId, manager->heapId, &ctx->scriptSize);
    ctx->messageLoader = LoadMessages(sceneId, manager->heapId);
  }
  // Start comes first because it sets the state to running. A failed jump then leaves the state
  // stopped for the test below, which the reverse order would overwrite.
  FrontierScriptContext_Start(ctx, ctx->scriptData);
  FrontierScriptContext_JumpToOffsetID(ctx, entryId);
  if (ctx->state == FRONTIER_CONTEXT_STOPPED) {
    // No script or no such entry: it never runs.
    FreeContext(manager, ctx);
    return FALSE;
  }
  manager->contexts[slot] = ctx;
  // Counted after the last way to fail, so the count equals the number of filled slots.
  manager->liveContexts++;
  return TRUE;
}

// Gives each context its turn in slot order and returns TRUE once none is left, which includes a
// null manager.
BOOL FrontierScriptManager_RunScript(FrontierScriptManager *manager) {
  if (!manager || manager->liveContexts == 0) return TRUE;
  // Taken by reference so that the slot itself can be emptied after its context is freed.
  for (FrontierScriptContext *&ctx : manager->contexts) {
    if (!ctx) continue;
    // Refilled for every context on every frame, so a long script is not ended for its total
    // length.
    ctx->budget = FRONTIER_RUN_BUDGET;
    if (FrontierScriptContext_Run(ctx)) continue;
    FreeContext(manager, ctx);
    ctx = nullptr;
    manager->liveContexts--;
  }
  return manager->liveContexts == 0;
}

void FrontierScriptManager_UpdateMessageLoader(FrontierScriptManager *manager, u32 sceneId, u32 heapId) {
  // Nothing is reloaded when both scenes name the same message bank.
  if (!manager || FrontierScene_GetParam(manager->sceneId, 2) == FrontierScene_GetParam(sceneId, 2)) return;
  MessageLoader *old = manager->messageLoader, *loader = LoadMessages(sceneId, heapId);
  // Borrowers are moved to the new loader before the old one is freed. One left behind would read
  // freed memory, and FreeContext would take the old loader for its own. A context with its own
  // loader keeps it.
  for (FrontierScriptContext *ctx : manager->contexts)
    if (ctx && ctx->messageLoader == old) ctx->messageLoader = loader;
  if (old) MessageLoader_Free(old);
  manager->messageLoader = loader;
}

// FreeContext compares against the manager's pointers, so leftover contexts go while the manager
// still exists.
void FrontierScriptManager_Free(FrontierScriptManager *manager) {
  if (!manager) return;
  // Before the contexts: a menu's answer goes into one of them.
  FrontierScriptManager_FreeWindows(manager);
  if (manager->liveContexts) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: %u scripts still running at the scene's end\n",
                 (unsigned)manager->liveContexts);
    // Their memory goes with the manager's: none of them runs again.
    for (FrontierScriptContext *&ctx : manager->contexts)
      if (ctx) FreeContext(manager, ctx), ctx = nullptr;
  }
  if (manager->strTemplate) StringTemplate_Free(manager->strTemplate);
  if (manager->message) String_Free(manager->message);
  if (manager->formatted) String_Free(manager->formatted);
  if (manager->scriptData) Heap_Free(manager->scriptData);
  if (manager->messageLoader) MessageLoader_Free(manager->messageLoader);
  Heap_Free(manager);
}

// Copies the shared variables into a block the caller owns, or returns null when there is no
// memory. With ov104_0222E8E8 it carries the variables from one manager to another.
u16 *ov104_0222E8C8(FrontierScriptManager *manager, u32 heapId) {
  if (!manager) return nullptr;
  auto *block = (u16 *)Heap_Alloc(heapId, sizeof manager->sharedVars);
  if (block) std::memcpy(block, manager->sharedVars, sizeof manager->sharedVars);
  return block;
}

// Takes ownership of the block: it is freed even when there is no manager to restore into.
void ov104_0222E8E8(FrontierScriptManager *manager, u16 *block) {
  if (!block) return;
  if (manager) std::memcpy(manager->sharedVars, block, sizeof manager->sharedVars);
  Heap_Free(block);
}

// Gives null for an index past the last shared variable, so callers need a check.
u16 *FrontierScriptManager_GetSharedVarPointer(FrontierScriptManager *manager, u32 index) {
  return index < FRONTIER_SHARED_VARS ? &manager->sharedVars[index] : nullptr;
}

FrontierGraphics *FrontierScriptManager_GetGraphics(FrontierScriptManager *manager) {
  return BattleFrontier_GetGraphics(manager->owner);
}

// Leaves the local variables, the manager and the script data alone. FrontierScriptManager_Load
// clears the whole context before it calls this.
void FrontierScriptContext_Init(FrontierScriptContext *ctx, const FrontierScrCmdFunc *table, u32 count) {
  ctx->state = FRONTIER_CONTEXT_STOPPED;
  ctx->position = nullptr;
  ctx->stackDepth = 0;
  ctx->waitCallback = nullptr;
  ctx->commands = table;
  // The smaller of the two counts is kept, and Run checks each opcode against it.
  ctx->commandCount = count > FRONTIER_SCR_CMDS ? FRONTIER_SCR_CMDS : count;
  for (u16 &r : ctx->registers) r = 0;
  for (const u8 *&s : ctx->stack) s = nullptr;
  ctx->comparisonResult = 0;
  ctx->overrun = 0;
  ctx->budget = FRONTIER_RUN_BUDGET;
}

void FrontierScriptContext_Start(FrontierScriptContext *ctx, const u8 *data) {
  ctx->position = data;
  ctx->state = FRONTIER_CONTEXT_RUNNING;
}

// The command that pauses must also return TRUE. Run does not look at the state between commands,
// so with FALSE it would execute the next one at once. A null callback means a wait until the next
// frame.
void FrontierScriptContext_Pause(FrontierScriptContext *ctx, FrontierScriptWaitFunc callback) {
  ctx->state = FRONTIER_CONTEXT_WAITING;
  ctx->waitCallback = callback;
}

// The null position is what ends Run's loop. A command that stops its script should return FALSE,
// so that the loop sees this and the context is freed in the same frame.
void FrontierScriptContext_Stop(FrontierScriptContext *ctx) {
  ctx->state = FRONTIER_CONTEXT_STOPPED;
  ctx->position = nullptr;
}

void FrontierScriptContext_End(FrontierScriptContext *ctx, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier script of scene %u: %s; the script ends\n",
               ctx->manager ? (unsigned)ctx->manager->sceneId : 0u, why);
  FrontierScriptContext_Stop(ctx);
}

// FALSE tells the manager to free the context, and TRUE keeps it for the next frame.
BOOL FrontierScriptContext_Run(FrontierScriptContext *ctx) {
  switch (ctx->state) {
    case FRONTIER_CONTEXT_STOPPED: return FALSE;
    case FRONTIER_CONTEXT_WAITING:
      if (ctx->waitCallback) {
        if (!Spend(ctx)) return FALSE;
        // A finished wait changes the state and nothing more: the next command runs on the
        // following frame. The callback may also end the script, which the return below reports.
        if (ctx->waitCallback(ctx) == 1) ctx->state = FRONTIER_CONTEXT_RUNNING, ctx->waitCallback = nullptr;
        return ctx->state != FRONTIER_CONTEXT_STOPPED;
      }
      ctx->state = FRONTIER_CONTEXT_RUNNING;
      break;
    default: break;
  }
  for (;;) {
    // Reached after a stop, or after a return with an empty call stack, which is a quiet end.
    if (!ctx->position) {
      ctx->state = FRONTIER_CONTEXT_STOPPED;
      return FALSE;
    }
    if (!Spend(ctx)) return FALSE;
    // Cleared for each command, so the flag found afterwards comes from this command's own reads.
    ctx->overrun = 0;
    const u16 opcode = FrontierScriptContext_ReadHalfWord(ctx);
    if (ctx->overrun) {
      FrontierScriptContext_End(ctx, "it runs past the member's end");
      return FALSE;
    }
    if (opcode >= ctx->commandCount || !ctx->commands || !ctx->commands[opcode]) {
      ErrorHandling_AssertFail();
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: command %u past the table's %u\n", (unsigned)opcode,
                   (unsigned)ctx->commandCount);
      FrontierScriptContext_Stop(ctx);
      return FALSE;
    }
    // The command reads its own operands and moves the position past them. One that read too few
    // or too many would make the next opcode start in the wrong place.
    const BOOL result = ctx->commands[opcode](ctx);
    // Tested before the result, so a command that paused after a bad read is ended and does not
    // wait.
    if (ctx->overrun) {
      FrontierScriptContext_End(ctx, "a command's operands or target lie outside the member");
      return FALSE;
    }
    if (result == 1) return TRUE;
  }
}

// Past the end it yields 0 and sets the overrun flag without moving, so a command can read all its
// operands and test the flag once.
u8 FrontierScriptContext_ReadByte(FrontierScriptContext *ctx) {
  if (!Inside(ctx, ctx->position)) {
    ctx->overrun = 1;
    return 0;
  }
  return *ctx->position++;
}

u16 FrontierScriptContext_ReadHalfWord(FrontierScriptContext *ctx) {
  // Read in its own statement because the operands of | have no fixed order. The bytes 34 12 give
  // 0x1234.
  const u16 lo = FrontierScriptContext_ReadByte(ctx);
  return (u16)(lo | FrontierScriptContext_ReadByte(ctx) << 8);
}

u32 FrontierScriptContext_ReadWord(FrontierScriptContext *ctx) {
  u32 value = 0;
  for (u32 i = 0; i < 4; i++) value |= (u32)FrontierScriptContext_ReadByte(ctx) << (8 * i);
  return value;
}

// Relative to the position after the operands read so far. In a member of 100 bytes, position 20
// with offset -8 gives 12, while offset 80 gives 100 and is refused.
const u8 *FrontierScriptContext_Offset(FrontierScriptContext *ctx, s32 offset) {
  // Counted as a number, so that a target outside is never formed.
  const s64 at = (s64)(ctx->position - ctx->scriptData) + offset;
  if (!ctx->scriptData || ctx->overrun || at < 0 || at >= (s64)ctx->scriptSize) {
    ctx->overrun = 1;
    return nullptr;
  }
  return ctx->scriptData + at;
}

void FrontierScriptContext_Jump(FrontierScriptContext *ctx, const u8 *target) { ctx->position = target; }

// The position saved is that of the command after the call, provided the operands were read first.
void FrontierScriptContext_Call(FrontierScriptContext *ctx, const u8 *target) {
  FrontierScriptContext_Push(ctx, ctx->position);
  ctx->position = target;
}

void FrontierScriptContext_Return(FrontierScriptContext *ctx) { ctx->position = FrontierScriptContext_Pop(ctx); }

// Returns 1 and stores nothing when full. The test leaves the last slot unused.
u8 FrontierScriptContext_Push(FrontierScriptContext *ctx, const u8 *position) {
  if (ctx->stackDepth + 1 >= (int)FRONTIER_CALL_STACK) return 1;
  ctx->stack[ctx->stackDepth++] = position;
  return 0;
}

const u8 *FrontierScriptContext_Pop(FrontierScriptContext *ctx) {
  if (ctx->stackDepth == 0) return nullptr;
  return ctx->stack[--ctx->stackDepth];
}

// The member begins with one offset word per entry, counted from the end of that word. For entry 2
// the word is at byte 8, and an offset of 100 leads to byte 112. The sums are 64 bits wide, so a
// large id or offset cannot wrap back into range.
void FrontierScriptContext_JumpToOffsetID(FrontierScriptContext *ctx, u32 entryId) {
  // The header word and the offset it holds both inside the member.
  const u64 word = (u64)entryId * 4;
  if (!ctx->scriptData) {
    FrontierScriptContext_Stop(ctx);  // the missing member has had its line
    return;
  }
  if (word + 4 > ctx->scriptSize) {
    FrontierScriptContext_End(ctx, "no such entry");
    return;
  }
  ctx->position = ctx->scriptData + word;
  const u32 offset = FrontierScriptContext_ReadWord(ctx);
  if (word + 4 + offset >= ctx->scriptSize) {
    FrontierScriptContext_End(ctx, "an entry past the member's end");
    return;
  }
  ctx->position += offset;
}

// The bounds rise, so each test needs just the upper end of its range. Local variables and
// registers belong to the context, while shared ones are seen by every context of the manager.
u16 *FrontierScriptContext_GetVarPointer(FrontierScriptContext *ctx, u16 number) {
  if (number < FRONTIER_VAR_LOCAL) return nullptr;
  if (number < FRONTIER_VAR_SHARED) return &ctx->localVars[number - FRONTIER_VAR_LOCAL];
  if (number < FRONTIER_VAR_REGISTER) return &ctx->manager->sharedVars[number - FRONTIER_VAR_SHARED];
  if (number < FRONTIER_VAR_END) return &ctx->registers[number - FRONTIER_VAR_REGISTER];
  // These numbers have a meaning of their own as operands, so they give null without the
  // assertion.
  if (number != FRONTIER_VAR_PLAYER && number != FRONTIER_VAR_PARTNER && number != FRONTIER_LIST_END)
    ErrorHandling_AssertFail();
  return nullptr;
}

// For operands that are written to. On null the caller skips its write and the script goes on. A
// read past the end is left for Run to report.
u16 *FrontierScriptContext_TryGetVarPointer(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_ReadHalfWord(ctx);
  u16 *var = FrontierScriptContext_GetVarPointer(ctx, number);
  if (!var && !ctx->overrun) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: operand 0x%04X names no variable: nothing written\n",
                 (unsigned)number);
  }
  return var;
}

u16 FrontierScriptContext_GetVar(FrontierScriptContext *ctx) {
  return FrontierScriptContext_TryGetVar(ctx, FrontierScriptContext_ReadHalfWord(ctx));
}

// A number that names no variable stands for itself, so scripts can pass a literal or a variable
// in the same operand.
u16 FrontierScriptContext_TryGetVar(FrontierScriptContext *ctx, u16 number) {
  const u16 *var = FrontierScriptContext_GetVarPointer(ctx, number);
  return var ? *var : number;
}

}  // namespace QZ_NS
