// The two creatures near the end of the opening's middle scene: which two,
// and in which order, follows the clock; each zooms in, bursts three
// particle effects and moves out. Its particle system also serves the
// scene's earlier effects over the city.
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_render.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "f/camera.h"
#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/particle_helper.h"
#include "f/particle_system.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/spl.h"
#include "f/title.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ROWS = 2,
  ORDERS = 3,
  PARTICLE_BUFFER = 0x9000,
  PARTICLE_ARCHIVE = 61,
  PARTICLE_MEMBER = 4,
  PROJECTION_ORTHO = 1,
  // Six steps of -128 take the scale from SCALE_START to SCALE_NORMAL: 1024 - 6 * 128 = 256.
  // Change the frame count, the step or either scale and the zoom ends with a visible jump,
  // because MotionStep forces the normal size on its last step.
  MOTION_FRAMES = 6,
  SCALE_NORMAL = 256,
  SCALE_START = 1024,
  ROW_PAUSE = 20,
  PLANE_BG0 = 1,
  PLANE_OBJ = 16,
};

struct ShowcasePoint {
  s32 x;
  s32 y;
};

}  // namespace

// Filled from the ROM: the species, start points and bursts of the three
// order values.
QZ_MACHDATA static u32 sOpeningShowcaseSpecies[ORDERS];
QZ_MACHDATA static ShowcasePoint sOpeningShowcasePositions[ORDERS];
// The first index is the order value, as in the two tables above; the second runs over the three
// emitters that OpeningShowcase_Play creates together.
QZ_MACHDATA static u32 sOpeningShowcaseEmitters[ORDERS][3];
QZ_ASSET(QZ_GAME_CODE, "opening_showcase_sOpeningShowcaseSpecies", sOpeningShowcaseSpecies, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_showcase_sOpeningShowcasePositions", sOpeningShowcasePositions, "s32*2")
QZ_ASSET(QZ_GAME_CODE, "opening_showcase_sOpeningShowcaseEmitters", sOpeningShowcaseEmitters, "u32")

namespace {

// One frame of a motion: the deltas added, done after six frames with the
// sprite at its normal size.
BOOL MotionStep(OpeningShowcase *c, VoskelSprite *s, s32 dx, s32 dy, s32 dScale) {
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_X, dx);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_Y, dy);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, dScale);
  VoskelSprite_AddAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, dScale);
  // The counter is not cleared here. The caller has to zero it when this returns TRUE, or the next
  // motion would end after a single step.
  if (++c->counter < MOTION_FRAMES) return FALSE;
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, SCALE_NORMAL);
  VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, SCALE_NORMAL);
  return TRUE;
}

// The start point in the table is where the zoom begins, not where the creature stops. For order 0
// the six steps add 36 to x and -96 to y, and the way out then adds another -18 and -108.
BOOL ShowcaseMotion0_In(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, 6, -16, -128); }
BOOL ShowcaseMotion0_Out(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, -3, -18, 0); }
BOOL ShowcaseMotion1_In(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, -16, -16, -128); }
BOOL ShowcaseMotion1_Out(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, -6, -16, 0); }
BOOL ShowcaseMotion2_In(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, 8, -16, -128); }
BOOL ShowcaseMotion2_Out(OpeningShowcase *c, VoskelSprite *s) { return MotionStep(c, s, 6, -20, 0); }

// The motions of an order value: zoom in (`out` 0) or move out.
BOOL OpeningShowcase_Motions(u32 order, BOOL out, OpeningShowcase *c, VoskelSprite *s) {
  switch (order) {
  case 0: return out ? ShowcaseMotion0_Out(c, s) : ShowcaseMotion0_In(c, s);
  case 1: return out ? ShowcaseMotion1_Out(c, s) : ShowcaseMotion1_In(c, s);
  default: return out ? ShowcaseMotion2_Out(c, s) : ShowcaseMotion2_In(c, s);
  }
}

u32 OpeningShowcase_AllocTexture(u32 size, BOOL is4x4) { return ParticleHelper_AllocTexVramChecked(size, is4x4); }

u32 OpeningShowcase_AllocPalette(u32 size, BOOL is4Color) {
  return ParticleHelper_AllocPalVramChecked(size, is4Color, 1);
}

// Puts an emitter where its creature stands: the screen's centre is the
// origin, 172 units a pixel.
void OpeningShowcase_EmitterAtSprite(SPLEmitter *emitter) {
  // The parameter is the sprite that Play hands over with the emitter. Without one the emitter
  // keeps the position it was created with.
  const VoskelSprite *s = (const VoskelSprite *)ParticleSystem_GetEmitterCallbackParam();
  if (!s) return;
  const s32 x = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X);
  const s32 y = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y);
  VEC_Vec offset = {0, 0, 0};
  if (emitter->resource && emitter->resource->header) offset = emitter->resource->header->emitterOffset;
  // The two constants are the screen's centre in emitter units: 128 * 172 = 22016 and 96 * 172 =
  // 16512. A sprite at (160, 96) thus gives x = 32 * 172 = 5504 and y = 0, before the resource's
  // own offset is added.
  emitter->position = {x * 172 - 22016 + offset.x, y * 172 - 16512 + offset.y, 64 + offset.z};
}

}  // namespace

void OpeningShowcase_Init(OpeningShowcase *c) {
  RTC_Time time;
  RTC_GetCurrentTime(&time);
  // The parity sets the direction in which the second row's order value is taken from the first.
  // At 10:15:20 the sum is 170, so parity is 0 and the step is -1; 20 % 3 gives 2 for the first
  // row and the second row gets 1.
  const u32 parity = (time.hour * time.minute + time.second) & 1;
  s32 k = (s32)(time.second % 3);
  c->spriteManager = VoskelSpriteManager_New(HEAP_OPENING);
  for (u32 row = 0; row < ROWS; row++) {
    c->order[row] = k;
    VoskelSpriteTemplate t;
    BuildVoskelSpriteTemplate(&t, (u16)sOpeningShowcaseSpecies[k], 0, VOSKEL_SPRITE_FACE_FRONT, 0, 0, 0);
    const ShowcasePoint &p = sOpeningShowcasePositions[k];
    c->sprites[row] = VoskelSpriteManager_CreateSprite(c->spriteManager, &t, p.x, p.y, 1023, (s32)row, nullptr, nullptr);
    // Both sprites are made up front and stay hidden until Play reaches their row.
    if (c->sprites[row]) VoskelSprite_SetAttribute(c->sprites[row], VOSKEL_SPRITE_ATTR_HIDE, 1);
    // One step either way, wrapped within 0 to 2, can't land on the value just used, so the two
    // rows show different entries.
    k += parity ? 1 : -1;
    if (k > 2) k = 0;
    if (k < 0) k = 2;
  }
  ParticleSystem_ZeroAll();
  c->particleBuffer = Heap_Alloc(HEAP_OPENING, PARTICLE_BUFFER);
  c->particles = ParticleSystem_New(OpeningShowcase_AllocTexture, OpeningShowcase_AllocPalette, c->particleBuffer,
                                    PARTICLE_BUFFER, TRUE, HEAP_OPENING);
  // On failure the buffer stays allocated for OpeningShowcase_Free, and the null particle system
  // makes Play report its rows as finished.
  if (!c->particles) {
    ErrorHandling_AssertFail();
    return;
  }
  Camera_SetClipping(1 << 12, 900 << 12, ParticleSystem_GetCamera(c->particles));
  void *resource = ParticleSystem_LoadResourceFromVARC(PARTICLE_ARCHIVE, PARTICLE_MEMBER, HEAP_OPENING);
  if (resource) ParticleSystem_SetResource(c->particles, resource, 10, TRUE);
}

void OpeningShowcase_Free(OpeningShowcase *c) {
  // The particle system works inside particleBuffer, so it has to go before the buffer does.
  if (c->particles) ParticleSystem_Free(c->particles);
  c->particles = nullptr;
  if (c->particleBuffer) Heap_Free(c->particleBuffer);
  c->particleBuffer = nullptr;
  if (c->spriteManager) VoskelSpriteManager_Free(c->spriteManager);
  c->spriteManager = nullptr;
}

ParticleSystem *OpeningShowcase_GetParticleSystem(OpeningShowcase *c) {
  if (!c || !c->particles) ErrorHandling_AssertFail();
  return c ? c->particles : nullptr;
}

// No callback is given, so these emitters are not tied to a sprite, unlike those of the creatures.
void OpeningShowcase_StartEmitter(OpeningShowcase *c, u32 emitterId) {
  if (!c || !c->particles) {
    ErrorHandling_AssertFail();
    return;
  }
  ParticleSystem_SetCameraProjection(c->particles, PROJECTION_ORTHO);
  ParticleSystem_CreateEmitterWithCallback(c->particles, emitterId, nullptr, nullptr);
}

// Call this once a frame with the same row until it returns TRUE. State and counter are shared by
// both rows, so rows can't be interleaved; the last state sets both back to 0 for the next row.
BOOL OpeningShowcase_Play(OpeningShowcase *c, u32 row, s32) {
  const u32 m = (u32)c->order[row];
  VoskelSprite *s = c->sprites[row];
  // A missing sprite or particle system counts as a finished row, so the scene goes on rather than
  // waiting for it.
  if (!s || !c->particles) return TRUE;
  switch (c->state) {
  case 0:
    G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_OBJ, TRUE);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X, SCALE_START);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_Y, SCALE_START);
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE, 0);
    c->state = 1;
    // The first motion step runs in the call that unhides the sprite, so its scale is already 1024
    // - 128 = 896 when that call returns.
    [[fallthrough]];
  case 1:
    if (OpeningShowcase_Motions(m, FALSE, c, s)) {
      c->counter = 0;
      c->state = 2;
    }
    break;
  case 2:
    ParticleSystem_SetCameraProjection(c->particles, PROJECTION_ORTHO);
    for (u32 id : sOpeningShowcaseEmitters[m])
      ParticleSystem_CreateEmitterWithCallback(c->particles, id, OpeningShowcase_EmitterAtSprite, s);
    c->state = 3;
    break;
  case 3:
    // The count covers the whole particle system, so an emitter begun through
    // OpeningShowcase_StartEmitter that is still active also holds the creature in place.
    if (ParticleSystem_GetActiveEmitterCount(c->particles) == 0) {
      G2_SetWndOutsidePlane(PLANE_OBJ, TRUE);
      c->state = 4;
    }
    break;
  case 4:
    if (OpeningShowcase_Motions(m, TRUE, c, s)) {
      VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE, 1);
      c->counter = 0;
      c->state = 5;
    }
    break;
  default:
    if (++c->counter >= ROW_PAUSE) {
      c->counter = 0;
      c->state = 0;
      return TRUE;
    }
    break;
  }
  return FALSE;
}

// The software sprite camera has to be set after the geometry state is reset and before the
// sprites are drawn. Particles are drawn before they are updated, so what appears is the state
// left by the previous update, and the buffer swap comes last, once everything is submitted.
void OpeningShowcase_Draw(OpeningShowcase *c) {
  QVS_G3dGeFlushBuffer();
  G3_ResetG3X();
  QVS_G2dSetupSoftwareSpriteCamera();
  if (c->spriteManager) VoskelSpriteManager_DrawSprites(c->spriteManager);
  ParticleSystem_DrawAll();
  ParticleSystem_UpdateAll();
  G3_RequestSwapBuffers(1, 0);
}

// Kept apart from Draw so that character and palette data can be copied during vertical blank,
// when the display isn't reading video memory.
void OpeningShowcase_VBlank(OpeningShowcase *c) {
  if (c && c->spriteManager) VoskelSpriteManager_UpdateCharAndPltt(c->spriteManager);
}

}  // namespace QZ_NS
