// Movement actions: each code is a list of step functions run from the
// map object's update, the first clearing and filling the action's record
// in the object's movement data, the last (`MovementAction_End`) marking
// the action finished until its owner ends it. The family rows, jump
// heights, uneven step sizes and tilted-walk vectors come from the ROM.
#include "f/emote_bubble.h"
#include "f/map_object_model_effects.h"
#include "f/movement_action.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/port_speed.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"

#include "host/asset.h"

namespace QZ_NS {

// The 34 family rows in order: Face, WalkSlower, WalkSlow, WalkNormal,
// WalkFast, WalkFaster, WalkOnSpotSlower, _Slow, _Normal, _Fast, _Faster,
// JumpOnSpotSlow, JumpOnSpotFast, JumpNearFast, JumpFar, WalkSlightlyFast,
// WalkSlightlyFaster, WalkFastest, Run, JumpNearSlow, JumpFarther,
// WalkEverSoSlightlyFast, two unnamed, JumpVaskmire, nine unnamed.
QZ_MACHDATA static s32 sMovementActionCodeRows[MOVEMENT_ACTION_CODE_ROWS][4];
// Each row holds the four codes of one family, and the column is the direction: 0 north, 1 south,
// 2 west, 3 east. MovementAction_TurnActionTowardsDir and MovementAction_GetDirFromAction both
// rest on that column order, so a row with its codes in another order would turn objects the wrong
// way.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sMovementActionCodeRows", sMovementActionCodeRows, "u32")
QZ_MACHDATA static s32 sJumpHeights_High[16];
// The three height tables have sixteen entries each, one for every 256 units of jump phase, so a
// phase of 0 to 3840 picks entry 0 to 15. This one serves the jumps that pass table 0, and the
// reveal hop reads it directly with a plain counter as index.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sJumpHeights_High", sJumpHeights_High, "u32")
QZ_MACHDATA static s32 sJumpHeights_Low[16];
// MovementAction_AxisJump_Step1 reads this table by name, while MovementAction_Jump_Step1 reaches
// it through sJumpHeightsTable under number 1.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sJumpHeights_Low", sJumpHeights_Low, "u32")
QZ_MACHDATA static s32 sJumpHeights_Normal[16];
QZ_ASSET(QZ_GAME_CODE, "movement_action_sJumpHeights_Normal", sJumpHeights_Normal, "u32")
QZ_MACHDATA static s32 sStepSizes_WalkSlightlyFast[6];
// One distance per frame, read in order by WalkUneven. The walks that use it are started with a
// count of 6, which matches its length; a larger count would read past the end.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sStepSizes_WalkSlightlyFast", sStepSizes_WalkSlightlyFast, "u32")
QZ_MACHDATA static s32 sStepSizes_WalkSlightlyFaster[6];
// The walks that use this table are started with a count of 3, so only entries 0, 1 and 2 are
// read.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sStepSizes_WalkSlightlyFaster", sStepSizes_WalkSlightlyFaster, "u32")
QZ_MACHDATA static s32 sStepSizes_WalkEverSoSlightlyFast[7];
// Seven entries for seven frames; the count given to InitWalkUneven and this length have to change
// together.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sStepSizes_WalkEverSoSlightlyFast", sStepSizes_WalkEverSoSlightlyFast, "u32")
// One displacement per frame for each tilted-walk code, in code order:
// 105-116, 121-132, 145-152.
QZ_MACHDATA static VEC_Vec sTiltedWalkVectors[32];
// The codes have gaps, so the index is not one fixed offset from the code: 105-116 use entries
// 0-11 (code minus 105), 121-132 use 12-23 (code minus 109) and 145-152 use 24-31 (code minus
// 121). That gives 12 + 12 + 8 = 32 vectors.
QZ_ASSET(QZ_GAME_CODE, "movement_action_sTiltedWalkVectors", sTiltedWalkVectors, "u32")

QZ_MACHDATA static const s32 *sJumpHeightsTable[3] = {sJumpHeights_High, sJumpHeights_Low, sJumpHeights_Normal};
// Pointers to the rows above, closed by a null pointer. The two family searches walk this list
// until they meet the null, so the closing entry has to stay last and no earlier entry may be
// null.
QZ_MACHDATA const s32 *gMovementActionCodes[MOVEMENT_ACTION_CODE_ROWS + 1] = {sMovementActionCodeRows[0],
                                                                              sMovementActionCodeRows[1],
                                                                              sMovementActionCodeRows[2],
                                                                              sMovementActionCodeRows[3],
                                                                              sMovementActionCodeRows[4],
                                                                              sMovementActionCodeRows[5],
                                                                              sMovementActionCodeRows[6],
                                                                              sMovementActionCodeRows[7],
                                                                              sMovementActionCodeRows[8],
                                                                              sMovementActionCodeRows[9],
                                                                              sMovementActionCodeRows[10],
                                                                              sMovementActionCodeRows[11],
                                                                              sMovementActionCodeRows[12],
                                                                              sMovementActionCodeRows[13],
                                                                              sMovementActionCodeRows[14],
                                                                              sMovementActionCodeRows[15],
                                                                              sMovementActionCodeRows[16],
                                                                              sMovementActionCodeRows[17],
                                                                              sMovementActionCodeRows[18],
                                                                              sMovementActionCodeRows[19],
                                                                              sMovementActionCodeRows[20],
                                                                              sMovementActionCodeRows[21],
                                                                              sMovementActionCodeRows[22],
                                                                              sMovementActionCodeRows[23],
                                                                              sMovementActionCodeRows[24],
                                                                              sMovementActionCodeRows[25],
                                                                              sMovementActionCodeRows[26],
                                                                              sMovementActionCodeRows[27],
                                                                              sMovementActionCodeRows[28],
                                                                              sMovementActionCodeRows[29],
                                                                              sMovementActionCodeRows[30],
                                                                              sMovementActionCodeRows[31],
                                                                              sMovementActionCodeRows[32],
                                                                              sMovementActionCodeRows[33],
                                                                              nullptr};

namespace {

// Sound numbers, the phase limit, height table numbers and the groups of status bits that start or
// end a step in one call.
enum : u32 {
  SE_JUMP = 1547,
  SE_LANDING = 1607,
  // This is 15 * 256, the highest phase that still divides down to the last of the sixteen height
  // entries. A phase of 4096, which a jump of 16 frames at 256 a frame reaches, would give index
  // 16 and read past the table.
  JUMP_PHASE_MOST = 3840,
  JUMP_TABLE_HIGH = 0,
  JUMP_TABLE_LOW = 1,
  // Ending a step also marks the action finished, so the owner can see it as done even before
  // MovementAction_End sets the same bit again.
  STEP_ENDED = MAP_OBJ_STATUS_END_MOVEMENT | MAP_OBJ_STATUS_ACTION_FINISHED,
  JUMP_STARTED = MAP_OBJ_STATUS_START_JUMP | MAP_OBJ_STATUS_START_MOVEMENT,
  JUMP_ENDED = MAP_OBJ_STATUS_END_JUMP | STEP_ENDED,
};

// Record of an even walk. The speed is the distance moved per frame, and speed times frames comes
// to 0x10000, one tile, in each walk started here: 2048 * 32 and 8192 * 8, for example. A pair
// with another product would leave the object's position out of step with its tile, which is moved
// just once.
struct WalkData {
  u16 drawCode;
  s16 framesLeft;
  s32 dir;
  FX_fx32 speed;
};
// Record of walking in place. It has no speed or direction, because the direction is applied at
// the start and only the countdown matters afterwards.
struct WalkOnSpotData {
  u16 drawCode;
  s16 framesLeft;
};
// Record of a jump along a direction. The narrow field types bring it to exactly 16 bytes, the
// most the movement data may hold, so widening or adding a field breaks the size check below. The
// signed 8-bit frame count is enough for the longest jump here, 24 frames. The distance and phase
// are not set at the start and rely on the record being cleared.
struct JumpData {
  FX_fx32 speed;
  s32 distance;
  u16 phaseStep;
  u16 phase;
  s8 dir;
  s8 framesLeft;
  u8 drawCode;
  s8 heightTable;
};
// Record of a pause: the number of updates still to wait.
struct DelayData {
  s32 framesLeft;
};
// Record of a walk whose step size differs from frame to frame. It counts upwards instead of down,
// because the frame index also selects the entry in the step size table. The index must start at
// zero, which comes from the cleared record.
struct UnevenWalkData {
  s16 dir;
  s16 drawCode;
  s16 frameCount;
  s16 frameIndex;
};
// Record of a walk along a free vector. It keeps its own copy of the displacement, and with the
// frame count it fills the 16 bytes exactly.
struct TiltedWalkData {
  s32 framesLeft;
  VEC_Vec displacement;
};
// Record of a jump along one coordinate axis: 0 is x, 1 is y (height) and 2 is z. The axis of
// travel and the axis of the hop are kept apart, so an object can climb along one and hop along
// the other. Four bytes, two words and two halfwords make exactly 16 bytes.
struct AxisJumpData {
  u8 framesLeft;
  u8 offsetAxis;
  u8 moveAxis;
  u8 negate;
  s32 speed;
  s32 distance;
  u16 phase;
  u16 phaseStep;
};
// Record of a vertical warp: the current sprite height and the signed amount added to it on each
// update.
struct WarpData {
  FX_fx32 height;
  FX_fx32 change;
};
// Record of an emote: its kind and the manager of the bubble, which may be null. The second step
// waits on that manager and finishes it.
struct EmoteData {
  s32 kind;
  OverworldAnimManager *manager;
};
// Plain update counter shared by the bow, the give and receive poses and the trainer reveal; each
// of them has its own limit in its second step.
struct CounterData {
  s32 counter;
};
// The records checked here are those that come near the limit. The others hold at most 12 bytes,
// so they fit as well. A new or larger record belongs in this check, since the records share one
// small buffer inside the map object.
static_assert(sizeof(JumpData) <= 16 && sizeof(AxisJumpData) <= 16 && sizeof(TiltedWalkData) <= 16 &&
                  sizeof(EmoteData) <= 16,
              "each record fits the movement data");

// Reserves the object's movement data for a record of type T and hands it back cleared. The start
// functions count on the clearing: the distance and phase of a jump and the index of an uneven
// walk are never written there, and leftovers from the previous action would start them midway.
template <typename T>
T *NewData(MapObject *object) {
  return (T *)MapObject_InitMovementData(object, sizeof(T));
}
// Gives back the record that the first step filled. Nothing checks the type, so a list must pair
// its second step with a first step that created the same T. Pairing a walk's start with the jump
// step, for instance, would read the fields at the wrong offsets.
template <typename T>
T *Data(MapObject *object) {
  return (T *)MapObject_GetMovementData(object);
}

s32 Sign(s32 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
s32 Abs(s32 v) { return v < 0 ? -v : v; }

// Selects one component by axis number. Whatever is neither 0 nor 1 ends up at z, so callers have
// to settle bad axis numbers beforehand: InitAxisJump replaces a bad travel axis with 0, and the
// jump step replaces a bad hop axis with 1.
FX_fx32 *Component(VEC_Vec *v, u32 axis) { return axis == 0 ? &v->x : axis == 1 ? &v->y : &v->z; }

// Moves the tile one unit along an axis (the height counts half tiles).
void AddTileOnAxis(MapObject *object, u32 axis, s32 sign) {
  // At most one of the three tests holds, and an axis above 2 changes nothing. The sign is
  // expected to be 1 or -1; for height a sign of -1 becomes -2, one full tile down.
  if (axis == 0) MapObject_AddX(object, sign);
  if (axis == 1) MapObject_AddY(object, sign * 2);
  if (axis == 2) MapObject_AddZ(object, sign);
}

// Sets the whole jump offset, so any sideways part it had goes back to zero. This shifts only the
// sprite; the object's position and tile stay as they are.
void SetJumpOffsetY(MapObject *object, FX_fx32 y) {
  const VEC_Vec offset = {0, y, 0};
  MapObject_SetSpriteJumpOffset(object, &offset);
}

// The step is over: its end handling, the tile, the final pose this frame.
int FinishStep(MapObject *object, u32 bits) {
  // The order matters here. The graphics are updated while the action's own draw code is still in
  // force, and only then is the code reset to 0. Advancing the step and returning 1 lets
  // MapObject_DoMovementAction call MovementAction_End within the same update, so finishing costs
  // no extra frame.
  MapObject_SetStatusFlagOn(object, bits);
  MapObject_UpdateCoords(object);
  MapObject_UpdateGraphics(object);
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Common end of the directional and the axis jumps. The hop is taken away before FinishStep,
// because that updates the graphics and would otherwise draw the last frame still in the air. The
// landing sound is played for silent starts too, such as the JumpVaskmire jumps.
int FinishJump(MapObject *object) {
  SetJumpOffsetY(object, 0);
  FinishStep(object, JUMP_ENDED);
  Sound_PlayEffect(SE_LANDING);
  return 1;
}

// Turns the object without using its movement data. It sets no finished bit itself: returning 1
// leads straight to MovementAction_End, so a turn begins and ends in one update.
int Face(MapObject *object, s32 dir) {
  MapObject_TryFace(object, dir);
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_UpdateCoords(object);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts an even walk. The tile is stepped at the beginning and the position then catches up frame
// by frame in MovementAction_Walk_Step1. Since this returns 1, the first move comes in the same
// update: a walk of 8 frames takes 8 updates, including this one.
int InitWalk(MapObject *object, s32 dir, FX_fx32 speed, s32 frames, u32 drawCode) {
  WalkData *d = NewData<WalkData>(object);
  d->drawCode = (u16)drawCode;
  d->framesLeft = (s16)frames;
  d->dir = dir;
  d->speed = speed;
  MapObject_StepDir(object, dir);
  MapObject_TryFaceAndTurn(object, dir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_SetStartMovement(object);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts walking in place, facing dir. The object keeps its tile, so there is no start of movement
// to flag, and the second step flags no end of one.
int InitWalkOnSpot(MapObject *object, s32 dir, s32 frames, u32 drawCode) {
  WalkOnSpotData *d = NewData<WalkOnSpotData>(object);
  d->drawCode = (u16)drawCode;
  // The extra one allows for the second step running already in this update. With 8 frames the
  // count starts at 9, falls to 8 at once and reaches 0 on the ninth update, so the animation
  // lasts one update longer than a walk of 8 frames.
  d->framesLeft = (s16)(frames + 1);
  MapObject_TryFace(object, dir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_UpdateCoords(object);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts a jump, on the spot when speed is 0. Frames and phaseStep belong together: their product
// should reach at least 3840 so that the arc runs to its last height. Examples are 16 * 256 =
// 4096, cut to 3840 by the second step, and 24 * 160 = 3840 exactly. Speed times frames gives the
// length: 8192 * 16 is two tiles, 16384 * 12 is three.
int InitJump(MapObject *object, s32 dir, FX_fx32 speed, s32 frames, u32 drawCode, s32 heightTable, u32 phaseStep,
             u32 sound) {
  JumpData *d = NewData<JumpData>(object);
  d->speed = speed;
  d->phaseStep = (u16)phaseStep;
  d->dir = (s8)dir;
  d->framesLeft = (s8)frames;
  d->drawCode = (u8)drawCode;
  d->heightTable = (s8)heightTable;
  // A moving jump takes its first tile here, and longer jumps take the further ones in
  // MovementAction_Jump_Step1. A jump on the spot keeps its tile and only refreshes its
  // coordinates.
  if (speed)
    MapObject_StepDir(object, dir);
  else
    MapObject_UpdateCoords(object);
  // Both start bits are set even for a jump on the spot, and FinishJump sets the matching end bits
  // for both.
  MapObject_SetStatusFlagOn(object, JUMP_STARTED);
  MapObject_TryFaceAndTurn(object, dir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_AdvanceMovementStep(object);
  // A sound number of 0 means a silent take-off.
  if (sound) Sound_PlayEffect((u16)sound);
  return 1;
}

// Starts a pause. The second step runs in this same update and takes the first count, so a pause
// of n lets n updates pass and finishes on the next one: Delay1 ends on its second update, Delay32
// on its thirty-third.
int InitDelay(MapObject *object, s32 frames) {
  NewData<DelayData>(object)->framesLeft = frames;
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts a vertical warp from a given height with a signed change per update. The second step
// applies the first change in this same update, so the starting height itself is not shown. No
// status bits for movement are set, because the object keeps its tile.
int InitWarp(MapObject *object, FX_fx32 height, FX_fx32 change) {
  WarpData *d = NewData<WarpData>(object);
  d->height = height;
  d->change = change;
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Switches one status bit in a single update and leaves it that way. The bit outlives the action,
// so a script that hides, locks or pauses an object needs the opposite action later to undo it.
int SetFlag(MapObject *object, u32 bit, BOOL on) {
  if (on)
    MapObject_SetStatusFlagOn(object, bit);
  else
    MapObject_SetStatusFlagOff(object, bit);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Asks for the bubble and remembers its manager. It returns 0, unlike most of the starts, so the
// second step first looks at the bubble on the next update.
int InitEmote(MapObject *object, s32 kind, BOOL alternate) {
  EmoteData *d = NewData<EmoteData>(object);
  d->kind = kind;
  d->manager = ov5_021F5D8C(object, (u32)kind, 1, alternate);
  MapObject_AdvanceMovementStep(object);
  return 0;
}

// Starts a walk with uneven steps. It stores no step sizes; the second step in the list brings the
// table, so the frame count given here must not exceed the entries of the table used there.
int InitWalkUneven(MapObject *object, s32 dir, s32 frames, u32 drawCode) {
  UnevenWalkData *d = NewData<UnevenWalkData>(object);
  d->dir = (s16)dir;
  d->drawCode = (s16)drawCode;
  d->frameCount = (s16)frames;
  MapObject_StepDir(object, dir);
  MapObject_TryFaceAndTurn(object, dir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_SetStartMovement(object);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Shared body of the three uneven walks. The index is raised after the move and compared with the
// count: with 3 frames it uses entries 0, 1 and 2, then becomes 3 and ends the step. A table's
// used entries have to add up to one tile for the position to meet the tile stepped at the start.
int WalkUneven(MapObject *object, const s32 *sizes) {
  UnevenWalkData *d = Data<UnevenWalkData>(object);
  MapObject_MovePosInDir(object, d->dir, sizes[d->frameIndex]);
  MapObject_RecalculateObjectHeight(object);
  if (++d->frameIndex < d->frameCount) return 0;
  return FinishStep(object, STEP_ENDED);
}

// Starts a walk along a vector for surfaces that are not level ground. Facing and moving direction
// are given apart, because a sprite on a wall may look one way and travel another: code 105 faces
// 2 while its moving direction is 0.
int InitTiltedWalk(MapObject *object, const VEC_Vec *vec, s32 faceDir, s32 moveDir, s32 frames, u32 drawCode) {
  TiltedWalkData *d = NewData<TiltedWalkData>(object);
  d->framesLeft = frames;
  d->displacement = *vec;
  MapObject_TryFace(object, faceDir);
  MapObject_Turn(object, moveDir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_SetStartMovement(object);
  // The coordinates are refreshed while the object is still on the tile it is leaving; only after
  // that is the tile moved. Just the sign of each component counts, so the tile changes by one
  // unit per axis however small the per-frame displacement is, and a zero component leaves its
  // axis alone. Height counts half tiles, hence the doubling.
  MapObject_UpdateCoords(object);
  MapObject_AddX(object, Sign(vec->x));
  MapObject_AddY(object, Sign(vec->y) * 2);
  MapObject_AddZ(object, Sign(vec->z));
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts a jump along one axis, with a signed speed that also gives the way along it. No take-off
// sound is played, though the landing will have one.
int InitAxisJump(MapObject *object, FX_fx32 speed, s32 faceDir, s32 moveDir, s32 frames, u32 drawCode, u32 moveAxis,
                 u32 offsetAxis, u32 negate) {
  AxisJumpData *d = NewData<AxisJumpData>(object);
  d->framesLeft = (u8)frames;
  d->offsetAxis = (u8)offsetAxis;
  d->moveAxis = (u8)moveAxis;
  d->negate = (u8)negate;
  d->speed = speed;
  // Derives the phase step so that the arc ends with the jump: 8 frames give 512 a frame and a
  // total of 4096, which the second step limits to 3840. The frame count must not be zero, since
  // it is the divisor.
  d->phaseStep = (u16)(4096 / frames);
  MapObject_TryFace(object, faceDir);
  MapObject_Turn(object, moveDir);
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_SetStartMovement(object);
  MapObject_UpdateCoords(object);
  // A bad axis is reported and replaced by x. Without this the helpers would disagree: Component
  // would move the position along z while AddTileOnAxis left the tile where it was. The code below
  // therefore reads the corrected axis from the record, not the parameter.
  if (moveAxis > 2) {
    ErrorHandling_AssertFail();
    d->moveAxis = 0;
  }
  // The first tile is taken at the start, as in the other moving actions. A speed of 0 would hop
  // in place and keep the tile.
  if (speed) AddTileOnAxis(object, d->moveAxis, Sign(speed));
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Starts a timed pose with the given draw code. Returning 0 leaves the first count to the next
// update, so a limit of 8 or 21 is counted from the update after this one.
int InitCounter(MapObject *object, u32 drawCode) {
  NewData<CounterData>(object)->counter = 0;
  MapObject_SetDrawAnimCode(object, drawCode);
  MapObject_AdvanceMovementStep(object);
  return 0;
}

// Starts the hop of a hidden trainer. For movement types 51 to 54 a cover that still exists is
// finished first; other types, or a trainer with no cover left, go straight on. The sprite offset
// is zeroed so the hop begins from the ground, and the shadow is allowed again. It returns 0, so
// the hop itself begins on the next update.
int InitRevealTrainer(MapObject *object) {
  const u32 type = MapObject_GetMovementType(object);
  if (type >= 51 && type <= 54)
    if (OverworldAnimManager *cover = HiddenTrainer_GetCoverManager(object)) OverworldAnimManager_Finish(cover);
  NewData<CounterData>(object)->counter = 0;
  SetJumpOffsetY(object, 0);
  ov5_021F3F10(object);
  MapObject_SetStatusFlagOn(object, JUMP_STARTED);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_HIDE_SHADOW);
  MapObject_AdvanceMovementStep(object);
  return 0;
}

// ---------------------------------------------------------------- the second steps

int MovementAction_Walk_Step1(MapObject *object) {
  // Moves the position, then has the height worked out again for the new place, then counts down.
  // With 8192 and 8 frames the count reaches 0 on the eighth call, after 65536 units. The move
  // comes before the test, so even a count of 1, as in the fastest walk, moves the full tile once.
  WalkData *d = Data<WalkData>(object);
  MapObject_MovePosInDir(object, d->dir, d->speed);
  MapObject_RecalculateObjectHeight(object);
  if (--d->framesLeft > 0) return 0;
  return FinishStep(object, STEP_ENDED);
}

int MovementAction_WalkOnSpot_Step1(MapObject *object) {
  // Only the countdown runs while the walking animation plays. At the end the finished bit alone
  // is set, without the end of movement, because no movement was started.
  WalkOnSpotData *d = Data<WalkOnSpotData>(object);
  if (--d->framesLeft > 0) return 0;
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ACTION_FINISHED);
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// One frame of a jump: the ground position first, then the height of the hop, then the countdown.
// On the last frame FinishJump replaces the height just set with zero, so the object lands in that
// same update.
int MovementAction_Jump_Step1(MapObject *object) {
  JumpData *d = Data<JumpData>(object);
  if (d->speed) {
    MapObject_MovePosInDir(object, d->dir, d->speed);
    MapObject_RecalculateObjectHeight(object);
    // The test looks at the distance covered up to the previous update, so a tile is stepped only
    // when the jump really goes on. At 8192 a frame, a jump of 16 frames steps its second tile on
    // the ninth update and ends before a third is taken. Testing after the addition would step one
    // tile too many on the last frame.
    if (d->distance >= 0x10000) {
      d->distance = 0;
      MapObject_StepDir(object, d->dir);
      MapObject_SetStartMovement(object);
    }
    d->distance += Abs(d->speed);
  }
  d->phase = (u16)(d->phase + d->phaseStep);
  // Keeps the index below within the table. At 512 a frame the phases are 512, 1024 and so on up
  // to 3584, then 4096, which is cut to 3840; the indexes are therefore 2, 4, up to 14, and
  // finally 15.
  if (d->phase > JUMP_PHASE_MOST) d->phase = JUMP_PHASE_MOST;
  // The cast turns a negative table number into a very large one, so a single comparison catches
  // both ends, and anything outside 0 to 2 falls back to the high table.
  const u32 table = (u32)d->heightTable < 3 ? (u32)d->heightTable : 0;
  SetJumpOffsetY(object, sJumpHeightsTable[table][d->phase / 256]);
  if (--d->framesLeft > 0) return 0;
  return FinishJump(object);
}

// Tests before it counts, so the update in which the count reaches 0 still waits and the next one
// finishes. It sets no bit itself; MovementAction_End runs right after it and does.
int MovementAction_Delay_Step1(MapObject *object) {
  DelayData *d = Data<DelayData>(object);
  if (d->framesLeft != 0) {
    d->framesLeft--;
    return 0;
  }
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Lifts the sprite until it has gone 40 units of 0x8000, which is a height of 0x140000. At 0x10000
// an update that takes 20 updates. The offset is left at that height when the action ends, and it
// is the height from which the warp in starts.
int MovementAction_WarpOut_Step1(MapObject *object) {
  WarpData *d = Data<WarpData>(object);
  d->height += d->change;
  SetJumpOffsetY(object, d->height);
  if (d->height / 0x8000 < 40) return 0;
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Lowers the sprite back to the ground. From 0x140000 at -0x10000 an update it lands on the
// twentieth. The height is cut at 0 before it is applied, so a change that does not divide the
// height evenly would still not push the sprite below the ground.
int MovementAction_WarpIn_Step1(MapObject *object) {
  WarpData *d = Data<WarpData>(object);
  d->height += d->change;
  if (d->height < 0) d->height = 0;
  SetJumpOffsetY(object, d->height);
  if (d->height > 0) return 0;
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Waits until the bubble reports 1, then finishes its manager before moving on. With no manager
// both tests are skipped and the action ends at once, so a missing bubble cannot hold up the
// script that waits for it.
int MovementAction_Emote_Step1(MapObject *object) {
  EmoteData *d = Data<EmoteData>(object);
  if (d->manager && ov5_021F5C4C(d->manager) != 1) return 0;
  if (d->manager) OverworldAnimManager_Finish(d->manager);  // none when no bubble could be made
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// These three differ only in the table they pass. Each has to appear in a list behind the first
// step that sets the matching frame count: 6 here, 3 for the next and 7 for the last.
int MovementAction_WalkSlightlyFast_Step1(MapObject *object) { return WalkUneven(object, sStepSizes_WalkSlightlyFast); }
int MovementAction_WalkSlightlyFaster_Step1(MapObject *object) {
  return WalkUneven(object, sStepSizes_WalkSlightlyFaster);
}
int MovementAction_WalkEverSoSlightlyFast_Step1(MapObject *object) {
  return WalkUneven(object, sStepSizes_WalkEverSoSlightlyFast);
}

// Adds the stored vector once per frame. Unlike the even walk it does not have the height
// recalculated, because the vector carries its own height change.
int MovementAction_TiltedWalk_Step1(MapObject *object) {
  TiltedWalkData *d = Data<TiltedWalkData>(object);
  MapObject_AddVecToPos(object, &d->displacement);
  if (--d->framesLeft > 0) return 0;
  return FinishStep(object, STEP_ENDED);
}

// Works on a copy of the position, changes one component and stores it back, so travel may be
// along x, height or z. The hop is a sprite offset on its own axis and is added on top of that
// travel.
int MovementAction_AxisJump_Step1(MapObject *object) {
  AxisJumpData *d = Data<AxisJumpData>(object);
  VEC_Vec pos = *MapObject_GetPos(object);
  *Component(&pos, d->moveAxis) += d->speed;
  MapObject_SetPos(object, &pos);
  d->distance += Abs(d->speed);
  d->phase = (u16)(d->phase + d->phaseStep);
  if (d->phase > JUMP_PHASE_MOST) d->phase = JUMP_PHASE_MOST;
  FX_fx32 hop = sJumpHeights_Low[d->phase / 256];
  // A negate value of 1 turns the hop the other way along its axis; any other value leaves it as
  // the table has it.
  if (d->negate == 1) hop = -hop;
  VEC_Vec offset = {0, 0, 0};
  *Component(&offset, d->offsetAxis <= 2 ? d->offsetAxis : 1) = hop;
  MapObject_SetSpriteJumpOffset(object, &offset);
  // The count is lowered before the tile test, so the last frame cannot step a further tile. With
  // 8 frames of 8192 the distance reaches 0x10000 exactly when the count is 0, and only the tile
  // taken at the start is used. A longer jump would keep the surplus distance, since 0x10000 is
  // subtracted and not simply cleared.
  d->framesLeft--;
  if (d->distance > 0xFFFF && d->framesLeft > 0) {
    d->distance -= 0x10000;
    MapObject_UpdateCoords(object);
    AddTileOnAxis(object, d->moveAxis, Sign(d->speed));
  }
  if (d->framesLeft > 0) return 0;
  // Clears the offset on all three axes before the common landing, whichever axis the hop was on.
  const VEC_Vec none = {0, 0, 0};
  MapObject_SetSpriteJumpOffset(object, &none);
  return FinishJump(object);
}

// Holds the bow until the eighth count, then faces south and drops the draw code. It returns 0
// even then, so MovementAction_End first runs on the following update and the action is seen as
// finished one update after the turn.
int MovementAction_VoskcenterNurseBow_Step1(MapObject *object) {
  CounterData *d = Data<CounterData>(object);
  if (++d->counter >= 8) {
    MapObject_TryFace(object, 1);
    MapObject_SetDrawAnimCode(object, 0);
    MapObject_AdvanceMovementStep(object);
  }
  return 0;
}

// Holds the pose for 21 counts and then returns 1, so the action finishes in that same update. The
// draw code is left as the first step set it; whoever started the pose has to change it
// afterwards.
int MovementAction_PlayerGiveReceive_Step1(MapObject *object) {
  CounterData *d = Data<CounterData>(object);
  if (++d->counter < 21) return 0;
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// Takes every second entry of the high table: counters 0, 2, up to 14, eight updates in all. On
// the last one the counter becomes 16 and the height just set is replaced by zero. The index is
// held at 15 so that the table end cannot be passed.
int MovementAction_RevealTrainer_Step1(MapObject *object) {
  CounterData *d = Data<CounterData>(object);
  SetJumpOffsetY(object, sJumpHeights_High[d->counter < 16 ? d->counter : 15]);
  d->counter += 2;
  if (d->counter <= 15) return 0;
  SetJumpOffsetY(object, 0);
  // Ends the jump bits that the first step started, without the landing sound and coordinate
  // refresh of FinishJump. The trainer is marked as revealed only here, once the hop is over.
  MapObject_SetStatusFlagOn(object, JUMP_ENDED);
  HiddenTrainer_SetRevealed(object);
  MapObject_AdvanceMovementStep(object);
  return 1;
}

// ---------------------------------------------------------------- each code's first step and list
int MovementAction_FaceNorth_Step0(MapObject *object) { return Face(object, 0); }
// The functions below come in fours, with the direction as argument: 0 north, 1 south, 2 west, 3
// east. They hold only the numbers of their family; the work is in the shared starts above.
int MovementAction_FaceSouth_Step0(MapObject *object) { return Face(object, 1); }
int MovementAction_FaceWest_Step0(MapObject *object) { return Face(object, 2); }
int MovementAction_FaceEast_Step0(MapObject *object) { return Face(object, 3); }
// The even walks keep speed times frames at 0x10000. Each family doubles the speed and halves the
// frames: 2048 for 32, 4096 for 16, 8192 for 8, 16384 for 4 and 32768 for 2. The last argument is
// the draw code, which rises from 1 to 5 along with the speed.
int MovementAction_WalkSlowerNorth_Step0(MapObject *object) { return InitWalk(object, 0, 2048, 32, 1); }
int MovementAction_WalkSlowerSouth_Step0(MapObject *object) { return InitWalk(object, 1, 2048, 32, 1); }
int MovementAction_WalkSlowerWest_Step0(MapObject *object) { return InitWalk(object, 2, 2048, 32, 1); }
int MovementAction_WalkSlowerEast_Step0(MapObject *object) { return InitWalk(object, 3, 2048, 32, 1); }
int MovementAction_WalkSlowNorth_Step0(MapObject *object) { return InitWalk(object, 0, 4096, 16, 2); }
int MovementAction_WalkSlowSouth_Step0(MapObject *object) { return InitWalk(object, 1, 4096, 16, 2); }
int MovementAction_WalkSlowWest_Step0(MapObject *object) { return InitWalk(object, 2, 4096, 16, 2); }
int MovementAction_WalkSlowEast_Step0(MapObject *object) { return InitWalk(object, 3, 4096, 16, 2); }
int MovementAction_WalkNormalNorth_Step0(MapObject *object) { return InitWalk(object, 0, 8192, 8, 3); }
int MovementAction_WalkNormalSouth_Step0(MapObject *object) { return InitWalk(object, 1, 8192, 8, 3); }
int MovementAction_WalkNormalWest_Step0(MapObject *object) { return InitWalk(object, 2, 8192, 8, 3); }
int MovementAction_WalkNormalEast_Step0(MapObject *object) { return InitWalk(object, 3, 8192, 8, 3); }
int MovementAction_WalkFastNorth_Step0(MapObject *object) { return InitWalk(object, 0, 16384, 4, 4); }
int MovementAction_WalkFastSouth_Step0(MapObject *object) { return InitWalk(object, 1, 16384, 4, 4); }
int MovementAction_WalkFastWest_Step0(MapObject *object) { return InitWalk(object, 2, 16384, 4, 4); }
int MovementAction_WalkFastEast_Step0(MapObject *object) { return InitWalk(object, 3, 16384, 4, 4); }
int MovementAction_WalkFasterNorth_Step0(MapObject *object) { return InitWalk(object, 0, 32768, 2, 5); }
int MovementAction_WalkFasterSouth_Step0(MapObject *object) { return InitWalk(object, 1, 32768, 2, 5); }
int MovementAction_WalkFasterWest_Step0(MapObject *object) { return InitWalk(object, 2, 32768, 2, 5); }
int MovementAction_WalkFasterEast_Step0(MapObject *object) { return InitWalk(object, 3, 32768, 2, 5); }
// Walking on the spot uses the same frame counts and draw codes as the moving walks, so a slow one
// in place looks like a slow one that moves.
int MovementAction_WalkOnSpotSlowerNorth_Step0(MapObject *object) { return InitWalkOnSpot(object, 0, 32, 1); }
int MovementAction_WalkOnSpotSlowerSouth_Step0(MapObject *object) { return InitWalkOnSpot(object, 1, 32, 1); }
int MovementAction_WalkOnSpotSlowerWest_Step0(MapObject *object) { return InitWalkOnSpot(object, 2, 32, 1); }
int MovementAction_WalkOnSpotSlowerEast_Step0(MapObject *object) { return InitWalkOnSpot(object, 3, 32, 1); }
int MovementAction_WalkOnSpotSlowNorth_Step0(MapObject *object) { return InitWalkOnSpot(object, 0, 16, 2); }
int MovementAction_WalkOnSpotSlowSouth_Step0(MapObject *object) { return InitWalkOnSpot(object, 1, 16, 2); }
int MovementAction_WalkOnSpotSlowWest_Step0(MapObject *object) { return InitWalkOnSpot(object, 2, 16, 2); }
int MovementAction_WalkOnSpotSlowEast_Step0(MapObject *object) { return InitWalkOnSpot(object, 3, 16, 2); }
int MovementAction_WalkOnSpotNormalNorth_Step0(MapObject *object) { return InitWalkOnSpot(object, 0, 8, 3); }
int MovementAction_WalkOnSpotNormalSouth_Step0(MapObject *object) { return InitWalkOnSpot(object, 1, 8, 3); }
int MovementAction_WalkOnSpotNormalWest_Step0(MapObject *object) { return InitWalkOnSpot(object, 2, 8, 3); }
int MovementAction_WalkOnSpotNormalEast_Step0(MapObject *object) { return InitWalkOnSpot(object, 3, 8, 3); }
int MovementAction_WalkOnSpotFastNorth_Step0(MapObject *object) { return InitWalkOnSpot(object, 0, 4, 4); }
int MovementAction_WalkOnSpotFastSouth_Step0(MapObject *object) { return InitWalkOnSpot(object, 1, 4, 4); }
int MovementAction_WalkOnSpotFastWest_Step0(MapObject *object) { return InitWalkOnSpot(object, 2, 4, 4); }
int MovementAction_WalkOnSpotFastEast_Step0(MapObject *object) { return InitWalkOnSpot(object, 3, 4, 4); }
int MovementAction_WalkOnSpotFasterNorth_Step0(MapObject *object) { return InitWalkOnSpot(object, 0, 2, 5); }
int MovementAction_WalkOnSpotFasterSouth_Step0(MapObject *object) { return InitWalkOnSpot(object, 1, 2, 5); }
int MovementAction_WalkOnSpotFasterWest_Step0(MapObject *object) { return InitWalkOnSpot(object, 2, 2, 5); }
int MovementAction_WalkOnSpotFasterEast_Step0(MapObject *object) { return InitWalkOnSpot(object, 3, 2, 5); }
// The arguments after the direction are speed, frames, draw code, height table, phase step and
// sound. A speed of 0 keeps these jumps on the spot, and 16 * 256 and 8 * 512 both carry the phase
// through the whole arc.
int MovementAction_JumpOnSpotSlowNorth_Step0(MapObject *object) {
  return InitJump(object, 0, 0, 16, 2, 0, 256, SE_JUMP);
}
int MovementAction_JumpOnSpotSlowSouth_Step0(MapObject *object) {
  return InitJump(object, 1, 0, 16, 2, 0, 256, SE_JUMP);
}
int MovementAction_JumpOnSpotSlowWest_Step0(MapObject *object) {
  return InitJump(object, 2, 0, 16, 2, 0, 256, SE_JUMP);
}
int MovementAction_JumpOnSpotSlowEast_Step0(MapObject *object) {
  return InitJump(object, 3, 0, 16, 2, 0, 256, SE_JUMP);
}
int MovementAction_JumpOnSpotFastNorth_Step0(MapObject *object) {
  return InitJump(object, 0, 0, 8, 3, 0, 512, SE_JUMP);
}
int MovementAction_JumpOnSpotFastSouth_Step0(MapObject *object) {
  return InitJump(object, 1, 0, 8, 3, 0, 512, SE_JUMP);
}
int MovementAction_JumpOnSpotFastWest_Step0(MapObject *object) { return InitJump(object, 2, 0, 8, 3, 0, 512, SE_JUMP); }
int MovementAction_JumpOnSpotFastEast_Step0(MapObject *object) { return InitJump(object, 3, 0, 8, 3, 0, 512, SE_JUMP); }
// 8192 for 8 frames covers one tile.
int MovementAction_JumpNearFastNorth_Step0(MapObject *object) {
  return InitJump(object, 0, 8192, 8, 3, 0, 512, SE_JUMP);
}
int MovementAction_JumpNearFastSouth_Step0(MapObject *object) {
  return InitJump(object, 1, 8192, 8, 3, 0, 512, SE_JUMP);
}
int MovementAction_JumpNearFastWest_Step0(MapObject *object) {
  return InitJump(object, 2, 8192, 8, 3, 0, 512, SE_JUMP);
}
int MovementAction_JumpNearFastEast_Step0(MapObject *object) {
  return InitJump(object, 3, 8192, 8, 3, 0, 512, SE_JUMP);
}
// The same speed for 16 frames covers two tiles, with half the phase step so that the arc is
// stretched over both.
int MovementAction_JumpFarNorth_Step0(MapObject *object) { return InitJump(object, 0, 8192, 16, 3, 0, 256, SE_JUMP); }
int MovementAction_JumpFarSouth_Step0(MapObject *object) { return InitJump(object, 1, 8192, 16, 3, 0, 256, SE_JUMP); }
int MovementAction_JumpFarWest_Step0(MapObject *object) { return InitJump(object, 2, 8192, 16, 3, 0, 256, SE_JUMP); }
int MovementAction_JumpFarEast_Step0(MapObject *object) { return InitJump(object, 3, 8192, 16, 3, 0, 256, SE_JUMP); }
int MovementAction_Delay1_Step0(MapObject *object) { return InitDelay(object, 1); }
int MovementAction_Delay2_Step0(MapObject *object) { return InitDelay(object, 2); }
int MovementAction_Delay4_Step0(MapObject *object) { return InitDelay(object, 4); }
int MovementAction_Delay8_Step0(MapObject *object) { return InitDelay(object, 8); }
int MovementAction_Delay15_Step0(MapObject *object) { return InitDelay(object, 15); }
int MovementAction_Delay16_Step0(MapObject *object) { return InitDelay(object, 16); }
int MovementAction_Delay32_Step0(MapObject *object) { return InitDelay(object, 32); }
// The two warps mirror each other: out rises from 0 in steps of 0x10000, in falls from 0x140000,
// the height at which out stops.
int MovementAction_WarpOut_Step0(MapObject *object) { return InitWarp(object, 0, 0x10000); }
int MovementAction_WarpIn_Step0(MapObject *object) { return InitWarp(object, 0x140000, -0x10000); }
int MovementAction_SetInvisible_Step0(MapObject *object) { return SetFlag(object, MAP_OBJ_STATUS_HIDDEN, TRUE); }
int MovementAction_SetVisible_Step0(MapObject *object) { return SetFlag(object, MAP_OBJ_STATUS_HIDDEN, FALSE); }
int MovementAction_LockDir_Step0(MapObject *object) { return SetFlag(object, MAP_OBJ_STATUS_LOCK_DIR, TRUE); }
int MovementAction_UnlockDir_Step0(MapObject *object) { return SetFlag(object, MAP_OBJ_STATUS_LOCK_DIR, FALSE); }
int MovementAction_PauseAnimation_Step0(MapObject *object) {
  return SetFlag(object, MAP_OBJ_STATUS_PAUSE_ANIMATION, TRUE);
}
int MovementAction_ResumeAnimation_Step0(MapObject *object) {
  return SetFlag(object, MAP_OBJ_STATUS_PAUSE_ANIMATION, FALSE);
}
// Kind 0 here, and kind 1 for the double mark further down. Code 153 uses kind 0 again with the
// alternate flag set.
int MovementAction_EmoteExclamationMark_Step0(MapObject *object) { return InitEmote(object, 0, FALSE); }
// Here the arguments are direction, frame count and draw code. The frame count is tied to the step
// size table that the list's second step uses.
int MovementAction_WalkSlightlyFastNorth_Step0(MapObject *object) { return InitWalkUneven(object, 0, 6, 6); }
int MovementAction_WalkSlightlyFastSouth_Step0(MapObject *object) { return InitWalkUneven(object, 1, 6, 6); }
int MovementAction_WalkSlightlyFastWest_Step0(MapObject *object) { return InitWalkUneven(object, 2, 6, 6); }
int MovementAction_WalkSlightlyFastEast_Step0(MapObject *object) { return InitWalkUneven(object, 3, 6, 6); }
int MovementAction_WalkSlightlyFasterNorth_Step0(MapObject *object) { return InitWalkUneven(object, 0, 3, 7); }
int MovementAction_WalkSlightlyFasterSouth_Step0(MapObject *object) { return InitWalkUneven(object, 1, 3, 7); }
int MovementAction_WalkSlightlyFasterWest_Step0(MapObject *object) { return InitWalkUneven(object, 2, 3, 7); }
int MovementAction_WalkSlightlyFasterEast_Step0(MapObject *object) { return InitWalkUneven(object, 3, 3, 7); }
// The whole tile is crossed in one frame, so the walk starts and ends in the same update, with
// draw code 0.
int MovementAction_WalkFastestNorth_Step0(MapObject *object) { return InitWalk(object, 0, 65536, 1, 0); }
int MovementAction_WalkFastestSouth_Step0(MapObject *object) { return InitWalk(object, 1, 65536, 1, 0); }
int MovementAction_WalkFastestWest_Step0(MapObject *object) { return InitWalk(object, 2, 65536, 1, 0); }
int MovementAction_WalkFastestEast_Step0(MapObject *object) { return InitWalk(object, 3, 65536, 1, 0); }
// Runs go through a separate start because the player's run may be sped up. It fills the same
// record as an ordinary walk.
int MovementAction_RunNorth_Step0(MapObject *object) { return PortSpeed4_InitRun(object, 0); }
int MovementAction_RunSouth_Step0(MapObject *object) { return PortSpeed4_InitRun(object, 1); }
int MovementAction_RunWest_Step0(MapObject *object) { return PortSpeed4_InitRun(object, 2); }
int MovementAction_RunEast_Step0(MapObject *object) { return PortSpeed4_InitRun(object, 3); }
// One tile in 16 frames, half the ground speed of the near fast jump. The phase step of 240 brings
// the phase to 3840 on the last frame without being cut.
int MovementAction_JumpNearSlowWest_Step0(MapObject *object) {
  return InitJump(object, 2, 4096, 16, 9, 0, 240, SE_JUMP);
}
int MovementAction_JumpNearSlowEast_Step0(MapObject *object) {
  return InitJump(object, 3, 4096, 16, 9, 0, 240, SE_JUMP);
}
// 16384 for 12 frames covers three tiles, and 12 * 320 again gives a phase of exactly 3840.
int MovementAction_JumpFartherWest_Step0(MapObject *object) {
  return InitJump(object, 2, 16384, 12, 10, 0, 320, SE_JUMP);
}
int MovementAction_JumpFartherEast_Step0(MapObject *object) {
  return InitJump(object, 3, 16384, 12, 10, 0, 320, SE_JUMP);
}
int MovementAction_WalkEverSoSlightlyFastNorth_Step0(MapObject *object) { return InitWalkUneven(object, 0, 7, 8); }
int MovementAction_WalkEverSoSlightlyFastSouth_Step0(MapObject *object) { return InitWalkUneven(object, 1, 7, 8); }
int MovementAction_WalkEverSoSlightlyFastWest_Step0(MapObject *object) { return InitWalkUneven(object, 2, 7, 8); }
int MovementAction_WalkEverSoSlightlyFastEast_Step0(MapObject *object) { return InitWalkUneven(object, 3, 7, 8); }
// The bow uses draw code 9. Giving and receiving below share their second step and differ only in
// the draw code, 0 and 1.
int MovementAction_VoskcenterNurseBow_Step0(MapObject *object) { return InitCounter(object, 9); }
int MovementAction_RevealTrainer_Step0(MapObject *object) { return InitRevealTrainer(object); }
int MovementAction_PlayerGive_Step0(MapObject *object) { return InitCounter(object, 0); }
int MovementAction_EmoteDoubleExclamationMark_Step0(MapObject *object) { return InitEmote(object, 1, FALSE); }
int MovementAction_PlayerReceive_Step0(MapObject *object) { return InitCounter(object, 1); }
// The arguments after the vector are facing, moving direction, frames and draw code. Codes 105-116
// take 8 frames, and the vectors are per frame, so a change of the frame count needs a vector
// changed to match.
int MovementAction_105_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[0], 2, 0, 8, 3); }
int MovementAction_106_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[1], 3, 1, 8, 3); }
int MovementAction_107_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[2], 1, 2, 8, 3); }
int MovementAction_108_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[3], 0, 3, 8, 3); }
int MovementAction_109_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[4], 3, 0, 8, 3); }
int MovementAction_110_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[5], 2, 1, 8, 3); }
int MovementAction_111_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[6], 0, 2, 8, 3); }
int MovementAction_112_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[7], 1, 2, 8, 3); }
int MovementAction_113_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[8], 1, 0, 8, 3); }
int MovementAction_114_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[9], 0, 1, 8, 3); }
int MovementAction_115_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[10], 3, 2, 8, 3); }
int MovementAction_116_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[11], 2, 3, 8, 3); }
// Three tiles in 24 frames, 8 for each tile. The sound number of 0 makes the take-off silent,
// while the landing is still heard.
int MovementAction_JumpVaskmireNorth_Step0(MapObject *object) { return InitJump(object, 0, 8192, 24, 3, 0, 160, 0); }
int MovementAction_JumpVaskmireSouth_Step0(MapObject *object) { return InitJump(object, 1, 8192, 24, 3, 0, 160, 0); }
int MovementAction_JumpVaskmireWest_Step0(MapObject *object) { return InitJump(object, 2, 8192, 24, 3, 0, 160, 0); }
int MovementAction_JumpVaskmireEast_Step0(MapObject *object) { return InitJump(object, 3, 8192, 24, 3, 0, 160, 0); }
// Codes 121-132 repeat the facing and moving pairs of 105-116 in the same order, with 4 frames
// instead of 8 and with draw code 9, the one the runs use.
int MovementAction_121_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[12], 2, 0, 4, 9); }
int MovementAction_122_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[13], 3, 1, 4, 9); }
int MovementAction_123_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[14], 1, 2, 4, 9); }
int MovementAction_124_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[15], 0, 3, 4, 9); }
int MovementAction_125_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[16], 3, 0, 4, 9); }
int MovementAction_126_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[17], 2, 1, 4, 9); }
int MovementAction_127_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[18], 0, 2, 4, 9); }
int MovementAction_128_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[19], 1, 2, 4, 9); }
int MovementAction_129_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[20], 1, 0, 4, 9); }
int MovementAction_130_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[21], 0, 1, 4, 9); }
int MovementAction_131_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[22], 3, 2, 4, 9); }
int MovementAction_132_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[23], 2, 3, 4, 9); }
// The arguments after the object are speed, facing, moving direction, frames, draw code, travel
// axis, hop axis and negate. With 8192 for 8 frames each of these covers one tile. Codes 133, 134,
// 137 and 138 travel along the height, 143 and 144 along x and the rest along z; the hop is
// upwards in each.
int MovementAction_133_Step0(MapObject *object) { return InitAxisJump(object, 8192, 2, 0, 8, 3, 1, 1, 0); }
int MovementAction_134_Step0(MapObject *object) { return InitAxisJump(object, -8192, 3, 1, 8, 3, 1, 1, 0); }
int MovementAction_135_Step0(MapObject *object) { return InitAxisJump(object, 8192, 1, 2, 8, 3, 2, 1, 0); }
int MovementAction_136_Step0(MapObject *object) { return InitAxisJump(object, -8192, 0, 3, 8, 3, 2, 1, 0); }
int MovementAction_137_Step0(MapObject *object) { return InitAxisJump(object, 8192, 3, 0, 8, 3, 1, 1, 0); }
int MovementAction_138_Step0(MapObject *object) { return InitAxisJump(object, -8192, 2, 1, 8, 3, 1, 1, 0); }
int MovementAction_139_Step0(MapObject *object) { return InitAxisJump(object, -8192, 0, 2, 8, 3, 2, 1, 0); }
int MovementAction_140_Step0(MapObject *object) { return InitAxisJump(object, 8192, 1, 2, 8, 3, 2, 1, 0); }
int MovementAction_141_Step0(MapObject *object) { return InitAxisJump(object, 8192, 1, 0, 8, 3, 2, 1, 0); }
int MovementAction_142_Step0(MapObject *object) { return InitAxisJump(object, -8192, 0, 1, 8, 3, 2, 1, 0); }
int MovementAction_143_Step0(MapObject *object) { return InitAxisJump(object, -8192, 3, 2, 8, 3, 0, 1, 0); }
int MovementAction_144_Step0(MapObject *object) { return InitAxisJump(object, 8192, 2, 3, 8, 3, 0, 1, 0); }
// Codes 145-148 and 149-152 both repeat the pairs of 113-116, in 4 and then 2 frames, with the
// draw codes of the fast and faster walks.
int MovementAction_145_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[24], 1, 0, 4, 4); }
int MovementAction_146_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[25], 0, 1, 4, 4); }
int MovementAction_147_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[26], 3, 2, 4, 4); }
int MovementAction_148_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[27], 2, 3, 4, 4); }
int MovementAction_149_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[28], 1, 0, 2, 5); }
int MovementAction_150_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[29], 0, 1, 2, 5); }
int MovementAction_151_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[30], 3, 2, 2, 5); }
int MovementAction_152_Step0(MapObject *object) { return InitTiltedWalk(object, &sTiltedWalkVectors[31], 2, 3, 2, 5); }
int MovementAction_153_Step0(MapObject *object) { return InitEmote(object, 0, TRUE); }

// Lists carry no length; they end at MovementAction_End, which MapObject_DoMovementAction looks
// for. A list without it would let a bad step number run past the array. Turning needs no second
// step, so these lists hold only the start and the end.
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_FaceNorth[] = {MovementAction_FaceNorth_Step0,
                                                                          MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_FaceSouth[] = {MovementAction_FaceSouth_Step0,
                                                                          MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_FaceWest[] = {MovementAction_FaceWest_Step0,
                                                                         MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_FaceEast[] = {MovementAction_FaceEast_Step0,
                                                                         MovementAction_End};
// The four directions and the different speeds share one second step, since the first has put
// everything it needs into the record.
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowerNorth[] = {
    MovementAction_WalkSlowerNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowerSouth[] = {
    MovementAction_WalkSlowerSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowerWest[] = {
    MovementAction_WalkSlowerWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowerEast[] = {
    MovementAction_WalkSlowerEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowNorth[] = {
    MovementAction_WalkSlowNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowSouth[] = {
    MovementAction_WalkSlowSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowWest[] = {
    MovementAction_WalkSlowWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlowEast[] = {
    MovementAction_WalkSlowEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkNormalNorth[] = {
    MovementAction_WalkNormalNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkNormalSouth[] = {
    MovementAction_WalkNormalSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkNormalWest[] = {
    MovementAction_WalkNormalWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkNormalEast[] = {
    MovementAction_WalkNormalEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastNorth[] = {
    MovementAction_WalkFastNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastSouth[] = {
    MovementAction_WalkFastSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastWest[] = {
    MovementAction_WalkFastWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastEast[] = {
    MovementAction_WalkFastEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFasterNorth[] = {
    MovementAction_WalkFasterNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFasterSouth[] = {
    MovementAction_WalkFasterSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFasterWest[] = {
    MovementAction_WalkFasterWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFasterEast[] = {
    MovementAction_WalkFasterEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
// Walking in place needs its own second step: its record has no speed or direction for the moving
// one to read.
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowerNorth[] = {
    MovementAction_WalkOnSpotSlowerNorth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowerSouth[] = {
    MovementAction_WalkOnSpotSlowerSouth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowerWest[] = {
    MovementAction_WalkOnSpotSlowerWest_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowerEast[] = {
    MovementAction_WalkOnSpotSlowerEast_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowNorth[] = {
    MovementAction_WalkOnSpotSlowNorth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowSouth[] = {
    MovementAction_WalkOnSpotSlowSouth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowWest[] = {
    MovementAction_WalkOnSpotSlowWest_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotSlowEast[] = {
    MovementAction_WalkOnSpotSlowEast_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotNormalNorth[] = {
    MovementAction_WalkOnSpotNormalNorth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotNormalSouth[] = {
    MovementAction_WalkOnSpotNormalSouth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotNormalWest[] = {
    MovementAction_WalkOnSpotNormalWest_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotNormalEast[] = {
    MovementAction_WalkOnSpotNormalEast_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFastNorth[] = {
    MovementAction_WalkOnSpotFastNorth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFastSouth[] = {
    MovementAction_WalkOnSpotFastSouth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFastWest[] = {
    MovementAction_WalkOnSpotFastWest_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFastEast[] = {
    MovementAction_WalkOnSpotFastEast_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFasterNorth[] = {
    MovementAction_WalkOnSpotFasterNorth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFasterSouth[] = {
    MovementAction_WalkOnSpotFasterSouth_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFasterWest[] = {
    MovementAction_WalkOnSpotFasterWest_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkOnSpotFasterEast[] = {
    MovementAction_WalkOnSpotFasterEast_Step0, MovementAction_WalkOnSpot_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotSlowNorth[] = {
    MovementAction_JumpOnSpotSlowNorth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotSlowSouth[] = {
    MovementAction_JumpOnSpotSlowSouth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotSlowWest[] = {
    MovementAction_JumpOnSpotSlowWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotSlowEast[] = {
    MovementAction_JumpOnSpotSlowEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotFastNorth[] = {
    MovementAction_JumpOnSpotFastNorth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotFastSouth[] = {
    MovementAction_JumpOnSpotFastSouth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotFastWest[] = {
    MovementAction_JumpOnSpotFastWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpOnSpotFastEast[] = {
    MovementAction_JumpOnSpotFastEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearFastNorth[] = {
    MovementAction_JumpNearFastNorth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearFastSouth[] = {
    MovementAction_JumpNearFastSouth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearFastWest[] = {
    MovementAction_JumpNearFastWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearFastEast[] = {
    MovementAction_JumpNearFastEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFarNorth[] = {
    MovementAction_JumpFarNorth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFarSouth[] = {
    MovementAction_JumpFarSouth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFarWest[] = {
    MovementAction_JumpFarWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFarEast[] = {
    MovementAction_JumpFarEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay1[] = {MovementAction_Delay1_Step0,
                                                                       MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay2[] = {MovementAction_Delay2_Step0,
                                                                       MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay4[] = {MovementAction_Delay4_Step0,
                                                                       MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay8[] = {MovementAction_Delay8_Step0,
                                                                       MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay15[] = {MovementAction_Delay15_Step0,
                                                                        MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay16[] = {MovementAction_Delay16_Step0,
                                                                        MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_Delay32[] = {MovementAction_Delay32_Step0,
                                                                        MovementAction_Delay_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WarpOut[] = {
    MovementAction_WarpOut_Step0, MovementAction_WarpOut_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WarpIn[] = {MovementAction_WarpIn_Step0,
                                                                       MovementAction_WarpIn_Step1, MovementAction_End};
// The status switches are done in their first step, so the end follows at once and they take a
// single update.
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_SetInvisible[] = {MovementAction_SetInvisible_Step0,
                                                                             MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_SetVisible[] = {MovementAction_SetVisible_Step0,
                                                                           MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_LockDir[] = {MovementAction_LockDir_Step0,
                                                                        MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_UnlockDir[] = {MovementAction_UnlockDir_Step0,
                                                                          MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_PauseAnimation[] = {MovementAction_PauseAnimation_Step0,
                                                                               MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_ResumeAnimation[] = {MovementAction_ResumeAnimation_Step0,
                                                                                MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_EmoteExclamationMark[] = {
    MovementAction_EmoteExclamationMark_Step0, MovementAction_Emote_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFastNorth[] = {
    MovementAction_WalkSlightlyFastNorth_Step0, MovementAction_WalkSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFastSouth[] = {
    MovementAction_WalkSlightlyFastSouth_Step0, MovementAction_WalkSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFastWest[] = {
    MovementAction_WalkSlightlyFastWest_Step0, MovementAction_WalkSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFastEast[] = {
    MovementAction_WalkSlightlyFastEast_Step0, MovementAction_WalkSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFasterNorth[] = {
    MovementAction_WalkSlightlyFasterNorth_Step0, MovementAction_WalkSlightlyFaster_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFasterSouth[] = {
    MovementAction_WalkSlightlyFasterSouth_Step0, MovementAction_WalkSlightlyFaster_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFasterWest[] = {
    MovementAction_WalkSlightlyFasterWest_Step0, MovementAction_WalkSlightlyFaster_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkSlightlyFasterEast[] = {
    MovementAction_WalkSlightlyFasterEast_Step0, MovementAction_WalkSlightlyFaster_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastestNorth[] = {
    MovementAction_WalkFastestNorth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastestSouth[] = {
    MovementAction_WalkFastestSouth_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastestWest[] = {
    MovementAction_WalkFastestWest_Step0, MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkFastestEast[] = {
    MovementAction_WalkFastestEast_Step0, MovementAction_Walk_Step1, MovementAction_End};
// Runs end their lists with the ordinary walk step, so PortSpeed4_InitRun has to leave a WalkData
// record behind on both of its paths.
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_RunNorth[] = {MovementAction_RunNorth_Step0,
                                                                         MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_RunSouth[] = {MovementAction_RunSouth_Step0,
                                                                         MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_RunWest[] = {MovementAction_RunWest_Step0,
                                                                        MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_RunEast[] = {MovementAction_RunEast_Step0,
                                                                        MovementAction_Walk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearSlowWest[] = {
    MovementAction_JumpNearSlowWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpNearSlowEast[] = {
    MovementAction_JumpNearSlowEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFartherWest[] = {
    MovementAction_JumpFartherWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpFartherEast[] = {
    MovementAction_JumpFartherEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkEverSoSlightlyFastNorth[] = {
    MovementAction_WalkEverSoSlightlyFastNorth_Step0, MovementAction_WalkEverSoSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkEverSoSlightlyFastSouth[] = {
    MovementAction_WalkEverSoSlightlyFastSouth_Step0, MovementAction_WalkEverSoSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkEverSoSlightlyFastWest[] = {
    MovementAction_WalkEverSoSlightlyFastWest_Step0, MovementAction_WalkEverSoSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_WalkEverSoSlightlyFastEast[] = {
    MovementAction_WalkEverSoSlightlyFastEast_Step0, MovementAction_WalkEverSoSlightlyFast_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_VoskcenterNurseBow[] = {
    MovementAction_VoskcenterNurseBow_Step0, MovementAction_VoskcenterNurseBow_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_RevealTrainer[] = {
    MovementAction_RevealTrainer_Step0, MovementAction_RevealTrainer_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_PlayerGive[] = {
    MovementAction_PlayerGive_Step0, MovementAction_PlayerGiveReceive_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_EmoteDoubleExclamationMark[] = {
    MovementAction_EmoteDoubleExclamationMark_Step0, MovementAction_Emote_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_PlayerReceive[] = {
    MovementAction_PlayerReceive_Step0, MovementAction_PlayerGiveReceive_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_105[] = {
    MovementAction_105_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_106[] = {
    MovementAction_106_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_107[] = {
    MovementAction_107_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_108[] = {
    MovementAction_108_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_109[] = {
    MovementAction_109_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_110[] = {
    MovementAction_110_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_111[] = {
    MovementAction_111_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_112[] = {
    MovementAction_112_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_113[] = {
    MovementAction_113_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_114[] = {
    MovementAction_114_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_115[] = {
    MovementAction_115_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_116[] = {
    MovementAction_116_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpVaskmireNorth[] = {
    MovementAction_JumpVaskmireNorth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpVaskmireSouth[] = {
    MovementAction_JumpVaskmireSouth_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpVaskmireWest[] = {
    MovementAction_JumpVaskmireWest_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_JumpVaskmireEast[] = {
    MovementAction_JumpVaskmireEast_Step0, MovementAction_Jump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_121[] = {
    MovementAction_121_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_122[] = {
    MovementAction_122_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_123[] = {
    MovementAction_123_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_124[] = {
    MovementAction_124_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_125[] = {
    MovementAction_125_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_126[] = {
    MovementAction_126_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_127[] = {
    MovementAction_127_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_128[] = {
    MovementAction_128_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_129[] = {
    MovementAction_129_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_130[] = {
    MovementAction_130_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_131[] = {
    MovementAction_131_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_132[] = {
    MovementAction_132_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_133[] = {MovementAction_133_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_134[] = {MovementAction_134_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_135[] = {MovementAction_135_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_136[] = {MovementAction_136_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_137[] = {MovementAction_137_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_138[] = {MovementAction_138_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_139[] = {MovementAction_139_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_140[] = {MovementAction_140_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_141[] = {MovementAction_141_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_142[] = {MovementAction_142_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_143[] = {MovementAction_143_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_144[] = {MovementAction_144_Step0,
                                                                    MovementAction_AxisJump_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_145[] = {
    MovementAction_145_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_146[] = {
    MovementAction_146_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_147[] = {
    MovementAction_147_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_148[] = {
    MovementAction_148_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_149[] = {
    MovementAction_149_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_150[] = {
    MovementAction_150_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_151[] = {
    MovementAction_151_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_152[] = {
    MovementAction_152_Step0, MovementAction_TiltedWalk_Step1, MovementAction_End};
QZ_MACHDATA static MovementActionFunc gMovementActionFuncs_153[] = {MovementAction_153_Step0,
                                                                    MovementAction_Emote_Step1, MovementAction_End};

}  // namespace

// The position in this table is the action code, from FaceNorth at 0 to the last entry at 153, so
// entries may not be reordered, and a new one belongs at the end together with the count and the
// last code. The numbered names can be used to check the order: list 105 stands at index 105.
QZ_MACHDATA MovementActionFunc *gMovementActionFuncs[MOVEMENT_ACTION_COUNT] = {
    gMovementActionFuncs_FaceNorth,
    gMovementActionFuncs_FaceSouth,
    gMovementActionFuncs_FaceWest,
    gMovementActionFuncs_FaceEast,
    gMovementActionFuncs_WalkSlowerNorth,
    gMovementActionFuncs_WalkSlowerSouth,
    gMovementActionFuncs_WalkSlowerWest,
    gMovementActionFuncs_WalkSlowerEast,
    gMovementActionFuncs_WalkSlowNorth,
    gMovementActionFuncs_WalkSlowSouth,
    gMovementActionFuncs_WalkSlowWest,
    gMovementActionFuncs_WalkSlowEast,
    gMovementActionFuncs_WalkNormalNorth,
    gMovementActionFuncs_WalkNormalSouth,
    gMovementActionFuncs_WalkNormalWest,
    gMovementActionFuncs_WalkNormalEast,
    gMovementActionFuncs_WalkFastNorth,
    gMovementActionFuncs_WalkFastSouth,
    gMovementActionFuncs_WalkFastWest,
    gMovementActionFuncs_WalkFastEast,
    gMovementActionFuncs_WalkFasterNorth,
    gMovementActionFuncs_WalkFasterSouth,
    gMovementActionFuncs_WalkFasterWest,
    gMovementActionFuncs_WalkFasterEast,
    gMovementActionFuncs_WalkOnSpotSlowerNorth,
    gMovementActionFuncs_WalkOnSpotSlowerSouth,
    gMovementActionFuncs_WalkOnSpotSlowerWest,
    gMovementActionFuncs_WalkOnSpotSlowerEast,
    gMovementActionFuncs_WalkOnSpotSlowNorth,
    gMovementActionFuncs_WalkOnSpotSlowSouth,
    gMovementActionFuncs_WalkOnSpotSlowWest,
    gMovementActionFuncs_WalkOnSpotSlowEast,
    gMovementActionFuncs_WalkOnSpotNormalNorth,
    gMovementActionFuncs_WalkOnSpotNormalSouth,
    gMovementActionFuncs_WalkOnSpotNormalWest,
    gMovementActionFuncs_WalkOnSpotNormalEast,
    gMovementActionFuncs_WalkOnSpotFastNorth,
    gMovementActionFuncs_WalkOnSpotFastSouth,
    gMovementActionFuncs_WalkOnSpotFastWest,
    gMovementActionFuncs_WalkOnSpotFastEast,
    gMovementActionFuncs_WalkOnSpotFasterNorth,
    gMovementActionFuncs_WalkOnSpotFasterSouth,
    gMovementActionFuncs_WalkOnSpotFasterWest,
    gMovementActionFuncs_WalkOnSpotFasterEast,
    gMovementActionFuncs_JumpOnSpotSlowNorth,
    gMovementActionFuncs_JumpOnSpotSlowSouth,
    gMovementActionFuncs_JumpOnSpotSlowWest,
    gMovementActionFuncs_JumpOnSpotSlowEast,
    gMovementActionFuncs_JumpOnSpotFastNorth,
    gMovementActionFuncs_JumpOnSpotFastSouth,
    gMovementActionFuncs_JumpOnSpotFastWest,
    gMovementActionFuncs_JumpOnSpotFastEast,
    gMovementActionFuncs_JumpNearFastNorth,
    gMovementActionFuncs_JumpNearFastSouth,
    gMovementActionFuncs_JumpNearFastWest,
    gMovementActionFuncs_JumpNearFastEast,
    gMovementActionFuncs_JumpFarNorth,
    gMovementActionFuncs_JumpFarSouth,
    gMovementActionFuncs_JumpFarWest,
    gMovementActionFuncs_JumpFarEast,
    gMovementActionFuncs_Delay1,
    gMovementActionFuncs_Delay2,
    gMovementActionFuncs_Delay4,
    gMovementActionFuncs_Delay8,
    gMovementActionFuncs_Delay15,
    gMovementActionFuncs_Delay16,
    gMovementActionFuncs_Delay32,
    gMovementActionFuncs_WarpOut,
    gMovementActionFuncs_WarpIn,
    gMovementActionFuncs_SetInvisible,
    gMovementActionFuncs_SetVisible,
    gMovementActionFuncs_LockDir,
    gMovementActionFuncs_UnlockDir,
    gMovementActionFuncs_PauseAnimation,
    gMovementActionFuncs_ResumeAnimation,
    gMovementActionFuncs_EmoteExclamationMark,
    gMovementActionFuncs_WalkSlightlyFastNorth,
    gMovementActionFuncs_WalkSlightlyFastSouth,
    gMovementActionFuncs_WalkSlightlyFastWest,
    gMovementActionFuncs_WalkSlightlyFastEast,
    gMovementActionFuncs_WalkSlightlyFasterNorth,
    gMovementActionFuncs_WalkSlightlyFasterSouth,
    gMovementActionFuncs_WalkSlightlyFasterWest,
    gMovementActionFuncs_WalkSlightlyFasterEast,
    gMovementActionFuncs_WalkFastestNorth,
    gMovementActionFuncs_WalkFastestSouth,
    gMovementActionFuncs_WalkFastestWest,
    gMovementActionFuncs_WalkFastestEast,
    gMovementActionFuncs_RunNorth,
    gMovementActionFuncs_RunSouth,
    gMovementActionFuncs_RunWest,
    gMovementActionFuncs_RunEast,
    gMovementActionFuncs_JumpNearSlowWest,
    gMovementActionFuncs_JumpNearSlowEast,
    gMovementActionFuncs_JumpFartherWest,
    gMovementActionFuncs_JumpFartherEast,
    gMovementActionFuncs_WalkEverSoSlightlyFastNorth,
    gMovementActionFuncs_WalkEverSoSlightlyFastSouth,
    gMovementActionFuncs_WalkEverSoSlightlyFastWest,
    gMovementActionFuncs_WalkEverSoSlightlyFastEast,
    gMovementActionFuncs_VoskcenterNurseBow,
    gMovementActionFuncs_RevealTrainer,
    gMovementActionFuncs_PlayerGive,
    gMovementActionFuncs_EmoteDoubleExclamationMark,
    gMovementActionFuncs_PlayerReceive,
    gMovementActionFuncs_105,
    gMovementActionFuncs_106,
    gMovementActionFuncs_107,
    gMovementActionFuncs_108,
    gMovementActionFuncs_109,
    gMovementActionFuncs_110,
    gMovementActionFuncs_111,
    gMovementActionFuncs_112,
    gMovementActionFuncs_113,
    gMovementActionFuncs_114,
    gMovementActionFuncs_115,
    gMovementActionFuncs_116,
    gMovementActionFuncs_JumpVaskmireNorth,
    gMovementActionFuncs_JumpVaskmireSouth,
    gMovementActionFuncs_JumpVaskmireWest,
    gMovementActionFuncs_JumpVaskmireEast,
    gMovementActionFuncs_121,
    gMovementActionFuncs_122,
    gMovementActionFuncs_123,
    gMovementActionFuncs_124,
    gMovementActionFuncs_125,
    gMovementActionFuncs_126,
    gMovementActionFuncs_127,
    gMovementActionFuncs_128,
    gMovementActionFuncs_129,
    gMovementActionFuncs_130,
    gMovementActionFuncs_131,
    gMovementActionFuncs_132,
    gMovementActionFuncs_133,
    gMovementActionFuncs_134,
    gMovementActionFuncs_135,
    gMovementActionFuncs_136,
    gMovementActionFuncs_137,
    gMovementActionFuncs_138,
    gMovementActionFuncs_139,
    gMovementActionFuncs_140,
    gMovementActionFuncs_141,
    gMovementActionFuncs_142,
    gMovementActionFuncs_143,
    gMovementActionFuncs_144,
    gMovementActionFuncs_145,
    gMovementActionFuncs_146,
    gMovementActionFuncs_147,
    gMovementActionFuncs_148,
    gMovementActionFuncs_149,
    gMovementActionFuncs_150,
    gMovementActionFuncs_151,
    gMovementActionFuncs_152,
    gMovementActionFuncs_153,
};

// ---------------------------------------------------------------- one object's action

int MovementAction_End(MapObject *object) {
  // Does not advance the step, so it is called again on each update until the owner takes the
  // action away. Setting the bit again does no harm, and returning 0 is what ends the loop in
  // MapObject_DoMovementAction.
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ACTION_FINISHED);
  return 0;
}

// Starts a run, faster for the player when the speed setting asks for it. Each shift halves the
// frames and doubles the speed, which keeps the product at one tile: shift 1 gives 2 frames of
// 0x8000, shift 2 gives 1 frame of 0x10000. A shift above 2 would bring the frame count to 0 and
// break that. Other objects run at the plain 4 frames.
int PortSpeed4_InitRun(MapObject *object, s32 dir) {
  const int shift = PortSpeed4_RunSteps();
  if (MapObject_GetLocalID(object) == PLAYER_LOCAL_ID && shift > 0) {
    const s32 frames = 4 >> shift;
    InitWalk(object, dir, 0x4000 << shift, frames, 9);
    // Has to follow InitWalk, because it passes both the tile left and the tile entered, and the
    // latter is only known once the walk has stepped it.
    PortSpeed4_NoteRunStep(object, 9, frames, MapObject_GetXPrev(object), MapObject_GetZPrev(object),
                           MapObject_GetX(object), MapObject_GetZ(object));
    return 1;
  }
  return InitWalk(object, dir, 0x4000, 4, 9);
}

// Tells whether the object can take a new action, in spite of its name. It must be active and not
// moving, and it must have either no action set or one that is already finished. An action
// finished but not yet ended by its owner does not stand in the way.
BOOL LocalMapObj_IsAnimationSet(const MapObject *object) {
  if (!MapObject_IsActive(object) || MapObject_IsMoving(object)) return FALSE;
  return !(MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_SET) &&
           !MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_FINISHED));
}

// Gives the object an action to be run by its later updates; nothing moves here. It replaces
// whatever action was there without asking, so callers check LocalMapObj_IsAnimationSet first.
void LocalMapObj_SetAnimationCode(MapObject *object, u32 code) {
  if (code > MOVEMENT_ACTION_LAST) {
    // Not run: the owner sees it finished and goes on.
    ErrorHandling_AssertFail();
    LocalMapObj_ClearAnimation(object);
    return;
  }
  // The step goes back to 0 so that the new list starts with its first function, which fills the
  // record. The finished bit is taken off because one left from the previous action would make the
  // new one look done before it had run.
  MapObject_SetMovementAction(object, (s32)code);
  MapObject_SetMovementStep(object, 0);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ACTION_SET);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ACTION_FINISHED);
}

// An object with no action set counts as finished, so a caller that waits on it is not held up.
BOOL LocalMapObj_CheckAnimationFinished(const MapObject *object) {
  return !MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_SET) ||
         MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_FINISHED);
}

// The owner's side of finishing. It returns TRUE when nothing is set or when a finished action has
// just been released, and FALSE, changing nothing, while one is still running. It clears only the
// two bits; the action code and the step stay until the next action or LocalMapObj_ClearAnimation
// replaces them.
BOOL LocalMapObj_EndAnimation(MapObject *object) {
  if (!MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_SET)) return TRUE;
  if (!MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_FINISHED)) return FALSE;
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ACTION_SET | MAP_OBJ_STATUS_ACTION_FINISHED);
  return TRUE;
}

// Drops the action at once, even halfway through. The finished bit is left on and the code is set
// to none, so that waiting callers go on and the update has nothing to run. Any position, offset
// or flag the action had changed is not restored.
void LocalMapObj_ClearAnimation(MapObject *object) {
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ACTION_SET);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ACTION_FINISHED);
  MapObject_SetMovementAction(object, MOVEMENT_ACTION_NONE);
  MapObject_SetMovementStep(object, 0);
}

// Starts an action that belongs to the object's own movement type. It does not set the action bit,
// so LocalMapObj_CheckAnimationFinished does not see it as an action in progress. The code is not
// checked here; MapObject_DoMovementAction deals with one out of range.
void MapObject_StartMovementTypeAction(MapObject *object, u32 code) {
  MapObject_SetMovementAction(object, (s32)code);
  MapObject_SetMovementStep(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ACTION_FINISHED);
}

// Runs one update of such an action and returns TRUE just once, in the update where it finishes.
// It then removes the code, so a further call without a new start runs nothing and returns FALSE.
BOOL MapObject_RunMovementTypeAction(MapObject *object) {
  MapObject_DoMovementAction(object);
  if (!MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_ACTION_FINISHED)) return FALSE;
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ACTION_FINISHED);
  MapObject_SetMovementAction(object, MOVEMENT_ACTION_NONE);
  MapObject_SetMovementStep(object, 0);
  return TRUE;
}

// Runs the object's action for one update. A step that returns nonzero has the next one run at
// once, and one that returns 0 ends the update. For a walk of 8 frames the first update runs the
// start and one move, the next six run one move each, and the eighth runs the last move and the
// end.
void MapObject_DoMovementAction(MapObject *object) {
  for (;;) {
    // Code and step are read again on each pass, because the step just run normally advanced the
    // step number in the object.
    const s32 code = MapObject_GetMovementAction(object);
    if (code == (s32)MOVEMENT_ACTION_NONE) return;
    if (code < 0 || code > (s32)MOVEMENT_ACTION_LAST) {
      // A code no list has (a movement type's own, unchecked) ends at once.
      MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ACTION_FINISHED);
      return;
    }
    // Every list ends in MovementAction_End, which never advances.
    const MovementActionFunc *steps = gMovementActionFuncs[code];
    // Brings a bad step number back into the list. If End is found before the wanted step, End is
    // run instead: in a list of three, step 5 stops the search at index 2. The search halts at
    // End, so it does not read beyond the list.
    s32 step = MapObject_GetMovementStep(object);
    if (step < 0) step = 0;
    for (s32 i = 0; i < step; i++)
      if (steps[i] == MovementAction_End) {
        step = i;
        break;
      }
    // A step that returns nonzero without advancing would be called again here without end, so
    // nonzero has to go together with an advance.
    if (!steps[step](object)) return;
  }
}

// ---------------------------------------------------------------- the families

u32 MovementAction_TurnActionTowardsDir(s32 dir, u32 code) {
  // Gives the code of the same family for another direction. If a row holds 12, 13, 14 and 15,
  // code 14 with direction 0 gives 12. The first row that contains the code decides. A bad
  // direction, or a code with no family such as a delay, is reported and the code comes back
  // unchanged.
  if (dir < 0 || dir > 3) {
    ErrorHandling_AssertFail();
    return code;
  }
  for (u32 r = 0; gMovementActionCodes[r]; r++)
    for (u32 i = 0; i < 4; i++)
      if (gMovementActionCodes[r][i] == (s32)code) return (u32)gMovementActionCodes[r][dir];
  ErrorHandling_AssertFail();
  return code;
}

// The column in which the code is found is its direction. A code in no row gives -1 without an
// assertion, so callers can use this to ask whether an action has a direction at all.
s32 MovementAction_GetDirFromAction(u32 code) {
  for (u32 r = 0; gMovementActionCodes[r]; r++)
    for (u32 i = 0; i < 4; i++)
      if (gMovementActionCodes[r][i] == (s32)code) return (s32)i;
  return -1;
}

// ---------------------------------------------------------------- the animation command task

namespace {

// State of one running command list. The state goes 0 prepare, 1 wait until the object is free, 2
// set the action, 3 wait until it is finished, 4 repeat or go to the next command, and 5 done. The
// command pointer walks through the caller's own list, and the ended field is what the owner
// polls.
struct MovementAnimation {
  s32 state;
  s32 ended;
  s32 repeats;
  MapObject *object;
  const MapObjectAnimCmd *command;
  s32 commands;  // run so far, against a list without its end record
};

// Entered once for each command, so the repeat count starts afresh with it. Repeats of the same
// command go back to state 1 and skip this.
int MovementAnimation_Init(MovementAnimation *a) {
  a->repeats = 0;
  a->state = 1;
  return 1;
}
// Holds the task here, one check per run, while the object is inactive, moving or busy with
// another action.
int MovementAnimation_CheckSet(MovementAnimation *a) {
  if (!LocalMapObj_IsAnimationSet(a->object)) return 0;
  a->state = 2;
  return 1;
}
// Returns 0 so the task stops for now and the object's own update gets to run the action before
// its end is checked.
int MovementAnimation_Set(MovementAnimation *a) {
  LocalMapObj_SetAnimationCode(a->object, a->command->movementAction);
  a->state = 3;
  return 0;
}
// Only looks at the finished bits and does not release the action. The next command replaces it,
// and after the last one MapObject_FinishAnimation releases it.
int MovementAnimation_CheckFinished(MovementAnimation *a) {
  if (!LocalMapObj_CheckAnimationFinished(a->object)) return 0;
  a->state = 4;
  return 1;
}
// Counts the pass just completed. With a count of 3 the command runs three times; a count of 0
// still runs it once, as the test comes after the action.
int MovementAnimation_Increment(MovementAnimation *a) {
  if (++a->repeats < a->command->count) {
    a->state = 1;
    return 1;
  }
  a->command++;
  // The end record is tested first, so the command counter goes up only when another command
  // follows. The limit keeps a list that lacks its end record from being read through memory
  // forever. The first command of a list is not tested for the end record, so a list has to begin
  // with a real command.
  if (a->command->movementAction == MOVEMENT_ANIMATION_END || ++a->commands >= (s32)MOVEMENT_ANIMATION_MOST) {
    if (a->command->movementAction != MOVEMENT_ANIMATION_END)
      std::fprintf(stderr,
                   "qzport: " QZ_NS_STR
                   ": a movement command list ran %u commands without its end record; "
                   "it ends there\n",
                   (unsigned)MOVEMENT_ANIMATION_MOST);
    // From here on the task stays in state 5 and does nothing. It is not removed here, because the
    // owner still has to read the ended field from this memory.
    a->ended = TRUE;
    a->state = 5;
    return 0;
  }
  a->state = 0;
  return 1;
}
// Returning 0 leaves the loop each time, so a finished task costs next to nothing until its owner
// removes it.
int MovementAnimation_End(MovementAnimation *) { return 0; }

// Each state returns 1 to go on at once and 0 to wait for the next run of the task. Any state
// outside 0 to 4 is treated as done.
int RunAnimationState(MovementAnimation *a) {
  switch (a->state) {
    case 0:
      return MovementAnimation_Init(a);
    case 1:
      return MovementAnimation_CheckSet(a);
    case 2:
      return MovementAnimation_Set(a);
    case 3:
      return MovementAnimation_CheckFinished(a);
    case 4:
      return MovementAnimation_Increment(a);
    default:
      return MovementAnimation_End(a);
  }
}

// Runs states until one asks to wait. When an action finishes, states 3, 4, 0, 1 and 2 can follow
// one another in a single run, so the next command is set without a lost frame if the object is
// free by then.
void MapObject_DoAnimation(SysTask *, void *param) {
  MovementAnimation *a = (MovementAnimation *)param;
  while (RunAnimationState(a)) {
  }
}

}  // namespace

// Starts a task that plays a command list on an object. The list is not copied, so it must stay in
// place until the task is finished. The caller owns the returned task: it polls
// MapObject_HasAnimationEnded and then calls MapObject_FinishAnimation. Null means that memory or
// a task was lacking and nothing will run.
SysTask *MapObject_StartAnimation(MapObject *object, const MapObjectAnimCmd *commands) {
  MovementAnimation *a = (MovementAnimation *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(MovementAnimation));
  if (!a) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Clearing puts the machine in state 0 with the ended field false and no commands counted.
  std::memset(a, 0, sizeof *a);
  a->object = object;
  a->command = commands;
  const u32 priority = MapObjectMan_GetTaskBasePriority(MapObject_MapObjectManager(object)) - 1;
  SysTask *task = SysTask_Start(MapObject_DoAnimation, a, priority);
  // Without a task nobody would ever free the state, so it is released here before null is
  // returned.
  if (!task) {
    ErrorHandling_AssertFail();
    Heap_Free(a);
  }
  return task;
}

// Reads the state owned by the task, so the task must come from MapObject_StartAnimation and must
// not have been finished yet.
BOOL MapObject_HasAnimationEnded(SysTask *task) { return ((MovementAnimation *)SysTask_GetParam(task))->ended; }

// Ends the task and releases the object, normally after MapObject_HasAnimationEnded has said TRUE.
// If the action is still running this is reported, but the task is removed all the same and the
// action keeps its bits. The state is fetched from the task first and freed before the task goes,
// so neither may be used afterwards, and this may be called only once per task.
void MapObject_FinishAnimation(SysTask *task) {
  MovementAnimation *a = (MovementAnimation *)SysTask_GetParam(task);
  if (!LocalMapObj_CheckAnimationFinished(a->object)) ErrorHandling_AssertFail();
  LocalMapObj_EndAnimation(a->object);
  Heap_Free(a);
  SysTask_Done(task);
}

}  // namespace QZ_NS
