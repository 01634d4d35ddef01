// The shrine of origin: three legends' models loop an idle segment in
// step; the chosen one switches to its second segment at the next loop
// boundary, which the script waits for. The record keeps the choice.
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_3d_model.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

// Loads the models, animations and positions named by these tables into a runtime, then lets one
// per-frame task advance and draw them. The script side writes the choice to the save record and
// raises a waiting flag; the per-frame task reads the record, applies the choice when a segment
// ends and lowers the flag, which ends the field task the script waits on. Models share one frame
// rhythm, so the last model's wrap stands for the others.
QZ_MACHDATA static u32 sLegendModelFiles[VRAGRIV_MODELS];
VAZ_ROM_TABLE("vragriv_sLegendModelFiles", sLegendModelFiles, "u32")
QZ_MACHDATA static u32 sLegendAnimFiles[VRAGRIV_MODELS][2];
// Indexed by model, then by which of its two animations the file is for.
VAZ_ROM_TABLE("vragriv_sLegendAnimFiles", sLegendAnimFiles, "u32")
QZ_MACHDATA static VEC_Vec sLegendPositions[VRAGRIV_MODELS];
VAZ_ROM_TABLE("vragriv_sLegendPositions", sLegendPositions, "s32")

namespace {

// A legend value of 0 chooses none, and 1 to 3 choose models 0 to 2.
enum : u32 { SHRINE_ARCHIVE = 174, SHRINE_TASK_PRIORITY = 1, LEGEND_LAST = 3 };
// The idle segment covers frames 0 to 30 and the chosen one frames 30 to 60, in fixed point with
// 4096 to a frame.
constexpr FX_fx32 FX_ONE = 4096, IDLE_END = 30 * FX_ONE, CHOSEN_END = 60 * FX_ONE;

struct LegendModel {
  Field3dModel model;
  Field3dModelAnimation anims[2];
  Field3dObject object;
  u32 chosenSegment;
};

struct VragrivRuntime {
  FieldSystem *fs;
  FndAllocator allocator;
  LegendModel models[VRAGRIV_MODELS];
  u32 waiting;
  SysTask *task;
};

u32 &Legend(FieldSystem *fs) {
  return *reinterpret_cast<u32 *>(Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_VRAGRIV));
}

// Whether the model reached its segment's end this frame.
bool VragrivGymmick_AdvanceAnimAndSetAnimIdIfCurrentAnimFinished(LegendModel *m, u32 chosen) {
  // Taken before the loop, because the first animation's wrap may change chosenSegment while the
  // second must still be measured against the old end.
  const FX_fx32 end = m->chosenSegment ? CHOSEN_END : IDLE_END;
  bool wrapped = false;
  for (u32 k = 0; k < 2; k++) {
    Field3dModelAnimation *a = &m->anims[k];
    const bool wraps = Field3dModelAnimation_FrameGet(a) + FX_ONE >= end;
    // The second animation may not reach the end before the first; they are meant to run together.
    if (k == 1 && wraps && !wrapped) QJX_AssertFail();
    Field3dModelAnimation_FrameAdvanceAndLoop(a, FX_ONE);
    wrapped = wrapped || wraps;
    // Once the first animation wraps, the second is reset too, which keeps the pair aligned. An
    // idle model at frame 29 has 29 + 1 >= 30, so both go to 0, or to 30 if it is now chosen.
    if (!wrapped) continue;
    m->chosenSegment = chosen;
    Field3dModelAnimation_FrameSet(a, chosen ? IDLE_END : 0);
  }
  return wrapped;
}

void SysTask_VragrivGymmick(SysTask *, void *data) {
  auto *r = static_cast<VragrivRuntime *>(data);
  const u32 legend = Legend(r->fs);
  if (legend > LEGEND_LAST) QJX_AssertFail();
  bool lastWrapped = false;
  for (u32 i = 0; i < VRAGRIV_MODELS; i++)
    lastWrapped = VragrivGymmick_AdvanceAnimAndSetAnimIdIfCurrentAnimFinished(&r->models[i], legend == i + 1);
  for (LegendModel &m : r->models)
    if (Field3dObject_GetActiveFlag(&m.object)) Field3dObject_Draw(&m.object);
  if (lastWrapped) r->waiting = 0;
  // The three stay in step.
  const s32 step = Field3dModelAnimation_FrameGet(&r->models[0].anims[0]) / FX_ONE % 30;
  // The remainder by 30 folds both segments together: a chosen model at frame 42 and an idle one
  // at frame 12 both give 12.
  for (LegendModel &m : r->models)
    if (Field3dModelAnimation_FrameGet(&m.anims[0]) / FX_ONE % 30 != step) QJX_AssertFail();
}

// A missing runtime ends the wait at once, since nothing would lower the flag.
BOOL Task_VragrivGymmick_WaitAnimFinished(TaskManager *task) {
  auto *r = static_cast<VragrivRuntime *>(TaskManager_GetFieldSystem(task)->gymmick);
  return !r || !r->waiting;
}

// The type check guards the cast, because fs->gymmick holds a different runtime in other gyms.
VragrivRuntime *InShrine(FieldSystem *fs) {
  return FieldSystem_IsSaveGymmickTypeEqualTo(fs, GYMMICK_VRAGRIV) ? static_cast<VragrivRuntime *>(fs->gymmick) : nullptr;
}

} // namespace

void GymmickInit_Vragriv(FieldSystem *fs) {
  auto *r = static_cast<VragrivRuntime *>(Gymmick_NewRuntime(fs, sizeof(VragrivRuntime)));
  if (!r) return;
  r->fs = fs;
  HeapExp_FndInitAllocator(&r->allocator, HEAP_FIELD_MAP, 32);
  for (u32 i = 0; i < VRAGRIV_MODELS; i++) {
    LegendModel &m = r->models[i];
    Field3dModel_LoadFromFilesystem(&m.model, SHRINE_ARCHIVE, sLegendModelFiles[i], HEAP_FIELD_MAP);
    for (u32 k = 0; k < 2; k++)
      Field3dModelAnimation_LoadFromFilesystem(&m.anims[k], &m.model, SHRINE_ARCHIVE, sLegendAnimFiles[i][k],
                                               HEAP_FIELD_MAP, &r->allocator);
    Field3dObject_InitFromModel(&m.object, &m.model);
    for (Field3dModelAnimation &a : m.anims) {
      Field3dObject_AddAnimation(&m.object, &a);
      Field3dModelAnimation_FrameSet(&a, 0);
    }
    Field3dObject_SetActiveFlag(&m.object, 1);
    Field3dObject_SetPos(&m.object, &sLegendPositions[i]);
  }
  r->task = SysTask_CreateOnMainQueue(SysTask_VragrivGymmick, r, SHRINE_TASK_PRIORITY);
}

void GymmickFree_Vragriv(FieldSystem *fs) {
  auto *r = static_cast<VragrivRuntime *>(fs->gymmick);
  if (!r) return;
  // The task draws from these models, so it goes first; the runtime that holds them goes last.
  if (r->task) SysTask_Destroy(r->task);
  for (LegendModel &m : r->models) {
    for (Field3dModelAnimation &a : m.anims) Field3dModelAnimation_Unload(&a, &r->allocator);
    Field3dModel_Unload(&m.model);
  }
  Gymmick_FreeRuntime(fs);
}

// Clears the flag that drawing depends on, so the models vanish from view while the task goes on
// advancing their frames.
void VragrivGymmick_FreezeAllModels(FieldSystem *fs) {
  if (VragrivRuntime *r = InShrine(fs))
    for (LegendModel &m : r->models) Field3dObject_SetActiveFlag(&m.object, 0);
}

BOOL VragrivGymmick_SetChosenLegend(FieldSystem *fs, u32 legend) {
  VragrivRuntime *r = InShrine(fs);
  if (!r || legend > LEGEND_LAST) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!Field3dObject_GetActiveFlag(&r->models[0].object)) QJX_AssertFail();
  // The record and the flag are set before the wait begins. Chosen at frame 10, the switch comes
  // on the 20th update, when frame 29 wraps.
  Legend(fs) = legend;
  r->waiting = 1;
  TaskManager_Call(fs->task, Task_VragrivGymmick_WaitAnimFinished, nullptr);
  return TRUE;
}

} // namespace QZ_NS
