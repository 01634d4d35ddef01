// The plain save scripts call: the saving figure runs while the game is
// written step by step, and the lower screen's bar follows in report mode.
#include "m2/field_save.h"

#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 { RECORD_SAVES = 1 };

struct EventSaveDataWork {
  GameSystem *system;
  FieldSubscreen *subscreen;
  FieldSaveanime *figure;
  u16 *result;
  u16 ownResult;
};

static BOOL InReport(EventSaveDataWork *w) { return FieldSubscreen_GetScreenID(w->subscreen) == SUBSCREEN_MODE_REPORT; }

BOOL EventSaveData_Callback(GameEvent *ev, int *seq, void *data) {
  EventSaveDataWork *w = (EventSaveDataWork *)data;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (*seq) {
  case 0: {
    Field *field = GSYS_GetField(w->system);
    w->figure = FieldSaveanime_Create(field ? Field_GetHeapID(field) : (HeapID)GAMESYS_HEAP, field);
    FieldSaveanime_Start(w->figure);
    if (InReport(w)) {
      FieldSubscreen_Report_InitSave(w->subscreen);
      FieldSubscreen_Report_StartBar(w->subscreen);
    }
    RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_SAVES);
    if (GameData_GetCinevraSystemPtr(gd) != nullptr) {
      GameEvent_ChainNext(ev, EventCinevraSave_Create(w->system, w->result));
      *seq = 2;
    } else {
      GameData_StartSave(gd);
      *seq = 1;
    }
    break;
  }
  case 1: {
    const u32 r = GameData_UpdateSave(gd);
    if (r == SAVE_STEP_DONE) *w->result = 1;
    else if (r == SAVE_STEP_FAILED) *w->result = 0;
    else break;
    *seq = 2;
    break;
  }
  case 2:
    if (*w->result == 0 && InReport(w)) FieldSubscreen_Report_StopBar(w->subscreen);
    *seq = 3;
    break;
  case 3:
    if (!InReport(w) || FieldSubscreen_Report_IsBarFull(w->subscreen)) *seq = 4;
    break;
  case 4:
    FieldSaveanime_Stop(w->figure);
    FieldSaveanime_Delete(w->figure);
    w->figure = nullptr;
    *seq = 5;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

GameEvent *EventSaveData_Create(GameSystem *system, u16 *result) {
  GameEvent *ev = GameEvent_Create(system, nullptr, EventSaveData_Callback, sizeof(EventSaveDataWork));
  EventSaveDataWork *w = (EventSaveDataWork *)GameEvent_GetData(ev);
  w->system = system;
  w->subscreen = Field_GetSubscreen(GSYS_GetField(system));
  // Without a place for the answer it is kept here.
  w->result = result ? result : &w->ownResult;
  return ev;
}

} // namespace QZ_NS
