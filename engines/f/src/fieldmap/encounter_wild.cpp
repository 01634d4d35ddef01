// The transitions into an ordinary wild battle: two flashes of the main
// screen, then grass slices the picture into sliding bands while the camera
// pulls away and back, water ripples the 3D picture and fades out, cave
// pulls the camera in while fading out.
#include "f/encounter_wild.h"

#include <cstring>

#include "gx/gx_g2.h"
#include "hw/sim_hw.h"

#include "f/camera.h"
#include "f/encounter_effect.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/hblank_system.h"
#include "f/screen_fade.h"
#include "f/screen_window_effects.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 ONE = 4096;

enum : u32 { SHAKE_PRIORITY = 1024 };

struct GrassData {
  Camera *camera;
  QuadraticInterpolationTaskFX32 distance;
  ScreenSliceEffect *slice;
};

struct CaveData {
  Camera *camera;
  QuadraticInterpolationTaskFX32 distance;
};

struct Variant {
  s32 flash;                 // the flash's peak: -16 black, 16 white
  u8 sliceHeight;            // grass
  FX_fx32 firstEnd;          // grass: the slice's first end
  FX_fx32 pull, pullSpeed;   // grass: the second pull; cave: the pull in
  u16 waveStep;              // water
  FX_fx32 waveAmplitude;     // water
};

void *Data(EncounterEffect *e, u32 size) {
  if (!e->data) {
    e->data = Heap_Alloc(HEAP_FIELD_MAP, size);
    if (e->data) std::memset(e->data, 0, size);
  }
  return e->data;
}

Camera *CameraOf(const EncounterEffect *e) { return e->fieldSystem ? (Camera *)e->fieldSystem->camera : nullptr; }
FX_fx32 Distance(const Camera *c) { return c ? Camera_GetDistance(c) : 0; }
void SetDistance(Camera *c, FX_fx32 d) {
  if (c) Camera_SetDistance(d, c);
}

HBlankSystem *HBlankOf(const EncounterEffect *e) {
  const FieldSystem *fs = e->fieldSystem;
  return fs && fs->fieldMapWork ? ((const FieldMapWork *)fs->fieldMapWork)->hBlankSystem : nullptr;
}

// The end every effect shares: its caller told, its record and task gone.
void End(EncounterEffect *e, SysTask *task) {
  if (e->done) *e->done = TRUE;
  EncounterEffect_Finish(e, task);
}

// The two flashes of the main screen toward the variant's peak.
void Flash(EncounterEffect *e, const Variant &v) { EncounterEffect_Flash(1, v.flash, -16, &e->flashDone, 2); }

// The faded entries' end: the H-blank system back, the caller told, the
// sub screen black.
void EndFaded(EncounterEffect *e, SysTask *task) {
  if (HBlankSystem *h = HBlankOf(e)) HBlankSystem_Start(h);
  End(e, task);
  SetScreenColorBrightness(1, 0);
}

// A record that could not be had ends the effect at once.
template <typename T> T *DataOr(EncounterEffect *e, SysTask *task) {
  T *d = (T *)Data(e, sizeof(T));
  if (!d) {
    ErrorHandling_AssertFail();
    End(e, task);
  }
  return d;
}

void Grass(SysTask *task, EncounterEffect *e, const Variant &v) {
  auto *d = DataOr<GrassData>(e, task);
  if (!d) return;
  switch (e->state) {
  case 0:
    d->camera = CameraOf(e);
    d->slice = ScreenSliceEffect_New();
    e->state = 1;
    break;
  case 1:
    Flash(e, v);
    e->state = 2;
    break;
  case 2: {
    if (!e->flashDone) break;
    e->flashDone = FALSE;
    if (d->slice) EncounterEffect_ScreenSlice(e, d->slice, v.sliceHeight, 7, 0, v.firstEnd, -12 * ONE);
    const FX_fx32 from = Distance(d->camera);
    QuadraticInterpolationTaskFX32_Init(&d->distance, from, from + 50 * ONE, 30 * ONE, 6);
    e->state = 3;
    break;
  }
  case 3: {
    const BOOL pulled = QuadraticInterpolationTaskFX32_Update(&d->distance);
    SetDistance(d->camera, d->distance.current);
    if (!pulled) break;
    if (d->slice) ScreenSliceEffect_Modify(e, d->slice, v.sliceHeight, 6, v.firstEnd, 255 * ONE, 30 * ONE);
    QuadraticInterpolationTaskFX32_Init(&d->distance, d->distance.current, d->distance.current - v.pull, v.pullSpeed,
                                        6);
    e->counter = FALSE;  // the second pull not ended yet
    e->state = 4;
    break;
  }
  case 4:
    // The pull keeps its end once reached while the slice may still run.
    if (!e->counter) e->counter = QuadraticInterpolationTaskFX32_Update(&d->distance);
    SetDistance(d->camera, d->distance.current);
    if (e->counter && (e->hBlankFlag || !d->slice)) e->state = 5;
    break;
  default:
    SetColorBrightness(0);
    G2_SetBG0Offset(0, 0);
    G2_SetBG1Offset(0, 0);
    G2_SetBG2Offset(0, 0);
    G2_SetBG3Offset(0, 0);
    if (d->slice) ScreenSliceEffect_Delete(d->slice);
    d->slice = nullptr;
    End(e, task);
    break;
  }
}

void Water(SysTask *task, EncounterEffect *e, const Variant &v) {
  auto *shake = DataOr<ScreenShakeEffect>(e, task);
  if (!shake) return;
  switch (e->state) {
  case 0:
    ScreenShakeEffect_Init(shake, HEAP_FIELD_MAP);
    if (HBlankSystem *h = HBlankOf(e)) HBlankSystem_Stop(h);
    e->state = 1;
    break;
  case 1:
    Flash(e, v);
    shake->countdown = 10;
    e->state = 2;
    break;
  case 2:
    if (--shake->countdown >= 0) break;
    shake->countdown = 12;
    ScreenShakeEffect_Start(shake, 0, 191, v.waveStep, v.waveAmplitude, 800, s_ioreg9 + GX_REG_BG0OFS, 0, 4);
    e->state = 3;
    break;
  case 3:
    if (--shake->countdown < 0) e->state = 4;
    break;
  case 4:
    StartScreenFade(3, 30, 0, 0, 8, 1, HEAP_FIELD_MAP);
    e->state = 5;
    break;
  case 5:
    if (IsScreenFadeDone()) e->state = 6;
    break;
  default:
    ScreenShakeEffect_Finish(shake);
    EndFaded(e, task);
    break;
  }
}

void Cave(SysTask *task, EncounterEffect *e, const Variant &v) {
  auto *d = DataOr<CaveData>(e, task);
  if (!d) return;
  switch (e->state) {
  case 0:
    d->camera = CameraOf(e);
    e->state = 1;
    break;
  case 1:
    Flash(e, v);
    e->state = 2;
    break;
  case 2:
    if (e->flashDone) e->state = 3;
    break;
  case 3: {
    if (HBlankSystem *h = HBlankOf(e)) HBlankSystem_Stop(h);
    StartScreenFade(3, 16, 16, 0, 12, 1, HEAP_FIELD_MAP);
    const FX_fx32 from = Distance(d->camera);
    QuadraticInterpolationTaskFX32_Init(&d->distance, from, from - v.pull, v.pullSpeed, 12);
    e->state = 4;
    break;
  }
  case 4:
    QuadraticInterpolationTaskFX32_Update(&d->distance);
    SetDistance(d->camera, d->distance.current);
    if (IsScreenFadeDone()) e->state = 5;
    break;
  default:
    EndFaded(e, task);
    break;
  }
}

} // namespace

void ScreenShakeEffect_Init(ScreenShakeEffect *shake, int heapId) {
  shake->scrollManager = ScreenScrollManager_New((u32)heapId);
  shake->frameCounter = 0;
  shake->transferTask = SysTask_ExecuteOnVBlank(ScreenShakeEffect_DMATransfer, shake, SHAKE_PRIORITY);
}

void ScreenShakeEffect_Start(ScreenShakeEffect *shake, int startLine, int endLine, u16 angleStep, FX_fx32 amplitude,
                             int speed, void *registerAddress, int initialValue, int priority) {
  if (!shake->scrollManager) return;
  ScreenScrollManager_ScrollX(shake->scrollManager, (u8)startLine, (u8)endLine, angleStep, amplitude, (s16)speed,
                              registerAddress, (u32)initialValue, (u32)priority);
}

void ScreenShakeEffect_Finish(ScreenShakeEffect *shake) {
  if (shake->transferTask) SysTask_Done(shake->transferTask);
  shake->transferTask = nullptr;
  if (!shake->scrollManager) return;
  ScreenScrollManager_Stop(shake->scrollManager);
  ScreenScrollManager_Delete(shake->scrollManager);
  shake->scrollManager = nullptr;
}

void ScreenShakeEffect_InvertBuffer(ScreenShakeEffect *shake, unsigned bandHeight) {
  if (!shake->scrollManager) return;
  u32 *lines = ScreenScrollManager_GetWriteBuffer(shake->scrollManager);
  const unsigned band = bandHeight ? bandHeight : 1;  // a band of 0 acts as 1
  for (u32 line = 0; line < SCREEN_SCROLL_LINES; line++)
    lines[line] = (line / band) % 2 ? (u32)(u16)(-(s32)(lines[line] & 0xFFFF)) : lines[line] & 0xFFFF;
}

void ScreenShakeEffect_DMATransfer(SysTask *, void *param) {
  auto *shake = (ScreenShakeEffect *)param;
  if (!shake->scrollManager) return;
  if (shake->frameCounter > 1) {
    ScreenScrollManager_SwapBuffers(shake->scrollManager);
    shake->frameCounter = 0;
  }
  ScreenScrollManager_RestartDMA(shake->scrollManager);
  shake->frameCounter++;
}

// Lower level: flashes to black, bands of 5 lines, the camera left 20.0
// farther; higher level: to white, bands of 2, the camera back where it was.
void EncounterEffect_Grass_LowerLevel(SysTask *task, void *effect) {
  Grass(task, (EncounterEffect *)effect, {-16, 5, -2 * ONE, 30 * ONE, -100 * ONE, 0, 0});
}
void EncounterEffect_Grass_HigherLevel(SysTask *task, void *effect) {
  Grass(task, (EncounterEffect *)effect, {16, 2, -3 * ONE, 50 * ONE, -255 * ONE, 0, 0});
}
void EncounterEffect_Water_LowerLevel(SysTask *task, void *effect) {
  Water(task, (EncounterEffect *)effect, {-16, 0, 0, 0, 0, 682, 12 * ONE});
}
void EncounterEffect_Water_HigherLevel(SysTask *task, void *effect) {
  Water(task, (EncounterEffect *)effect, {16, 0, 0, 0, 0, 1023, 15 * ONE});
}
void EncounterEffect_Cave_LowerLevel(SysTask *task, void *effect) {
  Cave(task, (EncounterEffect *)effect, {-16, 0, 0, 400 * ONE, -2 * ONE, 0, 0});
}
void EncounterEffect_Cave_HigherLevel(SysTask *task, void *effect) {
  Cave(task, (EncounterEffect *)effect, {16, 0, 0, 800 * ONE, -5 * ONE, 0, 0});
}

} // namespace QZ_NS
