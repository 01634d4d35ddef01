// Groups of one effect sprite: the script's sprite and copies of it from
// the last template. Taunt's marks fade in and out, Helping Hand's hands
// meet in pairs, Assist's paws pop up and run off, Metal Claw's claws stand
// in a square, Ingrain's roots grow and flash, Frenzy Plant's plants grow
// along the line to the defender. Each deletes its sprites at its end.
#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/math_util.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

namespace {

// There are twice as many paws as paw areas, so paws i and i + 6 start from the same area.
enum : u32 { kHands = 6, kHandMoves = 4, kPaws = 12, kPawAreas = 6, kPawDestinations = 6 };

// Where one move ends: the first pair of numbers is for slot 0 of the moving pair, the second for
// slot 1. The start is wherever the hand stands when the move begins.
struct HandMove {
  s16 firstX, firstY, secondX, secondY;
};

// Where a paw starts: x = b + a random below d, y = a + a random below c.
struct PawArea {
  s16 a, b, c, d;
};

}  // namespace

// Start x and y of each hand, by its index in the group.
QZ_MACHDATA static s16 sHelpingHandSpritePositions[kHands][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_groups_sHelpingHandSpritePositions", sHelpingHandSpritePositions, "s16")
QZ_MACHDATA static HandMove sHelpingHandPairMovementDests[kHandMoves];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_groups_sHelpingHandPairMovementDests", sHelpingHandPairMovementDests, "s16")
QZ_MACHDATA static u8 sHelpingHandPairMovementFrames[kHandMoves];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_groups_sHelpingHandPairMovementFrames", sHelpingHandPairMovementFrames, "u8")
QZ_MACHDATA static PawArea sAssistPawOffsets[kPawAreas];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_groups_sAssistPawOffsets", sAssistPawOffsets, "s16")
QZ_MACHDATA static s16 sAssistPawSpriteDestinations[kPawDestinations][2];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_sprite_groups_sAssistPawSpriteDestinations", sAssistPawSpriteDestinations, "s16")

namespace {

using namespace anim_task;

// The animation tasks' own priority; the paws run before their controller.
enum : u32 { kGroupPriority = 1100, kPawPriority = 1099, kPawControlPriority = 1101, kRootFadePriority = 1002 };

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

// A random number below `n`; none below 0 or 1.
u32 RandomBelow(s32 n) { return n > 0 ? LCRNG_Next() % (u32)n : 0; }

// `first` and copies of it up to `count`; the sprites made.
u32 MakeGroup(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager, ManagedSprite *first,
              ManagedSprite **sprites, u32 count) {
  // The slot where the making fails is left null and the ones after it are not written, so the
  // caller's array must already be null there. Callers pass arrays that were zeroed first.
  SpriteTemplate tmpl;
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  sprites[0] = first;
  u32 made = 1;
  // A full manager gives a sprite without its cell sprite: the group stops there.
  for (; made < count; made++) {
    ManagedSprite *s = SpriteSystem_NewSprite(spriteSystem, manager, &tmpl);
    if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
    if (!(sprites[made] = s)) break;
  }
  // Counts the given sprite too, so the result is at least 1 and slots below it are not null.
  return made;
}

// Nulls the slots as it goes, so a second call on the same array does nothing.
void DeleteGroup(ManagedSprite **sprites, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (sprites[i]) Sprite_DeleteAndFreeResources(sprites[i]);
    sprites[i] = nullptr;
  }
}

void TickIfShown(ManagedSprite *sprite) {
  if (sprite && ManagedSprite_GetDrawFlag(sprite)) ManagedSprite_TickFrame(sprite);
}

// Toward `target` by one; true once there.
bool Toward(u8 *value, u8 target) {
  // The result is read after the step: 14 toward 15 becomes 15 and answers true in that same call.
  if (*value < target) (*value)++;
  else if (*value > target) (*value)--;
  return *value == target;
}

// The task with `release` for a broken script, or the record released.
template <typename Data>
static SysTask *StartGroup(BattleAnimSystem *system, SysTaskFunc func, Data *d, void (*release)(void *), u32 priority) {
  // When no task starts, the release has already freed the record and its sprites, so a caller
  // that gets null must not touch `d` again.
  SysTask *task = BattleAnimSystem_StartAnimTaskEx(system, func, d, priority);
  if (!task) release(d);
  else BattleAnimSystem_SetTaskRelease(system, task, release);
  return task;
}

void EndGroup(BattleAnimSystem *system, SysTask *task, void *d, void (*release)(void *)) {
  // Frees `d` after the task is ended. A task that calls this has to return at once, since its own
  // record is gone.
  BattleAnimSystem_EndAnimTask(system, task);
  release(d);
}

// What a group is made and drawn with.
struct GroupOwners {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
};

// A zeroed work record, or none with the sprite deleted (also when the
// routine lacks what it needs).
template <typename T>
static T *NewOwnRecord(BattleAnimSystem *system, ManagedSprite *sprite, bool ready = true) {
  // Takes over the sprite in both outcomes: either the caller stores it in the record, or it is
  // deleted here. A routine that gets null just returns null to the script.
  T *d = ready ? NewRecord<T>(system) : nullptr;
  if (!d) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  *d = {};
  // The zeroed record gives state 0, zero counters and null sprite slots, which the free functions
  // and the null checks in the tasks rely on.
  return d;
}

// With the systems and the manager the group is drawn by.
template <typename T>
static T *NewListRecord(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *manager,
                        ManagedSprite *sprite) {
  T *d = NewOwnRecord<T>(system, sprite);
  if (d) d->own = {system, spriteSystem, manager};
  return d;
}

// With the common data record.
template <typename T>
static T *NewCommonRecord(BattleAnimSystem *system, ManagedSprite *sprite, bool ready = true) {
  T *d = NewOwnRecord<T>(system, sprite, ready);
  if (d) BattleAnimSystem_GetCommonData(system, &d->common);
  return d;
}

// ---------------------------------------------------------------- taunt

enum : u32 { kTauntSprites = 8, kTauntFadeIn = 45, kTauntOpaque = 15 };

// State 0 fades in and holds, 1 fades out, 2 ends. `a` and `b` are the two blend weights, moved in
// opposite directions between 0 and 15.
struct TauntData {
  u8 state;
  u8 frame;
  u8 count;
  u8 a;
  u8 b;
  GroupOwners own;
  ManagedSprite *sprites[kTauntSprites];
};

void TauntFree(void *param) {
  auto *d = (TauntData *)param;
  DeleteGroup(d->sprites, d->count);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_TauntSprite(SysTask *task, void *param) {
  auto *d = (TauntData *)param;
  switch (d->state) {
    case 0:
      // The weights reach 15 and 0 after 15 frames, then stay there until `frame` gets to 45: 15
      // frames of fading in and 30 of holding.
      if (d->a < kTauntOpaque) d->a++;
      if (d->b > 0) d->b--;
      G2_ChangeBlendAlpha(d->a, d->b);
      if (++d->frame >= kTauntFadeIn) d->state = 1;
      break;
    case 1: {
      // Both steps are taken before the test. Written inside one `&&`, the second weight would
      // stand still until the first had arrived.
      const bool a = Toward(&d->a, 0), b = Toward(&d->b, kTauntOpaque);
      if (a && b) d->state = 2;
      G2_ChangeBlendAlpha(d->a, d->b);
      break;
    }
    // The frame after the fade is over. Nothing may be ticked or drawn past this point, as the
    // sprites are deleted.
    default: EndGroup(d->own.system, task, d, TauntFree); return;
  }
  for (u32 i = 0; i < d->count; i++) ManagedSprite_TickFrame(d->sprites[i]);
  SpriteSystem_DrawSprites(d->own.spriteManager);
}

// ---------------------------------------------------------------- helping hand

struct HelpingHandData {
  // 0 fades in, 1 sets up the next move, 2 runs it and goes back to 1 until the moves are used up,
  // 3 fades out, 4 ends.
  u8 state;
  u8 count;
  u8 a;
  u8 b;
  GroupOwners own;
  ManagedSprite *sprites[kHands];
  // The move to set up next. State 1 raises it as soon as a move begins, so during state 2 it is
  // the number of moves begun so far.
  s32 move;
  // Borrowed from `sprites`, which owns them. A slot is null when the group came out too short for
  // that hand.
  ManagedSprite *pair[2];
  PosLerpContext paths[2];
};

void HelpingHandFree(void *param) {
  auto *d = (HelpingHandData *)param;
  DeleteGroup(d->sprites, d->count);
  BattleAnimUtil_Free(d);
}

void ShowPair(HelpingHandData *d, BOOL shown) {
  for (ManagedSprite *s : d->pair)
    if (s) ManagedSprite_SetDrawFlag(s, shown);
}

void BattleAnimTask_HelpingHandSprite(SysTask *task, void *param) {
  auto *d = (HelpingHandData *)param;
  switch (d->state) {
    case 0: {
      const bool a = Toward(&d->a, 15), b = Toward(&d->b, 0);
      G2_ChangeBlendAlpha(d->a, d->b);
      if (a && b) d->state = 1;
      break;
    }
    case 1: {
      // Which hands move together. Hands 4 and 5 have the last two moves, the second one going on
      // from where the first left them.
      static constexpr u8 kPairs[kHandMoves][2] = {{0, 3}, {1, 2}, {4, 5}, {4, 5}};
      const HandMove &to = sHelpingHandPairMovementDests[d->move];
      const s16 ends[2][2] = {{to.firstX, to.firstY}, {to.secondX, to.secondY}};
      for (u32 i = 0; i < 2; i++) {
        // The index is checked against the number made, because a full manager can leave the group
        // short of six.
        ManagedSprite *s = d->pair[i] = kPairs[d->move][i] < d->count ? d->sprites[kPairs[d->move][i]] : nullptr;
        s16 x = 0, y = 0;
        if (s) ManagedSprite_GetPositionXY(s, &x, &y);
        // A missing hand still gets a path, from 0, 0. The end of a move is judged by the paths,
        // so the timing stays the same with fewer sprites.
        PosLerpContext_Init(&d->paths[i], x, ends[i][0], y, ends[i][1], sHelpingHandPairMovementFrames[d->move]);
      }
      // Shown after the paths are set. For the first move this changes nothing, as hands 0 and 3
      // are visible from the start.
      ShowPair(d, TRUE);
      d->move++;
      d->state = 2;
      break;
    }
    case 2: {
      bool moving = false;
      // Both paths are advanced each frame, and the move goes on while either is still running.
      for (u32 i = 0; i < 2; i++)
        if (PosLerpContext_Update(&d->paths[i])) {
          moving = true;
          if (d->pair[i]) ManagedSprite_SetPositionXY(d->pair[i], d->paths[i].x, d->paths[i].y);
        }
      if (moving) break;
      // After the fourth move the state goes to 3 and not back to 1, so the tables are never read
      // at index 4. The last pair stays visible for the fade out; earlier pairs are hidden.
      if (d->move >= (s32)kHandMoves) {
        d->state = 3;
      } else {
        ShowPair(d, FALSE);
        d->state = 1;
      }
      break;
    }
    case 3: {
      const bool a = Toward(&d->a, 0), b = Toward(&d->b, 15);
      G2_ChangeBlendAlpha(d->a, d->b);
      if (a && b) d->state = 4;
      break;
    }
    default: EndGroup(d->own.system, task, d, HelpingHandFree); return;
  }
  // The hands' animation stands still from the frame in which the last move ends, so they fade out
  // on a fixed picture.
  if (d->state < 3)
    for (u32 i = 0; i < d->count; i++) ManagedSprite_TickFrame(d->sprites[i]);
  SpriteSystem_DrawSprites(d->own.spriteManager);
}

// ---------------------------------------------------------------- assist

enum : u32 { kPawNotReady = 0, kPawReady = 1, kPawReleased = 2, kPawArrived = 3 };
// Three frames serve as the wait before showing and as the length of the growing and of the
// shrinking. A ready paw waits 31 frames at most.
enum : u32 { kPawPopFrames = 3, kPawWaitMost = 31 };

struct AssistPaw {
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  // 0 counts the delay down, 1 waits and shows the paw, 2 grows, 3 shrinks, 4 reports ready, 5
  // waits to be let go, 6 sets up the run, 7 runs and ends.
  u8 state;
  u8 frame;
  u8 delay;
  u8 destination;
  ManagedSprite *sprite;
  PosLerpContext path;
  float scale;
  // Points into `pawStates` of the record that holds this paw. It is the one channel between the
  // paw's task and the controller.
  u32 *pawState;
  SysTask *task;  // while the paw runs
};

// The paws and their states lie inside the controller's record, and the paw tasks point into it,
// so it must outlive them. `count` is the number of paws with a sprite; the slots after it stay
// zero.
struct AssistData {
  u8 state;
  u8 count;
  GroupOwners own;
  AssistPaw paws[kPaws];
  u32 pawStates[kPaws];
};

void AssistFree(void *param) {
  auto *d = (AssistData *)param;
  for (AssistPaw &paw : d->paws) {
    // Paw tasks still running are ended before the record is freed, or they would go on using
    // freed memory. A paw that ended by itself has cleared `task`, so it isn't ended twice.
    if (paw.task) SysTask_Done(paw.task);
    paw.task = nullptr;
    if (paw.sprite) Sprite_DeleteAndFreeResources(paw.sprite);
    paw.sprite = nullptr;
  }
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_AssistPaw(SysTask *task, void *param) {
  auto *p = (AssistPaw *)param;
  switch (p->state) {
    case 0:
      // The delay starts between 10 and 30 and stops at 10 or below. A start of 10 leaves after
      // one frame, a start of 30 after 20. It can't wrap below 0, as it never starts under 10.
      if (--p->delay <= 10) p->state = 1;
      break;
    case 1:
      if (++p->frame >= kPawPopFrames) {
        p->frame = 0;
        ManagedSprite_SetDrawFlag(p->sprite, TRUE);
        p->state = 2;
      }
      break;
    case 2:
    case 3:
      if (p->frame < kPawPopFrames) {
        // Three steps of 0.1 take the scale from 1.0 to 1.3 in state 2, and three more bring it
        // back to 1.0 in state 3. The frame after the third step only resets the counter and moves
        // to the next state.
        p->scale += p->state == 2 ? 0.1f : -0.1f;
        ManagedSprite_SetAffineScale(p->sprite, p->scale, p->scale);
        p->frame++;
      } else {
        p->frame = 0;
        p->state++;
      }
      break;
    case 4:
      *p->pawState = kPawReady;
      p->state = 5;
      break;
    case 5:
      // One the controller never lets go leaves anyway.
      if (*p->pawState == kPawReleased || ++p->frame >= kPawWaitMost) p->state = 6;
      break;
    case 6: {
      s16 x, y;
      ManagedSprite_GetPositionXY(p->sprite, &x, &y);
      const s16 *to = sAssistPawSpriteDestinations[p->destination];
      // The run starts where the paw stands now and lasts 10 to 19 frames, drawn per paw, so they
      // don't arrive together.
      PosLerpContext_Init(&p->path, x, to[0], y, to[1], (u16)(10 + RandomBelow(10)));
      p->state = 7;
      break;
    }
    default:
      if (PosLerpContext_UpdateAndApplyToSprite(&p->path, p->sprite)) break;
      ManagedSprite_SetDrawFlag(p->sprite, FALSE);
      *p->pawState = kPawArrived;
      // Cleared before the task ends itself. `AssistFree` would otherwise end a task that is
      // already gone.
      p->task = nullptr;
      SysTask_Done(task);
      return;
  }
  ManagedSprite_TickFrame(p->sprite);
}

void BattleAnimTask_AssistSprite(SysTask *task, void *param) {
  auto *d = (AssistData *)param;
  // Works because the paw states are numbered in the order they are passed through: a paw that has
  // arrived (3) also passes the test for ready (1).
  auto all = [d](u32 least) {
    for (u32 i = 0; i < d->count; i++)
      if (d->pawStates[i] < least) return false;
    return true;
  };
  switch (d->state) {
    case 0:
      // A paw that left without being let go counts as ready.
      if (all(kPawReady)) d->state = 1;
      break;
    case 1:
      // Only paws still at ready are changed. Setting an arrived paw back to released would leave
      // state 2 waiting forever, since its task has ended and won't report again.
      for (u32 i = 0; i < d->count; i++)
        if (d->pawStates[i] == kPawReady) d->pawStates[i] = kPawReleased;
      d->state = 2;
      break;
    case 2:
      if (all(kPawArrived)) d->state = 3;
      break;
    case 3:
      // All paws have arrived, so no paw task uses these sprites any more. The slots are nulled so
      // that `AssistFree` doesn't delete them again.
      for (AssistPaw &paw : d->paws) {
        if (paw.sprite) Sprite_DeleteAndFreeResources(paw.sprite);
        paw.sprite = nullptr;
      }
      d->state = 4;
      break;
    default: EndGroup(d->own.system, task, d, AssistFree); return;
  }
  SpriteSystem_DrawSprites(d->own.spriteManager);
}

// ---------------------------------------------------------------- metal claw

enum : s16 { kClawDelay = 10, kClawFrames = 40, kClawReach = 32 };

struct MetalClawData {
  BattleAnimCommonData common;
  // Frames the claws on the right still stand still; the left ones don't use it.
  s16 delay;
  // Frames lived, counted per claw from the start, also while the right claws wait.
  s16 frames[4];
  ManagedSprite *claws[4];
};

void MetalClawFree(void *param) {
  auto *d = (MetalClawData *)param;
  DeleteGroup(d->claws, 4);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_MetalClawSprite(SysTask *task, void *param) {
  auto *d = (MetalClawData *)param;
  // The right claws wait; the left ones move from the first frame.
  if (d->delay > 0) {
    d->delay--;
  } else {
    // The first tick of the right claws is in frame 11. As all four are hidden in frame 40, the
    // right ones get 30 ticks and the left ones 40.
    TickIfShown(d->claws[2]);
    TickIfShown(d->claws[3]);
  }
  TickIfShown(d->claws[0]);
  TickIfShown(d->claws[1]);
  bool shown = false;
  for (u32 i = 0; i < 4; i++) {
    if (!d->claws[i]) continue;
    if (++d->frames[i] >= kClawFrames) ManagedSprite_SetDrawFlag(d->claws[i], FALSE);
    // The group lasts as long as one claw is still visible. Missing claws are skipped above and
    // can't keep it alive.
    shown |= ManagedSprite_GetDrawFlag(d->claws[i]) != 0;
  }
  if (!shown) {
    EndGroup(d->common.system, task, d, MetalClawFree);
    return;
  }
  SpriteSystem_DrawSprites(d->common.effectSpriteManager);
}

// ---------------------------------------------------------------- ingrain

enum : s16 { kRootGrow = 20, kRootFadeFirst = 50, kRootFadeLast = 100, kRootFadeEvery = 10, kRootFadeOut = 110 };
// Six fades, begun at frames 50, 60, 70, 80, 90 and 100: three up and three down.
enum : u32 { kRootFades = 6, kRootFlash = 14 };

struct IngrainData {
  BattleAnimCommonData common;
  // Palette slot of root 0. Times 16 it gives the first colour for the fades, a palette being 16
  // colours.
  u32 paletteOffset;
  // Root 0 starts at 0 and its count also times the flashes and the end. The others start ahead,
  // so they begin to grow earlier.
  s16 frames[4];
  ManagedSprite *roots[4];
  // Owned by the record and kept until `IngrainFree`, one slot per fade.
  PaletteFadeContext *fades[kRootFades];
  u8 a;
  u8 b;
};

void IngrainFree(void *param) {
  auto *d = (IngrainData *)param;
  DeleteGroup(d->roots, 4);
  for (PaletteFadeContext *&fade : d->fades) {
    if (fade) PaletteFadeContext_Free(fade);
    fade = nullptr;
  }
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_IngrainSprite(SysTask *task, void *param) {
  auto *d = (IngrainData *)param;
  for (u32 i = 0; i < 4; i++) {
    // A root stands still until its count reaches 20. Root 0 starts growing in the 20th frame;
    // root 3, which begins at 15 to 18, between the 2nd and the 5th.
    if (++d->frames[i] >= kRootGrow) TickIfShown(d->roots[i]);
  }
  const s16 f = d->frames[0];
  // Root 0's colours flash white and back three times.
  if (f >= kRootFadeFirst && f <= kRootFadeLast && (f - kRootFadeFirst) % kRootFadeEvery == 0 && d->common.paletteData) {
    // Frame 50 gives 0 and frame 100 gives 5, the last slot. Even numbers fade from 0 up to 14,
    // odd ones from 14 back to 0, so after the sixth the colours are as they were.
    const u32 n = (u32)(f - kRootFadeFirst) / kRootFadeEvery;
    const u8 bright = kRootFlash, up = n % 2 == 0;
    if (d->fades[n]) PaletteFadeContext_Free(d->fades[n]);
    d->fades[n] = PaletteFadeContext_New(d->common.paletteData, BattleAnimSystem_GetHeapID(d->common.system), 2,
                                         (u16)(d->paletteOffset * 16), 16, 254, 2, (u8)(up ? 0 : bright),
                                         (u8)(up ? bright : 0), 0xFFFF, kRootFadePriority);
  }
  // Happens in one frame only: the roots turn translucent here and not sooner, so they are drawn
  // solid while they grow and flash.
  if (f == kRootFadeOut) {
    BattleAnimUtil_SetSpriteBgBlending(d->common.system, -1, -1);
    for (ManagedSprite *root : d->roots)
      if (root) ManagedSprite_SetExplicitOamMode(root, GX_OAM_MODE_XLU);
    d->a = 15, d->b = 0;
  }
  if (f >= kRootFadeOut) {
    // The first step falls in frame 110 itself, so the 15th, which ends the routine, is in frame
    // 124.
    const bool a = Toward(&d->a, 0), b = Toward(&d->b, 15);
    G2_ChangeBlendAlpha(d->a, d->b);
    if (a && b) {
      EndGroup(d->common.system, task, d, IngrainFree);
      return;
    }
  }
  SpriteSystem_DrawSprites(d->common.effectSpriteManager);
}

// ---------------------------------------------------------------- frenzy plant

enum : u32 { kPlants = 8, kPlantLine = 20 };
// A plant starts to move when its count reaches 32 and is hidden at 160. Counts begin at 32 - 4 *
// i, which sets the plants four frames apart.
enum : s16 { kPlantGrow = 32, kPlantGone = 160 };

struct FrenzyPlantData {
  BattleAnimCommonData common;
  s16 frames[kPlants];
  ManagedSprite *plants[kPlants];
  // Used at setup alone, to find the plants' places; the task doesn't read it.
  PosLerpContext line;
};

void FrenzyPlantFree(void *param) {
  auto *d = (FrenzyPlantData *)param;
  DeleteGroup(d->plants, kPlants);
  BattleAnimUtil_Free(d);
}

void BattleAnimTask_FrenzyPlantSprite(SysTask *task, void *param) {
  auto *d = (FrenzyPlantData *)param;
  bool shown = false;
  for (u32 i = 0; i < kPlants; i++) {
    if (!d->plants[i]) continue;
    // Plant 0 moves from the first frame and plant 7, starting at 4, from the 28th. They vanish in
    // the same order, plant 0 in frame 128 and plant 7 in frame 156, which ends the group.
    if (++d->frames[i] >= kPlantGrow) TickIfShown(d->plants[i]);
    if (d->frames[i] >= kPlantGone) ManagedSprite_SetDrawFlag(d->plants[i], FALSE);
    shown |= ManagedSprite_GetDrawFlag(d->plants[i]) != 0;
  }
  if (!shown) {
    EndGroup(d->common.system, task, d, FrenzyPlantFree);
    return;
  }
  SpriteSystem_DrawSprites(d->common.effectSpriteManager);
}

}  // namespace

SysTask *BattleAnimSpriteFunc_Taunt(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                    ManagedSprite *sprite) {
  auto *d = NewListRecord<TauntData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  // The script's first variable asks for the number of sprites. It is held to 1 to 8: 0 or less
  // gives the given sprite alone, 20 gives eight.
  const s32 asked = Var(system, 0);
  d->count = (u8)MakeGroup(system, spriteSystem, spriteManager, sprite, d->sprites,
                           asked < 1 ? 1 : asked > (s32)kTauntSprites ? (u32)kTauntSprites : (u32)asked);
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  d->a = 0, d->b = kTauntOpaque;
  G2_ChangeBlendAlpha(d->a, d->b);
  const bool enemy = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 4;
  // The animation and the place are set on the given sprite alone. The copies keep what the
  // template gave them.
  ManagedSprite_SetAnim(sprite, enemy ? 1 : 0);
  ManagedSprite_SetPositionXY(sprite, 128, 80);
  for (u32 i = 0; i < d->count; i++) {
    ManagedSprite_SetAffineOverwriteMode(d->sprites[i], 2);
    ManagedSprite_SetExplicitOamMode(d->sprites[i], GX_OAM_MODE_XLU);
    if (BattleAnimSystem_IsContest(system)) ManagedSprite_SetAffineScale(d->sprites[i], -1.0f, 1.0f);
  }
  return StartGroup(system, BattleAnimTask_TauntSprite, d, TauntFree, kGroupPriority);
}

SysTask *BattleAnimSpriteFunc_HelpingHand(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                          SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *d = NewListRecord<HelpingHandData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  // The four moves take all six hands.
  d->count = (u8)MakeGroup(system, spriteSystem, spriteManager, sprite, d->sprites, kHands);
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  d->a = 0, d->b = 15;
  G2_ChangeBlendAlpha(d->a, d->b);
  static constexpr u8 kAnims[kHands] = {0, 0, 1, 1, 2, 3};
  for (u32 i = 0; i < d->count; i++) {
    ManagedSprite *s = d->sprites[i];
    ManagedSprite_SetAnim(s, kAnims[i]);
    // Hands 0 and 3 make up the first pair. They are mirrored here and are the two left visible
    // further down; the others wait hidden until their move shows them.
    if (i == 0 || i == 3) ManagedSprite_SetFlipMode(s, 1);
    ManagedSprite_SetAnimateFlag(s, 1);
    ManagedSprite_SetPositionXY(s, sHelpingHandSpritePositions[i][0], sHelpingHandSpritePositions[i][1]);
    ManagedSprite_SetExplicitOamMode(s, GX_OAM_MODE_XLU);
    if (i == 1 || i == 2 || i == 4 || i == 5) ManagedSprite_SetDrawFlag(s, FALSE);
  }
  return StartGroup(system, BattleAnimTask_HelpingHandSprite, d, HelpingHandFree, kGroupPriority);
}

SysTask *BattleAnimSpriteFunc_Assist(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                     ManagedSprite *sprite) {
  auto *d = NewListRecord<AssistData>(system, spriteSystem, spriteManager, sprite);
  if (!d) return nullptr;
  // Holds the sprites just until the loop below hands each one to its paw, which then owns it.
  ManagedSprite *sprites[kPaws] = {};
  d->count = (u8)MakeGroup(system, spriteSystem, spriteManager, sprite, sprites, kPaws);
  BattleAnimUtil_SetSpriteBgBlending(system, -1, -1);
  for (u32 i = 0; i < d->count; i++) {
    AssistPaw &p = d->paws[i];
    p.system = system, p.spriteSystem = spriteSystem, p.spriteManager = spriteManager, p.sprite = sprites[i];
    // The index is added to the random part, so later paws tend to pop up later: 10 to 19 for paw
    // 0, 21 to 30 for paw 11.
    p.delay = (u8)(10 + RandomBelow(10) + i);
    p.destination = (u8)RandomBelow(kPawDestinations);
    p.scale = 1.0f;
    p.pawState = &d->pawStates[i];
    const PawArea &area = sAssistPawOffsets[i % kPawAreas];
    // The random part stays one below `d`: with b = 40 and d = 16, x lies from 40 to 55. A width
    // of 0 or 1 gives `b` itself.
    const s16 x = (s16)(area.b + (s32)RandomBelow(area.d));
    const s16 y = (s16)(area.a + (s32)RandomBelow(area.c));
    ManagedSprite_SetPositionXY(p.sprite, x, y);
    ManagedSprite_SetAffineOverwriteMode(p.sprite, 2);
    ManagedSprite_SetAffineScale(p.sprite, 1.0f, 1.0f);
    ManagedSprite_SetDrawFlag(p.sprite, FALSE);
  }
  SysTask *task = StartGroup(system, BattleAnimTask_AssistSprite, d, AssistFree, kPawControlPriority);
  // The record is already released, so the paws inside it must not be started.
  if (!task) return nullptr;
  // A paw that can't run counts as arrived, so the controller still ends.
  for (u32 i = 0; i < d->count; i++)
    if (!(d->paws[i].task = SysTask_Start(BattleAnimTask_AssistPaw, &d->paws[i], kPawPriority)))
      d->pawStates[i] = kPawArrived;
  return task;
}

SysTask *BattleAnimSpriteFunc_MetalClaw(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                        SpriteManager *spriteManager, ManagedSprite *sprite) {
  auto *d = NewCommonRecord<MetalClawData>(system, sprite);
  if (!d) return nullptr;
  d->delay = kClawDelay;
  MakeGroup(system, spriteSystem, spriteManager, sprite, d->claws, 4);
  // Read again for its x and y, which the four places are measured from.
  SpriteTemplate tmpl;
  BattleAnimSystem_GetLastSpriteTemplate(&tmpl, system);
  // Two columns 64 pixels apart and two rows 32 apart. Claws 0 and 1 are the left column, which is
  // mirrored below.
  static constexpr s16 kOffsets[4][2] = {{-kClawReach, 0}, {-kClawReach, kClawReach}, {kClawReach, 0},
                                         {kClawReach, kClawReach}};
  for (u32 i = 0; i < 4; i++) {
    if (!d->claws[i]) continue;
    if (i < 2) ManagedSprite_SetFlipMode(d->claws[i], 1);
    ManagedSprite_SetPositionXY(d->claws[i], (s16)(tmpl.x + kOffsets[i][0]), (s16)(tmpl.y + kOffsets[i][1]));
  }
  return StartGroup(system, BattleAnimTask_MetalClawSprite, d, MetalClawFree, kGroupPriority);
}

SysTask *BattleAnimSpriteFunc_Ingrain(BattleAnimSystem *system, SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                      ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system);
  // Without an attacker there is no place to put the roots: the sprite is deleted and no task
  // starts.
  auto *d = NewCommonRecord<IngrainData>(system, sprite, attacker != nullptr);
  if (!d) return nullptr;
  MakeGroup(system, spriteSystem, spriteManager, sprite, d->roots, 4);
  // Head starts of 5 to 8, 10 to 13 and 15 to 18 frames. Root 0 keeps 0, as the timings of the
  // flash and the fade are counted on it.
  for (u32 i = 1; i < 4; i++) d->frames[i] = (s16)(5 * i + RandomBelow(4));
  const bool near = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 3;
  const s16 x = (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), y = near ? 140 : 84;
  static constexpr s16 kOffsets[4][2] = {{-32, 0}, {40, 4}, {32, 0}, {-40, 4}};
  for (u32 i = 0; i < 4; i++) {
    ManagedSprite *root = d->roots[i];
    if (!root) continue;
    if (i == 1 || i == 2) ManagedSprite_SetFlipMode(root, 1);
    const bool front = i == 0 || i == 2;
    // Roots 0 and 2 get priority 10 and the other two 18 when the attacker is on side 3; on the
    // other side it is the reverse.
    ManagedSprite_SetPriority(root, front == near ? 10 : 18);
    ManagedSprite_SetPositionXY(root, (s16)(x + kOffsets[i][0]), (s16)(y + kOffsets[i][1]));
  }
  d->paletteOffset = PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(sprite->sprite), 1);
  return StartGroup(system, BattleAnimTask_IngrainSprite, d, IngrainFree, kGroupPriority);
}

SysTask *BattleAnimSpriteFunc_FrenzyPlant(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                          SpriteManager *spriteManager, ManagedSprite *sprite) {
  VoskelSprite *attacker = AttackerSprite(system), *defender = DefenderSprite(system);
  auto *d = NewCommonRecord<FrenzyPlantData>(system, sprite, attacker && defender);
  if (!d) return nullptr;
  MakeGroup(system, spriteSystem, spriteManager, sprite, d->plants, kPlants);
  const u32 side = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system));
  // Every second point of the line from the attacker to the defender, the
  // first skipped from the far side.
  PosLerpContext_Init(&d->line, (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_X), (s16)Attr(defender, VOSKEL_SPRITE_ATTR_X),
                      (s16)Attr(attacker, VOSKEL_SPRITE_ATTR_Y), (s16)Attr(defender, VOSKEL_SPRITE_ATTR_Y), kPlantLine);
  // `placed` is the next plant to put down; `point` counts the even points passed, and just for
  // side 4.
  u32 placed = 0, point = 0;
  for (u32 step = 1; PosLerpContext_Update(&d->line) && placed < kPlants; step++) {
    // Odd steps are skipped before `point` is touched. Side 4 drops step 2 and uses 4 to 18, other
    // sides use 2 to 16. Both fit in the 20 steps of the line.
    if (step % 2 || (side == 4 && point++ == 0)) continue;
    if (d->plants[placed]) ManagedSprite_SetPositionXY(d->plants[placed], d->line.x, d->line.y);
    // Counted for a missing plant too, so the others keep their places on the line.
    placed++;
  }
  const bool contest = BattleAnimSystem_IsContest(system);
  const u8 base = (u8)BattleAnimSystem_GetBgPriority(system, 2), effect = (u8)BattleAnimSystem_GetBgPriority(system, 1);
  for (u32 i = 0; i < kPlants; i++) {
    d->frames[i] = (s16)(kPlantGrow - 4 * (s32)i);
    ManagedSprite *plant = d->plants[i];
    if (!plant) continue;
    if (i % 2) ManagedSprite_SetFlipMode(plant, 1);
    if (contest) {
      ManagedSprite_SetPriority(plant, i);
      ManagedSprite_SetExplicitPriority(plant, base);
    } else {
      ManagedSprite_SetPriority(plant, kPlants - i);
      const bool nearHalf = i < kPlants / 2;
      // Plants 0 to 3 are the half next to the attacker. For an attacker on side 3 they get `base`
      // and the far four `effect`; for other sides it is swapped.
      ManagedSprite_SetExplicitPriority(plant, nearHalf == (side == 3) ? base : effect);
    }
  }
  return StartGroup(system, BattleAnimTask_FrenzyPlantSprite, d, FrenzyPlantFree, kGroupPriority);
}

}  // namespace QZ_NS
