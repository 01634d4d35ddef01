// The battle recorder's animated balls: twelve sprites on one display that
// play one sequence at a time, built from four motions.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/heap.h"

namespace QZ_NS {

// Moves a set of ball sprites through timed sequences. BrBallEff_Init ties the effect to a cell
// actor unit, resources and a display; Start picks a sequence and a place, Main advances it and
// IsEnd tells whether it is over. Each motion has an Init that stores its path and a Main that
// writes the position for a time t.
struct BrRes;
struct BrSeq;
struct ClActUnit;
struct ClActor;

enum : u32 {
  BR_BALLS = 12,
  BR_BALL_OBJ_RES = 9,  // plus the display
  BR_BALL_SEQ_WAIT = 0,
  BR_BALL_SEQ_SPREAD = 1,
  BR_BALL_SEQ_LINE = 2,
  BR_BALL_SEQ_LINEROT = 3,
  BR_BALL_SEQ_ROT = 4,
  BR_BALL_SEQ_ROTSMALL = 5,
  BR_BALL_SEQ_STOP = 6,
  BR_BALL_SEQ_TOUCH = 7,
  BR_BALL_SEQ_RING = 8,
};

struct BrBallPos {
  s32 x, y;
};

struct BrBallCircle {
  BrBallPos centre, pos;
  u16 startRadius;
  // Signed, unlike the start radius, so it can hold a value below zero.
  s16 endRadius;
  u16 startAngle, endAngle;
  s32 frames;
};

struct BrBallLine {
  BrBallPos start, end, pos;
  s32 delay;
  s32 frames;
};

struct BrBallFollow {
  // Kept as a pointer, so a moving target can be followed; the position it points to must outlive
  // the motion.
  const BrBallPos *target;
  // Fixed point keeps the fractions of a pixel that the whole numbers of BrBallPos would lose at
  // low speeds.
  FX_fx32 x, y, z;
  FX_fx32 speed;
};

struct BrBallRot {
  BrBallPos centre, pos;
  u16 radius;
  u16 startAngle;
  s32 period;
};

// The four motions share the same bytes, so a ball has one motion at a time. Starting another kind
// overwrites the old one, and its own Init must run before its Main.
union BrBallMotion {
  BrBallCircle circle;
  BrBallLine line;
  BrBallFollow follow;
  BrBallRot rot;
};

struct BrBallEff {
  BrBallPos centre;
  const BrBallPos *target;
  u32 display;
  BrSeq *seq;
  BrRes *res;
  BrBallMotion motion[BR_BALLS];
  BrBallPos pos[BR_BALLS];
  ClActor *ball[BR_BALLS];
  s32 counter;
  u32 end;
  // Six entries against twelve balls: a ball number from 6 up would run past the end.
  u32 arrived[6];
  HeapID heap;
};

BrBallEff *BrBallEff_Init(ClActUnit *unit, BrRes *res, u32 display, HeapID heap);
void BrBallEff_Exit(BrBallEff *eff);
void BrBallEff_Start(BrBallEff *eff, u32 seq, const BrBallPos *pos);
void BrBallEff_Main(BrBallEff *eff);
BOOL BrBallEff_IsEnd(const BrBallEff *eff);
void BrBallEff_SetAnmSeq(BrBallEff *eff, u32 seq);

void BrBallCircle_Init(BrBallCircle *c, const BrBallPos *centre, u16 startRadius, s16 endRadius, u16 startAngle,
                       u16 endAngle, s32 frames);
BOOL BrBallCircle_Main(BrBallCircle *c, BrBallPos *out, s32 t);
void BrBallLine_Init(BrBallLine *l, const BrBallPos *start, const BrBallPos *end, s32 delay, s32 frames);
BOOL BrBallLine_Main(BrBallLine *l, BrBallPos *out, s32 t);
void BrBallFollow_Init(BrBallFollow *f, const BrBallPos *target, const BrBallPos *from, FX_fx32 speed);
BOOL BrBallFollow_Main(BrBallFollow *f, BrBallPos *out, s32 t);
void BrBallRot_Init(BrBallRot *r, const BrBallPos *centre, u16 radius, u16 startAngle, s32 period);
BOOL BrBallRot_Main(BrBallRot *r, BrBallPos *out, s32 t);

}  // namespace QZ_NS
