// The villa's furniture as run-time props: each bought item placed at its
// entries, blocking the tiles of its solid ones and starting its script
// when the player interacts with them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct MapProp;

enum : u32 {
  VILLA_FURNITURE_ITEMS = 20,
  VILLA_FURNITURE_ENTRIES = 23,
  VILLA_PASSED_OVER_SCRIPT = 10100,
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

BOOL FieldSystem_OwnsVillaFurniture(FieldSystem *fieldSystem, u32 furnitureID);
BOOL FieldSystem_TrySetVillaFurnitureScript(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 facing);

} // namespace QZ_NS
