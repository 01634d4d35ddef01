// The field: the record that owns the overworld while it is on screen, made
// by the field's process and driven by it once a tick.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GSYS;
struct GameData;
struct FieldmapCtrlFuncs;
struct FieldAsyncProcManager;

enum : u32 {
  FIELD_MAP_LOADING = 0,
  FIELD_MAP_SPAWNED = 1,
  FIELD_MAP_CLOSING = 2,
  FIELD_STAGE_OPEN = 0,
  FIELD_STAGE_MAP_LOAD = 1,
  FIELD_STAGE_SPAWN_FINISH = 2,
  FIELD_STAGE_RUN = 3,
  FIELD_STAGE_MAP_UNLOAD = 4,
  FIELD_STAGE_CLOSE = 5,
  FIELD_STAGES = 6,
  FIELD_MAP_LOAD_STEPS = 7,
};

// Sub-systems not made yet are null; the unload frees only those that exist.
struct Field {
  u16 heapId;
  GSYS *gsys;
  GameData *gameData;
  FieldAsyncProcManager *asyncProcs;
  u32 mapState;
  u32 stage;
  u8 step;
  u8 alternate;
  s32 ticks;
  u16 openingZoneId;
  const FieldmapCtrlFuncs *ctrl;
};

Field *Field_Create(GSYS *gsys, HeapID heap);
void Field_Free(Field *field);
// 1 once the routine has finished, else 0.
int Field_CallRoutines(GSYS *gsys, Field *field);
// From the next tick on the routine unloads the map, whatever stage it is in.
void Field_RequestClose(Field *field);
BOOL Field_CheckMapLoadFinished(Field *field);
// Zones whose music loads in two passes; a continue waits for the second.
BOOL IsZoneTwoPassLoad(u32 zone);

u16 Field_GetHeapID(Field *field);
GSYS *Field_GetGameSystem(Field *field);
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field);

}  // namespace QZ_NS
