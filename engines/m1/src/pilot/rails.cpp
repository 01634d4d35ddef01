// The pilot's questions about rails: where the player stands on one, where
// a step along it leads, and where rails and grid hand over. Each query
// runs on the rail system's scratch unit and puts it back byte for byte,
// so neither the player nor the rails move.
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "fx/fx_vec.h"

#include "m1/pilot_map.h"

#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player.h"
#include "m1/field_rail.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/map_tile.h"

namespace QZ_NS {

namespace {

// Answers each query by turning the pilot's PortRailPos into the engine's RailLocation, running
// engine calls on it and converting the result back. PortRail_Step tries a plain step, then a
// ledge hop, then a slide, in that order. The PortHybrid functions join rails to grid: one way
// they read the terrain a tile ahead of a rail location, the other way they test a short vertical
// segment at a tile against the rails. The scratch unit is shared, so code that sets it must save
// and restore it.
constexpr s32 kTile = 0x10000;
constexpr s32 kReach = 0x4000;  // a quarter tile up and down from the floor
constexpr u32 kActorOnRail = 0x2000;
constexpr u32 kSlideDown = 1;
constexpr FX_fx32 kSlideFloor = -40960;  // the slope's end, 0.625 tiles below zero
constexpr s32 kSlideRun = 4731;          // horizontal run per unit of drop, in 1/4096

bool Blocks(u32 tile) { return (tile & (1u << 16)) != 0; }

// Undoes PortRail_From, with isLine as type, dir as key and front as progress. The casts keep only
// the low 8 or 16 bits, so a value outside those ranges wraps instead of being refused.
RailLocation ToLocation(const PortRailPos *p) {
  RailLocation l;
  l.index = (u16)p->index;
  l.type = (u8)p->isLine;
  l.key = (u8)p->dir;
  l.side = (s16)p->side;
  l.progress = (u16)p->front;
  return l;
}

Field *TheField() { return sPortMapGsys ? (Field *)GSYS_GetField(sPortMapGsys) : nullptr; }

FldActor *ThePlayer() {
  Field *field = TheField();
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

// The rail system the player is on, else the field's.
FieldRailSystem *SomeRail(FieldNoGridMapper **mapper) {
  FieldRailSystem *rail = PortRail_System(nullptr, mapper);
  return rail ? rail : PortHybrid_Rail(mapper, nullptr);
}

}  // namespace

void PortRail_From(const RailLocation *location, PortRailPos *position) {
  *position = PortRailPos{location->index, location->type, (s32)location->progress, location->side, location->key};
}

FieldRailSystem *PortRail_System(FldActor **actorOut, FieldNoGridMapper **mapperOut) {
  FldActor *actor = ThePlayer();
  if (!actor || !CheckActorFlag(actor, kActorOnRail)) return nullptr;
  FldActSys *sys = GetActorMModelSystem(actor);
  FieldNoGridMapper *mapper = sys ? FldActSys_GetNoGridMapper(sys) : nullptr;
  FieldRailSystem *rail = mapper ? FieldNoGridMapper_GetRailSystem(mapper) : nullptr;
  // A missing scratch unit counts as no rail here, while PortHybrid_Rail does not test for one, so
  // its callers must expect a null probe.
  if (!rail || !rail->probe || rail->data.lineCount == 0) return nullptr;
  if (actorOut) *actorOut = actor;
  if (mapperOut) *mapperOut = mapper;
  return rail;
}

// Asks the field instead of the player's actor, so it also works while the player stands on the
// grid. The outputs are written only on success.
FieldRailSystem *PortHybrid_Rail(FieldNoGridMapper **mapperOut, FieldG3DMapper **mapper3dOut) {
  Field *field = TheField();
  FieldNoGridMapper *mapper = field ? Field_GetNoGridMapper(field) : nullptr;
  FieldRailSystem *rail = mapper ? FieldNoGridMapper_GetRailSystem(mapper) : nullptr;
  FieldG3DMapper *mapper3d = field ? Field_GetG3DMapper(field) : nullptr;
  if (!rail || rail->data.lineCount == 0 || !mapper3d) return nullptr;
  if (mapperOut) *mapperOut = mapper;
  if (mapper3dOut) *mapper3dOut = mapper3d;
  return rail;
}

s32 PortRail_At(PortRailPos *position) {
  FldActor *actor = nullptr;
  if (!PortRail_System(&actor, nullptr)) return 0;
  RailLocation at;
  GetActorRailPos(actor, &at);
  PortRail_From(&at, position);
  return 1;
}

BOOL PortHybrid_TryStep(FieldRailSystem *rail, const RailLocation *location, int dir, RailLocation *out) {
  const u32 key = ConvDirToRailDir((u32)dir & 3);
  if (!rail->probe) return FieldRailSystem_TryStepLocation(rail, location, key, out);
  RailUnit kept;
  std::memcpy(&kept, rail->probe, sizeof kept);
  const BOOL moved = FieldRailSystem_TryStepLocation(rail, location, key, out);
  std::memcpy(rail->probe, &kept, sizeof kept);
  return moved;
}

// The tile at a location blocks unless it is a ledge jumped in dir.
static BOOL StepOverLedge(FieldRailSystem *rail, FieldNoGridMapper *mapper, int dir, RailLocation *at) {
  const u32 tile = FieldNoGridMapper_GetTileAtPos(mapper, at);
  if (!Blocks(tile)) return TRUE;
  // A ledge takes a second step in the same direction; at changes only if that step succeeds, so a
  // failed hop leaves it on the ledge tile.
  if (PortMap_LedgeDir(GetTileClass(tile)) != dir) return FALSE;
  RailLocation beyond;
  if (!PortHybrid_TryStep(rail, at, dir, &beyond)) return FALSE;
  *at = beyond;
  return TRUE;
}

// Returns 1 when the step leads somewhere and 0 when it is blocked. On 0 the output need not equal
// from: after a step onto a blocking tile it holds that tile's location.
s32 PortRail_Step(const PortRailPos *from, s32 dir, PortRailPos *to) {
  FieldNoGridMapper *mapper = nullptr;
  FieldRailSystem *rail = SomeRail(&mapper);
  if (!rail) {
    *to = *from;
    return 0;
  }
  const RailLocation start = ToLocation(from);
  RailLocation reached = start;
  BOOL moved = PortHybrid_TryStep(rail, &start, dir, &reached);
  RailLocation attempted = reached;
  if (moved) moved = StepOverLedge(rail, mapper, dir, &reached);
  if (!moved) {
    RailLocation slid;
    if (PortRail_Slide(rail, mapper, &start, dir, &slid)) reached = slid, moved = TRUE;
  }
  PortRail_From(&reached, to);
  if (!moved && QzOptionText("QZPORT_RAILDBG")) {
    const u32 here = FieldNoGridMapper_GetTileAtPos(mapper, &start);
    const u32 there = FieldNoGridMapper_GetTileAtPos(mapper, &attempted);
    std::fprintf(stderr,
                 "raildbg: rail[%d,%d,%d] dir %d blocked: here class 0x%x flags 0x%x, to rail[%d,%d,%d] class 0x%x "
                 "flags 0x%x\n",
                 from->index, from->front, from->side, dir, GetTileClass(here), GetTileFlags(here), to->index,
                 to->front, to->side, GetTileClass(there), GetTileFlags(there));
  }
  return moved ? 1 : 0;
}

// The line's width in grid units at a location, the scratch unit set there.
static s32 WidthInGrid(FieldRailSystem *rail, const RailLocation *at) {
  // Leaves the scratch unit at this location, so the caller must hold a saved copy, as
  // PortRail_Slide does.
  RailUnit_SetRailPos(rail->probe, at);
  if (!rail->probe->line) return 0;
  return RailLine_WidthAt(&rail->data, rail->probe->line, rail->probe->progress) / RAIL_SUB;
}

// Finds the rail that a slide down from a sign board tile lands on. From one tile ahead, a segment
// falls along the step direction to kSlideFloor and is tested against the rail curves. out may be
// overwritten even when the result is FALSE.
BOOL PortRail_Slide(FieldRailSystem *rail, FieldNoGridMapper *mapper, const RailLocation *location, int dir,
                    RailLocation *out) {
  if ((u32)dir != kSlideDown || location->type == RAIL_AT_POINT || !rail || !rail->probe ||
      !FieldRailTilemap_IsSignBoard(GetTileClass(FieldNoGridMapper_GetTileAtPos(mapper, location))))
    return FALSE;
  RailUnit kept;
  std::memcpy(&kept, rail->probe, sizeof kept);
  RailUnit_SetRailPos(rail->probe, location);
  VEC_Vec u;
  RailUnit_GetTurnedStepVector(rail->probe, (u32)dir, &u);
  // Height is dropped before normalising so that flat has unit length along the ground, which the
  // run below relies on.
  u.y = 0;
  VEC_Vec flat;
  VEC_Normalize(&u, &flat);
  VEC_Vec here;
  FieldRailSystem_CalcLocationWPos(rail, location, &here);
  const VEC_Vec s = {here.x + flat.x * (kTile >> 12), here.y, here.z + flat.z * (kTile >> 12)};
  // From a height of 0 the drop is 40960 and the run 40960 * 4731 / 4096 = 47310, about 0.72
  // tiles. The product needs 64 bits once the drop passes about 6.9 tiles.
  const s64 run = (s64)(s.y - kSlideFloor) * kSlideRun / 4096;
  const VEC_Vec e = {s.x + (FX_fx32)(flat.x * run / 4096), kSlideFloor, s.z + (FX_fx32)(flat.z * run / 4096)};
  RailLocation hit;
  VEC_Vec on;
  BOOL good = FALSE;
  if (CalculateRailCurves(rail, &s, &e, &hit, &on)) {
    const s32 width = WidthInGrid(rail, &hit);
    *out = hit;
    good = !Blocks(FieldNoGridMapper_GetTileAtPos(mapper, &hit));
    // Walk across the line from its far side toward the hit until a tile blocks.
    s32 side = hit.side + 2 < width ? hit.side + 2 : width;
    // side is lowered before use, so width 3 and a hit at side 0 start it at 2 and try 1, 0, -1,
    // -2 and -3. The last free side before a block wins; if the first is blocked, the hit stands,
    // good only if its own tile is free.
    for (s32 n = width + side; n > 0; n--) {
      RailLocation at = hit;
      at.side = (s16)--side;
      if (Blocks(FieldNoGridMapper_GetTileAtPos(mapper, &at))) break;
      *out = at;
      good = TRUE;
    }
  }
  std::memcpy(rail->probe, &kept, sizeof kept);
  return good;
}

// Returns 0 when the rail does not hand over here, 1 when the grid tile ahead is open and 2 when
// no terrain could be read ahead. x and z may be filled even when the result is 0.
s32 PortHybrid_ToGridAt(const PortRailPos *position, s32 dir, s32 *x, s32 *z) {
  FieldNoGridMapper *mapper = nullptr;
  FieldG3DMapper *mapper3d = nullptr;
  FieldRailSystem *rail = PortHybrid_Rail(&mapper, &mapper3d);
  if (!rail) return 0;
  const RailLocation at = ToLocation(position);
  if (!FieldRailTilemap_IsJumpTile(GetTileClass(FieldNoGridMapper_GetTileAtPos(mapper, &at)))) return 0;
  RailLocation ahead;
  if (PortHybrid_TryStep(rail, &at, dir, &ahead) && !Blocks(FieldNoGridMapper_GetTileAtPos(mapper, &ahead)))
    return 0;  // the rail goes on
  VEC_Vec pos;
  FieldRailSystem_CalcLocationWPos(rail, &at, &pos);
  // Taken before pos moves ahead, so these name the tile under the rail location; a tile is
  // 0x10000 wide, so 0x58000 gives 5.
  if (x) *x = pos.x >> 16;
  if (z) *z = pos.z >> 16;
  ExpandVecInGridDir(dir & 3, &pos, kTile);
  MapTerrainBuf t;
  if (!FieldG3DMapper_GetTerrain(mapper3d, &pos, &t)) return 2;
  return MapTile_BlocksCollision(t.attr) ? 0 : 1;
}

s32 PortHybrid_ToGrid(const PortRailPos *position, s32 dir) { return PortHybrid_ToGridAt(position, dir, nullptr, nullptr); }

s32 PortHybrid_Land(const PortRailPos *position, s32 dir, s32 *x, s32 *z) {
  return PortHybrid_ToGridAt(position, dir, x, z) != 0 ? 1 : 0;
}

s32 PortHybrid_RailUnder(s32 x, s32 z, s32 dir, PortRailPos *position, int strict) {
  FieldG3DMapper *mapper3d = nullptr;
  FieldRailSystem *rail = PortHybrid_Rail(nullptr, &mapper3d);
  FldActor *actor = ThePlayer();
  if (!rail || !actor) return 0;
  VEC_Vec p;
  CopyActorWPos(actor, &p);
  // The tile's centre: x = 5 gives 5 * 65536 + 32768 = 0x58000. The height starts as the player's
  // own and is replaced by the reached height if one is known.
  p.x = x * kTile + kTile / 2;
  p.z = z * kTile + kTile / 2;
  s32 reached;
  if (PortMap_ReachedHeight(x, z, &reached)) p.y = reached;
  MapTerrainBuf t;
  if (!FieldG3DMapper_GetTerrain(mapper3d, &p, &t)) return 0;
  if (strict && !FieldRailTilemap_IsJumpTile(GetTileClass(t.attr))) return 0;
  p.y = t.height;
  if (strict) {
    // The grid must end one step further on.
    VEC_Vec next = p;
    ExpandVecInGridDir(dir & 3, &next, kTile);
    MapTerrainBuf n;
    if (FieldG3DMapper_GetTerrain(mapper3d, &next, &n) && !MapTile_BlocksCollision(n.attr)) return 0;
  }
  const VEC_Vec below = {p.x, p.y - kReach, p.z}, above = {p.x, p.y + kReach, p.z};
  RailLocation at, stepped;
  VEC_Vec on;
  // The rail must also allow a step in dir, but the position returned is the one at the tile, not
  // the one stepped to.
  if (!CalculateRailCurves(rail, &below, &above, &at, &on) || !PortHybrid_TryStep(rail, &at, dir, &stepped)) return 0;
  PortRail_From(&at, position);
  return 1;
}

s32 PortHybrid_ToRail(s32 x, s32 z, s32 dir, PortRailPos *position) {
  return PortHybrid_RailUnder(x, z, dir, position, 1);
}

}  // namespace QZ_NS
