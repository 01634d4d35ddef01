// The people, boulders, portals and items the area itself places on its
// floors as the story goes on: each map's object events, created while
// their condition holds and kept in the area's slots from the floor's
// load to its unload. They are persistent map objects, so one the save
// brought back is taken into a slot rather than made again.
#include "f/vizuridid.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/map_object_renderer.h"
#include "f/script.h"
#include "f/services.h"

namespace QZ_NS {

// A map's entry names its events in the pool: the first and how many.
enum : u32 { OBJECT_EVENT_MAPS = 11, OBJECT_EVENT_POOL = 48 };

struct VizuRididObjectEventsMap {
  u32 mapId, first, count;
};

QZ_MACHDATA static VizuRididObjectEventsMap sMapObjectEvents[OBJECT_EVENT_MAPS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_map_objects_sMapObjectEvents", sMapObjectEvents, "u32*3")
QZ_MACHDATA static VizuRididMapObjectEvent sMapObjectEventPool[OBJECT_EVENT_POOL];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_map_objects_sMapObjectEventPool", sMapObjectEventPool, "u16*3,s16,u16*6,s16,u16*3,s16*2,u16*2,s32")

namespace {

constexpr u16 kConditionForcedOnly = 6;
constexpr u32 kPitFloor = 580, kPitObjectsFirst = 135, kPitObjectsLast = 143;

// The map's events, none (and count 0) for a map the table does not
// list or a list that leaves the pool.
const VizuRididMapObjectEvent *EventsFor(u32 mapId, u32 *count) {
  *count = 0;
  for (const VizuRididObjectEventsMap &m : sMapObjectEvents) {
    if (m.mapId == VIZURIDID_MAP_NONE) break;
    if (m.mapId != mapId) continue;
    if (m.first > OBJECT_EVENT_POOL || m.count > OBJECT_EVENT_POOL - m.first) return nullptr;
    *count = m.count;
    return sMapObjectEventPool + m.first;
  }
  return nullptr;
}

u32 CurrentMap(VizuRididSystem *system) { return (u32)system->fieldSystem->location->mapId; }

MapObject **FindFreeMapObjectSlot(VizuRididSystem *system) {
  for (MapObject *&slot : system->mapObjects)
    if (!slot) return &slot;
  ErrorHandling_AssertFail();
  return nullptr;
}

BOOL IsMapObjectManaged(VizuRididSystem *system, const MapObject *object) {
  for (const MapObject *slot : system->mapObjects)
    if (slot == object) return TRUE;
  return FALSE;
}

BOOL CheckFlagConditionForObjectEvent(VizuRididSystem *system, const VizuRididMapObjectEvent *event, BOOL forced) {
  if (event->conditionType == kConditionForcedOnly) return forced;
  return CheckFlagCondition(system, event->conditionType, event->conditionValue);
}

// The object the event names on the map, taken into the slot; none when
// it is already managed, its condition fails or its hidden flag is set.
MapObject *AddMapObjectFromEvent(VizuRididSystem *system, MapObject **slot, const VizuRididMapObjectEvent *event,
                                 u32 mapId, BOOL forced) {
  FieldSystem *fs = system->fieldSystem;
  MapObject *object = FindMapObject(system, mapId, event->event.localID);
  if (object && MapObject_GetGraphicsID(object) != event->event.graphicsID) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  if (object && IsMapObjectManaged(system, object)) return nullptr;
  const bool created = !object;
  if (created) {
    if (!CheckFlagConditionForObjectEvent(system, event, forced) || FieldSystem_CheckFlag(fs, event->event.hiddenFlag))
      return nullptr;
    object = MapObjectMan_AddMapObjectFromHeader(fs->mapObjMan, &event->event, mapId);
    if (!object) {
      ErrorHandling_AssertFail();
      return nullptr;
    }
  }
  *slot = object;
  MapObject_SetHidden(object, TRUE);
  if (event->bindRotator == 1) BindMapObjectRotator(system, object, event->rotatorAngle);
  sub_02062FC4(object, 1);
  MapObject_SetFlagIsPersistent(object, TRUE);
  MapObject_SetHeightCalculationDisabled(object, TRUE);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT);
  if (created) {
    MapObject_SetPosDirFromCoords(object, event->event.x, (event->event.y >> 3) / 0x1000, event->event.z,
                                  event->event.initialDir);
    if (Billboard *billboard = ov5_021EB1A0(object)) ov5_021EDEB4(object, billboard);
  }
  MapObject_SetHidden(object, FALSE);
  return object;
}

}  // namespace

MapObject *FindMapObject(VizuRididSystem *system, u32 mapId, u32 localId) {
  MapObjectManager *manager = system->fieldSystem->mapObjMan;
  MapObject *object = nullptr;
  s32 index = 0;
  while (manager && MapObjectMan_FindObjectWithStatus(manager, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (MapObject_GetLocalID(object) == localId && MapObject_GetMapHeaderID(object) == mapId) return object;
  return nullptr;
}

void AddMapObjectsForMap(VizuRididSystem *system, u32 mapId) {
  u32 count;
  const VizuRididMapObjectEvent *events = EventsFor(mapId, &count);
  for (u32 i = 0; i < count; i++) {
    MapObject **slot = FindFreeMapObjectSlot(system);
    if (!slot) return;
    AddMapObjectFromEvent(system, slot, &events[i], mapId, FALSE);
  }
}

void AddMapObjectsForCurrentAndNextMap(VizuRididSystem *system) {
  const u32 map = CurrentMap(system);
  AddMapObjectsForMap(system, map);
  const VizuRididMapConnections *c = VizuRidid_GetConnectionsForMap(map);
  if (c && c->mapBelow != VIZURIDID_MAP_NONE) AddMapObjectsForMap(system, c->mapBelow);
}

MapObject *AddMapObjectWithLocalID(VizuRididSystem *system, u16 mapId, u16 localId) {
  u32 count;
  const VizuRididMapObjectEvent *events = EventsFor(mapId, &count);
  const VizuRididMapObjectEvent *event = nullptr;
  for (u32 i = 0; i < count && !event; i++)
    if (events[i].event.localID == localId) event = &events[i];
  if (!event) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // One already held stays as it is and is the answer.
  MapObject *existing = FindMapObject(system, mapId, localId);
  if (existing && IsMapObjectManaged(system, existing)) return existing;
  MapObject **slot = FindFreeMapObjectSlot(system);
  if (!slot) return nullptr;
  MapObject *object = AddMapObjectFromEvent(system, slot, event, mapId, TRUE);
  if (object && mapId == kPitFloor && localId >= kPitObjectsFirst && localId <= kPitObjectsLast)
    sub_02062D80(object, 0);
  return object;
}

MapObject *VizuRidid_AddMapObjectWithLocalID(FieldSystem *fieldSystem, u16 localId) {
  if (!VizuRidid_ArePersistedFeaturesInit(fieldSystem)) return nullptr;
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(fieldSystem);
  return system ? AddMapObjectWithLocalID(system, (u16)CurrentMap(system), localId) : nullptr;
}

void DeleteMapObject(VizuRididSystem *system, MapObject *object) {
  for (MapObject *&slot : system->mapObjects) {
    if (!object || slot != object) continue;
    MapObject_Delete(object);
    slot = nullptr;
    return;
  }
  ErrorHandling_AssertFail();
}

void DeleteMapObjectsForMap(VizuRididSystem *system, u32 mapId) {
  for (MapObject *&slot : system->mapObjects) {
    if (!slot || MapObject_GetMapHeaderID(slot) != mapId) continue;
    MapObject_Delete(slot);
    slot = nullptr;
  }
}

void VizuRidid_DeleteMapObjectWithLocalID(FieldSystem *fieldSystem, u16 localId) {
  if (!VizuRidid_ArePersistedFeaturesInit(fieldSystem)) return;
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(fieldSystem);
  if (!system) return;
  MapObject *object = FindMapObject(system, CurrentMap(system), localId);
  if (!object) return ErrorHandling_AssertFail();
  DeleteMapObject(system, object);
}

}  // namespace QZ_NS
