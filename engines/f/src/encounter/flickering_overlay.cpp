// The flickering overlay: a figure plays once at the second person's
// place while a picture on layer 2 is blended over the 3D layer in a fixed
// pulse, then fades away; the scene then waits to be ended.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

#include "f/bg_config.h"
#include "f/field_cutscenes.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/services.h"
#include "f/system.h"
#include "f/varc.h"

namespace QZ_NS {

// Owns the model, the animations and the figure built on them; the field system is only borrowed.
// The allocator serves the animations and must outlive them.
struct CutsceneOverlay {
  // Stays 0 from creation until ov6_022401D0 places the figure; nothing is drawn before that.
  u32 state;
  FieldSystem *fieldSystem;
  Easy3DModel model;
  Easy3DAnim animations[2];  // played together
  FndAllocator allocator;
  Easy3DObject figure;
  // Both stay within 0 to 31: the keys wrap at the ends and Toward moves only between values in
  // that range.
  u32 a, b;  // the picture's and the 3D layer's blend coefficients
};

namespace {

constexpr FX_fx32 kOne = 1 << 12;

enum : u32 {
  SCENE_HEAP = 4,
  FIGURE_MODEL = 6,
  FIGURE_ANIMATIONS = 2,
  FIGURE_FIRST_ANIMATION = 4,
  PICTURE_TILES = 74,
  PICTURE_PALETTE = 75,
  PICTURE_MAP = 76,
  PICTURE_LAYER = 2,
  PICTURE_PALETTE_AT = 192,
  PICTURE_PALETTE_BYTES = 32,
  PLANE_BG0 = 1,
  PLANE_BG2 = 4,
  COEFFICIENT_MAX = 31,
  WAIT_FRAMES = 8,
  // The pulse runs steps 0 to 11; reaching 12 stops it.
  LAST_STEP = 12,
  // Any step above 14 selects the fade branch of ov6_02240364, so 60 only has to lie beyond the
  // pulse.
  FADE_STEP = 60,
  OVERLAY_PLACED = 1,
  OVERLAY_GONE = 5,
};


// State 3 is the pulse, state 4 the fade, and OVERLAY_END_STATE holds until the task is ended from
// outside. The overlay is null if it could not be allocated.
struct OverlayScene {
  u32 state;
  u32 step;
  u32 frame;
  CutsceneOverlay *overlay;
};

// The animations go first, since they were built on the model and need the overlay's allocator to
// be released.
void ov6_02240340(CutsceneOverlay *overlay) {
  for (Easy3DAnim &animation : overlay->animations) ov6_0223FD84(&animation, &overlay->allocator);
  ov6_0223FD68(&overlay->model);
}

MapObject *ov6_02240240(CutsceneOverlay *overlay, u32 localId) {
  MapObjectManager *objects = overlay->fieldSystem->mapObjMan;
  MapObject *object = objects ? MapObjMan_LocalMapObjByIndex(objects, localId) : nullptr;
  if (!object) ErrorHandling_AssertFail();
  return object;
}

// Without a person the figure keeps its position but is still scaled, reset and switched on.
void ov6_022402E4(CutsceneOverlay *overlay, const MapObject *person) {
  if (person) {
    const VEC_Vec *at = MapObject_GetPos(person);
    ov6_0223FDCC(&overlay->figure, at->x, at->y, at->z);
  }
  ov6_0223FDD4(&overlay->figure, kOne, kOne, kOne);
  for (Easy3DAnim &animation : overlay->animations) ov6_0223FDA4(&animation, 0);
  ov6_0223FDC4(&overlay->figure, TRUE);
}

// One unit towards the goal; true when it was there already.
bool Toward(u32 *value, u32 goal) {
  // The move that reaches the goal still returns false. From 14 to 16 the answers are false,
  // false, then true.
  if (*value == goal) return true;
  *value = *value < goal ? *value + 1 : *value - 1;
  return false;
}

// Changes the coefficients only. The planes must already have been chosen by G2_SetBlendAlpha,
// which the constructor does.
void Write(const CutsceneOverlay *overlay) { G2_ChangeBlendAlpha(overlay->a, overlay->b); }

}  // namespace

// Returns null when the allocation fails, which the scene's operations allow for. The model is
// loaded before the figure and animations that refer to it, and the archive is closed only after
// the last load from it.
CutsceneOverlay *ov6_02240104(u32 heapId, FieldSystem *fs) {
  auto *overlay = (CutsceneOverlay *)Heap_Alloc(heapId, sizeof(CutsceneOverlay));
  if (!overlay) return nullptr;
  std::memset(overlay, 0, sizeof *overlay);
  overlay->fieldSystem = fs;
  HeapExp_FndInitAllocator(&overlay->allocator, heapId, 32);
  VARC *archive = VARC_ctor(CUTSCENE_ARCHIVE_FIGURES, heapId);
  ov6_0223FD60(&overlay->model, archive, FIGURE_MODEL, heapId);
  ov6_0223FDAC(&overlay->figure, &overlay->model);
  for (u32 i = 0; i < FIGURE_ANIMATIONS; i++) {
    ov6_0223FD70(&overlay->animations[i], &overlay->model, archive, FIGURE_FIRST_ANIMATION + i, heapId,
                 &overlay->allocator);
    ov6_0223FDB4(&overlay->figure, &overlay->animations[i]);
  }
  VARC_dtor(archive);
  // Keeps the figure switched off until ov6_022402E4 places it.
  ov6_0223FDC4(&overlay->figure, FALSE);
  if (fs->bgConfig) {
    Graphics_LoadTilesToBgLayer(CUTSCENE_ARCHIVE_FIGURES, PICTURE_TILES, fs->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                                heapId);
    Graphics_LoadTilemapToBgLayer(CUTSCENE_ARCHIVE_FIGURES, PICTURE_MAP, fs->bgConfig, PICTURE_LAYER, 0, 0, FALSE,
                                  heapId);
  }
  Graphics_LoadPalette(CUTSCENE_ARCHIVE_FIGURES, PICTURE_PALETTE, PAL_LOAD_MAIN_BG, PICTURE_PALETTE_AT,
                       PICTURE_PALETTE_BYTES, heapId);
  Bg_SetPriority(PICTURE_LAYER, 1);
  // Starts with the picture at no weight and the 3D layer at its highest, so the picture does not
  // show until the pulse raises its share.
  overlay->a = 0, overlay->b = COEFFICIENT_MAX;
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG0, overlay->a, overlay->b);
  return overlay;
}

void ov6_022401B8(CutsceneOverlay *overlay) {
  if (!overlay) return;
  ov6_02240340(overlay);
  Heap_Free(overlay);
}

void ov6_022401D0(CutsceneOverlay *overlay, u32 index) {
  ov6_022402E4(overlay, ov6_02240240(overlay, 1));
  ov6_02240240(overlay, index);
  overlay->state = OVERLAY_PLACED;
}

// Keys pressed this frame shift the coefficients; then each moves a unit
// towards the step's goal; true when both were there.
BOOL ov6_02240364(CutsceneOverlay *overlay, u32 toggle, u32 step) {
  const u32 keys = gSystem.pressedKeys;
  // Wraps at both ends: 31 goes up to 0 and 0 goes down to 31. The move towards the goal follows
  // in the same call, so one press can shift a value by two units or by none.
  if (keys & PAD_KEY_UP) overlay->a = (overlay->a + 1) % 32;
  if (keys & PAD_KEY_DOWN) overlay->a = overlay->a ? overlay->a - 1 : 31;
  if (keys & PAD_KEY_RIGHT) overlay->b = (overlay->b + 1) % 32;
  if (keys & PAD_KEY_LEFT) overlay->b = overlay->b ? overlay->b - 1 : 31;
  bool aDone, bDone;
  // Only the 3D layer is steered here, and its result stands for both. From 31 down to 16 takes 15
  // moves, and the 16th call returns TRUE.
  if (step == 0) {
    bDone = Toward(&overlay->b, 16);
    aDone = bDone;
  } else if (step > 14) {
    aDone = Toward(&overlay->a, 0);
    bDone = Toward(&overlay->b, 0);
  } else if (toggle) {
    aDone = Toward(&overlay->a, 8);
    bDone = Toward(&overlay->b, 8);
  } else {
    // The two goals add up to 16: step 2 gives 2 and 14, step 6 gives 3 and 13, step 10 gives 4
    // and 12. Odd steps of the scene go to 8 and 8 instead, so the picture swells and sinks, a
    // little less deeply as the steps go on.
    const u32 low = step <= 4 ? 2 : step <= 8 ? 3 : step <= 10 ? 4 : step <= 12 ? 5 : 6;
    aDone = Toward(&overlay->a, low);
    bDone = Toward(&overlay->b, 16 - low);
  }
  Write(overlay);
  return aDone && bDone;
}

// True when the second animation has ended.
BOOL ov6_022405D0(CutsceneOverlay *overlay) {
  // The first animation's result is dropped, so its end has no influence on the scene.
  ov6_0223FD98(&overlay->animations[0]);
  return ov6_0223FD98(&overlay->animations[1]);
}

// TRUE means there is nothing to draw.
BOOL ov6_02240214(const CutsceneOverlay *overlay) { return overlay->state == 0 || overlay->state == OVERLAY_GONE; }

void ov6_02240228(CutsceneOverlay *overlay) {
  if (!ov6_02240214(overlay)) ov6_0223FDBC(&overlay->figure);
}

namespace {

void ov6_0223E548(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *scene = (OverlayScene *)work;
  std::memset(scene, 0, sizeof *scene);
  scene->overlay = ov6_02240104(SCENE_HEAP, fs);
}

void ov6_0223E568(FieldEffectTask *, FieldSystem *, void *work) { ov6_022401B8(((OverlayScene *)work)->overlay); }

void ov6_0223E574(FieldEffectTask *, FieldSystem *, void *work) {
  auto *scene = (OverlayScene *)work;
  CutsceneOverlay *overlay = scene->overlay;
  if (!overlay) return;
  // States 0 to 2 share one action, so the figure is placed on the first call and the pulse begins
  // on the next.
  switch (scene->state) {
  case 0:
  case 1:
  case 2:
    ov6_022401D0(overlay, 0);
    scene->step = 0;
    scene->frame = 0;
    scene->state = 3;
    break;
  case 3: {
    if (scene->step != LAST_STEP) {
      scene->frame++;
      // The frame test comes first, so for seven frames neither the keys nor the coefficients are
      // touched. From the eighth on the blend moves each frame until it arrives. With no keys
      // pressed, step 0 ends at frame 7 + 16 = 23.
      if (scene->frame >= WAIT_FRAMES && ov6_02240364(overlay, scene->step % 2, scene->step)) {
        scene->frame = 0;
        scene->step++;
      }
    }
    const bool stepsComplete = scene->step == LAST_STEP;
    // Runs on each frame of this state, even after the last step. The figure is switched off as
    // soon as its animation ends, while the pulse may go on; the fade waits for both.
    const BOOL ended = ov6_022405D0(overlay);
    if (ended) ov6_0223FDC4(&overlay->figure, FALSE);
    if (ended && stepsComplete) {
      scene->frame = 0;
      scene->state = 4;
    }
    break;
  }
  case 4:
    // The pulse ends at 8 and 8, so without key presses the fade makes eight moves and finishes on
    // the ninth call.
    if (ov6_02240364(overlay, 0, FADE_STEP)) {
      scene->frame = 0;
      scene->state = OVERLAY_END_STATE;
    }
    break;
  default: break;
  }
}

void ov6_0223E6D4(FieldEffectTask *, FieldSystem *, void *work) {
  auto *scene = (OverlayScene *)work;
  if (scene->overlay) ov6_02240228(scene->overlay);
}

}  // namespace

// Priority and work size from the ROM; the operations are the program's.
QZ_MACHDATA static FieldEffectTaskTemplate sFlickeringOverlayTemplate = {
    0, sizeof(OverlayScene), ov6_0223E548, ov6_0223E568, ov6_0223E574, ov6_0223E6D4};
QZ_ASSET(QZ_GAME_CODE, "flickering_overlay_sFlickeringOverlayTemplate", sFlickeringOverlayTemplate, "u32,u16,ptr*4")

FieldEffectTask *ov6_0223E6EC(FieldSystem *fs) {
  return FieldCutscene_StartTask(fs, &sFlickeringOverlayTemplate, sizeof(OverlayScene));
}

void ov6_0223E700(FieldEffectTask *task) { ov5_021D1BEC(task); }

// FALSE as well when the task has no work. Once TRUE it stays so, because the end state is never
// left.
BOOL ov6_0223E708(FieldEffectTask *task) {
  const auto *scene = (const OverlayScene *)ov5_021D1C2C(task);
  return scene && scene->state == OVERLAY_END_STATE;
}

}  // namespace QZ_NS
