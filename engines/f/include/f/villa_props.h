// The furniture the player owns as run-time props: the visited secret
// base's goods, and the villa's bought items placed at their entries,
// blocking the tiles of their solid ones and starting their scripts when
// the player interacts with them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct MapProp;
struct SecretBase;

enum : u32 {
  VILLA_FURNITURE_ITEMS = 20,
  VILLA_FURNITURE_ENTRIES = 23,
  VILLA_PASSED_OVER_SCRIPT = 10100,
  SECRET_BASE_GOODS_KINDS = 139,
  SECRET_BASE_TILES = 32,
};

// One placement of a furniture item (24 bytes in the ROM).
struct VillaFurniture {
  u16 furnitureID;
  u16 solid;
  VEC_Vec position;
  s16 firstTileX;
  s16 firstTileZ;
  s16 lastTileX;
  s16 lastTileZ;
};

struct VillaFurnitureSlot {
  u16 inUse;
  u16 propIndex;
  s32 modelID;
  MapProp *prop;
};

struct VillaFurnitureRecord {
  FieldSystem *fieldSystem;
  u8 *persistedBuffer;
  VillaFurnitureSlot slots[VILLA_FURNITURE_ENTRIES];
};

// The goods of the base being visited, once at the field map's start.
void SecretBase_LoadProps(FieldSystem *fieldSystem);
// The base's goods at map (baseX, baseZ): an id past the goods or a goods
// item reaching past the base places nothing.
void SecretBase_PlaceGoods(FieldSystem *fieldSystem, const SecretBase *base, u32 baseX, u32 baseZ);
BOOL FieldSystem_OwnsVillaFurniture(FieldSystem *fieldSystem, u32 furnitureID);
BOOL FieldSystem_TrySetVillaFurnitureScript(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 facing);

} // namespace QZ_NS
