// The loaded map's events: its events file of archive 32 read into the
// field system's buffer with every section kept inside the bytes read, its
// script header and its wild table; the script edits of the loaded events;
// the local field data of save block 5, the map objects' block 10 and the
// spawn places of fly, blackout and the special warps.
#include "e/map_events.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/map_header.h"
#include "e/port.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// In a spawn row's flags the low 8 bits hold the fly point's number and bits 8 and 9 say what the
// row serves as. For example, 0x205 has SPAWN_FLY set and fly point number 5.
enum : u32 {
  BLOCK_LOCAL_FIELD_DATA = 5,
  BLOCK_MAP_OBJECTS = 10,
  MAP_OBJECTS_SIZE = 5120,
  MOM_SPAWN = 1,
  SPAWN_BLACKOUT = 1u << 8,
  SPAWN_FLY = 1u << 9,
  SPAWN_FLAG_MASK = 0xFF,
};

// Raises the assertion and still returns null when no buffer is allocated, so callers test the
// result before using it.
MapEvents *Events(const FieldSystem *fs) {
  if (!fs->mapEvents) QJX_AssertFail();
  return fs->mapEvents;
}

// Builds the value from little-endian bytes, so the address needs no alignment. The top byte is
// widened before its shift to keep it out of the sign bit of an int.
u32 Read32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

// Reads a member of at most `most` bytes into `dest` (`area` bytes, zeroed
// first); a larger one is refused and `dest` stays zero.
bool ReadMemberUpTo(void *dest, u32 area, u32 most, u32 archive, u32 member, const char *what) {
  // Clearing comes before the size check, so a refused or short member cannot leave bytes of the
  // previous map behind.
  std::memset(dest, 0, area);
  const u32 size = GetVarcMemberSizeByIdPair(archive, member);
  if (size > most) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: %s %u (archive %u) is %u bytes, more than its %u; not read\n", what, member,
                 archive, size, most);
    return false;
  }
  // An empty member counts as read: the area stays zero and the result is true.
  if (size) ReadWholeVarcMemberByIdPair(dest, archive, member);
  return true;
}

// Lays the four sections over the copy: a section whose records don't end
// inside the bytes read gets no records, nor do the ones after it.
void PlaceSections(MapEvents *e, u32 size) {
  // The order is that of the sections in the file: background, object, warp and coordinate events.
  // Each one is a 4-byte count followed by that many records.
  const u32 recordSizes[4] = {sizeof(BgEvent), sizeof(ObjectEvent), sizeof(WarpEvent), sizeof(CoordEvent)};
  u32 counts[4] = {};
  u8 *first[4] = {};
  // The sums are 64 bits wide so that a huge count cannot wrap. With 8-byte records a count of
  // 0x20000000 would come to 0 in 32 bits and pass the check below.
  u64 offset = 0;
  for (u32 s = 0; s < 4; s++) {
    // There must be room for the count itself. With a size of 0 the loop stops at once and all
    // four sections stay empty.
    if (offset + 4 > size) break;
    const u32 n = Read32(e->eventsData + offset);
    const u64 end = offset + 4 + (u64)n * recordSizes[s];
    // The next section starts where this one ends, so once an end is wrong the later ones cannot
    // be found either. A 16-byte file of four zero counts ends its sections at 4, 8, 12 and 16,
    // and all are accepted.
    if (end > size) break;
    counts[s] = n;
    // An empty section keeps a null pointer, so a count of 0 always goes with null records.
    if (n) first[s] = e->eventsData + offset + 4;
    offset = end;
  }
  e->numBgEvents = counts[0], e->numObjectEvents = counts[1];
  e->numWarpEvents = counts[2], e->numCoordEvents = counts[3];
  // The pointers lead into eventsData and own nothing; they go stale when the buffer is freed or
  // the next map is read into it.
  e->bgEvents = reinterpret_cast<BgEvent *>(first[0]);
  e->objectEvents = reinterpret_cast<ObjectEvent *>(first[1]);
  e->warpEvents = reinterpret_cast<WarpEvent *>(first[2]);
  e->coordEvents = reinterpret_cast<CoordEvent *>(first[3]);
}

// Searches by the id stored in the record, not by its index, and takes the first match. An unknown
// id raises the assertion and gives null.
ObjectEvent *ObjectEventWithId(FieldSystem *fs, u16 id) {
  MapEvents *e = Events(fs);
  for (u32 i = 0; e && i < e->numObjectEvents; i++)
    if (e->objectEvents[i].id == id) return &e->objectEvents[i];
  QJX_AssertFail();
  return nullptr;
}

// An index past the loaded records writes nothing.
template <class Record, class Coord> BOOL SetPosition(Record *records, u32 count, u32 index, Coord x, Coord z) {
  // Callers with no buffer pass null records and a count of 0, which this check turns away before
  // the pointer is used.
  if (index >= count) {
    QJX_AssertFail();
    return FALSE;
  }
  records[index].x = x, records[index].z = z;
  return TRUE;
}

LocalFieldData *Block5(SaveData *save) { return static_cast<LocalFieldData *>(SaveArray_Get(save, BLOCK_LOCAL_FIELD_DATA)); }

// An id outside the table raises the assertion and yields the first row, so the reference is valid
// in any case.
const SpawnMap &SpawnRow(u32 id) { return sSpawnMaps[SpawnIdToTableIndex(id)]; }

void SetLocation(Location *out, u32 map, s32 x, s32 z, s32 direction) {
  out->mapId = (s32)map, out->warpId = -1, out->x = x, out->z = z, out->direction = direction;
}
} // namespace

QZ_MACHDATA SpawnMap sSpawnMaps[SPAWN_COUNT];
VAZ_ROM_TABLE("map_events_sSpawnMaps", sSpawnMaps, "u8")
QZ_MACHDATA Location sLocation_PlayerRoom;
VAZ_ROM_TABLE("map_events_sLocation_PlayerRoom", sLocation_PlayerRoom, "u32")
QZ_MACHDATA Location sLocation_OutsidePlayerHome;
VAZ_ROM_TABLE("map_events_sLocation_OutsidePlayerHome", sLocation_OutsidePlayerHome, "u32")

// ---------------------------------------------------------------- the buffer

void Field_AllocateMapEvents(FieldSystem *fs, u32 heapId) {
  // A second allocation raises the assertion and keeps the buffer already there.
  if (fs->mapEvents) {
    QJX_AssertFail();
    return;
  }
  fs->mapEvents = static_cast<MapEvents *>(Heap_Alloc(heapId, sizeof(MapEvents)));
  // Until Field_InitMapEvents runs, the zeroed counts make the buffer read as a map without
  // events.
  std::memset(fs->mapEvents, 0, sizeof(MapEvents));
}

void Field_FreeMapEvents(FieldSystem *fs) {
  if (!Events(fs)) return;
  Heap_Free(fs->mapEvents);
  // Cleared so that a later Field_AllocateMapEvents finds no buffer and can make a new one.
  fs->mapEvents = nullptr;
}

// Refills the one buffer for a new map, so Field_AllocateMapEvents must have run first. Any script
// edits made to the previous contents are lost.
void Field_InitMapEvents(FieldSystem *fs, u32 map) {
  MapEvents *e = Events(fs);
  if (!e) return;
  const u32 bank = MapHeader_GetEventsBank(map);
  // The limit is one byte below the buffer size, so the last byte always stays zero; the script
  // header is read the same way.
  const bool read = ReadMemberUpTo(e->eventsData, MAP_EVENTS_FILE_SIZE, MAP_EVENTS_FILE_SIZE - 1, MAP_EVENTS_ARCHIVE, bank,
                                   "events file");
  // A refused file is passed on as size 0, which leaves the map with no events instead of sections
  // laid over zeros.
  PlaceSections(e, read ? GetVarcMemberSizeByIdPair(MAP_EVENTS_ARCHIVE, bank) : 0);
  WildEncounters_ReadFromVarc(e->wildEncounters, map);
  ReadMemberUpTo(e->scriptHeader, SCRIPT_HEADER_SIZE, SCRIPT_HEADER_SIZE - 1, SCRIPT_HEADER_ARCHIVE,
                 MapHeader_GetScriptHeaderBank(map), "script header");
}

// The caller's table must hold WILD_TABLE_SIZE bytes. A map without wild encounters gets a zeroed
// table, and here a member may fill the whole area.
void WildEncounters_ReadFromVarc(void *table, u32 map) {
  std::memset(table, 0, WILD_TABLE_SIZE);
  if (!MapHeader_HasWildEncounters(map)) return;
  // Any version other than the first one named takes the second archive.
  const u32 archive = gGameVersion == GAME_VERSION_EMBEROAK ? WILD_ARCHIVE_EMBEROAK : WILD_ARCHIVE_FROSTVANE;
  ReadMemberUpTo(table, WILD_TABLE_SIZE, WILD_TABLE_SIZE, archive, MapHeader_GetWildEncounterBank(map), "wild table");
}

// These getters raise the assertion and give null or 0 without a buffer. The records are not
// copied, so a pointer lasts only until the next map is read.
const BgEvent *Field_GetBgEvents(const FieldSystem *fs) { return Events(fs) ? fs->mapEvents->bgEvents : nullptr; }
u32 Field_GetNumBgEvents(const FieldSystem *fs) { return Events(fs) ? fs->mapEvents->numBgEvents : 0; }
const ObjectEvent *Field_GetObjectEvents(const FieldSystem *fs) {
  return Events(fs) ? fs->mapEvents->objectEvents : nullptr;
}
u32 Field_GetNumObjectEvents(const FieldSystem *fs) { return Events(fs) ? fs->mapEvents->numObjectEvents : 0; }
const CoordEvent *Field_GetCoordEvents(const FieldSystem *fs) {
  return Events(fs) ? fs->mapEvents->coordEvents : nullptr;
}
u32 Field_GetNumCoordEvents(const FieldSystem *fs) { return Events(fs) ? fs->mapEvents->numCoordEvents : 0; }

// An index past the last warp gives null without raising the assertion, so callers may probe with
// it.
const WarpEvent *Field_GetWarpEventI(const FieldSystem *fs, u32 index) {
  const MapEvents *e = Events(fs);
  return e && index < e->numWarpEvents ? &e->warpEvents[index] : nullptr;
}

// Gives the index of the first warp on that exact tile, usable with Field_GetWarpEventI, or -1 if
// there is none.
s32 Field_GetWarpEventAtXYPos(const FieldSystem *fs, s32 x, s32 z) {
  const MapEvents *e = Events(fs);
  for (u32 i = 0; e && i < e->numWarpEvents; i++)
    if (e->warpEvents[i].x == x && e->warpEvents[i].z == z) return (s32)i;
  return -1;
}

void *MapEvents_GetLoadedEncTable(FieldSystem *fs) { return Events(fs) ? fs->mapEvents->wildEncounters : nullptr; }
void *MapEvents_GetScriptHeader(FieldSystem *fs) { return Events(fs) ? fs->mapEvents->scriptHeader : nullptr; }

// This and the next two setters change the loaded record only, not the archive, so the edit lasts
// until the map's events are read again.
BOOL Field_SetEventDefaultXYPos(FieldSystem *fs, u16 id, u16 x, u16 z) {
  ObjectEvent *o = ObjectEventWithId(fs, id);
  if (!o) return FALSE;
  o->x = x, o->z = z;
  return TRUE;
}

BOOL Field_SetEventDefaultDirection(FieldSystem *fs, u16 id, u16 direction) {
  ObjectEvent *o = ObjectEventWithId(fs, id);
  if (!o) return FALSE;
  o->direction = direction;
  return TRUE;
}

BOOL Field_SetEventDefaultMovement(FieldSystem *fs, u16 id, u16 movement) {
  ObjectEvent *o = ObjectEventWithId(fs, id);
  if (!o) return FALSE;
  o->movement = movement;
  return TRUE;
}

// Takes the warp's index in the loaded section, unlike the object event setters, which look for an
// id.
BOOL Field_SetWarpXYPos(FieldSystem *fs, u32 index, u16 x, u16 z) {
  const MapEvents *e = Events(fs);
  return SetPosition(e ? e->warpEvents : nullptr, e ? e->numWarpEvents : 0, index, x, z);
}

BOOL Field_SetBgEventXYPos(FieldSystem *fs, u32 index, s32 x, s32 z) {
  const MapEvents *e = Events(fs);
  return SetPosition(e ? e->bgEvents : nullptr, e ? e->numBgEvents : 0, index, x, z);
}

// ---------------------------------------------------------------- block 5 and block 10

u32 Save_LocalFieldData_sizeof(void) { return sizeof(LocalFieldData); }

// The blackout spawn is the one field that does not start at zero, because spawn ids count from 1
// and 0 would be out of range.
void Save_LocalFieldData_Init(void *block) {
  auto *data = static_cast<LocalFieldData *>(block);
  std::memset(data, 0, sizeof *data);
  data->blackoutSpawn = GetMomSpawnId();
}

LocalFieldData *Save_LocalFieldData_Get(SaveData *save) { return Block5(save); }
// The location getters return pointers into the save block itself, so writing through them changes
// the save data.
Location *LocalFieldData_GetCurrentPosition(LocalFieldData *data) { return &data->currentPosition; }
Location *LocalFieldData_GetEntrancePosition(LocalFieldData *data) { return &data->entrancePosition; }
Location *LocalFieldData_GetPreviousPosition(LocalFieldData *data) { return &data->previousPosition; }
Location *LocalFieldData_GetSpecialSpawnWarpPtr(LocalFieldData *data) { return &data->specialSpawn; }
Location *LocalFieldData_GetDynamicWarp(LocalFieldData *data) { return &data->dynamicWarp; }
void LocalFieldData_SetDynamicWarp(LocalFieldData *data, const Location *location) { data->dynamicWarp = *location; }
u16 *LocalFieldData_GetMusicIdAddr(LocalFieldData *data) { return &data->musicId; }
PlayerSaveData *LocalFieldData_GetPlayer(LocalFieldData *data) { return &data->player; }
u16 *LocalFieldData_GetPoisonStepCounter(LocalFieldData *data) { return &data->poisonSteps; }
u16 *LocalFieldData_GetSafariStepsCounter(LocalFieldData *data) { return &data->safariSteps; }
u16 *LocalFieldData_GetSafariBallsCounter(LocalFieldData *data) { return &data->safariBalls; }
u16 LocalFieldData_GetWeatherType(const LocalFieldData *data) { return data->weatherType; }
void LocalFieldData_SetWeatherType(LocalFieldData *data, u16 weather) { data->weatherType = weather; }

// A saved spawn outside the table reads the first one.
u16 LocalFieldData_GetBlackoutSpawn(const LocalFieldData *data) {
  const u16 spawn = data->blackoutSpawn;
  if (spawn >= 1 && spawn <= SPAWN_COUNT) return spawn;
  std::fprintf(stderr, "qzport: vaz: saved blackout spawn %u is outside 1-30; spawn 1\n", spawn);
  return 1;
}

// Stored as given; the range is checked when it is read back.
void LocalFieldData_SetBlackoutSpawn(LocalFieldData *data, u16 spawn) { data->blackoutSpawn = spawn; }
u8 LocalFieldData_GetCameraType(const LocalFieldData *data) { return data->cameraType; }
void LocalFieldData_SetCameraType(LocalFieldData *data, u8 camera) { data->cameraType = camera; }

u16 GetMomSpawnId(void) { return MOM_SPAWN; }
void Location_SetToPlayerRoom(Location *location) { *location = sLocation_PlayerRoom; }
void Location_SetToOutsidePlayerHome(Location *location) { *location = sLocation_OutsidePlayerHome; }
void Save_SetPositionToPlayerRoom(SaveData *save) { Location_SetToPlayerRoom(&Block5(save)->currentPosition); }

u32 Save_MapObjects_sizeof(void) { return MAP_OBJECTS_SIZE; }
void Save_MapObjects_Init(void *block) { std::memset(block, 0, MAP_OBJECTS_SIZE); }
void *Save_MapObjects_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_MAP_OBJECTS); }

// ---------------------------------------------------------------- spawns and fly points

u32 SpawnIdToTableIndex(u32 id) {
  if (id >= 1 && id <= SPAWN_COUNT) return id - 1;
  QJX_AssertFail();
  return 0;
}

void GetFlyWarpData(u32 id, Location *out) {
  const SpawnMap &r = SpawnRow(id);
  SetLocation(out, r.flyMap, r.flyX, r.flyZ, DIR_SOUTH);
}

// Uses the row's blackout place and faces the player north, while the fly and special places face
// south.
void GetDeathWarpData(u32 id, Location *out) {
  const SpawnMap &r = SpawnRow(id);
  SetLocation(out, r.blackoutMap, r.blackoutX, r.blackoutZ, DIR_NORTH);
}

void GetSpecialSpawnWarpData(u32 id, Location *out) {
  const SpawnMap &r = SpawnRow(id);
  SetLocation(out, r.specialMap, r.specialX, r.specialZ, DIR_SOUTH);
}

// The row must both name the map and carry SPAWN_BLACKOUT. A match in row 4 returns id 5; 0 means
// the map has none.
u16 MapHeader_GetSpawnIdForDeathWarp(u32 map) {
  for (u32 i = 0; i < SPAWN_COUNT; i++)
    if (sSpawnMaps[i].blackoutMap == map && (sSpawnMaps[i].flags & SPAWN_BLACKOUT)) return (u16)(i + 1);
  return 0;
}

// Goes by the map alone and takes the first row that names it, without looking at the flags.
u16 GetSpawnIdForFlyMap(u32 map) {
  for (u32 i = 0; i < SPAWN_COUNT; i++)
    if (sSpawnMaps[i].flyMap == map) return (u16)(i + 1);
  return 0;
}

// Only ever sets a flag, so entering the same map again changes nothing. It stops at the first row
// that names the map and carries SPAWN_FLY, and a map without one is left alone.
void FlypointFlagAction(FieldSystem *fs, u32 map) {
  for (const SpawnMap &r : sSpawnMaps)
    if (r.flyMap == map && (r.flags & SPAWN_FLY)) {
      Save_VarsFlags_FlypointFlagAction(Save_VarsFlags_Get(fs->saveData), FLAG_ACTION_SET, r.flags & SPAWN_FLAG_MASK);
      return;
    }
}

BOOL FieldSystem_MapIsNotMysteryZone(FieldSystem *fs) { return MapHeader_GetMapSec((u32)fs->location->mapId) != 0; }

} // namespace QZ_NS
