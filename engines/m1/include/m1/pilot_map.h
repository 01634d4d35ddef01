#pragma once
// What the pilot's map adapter reads of the running field: the tile window
// around the player, the rails and their hand-off tiles, the zone gimmicks
// that change where the player can go, and the story record with its cheats.
#include "host/pilot.h"

#include "m1/field_actor.h"
#include "m1/field_chunk_accessor.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_rail.h"
#include "m1/fieldmap.h"
#include "m1/game_services.h"
#include "m1/game_system.h"

namespace QZ_NS {

// All of it works from the game system the event runner stores in
// sPortMapGsys every frame, and answers "no" while that is null.

// ---------------------------------------------------------------- the window
void PortMap_Fill(ZuraRizorMap *map);
s32 PortMap_ZoneAt(s32 x, s32 z);
// The tile tests of the flood: a ledge's jump direction (-1 none), and
// whether a tile of the class may be left or entered in dir.
int PortMap_LedgeDir(u32 tileClass);
BOOL PortMap_ExitBlocked(int dir, u32 tileClass);
BOOL PortMap_EnterBlocked(int dir, u32 tileClass);
s32 PortMap_Abs(s32 v);
// The terrain of a world tile near height y (1 found); the flood's step and
// run over its queue, each answering the queue's new tail; a cell's pass bits.
int PortMap_Terrain(FieldG3DMapper *mapper, s32 x, s32 z, s32 y, MapTerrainBuf *terrain);
u8 PortMap_Pass(int x, int z, u32 collision, s32 height, char kind);
int PortMap_Reach(int x, int z, const MapTerrainBuf *terrain, int tail);
int PortMap_Flood(FieldG3DMapper *mapper, ZuraRizorMap *map, int head, int tail);
u8 PortMap_PadAt(Field *field, s32 x, s32 z);
void PortMap_Wind(Field *field, ZuraRizorMap *map);
// 1 and the height the last fill reached a world tile at; 0 outside its
// window or for a tile the flood did not reach.
int PortMap_ReachedHeight(s32 x, s32 z, s32 *height);

// The terrain of a block the field has not loaded, read from its file in
// the map's archive: 1 with the candidate nearest in height to pos->y.
int PortMap_RomTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *terrain);
// A block file read whole into the heap of the mapper the last fallback
// ran for, kept in a cache of 32 (least recently used replaced): its bytes
// and length, or null.
const u8 *PortMap_RomChunk(s32 archive, s32 file, u32 *length);
// Frees the cache's files when they lie in this mapper's heap (any mapper's
// when null): the mapper calls it as it frees its map.
void PortMap_RomForget(const FieldG3DMapper *mapper);
// What a block file read for the pilot leaves free in the field's heap.
enum : u32 { PORTMAP_ROM_SPARE = 0x4000 };

// ---------------------------------------------------------------- rails
// The rail system the player stands on, and the field's (with its 3D
// mapper), each with the mappers asked for; null when there is none.
FieldRailSystem *PortRail_System(FldActor **actor, FieldNoGridMapper **mapper);
FieldRailSystem *PortHybrid_Rail(FieldNoGridMapper **mapper, FieldG3DMapper **mapper3d);
void PortRail_From(const RailLocation *location, PortRailPos *position);
s32 PortRail_At(PortRailPos *position);
// One step's query, the scratch unit put back as it was.
BOOL PortHybrid_TryStep(FieldRailSystem *rail, const RailLocation *location, int dir, RailLocation *out);
s32 PortRail_Step(const PortRailPos *from, s32 dir, PortRailPos *to);
BOOL PortRail_Slide(FieldRailSystem *rail, FieldNoGridMapper *mapper, const RailLocation *location, int dir,
                    RailLocation *out);
s32 PortHybrid_ToGridAt(const PortRailPos *position, s32 dir, s32 *x, s32 *z);
s32 PortHybrid_ToGrid(const PortRailPos *position, s32 dir);
s32 PortHybrid_Land(const PortRailPos *position, s32 dir, s32 *x, s32 *z);
s32 PortHybrid_RailUnder(s32 x, s32 z, s32 dir, PortRailPos *position, int strict);
s32 PortHybrid_ToRail(s32 x, s32 z, s32 dir, PortRailPos *position);

// ---------------------------------------------------------------- gimmicks
enum : u32 { GIMMICK_COASTER = 2, GIMMICK_CANNONS = 5, GIMMICK_VEISKA = 9, GIMMICK_KESLAEKA = 10 };
void PortMap_Switches(Field *field, ZuraRizorMap *map);
s32 PortMap_Keslaeka(Field *field, ZuraRizorMap *map);
s32 PortMap_CannonAt(Field *field, s32 x, s32 z);
void PortMap_RailSwitches(s32 on, u32 bits);
void PortMap_GridSwitches(ZuraRizorMap *map, s32 on, u32 mask);
s32 PortMap_PassActor(u32 zone, const ZuraRizorActor *actor);
s32 PortMap_Ride(u32 zone, s32 spot, s32 *x, s32 *z, s32 *y, s32 *flag);
s32 PortMap_RideState(u32 zone, s32 spot);
const char *PortMap_RideWhy(u32 zone, s32 spot);
s32 PortCoaster_Get(u8 **work, u8 **data);
s32 PortCoaster_OnPath(const u8 *data, s32 spot);

}  // namespace QZ_NS
