// The visitor town's object set in the field: the lobby zone's residents,
// the layout grid their buildings stand on, the patches that put those
// buildings into the chunks, the people whose building is absent, and the
// camera by the number of residents. A linked player's town is shown but
// never written back. Archive 154 is ROM input: short members read zeros
// past their end, people records are read only inside their member.
#include "m1/resort.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/event_data.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/land_data_patch.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/wordset.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Holds the town while the field runs. Resources are loaded first, then a kept town state is
// copied into the slots, and a generator set up from that state fills the grid. The chunk, people
// and camera steps read the finished slots and grid, so they must come after. Changes to a
// resident go through the slots: the kept records are copied in, one slot is edited, and the used
// slots are stored back. A linked town leaves the city pointer null, which turns both copies into
// no-ops.
QZ_MACHDATA char resort_map_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "resort_map_sFileName", resort_map_sFileName, "u8")
// Archive 154's members of the layout patterns and of the people tables, by town kind.
QZ_MACHDATA u16 resort_map_sPatternMembers[2];
QZ_ASSET(QZ_GAME_CODE, "resort_map_sPatternMembers", resort_map_sPatternMembers, "u16")
QZ_MACHDATA u16 resort_map_sPeopleMembers[2];
QZ_ASSET(QZ_GAME_CODE, "resort_map_sPeopleMembers", resort_map_sPeopleMembers, "u16")

namespace {

// A cell covers 8 x 8 tiles and a chunk holds 4 x 4 cells, so a chunk is 32 tiles wide and the 8 x
// 8 grid spans 2 x 2 chunks.
constexpr u32 kPatchSide = 8, kCellsPerChunk = 4;

u32 U16At(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }

// Callers count on zeroed memory: ResortMap_Clear tests the slot and pattern pointers of a map
// just made, and the people marks must start at 0.
void *Allocate(HeapID heap, u32 size) {
  return QJL_HeapAllocate(heap, size, TRUE, resort_map_sFileName, __LINE__);
}

// Folds every nonzero kind to 1, so the two-entry member tables can't be indexed past their end.
u32 KindOf(const ResortMap *map) { return map->kind ? 1 : 0; }

// A member of archive 154 read whole, none when the archive doesn't hold it.
u8 *ReadMember(u32 member, BOOL compressed, HeapID heap, u32 *size) {
  *size = 0;
  // Member numbers come from tables loaded at run time, so they are checked before the read; the
  // size stays 0 on this path.
  if (member >= QJL_ArcSysGetDataMax(CITY_RESIDENT_ARCHIVE)) return nullptr;
  // The caller owns the buffer and gives it back with QJL_HeapFree.
  return (u8 *)QJL_ArcSysReadHeapNewLZGetLen(CITY_RESIDENT_ARCHIVE, member, compressed, heap, size);
}

// The records of the used slots into the kept town state, the slots' order.
void StoreToCityState(ResortMap *map) {
  CityState *city = map->city;
  city->set = 1;
  city->kind = map->kind;
  // Emptied first because unused slots are skipped below: a resident just removed from slot 3
  // would otherwise live on in residents[3].
  CityState_ClearResidents(city);
  for (u32 i = 0; i < CITY_RESIDENTS; i++)
    if (map->slots[i].used) city->residents[i] = map->slots[i].record;
}

// The resident's slot with the town's records copied in first; none for an
// id without one.
VisitorTownResidentSlot *SlotForChange(ResortMap *map, u32 id) {
  // The copy comes before the lookup because it replaces whole records, ids included, and because
  // storing stale slots later would undo changes made directly in the kept state.
  ResortMap_SyncFromCityState(map);
  return ResortMap_GetResidentSlot(map, id);
}

}  // namespace

ResortMap *ResortMap_Create(HeapID heap) {
  auto *map = (ResortMap *)Allocate(heap, sizeof(ResortMap));
  map->heap = heap;
  ResortMap_Clear(map);
  return map;
}

// Resets the contents but keeps the buffers, the reader, the archive handle and the bound actor
// system. The null tests let it run before the resources are loaded as well as after.
void ResortMap_Clear(ResortMap *map) {
  map->kind = 0;
  map->linked = 0;
  map->city = nullptr;
  if (map->slots)
    for (u32 i = 0; i < CITY_RESIDENTS; i++) VisitorTownResidentSlot_Clear(&map->slots[i]);
  if (map->pattern) std::memset(map->pattern, 0, RESORT_PATTERN_BYTES);
  VisitorTownGrid_Clear(&map->grid);
  VisitorTownLayoutGen_Clear(&map->gen);
}

void ResortMap_Free(ResortMap *map) {
  if (!map) return;
  ResortMap_FreeResources(map);
  // Shadows are switched on again as the town goes; a map that was never bound to an actor system
  // skips this.
  if (map->actors) FldActSys_SetShadowsEnabled(map->actors, TRUE);
  QJL_HeapFree(map);
}

// The slots pointer stands for the whole set of resources: null means nothing is loaded, so a
// second call returns at once. All pointers are nulled at the end, which lets
// ResortMap_LoadResources run again.
void ResortMap_FreeResources(ResortMap *map) {
  if (!map->slots) return;
  if (map->slotValues) QJL_HeapFree(map->slotValues);
  if (map->pattern) QJL_HeapFree(map->pattern);
  if (map->arc) QJL_ArcToolFree(map->arc);
  CityResidentData_Close(map->reader);
  QJL_HeapFree(map->slots);
  map->slotValues = map->pattern = nullptr;
  map->arc = nullptr;
  map->reader = nullptr;
  map->slots = nullptr;
}

// Does nothing while a set is already loaded. The archive handle stays open afterwards, because
// ResortMap_SetCityState reads a pattern through it on each call.
void ResortMap_LoadResources(ResortMap *map, HeapID heap) {
  if (map->slots) return;
  map->reader = CityResidentData_Open(0, heap);
  map->slots = (VisitorTownResidentSlot *)Allocate(heap, CITY_RESIDENTS * sizeof(VisitorTownResidentSlot));
  map->arc = QJL_ArcSysCreateFileHandle(CITY_RESIDENT_ARCHIVE, heap);
  map->pattern = (u8 *)Allocate(heap, RESORT_PATTERN_BYTES);
  map->slotValues = (u8 *)Allocate(heap, CITY_POSITIONS_BYTES);
  QJL_ArcReadMemberHead(map->arc, CITY_RESIDENT_ARCHIVE, CITY_POSITIONS_MEMBER + KindOf(map), map->slotValues,
                        CITY_POSITIONS_BYTES);
}

// Needs the resources loaded, since the reader, slots, pattern and handle are used here without a
// test.
void ResortMap_SetCityState(ResortMap *map, CityState *city, BOOL linked) {
  // Besides emptying the slots this zeroes the generator's id sum, to which
  // VisitorTownLayoutGen_Setup adds without resetting it.
  ResortMap_Clear(map);
  map->kind = (u8)city->kind;
  map->linked = linked ? 1 : 0;
  const CityResident *list = linked ? city->departed : city->residents;
  // Slot i takes list entry i, gaps included, so the standing position and the later store back
  // use the same index.
  for (u32 i = 0; i < CITY_RESIDENTS; i++) {
    if (!CityResident_IsPresent(&list[i])) continue;
    CityResidentData_Load(map->reader, list[i].id);
    VisitorTownResidentSlot_Set(&map->slots[i], &list[i], CityPositions_GetResident(map->slotValues, i),
                                CityResidentData_Get(map->reader));
  }
  // The generator reads the residents list whichever list filled the slots, so a linked town's
  // buildings follow its residents while its people are the departed. It reuses the reader's
  // buffer, which is fine because the slots took their own copy of the data.
  VisitorTownLayoutGen_Setup(&map->gen, city, map->reader);
  // Without this pointer neither the sync nor the write-back can touch another player's state.
  map->city = linked ? nullptr : city;
  // Read after the kind is set, which picks the member, and before the grid is filled from it.
  QJL_ArcReadMemberHead(map->arc, CITY_RESIDENT_ARCHIVE, resort_map_sPatternMembers[KindOf(map)], map->pattern,
                        RESORT_PATTERN_BYTES);
  VisitorTownLayoutGen_FillGrid(&map->gen, map->pattern, &map->grid);
}

void ResortMap_Setup(ResortMap *map, CityState *city, BOOL linked, HeapID heap) {
  ResortMap_LoadResources(map, heap);
  ResortMap_SetCityState(map, city, linked);
}

// Copies one cell's share of a building patch into a chunk and returns the new prop count, which
// is the given count when nothing was added.
u32 ResortMap_ApplyCellToChunk(ResortMap *map, void *planeGrid, FieldPropSystem *props, FieldChunk *chunk,
                               u32 propCount, u32 cellX, u32 cellZ, HeapID heap) {
  if (!map || cellX >= RESORT_GRID_SIDE || cellZ >= RESORT_GRID_SIDE) return propCount;
  const VisitorTownCell &cell = map->grid.cells[cellZ][cellX];
  // An empty cell has no patch, so the chunk's own ground stays as it is.
  if ((cell.code >> 8) == RESORT_KIND_EMPTY) return propCount;
  const u32 offset = cell.code & 0xFF;
  LandDataPatch *patch = ReadLandDataPatchData(cell.block, heap);
  const u32 tileX = cellX % kCellsPerChunk * kPatchSide, tileZ = cellZ % kCellsPerChunk * kPatchSide;
  // The offset's low four bits are cells to the left and its high four bits cells up from the
  // anchor. Code offset 0x12 in cell (5, 2) copies from patch tile (16, 8) to chunk tile (8, 16).
  LandDataPatch_OverwriteAttr(patch, planeGrid, (offset & 15) * kPatchSide, (offset >> 4) * kPatchSide, tileX, tileZ,
                              kPatchSide, kPatchSide);
  // Buildings are loaded from the anchor cell alone; a building covering four cells would
  // otherwise be added four times.
  if (offset == 0) propCount = LoadLandDataPatchBuildings(patch, props, chunk, propCount, tileX, tileZ);
  FreeLandDataPatch(patch);
  return propCount;
}

// Needs the filled grid. A person may be listed under several buildings and stays when at least
// one of them stands. Linked towns keep everybody.
void ResortMap_HideAbsentEntities(ResortMap *map, EventData *events, BOOL linked, HeapID heap) {
  if (linked) return;
  u32 size = 0;
  u8 *table = ReadMember(resort_map_sPeopleMembers[KindOf(map)], FALSE, heap, &size);
  if (!table) return;
  // The division drops an incomplete record at the end of the table.
  const u32 records = size / RESORT_PEOPLE_RECORD, people = GetZoneNPCsCount(events);
  // Per person of the zone: 1 present, 2 to go. Ids past the zone's people name nobody.
  auto *marks = (u8 *)Allocate(heap, people + 1);
  // A record is a 16-bit kind, a 16-bit block and a 32-bit person index, low half first.
  const auto entityAt = [table](u32 i) { return U16At(table + i * RESORT_PEOPLE_RECORD + 4) | U16At(table + i * RESORT_PEOPLE_RECORD + 6) << 16; };
  for (u32 i = 0; i < records; i++) {
    const u8 *r = table + i * RESORT_PEOPLE_RECORD;
    const u32 entity = entityAt(i);
    if (entity >= people) continue;
    if (VisitorTownGrid_Contains(&map->grid, U16At(r), U16At(r + 2))) {
      marks[entity] = 1;
      continue;
    }
    bool later = false;
    // The verdict waits for the person's last record. If person 4 is in records 1 and 6 and the
    // building of record 1 is absent, nothing is marked yet; record 6 then marks 1 when its
    // building stands, or 2 when it doesn't. An earlier 1 is kept.
    for (u32 k = i + 1; k < records && !later; k++) later = entityAt(k) == entity;
    if (!later && marks[entity] == 0) marks[entity] = 2;
  }
  QJL_HeapFree(table);
  // Highest first, so the people still to go keep their places.
  for (u32 n = people; n > 0; n--)
    if (marks[n - 1] == 2) EventData_RemoveEntity(events, n - 1);
  QJL_HeapFree(marks);
}

// The table has one 16-bit camera index per resident count, starting at zero residents. If the
// member is missing, the camera is left alone.
void ResortMap_SetCameraDefaults(ResortMap *map, FieldCamera *camera, HeapID heap) {
  u32 size = 0;
  u8 *table = ReadMember(RESORT_CAMERA_FILE, TRUE, heap, &size);
  if (!table) return;
  const u32 count = ResortMap_GetResidentCount(map);
  // With 3 residents the entry is bytes 6 and 7, so the table must have at least 8 bytes.
  if (2 * count + 2 <= size) FieldCamera_SetDefaultsIndex(camera, (s32)U16At(table + 2 * count));
  else
    std::fprintf(stderr, "qzport: visitor town camera file: %u bytes hold no entry %u; the zone's camera kept\n",
                 (unsigned)size, (unsigned)count);
  QJL_HeapFree(table);
}

// The map doesn't own the actor system; it keeps the pointer for ResortMap_Free.
void ResortMap_BindActorSystem(ResortMap *map, FldActSys *actors) { map->actors = actors; }

// Counts slots, not the kept list, so a linked town gives its number of departed. A map without
// loaded slots counts 0.
u32 ResortMap_GetResidentCount(const ResortMap *map) {
  if (!map || !map->slots) return 0;
  u32 n = 0;
  for (u32 i = 0; i < CITY_RESIDENTS; i++) n += map->slots[i].used ? 1 : 0;
  return n;
}
u32 ResortMap_GetTownKind(const ResortMap *map) { return map->kind; }
BOOL ResortMap_IsLinkedWorld(const ResortMap *map) { return map->linked; }

VisitorTownResidentSlot *ResortMap_GetResidentSlot(ResortMap *map, u32 id) {
  if (!map || id >= CITY_RESIDENT_IDS) return nullptr;
  return VisitorTownResidents_FindSlotByID(map->slots, id);
}
const u8 *ResortMapSlot_GetResidentData(const VisitorTownResidentSlot *slot) { return slot->data; }
// Points into the slot itself. A change made through it reaches the kept state with
// ResortMap_WriteBack, and is lost if ResortMap_SyncFromCityState runs first.
CityResident *ResortMapSlot_GetRecord(VisitorTownResidentSlot *slot) { return &slot->record; }

// Copies by index into used slots; an unused slot stays unused even when the kept list has a
// record there.
void ResortMap_SyncFromCityState(ResortMap *map) {
  if (map->linked || !map->city || !map->slots) return;
  for (u32 i = 0; i < CITY_RESIDENTS; i++) VisitorTownResidentSlot_WriteRecord(&map->slots[i], &map->city->residents[i]);
}

// Replaces all kept residents with the slots' records, so changes made in the kept state since the
// last sync would be lost.
void ResortMap_WriteBack(ResortMap *map) {
  if (!map->linked && map->city && map->slots) StoreToCityState(map);
}

// An id without a slot changes nothing.
void ResortMap_RemoveResident(ResortMap *map, u32 id) {
  // The place stays a gap in the kept list until CityState_CompactList closes it.
  if (VisitorTownResidentSlot *slot = SlotForChange(map, id)) VisitorTownResidentSlot_Clear(slot);
  ResortMap_WriteBack(map);
}

void ResortMap_RaiseResidentLevel(ResortMap *map, u32 id) {
  VisitorTownResidentSlot *slot = SlotForChange(map, id);
  // The bonus is withheld in a linked town. Elsewhere the talk flag limits it to one per daily
  // update.
  if (slot && !map->linked) CityResident_ApplyTalkBonus(&slot->record);
  ResortMap_WriteBack(map);
}

// In a linked town the flag is cleared in the slot alone, since nothing is stored back.
void ResortMap_ClearResidentFlag(ResortMap *map, u32 id) {
  if (VisitorTownResidentSlot *slot = SlotForChange(map, id)) CityResident_ClearDailyFlag(&slot->record);
  ResortMap_WriteBack(map);
}

// Syncs first, so a flag renewed by the daily update is seen. An id without a slot gives FALSE.
BOOL ResortMap_GetResidentFlag(ResortMap *map, u32 id) {
  const VisitorTownResidentSlot *slot = SlotForChange(map, id);
  return slot && CityResident_HasDailyFlag(&slot->record) ? TRUE : FALSE;
}

void ResortMap_SetResidentNameWord(ResortMap *map, QJL_WordSet *set, u32 id, u32 slot, HeapID heap) {
  // When the id has no slot, the word set is left untouched.
  if (const VisitorTownResidentSlot *s = SlotForChange(map, id)) {
    // The owner as a player record, so the name reads as any player's.
    PlayerInfo *owner = PlayerInfo_Create(heap);
    PlayerInfo_Init(owner);
    copyName(s->record.name, owner->name, CITY_NAME_CHARS);
    setIDAsUInt(owner, s->record.ownerId);
    QJL_StrBuf *name = copyTrainerNameToNewStrbuf(owner, heap);
    QJL_WordSetCopyStrbuf(set, slot, name, nullptr);
    QJL_StrBufFree(name);
    QJL_HeapFree(owner);
  }
  ResortMap_WriteBack(map);
}

// Order matters here: the mapper's setup fills slots and grid, then the people step reads the grid
// and the camera step counts the slots.
void Field_LoadVisitorTown(GameData *gd, Field *field) {
  if (!IsZoneMorvaneCityOrLunvaneForestLobby(field->openingZoneId)) return;
  const BOOL linked = FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd)) ? TRUE : FALSE;
  // A linked world shows the town state at index 0; otherwise the player's own town is used.
  auto *city = (CityState *)(linked ? GameData_GetCityState(gd, 0) : GameData_GetMyCityState(gd));
  FieldG3DMapper *mapper = field->g3dMapper;
  FieldG3DMapper_SetupVisitorTown(mapper, city, linked);
  ResortMap *map = FieldG3DMapper_GetVisitorTown(mapper);
  if (!map) return;
  ResortMap_HideAbsentEntities(map, GameData_GetEventData(gd), linked, field->heapId);
  ResortMap_SetCameraDefaults(map, field->camera, field->heapId);
  ResortMap_BindActorSystem(map, (FldActSys *)GameData_GetFldActSys(gd));
}

}  // namespace QZ_NS
