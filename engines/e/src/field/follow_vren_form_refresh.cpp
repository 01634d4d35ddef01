// The walking companion of the creature with two looks redrawn once the
// lead has gone back to its first form: a flash over a visible companion,
// or a plain sprite switch for a hidden one.
#include "e/companion_placement.h"
#include "e/field_anim_manager.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

enum : u32 { FLASH_FRAMES = 4 };

struct FormRefreshEnv {
  FieldAnimManager *effect;
  BOOL hasEffect;
  u32 frames;
};

} // namespace

// TRUE only while the companion's record still holds form 1 and the lead's own data already holds
// form 0. The companion must also be active and of the form species, and the player's object ready
// for a movement script.
BOOL FieldSystem_FollowVrenNeedsFormRefresh(FieldSystem *fs) {
  if (!fs->playerAvatar || !MapObject_AreBitsSetForMovementScriptInit(PlayerAvatar_GetMapObject(fs->playerAvatar)))
    return FALSE;
  if (!FollowVren_IsActive(fs) || fs->walkingCompanion.species != FOLLOW_VREN_FORM_SPECIES) return FALSE;
  Vren *lead = GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData));
  if (!lead) return FALSE;
  if (GetVrenData(lead, BOX_VREN_SPECIES, nullptr) != FOLLOW_VREN_FORM_SPECIES) {
    QJX_AssertFail();
    return FALSE;
  }
  return fs->walkingCompanion.form == 1 && GetVrenData(lead, VREN_FORM, nullptr) == 0;
}

// The environment belongs to the task from here on, and the task's last state frees it. If the
// allocation fails, no task is started.
void FieldTask_StartFollowVrenFormRefresh(TaskManager *task) {
  auto *env = static_cast<FormRefreshEnv *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(FormRefreshEnv)));
  if (!env) return;
  *env = {nullptr, FALSE, 0};
  TaskManager_Call(task, Task_FollowVrenFormRefresh, env);
}

BOOL Task_FollowVrenFormRefresh(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  auto *env = static_cast<FormRefreshEnv *>(TaskManager_GetEnvironment(task));
  MapObject *c = FollowVren_GetMapObject(fs);
  // A companion that has gone sends the task straight to cleanup, because states 0 to 3 all use
  // the object.
  if (!c) *state = 4;
  switch (*state) {
  case 0:
    MapObject_UnpauseMovement(c);
    TaskManager_Call(task, ov01_02205A60, nullptr);
    *state = 1;
    return FALSE;
  case 1: {
    const VEC_Vec position = *MapObject_GetPositionVector(c);
    env->effect = FollowVren_IsVisible(fs) && fs->fieldEffects ? ov01_022052C4(fs->fieldEffects, &position) : nullptr;
    env->hasEffect = env->effect != nullptr;
    FollowVren_SetObjectParams(c, FOLLOW_VREN_FORM_SPECIES, 0, fs->walkingCompanion.shiny);
    *state = 2;
    return FALSE;
  }
  case 2:
    if (env->hasEffect) {
      // Three calls return here and the fourth swaps the sprite. The effect itself is kept until
      // cleanup.
      if (++env->frames < FLASH_FRAMES) return FALSE;
      ov01_021FA930(c, FOLLOW_VREN_FORM_SPRITE);
    } else {
      // The old sprite id has to be read before the clear, since ov01_021FA108 is handed it
      // afterwards.
      const u32 old = MapObject_GetSpriteID(c);
      MapObject_ClearSprite(c);
      ov01_021FA108(fs->mapObjectManager, old, c);
      MapObject_ChangeSpriteID(c, FOLLOW_VREN_FORM_SPRITE);
    }
    *state = 3;
    return FALSE;
  case 3:
    if (ov01_021FA2D4(c)) return FALSE;
    // Written only once ov01_021FA2D4 returns zero, so until then the record still says form 1 and
    // the refresh check can still ask for a redraw.
    fs->walkingCompanion.form = 0;
    *state = 4;
    return FALSE;
  default:
    // The task stays in this state until the effect reports its end; only then are the effect and
    // the environment released.
    if (env->hasEffect && env->effect) {
      if (!ov01_022052F4(env->effect)) return FALSE;
      FieldAnimManager_Finish(env->effect);
    }
    Heap_Free(env);
    if (c) MapObject_PauseMovement(c);
    return TRUE;
  }
}

} // namespace QZ_NS
