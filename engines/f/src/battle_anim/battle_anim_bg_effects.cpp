// Script routines that work on the battle's backgrounds: palette fades and
// grey palettes, an effect background blended in, scrolled away and blended
// out, a shaking layer, a wavy scroll, and the base background seen through
// a creature's silhouette.
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/battle_anim_bg_switch.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_motion.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Layers are named by number, as the Bg_ calls take them. BG_ARCHIVE is the archive that holds the
// members BattleAnimSystem_GetBgVarcMemberIndex returns.
enum : u32 { EFFECT_LAYER = 2, BATTLE_LAYER = 3, BG_ARCHIVE = 7 };

s32 Var(BattleAnimSystem *system, u32 index) { return BattleAnimSystem_GetScriptVar(system, index); }

// ---------------------------------------------------------------- palette fade

struct FadeBgData {
  BattleAnimSystem *system;
  PaletteData *palettes;
};

// Only waits: BattleAnimScriptFunc_FadeBg has started the fade already, and the first run that
// finds no palette buffer selected ends the task.
void BattleAnimTask_FadeBg(SysTask *task, void *param) {
  auto *d = (FadeBgData *)param;
  if (PaletteData_GetSelectedBuffersMask(d->palettes) != 0) return;
  BattleAnimFuncs_EndTask(d->system, task, d);
}

// ---------------------------------------------------------------- effect background

struct CustomBgData {
  s32 mirror;
  // Set by ScrollCustomBg and not cleared again; state 2 of the task reads it to begin the fade
  // out.
  s32 finished;
  // End weight of the effect layer for the plain scroll. The muddy variant stores 0 here and uses
  // fixed levels instead.
  s32 target;
  s16 x;
  s16 y;
  s16 speedX;
  s16 speedY;
  // A decay comes every decayInterval + 2 calls: with 3 the counter climbs from 0 to 4 over four
  // calls, and the fifth slows the speeds and resets it.
  u16 decayInterval;
  u16 decayCounter;
  // Blend weight of the effect layer; b is the weight of the planes behind it. They move in
  // opposite directions during a fade.
  s16 a;
  s16 b;
  BattleAnimCommonData common;  // work byte 0 the state
  u8 muddy;
};

// A speed slows: a negative one by one a decay, any other stops.
s16 Decayed(s16 speed) { return (s16)(speed < 0 ? speed + 1 : 0); }

void ScrollCustomBg(CustomBgData *d) {
  // The test looks at the position from the call before, ahead of the move below. From y = 84 at
  // speed 4 it takes 107 moves to reach 512, and the 108th call marks the scroll finished.
  if ((d->speedY > 0 && d->y >= 512) || (d->speedY < 0 && d->y <= -412)) d->finished = 1;
  // Only Y leaves the screen: a layer without Y speed never would, so it is done.
  if (d->speedY == 0) d->finished = 1;
  d->x = (s16)(d->x + d->speedX);
  d->y = (s16)(d->y + d->speedY);
  if (d->decayCounter > d->decayInterval) {
    // When this brings speedY to 0, the next call marks the scroll finished even if the layer is
    // still on screen.
    d->speedY = Decayed(d->speedY);
    d->speedX = Decayed(d->speedX);
    d->decayCounter = 0;
  } else {
    d->decayCounter++;
  }
  Bg_SetOffset(d->common.bgConfig, EFFECT_LAYER, BG_OP_SET_X, d->x);
  Bg_SetOffset(d->common.bgConfig, EFFECT_LAYER, BG_OP_SET_Y, d->y);
}

// One step of each level toward its end; true once both are there.
bool FadeIn(CustomBgData *d) {
  // Each done flag is taken before its level moves, so the call that returns true changes neither.
  // One level may arrive early and then waits for the other.
  bool aDone, bDone;
  // From 0 and 16, a reaches 16 after eight steps and b reaches 4 after six, so the ninth call
  // returns true.
  if (d->muddy) {
    if ((aDone = d->a > 15) == false) d->a += 2;
    if ((bDone = d->b < 5) == false) d->b -= 2;
  } else {
    // Steps of 2 may stop short of the end or pass it: b goes from 31 to 9 in eleven steps, and a
    // may rest at target - 2. The caller then sets the exact end levels.
    if ((aDone = d->a >= d->target - 2) == false) d->a += 2;
    if ((bDone = d->b < 10) == false) d->b -= 2;
  }
  return aDone && bDone;
}

// Mirror of FadeIn, from the levels state 1 left. Plain: b climbs from 7 to 29 in eleven steps.
// Muddy: a falls from 16 to 2 in seven and b climbs from 4 to 16 in six.
bool FadeOut(CustomBgData *d) {
  const s32 bTop = d->muddy ? 15 : 28;
  bool aDone, bDone;
  if ((aDone = d->a < 3) == false) d->a -= 2;
  if ((bDone = d->b > bTop) == false) d->b += 2;
  return aDone && bDone;
}

// States: 0 shows the layer, 1 fades it in, 2 waits for the scroll to finish, 3 fades it out, and
// the last hides it and ends. The scroll advances during the fades as well, so it can be finished
// before state 2 is reached, which then lasts a single call.
void BattleAnimTask_CustomBg(SysTask *task, CustomBgData *d) {
  switch (d->common.state) {
    case 0:
      // The weights are set before the layer is switched on; a is still 0 here, so the picture
      // does not flash up at full strength.
      G2_SetBlendAlpha(4, 57, (u32)d->a, (u32)d->b);
      Bg_ToggleLayer(EFFECT_LAYER, 1);
      d->common.state = 1;
      [[fallthrough]];
    case 1:
      if (FadeIn(d)) {
        // Replaces the stepped levels with the exact ends, since the steps of 2 don't land on them
        // in general.
        d->a = (s16)(d->muddy ? 16 : d->target);
        d->b = d->muddy ? 4 : 7;
        d->common.state = 2;
      }
      G2_ChangeBlendAlpha((u32)d->a, (u32)d->b);
      break;
    case 2:
      if (d->finished) d->common.state = 3;
      break;
    case 3:
      if (FadeOut(d)) {
        // Leaves the effect layer with no weight for the frame before it is hidden.
        d->a = 0, d->b = 31;
        d->common.state = 4;
      }
      G2_ChangeBlendAlpha((u32)d->a, (u32)d->b);
      break;
    default:
      Bg_ToggleLayer(EFFECT_LAYER, 0);
      // The record is handed over with the task, so this case returns instead of breaking:
      // ScrollCustomBg below must not touch it afterwards.
      BattleAnimFuncs_EndTask(d->common.system, task, d);
      return;
  }
  ScrollCustomBg(d);
}

// Both task functions run the same state machine; the muddy flag in the record carries the
// difference in levels.
void BattleAnimTask_ScrollCustomBg(SysTask *task, void *param) { BattleAnimTask_CustomBg(task, (CustomBgData *)param); }
void BattleAnimTask_MuddyWater(SysTask *task, void *param) { BattleAnimTask_CustomBg(task, (CustomBgData *)param); }

// Reads script variables 0 to 7 (background, start x and y, speed x and y, mirror, target weight,
// decay interval), loads the graphics while the layer is hidden and leaves showing it to the task.
SysTask *StartCustomBg(BattleAnimSystem *system, bool muddy) {
  // The state, finished and decayCounter fields are not set below, so the task relies on them
  // coming back from the allocation as 0.
  auto *d = (CustomBgData *)BattleAnimUtil_Alloc(system, sizeof(CustomBgData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->muddy = muddy;
  d->x = (s16)Var(system, 1), d->y = (s16)Var(system, 2);
  d->speedX = (s16)Var(system, 3), d->speedY = (s16)Var(system, 4);
  d->mirror = Var(system, 5);
  d->target = muddy ? 0 : Var(system, 6);
  d->decayInterval = (u16)Var(system, 7);
  const bool enemy = BattleAnimUtil_GetBattlerSide(system, BattleAnimSystem_GetAttacker(system)) == 4;
  // Mirrors the whole path for an attacker on side 4. With x 10, y 20 and speeds 2 and -4, the
  // mirrored layer starts at -10, -104 and moves by -2 and 4; unmirrored it starts at 10, 104.
  if (d->mirror && enemy) {
    d->x = (s16)-d->x, d->y = (s16)-d->y, d->speedX = (s16)-d->speedX, d->speedY = (s16)-d->speedY;
    d->y = (s16)(d->y - 84);
  } else {
    d->y = (s16)(d->y + 84);
  }
  // Applied after the mirroring, so a contest turns an already mirrored X speed back to the
  // script's sign.
  if (BattleAnimSystem_IsContest(system)) d->speedX = (s16)-d->speedX;
  // These are the levels the step counts in FadeIn start from; changing them changes the length of
  // the fade.
  d->a = 0, d->b = muddy ? 16 : 31;
  // Hidden while its tiles and tilemap are replaced; state 0 of the task shows it again.
  Bg_ToggleLayer(EFFECT_LAYER, 0);
  const u32 id = (u32)Var(system, 0), heap = BattleAnimSystem_GetHeapID(system);
  BgConfig *bg = d->common.bgConfig;
  if (bg) {
    Graphics_LoadTilesToBgLayer(BG_ARCHIVE, BattleAnimSystem_GetBgVarcMemberIndex(id, 0), bg, EFFECT_LAYER, 0, 0, TRUE,
                                heap);
    if (d->common.paletteData)
      PaletteData_LoadBufferFromFileStart(d->common.paletteData, BG_ARCHIVE, BattleAnimSystem_GetBgVarcMemberIndex(id, 1),
                                          heap, 0, 32, 144);
    // Cleared first so that no entries of the former tilemap stay where the new one does not
    // reach.
    Bg_ClearTilemap(bg, EFFECT_LAYER);
    // A contest has its own tilemap, which wins over the side. The side decides the column even
    // when the mirror variable is 0.
    const u32 column = BattleAnimSystem_IsContest(system) ? 4 : enemy ? 3 : 2;
    Graphics_LoadTilemapToBgLayer(BG_ARCHIVE, BattleAnimSystem_GetBgVarcMemberIndex(id, column), bg, EFFECT_LAYER, 0, 0,
                                  TRUE, heap);
    Bg_SetOffset(bg, EFFECT_LAYER, BG_OP_SET_X, d->x);
    Bg_SetOffset(bg, EFFECT_LAYER, BG_OP_SET_Y, d->y);
  }
  return BattleAnimFuncs_StartTask(system, muddy ? BattleAnimTask_MuddyWater : BattleAnimTask_ScrollCustomBg, d);
}

// ---------------------------------------------------------------- silhouette

struct SuperpowerData {
  BattleAnimCommonData common;
  ManagedSprite *copy;
};

// One frame through the silhouette, then the layer back.
void BattleAnimTask_Superpower(SysTask *task, void *param) {
  auto *d = (SuperpowerData *)param;
  // The window goes off before the layer seen through it is unloaded.
  GX_SetVisibleWnd(0);
  BattleAnimSystem_UnloadBaseBg(d->common.system, EFFECT_LAYER);
  BattleAnimFuncs_EndTask(d->common.system, task, d);
}

// ---------------------------------------------------------------- shaking layer

struct ShakeBgData {
  // 0 sets up a shake, 1 runs it, 2 ends the task.
  u8 state;
  s32 extentX;
  s32 extentY;
  s32 interval;
  s32 cycles;
  // Counts the runs after the first: with 2, repeat is 0, 1 and then 2 at the end of a run, and
  // the third run is the last.
  s32 repeats;
  u32 layer;
  // Notes that the shake has moved this axis, so an axis it left alone is not forced to 0 at the
  // end.
  u8 xWritten;
  u8 yWritten;
  s32 repeat;
  BgConfig *bg;
  BattleAnimSystem *system;
  ShakeContext shake;
};

// Runs one shake after another. When a run ends, the layer is put back to 0 on the axes that were
// moved, and the next call either sets up the next run or ends the task.
void BattleAnimTask_ShakeBg(SysTask *task, void *param) {
  auto *d = (ShakeBgData *)param;
  if (d->state == 0) {
    // Set up again for every repeat, because the context has been used up by the run before.
    ShakeContext_Init(&d->shake, (s16)d->extentX, (s16)d->extentY, d->interval, d->cycles);
    d->state = 1;
  }
  if (d->state == 1) {
    if (ShakeContext_Update(&d->shake)) {
      // A zero offset is not written: the last one stays until the next.
      if (d->shake.x) d->xWritten = 1, Bg_SetOffset(d->bg, (u8)d->layer, BG_OP_SET_X, d->shake.x);
      if (d->shake.y) d->yWritten = 1, Bg_SetOffset(d->bg, (u8)d->layer, BG_OP_SET_Y, d->shake.y);
      return;
    }
    // Compared before repeat is raised below; swapping the two would lose one run.
    d->state = d->repeat < d->repeats ? 0 : 2;
    if (d->xWritten) Bg_SetOffset(d->bg, (u8)d->layer, BG_OP_SET_X, 0);
    if (d->yWritten) Bg_SetOffset(d->bg, (u8)d->layer, BG_OP_SET_Y, 0);
    d->repeat++;
    return;
  }
  BattleAnimFuncs_EndTask(d->system, task, d);
}

// ---------------------------------------------------------------- wavy scroll

struct ScrollSwitchedData {
  u8 state;
  s32 counter;
  s32 frames;
  BattleAnimCommonData common;
  BgScrollContext *scroll;
};

// The first run creates the scroll and later runs count frames. Creating it here, not in the
// script function, means the release function can find scroll still null.
void BattleAnimTask_ScrollSwitchedBg(SysTask *task, void *param) {
  auto *d = (ScrollSwitchedData *)param;
  BattleAnimSystem *system = d->common.system;
  if (d->state == 0) {
    d->counter = 0;
    d->scroll = BgScrollContext_New(0, 160, 182, 0x20000, 200, (u32)BattleAnimSystem_GetBgID(system, 2), 0,
                                    BattleAnimUtil_MakeBgOffsetValue(0, 0), BattleAnimSystem_GetHeapID(system));
    d->state = 1;
    return;
  }
  // Counts before comparing, so with 30 frames the 30th run after the setup ends the effect. A
  // count of 1 or less ends it on the first of them.
  if (++d->counter < d->frames) return;
  if (d->scroll) BgScrollContext_Free(d->scroll);
  BattleAnimFuncs_EndTask(system, task, d);
}

}  // namespace

// Starts the fade on the chosen palettes and returns a task that lasts as long as the fade.
// Without palette data there is nothing to fade and no task.
SysTask *BattleAnimScriptFunc_FadeBg(BattleAnimSystem *system) {
  PaletteData *palettes = BattleAnimSystem_GetPaletteData(system);
  if (!palettes) return nullptr;
  u16 mask;
  switch (Var(system, 0)) {
    // Choice 0 takes the base background's palettes. Choice 2 is bit 9, the palette at entry 144
    // (9 * 16) where StartCustomBg loads the effect background's colours.
    case 0: mask = (u16)BattleAnimSystem_GetBaseBgPalettes(system); break;
    case 1: mask = 0x100; break;
    case 2: mask = 0x200; break;
    // An unknown choice goes on with an empty mask, which names no palettes.
    default: ErrorHandling_AssertFail(); mask = 0; break;
  }
  auto *d = (FadeBgData *)BattleAnimUtil_Alloc(system, sizeof(FadeBgData));
  // Checked before the fade is started, so a failed allocation leaves the colours as they are.
  if (!d) return nullptr;
  *d = {system, palettes};
  PaletteData_StartFade(palettes, 1, mask, (s8)Var(system, 1), (u8)Var(system, 2), (u8)Var(system, 3),
                        (u16)Var(system, 4));
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_FadeBg, d);
}

SysTask *BattleAnimScriptFunc_ScrollCustomBg(BattleAnimSystem *system) { return StartCustomBg(system, false); }
SysTask *BattleAnimScriptFunc_MuddyWater(BattleAnimSystem *system) { return StartCustomBg(system, true); }

// Puts a copy of the base background on the effect layer and opens that layer only where the
// enlarged sprite copy is. The task takes both away again on its first run.
SysTask *BattleAnimScriptFunc_Superpower(BattleAnimSystem *system) {
  auto *d = (SuperpowerData *)BattleAnimUtil_Alloc(system, sizeof(SuperpowerData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->copy = BattleAnimSystem_GetVoskelSprite(system, 0);
  // The task that gives the layer back comes first: without it nothing is
  // changed.
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_Superpower, d);
  if (!task) return nullptr;
  BattleAnimSystem_LoadBaseBg(system, EFFECT_LAYER);
  if (d->copy) {
    // Mode 2 turns the sprite into an object window: its pixels are not drawn but mark the area
    // where the inside planes apply.
    ManagedSprite_SetExplicitOamMode(d->copy, 2);
    ManagedSprite_SetAffineOverwriteMode(d->copy, 2);
    ManagedSprite_SetAffineScale(d->copy, 1.2f, 1.2f);
  }
  GX_SetVisibleWnd(4);
  // Outside, 27 = 16 + 8 + 2 + 1 lacks the bit for layer 2 (4), so the copy is hidden there.
  // Inside, 7 = 4 + 2 + 1 shows layer 2 and leaves out layer 3 (8) and the sprites (16).
  G2_SetWndOutsidePlane(27, FALSE);
  G2_SetWndOBJInsidePlane(7, FALSE);
  return task;
}

// Variables 0 to 4 shape the shake and variable 5 picks the layer: nonzero for the effect layer, 0
// for the battle layer.
SysTask *BattleAnimScriptFunc_ShakeBg(BattleAnimSystem *system) {
  auto *d = (ShakeBgData *)BattleAnimUtil_Alloc(system, sizeof(ShakeBgData));
  if (!d) return nullptr;
  d->system = system;
  d->bg = BattleAnimSystem_GetBgConfig(system);
  d->extentX = Var(system, 0), d->extentY = Var(system, 1);
  d->interval = Var(system, 2), d->cycles = Var(system, 3), d->repeats = Var(system, 4);
  d->layer = Var(system, 5) ? EFFECT_LAYER : BATTLE_LAYER;
  // Without a background configuration there is no layer to move, so the record is freed and no
  // task starts.
  if (!d->bg) {
    BattleAnimUtil_Free(d);
    return nullptr;
  }
  return BattleAnimFuncs_StartTask(system, BattleAnimTask_ShakeBg, d);
}

// Takes effect at once, so it returns no task in either case.
SysTask *BattleAnimScriptFunc_SetBgGrayscale(BattleAnimSystem *system) {
  if (!BattleAnimSystem_GetPaletteData(system)) return nullptr;  // no colours to turn
  if (Var(system, 0))
    BattleAnimUtil_MakeBgPalsGrayscale(system);
  else
    BattleAnimUtil_ReturnBgPalsToNormal(system);
  return nullptr;
}

// Keeps a wave on the background for the number of frames in variable 0.
SysTask *BattleAnimScriptFunc_ScrollSwitchedBg(BattleAnimSystem *system) {
  auto *d = (ScrollSwitchedData *)BattleAnimUtil_Alloc(system, sizeof(ScrollSwitchedData));
  if (!d) return nullptr;
  BattleAnimSystem_GetCommonData(system, &d->common);
  d->frames = Var(system, 0);
  SysTask *task = BattleAnimFuncs_StartTask(system, BattleAnimTask_ScrollSwitchedBg, d);
  if (task)
    BattleAnimSystem_SetTaskRelease(system, task, [](void *param) {
      // Cleans up if the task is released before its own end. The scroll may not exist yet, as the
      // task's first run creates it.
      auto *data = (ScrollSwitchedData *)param;
      if (data->scroll) BgScrollContext_Free(data->scroll);
      BattleAnimUtil_Free(data);
    });
  return task;
}

}  // namespace QZ_NS
