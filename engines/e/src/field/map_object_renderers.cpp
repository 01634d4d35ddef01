// The map objects' draw callbacks: most kinds show a billboard whose
// sequence and frame follow the object's facing and draw status, stepped by
// a per-kind table of steps indexed by that status. The tables of sequences
// and frame advances come from the ROM; a sequence number past the sprite's
// sequence table reads sequence 0, a draw status past its kind's steps
// reads status 0.
#include "e/map_object_renderers.h"

#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"

#include "e/companion_placement.h"
#include "e/field_system.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/walking_companion.h"
#include "e/map_object_gfx.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// Declares a list and registers it with the ROM tables under its own name, so that name, length
// and registration can't drift apart.
#define VAZ_STEP_LIST(name, n)   \
  QZ_MACHDATA static u32 name[n]; \
  VAZ_ROM_TABLE(#name, name, "u32")
VAZ_STEP_LIST(ov01_02208A38, 4)
// E: four entries, then the four of the status 7 advance list after them.
VAZ_STEP_LIST(ov01_022089F8, 8)
VAZ_STEP_LIST(ov01_02208A18, 4)
VAZ_STEP_LIST(ov01_02208A28, 4)
VAZ_STEP_LIST(ov01_02208A64, 7)
VAZ_STEP_LIST(ov01_02208A80, 8)
VAZ_STEP_LIST(ov01_02208A48, 7)
VAZ_STEP_LIST(ov01_022089D8, 4)
VAZ_STEP_LIST(ov01_02208AA0, 8)
#undef VAZ_STEP_LIST
// Where kind 15's model effect sits, by sprite (the last row 0xFFFF).
QZ_MACHDATA static MapObjectModelEffectRow ov01_022073D8[MODEL_EFFECT_ROWS];
VAZ_ROM_TABLE("ov01_022073D8", ov01_022073D8, "u32,s32*3")
// The companion's fixed offsets by direction, in whole units (x, z).
QZ_MACHDATA static s8 ov01_021FD9CC[4][2];
VAZ_ROM_TABLE("ov01_021FD9CC", ov01_021FD9CC, "s8*2")

namespace {

// One whole frame in fixed point with twelve fraction bits: an advance of 2048 is half a frame,
// 16384 is four.
constexpr FX_fx32 FRAME = 4096;
// NO_DIRECTION can't equal a direction, which is 0 to 3, so the first step after it takes the
// object as having turned and starts a sequence.
enum : u32 { NO_DIRECTION = 255, STATUS_POSE = 9, DRAW_OFFSET_Z = 2048 };
enum : u32 { HOLD = 1u << 0, PHASE_SHIFT = 1 };

// What a step reads and changes of its work, whatever the work's layout.
struct Anim {
  // Shared by steps with different needs: the place in an advance list for List, a count of
  // waiting draws for EOscillate.
  u8 step;
  u8 lastDir;
  u8 lastStatus;
  u8 hold;  // bit 0 hold, bits 1-2 the bounce phase
};

// During a step, a->lastDir and a->lastStatus still describe the previous draw, which is how a
// step notices a turn or a change of status. The draw functions store the new values after it
// returns; steps change only `step` and `hold`.
typedef void (*StepFunc)(MapObject *o, Billboard *b, Anim *a, u32 d);
struct StepTable {
  const StepFunc *steps;
  u32 count;
};

// drawData is raw storage whose layout depends on the object's kind, so these views may be used
// only from the callbacks of a kind that set it up that way.
MapObjectBillboardWork *BillboardWork(MapObject *o) { return reinterpret_cast<MapObjectBillboardWork *>(o->drawData); }
MapObjectPoseBillboardWork *PoseWork(MapObject *o) {
  return reinterpret_cast<MapObjectPoseBillboardWork *>(o->drawData);
}
MapObjectSimpleBillboardWork *SimpleWork(MapObject *o) {
  return reinterpret_cast<MapObjectSimpleBillboardWork *>(o->drawData);
}

BOOL Paused(MapObject *o) { return ov01_021F9344(o); }
// The mask keeps the direction within 0 to 3, so it can index the four-entry tables without
// another test.
u32 Direction(MapObject *o) { return (u32)MapObject_GetFacingDirection(o) & 3; }

// Starts at the first frame even when the sequence is the one already showing.
void NewSequence(Billboard *b, u32 sequence) {
  sub_02023EE0(b, (u16)(sequence < OBJECT_GFX_SEQUENCES ? sequence : 0));
  sub_02023F40(b, 0);
}
// The relative frame rounded down to a multiple of n whole frames.
void Snap(Billboard *b, s32 n) {
  // Frame 13.5 with n = 8 becomes 13, then 13 - 5 = 8. The fraction is lost as well, so the next
  // advance starts from a whole frame.
  const s32 whole = sub_02023F70(b) / FRAME;
  sub_02023F40(b, (whole - whole % n) * FRAME);
  sub_02023F04(b, 0);
}
void SwitchKeepingFrame(Billboard *b, u32 sequence, s32 n) {
  // The frame is rounded and read before the sequence changes, then put back afterwards. With n =
  // 4 a billboard on frame 6 goes on at frame 4 of the new sequence.
  Snap(b, n);
  const FX_fx32 kept = sub_02023F70(b);
  sub_02023EE0(b, (u16)(sequence < OBJECT_GFX_SEQUENCES ? sequence : 0));
  sub_02023F40(b, kept);
}
void Advance(MapObject *o, Billboard *b, FX_fx32 by) {
  if (!Paused(o)) sub_02023F04(b, by);
}
u32 W(u32 d) { return ov01_021FA44C(d); }
u32 P(u32 d) { return ov01_021FA458(d); }
u32 Q(u32 d) { return ov01_021FA464(d); }

// ---------------------------------------------------------------- steps

void SnapOrTurn(MapObject *, Billboard *b, Anim *a, u32 d) {
  // Standing still: the same direction falls back to frame 0, 8, 16 and so on, so frame 11 shows
  // 8. A turn starts the new direction's sequence.
  if (d == a->lastDir) Snap(b, 8);
  else NewSequence(b, W(d));
  sub_02023F04(b, 0);
}
void SnapOrTurnPoseReturn(MapObject *, Billboard *b, Anim *a, u32 d) {
  // After the pose its own sequence is still showing, so the facing sequence must be started again
  // even if the direction is unchanged.
  if (d != a->lastDir || a->lastStatus == STATUS_POSE) NewSequence(b, W(d));
  else Snap(b, 8);
  sub_02023F04(b, 0);
}
void Walk(MapObject *o, Billboard *b, Anim *a, u32 d, FX_fx32 n) {
  // A turn takes effect even while the object is paused; only the advance waits. On a turn the new
  // sequence is also advanced in the same draw.
  if (d != a->lastDir) NewSequence(b, W(d));
  Advance(o, b, n);
}
void Walk2048(MapObject *o, Billboard *b, Anim *a, u32 d) { Walk(o, b, a, d, 2048); }
void Walk4096(MapObject *o, Billboard *b, Anim *a, u32 d) { Walk(o, b, a, d, 4096); }
void Walk8192(MapObject *o, Billboard *b, Anim *a, u32 d) { Walk(o, b, a, d, 8192); }
void Walk16384(MapObject *o, Billboard *b, Anim *a, u32 d) { Walk(o, b, a, d, 16384); }

// A frame-advance list of `n` entries ending at its first 0 (or its end).
void List(MapObject *o, Billboard *b, Anim *a, u32 d, const u32 *list, u32 n, u32 own, BOOL holdAware) {
  // `own` is the status this list belongs to. Coming from another status or direction restarts the
  // list, and each unpaused draw applies one entry as the frame advance.
  if (d != a->lastDir) {
    NewSequence(b, W(d));
    a->step = 0;
  } else if (holdAware && a->lastStatus == STATUS_POSE) {
    // The direction is the same but the pose's sequence is showing, so the walking one returns at
    // a matching multiple of eight frames instead of from its start.
    SwitchKeepingFrame(b, W(d), 8);
  }
  if (a->lastStatus != own) a->step = 0;
  if (Paused(o)) return;
  if (a->step >= n) a->step = 0;
  sub_02023F04(b, (FX_fx32)list[a->step]);
  a->step++;
  // Looks ahead, so the closing 0 isn't applied as an advance. A list a, b, 0 gives a, b, a, b;
  // one of seven entries without a 0 wraps after the seventh.
  if (a->step >= n || list[a->step] == 0) a->step = 0;
}
void ListA64(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_02208A64, 7, 6, FALSE); }
// Skips the first four entries, which are sequence numbers read by EForward and EOscillate; the
// advance list is the second half.
void ListA08(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_022089F8 + 4, 4, 7, FALSE); }
void ListA80(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_02208A80, 8, 8, FALSE); }
void ListA48(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_02208A48, 7, 6, TRUE); }
void List9D8(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_022089D8, 4, 7, TRUE); }
void ListAA0(MapObject *o, Billboard *b, Anim *a, u32 d) { List(o, b, a, d, ov01_02208AA0, 8, 8, TRUE); }

void Pose4(MapObject *, Billboard *b, Anim *a, u32) {
  if (a->lastStatus != STATUS_POSE) NewSequence(b, 4);
  sub_02023F04(b, 4096);
}
// Leaving the pose takes two draws. For statuses 9, 0, 0, 0 the first 0 only sets HOLD and keeps
// the pose's picture, the second switches back to the facing sequence, and the third snaps. A turn
// skips the wait.
void HoldAwareSnap(MapObject *, Billboard *b, Anim *a, u32 d) {
  if (d != a->lastDir) {
    NewSequence(b, W(d));
    a->hold &= ~HOLD;
  } else if (a->lastStatus == STATUS_POSE) {
    a->hold |= HOLD;
  } else if (a->hold & HOLD) {
    SwitchKeepingFrame(b, W(d), 8);
    a->hold &= ~HOLD;
  } else {
    Snap(b, 8);
  }
}
void HoldAwareWalk2048(MapObject *o, Billboard *b, Anim *a, u32 d) {
  if (d == a->lastDir) {
    // The same one-draw wait as in HoldAwareSnap: the pose's picture stays, without an advance,
    // and the next draw brings the walking sequence back.
    if (a->lastStatus == STATUS_POSE) {
      a->hold |= HOLD;
      return;
    }
    if (a->hold & HOLD) {
      SwitchKeepingFrame(b, W(d), 8);
      a->hold &= ~HOLD;
    }
  } else {
    NewSequence(b, W(d));
  }
  Advance(o, b, 2048);
}
// Unlike the slowest walk, these return from the pose at once, without using HOLD.
void HoldAwareWalk(MapObject *o, Billboard *b, Anim *a, u32 d, FX_fx32 n) {
  if (d != a->lastDir) NewSequence(b, W(d));
  else if (a->lastStatus == STATUS_POSE) SwitchKeepingFrame(b, W(d), 8);
  Advance(o, b, n);
}
void HoldAwareWalk4096(MapObject *o, Billboard *b, Anim *a, u32 d) { HoldAwareWalk(o, b, a, d, 4096); }
void HoldAwareWalk8192(MapObject *o, Billboard *b, Anim *a, u32 d) { HoldAwareWalk(o, b, a, d, 8192); }
void HoldAwareWalk16384(MapObject *o, Billboard *b, Anim *a, u32 d) { HoldAwareWalk(o, b, a, d, 16384); }
void PoseP(MapObject *o, Billboard *b, Anim *a, u32 d) {
  if (d != a->lastDir) NewSequence(b, P(d));
  else if (a->lastStatus != STATUS_POSE) SwitchKeepingFrame(b, P(d), 4);
  Advance(o, b, 4096);
}
void StandingS(MapObject *, Billboard *b, Anim *a, u32 d) {
  // After another status the first standing draw only sets HOLD and keeps the old picture. The
  // second finds HOLD, starts the standing sequence and clears the bit, and from then on each draw
  // advances one frame. A turn starts the sequence immediately.
  if (d == a->lastDir) {
    if (a->lastStatus != 0) {
      a->hold |= HOLD;
      return;
    }
    if (!(a->hold & HOLD)) {
      sub_02023F04(b, 4096);
      return;
    }
  }
  NewSequence(b, ov01_02208A38[d]);
  a->hold &= ~HOLD;
}
void PoseQ2048(MapObject *o, Billboard *b, Anim *, u32 d) {
  // Started anew on each draw, so the picture stays at the beginning of the sequence, at most half
  // a frame in.
  NewSequence(b, Q(d));
  Advance(o, b, 2048);
}
void PoseQ4096(MapObject *o, Billboard *b, Anim *a, u32 d) {
  if (d != a->lastDir || a->lastStatus != 11 || sub_02023EF4(b) != Q(d)) NewSequence(b, Q(d));
  Advance(o, b, 4096);
}

void SetRelativeWhole(Billboard *b, s32 frame) { sub_02023F40(b, frame * FRAME); }
void EBackward(Billboard *b, Anim *a, u32 d, u32 own) {
  if (d != a->lastDir || a->lastStatus != own) {
    sub_02023EE0(b, (u16)(ov01_022089F8[2 * d] < OBJECT_GFX_SEQUENCES ? ov01_022089F8[2 * d] : 0));
    SetRelativeWhole(b, 15);
  }
  // Plays backwards: entry sets frame 15, and this draw already moves to 14. Each further draw
  // goes one frame back until 0, where it stays.
  const s32 f = sub_02023F70(b) / FRAME - 1;
  SetRelativeWhole(b, f < 0 ? 0 : f);
  sub_02023F04(b, 0);
}
void EBackward0(MapObject *, Billboard *b, Anim *a, u32 d) { EBackward(b, a, d, 0); }
void EBackward3(MapObject *, Billboard *b, Anim *a, u32 d) { EBackward(b, a, d, 3); }
void EForward(MapObject *, Billboard *b, Anim *a, u32 d) {
  if (d != a->lastDir || a->lastStatus != 1) NewSequence(b, ov01_022089F8[d]);
  sub_02023F04(b, 4096);
}
void EOscillate(MapObject *, Billboard *b, Anim *a, u32 d) {
  // The phase lives in bits 1 and 2 of `hold`, next to the HOLD bit, so it survives from draw to
  // draw without a field of its own.
  u32 phase = a->hold >> PHASE_SHIFT & 3;
  if (d != a->lastDir || a->lastStatus != 2) {
    NewSequence(b, ov01_022089F8[d]);
    SetRelativeWhole(b, 15);
    phase = 0;
  }
  // Phase 0 goes from 15 down to 10 in five draws, phase 1 returns to 15 in five, and phase 2
  // waits thirty draws before starting over: forty draws in a round.
  s32 f = sub_02023F70(b) / FRAME;
  switch (phase) {
  case 0:
    if (f > 10) f--;
    if (f <= 10) phase = 1;
    break;
  case 1:
    if (f < 15) f++;
    // The wait counter starts from 0 here, because `step` may still hold a value from earlier use.
    if (f >= 15) phase = 2, a->step = 0;
    break;
  default:
    if (++a->step >= 30) a->step = 0, phase = 0;
    break;
  }
  // Puts the phase back beside an untouched HOLD bit; phase 2 is stored as 4.
  a->hold = (u8)((a->hold & HOLD) | phase << PHASE_SHIFT);
  SetRelativeWhole(b, f);
  sub_02023F04(b, 0);
}
void OwnSequence(Billboard *b, Anim *a, u32 d, const u32 *table, u32 own) {
  // Starts the sequence on a turn or on entering the status. Two statuses with one table, as in
  // kind 9, therefore restart it when the object changes between them.
  if (d != a->lastDir || a->lastStatus != own) NewSequence(b, table[d]);
  sub_02023F04(b, 4096);
}
void Kind9Status0(MapObject *, Billboard *b, Anim *a, u32 d) { OwnSequence(b, a, d, ov01_02208A18, 0); }
void Kind9Status1(MapObject *, Billboard *b, Anim *a, u32 d) { OwnSequence(b, a, d, ov01_02208A18, 1); }
void Kind19Status0(MapObject *, Billboard *b, Anim *a, u32 d) { OwnSequence(b, a, d, ov01_02208A28, 0); }
// `own` serves as both the status and the sequence number. While the status lasts, the sequence
// runs on at one frame per draw.
void Sequence(Billboard *b, Anim *a, u32 own) {
  if (a->lastStatus != own) NewSequence(b, own);
  sub_02023F04(b, 4096);
}
void Sequence0(MapObject *, Billboard *b, Anim *a, u32) { Sequence(b, a, 0); }
void Sequence1(MapObject *, Billboard *b, Anim *a, u32) { Sequence(b, a, 1); }

} // namespace

// Indexed by draw status. The draw functions pass each table's length as a plain number, so a
// change of length here must be made there too.
QZ_MACHDATA static constinit StepFunc ov01_02208AC0[9] = {SnapOrTurn, Walk2048, Walk2048, Walk4096, Walk8192,
                                                   Walk16384,  ListA64,  ListA08,  ListA80};
QZ_MACHDATA static constinit StepFunc ov01_02208B0C[10] = {SnapOrTurnPoseReturn, Walk2048, Walk2048, Walk4096, Walk8192,
                                                    Walk16384,            ListA64,  ListA08,  ListA80,  Pose4};
// These steps keep HOLD between draws, so the table needs DrawPoseFamily; DrawBillboardFamily
// hands in a hold of 0 and doesn't store it.
QZ_MACHDATA static constinit StepFunc ov01_02208B34[10] = {
    HoldAwareSnap,      HoldAwareWalk2048, HoldAwareWalk2048, HoldAwareWalk4096, HoldAwareWalk8192,
    HoldAwareWalk16384, ListA48,           List9D8,           ListAA0,           PoseP};
QZ_MACHDATA static constinit StepFunc ov01_02208AE4[12] = {StandingS, HoldAwareWalk2048, HoldAwareWalk2048, HoldAwareWalk4096,
                                                    HoldAwareWalk8192, ListA48, ListA48, ListA48, PoseQ2048, PoseQ4096,
                                                    SnapOrTurnPoseReturn, Walk2048};
QZ_MACHDATA static constinit StepFunc ov01_022089E8[4] = {EBackward0, EForward, EOscillate, EBackward3};
QZ_MACHDATA static constinit StepFunc ov01_022089D0[2] = {Kind9Status0, Kind9Status1};
QZ_MACHDATA static constinit StepFunc ov01_022089CC[1] = {Kind19Status0};
QZ_MACHDATA static constinit StepFunc ov01_02208B5C[2] = {Sequence0, Sequence1};

namespace {

// ---------------------------------------------------------------- the common draw

void Place(MapObject *o, Billboard *b) {
  ov01_021FA3E8(o, b);
  ov01_021F8C88(o, b);
}

// A kind's own behaviour where it has no step table.
typedef void (*OwnFunc)(MapObject *o, Billboard *b, Anim *a, u32 d, u32 s);

// The statuses past a kind's steps read status 0; `stand` keeps them as
// they are instead (kind 13 has steps for 0 and 1 only).
void RunStep(MapObject *o, Billboard *b, Anim *a, u32 d, u32 s, const StepFunc *steps, u32 count, BOOL stand) {
  // With nine steps, status 12 runs step 0. With `stand` nothing runs, and the billboard keeps its
  // sequence and frame.
  if (s >= count) {
    if (stand) return;
    s = 0;
  }
  steps[s](o, b, a, d);
}

// The caller gives either a step table or `own`; with a null table `own` must be set.
void DrawBillboardFamily(MapObject *o, const StepFunc *steps, u32 count, OwnFunc own) {
  MapObjectBillboardWork *w = BillboardWork(o);
  // Leaves the stored direction and status alone when nothing can be drawn, so the next real draw
  // compares with the last one that was shown.
  if (ov01_021FA2D4(o) || !w->billboard) return;
  const u32 d = Direction(o), s = MapObject_GetAnimCode(o);
  Anim a{w->step, w->lastDir, w->lastStatus, 0};
  if (steps) RunStep(o, w->billboard, &a, d, s, steps, count, FALSE);
  else own(o, w->billboard, &a, d, s);
  w->step = a.step;
  // Stored only after the step has compared them. The status is kept as it was read, even where
  // RunStep used 0 in its place.
  w->lastDir = (u8)d, w->lastStatus = (u8)s;
  Place(o, w->billboard);
}

void DrawPoseFamily(MapObject *o, const StepFunc *steps, u32 count, OwnFunc own, BOOL standingReset = FALSE) {
  MapObjectPoseBillboardWork *w = PoseWork(o);
  if (ov01_021FA2D4(o) || !w->billboard) return;
  const u32 d = Direction(o), s = MapObject_GetAnimCode(o);
  // Leaving the standing sequence for another status must bring the facing sequence back, although
  // the direction hasn't changed. Forgetting the direction makes the next step see a turn. With
  // HOLD set, StandingS hadn't switched yet, so the facing sequence is still showing and needs no
  // restart.
  if (standingReset && w->lastStatus == 0 && s != 0 && !(w->hold & HOLD)) w->lastDir = NO_DIRECTION;
  Anim a{w->step, w->lastDir, w->lastStatus, w->hold};
  if (steps) RunStep(o, w->billboard, &a, d, s, steps, count, FALSE);
  else own(o, w->billboard, &a, d, s);
  w->step = a.step, w->hold = a.hold;
  w->lastDir = (u8)d, w->lastStatus = (u8)s;
  Place(o, w->billboard);
}

// Set after the family's draw, so the placing inside that draw still ran with the earlier value.
void SetDrawOffsetZ(MapObject *o) { o->facingVec.z = DRAW_OFFSET_Z; }

// Kind 8's (and, without the last z, kind 9's) offset from the absolute frame.
void FrameOffset(MapObject *o, Billboard *b, BOOL addZ) {
  if (!b) return;
  // Offsets depend on how far the animation has got. Direction 2 gives x = 4096, or 1.0, up to
  // frame 39 and -20480, or -5.0, from frame 40. The vector is built from zero and replaces the
  // old one, so nothing adds up between draws.
  const s32 f = sub_02023F30(b) / FRAME;
  VEC_Vec v{0, 0, 0};
  switch (Direction(o)) {
  case 1:
    if (f > 23) v.z = 0x6000;
    break;
  case 2: v.x = f >= 40 ? -20480 : 4096; break;
  case 3: v.x = f > 55 ? 20480 : -4096; break;
  default: break;
  }
  if (addZ) v.z += DRAW_OFFSET_Z;
  o->facingVec = v;
}

// ---------------------------------------------------------------- kinds' own behaviour

void Kind5(MapObject *, Billboard *b, Anim *, u32, u32) {
  if (sub_02023EF4(b) != 0) NewSequence(b, 0);
  sub_02023F04(b, 4096);
}
void Kind6(MapObject *, Billboard *b, Anim *, u32, u32 s) {
  // Status 0 plays sequence 1 and the others play 0, the reverse of Kind10.
  const u32 want = s != 0 ? 0 : 1;
  if (sub_02023EF4(b) != want) NewSequence(b, want);
  sub_02023F04(b, 4096);
}
void Kind7(MapObject *, Billboard *b, Anim *, u32 d, u32) {
  // Restarted on each draw, so the object shows the first frame of its facing sequence and doesn't
  // animate.
  NewSequence(b, W(d));
  sub_02023F04(b, 0);
}
void Kind10(MapObject *, Billboard *b, Anim *a, u32, u32 s) {
  // A change between two non-zero statuses also restarts sequence 1.
  if (s != a->lastStatus) NewSequence(b, s != 0 ? 1 : 0);
  sub_02023F04(b, 4096);
}
void Kind11(MapObject *, Billboard *b, Anim *a, u32 d, u32) {
  if (d != a->lastDir) NewSequence(b, W(d));
  sub_02023F04(b, 4096);
}
void Kind14(MapObject *, Billboard *b, Anim *a, u32 d, u32 s) {
  // Directions 0 and 1 share sequence 0, directions 2 and 3 share sequence 1.
  const u32 want = d >= 2 ? 1 : 0;
  if (s != 0) {
    if (sub_02023EF4(b) != want) NewSequence(b, want);
    sub_02023F04(b, 4096);
    return;
  }
  // For statuses 1, 0, 0 the first 0 keeps the frame reached while moving and the second goes back
  // to the first frame, so a single standing draw between two moves doesn't break the animation.
  if (sub_02023EF4(b) != want || a->lastStatus == 0) NewSequence(b, want);
  sub_02023F04(b, 0);
}

// ---------------------------------------------------------------- the billboard family

// Cleared work, no direction yet, and a first draw once there is a
// billboard (else the queued one's draws it when it comes).
void InitWork(MapObject *o, u8 *lastDir, Billboard **slot) {
  // The direction is set after the clearing because it lies inside the cleared bytes.
  std::memset(o->drawData, 0, sizeof o->drawData);
  *lastDir = NO_DIRECTION;
  ov01_021F9510(o, slot);
  if (*slot) o->draw.update(o);
}
void BillboardInit(MapObject *o) { InitWork(o, &BillboardWork(o)->lastDir, &BillboardWork(o)->billboard); }
void BillboardDelete(MapObject *o) { ov01_021F95A8(o, &BillboardWork(o)->billboard); }
// The sequence and frame must be read before the billboard is deleted. Without a billboard nothing
// is saved and the suspended flag isn't set.
void Push(MapObject *o, Billboard **slot, Sprite3DAnimState *saved) {
  if (!*slot) return;
  ov01_021F9610(*slot, saved);
  ov01_021F95A8(o, slot);
  o->flags |= MAP_OBJ_DRAW_SUSPENDED;
}
void Pop(MapObject *o, Billboard **slot, const Sprite3DAnimState *saved) {
  if (ov01_021FA2D4(o)) return;
  // The new billboard may still be queued. Then the object stays suspended and the saved state
  // stays in the work for a later call.
  if (!*slot) ov01_021F9510(o, slot);
  if (!*slot) return;
  ov01_021F9630(*slot, saved);
  ov01_021FA3E8(o, *slot);
  o->flags &= ~MAP_OBJ_DRAW_SUSPENDED;
}
void BillboardPush(MapObject *o) { Push(o, &BillboardWork(o)->billboard, &BillboardWork(o)->saved); }
void BillboardPop(MapObject *o) { Pop(o, &BillboardWork(o)->billboard, &BillboardWork(o)->saved); }

void Draw0(MapObject *o) {
  DrawBillboardFamily(o, ov01_02208AC0, 9, nullptr);
  SetDrawOffsetZ(o);
}
// Shows the billboard without choosing a sequence or advancing it; it only follows the object's
// position.
void Draw1(MapObject *o) {
  MapObjectBillboardWork *w = BillboardWork(o);
  if (ov01_021FA2D4(o) || !w->billboard) return;
  Place(o, w->billboard);
}
void Draw2(MapObject *o) {
  MapObjectBillboardWork *w = BillboardWork(o);
  if (ov01_021FA2D4(o) || !w->billboard) return;
  // Runs through the current sequence at one frame per draw, whatever the facing or status, and
  // stops while paused.
  Advance(o, w->billboard, 4096);
  Place(o, w->billboard);
}
void Draw12(MapObject *o) { DrawBillboardFamily(o, ov01_02208B0C, 10, nullptr); }
void Draw14(MapObject *o) { DrawBillboardFamily(o, nullptr, 0, Kind14); }

// ---------------------------------------------------------------- the pose family

void PoseInit(MapObject *o) { InitWork(o, &PoseWork(o)->lastDir, &PoseWork(o)->billboard); }
void PoseDelete(MapObject *o) {
  ov01_021F95A8(o, &PoseWork(o)->billboard);
  // The pose kinds write drawing offsets into facingVec, and these would otherwise remain on the
  // object for whatever draws it next.
  o->facingVec = {0, 0, 0};
}
void PosePush(MapObject *o) { Push(o, &PoseWork(o)->billboard, &PoseWork(o)->saved); }
void PosePop(MapObject *o) { Pop(o, &PoseWork(o)->billboard, &PoseWork(o)->saved); }

void Draw3(MapObject *o) {
  DrawPoseFamily(o, ov01_02208B34, 10, nullptr);
  SetDrawOffsetZ(o);
}
// TRUE goes with StandingS in this table: its standing sequence differs from the facing one and
// has to be undone on leaving status 0.
void Draw4(MapObject *o) { DrawPoseFamily(o, ov01_02208AE4, 12, nullptr, TRUE); }
void Draw5(MapObject *o) {
  DrawPoseFamily(o, nullptr, 0, Kind5);
  SetDrawOffsetZ(o);
}
void Draw6(MapObject *o) { DrawPoseFamily(o, nullptr, 0, Kind6); }
void Draw7(MapObject *o) { DrawPoseFamily(o, nullptr, 0, Kind7); }
void Draw8(MapObject *o) {
  DrawPoseFamily(o, ov01_022089E8, 4, nullptr);
  FrameOffset(o, PoseWork(o)->billboard, TRUE);
}
void Draw9(MapObject *o) {
  DrawPoseFamily(o, ov01_022089D0, 2, nullptr);
  FrameOffset(o, PoseWork(o)->billboard, FALSE);
}
void Draw10(MapObject *o) {
  DrawPoseFamily(o, nullptr, 0, Kind10);
  SetDrawOffsetZ(o);
}
void Draw11(MapObject *o) { DrawPoseFamily(o, nullptr, 0, Kind11); }
void Draw19(MapObject *o) {
  DrawPoseFamily(o, ov01_022089CC, 1, nullptr);
  // Sets all three components, where SetDrawOffsetZ leaves x and y as they are.
  o->facingVec = {0, 0, DRAW_OFFSET_Z};
}

// ---------------------------------------------------------------- kind 13

void SimpleInit(MapObject *o) {
  // Unlike InitWork this makes no first draw and keeps no last direction, as kind 13's two steps
  // ignore the facing.
  std::memset(o->drawData, 0, sizeof(MapObjectSimpleBillboardWork));
  ov01_021F9510(o, &SimpleWork(o)->billboard);
  o->spriteOffset = {0, 0, 0};
}
void SimpleDraw(MapObject *o) {
  MapObjectSimpleBillboardWork *w = SimpleWork(o);
  if (ov01_021FA2D4(o) || !w->billboard) return;
  const u32 s = MapObject_GetAnimCode(o);
  Anim a{0, 0, (u8)w->lastStatus, 0};
  RunStep(o, w->billboard, &a, Direction(o), s, ov01_02208B5C, 2, TRUE);
  // Recorded even for a status that ran no step. For statuses 1, 5, 1 the sequence holds still
  // during 5 and starts again at the second 1.
  w->lastStatus = s;
  Place(o, w->billboard);
}
void SimpleDelete(MapObject *o) { ov01_021F95A8(o, &SimpleWork(o)->billboard); }
void SimplePush(MapObject *o) { Push(o, &SimpleWork(o)->billboard, &SimpleWork(o)->saved); }
void SimplePop(MapObject *o) { Pop(o, &SimpleWork(o)->billboard, &SimpleWork(o)->saved); }

// ---------------------------------------------------------------- kind 15: a model effect

MapObjectModelEffectWork *EffectWork(MapObject *o) { return reinterpret_cast<MapObjectModelEffectWork *>(o->drawData); }

// The sprite's row; none (with an assertion) for a sprite the table lacks.
const MapObjectModelEffectRow *EffectRowOf(u32 spriteId) {
  for (const MapObjectModelEffectRow &row : ov01_022073D8) {
    if (row.spriteId == OBJECT_GFX_NO_SPRITE) break;
    if (row.spriteId == spriteId) return &row;
  }
  QJX_AssertFail();
  return nullptr;
}
// Serves for both set-up and pop. A sprite without a row leaves the effect pointer unchanged,
// which is null after EffectInit or EndEffect.
void StartEffect(MapObject *o) {
  if (const MapObjectModelEffectRow *row = EffectRowOf(o->spriteId)) EffectWork(o)->effect = ov01_021FD2EC(o, &row->offset);
}
void EndEffect(MapObject *o) {
  MapObjectModelEffectWork *w = EffectWork(o);
  // Serves for both delete and push, and clearing the pointer makes a second call do nothing. A
  // pushed effect isn't saved; the pop starts a new one.
  if (w->effect) ov01_021F1640(w->effect);
  w->effect = nullptr;
}
void EffectInit(MapObject *o) {
  std::memset(o->drawData, 0, sizeof(MapObjectModelEffectWork));
  StartEffect(o);
}

// ---------------------------------------------------------------- kinds 16 and 17: the walking companion

enum : u8 { COMPANION_ADJUSTED = 1u << 0, COMPANION_APPEARANCE = 1u << 1, COMPANION_FIXED = 1u << 2 };

FollowVrenBillboardWork *CompanionWork(MapObject *o) { return reinterpret_cast<FollowVrenBillboardWork *>(o->drawData); }

BOOL IsStatue(MapObject *o) { return ov01_02205564(o); }
BOOL HasRareColouring(MapObject *o) {
  // The id test comes first, so only objects 250 and 251 and the companion are asked about their
  // colouring.
  return (o->id == 250 || o->id == 251 || o->id == MAP_OBJECT_ID_COMPANION) && ov01_0220553C(o);
}
// The statue picture, or the second palette's sequence set.
void Adjust(MapObject *o, Billboard *b) {
  // A statue takes precedence: its colouring isn't looked at.
  if (IsStatue(o)) ov01_0220589C(0, o, b);
  else if (HasRareColouring(o)) ov01_02205808(1, o, b);
}

VEC_Vec DirectionOffset(MapObject *o, u32 d) {
  VEC_Vec v{0, 0, 0};
  // The values are in 4096ths of a unit, so 40960 is 10.0. With 10 here, direction 2 moves the
  // picture by 10.0 along x and direction 0 by 1.0 along z; other sprites move only for directions
  // 2 and 3, by 2.0.
  if (ov01_021FA298(o->spriteId) == 10) {
    const s32 x[4] = {0, 0, 40960, -40960}, z[4] = {4096, -4096, 0, 0};
    v.x = x[d], v.z = z[d];
  } else {
    const s32 x[4] = {0, 0, 8192, -8192};
    v.x = x[d];
  }
  return v;
}

BOOL Bounces(MapObject *o, Billboard *b, u32 d) {
  const s32 shift[4] = {0, 20, 40, 60};
  // Each direction has twenty frames in the absolute count, and the shift makes the number
  // relative to its own block: frame 47 facing direction 2 becomes 7, which bounces under either
  // rule for that direction.
  const s32 f = sub_02023F30(b) / FRAME - shift[d];
  if (ov01_022055B0(o) == 0) return (f >= 5 && f <= 9) || f > 14;
  if (d == 1) return f < 5 || f > 14;
  return f < 10;
}

void CompanionDraw(MapObject *o) {
  FollowVrenBillboardWork *w = CompanionWork(o);
  if (ov01_021FA2D4(o) || !w->billboard) return;
  Billboard *b = w->billboard;
  // Done once for each billboard. CompanionPush clears the bit so that a new billboard is adjusted
  // again, and ov01_021F9048 clears it to ask for the same.
  if (!(w->flags & COMPANION_ADJUSTED)) {
    w->flags |= COMPANION_ADJUSTED;
    Adjust(o, b);
  }
  const u32 d = Direction(o);
  const BOOL paused = Paused(o), keeps = (o->flags & MAP_OBJ_HELD_MOVEMENT) != 0;
  VEC_Vec v = o->facingVec;
  if (w->flags & COMPANION_FIXED) {
    // With a fixed position x and z stay as they were set elsewhere, and only the height, kept in
    // whole units, is applied.
    v.y = w->height * FRAME;
  } else {
    v.x = 0;
    if (!paused && !keeps && !IsStatue(o)) v.y = 0;
    v.z = 0;
    const VEC_Vec offset = DirectionOffset(o, d);
    v.x += offset.x, v.y += offset.y, v.z += offset.z;
    v.y += ov01_022054E0(o);
  }
  if (d != w->lastDir) {
    NewSequence(b, W(d));
    w->bounce = 0;
  }
  // An ordinary draw advances first and judges the bounce from the new frame, which takes 8192, or
  // 2.0, off y. A held movement advances even while paused but doesn't bounce. A pause without one
  // leaves the frame alone.
  if (!paused && !keeps) {
    sub_02023F04(b, 4096);
    w->bounce = Bounces(o, b, d) ? 1 : 0;
    if (w->bounce) v.y -= 8192;
  } else if (keeps) {
    sub_02023F04(b, 4096);
  }
  // Written before Place, so this draw is already placed with the new offset, unlike the kinds
  // that set theirs afterwards.
  o->facingVec = v;
  w->lastDir = (u8)d;
  Place(o, b);
}

void CompanionInit(MapObject *o) {
  FollowVrenBillboardWork *w = CompanionWork(o);
  std::memset(o->drawData, 0, sizeof o->drawData);
  w->lastDir = NO_DIRECTION;
  ov01_021F9510(o, &w->billboard);
  w->bounce = 0;
  w->flags &= (u8) ~(COMPANION_ADJUSTED | COMPANION_APPEARANCE);
  if (w->billboard) o->draw.update(o);
}
void CompanionDelete(MapObject *o) { ov01_021F95A8(o, &CompanionWork(o)->billboard); }
void CompanionPush(MapObject *o) {
  FollowVrenBillboardWork *w = CompanionWork(o);
  Push(o, &w->billboard, &w->saved);
  // A new billboard will need its adjustment, and the party's lead may change in the meantime, so
  // CompanionPop has to do both again. The bits are cleared even when there was no billboard to
  // push.
  w->flags &= (u8) ~(COMPANION_ADJUSTED | COMPANION_APPEARANCE);
}
// The lead's look, taken again from the party: sprite, parameters and
// draw callbacks, set down on its tile's centre; a new look faces south.
void TakeLeadsLook(MapObject *o, FollowVrenBillboardWork *w) {
  FieldSystem *fs = o->manager->fieldSystem;
  Vren *v = GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData));
  // Returns before the flag is set, so the next pop tries again.
  if (!v) return;
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr), form = GetVrenData(v, VREN_FORM, nullptr);
  const u32 gender = GetVrenData(v, VREN_GENDER, nullptr);
  const BOOL shiny = VrenIsShiny(v);
  const u32 sprite = FollowVren_GetSpriteID(species, form, gender);
  w->flags |= COMPANION_APPEARANCE;
  FollowVren_SetObjectParams(o, species, form, shiny);
  // Must happen before CompanionPop asks for a billboard, which is made from the object's sprite
  // id.
  o->spriteId = sprite;
  sub_0205FCD4(o);
  o->flags |= MAP_OBJ_START_MOVEMENT;
  // A tile is 65536 wide, that is 16.0, and half of it is added for the centre. Tile 3 gives
  // 196608 + 32768 = 229376.
  o->position.x = o->x * 65536 + 32768;
  o->position.z = o->z * 65536 + 32768;
  // Equal previous and current tiles leave no half-finished step behind after the object was set
  // down.
  o->prevX = o->x, o->prevY = o->y, o->prevZ = o->z;
  MapObject_ClearHeldMovement(o);
  const FollowVren &known = fs->walkingCompanion;
  // Compared with what the field system last recorded. An unchanged look skips the update and
  // keeps its facing.
  if (known.species != species || known.form != form || known.shiny != (shiny ? 1 : 0) || known.gender != gender) {
    FieldSystem_SetFollowerVoskParam(fs, species, form, shiny, gender);
    MapObject_SetFacingDirection(o, DIR_SOUTH);
  }
  if (fs->companionMood)
    FieldSystem_UnkSub108_Set(fs->companionMood, v, (u16)species, GetVrenData(v, VREN_PERSONALITY, nullptr));
}

void CompanionPop(MapObject *o) {
  FollowVrenBillboardWork *w = CompanionWork(o);
  // Taken before the drawing test below, so the object gets its new sprite and place even if no
  // billboard can be shown now. The flag prevents a second taking until the next push.
  if (!(w->flags & COMPANION_APPEARANCE) && o->id == MAP_OBJECT_ID_COMPANION) TakeLeadsLook(o, w);
  if (ov01_021FA2D4(o)) return;
  if (!w->billboard) ov01_021F9510(o, &w->billboard);
  if (!w->billboard) return;
  // Set here because Adjust is called directly below; otherwise the draw at the end would do it a
  // second time.
  w->flags |= COMPANION_ADJUSTED;
  const VEC_Vec offset = DirectionOffset(o, Direction(o));
  o->facingVec.x = offset.x, o->facingVec.z = offset.z;
  Adjust(o, w->billboard);
  // Follows Adjust, so the saved sequence and frame have the last word.
  ov01_021F9630(w->billboard, &w->saved);
  ov01_021FA3E8(o, w->billboard);
  o->flags &= ~MAP_OBJ_DRAW_SUSPENDED;
  o->draw.update(o);
}

// ---------------------------------------------------------------- the invisible set

void InvisibleInit(MapObject *o) { o->flags |= MAP_OBJ_HIDDEN | MAP_OBJ_SHADOW_HIDDEN; }
void Nothing(MapObject *) {}

// The functions stand in the order init, update, delete, push, pop. All five must agree on one
// layout of drawData, which is why only the draw varies within a family.
#define VAZ_BILLBOARD_SET(name, draw) \
  QZ_MACHDATA constinit MapObjectDrawFuncs name = {BillboardInit, draw, BillboardDelete, BillboardPush, BillboardPop};
#define VAZ_POSE_SET(name, draw) \
  QZ_MACHDATA constinit MapObjectDrawFuncs name = {PoseInit, draw, PoseDelete, PosePush, PosePop};
VAZ_BILLBOARD_SET(sKind0, Draw0)
VAZ_BILLBOARD_SET(sKind1, Draw1)
VAZ_BILLBOARD_SET(sKind2, Draw2)
VAZ_POSE_SET(sKind3, Draw3)
VAZ_POSE_SET(sKind4, Draw4)
VAZ_POSE_SET(sKind5, Draw5)
VAZ_POSE_SET(sKind6, Draw6)
VAZ_POSE_SET(sKind7, Draw7)
VAZ_POSE_SET(sKind8, Draw8)
VAZ_POSE_SET(sKind9, Draw9)
VAZ_POSE_SET(sKind10, Draw10)
VAZ_POSE_SET(sKind11, Draw11)
VAZ_BILLBOARD_SET(sKind12, Draw12)
QZ_MACHDATA constinit MapObjectDrawFuncs sKind13 = {SimpleInit, SimpleDraw, SimpleDelete, SimplePush, SimplePop};
VAZ_BILLBOARD_SET(sKind14, Draw14)
QZ_MACHDATA constinit MapObjectDrawFuncs sKind15 = {EffectInit, Nothing, EndEffect, EndEffect, StartEffect};
// Kinds 16 and 17 use the same functions; the differences between companions come from sprite, id
// and flags.
QZ_MACHDATA constinit MapObjectDrawFuncs sKind16 = {CompanionInit, CompanionDraw, CompanionDelete, CompanionPush,
                                                    CompanionPop};
QZ_MACHDATA constinit MapObjectDrawFuncs sKind17 = {CompanionInit, CompanionDraw, CompanionDelete, CompanionPush,
                                                    CompanionPop};
VAZ_POSE_SET(sKind19, Draw19)
#undef VAZ_BILLBOARD_SET
#undef VAZ_POSE_SET

} // namespace

// Kind 18 is the field system's own (the fruit trees).
QZ_MACHDATA constinit const MapObjectDrawFuncs *ov01_02209A38[MAP_OBJECT_RENDERER_KINDS] = {
    &sKind0,  &sKind1,  &sKind2,  &sKind3,  &sKind4,  &sKind5,  &sKind6,  &sKind7, &sKind8,  &sKind9,
    &sKind10, &sKind11, &sKind12, &sKind13, &sKind14, &sKind15, &sKind16, &sKind17, nullptr, &sKind19};
QZ_MACHDATA constinit MapObjectDrawFuncs ov01_0220724C = {InvisibleInit, Nothing, Nothing, Nothing, Nothing};

// ---------------------------------------------------------------- shared operations

BOOL ov01_021F9344(MapObject *object) {
  // A held movement overrides a movement pause but not MAP_OBJ_ANIM_PAUSED, which stops the
  // animation in either case.
  return (MapObject_CheckMovementPaused(object) && !(object->flags & MAP_OBJ_HELD_MOVEMENT)) ||
         (object->flags & MAP_OBJ_ANIM_PAUSED);
}

void ov01_021F8C88(MapObject *object, Billboard *billboard) { ov01_021FA40C(object, billboard); }
void ov01_021F91A4(MapObject *object, Billboard *billboard) { ov01_021FA40C(object, billboard); }

Billboard *ov01_021F72DC(MapObject *object) {
  const u32 sprite = object->spriteId;
  // The sprite number decides how drawData is read, so the ranges are tested before the general
  // layouts. Sprites 428 to 993 use the companion's layout, 262 to 269 the trees' own.
  if (sprite >= 428 && sprite <= 993) return reinterpret_cast<FollowVrenBillboardWork *>(object->drawData)->billboard;
  if (sprite >= 262 && sprite <= 269) return MapObject_GetSkabrubelTreeSprite(object);
  // Kind 13 keeps its billboard first.
  if (object->draw.init == SimpleInit) return SimpleWork(object)->billboard;
  // Both billboard layouts keep their billboard at the same place.
  static_assert(offsetof(MapObjectBillboardWork, billboard) == offsetof(MapObjectPoseBillboardWork, billboard));
  return BillboardWork(object)->billboard;
}

Billboard *ov01_021F771C(MapObjectManager *manager) {
  MapObject *o = MapObjectManager_GetFirstActiveObjectByID(manager, MAP_OBJECT_ID_COMPANION);
  // Null means either that there is no active companion or that its billboard doesn't exist yet,
  // so callers must test it.
  return o ? ov01_021F72DC(o) : nullptr;
}

void ov01_021F9408(MapObject *object, u32 direction) {
  MapObject_SetFacingDirection(object, (s32)direction);
  // Redraws at once to show the turn, without the frozen and paused tests of ov01_021F92A0.
  if (object->flags & MAP_OBJ_DRAWN) object->draw.update(object);
}

void ov01_021F92A0(MapObject *object) {
  // Only the movement pause stops the update here. With MAP_OBJ_ANIM_PAUSED the callback still
  // runs, so the billboard follows its object, while Advance keeps the frame.
  if (object->manager->flags & MAP_OBJ_MGR_DRAW_FROZEN) return;
  if (!(object->flags & MAP_OBJ_DRAWN)) return;
  if (MapObject_CheckMovementPaused(object) && !(object->flags & MAP_OBJ_HELD_MOVEMENT)) return;
  object->draw.update(object);
}
void MapObject_RunDrawUpdate(MapObject *object) { ov01_021F92A0(object); }

void ov01_021F7704(MapObject *object) {
  // The flag and the height change it caused are cleared together, so the picture isn't left
  // displaced.
  CompanionWork(object)->bounce = 0;
  object->facingVec.y = 0;
}

void ov01_021F8F08(MapObject *object, BOOL on) {
  FollowVrenBillboardWork *w = CompanionWork(object);
  if (!on) {
    // Switching off clears x and z but not the height, which returns if the position is fixed
    // again without setting a new one.
    w->flags &= (u8)~COMPANION_FIXED;
    w->fixedX = w->fixedZ = 0;
    return;
  }
  w->flags |= COMPANION_FIXED;
  const u32 d = Direction(object);
  // The offsets are taken for the facing at this moment; a later turn doesn't update them. They
  // are only stored here, and ov01_021F8FA0 hands them out.
  w->fixedX = ov01_021FD9CC[d][0];
  w->fixedZ = ov01_021FD9CC[d][1];
}

// Kept in eight signed bits, so heights run from -128 to 127 whole units; 200 would be stored as
// -56.
void ov01_021F8F68(MapObject *object, s32 height) { CompanionWork(object)->height = (s8)height; }
void ov01_021F8F74(MapObject *object, s32 delta) {
  // The sum is narrowed in the same way: 127 plus 1 becomes -128.
  CompanionWork(object)->height = (s8)(CompanionWork(object)->height + delta);
}
// Answers TRUE when the position is not fixed.
BOOL ov01_021F8F88(MapObject *object) { return !(CompanionWork(object)->flags & COMPANION_FIXED); }
void ov01_021F8FA0(MapObject *object, VEC_Vec *out) {
  // Whole units become fixed point here: 8 gives 32768. The height isn't included; y is 0.
  const FollowVrenBillboardWork *w = CompanionWork(object);
  *out = {w->fixedX * FRAME, 0, w->fixedZ * FRAME};
}

void ov01_021F902C(u32 flag, MapObject *object) {
  if (Billboard *b = CompanionWork(object)->billboard) ov01_02205808(flag, object, b);
}
// Makes the next draw apply the statue picture or the colouring again.
void ov01_021F9048(MapObject *object) { CompanionWork(object)->flags &= (u8)~COMPANION_ADJUSTED; }

void ov01_021F7918(MapObject *object) {
  FollowVrenBillboardWork *w = CompanionWork(object);
  // Places the companion without advancing its frame, turning it or working out a bounce.
  if (ov01_021FA2D4(object) || !w->billboard) return;
  if (!(w->flags & COMPANION_ADJUSTED)) {
    w->flags |= COMPANION_ADJUSTED;
    // Applies only the colouring, without the statue test of Adjust. The bit set above also keeps
    // CompanionDraw from adjusting this billboard later.
    if (HasRareColouring(object)) ov01_02205808(1, object, w->billboard);
  }
  Place(object, w->billboard);
}

} // namespace QZ_NS
