// Fuzz entry of the saved map objects: the input is a map objects block
// (5120 bytes, padded with zeros). Whatever its records hold, they restore
// into the 64 slots with movements inside the table and facings 0-3, those
// beyond the task queue's room without a task; saved again, every record
// of an active object is active and the rest zero; every object is removed
// and the heap gets every block back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FIELD_HEAP = 11, TASKS = 40 };

void Stop(const char *what) { efuzz::Stop("mapobjsave_fuzz", what); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("mapobjsave_fuzz", "qz_e_mapobjsave_fuzz", 0, 0x100000);
  static std::vector<u8> queueBlock(SysTaskQueue_GetArenaSize(TASKS));
  gSystem.mainQueue = SysTaskQueue_PlacementNew(TASKS, queueBlock.data());
  std::vector<SavedMapObject> records(MAP_OBJECT_SLOTS);
  std::memset(records.data(), 0, records.size() * sizeof(SavedMapObject));
  std::memcpy(records.data(), data, size < records.size() * sizeof(SavedMapObject) ? size : records.size() * sizeof(SavedMapObject));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, FIELD_HEAP, 0x8000)) Stop("no field heap");
  FieldSystem fs = {};
  MapObjectManager *m = MapObjectManager_Init(&fs, MAP_OBJECT_SLOTS, MAP_OBJECT_PRIORITY);
  MapObjectManager_RestoreFromSave(m, records.data(), MAP_OBJECT_SLOTS);
  s32 active = 0;
  for (s32 i = 0; i < (s32)MAP_OBJECT_SLOTS; i++) {
    const MapObject &o = m->objects[i];
    if (!(o.flags & MAP_OBJ_ACTIVE)) continue;
    active++;
    if (o.movement >= MOVEMENT_TYPE_COUNT || o.movement == MOVEMENT_TYPE_EMPTY) Stop("a movement outside the table");
    if (o.facing < 0 || o.facing > 3 || o.nextFacing < 0 || o.nextFacing > 3) Stop("a facing outside 0-3");
  }
  if (active != MapObjectManager_GetActiveCount(m)) Stop("the active count is off");
  std::vector<SavedMapObject> again(MAP_OBJECT_SLOTS);
  FieldSystem_SyncMapObjectsToSaveEx(&fs, m, again.data(), MAP_OBJECT_SLOTS);
  const SavedMapObject zero = {};
  for (s32 i = 0; i < (s32)MAP_OBJECT_SLOTS; i++) {
    const bool on = (again[i].flags & MAP_OBJ_ACTIVE) != 0;
    if (on != (i < active)) Stop("the saved records don't match the active objects");
    if (!on && std::memcmp(&again[i], &zero, sizeof zero) != 0) Stop("an empty record is not zero");
  }
  MapObjectManager_RemoveAllActiveObjects(m);
  if (MapObjectManager_GetActiveCount(m) != 0) Stop("an object was kept");
  MapObjectManager_Delete(m);
  Heap_Destroy(FIELD_HEAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
