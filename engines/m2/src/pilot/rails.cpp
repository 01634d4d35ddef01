// The pilot's rail operations: where the player stands on a rail, one step
// along it, and the tiles where the rails and the grid hand over to each
// other. Every probe runs the rail system's scratch unit and puts it back,
// so the player and the rails are never moved.
#include <cstdio>
#include <cstdlib>

#include "m2/pilot_map.h"

#include "m2/actor_save.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/field_player.h"
#include "m2/field_rail_actor.h"
#include "m2/fieldmap.h"
#include "m2/map_tile.h"
#include "host/options.h"

namespace QZ_NS {

// Answers movement questions about rails from the live field and hands the results back as plain
// PortRailPos values. A query first finds a rail system, either through the player's own actor
// (PortRail_System) or through the field's two mappers (PortHybrid_Rail). It then turns the
// caller's position into a RailLocation, tries a step with PortHybrid_TryStep and judges the tile
// reached by its class and block flag. The systems are looked up again on each query through
// sPortMapGsys, so no rail pointer is kept between calls.
enum : s32 {
  TILE = 0x10000,
  HALF_TILE = 0x8000,
  PROBE_REACH = 0x4000,
  ACTOR_ON_RAIL = 0x2000,
};
enum : u32 { FLAG_BLOCK = 1u << 16 };

// A tile word holds its flags in the upper half, so this tests the lowest flag bit. The all-ones
// word has that bit set too, and so counts as blocking.
static BOOL Blocks(u32 a) { return (a & FLAG_BLOCK) != 0; }

void PortRail_From(const RailLocation *loc, PortRailPos *out) {
  out->index = loc->line;
  out->isLine = loc->kind;
  out->dir = loc->direction;
  out->front = loc->front;
  out->side = loc->side;
}

// Narrows the plain fields back to the widths the rail code uses. Side and front go through s16,
// so a negative offset from the line's centre keeps its sign.
static RailLocation ToLocation(const PortRailPos *at) {
  RailLocation loc;
  loc.line = static_cast<u16>(at->index);
  loc.kind = static_cast<u8>(at->isLine);
  loc.direction = static_cast<u8>(at->dir);
  loc.side = static_cast<s16>(at->side);
  loc.front = static_cast<s16>(at->front);
  return loc;
}

// Each link of the chain may be null; the result is null as soon as one is. fieldOut, if given, is
// written even when no actor is found.
static FieldActor *PlayerActor(Field **fieldOut) {
  Field *field = sPortMapGsys ? GSYS_GetField(sPortMapGsys) : nullptr;
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  if (fieldOut) *fieldOut = field;
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

static BOOL HasLines(const FieldRailSystem *rail) { return rail && rail->data.lineCount > 0; }

// Succeeds only while the player's actor carries the on-rail flag and the system has both lines
// and a scratch unit. The out pointers are optional and stay untouched on failure.
FieldRailSystem *PortRail_System(FieldActor **actorOut, FieldNoGridMapper **railMapperOut) {
  FieldActor *actor = PlayerActor(nullptr);
  if (!actor || !CheckActorFlag(actor, ACTOR_ON_RAIL)) return nullptr;
  FldActSys *sys = GetActorMModelSystem(actor);
  FieldNoGridMapper *railMapper = sys ? FldActSys_GetNoGridMapper(sys) : nullptr;
  FieldRailSystem *rail = railMapper ? FieldNoGridMapper_GetRailSystem(railMapper) : nullptr;
  if (!rail || !rail->probe || !HasLines(rail)) return nullptr;
  if (actorOut) *actorOut = actor;
  if (railMapperOut) *railMapperOut = railMapper;
  return rail;
}

// Works with the player on the grid as well, since it starts from the field and not the actor. It
// does not ask for a scratch unit, which is why PortHybrid_TryStep has to cope with a null probe.
FieldRailSystem *PortHybrid_Rail(FieldNoGridMapper **railMapperOut, FieldG3DMapper **gridMapperOut) {
  Field *field = sPortMapGsys ? GSYS_GetField(sPortMapGsys) : nullptr;
  FieldNoGridMapper *railMapper = field ? Field_GetNoGridMapper(field) : nullptr;
  FieldRailSystem *rail = railMapper ? FieldNoGridMapper_GetRailSystem(railMapper) : nullptr;
  FieldG3DMapper *gridMapper = field ? Field_GetG3DMapper(field) : nullptr;
  if (!HasLines(rail) || !gridMapper) return nullptr;
  if (railMapperOut) *railMapperOut = railMapper;
  if (gridMapperOut) *gridMapperOut = gridMapper;
  return rail;
}

// Returns 0 and leaves out unwritten when the player is not on a rail.
s32 PortRail_At(PortRailPos *out) {
  FieldActor *actor = nullptr;
  if (!PortRail_System(&actor, nullptr)) return 0;
  RailLocation loc;
  GetActorRailPos(actor, &loc);
  PortRail_From(&loc, out);
  return 1;
}

BOOL PortHybrid_TryStep(FieldRailSystem *rail, const RailLocation *loc, int dir, RailLocation *out) {
  // Only the low two bits of dir are used, so the rail code gets a direction from 0 to 3.
  const u32 railDir = ConvDirToRailDir(static_cast<u32>(dir) & 3);
  if (!rail->probe) return FieldRailSystem_TryStepLocation(rail, loc, railDir, out);
  // The unit is copied by value and written back whether or not the step succeeded, because a
  // refused step may have changed it as well.
  const RailUnit saved = *rail->probe;
  const BOOL ok = FieldRailSystem_TryStepLocation(rail, loc, railDir, out);
  *rail->probe = saved;
  return ok;
}

// The rail mapper of whichever rail system the probes use.
static FieldRailSystem *AnyRail(FieldNoGridMapper **railMapper) {
  // The player's own system comes first; the field's is the fallback while the player stands on
  // the grid. railMapper is set by whichever lookup succeeds.
  if (FieldRailSystem *rail = PortRail_System(nullptr, railMapper)) return rail;
  return PortHybrid_Rail(railMapper, nullptr);
}

// Returns 1 when the step can be made, with out at the place where it ends. Without a rail system
// it returns 0 and out is a copy of at.
s32 PortRail_Step(const PortRailPos *at, s32 dir, PortRailPos *out) {
  FieldNoGridMapper *railMapper = nullptr;
  FieldRailSystem *rail = AnyRail(&railMapper);
  if (!rail) {
    *out = *at;
    return 0;
  }
  RailLocation from = ToLocation(at), reached;
  BOOL ok = PortHybrid_TryStep(rail, &from, dir, &reached);
  RailLocation last = from;  // the location the last step left
  if (ok) {
    const u32 tile = FieldNoGridMapper_GetTileAtPos(railMapper, &reached);
    if (Blocks(tile)) {
      // A blocking tile is still passable when it is a ledge facing the step's direction. The
      // ledge is then crossed by a second step the same way, so one call moves two locations: from
      // the start to the ledge, then to the one beyond.
      if (PortMap_LedgeDir(GetTileClass(tile)) == dir) {
        RailLocation beyond;
        last = reached;
        ok = PortHybrid_TryStep(rail, &reached, dir, &beyond);
        if (ok) reached = beyond;
      } else {
        ok = FALSE;
      }
    }
  }
  PortRail_From(&reached, out);
  // The trace is printed only for a refused step and only with the option set. The tile word is
  // split for it: the class through GetTileClass, the flags as the upper 16 bits.
  if (!ok && QzOptionText("QZPORT_RAILDBG")) {
    const u32 here = FieldNoGridMapper_GetTileAtPos(railMapper, &last);
    const u32 there = FieldNoGridMapper_GetTileAtPos(railMapper, &reached);
    std::fprintf(stderr,
                 "raildbg: rail[%d,%d,%d] dir %d blocked: here class 0x%x flags 0x%x, to rail[%d,%d,%d] class 0x%x "
                 "flags 0x%x\n",
                 at->index, at->front, at->side, dir, GetTileClass(here), here >> 16, out->index, out->front,
                 out->side, GetTileClass(there), there >> 16);
  }
  return ok ? 1 : 0;
}

// Returns 0 when the rail does not hand over to the grid here, 1 when the grid tile ahead is open,
// and 2 when the grid has no terrain there. The start must be a jump-start tile at which the rail
// itself cannot be followed further.
s32 PortHybrid_ToGridAt(const PortRailPos *at, s32 dir, s32 *x, s32 *z) {
  FieldNoGridMapper *railMapper = nullptr;
  FieldG3DMapper *gridMapper = nullptr;
  FieldRailSystem *rail = PortHybrid_Rail(&railMapper, &gridMapper);
  if (!rail) return 0;
  const RailLocation loc = ToLocation(at);
  if (!FieldRailTilemap_IsJumpStart(GetTileClass(FieldNoGridMapper_GetTileAtPos(railMapper, &loc)))) return 0;
  RailLocation ahead;
  // A refused step yields the all-ones word, which Blocks accepts. Running off the end of the rail
  // and running into a blocking rail tile are thus handled alike.
  const u32 aheadTile =
      PortHybrid_TryStep(rail, &loc, dir, &ahead) ? FieldNoGridMapper_GetTileAtPos(railMapper, &ahead) : 0xFFFFFFFFu;
  if (!Blocks(aheadTile)) return 0;
  VEC_Vec pos;
  FieldRailSystem_GetLocationPos(rail, &loc, &pos);
  // These are the tile coordinates of the rail location itself, taken before pos is moved ahead:
  // 0x58000 gives 5. A caller that passes x must pass z too.
  if (x) {
    *x = pos.x >> 16;
    *z = pos.z >> 16;
  }
  ExpandVecInGridDir(static_cast<u32>(dir) & 3, &pos, TILE);
  MapTerrainBuf s;
  if (!FieldG3DMapper_GetTerrain(gridMapper, &pos, &s)) return 2;
  const u32 a = s.attr;
  // The conditional covers the whole chain: no attribute, class 255 or a block flag each give 0.
  return a == 0xFFFFFFFFu || GetTileClass(a) == 255 || Blocks(a) ? 0 : 1;
}

s32 PortHybrid_ToGrid(const PortRailPos *at, s32 dir) { return PortHybrid_ToGridAt(at, dir, nullptr, nullptr); }

// Takes missing terrain (2) as a landing too. x and z may have been written even when the result
// is 0.
s32 PortHybrid_Land(const PortRailPos *at, s32 dir, s32 *x, s32 *z) {
  const s32 r = PortHybrid_ToGridAt(at, dir, x, z);
  return r == 1 || r == 2 ? 1 : 0;
}

// Finds the rail location reached by stepping in direction dir from grid tile x, z. With strict
// set, the tile must be a jump start and the next grid tile must not be open.
s32 PortHybrid_RailUnder(s32 x, s32 z, s32 dir, PortRailPos *out, int strict) {
  FieldG3DMapper *gridMapper = nullptr;
  FieldRailSystem *rail = PortHybrid_Rail(nullptr, &gridMapper);
  FieldActor *actor = PlayerActor(nullptr);
  if (!rail || !actor) return 0;
  VEC_Vec w;
  CopyActorWPos(actor, &w);
  // Aims at the middle of the tile: x = 5 gives 0x50000 + 0x8000 = 0x58000. The player's height is
  // the first guess, replaced by the map window's height for that tile if there is one.
  VEC_Vec p = {x * TILE + HALF_TILE, w.y, z * TILE + HALF_TILE};
  s32 h;
  if (PortMap_WindowHeight(x, z, &h)) p.y = h;
  MapTerrainBuf s;
  if (!FieldG3DMapper_GetTerrain(gridMapper, &p, &s)) return 0;
  if (strict && !FieldRailTilemap_IsJumpStart(GetTileClass(s.attr))) return 0;
  // From here on the ground's own height is used, so the short vertical probe below is centred on
  // the surface.
  p.y = s.height;
  if (strict) {
    VEC_Vec next = p;
    ExpandVecInGridDir(static_cast<u32>(dir) & 3, &next, TILE);
    MapTerrainBuf n;
    // No terrain ahead counts as the grid's end too.
    if (FieldG3DMapper_GetTerrain(gridMapper, &next, &n) && !Blocks(n.attr) && GetTileClass(n.attr) != 255 &&
        n.attr != 0xFFFFFFFFu)
      return 0;
  }
  // The probe runs from a quarter tile below the ground to a quarter tile above it (0x4000 of
  // 0x10000), so a rail passing further over or under the tile is not hit.
  const VEC_Vec a = {p.x, p.y - PROBE_REACH, p.z}, b = {p.x, p.y + PROBE_REACH, p.z};
  RailLocation loc, reached;
  VEC_Vec on;
  if (!CalculateRailCurves(rail, &a, &b, &loc, &on)) return 0;
  // The result is the location after the step, not the one under the tile, so a rail that cannot
  // be entered in this direction gives 0.
  if (!PortHybrid_TryStep(rail, &loc, dir, &reached)) return 0;
  PortRail_From(&reached, out);
  return 1;
}

s32 PortHybrid_ToRail(s32 x, s32 z, s32 dir, PortRailPos *out) { return PortHybrid_RailUnder(x, z, dir, out, 1); }

}  // namespace QZ_NS
