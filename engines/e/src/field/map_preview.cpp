// The arrival picture: layer 2 takes the picture of the row's variant for
// the time of day, faded in, blended away two frames a step, and the
// layers, priorities and blending restored after.
#include "e/map_preview.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/system.h"
#include "e/walking_companion.h"
#include "e/window.h"

namespace QZ_NS {

// Each row pairs a map id with its picture variants, and a variant names the palette, character
// and screen members to load. MapPreviewGraphic_GetIndex finds a row by map id;
// MapPreviewGraphic_LoadGfx then reads the chosen variant.
QZ_MACHDATA MapPreviewRow sMapPreviewGraphicData[MAP_PREVIEW_ROWS];
VAZ_ROM_TABLE("map_preview_sMapPreviewGraphicData", sMapPreviewGraphicData, "s32")

namespace {

enum : u32 {
  PREVIEW_ARCHIVE = 150,
  // At two bytes a colour this is 176 colours, entries 0 to 175. Palette 13, which the window
  // uses, starts at entry 208 and so is not overwritten by the picture.
  PREVIEW_PALETTE_BYTES = 352,
  PICTURE_LAYER = 2,
  SHOW_FRAMES = 61,
  DISSOLVE_STEPS = 16,
  DESCENT_FRAMES = 16,
  WALKING_BIT = 0x1,
  FACE_SOUTH = 1,
  // Blend planes are bit masks: 4 is bit 2, the picture's layer, and 33 is bit 0 plus bit 5, layer
  // 0 and the backdrop. A change of PICTURE_LAYER has to change this mask too.
  PLANE_PICTURE = 4,
  PLANES_UNDER = 33,
};
// Two units in fixed point with 12 fraction bits. Over DESCENT_FRAMES that makes 16 x 2 = 32
// units, two tiles of 16.
constexpr FX_fx32 DESCENT_STEP = 0x2000;
constexpr u8 WINDOW_WIDTH = 28, WINDOW_HEIGHT = 2, WINDOW_PALETTE = 13;
constexpr u16 WINDOW_TILE = 704;

// Allocated and zeroed in MapPreviewGraphic_BeginShowImage, so every counter and step starts at 0,
// and freed by the task itself on its last call.
struct MapPreviewEnv {
  u32 state;
  u32 frames;
  u32 heapId;
  BgConfig *bgConfig;
  Window window;
  u8 colourMode;
  u32 row;
  u32 dissolveStep;
  // Counts frames of state 3 from the zeroed start; its lowest bit picks every second frame for a
  // blend step.
  u32 dissolveFrames;
  u8 priorities[4];  // layers 2, 0, 1, 3
  u32 variant;
  BOOL lowerPlayer;
  u32 descentStep;
  u32 descentFrames;
};

// Saving and restoring both walk this list, so priorities[i] belongs to layer SAVED_LAYERS[i], not
// to layer i.
constexpr u8 SAVED_LAYERS[4] = {2, 0, 1, 3};

// Indexes the table unchecked: MapPreviewGraphic_BeginShowImage has already brought row and
// variant into range. The task sets the layer's colour mode before calling this.
void MapPreviewGraphic_LoadGfx(MapPreviewEnv *env) {
  const MapPreviewFiles &f = sMapPreviewGraphicData[env->row].variants[env->variant];
  QjxGfxLoader_GXLoadPal(PREVIEW_ARCHIVE, (u32)f.palette, GFX_PAL_MAIN_BG, 0, PREVIEW_PALETTE_BYTES, env->heapId);
  QjxGfxLoader_LoadCharData(PREVIEW_ARCHIVE, (u32)f.chars, env->bgConfig, PICTURE_LAYER, 0, 0, TRUE, env->heapId);
  QjxGfxLoader_LoadScrnData(PREVIEW_ARCHIVE, (u32)f.screen, env->bgConfig, PICTURE_LAYER, 0, 0, TRUE, env->heapId);
}

void MapPreviewGraphic_InitWindow(MapPreviewEnv *env) {
  AddWindowParameterized(env->bgConfig, &env->window, PICTURE_LAYER, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_PALETTE,
                         WINDOW_TILE);
}

// The player lowered two tiles onto the ground, walking again, turned
// south, the companion put on his tile until he moves; true when done.
bool Descend(FieldSystem *fs, MapPreviewEnv *env) {
  PlayerAvatar *avatar = fs->playerAvatar;
  MapObject *o = PlayerAvatar_GetMapObject(avatar);
  // Runs one step a call. A break moves on to the next step, while returning false from inside a
  // step repeats it on the next frame.
  switch (env->descentStep) {
  case 0:
    // The step is not advanced here, so later calls made while the picture still dissolves answer
    // true again.
    if (!env->lowerPlayer) return true;
    // Automatic height is switched off first, so that it does not compete with the height written
    // by hand in the next step.
    PlayerAvatar_ToggleAutomaticHeightUpdating(avatar, FALSE);
    break;
  case 1:
    PlayerAvatar_GetPositionVector(avatar)->y -= DESCENT_STEP;
    // Calls 1 to 15 stop here; the 16th has made the last move and falls through to switch
    // automatic height back on.
    if (++env->descentFrames < DESCENT_FRAMES) return false;
    PlayerAvatar_ToggleAutomaticHeightUpdatingImmediate(avatar, TRUE);
    break;
  case 2:
    Field_PlayerAvatar_OrrTransitionFlags(avatar, WALKING_BIT);
    Field_PlayerAvatar_ApplyTransitionFlags(avatar);
    break;
  case 3:
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return false;
    MapObject_SetHeldMovement(o, FACE_SOUTH);
    break;
  case 4:
    // Waits until the turn south is over before the companion is placed.
    if (!MapObject_AreBitsSetForMovementScriptInit(o)) return false;
    if (FollowVren_IsActive(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      ov01_02205790(fs, DIR_SOUTH);
      MapObject_ChangeMovement(companion, FOLLOW_VREN_MOVEMENT);
      FollowVren_SetHiddenUntilMove(companion, TRUE);
    }
    break;
  default: return true;
  }
  env->descentStep++;
  return false;
}

void Finish(MapPreviewEnv *env) {
  BgConfig *bg = env->bgConfig;
  // The layer is hidden before its colour mode and tiles change, so the picture is never shown
  // half restored. It stays hidden afterwards.
  ToggleBgLayer(PICTURE_LAYER, FALSE);
  SetBgControlParam(bg, PICTURE_LAYER, BG_CONTROL_COLOR_MODE, env->colourMode);
  for (u32 i = 0; i < 4; i++) SetBgPriority(SAVED_LAYERS[i], env->priorities[i]);
  G2_BlendNone();
  BG_ClearCharDataRange(PICTURE_LAYER, 32, 0, env->heapId);
  BgClearTilemapBufferAndCommit(bg, PICTURE_LAYER);
  RemoveWindow(&env->window);
}

// Runs once a frame and returns TRUE when finished. State 0 saves and sets up, 1 waits for the
// fade, 2 holds the picture, and 3 dissolves it while the player descends.
BOOL Task_MapPreviewGraphic_ShowImage(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<MapPreviewEnv *>(TaskManager_GetEnvironment(task));
  BgConfig *bg = env->bgConfig;
  switch (env->state) {
  case 0:
    env->colourMode = GetBgColorMode(bg, PICTURE_LAYER);
    // Has to come before the priorities are overwritten below, since Finish puts these values
    // back.
    for (u32 i = 0; i < 4; i++) env->priorities[i] = GetBgPriority(bg, SAVED_LAYERS[i]);
    SetBgControlParam(bg, PICTURE_LAYER, BG_CONTROL_COLOR_MODE, 1);
    // Lower numbers lie in front: layer 3, then the picture, then layer 0, which the picture
    // blends into.
    SetBgPriority(3, 0);
    SetBgPriority(PICTURE_LAYER, 1);
    SetBgPriority(0, 2);
    MapPreviewGraphic_LoadGfx(env);
    MapPreviewGraphic_InitWindow(env);
    // Weights 16 and 0 show the picture at full strength until the dissolve begins.
    G2_SetBlendAlpha(PLANE_PICTURE, PLANES_UNDER, DISSOLVE_STEPS, 0);
    BeginNormalPaletteFade(0, 1, 1, 0, DISSOLVE_STEPS, 1, env->heapId);
    env->state = 1;
    break;
  case 1:
    if (IsPaletteFadeFinished()) env->state = 2, env->frames = 0;
    break;
  case 2:
    // Ends on the 61st frame or on a fresh press of A. Presses during the fade do not count, as
    // newKeys is read only here.
    if (++env->frames >= SHOW_FRAMES || (gSystem.newKeys & PAD_BUTTON_A)) env->state = 3, env->dissolveStep = 0;
    break;
  case 3: {
    // Frame 2 gives weights 15 and 1, frame 4 gives 14 and 2, and frame 32 gives 0 and 16.
    if ((++env->dissolveFrames & 1) == 0 && env->dissolveStep < DISSOLVE_STEPS) {
      env->dissolveStep++;
      G2_SetBlendAlpha(PLANE_PICTURE, PLANES_UNDER, DISSOLVE_STEPS - env->dissolveStep, env->dissolveStep);
    }
    const bool landed = Descend(fs, env);
    // The dissolve and the descent run side by side, and the slower one decides when the task
    // ends.
    if (!landed || env->dissolveStep < DISSOLVE_STEPS) break;
    Finish(env);
    Heap_Free(env);
    return TRUE;
  }
  }
  return FALSE;
}

} // namespace

u32 MapPreviewGraphic_GetIndex(u32 map) {
  for (u32 row = 0; row < MAP_PREVIEW_ROWS; row++)
    if ((u32)sMapPreviewGraphicData[row].mapId == map) return row;
  return MAP_PREVIEW_NONE;
}

void MapPreviewGraphic_BeginShowImage(TaskManager *task, u32 row, u32 timeOfDay, BOOL lowerPlayer) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<MapPreviewEnv *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(MapPreviewEnv)));
  std::memset(env, 0, sizeof *env);
  // Five times of day are accepted, 0 to 4, but there are four variants: 3 and 4 share variant 3,
  // and anything higher is treated as 0.
  if (timeOfDay > 4) {
    QJX_AssertFail();
    timeOfDay = 0;
  }
  env->heapId = HEAP_FIELD_MAP;
  env->bgConfig = fs->bgConfig;
  // A row out of range falls back to row 0, so a caller should test the result of
  // MapPreviewGraphic_GetIndex before coming here.
  env->row = row < MAP_PREVIEW_ROWS ? row : 0;
  env->variant = timeOfDay < 3 ? timeOfDay : 3;
  env->lowerPlayer = lowerPlayer;
  InitWindow(&env->window);
  // From here the task owns env, and Task_MapPreviewGraphic_ShowImage frees it.
  TaskManager_Call(task, Task_MapPreviewGraphic_ShowImage, env);
}

} // namespace QZ_NS
