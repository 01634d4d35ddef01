// The elite four's and the champion's battle entry. The field picture is
// frozen into a bitmap by one display capture, which frees the 3D engine
// for particles drawn over it; the player's and the opponent's dark
// silhouettes slide in from the two sides with the stamps and the name, a
// flash shows them in colour, they tremble against each other and fly off
// under a white fade.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 ONE = 4096;
constexpr u32 ROWS = 5, PARTICLE_HEAP = 0x9000, TASK_PRIORITY = 1024, BANK_BYTES = 0x20000;
constexpr u32 FIRST_PARTICLES = 107, SECOND_PARTICLES = 108, STAMP_MEMBER = 51, NAME_PALETTE_MEMBER = 11;
// These are bits of the layer mask, not layer numbers: BG2 is 4 here, while the Bg_ functions name
// the same layer 2.
constexpr u8 BG0 = 1, BG2 = 4, LAYERS_1_TO_3 = 2 | 4 | 8, OBJ = 16;

// One row per opponent. The order and widths of the fields have to match the "u16,u8*2,u16*2"
// layout with which the table is declared as an asset.
struct EliteFourParams {
  u16 spriteBase;  // palette; tiles, cells and animations follow
  u8 accentPalette;
  u8 shakeSteps;
  u16 trainerClass;
  u16 trainerId;
};

// Shared through sCapture by the two tasks and the functions below. The blank task moves the state
// from 0 to 2, the main task then raises `ready`, and ov5_021DF084 frees the record.
struct FieldCaptureParticles {
  u16 state;  // 0 made, 1 waiting for the go signal, 2 bitmap shown
  u8 ready;
  u8 go;
  FieldSystem *fieldSystem;
  ParticleSystem *particles;
  void *particleHeap;
  // Next free offsets for particle textures and palettes. They start at 0 and only grow, so the
  // second particle set is placed behind the first.
  u32 textureOffset, paletteOffset;
  SysTask *vBlankTask, *mainTask;  // until each ends itself
};

// Kept from frame to frame. While the figures slide in, moveA is the player's x and moveC the
// opponent's; from the trembling on, moveA and moveB are x and y offsets shared by both. Set 2
// serves both accents, set 3 the stamps.
struct EliteFour {
  QuadraticInterpolationTaskFX32 moveA, moveB, moveC;
  LinearInterpolationTaskS32 brightness;
  EncounterSpriteCollection sprites;
  EncounterSpriteResources sets[4];
  Sprite *sprite[4];  // player, opponent, their two accents
  VEC_Vec playerPos, opponentPos;
  EncounterStampSprites stamps;
  Window *name;
  s32 playerGender;
};

}  // namespace

QZ_MACHDATA static EliteFourParams sEliteFourChampionEncounterParams[ROWS];
QZ_ASSET(QZ_GAME_CODE, "encounter_elite_four_sEliteFourChampionEncounterParams", sEliteFourChampionEncounterParams,
         "u16,u8*2,u16*2")
QZ_MACHDATA static GraphicsModes sCaptureGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "encounter_elite_four_sCaptureGraphicsModes", sCaptureGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sCaptureLayer2;
QZ_ASSET(QZ_GAME_CODE, "encounter_elite_four_sCaptureLayer2", sCaptureLayer2, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VEC_Vec sParticleBaseScale;
QZ_ASSET(QZ_GAME_CODE, "encounter_elite_four_sParticleBaseScale", sParticleBaseScale, "s32*3")
QZ_MACHBSS static FieldCaptureParticles *sCapture;

// Expected order: ov5_021DEFA0 starts the capture, ov5_021DF038 lets its bitmap appear, and
// ov5_021DF054 tells when particles may be loaded. Each particle set then goes through
// ov5_021DF0CC, ov5_021DF17C, a per-frame update and draw, and ov5_021DF224. ov5_021DF084 ends it
// all.
void ov5_021DEFA0(FieldSystem *fieldSystem);
void ov5_021DF038(void);
u8 ov5_021DF054(void);
void ov5_021DF084(void);
void ov5_021DF0CC(VARC *archive, int member);
void ov5_021DF17C(int count);
BOOL ov5_021DF1CC(void);
BOOL ov5_021DF208(void);
void ov5_021DF070(void);
void ov5_021DF224(void);

namespace {

BgConfig *Bg(const FieldSystem *fs) { return fs ? fs->bgConfig : nullptr; }

// The capture as a direct-colour bitmap on BG3, backgrounds 1 to 3 of the
// field freed and layer 2 made from its template.
void ShowBitmap(FieldCaptureParticles *c) {
  const GXBanks banks = {GX_VRAM_B | GX_VRAM_C, 0, GX_VRAM_H, 0, GX_VRAM_F, 0, GX_VRAM_I, 0, GX_VRAM_A, GX_VRAM_E};
  GXLayers_SetBanks(&banks);
  GXLayers_EngineAToggleLayers(BG0, 0);
  SetAllGraphicsModes(&sCaptureGraphicsModes);
  BgConfig *bg = Bg(c->fieldSystem);
  if (bg) ov5_021D143C(bg);
  // The base counts blocks of 16 KB: 8 * 0x4000 = 0x20000, one whole bank. That skips bank B and
  // lands on bank C, where the capture was written.
  G2_SetBG3ControlDCBmp(1, 0, 8);
  G2_SetBG3Priority(3);
  GXLayers_EngineAToggleLayers(8, 1);
  MTX_Mtx22 identity;
  identity.a[0] = ONE, identity.a[1] = 0, identity.a[2] = 0, identity.a[3] = ONE;
  G2_SetBG3Affine(&identity, 0, 0, 0, 0);
  G2_SetBG3Offset(0, 0);
  if (bg) {
    Bg_InitFromTemplate(bg, 2, &sCaptureLayer2, 0);
    Bg_ClearTilesRange(2, 32, 0, HEAP_FIELD_MAP);
    Bg_ClearTilemap(bg, 2);
  }
  GXLayers_EngineAToggleLayers(OBJ, 1);
}

// The first blank only moves the state on, so the banks are never remapped before the capture has
// had a frame to be written. After that it waits for `go`.
void CaptureVBlankTask(SysTask *task, void *param) {
  auto *c = (FieldCaptureParticles *)param;
  if (c->state == 0) {
    c->state = 1;
  } else if (c->state == 1 && c->go) {
    ShowBitmap(c);
    c->state = 2;
    // Cleared because ov5_021DF084 stops whatever task is still recorded here.
    c->vBlankTask = nullptr;
    SysTask_Done(task);
  }
}

// Waits for the bitmap, then resets the 3D engine's base transform for the particles and turns off
// the two field switches that ov5_021DF084 turns on again. `ready` is set after all of this, so
// whoever sees it can start loading.
void CaptureMainTask(SysTask *task, void *param) {
  auto *c = (FieldCaptureParticles *)param;
  if (c->state != 2) return;
  ParticleSystem_ZeroAll();
  const VEC_Vec origin = {0, 0, 0};
  QVS_G3dGlbSetBaseTrans(&origin);
  QVS_G3dGlbSetBaseScale(&sParticleBaseScale);
  MTX_Mtx33 identity;
  MTX_Identity33_(&identity);
  QVS_G3dGlbSetBaseRot(&identity);
  if (c->fieldSystem) ov5_021D16F4(c->fieldSystem, FALSE), ov5_021D1718(c->fieldSystem, FALSE);
  Bg_SetPriority(0, 0);
  c->ready = 1;
  c->mainTask = nullptr;
  SysTask_Done(task);
}

// Hands out space by moving the offset on: requests of 0x800 and 0x400 return 0 and 0x800. Nothing
// is given back singly; the offsets go with the record.
u32 AllocTexture(u32 size, BOOL) {
  if (!sCapture) return 0;
  const u32 at = sCapture->textureOffset;
  sCapture->textureOffset += size;
  return at;
}

u32 AllocPalette(u32 size, BOOL second) {
  if (second) ErrorHandling_AssertFail();
  if (!sCapture) return 0;
  const u32 at = sCapture->paletteOffset;
  sCapture->paletteOffset += size;
  return at;
}

bool Have() {
  if (sCapture) return true;
  ErrorHandling_AssertFail();
  return false;
}

}  // namespace

// One capture at a time: a second call asserts and leaves the first running. If the record can't
// be allocated, sCapture stays null, and callers have to allow for that.
void ov5_021DEFA0(FieldSystem *fieldSystem) {
  if (sCapture) {
    ErrorHandling_AssertFail();
    return;
  }
  auto *c = (FieldCaptureParticles *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldCaptureParticles));
  if (!c) return;
  std::memset(c, 0, sizeof *c);
  c->fieldSystem = fieldSystem;
  sCapture = c;
  GXLayers_EngineAToggleLayers(LAYERS_1_TO_3, 0);
  // The capture bank has to be out of background use before the processor can clear it and the
  // capture can write to it. Index 2 in the clear and the capture's destination 2 are the same
  // bank, C.
  GX_ResetBankForBG();
  std::memset(s_HW_LCDC_VRAM + sSimVramLcdcOffset[2], 0, BANK_BYTES);
  GX_SetCapture(3, 2, 0, 0, 2, 4, 12);
  c->vBlankTask = SysTask_ExecuteAfterVBlank(CaptureVBlankTask, c, TASK_PRIORITY);
  c->mainTask = SysTask_Start(CaptureMainTask, c, TASK_PRIORITY);
}

void ov5_021DF038(void) {
  if (Have()) sCapture->go = 1;
}

u8 ov5_021DF054(void) { return Have() ? sCapture->ready : 0; }

// Works in any state. Particles go before the heap they live in, and tasks still waiting are
// stopped before the record they point to is freed.
void ov5_021DF084(void) {
  if (!Have()) return;
  FieldCaptureParticles *c = sCapture;
  ParticleSystem_FreeAll();
  c->particles = nullptr;
  if (c->particleHeap) Heap_Free(c->particleHeap);
  c->particleHeap = nullptr;
  // A capture ended before its bitmap was shown left the field's layers.
  BgConfig *bg = Bg(c->fieldSystem);
  if (c->state == 2 && bg) {
    Bg_FreeTilemapBuffer(bg, 2);
    ov5_021D1434(bg);
  }
  if (c->fieldSystem) ov5_021D16F4(c->fieldSystem, TRUE), ov5_021D1718(c->fieldSystem, TRUE);
  if (c->vBlankTask) SysTask_Done(c->vBlankTask);
  if (c->mainTask) SysTask_Done(c->mainTask);
  Heap_Free(c);
  sCapture = nullptr;
}

// Holds one particle set at a time, so ov5_021DF224 must release the previous one first. If the
// system can't be made its heap is returned, which leaves both pointers null.
void ov5_021DF0CC(VARC *archive, int member) {
  if (!Have()) return;
  FieldCaptureParticles *c = sCapture;
  if (c->particles) {
    ErrorHandling_AssertFail();
    return;
  }
  c->particleHeap = Heap_Alloc(HEAP_FIELD_MAP, PARTICLE_HEAP);
  if (!c->particleHeap) return;
  c->particles = ParticleSystem_New(AllocTexture, AllocPalette, c->particleHeap, PARTICLE_HEAP, TRUE, HEAP_FIELD_MAP);
  if (!c->particles) {
    Heap_Free(c->particleHeap);
    c->particleHeap = nullptr;
    return;
  }
  ParticleSystem_SetCameraProjection(c->particles, 1);
  if (Camera *camera = ParticleSystem_GetCamera(c->particles)) Camera_SetClipping(ONE, 900 * ONE, camera);
  if (void *resource = LoadMemberFromOpenVARC(archive, (u32)member, FALSE, HEAP_FIELD_MAP, FALSE))
    ParticleSystem_SetResource(c->particles, resource, 0, TRUE);
}

// Makes emitters 0 to count - 1 at the origin, so the count has to suit the loaded member: 3 for
// the first set, 4 for the second.
void ov5_021DF17C(int count) {
  if (!Have() || !sCapture->particles) return;
  const VEC_Vec origin = {0, 0, 0};
  for (int i = 0; i < count; i++) ParticleSystem_CreateEmitter(sCapture->particles, (u32)i, &origin);
}

// Advances the particles by one frame. With no system it returns TRUE, so that nobody waits for
// particles that will never come.
BOOL ov5_021DF1CC(void) {
  if (!Have() || !sCapture->particles) return TRUE;
  ParticleSystem_Update(sCapture->particles);
  return ParticleSystem_GetActiveEmitterCount(sCapture->particles) == 0;
}

// The same question without advancing. Phase 7 uses it because the update at the end of the frame
// already moves the particles once.
BOOL ov5_021DF208(void) {
  if (!Have() || !sCapture->particles) return TRUE;
  return ParticleSystem_GetActiveEmitterCount(sCapture->particles) == 0;
}

void ov5_021DF070(void) {
  if (sCapture && sCapture->particles) ParticleSystem_Draw(sCapture->particles);
}

// Keeps the capture and its offsets. The cleared pointers make a second call harmless, which the
// last phase relies on.
void ov5_021DF224(void) {
  if (!Have()) return;
  if (sCapture->particles) ParticleSystem_Free(sCapture->particles);
  sCapture->particles = nullptr;
  if (sCapture->particleHeap) Heap_Free(sCapture->particleHeap);
  sCapture->particleHeap = nullptr;
}

namespace {

void Place(Sprite *s, const VEC_Vec &at, FX_fx32 dx, FX_fx32 dy) { EncounterSprite_Place(s, at.x + dx, at.y + dy); }

// The two and their accents at `player` and `opponent`.
void PlaceAll(EliteFour *d, const VEC_Vec &player, const VEC_Vec &opponent) {
  Place(d->sprite[0], player, 0, 0);
  // The accents keep a fixed offset of 16 across and 4 down, mirrored between the two sides.
  Place(d->sprite[2], player, 16 * ONE, 4 * ONE);
  Place(d->sprite[1], opponent, 0, 0);
  Place(d->sprite[3], opponent, -16 * ONE, 4 * ONE);
}

// 1 once its last phase has released everything, else 0.
int EncounterEffect_EliteFourChampion(EncounterEffect *e, int heapId, const EliteFourParams *p) {
  auto *d = (EliteFour *)EncounterEffect_Data(e, sizeof(EliteFour));
  if (!d) {
    ErrorHandling_AssertFail();
    if (e->done) *e->done = TRUE;
    return 1;
  }
  // Copied because the switch may advance the state. The drawing below goes by the phase just run,
  // so particles start the frame after they are loaded.
  const u32 phase = e->state;
  switch (phase) {
  case 0: {
    EncounterEffect_InitSpriteCollection(&d->sprites, 10, 4);
    d->playerGender = e->fieldSystem ? FieldSystem_GetTrainerGender(e->fieldSystem) : 0;
    const int player = d->playerGender == 0 ? 147 : 151, base = p->spriteBase;
    const s32 id = ENCOUNTER_SPRITE_RESOURCE_ID;
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[0], player, 1, player + 1, player + 2, player + 3, id);
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[1], base, 1, base + 1, base + 2, base + 3, id + 1);
    // The accents' tiles, cells and animations are the same for all rows; only the palette depends
    // on the opponent.
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[2], p->accentPalette, 12, 40, 41, 42, id + 2);
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[3], STAMP_MEMBER, 1, STAMP_MEMBER + 1, STAMP_MEMBER + 2,
                 STAMP_MEMBER + 3, id + 3);
    e->state++;
    break;
  }
  case 1:
    for (u32 i = 0; i < 4; i++) {
      // Sprites 2 and 3 share resource set 2, and the fourth is told apart by its animation. All
      // stay hidden until phase 5 has placed them.
      Sprite *s = d->sprite[i] = ov5_021DE62C(&d->sprites, &d->sets[i < 3 ? i : 2].header, 0, 0, 0, 0);
      EncounterSprite_Show(s, 0);
      if (s) Sprite_SetExplicitPriority(s, 1);
      if (i == 3) EncounterSprite_Anim(s, 1);
    }
    EncounterEffect_BlendTrainerSpritePltt(d->sprite[0], heapId, d->playerGender == 0 ? 1 : 0, 14, 0);
    EncounterEffect_BlendTrainerSpritePltt(d->sprite[1], heapId, p->trainerClass, 14, 0);
    GXLayers_EngineAToggleLayers(OBJ, 1);
    ov5_021E5128(&d->stamps, &d->sprites, &d->sets[3].header, 128 * ONE, 96 * ONE, heapId);
    ov5_021DEFA0(e->fieldSystem);
    e->state++;
    break;
  case 2:
    EncounterEffect_Flash(1, 16, 16, &e->flashDone, 1);
    e->counter = 0;
    e->state++;
    break;
  case 3:
    // Times the change of picture to the flash's peak. The main screen rises through 0, 5, 10 and
    // 16 on the flash task's calls 3 to 6 and falls from the ninth. A started flash lasts twelve
    // calls, so the count gets to 8 before flashDone ends the phase.
    if (++e->counter == 8) ov5_021DF038();
    if (e->flashDone) e->state++;
    break;
  case 4:
    // Without its record (no room for it) nothing would ever be ready.
    if (sCapture && !ov5_021DF054()) break;
    ov5_021DF0CC(e->archive, FIRST_PARTICLES);
    // The first target is BG0, the particles' layer. The second, 30 = 2 + 4 + 8 + 16, is the other
    // three backgrounds and the sprites.
    G2_SetBlendAlpha(1, 30, 0, 8);
    e->state++;
    break;
  case 5:
    // The high starting speed carries the player past the goal, to about 66 on step 5, before he
    // settles at 56. The opponent mirrors this on the 256-wide screen: 384 = 256 + 128 and 200 =
    // 256 - 56.
    QuadraticInterpolationTaskFX32_Init(&d->moveA, -128 * ONE, 56 * ONE, 80 * ONE, 6);
    QuadraticInterpolationTaskFX32_Init(&d->moveC, 384 * ONE, 200 * ONE, -80 * ONE, 6);
    d->playerPos = {d->moveA.current, 92 * ONE, 0};
    d->opponentPos = {d->moveC.current, 92 * ONE, 0};
    PlaceAll(d, d->playerPos, d->opponentPos);
    for (Sprite *s : d->sprite) EncounterSprite_Show(s, 1);
    Graphics_LoadPaletteFromOpenVARC(e->archive, NAME_PALETTE_MEMBER, PAL_LOAD_MAIN_BG, 64, 32, (u32)heapId);
    // Hidden while the name is being made; phase 6 shows it together with the particles.
    GXLayers_EngineAToggleLayers(BG2, 0);
    d->name = EncounterEffect_NewNameWindow(e, 21, 13, 11, p->trainerId, heapId);
    e->flashDone = 3;  // now a countdown
    e->state++;
    break;
  case 6: {
    if (e->flashDone > 0) {
      // Counts 3, 2, 1, so emitters and layers come on in the third frame and the stamps move from
      // the fourth. The slide takes seven calls, so emitters exist before phase 7 asks whether
      // they have finished.
      if (--e->flashDone == 0) {
        ov5_021DF17C(3);
        GXLayers_EngineAToggleLayers(BG0 | BG2, 1);
      }
    } else {
      ov5_021E51B4(&d->stamps);
    }
    QuadraticInterpolationTaskFX32_Update(&d->moveA);
    // Both slides have 6 steps and end together, so one result is enough.
    const BOOL arrived = QuadraticInterpolationTaskFX32_Update(&d->moveC);
    d->playerPos = {d->moveA.current, 92 * ONE, 0};
    d->opponentPos = {d->moveC.current, 92 * ONE, 0};
    PlaceAll(d, d->playerPos, d->opponentPos);
    if (arrived) e->state++;
    break;
  }
  case 7:
    if (ov5_021E51B4(&d->stamps) && ov5_021DF208()) {
      LinearInterpolationTaskS32_Init(&d->brightness, 0, 16, 3);
      // Released now because phase 8 loads the second set and only one can be held.
      ov5_021DF224();
      e->state++;
    }
    break;
  case 8:
    if (!EncounterEffect_StepMainBrightness(&d->brightness)) break;
    // The main screen is fully white by now, which hides the change of palettes and the loading.
    // Strength 0 in place of 14 turns the silhouettes back to full colour.
    EncounterEffect_BlendTrainerSpritePltt(d->sprite[0], heapId, d->playerGender, 0, 0);
    EncounterEffect_BlendTrainerSpritePltt(d->sprite[1], heapId, p->trainerClass, 0, 0);
    for (Sprite *s : {d->sprite[2], d->sprite[3]})
      if (s) Sprite_SetAnimateFlag(s, 1), Sprite_SetAnimSpeed(s, 2 * ONE);
    ov5_021DF0CC(e->archive, SECOND_PARTICLES);
    e->state++;
    break;
  case 9:
    LinearInterpolationTaskS32_Init(&d->brightness, 16, 0, 6);
    ov5_021DF17C(4);
    // Moves the particles from priority 0 to 1, the value the sprites were given in phase 1. At
    // equal priority sprites are drawn in front of backgrounds, so the second set plays behind the
    // figures.
    Bg_SetPriority(0, 1);
    e->state++;
    break;
  case 10:
    if (EncounterEffect_StepMainBrightness(&d->brightness)) {
      e->flashDone = 8;
      e->state++;
    }
    break;
  case 11:
    if (e->flashDone > 0) {
      e->flashDone--;
      break;
    }
    // With no starting speed the trembling grows with the square of time: halfway through, the
    // offset is -0.5 of the final -2.
    QuadraticInterpolationTaskFX32_Init(&d->moveA, 0, -2 * ONE, 0, p->shakeSteps);
    QuadraticInterpolationTaskFX32_Init(&d->moveB, 0, -2 * ONE, 0, p->shakeSteps);
    e->flashDone = 0;
    e->state++;
    break;
  case 12: {
    const s32 n = ++e->flashDone;
    const BOOL still = QuadraticInterpolationTaskFX32_Update(&d->moveA);
    QuadraticInterpolationTaskFX32_Update(&d->moveB);
    // Changes direction every two frames: n = 1 is positive, 2 and 3 negative, 4 and 5 positive.
    // The opponent gets the opposite offset.
    const s32 sign = (n / 2) % 2 == 0 ? 1 : -1;
    const FX_fx32 ox = sign * d->moveA.current, oy = sign * d->moveB.current;
    const VEC_Vec player = {d->playerPos.x + ox, d->playerPos.y + oy, 0};
    const VEC_Vec opponent = {d->opponentPos.x - ox, d->opponentPos.y - oy, 0};
    PlaceAll(d, player, opponent);
    if (!still) break;
    // The last offset becomes the new base, so the flight starts without a jump.
    d->playerPos = player;
    d->opponentPos = opponent;
    GXLayers_EngineAToggleLayers(BG2, 0);
    // The acceleration is 2 * (192 - 384) / 256 = -1.5, so the speed of 24 falls to exactly 0 at
    // step 16. Half the time already covers 144 of the 192.
    QuadraticInterpolationTaskFX32_Init(&d->moveA, 0, 192 * ONE, 24 * ONE, 16);
    QuadraticInterpolationTaskFX32_Init(&d->moveB, 0, 192 * ONE, 24 * ONE, 16);
    StartScreenFade(3, 0, 0, 0x7FFF, 8, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  }
  case 13: {
    QuadraticInterpolationTaskFX32_Update(&d->moveA);
    QuadraticInterpolationTaskFX32_Update(&d->moveB);
    const VEC_Vec player = {d->playerPos.x - d->moveA.current, d->playerPos.y - d->moveB.current, 0};
    const VEC_Vec opponent = {d->opponentPos.x + d->moveA.current, d->opponentPos.y + d->moveB.current, 0};
    PlaceAll(d, player, opponent);
    // The fade decides when this ends; a finished movement simply holds its last offset.
    if (IsScreenFadeDone()) e->state++;
    break;
  }
  default:
    SetScreenColorBrightness(1, 0x7FFF);
    if (e->done) *e->done = TRUE;
    // Stamps and sprites go before the resource sets they use, and the sets before the collection
    // that holds them.
    ov5_021E519C(&d->stamps);
    EncounterEffect_DeleteNameWindow(d->name);
    d->name = nullptr;
    for (Sprite *&s : d->sprite) {
      if (s) Sprite_Delete(s);
      s = nullptr;
    }
    for (EncounterSpriteResources &set : d->sets) ov5_021DE5A4(&d->sprites, &set);
    ov5_021DE4AC(&d->sprites);
    // Null when the record couldn't be allocated; both calls would then assert.
    if (sCapture) {
      ov5_021DF224();
      ov5_021DF084();
    }
    G2_BlendNone();
    return 1;
  }
  SpriteList_Update(d->sprites.spriteList);
  // Runs even between the two particle sets: with nothing to draw, the swap puts up an empty 3D
  // picture instead of leaving old particles on screen.
  if (phase >= 5) {  // the particles over the frozen picture
    G3_ResetG3X();
    ov5_021DF1CC();
    ov5_021DF070();
    G3_RequestSwapBuffers(0, 0);
  }
  return 0;
}

}  // namespace

// Each task runs the shared phases with its own row. EncounterEffect_Finish comes last because it
// ends the task that owns `effect`.
#define QZ_ELITE_FOUR_TASK(name, row)                                                                     \
  void name(SysTask *task, void *param) {                                                                 \
    auto *effect = (EncounterEffect *)param;                                                              \
    if (EncounterEffect_EliteFourChampion(effect, HEAP_FIELD_MAP, &sEliteFourChampionEncounterParams[row]) == 1) \
      EncounterEffect_Finish(effect, task);                                                               \
  }
QZ_ELITE_FOUR_TASK(EncounterEffect_EliteFourVubex, 0)
QZ_ELITE_FOUR_TASK(EncounterEffect_EliteFourFlegreil, 1)
QZ_ELITE_FOUR_TASK(EncounterEffect_EliteFourGoule, 2)
QZ_ELITE_FOUR_TASK(EncounterEffect_EliteFourGaetri, 3)
QZ_ELITE_FOUR_TASK(EncounterEffect_ChampionDroumaft, 4)
#undef QZ_ELITE_FOUR_TASK

}  // namespace QZ_NS
