// The overworld's process: the field's heaps, the field made and handed to
// the game system, its routines every frame and the tear-down in reverse;
// and the roll that restocks a hidden grotto.
#include <cstdio>
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/event_game_clear.h"
#include "m2/field_event_check.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  FIELDMAP_HEAP = 21,
  FIELDMAP_HEAP2 = 112,
  FIELDMAP_HEAP2_SIZE = 0xF000,
  FIELDMAP_PARTICLE_HEAP_SIZE = 0xC000,
  FIELDMAP_STATIC_HEAP_SIZE = 0x20000,
  FIELDMAP_WEATHER_HEAP_SIZE = 0x6400,
  FIELDMAP_PLACE_NAME_HEAP_SIZE = 0x7400,
  FIELDMAP_CAMERA_AREA_HEAP = 150,
  FIELDMAP_CAMERA_AREA_HEAP_SIZE = 0x500,
  COMM_WAITING_A = 1,
  COMM_WAITING_B = 2,
  HOLLOW_ROWS = 20,
  HOLLOW_SLOT_COUNT = 10,
  HOLLOW_GROUPS = 4,
  HOLLOW_BEST_SLOT = 2,
};

QZ_MACHDATA u8 HOLLOW_SLOT_CHANCES[HOLLOW_ROWS][HOLLOW_SLOT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "fieldmap_proc_HOLLOW_SLOT_CHANCES", HOLLOW_SLOT_CHANCES, "u8")

// Heaps 146, 147 and 150 live here, so the field has them whatever the zone.
QZ_MACHBSS static u8 g_FieldHeapMemory[FIELDMAP_STATIC_HEAP_SIZE];

struct FieldmapProcWork {
  Field *field;
};

int FieldmapProc_Init(QJL_Proc *proc, int *seq, void *param, void *) {
  GameSystem *system = (GameSystem *)param;
  switch (*seq) {
  case 0: {
    u32 zone = GSYS_GetPlayerState(system)->zoneId;
    u32 size = GetFieldmapZoneHeapSize(zone);
    if (size <= FIELDMAP_HEAP2_SIZE) {
      // The field heap would wrap: no field, and the process ends at once.
      std::fprintf(stderr, "qzport: zone %u's field heap of 0x%X bytes is too small; the field does not open\n",
                   (unsigned)zone, (unsigned)size);
      return 1;
    }
    QJL_HeapCreateChild(1, FIELDMAP_HEAP, size - FIELDMAP_HEAP2_SIZE);
    QJL_HeapCreateChild(1, FIELDMAP_HEAP2, FIELDMAP_HEAP2_SIZE);
    QJL_HeapCreateChild(FIELDMAP_HEAP, FIELD_PARTICLE_HEAP, FIELDMAP_PARTICLE_HEAP_SIZE);
    QJL_HeapCreateRoot(g_FieldHeapMemory, FIELDMAP_STATIC_HEAP_SIZE, FIELD_CLACT_HEAP);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, FIELDMAP_WEATHER_HEAP_SIZE);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_PLACE_NAME_HEAP, FIELDMAP_PLACE_NAME_HEAP_SIZE);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELDMAP_CAMERA_AREA_HEAP, FIELDMAP_CAMERA_AREA_HEAP_SIZE);
    FieldmapProcWork *w = (FieldmapProcWork *)QJL_ProcInitSubsystem(proc, sizeof(FieldmapProcWork), FIELDMAP_HEAP);
    w->field = Field_Create(system, FIELDMAP_HEAP);
    GSYS_SetField(system, w->field);
    *seq = 1;
    return 0;
  }
  case 1: {
    GameCommSys *comm = GSYS_GetGameCommSystem(system);
    if (!GSYS_IsHaloxOn(system)) {
      u32 kind = (u32)GameCommSys_BootCheck(comm);
      if (kind == COMM_WAITING_A || kind == COMM_WAITING_B) GameCommSys_ExitReq(comm);
    }
    CheckResetTrutreOrdinaryForme(system);
    return 1;
  }
  default: return 0;
  }
}

int FieldmapProc_Update(QJL_Proc *, int *, void *param, void *work) {
  if (!work) return 1;  // the field never opened
  return Field_CallRoutines((GameSystem *)param, ((FieldmapProcWork *)work)->field) == 1;
}

int FieldmapProc_End(QJL_Proc *proc, int *, void *param, void *work) {
  if (!work) return 1;
  GameSystem *system = (GameSystem *)param;
  Field_Free(((FieldmapProcWork *)work)->field);
  GSYS_SetField(system, nullptr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(FIELDMAP_CAMERA_AREA_HEAP);
  QJL_HeapDelete(FIELD_WEATHER_HEAP);
  QJL_HeapDelete(FIELD_PLACE_NAME_HEAP);
  QJL_HeapDelete(FIELD_CLACT_HEAP);
  QJL_HeapDelete(FIELD_PARTICLE_HEAP);
  QJL_HeapDelete(FIELDMAP_HEAP2);
  QJL_HeapDelete(FIELDMAP_HEAP);
  CheckResetTrutreOrdinaryForme(system);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS FIELDMAP_PROC_FUNCS = {FieldmapProc_Init, FieldmapProc_Update, FieldmapProc_End};

void generateHollow(MiscBlock *words, u32 n) {
  u32 group = QJL_RandomLC(HOLLOW_GROUPS);
  u32 rolls = PassPower_ApplyGrottoVolume(1);
  u32 slot = HOLLOW_SLOT_COUNT;
  const u8 *row = n < HOLLOW_ROWS ? HOLLOW_SLOT_CHANCES[n] : nullptr;
  for (u32 i = 0; i < rolls; i++) {
    u8 target = (u8)(QJL_RandomLC(100) + 1);
    u8 sum = 0;
    for (u32 j = 0; row && j < HOLLOW_SLOT_COUNT; j++) {
      sum = (u8)(sum + row[j]);
      if (sum >= target) {
        slot = j;
        break;
      }
    }
    if (slot <= HOLLOW_BEST_SLOT) break;
  }
  setSlot(words, n, slot);
  setGroup(words, n, group);
  setHollowGender(words, n, QJL_RandomLC(100));
  setHollowStatus(words, n, TRUE);
}

}  // namespace QZ_NS
