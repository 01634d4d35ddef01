// The Y button's shortcut events. Both decide a pick the same way; the
// direct one uses the only shortcut at once, the popup one keeps its list
// open across picks and reopens it after each application.
#include "m1/field_move.h"
#include "m1/field_ui_events.h"
#include "m1/shortcut_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/bg_sys.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_menu.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/save_control.h"
#include "m1/script_work.h"
#include "m1/shortcut_save.h"
#include "m1/ui.h"
#include "m1/vsk.h"

namespace QZ_NS {

QZ_MACHDATA char shortcut_menu_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "shortcut_menu_sFileName", shortcut_menu_sFileName, "u8")

namespace {

enum : u32 {
  PICK_APPLICATION = 0,
  PICK_COMMON_EVENT = 1,
  PICK_BLOCKED = 2,
  PICK_REFUSED = 3,
  ID_RIBBONS = 9,
  ID_LAST_KEY_ITEM = 6,
  POPUP_X = 80,
  POPUP_Y = 21,
  BG_POPUP = 1,
  RESULT_PICKED = 1,
  RESULT_CANCELLED = 2,
  PARAM_EGG = 76,
  PARAM_PRESENT = 169,
};

ShortcutSave *Shortcuts(GSYS *gsys) {
  return SaveControl_GetShortcutSave(GameData_GetSaveControl(GSYS_GetGameData(gsys)));
}
// Goes through w->field, which the events refresh from the request after an application, so the
// actor system is that of the current field.
FldActSys *Actors(ShortcutEventWork *w) { return Field_GetActorSystem(w->field); }

// Clearing the pointer makes a second call harmless.
void FreeRequest(ShortcutEventWork *w) {
  if (w->request) QJL_HeapFree(w->request);
  w->request = nullptr;
}

// What a pick leads to.
u32 Decide(ShortcutEventWork *w, u32 id) {
  GameData *gd = GSYS_GetGameData(w->gsys);
  // The request is filled in before the checks, so even a blocked pick leaves its event number
  // there for BlockedKind to read.
  const u32 answer = ShortcutMenu_SetKeyItemID(w->request, id);
  u32 action = 0;
  BOOL notKeyItem = FALSE;
  const BOOL hasAction = ShortcutMenu_GetActionFromKeyItem(id, &action, &notKeyItem);
  // While the season is forced to sync, ids 0 to 6 are blocked whatever the player's permissions
  // say.
  BOOL blocked = id <= ID_LAST_KEY_ITEM && GameData_IsForceSeasonSync(gd);
  // Permissions are built only for a pick that maps to an action, which means ids 0 to 5.
  if (!blocked && hasAction) {
    PlayerActionPerms perms;
    PlayerActionPerms_Create(&perms, w->gsys, w->field);
    blocked = !PlayerActionPerms_IsAllowed(&perms, action);
  }
  if (blocked) return PICK_BLOCKED;
  if (id == ID_RIBBONS && !CheckAnyRibbon(w)) return PICK_REFUSED;
  return answer == 0 ? PICK_APPLICATION : PICK_COMMON_EVENT;
}

// Gives the blocked script's first parameter: 1 when the event number is 0 and the player's extra
// state is 1, otherwise 0. It reads the request, so it has to run before FreeRequest; passing it
// as an argument to ChainScript ensures that.
u32 BlockedKind(ShortcutEventWork *w) {
  const u32 ex = FieldPlayerState_GetExState(GameData_GetPlayerState(GSYS_GetGameData(w->gsys)));
  return w->request->eventNumber == 0 && ex == 1 ? 1 : 0;
}

// Ends the pick: the request goes, and the common event, the script or the
// field move takes over; a field move replaces the shortcut event.
void ChainCommonEvent(GameEvent *event, ShortcutEventWork *w) {
  // The number is copied out first because the request that holds it is freed on the next line.
  const u32 number = w->request->eventNumber;
  FreeRequest(w);
  GameEvent_ChainNext(event, CallFieldCommonEventFunc(number, w->gsys, w->field));
}
void ChainScript(GameEvent *event, ShortcutEventWork *w, u32 kind) {
  FreeRequest(w);
  GameEvent_ChainNext(event, EventFieldItemUseBlock_Create(w->gsys, kind));
}
// The move is built while the request still exists, and the request is freed afterwards. With no
// move made, the shortcut event simply finishes; otherwise the move takes its place and the event
// reports that it continues.
int StartFieldMove(GameEvent *event, ShortcutEventWork *w) {
  EnableAllActorsMovement(Actors(w));
  GameEvent *move = CreateFieldMoveFromRequest(w->request, w->request->field);
  FreeRequest(w);
  if (!move) return GAME_EVENT_FINISHED;
  GameEvent_Replace(event, move);
  return GAME_EVENT_CONTINUE;
}

// Gives back the actor movement that CallYButtonShortcutMenu took away. An ending that skipped
// this would leave the actors frozen.
int Ends(ShortcutEventWork *w) {
  EnableAllActorsMovement(Actors(w));
  return GAME_EVENT_FINISHED;
}

} // namespace

// ---------------------------------------------------------------- picks

u32 ShortcutMenu_SetKeyItemID(FieldAppCallRequest *r, u32 id) {
  // 0xFF marks the ids below 6 that open an application instead. Ids 0, 4 and 5 store a common
  // event number and return 1; everything past this test returns 0.
  static constexpr u8 kCommonEvents[6] = {0, 0xFF, 0xFF, 0xFF, 4, 5};
  if (id <= 5 && kCommonEvents[id] != 0xFF) {
    r->eventNumber = kCommonEvents[id];
    return 1;
  }
  // The popup reuses one request for several picks, so the sub mode of an earlier pick is cleared
  // before the new one is set.
  r->subMode = 0;
  switch (id) {
    case 1: r->application = FIELD_APP_TOWNMAP; break;
    case 2: r->application = FIELD_APP_BATTLE_RECORDER; break;
    case 3: r->application = FIELD_APP_WIFINOTE; break;
    case 6: r->application = FIELD_APP_VOSKLIST, r->subMode = 5; break;
    // Ids 7, 8 and 9 become sub modes 0, 1 and 2.
    case 7: case 8: case 9: r->application = FIELD_APP_VSTATUS, r->subMode = (s32)(id - 7); break;
    case 15: r->application = FIELD_APP_VOSKZUV, r->subMode = 1; break;
    case 16: r->application = FIELD_APP_VOSKZUV, r->subMode = 6; break;
    case 21: case 22: case 23: r->application = FIELD_APP_TRAINER_CARD, r->subMode = (s32)(id - 20); break;
    case 24: r->application = FIELD_APP_CONFIG; break;
    default:
      // Ids 10 to 14 become bag sub modes 0 to 4, and ids 17 to 20 become sub modes 2 to 5.
      // Whatever is left opens the same application as 17 to 20 with sub mode 0.
      if (id >= 10 && id <= 14) r->application = FIELD_APP_BAG, r->subMode = (s32)(id - 10);
      else if (id >= 17 && id <= 20) r->application = FIELD_APP_VOSKZUV, r->subMode = (s32)(id - 15);
      else r->application = FIELD_APP_VOSKZUV;
      break;
  }
  return 0;
}

// Ids 0 to 5 return TRUE with an action, so id 2 gives action 6. Id 6 has no action yet still
// counts as a key item, and higher ids set notKeyItem. On FALSE the action is left untouched, so
// the caller must initialise it.
BOOL ShortcutMenu_GetActionFromKeyItem(u32 id, u32 *action, BOOL *notKeyItem) {
  static constexpr u8 kActions[6] = {0, 1, 6, 2, 5, 9};
  *notKeyItem = FALSE;
  if (id < 6) {
    *action = kActions[id];
    return TRUE;
  }
  if (id != ID_LAST_KEY_ITEM) *notKeyItem = TRUE;
  return FALSE;
}

BOOL CheckAnyRibbon(ShortcutEventWork *w) {
  auto *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(w->gsys));
  // A missing party counts as empty, which makes the answer FALSE.
  const s32 count = party ? VoskParty_GetVskCount(party) : 0;
  for (s32 i = 0; i < count; i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(v, PARAM_PRESENT, nullptr) && VoskParty_CheckAnyRibbon(v)) return TRUE;
  }
  return FALSE;
}

// The kind reaches the script as its first parameter: 0 or 1 from BlockedKind, 2 for a refused
// ribbon pick.
GameEvent *EventFieldItemUseBlock_Create(GSYS *gsys, u32 kind) {
  GameEvent *event = EventScriptCall_Create(gsys, SHORTCUT_BLOCKED_SCRIPT, nullptr, SHORTCUT_SCRIPT_HEAP);
  ScriptWork_SetParams(EventScriptCall_GetWork(event), (u16)kind, 0, 0, 0);
  return event;
}

// ---------------------------------------------------------------- the popup

void ShortcutMenu_Open(u32 mode, ShortcutEventWork *w) {
  // Does nothing when the popup is already open, so a caller may ask again without creating a
  // second one, and nothing once no shortcut is left.
  if (w->popup || w->noneLeft) return;
  QJL_BGSysSetBGEnabled(BG_POPUP, FALSE);
  // The popup takes over the message background, so the field's message printer lets go of it
  // first. ShortcutMenu_Close sets the printer up again.
  if (void *printer = Field_GetMsgBGSys(w->field)) MsgBGPrinter_ReleaseBg(printer);
  GameData *gd = GSYS_GetGameData(w->gsys);
  w->popup = ShortcutMenu_Create(gd, mode, *GameData_GetShortcutMenuPos(gd), POPUP_X, POPUP_Y);
}

// Works in steps and must be called again until it returns TRUE. With a popup open that takes
// three calls: delete the popup, restore the message printer, then reset the step to 0. Without a
// popup it takes two, and with no shortcuts left it is done at once.
BOOL ShortcutMenu_Close(ShortcutEventWork *w) {
  if (w->noneLeft) return TRUE;
  switch (w->closeState) {
    case 0:
      if (w->popup) {
        QJL_BGSysSetBGEnabled(BG_POPUP, FALSE);
        ShortcutMenu_Delete(w->popup);
        w->popup = nullptr;
        w->closeState = 1;
      } else {
        w->closeState = 2;
      }
      return FALSE;
    case 1:
      if (void *printer = Field_GetMsgBGSys(w->field)) MsgBGPrinter_SetupBgSingle(printer);
      w->closeState = 2;
      return FALSE;
    default: w->closeState = 0; return TRUE;
  }
}

BOOL ShortcutMenu_CanLeaveField(void *data, FieldAppCallRequest *) { return ShortcutMenu_Close((ShortcutEventWork *)data); }

// Runs in steps like ShortcutMenu_Close and shares closeState with it. Each sets the step back to
// 0 on finishing, so the other can start from its first step.
BOOL ShortcutMenu_CanRetry(void *data, FieldAppCallRequest *request) {
  auto *w = (ShortcutEventWork *)data;
  // The request holds the current field, which may differ from the one stored before the
  // application ran.
  w->field = request->field;
  switch (w->closeState) {
    case 0:
      // The application may have removed the last shortcut. Then noneLeft is set, which keeps the
      // popup shut and makes ShortcutMenu_Close answer TRUE at once.
      if (ShortcutSave_GetShortcutCount(Shortcuts(w->gsys)) == 0) {
        w->noneLeft = TRUE;
        w->closeState = 2;
      } else if (request->verdict >= FIELD_APP_CLOSE && request->verdict <= FIELD_APP_COMMON_EVENT) {
        w->closeState = 2;
      } else {
        ShortcutMenu_Open(1, w);
        w->closeState = 1;
      }
      return FALSE;
    case 1:
      // Holds here until the reopened popup has finished printing.
      if (!w->popup || ShortcutMenu_RunPrint(w->popup)) w->closeState = 2;
      return FALSE;
    default: w->closeState = 0; return TRUE;
  }
}

// ---------------------------------------------------------------- the events

BOOL IsExistAnyYShortcut(GSYS *gsys) { return ShortcutSave_GetShortcutCount(Shortcuts(gsys)) > 0; }

// Chooses the direct event for exactly one registered shortcut and the popup for other counts. It
// also stops the actors, so whichever event is returned has to run to an end that lets them move
// again.
GameEvent *CallYButtonShortcutMenu(GSYS *gsys, Field *field, HeapID heap) {
  const BOOL one = ShortcutSave_GetShortcutCount(Shortcuts(gsys)) == 1;
  GameEvent *event = GameEvent_Create(gsys, nullptr, one ? EventShortcutCallDirect_Callback
                                                        : EventShortcutChoicePopup_Callback,
                                      sizeof(ShortcutEventWork));
  auto *w = (ShortcutEventWork *)GameEvent_GetData(event);
  w->event = event;
  w->gsys = gsys;
  w->field = field;
  w->heapId = heap;
  w->request = (FieldAppCallRequest *)QJL_HeapAllocate(FIELD_APP_PARAM_HEAP, sizeof(FieldAppCallRequest), TRUE,
                                                       shortcut_menu_sFileName, __LINE__);
  w->request->gsys = gsys;
  w->request->field = field;
  w->request->caller = event;
  // The direct event has no list to close or reopen, so it leaves these callbacks alone.
  if (!one) {
    w->request->canRetry = ShortcutMenu_CanRetry;
    w->request->canLeaveField = ShortcutMenu_CanLeaveField;
    w->request->callbackData = w;
  }
  DisableAllActorsMovement(Field_GetActorSystem(field));
  GCTX_HIDSetUsingTouch(FALSE);
  return event;
}

// State 0 decides the pick. An application goes through 2 and 3, a common event through 4, a
// blocked pick through 5 and a refused one through 7. States 6 and 8 are reached after the chained
// event and fall to the default, which frees the actors.
int EventShortcutCallDirect_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (ShortcutEventWork *)work;
  switch (*state) {
    case 0:
      switch (Decide(w, ShortcutSave_GetRegistItem(Shortcuts(w->gsys), 0))) {
        case PICK_BLOCKED: *state = 5; break;
        case PICK_REFUSED: *state = 7; break;
        case PICK_APPLICATION: *state = 2; break;
        default: *state = 4; break;
      }
      break;
    case 2:
      // No popup exists here, so this passes on the second call.
      if (!ShortcutMenu_Close(w)) break;
      GameEvent_ChainNext(event, EventFieldAppCall_Create(w->request, w->heapId));
      *state = 3;
      break;
    case 3:
      w->field = w->request->field;
      // A verdict matching none of these tests leaves the event in state 3.
      if (w->request->verdict == FIELD_APP_BACK || w->request->verdict == FIELD_APP_CLOSE) *state = 1;
      else if (w->request->verdict == FIELD_APP_COMMON_EVENT) *state = 4;
      // A field move chosen on the way starts as the field menu starts it.
      else if (w->request->verdict == FIELD_APP_FIELD_MOVE) return StartFieldMove(event, w);
      break;
    case 4: ChainCommonEvent(event, w); *state = 6; break;
    case 5: ChainScript(event, w, BlockedKind(w)); *state = 6; break;
    case 7: ChainScript(event, w, 2); *state = 8; break;
    // The chaining states free the request themselves; this path returns from the application
    // without chaining, so it does so here.
    case 1: FreeRequest(w); return Ends(w);
    default: return Ends(w);
  }
  return GAME_EVENT_CONTINUE;
}

// States 1 to 4 open the popup and read the pick, 5 to 7 close it after a cancel, 8 to 10 run an
// application and come back to the list, and 11, 12, 14 and 16 close the popup before handing
// over. A chained event is followed by 13 or 15, which end through the default.
int EventShortcutChoicePopup_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (ShortcutEventWork *)work;
  switch (*state) {
    case 0: *state = 1; break;
    case 1: ShortcutMenu_Open(0, w); *state = 2; break;
    case 2: ShortcutMenu_Start(w->popup); *state = 3; break;
    case 3:
      ShortcutMenu_Main(w->popup);
      // Results are read from state 4 on; until this condition is met the popup is just kept
      // running.
      if (!ShortcutMenu_IsWaitingInput(w->popup)) *state = 4;
      break;
    case 4: {
      ShortcutMenu_Main(w->popup);
      u32 id = 0;
      const u32 result = ShortcutMenu_GetResult(w->popup, &id);
      if (result == RESULT_CANCELLED) {
        *state = 5;
      } else if (result == RESULT_PICKED) {
        switch (Decide(w, id)) {
          case PICK_BLOCKED: *state = 12; break;
          case PICK_REFUSED: *state = 14; break;
          case PICK_APPLICATION: *state = 9; break;
          default: *state = 11; break;
        }
      }
      break;
    }
    case 5: ShortcutMenu_RequestClose(w->popup); *state = 6; break;
    case 6:
      ShortcutMenu_Main(w->popup);
      if (!ShortcutMenu_IsWaitingInput(w->popup)) *state = 7;
      break;
    case 7:
      if (!ShortcutMenu_Close(w)) break;
      FreeRequest(w);
      return Ends(w);
    case 8: ShortcutMenu_Open(1, w); *state = 4; break;
    case 9:
      // The popup is still open at this point. The application call closes it through the
      // canLeaveField callback, so no close step is needed here.
      GameEvent_ChainNext(event, EventFieldAppCall_Create(w->request, w->heapId));
      *state = 10;
      break;
    case 10:
      w->field = w->request->field;
      switch (w->request->verdict) {
        // State 8 asks for the popup again, which does nothing if ShortcutMenu_CanRetry has
        // already reopened it, and then goes straight back to reading input. With no shortcut
        // left, the event closes instead.
        case FIELD_APP_BACK: *state = w->noneLeft ? 7 : 8; break;
        case FIELD_APP_CLOSE: *state = 7; break;
        case FIELD_APP_COMMON_EVENT: *state = 11; break;
        // A field move chosen on the way starts as the field menu starts it.
        case FIELD_APP_FIELD_MOVE: *state = 16; break;
        default: break;
      }
      break;
    case 11:
      // The pick was made in the popup, so it has to be gone and the message printer restored
      // before the next event may use that background.
      if (!ShortcutMenu_Close(w)) break;
      ChainCommonEvent(event, w);
      *state = 13;
      break;
    case 12:
      if (!ShortcutMenu_Close(w)) break;
      ChainScript(event, w, BlockedKind(w));
      *state = 13;
      break;
    case 14:
      if (!ShortcutMenu_Close(w)) break;
      ChainScript(event, w, 2);
      *state = 15;
      break;
    case 16:
      if (!ShortcutMenu_Close(w)) break;
      return StartFieldMove(event, w);
    // Reached after a chained event. Its request was freed when chaining, so just the actors
    // remain to be released.
    default: return Ends(w);
  }
  return GAME_EVENT_CONTINUE;
}

} // namespace QZ_NS
