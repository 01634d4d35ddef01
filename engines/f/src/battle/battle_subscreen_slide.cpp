// The lower screen's two panel movements: a newly drawn menu sliding in
// (its upper part sideways, its bottom strip up from below, split at line
// 144 in the horizontal blank) and the channel's slide of layer 6 behind a
// window that follows it.
#include <algorithm>
#include <cstring>

#include "f/battle_command_selection.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

// Moves the lower screen's panels a little on each task call and uses the hardware windows to mask
// whatever has not arrived yet. The menu slide keeps its progress in a heap state shared by three
// users: a main task that advances it, a vertical-blank task that turns it into offsets and window
// bounds, and the horizontal-blank callback. The state may be freed only after the other two have
// been stopped. The layer 6 slide keeps its position in the subscreen itself and runs until it
// reaches its target. Both movements program window 0, so they share that hardware state.
struct SlideInPanelState {
  BattleSubscreen *subscreen;
  SysTask *vblankTask;
  s16 x, y;  // progress in 1/100 pixel
  s16 xOffset, yOffset, hblankYOffset;
  u8 battlerType, state;
  u8 ownsHBlank;  // the split's callback is this slide's to take away
};

namespace {

constexpr u32 kSlidePriority = 1200, kSlideInPriority = 1210, kOffsetsPriority = 10;
constexpr u16 kSlideInSound = 1806;
// Four steps finish both paths together: x runs -25500, -19125, -12750, -6375, 0 while y runs
// 4000, 3000, 2000, 1000, 0. Either arrival ends the slide, so a start or step changed on one axis
// alone would cut the other short.
constexpr s16 kStartX = -25500, kStartY = 4000, kStepX = 6375, kStepY = 1000, kFullX = 25500;
constexpr s32 kSplitLine = 144, kScreenHeight = 192, kScreenRight = 255, kOtherSide = 4;
constexpr u8 kPanelLayer = 6, kHiddenLayer = 7, kTextLayers[2] = {4, 5};
constexpr u16 kHiddenLayerTile = 767;
// Planes as the window registers count them: the lower screen's layers
// 4-7 are its planes 0-3, then sprites.
constexpr u32 kAllPlanes = 0x1F, kLayersOnly = 0x0F, kLowerLayers = 0x0C, kSlidePlanes = 0x1B;
constexpr u32 kNoWindows = 0, kWindow0 = 1, kWindow1 = 2;

BgConfig *Bg(BattleSubscreen *s) { return BattleSubscreen_BgConfig(s); }

void WindowsOff() { GXS_SetVisibleWnd(kNoWindows); }

// The upper part's layer offset: the panel comes from the right, or for
// battler type 4 from the left.
s32 UpperOffset(const SlideInPanelState *st) {
  return st->battlerType == kOtherSide ? kScreenRight - st->xOffset : st->xOffset;
}

// Takes the state down in a fixed order: the vertical-blank task and the callback both hold `st`
// as their parameter, so they stop before the free. Nothing may touch `st` after this call.
void EndSlideIn(SysTask *task, SlideInPanelState *st) {
  if (st->vblankTask) SysTask_Done(st->vblankTask);
  st->vblankTask = nullptr;
  if (st->ownsHBlank) SetHBlankCallback(nullptr, nullptr);
  st->ownsHBlank = 0;
  if (st->subscreen->slideInTask == task) st->subscreen->slideInTask = nullptr;
  SysTask_Done(task);
  Heap_Free(st);
}

void HBlankCallback_SlideInPanel(void *param) {
  const auto *st = (const SlideInPanelState *)param;
  const s32 line = GX_GetVCount();
  if (line == kSplitLine) {
    G2S_SetBG0Offset(0, st->hblankYOffset);
    G2S_SetBG1Offset(0, st->hblankYOffset);
  } else if (line > kScreenHeight) {
    const s32 x = UpperOffset(st);
    G2S_SetBG0Offset(x, 0);
    G2S_SetBG1Offset(x, 0);
  }
}

void SysTask_ApplySlideInBgOffsets(SysTask *, void *param) {
  auto *st = (SlideInPanelState *)param;
  BgConfig *bg = Bg(st->subscreen);
  const bool other = st->battlerType == kOtherSide;
  const s32 upper = kScreenRight - st->xOffset;
  const s32 layer4 = other ? std::min<s32>(0, upper) : std::max<s32>(0, st->xOffset);
  const s32 layer5 = other ? upper : st->xOffset;
  // Boundary between panel and mask. After the first step x is -19125, giving 64 for most types
  // (-191 + 255) and 191 for type 4.
  const s32 edge = std::clamp<s32>(other ? -st->x / 100 : st->x / 100 + kScreenRight, 0, kScreenRight);
  // The strip is still displaced downwards, so the lines between the split and its top must be
  // masked. At y = 3000 the mask runs from 144 to 174.
  const s32 bottom = std::clamp<s32>(st->y / 100 + kSplitLine, 0, kScreenHeight);
  if (bg) {
    Bg_SetOffset(bg, kTextLayers[0], BG_OP_SET_X, layer4);
    Bg_SetOffset(bg, kTextLayers[1], BG_OP_SET_X, layer5);
    for (u8 layer : kTextLayers) Bg_SetOffset(bg, layer, BG_OP_SET_Y, 0);
  }
  // Type 4 masks the columns before the edge, the others those from the edge on. There the right
  // bound is 0, so a left bound of 0 would describe an empty window and is raised to 1.
  if (other) G2S_SetWnd0Position(0, 0, (u32)edge, kSplitLine);
  else G2S_SetWnd0Position(edge ? (u32)edge : 1u, 0, 0, kSplitLine);
  G2S_SetWnd1Position(0, kSplitLine, kScreenRight, (u32)bottom);
  // Latched once per frame, so a step taken by the main task while the screen is drawn cannot
  // change the strip's height halfway.
  st->hblankYOffset = st->yOffset;
}

void SysTask_SlideInPanel(SysTask *task, void *param) {
  auto *st = (SlideInPanelState *)param;
  BattleSubscreen *s = st->subscreen;
  switch (st->state) {
    case 0:
      st->x = (s16)(st->x + kStepX);
      st->y = (s16)(st->y - kStepY);
      st->xOffset = (s16)((kFullX - st->x) / 100);
      st->yOffset = (s16)(-st->y / 100);
      if (st->x >= 0 || st->y <= 0) {
        st->x = 0, st->y = (s16)kSplitLine, st->xOffset = 0, st->yOffset = 0;
        st->state = 1;
      }
      break;
    case 1:
      s->slideInActive = 0;
      // Cleared handles tell EndSlideIn that these are already gone, so it does not stop them a
      // second time.
      if (st->vblankTask) SysTask_Done(st->vblankTask);
      st->vblankTask = nullptr;
      if (st->ownsHBlank) SetHBlankCallback(nullptr, nullptr);
      st->ownsHBlank = 0;
      WindowsOff();
      ov16_Dummy3(s, 1);
      st->state = 2;
      break;
    default:
      // The slide stays registered in slideInTask while it waits here, so a new menu can still
      // replace it. Only this path sets the command selection flag.
      if (!useless_0226BCD0(s)) break;
      if (BgConfig *bg = Bg(s))
        for (u8 layer : kTextLayers) Bg_SetOffset(bg, layer, BG_OP_SET_X, 0), Bg_SetOffset(bg, layer, BG_OP_SET_Y, 0);
      BattleSystem_SetCommandSelectionFlags(s->battleSys, 1);
      EndSlideIn(task, st);
      break;
  }
}

void SysTask_SlidePanel(SysTask *task, void *param) {
  auto *s = (BattleSubscreen *)param;
  // Position and speed are in 1/256 pixel per call: a speed of 4096 moves 16 pixels. From 0 to 255
  // pixels (65280) that takes 16 calls, the last one cut back from 65536 to the target.
  s->panelSlidePos += s->panelSlideSpeed;
  const bool arrived = s->panelSlideSpeed <= 0 ? s->panelSlidePos <= s->panelSlideTarget
                                               : s->panelSlidePos >= s->panelSlideTarget;
  if (arrived) s->panelSlidePos = s->panelSlideTarget;
  BgConfig *bg = Bg(s);
  if (bg) Bg_SetOffset(bg, kPanelLayer, BG_OP_SET_X, s->panelSlidePos / 256);
  BattleSubscreen_UpdateSlideWindow(s);
  if (!arrived) return;
  if (bg) {
    Bg_FillTilemap(bg, kHiddenLayer, kHiddenLayerTile);
    Bg_ScheduleTilemapTransfer(bg, kHiddenLayer);
  }
  Bg_ToggleLayer(kHiddenLayer, FALSE);
  Bg_SetPriority(kHiddenLayer, 0);
  WindowsOff();
  s->panelSlideTask = nullptr;
  SysTask_Done(task);
}

}  // namespace

// `target` is in whole pixels, `speed` in 1/256 pixel with its sign giving the direction. A panel
// already at the target starts no task, and so leaves the windows and layer 7 alone.
void BattleSubscreen_StartPanelSlide(BattleSubscreen *subscreen, s32 speed, s32 target) {
  if (!subscreen || subscreen->panelSlidePos == target * 256) return;
  subscreen->panelSlideSpeed = speed;
  subscreen->panelSlideTarget = target * 256;
  // A slide already under way takes the new speed and target.
  if (!subscreen->panelSlideTask)
    subscreen->panelSlideTask = SysTask_Start(SysTask_SlidePanel, subscreen, kSlidePriority);
}

void BattleSubscreen_UpdateSlideWindow(BattleSubscreen *subscreen) {
  GXS_SetVisibleWnd(kWindow0);
  G2S_SetWndOutsidePlane(kAllPlanes, TRUE);
  G2S_SetWnd0InsidePlane(kSlidePlanes, TRUE);
  // Inside the window layer 6 is switched off, which hides what its scrolling brings in at the
  // right. At 100 pixels the window starts at column 155.
  const s32 left = std::max<s32>(0, kScreenRight - subscreen->panelSlidePos / 256);
  G2S_SetWnd0Position((u32)left, 0, kScreenRight, kScreenHeight);
}

void BattleSubscreen_SlideInPanel(BattleSubscreen *subscreen, u32 battlerType) {
  // A menu drawn while the last one still slides starts the slide anew.
  if (subscreen->slideInTask) {
    subscreen->slideInActive = 0;
    EndSlideIn(subscreen->slideInTask, (SlideInPanelState *)SysTask_GetParam(subscreen->slideInTask));
  }
  auto *st = (SlideInPanelState *)Heap_Alloc(HEAP_BATTLE, sizeof(SlideInPanelState));
  if (!st) return;  // the panel stands in place at once
  std::memset(st, 0, sizeof *st);
  subscreen->slideInActive = 1;
  // Inside either window only layers 6 and 7 show, so the text layers are hidden there. Both
  // windows first cover their whole part, keeping the menu unseen until the first offsets are
  // applied.
  G2S_SetWndOutsidePlane(kLayersOnly, TRUE);
  G2S_SetWnd0InsidePlane(kLowerLayers, TRUE);
  G2S_SetWnd1InsidePlane(kLowerLayers, TRUE);
  G2S_SetWnd0Position(0, 0, kScreenRight, kSplitLine);
  G2S_SetWnd1Position(0, kSplitLine, kScreenRight, kScreenHeight);
  GXS_SetVisibleWnd(kWindow0 | kWindow1);
  st->subscreen = subscreen;
  st->x = kStartX, st->y = kStartY;
  // The difference is 51000, beyond s16, so the division comes before the narrowing: 510.
  st->xOffset = (s16)((kFullX - st->x) / 100);
  st->yOffset = (s16)((kStartY - st->y) / 100);
  st->battlerType = (u8)battlerType;
  Sound_PlayEffect(kSlideInSound);
  // Started before the callback and the vertical-blank task, so a failure here has only the
  // windows and the state to undo.
  subscreen->slideInTask = SysTask_Start(SysTask_SlideInPanel, st, kSlideInPriority);
  if (!subscreen->slideInTask) {
    // With no room for the slide the panel stands in place at once.
    subscreen->slideInActive = 0;
    WindowsOff();
    Heap_Free(st);
    return;
  }
  // The split is the only horizontal-blank user while the menu slides in.
  st->ownsHBlank = SetHBlankCallback(HBlankCallback_SlideInPanel, st) ? 1 : 0;
  if (!st->ownsHBlank) ErrorHandling_AssertFail();
  st->vblankTask = SysTask_ExecuteOnVBlank(SysTask_ApplySlideInBgOffsets, st, kOffsetsPriority);
}

// Stops both movements where they stand: the offsets are not reset and the command selection flag
// is not set.
void BattleSubscreen_EndSlides(BattleSubscreen *subscreen) {
  if (subscreen->slideInTask) {
    subscreen->slideInActive = 0;
    EndSlideIn(subscreen->slideInTask, (SlideInPanelState *)SysTask_GetParam(subscreen->slideInTask));
    WindowsOff();
  }
  if (subscreen->panelSlideTask) SysTask_Done(subscreen->panelSlideTask);
  subscreen->panelSlideTask = nullptr;
}

}  // namespace QZ_NS
