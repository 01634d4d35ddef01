// Sprite routines: the effect sprite a script made with AddSpriteWithFunc
// becomes Swagger's marks, StringShot's threads, FollowMe's walking
// figure, Fissure's crack, EscapeItem's thrown object, or is simply offset
// and played. Each task ticks and draws its sprite and deletes it at its end.
#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// STRING_SHOT_THREADS is both the number of timing rows and the cap on threads; it must not exceed
// the 8 slots in StringShotData.
enum : u32 { STRING_SHOT_THREADS = 6, FOLLOW_ME_STEPS = 48, EXAMPLE_PRIORITY = 4096 };

// Per thread: the frame it starts blinking on and its blink interval.
QZ_MACHDATA u8 sStringShotSpriteTimings[STRING_SHOT_THREADS][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_funcs_sStringShotSpriteTimings", sStringShotSpriteTimings, "u8*2")
// The figure's steps, read until 255; 0 passes it behind or in front.
QZ_MACHDATA s16 sFollowMeSpriteOffsets[FOLLOW_ME_STEPS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_funcs_sFollowMeSpriteOffsets", sFollowMeSpriteOffsets, "s16")

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

// Either pointer may be null and its half is then left out. The tick comes first so that the draw
// shows the new animation frame.
void TickAndDraw(ManagedSprite *sprite, SpriteManager *manager) {
  if (sprite) ManagedSprite_TickFrame(sprite);
  if (manager) SpriteSystem_DrawSprites(manager);
}

// The sprite deleted with the block; the task ended.
void EndWithSprite(BattleAnimSystem *system, SysTask *task, void *data, ManagedSprite *sprite) {
  // Deleted before the task is ended with its block, after which callers must return without
  // touching either.
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
  BattleAnimFuncs_EndTask(system, task, data);
}

// A routine that has no block or task still owns its sprite.
SysTask *StartOrDrop(BattleAnimSystem *system, SysTaskFunc func, void *data, ManagedSprite *sprite) {
  // On success the system is told which sprite goes with the task; on failure the sprite is
  // deleted here, so the caller has nothing left to clean up.
  SysTask *task = BattleAnimFuncs_StartTask(system, func, data);
  if (!task && sprite) Sprite_DeleteAndFreeResources(sprite);
  else if (task) BattleAnimSystem_SetTaskSprite(system, task, sprite);
  return task;
}

// ---------------------------------------------------------------- string shot

struct StringShotData {
  // The thread count tells how many entries of the sprite array are filled, and every loop over
  // the sprites is bounded by it. The frame counter serves the blinking first and the hold after
  // the scaling later; a and b are the two blend weights of the final fade.
  u8 state;
  u8 threads;
  u8 blink[8];
  u8 frame;
  u8 a;
  u8 b;
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[8];
  ScaleLerpContext scale;
};

// Runs through blinking, scaling, a hold and a fade, one state at a time, then frees everything in
// the default case. The other states fall out of the switch to the shared tick and draw.
void BattleAnimTask_StringShotSprite(SysTask *task, void *param) {
  auto *d = (StringShotData *)param;
  switch (d->state) {
    case 0:
      d->frame++;
      for (u32 i = 0; i < d->threads; i++) {
        const u8 start = sStringShotSpriteTimings[i][0], interval = sStringShotSpriteTimings[i][1];
        // Kept hidden until its own start frame, so the threads can appear one after another.
        if (d->frame < start) {
          ManagedSprite_SetDrawFlag(d->sprites[i], FALSE);
        } else if (++d->blink[i] >= interval) {
          // The start frame itself counts: with interval 3 the thread first toggles two frames
          // after its start, then every third frame.
          d->blink[i] = 0;
          ManagedSprite_SetDrawFlag(d->sprites[i], !ManagedSprite_GetDrawFlag(d->sprites[i]));
        }
      }
      if (d->frame >= 45) {
        // Blinking may have left some threads hidden at this moment, so all are shown before the
        // scaling begins.
        for (u32 i = 0; i < d->threads; i++) ManagedSprite_SetDrawFlag(d->sprites[i], TRUE);
        // Cleared because state 2 counts its hold with the same field.
        d->frame = 0;
        d->state = 1;
      }
      break;
    case 1:
      ScaleLerpContext_InitXY(&d->scale, 100, 60, 100, 100, 100, 10);
      d->state = 2;
      break;
    case 2:
      // While the scaling runs the frame counter rests. The hold then lasts 45 runs, counting the
      // one on which the scaling reports its end.
      if (ScaleLerpContext_UpdateXY(&d->scale)) {
        for (u32 i = 0; i < d->threads; i++) ScaleLerpContext_ApplyToSprite(&d->scale, d->sprites[i]);
      } else if (++d->frame > 44) {
        d->state = 3;
      }
      break;
    case 3:
      // One weight falls as the other rises, from 15 and 0 to 0 and 15 in fifteen frames, so their
      // sum stays 15.
      if (d->a > 0) d->a--;
      if (d->b < 15) d->b++;
      G2_ChangeBlendAlpha(d->a, d->b);
      if (d->a == 0 && d->b == 15) d->state = 4;
      break;
    default:
      // Several sprites and a block from Heap_Alloc need their own clean-up here, not
      // EndWithSprite. The block goes last because its system is still read, and the return keeps
      // the deleted sprites from being ticked.
      for (u32 i = 0; i < d->threads; i++) Sprite_DeleteAndFreeResources(d->sprites[i]);
      BattleAnimSystem_EndAnimTask(d->system, task);
      Heap_Free(d);
      return;
  }
  for (u32 i = 0; i < d->threads; i++) Sprite_TickFrame(d->sprites[i]->sprite);
  SpriteSystem_DrawSprites(d->spriteManager);
}

// ---------------------------------------------------------------- swagger

struct SwaggerData {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprite;
  ScaleLerpContext scale;
  // 0 while the mark grows and 1 while it shrinks back; SwaggerSprite_StartPop clears it for the
  // second mark.
  s32 popFlag;
  s32 dir;
  s32 pause;
  s32 state;
  s16 defenderX;
  s16 defenderY;
};

// One sprite serves for both marks, so its position, visibility and scaling are all set afresh for
// each pop.
void SwaggerSprite_StartPop(SwaggerData *d, s16 x, s16 y) {
  ManagedSprite_SetDrawFlag(d->sprite, TRUE);
  ManagedSprite_SetPositionXY(d->sprite, x, y);
  d->popFlag = 0;
  // Scales are given over a base of 10, so 14 stands for 1.4 and the 12 used later for 1.2.
  ScaleLerpContext_Init(&d->scale, 10, 10, 14, 4);
}

// 1.0 to 1.4, then back to 1.2; true once the mark is gone.
bool SwaggerSprite_UpdatePop(SwaggerData *d) {
  if (ScaleLerpContext_UpdateAndApplyToSprite(&d->scale, d->sprite)) return false;
  if (!d->popFlag) {
    d->popFlag = 1;
    ScaleLerpContext_Init(&d->scale, 14, 10, 12, 2);
    return false;
  }
  // Hidden as soon as it has shrunk, so nothing shows during the pause between the two marks.
  ManagedSprite_SetDrawFlag(d->sprite, FALSE);
  return true;
}

// With dir 1 and the defender at 190, 50, the first mark pops at 214, 34 and the second on the
// other side at 166, 26. True is returned once both are done.
bool SwaggerSprite_UpdatePops(SwaggerData *d) {
  switch (d->state) {
    case 0:
      SwaggerSprite_StartPop(d, (s16)(d->defenderX + d->dir * 24), (s16)(d->defenderY - 16));
      d->state = 1;
      return false;
    case 1:
      if (SwaggerSprite_UpdatePop(d)) d->state = 2;
      return false;
    case 2:
      // A pause of 4 lets four frames pass and starts the second mark on the fifth.
      if (--d->pause < 0) {
        d->state = 3;
        SwaggerSprite_StartPop(d, (s16)(d->defenderX - d->dir * 24), (s16)(d->defenderY - 24));
      }
      return false;
    case 3:
      if (SwaggerSprite_UpdatePop(d)) d->state = 4;
      return false;
    default: return true;
  }
}

void BattleAnimTask_SwaggerSprite(SysTask *task, void *param) {
  auto *d = (SwaggerData *)param;
  // Checked before anything else, so the sprite is deleted one run after the last pop ended and is
  // not drawn again.
  if (d->state == 5) {
    EndWithSprite(d->system, task, d, d->sprite);
    return;
  }
  if (SwaggerSprite_UpdatePops(d)) d->state = 5;
  // Drawn without a tick, as the mark's movement comes from its scaling and not from animation
  // frames.
  SpriteSystem_DrawSprites(d->spriteManager);
}

// ---------------------------------------------------------------- played to the end

struct PlayedData {
  // NewWithSprite fills members named common and sprite, so the blocks made through it must keep
  // both names.
  BattleAnimCommonData common;
  ManagedSprite *sprite;
};

void PlayToEnd(SysTask *task, PlayedData *d) {
  // Tested before the tick, so deletion waits for the run after the animation has ended. The
  // sprite must already be animating when the task first runs, or it is removed at once.
  if (ManagedSprite_IsAnimated(d->sprite)) {
    TickAndDraw(d->sprite, d->common.effectSpriteManager);
    return;
  }
  EndWithSprite(d->common.system, task, d, d->sprite);
}

void BattleAnimTask_OffsetAndAnimateSprite(SysTask *task, void *param) { PlayToEnd(task, (PlayedData *)param); }
void BattleAnimTask_FissureSprite(SysTask *task, void *param) { PlayToEnd(task, (PlayedData *)param); }

// ---------------------------------------------------------------- follow me

struct FollowMeData {
  BattleAnimCommonData common;  // work byte 0 the state
  ManagedSprite *sprite;
  ValueLerpContext rotation;
  s32 index;  // into the steps, then the swing counter
};

void BattleAnimTask_FollowMeSprite(SysTask *task, void *param) {
  auto *d = (FollowMeData *)param;
  BattleAnimSystem *system = d->common.system;
  switch (d->common.state) {
    case 0: {
      // An index past the table counts as 255, so steps without an end mark still lead on to the
      // swinging.
      const s16 v = d->index < (s32)FOLLOW_ME_STEPS ? sFollowMeSpriteOffsets[d->index++] : 255;
      if (v == 255) {
        ManagedSprite_SetAffineOverwriteMode(d->sprite, 2);
        ValueLerpContext_Init(&d->rotation, 0, 3640, 4);
        ManagedSprite_SetAffineTranslation(d->sprite, -8, 16);
        // The step index becomes the swing counter of state 1 and has to start again from 0.
        d->index = 0;
        d->common.state = 1;
        break;
      }
      if (v == 0) {
        // The figure starts at the battler sprites' priority, so the first 0 gives it background
        // 2's priority and the next one brings it back. A 0 also takes one frame, as the offset
        // below then moves nothing.
        const u32 copies = BattleAnimSystem_GetVoskelSpritePriority(system);
        const bool inFront = ManagedSprite_GetExplicitPriority(d->sprite) == copies;
        ManagedSprite_SetExplicitPriority(d->sprite, (u8)(inFront ? BattleAnimSystem_GetBgPriority(system, 2) : copies));
      }
      ManagedSprite_OffsetPositionXY(d->sprite, v, 0);
      break;
    }
    case 1: {
      if (ValueLerpContext_Update(&d->rotation)) {
        // Negative angles wrap into the unsigned 16-bit range: -3640 becomes 61896.
        ManagedSprite_SetAffineZRotation(d->sprite, (u16)d->rotation.data[0]);
        break;
      }
      // Counts 0 to 4 start the swings in the table, count 5 starts none, and 6 moves on to the
      // end state.
      if (d->index > 5) {
        d->common.state = 2;
        break;
      }
      // Each row starts where the one before it stopped, and the first carries on from the 0 to
      // 3640 turn begun in state 0. The last row returns to 0, leaving the figure upright.
      static constexpr s32 kSwings[5][3] = {{3640, -3640, 4}, {-3640, 3640, 4}, {3640, -3640, 4}, {-3640, 3640, 4}, {3640, 0, 2}};
      if (d->index < 5) ValueLerpContext_Init(&d->rotation, kSwings[d->index][0], kSwings[d->index][1], kSwings[d->index][2]);
      d->index++;
      break;
    }
    default: EndWithSprite(system, task, d, d->sprite); return;
  }
  TickAndDraw(d->sprite, d->common.effectSpriteManager);
}

// ---------------------------------------------------------------- escape item

struct EscapeItemData {
  BattleAnimCommonData common;  // work byte 0 the state
  ManagedSprite *sprite;
  s32 a;
  s32 b;
  // The horizontal and vertical halves of one curve, set up and advanced together.
  XYTransformContext path[2];
};

void BattleAnimTask_EscapeItemSprite(SysTask *task, void *param) {
  auto *d = (EscapeItemData *)param;
  switch (d->common.state) {
    case 0:
      XYTransformContext_InitParabolic(&d->path[0], &d->path[1], -30, 112, 160, 112, 21, 0x40000);
      d->common.state = 1;
      break;
    case 1:
      if (!XYTransformContext_UpdateAndApplyParabolic(&d->path[0], &d->path[1], d->sprite)) d->common.state = 2;
      break;
    case 2:
      // The item may land before its animation is over; the break still reaches the tick below,
      // without which the animation would never end.
      if (ManagedSprite_IsAnimated(d->sprite)) break;
      // OAM mode 1 makes a sprite translucent on this hardware, which lets the blend weights act
      // on it. It is set only now, so the item is solid during its flight.
      ManagedSprite_SetExplicitOamMode(d->sprite, 1);
      d->a = 16, d->b = 0;
      BattleAnimUtil_SetSpriteBgBlending(d->common.system, 16, 0);
      d->common.state = 3;
      break;
    case 3:
      // The weights go from 16 and 0 to 0 and 16 in sixteen frames. Both arrive together, so
      // testing one of them is enough.
      if (d->a > 0) d->a--;
      if (d->b < 16) d->b++;
      G2_ChangeBlendAlpha((u32)d->a, (u32)d->b);
      if (d->a == 0) d->common.state = 4;
      break;
    default: EndWithSprite(d->common.system, task, d, d->sprite); return;
  }
  TickAndDraw(d->sprite, d->common.effectSpriteManager);
}

// Takes charge of the sprite at once: without memory it is deleted and null returned, so the
// callers can simply return. Otherwise the block holds it until StartOrDrop passes both to the
// task.
template <typename Data>
Data *NewWithSprite(BattleAnimSystem *system, ManagedSprite *sprite) {
  auto *d = (Data *)BattleAnimUtil_Alloc(system, sizeof(Data));
  if (!d) {
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->sprite = sprite;
  return d;
}

}  // namespace

SysTask *BattleAnimSpriteFunc_StringShot(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                         SpriteManager *spriteManager, ManagedSprite *sprite) {
  // Taken straight from the animation's heap, so it must go back through Heap_Free, as both the
  // task's end and the release function do.
  auto *d = (StringShotData *)Heap_Alloc(BattleAnimSystem_GetHeapID(system), sizeof(StringShotData));
  if (!d) {
    ErrorHandling_AssertFail();
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  d->system = system, d->spriteSystem = spriteSystem, d->spriteManager = spriteManager;
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  // Must match the weights given to the hardware on the next line, since the fade in state 3
  // counts on from these fields.
  d->a = 15, d->b = 0;
  G2_ChangeBlendAlpha(15, 0);
  // At least the given thread, at most one per row of timings.
  s32 threads = Var(system, 0);
  // A script value of 0 gives 1 thread and 9 gives 6, which keeps the timing lookups inside the
  // table.
  threads = threads < 1 ? 1 : threads > (s32)STRING_SHOT_THREADS ? (s32)STRING_SHOT_THREADS : threads;
  d->sprites[0] = sprite;
  s16 pos[2];
  const u32 defender = BattleAnimSystem_GetDefender(system);
  BattleAnimUtil_GetBattlerTypeDefaultPos(BattleAnimUtil_GetBattlerSide(system, defender) == 4 ? 1 : 0,
                                          BattleAnimSystem_IsContest(system), pos);
  SpriteTemplate tmpl;
  // The extra threads are made from the template of the last sprite, so they need no resources
  // named here.
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  // Counts the sprites that exist, not those asked for. A creation that fails leaves no gap: with
  // 4 wanted and one failing, slots 0 to 2 are filled.
  d->threads = 1;
  for (s32 i = 1; i < threads; i++)
    if ((d->sprites[d->threads] = SpriteSystem_NewSprite(spriteSystem, spriteManager, &tmpl))) d->threads++;
  for (u32 i = 0; i < d->threads; i++) {
    ManagedSprite *s = d->sprites[i];
    ManagedSprite_SetPositionXY(s, pos[0], pos[1]);
    d->blink[i] = 0;
    ManagedSprite_SetAffineOverwriteMode(s, 2);
    // Threads sit 4 pixels apart, the first 32 below the default position and a sixth 12 below it.
    ManagedSprite_OffsetPositionXY(s, 0, (s16)(32 - 4 * (s32)i));
    ManagedSprite_SetExplicitOamMode(s, 1);
  }
  // Frees the sprites and block when the task cannot start, and is handed to the system for a
  // running task. The task's own last state does the same work itself.
  auto release = [](void *param) {
    auto *data = (StringShotData *)param;
    for (u32 i = 0; i < data->threads; i++) Sprite_DeleteAndFreeResources(data->sprites[i]);
    Heap_Free(data);
  };
  SysTask *task = BattleAnimSystem_StartAnimTaskEx(system, BattleAnimTask_StringShotSprite, d, EXAMPLE_PRIORITY);
  if (!task) release(d);
  else BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

SysTask *BattleAnimSpriteFunc_Swagger(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                      ManagedSprite *sprite) {
  auto *d = (SwaggerData *)BattleAnimUtil_Alloc(system, sizeof(SwaggerData));
  if (!d) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  d->system = system, d->spriteSystem = spriteSystem, d->spriteManager = spriteManager, d->sprite = sprite;
  ManagedSprite_SetPriority(sprite, 100);
  ManagedSprite_SetExplicitPriority(sprite, 1);
  ManagedSprite_SetAffineOverwriteMode(sprite, 2);
  // Hidden until the first pop begins on the task's first run.
  ManagedSprite_SetDrawFlag(sprite, FALSE);
  d->pause = 4;
  d->dir = BattleAnimUtil_GetTransformDirectionX(system, BattleAnimSystem_GetAttacker(system));
  // The position is read once here, so the marks do not follow a defender that moves later.
  if (VoskelSprite *defender = BattleAnimSystem_GetBattlerSprite(system, BattleAnimSystem_GetDefender(system))) {
    d->defenderX = (s16)VoskelSprite_GetAttribute(defender, VOSKEL_SPRITE_ATTR_X);
    d->defenderY = (s16)VoskelSprite_GetAttribute(defender, VOSKEL_SPRITE_ATTR_Y);
  }
  return StartOrDrop(system, BattleAnimTask_SwaggerSprite, d, sprite);
}

SysTask *BattleAnimSpriteFunc_OffsetAndAnimate(BattleAnimSystem *system, SpriteSystem *, SpriteManager *,
                                               ManagedSprite *sprite) {
  auto *d = NewWithSprite<PlayedData>(system, sprite);
  if (!d) return nullptr;
  // Script variables 0 and 1 are added to the place the sprite already has; 8 and -4 move it 8
  // right and 4 up.
  ManagedSprite_OffsetPositionXY(sprite, (s16)Var(system, 0), (s16)Var(system, 1));
  return StartOrDrop(system, BattleAnimTask_OffsetAndAnimateSprite, d, sprite);
}

SysTask *BattleAnimSpriteFunc_FollowMe(BattleAnimSystem *system, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) {
  auto *d = NewWithSprite<FollowMeData>(system, sprite);
  if (!d) return nullptr;
  const u32 defender = BattleAnimSystem_GetDefender(system);
  // Replaces whatever position the script gave, so it must come before the 12-pixel shift down
  // below.
  ManagedSprite_SetPositionXY(sprite, BattleAnimUtil_GetBattlerPos(system, defender, 0),
                              BattleAnimUtil_GetBattlerPos(system, defender, 1));
  const bool enemy = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 4;
  ManagedSprite_SetAnim(sprite, enemy ? 1 : 0);
  // The steps compare against this same priority to decide which way a 0 switches the figure.
  ManagedSprite_SetExplicitPriority(sprite, (u8)BattleAnimSystem_GetVoskelSpritePriority(system));
  ManagedSprite_OffsetPositionXY(sprite, 0, 12);
  return StartOrDrop(system, BattleAnimTask_FollowMeSprite, d, sprite);
}

SysTask *BattleAnimSpriteFunc_Fissure(BattleAnimSystem *system, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) {
  auto *d = NewWithSprite<PlayedData>(system, sprite);
  if (!d) return nullptr;
  // Contests use a fixed spot. In battle the crack takes the defender's horizontal position but a
  // fixed height, 126 on the player's side and 32 on the other, with a separate animation for each
  // side.
  if (BattleAnimSystem_IsContest(system)) {
    ManagedSprite_SetPositionXY(sprite, 72, 32);
    ManagedSprite_SetAnim(sprite, 0);
  } else {
    const u32 defender = BattleAnimSystem_GetDefender(system);
    const bool player = BattleAnimUtil_GetBattlerSide(system, defender) == 3;
    ManagedSprite_SetPositionXY(sprite, BattleAnimUtil_GetBattlerPos(system, defender, 0), player ? 126 : 32);
    ManagedSprite_SetAnim(sprite, player ? 1 : 0);
  }
  ManagedSprite_SetExplicitPriority(sprite, (u8)BattleAnimSystem_GetBgPriority(system, 2));
  return StartOrDrop(system, BattleAnimTask_FissureSprite, d, sprite);
}

SysTask *BattleAnimSpriteFunc_EscapeItem(BattleAnimSystem *system, SpriteSystem *, SpriteManager *,
                                         ManagedSprite *sprite) {
  auto *d = NewWithSprite<EscapeItemData>(system, sprite);
  if (!d) return nullptr;
  // Waits beyond the left edge, because the curve is set up on the task's first run and moves the
  // sprite only from the second.
  ManagedSprite_SetPositionXY(sprite, -30, 160);
  ManagedSprite_SetExplicitPriority(sprite, (u8)BattleAnimSystem_GetBgPriority(system, 2));
  return StartOrDrop(system, BattleAnimTask_EscapeItemSprite, d, sprite);
}

}  // namespace QZ_NS
