// The switch-and-cans gym: two switches hide in trash cans; the first
// opens the first gate, the second the second. Each gate is a 3D object
// whose animations, attached, show it closed; its three guards step aside
// (or back) twice before it changes. The record keeps the cans and the
// gates.
#include <cstdio>

#include "e/field_3d_render_obj.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_prop_animation.h"
#include "e/movement_command.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Keeps two gates in step with the saved switch flags. The switch check only reads the record and
// returns a result code; the gate action changes the flag and starts a task that moves the guards
// and then swaps the gate's look. Map init applies the same look straight from the flags, without
// guards or sound. GATE_OPEN and GATE_CLOSE serve both as the task's mode and as its state
// numbers, so their values must match the task's switch.
enum : u32 {
  FIRST_GATE = 199,
  SECOND_GATE = 200,
  GATE_OPEN = 1,
  GATE_CLOSE = 2,
  MOVE_ASIDE = 22,
  MOVE_BACK = 23,
  SE_GATE = 1571,
  GUARDS = 3,
  REPETITIONS = 2,
};

struct TimaetoskylRuntime {
  FieldSystem *fs;
};

// State runs 0 (find guards), then the mode's value 1 or 2 (order a move), 3 (wait), 4 or 5 (open
// or close the gate) and 6 (free). Mode stays fixed so that state 3 can return to it for another
// round.
struct GateTask {
  MapObject *guards[GUARDS];
  u32 gate;
  u16 repetitions;
  u8 mode;
  u8 state;
};

// Points into the save record itself, so writes through it change the saved state.
TimaetoskylGymmick *Data(FieldSystem *fs) {
  return reinterpret_cast<TimaetoskylGymmick *>(
      Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_TIMAETOSKYL));
}

// Attached animations show a gate closed.
void ShowGate(FieldSystem *fs, u32 gate, BOOL closed) {
  QVS_G3dRenderObj *obj =
      fs->renderObjManager ? Field3dObjectList_GetRenderObjectByID(fs->renderObjManager, gate) : nullptr;
  if (!obj || !fs->propAnimations) return;
  const u32 count = MapPropAnimationManager_GetPropAnimationCount(fs->propAnimations, gate);
  for (u32 i = 0; i < count; i++) {
    if (closed) MapPropAnimationManager_AddAnimationToRenderObj(gate, i, FALSE, obj, fs->propAnimations);
    else MapPropAnimationManager_RemoveAnimationFromRenderObj(fs->propAnimations, obj, gate, i);
  }
}

void Guard(MapObject *guard, u32 move) {
  if (guard) MapObject_SetHeldMovement(guard, move);
}

BOOL Task_TimaetoskylGymmick_AnimateGateAction(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *g = static_cast<GateTask *>(TaskManager_GetEnvironment(task));
  switch (g->state) {
  case 0: {
    // The first gate's guards are map objects 3, 4 and 5, the second gate's 0, 1 and 2. One that
    // is not found stays null and is skipped later.
    const u32 first = g->gate == FIRST_GATE ? 3 : 0;
    for (u32 i = 0; i < GUARDS; i++)
      g->guards[i] = fs->mapObjectManager ? MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, first + i)
                                          : nullptr;
    g->repetitions = 0;
    g->state = g->mode;
    return FALSE;
  }
  case GATE_OPEN:
  case GATE_CLOSE: {
    const bool open = g->state == GATE_OPEN;
    Guard(g->guards[0], open ? MOVE_ASIDE : MOVE_BACK);
    Guard(g->guards[1], open ? MOVE_ASIDE : MOVE_BACK);
    // The third guard moves opposite to the other two.
    Guard(g->guards[2], open ? MOVE_BACK : MOVE_ASIDE);
    g->state = 3;
    return FALSE;
  }
  case 3:
    for (MapObject *guard : g->guards)
      if (guard && !MapObject_ClearHeldMovementIfActive(guard)) return FALSE;
    // Opening, the first wait makes repetitions 1, below 2, so state returns to 1; the second
    // makes it 2, so state becomes 4. Closing goes 2, 3, 2, 3, 5.
    g->state = ++g->repetitions < REPETITIONS ? g->mode : (g->mode == GATE_OPEN ? 4 : 5);
    return FALSE;
  case 4:
  case 5:
    ShowGate(fs, g->gate, g->state == 5);
    PlaySE(SE_GATE);
    g->state = 6;
    return FALSE;
  default:
    Heap_Free(g);
    return TRUE;
  }
}

} // namespace

void GymmickInit_Timaetoskyl(FieldSystem *fs) {
  auto *r = static_cast<TimaetoskylRuntime *>(Gymmick_NewRuntime(fs, sizeof(TimaetoskylRuntime)));
  if (!r) return;
  r->fs = fs;
  const TimaetoskylGymmick *d = Data(fs);
  // Only gates whose flag is set are touched; the others keep the look the map gave them.
  if (d->firstFound) ShowGate(fs, FIRST_GATE, FALSE);
  if (d->secondFound) ShowGate(fs, SECOND_GATE, FALSE);
}

void GymmickFree_Timaetoskyl(FieldSystem *fs) { Gymmick_FreeRuntime(fs); }

// Returns 4 when both switches are found, 1 or 0 for a hit or miss on the first, and 2 or 3 for a
// hit or miss on the second. With the first found and secondBin 5, can 5 gives 2 and can 6 gives
// 3. Nothing is written here; the flags change in the gate action.
u32 TimaetoskylGymmick_SwitchCheck(FieldSystem *fs, u32 can) {
  const TimaetoskylGymmick *d = Data(fs);
  if (d->firstFound && d->secondFound) return 4;
  if (!d->firstFound) return d->firstBin == can ? 1 : 0;
  return d->secondBin == can ? 2 : 3;
}

// The flag changes as the action starts.
BOOL TimaetoskylGymmick_GateAction(FieldSystem *fs, u32 gate, u32 mode) {
  TimaetoskylGymmick *d = Data(fs);
  u8 taskMode;
  if (gate == 0) {
    taskMode = mode == 0 ? GATE_OPEN : GATE_CLOSE;
    // Closing clears the flag, so the switch check looks for the first switch again.
    d->firstFound = mode == 0;
  } else if (gate == 1 && mode == 0) {
    taskMode = GATE_OPEN;
    d->secondFound = 1;
  } else {
    // The second gate can only be opened, so closing it ends here, as does a gate number above 1.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: the switch-and-cans gym has no gate action %u for gate %u\n", mode, gate);
    return FALSE;
  }
  auto *g = static_cast<GateTask *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(GateTask)));
  if (!g) return FALSE;
  *g = {{nullptr, nullptr, nullptr}, gate == 0 ? FIRST_GATE : SECOND_GATE, 0, taskMode, 0};
  TaskManager_Call(fs->task, Task_TimaetoskylGymmick_AnimateGateAction, g);
  return TRUE;
}

} // namespace QZ_NS
