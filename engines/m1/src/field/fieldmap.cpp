// The field record and its routine: six stages, each with a main-frame and an
// alternate-frame function, so the field's logic runs every other tick.
#include "m1/fieldmap.h"

#include "base/machine_mem.h"
#include "m1/field_async_proc.h"
#include "m1/field_status.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

enum : int {
  FIELD_ROUTINE_AGAIN = 0,
  FIELD_ROUTINE_NEXT = 1,
  FIELD_ROUTINE_END = 2,
  FIELD_ASYNC_PROC_SLOTS = 32,
};

typedef int (*FieldRoutine)(Field *field);

int FieldRoutine_Open(Field *) { return FIELD_ROUTINE_NEXT; }

int FieldRoutine_MapLoad(Field *field) {
  const u8 step = field->step;
  if (step == FIELD_MAP_LOAD_STEPS - 1)
    field->asyncProcs = FieldAsyncProcManager_Create(field, field->heapId, FIELD_ASYNC_PROC_SLOTS);
  field->step++;
  return step == FIELD_MAP_LOAD_STEPS - 1 ? FIELD_ROUTINE_NEXT : FIELD_ROUTINE_AGAIN;
}

int FieldRoutine_MapSpawnFinish(Field *field) {
  if (field->step == 0) {
    FieldAsyncProcManager_Update(field->asyncProcs);
    field->step = 1;
  } else if (field->step != 1) {
    return FIELD_ROUTINE_NEXT;
  }
  FieldStatus *status = GameData_GetFieldStatus(field->gameData);
  // A continued game in these zones needs their music's second part loaded.
  if (FieldStatus_CheckContinueFlag(status) && IsZoneTwoPassLoad(field->openingZoneId) && QJL_SndIsLoadThreadRunning())
    return FIELD_ROUTINE_AGAIN;
  if (FieldStatus_GetNewLoadFlag(status)) FieldStatus_SetNewLoadFlag(status, 0);
  FieldStatus_SetContinueFlag(status, 0);
  field->mapState = FIELD_MAP_SPAWNED;
  GameData_Set30FPSMode(field->gameData, 1);
  return FIELD_ROUTINE_NEXT;
}

int FieldRoutine_Run(Field *field) {
  if (!GSYS_CheckNowEvent(field->gsys)) FieldStatus_SetBusyFlag(GameData_GetFieldStatus(field->gameData), 0);
  // While a save runs nothing of the field moves or draws.
  if (GameData_CheckEventsPaused(field->gameData)) return FIELD_ROUTINE_AGAIN;
  FieldAsyncProcManager_Update(field->asyncProcs);
  return FIELD_ROUTINE_AGAIN;
}

// The game system skips its events every other tick in 30-per-second mode
// until this frame says the pair is done.
int FieldRoutine_RunAltFrame(Field *field) {
  GameData_ResetSkipFrame(field->gameData);
  return FIELD_ROUTINE_AGAIN;
}

// A close may come before spawn finish: what the map load has not made yet
// is still null and is left alone.
int FieldRoutine_MapUnload(Field *field) {
  if (field->asyncProcs) {
    FieldAsyncProcManager_Free(field->asyncProcs);
    field->asyncProcs = nullptr;
  }
  GameData_Set30FPSMode(field->gameData, 0);
  return FIELD_ROUTINE_NEXT;
}

int FieldRoutine_Close(Field *) { return FIELD_ROUTINE_END; }

}  // namespace

QZ_MACHDATA static FieldRoutine FIELD_ROUTINES[FIELD_STAGES][2] = {
    {FieldRoutine_Open, FieldRoutine_Open},
    {FieldRoutine_MapLoad, FieldRoutine_MapLoad},
    {FieldRoutine_MapSpawnFinish, FieldRoutine_MapSpawnFinish},
    {FieldRoutine_Run, FieldRoutine_RunAltFrame},
    {FieldRoutine_MapUnload, FieldRoutine_MapUnload},
    {FieldRoutine_Close, FieldRoutine_Close},
};

Field *Field_Create(GSYS *gsys, HeapID heap) {
  auto *field = (Field *)QJL_HeapAllocate(heap, sizeof(Field), TRUE, __FILE_NAME__, __LINE__);
  field->heapId = heap;
  field->gsys = gsys;
  field->gameData = GSYS_GetGameData(gsys);
  field->stage = FIELD_STAGE_OPEN;
  field->mapState = FIELD_MAP_LOADING;
  field->openingZoneId = GSYS_GetPlayerState(gsys)->zoneId;
  field->ctrl = GetZoneFieldmapCtrlVTable(field->openingZoneId);
  return field;
}

void Field_Free(Field *field) {
  GSYS *gsys = field->gsys;
  QJL_HeapFree(field);
  GSYS_SetField(gsys, nullptr);
}

int Field_CallRoutines(GSYS *, Field *field) {
  field->ticks++;
  switch (FIELD_ROUTINES[field->stage][field->alternate](field)) {
    case FIELD_ROUTINE_AGAIN:
      field->alternate ^= 1;
      return 0;
    case FIELD_ROUTINE_NEXT:
      field->stage++;
      field->step = 0;
      field->alternate = 0;
      return 0;
    default:
      return 1;
  }
}

void Field_RequestClose(Field *field) {
  field->mapState = FIELD_MAP_CLOSING;
  field->stage = FIELD_STAGE_MAP_UNLOAD;
  field->step = 0;
  field->alternate = 0;
}

BOOL IsZoneTwoPassLoad(u32 zone) { return zone == 63 || (zone >= 140 && zone <= 142); }

BOOL Field_CheckMapLoadFinished(Field *field) { return field->mapState == FIELD_MAP_SPAWNED; }

u16 Field_GetHeapID(Field *field) { return field->heapId; }
GSYS *Field_GetGameSystem(Field *field) { return field->gsys; }
FieldAsyncProcManager *Field_GetAsyncProcMgr(Field *field) { return field->asyncProcs; }

}  // namespace QZ_NS
