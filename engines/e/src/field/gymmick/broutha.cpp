// The spider-ride gym: four creatures on twelve stops; riding one carries
// the player (and the walking companion) along a route of nodes to another
// stop. Two switches choose which routes exist. The record keeps each
// creature's stop (changed when a ride reaches its last node) and the
// switch bits (changed at once).
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"

#include "e/area_data.h"
#include "e/camera.h"
#include "e/companion_placement.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/map_prop_animation.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

// Runs the gym's rides and switches. BeginBrouthaGymKlokrouRide finds the creature at a stop,
// picks a route by that stop and the switch bits, and fills the runtime block at fs->gymmick. A
// field task then holds the script while a system task moves the creature, player and companion;
// the two hand control over through RideTask's step, and the field task frees the RideTask at
// RIDE_DONE. The runtime block belongs to the map and outlasts the ride, while the saved record
// keeps only the stops and switch bits.
enum : u32 {
  CREATURES = 4,
  SWITCH_STATES = 4,
  CREATURE_MODEL = 118,
  SWITCH0_MODEL_A = 116,
  SWITCH0_MODEL_B = 117,
  SWITCH1_MODEL_A = 115,
  SWITCH1_MODEL_B = 122,
  RIDE_SLOT = 1,
  SE_SWITCH = 1561,
  SE_RIDE = 2171,
  MOVE_BOARD_FORWARD = 12,
  MOVE_BOARD_REVERSED = 13,
  MOVE_RIDE = 73,
  MOVE_LAND = 74,
  RIDE_TASK_PRIORITY = 0,
  DIR_SOUTH_FACING = 1,
};
// Fixed-point values with 12 fraction bits: a tile is 16.0 units and a ride moves 2.0 units a
// tick, so a straight tile takes 8 ticks.
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, RIDE_SPEED = 0x2000, FX_ONE = 0x1000;

// Whole-tile coordinates; they are multiplied by TILE to become positions.
struct RouteNode {
  u16 x, z;
};
// nodeCount includes both ends, so a ride has one segment fewer. The destination is a zero-based
// stop, one less than the number in the list names. One list of nodes serves both directions.
struct RouteEntry {
  u16 nodeCount;
  u16 destination;
  const RouteNode *nodes;
};

// Steps run in this order. The field task acts on RIDE_SETTLE, RIDE_START and RIDE_DONE, the
// system task on those between, so only one of them moves the step on at any time.
enum : u32 {
  RIDE_SETTLE,
  RIDE_START,
  RIDE_BOARD,
  RIDE_BOARDED,
  RIDE_WIND_UP,
  RIDE_MOVE,
  RIDE_LAND,
  RIDE_SHAKE,
  RIDE_PAUSE,
  RIDE_STEP_OFF,
  RIDE_DONE,
};

// Made when the map's gym starts and reused by each ride. BeginBrouthaGymKlokrouRide resets the
// fields a ride reads first; the others are set at the step that needs them.
struct BrouthaRuntime {
  // Map prop indexes in the order of the saved stops, so ridden picks the creature in both.
  u32 props[CREATURES];
  // nodesPassed counts finished segments upward, while nodeIndex runs up or down the list.
  // riderOffset is 0 or 1: the tile along z the player takes, with the companion on the other.
  u8 nodesPassed, switchState, newSegment, ridden, start, reversed, nodeIndex, riderOffset;
  // The two signs are fixed at the start of a segment, because Axis may set the velocity they came
  // from to zero.
  u32 cameraDetached, xPositive, zPositive;
  // Stays on the last node after the ride, where Land reads it.
  const RouteNode *target;
  VEC_Vec position, velocity;
  u32 shakes, shakePhase;
  s32 shakeDelta;
  // Counts ticks for the wind-up and later for the pause, and is set to 0 before each.
  u32 frames;
};

// Shared by both tasks, so it must live until the system task has ended.
struct RideTask {
  u32 step;
  FieldSystem *fs;
};

} // namespace

// Indexed by stop, and used to place the creatures when the map's gym starts.
QZ_MACHDATA static RouteNode sKlokrouInitialPositions[BROUTHA_POSITIONS];
VAZ_ROM_TABLE("broutha_sKlokrouInitialPositions", sKlokrouInitialPositions, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_1to5[8];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_1to5", sKlokrouRoute_1to5, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_2to6[8];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_2to6", sKlokrouRoute_2to6, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_3to4[6];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_3to4", sKlokrouRoute_3to4, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_7to10[6];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_7to10", sKlokrouRoute_7to10, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_7to11[4];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_7to11", sKlokrouRoute_7to11, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_8to10[8];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_8to10", sKlokrouRoute_8to10, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_8to11[6];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_8to11", sKlokrouRoute_8to11, "u16")
QZ_MACHDATA static RouteNode sKlokrouRoute_8to12[4];
VAZ_ROM_TABLE("broutha_sKlokrouRoute_8to12", sKlokrouRoute_8to12, "u16")

// Each stop's four entries, by switch state: the ROM gives node counts and
// destinations, the program the lists.
#define ROUTE(list) {0, 0, list}
#define NONE {0, 0, nullptr}
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From1[SWITCH_STATES] = {ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From2[SWITCH_STATES] = {ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From3[SWITCH_STATES] = {ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From4[SWITCH_STATES] = {ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4), ROUTE(sKlokrouRoute_3to4)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From5[SWITCH_STATES] = {ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5), ROUTE(sKlokrouRoute_1to5)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From6[SWITCH_STATES] = {ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6), ROUTE(sKlokrouRoute_2to6)};
// Bit 0 of the index is switch 0 and bit 1 is switch 1. From here a ride needs switch 0 on, and
// switch 1 then chooses between the two lists.
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From7[SWITCH_STATES] = {NONE, ROUTE(sKlokrouRoute_7to10), NONE, ROUTE(sKlokrouRoute_7to11)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From8[SWITCH_STATES] = {ROUTE(sKlokrouRoute_8to10), ROUTE(sKlokrouRoute_8to12), ROUTE(sKlokrouRoute_8to11), ROUTE(sKlokrouRoute_8to12)};
// With no lists at all, a ride from this stop is refused at every switch state.
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From9[SWITCH_STATES] = {NONE, NONE, NONE, NONE};
// A list used to reach a stop is offered for the way back under the same switch state: 8to10 at
// state 0, 7to10 at state 1.
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From10[SWITCH_STATES] = {ROUTE(sKlokrouRoute_8to10), ROUTE(sKlokrouRoute_7to10), NONE, NONE};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From11[SWITCH_STATES] = {NONE, NONE, ROUTE(sKlokrouRoute_8to11), ROUTE(sKlokrouRoute_7to11)};
QZ_MACHDATA static RouteEntry sKlokrouRoutes_From12[SWITCH_STATES] = {NONE, ROUTE(sKlokrouRoute_8to12), NONE, ROUTE(sKlokrouRoute_8to12)};
#undef ROUTE
#undef NONE
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From1", sKlokrouRoutes_From1, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From2", sKlokrouRoutes_From2, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From3", sKlokrouRoutes_From3, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From4", sKlokrouRoutes_From4, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From5", sKlokrouRoutes_From5, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From6", sKlokrouRoutes_From6, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From7", sKlokrouRoutes_From7, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From8", sKlokrouRoutes_From8, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From9", sKlokrouRoutes_From9, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From10", sKlokrouRoutes_From10, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From11", sKlokrouRoutes_From11, "u16*2,ptr")
VAZ_ROM_TABLE("broutha_sKlokrouRoutes_From12", sKlokrouRoutes_From12, "u16*2,ptr")
QZ_MACHDATA static RouteEntry *sKlokrouRoutes_Froms[BROUTHA_POSITIONS] = {
    sKlokrouRoutes_From1, sKlokrouRoutes_From2, sKlokrouRoutes_From3,  sKlokrouRoutes_From4,
    sKlokrouRoutes_From5, sKlokrouRoutes_From6, sKlokrouRoutes_From7,  sKlokrouRoutes_From8,
    sKlokrouRoutes_From9, sKlokrouRoutes_From10, sKlokrouRoutes_From11, sKlokrouRoutes_From12};
// The direction whose segments keep the camera; the rider's place on the
// creature.
QZ_MACHDATA static VEC_Vec sKlokrouCameraDirection;
VAZ_ROM_TABLE("broutha_sKlokrouCameraDirection", sKlokrouCameraDirection, "s32")
QZ_MACHDATA static VEC_Vec sKlokrouRiderOffset;
VAZ_ROM_TABLE("broutha_sKlokrouRiderOffset", sKlokrouRiderOffset, "s32")

namespace {

u8 *Data(FieldSystem *fs) { return Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_BROUTHA); }
// A reference into the saved record, just past the four stop bytes, so writing to it changes the
// save data directly.
u32 &SwitchBits(FieldSystem *fs) { return *reinterpret_cast<u32 *>(Data(fs) + CREATURES); }
BrouthaRuntime *Runtime(FieldSystem *fs) { return static_cast<BrouthaRuntime *>(fs->gymmick); }
MapObject *Player(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }
// Null when no companion is walking along, which the callers take to mean the player rides alone.
MapObject *ActiveCompanion(FieldSystem *fs) { return FollowVren_IsActive(fs) ? FollowVren_GetMapObject(fs) : nullptr; }

// A list's rows: a node count past them would walk off its list.
u32 ListRows(const RouteNode *list) {
  // The row numbers repeat the array sizes declared above and must be changed along with them.
  const struct {
    const RouteNode *list;
    u32 rows;
  } lists[] = {{sKlokrouRoute_1to5, 8}, {sKlokrouRoute_2to6, 8}, {sKlokrouRoute_3to4, 6}, {sKlokrouRoute_7to10, 6},
               {sKlokrouRoute_7to11, 4}, {sKlokrouRoute_8to10, 8}, {sKlokrouRoute_8to11, 6}, {sKlokrouRoute_8to12, 4}};
  for (const auto &l : lists)
    if (l.list == list) return l.rows;
  // An unlisted list has no rows, so the count check in BeginBrouthaGymKlokrouRide turns it away.
  return 0;
}

// Stops count from 0 here, so these are the lists' far ends, named 4 to 6 and 10 to 12. Start 4 is
// From5, which walks the 1to5 list from its last node to its first.
bool Reversed(u32 start) { return (start >= 3 && start <= 5) || (start >= 9 && start <= 11); }

// Depends only on start and switchState, which are fixed when the ride begins, so the route can't
// change on the way. The mask keeps the second index within the four states; start must already be
// checked.
const RouteEntry &Route(const BrouthaRuntime *r) { return sKlokrouRoutes_Froms[r->start][r->switchState & 3]; }

// The switches' models show their bit by which of two animations they have.
void ShowSwitch(FieldSystem *fs, u32 model, u32 bit, BOOL attach) {
  QVS_G3dRenderObj *obj = Field3dObjectList_GetRenderObjectByID(fs->renderObjManager, model);
  // A model that isn't loaded, or a map without prop animations, is passed over and the saved bit
  // still counts.
  if (!obj || !fs->propAnimations) return;
  if (attach) MapPropAnimationManager_AddAnimationToRenderObj(model, bit, FALSE, obj, fs->propAnimations);
  else MapPropAnimationManager_RemoveAnimationFromRenderObj(fs->propAnimations, obj, model, bit);
}

// Each switch has two models and both must show the same bit.
void ShowSwitches(FieldSystem *fs, u32 state) {
  ShowSwitch(fs, SWITCH1_MODEL_A, (state >> 1) & 1, TRUE);
  ShowSwitch(fs, SWITCH0_MODEL_A, state & 1, TRUE);
  ShowSwitch(fs, SWITCH1_MODEL_B, (state >> 1) & 1, TRUE);
  ShowSwitch(fs, SWITCH0_MODEL_B, state & 1, TRUE);
}

MapProp *CreatureProp(FieldSystem *fs, const BrouthaRuntime *r) {
  return fs->mapProps ? MapPropManager_GetMapPropByIndex(fs->mapProps, (u8)r->props[r->ridden]) : nullptr;
}

// Sets up the way from the current node to the next one. It needs such a node to exist: a route
// has at least two, and Ride asks for a segment only while one is left.
void NewSegment(BrouthaRuntime *r, MapLoadManager *loads, PlayerAvatar *avatar) {
  const RouteNode *nodes = Route(r).nodes;
  const RouteNode &from = nodes[r->nodeIndex];
  r->target = &nodes[r->reversed ? r->nodeIndex - 1 : r->nodeIndex + 1];
  // Only the direction matters, as the vector is normalised next, so tiles needn't be scaled to
  // their real size.
  VEC_Vec v = {(r->target->x - from.x) * FX_ONE, 0, (r->target->z - from.z) * FX_ONE};
  // An axis without movement counts as positive; its position already equals its goal, so Axis
  // reports it done at once.
  r->xPositive = v.x >= 0, r->zPositive = v.z >= 0;
  VEC_Vec dir;
  VEC_Normalize(&v, &dir);
  // The speed is shared between the axes: a segment of 3 by 4 tiles moves 1.2 and 1.6 units a
  // tick.
  r->velocity = {FX_Mul(dir.x, RIDE_SPEED), FX_Mul(dir.y, RIDE_SPEED), FX_Mul(dir.z, RIDE_SPEED)};
  // Segments off the camera's direction leave the camera where it is.
  const FX_fx32 along = VEC_DotProduct(&dir, &sKlokrouCameraDirection);
  // The product is 0 for a segment at right angles to the camera's direction, and neither 0 nor
  // FX_ONE for a slanting one, which lets go of the tracked target.
  if (!r->cameraDetached && along != 0 && along != FX_ONE) {
    if (loads) MapLoadManager_ForgetTrackedTarget(loads);
    r->cameraDetached = 1;
  } else if (r->cameraDetached) {
    // From the segment after a detached one, the camera follows the player's position again.
    if (loads && avatar) MapLoadManager_TrackTarget(PlayerAvatar_GetPositionVector(avatar), loads);
    r->cameraDetached = 0;
  }
  r->newSegment = 0;
}

// An axis stops when its next step reaches or passes its goal.
bool Axis(FX_fx32 *velocity, FX_fx32 position, FX_fx32 goal, u32 positive) {
  // With the goal at 0x30000 and a speed of 0x2000, a position of 0x2F000 would step to 0x31000:
  // the axis stops short and waits there. Ride puts it exactly on the goal once the other axis is
  // done as well.
  const FX_fx32 next = position + *velocity;
  if (next == goal) return true;
  if (positive ? next > goal : next < goal) {
    *velocity = 0;
    return true;
  }
  return false;
}

// Moves the creature and its riders together from the one ride position, which keeps them from
// drifting apart.
void PlaceRiders(FieldSystem *fs, BrouthaRuntime *r) {
  if (MapProp *prop = CreatureProp(fs, r)) {
    // The ride position lies on the tile's edge, while the model stands half a tile along x, as it
    // was placed at the start.
    const VEC_Vec at = {r->position.x + HALF_TILE, r->position.y, r->position.z};
    MapProp_SetTranslation(prop, &at);
  }
  VEC_Vec rider = {r->position.x + sKlokrouRiderOffset.x, r->position.y + sKlokrouRiderOffset.y,
                   r->position.z + sKlokrouRiderOffset.z};
  VEC_Vec *player = MapObject_GetPositionVector(Player(fs));
  *player = rider;
  // Player and companion take neighbouring tiles along z. With riderOffset 0 the player has the
  // nearer z and the companion the next tile; with 1 they swap.
  player->z += r->riderOffset * TILE;
  if (MapObject *companion = ActiveCompanion(fs)) {
    VEC_Vec *c = MapObject_GetPositionVector(companion);
    *c = rider;
    c->z += (1 - r->riderOffset) * TILE;
  }
}

// The ride's last node: the creature's new stop is saved.
void EndRide(FieldSystem *fs, BrouthaRuntime *r) {
  // The creature's number is also its byte in the saved data.
  Data(fs)[r->ridden] = (u8)Route(r).destination;
  if (fs->propOneShotAnimations)
    MapPropOneShotAnimationManager_UnloadAnimation(fs->propAnimations, fs->propOneShotAnimations, RIDE_SLOT);
  StopSE(SE_RIDE, 0);
}

void Ride(FieldSystem *fs, BrouthaRuntime *r, RideTask *task) {
  // This must come before the goal is read, since it chooses the target. The first tick of a ride
  // goes through here too.
  if (r->newSegment) NewSegment(r, fs->mapLoadManager, fs->playerAvatar);
  const FX_fx32 goalX = r->target->x * TILE, goalZ = r->target->z * TILE;
  // Both axes are tested on every tick, without short-circuiting, because the test also stops an
  // axis that would overshoot.
  const bool x = Axis(&r->velocity.x, r->position.x, goalX, r->xPositive);
  const bool z = Axis(&r->velocity.z, r->position.z, goalZ, r->zPositive);
  if (x && z) {
    // Snapping to the node takes away the remainder left by a stopped axis, so small errors don't
    // add up over the segments.
    r->position.x = goalX, r->position.z = goalZ;
    // With 4 nodes there are 3 segments: after the first and second the ride goes on, after the
    // third it ends.
    if (++r->nodesPassed < Route(r).nodeCount - 1) {
      r->nodeIndex = (u8)(r->reversed ? r->nodeIndex - 1 : r->nodeIndex + 1);
      r->newSegment = 1;
    } else {
      EndRide(fs, r);
      task->step = RIDE_LAND;
    }
  } else {
    r->position.x += r->velocity.x, r->position.z += r->velocity.z;
  }
  // Runs on the last tick as well, so the riders are at the final node before landing.
  PlaceRiders(fs, r);
}

// A missing companion counts as done, so waiting for both also works for the player alone.
bool MovementDone(MapObject *o) { return !o || MapObject_ClearHeldMovementIfActive(o); }

// Gives player and companion the same movement, chosen by the route's direction. It serves both
// for getting on and for getting off.
void Board(FieldSystem *fs, BrouthaRuntime *r) {
  const u32 move = r->reversed ? MOVE_BOARD_REVERSED : MOVE_BOARD_FORWARD;
  MapObject_SetHeldMovement(Player(fs), move);
  if (MapObject *c = ActiveCompanion(fs)) MapObject_SetHeldMovement(c, move);
}

void Land(FieldSystem *fs, BrouthaRuntime *r) {
  MapObject *player = Player(fs);
  // The ride changed only the position vectors, so the grid coordinates still have to be brought
  // to the last node before the movement commands that follow.
  const s32 x = r->target->x, z = r->target->z;
  MapObject_SetCurrentX(player, x), MapObject_SetCurrentY(player, 0), MapObject_SetCurrentZ(player, z + r->riderOffset);
  MapObject_SetPreviousX(player, x), MapObject_SetPreviousY(player, 0);
  MapObject_SetPreviousZ(player, z + r->riderOffset);
  MapObject_SetHeldMovement(player, MOVE_LAND);
  if (MapObject *c = ActiveCompanion(fs)) {
    // The companion takes the tile the player doesn't, as during the ride.
    MapObject_SetCurrentX(c, x), MapObject_SetCurrentY(c, 0), MapObject_SetCurrentZ(c, z + 1 - r->riderOffset);
  }
  r->shakes = r->shakePhase = 0;
  // The facing decides only which way the first nudge goes.
  r->shakeDelta = PlayerAvatar_GetFacingDirection(fs->playerAvatar) == DIR_SOUTH_FACING ? FX_ONE : -FX_ONE;
}

// Four nudges two frames apart, each the other way.
bool Shake(FieldSystem *fs, BrouthaRuntime *r) {
  // Nudges fall on ticks 1, 3, 5 and 7, and the fourth ends the step. With signs alternating they
  // add up to zero, so the camera ends where it began.
  if (r->shakePhase == 0) {
    const VEC_Vec by = {0, 0, r->shakeDelta};
    if (Camera *camera = static_cast<Camera *>(fs->camera)) Camera_OffsetLookAtPosAndTarget(&by, camera);
    r->shakes++;
  }
  if (++r->shakePhase > 1) {
    r->shakePhase = 0;
    r->shakeDelta = -r->shakeDelta;
  }
  return r->shakes >= 4;
}

// Runs the ride from boarding to stepping off, with at most one wait or movement step a tick.
// Steps left to the field task fall to the default and do nothing.
void SysTask_DoKlokrouRide(SysTask *self, void *data) {
  auto *task = static_cast<RideTask *>(data);
  FieldSystem *fs = task->fs;
  BrouthaRuntime *r = Runtime(fs);
  switch (task->step) {
  case RIDE_BOARD:
    Board(fs, r);
    // The step moves on before falling through, so the boarding movement is given only once while
    // later ticks wait for it.
    task->step = RIDE_BOARDED;
    [[fallthrough]];
  case RIDE_BOARDED:
    if (!MovementDone(Player(fs)) || !MovementDone(ActiveCompanion(fs))) return;
    MapObject_SetHeldMovement(Player(fs), MOVE_RIDE);
    r->frames = 0;
    task->step = RIDE_WIND_UP;
    return;
  case RIDE_WIND_UP:
    // Holds for five ticks; the animation, the sound and the move begin on the fifth.
    if (++r->frames < 5) return;
    // Without the prop or the animation manager the ride still runs, just without the walk.
    if (MapProp *prop = CreatureProp(fs, r); prop && fs->propOneShotAnimations) {
      // One pass of the creature's walk a ride; the slot is unloaded at the end.
      MapPropOneShotAnimationManager_LoadPropAnimations(fs->propAnimations, fs->propOneShotAnimations, RIDE_SLOT,
                                                        CREATURE_MODEL, MapProp_GetRenderSurface(prop),
                                                        MapProp_GetResModel(prop), ov01_021FB9E0(fs->areaDataManager),
                                                        1, 1, FALSE);
      MapPropOneShotAnimationManager_PlayAnimation(fs->propOneShotAnimations, RIDE_SLOT, 0);
    }
    PlaySE(SE_RIDE);
    task->step = RIDE_MOVE;
    return;
  case RIDE_MOVE: Ride(fs, r, task); return;
  case RIDE_LAND:
    Land(fs, r);
    task->step = RIDE_SHAKE;
    return;
  case RIDE_SHAKE:
    if (!Shake(fs, r)) return;
    r->frames = 0;
    task->step = RIDE_PAUSE;
    return;
  case RIDE_PAUSE:
    if (++r->frames < 9) return;
    // The same movement that took them on now takes them off.
    Board(fs, r);
    task->step = RIDE_STEP_OFF;
    return;
  case RIDE_STEP_OFF:
    if (!MovementDone(Player(fs))) return;
    if (MapObject *c = ActiveCompanion(fs)) {
      if (!MapObject_ClearHeldMovementIfActive(c)) return;
      MapObject_ClearHeldMovement(c);
    }
    // The RideTask may be freed as soon as the field task sees RIDE_DONE, so this system task must
    // not run again after setting it.
    SysTask_Destroy(self);
    task->step = RIDE_DONE;
    return;
  default: return;
  }
}

BOOL Task_DoKlokrouRide(TaskManager *manager) {
  auto *task = static_cast<RideTask *>(TaskManager_GetEnvironment(manager));
  switch (task->step) {
  case RIDE_SETTLE:
    // The called task has to finish before this one runs again, so the ride starts only after it.
    TaskManager_Call(manager, ov01_02205A60, nullptr);
    task->step = RIDE_START;
    return FALSE;
  case RIDE_START:
    // If the system task can't be made, the step goes straight to RIDE_DONE; otherwise the field
    // task would hold the script forever.
    task->step = SysTask_CreateOnMainQueue(SysTask_DoKlokrouRide, task, RIDE_TASK_PRIORITY) ? RIDE_BOARD : RIDE_DONE;
    return FALSE;
  case RIDE_DONE: Heap_Free(task); return TRUE;
  default: return FALSE;
  }
}

// Keeps the script waiting until the switch's sound has ended.
BOOL Task_WaitSwitchFlipSFX(TaskManager *) { return !IsSEPlaying(SE_SWITCH); }

void Refused(const char *why, u32 value) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: the spider-ride gym %s (%u)\n", why, value);
}

} // namespace

void GymmickInit_Broutha(FieldSystem *fs) {
  auto *r = static_cast<BrouthaRuntime *>(Gymmick_NewRuntime(fs, sizeof(BrouthaRuntime)));
  if (!r) return;
  const u8 *stops = Data(fs);
  for (u32 i = 0; i < CREATURES && fs->mapProps; i++) {
    // A stop outside the table falls back to stop 0 rather than reading past its end.
    const RouteNode &at = sKlokrouInitialPositions[stops[i] < BROUTHA_POSITIONS ? stops[i] : 0];
    // The creature stands half a tile in along x only.
    const VEC_Vec pos = {at.x * TILE + HALF_TILE, 0, at.z * TILE};
    r->props[i] = MapPropManager_LoadOne(fs->mapProps, CREATURE_MODEL, &pos, nullptr);
  }
  const u32 state = SwitchBits(fs);
  // Only two bits are known, so a larger value leaves the switch models without their animations.
  if (state > 3) QJX_AssertFail();
  else ShowSwitches(fs, state);
}

void GymmickFree_Broutha(FieldSystem *fs) { Gymmick_FreeRuntime(fs); }

void FlipBrouthaGymSwitch(FieldSystem *fs, u32 which) {
  PlaySE(SE_SWITCH);
  // A refused switch still reaches the wait below, because its sound has already started.
  if (which > 1) {
    Refused("has no switch", which);
  } else {
    u32 &bits = SwitchBits(fs);
    // The old bit is kept because it names the animation to take off. With bits at 1, flipping
    // switch 1 has old 0 and leaves bits at 3; its two models lose animation 0 and gain animation
    // 1.
    const u32 mask = 1u << which, old = (bits & mask) ? 1 : 0;
    bits ^= mask;
    const u32 models[2][2] = {{SWITCH0_MODEL_A, SWITCH0_MODEL_B}, {SWITCH1_MODEL_A, SWITCH1_MODEL_B}};
    for (u32 model : models[which]) {
      ShowSwitch(fs, model, old, FALSE);
      ShowSwitch(fs, model, old ^ 1, TRUE);
    }
  }
  TaskManager_Call(fs->task, Task_WaitSwitchFlipSFX, nullptr);
}

// Returns TRUE only when a ride task has been called; every refusal comes before that and leaves
// nothing allocated.
BOOL BeginBrouthaGymKlokrouRide(FieldSystem *fs, u32 position) {
  BrouthaRuntime *r = Runtime(fs);
  if (!r) return FALSE;
  const u8 *stops = Data(fs);
  // CREATURES stands for no creature found, and the search stops at the first match.
  u32 ridden = CREATURES;
  for (u32 i = 0; i < CREATURES && ridden == CREATURES; i++)
    if (stops[i] == position) ridden = i;
  // Must come before Route, which uses the position as an index without checking it.
  if (position >= BROUTHA_POSITIONS || ridden == CREATURES) {
    Refused("has no creature at the stop", position);
    return FALSE;
  }
  // Route reads both of these fields, so they are set before it is called.
  r->start = (u8)position;
  r->switchState = (u8)SwitchBits(fs);
  const RouteEntry &route = Route(r);
  // The ROM's count must fit its list, and a ride needs two nodes.
  if (!route.nodes || route.nodeCount < 2 || route.nodeCount > ListRows(route.nodes)) {
    std::fprintf(stderr, "qzport: vaz: the spider-ride gym has no route from stop %u at switch state %u\n", position,
                 r->switchState & 3u);
    return FALSE;
  }
  auto *task = static_cast<RideTask *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(RideTask)));
  if (!task) return FALSE;
  task->step = RIDE_SETTLE;
  task->fs = fs;
  r->position.y = 0;
  r->nodesPassed = 0;
  r->newSegment = 1;
  r->cameraDetached = 0;
  r->ridden = (u8)ridden;
  // A reversed ride starts on the last node, 7 of an 8-node list, and puts the player one tile
  // further along z.
  r->reversed = Reversed(position);
  r->nodeIndex = (u8)(r->reversed ? route.nodeCount - 1 : 0);
  r->riderOffset = r->reversed;
  r->position.x = route.nodes[r->nodeIndex].x * TILE;
  r->position.z = route.nodes[r->nodeIndex].z * TILE;
  // The runtime must be complete by now, because both tasks read it without setting it up again.
  TaskManager_Call(fs->task, Task_DoKlokrouRide, task);
  return TRUE;
}

} // namespace QZ_NS
