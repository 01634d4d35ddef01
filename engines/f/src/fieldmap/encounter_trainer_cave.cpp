// The trainer battles' entries in caves: one cut-in sprite drops spinning
// and growing down the middle before a pull and a fade; or three drop one
// after another and black squares then fall into place row by row.
#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_system.h"
#include "f/screen_fade.h"
#include "f/sys_task.h"
#include "f/window.h"
#include "f/window_fill.h"

namespace QZ_NS {

namespace {

// Fixed point with 12 fraction bits, so 128 * ONE is pixel 128 and 410 is about 0.1.
constexpr FX_fx32 ONE = 4096;
constexpr EncounterSetMembers kCaveSet = {0, 2, 4, 3};

// Lives across task calls: case 0 fills c and sprite, case 3 starts the four interpolations and
// case 4 steps them.
struct CaveLower {
  EncounterCutIn c;
  Sprite *sprite;
  QuadraticInterpolationTaskFX32 fall, scaleX, scaleY;
  LinearInterpolationTaskS32 rotation;
};

struct CaveHigher {
  EncounterCutIn c;
  Sprite *sprites[3];
  LinearInterpolationTaskS32 fall[3], rotation[3];
  // 1 while sprite i is dropping. The loop after the switch reads it from the first call on, so
  // the record has to start out without a 1 here.
  s32 active[3];
  Window *window;
  EncounterFallingSquares *squares;
  s32 countdown;
};

}  // namespace

void EncounterEffect_Trainer_Cave_LowerLevel(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (CaveLower *)EncounterEffect_DataOrEnd(e, task, sizeof(CaveLower));
  if (!d) return;
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, 1, &kCaveSet);
    d->sprite = EncounterCutIn_Add(&d->c, 128 * ONE, -32 * ONE);
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, -16, -16, 2);
    break;
  case 3:
    // The fall is kept as a distance from the start height: case 4 subtracts 32, so y runs from
    // -32 to 224, from above the 192-line screen to below it.
    QuadraticInterpolationTaskFX32_Init(&d->fall, 0, 256 * ONE, 2 * ONE, 12);
    EncounterSprite_Show(d->sprite, 1);
    QuadraticInterpolationTaskFX32_Init(&d->scaleX, 410, 2 * ONE, 0, 12);
    QuadraticInterpolationTaskFX32_Init(&d->scaleY, 410, 2 * ONE, 0, 12);
    // The start scale is set in the same call that shows the sprite, because case 4 scales it only
    // from the next call on.
    if (d->sprite) {
      const VEC_Vec scale = {d->scaleX.current, d->scaleY.current, 0};
      Sprite_SetAffineScaleEx(d->sprite, &scale, 2);
    }
    LinearInterpolationTaskS32_Init(&d->rotation, 0, 65535, 12);
    e->state++;
    break;
  case 4: {
    // All four interpolations were given 12 steps, so the fall's result stands for the others too.
    const BOOL fallen = QuadraticInterpolationTaskFX32_Update(&d->fall);
    EncounterSprite_Place(d->sprite, 128 * ONE, d->fall.current - 32 * ONE);
    QuadraticInterpolationTaskFX32_Update(&d->scaleX);
    QuadraticInterpolationTaskFX32_Update(&d->scaleY);
    EncounterSprite_Scale(d->sprite, d->scaleX.current, d->scaleY.current, 0);
    LinearInterpolationTaskS32_Update(&d->rotation);
    EncounterSprite_Turn(d->sprite, d->rotation.current);
    if (fallen) {
      EncounterSprite_Show(d->sprite, 0);
      e->state++;
    }
    break;
  }
  case 5:
    EncounterEffect_HoldHBlank(e, TRUE);
    EncounterCutIn_StartPull(e, &d->c, -1000 * ONE, 10 * ONE, 8);
    StartScreenFade(3, 18, 0, 0, 8, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  // The fade alone decides when this ends; the pull is only stepped along with it.
  case 6:
    EncounterCutIn_Pull(e, &d->c);
    if (IsScreenFadeDone()) e->state++;
    break;
  // Returns instead of breaking, because the sprite list update below the switch must not touch d
  // once the effect has ended.
  default:
    EncounterCutIn_EndFaded(e, task, &d->c, &d->sprite, 1);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

void EncounterEffect_Trainer_Cave_HigherLevel(SysTask *task, void *param) {
  static constexpr FX_fx32 kX[3] = {128 * ONE, 208 * ONE, 48 * ONE};
  static constexpr s32 kTurn[3] = {65535, -65535, 65535};
  auto *e = (EncounterEffect *)param;
  auto *d = (CaveHigher *)EncounterEffect_DataOrEnd(e, task, sizeof(CaveHigher));
  if (!d) return;
  // A drop starts once the countdown reaches 0; true when it did.
  const auto drop = [d](u32 i) {
    // From 0 the first call gives -1 and drops at once, from 1 the next call drops, and from 3 the
    // third does. The drops thus start at calls 0, 1 and 4 and overlap.
    if (--d->countdown > 0) return false;
    // Whole pixels here, turned into fixed point by the loop below the switch. That loop runs in
    // the same call, so a drop takes its first step at once.
    LinearInterpolationTaskS32_Init(&d->fall[i], -32, 224, 5);
    EncounterSprite_Place(d->sprites[i], kX[i], -32 * ONE);
    EncounterSprite_Show(d->sprites[i], 1);
    EncounterSprite_Affine(d->sprites[i]);
    LinearInterpolationTaskS32_Init(&d->rotation[i], 0, kTurn[i], 5);
    d->active[i] = 1;
    return true;
  };
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, 3, &kCaveSet);
    for (Sprite *&s : d->sprites) s = EncounterCutIn_Add(&d->c, 0, 0);
    EncounterEffect_ShowSprites();
    d->window = EncounterEffect_NewCoverWindow(e);
    d->squares = ov5_021DE8F8(HEAP_FIELD_MAP);
    e->state++;
    break;
  case 1:
    EncounterEffect_Flash(1, 16, -16, &e->flashDone, 2);
    e->state++;
    break;
  case 2:
    if (e->flashDone) {
      d->countdown = 0;
      e->state++;
    }
    break;
  case 3:
    // The comma keeps both assignments under the if, so the next wait is set only once this sprite
    // has started.
    if (drop(0)) d->countdown = 1, e->state++;
    break;
  case 4:
    if (drop(1)) d->countdown = 3, e->state++;
    break;
  case 5:
    if (drop(2)) e->state++;
    break;
  case 6:
    // The flags are cleared by the loop below the switch, so the last landing is noticed one call
    // later.
    if (!d->active[0] && !d->active[1] && !d->active[2]) {
      for (Sprite *s : d->sprites) EncounterSprite_Show(s, 0);
      e->state++;
    }
    break;
  case 7:
    ov5_021DE948(d->squares, 1, 1, d->window, 15);
    EncounterCutIn_StartPull(e, &d->c, -1000 * ONE, 10 * ONE, 64);
    e->state++;
    break;
  case 8: {
    const BOOL filled = ov5_021DE988(d->squares);
    // Copied on each call, so that the squares drawn so far reach the screen.
    if (d->window) Window_ScheduleCopyToVRAM(d->window);
    EncounterCutIn_Pull(e, &d->c);
    if (filled) e->state++;
    break;
  }
  default:
    SetColorBrightness(0);
    EncounterCutIn_Release(&d->c, d->sprites, 3);
    // The squares were given the window in case 7, so they go before it does.
    ov5_021DE928(d->squares);
    d->squares = nullptr;
    EncounterEffect_DeleteCoverWindow(e, d->window);
    d->window = nullptr;
    EncounterEffect_End(e, task);
    return;
  }
  for (u32 i = 0; i < 3; i++) {
    if (d->active[i] != 1) continue;
    // Clearing the flag does not skip the rest of the body: the final position and angle are still
    // applied.
    if (LinearInterpolationTaskS32_Update(&d->fall[i])) d->active[i] = 0;
    LinearInterpolationTaskS32_Update(&d->rotation[i]);
    EncounterSprite_Place(d->sprites[i], kX[i], d->fall[i].current * ONE);
    EncounterSprite_Turn(d->sprites[i], d->rotation[i].current);
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

}  // namespace QZ_NS
