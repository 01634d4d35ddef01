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

inline VoskelSprite *AttackerSprite(BattleAnimSystem *system) {
  return BattleAnimSystem_GetBattlerSprite(system, BattleAnimSystem_GetAttacker(system));
}
inline VoskelSprite *DefenderSprite(BattleAnimSystem *system) {
  return BattleAnimSystem_GetBattlerSprite(system, BattleAnimSystem_GetDefender(system));
}

// A routine's work record from the animation's heap, null when none.
template <typename T>
static T *NewRecord(BattleAnimSystem *system) {
  return (T *)BattleAnimUtil_Alloc(system, sizeof(T));
}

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
