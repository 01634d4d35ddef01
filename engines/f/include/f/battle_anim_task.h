// What the routines that move a battler's own creature share: its
// attributes, and their one task started and ended with its block.
#pragma once
#include "base/qz_types.h"

#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {
namespace anim_task {

inline void SetAttr(VoskelSprite *sprite, u32 attribute, s32 value) {
  VoskelSprite_SetAttribute(sprite, attribute, value);
}
inline s32 Attr(VoskelSprite *sprite, u32 attribute) { return VoskelSprite_GetAttribute(sprite, attribute); }

inline void End(BattleAnimSystem *system, SysTask *task, void *data) {
  BattleAnimSystem_EndAnimTask(system, task);
  BattleAnimUtil_Free(data);
}

// Starts the task, or gives the block back when there is none.
inline SysTask *Start(BattleAnimSystem *system, SysTaskFunc func, void *data) {
  SysTask *task = BattleAnimSystem_StartAnimTask(system, func, data);
  if (!task) BattleAnimUtil_Free(data);
  return task;
}

}  // namespace anim_task
}  // namespace QZ_NS
