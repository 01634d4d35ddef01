// The map objects' draw callbacks by renderer kind, their render work
// layouts, and the operations other field code asks of them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/billboard.h"
#include "e/map_object.h"

namespace QZ_NS {

struct MapObjectBillboardWork {
  u8 step;
  u8 lastDir;  // 255: none
  u8 lastStatus;
  Billboard *billboard;
  Sprite3DAnimState saved;
};
struct MapObjectPoseBillboardWork {
  u8 lastDir;  // 255: none
  u8 step;
  u8 lastStatus;
  u8 hold;  // bit 0 hold, bits 1-2 the bounce phase
  Billboard *billboard;
  Sprite3DAnimState saved;
};
struct FollowVrenBillboardWork {
  Billboard *billboard;
  Sprite3DAnimState saved;
  u8 lastDir;
  s8 fixedX, fixedZ;
  s8 height;
  u8 bounce;
  u8 flags;
};
struct MapObjectSimpleBillboardWork {
  Billboard *billboard;
  Sprite3DAnimState saved;
  u32 lastStatus;
};
struct MapObjectModelEffectWork {
  void *effect;
};
struct MapObjectModelEffectRow {
  u32 spriteId;  // 0xFFFF: the end
  VEC_Vec offset;
};
enum : u32 { MODEL_EFFECT_ROWS = 13 };
static_assert(sizeof(MapObjectBillboardWork) <= 32 && sizeof(MapObjectPoseBillboardWork) <= 32);
static_assert(sizeof(FollowVrenBillboardWork) <= 32 && sizeof(MapObjectSimpleBillboardWork) <= 32);

// Animation paused: movement paused without a held command, or frozen.
BOOL ov01_021F9344(MapObject *object);
void ov01_021F8C88(MapObject *object, Billboard *billboard);
void ov01_021F91A4(MapObject *object, Billboard *billboard);
Billboard *ov01_021F72DC(MapObject *object);
Billboard *ov01_021F771C(MapObjectManager *manager);
void ov01_021F9408(MapObject *object, u32 direction);
void ov01_021F92A0(MapObject *object);

// The walking companion's billboard: bounce, fixed offsets and height,
// its palette effect redone, the photo tasks' draw.
void ov01_021F7704(MapObject *object);
void ov01_021F8F08(MapObject *object, BOOL on);
void ov01_021F8F68(MapObject *object, s32 height);
void ov01_021F8F74(MapObject *object, s32 delta);
BOOL ov01_021F8F88(MapObject *object);
void ov01_021F8FA0(MapObject *object, VEC_Vec *out);
void ov01_021F902C(u32 flag, MapObject *object);
void ov01_021F9048(MapObject *object);
void ov01_021F7918(MapObject *object);

// What the companion and the model effects ask of their own units.
BOOL ov01_02205564(MapObject *object);
u32 ov01_0220553C(MapObject *object);
void ov01_02205808(u32 flag, MapObject *object, Billboard *billboard);
void ov01_0220589C(u32 unused, MapObject *object, Billboard *billboard);
void ov01_02205870(u32 useSet22, MapObject *object, Billboard *billboard, BillboardResource *set);
void *ov01_021FD2EC(MapObject *object, const VEC_Vec *offset);
void ov01_021F1640(void *effect);

} // namespace QZ_NS
