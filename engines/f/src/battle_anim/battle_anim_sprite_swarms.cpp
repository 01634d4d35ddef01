// Routines that turn the script's one effect sprite into several moving
// ones: Kinesis' spoon and its two trailing copies, Constrict's four vines,
// Torment's six bubbles over the squashing attacker, the afterimage pulse's
// three copies on the defender, Grudge's six circling flames and Grass
// Whistle's fifteen notes. Each deletes every sprite it holds at its end,
// or when a broken script ends its task.
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

enum : u32 { kSwarmPriority = 1100, kEffectPriority = 100 };

// The sprites are made and drawn through these, and the task is ended through `system`. The record
// borrows them and frees none.
struct Owners {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *manager;
};

// A new sprite from the last template; none when the manager is full.
ManagedSprite *Another(const Owners &o, const SpriteTemplate &tmpl) {
  ManagedSprite *s = SpriteSystem_NewSprite(o.spriteSystem, o.manager, &tmpl);
  // A sprite without its cell sprite is deleted here, so callers have one case to check: null.
  if (s && !s->sprite) {
    Sprite_DeleteAndFreeResources(s);
    return nullptr;
  }
  return s;
}

// Slot 0 the given sprite, the rest new ones (null past a full manager).
void Fill(const Owners &o, ManagedSprite *given, ManagedSprite **slots, u32 n) {
  SpriteTemplate tmpl;
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, o.system);
  slots[0] = given;
  // Goes on after a failure, so all `n` slots are written and a null can stand at any index but 0.
  // That is why the tasks test each sprite before use.
  for (u32 i = 1; i < n; i++) slots[i] = Another(o, tmpl);
}

// Takes the pointer by reference and nulls it, so dropping a slot twice does no harm.
void Drop(ManagedSprite *&sprite) {
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
  sprite = nullptr;
}

// A record zeroed, or none and the given sprite deleted.
template <typename T>
static T *Record(BattleAnimSystem *system, ManagedSprite *given, bool ready) {
  T *d = ready ? NewRecord<T>(system) : nullptr;
  if (!d) {
    // The given sprite is used up even on failure; the routine that called must not use or delete
    // it afterwards.
    if (given) Sprite_DeleteAndFreeResources(given);
    return nullptr;
  }
  *d = {};
  return d;
}

// A record for what the routine needs (`ready`), drawn by `manager`.
template <typename T>
static T *Begin(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager, ManagedSprite *given,
                bool ready) {
  T *d = Record<T>(system, given, ready);
  if (d) d->own = {system, spriteSystem, manager};
  return d;
}

// A battler picture's place.
void HomeOf(VoskelSprite *v, s16 *x, s16 *y) {
  *x = (s16)Attr(v, VOSKEL_SPRITE_ATTR_X);
  *y = (s16)Attr(v, VOSKEL_SPRITE_ATTR_Y);
}

// A record for a group about the attacker, whose place is `x`, `y`.
template <typename T>
static T *BeginAtAttacker(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager,
                          ManagedSprite *given, s16 *x, s16 *y) {
  VoskelSprite *attacker = AttackerSprite(system);
  T *d = Begin<T>(system, spriteSystem, manager, given, attacker != nullptr);
  // `x` and `y` are written only when a record comes back. Callers return on null before reading
  // them.
  if (d) HomeOf(attacker, x, y);
  return d;
}

// The task, its release for a broken script, or the record let go.
SysTask *Run(BattleAnimSystem *system, SysTaskFunc func, void *d, void (*release)(void *)) {
  SysTask *task = BattleAnimSystem_StartAnimTaskEx(system, func, d, kSwarmPriority);
  if (task) BattleAnimSystem_SetTaskRelease(system, task, release);
  else release(d);
  return task;
}

void Finish(BattleAnimSystem *system, SysTask *task, void *d, void (*release)(void *)) {
  // The task is ended first, then the record goes with its sprites. The calling task must return
  // straight away without drawing.
  BattleAnimSystem_EndAnimTask(system, task);
  release(d);
}

void Ready(ManagedSprite *s, bool shown) {
  if (!s) return;
  // Gives effect sprites one common priority. A sprite made ready as hidden is shown later, when
  // its turn in the routine comes.
  ManagedSprite_SetPriority(s, kEffectPriority);
  ManagedSprite_SetExplicitPriority(s, 1);
  ManagedSprite_SetDrawFlag(s, shown);
}

// Drops the 12 fraction bits: 0x32000 gives 50. The shift rounds down, so a small negative value
// such as -0x800 gives -1, not 0.
s16 WholeOf(FX_fx32 v) { return (s16)(v >> 12); }

u32 Attacker(BattleAnimSystem *system) { return BattleAnimSystem_GetAttacker(system); }

// ---------------------------------------------------------------- kinesis

enum : u16 { kSpoonStep = 0x71C };
// The blend is counted in steps of 10 up to 310, which makes 31 weights once divided by
// `kBlendStep`.
enum : s32 { kSpoonCopies = 2, kSpoonCopyDelay = 8, kSpoonSway = -4096, kBlendStep = 10, kBlendFull = 310 };

struct KinesisSpoon {
  ManagedSprite *sprite;
  RevolutionContext revolution;
  ValueLerpContext sway;
  // The revolution's angle step before the sway is added. It is kept apart because the step in
  // `revolution` is overwritten each frame.
  s16 baseStep;
  s16 centreX, centreY;
  // 0 on the half oval, 1 on the pass back, 2 when both are over.
  s32 phase;
  // 0 for a copy that hasn't been let go yet.
  s32 active;
};

struct KinesisData {
  Owners own;
  KinesisSpoon spoon;
  KinesisSpoon copies[kSpoonCopies];
  u32 state;
  // Frames until the next copy is let go; no longer counted once both are out.
  s32 countdown;
  s32 released;
  s32 blend;
};

void KinesisSpoon_CopyFrom(KinesisSpoon *copy, const KinesisSpoon *from, ManagedSprite *sprite) {
  *copy = *from;
  // The copy takes the whole path state of the spoon, taken before the spoon has moved, so once
  // active it runs the same path from the start. Sprite and activity are its own.
  copy->sprite = sprite;
  copy->active = 0;
  Ready(sprite, false);
}

void KinesisSpoon_SetDrawFlag(KinesisSpoon *spoon, BOOL draw) {
  if (spoon->sprite) ManagedSprite_SetDrawFlag(spoon->sprite, draw);
}

void KinesisSpoon_FreeSprite(KinesisSpoon *spoon) { Drop(spoon->sprite); }

// One frame of a spoon's path: the half oval, then a short pass back; 0
// once both are over.
BOOL KinesisSpoon_Update(KinesisSpoon *spoon) {
  // A waiting copy answers that it is still moving, so the routine can't finish before both copies
  // have been let go and have run.
  if (!spoon->active) return TRUE;
  if (spoon->phase >= 2) return FALSE;
  RevolutionContext *r = &spoon->revolution;
  if (RevolutionContext_Update(r)) {
    ValueLerpContext_UpdateSinusoidal(&spoon->sway);
    // The swayed step is stored after this frame's update, so it takes effect in the next one. It
    // is built from `baseStep` each time; adding to the old step would pile up.
    r->data[5] = spoon->baseStep + spoon->sway.data[0];
    if (spoon->sprite) XYTransformContext_ApplyPosOffsetToSprite(r, spoon->sprite, spoon->centreX, spoon->centreY);
    return TRUE;
  }
  if (spoon->phase == 0) {
    // The angle and the radii are read out first, because the init below refills the same context.
    // The pass back begins at the angle where the half oval stopped.
    const u16 angle = (u16)r->data[1];
    const FX_fx32 rx = r->data[2], ry = r->data[4];
    RevolutionContext_InitWithStepSize(r, angle, 0x7FFF, angle, 0x7FFF, rx, ry, kSpoonStep);
    // The sway is started anew over the step count of the new path, so both end together.
    ValueLerpContext_InitSinusoidal(&spoon->sway, 0, 0xFFFF, kSpoonSway, (u32)r->data[0]);
  }
  // Changing phase takes a frame without movement and still answers TRUE. The call after the
  // second change answers FALSE.
  spoon->phase++;
  return TRUE;
}

void KinesisFree(void *param) {
  auto *d = (KinesisData *)param;
  for (KinesisSpoon &c : d->copies) KinesisSpoon_FreeSprite(&c);
  KinesisSpoon_FreeSprite(&d->spoon);
  BattleAnimUtil_Free(d);
}

void KinesisBlend(const KinesisData *d) {
  // The two weights add up to 31: a blend of 100 gives 10 and 21.
  G2_ChangeBlendAlpha(d->blend / kBlendStep, 31 - d->blend / kBlendStep);
}

void BattleAnimTask_KinesisSprite(SysTask *task, void *param) {
  auto *d = (KinesisData *)param;
  switch (d->state) {
    case 0:
      // One step before the fade in, so the spoon appears on its path and not at the centre.
      KinesisSpoon_Update(&d->spoon);
      d->state = 1;
      break;
    case 1:
      // Takes 31 frames from 10 to 310. The spoon then turns opaque, while the copies stay
      // translucent for their trail.
      d->blend += kBlendStep;
      KinesisBlend(d);
      if (d->blend >= kBlendFull) {
        if (d->spoon.sprite) ManagedSprite_SetExplicitOamMode(d->spoon.sprite, GX_OAM_MODE_NORMAL);
        d->state = 2;
      }
      break;
    case 2:
      G2_ChangeBlendAlpha(-1, -1);
      d->state = 3;
      break;
    case 3: {
      // The countdown starts at 8, so the first copy leaves in frame 9 of this state. It is then
      // set to 8 and lowered in the same frame, so the second leaves in frame 17.
      if (d->countdown <= 0 && d->released < kSpoonCopies) {
        KinesisSpoon *c = &d->copies[d->released++];
        c->active = 1;
        KinesisSpoon_SetDrawFlag(c, TRUE);
        d->countdown = kSpoonCopyDelay;
      }
      if (d->released < kSpoonCopies) d->countdown--;
      bool moving = KinesisSpoon_Update(&d->spoon) != 0;
      // Both copies are updated each frame, whatever the spoon does. One that is through is
      // hidden; the spoon itself stays visible for the next state.
      for (KinesisSpoon &c : d->copies) {
        if (KinesisSpoon_Update(&c)) moving = true;
        else KinesisSpoon_SetDrawFlag(&c, FALSE);
      }
      if (!moving) d->state = 4;
      break;
    }
    case 4:
      // The spoon's own animation is ticked in this state alone and plays to its end. The spoon
      // then turns translucent again so that it can fade out. Without a sprite the state passes at
      // once.
      if (d->spoon.sprite) {
        ManagedSprite_TickFrame(d->spoon.sprite);
        if (Sprite_IsAnimated(d->spoon.sprite->sprite)) break;
        ManagedSprite_SetExplicitOamMode(d->spoon.sprite, GX_OAM_MODE_XLU);
      }
      d->state = 5;
      break;
    case 5:
      // The same 31 steps backwards, ending at weights 0 and 31.
      d->blend -= kBlendStep;
      KinesisBlend(d);
      if (d->blend <= 0) d->state = 6;
      break;
    default: Finish(d->own.system, task, d, KinesisFree); return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

// ---------------------------------------------------------------- constrict

enum : u32 { kVines = 4 };

struct ConstrictVine {
  ManagedSprite *sprite;
  // Its width, run down and up again between 10 and 8.
  ScaleLerpContext scale;
  s32 mirrored;
  // Runs still to come after the current one.
  s32 pulses;
  // Ends of the next run, swapped after each.
  s32 nextStart, nextEnd;
};

struct ConstrictData {
  Owners own;
  u32 state;
  s32 timer;
  s32 released;
  // Belongs to the battle and not to this record: it is shaken and put back, never freed.
  VoskelSprite *defender;
  s16 x, y;
  ShakeContext shake;
  ConstrictVine vines[kVines];
};

void ConstrictVine_Init(ConstrictVine *vine, ManagedSprite *sprite, s16 x, s16 y, s32 mirrored) {
  vine->sprite = sprite;
  // The first run goes from 10 to 8. The three pulses after it go 8 to 10, 10 to 8 and 8 to 10, so
  // the vine ends as wide as it began.
  ScaleLerpContext_Init(&vine->scale, 10, 10, 8, 8);
  vine->mirrored = mirrored;
  vine->pulses = 3;
  vine->nextStart = 8, vine->nextEnd = 10;
  // The timing above is set even without a sprite, so a missing vine runs as long as the others.
  if (!sprite) return;
  ManagedSprite_SetPositionXY(sprite, x, y);
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  Ready(sprite, false);
  if (mirrored) ManagedSprite_SetAffineScale(sprite, -1.0f, 1.0f);
}

void ConstrictVine_Enable(ConstrictVine *vine) {
  if (!vine->sprite) return;
  ManagedSprite_SetDrawFlag(vine->sprite, TRUE);
  ManagedSprite_SetAnimateFlag(vine->sprite, 1);
}

// Narrows and widens by its pulses; 0 once the last is over.
BOOL ConstrictVine_Update(ConstrictVine *vine) {
  if (ScaleLerpContext_Update(&vine->scale)) {
    float sx, sy;
    ScaleLerpContext_GetAffineScale(&vine->scale, &sx, &sy);
    // The width alone changes. A mirrored vine needs the minus sign in each frame, or it would
    // flip over at the first update.
    if (vine->sprite) ManagedSprite_SetAffineScale(vine->sprite, vine->mirrored ? -sx : sx, 1.0f);
    return TRUE;
  }
  if (vine->pulses <= 0) return FALSE;
  vine->pulses--;
  ScaleLerpContext_Init(&vine->scale, (s16)vine->nextStart, 10, (s16)vine->nextEnd, 8);
  const s32 s = vine->nextStart;
  vine->nextStart = vine->nextEnd, vine->nextEnd = s;
  return TRUE;
}

void ConstrictVine_Free(ConstrictVine *vine) { Drop(vine->sprite); }

void ConstrictFree(void *param) {
  auto *d = (ConstrictData *)param;
  for (ConstrictVine &v : d->vines) ConstrictVine_Free(&v);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_ConstrictSprite(SysTask *task, void *param) {
  auto *d = (ConstrictData *)param;
  switch (d->state) {
    case 0:
      // The vines appear in frames 5, 9, 13 and 17. The state is left as soon as the fourth is
      // out, so the index never goes past 3.
      if (d->timer > 3) {
        d->timer = 0;
        ConstrictVine_Enable(&d->vines[d->released++]);
      }
      d->timer++;
      if (d->released > 3) d->state = 1;
      break;
    case 1:
      if (!ShakeContext_UpdateAndApplyToVren(&d->shake, d->x, d->y, d->defender)) d->state = 2;
      break;
    case 2: {
      BOOL last = FALSE;
      // Keeps the answer of the last vine. All four start with the same values and are updated
      // together, so it holds for the others too.
      for (ConstrictVine &v : d->vines) last = ConstrictVine_Update(&v);
      if (!last) d->state = 3;
      break;
    }
    default:
      // The shake moved the picture, so its rest place is written back before the record that
      // remembers it is freed.
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_X, d->x);
      SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, d->y);
      Finish(d->own.system, task, d, ConstrictFree);
      return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

// ---------------------------------------------------------------- torment

enum : u32 { kBubbles = 6 };
enum : s32 { kBubbleSpeed = 0x2000, kBubbleSkip = 0x37000, kBubbleReach = 0x30000 };

struct TormentData {
  Owners own;
  u32 state;
  // The bubble now speaking, 0 to 5. It is 6 once all have had their turn.
  s32 current;
  VoskelSprite *attacker;
  ScaleLerpContext scale;
  s32 phase;
  s16 y, offset;
  ManagedSprite *bubbles[kBubbles];
  // Set when a bubble's animation has ended, and kept until it is started again.
  s32 done[kBubbles];
  // How long to wait after each bubble before the next.
  s32 pauses[kBubbles];
};

void TormentSprite_InitAttackerScale(TormentData *d) {
  d->phase = 0;
  ScaleLerpContext_InitXY(&d->scale, 10, 9, 10, 8, 10, 2);
}

// Squash, stretch and back, its feet kept on the ground; 1 once over.
BOOL TormentSprite_UpdateAttackerScale(TormentData *d) {
  // Once over it keeps answering TRUE without touching the picture, as it is still called while a
  // longer bubble animation finishes.
  if (d->phase >= 3) return TRUE;
  if (ScaleLerpContext_UpdateXYAndApplyToVren(&d->scale, d->attacker)) {
    BattleAnimUtil_SetVoskelSpriteAnchoredPosition(d->attacker, d->y, d->offset, d->scale.data[4], 0);
    return FALSE;
  }
  // The two runs after the first, as x from and to, then y from and to. Each begins where the one
  // before ended: x 10, 9, 11, 10 and y 10, 8, 15, 10.
  static constexpr s16 kPhases[2][4] = {{9, 11, 8, 15}, {11, 10, 15, 10}};
  if (d->phase < 2) {
    const s16 *p = kPhases[d->phase];
    ScaleLerpContext_InitXY(&d->scale, p[0], p[1], p[2], p[3], 10, 2);
    d->phase++;
    return FALSE;
  }
  // Phase 3 marks the end, and the scale is set to 256 outright, so no rounding of the last step
  // remains on the attacker.
  d->phase = 3;
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_SCALE_X, 256);
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
  return TRUE;
}

void TormentSprite_InitSpeechBubble(ManagedSprite *sprite, s32 *done, FX_fx32 speed) {
  *done = 0;
  // `done` is cleared before this test, so a missing bubble goes through the same states and is
  // found finished at its first update.
  if (!sprite) return;
  Ready(sprite, true);
  ManagedSprite_SetAnimateFlag(sprite, 1);
  ManagedSprite_SetAnimationSpeed(sprite, speed);
  // The animation is put back to its beginning before skipping ahead. The bubbles are played a
  // second time in state 3, when they stand on another animation.
  ManagedSprite_SetAnim(sprite, 0);
  ManagedSprite_SetAnimationFrame(sprite, 0);
  ManagedSprite_TickNFrames(sprite, kBubbleSkip);
}

BOOL TormentSprite_UpdateSpeechBubble(ManagedSprite *sprite, s32 *done) {
  if (*done) return TRUE;
  if (sprite && ManagedSprite_IsAnimated(sprite)) return FALSE;
  *done = 1;
  return TRUE;
}

void TormentFree(void *param) {
  auto *d = (TormentData *)param;
  for (ManagedSprite *&b : d->bubbles) Drop(b);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_TormentSprite(SysTask *task, void *param) {
  auto *d = (TormentData *)param;
  // Used by states 0 to 2 only. Later it is 6, past the end of the arrays, so the states after
  // that loop over all bubbles instead.
  const s32 i = d->current;
  switch (d->state) {
    case 0:
      TormentSprite_InitAttackerScale(d);
      TormentSprite_InitSpeechBubble(d->bubbles[i], &d->done[i], kBubbleSpeed);
      d->state = 1;
      break;
    case 1: {
      const BOOL a = TormentSprite_UpdateAttackerScale(d);
      const BOOL b = TormentSprite_UpdateSpeechBubble(d->bubbles[i], &d->done[i]);
      // Goes on when the squash and the bubble are both over; whichever is first waits for the
      // other.
      if (a == b && a) {
        if (d->bubbles[i]) ManagedSprite_SetAnim(d->bubbles[i], 1);
        d->state = 2;
      }
      break;
    }
    case 2:
      // A pause of 8 lasts nine frames and a pause of 0 lasts one, because the count has to fall
      // below zero.
      if (--d->pauses[i] < 0) {
        d->current++;
        d->state = d->current > 5 ? 3 : 0;
      }
      break;
    case 3:
      // After their single turns all six bubbles are started again in the same frame.
      for (u32 k = 0; k < kBubbles; k++) TormentSprite_InitSpeechBubble(d->bubbles[k], &d->done[k], kBubbleSpeed);
      d->state = 4;
      break;
    case 4: {
      BOOL last = FALSE;
      // All six are updated, and the answer of the last one decides.
      for (u32 k = 0; k < kBubbles; k++) last = TormentSprite_UpdateSpeechBubble(d->bubbles[k], &d->done[k]);
      if (last) d->state = 5;
      break;
    }
    default: Finish(d->own.system, task, d, TormentFree); return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

// ---------------------------------------------------------------- afterimage pulse

enum : u32 { kPulseSprites = 3 };

struct AfterimagePulseData {
  Owners own;
  u32 state;
  VoskelSprite *defender;
  ShakeContext shake;
  // The place of the copies and the centre of the shake: the defender's, with y raised by its
  // height lift.
  s16 x, y;
  // The defender's y without the lift, kept to put it back.
  s16 defenderY;
  ManagedSprite *sprites[kPulseSprites];
  Afterimage afterimage;
  ScaleLerpContext scale;
};

// Gives the afterimage the scale's update as a function of the type it asks for.
BOOL PulseScaleUpdate(XYTransformContext *context) { return ScaleLerpContext_Update(context); }

void AfterimagePulseSprite_InitScaleAndAfterImage(AfterimagePulseData *d) {
  // Shrinks from 25 to 10 in 10 frames. The scale is set up before the afterimage that is driven
  // by it.
  ScaleLerpContext_Init(&d->scale, 25, 10, 10, 10);
  Afterimage_Init(&d->afterimage, &d->scale, PulseScaleUpdate, d->x, d->y, 9, 3, 1, d->sprites[2], d->sprites[1],
                  d->sprites[0], nullptr);
}

void AfterimagePulseSprite_InitScaleAndAfterImage2(AfterimagePulseData *d) {
  // The way out: from 10 to 25 in 6 frames, with the sprites handed over in the opposite order.
  ScaleLerpContext_Init(&d->scale, 10, 10, 25, 6);
  Afterimage_Init(&d->afterimage, &d->scale, PulseScaleUpdate, d->x, d->y, 5, 3, 1, d->sprites[0], d->sprites[1],
                  d->sprites[2], nullptr);
}

void AfterimagePulseFree(void *param) {
  auto *d = (AfterimagePulseData *)param;
  for (ManagedSprite *&s : d->sprites) Drop(s);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_AfterimagePulseSprite(SysTask *task, void *param) {
  auto *d = (AfterimagePulseData *)param;
  switch (d->state) {
    case 0:
      AfterimagePulseSprite_InitScaleAndAfterImage(d);
      d->state = 1;
      break;
    case 1:
      if (!Afterimage_Update(&d->afterimage)) {
        // Shown again whatever the afterimage left in its draw flag, so that it is visible during
        // the shake.
        if (d->sprites[0]) ManagedSprite_SetDrawFlag(d->sprites[0], TRUE);
        ShakeContext_Init(&d->shake, 4, 0, 1, 6);
        d->state = 2;
      }
      break;
    case 2:
      if (!ShakeContext_UpdateAndApplyToVren(&d->shake, d->x, d->y, d->defender)) {
        // The shake is about the lifted base: the defender's own y comes back.
        SetAttr(d->defender, VOSKEL_SPRITE_ATTR_Y, d->defenderY);
        AfterimagePulseSprite_InitScaleAndAfterImage2(d);
        if (d->sprites[0]) ManagedSprite_SetDrawFlag(d->sprites[0], TRUE);
        d->state = 3;
      }
      break;
    case 3:
      if (!Afterimage_Update(&d->afterimage)) d->state = 4;
      break;
    default: Finish(d->own.system, task, d, AfterimagePulseFree); return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

// ---------------------------------------------------------------- grudge

enum : u32 { kFlames = 6 };
// As whole pixels the radius is 50 and the wobble 10. The hold is counted in frames.
enum : s32 { kFlameSteps = 48, kFlameRadius = 0x32000, kFlameWobble = 0xA000, kFlameHold = 28, kFlameFade = 10 };

struct GrudgeData {
  Owners own;
  u32 state;
  s32 hold;
  s32 direction;
  ManagedSprite *flames[kFlames];
  RevolutionContext revolutions[kFlames];
  AlphaFadeContext fade;
  s16 x, y;
};

void GrudgeSprite_InitRevolutions(GrudgeData *d, s32 direction) {
  for (u32 i = 0; i < kFlames; i++) {
    RevolutionContext *r = &d->revolutions[i];
    RevolutionContext_Init(r, 0, 0x7FFF, 0, 0, kFlameRadius, 0, kFlameSteps);
    // Done after the init, which fills these values. The flames are spread by 0x2AAA, a sixth of
    // the 0x10000 angles in a turn: flame 3 starts at 0x7FFE, opposite flame 0. The mask keeps the
    // sum within a turn.
    r->data[1] = (r->data[1] + (s32)i * 0x2AAA) & 0xFFFF;
    // The direction turns the sign of the angle step, so the circle runs the other way round.
    r->data[5] *= direction;
  }
}

// The flames behind the battler outside the front band of angles.
void GrudgeSprite_UpdateRevolutions(GrudgeData *d) {
  const u8 behind = (u8)(BattleAnimSystem_GetVoskelSpritePriority(d->own.system) + 1);
  for (u32 i = 0; i < kFlames; i++) {
    RevolutionContext *r = &d->revolutions[i];
    // Its answer isn't used: the fades and the hold decide when the flames end.
    RevolutionContext_Update(r);
    ManagedSprite *f = d->flames[i];
    if (!f) continue;
    const u16 angle = (u16)r->data[1];
    // Five waves in one turn, up to 10 pixels up and down. The angle times 5 wraps at 16 bits,
    // which is a whole turn, so the curve has no jump.
    const s16 wobble = WholeOf(FX_MulFunc(FX_SinIdx((u16)(angle * 5)), d->direction * kFlameWobble));
    ManagedSprite_SetPositionXY(f, (s16)(d->x + r->x), (s16)(d->y + wobble));
    // Angles from 0x3FFF to 0xBF49 are the front half and get priority 1. The rest get one more
    // than the battler's own priority.
    ManagedSprite_SetExplicitPriority(f, angle < 0x3FFF || angle > 0xBF49 ? behind : 1);
  }
}

void GrudgeFree(void *param) {
  auto *d = (GrudgeData *)param;
  // The fade runs by itself, as this task just asks whether it is done. It is stopped before the
  // record holding it is freed.
  AlphaFadeContext_Stop(&d->fade);
  for (ManagedSprite *&f : d->flames) Drop(f);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_GrudgeSprite(SysTask *task, void *param) {
  auto *d = (GrudgeData *)param;
  switch (d->state) {
    case 0:
      BattleAnimUtil_SetSpriteBgBlending(d->own.system, 1, 15);
      AlphaFadeContext_Init(&d->fade, 1, 16, 15, 0, kFlameFade);
      // Placed once before the first draw, so the flames don't show for a frame where the template
      // put them.
      GrudgeSprite_InitRevolutions(d, d->direction);
      GrudgeSprite_UpdateRevolutions(d);
      d->state = 1;
      break;
    case 1:
      GrudgeSprite_UpdateRevolutions(d);
      if (AlphaFadeContext_IsDone(&d->fade)) d->hold = kFlameHold, d->state = 2;
      break;
    case 2:
      GrudgeSprite_UpdateRevolutions(d);
      // Falls below zero after 29 frames. The fade out then runs the fade in's values backwards.
      if (--d->hold < 0) {
        AlphaFadeContext_Init(&d->fade, 16, 1, 0, 15, kFlameFade);
        d->state = 3;
      }
      break;
    case 3:
      GrudgeSprite_UpdateRevolutions(d);
      if (AlphaFadeContext_IsDone(&d->fade)) d->state = 4;
      break;
    default: Finish(d->own.system, task, d, GrudgeFree); return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

// ---------------------------------------------------------------- grass whistle

enum : u32 { kNotes = 15 };
// A note swells by up to 696 / 4096, about 0.17, and bobs by 14 pixels.
enum : s32 { kNoteGap = 6, kNoteFrames = 59, kNoteBob = 0xE000, kNoteSwell = 696 };

struct GrassWhistleData {
  Owners own;
  s32 dx, dy;
  ManagedSprite *notes[kNotes];
  PosLerpContext paths[kNotes];
  s32 timer;
  // Notes let go so far, and the index of the next one. Notes from here on are still hidden at the
  // start.
  s32 released;
};

void GrassWhistleSprite_InitNote(ManagedSprite *sprite, PosLerpContext *path, s32 dx, s32 dy) {
  if (!sprite) return;
  s16 x, y;
  ManagedSprite_GetPositionXY(sprite, &x, &y);
  // The line goes 256 pixels along `dx` and 128 along `dy`, upwards for a positive `dy`, measured
  // from the place the note has when it is let go.
  PosLerpContext_Init(path, x, (s16)(x + 256 * dx), y, (s16)(y - 128 * dy), kNoteFrames);
  ManagedSprite_SetDrawFlag(sprite, TRUE);
}

// Along its line, bobbing and swelling with its x; 1 once there.
BOOL GrassWhistleSprite_UpdateNote(ManagedSprite *sprite, PosLerpContext *path) {
  if (!sprite) return !PosLerpContext_Update(path);
  if (!PosLerpContext_UpdateAndApplyToSprite(path, sprite)) return TRUE;
  s16 x, y;
  // The place read here is the one the path has just set. The bob is added to the sprite and not
  // to the path, so it doesn't add up over the frames.
  ManagedSprite_GetPositionXY(sprite, &x, &y);
  // 364 per pixel makes a full turn in about 180 pixels. At x = 45 the sine is near 1: the note
  // sits about 14 pixels lower and is scaled to about 0.83.
  const u16 angle = (u16)(x * 364);
  ManagedSprite_SetPositionXY(sprite, x, (s16)(y + WholeOf(FX_MulFunc(FX_SinIdx(angle), kNoteBob))));
  const float s = 1.0f - (float)FX_MulFunc(FX_SinIdx(angle), kNoteSwell) / 4096.0f;
  ManagedSprite_SetAffineScale(sprite, s, s);
  return FALSE;
}

BOOL GrassWhistleSprite_Update(GrassWhistleData *d) {
  // A note leaves every seventh frame, the first in frame 7 and the last in frame 105. The count
  // is tested first, so no sixteenth is let go.
  if (d->released < (s32)kNotes && ++d->timer > kNoteGap) {
    d->timer = 0;
    const s32 n = d->released++;
    GrassWhistleSprite_InitNote(d->notes[n], &d->paths[n], d->dx, d->dy);
  }
  BOOL last = FALSE;
  // Keeps the answer of the note let go last. All paths have the same length, so the last note to
  // leave is the last to arrive, and its answer counts once all 15 are out.
  for (s32 i = 0; i < d->released; i++) last = GrassWhistleSprite_UpdateNote(d->notes[i], &d->paths[i]);
  return d->released == (s32)kNotes && last;
}

void GrassWhistleFree(void *param) {
  auto *d = (GrassWhistleData *)param;
  for (ManagedSprite *&n : d->notes) Drop(n);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_GrassWhistleSprite(SysTask *task, void *param) {
  auto *d = (GrassWhistleData *)param;
  if (GrassWhistleSprite_Update(d)) {
    Finish(d->own.system, task, d, GrassWhistleFree);
    return;
  }
  SpriteSystem_DrawSprites(d->own.manager);
}

}  // namespace

SysTask *BattleAnimSpriteFunc_Kinesis(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                      SpriteManager *spriteManager, ManagedSprite *sprite) {
  // The sprite is used below without further checks, so a null one stops the routine here.
  auto *d = Begin<KinesisData>(system, spriteSystem, spriteManager, sprite, sprite != nullptr);
  if (!d) return nullptr;
  d->countdown = kSpoonCopyDelay;
  const u32 attacker = Attacker(system);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, attacker);
  KinesisSpoon &s = d->spoon;
  s.sprite = sprite;
  // Half a turn, from 0x3FFF to 0xBFFF, on an oval with radii of 32 and 8 pixels. The step of
  // 0x71C takes about 18 frames for it, and `dir` mirrors it sideways.
  RevolutionContext_InitWithStepSize(&s.revolution, 0x3FFF, 0xBFFF, 0x3FFF, 0xBFFF, -0x20000 * dir, -0x8000,
                                     kSpoonStep);
  // Read back after the init, which works out the step.
  s.baseStep = (s16)s.revolution.data[5];
  ValueLerpContext_InitSinusoidal(&s.sway, 0, 0xFFFF, kSpoonSway, (u32)s.revolution.data[0]);
  s.active = 1;
  s.centreX = BattleAnimUtil_GetBattlerPos(system, attacker, 0);
  s.centreY = BattleAnimUtil_GetBattlerPos(system, attacker, 1);
  ManagedSprite_SetPositionXY(sprite, s.centreX, s.centreY);
  Ready(sprite, true);
  SpriteTemplate tmpl;
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  // The copies are made at the spoon's centre instead of the script's place.
  tmpl.x = s.centreX, tmpl.y = s.centreY;
  // Done once the spoon's path is complete and before its first update, because the copies take
  // that state over as their own start.
  for (KinesisSpoon &c : d->copies) KinesisSpoon_CopyFrom(&c, &s, Another(d->own, tmpl));
  // The same weights as `KinesisBlend` sets for a blend of 0, so the fade in starts without a
  // jump.
  BattleAnimUtil_SetSpriteBgBlending(system, 0, 31);
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  for (KinesisSpoon &c : d->copies)
    if (c.sprite) ManagedSprite_SetExplicitOamMode(c.sprite, GX_OAM_MODE_XLU);
  return Run(system, BattleAnimTask_KinesisSprite, d, KinesisFree);
}

SysTask *BattleAnimSpriteFunc_Constrict(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *defender = DefenderSprite(system);
  auto *d = Begin<ConstrictData>(system, spriteSystem, spriteManager, sprite, defender != nullptr);
  if (!d) return nullptr;
  d->defender = defender;
  HomeOf(defender, &d->x, &d->y);
  ShakeContext_Init(&d->shake, 4, 0, 1, 1);
  ManagedSprite *sprites[kVines];
  Fill(d->own, sprite, sprites, kVines);
  // The vines are stacked from the bottom up at 16, 6, -4 and -14 pixels from the defender's y,
  // and the odd ones are mirrored.
  for (u32 i = 0; i < kVines; i++)
    ConstrictVine_Init(&d->vines[i], sprites[i], d->x, (s16)(d->y + 16 - 10 * (s32)i), (s32)(i & 1));
  return Run(system, BattleAnimTask_ConstrictSprite, d, ConstrictFree);
}

SysTask *BattleAnimSpriteFunc_Torment(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                      SpriteManager *spriteManager, ManagedSprite *sprite) {
  s16 x, y;
  auto *d = BeginAtAttacker<TormentData>(system, spriteSystem, spriteManager, sprite, &x, &y);
  if (!d) return nullptr;
  // Can't be null here: the record would not have been made without an attacker.
  d->attacker = AttackerSprite(system);
  d->y = y;
  d->offset = (s16)BattleAnimSystem_GetBattlerSpriteOffset(system, Attacker(system));
  Fill(d->own, sprite, d->bubbles, kBubbles);
  for (u32 i = 0; i < kBubbles; i++) {
    // Two bubbles share an angle, 0, 30 or 60 degrees. At a reach of 48 pixels that is about 48
    // across and 0 up, then 41 and 24, then 24 and 41.
    const u16 angle = (u16)((i / 2) * 0x1555);
    const s16 dx = WholeOf(FX_MulFunc(FX_CosIdx(angle), kBubbleReach));
    const s16 dy = WholeOf(FX_MulFunc(FX_SinIdx(angle), kBubbleReach));
    // The first two bubbles are followed by a longer pause; the rest come quickly.
    d->pauses[i] = i < 2 ? 8 : 0;
    ManagedSprite *b = d->bubbles[i];
    if (!b) continue;
    ManagedSprite_SetDrawFlag(b, FALSE);
    // Even bubbles stand to the right of the attacker and are mirrored, odd ones at the same
    // height to the left.
    if (i % 2 == 0) {
      ManagedSprite_SetPositionXY(b, (s16)(x + dx), (s16)(d->y - dy));
      ManagedSprite_SetFlipMode(b, 1);
    } else {
      ManagedSprite_SetPositionXY(b, (s16)(x - dx), (s16)(d->y - dy));
    }
  }
  return Run(system, BattleAnimTask_TormentSprite, d, TormentFree);
}

SysTask *BattleAnimSpriteFunc_AfterimagePulse(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                              SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *defender = DefenderSprite(system);
  auto *d = Begin<AfterimagePulseData>(system, spriteSystem, spriteManager, sprite, defender != nullptr);
  if (!d) return nullptr;
  d->defender = defender;
  HomeOf(defender, &d->x, &d->defenderY);
  // The defender's own y is kept next to this one, since the shake works on the lifted place and
  // the picture has to return to its own.
  d->y = (s16)(d->defenderY - Attr(defender, VOSKEL_SPRITE_ATTR_HEIGHT_LIFT));
  Fill(d->own, sprite, d->sprites, kPulseSprites);
  if (sprite) ManagedSprite_SetAnim(sprite, 1);
  for (u32 i = 0; i < kPulseSprites; i++) {
    ManagedSprite *s = d->sprites[i];
    if (!s) continue;
    // Sprite 0 stays opaque; the two copies behind it are translucent.
    if (i > 0) ManagedSprite_SetExplicitOamMode(s, GX_OAM_MODE_XLU);
    ManagedSprite_SetPositionXY(s, d->x, d->y);
    Ready(s, false);
    ManagedSprite_SetAffineOverwriteMode(s, 2);
  }
  return Run(system, BattleAnimTask_AfterimagePulseSprite, d, AfterimagePulseFree);
}

SysTask *BattleAnimSpriteFunc_Grudge(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                     SpriteManager *spriteManager, ManagedSprite *sprite) {
  s16 x, y;
  auto *d = BeginAtAttacker<GrudgeData>(system, spriteSystem, spriteManager, sprite, &x, &y);
  if (!d) return nullptr;
  d->x = x, d->y = y;
  d->direction = BattleAnimUtil_GetTransformDirectionX(system, Attacker(system));
  Fill(d->own, sprite, d->flames, kFlames);
  for (ManagedSprite *f : d->flames) {
    if (!f) continue;
    // The explicit priority isn't set here, because it changes with the angle and is written at
    // each update of the circle.
    ManagedSprite_SetPriority(f, kEffectPriority);
    ManagedSprite_SetExplicitOamMode(f, GX_OAM_MODE_XLU);
    ManagedSprite_SetAnimateFlag(f, 1);
  }
  return Run(system, BattleAnimTask_GrudgeSprite, d, GrudgeFree);
}

SysTask *BattleAnimSpriteFunc_GrassWhistle(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                           SpriteManager *spriteManager, ManagedSprite *sprite) {
  s16 x, y;
  auto *d = BeginAtAttacker<GrassWhistleData>(system, spriteSystem, spriteManager, sprite, &x, &y);
  if (!d) return nullptr;
  d->dx = BattleAnimUtil_GetTransformDirectionX(system, Attacker(system));
  d->dy = BattleAnimUtil_GetTransformDirectionY(system, Attacker(system));
  Fill(d->own, sprite, d->notes, kNotes);
  for (u32 i = 0; i < kNotes; i++) {
    ManagedSprite *n = d->notes[i];
    if (!n) continue;
    ManagedSprite_SetAffineOverwriteMode(n, 2);
    Ready(n, false);
    // All notes wait hidden at the attacker's place, which is read back as the start of the line
    // when they are let go.
    ManagedSprite_SetPositionXY(n, x, y);
    // Animations 0, 1 and 2 in turn, five notes each.
    ManagedSprite_SetAnim(n, i % 3);
  }
  return Run(system, BattleAnimTask_GrassWhistleSprite, d, GrassWhistleFree);
}

}  // namespace QZ_NS
