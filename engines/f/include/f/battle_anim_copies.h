// The battlers' creature sprites copied for the animations: up to five
// ordinary sprites in a manager of their own, the picture in main-screen
// layer 2, and the tasks that keep a copy on its battler.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleAnimSystem;
struct BattleSystem;
struct ManagedSprite;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct SysTask;
struct VoskelSprite;
struct VoskelSpriteData;

enum : u32 {
  BATTLE_ANIM_COPY_ID = 20001,
  BATTLE_ANIM_COPY_ID_PER_ATTACKER = 5000,
  BATTLE_ANIM_COPY_TILES = 3200,
  BATTLE_ANIM_BG_TRACKER = 4,
  BATTLE_VREN_COPY_ID = 55555,
  BATTLE_VREN_ALL = 255,
};

// The battlers' pictures as sprites of the battle's own manager, for the
// display while a ball opens: one battler's, or all four (battler 255).
struct BattleVrenOBJData {
  u32 heapID;
  s32 battler;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  PaletteData *paletteData;
  u32 resourceIds[4];
  ManagedSprite *sprites[4];
  VoskelSpriteData *spriteData[4];
  u8 battlerTypes[4];
  VoskelSprite *battlerSprites[4];
};

BattleVrenOBJData *BattleVrenOBJData_New(BattleSystem *battleSystem, u32 heapID, u32 battler);
BattleVrenOBJData *BattleVrenOBJData_NewAll(BattleSystem *battleSystem, u32 heapID);
void BattleVrenOBJData_Free(BattleVrenOBJData *record);
void BattleVrenOBJData_FreeForBattler(BattleVrenOBJData *record, u32 unused);
u8 BattleVrenOBJData_GetBattlerType(BattleVrenOBJData *record);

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
