// Between the map objects and their renderers: drawing set up and torn
// down for a manager, one object's draw each frame when it is due, how a
// graphics id is drawn (billboard or not, shadow, footprints, reflection),
// where an object is drawn, and a turn shown in the same frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct MapObject;
struct MapObjectManager;
struct MapObjectRendererFuncs;

enum : u32 {
  MAP_OBJ_RENDER_DETAILS_ROWS = 441,  // the end mark's row included
  MAP_OBJ_DRAW_KIND_BILLBOARD = 1,
};

// Details: draw kind in bits 0-3, shadow 4-5, footprints 6-9, reflection
// 10-11.
struct ObjectEventGfxRenderDetails {
  u32 graphicsID;
  u32 details;
};
extern ObjectEventGfxRenderDetails gObjectEventGfxRenderDetailsTable[MAP_OBJ_RENDER_DETAILS_ROWS];
extern MapObjectRendererFuncs gInvisibleObjectEventGfxRenderer;

void ov5_021ECC20(MapObjectManager *manager, u32 textureCapacity, u32 reservedTextures, const u32 *reservedIDs,
                  u32 loadBudget);
void ov5_021ECC78(MapObjectManager *manager);
void MapObject_Draw(MapObject *object);
// Null (after a failed check) for an id without details.
const ObjectEventGfxRenderDetails *ov5_021ECD04(MapObject *object);
BOOL ov5_021ECD38(MapObject *object);
void *ov5_021ECD68(MapObjectManager *manager, u32 member, BOOL atStart);
void ov5_021ECDA0(MapObject *object, VEC_Vec *out);
void ov5_021ECDFC(MapObject *object, s32 facing);
void ov5_021ECE18(MapObject *object);
void ov5_021ECE30(MapObject *object);
void ov5_021ECE34(MapObject *object);
void ov5_021ECE38(MapObject *object);
void ov5_021ECE3C(MapObject *object);

}  // namespace QZ_NS
