// Wipe kinds by master brightness and by one window rectangle, with the
// protocol and step arithmetic every kind shares. Moving values keep 7
// fraction bits.
#include "m2/wipe.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/main.h"

namespace QZ_NS {

// Fades a screen through its master brightness or moves one window rectangle from a start to an
// end position. Both kinds are driven by repeated calls that go through set-up, stepping and
// clean-up, and return 1 once done. Values move by a fixed delta in 1/128 units and land exactly
// on the target at the last step, so rounding in the delta does not show at the end. Brightness
// keeps a V-blank task running for the whole wipe, while the rectangle posts a window request at
// each step. The step helpers also serve the line and circle wipes.
enum : s32 { FRAC = 128, COVER = 16 };
enum : u32 { BRIGHTNESS_TASK_PRIORITY = 128 };

struct WipeRectParam {
  u8 start[4];
  u8 end[4];
  u8 window, inside, outside, coverAtEnd;
};
// The parameters are filled by QZ_ASSET as plain bytes, so the record has to stay at 12.
static_assert(sizeof(WipeRectParam) == 12, "rectangle parameters");

QZ_MACHDATA static WipeRectParam sShrinkLeftOutParam;
QZ_MACHDATA static WipeRectParam sGrowRightInParam;
QZ_MACHDATA static WipeRectParam sGrowRightOutParam;
QZ_MACHDATA static WipeRectParam sShrinkLeftInParam;
QZ_ASSET(QZ_GAME_CODE, "wipe_rect_WipeFunc_ShrinkLeftOut_param", sShrinkLeftOutParam, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_rect_WipeFunc_GrowRightIn_param", sGrowRightInParam, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_rect_WipeFunc_GrowRightOut_param", sGrowRightOutParam, "u8")
QZ_ASSET(QZ_GAME_CODE, "wipe_rect_WipeFunc_ShrinkLeftIn_param", sShrinkLeftInParam, "u8")

// A step count of 0 counts as 1.
s32 WipeSub_GetStep(s32 from, s32 to, s32 steps) { return (to - from) * FRAC / (steps > 0 ? steps : 1); }

// Answers the states a kind does not handle itself. A finished wipe keeps returning 1 if it is
// called again.
u32 WipeKind_Tail(WipeScreen *s) { return s->state == WIPE_DONE ? 1 : 0; }

// Called last in a window kind's set-up, since it moves the state on to stepping. The 0 it returns
// means the wipe is still running.
u32 WipeKind_WindowsSetUp(WipeScreen *s, bool out) {
  s->state = WIPE_STEPPING;
  s->outFlag = out ? 1 : 0;
  s->brightnessKind = 0;
  return 0;
}

// Counts calls and is due on every framesPerStep-th one: with 3, the third, sixth and so on. With
// 0 or 1 each call is due.
bool WipeKind_StepDue(s32 *counter, s32 framesPerStep) {
  if (++*counter < framesPerStep) return false;
  *counter = 0;
  return true;
}

// ---- brightness

struct BrightnessWork {
  s32 remaining, framesPerStep, counter;
  s32 current, target, delta;
  s32 screen;
  s32 level;
  QJL_TCB *task;
};

// Unlike the window tasks this one does not remove itself: it sets the level again at each V-blank
// until clean-up takes it off.
static void ApplyLevel(QJL_TCB *, void *work) {
  const BrightnessWork *w = (const BrightnessWork *)work;
  setBrightnessForEngine((u32)w->screen, w->level);
}

// Work records come from the head end of the screen's heap, whatever its
// id asks for.
static HeapID WorkHeap(const WipeScreen *s) { return (HeapID)(s->heapId & HEAPID_MASK); }

static u32 Brightness(WipeScreen *s, bool out) {
  BrightnessWork *w = (BrightnessWork *)s->work;
  switch (s->state) {
    case WIPE_SETUP: {
      s->outFlag = out ? 1 : 0;
      s->brightnessKind = 1;
      // White fades toward +16 and other colours toward -16. An out wipe goes from 0 to that value
      // and an in wipe comes back from it.
      const s32 cover = s->colour == WIPE_WHITE ? COVER : -COVER;
      const s32 start = out ? 0 : cover, end = out ? cover : 0;
      // The start level is set at once, because the task first runs at a V-blank.
      setBrightnessForEngine((u32)s->screen, start);
      w = (BrightnessWork *)QJL_HeapAlloc(WorkHeap(s), sizeof(BrightnessWork), TRUE);
      s->work = w;
      w->remaining = s->stepCount;
      w->framesPerStep = s->framesPerStep;
      w->current = start * FRAC;
      w->target = end * FRAC;
      w->delta = WipeSub_GetStep(start, end, s->stepCount);
      w->screen = s->screen;
      w->level = start;
      w->task = QJL_VBlankTCBAdd(ApplyLevel, w, BRIGHTNESS_TASK_PRIORITY);
      s->state = WIPE_STEPPING;
      return 0;
    }
    case WIPE_STEPPING:
      if (!WipeKind_StepDue(&w->counter, w->framesPerStep)) return 0;
      // With 8 steps from 0 to -16 the delta is -256, or -2 levels. Seven steps reach -14 and the
      // eighth takes the target itself.
      if (w->remaining - 1 <= 0) {
        w->current = w->target;
        // The task is left in place so that the next V-blank can set the final level. Clean-up
        // removes it on the following call.
        s->state = WIPE_CLEANUP;
      } else {
        w->remaining--;
        w->current += w->delta;
      }
      w->level = w->current / FRAC;
      return 0;
    case WIPE_CLEANUP:
      if (w) {
        // The task reads the record, so it has to go before the memory does.
        if (w->task) QJL_TCBRemove(w->task);
        QJL_HeapFree(w);
        s->work = nullptr;
      }
      s->state = WIPE_DONE;
      return 1;
    default: return WipeKind_Tail(s);
  }
}

u32 WipeFunc_BrightnessOut(WipeScreen *s) { return Brightness(s, true); }
u32 WipeFunc_BrightnessIn(WipeScreen *s) { return Brightness(s, false); }

// ---- rectangles

struct RectWork {
  s32 current[4];
  s32 delta[4];
  s32 end[4];
  s32 screen, window;
  s32 remaining, framesPerStep, counter;
  s32 coverAtEnd;
  WipeWndRequests *requests;
};

static u32 Rect(WipeScreen *s, const WipeRectParam &p, bool out) {
  RectWork *w = (RectWork *)s->work;
  switch (s->state) {
    case WIPE_SETUP: {
      Wipe_SetBackdropColor(s->colour);
      w = (RectWork *)QJL_HeapAlloc(WorkHeap(s), sizeof(RectWork), TRUE);
      s->work = w;
      for (u32 i = 0; i < 4; i++) {
        // A span of 0 to 255 in 16 steps has a delta of 2040, so the first step gives 2040 / 128 =
        // 15 and the fifteenth 239. The last takes 255 from end.
        w->current[i] = p.start[i] * FRAC;
        w->end[i] = p.end[i];
        w->delta[i] = WipeSub_GetStep(p.start[i], p.end[i], s->stepCount);
      }
      w->screen = s->screen;
      w->window = p.window ? 1 : 0;
      w->remaining = s->stepCount;
      w->framesPerStep = s->framesPerStep;
      w->coverAtEnd = p.coverAtEnd;
      w->requests = s->wndRequests;
      WipeSub_SetWnd(w->requests, p.inside, p.outside, (u32)w->window, (u32)w->screen, p.start[0], p.start[1],
                     p.start[2], p.start[3], p.coverAtEnd != 0);
      WipeSub_SetWndVisible(w->requests, w->window ? 2 : 1, (u32)w->screen, p.coverAtEnd != 0);
      return WipeKind_WindowsSetUp(s, out);
    }
    case WIPE_STEPPING: {
      if (!WipeKind_StepDue(&w->counter, w->framesPerStep)) return 0;
      const bool last = w->remaining - 1 <= 0;
      s16 at[4];
      for (u32 i = 0; i < 4; i++) {
        if (!last) w->current[i] += w->delta[i];
        at[i] = (s16)(last ? w->end[i] : w->current[i] / FRAC);
      }
      if (!last) w->remaining--;
      // The position is posted before the reset below. When the wipe ends covered and uses window
      // 0, the reset replaces this request in the same slot with an empty rectangle.
      WipeWnd_SetPositionAtVBlank(w->requests, at[0], at[1], at[2], at[3], (u32)w->window, (u32)w->screen);
      if (last) {
        WipeSub_ResetWnd((u32)w->coverAtEnd, w->requests, (u32)w->screen);
        s->state = WIPE_CLEANUP;
      }
      return 0;
    }
    case WIPE_CLEANUP:
      // No task points into this record, since the requests are held in the slots behind
      // wndRequests, so nothing has to be removed first. Those slots must outlive the V-blank.
      QJL_HeapFree(w);
      s->work = nullptr;
      s->state = WIPE_DONE;
      return 1;
    default: return WipeKind_Tail(s);
  }
}

u32 WipeFunc_ShrinkLeftOut(WipeScreen *s) { return Rect(s, sShrinkLeftOutParam, true); }
u32 WipeFunc_GrowRightIn(WipeScreen *s) { return Rect(s, sGrowRightInParam, false); }
u32 WipeFunc_GrowRightOut(WipeScreen *s) { return Rect(s, sGrowRightOutParam, true); }
u32 WipeFunc_ShrinkLeftIn(WipeScreen *s) { return Rect(s, sShrinkLeftInParam, false); }

} // namespace QZ_NS
