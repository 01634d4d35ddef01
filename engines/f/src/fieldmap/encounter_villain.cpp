// The villain organisation's entries: six copies of its cut-in fly across
// the screen along curved paths from a table, or the boss's cut-in fades
// in, breaks up under the object mosaic and eight turning fan sectors
// close the screen.
#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_system.h"
#include "f/screen_fade.h"
#include "f/sys_task.h"
#include "f/window.h"
#include "f/window_fill.h"

namespace QZ_NS {

namespace {

constexpr FX_fx32 ONE = 4096;
constexpr u32 GRUNTS = 6;

// Positions and velocities are fixed point and go unchanged into the x and y interpolations.
struct GruntPath {
  FX_fx32 xStart, xEnd, xVelocity, yStart, yEnd, yVelocity;
  s32 delay;       // frames before this sprite starts
  s32 rotationEnd;  // may pass a turn, or be negative
};

struct Grunt {
  EncounterCutIn c;
  Sprite *sprites[GRUNTS];
  QuadraticInterpolationTaskFX32 scale[GRUNTS], x[GRUNTS], y[GRUNTS];
  LinearInterpolationTaskS32 rotation[GRUNTS];
  s32 active[GRUNTS];
  // Index of the sprite to start next; it ends at GRUNTS, when all have started.
  s32 next;
  s32 countdown;
};

struct Boss {
  Window *window;
  EncounterFan *fan;
  EncounterCutIn c;
  Sprite *sprite;
  LinearInterpolationTaskS32 mosaic, blend;
  s32 countdown;
};

}  // namespace

// Filled from the asset below as eight s32 per row, so a change to the fields of GruntPath has to
// be matched in that format string and in the data.
QZ_MACHDATA static GruntPath sGruntPaths[GRUNTS];
QZ_ASSET(QZ_GAME_CODE, "encounter_villain_sGruntPaths", sGruntPaths, "s32*8")

void EncounterEffect_KreitrerGrunt(SysTask *task, void *param) {
  static constexpr EncounterSetMembers kSet = {0, 2, 4, 3};
  auto *e = (EncounterEffect *)param;
  auto *d = (Grunt *)EncounterEffect_DataOrEnd(e, task, sizeof(Grunt));
  if (!d) return;
  // Starts sprite n on its path. All its interpolations take 8 steps, with the scale shrinking
  // from 2.0 to 41/4096, about 0.01.
  const auto start = [d](u32 n) {
    const GruntPath &p = sGruntPaths[n];
    QuadraticInterpolationTaskFX32_Init(&d->x[n], p.xStart, p.xEnd, p.xVelocity, 8);
    QuadraticInterpolationTaskFX32_Init(&d->y[n], p.yStart, p.yEnd, p.yVelocity, 8);
    QuadraticInterpolationTaskFX32_Init(&d->scale[n], 2 * ONE, 41, -1638, 8);
    LinearInterpolationTaskS32_Init(&d->rotation[n], 0, p.rotationEnd, 8);
    EncounterSprite_Show(d->sprites[n], 1);
    EncounterSprite_Place(d->sprites[n], p.xStart, p.yStart);
    // The sprite was just shown, so it gets its start scale here too. The pointer is checked
    // because this call goes to the sprite directly and not through an EncounterSprite helper.
    if (d->sprites[n]) {
      const VEC_Vec scale = {2 * ONE, 2 * ONE, 0};
      Sprite_SetAffineScaleEx(d->sprites[n], &scale, 2);
    }
    d->active[n] = 1;
  };
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, GRUNTS, &kSet);
    for (Sprite *&s : d->sprites) s = EncounterCutIn_Add(&d->c, 0, 0);
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
    EncounterEffect_Flash(1, -16, -16, &e->flashDone, 2);
    e->state++;
    break;
  case 2:
    if (e->flashDone) {
      d->next = 0;
      d->countdown = sGruntPaths[0].delay;
      e->state++;
    }
    break;
  case 3:
    // A delay of n starts the sprite on call n + 1: 2 counts 1, 0, -1. At most one sprite starts
    // per call, even with delays of 0.
    if (--d->countdown < 0) {
      start((u32)d->next++);
      // The check keeps the read inside the table after the last sprite has started.
      if (d->next < (s32)GRUNTS) d->countdown = sGruntPaths[d->next].delay;
    }
    if (d->next >= (s32)GRUNTS) e->state++;
    break;
  case 4:
    // Watching the last sprite is enough: the others started at least one call earlier and run for
    // the same 8 steps.
    if (!d->active[GRUNTS - 1]) e->state++;
    break;
  case 5:
    EncounterEffect_HoldHBlank(e, TRUE);
    StartScreenFade(3, 34, 0, 0, 12, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  case 6:
    if (IsScreenFadeDone()) e->state++;
    break;
  default:
    EncounterCutIn_EndFaded(e, task, &d->c, d->sprites, GRUNTS);
    return;
  }
  for (u32 n = 0; n < GRUNTS; n++) {
    if (d->active[n] != 1) continue;
    const BOOL landed = QuadraticInterpolationTaskFX32_Update(&d->x[n]);
    QuadraticInterpolationTaskFX32_Update(&d->y[n]);
    QuadraticInterpolationTaskFX32_Update(&d->scale[n]);
    LinearInterpolationTaskS32_Update(&d->rotation[n]);
    // x, y, scale and rotation have equal step counts, so x alone tells when the sprite has
    // arrived. It is hidden then, and the calls below still leave it at its end values.
    if (landed) {
      d->active[n] = 0;
      EncounterSprite_Show(d->sprites[n], 0);
    }
    EncounterSprite_Place(d->sprites[n], d->x[n].current, d->y[n].current);
    EncounterSprite_Scale(d->sprites[n], d->scale[n].current, d->scale[n].current, 0);
    EncounterSprite_Turn(d->sprites[n], d->rotation[n].current);
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

void EncounterEffect_KreitrerBoss(SysTask *task, void *param) {
  static constexpr EncounterSetMembers kSet = {1, 8, 10, 9};
  auto *e = (EncounterEffect *)param;
  auto *d = (Boss *)EncounterEffect_DataOrEnd(e, task, sizeof(Boss));
  if (!d) return;
  switch (e->state) {
  case 0:
    EncounterCutIn_Load(e, &d->c, 1, &kSet);
    // The centre of the 256 by 192 screen.
    d->sprite = EncounterCutIn_Add(&d->c, 128 * ONE, 96 * ONE);
    // Object mode 1 is the hardware's semi-transparent mode, which the blend of cases 3 and 4
    // needs to fade the sprite in.
    EncounterSprite_OamMode(d->sprite, 1);
    if (d->sprite) Sprite_SetExplicitPriority(d->sprite, 1);
    EncounterEffect_ShowSprites();
    d->fan = ov5_021DEBEC(HEAP_FIELD_MAP);
    d->window = EncounterEffect_NewCoverWindow(e);
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, 16, -16, 2);
    break;
  case 3:
    EncounterEffect_StartBlendIn(&d->blend, d->sprite, 15);
    e->state++;
    break;
  case 4:
    if (EncounterEffect_BlendIn(&d->blend, d->sprite)) {
      d->countdown = 16;
      e->state++;
    }
    break;
  case 5:
    // Holds the fully shown sprite: from 16 the count reaches 0 on the 16th call.
    if (--d->countdown <= 0) {
      // The end of 14 stays inside the mosaic register's 4-bit size fields, which hold 0 to 15.
      LinearInterpolationTaskS32_Init(&d->mosaic, 0, 14, 16);
      ov5_021DEC38(d->fan, 16, d->window, 15);
      e->state++;
    }
    break;
  case 6: {
    LinearInterpolationTaskS32_Update(&d->mosaic);
    G2_SetOBJMosaicSize((u32)d->mosaic.current, (u32)d->mosaic.current);
    // The fan decides the end, not the mosaic. The window it draws into is copied after each step
    // so that the sectors show.
    const BOOL closed = ov5_021DECB8(d->fan);
    if (d->window) Window_ScheduleCopyToVRAM(d->window);
    if (closed) e->state++;
    break;
  }
  default:
    SetColorBrightness(0);
    // The fan was given the window in case 5, so it is deleted first.
    ov5_021DEC18(d->fan);
    d->fan = nullptr;
    EncounterCutIn_Release(&d->c, &d->sprite, 1);
    EncounterEffect_DeleteCoverWindow(e, d->window);
    d->window = nullptr;
    // The object mosaic size is one setting for the whole engine, so left at 14 it would coarsen
    // later sprites that use mosaic.
    G2_SetOBJMosaicSize(0, 0);
    EncounterEffect_End(e, task);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

}  // namespace QZ_NS
