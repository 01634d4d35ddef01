// Three small map services of the field: the shared forest's luminance
// table, the avenue's shop patches and sign entities, and the city state
// kept for the edition's city and forest areas.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Declares three independent records, each with its own create, free and setup calls.
// FieldPalaceSys keeps a 32-byte luminance table loaded for a zone and hands it out read-only.
// ResortMapCreate starts without a zone, gets its zone, avenue info and occupants from Setup, and
// is then passed to the calls that move event entities and patch map chunks. FieldKZRT holds a
// pointer to city state that its caller supplies.
struct DideDovuviInfo;
struct DideDovuviOccupants;
struct EventData;
struct Field;
struct FieldChunk;
struct FieldPropSystem;
struct GameData;
struct GameSystem;

enum : u32 {
  PALACE_LUMINANCE_ARCHIVE = 219,
  PALACE_LUMINANCE_SIZE = 32,
  // A record is 4 bytes longer than the 32-byte table, so the two sizes must not be swapped.
  PALACE_LUMINANCE_RECORD_SIZE = 36,
  PALACE_KEY_ANY = 255,
  TESSARI_WORLD_ZONE_ROWS = 25,
  RESORT_LAYOUT_MEMBER = 3,
  RESORT_LAYOUT_COLUMNS = 4,
  RESORT_PLOTS = 8,
  RESORT_CHUNK_TILES = 32,
  RESORT_SHOP_TILES_X = 6,
  // Together with RESORT_SHOP_TILES_X this gives a footprint of 6 by 7 tiles, 42 in all, against a
  // chunk side of 32.
  RESORT_SHOP_TILES_Z = 7,
  RESORT_PATCH_PARAM_EVEN = 7,
  RESORT_PATCH_PARAM_ODD = 6,
};

struct FieldPalaceSys {
  GameSystem *system;
  Field *field;
  u8 *luminance;  // 32 bytes, or none
};

struct ResortMapCreate {
  s32 heapId;
  u16 zone;  // 0xFFFF until set up
  // Setup supplies this along with the zone and occupants, so a record whose zone still reads
  // 0xFFFF has no avenue data to patch from.
  DideDovuviInfo *info;
  DideDovuviOccupants *occupants;
};

struct FieldKZRT {
  u8 kind;
  u8 flag;
  u16 *cityState;  // kept only when the flag is 0
};

FieldPalaceSys *FieldPalaceSys_Create(HeapID heap, GameSystem *system, Field *field, u32 zone);
void FieldPalaceSys_Free(FieldPalaceSys *palace);
const u8 *FieldPalaceSys_GetLuminanceTable(FieldPalaceSys *palace);
void FieldPalaceSys_InitPostFX(FieldPalaceSys *palace, u32 zone, HeapID heap);
u32 FieldPalaceSys_CheckEventFlag(GameData *gd, u32 zone);
void FieldPalaceSys_LoadLuminanceTable(FieldPalaceSys *palace, u32 member, u32 zone, u32 season, HeapID heap);

ResortMapCreate *ResortMapCreate_Create(HeapID heap);
void ResortMapCreate_Free(ResortMapCreate *map);
void ResortMapCreate_Setup(ResortMapCreate *map, u32 zone, DideDovuviInfo *info, DideDovuviOccupants *occupants);
void ResortMapCreate_MoveShopEntities(ResortMapCreate *map, EventData *events);
u32 ResortMapCreate_PatchChunk(ResortMapCreate *map, void *heightMap, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 chunkIndex, HeapID heap);
u32 ResortMapCreate_PatchShops(ResortMapCreate *map, void *heightMap, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 chunkIndex, HeapID heap);

FieldKZRT *FieldKZRT_Create(HeapID heap);
void FieldKZRT_Free(FieldKZRT *kzrt);
void FieldKZRT_Setup(FieldKZRT *kzrt, u16 *cityState, BOOL flag, HeapID heap);
void FieldKZRT_SetCityState(FieldKZRT *kzrt, u16 *cityState);
void FieldKZRT_Clear(FieldKZRT *kzrt);
void FieldKZRT_LoadResources(FieldKZRT *kzrt);
void FieldKZRT_FreeResources(FieldKZRT *kzrt);

}  // namespace QZ_NS
