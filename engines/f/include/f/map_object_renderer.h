// The map object renderers: records of five callbacks chosen by graphics
// id, a shared billboard life cycle (request, draw, release, push, pop)
// and each simple kind's draw rule; the walking kinds step through the
// tables of f/map_object_walk_anims.h.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Billboard;
struct MapObject;
struct MapObjectRendererFuncs;
struct MapObjectRendererTableRow;

enum : u32 {
  MAP_OBJ_RENDERER_ROWS = 259,  // the end mark's row included
  MAP_OBJ_BOB_OFFSETS = 16,
};

// Rows laid out by kind in the order of the kinds' counts; the ROM gives
// each row's graphics id.
extern MapObjectRendererTableRow gObjectEventGfxRenderersTable[MAP_OBJ_RENDERER_ROWS];
extern MapObjectRendererFuncs gObjEventGfxDataDummy;

// The model effect objects the model kinds stand behind: started for an
// object (at an offset), finished on request.
struct OverworldAnimManager;
OverworldAnimManager *ov5_021F121C(MapObject *object, const VEC_Vec *offset);
OverworldAnimManager *ov5_021F2438(MapObject *object);
void ov5_021F247C(OverworldAnimManager *animManager);

Billboard *ov5_021EB1A0(MapObject *object);
void ov5_021EC7F0(MapObject *object);
void ov5_021EDEB4(MapObject *object, Billboard *billboard);
void ov5_021EDED8(MapObject *object, Billboard *billboard);

}  // namespace QZ_NS
