// The phone gear's map markings: up to 100 maps with four icons and four
// words each, packed in the save (block 34) and unpacked while edited.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { MAP_MARKINGS = 100, MAP_MARKING_ICONS = 4, MAP_MARKING_WORDS = 4, MAP_MARKING_NO_ICON = 15 };

struct MapMarkingsSave {
  u16 mapId;
  u16 icons;  // icon k in bits 4k to 4k + 3
  u16 words[MAP_MARKING_WORDS];
};
static_assert(sizeof(MapMarkingsSave) == 12);

struct MapMarkingsRAM {
  u32 mapId;
  u8 icons[MAP_MARKING_ICONS];
  u16 words[MAP_MARKING_WORDS];
};
static_assert(sizeof(MapMarkingsRAM) == 16);

void MapMarkingsRAM_Reset(MapMarkingsRAM *entry);
BOOL MapMarkingsRAM_IsInUse_EraseIfNot(MapMarkingsRAM *entry);
void MapMarkings_CopyRAMtoSave(const MapMarkingsRAM *from, MapMarkingsSave *to);
void MapMarkings_CopySaveToRAM(const MapMarkingsSave *from, MapMarkingsRAM *to);
BOOL MapMarkingsSaveArray_EntryIsValid(const MapMarkingsSave *entries, u32 index);
void MapMarkingsSaveArray_ResetEntry(MapMarkingsSave *entries, u32 index);
BOOL MapMarkingsSaveArray_CopyEntryToRAM(const MapMarkingsSave *entries, MapMarkingsRAM *entry, u32 index);
BOOL MapMarkingsSaveArray_CopyEntryFromRAM(MapMarkingsSave *entries, const MapMarkingsRAM *entry, u32 index, BOOL overwrite);

} // namespace QZ_NS
