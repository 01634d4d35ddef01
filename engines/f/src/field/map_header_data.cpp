// The loaded map's events, wild encounters and init scripts. The counts
// come from the file: each section must end inside the bytes read, so no
// event is ever read past them.
#include "f/map_header_data.h"

#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/script.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Keeps the loaded map's event lists, wild encounters and init scripts in one block hung on the
// FieldSystem. Init allocates the block, Load fills it for a map id and can be repeated for the
// next map, and Free releases it. The event lists are not copies: Parse points them into
// eventsFile, so the setters edit the loaded bytes in place and the next Load wipes those edits.
// The plain getters and setters use the block without testing for it, so they must run between
// Init and Free.
constexpr u32 BG_EVENT = 20, OBJECT_EVENT = 32, WARP_EVENT = 12, COORD_EVENT = 16;

MapHeaderData *Data(const FieldSystem *fieldSystem) { return fieldSystem->mapHeaderData; }

// Walks the four sections of the `size` bytes read; the first that doesn't
// end inside them counts 0, and so do the rest.
void Parse(MapHeaderData *d, u32 size, u32 eventsMember) {
  u8 *file = (u8 *)d->eventsFile;
  // These three arrays share one index, which is the order of the sections in the file: background
  // events, objects, warps, coordinate events.
  u32 *counts[4] = {&d->numBgEvents, &d->numObjectEvents, &d->numWarpEvents, &d->numCoordEvents};
  void *firsts[4] = {};
  const u32 record[4] = {BG_EVENT, OBJECT_EVENT, WARP_EVENT, COORD_EVENT};
  u32 at = 0;
  bool ok = true;
  for (u32 s = 0; s < 4; s++) {
    *counts[s] = 0;
    if (!ok) continue;
    // `at` never passes `size`, so the subtraction can't wrap; a refused file of 0 bytes stops
    // here at the first section.
    if (size - at < 4) {
      ok = false;
      continue;
    }
    u32 n;
    std::memcpy(&n, file + at, 4);
    at += 4;
    // Dividing the room left avoids the overflow that multiplying a huge count could cause. With
    // 100 bytes left, warps of 12 bytes pass up to a count of 8.
    if (n > (size - at) / record[s]) {
      ok = false;
      continue;
    }
    *counts[s] = n;
    // An empty or refused section keeps a null pointer, so readers must go by the count before
    // touching the list.
    if (n) firsts[s] = file + at;
    at += n * record[s];
  }
  d->bgEvents = (const BgEvent *)firsts[0];
  d->objectEvents = (ObjectEvent *)firsts[1];
  d->warpEvents = (WarpEvent *)firsts[2];
  d->coordEvents = (const CoordEvent *)firsts[3];
  if (!ok)
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR
                 ": map events %u (archive 32) end inside a section; it and the ones after it "
                 "count no events\n",
                 (unsigned)eventsMember);
}

// Reads a member whole into `dest` when it holds at most `most` bytes;
// the bytes read (0 for a refused member).
u32 ReadAtMost(u32 archive, u32 member, void *dest, u32 most, const char *what, bool check) {
  // The read below takes no limit and fills `dest` with the whole member, so the size has to be
  // checked first.
  const u32 size = VARC_GetMemberSizeByIndexPair(archive, member);
  if (size > most) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s %u (archive %u) is %u bytes, past the %u it may hold; not read\n",
                 what, (unsigned)member, (unsigned)archive, (unsigned)size, (unsigned)most);
    // `check` decides whether a member that is too big also raises an assertion; the message is
    // printed either way.
    if (check) ErrorHandling_AssertFail();
    return 0;
  }
  if (size) VARC_ReadWholeMemberByIndexPair(dest, archive, member);
  return size;
}

// Finds an event by its local id, not by its place in the list; the first match wins, and a
// missing id asserts and gives null, which the object setters turn into FALSE.
ObjectEvent *ObjectEventById(FieldSystem *fieldSystem, u32 localId) {
  MapHeaderData *d = Data(fieldSystem);
  for (u32 i = 0; i < d->numObjectEvents; i++)
    if (d->objectEvents[i].localID == localId) return &d->objectEvents[i];
  ErrorHandling_AssertFail();
  return nullptr;
}

// An index out of range quietly gives null, without the assertion that a missing object id raises.
WarpEvent *WarpByIndex(FieldSystem *fieldSystem, u32 index) {
  MapHeaderData *d = Data(fieldSystem);
  return index < d->numWarpEvents ? &d->warpEvents[index] : nullptr;
}

}  // namespace

void MapHeaderData_Init(FieldSystem *fieldSystem, u32 heapId) {
  // A second Init without a Free between keeps the block already there rather than leaking it.
  if (fieldSystem->mapHeaderData) {
    ErrorHandling_AssertFail();
    return;
  }
  MapHeaderData *d = (MapHeaderData *)Heap_Alloc(heapId, sizeof(MapHeaderData));
  // If the allocation fails the pointer stays null, and Load then asserts as if Init had never
  // run.
  if (d) std::memset(d, 0, sizeof *d);
  fieldSystem->mapHeaderData = d;
}

void MapHeaderData_Free(FieldSystem *fieldSystem) {
  if (!fieldSystem->mapHeaderData) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(fieldSystem->mapHeaderData);
  // Clearing the pointer lets Init run again and makes a second Free assert instead of freeing
  // twice.
  fieldSystem->mapHeaderData = nullptr;
}

void MapHeaderData_Load(FieldSystem *fieldSystem, u32 mapId) {
  MapHeaderData *d = Data(fieldSystem);
  if (!d) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 events = MapHeader_GetEventsArchiveID(mapId);
  std::memset(d->eventsFile, 0, sizeof d->eventsFile);
  // The limit is one byte short of the buffer, so at least one zero from the clearing above always
  // follows the file's bytes.
  const u32 size = ReadAtMost(MAP_EVENTS_ARCHIVE, events, d->eventsFile, MAP_EVENTS_FILE - 1, "map events", true);
  Parse(d, size, events);

  MapHeaderData_LoadWildEncounters(d->wildEncounters, mapId);

  // Clearing first removes the previous map's scripts and leaves zeros behind a shorter member;
  // here too the last byte stays 0.
  std::memset(d->initScripts, 0, sizeof d->initScripts);
  ReadAtMost(MAP_INIT_SCRIPTS_ARCHIVE, MapHeader_GetInitScriptsArchiveID(mapId), d->initScripts, MAP_INIT_SCRIPTS - 1,
             "init scripts", true);
}

// Works on a bare buffer, which must hold MAP_WILD_ENCOUNTERS bytes, so it needs no FieldSystem.
// The buffer ends up all zero for a map without encounters and for a member that is too big, and
// the latter raises no assertion here.
void MapHeaderData_LoadWildEncounters(u8 *buffer, u32 mapId) {
  std::memset(buffer, 0, MAP_WILD_ENCOUNTERS);
  if (MapHeader_HasWildEncounters(mapId))
    ReadAtMost(MAP_WILD_ENCOUNTERS_ARCHIVE, MapHeader_GetWildEncountersArchiveID(mapId), buffer, MAP_WILD_ENCOUNTERS,
               "wild encounters", false);
}

const BgEvent *MapHeaderData_GetBgEvents(const FieldSystem *fieldSystem) { return Data(fieldSystem)->bgEvents; }
u32 MapHeaderData_GetNumBgEvents(const FieldSystem *fieldSystem) { return Data(fieldSystem)->numBgEvents; }
const ObjectEvent *MapHeaderData_GetObjectEvents(const FieldSystem *fieldSystem) {
  return Data(fieldSystem)->objectEvents;
}
u32 MapHeaderData_GetNumObjectEvents(const FieldSystem *fieldSystem) { return Data(fieldSystem)->numObjectEvents; }
const CoordEvent *MapHeaderData_GetCoordEvents(const FieldSystem *fieldSystem) {
  return Data(fieldSystem)->coordEvents;
}
u32 MapHeaderData_GetNumCoordEvents(const FieldSystem *fieldSystem) { return Data(fieldSystem)->numCoordEvents; }

// The const is cast away only to share WarpByIndex; the caller gets a read-only event, or null for
// an index out of range.
const WarpEvent *MapHeaderData_GetWarpEventByIndex(const FieldSystem *fieldSystem, u32 index) {
  return WarpByIndex((FieldSystem *)fieldSystem, index);
}

// Both coordinates must match exactly; the first such warp is returned, or -1 if there is none.
s32 MapHeaderData_GetIndexOfWarpEventAtPos(const FieldSystem *fieldSystem, s32 x, s32 z) {
  const MapHeaderData *d = Data(fieldSystem);
  for (u32 i = 0; i < d->numWarpEvents; i++)
    if (d->warpEvents[i].x == x && d->warpEvents[i].z == z) return (s32)i;
  return -1;
}

// Changes the event in the loaded file only, so the new place lasts until the next Load. FALSE
// means that no event has this local id.
BOOL MapHeaderData_SetObjectEventPos(FieldSystem *fieldSystem, u32 localId, u32 x, u32 z) {
  ObjectEvent *e = ObjectEventById(fieldSystem, localId);
  if (!e) return FALSE;
  e->x = (u16)x;
  e->z = (u16)z;
  return TRUE;
}

BOOL MapHeaderData_SetObjectEventDir(FieldSystem *fieldSystem, u32 localId, s32 direction) {
  ObjectEvent *e = ObjectEventById(fieldSystem, localId);
  if (!e) return FALSE;
  e->initialDir = (s16)direction;
  return TRUE;
}

BOOL MapHeaderData_SetObjectEventMovementType(FieldSystem *fieldSystem, u32 localId, u32 movementType) {
  ObjectEvent *e = ObjectEventById(fieldSystem, localId);
  if (!e) return FALSE;
  e->movementType = (u16)movementType;
  return TRUE;
}

// TRUE comes back whether or not the index names a warp; the place is written only when it does.
BOOL MapHeaderData_SetWarpEventPos(FieldSystem *fieldSystem, u32 index, u32 x, u32 z) {
  if (WarpEvent *w = WarpByIndex(fieldSystem, index)) {
    w->x = (u16)x;
    w->z = (u16)z;
  }
  return TRUE;
}

BOOL MapHeaderData_SetWarpEventDestHeaderID(FieldSystem *fieldSystem, u32 index, u32 mapId) {
  if (WarpEvent *w = WarpByIndex(fieldSystem, index)) w->destHeaderID = (u16)mapId;
  return TRUE;
}

BOOL MapHeaderData_SetWarpEventDestWarpID(FieldSystem *fieldSystem, u32 index, u32 warpId) {
  if (WarpEvent *w = WarpByIndex(fieldSystem, index)) w->destWarpID = (u16)warpId;
  return TRUE;
}

BOOL MapHeaderData_SetBgEventPos(FieldSystem *fieldSystem, u32 index, u32 x, u32 z) {
  MapHeaderData *d = Data(fieldSystem);
  if (index < d->numBgEvents) {
    // The list is handed out as const, but its bytes lie in eventsFile, which is writable, so the
    // cast can lift it.
    BgEvent *e = (BgEvent *)&d->bgEvents[index];
    e->x = (u16)x;
    e->z = (u16)z;
  }
  return TRUE;
}

const u8 *MapHeaderData_GetWildEncounters(const FieldSystem *fieldSystem) { return Data(fieldSystem)->wildEncounters; }

const u8 *MapHeaderData_GetInitScriptBytes(const FieldSystem *fieldSystem) {
  if (!Data(fieldSystem)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return Data(fieldSystem)->initScripts;
}

// Looks at the events as loaded or moved by the setters, not at live map objects. Coordinates are
// compared as signed 16-bit values, so a stored 0xFFFF matches -1.
BOOL MapHeaderData_IsPosFreeOfObjectEvents(const FieldSystem *fieldSystem, s32 x, s32 z) {
  const MapHeaderData *d = Data(fieldSystem);
  for (u32 i = 0; i < d->numObjectEvents; i++)
    if ((s16)d->objectEvents[i].x == (s16)x && (s16)d->objectEvents[i].z == (s16)z) return FALSE;
  return TRUE;
}

void MapHeaderData_SpawnObjectEvents(FieldSystem *fieldSystem) {
  MapHeaderData *d = Data(fieldSystem);
  if (!d) {
    ErrorHandling_AssertFail();
    return;
  }
  // With no events the list pointer is null, so the call is left out.
  if (d->numObjectEvents)
    MapObjectMan_AddObjectsOfMap(fieldSystem->mapObjMan, (u32)fieldSystem->location->mapId, d->numObjectEvents,
                                 d->objectEvents);
}

// Adds a map object for each event that has no active one yet, so objects already present are not
// doubled.
void sub_0203A418(FieldSystem *fieldSystem) {
  MapHeaderData *d = Data(fieldSystem);
  if (!d || !fieldSystem->mapObjMan) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 mapId = (u32)fieldSystem->location->mapId;
  for (u32 i = 0; i < d->numObjectEvents; i++) {
    const ObjectEvent *e = &d->objectEvents[i];
    // The hidden flag is looked up only when ObjectEvent_HasNoScript is false; an event for which
    // it holds is never skipped here.
    if (!ObjectEvent_HasNoScript(e) && FieldSystem_CheckFlag(fieldSystem, e->hiddenFlag)) continue;
    MapObject *object = nullptr;
    bool present = false;
    // `at` is the search cursor and starts again at 0 for each event. The local id is tested
    // together with the map id, so an object of another map with the same local id doesn't count.
    for (s32 at = 0; !present && MapObjectMan_FindObjectWithStatus(fieldSystem->mapObjMan, &object, &at,
                                                                   MAP_OBJ_STATUS_ACTIVE);)
      present = MapObject_IsLocalIDInMap(object, e->localID, mapId);
    if (!present) MapObjectMan_AddMapObjectFromHeader(fieldSystem->mapObjMan, e, mapId);
  }
}

}  // namespace QZ_NS
