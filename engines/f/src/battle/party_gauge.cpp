/*
 * Slides a bar of balls with an arrow into view and out again, each sprite driven by a task of its
 * own. PartyGauge_Show makes the sprites and starts the tasks, PartyGauge_Hide starts a second set
 * on the same sprites, and PartyGauge_Free ends what still runs and gives the memory back. A task
 * slot set back to null is the sign that its motion is over, so the caller polls the done tests
 * between these calls. The balls also share two values through the gauge: a count of arrivals,
 * which holds them until all are in, and the arrow's alpha, which ends their hiding.
 */
#include "f/party_gauge.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_sprites.h"
#include "f/battle_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

constexpr u32 GAUGE_ARCHIVE = 27;
constexpr u32 PALETTE_MEMBER = 110, CHARS_MEMBER = 340, CELLS_MEMBER = 341, ANIMS_MEMBER = 342;
// The load registers the resources under these ids and PartyGauge_FreeGraphics unloads by the same
// ones, so both must change together.
constexpr s32 PALETTE_ID = 20037, CHARS_ID = 20413, CELLS_ID = 20407, ANIMS_ID = 20396;
constexpr u32 ARROW_PRIORITY = 500, BALL_PRIORITY = 501;
constexpr u16 SE_ARROW = 1809, SE_BALL = 1810, SE_EMPTY_BALL = 1811;
constexpr u32 Y_ROWS = 4;
// Positions are kept in 1/256 pixel, so FAST is 18 pixels a frame and SLOW is 6.
constexpr int FAST = 18 * 256, SLOW = 6 * 256, HIDE_STEP = 4 * 256, HIDE_BALL_STEP = 12 * 256;
// Alpha uses 256 units per blend step: 4096 is the full 16, and taking 256 a frame fades out in 16
// frames.
constexpr s16 OPAQUE = 4096, ALPHA_STEP = 256;
constexpr u32 ANIM_EMPTY = 6, ANIM_ARROW_OURS = 8, ANIM_ARROW_THEIRS = 7;

}  // namespace

// Filled from the ROM.
QZ_MACHDATA static SpriteTemplate sArrowTemplate;
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sArrowTemplate", sArrowTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sVoskballTemplate;
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sVoskballTemplate", sVoskballTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static s16 sArrowYPosOurs[Y_ROWS];
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sArrowYPosOurs", sArrowYPosOurs, "s16")
QZ_MACHDATA static s16 sArrowYPosTheirs[Y_ROWS];
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sArrowYPosTheirs", sArrowYPosTheirs, "s16")
QZ_MACHDATA static s16 sVoskballYPosOurs[Y_ROWS];
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sVoskballYPosOurs", sVoskballYPosOurs, "s16")
QZ_MACHDATA static s16 sVoskballYPosTheirs[Y_ROWS];
QZ_ASSET(QZ_GAME_CODE, "party_gauge_sVoskballYPosTheirs", sVoskballYPosTheirs, "s16")

namespace {

// A row past the tables reads as y 0.
s16 RowY(const s16 (&ours)[Y_ROWS], const s16 (&theirs)[Y_ROWS], int side, int position) {
  if (position < 0 || (u32)position >= Y_ROWS) return 0;
  return side ? theirs[position] : ours[position];
}

// Side 0 uses frames 3 to 5 and the other side 0 to 2 for the same three statuses. Status 0 and
// values above 3 give the empty slot, which looks alike on both sides.
u32 VoskballsAnimationFrame(u8 status, int side) {
  switch (status) {
  case 1: return side ? 0 : 3;
  case 2: return side ? 2 : 5;
  case 3: return side ? 1 : 4;
  default: return ANIM_EMPTY;
  }
}

// Swaps a ball's frame for the other side's one of the same status, 0 with 3, 1 with 4 and 2 with
// 5; the empty slot stays as it is.
u8 FlippedAnimationFrame(u32 anim) {
  switch (anim) {
  case 0: return 3;
  case 1: return 4;
  case 2: return 5;
  case 3: return 0;
  case 4: return 1;
  case 5: return 2;
  default: return (u8)anim;
  }
}

// Returns null when no sprite could be made, and the callers then start no task for it.
ManagedSprite *NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate &t, int x, int y) {
  ManagedSprite *s = KeepMadeSprite(SpriteSystem_NewSprite(system, manager, &t));
  if (s) ManagedSprite_SetPositionXY(s, (s16)x, (s16)y);
  return s;
}

s16 SpriteX(ManagedSprite *s) {
  s16 x, y;
  ManagedSprite_GetPositionXY(s, &x, &y);
  return x;
}

// Changes x alone: y is read back first because the setter takes both. The division drops the
// fraction, which stays in the caller's x256.
void PlaceX(ManagedSprite *s, int x256) {
  s16 x, y;
  ManagedSprite_GetPositionXY(s, &x, &y);
  ManagedSprite_SetPositionXY(s, (s16)(x256 / 256), y);
}

// Moves x256 by `step` toward `to` (whose sign gives the direction):
// true and snapped once it reached it.
bool MoveTo(int *x256, int step, int to) {
  *x256 += step;
  // The sign of the step picks the comparison, so a step of 0 would never arrive. Going left from
  // 170 to 156 by 18 gives 152, which is past the target and snaps to 156.
  if ((step < 0 && *x256 <= to) || (step > 0 && *x256 >= to)) {
    *x256 = to;
    return true;
  }
  return false;
}

// A frame of a wait: true while the count was still running.
template <typename T>
bool CountDown(T *count) {
  if (*count <= 0) return false;
  (*count)--;
  return true;
}

// The slot has to be cleared as well as the task ended, since AllStill and the checks in the show
// and hide functions look only at the slot.
void EndTask(SysTask **slot, SysTask *task) {
  SysTask_Done(task);
  *slot = nullptr;
}

void ShowArrowTask(SysTask *task, void *param) {
  auto *a = (PartyGaugeArrow *)param;
  // The task ends one frame after the arrow arrived, so the final position is placed first.
  if (a->state == 1) {
    EndTask(&a->task, task);
    return;
  }
  bool there;
  if (a->side == 0) {
    a->x256 -= FAST;
    // From 352 to 224 is 128 pixels, so at 18 a frame the eighth step passes the target and is
    // snapped back to it.
    there = a->x256 <= 224 * 256;
    if (there) a->x256 = 224 * 256;
  } else {
    a->x256 += FAST;
    // 8191 is one less than 32 * 256, so this is the same test as reaching x 32.
    there = a->x256 > 8191;
    if (there) a->x256 = 32 * 256;
  }
  PlaceX(a->sprite, a->x256);
  if (there) a->state = 1;
}

// Side 0 enters from the right and moves left, the other side the opposite way; a negated result
// therefore moves a ball back outwards.
int Inwards(const PartyGaugeBall *b, int step) { return b->side == 0 ? -step : step; }

// Waits, runs in fast past the resting place, stands until all balls are in, then turns over and
// settles back slowly. Cases fall through where no frame should be lost between two phases.
void ShowVoskballsStartOfBattleTask(SysTask *task, void *param) {
  auto *b = (PartyGaugeBall *)param;
  switch (b->state) {
  case 0:
    b->x256 = SpriteX(b->sprite) * 256;
    b->state = 1;
    [[fallthrough]];
  case 1:
    if (CountDown(&b->delay)) return;
    b->state = 2;
    [[fallthrough]];
  case 2:
    if (MoveTo(&b->x256, Inwards(b, FAST), b->overshootX * 256)) {
      // The sound plays as the ball stops, and only for side 0.
      if (b->side == 0) Sound_PlayEffect(b->sound);
      b->state = 3;
    }
    PlaceX(b->sprite, b->x256);
    ManagedSprite_TickFrame(b->sprite);
    return;
  case 3:
    (*b->arrived)++;
    // Leaving state 3 at once makes each ball count itself a single time in the shared total.
    b->state = 4;
    [[fallthrough]];
  case 4:
    // A ball that is in keeps animating here until the last one has raised the count.
    if (*b->arrived < (s8)PARTY_GAUGE_BALLS) {
      ManagedSprite_TickFrame(b->sprite);
      return;
    }
    ManagedSprite_SetAnimationFrame(b->sprite, 1);
    b->state = 5;
    [[fallthrough]];
  case 5:
    ManagedSprite_SetAnim(b->sprite, b->flippedAnim);
    b->state = 6;
    [[fallthrough]];
  case 6:
    // The way back is 6 + index pixels: ball 0 needs one frame at 6 a frame, ball 1 has 7 pixels
    // and needs two.
    if (MoveTo(&b->x256, -Inwards(b, SLOW), b->endX * 256)) b->state = 7;
    PlaceX(b->sprite, b->x256);
    ManagedSprite_TickFrame(b->sprite);
    return;
  default:
    ManagedSprite_SetAnimationFrame(b->sprite, 0);
    EndTask(&b->task, task);
    return;
  }
}

// No wait and no overshoot: the ball runs straight to its resting place.
void ShowVoskballsMidBattleTask(SysTask *task, void *param) {
  auto *b = (PartyGaugeBall *)param;
  if (b->state > 2) {
    EndTask(&b->task, task);
    return;
  }
  // x256 is 0 from ShowVoskballs, which marks the first frame, when the real start is read from
  // the sprite.
  if (b->state == 0 && b->x256 == 0) {
    b->x256 = SpriteX(b->sprite) * 256;
    ManagedSprite_SetAnimationFrame(b->sprite, 0);
  }
  // Once there, each further step overshoots and snaps back, so state rises on three frames in a
  // row. The ball thus animates in place for two more frames before the task ends.
  if (MoveTo(&b->x256, Inwards(b, FAST), b->endX * 256)) b->state++;
  PlaceX(b->sprite, b->x256);
  ManagedSprite_TickFrame(b->sprite);
}

void HideArrowTask(SysTask *task, void *param) {
  auto *a = (PartyGaugeArrow *)param;
  switch (a->state) {
  case 0:
    a->x256 = SpriteX(a->sprite) * 256;
    ManagedSprite_SetExplicitOamMode(a->sprite, GX_OAM_MODE_XLU);
    a->alpha = OPAQUE;
    // The translucent sprite starts at the full weight of 16 with nothing of what lies behind it.
    G2_SetBlendAlpha(0, 63, 16, 0);
    a->state = 1;
    [[fallthrough]];
  case 1:
    // During the delay the arrow stays opaque and still, and alpha stays at 4096, so the balls do
    // not take it for faded.
    if (CountDown(&a->delay)) return;
    if (!a->hideInPlace) {
      a->x256 += a->side == 0 ? -HIDE_STEP : HIDE_STEP;
      PlaceX(a->sprite, a->x256);
    }
    a->alpha = (s16)(a->alpha - ALPHA_STEP);
    if (a->alpha <= 0) {
      a->alpha = 0;
      ManagedSprite_SetDrawFlag(a->sprite, FALSE);
      a->state = 2;
    }
    // The two weights add up to 16: after the first step alpha is 3840, giving 15 and 1.
    G2_SetBlendAlpha(0, 63, (u32)(a->alpha / 256), (u32)(16 - a->alpha / 256));
    return;
  default:
    // The blend registers are put back a frame after the arrow was hidden.
    Battle_SetDefaultBlend();
    EndTask(&a->task, task);
    return;
  }
}

// A ball whose arrow has faded out is hidden at once.
bool FadedOut(PartyGaugeBall *b, SysTask *task) {
  // Alpha is 0 in a freshly zeroed gauge until HideArrowTask first runs, so that run has to come
  // before the balls' first one, or they would vanish without any motion.
  if (*b->arrowAlpha != 0) return false;
  ManagedSprite_SetDrawFlag(b->sprite, FALSE);
  EndTask(&b->task, task);
  return true;
}

// Slides the ball out through the arrow's fade. With an arrow delay of 4 and 16 fade steps, alpha
// is 0 on the arrow task's twentieth run, and balls still on their way are hidden there.
void HideVoskballsStartOfBattleTask(SysTask *task, void *param) {
  auto *b = (PartyGaugeBall *)param;
  if (FadedOut(b, task)) return;
  switch (b->state) {
  case 0:
    b->x256 = SpriteX(b->sprite) * 256;
    ManagedSprite_SetExplicitOamMode(b->sprite, GX_OAM_MODE_XLU);
    b->state = 1;
    return;
  case 1:
    // The second count starts only when the first has run out, so the waits add up: ball 2 stands
    // for 4 + 6 = 10 frames.
    if (CountDown(&b->hideDelay) || CountDown(&b->delay)) return;
    b->state = 2;
    [[fallthrough]];
  case 2:
    b->x256 += b->side == 0 ? -HIDE_BALL_STEP : HIDE_BALL_STEP;
    PlaceX(b->sprite, b->x256);
    ManagedSprite_TickFrame(b->sprite);
    if (b->x256 < -16 * 256 || b->x256 > 272 * 256) b->state = 3;
    return;
  case 3:
    b->state = 4;
    return;
  default:
    ManagedSprite_SetDrawFlag(b->sprite, FALSE);
    EndTask(&b->task, task);
    return;
  }
}

// The ball does not move: being translucent it fades with the arrow's blend weights, and FadedOut
// ends the task.
void HideVoskballsMidBattleTask(SysTask *task, void *param) {
  auto *b = (PartyGaugeBall *)param;
  if (FadedOut(b, task)) return;
  if (b->state == 0) {
    ManagedSprite_SetExplicitOamMode(b->sprite, GX_OAM_MODE_XLU);
    b->state = 1;
  }
}

void ShowArrow(PartyGaugeArrow *a, int side, int position, SpriteSystem *system, SpriteManager *manager) {
  if (a->sprite || a->task) {
    ErrorHandling_AssertFail();
    return;
  }
  a->side = side, a->position = position;
  // Both starting places lie outside the 256 pixel wide screen, 128 pixels from where the arrow
  // stops.
  const int x = side == 0 ? 352 : -96;
  a->sprite = NewSprite(system, manager, sArrowTemplate, x, RowY(sArrowYPosOurs, sArrowYPosTheirs, side, position));
  if (!a->sprite) return;
  ManagedSprite_SetAnim(a->sprite, side == 0 ? ANIM_ARROW_OURS : ANIM_ARROW_THEIRS);
  a->x256 = x * 256;
  a->state = 0;
  a->task = SysTask_Start(ShowArrowTask, a, ARROW_PRIORITY);
  Sound_PlayEffect(SE_ARROW);
}

void ShowVoskballs(PartyGaugeBall *b, u8 status, u32 index, int side, u32 midBattle, int position, s8 *arrived,
                   SpriteSystem *system, SpriteManager *manager) {
  if (b->sprite || b->task) {
    ErrorHandling_AssertFail();
    return;
  }
  const int x = side == 0 ? 276 : -20;
  b->side = side, b->position = position, b->index = (u8)index, b->arrived = arrived;
  b->sprite = NewSprite(system, manager, sVoskballTemplate, x, RowY(sVoskballYPosOurs, sVoskballYPosTheirs, side, position));
  if (!b->sprite) return;
  const u32 anim = VoskballsAnimationFrame(status, side);
  ManagedSprite_SetAnim(b->sprite, anim);
  b->flippedAnim = FlippedAnimationFrame(anim);
  b->sound = anim == ANIM_EMPTY ? SE_EMPTY_BALL : SE_BALL;
  const int i = (int)index;
  // Resting places are 16 pixels apart but overshoot places 15, so ball 1 of side 0 runs to 171
  // and comes back to 178.
  b->endX = side == 0 ? 162 + 16 * i : 94 - 16 * i;
  b->overshootX = side == 0 ? 156 + 15 * i : 100 - 15 * i;
  b->state = 0, b->x256 = 0;
  // The balls start 3 frames apart, ball 0 after 5 frames and ball 1 after 8.
  b->delay = midBattle ? 0 : (s16)(5 + 3 * i);
  b->task = SysTask_Start(midBattle ? ShowVoskballsMidBattleTask : ShowVoskballsStartOfBattleTask, b, BALL_PRIORITY);
}

void HideArrow(PartyGaugeArrow *a, u32 inPlace) {
  // Hiding needs a sprite and a finished show, as both phases use the same task slot and state.
  if (!a->sprite || a->task) {
    ErrorHandling_AssertFail();
    return;
  }
  a->hideInPlace = inPlace ? 1 : 0;
  a->delay = inPlace ? 0 : 4;
  a->state = 0;
  a->task = SysTask_Start(HideArrowTask, a, ARROW_PRIORITY);
}

void HideVoskballs(PartyGaugeBall *b, u32 index, u32 inPlace, s16 *arrowAlpha) {
  if (!b->sprite || b->task) {
    ErrorHandling_AssertFail();
    return;
  }
  // The pointer leads into the gauge itself, so the gauge must outlive the ball's task.
  b->arrowAlpha = arrowAlpha;
  b->state = 0;
  b->hideDelay = inPlace ? 0 : 4;
  b->delay = inPlace ? 0 : (s16)(3 * index);
  b->task = SysTask_Start(inPlace ? HideVoskballsMidBattleTask : HideVoskballsStartOfBattleTask, b, BALL_PRIORITY);
}

BOOL AllStill(const PartyGauge *gauge) {
  if (gauge->arrow.task) return FALSE;
  for (const PartyGaugeBall &b : gauge->balls)
    if (b.task) return FALSE;
  return TRUE;
}

}  // namespace

void PartyGauge_LoadGraphics(SpriteSystem *spriteSystem, SpriteManager *spriteManager, PaletteData *paletteData) {
  if (!spriteSystem || !spriteManager) return;
  SpriteSystem_LoadPaletteBuffer(paletteData, PLTTBUF_MAIN_OBJ, spriteSystem, spriteManager, GAUGE_ARCHIVE,
                                 PALETTE_MEMBER, FALSE, 1, G2D_VRAM_TYPE_2DMAIN, PALETTE_ID);
  SpriteSystem_LoadCharResObj(spriteSystem, spriteManager, GAUGE_ARCHIVE, CHARS_MEMBER, TRUE, G2D_VRAM_TYPE_2DMAIN,
                              CHARS_ID);
  SpriteSystem_LoadCellResObj(spriteSystem, spriteManager, GAUGE_ARCHIVE, CELLS_MEMBER, TRUE, CELLS_ID);
  SpriteSystem_LoadAnimResObj(spriteSystem, spriteManager, GAUGE_ARCHIVE, ANIMS_MEMBER, TRUE, ANIMS_ID);
}

void PartyGauge_FreeGraphics(SpriteManager *spriteManager) {
  if (!spriteManager) return;
  SpriteManager_UnloadCharObjById(spriteManager, CHARS_ID);
  SpriteManager_UnloadPlttObjById(spriteManager, PALETTE_ID);
  SpriteManager_UnloadCellObjById(spriteManager, CELLS_ID);
  SpriteManager_UnloadAnimObjById(spriteManager, ANIMS_ID);
}

// The status array needs PARTY_GAUGE_BALLS entries. Without heap memory the result is null, which
// the done tests and PartyGauge_Free accept but PartyGauge_Hide asserts on.
PartyGauge *PartyGauge_Show(const u8 *status, u32 side, u32 midBattle, u32 position, SpriteSystem *spriteSystem,
                            SpriteManager *spriteManager) {
  auto *gauge = (PartyGauge *)Heap_Alloc(HEAP_BATTLE, PARTY_GAUGE_BYTES);
  if (!gauge) return nullptr;
  // ShowArrow and ShowVoskballs refuse a slot that already holds a sprite or task, so the block
  // must be zero before them.
  std::memset(gauge, 0, PARTY_GAUGE_BYTES);
  const int s = side ? 1 : 0;
  ShowArrow(&gauge->arrow, s, (int)position, spriteSystem, spriteManager);
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++)
    ShowVoskballs(&gauge->balls[i], status[i], i, s, midBattle, (int)position, &gauge->arrivedCount, spriteSystem,
                  spriteManager);
  return gauge;
}

// A gauge the heap could not give is shown and hidden at once.
BOOL PartyGauge_ShowIsDone(PartyGauge *gauge) { return !gauge || AllStill(gauge); }

void PartyGauge_Hide(PartyGauge *gauge, u32 arrowInPlace, u32 ballsInPlace) {
  if (!gauge) {
    ErrorHandling_AssertFail();
    return;
  }
  HideArrow(&gauge->arrow, arrowInPlace);
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++) HideVoskballs(&gauge->balls[i], i, ballsInPlace, &gauge->arrow.alpha);
}

// The same test as for showing, so it is also true before PartyGauge_Hide is called, once the show
// has ended.
BOOL PartyGauge_HideIsDone(PartyGauge *gauge) { return !gauge || AllStill(gauge); }

// A task still running is ended with it, so none runs on the freed gauge.
void PartyGauge_Free(PartyGauge *gauge) {
  if (!gauge) return;
  if (gauge->arrow.task) {
    ErrorHandling_AssertFail();
    SysTask_Done(gauge->arrow.task);
  }
  if (gauge->arrow.sprite) Sprite_DeleteAndFreeResources(gauge->arrow.sprite);
  for (PartyGaugeBall &b : gauge->balls) {
    // The task goes before the sprite, because it would otherwise move a deleted one.
    if (b.task) SysTask_Done(b.task);
    if (b.sprite) Sprite_DeleteAndFreeResources(b.sprite);
  }
  Heap_Free(gauge);
}

}  // namespace QZ_NS
