// The motion blur and the two entries that run under it: the mythical
// creature's cuts the camera through a table of positions, the legendary
// creature's widens the view and pulls the camera in fast, both before a
// white fade.
#include "f/motion_blur.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/camera.h"
#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 ONE = 4096;
constexpr u32 BANK_BYTES = 0x20000, BLUR_PRIORITY = 5, CAMERA_ROWS = 16;
constexpr u8 LAYERS_1_TO_3 = 2 | 4 | 8;

// The order and widths of the fields follow the layout the asset is read with, one s32 and four
// u16, so neither can change alone.
struct CameraRow {
  FX_fx32 distance;
  u16 angleX, angleY;
  u16 fieldOfView;
  u16 delay;  // frames before this row is applied
};

// The cut is the index of the next camera row to apply, and the countdown holds the runs left
// before it.
struct Mythical {
  FieldMotionBlur *fieldBlur;
  s32 cut;
  s32 countdown;
};

struct Legendary {
  FieldMotionBlur *fieldBlur;
  LinearInterpolationTaskS32 fieldOfView;
  QuadraticInterpolationTaskFX32 distance;
  s32 countdown;
};

// The bank a display mode shows (A 0 to D 3), or -1 for none.
s32 ShownBank(s32 displayMode) {
  switch (displayMode) {
  case 2: return 0;
  case 6: return 1;
  case 10: return 2;
  case 14: return 3;
  default: return -1;
  }
}

void ClearBank(s32 bank) {
  // A mode that shows no bank arrives here as -1 and clears nothing.
  if (bank >= 0) std::memset(s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank], 0, BANK_BYTES);
}

void Capture(const MotionBlurParams &p, u32 a, u32 b) {
  GX_SetCapture((u32)p.captureSize, (u32)p.captureMode, (u32)p.captureSourceA, (u32)p.captureSourceB,
                (u32)p.captureDestination, a, b);
}

void BlurTask(SysTask *, void *param) {
  const auto *blur = (const MotionBlur *)param;
  // A capture covers one frame, so it is requested again on each run. Until the set-up has
  // switched the display, ready holds this back.
  if (blur->ready) Capture(blur->params, (u32)blur->params.blendA, (u32)blur->params.blendB);
}

void SetUpAfterVBlank(SysTask *task, void *param) {
  auto *blur = (MotionBlur *)param;
  const s32 bank = ShownBank(blur->params.displayMode);
  // The bank number becomes a bit: display mode 10 gives bank 2, which is 1 << 2 = 4.
  GX_SetBankForLCDC(bank >= 0 ? (GX_Bank)(1u << bank) : GX_VRAM_NONE);
  GX_SetGraphicsMode((u32)blur->params.displayMode, (u32)blur->params.bgMode, (u32)blur->params.bg0Mode);
  blur->ready = TRUE;
  // The task ends itself below, so the pointer is dropped; otherwise MotionBlur_Delete would
  // finish it a second time.
  blur->setUpTask = nullptr;
  SysTask_Done(task);
}

// Sets the camera to a row of the table.
void ApplyRow(const EncounterEffect *e, const CameraRow &r) {
  Camera *camera = EncounterEffect_Camera(e);
  // Without a camera the row is skipped, but the caller still moves on to the next, so the entry's
  // timing stays the same.
  if (!camera) return;
  Camera_SetFOV(r.fieldOfView, camera);
  Camera_SetDistance(r.distance, camera);
  const CameraAngle angle = {r.angleX, r.angleY, 0, 0};
  Camera_SetAngleAroundTarget(&angle, camera);
}

// The white end both entries share.
void EndWhite(EncounterEffect *e, SysTask *task, FieldMotionBlur **fieldBlur) {
  // The screen goes white before the blur is stopped, because stopping it changes the display mode
  // and the memory banks.
  SetScreenColorBrightness(1, 0x7FFF);
  if (*fieldBlur) FieldMotionBlur_Stop(fieldBlur);
  *fieldBlur = nullptr;
  G2_BlendNone();
  EncounterEffect_End(e, task);
  SetScreenColorBrightness(1, 0x7FFF);
}

// From phase `first`: the white fade started, waited for, then the end.
void WhiteFadeAndEnd(EncounterEffect *e, SysTask *task, FieldMotionBlur **fieldBlur, u32 first, u32 steps) {
  // With first at 5, phase 5 starts the fade, 6 waits for it and 7 ends the effect.
  if (e->state == first) {
    StartScreenFade(3, 0, 0, 0x7FFF, steps, 1, HEAP_FIELD_MAP);
    e->state++;
  } else if (e->state == first + 1) {
    if (!IsScreenFadeDone()) return;
    e->flashDone = FALSE;
    e->state++;
  } else {
    EndWhite(e, task, fieldBlur);
  }
}

// Phases 0 to 2 of both: the backgrounds hidden, one white flash.
void HideAndFlash(EncounterEffect *e) {
  if (e->state == 0) {
    GXLayers_EngineAToggleLayers(LAYERS_1_TO_3, 0);
    e->state++;
  } else {
    // The flash has to carry the state from 1 to 3, since neither entry advances it in these
    // phases.
    EncounterEffect_FlashPhases(e, 16, 16, 1);
  }
}

}  // namespace

// Used by the mythical entry despite its name; the legendary one works from interpolations
// instead.
QZ_MACHDATA static CameraRow sLegendaryEncounterCameraParams[CAMERA_ROWS];
QZ_ASSET(QZ_GAME_CODE, "motion_blur_sLegendaryEncounterCameraParams", sLegendaryEncounterCameraParams, "s32,u16*4")

MotionBlur *MotionBlur_New(const MotionBlurParams *params) {
  // The blur lives in the task's parameter memory, so it lasts as long as the task and is not
  // freed separately.
  SysTask *task = SysTask_StartAndAllocateParam(BlurTask, sizeof(MotionBlur), BLUR_PRIORITY, (u32)params->heapId);
  auto *blur = task ? (MotionBlur *)SysTask_GetParam(task) : nullptr;
  if (!blur) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  blur->params = *params;
  blur->task = task;
  blur->ready = FALSE;
  // Read before the set-up task runs, because that task replaces the bank assignment this value
  // must restore.
  blur->savedLcdcBank = GX_GetBankForLCDC();
  ClearBank(ShownBank(params->displayMode));
  // The first capture takes source A at the full weight of 16 and nothing of B, so the blending
  // starts from a plain picture.
  Capture(*params, 16, 0);
  blur->setUpTask = SysTask_ExecuteAfterVBlank(SetUpAfterVBlank, blur, 0);
  return blur;
}

void MotionBlur_Delete(MotionBlur **blurRef, int displayMode, int bgMode, int bg0Mode) {
  MotionBlur *blur = *blurRef;
  if (!blur) return;
  // The display leaves the captured bank before that bank is reassigned and cleared.
  GX_SetGraphicsMode((u32)displayMode, (u32)bgMode, (u32)bg0Mode);
  GX_SetBankForLCDC((GX_Bank)blur->savedLcdcBank);
  const s32 bank = ShownBank(blur->params.displayMode);
  if (bank >= 0) ClearBank(bank);
  else GX_SetBankForLCDC(GX_VRAM_NONE);
  // Deleted before the vertical blank: its set-up would write freed memory.
  if (blur->setUpTask) SysTask_Done(blur->setUpTask);
  // This frees the blur itself, so nothing may read it afterwards.
  SysTask_FinishAndFreeParam(blur->task);
  *blurRef = nullptr;
}

FieldMotionBlur *FieldMotionBlur_Start(int blendA, int blendB) {
  GXLayers_EngineAToggleLayers(LAYERS_1_TO_3, 0);
  // The backgrounds are hidden first and then give up their banks, so that the blur can use one of
  // them.
  GX_ResetBankForBG();
  auto *holder = (FieldMotionBlur *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldMotionBlur));
  if (!holder) return nullptr;
  const MotionBlurParams params = {10, 0, 1, 3, 2, 0, 0, 2, blendA, blendB, HEAP_FIELD_MAP};
  holder->blur = MotionBlur_New(&params);
  return holder;
}

void FieldMotionBlur_Stop(FieldMotionBlur **fieldBlur) {
  FieldMotionBlur *holder = *fieldBlur;
  if (!holder) return;
  // The blur has to let go of its bank before bank C goes to the backgrounds, and the layers are
  // shown again after that. The caller's pointer is not cleared here; EndWhite does it.
  MotionBlur_Delete(&holder->blur, 1, 0, 1);
  GX_SetBankForBG(GX_VRAM_C);
  GXLayers_EngineAToggleLayers(LAYERS_1_TO_3, 1);
  Heap_FreeExplicit(HEAP_FIELD_MAP, holder);
}

void EncounterEffect_Mythical(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (Mythical *)EncounterEffect_DataOrEnd(e, task, sizeof(Mythical));
  if (!d) return;
  switch (e->state) {
  case 0:
  case 1:
  case 2:
    HideAndFlash(e);
    break;
  case 3:
    d->fieldBlur = FieldMotionBlur_Start(3, 15);
    d->cut = 0;
    d->countdown = sLegendaryEncounterCameraParams[0].delay;
    e->state++;
    break;
  case 4:
    // A delay of 0 applies the row on the first run, a delay of 2 on the third, as the countdown
    // goes 1, 0, -1.
    if (--d->countdown < 0) {
      ApplyRow(e, sLegendaryEncounterCameraParams[d->cut++]);
      // After the last row there is no next delay to read; the check below then leaves this phase
      // in the same run.
      if (d->cut < (s32)CAMERA_ROWS) d->countdown = sLegendaryEncounterCameraParams[d->cut].delay;
    }
    if (d->cut >= (s32)CAMERA_ROWS) e->state++;
    break;
  default:
    WhiteFadeAndEnd(e, task, &d->fieldBlur, 5, 10);
    break;
  }
}

void EncounterEffect_Legendary(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (Legendary *)EncounterEffect_DataOrEnd(e, task, sizeof(Legendary));
  if (!d) return;
  Camera *camera = EncounterEffect_Camera(e);
  switch (e->state) {
  case 0:
  case 1:
  case 2:
    HideAndFlash(e);
    break;
  case 3: {
    d->fieldBlur = FieldMotionBlur_Start(5, 13);
    // Without a camera the interpolation still runs, from 0, so the phases go on as usual.
    const s32 f = camera ? Camera_GetFOV(camera) : 0;
    LinearInterpolationTaskS32_Init(&d->fieldOfView, f, f + 256, 40);
    e->state++;
    break;
  }
  case 4: {
    const BOOL wide = LinearInterpolationTaskS32_Update(&d->fieldOfView);
    if (camera) Camera_SetFOV((u16)d->fieldOfView.current, camera);
    if (wide) {
      // The pull starts on the sixth run of the next phase, when the countdown passes from 0 to
      // -1.
      d->countdown = 5;
      e->state++;
    }
    break;
  }
  case 5:
    if (--d->countdown < 0) {
      const FX_fx32 from = EncounterEffect_CameraDistance(e);
      // The distance ends 2350 units nearer than the one read now; both are fixed point, hence the
      // factor ONE.
      QuadraticInterpolationTaskFX32_Init(&d->distance, from, from - 2350 * ONE, ONE / 2, 8);
      e->state++;
    }
    break;
  case 6: {
    const BOOL pulled = QuadraticInterpolationTaskFX32_Update(&d->distance);
    // Applied before the check, so the final distance reaches the camera too.
    EncounterEffect_SetCameraDistance(e, d->distance.current);
    if (pulled) e->state++;
    break;
  }
  default:
    WhiteFadeAndEnd(e, task, &d->fieldBlur, 7, 60);
    break;
  }
}

}  // namespace QZ_NS
