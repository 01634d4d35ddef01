// The application-call event and the applications it chains.
#include "m2/field_proc_link.h"
#include "m2/br_main.h"
#include "m2/local_vrd.h"
#include "m2/town_map.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/app_params.h"
#include "m2/bag_save.h"
#include "m2/field_events.h"
#include "m2/field_snd.h"
#include "m2/game_data.h"
#include "m2/mail_sys.h"
#include "m2/ovl.h"
#include "m2/record.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_save.h"
#include "m2/save_control.h"
#include "m2/config_panel.h"

namespace QZ_NS {

// Runs one field request as a game event that opens an application, reads its result and may go on
// to another before the field returns. EventFieldAppCall_Callback is the step machine: each row of
// FIELD_PROC_LINK_LIST gives it either an action that runs with the field still open, or a build,
// read and release set around a queued proc. A build function turns the request and the previous
// application's parameter into the next parameter, and a read function turns the finished
// parameter into a result code. FieldProcLinkWork carries what must outlive a single parameter,
// such as item, partyPos, secondValue and chainMode, while the request carries the outcome back to
// the caller.
enum : BOOL { WAIT = 0, END = 1 };

// The applications' overlays, from the game's data.
QZ_MACHDATA static s32 sFieldProcLinkOverlays[FPL_APP_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_proc_link_sOverlayIds", sFieldProcLinkOverlays, "s32")

static GameData *Data(FieldProcLinkWork *w) { return GSYS_GetGameData(w->request->system); }
// Parameters from here are given back with QJL_HeapFree, either through FieldProcLink_FreeParam or
// directly at the end of the chain.
static void *Alloc(u32 size) { return QJL_HeapAlloc(FPL_APP_HEAP, size, TRUE); }
static u16 PlayerZone(GameData *gd) { return PlayerState_GetZoneID(GameData_GetPlayerState(gd)); }

// ---------------------------------------------------------------- callbacks of the request

void FieldAppCallParam_Init(FieldAppCallParam *p, FieldProcLinkParam *request) {
  // The callbacks are copied, but the request is kept by pointer because each callback receives it
  // as its first argument.
  p->canRetry = request->canRetry;
  p->canLeave = request->canLeave;
  p->onEnd = request->onEnd;
  p->userData = request->userData;
  p->request = request;
}

// A null callback counts as TRUE, so a request that leaves one out never holds up a step that
// waits on it.
static BOOL Run(FieldProcLinkCallback f, FieldAppCallParam *p) { return f ? f(p->request, p->userData) : TRUE; }
BOOL FieldAppCallParam_CanRetry(FieldAppCallParam *p) { return Run(p->canRetry, p); }
// Callback 1 is the request's canLeave, polled before an action starts or the field closes.
// Callback 2 is onEnd, run once before the field is reopened.
BOOL FieldAppCallParam_RunCallback1(FieldAppCallParam *p) { return Run(p->canLeave, p); }
BOOL FieldAppCallParam_RunCallback2(FieldAppCallParam *p) { return Run(p->onEnd, p); }

// Writes the outcome for these five results and leaves it untouched for any other.
// FPL_RESULT_NEXT_APP has no case, so passing from one application to the next does not disturb
// what the caller will read.
void EventFieldAppCall_ConvAppResultToEventType(s32 result, s32 *outcome) {
  switch (result) {
  case FPL_RESULT_BACK_TO_MENU:
  case FPL_RESULT_CLOSE_MENU:
  case FPL_RESULT_FIELD_MOVE:
  case FPL_RESULT_COMMON_EVENT:
  case FPL_RESULT_SCRIPT:
    *outcome = result;
    break;
  default:
    break;
  }
}

void FieldAppCall_ClearBagFreeSpaceFilter(FieldProcLinkWork *w) {
  BagCursor_SetFreeSpaceFilter(GameData_GetBagCursor(Data(w)), FALSE);
}

// Gives mode 1 in the union room, 3 in zones 150 and 151, and 0 elsewhere. Mode 2 does not come
// from the zone: BuildBag picks it when the party list asks for an item.
u32 FieldAppCall_GetBagMode(GameSystem *system) {
  u32 zone = PlayerZone(GSYS_GetGameData(system));
  if (GetZoneIsUnionRoom(zone)) return 1;
  if (IsZone150Or151(zone)) return 3;
  return 0;
}

void FieldProcLink_FreeParam(void *param) { QJL_HeapFree(param); }

// ---------------------------------------------------------------- the save report

BOOL EventSave_Callback(GameEvent *, int *seq, void *work) {
  EventSaveWork *w = (EventSaveWork *)work;
  const s32 step = EventSave_Update(w, seq);
  // The result is written on the last step alone, as 1 for REPORT_ENDED and 0 for any other
  // finish, so the pointer must stay valid until then. CallSave points it at the result in the
  // calling event's work.
  if (step == REPORT_CONTINUE) return WAIT;
  *w->result = step == REPORT_ENDED ? 1 : 0;
  return END;
}

GameEvent *EventSave_Create(GameSystem *system, Field *field, HeapID heap, void *printer, s32 lowerScreenMode,
                            s32 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventSave_Callback, sizeof(EventSaveWork));
  EventSaveWork *w = (EventSaveWork *)GameEvent_GetData(event);
  // Clearing the work first gives every field not assigned below a zero start.
  std::memset(w, 0, sizeof *w);
  w->save = SaveControl_GetInstance();
  w->system = system;
  w->field = field;
  w->printer = printer;
  w->result = result;
  w->heap = heap;
  w->lowerScreenMode = lowerScreenMode;
  return event;
}

static void CallSave(FieldProcLinkWork *w, s32) {
  FieldProcLinkParam *r = w->request;
  // The save writes straight into w->result, which step 4 of the calling event then converts into
  // the request's outcome.
  GameEvent_ChainNext(w->event, EventSave_Create(r->system, r->field, (HeapID)w->heapId,
                                                 Field_GetMessagePrinter(r->field), r->lowerScreenMode, &w->result));
}

static void CallInfDungeonRetire(FieldProcLinkWork *w, s32) {
  FieldProcLinkParam *r = w->request;
  GameEvent *sub = InfDungeonRetire_CreateEvent(r->system, r->field, r->lowerScreenMode, &w->result);
  // With no event to chain, w->result is left as it stands for step 4.
  if (sub) GameEvent_ChainNext(w->event, sub);
}

// ---------------------------------------------------------------- party list

static BOOL IsFormItem(s32 item) { return item == 466 || item == 628 || item == 629 || item == 638; }

// Picks the list's mode and cursor from where the chain came from: the form item in the request's
// argument first, then the previous application. The cursor starts at the request's partyPos,
// which ReadVoskList updates, so a case below sets position only when it wants another slot.
static void *BuildVoskList(FieldProcLinkWork *w, s32 arg, s32 prev, void *prevParam) {
  GameData *gd = Data(w);
  VoskListParam *param = VoskListParam_Create(gd, 0, GameData_GetParty(gd), FPL_APP_HEAP);
  // The field moves the player may use now stay in this work while the list runs.
  param->fieldContext = w->fieldMoves;
  param->position = (u32)w->request->partyPos;
  param->zoneId = PlayerZone(gd);
  param->shortcutRegistered = GameData_IsShortcutRegistered(gd, 30) ? 1 : 0;
  // The request's argument is handed to each build of the chain, so a form item takes this path
  // whatever came before. Setting formItem makes ReadVoskList skip its result codes and end the
  // chain.
  if (IsFormItem(arg)) {
    param->mode = 5;
    param->item = (u16)arg;
    param->position = 0;
    w->formItem = 1;
    return param;
  }
  switch (prev) {
  // prevApp starts equal to app and ReadVoskList never leads back to the list, so this case is a
  // chain that opens with the list.
  case FPL_APP_VOSK_LIST:
    param->position = 0;
    break;
  case FPL_APP_BAG: {
    const BagParam *bag = (const BagParam *)prevParam;
    u32 code = bag->result;
    param->item = (u16)bag->item;
    // Maps the bag's result to the list's mode. Code 6, for example, gives mode 6, and a list left
    // with result 0 in that mode goes back to the bag. Code 2 has no case here and gets mode 9.
    switch (code) {
    case 1: param->mode = 0; break;
    case 3: case 4: case 18: param->mode = 10; break;
    case 5: param->mode = 5; break;
    case 6: param->mode = 6; break;
    case 12: param->mode = 16; break;
    default: param->mode = 9; break;
    }
    // Codes 1, 3, 4 and 18 keep the remembered creature under the cursor; the others start again
    // at the first slot.
    if (code != 1 && code != 3 && code != 4 && code != 18) param->position = 0;
    break;
  }
  case FPL_APP_VSTATUS: {
    VStatusParam *s = (VStatusParam *)prevParam;
    // A status screen left with a result at or above VSTATUS_RESULT_CLOSE, outside forget mode,
    // changes nothing here, so the cursor keeps the request's position.
    if (s->result >= VSTATUS_RESULT_CLOSE && s->mode != VSTATUS_MODE_FORGET) break;
    if (s->mode == VSTATUS_MODE_FORGET) {
      // BuildVStatus left chainMode at 5 for list result 4 and at 6 for list result 5. So result 5
      // comes back as mode 8 with its level-move cursor restored, and result 4 comes back as mode
      // 7.
      param->mode = w->chainMode == 6 ? 8 : 7;
      if (w->chainMode == 6) param->levelMoveCursor = w->secondValue;
      param->item = w->item;
      param->move = s->learnMove;
      // 255 tells the list that no move slot was chosen.
      param->moveSlot = s->result != VSTATUS_RESULT_CHOSEN ? 255 : s->forgetSlot;
    } else {
      param->mode = 0;
      param->position = s->index;
    }
    break;
  }
  case FPL_APP_MAIL:
    param->position = w->partyPos;
    // chainMode 0 reopens the list in mode 11 with the item. chainMode 2 gives mode 12 if a mail
    // was written and 0 if not. chainMode 1, set for viewing, leaves the mode as created.
    if (w->chainMode == 0) {
      param->mode = 11;
      param->item = w->item;
    } else if (w->chainMode == 2) {
      param->mode = MailTool_IsWritten((const MailToolParam *)prevParam) ? 12 : 0;
    }
    break;
  case FPL_APP_EVOLUTION_DEMO:
    param->mode = 5;
    param->item = w->item;
    break;
  default:
    break;
  }
  return param;
}

// Records the next application without switching yet. Step 13 moves it into w->app once the read
// function has returned, so read functions still see the current app and prevApp.
static s32 Next(FieldProcLinkWork *w, s32 app) {
  w->nextApp = app;
  return FPL_RESULT_NEXT_APP;
}

static s32 ReadVoskList(FieldProcLinkWork *w, void *p) {
  VoskListParam *param = (VoskListParam *)p;
  // The position is kept twice: the request's copy places the cursor when the list is built again,
  // and the work's copy tells the mail and bag code which creature is meant.
  w->request->partyPos = (s32)param->position;
  w->partyPos = (u16)param->position;
  // Position 8 closes the menu and any other goes back to it. Returning here also skips the
  // shortcut registration below.
  if (w->formItem) return param->position == 8 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
  GameData_SetKeyItemRegistration(Data(w), 30, param->shortcutRegistered != 0);
  u32 code = param->result;
  switch (code) {
  case 0:
    // Result 0 returns to the bag when the list ran in mode 6 or the chain began there; otherwise
    // it closes the menu.
    return param->mode == 6 || w->request->firstApp == FPL_APP_BAG ? Next(w, FPL_APP_BAG) : FPL_RESULT_CLOSE_MENU;
  case 3:
  case 10:
    return Next(w, FPL_APP_BAG);
  case 1:
    return Next(w, FPL_APP_VSTATUS);
  case 4:
  case 5:
    // The item and scan cursor are saved in the work because this parameter is released as soon as
    // the status screen's own is built, and the list needs both when it comes back.
    w->item = param->item;
    // Mode 8 brings the level-move scan back to the list.
    w->secondValue = (u16)param->levelMoveCursor;
    return Next(w, FPL_APP_VSTATUS);
  case 6:
  case 7:
    return Next(w, FPL_APP_MAIL);
  case 8:
  case 9:
    w->item = param->item;
    return Next(w, FPL_APP_EVOLUTION_DEMO);
  case 15:
    return Next(w, FPL_APP_TOWNMAP);
  default:
    // The field move number is the code less 11: codes 11 to 14 give 0 to 3, and 16 to 21 give 5
    // to 10. Code 15 opens the town map instead, and ReadTownMap fills the gap with 4.
    if ((code >= 11 && code <= 14) || (code >= 16 && code <= 21)) {
      w->request->outcomeValue = (s32)code - 11;
      return FPL_RESULT_FIELD_MOVE;
    }
    return FPL_RESULT_CLOSE_MENU;
  }
}

// ---------------------------------------------------------------- bag

static void *BuildBag(FieldProcLinkWork *w, s32 arg, s32 prev, void *prevParam) {
  // List result 3 opens the bag in mode 2, which ReadBag and BuildMail test later. Result 10 also
  // leads to the bag but gets the mode for the zone.
  u32 mode = prev == FPL_APP_VOSK_LIST && prevParam && ((VoskListParam *)prevParam)->result == 3
                 ? 2
                 : FieldAppCall_GetBagMode(w->request->system);
  BagParam *p = BagParam_Create(Data(w), w->perms, mode, FPL_APP_HEAP);
  // The argument selects a pocket only on the chain's first build, when app, prevApp and firstApp
  // are all equal. On a later return to the bag prevApp differs, so the player's own pocket stays
  // selected.
  if (w->app == w->request->firstApp && w->prevApp == w->app && arg != -1) BagCursor_SetPocket(p->cursor, (u16)arg);
  return p;
}

static s32 ReadBag(FieldProcLinkWork *w, void *param) {
  const BagParam *bag = (const BagParam *)param;
  u32 code = bag->result;
  u16 item = (u16)bag->item;
  // Saved for the list, mail and evolution steps that may run after this parameter has been
  // released.
  w->item = item;
  s32 common = -1;
  // These codes end the chain with a common event number: 10 and 11 give 0, 13 to 16 give 1 to 4
  // (14 - 12 = 2), and 20 gives 5. The value -1 means no such event, and the second switch
  // decides.
  switch (code) {
  case 10: case 11: common = 0; break;
  case 13: case 14: case 15: case 16: common = (s32)code - 12; break;
  case 20: common = 5; break;
  default: break;
  }
  if (common >= 0) {
    w->request->outcomeValue = common;
    return FPL_RESULT_COMMON_EVENT;
  }
  switch (code) {
  case 0: return FPL_RESULT_CLOSE_MENU;
  // A bag opened for the list goes back to the list; any other goes back to the menu.
  case 1: return bag->mode == 2 ? Next(w, FPL_APP_VOSK_LIST) : FPL_RESULT_BACK_TO_MENU;
  case 2:
    // Resets chainMode so that a mail written by way of the list is handled as a new one: ReadMail
    // gives it, and the list then opens in mode 11.
    if (QVL_ItemIsMail(item)) w->chainMode = 0;
    return Next(w, FPL_APP_VOSK_LIST);
  case 7: return Next(w, FPL_APP_TOWNMAP);
  case 8: return Next(w, FPL_APP_WIFI_NOTE);
  case 17: return Next(w, FPL_APP_BATTLE_RECORDER);
  case 18: {
    VoskParty *party = GameData_GetParty(Data(w));
    // A remembered position beyond the party gives null, which skips the check and goes on to the
    // mail application.
    PartyVsk *c = w->partyPos < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, w->partyPos) : nullptr;
    if (c && VoskParty_GetParam(c, 6, nullptr) != 0) {
      w->chainMode = 2;
      return Next(w, FPL_APP_VOSK_LIST);
    }
    return Next(w, FPL_APP_MAIL);
  }
  case 19: return Next(w, FPL_APP_MAIL);
  case 21: return Next(w, FPL_APP_VOCARIND);
  case 22: return Next(w, FPL_APP_MEDALBOX);
  default: return Next(w, FPL_APP_VOSK_LIST);
  }
}

// ---------------------------------------------------------------- creature index, trainer card, options

static FieldSnd *Sound(FieldProcLinkWork *w) { return GameData_GetFieldSoundSystem(Data(w)); }
static ISS *Iss(FieldProcLinkWork *w) { return GameSystem_GetISS(w->request->system); }

static void *BuildVoskzuv(FieldProcLinkWork *w, s32 arg, s32, void *) {
  GameData *gd = Data(w);
  VoskzuvParam *p = (VoskzuvParam *)Alloc(sizeof(VoskzuvParam));
  p->gameData = gd;
  p->voskzuv = GameData_GetVoskzuv(gd);
  p->playerInfo = GetGameDataPlayerInfo(gd);
  // An argument of -1 means none was given, and the start mode is then 0.
  p->startMode = (u16)(arg == -1 ? 0 : arg);
  // The volume lowered here is raised again in ReadVoskzuv. The two calls must stay paired, or the
  // field's sound stays low after the chain.
  FieldSnd_DuckVolume(Sound(w), Iss(w));
  return p;
}

static s32 ReadVoskzuv(FieldProcLinkWork *w, void *param) {
  FieldSnd_RestoreVolume(Sound(w), Iss(w));
  return ((VoskzuvParam *)param)->exitToField != 0 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
}

static void *BuildTrainerCard(FieldProcLinkWork *w, s32 arg, s32, void *) {
  GameData *gd = Data(w);
  u32 zone = PlayerZone(gd);
  // The union room and zones 150 and 151, the same zones that change the bag's mode, get the card
  // without the full flag.
  BOOL full = !(GetZoneIsUnionRoom(zone) || IsZone150Or151(zone));
  void *p = TrainerCardParam_Create(gd, FPL_APP_HEAP, full);
  if (arg != -1) TrainerCardParam_SetStart(p, arg);
  FieldSnd_DuckVolume(Sound(w), Iss(w));
  return p;
}

static s32 ReadTrainerCard(FieldProcLinkWork *w, void *param) {
  FieldSnd_RestoreVolume(Sound(w), Iss(w));
  return TrainerCardParam_GetEndValue(param) == 1 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
}

// Shared by the Wi-Fi notes and the medal box, which both pass the game data as owner and report
// through endValue.
static void *BuildSmall(void *owner) {
  SmallAppParam *p = (SmallAppParam *)Alloc(sizeof(SmallAppParam));
  p->owner = owner;
  return p;
}
static s32 EndValue(void *param) { return ((SmallAppParam *)param)->endValue; }

// The options get the game system; their close flag closes the menu too.
static void *BuildConfig(FieldProcLinkWork *w, s32, s32, void *) {
  ConfigPanelParam *p = (ConfigPanelParam *)Alloc(sizeof(ConfigPanelParam));
  p->system = w->request->system;
  return p;
}
static s32 ReadConfig(FieldProcLinkWork *, void *param) {
  return ((ConfigPanelParam *)param)->closeFlag != 0 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
}

// ---------------------------------------------------------------- status screen

static BOOL IsCreature(PartyVsk *c) { return VoskParty_GetParam(c, 169, nullptr) && !VoskParty_GetParam(c, 76, nullptr); }

static void *BuildVStatus(FieldProcLinkWork *w, s32 arg, s32 prev, void *prevParam) {
  GameData *gd = Data(w);
  VStatusParam *p = (VStatusParam *)Alloc(sizeof(VStatusParam));
  p->gameData = gd;
  p->sourceKind = VSTATUS_SOURCE_PARTY;
  p->nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
  p->fromFieldMenu = 1;
  VoskParty *party;
  // Coming from the list, the screen takes over the list's party, trainer data and cursor.
  // Otherwise it uses the player's own party and reads the argument as a start page.
  if (prev == FPL_APP_VOSK_LIST) {
    VoskListParam *list = (VoskListParam *)prevParam;
    party = list->party;
    p->trainer = list->trainerData;
    p->index = (u8)list->position;
    // Results 4 and 5 both open the forget mode on the skill page. chainMode remembers which one
    // it was, since the list must return in mode 7 or 8 to match.
    if (list->result == 4 || list->result == 5) {
      p->mode = VSTATUS_MODE_FORGET;
      p->startPage = VSTATUS_PAGE_SKILL;
      p->learnMove = list->move;
      p->fromFieldMenu = 0;
      w->chainMode = list->result == 4 ? 5 : 6;
    }
  } else {
    party = GameData_GetParty(gd);
    p->trainer = getTrainerDataBlkAddress(GameData_GetSaveControl(gd));
    p->startPage = (u8)(arg == -1 ? 0 : arg);
    u32 count = VoskParty_GetVskCount(party);
    // Pages 1 and 2 start on the first party member that passes IsCreature, and page 2 also asks
    // for a ribbon. If slot 0 has no ribbon and slot 1 has one, page 2 opens with index 1. Without
    // a match, index is not assigned.
    if (p->startPage == 1 || p->startPage == 2) {
      for (u32 i = 0; i < count; i++) {
        PartyVsk *c = VoskParty_GetVsk(party, i);
        if (IsCreature(c) && (p->startPage == 1 || VoskParty_CheckAnyRibbon(&c->box))) {
          p->index = (u8)i;
          break;
        }
      }
    }
  }
  p->source = party;
  p->count = (u8)VoskParty_GetVskCount(party);
  return p;
}

static s32 ReadVStatus(FieldProcLinkWork *w, void *param) {
  VStatusParam *p = (VStatusParam *)param;
  // Forget mode is excluded because the list still has to receive the chosen slot, or 255, before
  // the chain can end.
  if (p->mode != VSTATUS_MODE_FORGET && p->result == VSTATUS_RESULT_CLOSE) return FPL_RESULT_CLOSE_MENU;
  if (w->request->firstApp == FPL_APP_VSTATUS) return FPL_RESULT_BACK_TO_MENU;
  return Next(w, FPL_APP_VOSK_LIST);
}

// ---------------------------------------------------------------- town map

static void *BuildTownMap(FieldProcLinkWork *w, s32, s32, void *) {
  GameData *gd = Data(w);
  TownMapParam *p = (TownMapParam *)Alloc(sizeof(TownMapParam));
  // A destination can be chosen only when the chain began at the party list; from the bag or a
  // direct call the map is for looking.
  p->mode = w->request->firstApp != FPL_APP_VOSK_LIST ? TOWN_MAP_MODE_LOOK : TOWN_MAP_MODE_CHOOSE;
  p->zone = PlayerZone(gd);
  // The escape location's zone id sits at offset 4 of its spawn record.
  std::memcpy(&p->escapeZone, (const u8 *)GameData_GetEscapeRopeZone(gd) + 4, 2);
  p->gameSystem = w->request->system;
  return p;
}

static s32 ReadTownMap(FieldProcLinkWork *w, void *param) {
  TownMapParam *p = (TownMapParam *)param;
  // The first application decides, not the previous one, because the map's mode was chosen the
  // same way.
  switch (w->request->firstApp) {
  case FPL_APP_TOWNMAP:
    return p->result != 0 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
  case FPL_APP_BAG:
    return p->result == 0 ? Next(w, FPL_APP_BAG) : FPL_RESULT_CLOSE_MENU;
  case FPL_APP_VOSK_LIST:
    if (p->result == 0) return Next(w, FPL_APP_VOSK_LIST);
    // The zone and both destination values are copied into the request because step 13 frees the
    // map's parameter right after this returns. Outcome value 4 is list code 15 less 11, so it
    // fits among the other field moves.
    if (p->result == 2) {
      w->request->outcomeValue = 4;
      w->request->moveArgs[0] = p->zone;
      w->request->moveArgs[1] = (s32)p->destination1;
      w->request->moveArgs[2] = (s32)p->destination2;
      RecordAddOne((RecordBlock *)GameData_GetRecords(Data(w)), FPL_RECORD_FLIGHTS);
      return FPL_RESULT_FIELD_MOVE;
    }
    return FPL_RESULT_CLOSE_MENU;
  default:
    return FPL_RESULT_CLOSE_MENU;
  }
}

// ---------------------------------------------------------------- Wi-Fi notes, battle recorder, video call, medal box

static BOOL Direct(FieldProcLinkWork *w) { return w->request->firstApp == w->app; }

static void *BuildWifiNote(FieldProcLinkWork *w, s32, s32, void *) { return BuildSmall(Data(w)); }
static s32 ReadWifiNote(FieldProcLinkWork *w, void *param) {
  if (EndValue(param) != 0) return FPL_RESULT_CLOSE_MENU;
  return Direct(w) ? FPL_RESULT_BACK_TO_MENU : Next(w, FPL_APP_BAG);
}

static void *BuildBattleRecorder(FieldProcLinkWork *w, s32, s32, void *) {
  BrMainParam *p = (BrMainParam *)Alloc(sizeof(BrMainParam));
  p->gameData = Data(w);
  return p;
}
static s32 ReadBattleRecorder(FieldProcLinkWork *w, void *param) {
  s32 v = (s32)((BrMainParam *)param)->result;
  // Opened from the bag, value 0 returns there. Otherwise 1 closes the menu and anything else goes
  // back to it.
  if (!Direct(w) && v == 0) return Next(w, FPL_APP_BAG);
  return v == 1 ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
}

static void *BuildVocarind(FieldProcLinkWork *w, s32, s32, void *) {
  LocalVrdParam *p = (LocalVrdParam *)Alloc(sizeof(LocalVrdParam));
  p->mode = LOCAL_VRD_MODE_CALL;
  p->bgSelect = 4;
  p->gameData = Data(w);
  p->gameSystem = w->request->system;
  return p;
}
// The parameter is not read: this application has no result that closes the menu.
static s32 ReadVocarind(FieldProcLinkWork *w, void *) {
  return Direct(w) ? FPL_RESULT_BACK_TO_MENU : Next(w, FPL_APP_BAG);
}

// The medal box's parameter holds the game data; its close flag is the end value.
static void *BuildMedalBox(FieldProcLinkWork *w, s32, s32, void *) { return BuildSmall(Data(w)); }
static s32 ReadMedalBox(FieldProcLinkWork *w, void *param) {
  BOOL ended = EndValue(param) != 0;
  if (Direct(w)) return ended ? FPL_RESULT_CLOSE_MENU : FPL_RESULT_BACK_TO_MENU;
  if (w->prevApp == FPL_APP_BAG) return ended ? FPL_RESULT_CLOSE_MENU : Next(w, FPL_APP_BAG);
  return FPL_RESULT_BACK_TO_MENU;
}

// ---------------------------------------------------------------- mail

static PartyVsk *PartyAt(FieldProcLinkWork *w, u32 pos) {
  VoskParty *party = GameData_GetParty(Data(w));
  // A position at or past the count yields null instead of a read beyond the party: with three
  // members, 0 to 2 work and 3 gives null.
  return pos < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, pos) : nullptr;
}

static u8 MailDesign(u16 item) { return (u8)QVL_ItemGetMailID(item); }

static void *BuildMail(FieldProcLinkWork *w, s32, s32 prev, void *prevParam) {
  GameData *gd = Data(w);
  // The overlay stays loaded while the mail application runs and is unloaded at the end of
  // ReadMail, so each load here depends on that function being reached.
  QJL_OvlLoad(FPL_OVL_MAIL_BUILD);
  MailToolParam *p = nullptr;
  if (prev == FPL_APP_BAG) {
    const BagParam *bag = (const BagParam *)prevParam;
    u16 item = (u16)bag->item;
    // A mode 2 bag leads to writing a mail for the creature at w->partyPos. Any other bag just
    // shows the item, marked by chainMode 1.
    if (bag->mode == 2) {
      w->item = item;
      p = MailTool_CreateWriteParam(gd, MAIL_SOURCE_FIELD, (u8)w->partyPos, MailDesign(item), FPL_APP_HEAP);
    } else {
      w->chainMode = 1;
      p = MailTool_CreateItemViewParam(gd, MailDesign(item), FPL_APP_HEAP);
    }
  } else {
    const VoskListParam *list = (const VoskListParam *)prevParam;
    w->partyPos = (u16)list->position;
    w->item = list->item;
    // ReadVoskList sends results 6 and 7 here: 6 writes a new mail and 7 shows the creature's own.
    // Writing leaves chainMode alone, so the value ReadBag set earlier still steers ReadMail.
    if (list->result == 6) {
      p = MailTool_CreateWriteParam(gd, MAIL_SOURCE_FIELD, (u8)list->position, MailDesign(list->item), FPL_APP_HEAP);
    } else {
      w->chainMode = 1;
      p = MailTool_CreateVoskelViewParam(gd, PartyAt(w, list->position), FPL_APP_HEAP);
    }
  }
  return p;
}

// A written mail goes to the creature at the remembered position, when there
// is one.
static BOOL Give(FieldProcLinkWork *w, void *param) {
  MailToolParam *p = (MailToolParam *)param;
  if (!MailTool_IsWritten(p)) return FALSE;
  PartyVsk *c = PartyAt(w, w->partyPos);
  if (c) MailTool_GiveMail(p, c);
  // TRUE means that a mail was written, even if the position held no creature.
  return TRUE;
}

void FieldAppCall_FreeMailParam(void *mailParam) { MailTool_FreeParam((MailToolParam *)mailParam); }

static s32 ReadMail(FieldProcLinkWork *w, void *param) {
  s32 r;
  if (w->prevApp == FPL_APP_BAG && w->chainMode == 2) {
    Give(w, param);
    r = Next(w, FPL_APP_VOSK_LIST);
  } else if (w->prevApp != FPL_APP_VOSK_LIST) {
    r = Next(w, FPL_APP_BAG);
  } else if (w->chainMode == 0 || w->chainMode == 2) {
    BOOL given = Give(w, param);
    // With chainMode 0 a written mail leads to the list and a cancelled one back to the bag. With
    // chainMode 2 both lead to the list, which tells them apart with MailTool_IsWritten.
    r = Next(w, given || w->chainMode == 2 ? FPL_APP_VOSK_LIST : FPL_APP_BAG);
  } else {
    r = Next(w, FPL_APP_VOSK_LIST);
  }
  // The branches above set r instead of returning, so that each of them passes this unload.
  QJL_OvlUnload(FPL_OVL_MAIL_BUILD);
  return r;
}

// ---------------------------------------------------------------- evolution demo

static s32 ReadEvolutionDemo(FieldProcLinkWork *w, void *) {
  // chainMode alone picks the way on: 3 to the bag, 4 to the list, which opens in mode 5 with
  // w->item. Any other value ends the chain at the menu.
  if (w->chainMode == 3) return Next(w, FPL_APP_BAG);
  if (w->chainMode == 4) return Next(w, FPL_APP_VOSK_LIST);
  return FPL_RESULT_BACK_TO_MENU;
}

// ---------------------------------------------------------------- the table

QZ_MACHDATA FieldProcLinkEntry FIELD_PROC_LINK_LIST[FPL_APP_COUNT] = {
    {&VOSKLIST_PROC_FUNCTIONS, BuildVoskList, ReadVoskList, nullptr, FieldProcLink_FreeParam},
    {&VOSKZUV_PROC_FUNCTIONS, BuildVoskzuv, ReadVoskzuv, nullptr, FieldProcLink_FreeParam},
    {&BAG_PROC_FUNCTIONS, BuildBag, ReadBag, nullptr, FieldProcLink_FreeParam},
    {&TRCARD_SYS_PROC_FUNCTIONS, BuildTrainerCard, ReadTrainerCard, nullptr, FieldProcLink_FreeParam},
    {nullptr, nullptr, nullptr, CallSave, nullptr},
    {&CONFIG_PANEL_PROC_FUNCTIONS, BuildConfig, ReadConfig, nullptr, FieldProcLink_FreeParam},
    {nullptr, nullptr, nullptr, CallInfDungeonRetire, nullptr},
    {&VSTATUS_PROC_FUNCTIONS, BuildVStatus, ReadVStatus, nullptr, FieldProcLink_FreeParam},
    {&TOWNMAP_PROC_FUNCTIONS, BuildTownMap, ReadTownMap, nullptr, FieldProcLink_FreeParam},
    {&WIFI_NOTE_PROC_FUNCTIONS, BuildWifiNote, ReadWifiNote, nullptr, FieldProcLink_FreeParam},
    {&MAILSYS_PROC_FUNCTIONS, BuildMail, ReadMail, nullptr, FieldAppCall_FreeMailParam},
    {&EVOLUTION_DEMO_PROC_FUNCTIONS, script_evo, ReadEvolutionDemo, nullptr, FieldProcLink_FreeParam},
    {&BR_MAIN_PROC_FUNCTIONS, BuildBattleRecorder, ReadBattleRecorder, nullptr, FieldProcLink_FreeParam},
    {&VOCARIND_PROC_FUNCTIONS, BuildVocarind, ReadVocarind, nullptr, FieldProcLink_FreeParam},
    {&MEDALBOX_PROC_FUNCTIONS, BuildMedalBox, ReadMedalBox, nullptr, FieldProcLink_FreeParam},
};

// ---------------------------------------------------------------- the event

// An application index outside the table ends the chain as "close the menu".
static FieldProcLinkEntry *Entry(s32 app) { return app >= 0 && app < FPL_APP_COUNT ? &FIELD_PROC_LINK_LIST[app] : nullptr; }

static const char *AppName(s32 app) {
  switch (app) {
  case FPL_APP_VOSK_LIST: return "party list";
  case FPL_APP_VOSKZUV: return "index";
  case FPL_APP_BAG: return "bag";
  case FPL_APP_TRAINER_CARD: return "trainer card";
  case FPL_APP_SAVE: return "save";
  case FPL_APP_CONFIG: return "options";
  case FPL_APP_INF_DUNGEON_RETIRE: return "dungeon retire";
  case FPL_APP_VSTATUS: return "status";
  case FPL_APP_TOWNMAP: return "town map";
  case FPL_APP_WIFI_NOTE: return "Wi-Fi notes";
  case FPL_APP_MAIL: return "mail";
  case FPL_APP_EVOLUTION_DEMO: return "evolution demo";
  case FPL_APP_BATTLE_RECORDER: return "battle recorder";
  case FPL_APP_VOCARIND: return "vocarind";
  case FPL_APP_MEDALBOX: return "medal box";
  default: return "none";
  }
}

static void Call(GameEvent *event, GameEvent *sub) {
  // A null event is skipped, and the caller's step still advances.
  if (sub) GameEvent_ChainNext(event, sub);
}

// An action row runs steps 1, 3, 4 and 5. An application runs 1, 6 and 7, repeats 11 to 13 for
// each link of the chain, then reopens the field through 8, 9 and 10. Both return to step 1, which
// ends the event through step 2 once the result is no longer FPL_RESULT_NEXT_APP.
BOOL EventFieldAppCall_Callback(GameEvent *event, int *seq, void *work) {
  FieldProcLinkWork *w = (FieldProcLinkWork *)work;
  FieldProcLinkParam *r = w->request;
  switch (*seq) {
  case 0:
    *seq = 1;
    break;
  case 1:
    // The result starts as FPL_RESULT_NEXT_APP, so the first visit launches the application and a
    // later one sees the final result.
    if (w->result != FPL_RESULT_NEXT_APP) {
      *seq = 2;
    } else if (!Entry(w->app)) {
      w->result = FPL_RESULT_CLOSE_MENU;
      EventFieldAppCall_ConvAppResultToEventType(w->result, &r->outcome);
      *seq = 2;
    } else {
      // The log says which application a menu or shortcut opened.
      std::fprintf(stderr, "qzport: field application %d (%s)\n", (int)w->app, AppName(w->app));
      *seq = Entry(w->app)->action ? 3 : 6;
    }
    break;
  case 2:
    return END;
  case 3:
    // The step stays at 3 until canLeave agrees, so the action is not started twice.
    if (FieldAppCallParam_RunCallback1(&w->callbacks)) {
      Entry(w->app)->action(w, r->argument);
      *seq = 4;
    }
    break;
  case 4:
    EventFieldAppCall_ConvAppResultToEventType(w->result, &r->outcome);
    *seq = 5;
    break;
  case 5:
    // A nonzero result moves on at once; zero waits here until canRetry returns TRUE.
    if (w->result != 0 || FieldAppCallParam_CanRetry(&w->callbacks)) *seq = 1;
    break;
  case 6:
    Call(event, CallFieldMapEntranceOutTransitionDefault(r->system, r->field, 0, 0));
    *seq = 7;
    break;
  case 7:
    if (FieldAppCallParam_RunCallback1(&w->callbacks)) {
      Call(event, CreateFieldCloseEvent(r->system, r->field));
      *seq = 11;
    }
    break;
  case 8:
    // The return value is ignored, so onEnd cannot delay the reopening of the field.
    FieldAppCallParam_RunCallback2(&w->callbacks);
    Call(event, EventFieldOpen_CreateHeadless(r->system));
    *seq = 9;
    break;
  case 9:
    // The field was closed and opened again, so the request's old pointer must be replaced before
    // the calls below and the transition in step 10 use it.
    r->field = GSYS_GetField(r->system);
    FieldG2D_SetLCDConfig();
    FieldG2D_Prepare3DSurface(r->field);
    *seq = 10;
    break;
  case 10:
    if (FieldAppCallParam_CanRetry(&w->callbacks)) {
      Call(event, CallFieldMapEntranceInTransition(r->system, r->field, 0, 0, 0, 0, 0));
      *seq = 1;
    }
    break;
  case 11: {
    FieldProcLinkEntry *e = Entry(w->app);
    if (!e || !e->build) {
      // A chain led to an entry without an application: it ends here.
      w->result = FPL_RESULT_CLOSE_MENU;
      EventFieldAppCall_ConvAppResultToEventType(w->result, &r->outcome);
      if (w->param) QJL_HeapFree(w->param);
      w->param = nullptr;
      *seq = 8;
      break;
    }
    // The new parameter is built while the old one still exists, because build functions read the
    // previous application's result, item and position from it. Releasing it first would leave
    // them reading freed memory.
    void *param = e->build(w, r->argument, w->prevApp, w->param);
    if (w->param) {
      // The old parameter belongs to prevApp, so that row's release is used; mail has a different
      // one from the rest.
      FieldProcLinkEntry *prev = Entry(w->prevApp);
      if (prev && prev->release) prev->release(w->param);
      else QJL_HeapFree(w->param);
    }
    w->param = param;
    // The proc works on this parameter and step 13 reads the result from it, so it must stay
    // allocated until then.
    GSYS_QueueProc(r->system, sFieldProcLinkOverlays[w->app], e->funcs, param);
    *seq = 12;
    break;
  }
  case 12:
    if (GSYS_GetProcMgrState(r->system) == 0) *seq = 13;
    break;
  case 13:
    w->result = Entry(w->app)->read(w, w->param);
    EventFieldAppCall_ConvAppResultToEventType(w->result, &r->outcome);
    if (w->result == FPL_RESULT_NEXT_APP) {
      // Going back to step 11 rather than 8 keeps the field closed between linked applications.
      // w->param is kept too, for the next build.
      w->prevApp = w->app;
      w->app = w->nextApp;
      *seq = 11;
    } else {
      FieldAppCall_ClearBagFreeSpaceFilter(w);
      // A plain free is enough here: ReadMail returns FPL_RESULT_NEXT_APP on every path, so the
      // parameter with its own release function does not end a chain.
      QJL_HeapFree(w->param);
      w->param = nullptr;
      *seq = 8;
    }
    break;
  default:
    return END;
  }
  return WAIT;
}

GameEvent *EventFieldAppCall_Create(FieldProcLinkParam *request, HeapID heap) {
  // The 176 bytes must cover the whole of FieldProcLinkWork, so a larger struct needs a larger
  // number here.
  GameEvent *event = GameEvent_Create(request->system, request->caller, EventFieldAppCall_Callback, 176);
  FieldProcLinkWork *w = (FieldProcLinkWork *)GameEvent_GetData(event);
  w->heapId = heap;
  // Starting all three equal is what lets BuildBag and BuildVoskList recognise the first
  // application of a chain.
  w->app = w->prevApp = w->nextApp = request->firstApp;
  w->result = FPL_RESULT_NEXT_APP;
  w->event = event;
  // The request is held by pointer and written to until the end, so it must outlive the event.
  w->request = request;
  FieldAppCallParam_Init(&w->callbacks, request);
  // The permissions and field moves are worked out now, while the request's field is still open,
  // and then serve the bag and the list for the whole chain.
  PlayerActionPerms_Create((PlayerActionPerms *)w->perms, request->system, request->field);
  CalcPlayerActionPossibilities(request->field, (FieldMovePossibilities *)w->fieldMoves);
  return event;
}

} // namespace QZ_NS
