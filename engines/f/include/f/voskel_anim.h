// Creature sprite animation scripts: small interpreted scripts of archive
// 94 that move, scale, turn and fade a creature sprite over frames, each
// run by its own system task, with up to four transforms at a time.
#pragma once
#include "base/qz_types.h"

#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

enum : u32 {
  VOSKEL_ANIM_ARCHIVE = 94,
  VOSKEL_ANIM_SCRIPTS = 143,
  VOSKEL_ANIM_VARS = 8,
  VOSKEL_ANIM_TRANSFORMS = 4,
  VOSKEL_ANIM_VALUES = 7,
  VOSKEL_ANIM_COMMANDS = 34,
  VOSKEL_ANIM_FRAME_LIMIT = 256,
};

struct VoskelAnimTemplate {
  u16 animID;
  u16 startDelay;
  u8 reverse;
};

struct VoskelAnim;
struct TransformFuncData;
typedef void (*VoskelAnimTransformFunc)(VoskelAnim *anim, TransformFuncData *data);

struct TransformFuncData {
  u32 active;
  s32 params[9];
  u32 result;       // the result cell written
  u32 destination;  // the animation value changed
  u8 combineMode;
  u8 delay;
  s32 initialValue;
  s32 results[VOSKEL_ANIM_VALUES];
  VoskelAnimTransformFunc func;
};

struct VoskelAnim {
  VoskelSprite *sprite;
  SysTask *task;
  u32 *script;
  u32 scriptWords;  // the member's size in words: nothing is read past it
  u32 pos;
  u32 active;
  u32 animID;
  u32 waitFrame;
  u32 end;
  u32 completed;
  s32 vars[VOSKEL_ANIM_VARS];
  u32 commandsRun;
  s32 loopCount;
  s32 loopCounter;
  s32 loopStart;  // -1: no loop open
  u32 startDelay;
  s32 startX;
  s32 startY;
  s32 values[VOSKEL_ANIM_VALUES];
  TransformFuncData transforms[VOSKEL_ANIM_TRANSFORMS];
  u8 reverse;
  u8 waitTransform;
  u8 yNormalization;
  u8 waitFade;
};

struct VoskelAnimManager {
  VoskelAnim *anims;
  u32 heapID;
  u8 reverseEnabled;
  u8 count;
};

VoskelAnimManager *VoskelAnimManager_New(u32 heapID, u8 count, u8 reverseEnabled);
void VoskelAnimManager_Free(VoskelAnimManager *manager);
VoskelAnim *VoskelAnimManager_InitAnim(VoskelAnimManager *manager, VoskelSprite *sprite,
                                       const VoskelAnimTemplate *tmpl, u8 index);
BOOL VoskelAnimManager_HasAnimCompleted(VoskelAnimManager *manager, u8 index);
void VoskelAnimManager_DeleteAnim(VoskelAnimManager *manager, u8 index);

} // namespace QZ_NS
