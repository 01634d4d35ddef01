// The rotating-platform gym: three platforms in a lava room, each with a
// rotate button at its centre and a push button at either side. A turn
// sweeps the platform a quarter turn about its centre when its walls and
// sweep are free (or swings it to what blocks it and back); a push carries
// it and the player its short side's length, or bounces back. The record
// keeps each platform's centre and rotation, changed only by a completed
// turn or push; on a platform the tiles are walkable, bare lava is not.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// Each platform is held as lists of map tiles around its centre: buttons, bordering rows, turn
// sweep and walkable footprint. A player step onto a button tile starts one field task, which
// turns the platform itself or, for a push, hands the sliding to a system task. The two share the
// action's step field: in a push the field task acts on 0, 3 and 7, the system task on 1, 2 and 4
// to 6. A finished move updates tile lists and record together, and Init rebuilds the lists from
// the record.
QZ_MACHDATA static u32 sPlatformModels[PEVRAEGLO_PLATFORMS];
VAZ_ROM_TABLE("pevraeglo_sPlatformModels", sPlatformModels, "u32")
QZ_MACHDATA static VEC_Vec sPlatformBasePosition;
VAZ_ROM_TABLE("pevraeglo_sPlatformBasePosition", sPlatformBasePosition, "s32")
QZ_MACHDATA static u8 sMainAreaRotationExtents_Type0[14];
VAZ_ROM_TABLE("pevraeglo_sMainAreaRotationExtents_Type0", sMainAreaRotationExtents_Type0, "u8")
QZ_MACHDATA static u8 sMainAreaRotationExtents_Type1[24];
VAZ_ROM_TABLE("pevraeglo_sMainAreaRotationExtents_Type1", sMainAreaRotationExtents_Type1, "u8")
QZ_MACHDATA static u8 sLeadingEdgeRotationExtents_Type0[5];
VAZ_ROM_TABLE("pevraeglo_sLeadingEdgeRotationExtents_Type0", sLeadingEdgeRotationExtents_Type0, "u8")

namespace {

// Entries count in units of 256 of the angle: 20 lets the platform swing 20 * 256 = 5120, while 64
// is a full quarter and so sets no limit.
constexpr u8 sLeadingEdgeRotationExtents_Type1[4] = {64, 20, 30, 46};

enum : u32 {
  SE_ACTION = 2306,
  SE_BLOCKED = 2324,
  ACTION_ROTATE = 1,
  ACTION_FORWARD = 2,
  ACTION_BACKWARD = 3,
  PUSH_TASK_PRIORITY = 0,
  WALL_FREE = 255,
  QUARTER_STEPS = 16,
  EXTENT_FULL = 64,
};
// QUARTER must stay QUARTER_STEPS times TURN_STEP, 16 * 0x400 = 0x4000, or the drawn angle drifts
// from the stored rotation.
constexpr s32 TILE = 0x10000, HALF_TILE = 0x8000, QUARTER = 0x4000, TURN_STEP = 0x400;

struct Tile {
  s32 x, z;
};

// The lists hold map tiles already turned to the current rotation, filled only up to longSide,
// shortSide or SweepCount. The order of sweep and leading matters, because the extents tables are
// read with the same index.
struct PevraegloPlatform {
  u32 kind;
  u8 shortSide, longSide, rotation, prop;
  Tile centre, forward, backward, centreCopy;
  Tile plusX[8], minusX[8], farEnd[5], nearEnd[5], sweep[24], leading[5], footprint[18];
};

struct PevraegloRuntime {
  FieldSystem *fs;
  PevraegloPlatform platforms[PEVRAEGLO_PLATFORMS];
};

// Steps 0 to 7 belong to a push and 8 to 12 to a turn. For a push, moved counts whole tiles and
// frames the runs within one tile.
struct PevraegloAction {
  u32 step;
  Tile leading[8];
  u8 platform, moved, toMove, frames;
  u32 action, direction;
  VEC_Vec velocity;
  s32 swung;
  u32 limit;
  s32 start;
  FieldSystem *fs;
};

// The record: centre x and z of each platform (u16), then its rotation.
u8 *Data(FieldSystem *fs) { return Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_PEVRAEGLO); }
u16 Get16(const u8 *at) { return (u16)(at[0] | at[1] << 8); }
void Put16(u8 *at, u16 v) { at[0] = (u8)v, at[1] = (u8)(v >> 8); }

PevraegloRuntime *Runtime(FieldSystem *fs) { return static_cast<PevraegloRuntime *>(fs->gymmick); }
u32 SweepCount(const PevraegloPlatform &p) { return p.kind ? 24 : 14; }

// One quarter sends the offset (1, 0) to (0, 1): about centre (10, 10), tile (11, 10) becomes (10,
// 11). Push direction 0 turns into 1 the same way.
Tile Turned(Tile t, Tile c, u32 quarters) {
  switch (quarters & 3) {
  case 1: return {c.x - (t.z - c.z), c.z + (t.x - c.x)};
  case 2: return {c.x - (t.x - c.x), c.z - (t.z - c.z)};
  case 3: return {c.x + (t.z - c.z), c.z - (t.x - c.x)};
  default: return t;
  }
}

void Column(Tile *out, s32 x, s32 zFrom, s32 zTo) {
  for (s32 z = zFrom, i = 0; zFrom <= zTo ? z <= zTo : z >= zTo; z += zFrom <= zTo ? 1 : -1) out[i++] = {x, z};
}
void Row(Tile *out, s32 z, s32 xFrom, s32 xTo) {
  for (s32 x = xFrom, i = 0; x <= xTo; x++) out[i++] = {x, z};
}

// Names the lists to be turned, with their used lengths; a list left out would stay behind after a
// turn. The centre is the pivot and needs no turning.
template <class F> static void EachList(PevraegloPlatform *p, F f) {
  f(&p->forward, 1u), f(&p->backward, 1u);
  f(p->plusX, (u32)p->longSide), f(p->minusX, (u32)p->longSide), f(p->farEnd, (u32)p->shortSide);
  f(p->nearEnd, (u32)p->shortSide), f(p->sweep, SweepCount(*p)), f(p->leading, (u32)p->shortSide), f(p->footprint, 18u);
}

void TurnAll(PevraegloPlatform *p, Tile about, u32 quarters) {
  EachList(p, [&](Tile *list, u32 n) {
    for (u32 i = 0; i < n; i++) list[i] = Turned(list[i], about, quarters);
  });
}

// Lays out the unturned platform, then turns it by rotation. For kind 0 at centre (10, 10) the
// body spans x 8 to 12 and z 8 to 14, so plusX is the column x = 13, minusX x = 7, farEnd the row
// z = 15 and nearEnd z = 7. The centre has two tiles before it along the long side and four after.
void PevraegloPlatform_Init(PevraegloPlatform *p, u32 index, Tile c, u8 rotation, u8 prop) {
  std::memset(p, 0, sizeof *p);
  p->kind = index == 1;
  p->shortSide = p->kind ? 4 : 5, p->longSide = p->kind ? 8 : 7;
  p->rotation = rotation, p->prop = prop;
  p->centre = p->centreCopy = c;
  p->forward = {c.x + 1, c.z}, p->backward = {c.x - 1, c.z};
  const s32 longEnd = c.z + p->longSide - 3, shortEnd = c.x + p->shortSide - 3;
  Column(p->plusX, c.x + (p->kind ? 2 : 3), c.z - 2, longEnd);
  Column(p->minusX, c.x - 3, c.z - 2, longEnd);
  Row(p->farEnd, longEnd + 1, c.x - 2, shortEnd);
  Row(p->nearEnd, c.z - 3, c.x - 2, shortEnd);
  // For the same centre these are x = 6 and x = 5, each from z = 14 down to 8, 14 tiles in all;
  // kind 1 has three columns of 8.
  for (s32 col = 0; col < (p->kind ? 3 : 2); col++) Column(p->sweep + col * p->longSide, c.x - 4 - col, longEnd, c.z - 2);
  Column(p->leading, c.x + 3, c.z - 2, c.z - 3 + p->shortSide);
  for (s32 r = 0; r < 6; r++) Row(p->footprint + 3 * r, c.z - 1 + r, c.x - 1, c.x + 1);
  TurnAll(p, c, rotation);
}

bool Free(FieldSystem *fs, Tile t) { return !TerrainCollisionManager_CheckCollision(fs, t.x, t.z); }

u32 PevraegloGymmick_CheckWallCollision(FieldSystem *fs, const Tile *list, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (!Free(fs, list[i])) return i;
  return WALL_FREE;
}

u32 Extent(FieldSystem *fs, const Tile *list, const u8 *table, u32 count) {
  // The first blocked tile with an entry below 64 decides, even if a later one has a smaller
  // value.
  for (u32 i = 0; i < count; i++)
    if (!Free(fs, list[i]) && table[i] < EXTENT_FULL) return (u32)table[i] * 256;
  return QUARTER;
}

// 0: no turn; a quarter or more: a full turn; else the swing's limit.
u32 RotationLimit(FieldSystem *fs, const PevraegloPlatform &p) {
  // A blocked tile on these borders stops the turn before it starts; of plusX only the first
  // shortSide - 1 tiles count, 4 of 7 for kind 0.
  if (PevraegloGymmick_CheckWallCollision(fs, p.farEnd, p.shortSide) != WALL_FREE ||
      PevraegloGymmick_CheckWallCollision(fs, p.nearEnd, p.shortSide) != WALL_FREE ||
      PevraegloGymmick_CheckWallCollision(fs, p.minusX, p.longSide) != WALL_FREE ||
      PevraegloGymmick_CheckWallCollision(fs, p.plusX, p.shortSide - 1u) != WALL_FREE)
    return 0;
  const u32 main = Extent(fs, p.sweep, p.kind ? sMainAreaRotationExtents_Type1 : sMainAreaRotationExtents_Type0,
                          SweepCount(p));
  const u32 edge = Extent(fs, p.leading, p.kind ? sLeadingEdgeRotationExtents_Type1 : sLeadingEdgeRotationExtents_Type0,
                          p.shortSide);
  return main < edge ? main : edge;
}

MapProp *Prop(FieldSystem *fs, const PevraegloPlatform &p) { return MapPropManager_GetMapPropByIndex(fs->mapProps, p.prop); }

BOOL Finish(TaskManager *, PevraegloAction *a) {
  StopSE(SE_ACTION, 0);
  Heap_Free(a);
  return TRUE;
}

BOOL Rotate(TaskManager *task, PevraegloAction *a) {
  FieldSystem *fs = a->fs;
  PevraegloPlatform &p = Runtime(fs)->platforms[a->platform];
  s32 &angle = Prop(fs, p)->rotation[1];
  switch (a->step) {
  case 8:
    a->limit = RotationLimit(fs, p);
    if (a->limit == 0) {
      a->step = 12;
    } else if (a->limit >= (u32)QUARTER) {
      a->frames = 0;
      a->step = 9;
    } else {
      a->start = angle, a->swung = 0;
      PlaySE(SE_BLOCKED);
      a->step = 10;
    }
    return FALSE;
  case 9:
    angle -= TURN_STEP;
    if (++a->frames < QUARTER_STEPS) return FALSE;
    // Rotation counts up while the angle goes down, matching the rotation * -QUARTER that Init
    // loads with. The lists turn by a single quarter because they already stand at the old
    // rotation.
    p.rotation = (u8)((p.rotation + 1) & 3);
    Data(fs)[12 + a->platform] = p.rotation;
    TurnAll(&p, p.centre, 1);
    a->step = 12;
    return FALSE;
  case 10:
    angle -= TURN_STEP, a->swung += TURN_STEP;
    // A limit of 7680 is passed on the eighth run, at 8192, so the angle is set to exactly start -
    // 7680.
    if (a->swung >= (s32)a->limit) angle = a->start - (s32)a->limit, a->step = 11;
    return FALSE;
  case 11:
    angle += TURN_STEP, a->swung -= TURN_STEP;
    // The way back also takes those eight runs and would overshoot by 512, so the angle is set to
    // start outright.
    if (a->swung <= 0) angle = a->start, a->step = 12;
    return FALSE;
  default: return Finish(task, a);
  }
}

// Moves prop and player by the same half tile, so he keeps his place on the platform; his tile
// coordinates are left alone.
void Slide(FieldSystem *fs, PevraegloAction *a) {
  MapProp *prop = Prop(fs, Runtime(fs)->platforms[a->platform]);
  VEC_Vec at;
  MapProp_GetTranslation(&at, prop);
  at.x += a->velocity.x, at.z += a->velocity.z;
  MapProp_SetTranslation(prop, &at);
  VEC_Vec *player = MapObject_GetPositionVector(PlayerAvatar_GetMapObject(fs->playerAvatar));
  player->x += a->velocity.x, player->z += a->velocity.z;
}

void SysTask_Push(SysTask *self, void *data) {
  auto *a = static_cast<PevraegloAction *>(data);
  FieldSystem *fs = a->fs;
  const Tile step = a->direction == 0 ? Tile{1, 0} : a->direction == 1 ? Tile{0, 1} : a->direction == 2 ? Tile{-1, 0} : Tile{0, -1};
  const u32 wall = Runtime(fs)->platforms[a->platform].longSide;
  switch (a->step) {
  // The tiles just ahead are tested before each tile of travel, so a blocked slide stops at a tile
  // boundary.
  case 1:
    a->frames = 0;
    a->step = PevraegloGymmick_CheckWallCollision(fs, a->leading, wall) == WALL_FREE ? 2 : 4;
    return;
  case 2:
    Slide(fs, a);
    if (++a->frames < 2) return;
    for (u32 i = 0; i < wall; i++) a->leading[i].x += step.x, a->leading[i].z += step.z;
    if (++a->moved < a->toMove) {
      a->step = 1;
      return;
    }
    // Slide wrote only the position, so the tile coordinates catch up here.
    if (MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar)) {
      const VEC_Vec *v = MapObject_GetPositionVector(player);
      MapObject_SetCurrentX(player, v->x / TILE), MapObject_SetCurrentZ(player, v->z / TILE);
      MapObject_SetPreviousX(player, v->x / TILE), MapObject_SetPreviousZ(player, v->z / TILE);
    }
    // Step 3 hands back to Push, whose last step frees the action, so this task has to be gone by
    // then.
    SysTask_Destroy(self);
    a->step = 3;
    return;
  case 4:
    PlaySE(SE_BLOCKED);
    a->step = 5;
    return;
  case 5:
    if (a->moved == 0) {
      SysTask_Destroy(self);
      a->step = 7;
      return;
    }
    // With the velocity reversed, Slide retraces the moved tiles in two runs each: 3 tiles take 6
    // runs and end at the starting place.
    a->velocity.x = -a->velocity.x, a->velocity.z = -a->velocity.z;
    a->frames = 0;
    a->step = 6;
    return;
  case 6:
    Slide(fs, a);
    if (++a->frames < 2) return;
    a->frames = 0;
    if (--a->moved > 0) return;
    SysTask_Destroy(self);
    a->step = 7;
    return;
  default: return;
  }
}

BOOL Push(TaskManager *task, PevraegloAction *a) {
  FieldSystem *fs = a->fs;
  PevraegloPlatform &p = Runtime(fs)->platforms[a->platform];
  switch (a->step) {
  case 0:
    // Both lists are already turned, so either is the edge ahead at any rotation. The slide shifts
    // its copy, and a blocked push leaves the platform's own list as it was.
    std::memcpy(a->leading, a->action == ACTION_FORWARD ? p.plusX : p.minusX, sizeof a->leading);
    a->step = SysTask_CreateOnMainQueue(SysTask_Push, a, PUSH_TASK_PRIORITY) ? 1 : 7;
    return FALSE;
  case 3: {
    VEC_Vec at;
    MapProp_GetTranslation(&at, Prop(fs, p));
    // The prop stands at the middle of a tile and the division drops the half: 15.5 tiles gives
    // 15.
    const Tile c = {at.x / TILE, at.z / TILE};
    u8 *d = Data(fs);
    Put16(d + 2 * a->platform, (u16)c.x), Put16(d + 6 + 2 * a->platform, (u16)c.z);
    // Rotation and prop are passed by value, so they outlast the memset that clears the platform.
    PevraegloPlatform_Init(&p, a->platform, c, p.rotation, p.prop);
    a->step = 7;
    return FALSE;
  }
  case 7: return Finish(task, a);
  default: return FALSE;
  }
}

BOOL Task_PevraegloAction(TaskManager *task) {
  auto *a = static_cast<PevraegloAction *>(TaskManager_GetEnvironment(task));
  return a->action == ACTION_ROTATE ? Rotate(task, a) : Push(task, a);
}

bool Same(Tile a, s32 x, s32 z) { return a.x == x && a.z == z; }

BOOL PevraegloGymmick_TryStartPevraegloAction(FieldSystem *fs, PevraegloRuntime *r) {
  const s32 x = (s32)PlayerAvatar_GetXCoord(fs->playerAvatar), z = (s32)PlayerAvatar_GetZCoord(fs->playerAvatar);
  for (u32 i = 0; i < PEVRAEGLO_PLATFORMS; i++) {
    const PevraegloPlatform &p = r->platforms[i];
    const u32 action = Same(p.centre, x, z)     ? ACTION_ROTATE
                       : Same(p.forward, x, z)  ? ACTION_FORWARD
                       : Same(p.backward, x, z) ? ACTION_BACKWARD
                                                : (u32)0;
    if (!action) continue;
    auto *a = static_cast<PevraegloAction *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(PevraegloAction)));
    if (!a) return FALSE;
    std::memset(a, 0, sizeof *a);
    a->fs = fs, a->platform = (u8)i, a->action = action;
    if (action == ACTION_ROTATE) {
      a->step = 8;
    } else {
      a->toMove = p.shortSide;
      // Forward is +x at rotation 0 and turns with the platform: backward at rotation 3 gives (3 +
      // 2) & 3 = 1, which is +z.
      a->direction = (p.rotation + (action == ACTION_FORWARD ? 0u : 2u)) & 3;
      const s32 v[4][2] = {{HALF_TILE, 0}, {0, HALF_TILE}, {-HALF_TILE, 0}, {0, -HALF_TILE}};
      a->velocity = {v[a->direction][0], 0, v[a->direction][1]};
    }
    PlaySE(SE_ACTION);
    FieldSystem_CreateTask(fs, Task_PevraegloAction, a);
    return TRUE;
  }
  return FALSE;
}

} // namespace

void GymmickInit_Pevraeglo(FieldSystem *fs) {
  auto *r = static_cast<PevraegloRuntime *>(Gymmick_NewRuntime(fs, sizeof(PevraegloRuntime)));
  if (!r) return;
  r->fs = fs;
  const u8 *d = Data(fs);
  for (u32 i = 0; i < PEVRAEGLO_PLATFORMS; i++) {
    // All x values come first, then all z values, then the rotations: platform 1 has x at byte 2,
    // z at byte 8 and rotation at byte 13.
    const Tile c = {Get16(d + 2 * i), Get16(d + 6 + 2 * i)};
    const u8 rotation = d[12 + i];
    const VEC_Vec at = {c.x * TILE + HALF_TILE, sPlatformBasePosition.y, c.z * TILE + HALF_TILE};
    const s32 turn[3] = {0, rotation * -QUARTER, 0};
    const u8 prop = fs->mapProps ? MapPropManager_LoadOne(fs->mapProps, sPlatformModels[i], &at, turn) : 0;
    PevraegloPlatform_Init(&r->platforms[i], i, c, rotation, prop);
  }
}

void GymmickFree_Pevraeglo(FieldSystem *fs) { Gymmick_FreeRuntime(fs); }

// On a platform every tile is walkable; bare lava is not.
BOOL GymmickCheckCollision_Pevraeglo(FieldSystem *fs, s32 x, s32 z, FX_fx32, BOOL *result) {
  PevraegloRuntime *r = Runtime(fs);
  if (!r) return FALSE;
  // Platforms are tried before the lava, so a footprint tile is open whatever the ground beneath
  // it.
  for (const PevraegloPlatform &p : r->platforms)
    for (const Tile &t : p.footprint)
      if (Same(t, x, z)) {
        *result = FALSE;
        return TRUE;
      }
  // Returning FALSE leaves result unwritten and the question undecided here; TRUE means result
  // holds the answer.
  if (!MetatileBehavior_IsMagma(GetMetatileBehavior(fs, x, z))) return FALSE;
  *result = TRUE;
  return TRUE;
}

// TRUE means this step started a turn or a push; it is FALSE off the buttons, without a runtime or
// when the action cannot be allocated.
BOOL PevraegloGymmick_OnPlayerStep(FieldSystem *fs) {
  PevraegloRuntime *r = Runtime(fs);
  return r ? PevraegloGymmick_TryStartPevraegloAction(fs, r) : FALSE;
}

} // namespace QZ_NS
