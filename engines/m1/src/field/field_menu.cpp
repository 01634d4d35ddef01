// The field menu's event. It lives on the event stack for as long as the
// menu and the applications it starts run: each verdict "back" shows the
// menu again from the same event.
#include "m1/field_move.h"
#include "m1/field_ui_events.h"
#include "m1/field_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/ui.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Runs the menu as a state machine whose state lives in the event's work, not in the sequence
// number the event system passes in. The callback has the lower screen show the menu, reads the
// answer and chains an application call that shares one request block with the menu. The verdict
// comes back in that block and picks the next state: menu again, close, field move or common
// event. The request's hooks receive the same work, which is how the chosen button and the screen
// to return to reach them.
QZ_MACHDATA char field_menu_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_menu_sFileName", field_menu_sFileName, "u8")
QZ_MACHDATA s32 field_menu_FIELD_MENU_APP_IDS[FIELD_MENU_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "field_menu_FIELD_MENU_APP_IDS", field_menu_FIELD_MENU_APP_IDS, "s32")

namespace {

// SCREEN_CHOSEN and SCREEN_CLOSED are answers read from the menu, the other SCREEN values are
// modes to show. VERDICT_ENDED is compared with the request's verdict, so its 4 is unrelated to
// SCREEN_CLOSED.
enum : u32 {
  SCREEN_MENU = 1,
  SCREEN_CHOSEN = 3,
  SCREEN_CLOSED = 4,
  SCREEN_LINK_ROOM = 2,
  SCREEN_LINK_ROOM_150 = 5,
  SCREEN_SAVE_CHANGED = 6,
  VERDICT_ENDED = 4,
};

FieldSubscreen *Lower(FieldMenuWork *w) { return Field_GetSubscreen(w->field); }
FldActSys *Actors(FieldMenuWork *w) { return Field_GetActorSystem(w->field); }

GameEvent *Create(GSYS *gsys, Field *field, HeapID heap, u32 returnScreen) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldMenu_Callback, sizeof(FieldMenuWork));
  auto *w = (FieldMenuWork *)GameEvent_GetData(event);
  w->heapId = (s16)heap;
  w->event = event;
  w->gsys = gsys;
  w->field = field;
  w->returnScreen = returnScreen;
  FieldAppCallRequest &r = w->request;
  r.gsys = gsys;
  r.field = field;
  r.caller = event;
  r.subMode = -1;
  r.canRetry = FieldMenu_CanRetry;
  r.canLeaveField = FieldMenu_CanLeaveField;
  r.onAppEnd = FieldMenu_OnAppEnd;
  r.callbackData = w;
  GCTX_HIDSetUsingTouch(TRUE);
  return event;
}

} // namespace

// Takes a new snapshot from the field passed in, since the application may have reopened it. The
// context and the use are locals here, so an event that needs them later must copy them. Returns
// null when the number has no constructor.
GameEvent *CreateFieldMoveFromRequest(const FieldAppCallRequest *request, Field *field) {
  FieldMoveContext context{};
  FieldMoveUse use{};
  CalcPlayerActionPossibilities(field, &context);
  HiddenEventArgs_Set(&use, (u16)request->partySlot, (u16)request->eventNumber, (s32)request->destination[0]);
  return CreateHidenEvent(request->eventNumber, &use, &context);
}

// A button outside the table falls back to entry 0 instead of reading past the end.
s32 FieldMenu_GetAppId(u32 button) {
  return field_menu_FIELD_MENU_APP_IDS[button < FIELD_MENU_BUTTONS ? button : 0];
}

// Reaches the lower screen through request->field because w->field is not renewed until state 6.
BOOL FieldMenu_CanRetry(void *data, FieldAppCallRequest *request) {
  auto *w = (FieldMenuWork *)data;
  if (request->verdict == FIELD_APP_BACK)
    FieldSubscreen_SetMenuSelectedButton(Field_GetSubscreen(request->field), w->selectedButton);
  return TRUE;
}

BOOL FieldMenu_CanLeaveField(void *, FieldAppCallRequest *) { return TRUE; }

// Picks the lower-screen mode to store: back gives 1, the ended verdict gives 6, and any other
// verdict gives the screen noted when the menu was created.
BOOL FieldMenu_OnAppEnd(void *data, FieldAppCallRequest *request) {
  auto *w = (FieldMenuWork *)data;
  u32 mode = w->returnScreen;
  if (request->verdict == FIELD_APP_BACK) mode = SCREEN_MENU;
  else if (request->verdict == VERDICT_ENDED) mode = SCREEN_SAVE_CHANGED;
  GameData_SetSubscreenMode(GSYS_GetGameData(w->gsys), (u8)mode);
  return TRUE;
}

GameEvent *EventFieldMenu_Create(GSYS *gsys, Field *field, HeapID heap) {
  FieldSubscreen *lower = Field_GetSubscreen(field);
  const u32 now = FieldSubscreen_GetScreenID(lower);
  const u32 back = now == 3 || now == 4 ? now : FieldSubscreen_GetIDForChange(lower, 0);
  return Create(gsys, field, heap, back);
}

GameEvent *EventFieldMenu_CreateUnionRoom(GSYS *gsys, Field *field, HeapID heap) {
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(GSYS_GetGameData(gsys)));
  return Create(gsys, field, heap, IsZone150Or151(zone) ? SCREEN_LINK_ROOM_150 : SCREEN_LINK_ROOM);
}

// The usual run is 0, 1, 2, 5, 6. From 6 a back verdict leads to 1 and the others to 3, 4 or 7; a
// verdict not listed there stays in 6.
int EventFieldMenu_Callback(GameEvent *event, int *, void *work) {
  auto *w = (FieldMenuWork *)work;
  GameData *gd = GSYS_GetGameData(w->gsys);
  switch (w->state) {
    case 0:
      if (!FieldSubscreen_IsReady(Lower(w))) break;
      DisableAllActorsMovement(Actors(w));
      GameData_SetFieldMenuItem(gd, 1);
      FieldSubscreen_ReqChange(Lower(w), SCREEN_MENU);
      w->state = 1;
      break;
    case 1: {
      const u32 answer = FieldSubscreen_GetReturnSubscreen(Lower(w));
      if (answer != SCREEN_CHOSEN && answer != SCREEN_CLOSED) break;
      // Cleared so that state 1, entered again after a back verdict, does not take the old answer
      // for a new one.
      FieldSubscreen_ResetReturnSubscreen(Lower(w));
      w->state = answer == SCREEN_CHOSEN ? 2 : 3;
      break;
    }
    case 2:
      w->selectedButton = FieldSubscreen_GetMenuSelectedButton(Lower(w));
      GameData_SetFieldMenuItem(gd, (u8)w->selectedButton);
      w->request.application = (u32)FieldMenu_GetAppId(w->selectedButton);
      w->state = 5;
      break;
    case 5:
      GameEvent_ChainNext(event, EventFieldAppCall_Create(&w->request, (HeapID)w->heapId));
      w->state = 6;
      break;
    case 6:
      switch (w->request.verdict) {
        // Goes to 1 and not 0: the actors are still stopped, and FieldMenu_OnAppEnd has chosen the
        // menu's mode.
        case FIELD_APP_BACK: w->state = 1; break;
        case FIELD_APP_CLOSE: case VERDICT_ENDED: w->state = 3; break;
        case FIELD_APP_FIELD_MOVE: w->state = 4; break;
        case FIELD_APP_COMMON_EVENT: w->state = 7; break;
        default: break;
      }
      // The reopened field is the one the menu works on now.
      w->field = w->request.field;
      break;
    case 3:
      EnableAllActorsMovement(Actors(w));
      // After a closing verdict FieldMenu_OnAppEnd has set the mode, so the event just ends. If
      // the menu itself was closed, the return event still has to bring returnScreen back.
      if (w->request.verdict == FIELD_APP_CLOSE || w->request.verdict == VERDICT_ENDED) return GAME_EVENT_FINISHED;
      GameEvent_Replace(event, EventFieldMenuReturn_Create(w->gsys, w->field, w->returnScreen));
      return GAME_EVENT_CONTINUE;
    case 4: {
      EnableAllActorsMovement(Actors(w));
      GameEvent *move = CreateFieldMoveFromRequest(&w->request, w->field);
      if (!move) return GAME_EVENT_FINISHED;
      GameEvent_Replace(event, move);
      return GAME_EVENT_CONTINUE;
    }
    case 7:
      EnableAllActorsMovement(Actors(w));
      GameEvent_ChainNext(event, CallFieldCommonEventFunc(w->request.eventNumber, w->gsys, w->field));
      // State 8 has no case of its own, so the default ends the event once the common event is
      // over.
      w->state = 8;
      break;
    default: return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

} // namespace QZ_NS
