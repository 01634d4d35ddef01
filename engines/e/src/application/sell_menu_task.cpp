// The bag's sell task: while the bag the mart opened sells, it holds the
// mart's record; then it hands the bag's answer over, brings the field back
// and returns the record to the mart task.
#include "e/bag.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/mart.h"

namespace QZ_NS {

namespace {
enum : u8 { WAIT_BAG = 24, WAIT_FIELD = 25, MART_FADE_IN = 26 };
struct SellResult {
  u16 unused;
  u16 bagResult;
};
} // namespace

BOOL Task_Bag_SellMenu(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *mart = static_cast<MartData *>(TaskManager_GetEnvironment(task));
  switch (mart->state) {
  case WAIT_BAG: {
    if (FieldSystem_ApplicationIsRunning(fs)) break;
    auto *view = static_cast<BagView *>(mart->bagView);
    if (mart->sellResult && view) static_cast<SellResult *>(mart->sellResult)->bagResult = BagView_GetResultByte(view);
    if (view) Heap_Free(view);
    mart->bagView = nullptr;
    FieldSystem_LoadFieldOverlay(fs);
    mart->state = WAIT_FIELD;
    break;
  }
  case WAIT_FIELD:
    if (!FieldSystem_IsFieldMapRunning(fs)) break;
    FieldMap_FadeScreen(1);
    TaskManager_Jump(task, Task_Mart, mart);
    mart->state = MART_FADE_IN;
    break;
  default: break;
  }
  return FALSE;
}

} // namespace QZ_NS
