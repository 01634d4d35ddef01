// The hub's power-on event, the creature selection events and the pass
// powers' availability.
#include "m1/halox_events.h"

#include <cstring>

#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/actor_save.h"
#include "m1/pass_power.h"
#include "m1/vsk.h"
#include "m1/voskzuv.h"

namespace QZ_NS {

namespace {

// LEVEL_NEVER and LEVEL_BY_FLAG are special values in a row's first level byte, so they cannot
// serve as real levels.
enum : u32 {
  HEAP_WORK = 4,
  LEVEL_NEVER = 255,
  LEVEL_BY_FLAG = 254,
  FLAG_FIRST_POWER = 33,
  NEARLY_LEVELS = 3,
  PARTY_LAST_SLOT = 5,
};

// Both parameter blocks of a selection come from here and are freed at the end of
// EventVoskSelect_Callback.
void *Alloc(u32 size) { return QJL_HeapAllocate(HEAP_WORK, size, TRUE, __FILE_NAME__, __LINE__); }

// ---------------------------------------------------------------- hub power-on

struct PowerOnWork {
  // Set from PowerOnDone and polled by the event, so the subscreen change can take as many frames
  // as it needs.
  u32 done;
  BOOL powerOn;
  GSYS *gsys;
};

// Receives the event's own work as argument. The event waits in state 4 until this has run, which
// keeps that memory in place.
void PowerOnDone(void *argument) { ((PowerOnWork *)argument)->done = 1; }

// ---------------------------------------------------------------- creature selection

struct SelectWork {
  GSYS *gsys;
  Field *field;
  // `chosen` and `slot` belong to the caller and may be null. Otherwise they must stay valid until
  // the event ends, because the results are written in its last step.
  u16 *chosen;
  u16 *slot;
  VoskSelectParam *select;
  // Set for the musical selection alone, and null for the others.
  VoskSelectStatusParam *status;
};

GameEvent *NewSelect(GSYS *gsys, u16 *chosen, u16 *slot, u8 mode) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventVoskSelect_Callback, sizeof(SelectWork));
  auto *w = (SelectWork *)GameEvent_GetData(event);
  // Clearing matters for `status`: the final step frees it when it is not null.
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->field = (Field *)GSYS_GetField(gsys);
  w->chosen = chosen;
  w->slot = slot;
  w->select = (VoskSelectParam *)Alloc(sizeof(VoskSelectParam));
  w->select->party = GameData_GetParty(GSYS_GetGameData(gsys));
  w->select->mode = mode;
  return event;
}

} // namespace

GameEvent *EventHaloxPowerOn_Create(GSYS *gsys, BOOL powerOn) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventHaloxPowerOn_Callback, sizeof(PowerOnWork));
  auto *w = (PowerOnWork *)GameEvent_GetData(event);
  w->done = 0;
  w->powerOn = powerOn;
  w->gsys = gsys;
  return event;
}

// Shuts down game communication, sets the hub's power state, then asks for the subscreen change
// and waits for it. Communication is shut down for switching on as well as for switching off.
int EventHaloxPowerOn_Callback(GameEvent *, int *state, void *work) {
  auto *w = (PowerOnWork *)work;
  GameCommSys *comm = GSYS_GetGameCommSystem(w->gsys);
  switch (*state) {
  case 0:
    // The exit is just a request. State 1 waits until the system is really gone before the power
    // state changes.
    if (GameCommSys_BootCheck(comm)) GameCommSys_ExitReq(comm);
    *state = 1;
    break;
  case 1:
    if (GameCommSys_BootCheck(comm)) break;
    GSYS_SetHaloxOn(w->gsys, FALSE);
    *state = 2;
    break;
  case 2:
    // The power is off at this point either way. Switching on sets it again before trying to boot
    // communication, while switching off leaves it as it is.
    if (w->powerOn) {
      GSYS_SetHaloxOn(w->gsys, TRUE);
      GSYS_TryBootGameComm(w->gsys);
    }
    *state = 3;
    break;
  case 3:
    FieldSubscreen_ReqChangeEx(Field_GetSubscreen((Field *)GSYS_GetField(w->gsys)), SUBSCREEN_HUB_POWER_ON,
                               PowerOnDone, w);
    *state = 4;
    break;
  case 4:
    // The callback may come at once or many frames later. Polling the flag handles both.
    if (w->done) *state = 5;
    break;
  case 5: return GAME_EVENT_FINISHED;
  default: break;
  }
  return GAME_EVENT_CONTINUE;
}

GameEvent *EventVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot) {
  return NewSelect(gsys, chosen, slot, VOSK_SELECT_MODE_CHOOSE);
}

GameEvent *EventMoveTutorVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot, u8 tutorByte, u16 moveWord) {
  GameEvent *event = NewSelect(gsys, chosen, slot, VOSK_SELECT_MODE_TUTOR);
  auto *w = (SelectWork *)GameEvent_GetData(event);
  // NewSelect has already allocated the parameters, so the tutor's values can be added before the
  // event first runs.
  w->select->tutorByte = tutorByte;
  w->select->moveWord = moveWord;
  return event;
}

GameEvent *EventMusicalVoskSelect_Create(GSYS *gsys, u16 *chosen, u16 *slot) {
  GameEvent *event = NewSelect(gsys, chosen, slot, VOSK_SELECT_MODE_MUSICAL);
  auto *w = (SelectWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(gsys);
  w->status = (VoskSelectStatusParam *)Alloc(sizeof(VoskSelectStatusParam));
  // Both blocks point at the same party. The count below is taken now and is not updated later.
  w->status->party = w->select->party;
  w->status->gameData = gd;
  w->status->set = 1;
  w->status->pageKind = 1;
  w->status->count = (u8)VoskParty_GetVskCount((VoskParty *)w->select->party);
  w->status->nationalIndex = (u8)VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd));
  return event;
}

// Leaves the field, shows the creature list and comes back: fade out, close the field, list,
// reopen, fade in, hand over the result. Steps 0 to 4 each chain one event and move the state on,
// so the next step runs after that event.
int EventVoskSelect_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (SelectWork *)work;
  switch (*state) {
  case 0: GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->gsys, w->field, 0, 0)); break;
  case 1: GameEvent_ChainNext(event, CreateFieldCloseEvent(w->gsys, w->field)); break;
  case 2: GameEvent_ChainNext(event, EventVoskList_Create(w->gsys, w->field, w->select, w->status)); break;
  case 3: GameEvent_ChainNext(event, EventFieldOpen_CreateHeadless(w->gsys)); break;
  case 4:
    // The field was closed and opened again, so the pointer from the start of the event is out of
    // date and must be fetched anew.
    w->field = (Field *)GSYS_GetField(w->gsys);
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->gsys, w->field, 0, 0, 1, 0, 0));
    break;
  default: {
    const u8 slot = w->select->chosenSlot;
    // A slot past 5 means that nothing was chosen. Slot 2 gives `chosen` 1 and `slot` 2, slot 7
    // gives 0 and 0. As slot 0 is a real choice, callers have to look at `chosen` to tell the two
    // apart.
    const BOOL cancelled = slot > PARTY_LAST_SLOT;
    if (w->chosen) *w->chosen = cancelled ? 0 : 1;
    if (w->slot) *w->slot = cancelled ? 0 : slot;
    QJL_HeapFree(w->select);
    if (w->status) QJL_HeapFree(w->status);
    return GAME_EVENT_FINISHED;
  }
  }
  (*state)++;
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- pass powers

u32 PassPower_GetAvailability(const PassPowerRow *records, u32 power, const u8 *levels, u16 flags) {
  // Handles a missing table and a power out of range, so RoomPicker-style index checks are not
  // needed by callers.
  if (!records || power >= PASS_POWER_COUNT) return PASS_POWER_UNAVAILABLE;
  const u8 *row = (const u8 *)&records[power];
  const u32 first = row[0], second = row[1];
  if (first == LEVEL_NEVER) return PASS_POWER_UNAVAILABLE;
  if (first == LEVEL_BY_FLAG) {
    // Only powers from 33 have a flag bit in the 16-bit word.
    const u32 bit = power - FLAG_FIRST_POWER;
    // The subtraction wraps for powers below 33, so the first test is needed beside the bit test.
    // Power 35 reads bit 2.
    return power >= FLAG_FIRST_POWER && bit < 16 && (flags >> bit & 1) ? PASS_POWER_AVAILABLE : PASS_POWER_UNAVAILABLE;
  }
  const BOOL firstReached = levels[0] >= first, secondReached = levels[1] >= second;
  if (firstReached && secondReached) return PASS_POWER_AVAILABLE;
  // Nearly means one level reached and the other at most 3 short. With 5 and 10 required, levels 6
  // and 8 are nearly enough, while 6 and 6 are not, and neither are 4 and 9. The subtraction
  // cannot wrap, since the second level is known to be unreached here.
  if (firstReached && second - levels[1] <= NEARLY_LEVELS) return PASS_POWER_NEARLY;
  if (secondReached && first - levels[0] <= NEARLY_LEVELS) return PASS_POWER_NEARLY;
  return PASS_POWER_UNAVAILABLE;
}

u32 PassPower_CountAvailable(const PassPowerRow *records, const u8 *levels, u16 flags) {
  u32 n = 0;
  // Powers that are nearly available are not counted. A null table gives 0.
  for (u32 p = 0; p < PASS_POWER_COUNT; p++) n += PassPower_GetAvailability(records, p, levels, flags) == PASS_POWER_AVAILABLE;
  return n;
}

} // namespace QZ_NS
