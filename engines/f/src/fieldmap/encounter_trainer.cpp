// The ordinary trainer battles' entries on land and on water: cut-in
// sprites spin, grow and slide over the field with a slice, a split or a
// ripple of the picture, the camera pulls toward the player, and the
// screen goes black. Each runs one phase a frame and draws its sprites in
// every phase but the last.
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/encounter_wild.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/screen_window_effects.h"
#include "f/sys_task.h"
#include "f/window.h"
#include "f/window_fill.h"

namespace QZ_NS {

namespace {

// Four task callbacks for trainer battles, two on land and two on water, each stepping through the
// states kept in its EncounterEffect. Load, flash, sprite motion, distortion or covering of the
// picture, and release follow one another, with phase lengths set by interpolations, countdowns
// and flags. The land entries wait on hBlankFlag, which ends the slice or split; the water entries
// keep a ripple going beside their phases, outside the switch. The short wrappers below fix the
// arguments that these entries share.
constexpr FX_fx32 ONE = 4096;

using Common = EncounterCutIn;
constexpr EncounterSetMembers kLowerSet = {0, 5, 7, 6}, kHigherSet = {0, 2, 4, 3};

void Load(EncounterEffect *e, Common *c, int sprites, const EncounterSetMembers &m) {
  EncounterCutIn_Load(e, c, sprites, &m);
}
Sprite *Add(Common *c, FX_fx32 x, FX_fx32 y) { return EncounterCutIn_Add(c, x, y); }
void Release(Common *c, Sprite **sprites, u32 count) { EncounterCutIn_Release(c, sprites, count); }
// The distance falls by 500 units in the given number of steps, from wherever the camera stands.
void StartPull(EncounterEffect *e, Common *c, int steps) { EncounterCutIn_StartPull(e, c, -500 * ONE, -10 * ONE, steps); }
void Pull(EncounterEffect *e, Common *c) { EncounterCutIn_Pull(e, c); }
void At(Sprite *s, FX_fx32 x, FX_fx32 y) { EncounterSprite_Place(s, x, y); }
void Scale(Sprite *s, FX_fx32 v) { EncounterSprite_Scale(s, v, v, v); }
void Show(Sprite *s) { EncounterSprite_Show(s, 1); }
void Affine(Sprite *s) { EncounterSprite_Affine(s); }
void Turn(Sprite *s, s32 r) { EncounterSprite_Turn(s, r); }
void Anim(Sprite *s, u32 a) { EncounterSprite_Anim(s, a); }
void OamMode(Sprite *s, u32 m) { EncounterSprite_OamMode(s, m); }

// The ripple over BG0's horizontal scroll that both water entries run.
void StartWave(ScreenShakeEffect *shake) {
  ScreenShakeEffect_Start(shake, 0, 191, 682, 12 * ONE, 800, s_ioreg9 + GX_REG_BG0OFS, 0, 4);
  // Used as the sign that the ripple is running: the entries step the effect each frame while this
  // is not zero, and clear it when they finish.
  shake->countdown = 1;
}

// ---------------------------------------------------------------- grass

struct GrassLower {
  Common c;
  Sprite *sprites[2];
  QuadraticInterpolationTaskFX32 scale, slide;
  LinearInterpolationTaskS32 rotation;
  ScreenSliceEffect *slice;
};

struct GrassHigher {
  Common c;
  Sprite *sprites[2];
  LinearInterpolationTaskFX32 slide;
  LinearInterpolationTaskS32 rotation;
  ScreenSplitEffect *split;
};

struct WaterLower {
  Common c;
  Sprite *sprites[2];
  QuadraticInterpolationTaskFX32 scale;
  LinearInterpolationTaskS32 blend, rotation;
  ScreenShakeEffect shake;
  s32 countdown;
};

// One rising sprite with the strip painted along with it. active is 1 from startColumn until the
// strip reports its end.
struct Column {
  LinearInterpolationTaskS32 fall, rotation;
  EncounterMovingRect *rect;
  s32 active;
};

struct WaterHigher {
  Common c;
  Sprite *sprites[3];
  Column columns[3];
  Window *window;
  ScreenShakeEffect shake;
  s32 countdown;
};

}  // namespace

// Two sprites grow while spinning at the centre, then part to the left and right as the picture is
// sliced. A slice that couldn't be made is skipped, and the phases still reach the end.
void EncounterEffect_Trainer_Grass_LowerLevel(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (GrassLower *)EncounterEffect_DataOrEnd(e, task, sizeof(GrassLower));
  if (!d) return;
  switch (e->state) {
  case 0:
    d->slice = ScreenSliceEffect_New();
    Load(e, &d->c, 2, kLowerSet);
    for (u32 i = 0; i < 2; i++) {
      d->sprites[i] = Add(&d->c, 128 * ONE, 96 * ONE);
      if (d->sprites[i]) Sprite_SetPriority(d->sprites[i], i * 2);
    }
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, -16, -16, 2);
    break;
  case 3:
    // From 41 / 4096, about a hundredth, to full size in ten steps, the same number as the
    // rotation, so that growth and turn end together.
    QuadraticInterpolationTaskFX32_Init(&d->scale, 41, ONE, 2, 10);
    for (Sprite *s : d->sprites) {
      Show(s), Affine(s);
      Scale(s, d->scale.current);
    }
    LinearInterpolationTaskS32_Init(&d->rotation, 0, 65535, 10);
    e->state++;
    break;
  case 4: {
    const BOOL grown = QuadraticInterpolationTaskFX32_Update(&d->scale);
    LinearInterpolationTaskS32_Update(&d->rotation);
    for (Sprite *s : d->sprites) Scale(s, d->scale.current);
    Turn(d->sprites[0], d->rotation.current);
    // Trails the first sprite by 256 of 65536, about 1.4 degrees.
    Turn(d->sprites[1], d->rotation.current - 256);
    if (grown) e->state++;
    break;
  }
  case 5:
    if (d->slice) EncounterEffect_ScreenSlice(e, d->slice, 96, 6, 0, 255 * ONE, 10 * ONE);
    Anim(d->sprites[0], 1);
    Anim(d->sprites[1], 2);
    // The same distance, speed and step count as the slice above, so the sprites keep pace with
    // the halves of the picture.
    QuadraticInterpolationTaskFX32_Init(&d->slide, 0, 255 * ONE, 10 * ONE, 6);
    StartPull(e, &d->c, 6);
    // The spin stopped at 65535, one short of a full turn; this sets the sprites exactly upright
    // for the slide.
    Turn(d->sprites[0], 0);
    Turn(d->sprites[1], 0);
    e->state++;
    break;
  case 6:
    QuadraticInterpolationTaskFX32_Update(&d->slide);
    At(d->sprites[0], 128 * ONE - d->slide.current, 96 * ONE);
    At(d->sprites[1], 128 * ONE + d->slide.current, 96 * ONE);
    Pull(e, &d->c);
    // The phase ends on the slice's own flag, not on the sprites' slide or the pull.
    if (e->hBlankFlag || !d->slice) e->state++;
    break;
  default:
    SetColorBrightness(0);
    Release(&d->c, d->sprites, 2);
    if (d->slice) ScreenSliceEffect_Delete(d->slice);
    d->slice = nullptr;
    EncounterEffect_End(e, task);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

void EncounterEffect_Trainer_Grass_HigherLevel(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (GrassHigher *)EncounterEffect_DataOrEnd(e, task, sizeof(GrassHigher));
  if (!d) return;
  // The sprites run in opposite directions on rows 64 and 128. As slide goes from -192 to 192, the
  // first moves from x 320 to -64 and the second from -64 to 320, starting and stopping 64 pixels
  // outside the screen.
  const auto place = [d] {
    At(d->sprites[0], 128 * ONE - d->slide.current, 64 * ONE);
    At(d->sprites[1], 128 * ONE + d->slide.current, 128 * ONE);
  };
  switch (e->state) {
  case 0:
    d->split = ScreenSplitEffect_New();
    Load(e, &d->c, 2, kHigherSet);
    for (Sprite *&s : d->sprites) Affine(s = Add(&d->c, 128 * ONE, 0));
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, 16, -16, 2);
    break;
  case 3:
    LinearInterpolationTaskFX32_Init(&d->slide, -192 * ONE, 192 * ONE, 8);
    for (Sprite *s : d->sprites) Show(s);
    // Placed in the same phase that shows them, before the list is updated, so they are not drawn
    // at the spot where they were made.
    place();
    // 131070 is twice 65535, two turns in eight steps; EncounterSprite_Turn wraps it to 16 bits.
    LinearInterpolationTaskS32_Init(&d->rotation, 0, 131070, 8);
    e->state++;
    break;
  case 4: {
    const BOOL crossed = LinearInterpolationTaskFX32_Update(&d->slide);
    place();
    LinearInterpolationTaskS32_Update(&d->rotation);
    Turn(d->sprites[0], d->rotation.current);
    Turn(d->sprites[1], -d->rotation.current);
    if (crossed) e->state++;
    break;
  }
  case 5:
    // The split and the pull both get eight steps, but the next phase waits on the split's flag.
    if (d->split) EncounterEffect_ScreenSplit(e, d->split, 8, ONE, ONE);
    StartPull(e, &d->c, 8);
    e->state++;
    break;
  case 6:
    Pull(e, &d->c);
    if (e->hBlankFlag == 1 || !d->split) e->state++;
    break;
  default:
    SetColorBrightness(0);
    Release(&d->c, d->sprites, 2);
    if (d->split) ScreenSplitEffect_Delete(d->split);
    d->split = nullptr;
    EncounterEffect_End(e, task);
    return;
  }
  SpriteList_Update(d->c.sprites.spriteList);
}

// ---------------------------------------------------------------- water

void EncounterEffect_Trainer_Water_LowerLevel(SysTask *task, void *param) {
  auto *e = (EncounterEffect *)param;
  auto *d = (WaterLower *)EncounterEffect_DataOrEnd(e, task, sizeof(WaterLower));
  if (!d) return;
  switch (e->state) {
  case 0:
    ScreenShakeEffect_Init(&d->shake, HEAP_FIELD_MAP);
    d->countdown = 12;
    Load(e, &d->c, 2, kLowerSet);
    for (u32 i = 0; i < 2; i++) {
      d->sprites[i] = Add(&d->c, 128 * ONE, 96 * ONE);
      if (d->sprites[i]) Sprite_SetPriority(d->sprites[i], i);
    }
    EncounterEffect_ShowSprites();
    e->state++;
    break;
  case 1:
    // The flash is started here without EncounterEffect_FlashPhases, because phase 2 also has to
    // count down to the ripple.
    EncounterEffect_Flash(1, -16, -16, &e->flashDone, 2);
    e->state++;
    break;
  case 2:
    // Starts the ripple on the twelfth pass, while the flash runs. The count goes down in this
    // phase only, so the flash has to last at least that long.
    if (--d->countdown == 0) StartWave(&d->shake);
    if (e->flashDone) e->state++;
    break;
  case 3:
    LinearInterpolationTaskS32_Init(&d->blend, 0, 16, 8);
    G2_SetBlendAlpha(0, 15, (u32)d->blend.current, (u32)(16 - d->blend.current));
    for (Sprite *s : d->sprites) Show(s), Affine(s), OamMode(s, 1);
    LinearInterpolationTaskS32_Init(&d->rotation, 0, 65535, 8);
    e->state++;
    break;
  case 4: {
    const BOOL blended = LinearInterpolationTaskS32_Update(&d->blend);
    G2_ChangeBlendAlpha((u32)d->blend.current, (u32)(16 - d->blend.current));
    // Keeps the angle from before the step for the second sprite: after two steps of about 8192
    // the first stands near 16384 and the second near 8192.
    const s32 before = d->rotation.current;
    if (!LinearInterpolationTaskS32_Update(&d->rotation)) {
      Turn(d->sprites[0], d->rotation.current);
      Turn(d->sprites[1], before);  // one step behind
    } else {
      // On the last step both are set upright, which closes the gap between them.
      Turn(d->sprites[0], 0);
      Turn(d->sprites[1], 0);
    }
    if (blended) {
      G2_BlendNone();
      for (Sprite *s : d->sprites) OamMode(s, 0);
      e->state++;
    }
    break;
  }
  case 5:
    // Shrink, pull and fade are started together; the next phase waits for the shrink and the
    // fade, and the pull has the shrink's eight steps.
    QuadraticInterpolationTaskFX32_Init(&d->scale, ONE, 41, 410, 8);
    for (Sprite *s : d->sprites) Scale(s, d->scale.current);
    StartPull(e, &d->c, 8);
    StartScreenFade(3, 24, 0, 0, 8, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  case 6: {
    const BOOL shrunk = QuadraticInterpolationTaskFX32_Update(&d->scale);
    for (Sprite *s : d->sprites) Scale(s, d->scale.current);
    Pull(e, &d->c);
    if (shrunk && IsScreenFadeDone()) e->state++;
    break;
  }
  default:
    SetScreenColorBrightness(1, 0);
    // The ripple's state is inside the effect's data, so it must be stopped before
    // EncounterEffect_End.
    ScreenShakeEffect_Finish(&d->shake);
    d->shake.countdown = 0;
    Release(&d->c, d->sprites, 2);
    EncounterEffect_End(e, task);
    return;
  }
  if (d->shake.countdown) ScreenShakeEffect_InvertBuffer(&d->shake, 2);
  SpriteList_Update(d->c.sprites.spriteList);
}

void EncounterEffect_Trainer_Water_HigherLevel(SysTask *task, void *param) {
  // The centres are 86 pixels apart, in the order left, right, middle. Strips 86 wide around them
  // reach from 0 to 258, enough for the 256 pixels of the screen.
  static constexpr s32 kX[3] = {43, 215, 129}, kTurn[3] = {65535, -65535, 65535};
  auto *e = (EncounterEffect *)param;
  auto *d = (WaterHigher *)EncounterEffect_DataOrEnd(e, task, sizeof(WaterHigher));
  if (!d) return;
  // Sets one column going. Despite its name, fall runs upward, from y 231 below the screen to -32
  // above it, in the same six steps as the turn and the strip. The strip is painted with colour
  // 15, the black of the cover window.
  const auto startColumn = [d](u32 i) {
    Column &c = d->columns[i];
    LinearInterpolationTaskS32_Init(&c.fall, 231, -32, 6);
    LinearInterpolationTaskS32_Init(&c.rotation, 0, kTurn[i], 6);
    ov5_021DE6C4(c.rect, kX[i], kX[i], 312, 0, 6, d->window, 86, 64, 15);
    At(d->sprites[i], kX[i] * ONE, 231 * ONE);
    Show(d->sprites[i]);
    c.active = 1;
  };
  switch (e->state) {
  case 0:
    ScreenShakeEffect_Init(&d->shake, HEAP_FIELD_MAP);
    d->countdown = 14;
    Load(e, &d->c, 3, kHigherSet);
    for (u32 i = 0; i < 3; i++) {
      Affine(d->sprites[i] = Add(&d->c, 0, 0));
      d->columns[i].rect = ov5_021DE6A4(HEAP_FIELD_MAP);
    }
    EncounterEffect_ShowSprites();
    d->window = EncounterEffect_NewCoverWindow(e);
    e->state++;
    break;
  case 1:
    EncounterEffect_Flash(1, 16, -16, &e->flashDone, 2);
    e->state++;
    break;
  case 2:
    if (--d->countdown == 0) StartWave(&d->shake);
    if (e->flashDone) {
      d->countdown = 6;
      e->state++;
    }
    break;
  case 3:
    // A count of 6 passes on the seventh call. The second column follows five calls after the
    // first, and the third three calls after the second, so the gaps close up.
    if (--d->countdown < 0) {
      // The pull's start and end are fixed here, but it is not stepped until phase 6, when all
      // columns have been started.
      StartPull(e, &d->c, 16);
      startColumn(0);
      d->countdown = 4;
      e->state++;
    }
    break;
  case 4:
    if (--d->countdown < 0) {
      startColumn(1);
      d->countdown = 2;
      e->state++;
    }
    break;
  case 5:
    if (--d->countdown < 0) {
      startColumn(2);
      e->state++;
    }
    break;
  case 6:
    Pull(e, &d->c);
    // By now each column has been set active once, so three zeros mean that all are finished and
    // not that they have yet to start.
    if (!d->columns[0].active && !d->columns[1].active && !d->columns[2].active) e->state++;
    break;
  default:
    SetColorBrightness(0);
    ScreenShakeEffect_Finish(&d->shake);
    d->shake.countdown = 0;
    // The moving strips paint into the window, so they are deleted before it.
    for (Column &c : d->columns) {
      ov5_021DE6BC(c.rect);
      c.rect = nullptr;
    }
    Release(&d->c, d->sprites, 3);
    EncounterEffect_DeleteCoverWindow(e, d->window);
    d->window = nullptr;
    EncounterEffect_End(e, task);
    return;
  }
  if (d->shake.countdown) ScreenShakeEffect_InvertBuffer(&d->shake, 2);
  for (u32 i = 0; i < 3; i++) {
    Column &c = d->columns[i];
    if (c.active != 1) continue;
    // A column that ends on this pass is still stepped and placed below, so its sprite gets its
    // last position.
    if (ov5_021DE71C(c.rect)) c.active = 0;
    LinearInterpolationTaskS32_Update(&c.fall);
    LinearInterpolationTaskS32_Update(&c.rotation);
    Turn(d->sprites[i], c.rotation.current);
    At(d->sprites[i], kX[i] * ONE, c.fall.current * ONE);
  }
  // Comes after the loop so that the copy holds the strips painted in this pass.
  if (d->window) Window_ScheduleCopyToVRAM(d->window);
  SpriteList_Update(d->c.sprites.spriteList);
}

}  // namespace QZ_NS
