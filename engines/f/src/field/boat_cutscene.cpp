// The departure scene as a field task over the script's: it sails, fades,
// and then calls the finish-map, voyage, map-change and start-map tasks
// one after another, resuming in its next state after each.
#include "f/boat_cutscene.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_res.h"
#include "host/asset.h"

#include "f/area_data.h"
#include "f/camera.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"

namespace QZ_NS {

// The drawbridge's two halves: model id and animation id.
struct BridgeHalf {
  u32 modelId;
  u32 animationId;
};
// An entry's index also decides its animation tag: entry i is loaded under BRIDGE_TAG_FIRST + i,
// so the two halves are tags 1 and 2.
QZ_MACHDATA static BridgeHalf sSleikytyBridgeHalves[2];
QZ_ASSET(QZ_GAME_CODE, "boat_cutscene_sSleikytyBridgeHalves", sSleikytyBridgeHalves, "u32*2")

namespace {

// A departure starts in STATE_SAIL, STATE_SAIL_BRIDGE or STATE_FADE, and from STATE_FADE on the
// states run in the order listed. STATE_END has no case of its own and lands in the default
// branch, which frees the scene.
enum : u32 {
  STATE_SAIL = 0,
  STATE_SAIL_BRIDGE,
  STATE_FADE,
  STATE_FINISH,
  STATE_VOYAGE,
  STATE_CHANGE_MAP,
  STATE_START_MAP,
  STATE_END,
};
enum : u32 { BOAT_SCENE = 64, BRIDGE_LOAD_SOUND = 1757, BRIDGE_RAISE_SOUND = 1758, FADE_FRAMES = 6 };
// Speeds are distance per task step: 4096 is 1.0 in FX_fx32, so the ship starts at a quarter unit.
// NO_BRIDGE is negative so that it cannot be mistaken for a real distance.
constexpr FX_fx32 START_SPEED = 1024, SPEED_STEP = 4096, NO_BRIDGE = -1;
constexpr u8 BRIDGE_TAG_FIRST = 1;

struct BoatCutscene {
  u8 state;
  u8 departureKind;
  // Set when the raise animations are started, not when they finish; BridgeDone tells the latter.
  u8 bridgeRaised;
  u8 accelCounter;
  u8 arrivalDirection;
  FX_fx32 cameraPan;
  FX_fx32 goal;
  FX_fx32 bridgeDistance;
  FX_fx32 sailed;
  s32 mapHeader;
  s32 x, z;
  // The camera tracks this field by address, so moving it moves the view, and the struct must stay
  // allocated while it is tracked.
  VEC_Vec cameraTarget;
  MapProp *ship;
  // The voyage task is handed a pointer to this copy, so it must last until that task has ended.
  u8 lighting[BOAT_LIGHTING_BYTES];
  FX_fx32 speed;
};

Camera *CameraOf(FieldSystem *fs) { return (Camera *)fs->camera; }

void FieldSystem_LoadSleikytyBridgeAnimation(FieldSystem *fs) {
  auto *area = (AreaDataManager *)fs->areaDataMan;
  for (u32 i = 0; i < 2; i++) {
    MapProp *prop = nullptr;
    u32 matrixIndex = 0;
    // A half whose prop is not loaded is skipped, so the other can still move.
    if (!FieldSystem_FindLoadedMapPropByModelID(fs, sSleikytyBridgeHalves[i].modelId, &prop, &matrixIndex)) {
      ErrorHandling_AssertFail();
      continue;
    }
    void **file = area ? AreaDataManager_GetMapPropModelFile(sSleikytyBridgeHalves[i].modelId, area) : nullptr;
    // The lookup yields a pointer to the file pointer, so both levels are tested before the model
    // is read.
    G3dModelSet *set = file && *file ? QVS_G3dGetMdlSet((const G3dRes *)*file) : nullptr;
    G3dModel *model = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
    if (!model) continue;
    MapPropOneShotAnimationManager_LoadPropAnimations(
        (MapPropAnimationManager *)fs->mapPropAnimMan, (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan,
        (u8)(BRIDGE_TAG_FIRST + i), sSleikytyBridgeHalves[i].animationId, MapProp_GetRenderObj(prop), model,
        AreaDataManager_GetMapPropTexture(area), 1, 1, 0);
  }
}

void UnloadBridge(FieldSystem *fs) {
  for (u8 tag = BRIDGE_TAG_FIRST; tag < BRIDGE_TAG_FIRST + 2; tag++)
    MapPropOneShotAnimationManager_UnloadAnimation((MapPropAnimationManager *)fs->mapPropAnimMan,
                                                   (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan, tag);
}

// A half whose animation never loaded (its prop missing) counts as risen:
// the ship would sail on for ever otherwise.
BOOL HalfDone(MapPropOneShotAnimationManager *m, u8 tag) {
  return !MapPropOneShotAnimationManager_GetCurrentAnimation(m, tag) ||
         MapPropOneShotAnimationManager_IsAnimationLoopFinished(m, tag);
}

BOOL BridgeDone(FieldSystem *fs) {
  auto *m = (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan;
  return HalfDone(m, BRIDGE_TAG_FIRST) && HalfDone(m, BRIDGE_TAG_FIRST + 1);
}

void BoatCutscene_PanStartingCamera(BoatCutscene *c) {
  // Kind 2 slides the view along z by 2048 a step up to 0x30000, which takes 96 steps; kind 3
  // slides it along x by 4096 up to 0x20000, which takes 32. Both slides run across the ship's
  // course. Other kinds start at the fade and do not get here.
  if (c->departureKind == 2) {
    if (c->cameraPan < 0x30000) c->cameraTarget.z += 2048, c->cameraPan += 2048;
  } else if (c->departureKind == 3) {
    if (c->cameraPan < 0x20000) c->cameraTarget.x += 4096, c->cameraPan += 4096;
  } else {
    ErrorHandling_AssertFail();
  }
}

BOOL BoatCutscene_MoveBoatToGoal(BoatCutscene *c) {
  // Works on a copy that MapProp_SetPosition writes back below; the camera target gets the same
  // shift, so the ship holds its place in the view apart from the pan.
  VEC_Vec pos = *MapProp_GetPosition(c->ship);
  switch (c->departureKind) {
    case 0: pos.z += c->speed, c->cameraTarget.z += c->speed; break;
    case 1: pos.x -= c->speed, c->cameraTarget.x -= c->speed; break;
    case 2: pos.x += c->speed, c->cameraTarget.x += c->speed; break;
    case 3: pos.z -= c->speed, c->cameraTarget.z -= c->speed; break;
    default: ErrorHandling_AssertFail(); return TRUE;
  }
  // The speed rises once: 23 steps end at 1024, then the 24th makes it 5120, which fails the first
  // test from then on. With a goal of 0xC0000, sailed is 28672 after step 24 and gains 5120 a
  // step, reaching the goal at step 172.
  if (c->speed < SPEED_STEP && ++c->accelCounter > 23) {
    c->speed += SPEED_STEP;
    c->accelCounter = 0;
  }
  MapProp_SetPosition(c->ship, &pos);
  c->sailed += c->speed;
  return c->sailed >= c->goal;
}

BOOL BoatCutscene_CheckBridgeReached(const BoatCutscene *c) { return c->sailed >= c->bridgeDistance; }

}  // namespace

BOOL FieldSystem_PlayBoatCutsceneStep(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  BoatCutscene *c = (BoatCutscene *)FieldTask_GetEnv(task);
  switch (c->state) {
    case STATE_SAIL:
      BoatCutscene_PanStartingCamera(c);
      if (BoatCutscene_MoveBoatToGoal(c)) c->state = STATE_FADE;
      break;
    case STATE_SAIL_BRIDGE: {
      BoatCutscene_PanStartingCamera(c);
      // Called before either branch, so the ship keeps sailing past its goal while a half is still
      // moving.
      const BOOL reached = BoatCutscene_MoveBoatToGoal(c);
      if (c->bridgeRaised) {
        if (BridgeDone(fs) && reached) c->state = STATE_FADE;
      } else if (BoatCutscene_CheckBridgeReached(c)) {
        // Set with the start of the animations so that they and the sound start once; BridgeDone
        // is first asked on the next step.
        c->bridgeRaised = 1;
        auto *m = (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan;
        MapPropOneShotAnimationManager_PlayAnimation(m, BRIDGE_TAG_FIRST, 0);
        MapPropOneShotAnimationManager_PlayAnimation(m, BRIDGE_TAG_FIRST + 1, 0);
        Sound_PlayEffect(BRIDGE_RAISE_SOUND);
      }
      break;
    }
    case STATE_FADE:
      // Picture and music fade over the same FADE_FRAMES, and STATE_FINISH waits for both.
      StartScreenFade(0, 0, 0, 0, FADE_FRAMES, 1, HEAP_FIELD);
      Sound_FadeOutBGM(0, FADE_FRAMES);
      c->state = STATE_FINISH;
      break;
    case STATE_FINISH:
      if (!IsScreenFadeDone() || Sound_IsFadeActive()) break;
      // bridgeDistance doubles as the record that the bridge animations were asked for; they are
      // unloaded before the old map is finished.
      if (c->bridgeDistance != NO_BRIDGE) UnloadBridge(fs);
      FieldTransition_FinishMap(task);
      c->state = STATE_VOYAGE;
      break;
    case STATE_VOYAGE:
      FieldSystem_PlayBoatTravelCutscene(fs, c->departureKind, c->lighting);
      c->state = STATE_CHANGE_MAP;
      break;
    case STATE_CHANGE_MAP:
      FieldTask_ChangeMapToLocation(task, c->mapHeader, -1, c->x, c->z, c->arrivalDirection);
      c->state = STATE_START_MAP;
      break;
    case STATE_START_MAP:
      FieldBGM_PlayForMapHeader(fs, (u32)c->mapHeader);
      FieldTransition_StartMapAndFadeIn(task);
      c->state = STATE_END;
      break;
    default:
      // The task owns the scene up to here; returning TRUE ends the task, so c is not read again.
      Heap_Free(c);
      return TRUE;
  }
  return FALSE;
}

void FieldSystem_PlayBoatCutscene(FieldSystem *fieldSystem, u8 departureKind, u8 arrivalDirection, u16 mapHeader,
                                  u16 x, u16 z) {
  BoatCutscene *c = (BoatCutscene *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(BoatCutscene));
  if (!c) return;
  c->departureKind = departureKind;
  c->bridgeDistance = NO_BRIDGE;
  c->arrivalDirection = arrivalDirection;
  c->mapHeader = mapHeader;
  c->x = x;
  c->z = z;
  if (fieldSystem->modelAttributes) std::memcpy(c->lighting, fieldSystem->modelAttributes, BOAT_LIGHTING_BYTES);
  else std::memset(c->lighting, 0, BOAT_LIGHTING_BYTES);
  Sound_SetSceneAndPlayBGM(BOAT_SCENE, 0, 0);

  u32 model = 0;
  s32 offsetX = 0, offsetZ = 0, width = 0, depth = 0;
  // Kinds 2 and 3 have a ship to sail. For other kinds model stays 0, the ship setup below is
  // skipped and the scene opens with the fade.
  if (departureKind == 3) {
    model = 34, offsetX = 1, offsetZ = -3, width = 3, depth = 6;
    // At 0x10000 a tile, the goal is 25 tiles away and the bridge starts to rise at 14.
    c->goal = 0x190000;
    c->bridgeDistance = 0xE0000;
  } else if (departureKind == 2) {
    model = 538, offsetX = -2, offsetZ = 2, width = 6, depth = 3;
    c->goal = 0xC0000;
  } else {
    c->state = STATE_FADE;
  }
  if (model != 0) {
    PlayerAvatar *avatar = fieldSystem->playerAvatar;
    TerrainCollisionHitbox box;
    TerrainCollisionHitbox_Init(PlayerAvatar_GetXPos(avatar), PlayerAvatar_GetZPos(avatar), offsetX, offsetZ, width,
                                depth, &box);
    // Cleared first because the test below also reads it when the search reports success.
    c->ship = nullptr;
    if (!FieldSystem_FindCollidingLoadedMapPropByModelID(fieldSystem, model, &box, &c->ship) || !c->ship) {
      ErrorHandling_AssertFail();
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": no ship of model %u by the player; the departure does not start\n",
                   model);
      Heap_Free(c);
      return;
    }
    c->sailed = 0;
    c->accelCounter = 0;
    c->speed = START_SPEED;
    c->cameraPan = 0;
    MapObject_GetPosPtr(PlayerAvatar_GetMapObject(avatar), &c->cameraTarget);
    if (Camera *camera = CameraOf(fieldSystem)) {
      Camera_ReleaseTarget(camera);
      Camera_TrackTarget(&c->cameraTarget, camera);
    }
    if (c->bridgeDistance == NO_BRIDGE) {
      c->state = STATE_SAIL;
    } else {
      c->bridgeRaised = 0;
      c->state = STATE_SAIL_BRIDGE;
      // Loaded now so that the animations are ready by the time the ship reaches the bridge
      // distance.
      FieldSystem_LoadSleikytyBridgeAnimation(fieldSystem);
      Sound_PlayEffect(BRIDGE_LOAD_SOUND);
    }
  }
  // Under a running task the scene is called on top of it and that task waits; otherwise the scene
  // becomes a field task of its own.
  if (fieldSystem->task) FieldTask_InitCall(fieldSystem->task, FieldSystem_PlayBoatCutsceneStep, c);
  else FieldSystem_CreateTask(fieldSystem, FieldSystem_PlayBoatCutsceneStep, c);
}

BOOL FieldTask_PlayBoatTravelCutscene(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  BoatTravelArgs *args = (BoatTravelArgs *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      if (args->departureKind == 1 || args->departureKind == 2) FieldTask_PlayBoatCutscene_FodonyvroxShip(fs, args);
      else FieldTask_PlayBoatCutscene_SleikytyShip(fs, args);
      *state = 1;
      return FALSE;
    case 1:
      // args was handed to the application, so it is kept until the application has stopped.
      if (FieldSystem_IsRunningApplication(fs)) return FALSE;
      *state = 2;
      return FALSE;
    default:
      // lighting is not freed here: it belongs to whoever started the voyage.
      Heap_Free(args);
      return TRUE;
  }
}

void FieldSystem_PlayBoatTravelCutscene(FieldSystem *fieldSystem, u8 departureKind, const void *lighting) {
  BoatTravelArgs *args = (BoatTravelArgs *)Heap_Alloc(HEAP_FIELD, sizeof(BoatTravelArgs));
  // On failure no task is called, and the departure goes on to its next state without a voyage.
  if (!args) return;
  args->departureKind = departureKind;
  args->lighting = lighting;
  FieldTask_InitCall(fieldSystem->task, FieldTask_PlayBoatTravelCutscene, args);
}

}  // namespace QZ_NS
