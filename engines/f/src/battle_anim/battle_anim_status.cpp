// Status conditions shown at the attacker with small effect sprites: two
// that drift up and grow in turn (sleep), a row of six that show together
// and go one by one (burn), one that fades in, cycles its palettes and
// fades out (freeze), and six that circle the battler, passing in front of
// and behind it (confusion).
#include "gx/gx_g2.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

using namespace anim_task;

enum : u32 { kStatusPriority = 100, kBurnSprites = 6, kConfusionSprites = 6 };

// The last template at the attacker's place.
SpriteTemplate AtAttacker(BattleAnimSystem *system) {
  SpriteTemplate t;
  BattleAnimSystem_GetLastSpriteTemplate(&t, system);
  const u32 a = BattleAnimSystem_GetAttacker(system);
  t.x = BattleAnimUtil_GetBattlerPos(system, a, 0);
  t.y = BattleAnimUtil_GetBattlerPos(system, a, 1);
  return t;
}

// `count` sprites: `first` (moved to the template's place when `place`) and
// new ones from the template; false when one can't be made (those made are
// deleted).
bool MakeSprites(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager, ManagedSprite *first,
                 const SpriteTemplate &t, bool place, ManagedSprite **out, u32 count, u32 firstAt) {
  // From here `first` belongs to the array. Every slot of `out` must be null on entry, because the
  // cleanup below also visits slots not filled yet; the callers pass arrays from a zeroed record.
  out[firstAt] = first;
  if (place) ManagedSprite_SetPositionXY(first, t.x, t.y);
  for (u32 i = 0; i < count; i++) {
    if (i == firstAt) continue;
    ManagedSprite *s = SpriteSystem_NewSprite(spriteSystem, manager, &t);
    if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
    out[i] = s;
    if (s) continue;
    // `first` is deleted here too, so after false the caller frees just its record.
    for (u32 k = 0; k < count; k++)
      if (out[k]) Sprite_DeleteAndFreeResources(out[k]), out[k] = nullptr;
    return false;
  }
  return true;
}

void DeleteAll(ManagedSprite **sprites, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (sprites[i]) Sprite_DeleteAndFreeResources(sprites[i]), sprites[i] = nullptr;
}

// Hands `d` to the task, or releases it when no task could be started. In that case `d` is already
// gone when null comes back.
template <typename T>
static SysTask *StartStatus(BattleAnimSystem *system, SysTaskFunc func, T *d, void (*release)(void *)) {
  SysTask *task = BattleAnimSystem_StartAnimTask(system, func, d);
  if (!task) release(d);
  else BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

// ---------------------------------------------------------------- sleep

struct SleepData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  u32 state;
  s32 wait;
  s32 directionX;
  ManagedSprite *sprites[2];
  PosLerpContext pos[2];
  ScaleLerpContext scale[2];
};

void SleepFree(void *param) {
  auto *d = (SleepData *)param;
  DeleteAll(d->sprites, 2);
  BattleAnimUtil_Free(d);
}

// Each sprite drifts 16 pixels sideways and 32 up from where it stands, in 32 steps, while growing
// from 2/10 to 10/10 of its size. With a direction of 1, a sprite at (100, 80) ends at (116, 48).
void SleepSprite_Init(SleepData *d, u32 i) {
  ManagedSprite *s = d->sprites[i];
  ManagedSprite_SetAffineOverwriteMode(s, 2);
  ManagedSprite_SetDrawFlag(s, TRUE);
  s16 x, y;
  ManagedSprite_GetPositionXY(s, &x, &y);
  PosLerpContext_Init(&d->pos[i], x, (s16)(x + 16 * d->directionX), y, (s16)(y - 32), 32);
  ScaleLerpContext_Init(&d->scale[i], 2, 10, 10, 32);
}

// True once the sprite has grown to full size, then hidden.
bool SleepSprite_Update(SleepData *d, u32 i) {
  PosLerpContext_UpdateAndApplyToSprite(&d->pos[i], d->sprites[i]);
  if (ScaleLerpContext_UpdateAndApplyToSprite(&d->scale[i], d->sprites[i])) return false;
  ManagedSprite_SetDrawFlag(d->sprites[i], FALSE);
  return true;
}

// Two sprites with a staggered start. State 1 counts the wait from 8 down to -1 in 9 calls, so
// sprite 1 starts 10 calls after sprite 0.
void BattleAnimTask_SleepSprite(SysTask *task, void *param) {
  auto *d = (SleepData *)param;
  switch (d->state) {
    case 0:
      SleepSprite_Init(d, 0);
      SleepSprite_Update(d, 0);
      d->wait = 8;
      d->state = 1;
      break;
    case 1:
      d->wait--;
      SleepSprite_Update(d, 0);
      if (d->wait < 0) d->state = 2;
      break;
    case 2:
      SleepSprite_Init(d, 1);
      SleepSprite_Update(d, 1);
      SleepSprite_Update(d, 0);
      d->state = 3;
      break;
    case 3:
      // Sprite 0's result is ignored: with equal lengths, the later sprite 1 finishes last and
      // ends the effect.
      SleepSprite_Update(d, 0);
      if (SleepSprite_Update(d, 1)) d->state = 4;
      break;
    default:
      BattleAnimSystem_EndAnimTask(d->system, task);
      SleepFree(d);
      return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// ---------------------------------------------------------------- burn

struct BurnData {
  BattleAnimSystem *system;
  SpriteManager *manager;
  ManagedSprite *sprites[kBurnSprites];
  s32 visibleFrames[kBurnSprites];
  s32 delayFrames[kBurnSprites];
  u32 state;
};

void BurnFree(void *param) {
  auto *d = (BurnData *)param;
  DeleteAll(d->sprites, kBurnSprites);
  BattleAnimUtil_Free(d);
}

// Anim numbers go in pairs: 0, 0, 1, 1, 2, 2. The sideways offsets are 40, 28, 16, 4, -8 and -20
// times the direction, counted from the attacker's place, which the sprite must already have.
void BurnSprite_Init(BurnData *d, u32 i, s32 directionX) {
  ManagedSprite *s = d->sprites[i];
  ManagedSprite_SetAnim(s, i / 2);
  d->visibleFrames[i] = 2 * (s32)i;
  // The delay is the same for all six, which makes them show together; the visible frames differ,
  // so they go in index order.
  d->delayFrames[i] = 16;
  ManagedSprite_OffsetPositionXY(s, (s16)((40 - 12 * (s32)i) * directionX), 40);
}

// Shown once its delay is over, hidden after its visible frames; true from then on.
bool BurnSprite_Update(BurnData *d, u32 i) {
  // All six show on call 16. Sprite 0 is hidden on call 17, and sprite 5, with 10 frames to count,
  // on call 27.
  if (d->delayFrames[i] > 0) {
    if (--d->delayFrames[i] == 0) ManagedSprite_SetDrawFlag(d->sprites[i], TRUE);
    return false;
  }
  if (d->visibleFrames[i] > 0) {
    d->visibleFrames[i]--;
    return false;
  }
  ManagedSprite_SetDrawFlag(d->sprites[i], FALSE);
  return true;
}

void BattleAnimTask_BurnSprite(SysTask *task, void *param) {
  auto *d = (BurnData *)param;
  if (d->state == 0) {
    bool last = false;
    // Each pass overwrites `last`, leaving the result of sprite 5. Its count is the longest, so
    // when it is done all are.
    for (u32 i = 0; i < kBurnSprites; i++) last = BurnSprite_Update(d, i);
    if (last) d->state = 1;
    SpriteSystem_DrawSprites(d->manager);
    return;
  }
  BattleAnimSystem_EndAnimTask(d->system, task);
  BurnFree(d);
}

// ---------------------------------------------------------------- freeze

struct FreezeData {
  BattleAnimSystem *system;
  u32 state;
  u32 basePaletteOffset;
  SpriteManager *manager;
  ManagedSprite *sprite;
  AlphaFadeContext fade;
};

void FreezeFree(void *param) {
  auto *d = (FreezeData *)param;
  // The fade lives inside the record, so it is stopped before the record is freed. If the task
  // could not start, state 0 has not run and the fade is still zeroed.
  AlphaFadeContext_Stop(&d->fade);
  if (d->sprite) Sprite_DeleteAndFreeResources(d->sprite);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_Freeze(SysTask *task, void *param) {
  auto *d = (FreezeData *)param;
  switch (d->state) {
    case 0:
      // The weights go from 0 and 20 to 16 and 4. The blending set just below has the same
      // starting pair, so the first drawn frame matches the fade.
      AlphaFadeContext_Init(&d->fade, 0, 16, 20, 4, 10);
      ManagedSprite_SetDrawFlag(d->sprite, TRUE);
      BattleAnimUtil_SetSpriteBgBlending(d->system, 0, 20);
      d->state = 1;
      break;
    case 1:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      ManagedSprite_SetAnimateFlag(d->sprite, 1);
      ManagedSprite_SetAnimationSpeed(d->sprite, 4096);
      d->state = 2;
      break;
    // With a base of 5, animation frames 0 to 3 use palette offsets 5, 6, 7 and 5. The state lasts
    // until the animation stops by itself, so it needs one that doesn't loop.
    case 2:
      // Three palettes in turn from the sprite's own.
      ManagedSprite_SetExplicitPaletteOffset(d->sprite, d->basePaletteOffset + ManagedSprite_GetAnimationFrame(d->sprite) % 3);
      if (ManagedSprite_IsAnimated(d->sprite)) break;
      AlphaFadeContext_Init(&d->fade, 16, 0, 4, 20, 8);
      d->state = 3;
      break;
    case 3:
      if (!AlphaFadeContext_IsDone(&d->fade)) break;
      ManagedSprite_SetDrawFlag(d->sprite, FALSE);
      d->state = 4;
      break;
    default:
      BattleAnimSystem_EndAnimTask(d->system, task);
      FreezeFree(d);
      return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// ---------------------------------------------------------------- confusion

enum : u32 { kCircleSteps = 48, kCircleRadius = 204800, kSixth = 0x2AAA, kFrontFrom = 0x3FFF, kFrontTo = 0xBF49 };

struct ConfusionData {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *manager;
  u32 state;
  s32 wait;
  s32 directionX;
  ManagedSprite *sprites[kConfusionSprites];
  RevolutionContext circles[kConfusionSprites];
  AlphaFadeContext fade;
  // Centre of the circles, read once from the attacker when the effect is set up; later moves of
  // the attacker are not followed.
  s16 baseX, baseY;
};

void ConfusionFree(void *param) {
  auto *d = (ConfusionData *)param;
  AlphaFadeContext_Stop(&d->fade);
  DeleteAll(d->sprites, kConfusionSprites);
  BattleAnimUtil_Free(d);
}

void ConfusionStatusSprite_Init(ConfusionData *d) {
  for (u32 i = 0; i < kConfusionSprites; i++) {
    RevolutionContext &c = d->circles[i];
    // The radius 204800 is 50 in fixed point with 12 fraction bits (50 * 4096).
    RevolutionContext_Init(&c, 0, 0x7FFF, 0, 0, kCircleRadius, 0, kCircleSteps);
    // data[1] is the angle, with 0x10000 for a full turn. Each sprite starts 0x2AAA (10922), about
    // a sixth, after the one before, and the mask wraps the sum.
    c.data[1] = (s32)((c.data[1] + i * kSixth) & 0xFFFF);
    // The one use of directionX, so it must be set before the task first runs.
    c.data[5] *= d->directionX;
  }
}

// Behind the creature on the circle's far half, in front on the near one.
void ConfusionStatusSprite_Update(ConfusionData *d) {
  const u8 behind = (u8)(BattleAnimSystem_GetVoskelSpritePriority(d->system) + 1);
  for (u32 i = 0; i < kConfusionSprites; i++) {
    RevolutionContext &c = d->circles[i];
    RevolutionContext_Update(&c);
    // Just x follows the circle; the height stays put, and the change of priority gives the depth.
    ManagedSprite_SetPositionXY(d->sprites[i], (s16)(d->baseX + c.x), d->baseY);
    const u32 angle = (u32)c.data[1];
    // From 0x3FFF, a quarter turn, to 0xBF49, just short of three quarters, the sprite is in
    // front: 0x8000 gives 1, while 0x2000 gives one more than the battler's priority, which draws
    // it behind.
    ManagedSprite_SetExplicitPriority(d->sprites[i], angle < kFrontFrom || angle > kFrontTo ? behind : 1);
  }
}

void BattleAnimTask_ConfusionStatus(SysTask *task, void *param) {
  auto *d = (ConfusionData *)param;
  switch (d->state) {
    case 0:
      BattleAnimUtil_SetSpriteBgBlending(d->system, 1, 15);
      AlphaFadeContext_Init(&d->fade, 1, 16, 15, 0, 10);
      // The sprites were not placed when they were made, so the first update must come before the
      // first draw.
      ConfusionStatusSprite_Init(d);
      ConfusionStatusSprite_Update(d);
      d->state = 1;
      break;
    case 1:
      ConfusionStatusSprite_Update(d);
      if (AlphaFadeContext_IsDone(&d->fade)) d->wait = 28, d->state = 2;
      break;
    case 2:
      ConfusionStatusSprite_Update(d);
      // Started at 28, the wait drops below 0 on the 29th call, which starts the reverse fade.
      if (--d->wait < 0) {
        AlphaFadeContext_Init(&d->fade, 16, 1, 0, 15, 10);
        d->state = 3;
      }
      break;
    case 3:
      ConfusionStatusSprite_Update(d);
      if (AlphaFadeContext_IsDone(&d->fade)) d->state = 4;
      break;
    default:
      BattleAnimSystem_EndAnimTask(d->system, task);
      ConfusionFree(d);
      return;
  }
  SpriteSystem_DrawSprites(d->manager);
}

// Takes charge of `sprite` on failure: when the allocation fails or `ready` is false the sprite is
// deleted, so callers just return null.
template <typename T>
static T *NewStatus(BattleAnimSystem *system, ManagedSprite *sprite, bool ready = true) {
  T *d = ready ? NewRecord<T>(system) : nullptr;
  if (!d) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  d->system = system;
  return d;
}

void Prepare(ManagedSprite *s, bool hidden) {
  ManagedSprite_SetPriority(s, kStatusPriority);
  ManagedSprite_SetExplicitPriority(s, 1);
  if (hidden) ManagedSprite_SetDrawFlag(s, FALSE);
}

}  // namespace

SysTask *BattleAnimSpriteFunc_Sleep(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                    ManagedSprite *sprite) {
  auto *d = NewStatus<SleepData>(system, sprite);
  if (!d) return nullptr;
  d->manager = spriteManager;
  d->directionX = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  if (!MakeSprites(system, spriteSystem, spriteManager, sprite, AtAttacker(system), true, d->sprites, 2, 0)) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  for (ManagedSprite *s : d->sprites) Prepare(s, true);
  return StartStatus(system, BattleAnimTask_SleepSprite, d, SleepFree);
}

SysTask *BattleAnimSpriteFunc_Burn(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                   ManagedSprite *sprite) {
  auto *d = NewStatus<BurnData>(system, sprite);
  if (!d) return nullptr;
  d->manager = spriteManager;
  const s32 dir = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  // The given sprite takes the last slot, the one that stays visible longest.
  if (!MakeSprites(system, spriteSystem, spriteManager, sprite, AtAttacker(system), true, d->sprites, kBurnSprites,
                   kBurnSprites - 1)) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  // Counts from 5 down to 0; with an unsigned i, a test for i >= 0 would not end the loop.
  for (u32 i = kBurnSprites; i-- > 0;) {
    Prepare(d->sprites[i], true);
    BurnSprite_Init(d, i, dir);
  }
  return StartStatus(system, BattleAnimTask_BurnSprite, d, BurnFree);
}

SysTask *BattleAnimSpriteFunc_Freeze(BattleAnimSystem *system, SpriteSystem *, SpriteManager *spriteManager,
                                     ManagedSprite *sprite) {
  auto *d = NewStatus<FreezeData>(system, sprite);
  if (!d) return nullptr;
  d->manager = spriteManager, d->sprite = sprite;
  Prepare(sprite, true);
  // Translucent mode is what lets the blend weights of the fade act on the sprite.
  ManagedSprite_SetExplicitOamMode(sprite, GX_OAM_MODE_XLU);
  d->basePaletteOffset = ManagedSprite_GetExplicitPaletteOffset(sprite);
  return StartStatus(system, BattleAnimTask_Freeze, d, FreezeFree);
}

SysTask *BattleAnimSpriteFunc_ConfusionStatus(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                              SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system);
  // A missing attacker sprite takes the same path as a failed allocation, so the attributes below
  // are not read from null.
  auto *d = NewStatus<ConfusionData>(system, sprite, attacker != nullptr);
  if (!d) return nullptr;
  d->spriteSystem = spriteSystem, d->manager = spriteManager;
  d->baseX = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), d->baseY = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y);
  SpriteTemplate t;
  BattleAnimSystem_GetLastSpriteTemplate(&t, system);
  if (!MakeSprites(system, spriteSystem, spriteManager, sprite, t, false, d->sprites, kConfusionSprites, 0)) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  for (ManagedSprite *s : d->sprites) {
    ManagedSprite_SetPriority(s, kStatusPriority);
    ManagedSprite_SetExplicitOamMode(s, GX_OAM_MODE_XLU);
    ManagedSprite_SetAnimateFlag(s, 1);
  }
  d->directionX = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  return StartStatus(system, BattleAnimTask_ConfusionStatus, d, ConfusionFree);
}

}  // namespace QZ_NS
