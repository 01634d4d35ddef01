// Fuzz entry of the map events: the input is one member, read by a map
// as its events (archive 32), its wild encounters (161) and its init
// scripts (10). Every event the counts give is read and changed through the
// setters; whatever the file holds, nothing is read or written past the
// record and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "romfix/romfix.h"

#include "host/asset.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "mapevents_fuzz: %s\n", what);
  std::abort();
}

// The events lie inside the file as read.
template <typename T>
void Inside(const MapHeaderData *d, const T *first, u32 count) {
  if (!count) {
    if (first) Stop("a pointer without events");
    return;
  }
  const u8 *begin = (const u8 *)d->eventsFile, *end = begin + sizeof d->eventsFile;
  if ((const u8 *)first < begin || (const u8 *)(first + count) > end) Stop("events outside the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Map 0 has wild encounters (member 0) like its events and init scripts.
  ffuzz::FieldOnce("mapevents_fuzz")[0].wildEncountersArchiveID = 0;
  const romfix::Bytes member(data, data + size);
  for (const char *path : {"v32", "v161", "v10"})
    if (!romfix::WriteFile(path, romfix::Varc({member}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  static FieldSystem fieldSystem;
  static Location location;
  std::memset(&fieldSystem, 0, sizeof fieldSystem);
  location = {};
  fieldSystem.location = &location;
  MapHeaderData_Init(&fieldSystem, HEAP_FIELD);
  MapHeaderData *d = fieldSystem.mapHeaderData;
  if (!d) Stop("no record with room in the heap");
  MapHeaderData_Load(&fieldSystem, 0);
  Inside(d, d->bgEvents, d->numBgEvents);
  Inside(d, d->objectEvents, d->numObjectEvents);
  Inside(d, d->warpEvents, d->numWarpEvents);
  Inside(d, d->coordEvents, d->numCoordEvents);
  volatile u32 sink = 0;
  for (u32 i = 0; i < d->numObjectEvents; i++) {
    const ObjectEvent &o = d->objectEvents[i];
    sink = sink + MapHeaderData_IsPosFreeOfObjectEvents(&fieldSystem, o.x, o.z);
    MapHeaderData_SetObjectEventPos(&fieldSystem, o.localID, o.x + 1u, o.z);
    MapHeaderData_SetObjectEventDir(&fieldSystem, o.localID, 2);
    MapHeaderData_SetObjectEventMovementType(&fieldSystem, o.localID, 1);
  }
  for (u32 i = 0; i <= d->numWarpEvents; i++) {
    if (const WarpEvent *w = MapHeaderData_GetWarpEventByIndex(&fieldSystem, i))
      sink = sink + (u32)MapHeaderData_GetIndexOfWarpEventAtPos(&fieldSystem, w->x, w->z);
    MapHeaderData_SetWarpEventPos(&fieldSystem, i, 1, 2);
    MapHeaderData_SetWarpEventDestHeaderID(&fieldSystem, i, 3);
    MapHeaderData_SetWarpEventDestWarpID(&fieldSystem, i, 4);
  }
  for (u32 i = 0; i <= d->numBgEvents; i++) MapHeaderData_SetBgEventPos(&fieldSystem, i, 5, 6);
  for (u32 i = 0; i < d->numCoordEvents; i++) sink = sink + d->coordEvents[i].var;
  const u8 *wild = MapHeaderData_GetWildEncounters(&fieldSystem);
  const u8 *init = MapHeaderData_GetInitScriptBytes(&fieldSystem);
  for (u32 i = 0; i < MAP_WILD_ENCOUNTERS; i++) sink = sink + wild[i];
  for (u32 i = 0; i < MAP_INIT_SCRIPTS; i++) sink = sink + init[i];
  // The objects the events describe are made (no flag is set) and deleted.
  static std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
  static SaveData save;
  fieldSystem.saveData = &save;
  fieldSystem.mapObjMan = MapObjectMan_New(&fieldSystem, MAP_OBJECTS_FIELD, MAP_OBJECTS_TASK_PRIORITY);
  if (!fieldSystem.mapObjMan) Stop("no map object manager with room in the heap");
  MapHeaderData_SpawnObjectEvents(&fieldSystem);
  if (fieldSystem.mapObjMan->objectCount > MAP_OBJECTS_FIELD) Stop("more objects than slots");
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  MapObjectMan_DeleteAll(fieldSystem.mapObjMan);
  MapObjectMan_Delete(fieldSystem.mapObjMan);
  MapHeaderData_Free(&fieldSystem);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}
