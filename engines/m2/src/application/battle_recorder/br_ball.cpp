// The battle recorder's balls: a line that drops in and winds into a ring,
// a burst around a touch that chases the touched button, rotating rings.
#include "m2/br_ball.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "host/asset.h"

#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/cl_act.h"
#include "m2/snd.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA BrBallPos sc_ball_pos_top;
// Line drops from top to below and LineRot from above to center; center is also the middle of the
// ring that LineRot turns and Ring closes.
QZ_ASSET(QZ_GAME_CODE, "br_ball_sc_ball_pos_top", sc_ball_pos_top, "s32")
QZ_MACHDATA BrBallPos sc_ball_pos_below;
QZ_ASSET(QZ_GAME_CODE, "br_ball_sc_ball_pos_below", sc_ball_pos_below, "s32")
QZ_MACHDATA BrBallPos sc_ball_pos_above;
QZ_ASSET(QZ_GAME_CODE, "br_ball_sc_ball_pos_above", sc_ball_pos_above, "s32")
QZ_MACHDATA BrBallPos sc_ball_pos_center;
QZ_ASSET(QZ_GAME_CODE, "br_ball_sc_ball_pos_center", sc_ball_pos_center, "s32")

enum : u32 { SE_BALL_STOP = 1793, SE_BALL_ROT = 1797, RING = 6 };
// Follow motions keep 12 fraction bits, so one pixel is 4096 and slow steps are not lost to
// rounding.
enum : s32 { kFxShift = 12 };

// ---------------------------------------------------------------- motions

static s32 CosR(u16 angle, s32 radius) { return (s32)((s64)FX_CosIdx(angle) * radius >> 12); }
static s32 SinR(u16 angle, s32 radius) { return (s32)((s64)FX_SinIdx(angle) * radius >> 12); }

// Angle and radius both run linearly with t and do not stop at frames: a larger t carries on along
// the same slopes. Zero frames counts as 1, which avoids a division by zero.
static void CirclePos(BrBallCircle *c, s32 t) {
  const s32 frames = c->frames ? c->frames : 1;
  // The u16 difference makes the sweep run towards rising angles even across the wrap: from 54612
  // to 2183 it is 13107.
  const u16 turn = (u16)(c->endAngle - c->startAngle);
  const u16 angle = (u16)(c->startAngle + (s64)turn * t / frames);
  const s32 change = (s32)c->endRadius - (s32)c->startRadius;
  const s32 size = change < 0 ? -change : change;
  s32 radius = (s32)c->startRadius + (change < 0 ? -1 : 1) * (s32)((s64)size * t / frames);
  // A negative radius would throw the ball out on the opposite side. Ring shrinks 15 to 1 in 30
  // steps yet runs on to t = 61; from t = 33 the radius is held at 0, on the centre.
  if (radius < 0) radius = 0;
  c->pos.x = c->centre.x + CosR(angle, radius);
  c->pos.y = c->centre.y + SinR(angle, radius);
}

void BrBallCircle_Init(BrBallCircle *c, const BrBallPos *centre, u16 startRadius, s16 endRadius, u16 startAngle,
                       u16 endAngle, s32 frames) {
  c->centre = *centre;
  c->startRadius = startRadius;
  c->endRadius = endRadius;
  c->startAngle = startAngle;
  c->endAngle = endAngle;
  c->frames = frames;
  CirclePos(c, 0);
}

BOOL BrBallCircle_Main(BrBallCircle *c, BrBallPos *out, s32 t) {
  CirclePos(c, t);
  if (out) *out = c->pos;
  // TRUE for this one t and FALSE again afterwards; the sequences below ignore it and go by their
  // own counter.
  return t == c->frames;
}

static void RotPos(BrBallRot *r, s32 t) {
  const s32 period = r->period ? r->period : 1;
  // One period is one turn: with 90, t = 45 adds 32767, about half. t may grow past the period
  // because the cast wraps the angle.
  const u16 angle = (u16)(r->startAngle + (s64)t * 65535 / period);
  r->pos.x = r->centre.x + CosR(angle, r->radius);
  r->pos.y = r->centre.y + SinR(angle, r->radius);
}

void BrBallRot_Init(BrBallRot *r, const BrBallPos *centre, u16 radius, u16 startAngle, s32 period) {
  r->centre = *centre;
  r->radius = radius;
  r->startAngle = startAngle;
  r->period = period;
  RotPos(r, 0);
}

BOOL BrBallRot_Main(BrBallRot *r, BrBallPos *out, s32 t) {
  RotPos(r, t);
  if (out) *out = r->pos;
  return t == r->period;
}

static BOOL LinePos(BrBallLine *l, s32 t) {
  s32 d = t - l->delay;
  if (d < 0) d = 0;
  // Taking this exit for zero frames as well keeps the divisions below from dividing by zero. The
  // result stays TRUE for later t, unlike that of the circle and the rotation.
  if (d >= l->frames) {
    l->pos = l->end;
    return TRUE;
  }
  l->pos.x = l->start.x + (s32)((s64)d * (l->end.x - l->start.x) / l->frames);
  l->pos.y = l->start.y + (s32)((s64)d * (l->end.y - l->start.y) / l->frames);
  return FALSE;
}

void BrBallLine_Init(BrBallLine *l, const BrBallPos *start, const BrBallPos *end, s32 delay, s32 frames) {
  l->start = *start;
  l->end = *end;
  l->delay = delay;
  l->frames = frames;
  LinePos(l, 0);
}

BOOL BrBallLine_Main(BrBallLine *l, BrBallPos *out, s32 t) {
  const BOOL done = LinePos(l, t);
  if (out) *out = l->pos;
  return done;
}

void BrBallFollow_Init(BrBallFollow *f, const BrBallPos *target, const BrBallPos *from, FX_fx32 speed) {
  // Keeps the pointer, not a copy, so the target may move during the chase and must outlive it.
  f->target = target;
  f->x = from->x << kFxShift;
  f->y = from->y << kFxShift;
  f->z = 0;
  f->speed = speed;
}

static FX_fx32 Abs(FX_fx32 v) { return v < 0 ? -v : v; }

// Steps by speed along the straight line to the target's present position. With 30 and 40 pixels
// to go and a speed of 4, the length is 50 and the step about 2.4 and 3.2.
BOOL BrBallFollow_Main(BrBallFollow *f, BrBallPos *out, s32) {
  const FX_fx32 tx = f->target->x << kFxShift, ty = f->target->y << kFxShift;
  VEC_Vec d = {tx - f->x, ty - f->y, 0};
  const FX_fx32 len = VEC_Mag(&d);
  if (len != 0) {
    const FX_fx32 sx = FX_Div(FX_Mul(d.x, f->speed), len), sy = FX_Div(FX_Mul(d.y, f->speed), len);
    // An axis whose step would reach or pass the target lands exactly on it; otherwise the ball
    // could swing around the target and len would not become 0.
    f->x = Abs(sx) < Abs(d.x) ? f->x + sx : tx;
    f->y = Abs(sy) < Abs(d.y) ? f->y + sy : ty;
  }
  if (out) {
    out->x = f->x >> kFxShift;
    out->y = f->y >> kFxShift;
  }
  // len dates from before the step, so the call that lands returns FALSE and the next one TRUE, if
  // the target has not moved.
  return len == 0;
}

// ---------------------------------------------------------------- the balls

static void ShowBalls(BrBallEff *e, u32 first, u32 count, BOOL on) {
  // An actor is null when the pictures were missing or its creation failed; the motions still run
  // without it.
  for (u32 i = first; i < first + count; ++i)
    if (e->ball[i]) ClActor_SetVisible(e->ball[i], on);
}

static void PutBalls(BrBallEff *e, u32 first, u32 count) {
  for (u32 i = first; i < first + count; ++i)
    if (e->ball[i]) ClActor_SetSurfacePos(e->ball[i], (s16)e->pos[i].x, (s16)e->pos[i].y, (u16)e->display);
}

// Multiplying before dividing keeps the rounding from adding up: 0, 10922, 21845, 32767, 43690,
// 54612.
static u16 SixthAngle(u32 i) { return (u16)(i * 65535 / 6); }

// ---------------------------------------------------------------- sequences

static void BrBallEff_Seq_Wait(BrSeq *, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  if (*seq == 0) {
    ShowBalls(e, 0, BR_BALLS, FALSE);
    // Sequences that finish hand over to Wait, so this is where Spread, Touch and Ring report
    // their end.
    e->end = 1;
    *seq = 1;
  }
}

// Leaves the balls shown where they are; end also stays 0 after a Start with this sequence.
static void BrBallEff_Seq_Stop(BrSeq *, u32 *, void *) {}

// Turns the first ring around centre, 90 calls a turn, until another sequence is started; it does
// not set end.
static void RotSeq(BrBallEff *e, u32 *seq, u16 radius, BOOL sound) {
  if (*seq == 0) {
    e->counter = 0;
    for (u32 i = 0; i < RING; ++i) BrBallRot_Init(&e->motion[i].rot, &e->centre, radius, SixthAngle(i), 90);
    ShowBalls(e, 0, RING, TRUE);
    if (sound) QJL_SndSEPlay(SE_BALL_ROT);
    *seq = 1;
  }
  for (u32 i = 0; i < RING; ++i) BrBallRot_Main(&e->motion[i].rot, &e->pos[i], e->counter);
  PutBalls(e, 0, RING);
  ++e->counter;
}

static void BrBallEff_Seq_Rot(BrSeq *, u32 *seq, void *work) { RotSeq((BrBallEff *)work, seq, 15, TRUE); }
static void BrBallEff_Seq_RotSmall(BrSeq *, u32 *seq, void *work) { RotSeq((BrBallEff *)work, seq, 10, FALSE); }

// Sends the first ring from radius 8 out to 20 while it sweeps 13107, a fifth of a turn.
static void StartBurst(BrBallEff *e, s32 frames) {
  e->counter = 0;
  for (u32 i = 0; i < RING; ++i) {
    const u16 a = SixthAngle(i);
    BrBallCircle_Init(&e->motion[i].circle, &e->centre, 8, 20, a, (u16)(a + 13107), frames);
  }
  ShowBalls(e, 0, RING, TRUE);
}

static void BrBallEff_Seq_Wait(BrSeq *, u32 *seq, void *work);

static void BrBallEff_Seq_Spread(BrSeq *s, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  if (*seq == 0) {
    StartBurst(e, 15);
    *seq = 1;
  }
  for (u32 i = 0; i < RING; ++i) BrBallCircle_Main(&e->motion[i].circle, &e->pos[i], e->counter);
  PutBalls(e, 0, RING);
  // Draws counters 0 to 16, one past the 15 frames; the radius at 16 still rounds down to 20.
  if (e->counter++ >= 16) BrSeq_SetNext(s, BrBallEff_Seq_Wait);
}

static void BrBallEff_Seq_Touch(BrSeq *s, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  switch (*seq) {
    case 0:
      StartBurst(e, 16);
      *seq = 1;
      [[fallthrough]];
    case 1:
      for (u32 i = 0; i < RING; ++i) BrBallCircle_Main(&e->motion[i].circle, &e->pos[i], e->counter);
      PutBalls(e, 0, RING);
      if (e->counter++ >= 17) *seq = 2;
      break;
    // Holds the balls for one call between the burst and the chase.
    case 2:
      *seq = 3;
      break;
    case 3:
      for (u32 i = 0; i < RING; ++i) {
        const BrBallPos from = e->pos[i];
        // Later balls are slower, so the ring strings out: ball 0 moves 4 pixels a call, ball 5
        // about 2.5. The start is the spot where the burst left the ball.
        BrBallFollow_Init(&e->motion[i].follow, e->target ? e->target : &e->centre, &from,
                          (FX_fx32)(0x4000 - (i * 2458) / 2));
      }
      *seq = 4;
      [[fallthrough]];
    case 4: {
      u32 arrived = 0;
      for (u32 i = 0; i < RING; ++i) arrived += BrBallFollow_Main(&e->motion[i].follow, &e->pos[i], 0) ? 1 : 0;
      PutBalls(e, 0, RING);
      if (arrived == RING) *seq = 5;
      break;
    }
    default:
      BrSeq_SetNext(s, BrBallEff_Seq_Wait);
      break;
  }
}

static void BrBallEff_Seq_Line(BrSeq *s, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  if (*seq == 0) {
    e->counter = 0;
    for (BrBallPos &p : e->pos) p = sc_ball_pos_top;
    ShowBalls(e, 0, BR_BALLS, TRUE);
    BrBallLine_Init(&e->motion[0].line, &sc_ball_pos_top, &sc_ball_pos_below, 0, 50);
    // Forms a chain: each follower chases the live position of the ball before it, a little slower
    // than that ball's own chase.
    for (u32 i = 1; i < BR_BALLS; ++i)
      BrBallFollow_Init(&e->motion[i].follow, &e->pos[i - 1], &sc_ball_pos_top, (FX_fx32)(0x4000 - (i * 1638) / 2));
    *seq = 1;
  }
  // end rises when the leading ball lands, at counter 50, while followers may still be on their
  // way.
  e->end = BrBallLine_Main(&e->motion[0].line, &e->pos[0], e->counter) ? 1 : 0;
  u32 arrived = 0;
  // Rising order matters: each ball sees where its predecessor has moved in this same call.
  for (u32 i = 1; i < BR_BALLS; ++i) arrived += BrBallFollow_Main(&e->motion[i].follow, &e->pos[i], 0) ? 1 : 0;
  PutBalls(e, 0, BR_BALLS);
  ++e->counter;
  // Followers start on their targets and count as arrived on the first call, so the leader's
  // landing is needed too.
  if (e->end && arrived == BR_BALLS - 1) BrSeq_SetNext(s, BrBallEff_Seq_Wait);
}

static void BrBallEff_Seq_LineRot(BrSeq *, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  switch (*seq) {
    case 0:
      e->counter = 0;
      for (u32 i = 0; i < RING; ++i) e->pos[i] = sc_ball_pos_above;
      ShowBalls(e, 0, RING, TRUE);
      BrBallLine_Init(&e->motion[0].line, &sc_ball_pos_above, &sc_ball_pos_center, 0, 36);
      for (u32 i = 1; i < RING; ++i)
        BrBallFollow_Init(&e->motion[i].follow, &e->pos[i - 1], &sc_ball_pos_above, (FX_fx32)(0x3800 - (i * 2867) / 2));
      std::memset(e->arrived, 0, sizeof(e->arrived));
      *seq = 1;
      [[fallthrough]];
    case 1:
      e->arrived[0] = BrBallLine_Main(&e->motion[0].line, &e->pos[0], e->counter) ? 1 : 0;
      for (u32 i = 1; i < RING; ++i) e->arrived[i] = BrBallFollow_Main(&e->motion[i].follow, &e->pos[i], 0) ? 1 : 0;
      PutBalls(e, 0, RING);
      ++e->counter;
      if (e->arrived[0]) {
        // The leader is hidden, but its position stays at center and goes on drawing in the
        // followers.
        ShowBalls(e, 0, 1, FALSE);
        *seq = 2;
      }
      break;
    // The second ring takes over the counter, restarted for its rotation; the followers do not use
    // it.
    case 2:
      e->counter = 0;
      for (u32 i = RING; i < BR_BALLS; ++i)
        BrBallRot_Init(&e->motion[i].rot, &sc_ball_pos_center, 15, SixthAngle(i - RING), 90);
      ShowBalls(e, RING, RING, TRUE);
      *seq = 3;
      [[fallthrough]];
    default:
      for (u32 i = RING; i < BR_BALLS; ++i) BrBallRot_Main(&e->motion[i].rot, &e->pos[i], e->counter);
      for (u32 i = 1; i < RING; ++i)
        if (BrBallFollow_Main(&e->motion[i].follow, &e->pos[i], 0)) ShowBalls(e, i, 1, FALSE);
      PutBalls(e, 0, BR_BALLS);
      // Reports the end as soon as the ring turns, though the sequence runs on until another is
      // started.
      e->end = 1;
      ++e->counter;
      break;
  }
}

// Winds the second ring into the centre. It does not show the balls itself and reads their
// rotation, so it relies on LineRot having run before.
static void BrBallEff_Seq_Ring(BrSeq *s, u32 *seq, void *work) {
  BrBallEff *e = (BrBallEff *)work;
  if (*seq == 0) {
    BrBallEff_SetAnmSeq(e, 0);
    for (u32 i = RING; i < BR_BALLS; ++i) {
      const BrBallRot rot = e->motion[i].rot;
      const s32 period = rot.period ? rot.period : 1;
      const u16 start = (u16)(rot.startAngle + e->counter / period);
      BrBallCircle_Init(&e->motion[i].circle, &sc_ball_pos_center, 15, 1, start, (u16)(start + 0xF000), 30);
      if (e->ball[i]) ClActor_SetObjMode(e->ball[i], 0);
    }
    // Cleared after the loop, which still reads the previous sequence's count.
    e->counter = 0;
    *seq = 1;
  }
  for (u32 i = RING; i < BR_BALLS; ++i) BrBallCircle_Main(&e->motion[i].circle, &e->pos[i], e->counter);
  PutBalls(e, RING, RING);
  if (e->counter++ >= 61) BrSeq_SetNext(s, BrBallEff_Seq_Wait);
}

// Start indexes this table with its seq argument, so the order must match the BR_BALL_SEQ
// constants, and an added entry needs the bound check there raised.
QZ_MACHDATA BrSeqFunc sBrBallEffSeqs[9] = {
    BrBallEff_Seq_Wait, BrBallEff_Seq_Spread, BrBallEff_Seq_Line,  BrBallEff_Seq_LineRot, BrBallEff_Seq_Rot,
    BrBallEff_Seq_RotSmall, BrBallEff_Seq_Stop, BrBallEff_Seq_Touch, BrBallEff_Seq_Ring,
};

// ---------------------------------------------------------------- the effect

BrBallEff *BrBallEff_Init(ClActUnit *unit, BrRes *res, u32 display, HeapID heap) {
  BrBallEff *e = (BrBallEff *)QJL_HeapAlloc(heap, sizeof(BrBallEff), TRUE);
  std::memset(e, 0, sizeof(*e));
  e->display = display ? 1 : 0;
  e->res = res;
  e->heap = heap;
  e->seq = BrSeq_Init(e, BrBallEff_Seq_Wait, heap);
  const u32 id = BR_BALL_OBJ_RES + e->display;
  BrRes_LoadOBJ(res, id, heap);
  BrResObjData obj;
  // Without pictures the effect is still returned with null actors, so callers can run and free it
  // as usual.
  if (!BrRes_GetObjData(res, id, &obj) || obj.chars == BR_RES_NONE || obj.pltt == BR_RES_NONE ||
      obj.cellAnim == BR_RES_NONE) {
    std::fprintf(stderr, "qzport: the recorder's balls have no pictures; none are shown\n");
    return e;
  }
  for (ClActor *&b : e->ball) {
    const ClActorSetup setup = {0, 0, 0, 0, 0};
    b = ClActor_Create(unit, (u16)obj.chars, (u16)obj.pltt, (u16)obj.cellAnim, &setup, (u16)e->display, heap);
    if (!b) continue;
    ClActor_SetVisible(b, FALSE);
    ClActor_SetObjMode(b, 1);
    ClActor_SetAutoAnim(b, TRUE);
  }
  return e;
}

// Actors go before the pictures they were created from, and the sequence before the block that
// holds its pointer.
void BrBallEff_Exit(BrBallEff *e) {
  for (ClActor *b : e->ball)
    if (b) ClActor_Delete(b);
  BrRes_UnloadOBJ(e->res, BR_BALL_OBJ_RES + e->display);
  BrSeq_Exit(e->seq);
  QJL_HeapFree(e);
}

void BrBallEff_Start(BrBallEff *e, u32 seq, const BrBallPos *pos) {
  // An unknown number is ignored and the running sequence goes on.
  if (seq > BR_BALL_SEQ_RING) return;
  if (pos) {
    e->centre = *pos;
    // centre is a snapshot, while target follows the caller's variable, which must stay valid
    // through a Touch chase. A null pos keeps both earlier values.
    e->target = pos;
  }
  e->end = 0;
  // Must be asked before the switch below replaces the current sequence. RotSmall starts without a
  // sound and also stops without one.
  if (seq == BR_BALL_SEQ_WAIT && BrSeq_IsComp(e->seq, BrBallEff_Seq_Rot)) QJL_SndSEPlay(SE_BALL_STOP);
  BrSeq_SetNext(e->seq, sBrBallEffSeqs[seq]);
}

void BrBallEff_Main(BrBallEff *e) { BrSeq_Main(e->seq); }

BOOL BrBallEff_IsEnd(const BrBallEff *e) { return e->end ? TRUE : FALSE; }

void BrBallEff_SetAnmSeq(BrBallEff *e, u32 seq) {
  for (ClActor *b : e->ball)
    if (b) ClActor_SetSequence(b, (u16)seq);
}

}  // namespace QZ_NS
