// Fuzz entry of the saved map objects: the input is save block 11 (cut or
// zero-padded to 5,120 bytes). Its records are loaded into a manager of 64
// slots, every object runs one frame of its task, and all are saved again
// and deleted. Whatever the records hold, no table is read past its end
// and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "mapobjsave_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("mapobjsave_fuzz");
  static std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
  static MapObjectSaveRecord records[SAVED_MAP_OBJECTS];
  std::memset(records, 0, sizeof records);
  std::memcpy(records, data, size < sizeof records ? size : sizeof records);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  static FieldSystem fs;
  fs = {};
  MapObjectManager *manager = MapObjectMan_New(&fs, MAP_OBJECTS_FIELD, MAP_OBJECTS_TASK_PRIORITY);
  if (!manager) Stop("no manager with room in the heap");
  fs.mapObjMan = manager;
  MapObjectMan_LoadAllObjects(manager, records, SAVED_MAP_OBJECTS);
  if (manager->objectCount > MAP_OBJECTS_FIELD) Stop("more objects than slots");
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  MapObjectMan_SaveAll(&fs, manager, records, SAVED_MAP_OBJECTS);
  MapObjectMan_DeleteAll(manager);
  if (manager->objectCount != 0) Stop("objects left after deleting all");
  MapObjectMan_Delete(manager);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}
