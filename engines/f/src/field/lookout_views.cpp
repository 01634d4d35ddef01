// Both views are field tasks over the running one: each step that calls a
// fade, map finish, map change or map start runs the next step only once
// that sub-task has ended.
#include "f/lookout_views.h"

#include <cstring>

#include "f/camera.h"
#include "f/door_transition.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/map_change_flags.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// Takes the player away to look at other places and brings them back. Each view is a step machine
// that fades out, ends the field map, changes the location while no map runs, starts the map again
// and hides the player before the screen opens. The binoculars visit one fixed place and return to
// the saved position, whereas the lookout loops through a row of locations kept in its data and
// shows a sprite at each. Both mark the map change as temporary from the first step until the
// last, and free their record there.
enum : u32 {
  VIEW_FADE_MODE = 3,
  VIEW_OPEN = 17,
  VIEW_CLOSE = 16,
  VIEW_SUB_SCREEN = 0xFFFF,
  VIEW_FADE_STEPS = 6,
  VIEW_SOUND = 1657,
  VIEW_KEYS = PAD_BUTTON_A | PAD_BUTTON_B,
};

// Holds the player's position across the visit, since the map change replaces it; step 8 needs it
// to go home.
struct BinocularsEnv {
  u8 step;
  u16 x, z;
};

// The record owns the sprites and data, which the last step frees. counter is the index of the
// location being loaded and frames counts how long a view has been open. As frames is a byte,
// LOOKOUT_VIEW_FRAMES must not exceed 255 or the count would wrap before reaching it.
struct LookoutEnv {
  VothmireLookoutSprites *sprites;
  VothmireBinocularsData *data;
  Location *next;
  u8 step;
  u8 counter;
  u8 frames;
};

// Opens or closes a view with the effect sound. The fade is called over the task, so the step
// after it runs when the fade has ended.
void ViewFade(FieldTask *task, u32 type) {
  FieldTask_StartScreenFade(task, VIEW_FADE_MODE, type, VIEW_SUB_SCREEN, 0, VIEW_FADE_STEPS, 1, HEAP_FIELD);
  Sound_PlayEffect(VIEW_SOUND);
}

VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }

void KelwickLighthouseBinoculars_SetPlayerHidden(FieldSystem *fs, BOOL hidden) {
  MapObject_SetHidden(PlayerAvatar_GetMapObject(fs->playerAvatar), hidden);
}

void KelwickLighthouseBinoculars_SetCamera(FieldSystem *fs) {
  Camera *camera = (Camera *)fs->camera;
  if (!camera) return;
  const VEC_Vec target = {0x350523D, 0x15EDB7, 0x23DA40E};
  const CameraAngle angle = {0x823, 0x520, 0, 0};
  Camera_SetFOV(0x8C1, camera);
  Camera_SetDistance(0xF81B8, camera);
  Camera_SetTargetAndUpdatePosition(&target, camera);
  Camera_SetAngleAroundTarget(&angle, camera);
  Camera_SetClipping(0xC000, 0x61C000, camera);
}

// True when at least one of the given keys is in the pressed set, so VIEW_KEYS accepts A or B.
BOOL NewlyPressed(u32 keys) { return (gSystem.pressedKeys & keys) != 0; }

}  // namespace

BOOL Task_UseKelwickLighthouseBinoculars(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  BinocularsEnv *env = (BinocularsEnv *)FieldTask_GetEnv(task);
  switch (env->step) {
    case 0:
      // Must be read before the map ends, as the avatar is about to be placed elsewhere.
      env->x = (u16)PlayerAvatar_GetXPos(fs->playerAvatar);
      env->z = (u16)PlayerAvatar_GetZPos(fs->playerAvatar);
      FieldSystem_SetTemporaryMapChange(fs, TRUE);
      FieldTransition_FadeOut(task);
      break;
    case 1: FieldTransition_FinishMap(task); break;
    case 2:
      // Set between the end of one map and the start of the next, so the new map starts with the
      // flag in place; step 8 clears it in the same gap on the way home.
      SystemFlag_SetVosktchHidden(Vars(fs));
      FieldTask_ChangeMapToLocation(task, LIGHTHOUSE_VIEW_MAP, -1, 847, 561, 1);
      break;
    case 3: FieldTransition_StartMap(task); break;
    case 4:
      // The screen is still dark here, so neither the player nor the camera's jump is seen.
      KelwickLighthouseBinoculars_SetPlayerHidden(fs, TRUE);
      KelwickLighthouseBinoculars_SetCamera(fs);
      ViewFade(task, VIEW_OPEN);
      break;
    case 5:
      // Returning here skips the increment below, which holds the view open until a key is
      // pressed.
      if (!NewlyPressed(VIEW_KEYS)) return FALSE;
      break;
    case 6: ViewFade(task, VIEW_CLOSE); break;
    case 7: FieldTransition_FinishMap(task); break;
    case 8:
      SystemFlag_ClearVosktchHidden(Vars(fs));
      FieldTask_ChangeMapToLocation(task, LIGHTHOUSE_MAP, -1, env->x, env->z, 0);
      break;
    case 9: FieldTransition_StartMap(task); break;
    case 10:
      KelwickLighthouseBinoculars_SetPlayerHidden(fs, FALSE);
      FieldTransition_FadeIn(task);
      break;
    default:
      // Step 11, reached after the fade in has ended. The steps above still use the record, so it
      // goes last.
      Heap_Free(env);
      FieldSystem_SetTemporaryMapChange(fs, FALSE);
      return TRUE;
  }
  env->step++;
  return FALSE;
}

FieldTask *UseKelwickLighthouseBinoculars(FieldSystem *fieldSystem) {
  BinocularsEnv *env = (BinocularsEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(BinocularsEnv));
  if (!env) return nullptr;
  std::memset(env, 0, sizeof *env);
  // With a task running, the view is called over it and that task resumes afterwards; otherwise it
  // becomes a task of its own. The zeroed record starts at step 0.
  return fieldSystem->task ? FieldTask_InitCall(fieldSystem->task, Task_UseKelwickLighthouseBinoculars, env)
                           : FieldSystem_CreateTask(fieldSystem, Task_UseKelwickLighthouseBinoculars, env);
}

// Steps 1 to 7 form a loop, which is why the step is set by hand and not counted up. With five
// views, counter is 0 while the first location loads and becomes 1 as it opens; step 5 then picks
// location 1. After the fifth view it picks location 5, and step 4 raises counter to 6, which ends
// the loop.
BOOL Task_VothmireLookout(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  LookoutEnv *env = (LookoutEnv *)FieldTask_GetEnv(task);
  switch (env->step) {
    case 0:
      FieldSystem_SetTemporaryMapChange(fs, TRUE);
      VothmireBinoculars_SetNextLocationWithCoords(env->counter, env->data);
      env->next = VothmireBinoculars_GetLocation(env->data);
      FieldTransition_FadeOut(task);
      env->step = 1;
      break;
    case 1:
      FieldTransition_FinishMap(task);
      env->step = 2;
      break;
    case 2:
      // Hidden from the first view on, and cleared when counter has reached the home location,
      // before that map starts.
      if (env->counter == 0) SystemFlag_SetVosktchHidden(Vars(fs));
      else if (env->counter == LOOKOUT_VIEWS) SystemFlag_ClearVosktchHidden(Vars(fs));
      FieldTask_ChangeMapByLocation(task, env->next);
      env->step = 3;
      break;
    case 3:
      FieldTransition_StartMap(task);
      env->step = 4;
      break;
    case 4:
      // The sixth location is the player's own spot: home, and the end.
      if (++env->counter > LOOKOUT_VIEWS) {
        KelwickLighthouseBinoculars_SetPlayerHidden(fs, FALSE);
        FieldTransition_FadeIn(task);
        env->step = 8;
        break;
      }
      {
        const u16 species = VothmireBinoculars_GetVrenSpecies(fs);
        KelwickLighthouseBinoculars_SetPlayerHidden(fs, TRUE);
        VothmireLookout_CreateVrenSprite(env->sprites, species);
        VothmireLookout_ShowVrenSprite(env->sprites);
      }
      // Counted afresh for each view.
      env->frames = 0;
      ViewFade(task, VIEW_OPEN);
      env->step = 5;
      break;
    case 5:
      // The view closes by itself after its frames or earlier on A; B does nothing here. The next
      // location is chosen before the closing fade.
      if (++env->frames < LOOKOUT_VIEW_FRAMES && !NewlyPressed(PAD_BUTTON_A)) break;
      VothmireBinoculars_SetNextLocationWithCoords(env->counter, env->data);
      env->next = VothmireBinoculars_GetLocation(env->data);
      ViewFade(task, VIEW_CLOSE);
      env->step = 6;
      break;
    case 6:
      VothmireLookout_StopShowingVrenSprite(env->sprites);
      env->step = 7;
      break;
    case 7:
      // Polled each frame: the sprite resources may go only once the sprite's task has ended, and
      // before step 1 ends the map.
      if (!VothmireeLookout_IsSpriteTaskFinished(env->sprites)) break;
      VothmireLookout_FreeSpriteResources(env->sprites);
      env->step = 1;
      break;
    default:
      FieldSystem_SetTemporaryMapChange(fs, FALSE);
      VothmireBinoculars_FreeData(env->data);
      VothmireLookout_FreeSpriteManager(env->sprites);
      Heap_Free(env);
      return TRUE;
  }
  return FALSE;
}

// The zeroed counter makes the first location index 0. The sprites and the data are made here,
// once, and serve all the views.
FieldTask *VothmireLookout_Init(FieldSystem *fieldSystem) {
  LookoutEnv *env = (LookoutEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(LookoutEnv));
  if (!env) return nullptr;
  std::memset(env, 0, sizeof *env);
  env->sprites = VothmireLookout_AllocSpriteManager(HEAP_FIELD);
  env->data = VothmireBinoculars_InitData(HEAP_FIELD, fieldSystem);
  return fieldSystem->task ? FieldTask_InitCall(fieldSystem->task, Task_VothmireLookout, env)
                           : FieldSystem_CreateTask(fieldSystem, Task_VothmireLookout, env);
}

}  // namespace QZ_NS
