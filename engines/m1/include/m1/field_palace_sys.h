// The grey filter of the shared forest while another player's world is
// visited: the field picks one 32-level luminance table at open, or none.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GSYS;

enum : u32 {
  PALACE_LUMINANCE_ARCHIVE = 224,
  PALACE_LUMINANCE_ENTRY_SIZE = 36,
  PALACE_LUMINANCE_LEVELS = 32,
  PALACE_ANY = 255,
  TESSARI_WORLD_ZONE_COUNT = 25,
};

struct FieldPalaceSys {
  GSYS *gsys;
  Field *field;
  u8 *luminanceTable;  // null: drawn unfiltered
};

// A shared-forest zone and the event flag that lifts its filter.
struct TessariWorldZone {
  u16 zone;
  u16 flag;
};
extern TessariWorldZone TESSARI_WORLD_ZONES[TESSARI_WORLD_ZONE_COUNT];

// Made at field open with the table chosen for the zone, if any.
FieldPalaceSys *FieldPalaceSys_Create(HeapID heap, GSYS *gsys, Field *field, u32 zone);
void FieldPalaceSys_InitPostFX(FieldPalaceSys *sys, u32 zone, HeapID heap);
// Null when the field draws unfiltered.
const u8 *FieldPalaceSys_GetLuminanceTable(FieldPalaceSys *sys);
// 1 outside the shared forest, for zones it does not list and when the
// zone's flag is set.
BOOL FieldPalaceSys_CheckEventFlag(GameData *gd, u32 zone);
// A file too short for its default entry gives no table.
void FieldPalaceSys_LoadLuminanceTable(FieldPalaceSys *sys, u32 file, u32 zone, u8 season, HeapID heap);
void FieldPalaceSys_Free(FieldPalaceSys *sys);

}  // namespace QZ_NS
