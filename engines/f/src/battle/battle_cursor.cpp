// The keypad cursor's four corners (and the split anchor of a group
// target's L-shaped frame), the catching tutorial's pointing hand, and the
// stop button shown while a recorded battle plays back.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_command_selection.h"
#include "f/battle_link_recording.h"
#include "f/battle_sprites.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

// Allocated and zeroed by CursorRenderer_New, which also hands it to the animation task as its
// parameter, so it must stay allocated for as long as the task runs. Any sprite slot may be null;
// the helpers below accept that.
struct CursorRenderer {
  // The order is a rule: BattleSystem_DrawCursorSprites uses slots 0 to 3 as animation numbers
  // too, and kAnchor is the index of the last slot.
  ManagedSprite *sprites[5];  // the corners (top-left, top-right, bottom-left, bottom-right), the split anchor
  SysTask *task;
};

// State of the hand's two motions: it bobs while dropping is 0, then walks through dropStep once
// an exit has been accepted.
struct Indicator {
  ManagedSprite *sprite;
  SysTask *task;
  int x, y;
  // Kept from 0 to below kBobTurn, so one bob is the half circle from 0 to 180 degrees, where the
  // sine is not negative.
  int phase;  // 1/100 degree
  s32 screenOffset;
  // Counts down only while above 0, so 0 means that no exit is being timed.
  s16 exitTimer;
  // hasDropped is a pulse of one tick, while exitRequested stays set until the hand can act on it.
  u8 exitRequested, hasDropped, dropping, dropStep, counter;
};

namespace {

constexpr u32 kCursorArchive = 27, kIndicatorArchive = 82, kVramSub = 2;
constexpr u32 kCursorTaskPriority = 40000, kIndicatorTaskPriority = 999, kStopTaskPriority = 1000;
// A step of 1000 is 10 degrees, so a bob of 18000 takes 18 ticks.
constexpr int kBobStep = 1000, kBobTurn = 18000, kBobHeight = 14;
constexpr s32 kAnchor = 4;

QZ_MACHDATA SpriteTemplate sCursorRendererSpriteTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_cursor_sCursorRendererSpriteTemplate", sCursorRendererSpriteTemplate,
         "s16*3,u16,s32*11")
QZ_MACHDATA SpriteTemplate sIndicatorSpriteTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_cursor_sIndicatorSpriteTemplate", sIndicatorSpriteTemplate, "s16*3,u16,s32*11")

SpriteTemplate Template(const SpriteTemplate &rom, s32 charId, s32 plttId, s32 cellId, s32 animId, u32 priority,
                        u32 bgPriority) {
  // Works on a copy, so the shared template keeps its values and the fields not set here come from
  // it.
  SpriteTemplate t = rom;
  t.resources[0] = charId, t.resources[1] = plttId, t.resources[2] = cellId, t.resources[3] = animId;
  t.priority = (s32)priority;
  t.bgPriority = (s32)bgPriority;
  return t;
}

// A corner or hand not made is neither placed nor drawn.
void Place(ManagedSprite *sprite, s32 x, s32 y, FX_fx32 offset) {
  if (sprite) ManagedSprite_SetPositionXYWithSubscreenOffset(sprite, (s16)x, (s16)y, offset);
}
void Show(ManagedSprite *sprite, BOOL shown) {
  if (sprite) ManagedSprite_SetDrawFlag(sprite, shown);
}
void Pose(ManagedSprite *sprite, u32 anim) {
  if (sprite) ManagedSprite_SetAnim(sprite, anim);
}
// A sprite that was not made counts as hidden, so callers need no null test of their own.
bool Shown(ManagedSprite *sprite) { return sprite && ManagedSprite_GetDrawFlag(sprite); }

void SysTask_AnimateCursorSprites(SysTask *, void *param) {
  auto *c = (CursorRenderer *)param;
  // The top-left corner stands for the whole frame: while it is hidden or was not made, neither
  // the other corners nor the anchor advance.
  if (!Shown(c->sprites[0])) return;
  for (s32 i = 0; i < 4; i++)
    if (c->sprites[i]) ManagedSprite_TickFrame(c->sprites[i]);
  // The anchor has its own test because a plain four-corner frame is shown without it.
  if (Shown(c->sprites[kAnchor])) ManagedSprite_TickFrame(c->sprites[kAnchor]);
}

// Leaves exitTimer, exitRequested and hasDropped alone, so showing or hiding the hand does not
// cancel an exit already asked for.
void ResetAnimation(Indicator *ind) { ind->phase = 0, ind->dropping = 0, ind->dropStep = 0, ind->counter = 0; }

void SysTask_AnimateIndicator(SysTask *, void *param) {
  auto *ind = (Indicator *)param;
  // Cleared at the start of each tick, so whoever waits for the drop has to look every tick or
  // miss it.
  ind->hasDropped = 0;
  // Runs before the sprite and visibility tests, so the countdown goes on while the hand is
  // hidden. With a timer of 1 the request is raised on the very next tick.
  if (ind->exitTimer > 0 && --ind->exitTimer == 0) ind->exitRequested = 1;
  // A hand whose sprite was never made drops as soon as it is told to go:
  // nothing waits on it for ever.
  if (!ind->sprite) {
    if (ind->exitRequested) ind->exitRequested = 0, ind->hasDropped = 1;
    return;
  }
  // A request raised while the hand is hidden stays pending until it is shown again.
  if (!Shown(ind->sprite)) return;
  if (!ind->dropping) {
    ind->phase += kBobStep;
    // An exit is accepted only when a bob ends, so the hand does not break off in mid-air. A
    // request made early in a bob can therefore wait up to 18 ticks.
    if (ind->phase >= kBobTurn) {
      ind->phase -= kBobTurn;
      if (ind->exitRequested) ind->dropping = 1, ind->exitRequested = 0;
    }
    // Tested again because the wrap above may have just begun the drop; the first drop step then
    // runs in this same tick.
    if (!ind->dropping) {
      // The sine is fixed point with 4096 as one. At phase 9000 the angle is 90 degrees, the lift
      // is 14 * 4096, and the hand stands 14 pixels above y.
      const FX_fx32 lift = kBobHeight * CalcSineDegrees((u16)(ind->phase / 100));
      Place(ind->sprite, ind->x, ind->y - lift / 4096, ind->screenOffset);
    }
  }
  if (ind->dropping) {
    // The whole drop takes 11 ticks: four of waiting, one for the push, three held down and three
    // after the partial return.
    switch (ind->dropStep) {
      case 0:
        if (++ind->counter > 3) ind->dropStep = 1, ind->counter = 0;
        break;
      case 1:
        Place(ind->sprite, ind->x, ind->y + 8, ind->screenOffset);
        // Reported at the moment the hand is lowest, on the fifth tick of the drop, and not when
        // it disappears six ticks later.
        ind->hasDropped = 1;
        ind->dropStep = 2, ind->counter = 0;
        break;
      case 2:
        if (++ind->counter >= 3) {
          Place(ind->sprite, ind->x, ind->y + 2, ind->screenOffset);
          ind->dropStep = 3, ind->counter = 0;
        }
        break;
      default:
        if (++ind->counter >= 3) {
          // Hiding also resets the drop state, so a later Indicator_Show begins with a fresh bob.
          // The return skips the frame tick of a sprite that is now hidden.
          Indicator_Hide(ind);
          return;
        }
        break;
    }
  }
  ManagedSprite_TickFrame(ind->sprite);
}

// States run in one direction: 0 sets up the button, 1 waits for the screen, 2 waits for a press,
// 3 counts a delay and 4 is idle.
struct StopRecordingTask {
  BattleSystem *battleSys;
  s16 state;
  s16 frames;
  u8 spare[4];
};

void SysTask_StopRecording(SysTask *, void *param) {
  auto *t = (StopRecordingTask *)param;
  BattleSubscreen *screen = t->battleSys->touchScreen;
  switch (t->state) {
    case 0:
      // The state stays 0 here, so the setup is tried again on the next tick if the assertion
      // returns.
      if (!screen) {
        ErrorHandling_AssertFail();
        return;
      }
      BattleSubscreen_SetupBackground(nullptr, nullptr, screen, BATTLE_MENU_STOP, 0, nullptr);
      t->state = 1;
      break;
    case 1:
      // Input is not read before the screen reports ready.
      if (screen && BattleSubscreen_IsReady(screen)) t->state = 2;
      break;
    case 2:
      // The tests run left to right, so the menu is not polled unless playback is active; until
      // then the task simply stays in this state.
      if (screen && BattleSystem_IsPlaybackActive(t->battleSys) && BattleSystem_MenuInput(screen) == 1) {
        Sound_PlayEffect(SUBSCREEN_ANSWER_SOUND);
        t->state = 3;
      }
      break;
    case 3:
      // The counter is raised before the test, so the recording is told to stop on the ninth tick
      // in this state, leaving the press time to be seen and heard.
      if (++t->frames > 8) {
        BattleSystem_SetStopRecording(t->battleSys, 0);
        t->state = 4;
      }
      break;
    // The task does not end itself; it idles until BattleSystem_EndStopRecordingTask is called.
    default: break;
  }
}

}  // namespace

// ---------------------------------------------------------------- the cursor

void CursorRenderer_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *paletteData, u32 heap,
                                  s32 charId, s32 plttId, s32 cellId, s32 animId) {
  (void)heap;
  // The four ids name the loaded resources; the same ones must go to CursorRenderer_New and later
  // to CursorRenderer_UnloadResources.
  SpriteSystem_LoadPaletteBuffer(paletteData, PLTTBUF_SUB_OBJ, system, manager, kCursorArchive, 80, FALSE, 1,
                                 kVramSub, plttId);
  SpriteSystem_LoadCharResObj(system, manager, kCursorArchive, 250, TRUE, kVramSub, charId);
  SpriteSystem_LoadCellResObj(system, manager, kCursorArchive, 251, TRUE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, kCursorArchive, 252, TRUE, animId);
}

void CursorRenderer_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId) {
  SpriteManager_UnloadCharObjById(manager, charId);
  SpriteManager_UnloadPlttObjById(manager, plttId);
  SpriteManager_UnloadCellObjById(manager, cellId);
  SpriteManager_UnloadAnimObjById(manager, animId);
}

CursorRenderer *CursorRenderer_New(SpriteSystem *system, SpriteManager *manager, u32 heap, s32 charId, s32 plttId,
                                   s32 cellId, s32 animId, u32 priority, u32 bgPriority) {
  auto *c = (CursorRenderer *)Heap_Alloc(heap, sizeof(CursorRenderer));
  std::memset(c, 0, sizeof *c);
  const SpriteTemplate t = Template(sCursorRendererSpriteTemplate, charId, plttId, cellId, animId, priority, bgPriority);
  for (ManagedSprite *&sprite : c->sprites) {
    sprite = KeepMadeSprite(SpriteSystem_NewSprite(system, manager, &t));
    // Every sprite starts hidden, so the task has nothing to animate until the first draw call.
    Show(sprite, FALSE);
  }
  c->task = SysTask_Start(SysTask_AnimateCursorSprites, c, kCursorTaskPriority);
  return c;
}

void CursorRenderer_Delete(CursorRenderer *c) {
  for (ManagedSprite *sprite : c->sprites)
    if (sprite) Sprite_DeleteAndFreeResources(sprite);
  // The task has to be ended before its parameter is freed, and its handle is read from that same
  // record, so the free comes last.
  SysTask_Done(c->task);
  Heap_Free(c);
}

void BattleSystem_DrawCursorSprites(CursorRenderer *c, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3, s32 y3,
                                    s32 screenOffset) {
  const s32 xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  for (u32 i = 0; i < 4; i++) {
    Place(c->sprites[i], xs[i], ys[i], screenOffset);
    // The corner's index picks its animation, which is why callers must pass top-left, top-right,
    // bottom-left, bottom-right in that order.
    Pose(c->sprites[i], i);
    Show(c->sprites[i], TRUE);
  }
}

void BattleSystem_DrawCursor(CursorRenderer *c, s32 left, s32 right, s32 top, s32 bottom, s32 screenOffset) {
  // Turns edges into corners: left 10, right 50, top 20, bottom 60 gives (10,20), (50,20),
  // (10,60), (50,60).
  BattleSystem_DrawCursorSprites(c, left, top, right, top, left, bottom, right, bottom, screenOffset);
}

void CursorRenderer_DrawOnSubscreen(CursorRenderer *c, s32 left, s32 right, s32 top, s32 bottom) {
  BattleSystem_DrawCursor(c, left, right, top, bottom, SUBSCREEN_APP_OBJ_OFFSET);
}

void CursorRenderer_DrawSpritesOnSubscreen(CursorRenderer *c, s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2, s32 x3,
                                           s32 y3) {
  BattleSystem_DrawCursorSprites(c, x0, y0, x1, y1, x2, y2, x3, y3, SUBSCREEN_APP_OBJ_OFFSET);
}

// Drawn apart from the corners, and drawing the corners does not hide it. When going back to a
// plain frame, call CursorRenderer_HideSplitAnchor.
void CursorRenderer_DrawSplitAnchor(CursorRenderer *c, s32 x, s32 y, u32 animation, s32 screenOffset) {
  Place(c->sprites[kAnchor], x, y, screenOffset);
  Pose(c->sprites[kAnchor], animation);
  Show(c->sprites[kAnchor], TRUE);
}

void CursorRenderer_HideSplitAnchor(CursorRenderer *c) { Show(c->sprites[kAnchor], FALSE); }

void CursorRenderer_HideAllSprites(CursorRenderer *c) {
  for (ManagedSprite *sprite : c->sprites) Show(sprite, FALSE);
}

// ---------------------------------------------------------------- the pointing hand

void Indicator_LoadResources(SpriteSystem *system, SpriteManager *manager, u32 heap, PaletteData *paletteData,
                             s32 charId, s32 plttId, s32 cellId, s32 animId) {
  (void)heap;
  SpriteSystem_LoadPaletteBuffer(paletteData, PLTTBUF_SUB_OBJ, system, manager, kIndicatorArchive, 11, FALSE,
                                 1, kVramSub, plttId);
  SpriteSystem_LoadCharResObj(system, manager, kIndicatorArchive, 10, FALSE, kVramSub, charId);
  SpriteSystem_LoadCellResObj(system, manager, kIndicatorArchive, 12, FALSE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, kIndicatorArchive, 13, FALSE, animId);
}

void Indicator_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId) {
  // Unloading goes by id alone, with no archive involved, so the cursor's routine serves the hand
  // as well.
  CursorRenderer_UnloadResources(manager, charId, plttId, cellId, animId);
}

Indicator *Indicator_New(SpriteSystem *system, SpriteManager *manager, u32 heap, s32 charId, s32 plttId, s32 cellId,
                         s32 animId, u32 priority, u32 bgPriority) {
  auto *ind = (Indicator *)Heap_Alloc(heap, sizeof(Indicator));
  std::memset(ind, 0, sizeof *ind);
  const SpriteTemplate t = Template(sIndicatorSpriteTemplate, charId, plttId, cellId, animId, priority, bgPriority);
  ind->sprite = KeepMadeSprite(SpriteSystem_NewSprite(system, manager, &t));
  Show(ind->sprite, FALSE);
  ind->screenOffset = SUBSCREEN_APP_OBJ_OFFSET;
  ind->task = SysTask_Start(SysTask_AnimateIndicator, ind, kIndicatorTaskPriority);
  return ind;
}

void Indicator_Delete(Indicator *ind) {
  if (ind->sprite) Sprite_DeleteAndFreeResources(ind->sprite);
  SysTask_Done(ind->task);
  Heap_Free(ind);
}

void Indicator_Show(Indicator *ind, s32 x, s32 y, s32 screenOffset) {
  // Restarts the bob from its resting height, even if the hand was in the middle of a drop.
  ResetAnimation(ind);
  ind->x = x, ind->y = y, ind->screenOffset = screenOffset;
  Place(ind->sprite, x, y, screenOffset);
  Show(ind->sprite, TRUE);
}

void Indicator_ShowOnSubscreen(Indicator *ind, s32 x, s32 y) { Indicator_Show(ind, x, y, SUBSCREEN_APP_OBJ_OFFSET); }

void Indicator_Hide(Indicator *ind) {
  Show(ind->sprite, FALSE);
  ResetAnimation(ind);
}

// A value of 0 or less stops a running countdown but does not withdraw a request already raised.
// After the countdown the current bob still has to finish before the drop begins.
void Indicator_SetExitTimer(Indicator *ind, s16 frames) { ind->exitTimer = frames; }
u8 Indicator_GetHasDropped(Indicator *ind) { return ind->hasDropped; }

// ---------------------------------------------------------------- the stop button

SysTask *BattleSystem_StartStopRecordingTask(BattleSystem *battleSys) {
  auto *t = (StopRecordingTask *)Heap_Alloc(HEAP_BATTLE, sizeof(StopRecordingTask));
  // Zeroing puts the task in state 0 with an empty delay counter.
  std::memset(t, 0, sizeof *t);
  t->battleSys = battleSys;
  return SysTask_Start(SysTask_StopRecording, t, kStopTaskPriority);
}

void BattleSystem_EndStopRecordingTask(SysTask *task) {
  // The record is reachable only through the task, so the parameter must be fetched before the
  // task is ended.
  Heap_Free(SysTask_GetParam(task));
  SysTask_Done(task);
}

}  // namespace QZ_NS
