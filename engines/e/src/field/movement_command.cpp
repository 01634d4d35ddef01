// Held movement commands: the object's command state, the run loop, the
// command table and its step functions by family, the run-speed hook, the
// movement script task and the direction groups.
#include "e/player_avatar.h"
#include "e/movement_command.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "fx/fx.h"

#include "e/field_anim_manager.h"
#include "e/field_ground_effects.h"
#include "e/follow_movement.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/port_speed.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

// Each row holds one family's four commands, and the column index is the direction. The lookups at
// the end of the file depend on that layout in both directions.
QZ_MACHDATA u32 sMovementDirectionGroups[MOVEMENT_DIRECTION_GROUPS][4];
VAZ_ROM_TABLE("movement_command_sMovementDirectionGroups", sMovementDirectionGroups, "u32")
QZ_MACHDATA FX_fx32 sJumpHeights[3][16];
VAZ_ROM_TABLE("movement_command_sJumpHeights", sJumpHeights, "s32")
QZ_MACHDATA FX_fx32 sTableWalkSix[6];
VAZ_ROM_TABLE("movement_command_sTableWalkSix", sTableWalkSix, "s32")
QZ_MACHDATA FX_fx32 sTableWalkThree[3];
VAZ_ROM_TABLE("movement_command_sTableWalkThree", sTableWalkThree, "s32")
QZ_MACHDATA FX_fx32 sTableWalkSeven[7];
VAZ_ROM_TABLE("movement_command_sTableWalkSeven", sTableWalkSeven, "s32")
QZ_MACHDATA s32 sMovementDirectionValues[4];
VAZ_ROM_TABLE("movement_command_sMovementDirectionValues", sMovementDirectionValues, "s32")

namespace {

constexpr u16 SE_JUMP = 1546, SE_LAND = 1606;
constexpr u32 SCRIPT_HEAP = 4, HOP_HEAP = 11;
// 3840 is 15 << 8, so progress >> 8 stops at 15, the last column of a sJumpHeights row.
constexpr u16 JUMP_PROGRESS_CAP = 3840;
constexpr u32 ANIM_RUN = 9;

// What each command does, read by its family's first step.
struct CmdParams {
  s32 direction;
  // Distance per frame. One tile is 0x10000, so speed times frames gives the length of the move;
  // zero means the object stays on its tile or the family takes its pace from elsewhere.
  FX_fx32 speed;
  s32 frames;
  u32 anim;
  // Added to a jump's progress each frame, with 8 fractional bits: 256 moves one column along the
  // height table and 512 moves two.
  u16 heightStep;
};

// The low two bits give the direction because most directional families start on a multiple of
// four. The pairs 92/93 and 94/95 hold two commands each, so they subtract a base instead and
// yield directions 2 and 3.
CmdParams ParamsOf(u32 c) {
  const s32 d = (s32)(c & 3);
  if (c <= 3) return {d, 0, 0, 0, 0};
  if (c <= 23) {
    const u32 k = (c - 4) / 4;  // 0.5 × 32 up to 8.0 × 2
    // Speed doubles as the frames halve, so the product stays one tile: command 4 gives 0x800 × 32
    // and command 20 gives 0x8000 × 2, both 0x10000.
    return {d, (FX_fx32)(0x800 << k), 32 >> k, k + 1, 0};
  }
  if (c <= 43) {
    const u32 k = (c - 24) / 4;
    return {d, 0, 32 >> k, k + 1, 0};
  }
  if (c <= 47) return {d, 0, 16, 2, 256};
  if (c <= 51) return {d, 0, 8, 3, 512};
  if (c <= 55) return {d, 0x2000, 8, 3, 512};
  // 0x2000 over 16 frames is 0x20000, two tiles. The row above covers one tile in 8 frames, and
  // its height step is doubled so that the arc still runs its full length.
  if (c <= 59) return {d, 0x2000, 16, 3, 256};
  if (c <= 66) {
    static const s32 kWaits[7] = {1, 2, 4, 8, 15, 16, 32};
    return {0, 0, kWaits[c - 60], 0, 0};
  }
  // The table walks leave speed at zero because TableWalk reads a distance per frame from its
  // table. The frame count has to equal that table's length.
  if (c >= 76 && c <= 79) return {d, 0, 6, 6, 0};
  if (c >= 80 && c <= 83) return {d, 0, 3, 7, 0};
  if (c >= 84 && c <= 87) return {d, 0x10000, 1, 0, 0};
  // RunStart takes only the direction from here and sets its own speed, frames and animation.
  if (c >= 88 && c <= 91) return {d, 0x4000, 4, ANIM_RUN, 0};
  if (c == 92 || c == 93) return {(s32)(c - 90), 0x1000, 16, 10, 240};
  // 0x4000 over 12 frames is three tiles, and 320 × 12 = 3840 brings the arc exactly to its last
  // column.
  if (c == 94 || c == 95) return {(s32)(c - 92), 0x4000, 12, 11, 320};
  if (c >= 96 && c <= 99) return {d, 0, 7, 8, 0};
  if (c == 100) return {0, 0, 0, 9, 0};
  if (c == 102 || c == 104) return {0, 0, 21, c == 104 ? 1u : 0u, 0};
  return {0, 0, 0, 0, 0};
}
CmdParams Params(const MapObject *o) { return ParamsOf(o->movementCommand); }

// The return value drives MapObject_RunHeldMovement: TRUE runs the following step in the same
// frame, FALSE leaves it for the next one.
BOOL Next(MapObject *o, BOOL sameFrame) {
  MapObject_IncrementMovementStep(o);
  return sameFrame;
}

// The step index is not advanced, so an object that keeps being run stays on this entry and cannot
// walk off the end of its step list.
BOOL End(MapObject *o) {
  o->flags |= MAP_OBJ_HELD_DONE;
  return FALSE;
}

// A move's last frame: the tile left behind is forgotten and the sprite shows
// the final position at once (an object not drawn yet has no draw functions).
void FinishStep(MapObject *o, u32 bits) {
  o->flags |= bits;
  MapObject_UpdatePreviousCoords(o);
  if (o->flags & MAP_OBJ_DRAWN) MapObject_CallDrawUpdate(o);
  o->animCode = 0;
}

BOOL Face(MapObject *o) {
  MapObject_SetFacingDirection(o, Params(o).direction);
  o->animCode = 0;
  MapObject_UpdatePreviousCoords(o);
  return Next(o, TRUE);
}

struct WalkData {
  u16 anim;
  u16 framesLeft;
  s32 direction;
  FX_fx32 speed;
};
static_assert(sizeof(WalkData) <= 16);

// The tile coordinates move to the destination at the start, while the drawn position catches up
// over the frames that follow in Walk.
void StartWalk(MapObject *o, s32 direction, FX_fx32 speed, s32 frames, u32 anim) {
  auto *w = static_cast<WalkData *>(MapObject_InitCommandData(o, sizeof(WalkData)));
  w->anim = (u16)anim, w->framesLeft = (u16)frames, w->direction = direction, w->speed = speed;
  MapObject_StepCoords(o, direction);
  MapObject_SetOrQueueFacing(o, direction);
  o->animCode = anim;
  o->flags |= MAP_OBJ_START_MOVEMENT;
}
BOOL WalkStart(MapObject *o) {
  const CmdParams p = Params(o);
  StartWalk(o, p.direction, p.speed, p.frames, p.anim);
  // Walk runs in this same frame, so a walk of 32 frames takes exactly 32: the start costs none,
  // and the last frame falls through to End.
  return Next(o, TRUE);
}
// The host's run setting shortens the player's runs; others keep the walk's pace.
BOOL RunStart(MapObject *o) {
  const s32 direction = Params(o).direction;
  const int shift = PortSpeed4_RunSteps();
  FieldSystem *fs = o->manager->fieldSystem;
  // The upper bound matters: a shift of 1 gives 2 frames at 0x8000 and 2 gives 1 frame at 0x10000,
  // but 3 would give 4 >> 3 = 0 frames, and Walk's unsigned countdown would wrap.
  if (shift > 0 && shift <= 2 && fs && o == PlayerAvatar_GetMapObject(fs->playerAvatar)) {
    const s32 frames = 4 >> shift;
    StartWalk(o, direction, 0x4000 << shift, frames, ANIM_RUN);
    // Must follow StartWalk, which has already stepped the coordinates, so that the previous and
    // current tiles passed here are the two ends of this run step.
    PortSpeed4_NoteRunStep(o, (int)ANIM_RUN, frames, o->prevX, o->prevZ, o->x, o->z);
  } else {
    StartWalk(o, direction, 0x4000, 4, ANIM_RUN);
  }
  return Next(o, TRUE);
}
BOOL Walk(MapObject *o) {
  auto *w = static_cast<WalkData *>(MapObject_GetCommandData(o));
  MapObject_AddPositionInDirection(o, w->direction, w->speed);
  MapObject_UpdateHeight(o);
  // framesLeft is unsigned and is decremented before the test, so it has to start at 1 or more;
  // zero would become 65535.
  if (--w->framesLeft > 0) return FALSE;
  FinishStep(o, MAP_OBJ_END_MOVEMENT | MAP_OBJ_HELD_DONE);
  return Next(o, TRUE);
}

struct InPlaceData {
  u16 anim;
  // One more than the frame count because InPlace tests the value before decrementing it. With 2
  // frames it starts at 3: the calls seeing 3 and 2 keep going, and the one seeing 1 ends the
  // command on the third frame.
  u16 framesPlusOne;
};
BOOL InPlaceStart(MapObject *o) {
  const CmdParams p = Params(o);
  auto *d = static_cast<InPlaceData *>(MapObject_InitCommandData(o, sizeof(InPlaceData)));
  d->anim = (u16)p.anim, d->framesPlusOne = (u16)(p.frames + 1);
  MapObject_SetFacingDirection(o, p.direction);
  o->animCode = p.anim;
  MapObject_UpdatePreviousCoords(o);
  return Next(o, TRUE);
}
BOOL InPlace(MapObject *o) {
  auto *d = static_cast<InPlaceData *>(MapObject_GetCommandData(o));
  if (d->framesPlusOne-- >= 2) return FALSE;
  o->flags |= MAP_OBJ_HELD_DONE;
  o->animCode = 0;
  return Next(o, TRUE);
}

struct JumpData {
  FX_fx32 speed;
  // Distance covered since the last tile change. JumpStart sets neither this nor progress, so both
  // rely on the command data being zeroed when it is set up.
  FX_fx32 sinceTile;
  u16 heightStep;
  u16 progress;
  u8 direction;
  s8 framesLeft;
  u8 anim;
  u8 heightTable;
};
static_assert(sizeof(JumpData) == 16);

BOOL JumpStart(MapObject *o) {
  const CmdParams p = Params(o);
  auto *j = static_cast<JumpData *>(MapObject_InitCommandData(o, sizeof(JumpData)));
  j->speed = p.speed, j->heightStep = p.heightStep, j->direction = (u8)p.direction;
  j->framesLeft = (s8)p.frames, j->anim = (u8)p.anim, j->heightTable = 0;
  // A jump on the spot has no tile to move to, so it forgets the previous one instead of stepping.
  if (p.speed) MapObject_StepCoords(o, p.direction);
  else MapObject_UpdatePreviousCoords(o);
  o->flags |= MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START;
  MapObject_SetOrQueueFacing(o, p.direction);
  o->animCode = p.anim;
  // The step is advanced by hand so that the sound comes after the state is complete; returning
  // TRUE then runs Jump in this frame.
  MapObject_IncrementMovementStep(o);
  if (!(o->flags & MAP_OBJ_HIDDEN)) PlaySE(SE_JUMP);
  return TRUE;
}
BOOL Jump(MapObject *o) {
  auto *j = static_cast<JumpData *>(MapObject_GetCommandData(o));
  if (j->speed) {
    MapObject_AddPositionInDirection(o, j->direction, j->speed);
    MapObject_UpdateHeight(o);
    // JumpStart has already stepped the first tile, so this handles the later ones. At 0x2000 per
    // frame the sum reaches 0x10000 after 8 frames, and the ninth steps the coordinates again. A
    // one-tile jump has ended by then, because the test comes before the addition.
    if (j->sinceTile > 0xFFFF) {
      j->sinceTile = 0;
      MapObject_StepCoords(o, j->direction);
      o->flags |= MAP_OBJ_START_MOVEMENT;
    }
    j->sinceTile += std::abs(j->speed);
  }
  j->progress = (u16)(j->progress + j->heightStep);
  // With a step of 512 the eight frames read columns 2, 4, up to 14, and then 15: the eighth sum
  // is 4096, which would index column 16, past the row, without this cap.
  if (j->progress > JUMP_PROGRESS_CAP) j->progress = JUMP_PROGRESS_CAP;
  o->facingVec = {0, sJumpHeights[j->heightTable % 3][j->progress >> 8], 0};
  if (--j->framesLeft > 0) return FALSE;
  // The height offset is cleared before FinishStep, since that may redraw the object at once and
  // it must appear on the ground.
  o->facingVec = {0, 0, 0};
  FinishStep(o, MAP_OBJ_END_MOVEMENT | MAP_OBJ_HELD_DONE | MAP_OBJ_LANDED);
  MapObject_IncrementMovementStep(o);
  if (!(o->flags & MAP_OBJ_HIDDEN)) PlaySE(SE_LAND);
  return TRUE;
}

// The wait, timed animation and small hop commands keep a single s32 as their state. Their first
// step has to set up the command data before this is used.
s32 *Counter(MapObject *o) { return static_cast<s32 *>(MapObject_GetCommandData(o)); }
BOOL WaitStart(MapObject *o) {
  *static_cast<s32 *>(MapObject_InitCommandData(o, sizeof(s32))) = Params(o).frames;
  return Next(o, TRUE);
}
// The countdown starts in the frame that issued the wait. A wait of 1 holds that frame, finds zero
// in the next one and ends there.
BOOL Wait(MapObject *o) {
  s32 *left = Counter(o);
  if (*left) {
    (*left)--;
    return FALSE;
  }
  return Next(o, TRUE);
}

struct LiftData {
  FX_fx32 offset;
  FX_fx32 change;
};
// Shared start of the rise and the sink. Sink begins at 0x140000, the offset at which Rise stops,
// so the two join without a jump.
BOOL LiftStart(MapObject *o, FX_fx32 offset, FX_fx32 change) {
  auto *l = static_cast<LiftData *>(MapObject_InitCommandData(o, sizeof(LiftData)));
  l->offset = offset, l->change = change;
  o->animCode = 0;
  return Next(o, TRUE);
}
BOOL RiseStart(MapObject *o) { return LiftStart(o, 0, 0x10000); }
BOOL Rise(MapObject *o) {
  auto *l = static_cast<LiftData *>(MapObject_GetCommandData(o));
  l->offset += l->change;
  o->facingVec = {0, l->offset, 0};
  // 40 × 0x8000 is 0x140000, reached after 20 steps of 0x10000. The offset stays in facingVec
  // afterwards, so the object remains raised when the command ends.
  return l->offset / 0x8000 >= 40 ? Next(o, TRUE) : FALSE;
}
BOOL SinkStart(MapObject *o) { return LiftStart(o, 0x140000, -0x10000); }
BOOL Sink(MapObject *o) {
  auto *l = static_cast<LiftData *>(MapObject_GetCommandData(o));
  l->offset += l->change;
  // Clamped so that the object finishes exactly at ground level rather than below it.
  if (l->offset < 0) l->offset = 0;
  o->facingVec = {0, l->offset, 0};
  return l->offset <= 0 ? Next(o, TRUE) : FALSE;
}

// The flag commands go straight on to End, so they take no frames of their own.
BOOL SetBit(MapObject *o, u32 bit, bool on) {
  if (on) o->flags |= bit;
  else o->flags &= ~bit;
  return Next(o, TRUE);
}
BOOL Hide(MapObject *o) { return SetBit(o, MAP_OBJ_HIDDEN, true); }
BOOL Show(MapObject *o) { return SetBit(o, MAP_OBJ_HIDDEN, false); }
BOOL LockFacing(MapObject *o) { return SetBit(o, MAP_OBJ_FACING_LOCKED, true); }
BOOL UnlockFacing(MapObject *o) { return SetBit(o, MAP_OBJ_FACING_LOCKED, false); }
BOOL PauseAnim(MapObject *o) { return SetBit(o, MAP_OBJ_ANIM_PAUSED, true); }
BOOL ResumeAnim(MapObject *o) { return SetBit(o, MAP_OBJ_ANIM_PAUSED, false); }

struct TableWalkData {
  u16 direction;
  u16 anim;
  u16 frames;
  u16 counter;
};
// The tables hold 6, 3 and 7 entries, matching the frame counts in ParamsOf. Change both together,
// or TableWalk will index past the end of a table. Commands 96 to 99 get the last one.
const FX_fx32 *WalkTableOf(u32 command) {
  if (command >= 76 && command <= 79) return sTableWalkSix;
  if (command >= 80 && command <= 83) return sTableWalkThree;
  return sTableWalkSeven;
}
BOOL TableWalkStart(MapObject *o) {
  const CmdParams p = Params(o);
  auto *t = static_cast<TableWalkData *>(MapObject_InitCommandData(o, sizeof(TableWalkData)));
  t->direction = (u16)p.direction, t->anim = (u16)p.anim, t->frames = (u16)p.frames;
  MapObject_StepCoords(o, p.direction);
  MapObject_SetOrQueueFacing(o, p.direction);
  o->animCode = p.anim;
  o->flags |= MAP_OBJ_START_MOVEMENT;
  return Next(o, TRUE);
}
BOOL TableWalk(MapObject *o) {
  auto *t = static_cast<TableWalkData *>(MapObject_GetCommandData(o));
  // The counter is used before it is incremented, so the first frame reads entry 0 and the last
  // reads frames - 1. It is not set in TableWalkStart and relies on zeroed command data.
  MapObject_AddPositionInDirection(o, t->direction, WalkTableOf(o->movementCommand)[t->counter]);
  MapObject_UpdateHeight(o);
  if (++t->counter < t->frames) return FALSE;
  FinishStep(o, MAP_OBJ_END_MOVEMENT | MAP_OBJ_HELD_DONE);
  return Next(o, TRUE);
}

BOOL CounterStart(MapObject *o) {
  *static_cast<s32 *>(MapObject_InitCommandData(o, sizeof(s32))) = 0;
  o->animCode = Params(o).anim;
  // Returning FALSE lets the starting frame pass uncounted; the counting step makes its first
  // count in the next frame.
  return Next(o, FALSE);
}
BOOL TurnAfterAnim(MapObject *o) {
  // The eighth count turns the object to direction 1. The step advances but FALSE is returned, so
  // End marks the command done one frame later.
  if (++*Counter(o) > 7) {
    MapObject_SetFacingDirection(o, 1);
    o->animCode = 0;
    MapObject_IncrementMovementStep(o);
  }
  return FALSE;
}
// Ends on the count that equals the frame number, 21 for commands 102 and 104. animCode is left as
// it is, so the animation stays selected after the command.
BOOL HoldAnim(MapObject *o) { return ++*Counter(o) == Params(o).frames ? Next(o, TRUE) : FALSE; }

// The emote mark over the object; the command waits for it to finish.
struct EmoteData {
  s32 kind;
  FieldAnimManager *effect;
};
BOOL EmoteStart(MapObject *o) {
  auto *e = static_cast<EmoteData *>(MapObject_InitCommandData(o, sizeof(EmoteData)));
  // The two emote commands share these steps: 75 gives kind 0 and 103 gives kind 1.
  e->kind = o->movementCommand == 75 ? 0 : 1;
  e->effect = FieldEffect_StartEmote(o, (u32)e->kind, 1);
  return Next(o, FALSE);
}
BOOL EmoteWait(MapObject *o) {
  auto *e = static_cast<EmoteData *>(MapObject_GetCommandData(o));
  // A mark that could not be made has nothing to wait for.
  if (e->effect && !FieldEffect_IsEmoteDone(e->effect)) return FALSE;
  if (e->effect) FieldAnimManager_Finish(e->effect);
  e->effect = nullptr;
  return Next(o, TRUE);
}

// A small hop in place: what the object carried is dropped and a puff
// shows under it.
BOOL SmallHopStart(MapObject *o) {
  *static_cast<s32 *>(MapObject_InitCommandData(o, sizeof(s32))) = 0;
  if (FieldAnimManager *carried = MapObject_GetAttachedEffect(o)) FieldAnimManager_Finish(carried);
  o->facingVec = {0, 0, 0};
  ov01_022000DC(o);
  o->flags = (o->flags | MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START) & ~MAP_OBJ_SHADOW_HIDDEN;
  return Next(o, FALSE);
}
BOOL SmallHop(MapObject *o) {
  s32 *counter = Counter(o);
  // The counter goes 0, 2, up to 14, so the hop lasts eight frames and reads every second column
  // of the first height row. The eighth frame then resets the offset and lands.
  o->facingVec = {0, sJumpHeights[0][*counter & 15], 0};
  *counter += 2;
  if (*counter <= 15) return FALSE;
  o->facingVec = {0, 0, 0};
  o->flags |= MAP_OBJ_END_MOVEMENT | MAP_OBJ_HELD_DONE | MAP_OBJ_LANDED;
  MapObject_SetEffectDetached(o);
  return Next(o, TRUE);
}

// movementStep indexes these lists with no length check, so each one has to finish with End, the
// step that does not advance.
QZ_MACHDATA MovementCmdStep kFace[] = {Face, End};
QZ_MACHDATA MovementCmdStep kWalk[] = {WalkStart, Walk, End};
QZ_MACHDATA MovementCmdStep kRun[] = {RunStart, Walk, End};
QZ_MACHDATA MovementCmdStep kInPlace[] = {InPlaceStart, InPlace, End};
QZ_MACHDATA MovementCmdStep kJump[] = {JumpStart, Jump, End};
QZ_MACHDATA MovementCmdStep kWait[] = {WaitStart, Wait, End};
QZ_MACHDATA MovementCmdStep kRise[] = {RiseStart, Rise, End};
QZ_MACHDATA MovementCmdStep kSink[] = {SinkStart, Sink, End};
QZ_MACHDATA MovementCmdStep kHide[] = {Hide, End};
QZ_MACHDATA MovementCmdStep kShow[] = {Show, End};
QZ_MACHDATA MovementCmdStep kLock[] = {LockFacing, End};
QZ_MACHDATA MovementCmdStep kUnlock[] = {UnlockFacing, End};
QZ_MACHDATA MovementCmdStep kPause[] = {PauseAnim, End};
QZ_MACHDATA MovementCmdStep kResume[] = {ResumeAnim, End};
QZ_MACHDATA MovementCmdStep kTableWalk[] = {TableWalkStart, TableWalk, End};
QZ_MACHDATA MovementCmdStep kTurnAfterAnim[] = {CounterStart, TurnAfterAnim, End};
QZ_MACHDATA MovementCmdStep kHoldAnim[] = {CounterStart, HoldAnim, End};
// Arc hops: tile offsets, the direction faced and the frames of each hop.
struct ArcHop {
  s8 dx, dy, dz;
  u8 direction;
  u8 frames;
};
// Command 105 uses path 0, 106 uses path 1 and so on; the order of kArcHopPaths is therefore tied
// to the command numbers.
constexpr u32 ARC_HOP_FIRST = 105, ARC_HOP_MAX = 10;
struct ArcHopPath {
  u32 count;
  ArcHop hops[ARC_HOP_MAX];
};
// In the first path {0, 1, 5, 1, 15} moves one tile along +y and five along +z, facing direction
// 1, over 15 frames. The facing is stored rather than derived: {3, 0, 1, 1, 9} faces 1 although it
// travels further in x.
constexpr ArcHopPath kArcHopPaths[] = {
    {5, {{0, 1, 5, 1, 15}, {4, 0, 0, 3, 12}, {0, 0, -5, 0, 15}, {-2, 0, -3, 0, 9}, {-4, 1, -4, 2, 12}}},
    {4, {{2, 1, 0, 3, 6}, {-1, 0, 5, 1, 12}, {-3, 0, 0, 2, 6}, {-3, 0, 0, 2, 9}}},
    {7, {{3, 1, -1, 3, 6}, {0, 0, 4, 1, 9}, {-4, 0, 0, 2, 12}, {0, -1, -4, 0, 6}, {1, 1, -3, 0, 9}, {3, 0, 0, 3, 9},
         {0, 0, 4, 1, 12}}},
    {2, {{2, 1, 5, 1, 9}, {1, 0, 5, 1, 12}}},
    {7, {{3, 1, -1, 3, 6}, {0, 0, 4, 1, 9}, {-4, 0, 0, 2, 12}, {0, -1, -4, 0, 6}, {1, 1, -3, 0, 9}, {3, 0, 0, 3, 9},
         {0, 0, 5, 1, 12}}},
    {2, {{2, 1, 4, 1, 9}, {1, 0, 5, 1, 12}}},
    {10, {{0, 0, 2, 1, 6}, {2, 0, 0, 3, 6}, {3, 0, 0, 3, 9}, {0, 0, 2, 1, 6}, {0, 0, 2, 1, 6}, {-3, 0, 0, 2, 9},
          {-3, 0, 0, 2, 9}, {0, 0, -2, 0, 6}, {0, 0, -3, 0, 9}, {3, 0, 1, 1, 9}}},
    {3, {{4, 0, 0, 3, 9}, {4, 0, 0, 3, 9}, {4, 0, 0, 3, 9}}},
};
constexpr u32 ANIM_HOP = 3;

// Kept on the heap because its 28 bytes would not fit the 16-byte limit asserted for ArcHopData.
// ArcHopStart allocates one per hop and ArcHopFrame frees it on landing.
struct HopBlock {
  u8 angleStep;
  s8 dx, dy, dz;
  FX_fx32 stepX, stepY, stepZ;
  FX_fx32 startX, startY, startZ;
};
struct ArcHopData {
  u8 direction;
  s8 framesLeft;
  u8 elapsed;
  u8 anim;
  FX_fx32 lastHeight;
  HopBlock *block;
};
static_assert(sizeof(ArcHopData) <= 16);

// Distance per frame in fixed point with 12 fractional bits. Five tiles over 15 frames is 0x50000
// / 15, about 21845.
FX_fx32 HopStep(s8 tiles, u8 frames) { return FX_Div((FX_fx32)tiles * 0x10000, (FX_fx32)frames << 12); }
// A fixed-point multiply by the whole number k. The added half is below one unit of the shift, so
// the result is exactly step × k.
FX_fx32 Along(FX_fx32 step, u32 k) { return (FX_fx32)(((s64)step * k * 4096 + 2048) >> 12); }

// Places the object by adding whole tiles to the hop's start, so rounding in the per-frame steps
// never carries into the next hop. Tile coordinates change here on landing, whereas walks change
// them at the start.
void Land(MapObject *o, s8 dx, s8 dy, s8 dz, const VEC_Vec &start) {
  o->facingVec = {0, 0, 0};
  o->spriteOffset = {0, 0, 0};
  o->x += dx, o->y += dy, o->z += dz;
  o->position = {start.x + dx * 0x10000, start.y + dy * 0x10000, start.z + dz * 0x10000};
  MapObject_UpdateHeight(o);
  // The done flag is left out on purpose: more hops may follow in the same command, and End raises
  // it after the last one.
  FinishStep(o, MAP_OBJ_END_MOVEMENT | MAP_OBJ_LANDED);
  MapObject_IncrementMovementStep(o);
  if (!(o->flags & MAP_OBJ_HIDDEN)) PlaySE(SE_LAND);
}

BOOL ArcHopStart(MapObject *o) {
  // Each hop owns two steps, an even one to start and an odd one to move, so halving the step
  // gives the hop: steps 4 and 5 belong to hop 2.
  const ArcHop &h = kArcHopPaths[o->movementCommand - ARC_HOP_FIRST].hops[o->movementStep / 2];
  auto *d = static_cast<ArcHopData *>(MapObject_InitCommandData(o, sizeof(ArcHopData)));
  d->direction = h.direction, d->framesLeft = (s8)h.frames, d->anim = (u8)ANIM_HOP;
  d->lastHeight = o->position.y;
  d->block = static_cast<HopBlock *>(Heap_AllocAtEnd(HOP_HEAP, sizeof(HopBlock)));
  if (!d->block) {
    // Without its block the hop lands at once.
    QJX_AssertFail();
    MapObject_UpdatePreviousCoords(o);
    // Skips this hop's ArcHopFrame, which needs the block. Land advances the step once more, so
    // the next step is the following hop's start or End.
    MapObject_IncrementMovementStep(o);
    Land(o, h.dx, h.dy, h.dz, o->position);
    return FALSE;
  }
  *d->block = {(u8)(180 / h.frames), h.dx, h.dy, h.dz, HopStep(h.dx, h.frames), HopStep(h.dy, h.frames),
               HopStep(h.dz, h.frames), o->position.x, o->position.y, o->position.z};
  MapObject_UpdatePreviousCoords(o);
  o->flags |= MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START;
  MapObject_SetOrQueueFacing(o, h.direction);
  o->animCode = ANIM_HOP;
  MapObject_IncrementMovementStep(o);
  if (!(o->flags & MAP_OBJ_HIDDEN)) PlaySE(SE_JUMP);
  return TRUE;
}
// The next hop starts in the following frame.
BOOL ArcHopFrame(MapObject *o) {
  auto *d = static_cast<ArcHopData *>(MapObject_GetCommandData(o));
  HopBlock *b = d->block;
  // Counts from zero, so the first frame still shows the starting point. The full distance is
  // never interpolated; Land sets it.
  const u32 k = d->elapsed;
  VEC_Vec v = {b->startX + Along(b->stepX, k), d->lastHeight, b->startZ + Along(b->stepZ, k)};
  // Where no ground height is found, the last known one is kept so that the object does not drop
  // or leap between frames.
  if (FieldSystem_GetHeightAt(o->manager->fieldSystem, &v)) d->lastHeight = v.y;
  else v.y = d->lastHeight;
  o->position = v;
  const FX_fx32 line = b->startY + Along(b->stepY, k);
  // The position follows the ground while this offset carries the visible height: the straight
  // line from start to end plus a half sine wave, less the ground height already in the position.
  // Over 12 frames the angle step is 15, so the top, at 90 degrees, comes at k = 6.
  o->spriteOffset = {0, line + QJX_SinDegNoWrap((u16)(b->angleStep * k)) * 16 - v.y, 0};
  d->framesLeft--, d->elapsed++;
  if (d->framesLeft > 0) return FALSE;
  const VEC_Vec start = {b->startX, b->startY, b->startZ};
  Land(o, b->dx, b->dy, b->dz, start);
  Heap_Free(b);
  d->block = nullptr;
  return FALSE;
}

template <u32 N> struct ArcHopSteps {
  MovementCmdStep steps[2 * N + 1];
};
// Lays out a start and a frame step for each hop and closes with End, which is why the array holds
// 2N + 1 entries.
template <u32 N> constexpr ArcHopSteps<N> MakeArcHopSteps() {
  ArcHopSteps<N> a{};
  for (u32 i = 0; i < N; i++) a.steps[2 * i] = ArcHopStart, a.steps[2 * i + 1] = ArcHopFrame;
  a.steps[2 * N] = End;
  return a;
}
// The template argument must equal the hop count of the matching path. A larger one would make
// ArcHopStart read a zero-filled hop and divide 180 by zero frames.
QZ_MACHDATA constinit ArcHopSteps<5> kArcHops105 = MakeArcHopSteps<5>();
QZ_MACHDATA constinit ArcHopSteps<4> kArcHops106 = MakeArcHopSteps<4>();
QZ_MACHDATA constinit ArcHopSteps<7> kArcHops107 = MakeArcHopSteps<7>();
QZ_MACHDATA constinit ArcHopSteps<2> kArcHops108 = MakeArcHopSteps<2>();
QZ_MACHDATA constinit ArcHopSteps<7> kArcHops109 = MakeArcHopSteps<7>();
QZ_MACHDATA constinit ArcHopSteps<2> kArcHops110 = MakeArcHopSteps<2>();
QZ_MACHDATA constinit ArcHopSteps<10> kArcHops111 = MakeArcHopSteps<10>();
QZ_MACHDATA constinit ArcHopSteps<3> kArcHops112 = MakeArcHopSteps<3>();

QZ_MACHDATA MovementCmdStep kEmote[] = {EmoteStart, EmoteWait, End};
// Every command below the count has steps of its own; this is the table's
// fallback only.
QZ_MACHDATA MovementCmdStep kEndAtOnce[] = {End};
QZ_MACHDATA MovementCmdStep kSmallHop[] = {SmallHopStart, SmallHop, End};

constexpr MovementCmdStep *StepsOf(u32 c) {
  if (c <= 3) return kFace;
  if (c <= 23) return kWalk;
  if (c <= 43) return kInPlace;
  if (c <= 59) return kJump;
  if (c <= 66) return kWait;
  switch (c) {
  case 67: return kRise;
  case 68: return kSink;
  case 69: return kHide;
  case 70: return kShow;
  case 71: return kLock;
  case 72: return kUnlock;
  case 73: return kPause;
  case 74: return kResume;
  case 75:
  case 103: return kEmote;
  case 100: return kTurnAfterAnim;
  case 101: return kSmallHop;
  case 102:
  case 104: return kHoldAnim;
  default: break;
  }
  if ((c >= 76 && c <= 83) || (c >= 96 && c <= 99)) return kTableWalk;
  // These reuse the walk steps with one frame at 0x10000, crossing the whole tile at once.
  if (c >= 84 && c <= 87) return kWalk;
  if (c >= 88 && c <= 91) return kRun;
  if (c >= 92 && c <= 95) return kJump;
  switch (c) {
  case 105: return kArcHops105.steps;
  case 106: return kArcHops106.steps;
  case 107: return kArcHops107.steps;
  case 108: return kArcHops108.steps;
  case 109: return kArcHops109.steps;
  case 110: return kArcHops110.steps;
  case 111: return kArcHops111.steps;
  case 112: return kArcHops112.steps;
  default: return kEndAtOnce;
  }
}

template <u32... I> constexpr auto MakeTable(std::integer_sequence<u32, I...>) {
  return std::array<MovementCmdStep *, sizeof...(I)>{StepsOf(I)...};
}

// A finished command keeps its held flag until it is cleared, so both bits are needed to tell
// whether one is still in progress.
bool Running(const MapObject *o) { return (o->flags & MAP_OBJ_HELD_MOVEMENT) && !(o->flags & MAP_OBJ_HELD_DONE); }

// Low byte first and one byte at a time, so a script needs no particular alignment.
u16 ReadU16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

} // namespace

QZ_MACHDATA constinit std::array<MovementCmdStep *, MOVEMENT_CMD_COUNT> gMovementCmdTable =
    MakeTable(std::make_integer_sequence<u32, MOVEMENT_CMD_COUNT>{});

// No command outside the table is ever stored.
static bool StoreCommand(MapObject *o, u32 command) {
  if (command >= MOVEMENT_CMD_COUNT) {
    QJX_AssertFail();
    return false;
  }
  o->movementCommand = command;
  o->movementStep = 0;
  // The previous command's done flag has to go, or the new command would be taken for finished
  // before its first step.
  o->flags &= ~MAP_OBJ_HELD_DONE;
  return true;
}
void MapObject_SetHeldMovement(MapObject *o, u32 command) {
  // A rejected command leaves the object's flags and its current command untouched.
  if (StoreCommand(o, command)) o->flags |= MAP_OBJ_HELD_MOVEMENT;
}
// Does not raise the held flag, so the held-movement queries may not see this command.
// MapObject_RunHeldMovementAndCheckDone looks at the done flag alone and can still report its end.
void MapObject_ForceSetHeldMovement(MapObject *o, u32 command) { StoreCommand(o, command); }
BOOL MapObject_AreBitsSetForMovementScriptInit(const MapObject *o) {
  return (o->flags & MAP_OBJ_ACTIVE) && !(o->flags & MAP_OBJ_SINGLE_MOVEMENT) && !Running(o);
}
// Also TRUE for an object that was never given a held command, not just for one that has finished.
BOOL MapObject_IsMovementPaused(const MapObject *o) { return !Running(o); }
// FALSE means a command is still running and nothing was changed. TRUE means the object is free,
// either because nothing was held or because the finished command's flags have just been cleared.
BOOL MapObject_ClearHeldMovementIfActive(MapObject *o) {
  if (!(o->flags & MAP_OBJ_HELD_MOVEMENT)) return TRUE;
  if (!(o->flags & MAP_OBJ_HELD_DONE)) return FALSE;
  o->flags &= ~(MAP_OBJ_HELD_MOVEMENT | MAP_OBJ_HELD_DONE);
  return TRUE;
}
// Drops the command whatever its progress. No further step runs, so whatever the remaining steps
// would have tidied up is left as it stands.
void MapObject_ClearHeldMovement(MapObject *o) {
  o->flags = (o->flags & ~MAP_OBJ_HELD_MOVEMENT) | MAP_OBJ_HELD_DONE;
  o->movementCommand = MAP_OBJECT_NO_COMMAND;
  o->movementStep = 0;
}
void MapObject_IncrementMovementStep(MapObject *o) { o->movementStep++; }
// Neither index is checked here: the command must be below MOVEMENT_CMD_COUNT and the step must
// lie within that command's list.
BOOL MapObject_RunMovementCommand(MapObject *o, u32 command, u32 step) { return gMovementCmdTable[command][step](o); }
void MapObject_RunHeldMovement(MapObject *o) {
  while (o->movementCommand < MOVEMENT_CMD_COUNT &&
         MapObject_RunMovementCommand(o, o->movementCommand, o->movementStep)) {
  }
}
// Reports the end once: the done flag is consumed and the command reset, so the next call does not
// return TRUE for the same command.
BOOL MapObject_RunHeldMovementAndCheckDone(MapObject *o) {
  MapObject_RunHeldMovement(o);
  if (!(o->flags & MAP_OBJ_HELD_DONE)) return FALSE;
  o->flags &= ~MAP_OBJ_HELD_DONE;
  o->movementCommand = MAP_OBJECT_NO_COMMAND;
  o->movementStep = 0;
  return TRUE;
}

// The script task: each state says whether the next one runs this frame.
void MovementScriptMachine(SysTask *, void *data) {
  // A script is a run of four-byte entries, a u16 command and a u16 repeat count, closed by
  // MOVEMENT_CMD_SCRIPT_END in the command position. In the states below, return waits for the
  // next frame and continue moves on at once.
  auto *m = static_cast<EventObjectMovementMan *>(data);
  for (;;) {
    switch (m->state) {
    case 0:
      m->repeat = 0;
      m->state = 1;
      continue;
    case 1:
      // Waits here, without losing its place, while the object is inactive, in a single movement
      // or still on another held command.
      if (!MapObject_AreBitsSetForMovementScriptInit(m->object)) return;
      m->state = 2;
      continue;
    case 2:
      MapObject_SetHeldMovement(m->object, ReadU16(m->script));
      m->state = 3;
      return;
    case 3:
      if (!MapObject_IsMovementPaused(m->object)) return;
      m->state = 4;
      continue;
    case 4:
      // The command has already played once by this point. A count of 3 plays it three times, and
      // counts of 0 and 1 both play it once.
      if (++m->repeat < ReadU16(m->script + 2)) {
        m->state = 1;
        continue;
      }
      m->script += 4;
      // The end marker is looked for only after an entry has been played, so a script needs at
      // least one entry before it.
      if (ReadU16(m->script) == MOVEMENT_CMD_SCRIPT_END) {
        m->finished = 1;
        // State 5 has no case of its own, so the task idles until EventObjectMovementMan_Delete
        // removes it.
        m->state = 5;
        return;
      }
      m->state = 0;
      continue;
    default: return;
    }
  }
}

SysTask *EventObjectMovementMan_Create(MapObject *o, const void *script) {
  auto *m = static_cast<EventObjectMovementMan *>(Heap_AllocAtEnd(SCRIPT_HEAP, sizeof(EventObjectMovementMan)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(m, 0, sizeof *m);
  m->object = o;
  // The script is read in place while the task runs, so it has to stay valid until the task
  // finishes.
  m->script = static_cast<const u8 *>(script);
  SysTask *task = SysTask_CreateOnMainQueue(MovementScriptMachine, m, (u32)(MapObjectManager_GetPriority(o->manager) - 1));
  if (!task) {
    QJX_AssertFail();
    // Without a task nothing else would own the block. On success it belongs to the task until
    // EventObjectMovementMan_Delete.
    Heap_Free(m);
  }
  return task;
}
BOOL EventObjectMovementMan_IsFinish(SysTask *task) {
  return static_cast<EventObjectMovementMan *>(SysTask_GetData(task))->finished;
}
void EventObjectMovementMan_Delete(SysTask *task) {
  auto *m = static_cast<EventObjectMovementMan *>(SysTask_GetData(task));
  if (!MapObject_IsMovementPaused(m->object)) QJX_AssertFail();
  // The script machine never clears the held flag after its last command, so it is released here.
  // A command still running is left in place, after the assertion above.
  MapObject_ClearHeldMovementIfActive(m->object);
  Heap_Free(m);
  SysTask_Destroy(task);
}

static s32 GroupColumn(const u32 *row, u32 command) {
  for (s32 d = 0; d < 4; d++)
    if (row[d] == command) return d;
  return -1;
}
// Finds the row holding the command and returns the entry for the wanted direction, so the kind of
// movement is kept and only its heading changes. On a bad direction or a command in no row it
// asserts and returns the command unchanged.
u32 MovementCmd_ForDirection(s32 direction, u32 command) {
  if (direction < 0 || direction > 3) {
    QJX_AssertFail();
    return command;
  }
  for (const auto &row : sMovementDirectionGroups)
    if (GroupColumn(row, command) >= 0) return row[direction];
  QJX_AssertFail();
  return command;
}
// A command in no row gives -1 without an assertion, so this can be used to test whether a command
// has a direction.
s32 MovementCmd_GetDirection(u32 command) {
  for (const auto &row : sMovementDirectionGroups)
    if (s32 d = GroupColumn(row, command); d >= 0) return d;
  return -1;
}
// The 0x2000 × 16 jumps, which cover two tiles. The three-tile pair 94 and 95 is not counted.
BOOL MovementCmd_IsLongJump(u32 command) { return command >= 56 && command <= 59; }
s32 MovementCmd_GetDirectionValue(s32 direction) {
  if (direction < 0 || direction > 3) {
    QJX_AssertFail();
    // An invalid direction falls back to the value for direction 0, keeping the index inside the
    // table.
    return sMovementDirectionValues[0];
  }
  return sMovementDirectionValues[direction];
}

} // namespace QZ_NS
