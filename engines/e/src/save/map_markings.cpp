// The phone gear's map markings, copied one entry at a time between the
// save's packed form and the town map's working form.
#include "e/map_markings.h"

#include <cstring>

namespace QZ_NS {

namespace {
// Moves map markings between a packed save form, with four bits per icon in one u16, and a working
// form with a byte per icon. A saved entry counts as in use by its map id alone, a working entry
// by its icons and words. The erase check joins the two rules: it zeroes the id of a working entry
// without marks, so that entry reads as free once copied back to the save.
enum : u32 { MAP_ID_MAX = 539 };
enum : u16 { NO_WORD = 0xFFFF };

BOOL SaveInUse(const MapMarkingsSave &e) { return e.mapId >= 1 && e.mapId <= MAP_ID_MAX; }

void ResetSave(MapMarkingsSave *e) {
  e->mapId = 0;
  e->icons = 0xFFFF;
  for (u16 &w : e->words) w = NO_WORD;
}
} // namespace

void MapMarkingsRAM_Reset(MapMarkingsRAM *entry) {
  entry->mapId = 0;
  for (u8 &i : entry->icons) i = MAP_MARKING_NO_ICON;
  for (u16 &w : entry->words) w = NO_WORD;
}

BOOL MapMarkingsRAM_IsInUse_EraseIfNot(MapMarkingsRAM *entry) {
  for (u8 i : entry->icons)
    if (i != MAP_MARKING_NO_ICON) return TRUE;
  for (u16 w : entry->words)
    if (w != NO_WORD) return TRUE;
  entry->mapId = 0;
  return FALSE;
}

void MapMarkings_CopyRAMtoSave(const MapMarkingsRAM *from, MapMarkingsSave *to) {
  to->mapId = (u16)from->mapId;
  u16 icons = 0;
  // Icon k takes bits 4k to 4k+3, so icons that start 1, 2 give a low byte of 0x21. The mask keeps
  // a larger value out of the next icon's bits.
  for (u32 k = 0; k < MAP_MARKING_ICONS; k++) icons |= (u16)((from->icons[k] & 0xF) << (4 * k));
  to->icons = icons;
  std::memcpy(to->words, from->words, sizeof to->words);
}

void MapMarkings_CopySaveToRAM(const MapMarkingsSave *from, MapMarkingsRAM *to) {
  to->mapId = from->mapId;
  for (u32 k = 0; k < MAP_MARKING_ICONS; k++) to->icons[k] = (u8)((from->icons >> (4 * k)) & 0xF);
  std::memcpy(to->words, from->words, sizeof to->words);
}

BOOL MapMarkingsSaveArray_EntryIsValid(const MapMarkingsSave *entries, u32 index) {
  return (u8)index < MAP_MARKINGS && SaveInUse(entries[(u8)index]);
}

void MapMarkingsSaveArray_ResetEntry(MapMarkingsSave *entries, u32 index) {
  if (index < MAP_MARKINGS) ResetSave(&entries[index]);
}

BOOL MapMarkingsSaveArray_CopyEntryToRAM(const MapMarkingsSave *entries, MapMarkingsRAM *entry, u32 index) {
  if (index >= MAP_MARKINGS) {
    MapMarkingsRAM_Reset(entry);
    return FALSE;
  }
  // The copy is made even if the map id marks the entry as free; the result tells the caller which
  // it was.
  MapMarkings_CopySaveToRAM(&entries[index], entry);
  return SaveInUse(entries[index]);
}

BOOL MapMarkingsSaveArray_CopyEntryFromRAM(MapMarkingsSave *entries, const MapMarkingsRAM *entry, u32 index, BOOL overwrite) {
  if (index >= MAP_MARKINGS) return FALSE;
  if (!overwrite && SaveInUse(entries[index])) return FALSE;
  MapMarkings_CopyRAMtoSave(entry, &entries[index]);
  return TRUE;
}

} // namespace QZ_NS
