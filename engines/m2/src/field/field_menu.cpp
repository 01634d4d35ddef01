// The field menu's and the shortcut button's rules.
#include "m2/field_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/event_game_clear.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/player_save.h"
#include "m2/shortcut.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The application each menu button opens, from the game's data.
QZ_MACHDATA static s32 sFieldMenuAppIds[FIELD_MENU_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "field_menu_sFieldMenuAppIds", sFieldMenuAppIds, "s32")

// A button outside the menu opens nothing the chain knows, which it closes.
s32 FieldMenu_GetAppId(u32 button) { return button < FIELD_MENU_BUTTONS ? sFieldMenuAppIds[button] : FPL_APP_COUNT; }

// Gives the button back to the lower screen when the player returns to the menu, so the same one
// is selected again. It is done in one call, unlike ShortcutMenu_CanRetry, which needs several.
BOOL FieldMenu_CanRetry(FieldProcLinkParam *request, void *work) {
  FieldMenuWork *w = (FieldMenuWork *)work;
  if (request->outcome == FPL_RESULT_BACK_TO_MENU)
    FieldSubscreen_SetMenuSelectedButton(Field_GetSubscreen(w->field), w->button);
  return TRUE;
}

// The field menu has no popup to take down, so it agrees at the first call.
BOOL FieldMenu_CanLeaveField(FieldProcLinkParam *, void *) { return TRUE; }

// Records which lower-screen mode comes next according to how the application ended: mode 1 is the
// field menu itself, and returnMode is the mode chosen when the menu event was created. Outcomes
// not listed leave the stored mode alone.
BOOL FieldMenu_OnAppEnd(FieldProcLinkParam *request, void *work) {
  FieldMenuWork *w = (FieldMenuWork *)work;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (request->outcome) {
  case FPL_RESULT_BACK_TO_MENU: GameData_SetLastSubscreen(gd, 1); break;
  case FPL_RESULT_CLOSE_MENU:
  case FPL_RESULT_FIELD_MOVE:
  case FPL_RESULT_COMMON_EVENT: GameData_SetLastSubscreen(gd, (u32)w->returnMode); break;
  case FPL_RESULT_NEXT_APP: GameData_SetLastSubscreen(gd, 6); break;
  case FPL_RESULT_SCRIPT: GameData_SetLastSubscreen(gd, 0); break;
  default: break;
  }
  return TRUE;
}

BOOL IsExistAnyYShortcut(GameSystem *system) {
  return ShortcutSave_GetShortcutCount(SaveControl_GetShortcutSave(GameData_GetSaveControl(GSYS_GetGameData(system)))) != 0;
}

// TRUE means the kind runs as a common event whose number is left in outcomeValue. FALSE means an
// application has to be opened, with firstApp and argument filled in.
BOOL ShortcutMenu_SetKeyItemID(FieldProcLinkParam *r, u32 kind) {
  // These defaults serve the cases that set just one of the two. Kinds 18 to 23, 31 and 32 keep
  // this application and change the argument, and an unknown kind keeps both.
  s32 app = FPL_APP_VOSKZUV, arg = r->argument;
  switch (kind) {
  case 0: case 4: case 5:
    r->outcomeValue = (s32)kind;
    return TRUE;
  case 1: app = FPL_APP_TOWNMAP; break;
  case 2: app = FPL_APP_BATTLE_RECORDER; break;
  case 3: app = FPL_APP_WIFI_NOTE; break;
  case 6: app = FPL_APP_VOSK_LIST, arg = 466; break;
  case 7: app = FPL_APP_VOSK_LIST, arg = 628; break;
  case 8: app = FPL_APP_VOSK_LIST, arg = 629; break;
  case 33: app = FPL_APP_VOSK_LIST, arg = 638; break;
  // The three pages follow the kind, so kind 10 opens with argument 1.
  case 9: case 10: case 11: app = FPL_APP_VSTATUS, arg = (s32)kind - 9; break;
  case 12: case 13: case 14: case 15: case 16: case 17: app = FPL_APP_BAG, arg = (s32)kind - 12; break;
  case 18: arg = 1; break;
  case 19: arg = 6; break;
  // Kind 20 gives argument 2 and kind 23 gives 5, carrying on after the 1 of kind 18.
  case 20: case 21: case 22: case 23: arg = (s32)kind - 18; break;
  case 24: case 25: case 26: app = FPL_APP_TRAINER_CARD, arg = (s32)kind - 23; break;
  case 27: app = FPL_APP_CONFIG; break;
  case 28: app = FPL_APP_VOCARIND; break;
  case 29: app = FPL_APP_MEDALBOX; break;
  case 30: app = FPL_APP_VOSK_LIST, arg = -1; break;
  case 31: case 32: arg = (s32)kind - 24; break;
  default: break;
  }
  r->firstApp = app;
  r->argument = arg;
  return FALSE;
}

// There are three answers: TRUE with an action to check, FALSE for a listed kind without an
// action, and FALSE with unlisted set for the rest.
BOOL ShortcutMenu_GetActionFromKeyItem(u32 kind, u32 *action, BOOL *unlisted) {
  *unlisted = FALSE;
  switch (kind) {
  case 0: *action = 0; return TRUE;
  case 1: *action = 1; return TRUE;
  case 2: *action = 6; return TRUE;
  case 3: *action = 2; return TRUE;
  case 4: *action = 5; return TRUE;
  case 5: *action = 9; return TRUE;
  case 28: *action = 10; return TRUE;
  case 29: *action = 11; return TRUE;
  // Listed but without an action: the permissions are not asked for these, yet forced season sync
  // still blocks them.
  case 6: case 7: case 8: case 33: return FALSE;
  default:
    *unlisted = TRUE;
    return FALSE;
  }
}

// Returns 0 when the kind may be used. Forced season sync is tested first and gives -1 for listed
// kinds, so the action permissions count only outside it.
s8 ShortcutMenu_GetBlockCode(GameData *gd, void *perms, u32 kind) {
  u32 action = 0;
  BOOL unlisted = FALSE;
  BOOL needs = ShortcutMenu_GetActionFromKeyItem(kind, &action, &unlisted);
  if (!unlisted && GameData_IsForceSeasonSync(gd) == 1) return -1;
  if (needs) return (s8)(PlayerActionPerms_IsActionBlocked(perms, action) & 0xFF);
  return 0;
}

// Turns a block code into the two parameters of the refusal script. Code 1 gives 3 and a number
// that depends on the kind; another code gives 0, or 1 for kind 0 while the player's ex state is
// 1.
void ShortcutMenu_GetRefusalArgs(GameData *gd, u32 kind, s32 code, u32 *a, u32 *b) {
  if (code == 1) {
    *a = 3;
    *b = kind == 0 ? 450 : kind == 2 ? 78 : kind == 4 ? 447 : 0;
    return;
  }
  *a = kind == 0 && FieldPlayerState_GetExState(GameData_GetPlayerState(gd)) == 1 ? 1 : 0;
  *b = 0;
}

// Stops at the first party member that passes both tests. An empty party gives FALSE.
BOOL CheckAnyRibbon(VoskParty *party) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(c, 169, nullptr) && VoskParty_CheckAnyRibbon(&c->box)) return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the field menu event

namespace {

enum : u32 { UNION_ROOM_ZONE_A = 150, UNION_ROOM_ZONE_B = 151, SHORTCUT_POPUP_HEAP = 21, SHORTCUT_POPUP_FRAME = 80 };

FldActSys *Actors(Field *field) { return Field_GetActorSystem(field); }

// A null sub-event is skipped, so the result of a create function can be passed straight in and
// the caller simply goes on to its next step.
void Call(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// The field move the chain asked for, or none.
GameEvent *FieldMoveEvent(FieldProcLinkParam *r) {
  FieldMovePossibilities moves;
  // The possibilities are worked out from the field at this moment, not from when the menu was
  // opened.
  CalcPlayerActionPossibilities(r->field, &moves);
  HiddenEventArgs args;
  HiddenEventArgs_Set(&args, (u16)r->partyPos, (u16)r->outcomeValue, (u32)r->moveArgs[0]);
  return CreateHMEvent((u32)r->outcomeValue, &args, &moves);
}

// Builds the event shared by the normal and the union room menu, which differ only in returnMode.
GameEvent *CreateMenu(GameSystem *system, Field *field, HeapID heap, s32 returnMode) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldMenu_Callback, sizeof(FieldMenuWork));
  FieldMenuWork *w = (FieldMenuWork *)GameEvent_GetData(event);
  w->heapId = heap;
  w->event = event;
  w->system = system;
  w->field = field;
  w->returnMode = returnMode;
  // The request lies inside the event's work, so it needs no freeing of its own, unlike the
  // shortcut's request, which is allocated separately.
  FieldProcLinkParam *r = &w->request;
  r->system = system;
  r->field = field;
  r->caller = event;
  r->lowerScreenMode = returnMode;
  r->argument = -1;
  r->canRetry = FieldMenu_CanRetry;
  r->canLeave = FieldMenu_CanLeaveField;
  r->onEnd = FieldMenu_OnAppEnd;
  r->userData = w;
  GCTX_HIDSetUsingTouch(TRUE);
  return event;
}

} // namespace

GameEvent *EventFieldMenu_Create(GameSystem *system, Field *field, HeapID heap) {
  FieldSubscreen *sub = Field_GetSubscreen(field);
  const u32 now = FieldSubscreen_GetScreenID(sub);
  // Modes 4 and 10 are kept as the mode to return to; for any other the lower screen is asked
  // which mode fits.
  const s32 mode = now == 4 || now == 10 ? (s32)now : (s32)FieldSubscreen_GetIDForChange(sub, 0);
  return CreateMenu(system, field, heap, mode);
}

GameEvent *EventFieldMenu_CreateUnionRoom(GameSystem *system, Field *field, HeapID heap) {
  const u16 zone = PlayerState_GetZoneID(GameData_GetPlayerState(GSYS_GetGameData(system)));
  return CreateMenu(system, field, heap, zone == UNION_ROOM_ZONE_A || zone == UNION_ROOM_ZONE_B ? 5 : 2);
}

// Runs the menu as steps: open (0), wait for the player (1), take the button (2), start the
// application (5) and sort its outcome (6). From there it goes back to waiting or ends through
// step 3, 4, 8 or 9. Paths that hand over to another event return FALSE after GameEvent_Replace;
// TRUE ends the event with no successor.
BOOL EventFieldMenu_Callback(GameEvent *event, int *, void *work) {
  FieldMenuWork *w = (FieldMenuWork *)work;
  FieldSubscreen *sub = Field_GetSubscreen(w->field);
  FieldProcLinkParam *r = &w->request;
  switch (w->step) {
  case 0:
    // Nothing is frozen until the lower screen can take a mode change, so a wait here leaves the
    // actors moving.
    if (!FieldSubscreen_IsReady(sub)) break;
    DisableAllActorsMovement(Actors(w->field));
    GameData_SetFieldMenuItem(GSYS_GetGameData(w->system), 1);
    FieldSubscreen_ReqChange(sub, SUBSCREEN_MODE_MENU);
    w->step = 1;
    break;
  case 1: {
    const u32 code = FieldSubscreen_GetReturnSubscreen(sub);
    if (code != SUBSCREEN_RETURN_BUTTON && code != SUBSCREEN_RETURN_CLOSED) break;
    // The code is cleared once read; otherwise a return to step 1 from an application would see
    // the old press again.
    FieldSubscreen_ResetReturnSubscreen(sub);
    w->step = code == SUBSCREEN_RETURN_BUTTON ? 2 : 3;
    break;
  }
  case 2:
    // The button is kept in two places: in the work for FieldMenu_CanRetry, and in the game data,
    // from which FieldMenu_Create places the cursor when the menu opens without scrolling.
    w->button = FieldSubscreen_GetMenuSelectedButton(sub);
    GameData_SetFieldMenuItem(GSYS_GetGameData(w->system), (u32)w->button);
    r->firstApp = FieldMenu_GetAppId((u32)w->button);
    w->step = 5;
    break;
  case 5:
    Call(event, EventFieldAppCall_Create(r, w->heapId));
    w->step = 6;
    break;
  case 6:
    switch (r->outcome) {
    // Goes back to step 1 rather than 0, because the actors are still stopped and
    // FieldMenu_OnAppEnd has already recorded mode 1.
    case FPL_RESULT_BACK_TO_MENU: w->step = 1; break;
    case FPL_RESULT_FIELD_MOVE: w->step = 4; break;
    case FPL_RESULT_COMMON_EVENT: w->step = 7; break;
    case FPL_RESULT_SCRIPT: w->step = 9; break;
    default: w->step = 3; break;
    }
    break;
  case 3:
    EnableAllActorsMovement(Actors(w->field));
    // With these two outcomes the event simply ends. The others need a follow-up event that gets
    // returnMode, the mode the lower screen had before the menu.
    if (r->outcome != FPL_RESULT_CLOSE_MENU && r->outcome != FPL_RESULT_NEXT_APP) {
      GameEvent *back = EventFieldMenuReturn_Create(w->system, w->field, w->returnMode);
      if (!back) return TRUE;
      GameEvent_Replace(event, back);
      return FALSE;
    }
    return TRUE;
  case 4: {
    EnableAllActorsMovement(Actors(w->field));
    GameEvent *move = FieldMoveEvent(r);
    if (!move) return TRUE;
    GameEvent_Replace(event, move);
    return FALSE;
  }
  case 7:
    EnableAllActorsMovement(Actors(w->field));
    Call(event, CallFieldCommonEventFunc((u32)r->outcomeValue, w->system, w->field));
    // Step 8 has no case of its own: it reaches the default, which ends the event after the common
    // event.
    w->step = 8;
    break;
  case 9: {
    // The script waits for the lower screen to be ready, and the actors stay stopped until then.
    if (!FieldSubscreen_IsReady(sub)) break;
    EnableAllActorsMovement(Actors(w->field));
    GameEvent *script = EventScriptCall_Create(w->system, FIELD_MENU_SCRIPT, nullptr);
    if (!script) return TRUE;
    GameEvent_Replace(event, script);
    return FALSE;
  }
  default:
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the shortcut button

GameEvent *EventFieldItemUseBlock_Create(GameSystem *system, u32 a, u32 b) {
  GameEvent *event = EventScriptCall_Create(system, ITEM_USE_BLOCK_SCRIPT, nullptr);
  if (event) ScriptWork_SetParams(EventScriptCall_GetWork(event), (u16)a, (u16)b, 0, 0);
  return event;
}

void EventFieldItemUseBlock_Call(GameEvent *event, GameSystem *system, u32 kind, s32 code) {
  u32 a = 0, b = 0;
  ShortcutMenu_GetRefusalArgs(GSYS_GetGameData(system), kind, code, &a, &b);
  Call(event, EventFieldItemUseBlock_Create(system, a, b));
}

namespace {

// What the chosen kind leads to.
enum Choice { CHOICE_BLOCKED, CHOICE_RIBBONS, CHOICE_APP, CHOICE_COMMON };

// Fills the request for the kind, then decides how the caller goes on. The block code is tested
// before the ribbons, and both before the choice between common event and application. Kind 1
// under forced season sync gets -1 and so ends as blocked, although the request already names the
// town map.
Choice Choose(ShortcutWork *w, u32 kind) {
  FieldProcLinkParam *r = w->request;
  GameData *gd = GSYS_GetGameData(w->system);
  const BOOL direct = ShortcutMenu_SetKeyItemID(r, kind);
  PlayerActionPerms perms;
  PlayerActionPerms_Create(&perms, w->system, w->field);
  w->blockCode = ShortcutMenu_GetBlockCode(gd, &perms, kind);
  if (w->blockCode != 0) {
    r->outcomeValue = (s32)kind;  // the refusal names the kind
    return CHOICE_BLOCKED;
  }
  // The ribbon page would have nothing to show, so this kind is turned down with a refusal of its
  // own.
  if (kind == SHORTCUT_KIND_RIBBON_STATUS && !CheckAnyRibbon(GameData_GetParty(gd))) return CHOICE_RIBBONS;
  return direct ? CHOICE_COMMON : CHOICE_APP;
}

void FreeRequest(ShortcutWork *w) {
  if (w->request) QJL_HeapFree(w->request);
  // Clearing the pointer makes a second call do nothing.
  w->request = nullptr;
}

u32 RegisteredKind(GameSystem *system, u32 slot) {
  return ShortcutSave_GetRegistItem(
      SaveControl_GetShortcutSave(GameData_GetSaveControl(GSYS_GetGameData(system))), slot);
}

// The common event of the chosen kind, the request given back first.
void RunCommonEvent(GameEvent *event, ShortcutWork *w) {
  // The number has to be read out before the request is freed.
  const u32 n = (u32)w->request->outcomeValue;
  FreeRequest(w);
  Call(event, CallFieldCommonEventFunc(n, w->system, w->field));
}

void RunRefusal(GameEvent *event, ShortcutWork *w) {
  // Here the request is freed last, since the refusal still takes the kind from it.
  EventFieldItemUseBlock_Call(event, w->system, (u32)w->request->outcomeValue, w->blockCode);
  FreeRequest(w);
}

void RunPlainRefusal(GameEvent *event, ShortcutWork *w) {
  FreeRequest(w);
  // The first value 2 is one that ShortcutMenu_GetRefusalArgs does not give, which sets this
  // refusal apart from the block codes.
  Call(event, EventFieldItemUseBlock_Create(w->system, 2, 0));
}

} // namespace

// With exactly one registered shortcut the event goes straight to it; with any other count, zero
// included, it takes the popup's path. The actors are stopped here, and the callbacks have to
// release them on each way out.
GameEvent *CallYButtonShortcutMenu(GameSystem *system, Field *field, HeapID heap) {
  const u8 *list = SaveControl_GetShortcutSave(GameData_GetSaveControl(GSYS_GetGameData(system)));
  const BOOL single = ShortcutSave_GetShortcutCount(list) == 1;
  GameEvent *event = GameEvent_Create(
      system, nullptr, single ? EventShortcutCallDirect_Callback : EventShortcutChoicePopup_Callback, sizeof(ShortcutWork));
  ShortcutWork *w = (ShortcutWork *)GameEvent_GetData(event);
  w->event = event;
  w->system = system;
  w->field = field;
  w->heapId = heap;
  // The work owns this request, and FreeRequest gives it back. It has to live until the last step
  // that reads an outcome or a move from it.
  FieldProcLinkParam *r = (FieldProcLinkParam *)QJL_HeapAlloc(GAMESYS_EVENT_HEAP, sizeof(FieldProcLinkParam), TRUE);
  r->system = system;
  r->field = field;
  r->caller = event;
  r->argument = -1;
  // The hooks look after the popup, which the direct path does not have.
  if (!single) {
    r->canRetry = ShortcutMenu_CanRetry;
    r->canLeave = ShortcutMenu_CanLeaveField;
    r->userData = w;
  }
  w->request = r;
  DisableAllActorsMovement(Actors(field));
  GCTX_HIDSetUsingTouch(FALSE);
  return event;
}

// Step 0 chooses, 2 and 3 run the application and read its outcome, 4 starts a common event, 5 and
// 7 a refusal, and 9 a field move. Steps 1, 6 and 8 end the event; 1 also frees the request, which
// the common event and refusal paths have freed already.
BOOL EventShortcutCallDirect_Callback(GameEvent *event, int *seq, void *work) {
  ShortcutWork *w = (ShortcutWork *)work;
  switch (*seq) {
  case 0:
    switch (Choose(w, RegisteredKind(w->system, 0))) {
    case CHOICE_BLOCKED: *seq = 5; break;
    case CHOICE_RIBBONS: *seq = 7; break;
    case CHOICE_APP: *seq = 2; break;
    case CHOICE_COMMON: *seq = 4; break;
    }
    break;
  case 2:
    // No popup is open here, so the close takes two calls: the first moves subStep from 0 to 2,
    // the second sets it back to 0 and returns TRUE.
    if (!ShortcutMenu_Close(w)) break;
    Call(event, EventFieldAppCall_Create(w->request, w->heapId));
    *seq = 3;
    break;
  case 3:
    *seq = w->request->outcome == FPL_RESULT_FIELD_MOVE      ? 9
           : w->request->outcome == FPL_RESULT_COMMON_EVENT ? 4
                                                             : 1;
    break;
  case 1:
    FreeRequest(w);
    EnableAllActorsMovement(Actors(w->field));
    return TRUE;
  case 4:
    RunCommonEvent(event, w);
    *seq = 6;
    break;
  case 5:
    RunRefusal(event, w);
    *seq = 6;
    break;
  case 7:
    RunPlainRefusal(event, w);
    *seq = 8;
    break;
  case 9:
    EnableAllActorsMovement(Actors(w->field));
    // The request is read here and freed only afterwards, in step 1.
    Call(event, FieldMoveEvent(w->request));
    *seq = 1;
    break;
  default:  // 6 and 8
    EnableAllActorsMovement(Actors(w->field));
    return TRUE;
  }
  return FALSE;
}

// Steps 1 to 3 open the popup, 4 waits for a choice, 5 to 7 close it and end. Steps 9 and 10 run
// an application and sort its outcome, 8 comes back to the popup, and 11, 12, 14 and 16 start the
// event that follows. The popup has to be closed before a common event or a refusal starts.
BOOL EventShortcutChoicePopup_Callback(GameEvent *event, int *seq, void *work) {
  ShortcutWork *w = (ShortcutWork *)work;
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    ShortcutMenu_Open(0, w);
    *seq = 2;
    break;
  case 2:
    if (w->popup) ShortcutMenu_Start(w->popup);
    *seq = 3;
    break;
  case 3:
    if (w->popup) {
      ShortcutMenu_Main(w->popup);
      if (ShortcutMenu_IsWaitingInput(w->popup)) break;
    }
    *seq = 4;
    break;
  case 4: {
    if (!w->popup) {  // nothing left to offer
      *seq = 7;
      break;
    }
    ShortcutMenu_Main(w->popup);
    u32 kind = 0;
    // Any other result keeps the event in step 4, so the popup runs again on the next call.
    const u32 result = ShortcutMenu_GetResult(w->popup, &kind);
    if (result == SHORTCUT_POPUP_CANCELLED) {
      *seq = 5;
    } else if (result == SHORTCUT_POPUP_CHOSEN) {
      switch (Choose(w, kind)) {
      case CHOICE_BLOCKED: *seq = 12; break;
      case CHOICE_RIBBONS: *seq = 14; break;
      case CHOICE_APP: *seq = 9; break;
      case CHOICE_COMMON: *seq = 11; break;
      }
    }
    break;
  }
  case 5:
    if (w->popup) ShortcutMenu_RequestClose(w->popup);
    *seq = 6;
    break;
  case 6:
    if (w->popup) {
      ShortcutMenu_Main(w->popup);
      if (ShortcutMenu_IsWaitingInput(w->popup)) break;
    }
    *seq = 7;
    break;
  case 7:
    // The close takes several calls. The request and the actors are held until it is done.
    if (!ShortcutMenu_Close(w)) break;
    FreeRequest(w);
    EnableAllActorsMovement(Actors(w->field));
    return TRUE;
  case 8:
    // ShortcutMenu_CanRetry normally has the popup open and printed by now, in which case this
    // call changes nothing. That is why the event goes straight to step 4, past the opening steps.
    ShortcutMenu_Open(1, w);
    *seq = 4;
    break;
  case 9:
    Call(event, EventFieldAppCall_Create(w->request, w->heapId));
    *seq = 10;
    break;
  case 10: {
    // Going back to the popup also needs a shortcut to be left; when the last one was removed in
    // the application, noneLeft sends the event to the end.
    const s32 outcome = w->request->outcome;
    if (outcome == FPL_RESULT_FIELD_MOVE) *seq = 16;
    else if (outcome == FPL_RESULT_COMMON_EVENT) *seq = 11;
    else if (outcome == FPL_RESULT_BACK_TO_MENU && !w->noneLeft) *seq = 8;
    else *seq = 7;
    break;
  }
  case 11:
    if (!ShortcutMenu_Close(w)) break;
    RunCommonEvent(event, w);
    *seq = 13;
    break;
  case 12:
    if (!ShortcutMenu_Close(w)) break;
    RunRefusal(event, w);
    *seq = 13;
    break;
  case 14:
    if (!ShortcutMenu_Close(w)) break;
    RunPlainRefusal(event, w);
    *seq = 15;
    break;
  case 16:
    EnableAllActorsMovement(Actors(w->field));
    Call(event, FieldMoveEvent(w->request));
    *seq = 7;
    break;
  default:  // 13 and 15
    EnableAllActorsMovement(Actors(w->field));
    return TRUE;
  }
  return FALSE;
}

// Does nothing while a popup is open or when no shortcut is left. The message layer is released
// before the popup is created, and ShortcutMenu_Close sets it up again.
void ShortcutMenu_Open(u32 mode, ShortcutWork *work) {
  if (work->popup || work->noneLeft) return;
  GameData *gd = GSYS_GetGameData(work->system);
  QJL_BGSysSetBGEnabled(1, 0);
  MsgBGPrinter_ReleaseBg(Field_GetMsgBGSys(work->field));
  work->popup = ShortcutMenu_Create(gd, mode, GameData_GetShortcutMenuPos(gd), SHORTCUT_POPUP_FRAME, SHORTCUT_POPUP_HEAP);
}

// Has to be called until it returns TRUE. With a popup that is three calls: delete it, set up the
// message layer again, then reset subStep. ShortcutMenu_CanRetry counts in the same subStep, so
// each of the two must bring it back to 0 before the other starts.
BOOL ShortcutMenu_Close(ShortcutWork *work) {
  if (work->noneLeft) return TRUE;
  switch (work->subStep) {
  case 0:
    if (work->popup) {
      ShortcutMenu_Delete(work->popup);
      work->popup = nullptr;
      QJL_BGSysSetBGEnabled(1, 0);
      work->subStep = 1;
    } else {
      work->subStep = 2;
    }
    return FALSE;
  case 1:
    MsgBGPrinter_SetupBgSingle(Field_GetMsgBGSys(work->field));
    work->subStep = 2;
    return FALSE;
  default:
    work->subStep = 0;
    return TRUE;
  }
}

// Called until TRUE. Unless the application's outcome leads away from the popup or no shortcut
// remains, it opens the popup in mode 1 and waits for its text.
BOOL ShortcutMenu_CanRetry(FieldProcLinkParam *request, void *work) {
  ShortcutWork *w = (ShortcutWork *)work;
  switch (w->subStep) {
  case 0: {
    const s32 outcome = request->outcome;
    // Shortcuts are counted again because the application may have changed them.
    if (!IsExistAnyYShortcut(w->system)) {
      w->noneLeft = 1;
      w->subStep = 2;
    } else if (outcome == FPL_RESULT_CLOSE_MENU || outcome == FPL_RESULT_FIELD_MOVE ||
               outcome == FPL_RESULT_COMMON_EVENT || outcome == FPL_RESULT_SCRIPT) {
      w->subStep = 2;
    } else {
      ShortcutMenu_Open(1, w);
      w->subStep = 1;
    }
    return FALSE;
  }
  case 1:
    // Waits until the popup has printed everything, so it is not shown half written.
    if (w->popup && !ShortcutMenu_RunPrint(w->popup)) return FALSE;
    w->subStep = 2;
    return FALSE;
  default:
    w->subStep = 0;
    return TRUE;
  }
}

BOOL ShortcutMenu_CanLeaveField(FieldProcLinkParam *, void *work) { return ShortcutMenu_Close((ShortcutWork *)work); }

} // namespace QZ_NS
