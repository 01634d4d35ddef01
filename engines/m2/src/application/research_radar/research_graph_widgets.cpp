// Two sprite widgets of the research graph: the dotted guide arrow that
// grows piece by piece from the shown answer's line to its slice, and the
// percentage labels of up to three digits beside a sign.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/research_radar.h"

namespace QZ_NS {

// {C1, C2}: where a partial piece's appear frame falls between whole ones.
QZ_MACHDATA float sArrowPartialDelay[2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_graph_widgets_sArrowPartialDelay", sArrowPartialDelay, "u32")

namespace {

// Signed, so the distances in Arrow_SetPath divide as signed numbers and a negative count of
// pieces runs its loops zero times.
enum : s32 { PIECE = 8, HALF = 4 };
enum : u32 { ARROW_SPEED = 0x12000, PLAY_ONCE = 1 };

// Appends at count, so pieces stay in path order. d loses its fraction: 3.75 appears at frame 3. x
// and y are kept in 8 bits and must lie in 0-255.
void AddPiece(Arrow *a, float d, s32 x, s32 y, u32 kind, bool stop = false) {
  // A full array drops the piece and leaves count alone, so the loops over count stay inside
  // pieces.
  if (a->count >= ARROW_PIECES) {
    std::fprintf(stderr, "qzport: a guide arrow needs more than %u pieces; the rest are left out\n",
                 (unsigned)ARROW_PIECES);
    return;
  }
  ArrowPiece &p = a->pieces[a->count++];
  p.shown = 0;
  p.appear = (u16)(s32)d;
  p.stop = stop ? 1 : 0;
  p.stopFrame = stop ? 1 : 0;
  p.x = (u8)x;
  p.y = (u8)y;
  p.kind = kind;
}

// A ROM divisor of 0 leaves the dividend, as the handheld's division does.
float Quotient(float a, float b) { return b != 0.0f ? a / b : a; }

// shown is set even without an actor; otherwise Arrow_Update could not reach ARROW_DONE after a
// failed actor creation.
void ShowPiece(const Arrow *a, ArrowPiece &p) {
  p.shown = 1;
  if (!p.actor) return;
  ClActor_SetSurfacePos(p.actor, p.x, p.y, a->res.target);
  ClActor_SetSequence(p.actor, a->res.sequences[p.kind & 3]);
  ClActor_SetAnimTime(p.actor, 0);
  ClActor_SetPlayMode(p.actor, PLAY_ONCE);
  ClActor_SetAutoAnim(p.actor, TRUE);
  ClActor_SetAutoAnimSpeed(p.actor, ARROW_SPEED);
  ClActor_StartAnim(p.actor);
  ClActor_SetVisible(p.actor, TRUE);
}

// Leaves the sign and the digits hidden, so Percentage_SetVisible has to follow each change of
// value or position. 137 splits into 1, 3 and 7.
void Place(Percentage *l) {
  const u32 digits[3] = {l->value / 100u, (l->value % 100u) / 10u, l->value % 10u};
  if (ClActor *s = l->actors[0]) {
    ClActor_SetSurfacePos(s, (s16)l->x, (s16)l->y, l->res.target);
    ClActor_SetSequence(s, l->res.signSequence);
    ClActor_SetAnimTime(s, 0);
    ClActor_StopAnim(s);
    ClActor_SetVisible(s, FALSE);
  }
  for (u32 i = 0; i < 3; i++) {
    ClActor *d = l->actors[1 + i];
    if (!d) continue;
    ClActor_SetSurfacePos(d, (s16)(l->x + 10 + 5 * (s32)i), (s16)(l->y - 8), l->res.target);
    ClActor_SetSequence(d, l->res.digitSequence);
    // A digit is picked by animation time, 4096 to a frame: 7 gives 28672, and stopping the
    // animation holds it there.
    ClActor_SetAnimTime(d, (FX_fx32)(digits[i] * 4096));
    ClActor_StopAnim(d);
    ClActor_SetVisible(d, FALSE);
  }
}

} // namespace

// Creates an actor for each possible piece up front; later calls only reuse them. Without a unit
// the actors stay null and are skipped.
Arrow *Arrow_Create(HeapID heap, const ArrowResources *res) {
  Arrow *a = (Arrow *)QJL_HeapAlloc(heap, sizeof(Arrow), TRUE);
  if (!a) return nullptr;
  a->heapId = (u16)heap;
  a->res = *res;
  a->unit = ClActUnit_Create(ARROW_PIECES, 0, heap);
  const ClActorSetup s = {0, 0, 0, 0, 0};
  for (ArrowPiece &p : a->pieces) {
    p.actor = a->unit ? ClActor_Create(a->unit, (u16)res->chars, (u16)res->palette, (u16)res->cells, &s, res->target, heap)
                      : nullptr;
    if (p.actor) ClActor_SetVisible(p.actor, FALSE);
  }
  return a;
}

void Arrow_Delete(Arrow *a) {
  if (!a) return;
  for (ArrowPiece &p : a->pieces)
    if (p.actor) ClActor_Delete(p.actor), p.actor = nullptr;
  // The unit goes after the actors that were created in it.
  if (a->unit) ClActUnit_Delete(a->unit);
  QJL_HeapFree(a);
}

// Runs left from x0 to x1, turns, then runs down to y1, with d as the next piece's appear frame.
// Call Arrow_Hide before it for an arrow on screen: this resets count, which Arrow_Hide needs to
// find the old pieces.
void Arrow_SetPath(Arrow *a, s32 x0, s32 y0, s32 x1, s32 y1) {
  if (!a) return;
  for (ArrowPiece &p : a->pieces) p.shown = 0;
  a->count = 0;
  float d = 0.0f;
  // With x0 = 100 and x1 = 60, 36 pixels remain after HALF: n = 4, at x = 92, 84, 76 and 68.
  const s32 dx = x0 - x1, n = (dx - HALF) / PIECE;
  s32 x = x0 - PIECE;
  const s32 y = y0 - HALF;
  for (s32 i = 0; i < n; i++, x -= PIECE, d += 1.0f) AddPiece(a, d, x, y, ARROW_HORIZONTAL);
  // Less than one whole piece fits. A gap of 1 to 3 pixels also stops the piece's animation.
  if (n == 0 && dx - HALF > 0) {
    AddPiece(a, d, x, y, ARROW_HORIZONTAL, dx - HALF < HALF);
    d += Quotient((float)(dx - HALF) * sArrowPartialDelay[0], sArrowPartialDelay[1]) - 1.0f;
  } else if (n != 0) {
    // The remainder, 4 in that example, gets a whole piece at x1 + HALF = 64, overlapping the one
    // at 68. d changes by r / 4 minus C1.
    if (const s32 r = (dx - HALF) % PIECE) {
      d -= (float)(2 * r) * -0.125f + sArrowPartialDelay[0];
      AddPiece(a, d, x1 + HALF, y, ARROW_HORIZONTAL);
      d += 1.0f;
    }
  }
  AddPiece(a, d, x1 - HALF, y0 - HALF, ARROW_CORNER);
  d += 1.0f;
  const s32 dy = y1 - y0, m = (dy - HALF) / PIECE;
  const s32 vx = x1 - HALF;
  s32 vy = y0 + HALF;
  for (s32 i = 0; i < m; i++, vy += PIECE, d += 1.0f) AddPiece(a, d, vx, vy, ARROW_VERTICAL);
  if (const s32 r = (dy - HALF) % PIECE) {
    d -= (float)(2 * r) * -0.125f + sArrowPartialDelay[0];
    AddPiece(a, d, vx, y1 - PIECE, ARROW_VERTICAL);
    d += 1.0f;
  }
  AddPiece(a, d, vx, y1 - HALF, ARROW_HEAD);
}

void Arrow_Start(Arrow *a) {
  a->state = ARROW_RUNNING;
  a->frame = 0;
}

// The shown flags stay set, so Arrow_SetPath must run again before Arrow_Start can replay the
// arrow.
void Arrow_Hide(Arrow *a) {
  a->state = ARROW_WAITING;
  a->frame = 0;
  for (u32 i = 0; i < a->count; i++)
    if (a->pieces[i].actor) ClActor_SetVisible(a->pieces[i].actor, FALSE);
}

// frame advances in each state; Arrow_Start sets it back to 0. A path without pieces is done on
// the first running update.
void Arrow_Update(Arrow *a) {
  if (!a) return;
  if (a->state == ARROW_RUNNING) {
    bool all = true;
    for (u32 i = 0; i < a->count; i++) {
      ArrowPiece &p = a->pieces[i];
      if (!p.shown && p.appear <= a->frame) ShowPiece(a, p);
      if (p.shown && p.stop && p.stopFrame <= a->frame && p.actor) ClActor_StopAnim(p.actor);
      all = all && p.shown;
    }
    if (all) a->state = ARROW_DONE;
  }
  a->frame++;
}

// The unit stays the caller's: Percentage_Delete frees the actors but not the unit.
Percentage *Percentage_Create(HeapID heap, const PercentageResources *res, ClActUnit *unit) {
  Percentage *l = (Percentage *)QJL_HeapAlloc(heap, sizeof(Percentage), TRUE);
  if (!l) return nullptr;
  l->heapId = (u16)heap;
  l->unit = unit;
  l->res = *res;
  const ClActorSetup s = {0, 0, 0, 0, 0};
  for (ClActor *&actor : l->actors) {
    actor = unit ? ClActor_Create(unit, (u16)res->chars, (u16)res->palette, (u16)res->cells, &s, res->target, heap)
                 : nullptr;
    if (actor) ClActor_SetVisible(actor, FALSE);
  }
  return l;
}

void Percentage_Delete(Percentage *l) {
  if (!l) return;
  for (ClActor *a : l->actors)
    if (a) ClActor_Delete(a);
  QJL_HeapFree(l);
}

void Percentage_SetValue(Percentage *l, u8 value) {
  l->value = value;
  Place(l);
}

void Percentage_SetPos(Percentage *l, s32 x, s32 y) {
  l->x = x;
  l->y = y;
  Place(l);
}

void Percentage_SetVisible(Percentage *l, BOOL visible) {
  const u32 hundreds = l->value / 100u, tens = (l->value % 100u) / 10u;
  // Same order as actors: sign, hundreds, tens, ones. 7 shows one digit, 42 two, and 100 keeps its
  // middle zero.
  const BOOL shown[4] = {visible, visible && hundreds != 0, visible && (hundreds != 0 || tens != 0), visible};
  for (u32 i = 0; i < 4; i++)
    if (l->actors[i]) ClActor_SetVisible(l->actors[i], shown[i]);
}

} // namespace QZ_NS
