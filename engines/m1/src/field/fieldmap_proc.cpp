// The field's process: the field's heaps (137 and its three children over
// memory of their own, so the field has them whatever the zone), the field
// made and handed to the game system, its routine every tick and the
// tear-down, children before their parents.
#include "m1/fieldmap_proc.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/heap.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FIELDMAP_HEAP2_SIZE = 0xD000,
  FIELD_PARTICLE_HEAP_SIZE = 0xC000,
  FIELD_STATIC_HEAP_SIZE = 0x20000,
  FIELD_WEATHER_HEAP_SIZE = 0x6400,
  FIELD_PLACE_NAME_HEAP_SIZE = 0x7400,
  FIELD_CAMERA_AREA_HEAP_SIZE = 0x500,
  COMM_BOOT_WAITING_A = 1,
  COMM_BOOT_WAITING_B = 2,
};

struct FieldmapProcWork {
  Field *field;
};

}  // namespace

QZ_MACHBSS static u8 g_FieldHeapMemory[FIELD_STATIC_HEAP_SIZE];

int FieldmapProc_Init(QJL_Proc *proc, int *seq, void *param, void *) {
  GSYS *gsys = (GSYS *)param;
  if (*seq == 0) {
    const u32 zone = GSYS_GetPlayerState(gsys)->zoneId;
    const u32 size = GetFieldmapZoneHeapSize(zone);
    if (size <= FIELDMAP_HEAP2_SIZE) {
      // The field heap's size would wrap: no field, and the process ends.
      std::fprintf(stderr, "qzport: zone %u's field heap of 0x%X bytes is too small; the field does not open\n",
                   (unsigned)zone, (unsigned)size);
      return 1;
    }
    QJL_HeapCreateChild(1, FIELDMAP_HEAP, size - FIELDMAP_HEAP2_SIZE);
    QJL_HeapCreateChild(1, FIELDMAP_HEAP2, FIELDMAP_HEAP2_SIZE);
    QJL_HeapCreateChild(FIELDMAP_HEAP, FIELD_PARTICLE_HEAP, FIELD_PARTICLE_HEAP_SIZE);
    QJL_HeapCreateRoot(g_FieldHeapMemory, FIELD_STATIC_HEAP_SIZE, FIELD_CLACT_HEAP);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, FIELD_WEATHER_HEAP_SIZE);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_PLACE_NAME_HEAP, FIELD_PLACE_NAME_HEAP_SIZE);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_CAMERA_AREA_HEAP, FIELD_CAMERA_AREA_HEAP_SIZE);
    auto *w = (FieldmapProcWork *)QJL_ProcInitSubsystem(proc, sizeof(FieldmapProcWork), FIELDMAP_HEAP);
    w->field = Field_Create(gsys, FIELDMAP_HEAP);
    GSYS_SetField(gsys, w->field);
    *seq = 1;
    return 0;
  }
  if (!GSYS_IsHaloxOn(gsys)) {
    GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
    const u32 boot = (u32)GameCommSys_BootCheck(comm);
    if (boot == COMM_BOOT_WAITING_A || boot == COMM_BOOT_WAITING_B) GameCommSys_ExitReq(comm);
  }
  return 1;
}

int FieldmapProc_Update(QJL_Proc *, int *, void *param, void *work) {
  if (!work) return 1;  // the field never opened
  return Field_CallRoutines((GSYS *)param, ((FieldmapProcWork *)work)->field) == 1;
}

int FieldmapProc_End(QJL_Proc *proc, int *, void *param, void *work) {
  if (!work) return 1;
  Field_Free(((FieldmapProcWork *)work)->field);
  GSYS_SetField((GSYS *)param, nullptr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(FIELD_CAMERA_AREA_HEAP);
  QJL_HeapDelete(FIELD_WEATHER_HEAP);
  QJL_HeapDelete(FIELD_PLACE_NAME_HEAP);
  QJL_HeapDelete(FIELD_CLACT_HEAP);
  QJL_HeapDelete(FIELD_PARTICLE_HEAP);
  QJL_HeapDelete(FIELDMAP_HEAP2);
  QJL_HeapDelete(FIELDMAP_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS FIELDMAP_PROC_FUNCS = {FieldmapProc_Init, FieldmapProc_Update, FieldmapProc_End};

}  // namespace QZ_NS
