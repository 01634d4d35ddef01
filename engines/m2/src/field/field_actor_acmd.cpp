// The actors' action commands, each a row of steps: faces, walks and walks
// by table, walks in place, jumps and hops, waits, rises and falls, flag
// switches, steps and the host's faster walks and runs. Commands that need
// the rail actors' own steps have no row here yet and end at once.
#include "m2/field_acmd.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/billboard_actor.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_rail_actor.h"
#include "m2/fld_act_rail.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  // Jump progress counts in 256ths of a height-table entry, and 3840 is 15 * 256, so progress /
  // 256 stops at 15, the last index of the 16-entry tables. A longer height table would need this
  // limit raised with it.
  JUMP_PROGRESS_MAX = 3840,
  SE_JUMP = 1374,
  SE_LAND = 1659,
  SE_FALL = 1654,
  // Covers the three runs of step commands that StepVecIndex packs together: 12 for 105 to 116, 12
  // for 121 to 132 and 8 for 145 to 152.
  STEP_VECS = 32,
};

// The step tables have no initial values in the code; the QZ_ASSET line beside each names the
// asset and element format that go with it. Their lengths matter to the rows below: the Count
// given to WalkTableInit must not pass the length of the table given to WalkTableMove, because the
// index is not checked. Six entries here match the 76 and 163 rows.
QZ_MACHDATA static FX_fx32 sWalk6FSteps[6];
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sWalk6FSteps", sWalk6FSteps, "fx32")
QZ_MACHDATA static FX_fx32 sWalk7FSteps[7];
// Seven entries, one per frame of the 96 rows.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sWalk7FSteps", sWalk7FSteps, "fx32")
QZ_MACHDATA static FX_fx32 sWalk12FSteps[12];
// Twelve entries, one per frame of the 167 rows.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sWalk12FSteps", sWalk12FSteps, "fx32")
QZ_MACHDATA static FX_fx32 sWalk3FSteps[3];
// Three entries for the 80 rows. The 208 and 216 rows also take three frames but read
// sPortUphill3F instead.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sWalk3FSteps", sWalk3FSteps, "fx32")
QZ_MACHDATA static FX_fx32 sPortUphill3F[3];
// Shared by the 208 and 216 rows, which differ in the animation they show and not in their
// movement.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sPortUphill3F", sPortUphill3F, "fx32")
QZ_MACHDATA static FX_fx32 sPortUphill2F[2];
// Two entries, shared by the 212 and 220 rows in the same way.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sPortUphill2F", sPortUphill2F, "fx32")
QZ_MACHDATA static FX_fx32 sJumpHeights0[16];
// Read in two ways: JumpMove picks an entry by progress / 256 when a row's Table is 0, while
// HideOffMove walks the even entries directly. A change to the curve or its length reaches both.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sJumpHeights0", sJumpHeights0, "fx32")
QZ_MACHDATA static FX_fx32 sJumpHeights1[16];
// The curve of the jumps on the spot (Table 1), and also the arc of each hop, since HopMove names
// this table directly.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sJumpHeights1", sJumpHeights1, "fx32")
QZ_MACHDATA static FX_fx32 sJumpHeights2[16];
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sJumpHeights2", sJumpHeights2, "fx32")
QZ_MACHDATA static VEC_Vec sStepVecs[STEP_VECS];
// One displacement per frame for each step command, with three fx32 values per entry to match
// VEC_Vec. StepInit also reads the signs of an entry to move the grid position, so the table
// decides both the drawn path and the cell the actor ends on.
QZ_ASSET(QZ_GAME_CODE, "field_actor_acmd_sStepVecs", sStepVecs, "fx32*3")

static FX_fx32 *JumpHeights(u32 table) {
  // JumpWork keeps a small table number instead of a pointer, and it is turned into the table here
  // on each frame. A number other than 0 or 1 gives the third table.
  switch (table) {
    case 0: return sJumpHeights0;
    case 1: return sJumpHeights1;
    default: return sJumpHeights2;
  }
}

// Distance travelled is summed without its sign, so a hop with negative speed crosses the 0x10000
// cell mark just as a positive one does.
static s32 Abs(s32 v) { return v < 0 ? -v : v; }

// Adds one frame's step and stops at JUMP_PROGRESS_MAX, which keeps progress / 256 inside the
// height tables. A 16-frame jump with step 256 reaches 3840 on frame 15; frame 16 would give 4096
// and index 16, but is held at 3840 and reads entry 15 again.
static u16 Progress(u32 progress, u32 step) {
  return (u16)(progress + step > JUMP_PROGRESS_MAX ? (u32)JUMP_PROGRESS_MAX : progress + step);
}

// Gives a step its view of the actor's 16-byte command work. The first step of a row passes clear
// = true to set the memory up, and the later steps fetch the same memory, so both must name the
// same struct. Several first steps leave counters, offsets and distances unwritten and count on
// them starting at zero.
template <typename W>
static W *Work(FieldActor *a, bool clear = false) {
  // The cleared size is fixed at 16 bytes, so a larger struct must fail to compile instead of
  // running past it. StepWork, JumpWork and HopWork already fill it, and MarkWork does too where
  // pointers take eight bytes.
  static_assert(sizeof(W) <= 16, "a command's work");
  return (W *)(clear ? FldAct_InitMoveCmdWork(a, 16) : FldAct_GetMoveCmdWork(a));
}

// Moves the actor on to the next entry of its row and hands back the result the caller chose. A
// step that is not finished returns FALSE without coming here, so the row stays on it. Finished
// steps differ in passing TRUE or FALSE, so keep a step's value when changing it.
static BOOL Next(FieldActor *a, BOOL result) {
  FieldActor_NextAcmdState(a);
  return result;
}

// Common ending of the walks, jumps, hops and steps. The caller gives the flags that match its
// kind of move, and the end-of-command flag is added to them. Making the initial grid position
// equal to the present one closes the move, and draw status 0 replaces the moving animation.
static void Arrive(FieldActor *a, u32 bits) {
  SetActorMovementFlag(a, bits | FLDACT_MV_ACMD_END);
  SetActorInitialGPosToNowGPos(a);
  FldAct_SetDrawStatus(a, 0);
}

// Sets the drawn height apart from the actor's world position, with x and z of the offset at zero.
// The value replaces the last one instead of adding to it and stays until set again, so a move
// that ends on the ground has to finish with 0.
static void SetOffsetY(FieldActor *a, FX_fx32 y) {
  const VEC_Vec v = {0, y, 0};
  SetActorWPosOffset(a, &v);
}

// A walk's start: the grid position moves on at once, the body follows.
static void StartWalk(FieldActor *a, u32 dir, u16 anim) {
  // One direction serves for both the grid step and the facing, unlike StartStep, which takes two.
  // The world position is not touched here; WalkMove or WalkTableMove brings it to the new cell
  // over the following frames.
  FldAct_StepGPosInDir(a, dir);
  ChangeActorDirection(a, dir);
  FldAct_SetDrawStatus(a, anim);
  FldAct_SetMoveStart(a);
}

// A step's or hop's start: facing and moving may differ; the grid position
// moves as the step goes.
static void StartStep(FieldActor *a, u32 face, u32 motion, u16 anim) {
  // Facing goes through the checking setter and motion is set on its own, so an actor can keep
  // looking one way while moving another. Step 105, for example, has motion 0 with face 2.
  CheckSetActorFaceDir(a, face);
  SetActorMotionDir(a, motion);
  FldAct_SetDrawStatus(a, anim);
  FldAct_SetMoveStart(a);
  // Must come before the caller changes the grid position. HopInit and StepInit adjust the grid
  // right after StartStep, so the initial position holds the cell being left and the present one
  // the cell being entered.
  SetActorInitialGPosToNowGPos(a);
}

// ---------------------------------------------------------------- faces, walks, walks in place

template <u32 D>
static BOOL FaceInit(FieldActor *a) {
  // A turn is finished in a single call: no work memory, no movement flags and no frame count. The
  // grid positions are made equal because the actor is standing still.
  CheckSetActorFaceDir(a, D);
  FldAct_SetDrawStatus(a, 0);
  SetActorInitialGPosToNowGPos(a);
  return Next(a, TRUE);
}

// State of a constant-speed walk. In the rows below, frames times dist comes to 0x10000, the
// length of one cell: 32 * 0x800, 16 * 0x1000, 8 * 0x2000, 4 * 0x4000, 2 * 0x8000 or 1 * 0x10000.
// If the product differed, the body would stop away from the cell that StartWalk already moved the
// grid position to.
struct WalkWork {
  s16 anim;
  s16 frames;
  s32 dir;
  FX_fx32 dist;
};

// Fast: 1 fills the one-frame step record, 2 clears its mark.
template <u32 D, s32 Frames, s32 Speed, u16 Anim, u32 Fast>
static BOOL WalkInit(FieldActor *a) {
  // The template values are copied into the work because WalkMove is one plain function shared by
  // all the constant-speed walks and learns direction, speed and length from there.
  WalkWork *w = Work<WalkWork>(a, true);
  w->anim = Anim;
  w->frames = Frames;
  w->dir = D;
  w->dist = Speed;
  StartWalk(a, D, Anim);
  // Fast is fixed per row. The one-frame host rows use 1 and the two-frame host dashes use 2; the
  // other walks use 0 and leave the record alone, even sAcmdWalk1_84, which also takes a single
  // frame.
  if (Fast == 1) PortAcmd_MarkStep1F(a, Anim);
  if (Fast == 2) sPortStep1F = 0;
  return Next(a, TRUE);
}

// Moves the body by dist on each call and finishes on the call that brings frames to zero. With 8
// frames of 0x2000, seven calls return FALSE and the eighth makes the last move, reaches 0x10000
// and arrives, so no extra frame is spent standing at the goal.
static BOOL WalkMove(FieldActor *a) {
  WalkWork *w = Work<WalkWork>(a);
  FldAct_MoveWPosInDir(a, (u32)w->dir, w->dist);
  // Done after the horizontal move and on each frame, so the height check sees the position just
  // reached and not the one before it.
  CheckRecalcActorY(a);
  if (--w->frames > 0) return FALSE;
  Arrive(a, FLDACT_MV_END);
  // A finished constant-speed walk passes FALSE, whereas WalkTableMove passes TRUE at the same
  // point. The two are not interchangeable in a row without changing what the row's runner gets
  // back.
  return Next(a, FALSE);
}

// Needs no direction or distance: the facing is set once at the start and the actor stays in its
// cell.
struct StayWalkWork {
  s16 anim;
  s16 frames;
};

template <u32 D, s32 Frames, u16 Anim>
static BOOL StayWalkInit(FieldActor *a) {
  // Shows a walking animation without calling FldAct_SetMoveStart or stepping the grid. Both grid
  // positions are made equal here at the start, so the end of the command has nothing left to
  // settle.
  StayWalkWork *w = Work<StayWalkWork>(a, true);
  w->anim = Anim;
  w->frames = Frames;
  CheckSetActorFaceDir(a, D);
  FldAct_SetDrawStatus(a, Anim);
  SetActorInitialGPosToNowGPos(a);
  return Next(a, TRUE);
}

// Counts the frames down and ends on the call that reaches zero: 32 frames mean 31 unfinished
// calls and a finishing one. It sets the end-of-command flag alone, without FLDACT_MV_END, because
// no move was started, and that is why it does not go through Arrive.
static BOOL StayWalkMove(FieldActor *a) {
  StayWalkWork *w = Work<StayWalkWork>(a);
  if (--w->frames > 0) return FALSE;
  SetActorMovementFlag(a, FLDACT_MV_ACMD_END);
  FldAct_SetDrawStatus(a, 0);
  return Next(a, FALSE);
}

// counter is both the frame number and the index into the step table. It starts from the cleared
// zero, and count is the bound it is tested against.
struct WalkTableWork {
  s16 dir;
  s16 anim;
  s16 count;
  s16 counter;
};

template <u32 D, s16 Count, u16 Anim>
static BOOL WalkTableInit(FieldActor *a) {
  // Fills in all but counter, which relies on the cleared work to begin at entry 0. The grid moves
  // a whole cell in StartWalk, so the entries of the chosen table have to add up to one cell for
  // the body to land on it.
  WalkTableWork *w = Work<WalkTableWork>(a, true);
  w->dir = D;
  w->anim = Anim;
  w->count = Count;
  StartWalk(a, D, Anim);
  return Next(a, TRUE);
}

// The table is a template argument, so each one gets its own copy of the function and the work
// need not hold a pointer. WalkTableInit does not know which table its row uses; the row has to
// pair the right Count with it.
template <FX_fx32 *Table>
static BOOL WalkTableMove(FieldActor *a) {
  WalkTableWork *w = Work<WalkTableWork>(a);
  // The entry is read before counter goes up, so a count of 3 reads entries 0, 1 and 2 and then
  // arrives in the same call as the last move.
  FldAct_MoveWPosInDir(a, (u32)w->dir, Table[w->counter]);
  CheckRecalcActorY(a);
  if (++w->counter < w->count) return FALSE;
  Arrive(a, FLDACT_MV_END);
  return Next(a, TRUE);
}

// Counts up to limit, unlike the walks' frames, which count down to zero.
struct StayWork {
  s16 counter;
  s16 limit;
};

template <u16 Anim, s16 Limit>
static BOOL StayInit(FieldActor *a) {
  // Changes the animation alone: facing, grid position and movement flags stay as the last command
  // left them.
  StayWork *w = Work<StayWork>(a, true);
  w->limit = Limit;
  FldAct_SetDrawStatus(a, Anim);
  return Next(a, FALSE);
}

// Finishes on the call in which counter reaches limit, so a limit of 40 gives 39 unfinished calls
// and then the finishing one. The draw status is not put back to 0, so the animation chosen by
// StayInit remains set for the next command.
static BOOL StayMove(FieldActor *a) {
  StayWork *w = Work<StayWork>(a);
  if (++w->counter >= w->limit) return Next(a, FALSE);
  return FALSE;
}

// ---------------------------------------------------------------- jumps and hops

struct JumpWork {
  // World distance per frame, with zero meaning a jump on the spot. JumpMove tests it to skip both
  // the travel and the grid steps.
  FX_fx32 dist;
  // Distance covered since the last grid step, used to tell when the body has filled a cell.
  s32 travelled;
  // Progress added per frame. It has to suit the frame count so that the curve is used up at
  // landing: 24 frames of 160, 16 of 240 and 12 of 320 each give exactly 3840, while 16 of 256 and
  // 8 of 512 give 4096 and are held at 3840.
  u16 step;
  u16 progress;
  s8 dir;
  // Signed bytes keep the struct within 16 bytes, which limits a jump to 127 frames. The longest
  // row here uses 24.
  s8 frames;
  s8 anim;
  s8 table;
};

template <u32 D, s32 Frames, s32 Speed, u16 Anim, u32 Table, u16 Step, u32 Se>
static BOOL JumpInit(FieldActor *a) {
  JumpWork *w = Work<JumpWork>(a, true);
  w->dist = Speed;
  w->step = Step;
  w->dir = (s8)D;
  w->frames = (s8)Frames;
  w->anim = (s8)Anim;
  w->table = (s8)Table;
  // A moving jump takes its first grid step at once, as a walk does, and JumpMove adds the later
  // ones. A jump on the spot has no cell to enter, so its two grid positions are made equal
  // instead.
  if (Speed) FldAct_StepGPosInDir(a, D);
  else SetActorInitialGPosToNowGPos(a);
  // The jump start flag is raised together with the move start flag, and JumpMove closes the pair
  // with the two matching end flags at landing.
  SetActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  ChangeActorDirection(a, D);
  FldAct_SetDrawStatus(a, Anim);
  // Rows with Se 0, the 117 group, leave the ground silently. The landing sound in JumpMove does
  // not depend on Se, so they are still heard when they land.
  if (Se) QJL_SndSEPlay(SE_JUMP);
  return Next(a, TRUE);
}

// Runs one frame of travel and height. Travel goes into the world position and height into the
// offset, so the two do not disturb each other and the ground height can be worked out again while
// the actor is in the air.
static BOOL JumpMove(FieldActor *a) {
  JumpWork *w = Work<JumpWork>(a);
  if (w->dist) {
    FldAct_MoveWPosInDir(a, (u32)w->dir, w->dist);
    CheckRecalcActorY(a);
    // Tested before this frame's distance is added, so the next cell is entered on the frame after
    // the last one was filled. With 16 frames of 0x2000, travelled is 0x10000 after frame 8, and
    // frame 9 makes the second grid step. It is 0x10000 again after frame 16, but the jump is over
    // by then, so two cells are covered and a third is not claimed.
    if (w->travelled >= 0x10000) {
      w->travelled = 0;
      FldAct_StepGPosInDir(a, (u32)w->dir);
      FldAct_SetMoveStart(a);
    }
    w->travelled += Abs(w->dist);
  }
  w->progress = Progress(w->progress, w->step);
  // Progress goes up before the lookup, so a jump with step 256 starts from entry 1, and one with
  // step 160 reads entry 0 on its first frame (160 / 256 is 0).
  SetOffsetY(a, JumpHeights((u32)w->table)[w->progress / 256]);
  if (--w->frames > 0) return FALSE;
  // Puts the actor on the ground whatever the last table entry holds; otherwise that height would
  // stay on after the jump.
  SetOffsetY(a, 0);
  Arrive(a, FLDACT_MV_END | FLDACT_MV_JUMP_END);
  // Moves the row on directly, since the landing sound has to be played before the function
  // returns its TRUE.
  FieldActor_NextAcmdState(a);
  QJL_SndSEPlay(SE_LAND);
  return TRUE;
}

// State of a hop along one world axis. Frames, progress and step drive the arc as in a jump, while
// moveAxis and the sign of speed say where the body goes.
struct HopWork {
  u8 frames;
  u8 offsetAxis;
  u8 moveAxis;
  u8 invert;
  s32 speed;
  s32 travelled;
  u16 progress;
  u16 step;
};

// Returns a pointer into the vector, so HopMove can add to the chosen coordinate in place. 0 is x,
// 1 is y and any other value is z.
static FX_fx32 *Axis(VEC_Vec *v, u32 axis) { return axis == 0 ? &v->x : axis == 1 ? &v->y : &v->z; }

// One more unit of the hop's grid move: x or z, or two on the height axis.
static void HopGrid(FieldActor *a, const HopWork *w) {
  // Takes just the sign of speed, so the grid changes by whole units however fast the hop is.
  const s32 sign = w->speed < 0 ? -1 : 1;
  // Grid and world name their axes differently: world z is the grid's y, and world y, the height,
  // is the grid's z. One 0x10000 of world height counts as two grid units, hence the doubled sign
  // on that axis.
  if (w->moveAxis == 0) adjustXPos(a, sign);
  else if (w->moveAxis == 2) adjustYPos(a, sign);
  else adjustZPos(a, 2 * sign);
}

template <u32 Motion, u32 Face, s32 Sign, u32 MoveAxis>
static BOOL HopInit(FieldActor *a) {
  // The hop covers 8 * 0x2000 = 0x10000, one cell, or two grid units when it goes along the height
  // axis. Sign and MoveAxis alone decide the path; Motion is the direction recorded on the actor,
  // so hops 139 and 140 share Motion 2 yet go opposite ways along z.
  HopWork *w = Work<HopWork>(a, true);
  w->frames = 8;
  w->offsetAxis = 1;
  w->moveAxis = MoveAxis;
  w->speed = Sign * 0x2000;
  // 512 per frame, so eight frames run through the whole curve, with the last one held at entry
  // 15.
  w->step = 4096 / 8;
  StartStep(a, Face, Motion, 3);
  // Comes after StartStep, which has just made the initial grid position equal to the present one;
  // in the other order the cell being left would be lost.
  HopGrid(a, w);
  return Next(a, TRUE);
}

// Writes the world position directly and does not call CheckRecalcActorY as the walks do, so a hop
// along the height axis keeps the height it has built up.
static BOOL HopMove(FieldActor *a) {
  HopWork *w = Work<HopWork>(a);
  *Axis(GetMModelWPosPtr(a), w->moveAxis) += w->speed;
  w->travelled += Abs(w->speed);
  w->progress = Progress(w->progress, w->step);
  // With a step of 512 the arc uses entries 2, 4 and so on to 14, then 15 on the eighth frame,
  // when progress is held at 3840.
  const FX_fx32 h = sJumpHeights1[w->progress / 256];
  SetOffsetY(a, w->invert == 1 ? -h : h);
  --w->frames;
  // Claims another cell when one has been filled and frames remain. The hops here reach 0x10000 on
  // their eighth frame, when frames is already 0, so the grid step from HopInit stays the one they
  // make. Subtracting a cell keeps any remainder, where JumpMove starts again from zero.
  if (w->travelled > 0xFFFF && w->frames) {
    w->travelled -= 0x10000;
    SetActorInitialGPosToNowGPos(a);
    HopGrid(a, w);
  }
  if (w->frames) return FALSE;
  SetOffsetY(a, 0);
  Arrive(a, FLDACT_MV_END | FLDACT_MV_JUMP_END);
  return Next(a, TRUE);
}

// ---------------------------------------------------------------- waits, rises, falls, flags

struct WaitWork {
  // Calls still to be waited through, not counting the one that moves the row on.
  s32 frames;
};

template <s32 N>
static BOOL WaitInit(FieldActor *a) {
  // The wait touches nothing on the actor but its work, so animation, facing and offset stay as
  // they were.
  Work<WaitWork>(a, true)->frames = N;
  return Next(a, TRUE);
}

// The test comes before the countdown, so a wait of N returns FALSE N times and moves on in the
// call after that. With N = 1, the first call takes frames to 0 and the second finishes. The walks
// differ here: they finish on their Nth call.
static BOOL WaitMove(FieldActor *a) {
  WaitWork *w = Work<WaitWork>(a);
  if (w->frames > 0) {
    w->frames--;
    return FALSE;
  }
  return Next(a, TRUE);
}

struct RiseWork {
  // Height above the ground. A rise starts from the cleared zero and a fall from 0x140000, the
  // height at which a rise stops.
  FX_fx32 offset;
  // Change per call. Its sign also tells RiseFallMove which of the two end tests to use.
  FX_fx32 speed;
};

// No offset is set, since the cleared work already starts at ground level. The rise is silent,
// whereas the fall plays a sound.
static BOOL RiseInit(FieldActor *a) {
  RiseWork *w = Work<RiseWork>(a, true);
  w->speed = 0x10000;
  return Next(a, TRUE);
}

static BOOL FallInit(FieldActor *a) {
  RiseWork *w = Work<RiseWork>(a, true);
  // 0x140000 is 40 * 0x8000, the limit a rise ends on, so a fall that follows a rise begins at the
  // height where the actor was left. The offset is first applied in RiseFallMove, already one
  // speed lower at 0x130000.
  w->offset = 0x140000;
  w->speed = -0x10000;
  QJL_SndSEPlay(SE_FALL);
  return Next(a, TRUE);
}

// Shared by both directions and finished after 20 calls in each, since 20 * 0x10000 is 0x140000. A
// finished rise leaves its offset in place, so the actor stays up until another command sets the
// offset again.
static BOOL RiseFallMove(FieldActor *a) {
  RiseWork *w = Work<RiseWork>(a);
  w->offset += w->speed;
  // Stops a fall at the ground, so the exact test for zero below succeeds even if the speed did
  // not divide the starting height evenly.
  if (w->offset < 0) w->offset = 0;
  SetOffsetY(a, w->offset);
  // A rise ends at 40 half cells of 0x8000 and a fall at the ground. The sign of speed picks the
  // test, because a rise must not be ended by the fall's test for zero.
  const bool done = w->speed > 0 ? w->offset / 0x8000 >= 40 : w->offset == 0;
  return done ? Next(a, TRUE) : FALSE;
}

// One call switches the flag and the row moves on. On is fixed per row, so each flag has a pair of
// rows, one to set it and one to clear it. The change lasts after the command until the other row
// or other code undoes it.
template <u32 Bit, u32 On>
static BOOL FlagStep(FieldActor *a) {
  if (On) SetActorFlag(a, Bit);
  else ClearActorFlag(a, Bit);
  return Next(a, TRUE);
}

// ---------------------------------------------------------------- steps, bob and the rest

struct StepWork {
  // Frames and the three-part vector fill the 16-byte work exactly, so a further field would break
  // the assertion in Work.
  s32 frames;
  VEC_Vec vec;
};

// Packs three separate runs of command numbers into indices 0 to 31. Code 110 gives 5, code 126
// gives 126 - 121 + 12 = 17 and code 148 gives 148 - 145 + 24 = 27. The numbers in between, 117 to
// 120 and 133 to 144, are jumps and hops and must not be passed, as they would give another step's
// entry or run past the table.
static u32 StepVecIndex(u32 code) { return code >= 145 ? code - 145 + 24 : code >= 121 ? code - 121 + 12 : code - 105; }

// Reduces a world displacement to a grid unit of -1, 0 or 1, so an axis with no movement leaves
// its grid coordinate alone.
static s32 Sign(FX_fx32 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

template <u32 Motion, u32 Face, s32 Frames, u16 Anim, u32 Code>
static BOOL StepInit(FieldActor *a) {
  // Code is the command's own number and does nothing but pick the vector, so a row with the wrong
  // Code would still compile but move along another step's path.
  StepWork *w = Work<StepWork>(a, true);
  w->frames = Frames;
  w->vec = sStepVecs[StepVecIndex(Code)];
  StartStep(a, Face, Motion, Anim);
  // The grid moves to the goal at once, one unit on each axis that the vector uses. World y goes
  // to the grid's z and world z to its y, as in HopGrid, but here a height change counts as one
  // unit and not two. It must follow StartStep, which records the cell being left.
  adjustXPos(a, Sign(w->vec.x));
  adjustZPos(a, Sign(w->vec.y));
  adjustYPos(a, Sign(w->vec.z));
  return Next(a, TRUE);
}

// Adds the same vector on each call, so the total path is the table entry times the frame count.
// The ground height is not worked out again, because the vector carries its own height change.
static BOOL StepMove(FieldActor *a) {
  StepWork *w = Work<StepWork>(a);
  FldAct_AddWPos(a, &w->vec);
  if (--w->frames > 0) return FALSE;
  Arrive(a, FLDACT_MV_END);
  return Next(a, TRUE);
}

struct BobWork {
  // Index into the offsets of BobMove, starting from the cleared zero.
  s16 counter;
};

static BOOL BobInit(FieldActor *a) {
  // Called for its clearing alone: without it, counter would still hold what the last command left
  // in the work.
  Work<BobWork>(a, true);
  FldAct_SetDrawStatus(a, 1);
  return Next(a, TRUE);
}

static BOOL BobMove(FieldActor *a) {
  // One offset per frame. The first five calls stay on the ground, the next two lift the actor by
  // 0x4000, the eighth by 0x3000, and the ninth puts it back at 0, so no separate reset is needed.
  // The length must stay in step with the 9 tested below.
  static constexpr FX_fx32 kBob[9] = {0, 0, 0, 0, 0, 0x4000, 0x4000, 0x3000, 0};
  BobWork *w = Work<BobWork>(a);
  SetOffsetY(a, kBob[w->counter]);
  if (++w->counter >= 9) return Next(a, FALSE);
  return FALSE;
}

// Sets an animation and moves on without waiting for it to play, unlike the AnimeWaitEnd and
// DrawReadyWait rows.
template <u16 Anim>
static BOOL DrawStatusStep(FieldActor *a) {
  FldAct_SetDrawStatus(a, Anim);
  return Next(a, TRUE);
}

// Slides one cell left in two frames while showing animation 12. It borrows WalkWork but not
// StartWalk: the facing is not changed and no move start is flagged, so the actor slides the way
// it was already looking.
static BOOL DashLeftInit(FieldActor *a) {
  WalkWork *w = Work<WalkWork>(a, true);
  w->anim = 12;
  w->frames = 2;
  w->dir = DIR_LEFT;
  w->dist = 0x8000;
  FldAct_StepGPosInDir(a, DIR_LEFT);
  FldAct_SetDrawStatus(a, 12);
  return Next(a, TRUE);
}

// Two moves of 0x8000 make up the cell that DashLeftInit already stepped to. It settles the grid
// position itself and does not call Arrive, so no movement flags are raised here and animation 12
// stays on afterwards.
static BOOL DashLeftMove(FieldActor *a) {
  WalkWork *w = Work<WalkWork>(a);
  FldAct_MoveWPosInDir(a, DIR_LEFT, w->dist);
  if (--w->frames > 0) return FALSE;
  SetActorInitialGPosToNowGPos(a);
  return Next(a, TRUE);
}

// Brings an actor back to ground level in one call, for example after a rise or FlyUpMove, which
// both finish with the offset still raised.
static BOOL ClearOffsetStep(FieldActor *a) {
  SetOffsetY(a, 0);
  return Next(a, TRUE);
}

// ---------------------------------------------------------------- marks and the hiding place

struct MarkWork {
  // Must hold the effect across frames, because MarkWait needs the same pointer to ask whether the
  // effect is over and then to delete it.
  s32 kind;
  FldEffTask *effect;
};

template <u32 Kind, u32 Sound>
static BOOL MarkWaitInit(FieldActor *a) {
  // The effect is made through the field that the actor belongs to, reached by way of its model
  // system. Kind and Sound are passed straight on; rows 189 and 190 are the ones that give 0 for
  // Sound.
  MarkWork *w = Work<MarkWork>(a, true);
  w->kind = Kind;
  w->effect = FldeffEmotionBubble_SetActor(Field_GetFieldEffects(GetMMSysField(GetActorMModelSystem(a))), a, Kind,
                                           Sound);
  return Next(a, FALSE);
}

// Waits as long as the effect takes, with no frame count of its own. The command owns the effect,
// so it deletes it before moving on; the next command may clear the work and the pointer with it.
static BOOL MarkWait(FieldActor *a) {
  MarkWork *w = Work<MarkWork>(a);
  if (!FldeffEmotionBubble_IsFinished(w->effect)) return FALSE;
  FieldEffects_DeleteObject(w->effect);
  w->effect = nullptr;
  return Next(a, TRUE);
}

struct HideOffWork {
  // Index into sJumpHeights0 that goes up by two per call, not a plain count of frames.
  s32 counter;
};

// Asks the hiding effect to end and does not wait for it; HideOffMove watches for that while the
// actor jumps out. The jump flags are raised as in JumpInit, and the shadow is allowed to show
// again from here.
static BOOL HideOffInit(FieldActor *a) {
  Work<HideOffWork>(a, true);
  HideTask_RequestEnd(FieldActorMove_GetHideEffect(a));
  SetOffsetY(a, 0);
  SetActorMovementFlag(a, FLDACT_MV_START | FLDACT_MV_JUMP_START);
  ClearActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
  return Next(a, FALSE);
}

static BOOL HideOffMove(FieldActor *a) {
  HideOffWork *w = Work<HideOffWork>(a);
  // Reads entries 0, 2, 4 and so on to 14, so the 16-entry curve plays in eight calls. The test
  // for 16 below is also what keeps the index inside the table.
  SetOffsetY(a, sJumpHeights0[w->counter]);
  FldEffTask *effect = FieldActorMove_GetHideEffect(a);
  // The effect can finish on any frame of the jump. It is deleted once, and the actor's pointer is
  // cleared in the same breath so that the later frames skip this part and nothing reaches the
  // deleted object.
  if (effect && HideTask_IsFinished(effect)) {
    FieldEffects_DeleteObject(effect);
    FieldActorMove_SetHideEffect(a, nullptr);
  }
  w->counter += 2;
  if (w->counter < 16) return FALSE;
  SetOffsetY(a, 0);
  // Raises the same end flags as a landing jump. Arrive is not used, so the draw status stays as
  // it was and the grid positions are not touched.
  SetActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_JUMP_END | FLDACT_MV_ACMD_END);
  FieldActorMove_SetHideNoEffect(a);
  return Next(a, TRUE);
}

// ---------------------------------------------------------------- billboard animations

enum : u32 { BILLBOARD_NONE = 0xFFFF, SE_ANIME = 1974, SE_WING_A = 2020, SE_WING_B = 2021, SE_WING_C = 2022 };

// The order of the tests matters: the inner system is asked for after the outer pointer is known
// not to be null, and the index counts as valid when it is not 0xFFFF. Callers can then use all
// three without checking again.
static BOOL HasBillboard(FieldActor *a) {
  FldBillboardActorSys *m = FldAct_GetFieldBillboardActor(a);
  return m && FieldBillboardActor_GetBillboardActorSys(m) && FldAct_GetBillboardActorIdx(a, 0) != BILLBOARD_NONE;
}

// Gives FALSE for an actor without a billboard, the same answer as for an animation still playing.
// A caller that must not wait on such an actor has to ask HasBillboard itself, as
// AnimeWaitEndFaceDown does.
static BOOL BillboardAnimeEnded(FieldActor *a) {
  if (!HasBillboard(a)) return FALSE;
  // Needed as a place for the call to write to; the answer comes from the return value.
  u16 cmd;
  return BillboardActorSys_GetActorLastCmd(FieldBillboardActor_GetBillboardActorSys(FldAct_GetFieldBillboardActor(a)),
                                           (u16)FldAct_GetBillboardActorIdx(a, 0), &cmd);
}

// Starts the animation and returns FALSE, leaving the question of its end to the second step. Se
// is 1 in rows 184 and 185, which play a sound as they start.
template <u16 Anim, u32 Se>
static BOOL AnimeWaitEndInit(FieldActor *a) {
  FldAct_SetDrawStatus(a, Anim);
  if (Se) QJL_SndSEPlay(SE_ANIME);
  return Next(a, FALSE);
}

// Leaves the draw status alone when the animation ends, so the actor keeps that status for the
// next command. AnimeWaitEndStop is the version that puts it back to 0.
static BOOL AnimeWaitEnd(FieldActor *a) { return BillboardAnimeEnded(a) ? Next(a, TRUE) : FALSE; }

// Once `done`, the actor's animation stops and the row goes on.
static BOOL StopDrawWhen(FieldActor *a, BOOL done) {
  if (!done) return FALSE;
  FldAct_SetDrawStatus(a, 0);
  return Next(a, TRUE);
}

// The end test is made anew on each call and passed in as done. Rows 100 and 181 play the same
// animation 10 and differ just in this ending.
static BOOL AnimeWaitEndStop(FieldActor *a) { return StopDrawWhen(a, BillboardAnimeEnded(a)); }

// Animation 11 to its end, at once without a billboard; then facing down.
static BOOL AnimeWaitEndFaceDown(FieldActor *a) {
  // Both tests are needed: BillboardAnimeEnded alone is FALSE without a billboard, and the step
  // would then wait instead of passing straight on to the facing.
  if (HasBillboard(a) && !BillboardAnimeEnded(a)) return FALSE;
  CheckSetActorFaceDir(a, DIR_DOWN);
  FldAct_SetDrawStatus(a, 0);
  return Next(a, TRUE);
}

template <u16 Anim, u32 Reset>
static BOOL DrawReadyWaitInit(FieldActor *a) {
  FldAct_SetDrawStatus(a, Anim);
  // Comes after the draw status, so the reset applies once the new animation has been chosen. Rows
  // 179 and 192 ask for it; rows 177 and 178 do not.
  if (Reset) RailActorAnim_ResetBillboardActorAnime(a);
  return Next(a, FALSE);
}

// Waits on the rail helper's readiness check instead of the billboard's last command, and keeps
// the draw status when it moves on.
static BOOL DrawReadyWait(FieldActor *a) { return RailActorAnim_CheckBillboardActorReady(a) ? Next(a, TRUE) : FALSE; }

// Same wait, but the draw status goes back to 0 at the end; row 177 uses it.
static BOOL DrawReadyWaitStop(FieldActor *a) { return StopDrawWhen(a, RailActorAnim_CheckBillboardActorReady(a)); }

struct FlyWork {
  // Height reached so far. FlyReadyMove has no rise and leaves offset and speed at zero.
  FX_fx32 offset;
  FX_fx32 speed;
  // Counts the calls in which the animation could be read, not the calls in all.
  u16 counter;
  // The animation step seen last, so a sound tied to a step plays once although that step lasts
  // several calls. 0xFF stands for no step seen yet.
  u8 lastStep;
};

// The rise does not begin here: speed is only stored, and FlyUpMove starts using it on its 95th
// counted call.
static BOOL FlyUpInit(FieldActor *a) {
  FlyWork *w = Work<FlyWork>(a, true);
  w->speed = 0x2000;
  w->lastStep = 0xFF;
  FldAct_SetDrawStatus(a, 11);
  return Next(a, TRUE);
}

// Runs in two parts. For 94 counted calls the actor stays down while its animation and sounds
// play; from the 95th it rises 0x2000 per call. It ends at 16 half cells, 0x80000, which takes 64
// rises, so the command finishes on counted call 158 with the offset still raised.
static BOOL FlyUpMove(FieldActor *a) {
  FlyWork *w = Work<FlyWork>(a);
  u16 anim = 0, step = 0;
  // A call in which the animation cannot be read does nothing at all, not even count, so the rise
  // is held back until the billboard answers.
  if (!RailActorAnim_GetBillboardActorAnimeTypeA(a, &anim, &step)) return FALSE;
  w->counter++;
  // Object code 211 gets sounds matched to single steps of its animation. Any other object gets
  // one sound, on the call where the rise begins.
  if (FldAct_GetObjCode(a) == 211) {
    // Shifts the step number down by one within a byte. A step of 0 becomes 255, the same as the
    // starting lastStep, so it does not count as a new step.
    const u8 s = (u8)(step - 1);
    if (anim == 2 && s != w->lastStep) {
      if (s == 7 || s == 12 || s == 17) QJL_SndSEPlay(SE_WING_A);
      if (s == 10 || s == 15 || s == 20) QJL_SndSEPlay(SE_WING_B);
    }
    // Kept up to date even when the animation is not number 2, so the comparison is always with
    // the call just before.
    w->lastStep = s;
  } else if (w->counter == 95) {
    QJL_SndSEPlay(SE_WING_C);
  }
  if (w->counter < 95) return FALSE;
  w->offset += w->speed;
  SetOffsetY(a, w->offset);
  if (w->offset / 0x8000 < 16) return FALSE;
  // Stops the animation but not the height: the offset stays at 0x80000 for the command that
  // follows.
  FldAct_SetDrawStatus(a, 0);
  return Next(a, TRUE);
}

// Unlike FlyUpInit, puts the actor on the ground first, clearing any offset left by an earlier
// command, and sets no speed because nothing rises here.
static BOOL FlyReadyInit(FieldActor *a) {
  FlyWork *w = Work<FlyWork>(a, true);
  w->lastStep = 0xFF;
  SetOffsetY(a, 0);
  FldAct_SetDrawStatus(a, 10);
  return Next(a, TRUE);
}

// The waiting half of FlyUpMove with no rise: it counts 95 calls in which the animation could be
// read, then moves on, leaving animation 10 set and the offset at 0.
static BOOL FlyReadyMove(FieldActor *a) {
  FlyWork *w = Work<FlyWork>(a);
  u16 anim = 0, step = 0;
  if (!RailActorAnim_GetBillboardActorAnimeTypeB(a, &anim, &step)) return FALSE;
  w->counter++;
  if (FldAct_GetObjCode(a) == 221) {
    // Same shift as in FlyUpMove. Here s 0, the animation's step 1, plays the first sound and s 3,
    // its step 4, the second, each once per pass thanks to lastStep.
    const u8 s = (u8)(step - 1);
    if (anim == 0 && s != w->lastStep) {
      if (s == 0) QJL_SndSEPlay(SE_WING_A);
      if (s == 3) QJL_SndSEPlay(SE_WING_B);
    }
    w->lastStep = s;
  }
  // The end depends on the count alone, not on the animation reaching its last step.
  return w->counter >= 95 ? Next(a, TRUE) : FALSE;
}

// ---------------------------------------------------------------- the rows

QZ_MACHDATA static AcmdStepFn sAcmdFaceU[] = {FaceInit<0>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// A row lists its steps in order, then FieldAcmdTCB_SetAcmdEnd, then a null. Next moves the actor
// along it by one entry, so a new step goes before the end step. The letters U, D, L and R stand
// for directions 0, 1, 2 and 3 throughout the rows.
QZ_MACHDATA static AcmdStepFn sAcmdFaceD[] = {FaceInit<1>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFaceL[] = {FaceInit<2>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFaceR[] = {FaceInit<3>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The first number in a walk's name is its frame count and the second the command number of its U
// row, so these are commands 4 to 7. The template values are direction, frames, speed, animation
// and Fast.
QZ_MACHDATA static AcmdStepFn sAcmdWalk32_4_U[] = {WalkInit<0, 32, 0x800, 1, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk32_4_D[] = {WalkInit<1, 32, 0x800, 1, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk32_4_L[] = {WalkInit<2, 32, 0x800, 1, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk32_4_R[] = {WalkInit<3, 32, 0x800, 1, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_8_U[] = {WalkInit<0, 16, 0x1000, 2, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_8_D[] = {WalkInit<1, 16, 0x1000, 2, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_8_L[] = {WalkInit<2, 16, 0x1000, 2, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_8_R[] = {WalkInit<3, 16, 0x1000, 2, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk8_12_U[] = {WalkInit<0, 8, 0x2000, 3, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk8_12_D[] = {WalkInit<1, 8, 0x2000, 3, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk8_12_L[] = {WalkInit<2, 8, 0x2000, 3, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk8_12_R[] = {WalkInit<3, 8, 0x2000, 3, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_16_U[] = {WalkInit<0, 4, 0x4000, 4, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_16_D[] = {WalkInit<1, 4, 0x4000, 4, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_16_L[] = {WalkInit<2, 4, 0x4000, 4, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_16_R[] = {WalkInit<3, 4, 0x4000, 4, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk2_20_U[] = {WalkInit<0, 2, 0x8000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk2_20_D[] = {WalkInit<1, 2, 0x8000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk2_20_L[] = {WalkInit<2, 2, 0x8000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk2_20_R[] = {WalkInit<3, 2, 0x8000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Crosses the whole cell in one call, with draw status 0 in place of a walking animation.
QZ_MACHDATA static AcmdStepFn sAcmdWalk1_84_U[] = {WalkInit<0, 1, 0x10000, 0, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk1_84_D[] = {WalkInit<1, 1, 0x10000, 0, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk1_84_L[] = {WalkInit<2, 1, 0x10000, 0, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk1_84_R[] = {WalkInit<3, 1, 0x10000, 0, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Same pace as the 16 group, four frames of 0x4000, but with animation 10.
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_88_U[] = {WalkInit<0, 4, 0x4000, 10, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_88_D[] = {WalkInit<1, 4, 0x4000, 10, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_88_L[] = {WalkInit<2, 4, 0x4000, 10, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk4_88_R[] = {WalkInit<3, 4, 0x4000, 10, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Animation 5, which the two-frame walk uses, at the slow pace of 16 frames per cell.
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_155_U[] = {WalkInit<0, 16, 0x1000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_155_D[] = {WalkInit<1, 16, 0x1000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_155_L[] = {WalkInit<2, 16, 0x1000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalk16_155_R[] = {WalkInit<3, 16, 0x1000, 5, 0>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Frame counts and animations pair up as in the walks, so an actor walking in place keeps the same
// look as one moving at that pace.
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk32_U[] = {StayWalkInit<0, 32, 1>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk32_D[] = {StayWalkInit<1, 32, 1>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk32_L[] = {StayWalkInit<2, 32, 1>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk32_R[] = {StayWalkInit<3, 32, 1>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk16_U[] = {StayWalkInit<0, 16, 2>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk16_D[] = {StayWalkInit<1, 16, 2>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk16_L[] = {StayWalkInit<2, 16, 2>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk16_R[] = {StayWalkInit<3, 16, 2>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk8_U[] = {StayWalkInit<0, 8, 3>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk8_D[] = {StayWalkInit<1, 8, 3>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk8_L[] = {StayWalkInit<2, 8, 3>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk8_R[] = {StayWalkInit<3, 8, 3>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk4_U[] = {StayWalkInit<0, 4, 4>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk4_D[] = {StayWalkInit<1, 4, 4>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk4_L[] = {StayWalkInit<2, 4, 4>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk4_R[] = {StayWalkInit<3, 4, 4>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk2_U[] = {StayWalkInit<0, 2, 5>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk2_D[] = {StayWalkInit<1, 2, 5>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk2_L[] = {StayWalkInit<2, 2, 5>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStayWalk2_R[] = {StayWalkInit<3, 2, 5>, StayWalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Speed 0 makes these jumps on the spot. The values after the direction are frames, speed,
// animation, height table, progress step and whether the start is heard.
QZ_MACHDATA static AcmdStepFn sAcmdJump44_U[] = {JumpInit<0, 16, 0x0, 2, 1, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump44_D[] = {JumpInit<1, 16, 0x0, 2, 1, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump44_L[] = {JumpInit<2, 16, 0x0, 2, 1, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump44_R[] = {JumpInit<3, 16, 0x0, 2, 1, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Half the frames and twice the progress step of the 44 group, so the same curve plays at double
// speed by reading every other entry.
QZ_MACHDATA static AcmdStepFn sAcmdJump48_U[] = {JumpInit<0, 8, 0x0, 3, 1, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump48_D[] = {JumpInit<1, 8, 0x0, 3, 1, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump48_L[] = {JumpInit<2, 8, 0x0, 3, 1, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump48_R[] = {JumpInit<3, 8, 0x0, 3, 1, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// One cell, 8 * 0x2000, on height table 0.
QZ_MACHDATA static AcmdStepFn sAcmdJump52_U[] = {JumpInit<0, 8, 0x2000, 3, 0, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump52_D[] = {JumpInit<1, 8, 0x2000, 3, 0, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump52_L[] = {JumpInit<2, 8, 0x2000, 3, 0, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump52_R[] = {JumpInit<3, 8, 0x2000, 3, 0, 512, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Two cells, 16 * 0x2000; the second grid step comes on frame 9.
QZ_MACHDATA static AcmdStepFn sAcmdJump56_U[] = {JumpInit<0, 16, 0x2000, 3, 0, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump56_D[] = {JumpInit<1, 16, 0x2000, 3, 0, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump56_L[] = {JumpInit<2, 16, 0x2000, 3, 0, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump56_R[] = {JumpInit<3, 16, 0x2000, 3, 0, 256, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Three cells, 24 * 0x2000, with grid steps added on frames 9 and 17 and no sound at the start.
QZ_MACHDATA static AcmdStepFn sAcmdJump117_U[] = {JumpInit<0, 24, 0x2000, 3, 0, 160, 0>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump117_D[] = {JumpInit<1, 24, 0x2000, 3, 0, 160, 0>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump117_L[] = {JumpInit<2, 24, 0x2000, 3, 0, 160, 0>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump117_R[] = {JumpInit<3, 24, 0x2000, 3, 0, 160, 0>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// One cell in 16 frames, left or right. The step of 240 uses up the curve exactly on the last
// frame.
QZ_MACHDATA static AcmdStepFn sAcmdJump92[] = {JumpInit<2, 16, 0x1000, 2, 0, 240, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump93[] = {JumpInit<3, 16, 0x1000, 2, 0, 240, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Three cells in 12 frames of 0x4000, so the later grid steps come on frames 5 and 9.
QZ_MACHDATA static AcmdStepFn sAcmdJump94[] = {JumpInit<2, 12, 0x4000, 3, 0, 320, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdJump95[] = {JumpInit<3, 12, 0x4000, 3, 0, 320, 1>, JumpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The number is the count of calls that return FALSE before the row moves on.
QZ_MACHDATA static AcmdStepFn sAcmdWait1[] = {WaitInit<1>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait2[] = {WaitInit<2>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait4[] = {WaitInit<4>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait8[] = {WaitInit<8>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait15[] = {WaitInit<15>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait16[] = {WaitInit<16>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWait32[] = {WaitInit<32>, WaitMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The two rows share RiseFallMove and mirror each other: a rise stops at the height a fall starts
// from.
QZ_MACHDATA static AcmdStepFn sAcmdRise[] = {RiseInit, RiseFallMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFall[] = {FallInit, RiseFallMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Commands 69 to 74 come in pairs: the odd number sets a flag and the next even number clears it.
QZ_MACHDATA static AcmdStepFn sAcmdFlag69[] = {FlagStep<FLDACT_HIDDEN, 1>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlag70[] = {FlagStep<FLDACT_HIDDEN, 0>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlag71[] = {FlagStep<FLDACT_FACE_LOCKED, 1>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlag72[] = {FlagStep<FLDACT_FACE_LOCKED, 0>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlag73[] = {FlagStep<FLDACT_ANIME_PAUSED, 1>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlag74[] = {FlagStep<FLDACT_ANIME_PAUSED, 0>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The second value of WalkTableInit must match the length of the table named in WalkTableMove;
// nothing ties the two together but the row itself.
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable76_U[] = {WalkTableInit<0, 6, 6>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable76_D[] = {WalkTableInit<1, 6, 6>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable76_L[] = {WalkTableInit<2, 6, 6>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable76_R[] = {WalkTableInit<3, 6, 6>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable80_U[] = {WalkTableInit<0, 3, 7>, WalkTableMove<sWalk3FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable80_D[] = {WalkTableInit<1, 3, 7>, WalkTableMove<sWalk3FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable80_L[] = {WalkTableInit<2, 3, 7>, WalkTableMove<sWalk3FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable80_R[] = {WalkTableInit<3, 3, 7>, WalkTableMove<sWalk3FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable96_U[] = {WalkTableInit<0, 7, 8>, WalkTableMove<sWalk7FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable96_D[] = {WalkTableInit<1, 7, 8>, WalkTableMove<sWalk7FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable96_L[] = {WalkTableInit<2, 7, 8>, WalkTableMove<sWalk7FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable96_R[] = {WalkTableInit<3, 7, 8>, WalkTableMove<sWalk7FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Same movement as the 76 group, shown with animation 11 instead of 6.
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable163_U[] = {WalkTableInit<0, 6, 11>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable163_D[] = {WalkTableInit<1, 6, 11>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable163_L[] = {WalkTableInit<2, 6, 11>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable163_R[] = {WalkTableInit<3, 6, 11>, WalkTableMove<sWalk6FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable167_U[] = {WalkTableInit<0, 12, 9>, WalkTableMove<sWalk12FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable167_D[] = {WalkTableInit<1, 12, 9>, WalkTableMove<sWalk12FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable167_L[] = {WalkTableInit<2, 12, 9>, WalkTableMove<sWalk12FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable167_R[] = {WalkTableInit<3, 12, 9>, WalkTableMove<sWalk12FSteps>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The groups numbered 208 and up are held in PORT_ACMD_ROWS and not in the main command table.
// They come in pairs of lengths, three frames and two, first with animation 6 and then, from 216,
// with animation 11.
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable208_U[] = {WalkTableInit<0, 3, 6>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable208_D[] = {WalkTableInit<1, 3, 6>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable208_L[] = {WalkTableInit<2, 3, 6>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable208_R[] = {WalkTableInit<3, 3, 6>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable212_U[] = {WalkTableInit<0, 2, 6>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable212_D[] = {WalkTableInit<1, 2, 6>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable212_L[] = {WalkTableInit<2, 2, 6>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable212_R[] = {WalkTableInit<3, 2, 6>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable216_U[] = {WalkTableInit<0, 3, 11>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable216_D[] = {WalkTableInit<1, 3, 11>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable216_L[] = {WalkTableInit<2, 3, 11>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable216_R[] = {WalkTableInit<3, 3, 11>, WalkTableMove<sPortUphill3F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable220_U[] = {WalkTableInit<0, 2, 11>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable220_D[] = {WalkTableInit<1, 2, 11>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable220_L[] = {WalkTableInit<2, 2, 11>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdWalkTable220_R[] = {WalkTableInit<3, 2, 11>, WalkTableMove<sPortUphill2F>, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Animation first, then the number of calls. Command 162 shows draw status 0 and so is a plain
// eight-call pause for the animation.
QZ_MACHDATA static AcmdStepFn sAcmdStay102[] = {StayInit<1, 40>, StayMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStay104[] = {StayInit<2, 41>, StayMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStay162[] = {StayInit<0, 8>, StayMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStay171[] = {StayInit<1, 22>, StayMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Motion comes before face, then frames, animation and the command's own number. That number must
// match both the row's name and its place in the main table, since StepVecIndex finds the vector
// from it.
QZ_MACHDATA static AcmdStepFn sAcmdStep105[] = {StepInit<0, 2, 8, 3, 105>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep106[] = {StepInit<1, 3, 8, 3, 106>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep107[] = {StepInit<2, 1, 8, 3, 107>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep108[] = {StepInit<3, 0, 8, 3, 108>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep109[] = {StepInit<0, 3, 8, 3, 109>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep110[] = {StepInit<1, 2, 8, 3, 110>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep111[] = {StepInit<2, 0, 8, 3, 111>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep112[] = {StepInit<2, 1, 8, 3, 112>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep113[] = {StepInit<0, 1, 8, 3, 113>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep114[] = {StepInit<1, 0, 8, 3, 114>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep115[] = {StepInit<2, 3, 8, 3, 115>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep116[] = {StepInit<3, 2, 8, 3, 116>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Repeats the motion and face pairs of 105 to 116 in the same order, with four frames instead of
// eight and animation 10.
QZ_MACHDATA static AcmdStepFn sAcmdStep121[] = {StepInit<0, 2, 4, 10, 121>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep122[] = {StepInit<1, 3, 4, 10, 122>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep123[] = {StepInit<2, 1, 4, 10, 123>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep124[] = {StepInit<3, 0, 4, 10, 124>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep125[] = {StepInit<0, 3, 4, 10, 125>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep126[] = {StepInit<1, 2, 4, 10, 126>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep127[] = {StepInit<2, 0, 4, 10, 127>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep128[] = {StepInit<2, 1, 4, 10, 128>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep129[] = {StepInit<0, 1, 4, 10, 129>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep130[] = {StepInit<1, 0, 4, 10, 130>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep131[] = {StepInit<2, 3, 4, 10, 131>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep132[] = {StepInit<3, 2, 4, 10, 132>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// In this run motion and face are opposite directions, 0 with 1 and 2 with 3, so the actor moves
// away from where it looks. Commands 149 to 152 do the same in two frames instead of four.
QZ_MACHDATA static AcmdStepFn sAcmdStep145[] = {StepInit<0, 1, 4, 4, 145>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep146[] = {StepInit<1, 0, 4, 4, 146>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep147[] = {StepInit<2, 3, 4, 4, 147>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep148[] = {StepInit<3, 2, 4, 4, 148>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep149[] = {StepInit<0, 1, 2, 5, 149>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep150[] = {StepInit<1, 0, 2, 5, 150>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep151[] = {StepInit<2, 3, 2, 5, 151>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdStep152[] = {StepInit<3, 2, 2, 5, 152>, StepMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Motion, face, sign and axis. The axis changes down the group: 1 is height, 2 is world z and 0,
// in rows 143 and 144, is world x.
QZ_MACHDATA static AcmdStepFn sAcmdHop133[] = {HopInit<0, 2, 1, 1>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop134[] = {HopInit<1, 3, -1, 1>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop135[] = {HopInit<2, 1, 1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop136[] = {HopInit<3, 0, -1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop137[] = {HopInit<0, 3, 1, 1>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop138[] = {HopInit<1, 2, -1, 1>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop139[] = {HopInit<2, 0, -1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop140[] = {HopInit<2, 1, 1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop141[] = {HopInit<0, 1, 1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop142[] = {HopInit<1, 0, -1, 2>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop143[] = {HopInit<2, 3, -1, 0>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHop144[] = {HopInit<3, 2, 1, 0>, HopMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdBob[] = {BobInit, BobMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Commands 75, 103 and 153 are alike in kind and sound; they have rows of their own because each
// command number needs its own place in the table.
QZ_MACHDATA static AcmdStepFn sAcmdMark75[] = {MarkWaitInit<0, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark103[] = {MarkWaitInit<0, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark153[] = {MarkWaitInit<0, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark159[] = {MarkWaitInit<1, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark160[] = {MarkWaitInit<2, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark161[] = {MarkWaitInit<3, 1>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark189[] = {MarkWaitInit<0, 0>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdMark190[] = {MarkWaitInit<2, 0>, MarkWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdHideOff[] = {HideOffInit, HideOffMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime100[] = {AnimeWaitEndInit<10, 0>, AnimeWaitEndStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime181[] = {AnimeWaitEndInit<10, 0>, AnimeWaitEnd, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime182[] = {AnimeWaitEndInit<11, 0>, AnimeWaitEndStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime183[] = {AnimeWaitEndInit<11, 0>, AnimeWaitEnd, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime184[] = {AnimeWaitEndInit<10, 1>, AnimeWaitEndStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime185[] = {AnimeWaitEndInit<11, 1>, AnimeWaitEndStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime186[] = {AnimeWaitEndInit<12, 0>, AnimeWaitEndStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime187[] = {AnimeWaitEndInit<12, 0>, AnimeWaitEnd, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdAnime176[] = {AnimeWaitEndInit<11, 0>, AnimeWaitEndFaceDown, FieldAcmdTCB_SetAcmdEnd, nullptr};
// The first value is the animation and the second says whether it is reset after being set.
QZ_MACHDATA static AcmdStepFn sAcmdReady177[] = {DrawReadyWaitInit<10, 0>, DrawReadyWaitStop, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdReady178[] = {DrawReadyWaitInit<11, 0>, DrawReadyWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdReady179[] = {DrawReadyWaitInit<12, 1>, DrawReadyWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdReady192[] = {DrawReadyWaitInit<13, 1>, DrawReadyWait, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlyUp[] = {FlyUpInit, FlyUpMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdFlyReady[] = {FlyReadyInit, FlyReadyMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdDash10_172[] = {DrawStatusStep<10>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdDash10_175[] = {DrawStatusStep<10>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdDash10_191[] = {DrawStatusStep<10>, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdDashLeft2[] = {DashLeftInit, DashLeftMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdClearOffset[] = {ClearOffsetStep, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Fast 2: starting a two-frame dash clears sPortStep1F, so the mark left by an earlier one-frame
// step does not carry over into it.
QZ_MACHDATA static AcmdStepFn sAcmdPortDash2FU[] = {WalkInit<0, 2, 0x8000, 10, 2>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash2FD[] = {WalkInit<1, 2, 0x8000, 10, 2>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash2FL[] = {WalkInit<2, 2, 0x8000, 10, 2>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash2FR[] = {WalkInit<3, 2, 0x8000, 10, 2>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Fast 1: a whole cell in one call, with the step recorded through PortAcmd_MarkStep1F together
// with its animation, 10.
QZ_MACHDATA static AcmdStepFn sAcmdPortDash1FU[] = {WalkInit<0, 1, 0x10000, 10, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash1FD[] = {WalkInit<1, 1, 0x10000, 10, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash1FL[] = {WalkInit<2, 1, 0x10000, 10, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortDash1FR[] = {WalkInit<3, 1, 0x10000, 10, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
// Moves exactly as the one-frame dash but shows and records animation 5.
QZ_MACHDATA static AcmdStepFn sAcmdPortWalk1FU[] = {WalkInit<0, 1, 0x10000, 5, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortWalk1FD[] = {WalkInit<1, 1, 0x10000, 5, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortWalk1FL[] = {WalkInit<2, 1, 0x10000, 5, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};
QZ_MACHDATA static AcmdStepFn sAcmdPortWalk1FR[] = {WalkInit<3, 1, 0x10000, 5, 1>, WalkMove, FieldAcmdTCB_SetAcmdEnd, nullptr};

// Holds no step before the end step, so a command given this row finishes without changing the
// actor's place, facing or animation. It fills the places of commands that rail actors do not
// carry out.
QZ_MACHDATA static AcmdStepFn RAIL_ACMD_NEXT_STATE_TABLE[] = {FieldAcmdTCB_SetAcmdEnd, nullptr};

// The place in the array is the command number, 0 to 192, and the numbers in the row names follow
// it. Leaving out or adding an entry would shift all the commands after it without a compile
// error, and the step rows would then no longer sit at the Code they were built with.
QZ_MACHDATA AcmdRow ACTOR_ACTION_COMMAND_TABLES[193] = {
    sAcmdFaceU, sAcmdFaceD, sAcmdFaceL, sAcmdFaceR, sAcmdWalk32_4_U, sAcmdWalk32_4_D,
    sAcmdWalk32_4_L, sAcmdWalk32_4_R, sAcmdWalk16_8_U, sAcmdWalk16_8_D, sAcmdWalk16_8_L, sAcmdWalk16_8_R,
    sAcmdWalk8_12_U, sAcmdWalk8_12_D, sAcmdWalk8_12_L, sAcmdWalk8_12_R, sAcmdWalk4_16_U, sAcmdWalk4_16_D,
    sAcmdWalk4_16_L, sAcmdWalk4_16_R, sAcmdWalk2_20_U, sAcmdWalk2_20_D, sAcmdWalk2_20_L, sAcmdWalk2_20_R,
    sAcmdStayWalk32_U, sAcmdStayWalk32_D, sAcmdStayWalk32_L, sAcmdStayWalk32_R, sAcmdStayWalk16_U, sAcmdStayWalk16_D,
    sAcmdStayWalk16_L, sAcmdStayWalk16_R, sAcmdStayWalk8_U, sAcmdStayWalk8_D, sAcmdStayWalk8_L, sAcmdStayWalk8_R,
    sAcmdStayWalk4_U, sAcmdStayWalk4_D, sAcmdStayWalk4_L, sAcmdStayWalk4_R, sAcmdStayWalk2_U, sAcmdStayWalk2_D,
    sAcmdStayWalk2_L, sAcmdStayWalk2_R, sAcmdJump44_U, sAcmdJump44_D, sAcmdJump44_L, sAcmdJump44_R,
    sAcmdJump48_U, sAcmdJump48_D, sAcmdJump48_L, sAcmdJump48_R, sAcmdJump52_U, sAcmdJump52_D,
    sAcmdJump52_L, sAcmdJump52_R, sAcmdJump56_U, sAcmdJump56_D, sAcmdJump56_L, sAcmdJump56_R,
    sAcmdWait1, sAcmdWait2, sAcmdWait4, sAcmdWait8, sAcmdWait15, sAcmdWait16,
    sAcmdWait32, sAcmdRise, sAcmdFall, sAcmdFlag69, sAcmdFlag70, sAcmdFlag71,
    sAcmdFlag72, sAcmdFlag73, sAcmdFlag74, sAcmdMark75, sAcmdWalkTable76_U, sAcmdWalkTable76_D,
    sAcmdWalkTable76_L, sAcmdWalkTable76_R, sAcmdWalkTable80_U, sAcmdWalkTable80_D, sAcmdWalkTable80_L, sAcmdWalkTable80_R,
    sAcmdWalk1_84_U, sAcmdWalk1_84_D, sAcmdWalk1_84_L, sAcmdWalk1_84_R, sAcmdWalk4_88_U, sAcmdWalk4_88_D,
    sAcmdWalk4_88_L, sAcmdWalk4_88_R, sAcmdJump92, sAcmdJump93, sAcmdJump94, sAcmdJump95,
    sAcmdWalkTable96_U, sAcmdWalkTable96_D, sAcmdWalkTable96_L, sAcmdWalkTable96_R, sAcmdAnime100, sAcmdHideOff,
    sAcmdStay102, sAcmdMark103, sAcmdStay104, sAcmdStep105, sAcmdStep106, sAcmdStep107,
    sAcmdStep108, sAcmdStep109, sAcmdStep110, sAcmdStep111, sAcmdStep112, sAcmdStep113,
    sAcmdStep114, sAcmdStep115, sAcmdStep116, sAcmdJump117_U, sAcmdJump117_D, sAcmdJump117_L,
    sAcmdJump117_R, sAcmdStep121, sAcmdStep122, sAcmdStep123, sAcmdStep124, sAcmdStep125,
    sAcmdStep126, sAcmdStep127, sAcmdStep128, sAcmdStep129, sAcmdStep130, sAcmdStep131,
    sAcmdStep132, sAcmdHop133, sAcmdHop134, sAcmdHop135, sAcmdHop136, sAcmdHop137,
    sAcmdHop138, sAcmdHop139, sAcmdHop140, sAcmdHop141, sAcmdHop142, sAcmdHop143,
    sAcmdHop144, sAcmdStep145, sAcmdStep146, sAcmdStep147, sAcmdStep148, sAcmdStep149,
    sAcmdStep150, sAcmdStep151, sAcmdStep152, sAcmdMark153, sAcmdBob, sAcmdWalk16_155_U,
    sAcmdWalk16_155_D, sAcmdWalk16_155_L, sAcmdWalk16_155_R, sAcmdMark159, sAcmdMark160, sAcmdMark161,
    sAcmdStay162, sAcmdWalkTable163_U, sAcmdWalkTable163_D, sAcmdWalkTable163_L, sAcmdWalkTable163_R, sAcmdWalkTable167_U,
    sAcmdWalkTable167_D, sAcmdWalkTable167_L, sAcmdWalkTable167_R, sAcmdStay171, sAcmdDash10_172, sAcmdDashLeft2,
    sAcmdFlyUp, sAcmdDash10_175, sAcmdAnime176, sAcmdReady177, sAcmdReady178, sAcmdReady179,
    sAcmdClearOffset, sAcmdAnime181, sAcmdAnime182, sAcmdAnime183, sAcmdAnime184, sAcmdAnime185,
    sAcmdAnime186, sAcmdAnime187, sAcmdFlyReady, sAcmdMark189, sAcmdMark190, sAcmdDash10_191,
    sAcmdReady192,
};

// Numbered as the table above, so a command means the same for both kinds of actor. Moves use the
// rail actor's own rows, while waits, flag switches, marks 75, 189 and 190, the bob and stay 162
// are shared because none of them changes the grid position. Places without a rail version hold
// the empty row, but the last one, 192, is null.
QZ_MACHDATA AcmdRow ACTOR_ACTION_COMMAND_TABLES_RAIL[193] = {
    sRailAcmdFaceU, sRailAcmdFaceD, sRailAcmdFaceL, sRailAcmdFaceR, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sRailAcmdWalk16U, sRailAcmdWalk16D, sRailAcmdWalk16L, sRailAcmdWalk16R,
    sRailAcmdWalk8U, sRailAcmdWalk8D, sRailAcmdWalk8L, sRailAcmdWalk8R, sRailAcmdWalk4U, sRailAcmdWalk4D,
    sRailAcmdWalk4L, sRailAcmdWalk4R, sRailAcmdWalk2U, sRailAcmdWalk2D, sRailAcmdWalk2L, sRailAcmdWalk2R,
    sRailAcmdStayWalk32U, sRailAcmdStayWalk32D, sRailAcmdStayWalk32L, sRailAcmdStayWalk32R, sRailAcmdStayWalk16U, sRailAcmdStayWalk16D,
    sRailAcmdStayWalk16L, sRailAcmdStayWalk16R, sRailAcmdStayWalk8U, sRailAcmdStayWalk8D, sRailAcmdStayWalk8L, sRailAcmdStayWalk8R,
    sRailAcmdStayWalk4U, sRailAcmdStayWalk4D, sRailAcmdStayWalk4L, sRailAcmdStayWalk4R, sRailAcmdStayWalk2U, sRailAcmdStayWalk2D,
    sRailAcmdStayWalk2L, sRailAcmdStayWalk2R, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sRailAcmdJump1U, sRailAcmdJump1D,
    sRailAcmdJump1L, sRailAcmdJump1R, sRailAcmdJump2U, sRailAcmdJump2D, sRailAcmdJump2L, sRailAcmdJump2R,
    sAcmdWait1, sAcmdWait2, sAcmdWait4, sAcmdWait8, sAcmdWait15, sAcmdWait16,
    sAcmdWait32, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sAcmdFlag69, sAcmdFlag70, sAcmdFlag71,
    sAcmdFlag72, sAcmdFlag73, sAcmdFlag74, sAcmdMark75, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sRailAcmdDash4U, sRailAcmdDash4D,
    sRailAcmdDash4L, sRailAcmdDash4R, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sAcmdBob, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    sAcmdStay162, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE,
    RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, RAIL_ACMD_NEXT_STATE_TABLE, sAcmdMark189, sAcmdMark190, RAIL_ACMD_NEXT_STATE_TABLE,
    nullptr,
};

// Seven groups of four in the order U, D, L, R: two-frame dashes, one-frame dashes, one-frame
// walks, then the 208, 212, 216 and 220 table walks. For the numbered rows the place is the number
// less 196: 208 sits at 12 and 220 at 24.
QZ_MACHDATA AcmdRow PORT_ACMD_ROWS[28] = {
    sAcmdPortDash2FU, sAcmdPortDash2FD, sAcmdPortDash2FL, sAcmdPortDash2FR, sAcmdPortDash1FU, sAcmdPortDash1FD,
    sAcmdPortDash1FL, sAcmdPortDash1FR, sAcmdPortWalk1FU, sAcmdPortWalk1FD, sAcmdPortWalk1FL, sAcmdPortWalk1FR,
    sAcmdWalkTable208_U, sAcmdWalkTable208_D, sAcmdWalkTable208_L, sAcmdWalkTable208_R, sAcmdWalkTable212_U, sAcmdWalkTable212_D,
    sAcmdWalkTable212_L, sAcmdWalkTable212_R, sAcmdWalkTable216_U, sAcmdWalkTable216_D, sAcmdWalkTable216_L, sAcmdWalkTable216_R,
    sAcmdWalkTable220_U, sAcmdWalkTable220_D, sAcmdWalkTable220_L, sAcmdWalkTable220_R,
};

// The host's rail dashes are the rail actor's own steps.
QZ_MACHDATA AcmdRow PORT_RAIL_DASH_2F_ROWS[4] = {sRailAcmdPortDash2FU, sRailAcmdPortDash2FD, sRailAcmdPortDash2FL,
                                                 sRailAcmdPortDash2FR};

} // namespace QZ_NS
