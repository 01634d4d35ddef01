// The sentence editor panels' small animations: a layer scroll and an
// alpha or brightness fade, each a vertical-blank task over a number of
// frames that its starter polls.
#include <cstring>

#include "f/bg_config.h"
#include "f/easy_chat_editor.h"
#include "f/sys_task.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

// Scroll offsets and brightness levels are kept here with 12 fractional bits, so a per-frame step
// can be less than one unit. Alpha fades use eighths instead and bypass these constants.
constexpr s32 FX_SHIFT = 12, FX_ONE = 1 << FX_SHIFT;

// Writes `end` itself on a blank that comes after the count has run out but before the starter
// ends the task, so rounding in the step does not stay on screen.
void ScrollTask(SysTask *, void *param) {
  EasyChatBgScroll *s = (EasyChatBgScroll *)param;
  if (s->remaining) {
    s->current += s->step;
    Bg_SetOffset(s->bgConfig, (u8)s->layer, (u8)s->offsetKind, s->current >> FX_SHIFT);
    s->remaining--;
  } else {
    Bg_SetOffset(s->bgConfig, (u8)s->layer, (u8)s->offsetKind, s->end);
  }
}

void AlphaTask(SysTask *, void *param) {
  EasyChatFade *f = (EasyChatFade *)param;
  s32 v;
  if (f->remaining) {
    f->current += f->step;
    f->remaining--;
    v = f->current >> 3;
  } else {
    v = f->end >> 3;
  }
  const u32 a = (u32)(v < 0 ? 0 : v > 16 ? 16 : v);
  G2_SetBlendAlpha(f->planes1, f->planes2, a, 16 - a);
}

void BrightnessTask(SysTask *, void *param) {
  EasyChatFade *f = (EasyChatFade *)param;
  if (f->remaining) {
    f->current += f->step;
    f->remaining--;
    G2_SetBlendBrightness(f->planes1, f->current >> FX_SHIFT);
  } else {
    G2_SetBlendBrightness(f->planes1, f->end >> FX_SHIFT);
  }
}

// The task is ended by this poll, not by itself, so a starter must keep polling until TRUE.
// `finished` makes later polls return at once. A zero-filled fade that was never started also
// counts as done, since nothing remains and there is no task.
BOOL FadeDone(EasyChatFade *f) {
  if (f->finished) return TRUE;
  if (f->remaining) return FALSE;
  if (f->task) SysTask_Done(f->task);
  f->task = nullptr;
  f->finished = 1;
  return TRUE;
}

void StartFade(EasyChatFade *f, SysTaskFunc task, u32 planes1, u32 planes2, s32 from, s32 to, s32 step, u32 frames) {
  f->planes1 = planes1, f->planes2 = planes2;
  f->current = from, f->end = to, f->step = step;
  f->remaining = frames, f->finished = 0;
  // The fields are filled before the task can run on them. The old task pointer is overwritten, so
  // an earlier fade in the same record must have been polled to its end first.
  f->task = SysTask_ExecuteOnVBlank(task, f, 0);
}

}  // namespace

void EasyChatBgScroll_Init(EasyChatBgScroll *s, BgConfig *bgConfig, u32 layer, BOOL vertical, s32 distance,
                           u32 frames) {
  const s32 start = vertical ? Bg_GetYOffset(bgConfig, (u8)layer) : Bg_GetXOffset(bgConfig, (u8)layer);
  s->bgConfig = bgConfig;
  s->layer = layer;
  s->offsetKind = vertical ? BG_OP_SET_Y : BG_OP_SET_X;
  // The target wraps at 512: a start of 252 with a distance of -256 gives -4, stored as 508.
  s->end = (start + distance) & 511;
  s->current = start * FX_ONE;
  // The product is widened to 64 bits so that a long distance times 4096 cannot overflow. With 24
  // pixels over 6 frames the step is 4 * 4096.
  s->step = frames ? (s32)((s64)distance * FX_ONE / (s32)frames) : distance * FX_ONE;
  s->remaining = (u16)frames;
  s->phase = 0;
  s->task = nullptr;
}

// Init only prepares the record; the first call here starts the task and the later ones wait for
// it. After TRUE the record stays done until Init is called again.
BOOL EasyChatBgScroll_Run(EasyChatBgScroll *s) {
  switch (s->phase) {
  case 0:
    s->task = SysTask_ExecuteOnVBlank(ScrollTask, s, 0);
    s->phase = 1;
    return FALSE;
  case 1:
    if (s->remaining) return FALSE;
    if (s->task) SysTask_Done(s->task);
    s->task = nullptr;
    s->phase = 2;
    return TRUE;
  default: return TRUE;
  }
}

void EasyChatFade_StartAlpha(EasyChatFade *f, u32 planes1, u32 planes2, s32 from, s32 to, u32 frames) {
  // The division drops the remainder: from 0 to 124 in 12 frames steps by 10 and reaches 120,
  // which still shows as weight 15, the same as 124.
  StartFade(f, AlphaTask, planes1, planes2, from, to, frames ? (to - from) / (s32)frames : 0, frames);
}

BOOL EasyChatFade_IsAlphaDone(EasyChatFade *f) { return FadeDone(f); }

void EasyChatFade_StartBrightness(EasyChatFade *f, u32 planes, s32 from, s32 to, u32 frames) {
  // The first level is set at once, because the task adds a step before its first write. Levels
  // are whole numbers here, unlike the eighths of the alpha fade.
  G2_SetBlendBrightness(planes, from);
  StartFade(f, BrightnessTask, planes, 0, from * FX_ONE, to * FX_ONE, frames ? (to - from) * FX_ONE / (s32)frames : 0,
            frames);
}

BOOL EasyChatFade_IsBrightnessDone(EasyChatFade *f) { return FadeDone(f); }

}  // namespace QZ_NS
