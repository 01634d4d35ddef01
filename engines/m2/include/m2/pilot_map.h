#pragma once
// The pilot's field model filled from the running field.
#include "host/pilot.h"

#include "m2/field_chunk_accessor.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct FieldG3DMapper;

// Set by the event update every field frame; the adapter reaches the field
// only through it.
extern GameSystem *sPortMapGsys;

void PortMap_Fill(ZuraRizorMap *map);
s32 PortMap_ZoneAt(s32 x, s32 z);
s32 PortMap_PassActor(u32 zone, const ZuraRizorActor *actor);
void PortMap_RailSwitches(s32 on, u32 packed);
s32 PortMap_CannonAt(void *field, s32 x, s32 z);
int PortMap_Terrain(FieldG3DMapper *mapper, s32 x, s32 z, s32 y, MapTerrainBuf *s);
int PortMap_Reach(int col, int row, const MapTerrainBuf *s, int tail);
int PortMap_Flood(FieldG3DMapper *mapper, ZuraRizorMap *map, int head, int tail);
u8 PortMap_Pass(int col, int row, u32 a, s32 h, char kind);
int PortMap_LedgeDir(u32 cls);
BOOL PortMap_ExitBlocked(int dir, u32 cls);
BOOL PortMap_EnterBlocked(int dir, u32 cls);
s32 PortMap_Abs(s32 v);

}  // namespace QZ_NS
