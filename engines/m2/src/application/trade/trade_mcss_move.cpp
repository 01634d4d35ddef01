// Creature sprite movements of the trade scenes (straight lines, optionally
// waving, and paths of per-frame offsets) and the scenes' sound cues.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/snd.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"

namespace QZ_NS {

namespace {
enum : u32 { TRADE_CUES = 25, IRC_CUES = 22, HOP_CUES_HOME = 6, HOP_CUES = 2, WAVE_SCALE = 374 };
struct SeCue {
  s32 se;
  s32 frame;
};
} // namespace

QZ_MACHDATA static SeCue sTradeDemoSeCues[TRADE_CUES] = {};
QZ_ASSET(QZ_GAME_CODE, "trade_mcss_move_sTradeDemoSeCues", sTradeDemoSeCues, "s32*2")
QZ_MACHDATA static SeCue sIrcDemoSeCues[IRC_CUES] = {};
QZ_ASSET(QZ_GAME_CODE, "trade_mcss_move_sIrcDemoSeCues", sIrcDemoSeCues, "s32*2")
QZ_MACHDATA static SeCue sHopSeCuesHome[HOP_CUES_HOME] = {};
QZ_ASSET(QZ_GAME_CODE, "trade_mcss_move_sHopSeCuesHome", sHopSeCuesHome, "s32*2")
QZ_MACHDATA static SeCue sHopSeCues[HOP_CUES] = {};
QZ_ASSET(QZ_GAME_CODE, "trade_mcss_move_sHopSeCues", sHopSeCues, "s32*2")

// ---------------------------------------------------------------- movements

TradeMcssMove *TradeMcssMove_Create(MCSS *sprite, s32 frames, const VEC_Vec *target, u16 heapId) {
  auto *m = (TradeMcssMove *)QJL_HeapAlloc(heapId, sizeof(TradeMcssMove), TRUE);
  std::memset(m, 0, sizeof *m);
  m->sprite = sprite;
  TradeMcssMove_Start(m, frames, target);
  return m;
}

// The path pointer is kept, not copied, so the offsets must outlive the move. Update reads entries
// 1 to frames - 1, so the array needs at least that many frames.
TradeMcssMove *TradeMcssMove_CreateWithPath(MCSS *sprite, s32 frames, const VEC_Vec *target, const VEC_Vec *path,
                                            u16 heapId) {
  TradeMcssMove *m = TradeMcssMove_Create(sprite, frames, target, heapId);
  m->path = path;
  return m;
}

// The start is read from the sprite at the time of the call, so a move restarted halfway goes on
// from where the sprite stands. The path and wave settings are not reset here.
void TradeMcssMove_Start(TradeMcssMove *m, s32 frames, const VEC_Vec *target) {
  if (m->sprite) MCSS_GetPosition(m->sprite, &m->start);
  m->counter = 0;
  m->duration = frames;
  m->target = *target;
}

// Truncation leaves a remainder that the last frame of Update makes up by setting the target
// itself. From 0 to 10 in 4 frames the step is 2, giving 2, 4 and 6, then 10.
static FX_fx32 Step(FX_fx32 from, FX_fx32 to, s32 duration, s32 counter) {
  // The per-frame step is truncated once and multiplied.
  return from + (FX_fx32)((s64)(to - from) / duration) * counter;
}

void TradeMcssMove_Update(TradeMcssMove *m, VoskelTradeWork *w) {
  if (!m) return;
  m->counter++;
  if (!m->sprite) return;
  // A movement of 0 frames puts the sprite on its target at once, never a division by 0.
  if (m->duration <= 0) {
    if (m->counter == 1) MCSS_SetPosition(m->sprite, &m->target);
    return;
  }
  if (m->counter > m->duration) return;
  if (m->counter == m->duration) {
    MCSS_SetPosition(m->sprite, &m->target);
    return;
  }
  // Path offsets are relative to the start position, not to the previous frame. The last frame has
  // already returned above, so a path need not end exactly on the target, and no hop cue is looked
  // up for that frame.
  if (m->path) {
    const VEC_Vec &o = m->path[m->counter];
    const VEC_Vec p = {m->start.x + o.x, m->start.y + o.y, m->start.z + o.z};
    MCSS_SetPosition(m->sprite, &p);
    if (w) VosktradeNego_PlaySeByEvent(m->counter, w);
    return;
  }
  VEC_Vec p;
  MCSS_GetPosition(m->sprite, &p);
  const FX_fx32 x = Step(m->start.x, m->target.x, m->duration, m->counter);
  // The wave's phase follows the horizontal distance covered this frame, not time: p.x still holds
  // the old position, and a dx of 4096 turns the angle by 374. The u16 angle wraps by itself, and
  // y swings around the target's height, not the start's.
  if (m->waveOn) {
    s64 dx = (s64)x - p.x;
    if (dx < 0) dx = -dx;
    m->waveAngle = (u16)(m->waveAngle - (u16)((dx * WAVE_SCALE) >> 12));
    p.y = m->target.y + 8 * FX_SinIdx(m->waveAngle);
  } else {
    p.y = Step(m->start.y, m->target.y, m->duration, m->counter);
  }
  p.x = x;
  p.z = Step(m->start.z, m->target.z, m->duration, m->counter);
  MCSS_SetPosition(m->sprite, &p);
}

// Only the move itself is freed; the sprite and the path stay with their owners.
void TradeMcssMove_Free(TradeMcssMove *m) {
  if (m) QJL_HeapFree(m);
}

void TradeMcssMove_StopAnimation(uintptr_t work, u32) {
  auto *w = (VoskelTradeWork *)work;
  if (!w) return;
  if (w->mcss[0]) MCSS_PauseAnimation(w->mcss[0]);
  w->spriteStopped[0] = 1;
}

// ---------------------------------------------------------------- sound cues

template <u32 N> static void PlayCues(const SeCue (&table)[N], s32 frame) {
  // The loop does not stop at a match, so several cues set for the same frame all play.
  SeCue rows[N];
  std::memcpy(rows, table, sizeof rows);
  for (const SeCue &c : rows)
    if (c.frame == frame) QJL_SndSEPlay((u16)c.se);
}

void VosktradeNego_PlaySeByKeyA(s32 frame) { PlayCues(sTradeDemoSeCues, frame); }
void VosktradeNego_PlaySeByKeyB(s32 frame) { PlayCues(sIrcDemoSeCues, frame); }

// The outgoingNoHop flag silences both tables, whatever outgoingReturnsHome says. w must not be
// null, which Update checks before calling.
void VosktradeNego_PlaySeByEvent(s32 hopFrame, VoskelTradeWork *w) {
  if (w->outgoingNoHop) return;
  if (w->outgoingReturnsHome)
    PlayCues(sHopSeCuesHome, hopFrame);
  else
    PlayCues(sHopSeCues, hopFrame);
}

} // namespace QZ_NS
