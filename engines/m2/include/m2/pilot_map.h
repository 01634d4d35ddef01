#pragma once
// The pilot's field model filled from the running field.
#include "host/pilot.h"

#include "m2/field_chunk_accessor.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct FieldG3DMapper;
struct FieldNoGridMapper;
struct FieldRailSystem;
struct FieldActor;
struct Field;
struct RailLocation;

// Set by the event update every field frame; the adapter reaches the field
// only through it.
extern GameSystem *sPortMapGsys;

void PortMap_Fill(ZuraRizorMap *map);
s32 PortMap_ZoneAt(s32 x, s32 z);
s32 PortMap_PassActor(u32 zone, const ZuraRizorActor *actor);
void PortMap_RailSwitches(s32 on, u32 packed);
s32 PortMap_CannonAt(void *field, s32 x, s32 z);
int PortMap_Terrain(FieldG3DMapper *mapper, s32 x, s32 z, s32 y, MapTerrainBuf *s);
// The terrain of a block the engine has not loaded, read from the map's
// archive: 1 with the sample nearest in height to pos->y, else 0.
int PortMap_RomTerrain(FieldG3DMapper *mapper, const VEC_Vec *pos, MapTerrainBuf *s);
// What a member read into the field's heap leaves free there, so that the
// pilot never takes the bytes the field asks for next.
enum : u32 { PORTMAP_ROM_HEAP_SPARE = 0x4000 };
// A member of an archive, read whole into the heap of the mapper last given
// to PortMap_RomTerrain and kept in a cache of 32 (the least recently used
// goes): its bytes and length, or null.
const u8 *PortMap_RomChunk(s32 arc, s32 member, u32 *length);
// Gives back the cache's members when they sit in this mapper's heap (any
// mapper's when null); the mapper calls it as its map is freed.
void PortMap_RomForget(const FieldG3DMapper *mapper);
int PortMap_Reach(int col, int row, const MapTerrainBuf *s, int tail);
int PortMap_Flood(FieldG3DMapper *mapper, ZuraRizorMap *map, int head, int tail);
u8 PortMap_Pass(int col, int row, u32 a, s32 h, char kind);
int PortMap_LedgeDir(u32 cls);
BOOL PortMap_ExitBlocked(int dir, u32 cls);
BOOL PortMap_EnterBlocked(int dir, u32 cls);
s32 PortMap_Abs(s32 v);
// The height the last fill reached (x, z) at: 0 outside its window or when
// the flood did not reach the tile.
int PortMap_WindowHeight(s32 x, s32 z, s32 *height);

// Rails and the grid-rail hand-off.
void PortRail_From(const RailLocation *loc, PortRailPos *out);
FieldRailSystem *PortRail_System(FieldActor **actor, FieldNoGridMapper **railMapper);
FieldRailSystem *PortHybrid_Rail(FieldNoGridMapper **railMapper, FieldG3DMapper **gridMapper);
s32 PortRail_At(PortRailPos *out);
s32 PortRail_Step(const PortRailPos *at, s32 dir, PortRailPos *out);
BOOL PortHybrid_TryStep(FieldRailSystem *rail, const RailLocation *loc, int dir, RailLocation *out);
s32 PortHybrid_ToGridAt(const PortRailPos *at, s32 dir, s32 *x, s32 *z);
s32 PortHybrid_ToGrid(const PortRailPos *at, s32 dir);
s32 PortHybrid_Land(const PortRailPos *at, s32 dir, s32 *x, s32 *z);
s32 PortHybrid_RailUnder(s32 x, s32 z, s32 dir, PortRailPos *out, int strict);
s32 PortHybrid_ToRail(s32 x, s32 z, s32 dir, PortRailPos *out);

// The field hooks' events and the story hook's parts.
BOOL PortSaveFirst_Callback(GameEvent *event, int *step, void *work);
BOOL PortQzSweep_Event(GameEvent *event, int *step, void *work);
void PortStory_Fill(ZuraRizorStoryData *record, int withLists);
void PortStory_Cheat(GameSystem *gsys);

// Rides and special places.
s32 PortMap_Ride(u32 zone, s32 n, s32 *x, s32 *z, s32 *y, s32 *dir);
s32 PortMap_RideState(u32 zone, s32 n);
const char *PortMap_RideWhy(u32 zone, s32 n);
void PortMap_GridSwitches(ZuraRizorMap *map, s32 on, u32 mask);
void PortMap_Switches(Field *field, ZuraRizorMap *map);
void PortMap_Wind(Field *field, ZuraRizorMap *map);
u8 PortMap_PadAt(Field *field, s32 x, s32 z);

}  // namespace QZ_NS
