// The water-level gym: three buttons set the water low, middle or high; the
// water prop and height plate 0 follow, and three tile kinds are passable
// only at their own height. The level lives in the saved map-feature area,
// so the map's start rebuilds the scene from it alone.
#include "f/kreflathia_gym.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/dynamic_map_features.h"
#include "f/dynamic_terrain_height.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/misc_save_block.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FEATURE_KREFLATHIA_GYM = 1,
  WATER_MODEL = 242,
  BLUE_BUTTON_MODEL = 239,
  GREEN_BUTTON_MODEL = 240,
  ORANGE_BUTTON_MODEL = 241,
  WATER_PLATE = 0,
  SE_WATER_MOVING = 1626,
};

constexpr FX_fx32 kTile = 0x10000;
constexpr FX_fx32 kLevelHeight[3] = {0, 0x20000, 0x40000};
constexpr FX_fx32 kWaterStep = 4096;

struct ButtonTask {
  u32 state;
};

}  // namespace

// Filled from the ROM: the three button models a press looks for.
QZ_MACHDATA static u32 sButtonModelIDs[3];
QZ_ASSET(QZ_GAME_CODE, "kreflathia_gym_sButtonModelIDs", sButtonModelIDs, "u32")

namespace {

u8 *Level(FieldSystem *fs) {
  return PersistedMapFeatures_GetBuffer((PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData),
                                        FEATURE_KREFLATHIA_GYM);
}

MapProp *Water(FieldSystem *fs) {
  return fs->mapPropMan ? MapPropManager_FindLoadedPropByModelID((MapPropManager *)fs->mapPropMan, WATER_MODEL)
                        : nullptr;
}

auto *Animations(FieldSystem *fs) { return (MapPropAnimationManager *)fs->mapPropAnimMan; }

// Button group g is the button of level 3 - g.
s32 PressedGroup(u32 level) { return (s32)(3 - level); }

void SetWaterY(FieldSystem *fs, FX_fx32 y) {
  if (MapProp *water = Water(fs)) {
    VEC_Vec at = *MapProp_GetPosition(water);
    at.y = y;
    MapProp_SetPosition(water, &at);
  }
}

FX_fx32 WaterY(FieldSystem *fs) {
  MapProp *water = Water(fs);
  return water ? MapProp_GetPosition(water)->y : 0;
}

void UpdateButtonAnimations(FieldSystem *fs, u32 level) {
  MapPropAnimationManager *m = Animations(fs);
  for (s32 group = 1; group <= 3; group++) {
    MapPropAnimation *a = m ? MapPropAnimationManager_GetAnimationByKreflathiaGymButtonGroup(group, m) : nullptr;
    if (!a) continue;
    MapPropAnimation_SetReversed(a, group == PressedGroup(level) ? 0 : 1);
    MapPropAnimation_GoToFirstFrame(a);
    MapPropAnimation_SetAnimationPaused(a, 0);
    MapPropAnimation_SetLoopCount(a, 1);
    MapPropAnimation_StartLoop(a);
  }
  Sound_PlayEffect(SE_WATER_MOVING);
}

bool ButtonsFinished(FieldSystem *fs) {
  MapPropAnimationManager *m = Animations(fs);
  for (s32 group = 1; group <= 3; group++) {
    MapPropAnimation *a = m ? MapPropAnimationManager_GetAnimationByKreflathiaGymButtonGroup(group, m) : nullptr;
    if (a && !MapPropAnimation_IsLoopFinished(a)) return false;
  }
  return true;
}

void SettlePlate(FieldSystem *fs, FX_fx32 height) {
  DynamicTerrainHeightManager_SetHeight(WATER_PLATE, height, fs->dynamicTerrainHeightMan);
  Sound_StopEffect(SE_WATER_MOVING, 0);
}

// The blue and orange buttons: the water runs all the way up or down.
BOOL PressEndButton(FieldTask *task, u32 level) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (ButtonTask *)FieldTask_GetEnv(task);
  const FX_fx32 target = kLevelHeight[level];
  switch (t->state) {
  case 0:
    UpdateButtonAnimations(fs, level);
    t->state = 1;
    return FALSE;
  case 1: {
    if (!ButtonsFinished(fs)) return FALSE;
    FX_fx32 y = WaterY(fs);
    if (level == 2) {
      y += kWaterStep;
      if (y > target - 1) y = target, t->state = 2;
    } else {
      y -= kWaterStep;
      if (y <= target) y = target, t->state = 2;
    }
    SetWaterY(fs, y);
    return FALSE;
  }
  case 2:
    SettlePlate(fs, target);
    t->state = 3;
    return FALSE;
  default:
    Heap_Free(t);
    return TRUE;
  }
}

BOOL KreflathiaGym_PressBlueButton(FieldTask *task) { return PressEndButton(task, 2); }
BOOL KreflathiaGym_PressOrangeButton(FieldTask *task) { return PressEndButton(task, 0); }

// The green button brings the water to the middle from either side; at
// the middle already the plate has its height and the task ends.
BOOL KreflathiaGym_PressGreenButton(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *t = (ButtonTask *)FieldTask_GetEnv(task);
  const FX_fx32 middle = kLevelHeight[1];
  switch (t->state) {
  case 0:
    UpdateButtonAnimations(fs, 1);
    t->state = 1;
    return FALSE;
  case 1: {
    if (!ButtonsFinished(fs)) return FALSE;
    const FX_fx32 y = WaterY(fs);
    if (y == kLevelHeight[0]) t->state = 2;
    else if (y == kLevelHeight[2]) t->state = 3;
    else if (y == middle) t->state = 5;
    else {
      // The prop rests only at the three levels; anywhere else it is
      // brought down to the middle like a high one.
      ErrorHandling_AssertFail();
      t->state = y < middle ? 2 : 3;
    }
    return FALSE;
  }
  case 2:
  case 3: {
    FX_fx32 y = WaterY(fs) + (t->state == 2 ? kWaterStep : -kWaterStep);
    if (t->state == 2 ? y > middle - 1 : y <= middle) y = middle, t->state = 4;
    SetWaterY(fs, y);
    return FALSE;
  }
  case 4:
    SettlePlate(fs, middle);
    t->state = 5;
    return FALSE;
  default:
    Heap_Free(t);
    return TRUE;
  }
}

}  // namespace

void KreflathiaGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  u32 level = Level(fs)[0];
  if (level > 2) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": water gym: stored level %u is none of 0-2; level 0\n", (unsigned)level);
    level = 0;
  }
  if (auto *props = (MapPropManager *)fs->mapPropMan) {
    const VEC_Vec at = {16 * kTile, 0, 16 * kTile};
    MapPropManager_LoadOne(props, (AreaDataManager *)fs->areaDataMan, WATER_MODEL, &at, nullptr, Animations(fs));
  }
  DynamicTerrainHeightManager_SetPlate(WATER_PLATE, 1, 2, 25, 38, kLevelHeight[level], fs->dynamicTerrainHeightMan);
  SetWaterY(fs, kLevelHeight[level]);
  // The pressed button rests down, the others up.
  const u32 buttons[3] = {BLUE_BUTTON_MODEL, GREEN_BUTTON_MODEL, ORANGE_BUTTON_MODEL};
  for (u32 i = 0; i < 3; i++) {
    MapPropAnimation *a =
        Animations(fs) ? MapPropAnimationManager_GetAnimation(buttons[i], 0, Animations(fs)) : nullptr;
    if (!a) continue;
    const s32 group = (s32)i + 1;
    MapPropAnimation_SetKreflathiaGymButtonGroup(a, group);
    MapPropAnimation_SetReversed(a, group == PressedGroup(level) ? 0 : 1);
    MapPropAnimation_SetLoopCount(a, 1);
    MapPropAnimation_SetAnimationPaused(a, 1);
    MapPropAnimation_GoToLastFrame(a);
  }
}

BOOL KreflathiaGym_DynamicMapFeaturesCheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32 height, BOOL *collides) {
  const u32 behavior = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  bool blocks = false;
  if (TileBehavior_IsKreflathiaGymHighGround(behavior)) blocks = height != kLevelHeight[0];
  else if (TileBehavior_IsKreflathiaGymMiddleGround(behavior)) blocks = height != kLevelHeight[1];
  else if (TileBehavior_IsKreflathiaGymLowGround(behavior)) blocks = height != kLevelHeight[2];
  *collides = blocks ? TRUE : FALSE;
  return *collides;
}

void KreflathiaGym_PressButton(FieldSystem *fs) {
  TerrainCollisionHitbox box;
  TerrainCollisionHitbox_Init(PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar), 0, 0, 1,
                              1, &box);
  MapProp *prop = nullptr;
  u32 model = 0;
  if (!FieldSystem_FindCollidingLoadedMapPropByModelIDs(fs, sButtonModelIDs, 3, &box, &prop, &model)) return;
  FieldTaskFunc func;
  u8 level;
  switch (model) {
  case BLUE_BUTTON_MODEL: func = KreflathiaGym_PressBlueButton, level = 2; break;
  case GREEN_BUTTON_MODEL: func = KreflathiaGym_PressGreenButton, level = 1; break;
  case ORANGE_BUTTON_MODEL: func = KreflathiaGym_PressOrangeButton, level = 0; break;
  default: ErrorHandling_AssertFail(); return;
  }
  if (!fs->task) {  // a script's command: there is always a task to call on
    ErrorHandling_AssertFail();
    return;
  }
  auto *t = (ButtonTask *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(ButtonTask));
  t->state = 0;
  FieldTask_InitCall(fs->task, func, t);
  Level(fs)[0] = level;
}

}  // namespace QZ_NS
