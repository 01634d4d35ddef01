// One effect sprite on a path, a scale or rotation curve or a blend fade:
// the wagging finger, the thrown bone, the growing face, the traced paths
// over the defender, the pulsing eye, the baton, the fading sprite and the
// stabbing horn. Each deletes its sprite in its last step.
#include "gx/gx_g2.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/brightness.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

enum : u32 { kSingleTaskPriority = 1100, kEffectPriority = 100 };

// What every record starts with.
struct Head {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  // The state number the tasks branch on. NewSingle sets it to 0, so a task's first run takes the
  // step 0 branch.
  u32 step;
};

void Draw(const Head &h) { SpriteSystem_DrawSprites(h.spriteManager); }

// The record with its head, or none with the sprite deleted.
template <typename T>
static T *NewSingle(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager,
                    ManagedSprite *sprite, bool ready = true) {
  // `ready` lets a caller that lacks a creature sprite fail by the same path as a failed
  // allocation. After a null return the effect sprite is already deleted and must not be touched.
  T *d = ready ? NewRecord<T>(system) : nullptr;
  if (!d) {
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  d->head = {system, spriteSystem, manager, 0};
  return d;
}

// Its task; a broken script deletes `sprite` and runs `release`.
template <typename T>
static SysTask *StartSingle(T *d, SysTaskFunc func, ManagedSprite *sprite, void (*release)(void *)) {
  BattleAnimSystem *system = d->head.system;
  SysTask *task = BattleAnimSystem_StartAnimTaskEx(system, func, d, kSingleTaskPriority);
  // On this path `release` has freed the record as well, so a caller can do no more than pass the
  // null on.
  if (!task) {
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    release(d);
    return nullptr;
  }
  BattleAnimSystem_SetTaskSprite(system, task, sprite);
  BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

template <typename T>
static void EndSingle(SysTask *task, T *d, ManagedSprite *sprite, void (*release)(void *)) {
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
  // The system is read out of the record here, so `release`, which frees the record, has to come
  // last. Tasks return straight after EndSingle for the same reason: the Draw at their end would
  // read freed memory.
  BattleAnimSystem_EndAnimTask(d->head.system, task);
  release(d);
}

// Records whose fade task writes into them stop it first.
template <typename T>
static void FreeWithFade(void *param) {
  auto *d = (T *)param;
  AlphaFadeContext_Stop(&d->fade);
  BattleAnimUtil_Free(d);
}

void DefaultPos(BattleAnimSystem *system, u32 battler, s16 *x, s16 *y) {
  *x = BattleAnimUtil_GetBattlerPos(system, battler, 0);
  *y = BattleAnimUtil_GetBattlerPos(system, battler, 1);
}

// ---------------------------------------------------------------- metronome

struct MetronomeData {
  Head head;
  ManagedSprite *sprite;
  ScaleLerpContext scale;
  ValueLerpContext rotation;
  s32 wagsLeft;
  // The angle the current swing set out from, which is where the next swing goes back to.
  s32 previousStart;
  // 1 or -1. It multiplies the x scale alone, so -1 turns the picture over without changing its
  // size.
  s32 mirror;
};

// True while the scale runs; the x scale mirrored by the sign.
bool MetronomeScale(MetronomeData *d) {
  if (!ScaleLerpContext_Update(&d->scale)) return false;
  float x, y;
  ScaleLerpContext_GetAffineScale(&d->scale, &x, &y);
  ManagedSprite_SetAffineScale(d->sprite, x * (float)d->mirror, y);
  return true;
}

// Grows the hand, swings it, shrinks it and ends. The growth and the first swing are set up by
// BattleAnimSpriteFunc_Metronome; each later curve is set up by the step before it.
void BattleAnimTask_MetronomeSprite(SysTask *task, void *param) {
  auto *d = (MetronomeData *)param;
  switch (d->head.step) {
    case 0:
      if (MetronomeScale(d)) break;
      // These five come on top of the swing already prepared by the starter, which makes six in
      // all.
      d->wagsLeft = 5;
      // The shrink from 10 to 1 is prepared now but first advanced in step 2; step 1 touches only
      // the rotation, so it waits unchanged.
      ScaleLerpContext_Init(&d->scale, 10, 10, 1, 8);
      d->head.step = 1;
      break;
    case 1:
      if (ValueLerpContext_Update(&d->rotation)) {
        ManagedSprite_SetAffineZRotation(d->sprite, (u16)d->rotation.data[0]);
        break;
      }
      if (d->wagsLeft == 0) {
        d->head.step = 2;
        break;
      }
      d->wagsLeft--;
      {
        // The ends trade places on each swing: after 0xFF48 to 0xE38D comes 0xE38D to 0xFF48.
        // Starting from the value actually reached keeps the angle from jumping between two
        // swings.
        const s32 current = d->rotation.data[0];
        ValueLerpContext_Init(&d->rotation, current, d->previousStart, 4);
        d->previousStart = current;
      }
      break;
    case 2:
      if (!MetronomeScale(d)) d->head.step = 3;
      break;
    default: EndSingle(task, d, d->sprite, BattleAnimUtil_Free); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- the bone throw

struct ZaskaneinymData {
  Head head;
  VoskelSprite *attacker;
  s16 attackerX, attackerY;
  // Holds offsets from the saved attacker position, not screen positions, so 0 means home.
  PosLerpContext recoil;
  s32 d;
  VoskelSprite *defender;
  s16 defenderX, defenderY;
  ManagedSprite *bone;
  XYTransformContext path;
  XYTransformContext arc;
};

// True while the recoil runs; the attacker at its place plus the offset.
bool Recoil(ZaskaneinymData *d) {
  if (!PosLerpContext_Update(&d->recoil)) return false;
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_X, d->attackerX + d->recoil.x);
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_Y, d->attackerY + d->recoil.y);
  return true;
}

// Recoil writes nothing on the call that finds its curve finished, so this puts the attacker back
// on the exact saved position whatever the last offset was.
void RecoilHome(ZaskaneinymData *d) {
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_X, d->attackerX);
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_Y, d->attackerY);
}

// The attacker pulls back and returns, the bone flies out and comes back, then the attacker
// recoils a second time. Steps 0 and 1 return without drawing, so this task draws the sprites only
// from the throw onward.
void BattleAnimTask_ZaskaneinymSprite(SysTask *task, void *param) {
  auto *d = (ZaskaneinymData *)param;
  switch (d->head.step) {
    case 0:
      if (!Recoil(d)) {
        // Starts from the offset reached, so the way back joins on without a jump. It is given 2
        // frames against 4 for the way out.
        PosLerpContext_Init(&d->recoil, d->recoil.x, 0, 0, 0, 2);
        d->head.step = 1;
      }
      return;
    case 1:
      if (!Recoil(d)) {
        RecoilHome(d);
        // Prepared here for step 4, twice as far as the first recoil. The two flight steps in
        // between never call Recoil, so it does not advance until the bone is back.
        PosLerpContext_Init(&d->recoil, 0, (s16)(-32 * d->d), 0, 0, 4);
        d->head.step = 2;
      }
      return;
    case 2:
      if (!XYTransformContext_UpdateAndApplyParabolic(&d->path, &d->arc, d->bone)) {
        // The way back swaps the two end points and negates the arc value, -0x20000 against the
        // 0x20000 of the throw.
        XYTransformContext_InitParabolic(&d->path, &d->arc, d->defenderX, d->attackerX, d->defenderY, d->attackerY, 10,
                                         -0x20000);
        d->head.step = 3;
      }
      break;
    case 3:
      if (!XYTransformContext_UpdateAndApplyParabolic(&d->path, &d->arc, d->bone)) {
        // Hidden rather than deleted, because the recoil in steps 4 and 5 still has to run and
        // EndSingle deletes the sprite at the end.
        ManagedSprite_SetDrawFlag(d->bone, FALSE);
        d->head.step = 4;
      }
      break;
    case 4:
      if (!Recoil(d)) {
        PosLerpContext_Init(&d->recoil, d->recoil.x, 0, 0, 0, 4);
        d->head.step = 5;
      }
      break;
    case 5:
      if (!Recoil(d)) {
        RecoilHome(d);
        d->head.step = 6;
      }
      break;
    default: EndSingle(task, d, d->bone, BattleAnimUtil_Free); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- scary face

struct ScaryFaceData {
  Head head;
  VoskelSprite *attacker;
  ScaleLerpContext attackerScale;
  // 0 while the height grows, 1 while it goes back, 2 when finished, after which the update does
  // nothing.
  u32 attackerPhase;
  ManagedSprite *face;
  // 0 while the face moves and grows, 1 while it fades, 2 when it is hidden and the task may end.
  u32 facePhase;
  ScaleLerpContext faceScale;
  PosLerpContext facePos;
  AlphaFadeContext fade;
  // The point facePos is added to, taken once at the start.
  s16 baseX, baseY;
};

// Only the attacker's height stretches, out and back.
void ScaryFaceSprite_UpdateAttackerScale(ScaryFaceData *d) {
  if (d->attackerPhase > 1) return;
  if (ScaleLerpContext_Update(&d->attackerScale)) {
    SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_SCALE_Y, d->attackerScale.y);
    return;
  }
  if (d->attackerPhase == 0) {
    // The reverse of the starter's curve: 10 to 15 over 12 frames becomes 15 to 10 over 12.
    ScaleLerpContext_Init(&d->attackerScale, 15, 10, 10, 12);
  } else {
    SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
  }
  d->attackerPhase++;
}

bool ScaryFaceSprite_UpdateFace(ScaryFaceData *d) {
  switch (d->facePhase) {
    case 0:
      // The scale's own result is ignored: the position curve alone decides when this phase ends.
      // Both are started with 32 frames, so changing one length means changing the other.
      ScaleLerpContext_UpdateAndApplyToSprite(&d->faceScale, d->face);
      if (PosLerpContext_Update(&d->facePos)) {
        ManagedSprite_SetPositionXY(d->face, (s16)(d->baseX + d->facePos.x), (s16)(d->baseY + d->facePos.y));
      } else {
        AlphaFadeContext_Init(&d->fade, 16, 0, 14, 16, 8);
        d->facePhase = 1;
      }
      return false;
    case 1:
      if (AlphaFadeContext_IsDone(&d->fade)) {
        ManagedSprite_SetDrawFlag(d->face, FALSE);
        d->facePhase = 2;
      }
      return false;
    default: return true;
  }
}

void BattleAnimTask_ScaryFaceSprite(SysTask *task, void *param) {
  auto *d = (ScaryFaceData *)param;
  if (d->head.step == 0) {
    ScaryFaceSprite_UpdateAttackerScale(d);
    // The face alone decides the end of the effect; the attacker's stretch runs beside it and is
    // not waited for.
    if (ScaryFaceSprite_UpdateFace(d)) d->head.step = 1;
    Draw(d->head);
    return;
  }
  // Sets the normal height again whatever phase the stretch was in, so the attacker cannot be left
  // stretched.
  SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_SCALE_Y, 256);
  EndSingle(task, d, d->face, FreeWithFade<ScaryFaceData>);
}

// ---------------------------------------------------------------- traced paths

struct Segment {
  s16 x, y;
};

// Each entry counts from the end of the one before. Added up they visit (40,40), (40,-40),
// (-40,40), (-40,-40), (40,40) and (0,0), so the path ends where it began.
constexpr Segment kForesightPath[6] = {{40, 40}, {0, -80}, {-80, 80}, {0, -80}, {80, 80}, {-40, -40}};
// The entries add up to (40,40), not zero, because BattleAnimSpriteFunc_LockOn starts the sprite
// 40 up and left. From (-40,-40) it visits (40,40), (40,-40) and (-40,40) and ends at (0,0), the
// position the sprite was given.
constexpr Segment kLockOnPath[4] = {{80, 80}, {0, -80}, {-80, 80}, {40, -40}};

// A path of straight segments, each from the base to the base plus its
// end point, a wait before each.
struct Tracer {
  PosLerpContext pos;
  s16 baseX, baseY;
  u32 segment;
  // Counts up during a wait and goes back to 0 after it. A negative start value lengthens the
  // first wait only.
  s32 timer;
};

// Steps 0 (the wait, until the timer passes `passAt`) and 1 (the segment);
// true once the last segment is done.
template <typename Init>
static bool TraceStep(Tracer *t, u32 *step, ManagedSprite *sprite, const Segment *path, u32 count, s32 passAt,
                      Init init) {
  if (*step == 0) {
    // The timer is raised before the test, so passAt 4 waits five calls. The call that ends the
    // wait only prepares the segment; the sprite first moves on the next one.
    if (++t->timer > passAt) {
      t->timer = 0;
      init(t->segment);
      *step = 1;
    }
    return false;
  }
  if (PosLerpContext_Update(&t->pos)) {
    ManagedSprite_SetPositionXY(sprite, (s16)(t->baseX + t->pos.x), (s16)(t->baseY + t->pos.y));
    return false;
  }
  // The base moves on by the table's value, not by the last drawn position, so rounding in the
  // curve cannot add up over the segments.
  t->baseX = (s16)(t->baseX + path[t->segment].x), t->baseY = (s16)(t->baseY + path[t->segment].y);
  if (++t->segment < count) {
    *step = 0;
    return false;
  }
  // The segment now equals `count` and would index past the path, so the caller must leave steps 0
  // and 1 as soon as this returns true.
  return true;
}

struct ForesightData {
  Head head;
  VoskelSprite *defender;
  ManagedSprite *sprite;
  Tracer trace;
  AlphaFadeContext fade;
};

void ForesightSprite_InitMoveSegment(ForesightData *d, u32 index) {
  if (index >= 6) return ErrorHandling_AssertFail();
  // Runs from 0 to the segment's end because TraceStep adds the base itself.
  PosLerpContext_Init(&d->trace.pos, 0, kForesightPath[index].x, 0, kForesightPath[index].y, 8);
}

// Traces the path, then fades the sprite out while the defender goes to white and back. Steps 0
// and 1 belong to TraceStep, which switches between them through the pointer to head.step.
void BattleAnimTask_ForesightSprite(SysTask *task, void *param) {
  auto *d = (ForesightData *)param;
  switch (d->head.step) {
    case 0:
    case 1:
      if (!TraceStep(&d->trace, &d->head.step, d->sprite, kForesightPath, 6, 4,
                     [d](u32 i) { ForesightSprite_InitMoveSegment(d, i); }))
        break;
      // The sprite turns translucent only now, so it is traced in its normal mode and the fade
      // from 16 to 0 can show.
      ManagedSprite_SetExplicitOamMode(d->sprite, GX_OAM_MODE_XLU);
      AlphaFadeContext_Init(&d->fade, 16, 0, 0, 16, 16);
      if (d->defender) VoskelSprite_StartFade(d->defender, 0, 10, 0, 0x7FFF);
      d->head.step = 2;
      break;
    case 2:
    case 3:
      // Checked in both steps, since the sprite's fade may finish during either half of the
      // defender's flash.
      if (AlphaFadeContext_IsDone(&d->fade)) ManagedSprite_SetDrawFlag(d->sprite, FALSE);
      if (d->defender && VoskelSprite_IsFadeActive(d->defender)) break;
      // Leaving step 2 starts the way back from 10 to 0; leaving step 3 starts nothing and goes on
      // to the end. Without a defender the two steps pass in two calls, and the release function
      // stops a fade still running.
      if (d->head.step == 2 && d->defender) VoskelSprite_StartFade(d->defender, 10, 0, 0, 0x7FFF);
      d->head.step++;
      break;
    default: EndSingle(task, d, d->sprite, FreeWithFade<ForesightData>); return;
  }
  Draw(d->head);
}

struct LockOnData {
  Head head;
  VoskelSprite *defender;
  // One entry for each battler number; an entry may be null and is skipped by the flash.
  VoskelSprite *battlers[4];
  ManagedSprite *sprite;
  Tracer trace;
  s32 timer;
  s32 blinks;
  // The draw flag to set at the next change, turned over after each use.
  BOOL blink;
};

void LockOnSprite_InitMoveSegment(LockOnData *d, u32 index) {
  if (index >= 4) return ErrorHandling_AssertFail();
  // Half the frames of the Foresight segments, for a path of similar lengths.
  PosLerpContext_Init(&d->trace.pos, 0, kLockOnPath[index].x, 0, kLockOnPath[index].y, 4);
}

// The battle's background colours toward white or back, every creature with them.
void LockOnFlash(LockOnData *d, bool back) {
  BattleAnimSystem *system = d->head.system;
  if (PaletteData *p = BattleAnimSystem_GetPaletteData(system))
    PaletteData_StartFade(p, 1, (u16)BattleAnimSystem_GetBaseBgPalettes(system), -8, back ? 16 : 0, back ? 0 : 16,
                          0xFFFF);
  // The creatures cover only the last part of each way, 14 to 16 and 2 to 0, while the palettes
  // run the full 0 to 16 and 16 to 0.
  for (VoskelSprite *s : d->battlers)
    if (s) VoskelSprite_StartFade(s, (s8)(back ? 2 : 14), (s8)(back ? 0 : 16), 0, 0xFFFF);
}

// Watches the palette fade only, not the creatures'. Missing palette data counts as finished, so
// the task cannot wait forever on a fade that was never started.
bool Fading(LockOnData *d) {
  PaletteData *p = BattleAnimSystem_GetPaletteData(d->head.system);
  return p && PaletteData_GetSelectedBuffersMask(p) != 0;
}

// Traces the path, plays the second animation for a short wait, flashes the scene to white and
// back, blinks the sprite and ends. Steps 3 and 4 each start one half of the flash; the step that
// follows waits for it.
void BattleAnimTask_LockOnSprite(SysTask *task, void *param) {
  auto *d = (LockOnData *)param;
  switch (d->head.step) {
    case 0:
    case 1:
      if (!TraceStep(&d->trace, &d->head.step, d->sprite, kLockOnPath, 4, 1,
                     [d](u32 i) { LockOnSprite_InitMoveSegment(d, i); }))
        break;
      // The test in step 2 lowers the timer first, so 8 gives a wait of nine calls.
      d->timer = 8;
      ManagedSprite_SetAnim(d->sprite, 1);
      ManagedSprite_SetAnimateFlag(d->sprite, 1);
      d->head.step = 2;
      break;
    case 2:
      if (--d->timer < 0) d->head.step = 3;
      break;
    case 3:
      LockOnFlash(d, false);
      d->head.step = 4;
      break;
    case 4:
      if (Fading(d)) break;
      LockOnFlash(d, true);
      d->head.step = 5;
      break;
    case 5:
      if (Fading(d)) break;
      // The flag changes on every fifth call: off, on, off, on. The fifth time round takes blinks
      // from 0 to -1 and ends the step, so the sprite is showing when the blinking stops.
      d->timer = 4, d->blinks = 4, d->blink = FALSE;
      d->head.step = 6;
      break;
    case 6:
      if (--d->timer >= 0) break;
      d->timer = 4;
      if (--d->blinks < 0) {
        d->head.step = 7;
        break;
      }
      ManagedSprite_SetDrawFlag(d->sprite, d->blink);
      d->blink = !d->blink;
      break;
    default: EndSingle(task, d, d->sprite, BattleAnimUtil_Free); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- mean look

struct MeanLookData {
  Head head;
  // Also the state of the flash in step 1: above 0 it counts down, 0 starts the first transition,
  // -1 means that one is running and -2 means the way back has been started.
  s32 timer;
  ManagedSprite *eye;
  ScaleLerpContext scale;
  AlphaFadeContext fade;
  // 0 shrinks, 1 grows, 2 waits for the fade, 3 is finished.
  u32 pulsePhase;
  u32 repeats;
  s32 pulsesLeft;
  // This and the two sizes below are kept in hundredths and divided by 100 on use, so taking off a
  // third each time does not lose its fractions early.
  s32 length;
  s32 large;
  s32 small;
  u32 sequencePhase;
};

// Prepares one pulse: the first one shrinks from 15 to 10 over 4 frames, and its fade takes 2 * 4
// = 8. The old fade is stopped before the context is set up again.
void MeanLookSprite_InitPulse(MeanLookData *d) {
  ScaleLerpContext_Init(&d->scale, (s16)(d->large / 100), 10, (s16)(d->small / 100), d->length / 100);
  BattleAnimUtil_SetSpriteBgBlending(d->head.system, 16, 0);
  AlphaFadeContext_Stop(&d->fade);
  AlphaFadeContext_Init(&d->fade, 16, 10, 0, 6, (u16)(2 * (d->length / 100)));
  d->pulsePhase = 0, d->repeats = 0;
}

// Shrink, grow, shrink, grow; true once the pulse's fade is done too.
bool MeanLookSprite_UpdatePulse(MeanLookData *d) {
  switch (d->pulsePhase) {
    case 0:
      if (ScaleLerpContext_UpdateAndApplyToSprite(&d->scale, d->eye)) return false;
      ScaleLerpContext_Init(&d->scale, (s16)(d->small / 100), 10, (s16)(d->large / 100), d->length / 100);
      d->pulsePhase = 1;
      return false;
    case 1:
      if (ScaleLerpContext_UpdateAndApplyToSprite(&d->scale, d->eye)) return false;
      // The first time through goes back for a second shrink and grow; the second time moves on to
      // wait for the fade.
      if (++d->repeats == 1) {
        ScaleLerpContext_Init(&d->scale, (s16)(d->large / 100), 10, (s16)(d->small / 100), d->length / 100);
        d->pulsePhase = 0;
      } else {
        d->pulsePhase = 2;
      }
      return false;
    case 2:
      if (AlphaFadeContext_IsDone(&d->fade)) d->pulsePhase = 3;
      return false;
    default: return true;
  }
}

bool MeanLookSprite_UpdatePulses(MeanLookData *d) {
  if (d->sequencePhase == 0) {
    MeanLookSprite_InitPulse(d);
    // Runs the new pulse in the call that prepared it, so its first size is applied without losing
    // a frame.
    MeanLookSprite_UpdatePulse(d);
    d->sequencePhase = 1;
    return false;
  }
  if (!MeanLookSprite_UpdatePulse(d)) return false;
  // Tested after lowering, so a start value of 3 gives four pulses.
  if (--d->pulsesLeft < 0) return true;
  // Each value loses a third: the lengths run 400, 267, 178, 119, which is 4, 2, 1 and 1 frames,
  // and the large size 1500, 1000, 667, 445, which is 15, 10, 6 and 4.
  d->length -= d->length / 3, d->large -= d->large / 3, d->small -= d->small / 3;
  d->sequencePhase = 0;
  return false;
}

// Pulses the eye, plays its animation with a flash of brightness beside it, waits for the
// brightness to return, then fades the eye out and ends.
void BattleAnimTask_MeanLookSprite(SysTask *task, void *param) {
  auto *d = (MeanLookData *)param;
  switch (d->head.step) {
    case 0:
      if (!MeanLookSprite_UpdatePulses(d)) break;
      d->timer = 30;
      ManagedSprite_SetAnim(d->eye, 0);
      ManagedSprite_SetAnimateFlag(d->eye, 1);
      // The last pulse leaves the eye at a reduced size, so the scale goes back to 1 before the
      // animation plays.
      ManagedSprite_SetAffineScale(d->eye, 1.0f, 1.0f);
      AlphaFadeContext_Stop(&d->fade);
      AlphaFadeContext_Init(&d->fade, 0, 16, 16, 0, 4);
      d->head.step = 1;
      break;
    case 1:
      // The flash begins once the 30 calls are counted down, and each half is started once: the
      // timer value moves on with every start, so a later call cannot start it again.
      if (d->timer == 0) {
        BrightnessController_StartTransition(8, 16, 0, 13, 1);
        d->timer = -1;
      } else if (d->timer > 0) {
        d->timer--;
      } else if (d->timer == -1 && BrightnessController_IsTransitionComplete(1)) {
        BrightnessController_StartTransition(8, 0, 16, 13, 1);
        d->timer = -2;
      }
      // Leaves as soon as the animation ends, whatever the flash is doing; step 2 waits for the
      // rest of it.
      if (!ManagedSprite_IsAnimated(d->eye)) d->head.step = 2;
      break;
    case 2:
      // The eye must not fade while a transition is running, and ending the task now could leave
      // the screen at the wrong brightness.
      if (!BrightnessController_IsTransitionComplete(1)) break;
      // A flash the eye's end caught at its brightest still comes back.
      if (d->timer == -1) {
        BrightnessController_StartTransition(8, 0, 16, 13, 1);
        d->timer = -2;
        break;
      }
      // Set to the first weights of the coming fade, 16 and 0, so the eye is at full strength when
      // it begins to go.
      BattleAnimUtil_SetSpriteBgBlending(d->head.system, 16, 0);
      AlphaFadeContext_Stop(&d->fade);
      AlphaFadeContext_Init(&d->fade, 16, 0, 0, 16, 8);
      d->head.step = 3;
      break;
    case 3:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      ManagedSprite_SetDrawFlag(d->eye, FALSE);
      d->head.step = 4;
      break;
    default: EndSingle(task, d, d->eye, FreeWithFade<MeanLookData>); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- baton pass

struct BatonPassData {
  Head head;
  VoskelSprite *attacker;
  ScaleLerpContext scale;
  PosLerpContext attackerPos;
  ManagedSprite *baton;
  PosLerpContext batonPos;
  // The attacker's default position. The attacker is drawn in to it and the baton rests on it.
  s16 homeX, homeY;
};

// Plays the baton's first animation, shrinks the attacker into it, plays the second animation and
// slides the baton up the screen. The attacker is left hidden at the end.
void BattleAnimTask_BatonPassSprite(SysTask *task, void *param) {
  auto *d = (BatonPassData *)param;
  switch (d->head.step) {
    case 0:
      ManagedSprite_SetAnimateFlag(d->baton, 1);
      d->head.step = 1;
      break;
    case 1:
      if (ManagedSprite_IsAnimated(d->baton)) break;
      ManagedSprite_SetAnimateFlag(d->baton, 0);
      ScaleLerpContext_Init(&d->scale, 10, 10, 0, 8);
      // Starts from where the attacker stands now, which need not be its default position. The 8
      // frames match the shrink, so it arrives as it vanishes.
      PosLerpContext_Init(&d->attackerPos, (s16)Attr(d->attacker, VOSKEL_SPRITE_ATTR_X), d->homeX,
                          (s16)Attr(d->attacker, VOSKEL_SPRITE_ATTR_Y), d->homeY, 8);
      d->head.step = 2;
      break;
    case 2:
      // The position is updated without a look at its result: the scale curve decides when the
      // step is over.
      PosLerpContext_UpdateAndApplyToVren(&d->attackerPos, d->attacker);
      if (ScaleLerpContext_UpdateAndApplyToVren(&d->scale, d->attacker)) break;
      // Hidden before the scale is reset, otherwise the attacker would show at full size again for
      // a moment.
      SetAttr(d->attacker, VOSKEL_SPRITE_ATTR_HIDE, 1);
      ResetVrenScale(d->attacker);
      ManagedSprite_SetAnim(d->baton, 1);
      ManagedSprite_SetAnimationSpeed(d->baton, 0x1000);
      ManagedSprite_SetAnimateFlag(d->baton, 1);
      d->head.step = 3;
      break;
    case 3:
      if (ManagedSprite_IsAnimated(d->baton)) break;
      ManagedSprite_SetAnimateFlag(d->baton, 0);
      // Only y is used, as a screen position going from homeY to 0; x stays at homeX when the
      // baton is placed.
      PosLerpContext_Init(&d->batonPos, 0, 0, d->homeY, 0, 8);
      d->head.step = 4;
      break;
    case 4:
      if (PosLerpContext_Update(&d->batonPos)) ManagedSprite_SetPositionXY(d->baton, d->homeX, d->batonPos.y);
      else d->head.step = 5;
      break;
    default: EndSingle(task, d, d->baton, BattleAnimUtil_Free); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- fake out

struct FakeOutData {
  Head head;
  ManagedSprite *sprite;
  AlphaFadeContext fade;
};

// Fades the sprite in, waits for its animation to end, fades it out and ends.
void BattleAnimTask_FakeOutSprite(SysTask *task, void *param) {
  auto *d = (FakeOutData *)param;
  switch (d->head.step) {
    case 0:
      // Gives the sprite the fade's own first weights, so it does not show at full strength before
      // the fade's first step.
      BattleAnimUtil_SetSpriteBgBlending(d->head.system, 0, 16);
      AlphaFadeContext_Init(&d->fade, 0, 16, 16, 0, 8);
      d->head.step = 1;
      break;
    case 1:
    case 3:
      // Both waits share this branch: step 1 goes on to the animation in step 2, step 3 to the
      // end.
      if (AlphaFadeContext_IsDone(&d->fade)) d->head.step++;
      break;
    case 2:
      if (ManagedSprite_IsAnimated(d->sprite)) break;
      AlphaFadeContext_Init(&d->fade, 16, 0, 0, 16, 8);
      d->head.step = 3;
      break;
    default: EndSingle(task, d, d->sprite, FreeWithFade<FakeOutData>); return;
  }
  Draw(d->head);
}

// ---------------------------------------------------------------- the horn

struct HornData {
  // Has no Head, since the horn comes from the script's sprite slots instead of being handed in,
  // and NewSingle and StartSingle are not used for it.
  BattleAnimSystem *system;
  SpriteManager *manager;
  PosLerpContext pos;
  ManagedSprite *horn;
};

// The script's slot sprite `i` deleted; the slot forgets it.
void DeleteSlot(BattleAnimSystem *system, u32 i) {
  // An empty slot is left alone, so a second call for the same slot does nothing.
  if (!system->sprites[i]) return;
  Sprite_DeleteAndFreeResources(system->sprites[i]);
  system->sprites[i] = nullptr;
}

void BattleAnimTask_Teidygou(SysTask *task, void *param) {
  auto *d = (HornData *)param;
  if (PosLerpContext_Update(&d->pos)) {
    // The curve holds screen positions here, not offsets, so no base is added.
    ManagedSprite_SetPositionXY(d->horn, d->pos.x, d->pos.y);
    SpriteSystem_DrawSprites(d->manager);
    return;
  }
  // The horn is deleted through the slot that still holds it, which also clears the slot. If
  // neither slot holds it any more, nothing is deleted, so it cannot be freed twice.
  for (u32 i = 0; i < 2; i++)
    if (d->system->sprites[i] == d->horn) DeleteSlot(d->system, i);
  End(d->system, task, d);
}

}  // namespace

SysTask *BattleAnimSpriteFunc_Metronome(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *d = NewSingle<MetronomeData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, attacker);
  const bool flipped = BattleAnimSystem_ShouldBattlerSpriteBeFlipped(system, 0) == 1;
  d->mirror = flipped ? -1 : 1;
  // A flipped picture turns over left and right, so the side of the pivot and the direction of the
  // swing have to change sign with it.
  const s32 w = flipped ? -dir : dir;
  d->sprite = sprite;
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  ManagedSprite_SetAffineScale(sprite, 1.0f, 1.0f);
  s16 x, y;
  DefaultPos(system, attacker, &x, &y);
  // 40 pixels to the side given by the attacker's direction; the flip has no part in the position,
  // hence `dir` and not `w`.
  ManagedSprite_SetPositionXY(sprite, (s16)(x + 40 * dir), y);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  ManagedSprite_SetAffineTranslation(sprite, (s16)(-12 * w), 12);
  ManagedSprite_SetAnim(sprite, BattleAnimUtil_GetBattlerSide(system, attacker) == 4 ? 1 : 0);
  // Grows from 1 to 10 against a reference of 10, a tenth of full size up to full size, in 8
  // frames.
  ScaleLerpContext_Init(&d->scale, 1, 10, 10, 8);
  if (w >= 0) {
    // As 16-bit angles with 0x10000 for a full turn, this swings from about -1 to -40 degrees; the
    // other branch goes from 0 to about 40, the opposite way.
    ValueLerpContext_Init(&d->rotation, 0xFF48, 0xE38D, 4);
    // Has to equal the first swing's start, because the second swing returns to this value.
    d->previousStart = 0xFF48;
  } else {
    ValueLerpContext_Init(&d->rotation, 0, 0x1C71, 4);
    d->previousStart = 0;
  }
  return StartSingle(d, BattleAnimTask_MetronomeSprite, sprite, BattleAnimUtil_Free);
}

SysTask *BattleAnimSpriteFunc_Zaskaneinym(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                          SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system), *defender = DefenderSprite(system);
  // Both creatures are needed, since the recoil moves one and the throw aims at the other; if
  // either is missing the sprite is deleted and no task starts.
  auto *d = NewSingle<ZaskaneinymData>(system, spriteSystem, spriteManager, sprite, attacker && defender);
  if (!d) return nullptr;
  d->attacker = attacker, d->defender = defender, d->bone = sprite;
  // Read before anything moves: these are the home position for the recoil and the end points of
  // both flights.
  d->attackerX = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), d->attackerY = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  d->defenderX = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X), d->defenderY = (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y);
  d->d = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  // With direction 1 the attacker draws back from 0 to -16, with -1 from 0 to 16.
  PosLerpContext_Init(&d->recoil, 0, (s16)(-16 * d->d), 0, 0, 4);
  ManagedSprite_SetAnimateFlag(sprite, 1);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  // The throw is set up now and runs from step 2 on, after the first recoil has brought the
  // attacker home.
  XYTransformContext_InitParabolic(&d->path, &d->arc, d->attackerX, d->defenderX, d->attackerY, d->defenderY, 10,
                                   0x20000);
  return StartSingle(d, BattleAnimTask_ZaskaneinymSprite, sprite, BattleAnimUtil_Free);
}

SysTask *BattleAnimSpriteFunc_ScaryFace(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system);
  auto *d = NewSingle<ScaryFaceData>(system, spriteSystem, spriteManager, sprite, attacker != nullptr);
  if (!d) return nullptr;
  const u32 battler = BattleAnimSystem_GetAttacker(system);
  const s32 dx = BattleAnimUtil_GetTransformDirectionX(system, battler);
  const s32 e = BattleAnimUtil_GetTransformDirectionY(system, battler);
  d->attacker = attacker, d->face = sprite;
  ScaleLerpContext_Init(&d->attackerScale, 10, 10, 15, 12);
  ManagedSprite_SetAnimateFlag(sprite, 1);
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  d->baseX = (s16)(Attr(attacker, VOSKEL_SPRITE_ATTR_X) + 32 * dx), d->baseY = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  // Multiplied by `e` below, this moves the face 8 pixels down when `e` is -1 and 24 pixels up
  // when it is 1.
  const s32 k = e < 0 ? -8 : -24;
  PosLerpContext_Init(&d->facePos, 0, 0, 0, (s16)(k * e), 32);
  // Grows from half to 1.2 times full size, over the same 32 frames as the movement.
  ScaleLerpContext_Init(&d->faceScale, 5, 10, 12, 32);
  G2_SetBlendAlpha(0, 0x3F, 31, 26);
  return StartSingle(d, BattleAnimTask_ScaryFaceSprite, sprite, FreeWithFade<ScaryFaceData>);
}

SysTask *BattleAnimSpriteFunc_Foresight(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *d = NewSingle<ForesightData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  // May be null: the task then leaves out the flash and still traces the path.
  d->defender = DefenderSprite(system), d->sprite = sprite;
  ManagedSprite_GetPositionXY(sprite, &d->trace.baseX, &d->trace.baseY);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  return StartSingle(d, BattleAnimTask_ForesightSprite, sprite, FreeWithFade<ForesightData>);
}

SysTask *BattleAnimSpriteFunc_LockOn(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                     ManagedSprite *sprite) {
  auto *d = NewSingle<LockOnData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  d->defender = DefenderSprite(system), d->sprite = sprite;
  // The flash covers each creature on the field, not only the two in the move.
  for (u32 b = 0; b < 4; b++) d->battlers[b] = BattleAnimSystem_GetBattlerSprite(system, b);
  Tracer &t = d->trace;
  ManagedSprite_GetPositionXY(sprite, &t.baseX, &t.baseY);
  // Moves the start to the upper left corner of the path, which is what kLockOnPath counts from.
  t.baseX = (s16)(t.baseX - 40), t.baseY = (s16)(t.baseY - 40);
  ManagedSprite_SetPositionXY(sprite, t.baseX, t.baseY);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  G2_SetBlendAlpha(0, 0x3F, 31, 26);
  // Makes the first wait 18 calls, from -16 up to 2, against two calls for each later one.
  t.timer = -16;
  return StartSingle(d, BattleAnimTask_LockOnSprite, sprite, BattleAnimUtil_Free);
}

SysTask *BattleAnimSpriteFunc_MeanLook(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                       SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *d = NewSingle<MeanLookData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  d->eye = sprite;
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  ManagedSprite_SetAnimationFrame(sprite, 4);
  // Gives four pulses, the first with 4 frames for each shrink or growth and sizes between 15 and
  // 10.
  d->pulsesLeft = 3, d->length = 400, d->large = 1500, d->small = 1000;
  // The cleared record would read as a fade still running. InitPulse stops the fade before the
  // first one has been set up, so it has to count as finished.
  d->fade.done = 1;
  return StartSingle(d, BattleAnimTask_MeanLookSprite, sprite, FreeWithFade<MeanLookData>);
}

SysTask *BattleAnimSpriteFunc_BatonPass(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system);
  auto *d = NewSingle<BatonPassData>(system, spriteSystem, spriteManager, sprite, attacker != nullptr);
  if (!d) return nullptr;
  d->attacker = attacker, d->baton = sprite;
  // The attacker has to be visible for the shrink; the task hides it again afterwards.
  SetAttr(attacker, VOSKEL_SPRITE_ATTR_HIDE, 0);
  DefaultPos(system, BattleAnimSystem_GetAttacker(system), &d->homeX, &d->homeY);
  ManagedSprite_SetPositionXY(sprite, d->homeX, d->homeY);
  ManagedSprite_SetPriority(sprite, kEffectPriority);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  return StartSingle(d, BattleAnimTask_BatonPassSprite, sprite, BattleAnimUtil_Free);
}

SysTask *BattleAnimSpriteFunc_FakeOut(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                      ManagedSprite *sprite) {
  auto *d = NewSingle<FakeOutData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  d->sprite = sprite;
  ManagedSprite_SetAnimateFlag(sprite, 1);
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  // No fade has been started yet, and the release function stops this one even if the task ends
  // before its step 0.
  d->fade.done = 1;
  return StartSingle(d, BattleAnimTask_FakeOutSprite, sprite, FreeWithFade<FakeOutData>);
}

SysTask *BattleAnimScriptFunc_Teidygou(BattleAnimSystem *system) {
  // Checked before anything is created, so this failure leaves both slots as they were.
  if (!system->sprites[0] || !system->sprites[1]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  auto *d = NewRecord<HornData>(system);
  if (!d) return nullptr;
  *d = {};
  d->system = system, d->manager = BattleAnimSystem_GetPrimarySpriteManager(system);
  const u32 attacker = BattleAnimSystem_GetAttacker(system);
  // The script loads two pictures and one is kept: slot 0 for side 3, slot 1 for any other side.
  // `1 - horn` is then the one to drop.
  const u32 horn = BattleAnimUtil_GetBattlerSide(system, attacker) == 3 ? 0 : 1;
  d->horn = system->sprites[horn];
  DeleteSlot(system, 1 - horn);
  const s32 dx = BattleAnimUtil_GetTransformDirectionX(system, attacker);
  const s32 e = BattleAnimUtil_GetTransformDirectionY(system, attacker);
  s16 px, py;
  DefaultPos(system, attacker, &px, &py);
  const s16 x0 = (s16)(px + 64 * dx), y0 = (s16)(py - 16 * e);
  ManagedSprite_SetPositionXY(d->horn, x0, y0);
  // Pushes the horn from 64 to 112 pixels along the attacker's direction and from 16 to 32 along
  // y, in 6 frames.
  PosLerpContext_Init(&d->pos, x0, (s16)(px + 112 * dx), y0, (s16)(py - 32 * e), 6);
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_Teidygou, d);
}

}  // namespace QZ_NS
