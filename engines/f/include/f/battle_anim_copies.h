// The battlers' creature sprites copied for the animations: up to five
// ordinary sprites in a manager of their own, the picture in main-screen
// layer 2, and the tasks that keep a copy on its battler.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleAnimSystem;
struct SysTask;
struct VoskelSprite;

enum : u32 {
  BATTLE_ANIM_COPY_ID = 20001,
  BATTLE_ANIM_COPY_ID_PER_ATTACKER = 5000,
  BATTLE_ANIM_COPY_TILES = 3200,
  BATTLE_ANIM_BG_TRACKER = 4,
};

struct BattleAnimTracker {
  void *target;
  u8 counter;
  u8 interval;
  VoskelSprite *source;
  SysTask *task;
};

void BattleAnimSystem_SpriteTrackingTaskFunc(SysTask *task, void *tracker);
void BattleAnimSystem_BgTrackingTaskFunc(SysTask *task, void *tracker);
void BattleAnimVoskelSprite_DrawTask(SysTask *task, void *record);
// Every tracker (the five copies' and the layer-2 picture's).
void BattleAnimSystem_CancelAllTrackingTasks(BattleAnimSystem *system);
// Ends the trackers and draw tasks and frees the copy manager with its
// copies: nothing of them may outlive the system.
void BattleAnimSystem_FreeCopies(BattleAnimSystem *system);

}  // namespace QZ_NS
