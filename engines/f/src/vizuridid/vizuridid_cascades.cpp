// The riruv's waterfalls: riding his mount into one, the player is carried
// along the falling water to the floor above or below, the mount turning
// over and the camera swinging, the floor changing half-way.
#include "f/vizuridid.h"

#include <cstdlib>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/sound_effects.h"
#include "f/umb_world_surf_mount.h"

namespace QZ_NS {

// The camera records the cascades turn to (a region's bounds, angles and
// frames, as the room's scenes use).
QZ_MACHDATA static u8 sCascadeUpCameraAngle[24];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_cascades_sCascadeUpCameraAngle", sCascadeUpCameraAngle, "u8")
QZ_MACHDATA static u8 sCascadeDownFirstCameraAngle[24];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_cascades_sCascadeDownFirstCameraAngle", sCascadeDownFirstCameraAngle, "u8")
QZ_MACHDATA static u8 sCascadeDownSecondCameraAngle[24];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_cascades_sCascadeDownSecondCameraAngle", sCascadeDownSecondCameraAngle, "u8")
// The steps the player takes away from the water at the end.
QZ_MACHDATA static u32 sCascadeUpMoveAwayActions[3];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_cascades_sCascadeUpMoveAwayActions", sCascadeUpMoveAwayActions, "u32")
QZ_MACHDATA static u32 sCascadeDownMoveAwayActions[2];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_cascades_sCascadeDownMoveAwayActions", sCascadeDownMoveAwayActions, "u32")

namespace {

// The event runner acts on these: a wait hands the frame back, again calls the handler at the new
// step within the same frame, done moves on to the next command in the list.
enum : s32 { EVENT_WAIT, EVENT_AGAIN, EVENT_DONE };
enum : s32 { BASE_BEFORE_CHANGE = 1, BASE_MOVING = 0, BASE_ONE_TILE_LEFT = 2, BASE_END = 3 };
// These take bits 0 to 2 of the base's flags; the axis that is watched for the last tile sits
// above them in bits 3 and 4, so a new flag must start at bit 5.
enum : u8 { FLAG_CHANGED = 1, FLAG_NEXT = 2, FLAG_BOBBING = 4 };

constexpr u16 SE_CASCADE = 1488;
// The cascade flags include the turning one (0x74 holds 0x20), so BeginFinish can drop the turning
// alone and FinishCascading the whole set.
constexpr u32 MOUNT_CASCADE_FLAGS = 0x74, MOUNT_FLAG_TURNING = 0x20;
// Angles are whole degrees with 12 fractional bits, which lets steps such as 22.5 degrees
// (0x16800) add up without loss.
constexpr s32 FULL_TURN = 360 << 12;
constexpr s32 TILE = 0x10000;

}  // namespace

// Reads the start of the 36-byte block: the axis at 0, the floor's direction at 4, ends at 12,
// change points at 18, travels a frame at 24. The three values at 6 are left for FinishCascading.
// The flags are assigned whole, so a change or bobbing from an earlier run does not carry over.
void CmdRunDataCascadeBase_InitFromParams(VizuRididSystem *, CmdRunDataCascadeBase *base, const u8 *params,
                                          const VEC_Vec *position) {
  const u32 axis = (u32)VizuRididFile_Read<s32>(params) & 3;
  base->flags = (u8)(axis << 3 | (VizuRididFile_Read<u16>(params + 4) & 1 ? FLAG_NEXT : 0));
  for (u32 i = 0; i < 3; i++) {
    // Ends come in sixteenths of a tile and change points in whole tiles, both scaled to one unit:
    // an end of 320 and a change of 20 both give 0x140000, twenty tiles.
    base->end[i] = VizuRididFile_Read<s16>(params + 12 + 2 * i) << 12;
    base->change[i] = VizuRididFile_Read<s16>(params + 18 + 2 * i) << 16;
    base->travel[i] = VizuRididFile_Read<s32>(params + 24 + 4 * i);
    base->travelled[i] = 0;
  }
  base->position[0] = position->x, base->position[1] = position->y, base->position[2] = position->z;
}

// Sets one sprite component swinging between 0x1000 and the maximum. With a step of 512 and a
// maximum of 0x4000 it takes 24 updates to climb and 24 to come back.
void CmdRunDataCascadeBase_InitBobbing(CmdRunDataCascadeBase *base, u32 component, s32 step, s32 maximum) {
  if (component > 2) return ErrorHandling_AssertFail();
  base->spriteOffset[component] = 0x1000;
  base->bobComponent = component;
  base->bobStep = step;
  base->bobMax = maximum;
  base->flags |= FLAG_BOBBING;
}

// Advances the base by one frame and tells the caller where it stands. Until the floor has changed
// the answer is BASE_BEFORE_CHANGE, even on the frame that changes it, so the end is reported on
// the next call at the earliest.
s32 CmdRunDataCascadeBase_Update(VizuRididSystem *system, CmdRunDataCascadeBase *base) {
  bool ended = true;
  for (u32 i = 0; i < 3; i++) {
    // An axis already at its end is skipped and leaves `ended` as it was, so the result stays true
    // only when all three have arrived.
    if (base->travelled[i] == base->end[i]) continue;
    // Each axis moves toward its end and stops on it: a travel that does
    // not divide the distance, or runs away from it, still arrives.
    const s32 left = base->end[i] - base->travelled[i];
    s32 step = base->travel[i];
    // A travel of 0x3000 with 0x2000 left is cut to 0x2000. A travel of zero takes the whole
    // distance in one frame, so an axis that should stay still needs an end of zero.
    if (step == 0 || (step > 0) != (left > 0) || std::abs(step) > std::abs(left)) step = left;
    base->travelled[i] += step;
    base->position[i] += step;
    ended &= base->travelled[i] == base->end[i];
  }
  if (base->flags & FLAG_BOBBING) {
    s32 &c = base->spriteOffset[base->bobComponent];
    c += base->bobStep;
    // The limit is written back before the step is reversed, so an overshoot does not build up
    // from swing to swing.
    if (c >= base->bobMax) c = base->bobMax, base->bobStep = -base->bobStep;
    else if (c <= 0x1000) c = 0x1000, base->bobStep = -base->bobStep;
  }
  if (!(base->flags & FLAG_CHANGED)) {
    // A change point off the path is taken at its end.
    bool atChange = true;
    // The three distances must match exactly at the end of a frame. A change at 0x140000 is never
    // met by steps of 0x3000, as it lies between the 106th and the 107th; the floor would then
    // load only at the end.
    for (u32 i = 0; i < 3; i++) atChange &= base->travelled[i] == base->change[i];
    if (atChange || ended) {
      LoadFloor(system, nullptr, base->flags & FLAG_NEXT ? VIZURIDID_FLOOR_LOAD_NEXT : VIZURIDID_FLOOR_LOAD_PREVIOUS);
      base->flags |= FLAG_CHANGED;
    }
    return BASE_BEFORE_CHANGE;
  }
  if (ended) return BASE_END;
  const u32 axis = base->flags >> 3 & 3;
  // This too is an exact match, so the travel has to land one tile short of the end for the finish
  // to begin there. An axis of 3 watches nothing.
  if (axis < 3 && std::abs(base->end[axis] - base->travelled[axis]) == TILE) return BASE_ONE_TILE_LEFT;
  return BASE_MOVING;
}

namespace {

// Lives in the loaded event's data buffer and carries the cascade from one step to the next. Begin
// clears it, and the later steps fetch it again through Data.
struct CascadeData {
  s16 rotateCounter;
  // Index of the next entry in the list of closing steps.
  u16 moveAwayCounter;
  u16 cameraState;  // up: switched; down: the stage, 0-2
  s16 facingTimer;  // down only
  // Frames left of the sideways drift and of the return from it. A settle count of -1 means the
  // return has not begun, 0 that it is over.
  s16 driftCounter, settleCounter;
  s32 rotation[3], rotationSteps[3];
  // Added to the mount's external position fix by each MoveFix; the steps replace it as the
  // cascade moves from one phase to the next.
  s32 fixDeltas[3];
  s32 orbitAngle, orbitStep;
  // Extra x offset for the player's sprite alone; the mount's sprite offset is set without it.
  s32 sway, swayStep;  // down only
  CmdRunDataCascadeBase base;
};
static_assert(sizeof(CascadeData) <= VIZURIDID_EVENT_DATA);

CascadeData *Data(VizuRididSystem *system) { return (CascadeData *)GetLoadedEventDataBuffer(system); }
PlayerAvatar *Avatar(VizuRididSystem *system) { return system->fieldSystem->playerAvatar; }
MapObject *Player(VizuRididSystem *system) { return PlayerAvatar_GetMapObject(Avatar(system)); }
// May be null, so callers test it; the player is still carried when there is no mount.
OverworldAnimManager *Mount(VizuRididSystem *system) { return PlayerAvatar_GetSurfMountAnimManager(Avatar(system)); }

VEC_Vec Vec(const s32 v[3]) { return {v[0], v[1], v[2]}; }
void SetVec(VEC_Vec *out, s32 x, s32 y, s32 z) { *out = {x, y, z}; }

// Brings an angle into 0 up to, but not including, a full turn. The remainder keeps the sign of a
// negative angle, hence the second step: -22.5 degrees becomes 337.5.
s32 Wrap(s32 angle) {
  angle %= FULL_TURN;
  return angle < 0 ? angle + FULL_TURN : angle;
}

void SetOrbit(OverworldAnimManager *mount, s32 angle) { UmbWorldSurfMountRenderer_SetOrbitAngle(mount, (u16)(angle >> 12)); }

// The set-up both cascades share: the player turned, the base from the
// parameters at half speed, the mount held in its cascade pose.
CascadeData *Begin(VizuRididSystem *system, u32 size, s32 dir, s16 degrees, u16 frames, u32 poseState,
                   const u8 *params) {
  // Clearing the buffer is what starts the camera stage, the timers, the sway and the move-away
  // index at zero, so it must come before anything is stored in it.
  auto *d = (CascadeData *)ResetLoadedEventDataBuffer(system, size);
  MapObject *player = Player(system);
  MapObject_Face(player, dir);
  VEC_Vec pos;
  MapObject_GetPosPtr(player, &pos);
  CmdRunDataCascadeBase_InitFromParams(system, &d->base, params, &pos);
  // The travel is halved while the player turns, and RotatePlayer doubles it again. The turns last
  // 4 and 32 frames, so an even travel covers exactly 2 or 16 full steps by then; an odd one loses
  // a unit for good.
  for (s32 &t : d->base.travel) t /= 2;
  d->rotateCounter = (s16)frames;
  RotateMapObject(system, player, degrees, frames);
  const VEC_Vec zero = {0, 0, 0};
  MapObject_SetSpritePosOffset(player, &zero);
  if (OverworldAnimManager *mount = Mount(system)) {
    const u16 *angles = UmbWorldSurfMountRenderer_GetSurfMountRotationAngles(mount);
    // Copied before the fixed pose is set, so that TurnMount carries on from the angles the mount
    // had on entering.
    for (u32 i = 0; i < 3; i++) d->rotation[i] = (s32)angles[i] << 12;
    UmbWorldSurfMountRenderer_SetFixedRotationAngles(mount, dir, poseState);
    UmbWorldSurfMountRenderer_SetFlags(mount, MOUNT_CASCADE_FLAGS);
  }
  Sound_PlayEffect(SE_CASCADE);
  return d;
}

void SetFix(VizuRididSystem *system, s32 x, s32 y, s32 z) {
  if (OverworldAnimManager *mount = Mount(system)) SetVec(UmbWorldSurfMountRenderer_GetExternalPosFixPtr(mount), x, y, z);
}

// Adds to the fix where SetFix replaces it, so the result depends on how many frames have called
// it.
void MoveFix(VizuRididSystem *system, const CascadeData *d) {
  if (OverworldAnimManager *mount = Mount(system)) {
    VEC_Vec *fix = UmbWorldSurfMountRenderer_GetExternalPosFixPtr(mount);
    fix->x += d->fixDeltas[0], fix->y += d->fixDeltas[1], fix->z += d->fixDeltas[2];
  }
}

// The mount turns and circles the player a frame.
void TurnMount(VizuRididSystem *system, CascadeData *d) {
  // With no mount the whole turn is left out, the orbit and the position fix included.
  OverworldAnimManager *mount = Mount(system);
  if (!mount) return;
  u16 *angles = UmbWorldSurfMountRenderer_GetSurfMountRotationAngles(mount);
  for (u32 i = 0; i < 3; i++) {
    d->rotation[i] = Wrap(d->rotation[i] + d->rotationSteps[i]);
    // The fraction is kept in `rotation` and only whole degrees go to the mount; adding to the
    // mount's own angles would lose the fraction each frame.
    angles[i] = (u16)(d->rotation[i] >> 12);
  }
  d->orbitAngle = Wrap(d->orbitAngle + d->orbitStep);
  SetOrbit(mount, d->orbitAngle);
  MoveFix(system, d);
}

void SetMountSpriteOffset(VizuRididSystem *system, const CascadeData *d) {
  if (OverworldAnimManager *mount = Mount(system))
    *UmbWorldSurfMountRenderer_GetExternalSpritePosOffsetPtr(mount) = Vec(d->base.spriteOffset);
}

// Division rounds toward zero, so -20 covers everything from twenty tiles down to just short of
// twenty-one. The camera checks compare for equality and therefore need a frame that falls within
// that tile.
s32 TravelledTiles(const CascadeData *d) { return d->base.travelled[1] / TILE; }

void UpdateCascadeUpCamera(VizuRididSystem *system, CascadeData *d) {
  // The frames spent within the twentieth tile would restart the transition if cameraState did not
  // record that it was done.
  if (d->cameraState || TravelledTiles(d) != 20) return;
  DoCameraTransition(system, sCascadeUpCameraAngle);
  d->cameraState = 1;
}

// Moves through stages 0, 1 and 2 at 20 and 36 tiles down. The stage also steers
// EventCmdCascadeDown_CascadeDown: the drift runs in stage 1 and the return from it in stage 2.
void UpdateCascadeDownCamera(VizuRididSystem *system, CascadeData *d) {
  MapObject *player = Player(system);
  const s32 t = TravelledTiles(d);
  if (d->cameraState == 0 && t == -20) {
    DoCameraTransition(system, sCascadeDownFirstCameraAngle);
    RotateMapObject(system, player, -32, 72);
    d->cameraState = 1;
  } else if (d->cameraState == 1 && t == -36) {
    MapObject_Face(player, 2);
    DoCameraTransition(system, sCascadeDownSecondCameraAngle);
    // Takes back the -32 degrees of the first stage, so the later turn of BeginFinish starts from
    // the earlier angle.
    RotateMapObject(system, player, 32, 31);
    d->cameraState = 2;
  }
  // Counts from the very frame that enters stage 1, turns the player on the 32nd and then parks at
  // -1 so that he is faced this way once.
  if (d->cameraState == 1 && d->facingTimer >= 0 && ++d->facingTimer >= 32) {
    MapObject_Face(player, 0);
    d->facingTimer = -1;
  }
}

void CameraCheck(VizuRididSystem *system, CascadeData *d, bool up) {
  if (up) UpdateCascadeUpCamera(system, d);
  else UpdateCascadeDownCamera(system, d);
}

// One frame of the turn into the water, both cascades.
s32 RotatePlayer(VizuRididSystem *system, s16 *step, bool up) {
  CascadeData *d = Data(system);
  // The base moves during the turn as well, so the camera is checked here too; a threshold tile
  // passed in this step would otherwise be missed.
  CmdRunDataCascadeBase_Update(system, &d->base);
  VEC_Vec pos = Vec(d->base.position);
  MapObject_SetPos(Player(system), &pos);
  CameraCheck(system, d, up);
  TurnMount(system, d);
  if (--d->rotateCounter > 0) return EVENT_WAIT;
  // Back to full travel for the ride, undoing the halving in Begin.
  for (s32 &t : d->base.travel) t *= 2;
  if (up) {
    CmdRunDataCascadeBase_InitBobbing(&d->base, 0, 512, 0x4000);
    SetFix(system, 0, 0, -0x7000);
    d->fixDeltas[0] = 0, d->fixDeltas[1] = 0, d->fixDeltas[2] = 0x1100;
  } else {
    CmdRunDataCascadeBase_InitBobbing(&d->base, 0, 1024, 0x4000);
    // Equals what the turn has built up: 0x6000 at the start plus 32 frames of 0x200 is 0xA000, so
    // the mount does not jump. From here the drift pulls it back by 936 a frame.
    SetFix(system, 0, 0, 0xA000);
    d->driftCounter = 70, d->settleCounter = -1;
    d->fixDeltas[0] = 0, d->fixDeltas[1] = 0, d->fixDeltas[2] = -936;
    d->swayStep = -234;
  }
  *step = 2;
  return EVENT_WAIT;
}

// A frame along the water: the player where the base has him, his sprite
// bobbing (and swaying sideways by `sway`).
s32 Carry(VizuRididSystem *system, CascadeData *d, s32 sway) {
  MapObject *player = Player(system);
  // The base is updated first, so the position and the bobbing sent to the player belong to the
  // same frame.
  const s32 result = CmdRunDataCascadeBase_Update(system, &d->base);
  VEC_Vec pos = Vec(d->base.position), offset = Vec(d->base.spriteOffset);
  offset.x += sway;
  MapObject_SetPos(player, &pos);
  MapObject_SetSpriteJumpOffset(player, &offset);
  return result;
}

// Near the end the player turns upright again and the mount rights
// itself; a base already at its end is taken by the finish.
void BeginFinish(VizuRididSystem *system, CascadeData *d, s32 result, s16 degrees, u16 frames, s32 rotationX,
                 s32 fixZ, s32 orbitStep, s16 *step) {
  if (result == BASE_END) ErrorHandling_AssertFail();
  d->rotateCounter = (s16)frames;
  // `frames` times this turn only; the finish itself lasts until the base ends. The two agree when
  // the last tile takes that many frames: 0x8000 a frame for the 2 of the way up, 0x1000 for the
  // 16 of the way down.
  RotateMapObject(system, Player(system), degrees, frames);
  d->rotationSteps[0] = rotationX, d->rotationSteps[1] = 0, d->rotationSteps[2] = 0;
  d->fixDeltas[0] = 0, d->fixDeltas[1] = 0, d->fixDeltas[2] = fixZ;
  d->orbitStep = orbitStep;
  if (OverworldAnimManager *mount = Mount(system)) UmbWorldSurfMountRenderer_ClearFlags(mount, MOUNT_FLAG_TURNING);
  *step = 3;
}

}  // namespace

s32 EventCmdCascadeUp_CascadeUp(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  CascadeData *d = Data(system);
  const s32 result = Carry(system, d, 0);
  UpdateCascadeUpCamera(system, d);
  SetMountSpriteOffset(system, d);
  if (d->cameraState) {
    OverworldAnimManager *mount = Mount(system);
    // The fix climbs once the camera has switched, from -0x7000 by 0x1100 a frame, and stops at
    // 0xA000 after 16 frames.
    if (mount && UmbWorldSurfMountRenderer_GetExternalPosFixPtr(mount)->z < 0xA000) MoveFix(system, d);
  }
  if (result == BASE_ONE_TILE_LEFT || result == BASE_END)
    BeginFinish(system, d, result, -90, 2, 0x2D000, -0x2000, 0x23000, step);
  return EVENT_WAIT;
}

s32 EventCmdCascadeDown_CascadeDown(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  CascadeData *d = Data(system);
  const s32 result = Carry(system, d, d->sway);
  UpdateCascadeDownCamera(system, d);
  SetMountSpriteOffset(system, d);
  // Seventy frames of -234 bring the sway to -16380 while the mount's fix falls alongside.
  if (d->cameraState == 1 && d->driftCounter > 0) {
    d->driftCounter--;
    MoveFix(system, d);
    d->sway += d->swayStep;
  } else if (d->cameraState == 2) {
    // The negative count marks the first frame of stage 2; setting it to 30 keeps the deltas from
    // being loaded again.
    if (d->settleCounter < 0) {
      d->settleCounter = 30;
      d->fixDeltas[0] = 0, d->fixDeltas[1] = 0, d->fixDeltas[2] = 0x6000 / 30;
      // Integer division gives 546, and thirty frames of it make 16380, which cancels a full drift
      // exactly. The finish carries the player with no sway, so anything left over would show as a
      // jump.
      d->swayStep = 0x4000 / 30;
    }
    if (d->settleCounter > 0) {
      d->settleCounter--;
      MoveFix(system, d);
      d->sway += d->swayStep;
    }
  }
  if (result == BASE_ONE_TILE_LEFT || result == BASE_END)
    BeginFinish(system, d, result, 90, 16, -0x5A00, -0x700, -0x6E00, step);
  return EVENT_WAIT;
}

namespace {

// The last stretch; at the base's end the player stands on the other floor.
s32 FinishCascading(VizuRididSystem *system, s16 *step, const u8 *params, bool up) {
  CascadeData *d = Data(system);
  MapObject *player = Player(system);
  const s32 result = Carry(system, d, 0);
  CameraCheck(system, d, up);
  TurnMount(system, d);
  // Until the base arrives nothing below runs; on that frame the player is put on the new floor in
  // one go.
  if (result != BASE_END) return EVENT_WAIT;
  MapObject_SetX(player, MapObject_GetX(player) + VizuRididFile_Read<s16>(params + 6));
  // The y coordinate counts half tiles, so a parameter of -3 moves it by -6; the platform search
  // below halves it again.
  MapObject_SetY(player, MapObject_GetY(player) + 2 * VizuRididFile_Read<s16>(params + 8));
  MapObject_SetZ(player, MapObject_GetZ(player) + VizuRididFile_Read<s16>(params + 10));
  MapObject_UpdateCoords(player);
  const s32 dir = up ? 3 : 2;
  MapObject_Face(player, dir);
  MapObject_Turn(player, dir);
  const VEC_Vec zero = {0, 0, 0};
  // Clears the last of the bobbing, which would otherwise stay on the sprite after the ride.
  MapObject_SetSpriteJumpOffset(player, &zero);
  MapObject_SetSpritePosOffset(player, &zero);
  // Looks up the platform from the coordinates just changed, so it has to follow them.
  FindAndPrepareNewCurrentFloatingPlatform(system, MapObject_GetX(player), MapObject_GetY(player) / 2,
                                           MapObject_GetZ(player), VIZURIDID_PLATFORM_NONE);
  PlayerAvatar_SetDistortionState(Avatar(system), up ? 5 : 1);
  MapObject_SetHeightCalculationDisabled(player, up);
  if (OverworldAnimManager *mount = Mount(system)) {
    SetVec(UmbWorldSurfMountRenderer_GetExternalPosFixPtr(mount), 0, 0, 0);
    SetVec(UmbWorldSurfMountRenderer_GetExternalSpritePosOffsetPtr(mount), 0, 0, 0);
    // Leaves the mount at the angle from which the opposite cascade begins: 90 after going up, 270
    // after going down.
    SetOrbit(mount, (up ? 90 : 270) << 12);
    UmbWorldSurfMountRenderer_SetFixedRotationAngles(mount, dir, up ? 5 : 1);
    UmbWorldSurfMountRenderer_ClearFlags(mount, MOUNT_CASCADE_FLAGS);
  }
  Sound_StopEffect(SE_CASCADE, 0);
  if (!up) {
    SetPersistedMovingPlatformFlag(system, 7);
    InitSpecificMovingPlatformPropForMap(system, VIZURIDID_MAP_BOULDERS, 0);
  }
  *step = 4;
  return EVENT_WAIT;
}

// Gives the player one action at a time, each once he is ready for it. The readiness test comes
// before the count, so the command ends only after he is ready again following the last action.
s32 MoveAway(VizuRididSystem *system, const u32 *actions, u16 count) {
  CascadeData *d = Data(system);
  MapObject *player = Player(system);
  if (!LocalMapObj_IsAnimationSet(player)) return EVENT_WAIT;
  if (d->moveAwayCounter >= count) return EVENT_DONE;
  LocalMapObj_SetAnimationCode(player, actions[d->moveAwayCounter++]);
  return EVENT_WAIT;
}

}  // namespace

s32 EventCmdCascadeUp_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  CascadeData *d = Begin(system, 152, 3, -90, 4, 1, params);
  // Over the four frames of the turn the mount tips by -90 degrees and swings round by 180, while
  // the orbit goes from 270 by 27.5 a frame to 380, which wraps to 20. The finish adds 35 a frame,
  // reaching 90 in two.
  d->rotationSteps[0] = -0x16800, d->rotationSteps[1] = 0x2D000, d->rotationSteps[2] = 0;
  d->orbitAngle = 0x10E000, d->orbitStep = 0x1B800;
  SetFix(system, 0, 0, -0x7000);
  *step = 1;
  // Nothing is waited for, so the first frame of the turn runs in this same call.
  return EVENT_AGAIN;
}

s32 EventCmdCascadeDown_Init(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  CascadeData *d = Begin(system, 160, 2, 90, 32, 5, params);
  // The same turn as on the way up, spread over 32 frames: -90 and 180 degrees, with the orbit
  // falling from 90 by 2.1875 a frame to 20. Sixteen finishing frames of -6.875 then bring it to
  // 270.
  d->rotationSteps[0] = -0x2D00, d->rotationSteps[1] = 0x5A00, d->rotationSteps[2] = 0;
  d->orbitAngle = 0x5A000, d->orbitStep = -0x2300;
  SetFix(system, 0, 0, 0x6000);
  d->fixDeltas[0] = 0, d->fixDeltas[1] = 0, d->fixDeltas[2] = 0x200;
  *step = 1;
  return EVENT_AGAIN;
}

// The direction is a template argument, so each instance keeps the plain handler signature that
// the event table stores.
template <bool Up>
s32 EventCmdCascade_RotatePlayer(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *) {
  return RotatePlayer(system, step, Up);
}

template <bool Up>
s32 EventCmdCascade_FinishCascading(VizuRididSystem *system, FieldTask *, s16 *step, const u8 *params) {
  return FinishCascading(system, step, params, Up);
}

template <bool Up>
s32 EventCmdCascade_MoveAway(VizuRididSystem *system, FieldTask *, s16 *, const u8 *) {
  return Up ? MoveAway(system, sCascadeUpMoveAwayActions, 3) : MoveAway(system, sCascadeDownMoveAwayActions, 2);
}

// The bodies are in this source file, so the instances the event table points to have to be made
// here.
template s32 EventCmdCascade_RotatePlayer<true>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);
template s32 EventCmdCascade_RotatePlayer<false>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);
template s32 EventCmdCascade_FinishCascading<true>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);
template s32 EventCmdCascade_FinishCascading<false>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);
template s32 EventCmdCascade_MoveAway<true>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);
template s32 EventCmdCascade_MoveAway<false>(VizuRididSystem *, FieldTask *, s16 *, const u8 *);

}  // namespace QZ_NS
