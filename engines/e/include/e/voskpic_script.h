// Creature picture motion scripts: small programs of archive 90 that shift,
// stretch, turn and fade a picture over frames, one per slot, each run by a
// main-queue task, with up to four sub-tasks animating a value at a time.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Voskpic;
struct SysTask;

enum : u32 {
  VOSKPIC_SCRIPT_ARCHIVE = 90,
  VOSKPIC_SCRIPTS = 143,
  VOSKPIC_SCRIPT_REGS = 8,
  VOSKPIC_SCRIPT_SUBTASKS = 4,
  VOSKPIC_SCRIPT_COMMANDS = 34,
  VOSKPIC_SCRIPT_FRAME_LIMIT = 256,
  VOSKPIC_SCRIPT_PARAMS = 8,
};

struct VoskpicScriptParams {
  u16 animId;
  u16 delay;
  u8 mirror;
};

struct VoskpicScriptSlot;
struct VoskpicSubtask;
typedef void (*VoskpicSubtaskFunc)(VoskpicScriptSlot *slot, VoskpicSubtask *sub);

struct VoskpicSubtask {
  u32 active;
  s32 p[VOSKPIC_SCRIPT_PARAMS];
  s32 *acc;
  s32 *target;
  u8 mode;
  u8 delay;
  s32 start;
  s32 accs[5];  // one per target code 35-39
  VoskpicSubtaskFunc func;
};

struct VoskpicScriptSlot {
  Voskpic *picture;
  SysTask *task;
  u32 *script;
  u32 words;  // the member's length in words: nothing is read past it
  u32 pc;     // the word read last
  u32 active;
  u32 animId;
  u32 yieldFlag;
  u32 ended;
  u32 finished;
  s32 reg[VOSKPIC_SCRIPT_REGS];
  s32 cmdCount;
  s32 loopCount, loopIndex;
  s32 loopHead;  // the loop's count word, -1 when none is open
  s32 wait;
  s32 baseX, baseY;
  s32 xOffA, yOffA, xOffB, yOffB, scaleXDelta, scaleYDelta, rotation;
  VoskpicSubtask sub[VOSKPIC_SCRIPT_SUBTASKS];
  u8 mirror;
  u8 waitSubtasks;
  u8 yMode;
  u8 waitFade;
};

struct VoskpicScriptSystem {
  VoskpicScriptSlot *slots;
  u32 heapId;
  u8 allowMirror;
  u8 numSlots;
};

VoskpicScriptSystem *sub_02016EDC(u32 heapId, u8 numSlots, u8 allowMirror);
void sub_02016F2C(VoskpicScriptSystem *system);
VoskpicScriptSlot *sub_02016F40(VoskpicScriptSystem *system, Voskpic *picture, const VoskpicScriptParams *params,
                                u8 slotIndex);
BOOL sub_02017068(VoskpicScriptSystem *system, u8 slotIndex);
void sub_02017088(VoskpicScriptSystem *system, u8 slotIndex);

} // namespace QZ_NS
