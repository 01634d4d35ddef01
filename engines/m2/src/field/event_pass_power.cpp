// The pass power field events. Activation applies the power at once and
// hands the rest to its script; the list shows the running powers, fewest
// seconds first.
#include "m2/event_pass_power.h"

#include <cstring>

#include "m2/bag_save.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/fieldmap.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/subscreen_events.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  EVENT_HEAP = 21,
  TEXT_HEAP = EVENT_HEAP | 0x8000,
  RECORD_PASS_POWERS = 45,
  EFFECT_HP = 5,
  EFFECT_PP = 6,
  POWER_OWN_KIND = 39,
  OWN_KIND_PARAM = 16,
  MSG_ARCHIVE = 3,
  MSG_FILE = 414,
  MSG_WAIT = 3,
  MSG_HEADING = 5,
  MSG_ROW = 7,
  LINE_CHARS = 129,
  SYS_WIN_Y = 19,
  LIST_X = 4,
  LIST_Y = 1,
  LIST_W = 24,
  LIST_H = 22,
  KEYS_AB = 3,
  SE_FLASH = 1504,
  FADE_WHITE = 4,
};

enum : BOOL { WAIT = 0, END = 1 };

struct FlashWork {
  GameData *gameData;
  GameSystem *system;
};

struct ListRow {
  u32 id;
  u32 seconds;
};

// The work owns the message data, word set, power table and both string buffers, which
// PassPowerList_Exit frees. The field, printer and actor system are borrowed, and they are null
// when there is no field.
struct ListWork {
  u16 heap;
  u16 textHeap;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  MsgBGPrinter *printer;
  InfoMsgWin *info;
  InfoSysWin *sysWin;
  FldActSys *actors;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  PassPowerData *powers;
  QJL_StrBuf *line;
  QJL_StrBuf *expanded;
};

// Since this returns WAIT, the step it moves on to runs on the callback's next call, not on the
// current one.
BOOL Next(int *seq) {
  ++*seq;
  return WAIT;
}

// ---------------------------------------------------------------- flash

BOOL EventPassPowerFlash_Callback(GameEvent *, int *seq, void *) {
  switch (*seq) {
  case 0:
    QJL_FadeSet(FADE_WHITE, 10, 16, 4);
    QJL_SndSEPlay(SE_FLASH);
    return Next(seq);
  case 1:
    // The second fade waits for the first to finish, so the flash is not cut short. It takes over
    // at 16, the value the first one was sent to.
    if (QJL_FadeIsRunning()) return WAIT;
    QJL_FadeSet(FADE_WHITE, 16, 0, 8);
    return Next(seq);
  default: return QJL_FadeIsRunning() ? WAIT : END;
  }
}

// ---------------------------------------------------------------- list

void PassPowerList_Init(ListWork *w, GameSystem *system, Field *field) {
  std::memset(w, 0, sizeof *w);
  w->heap = EVENT_HEAP;
  w->textHeap = TEXT_HEAP;
  w->system = system;
  w->gameData = GSYS_GetGameData(system);
  // A null argument falls back to the system's current field. If that is null too, printer and
  // actors stay null, and the actors are left alone both here and in PassPowerList_Exit.
  w->field = field ? field : GSYS_GetField(system);
  w->printer = w->field ? Field_GetMsgBGSys(w->field) : nullptr;
  w->actors = w->field ? Field_GetActorSystem(w->field) : nullptr;
  w->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, MSG_FILE, EVENT_HEAP);
  w->words = QJL_WordSetSystemCreateDefault(EVENT_HEAP);
  w->powers = PassPowerData_Create(EVENT_HEAP);
  w->line = QJL_StrBufCreate(LINE_CHARS, EVENT_HEAP);
  w->expanded = QJL_StrBufCreate(LINE_CHARS, EVENT_HEAP);
  // Actors stop as soon as the event is created, before its first step, and stand still until
  // PassPowerList_Exit releases them.
  if (w->actors) DisableAllActorsMovement(w->actors);
}

// Called from the last step of the callback, after the windows are gone, because they were created
// with the message data that is freed here.
void PassPowerList_Exit(ListWork *w) {
  QJL_StrBufFree(w->expanded);
  QJL_StrBufFree(w->line);
  QJL_WordSetSystemFree(w->words);
  if (w->msg) QJL_MsgDataFree(w->msg);
  PassPowerData_Free(w->powers);
  w->expanded = w->line = nullptr;
  w->words = nullptr;
  w->msg = nullptr;
  w->powers = nullptr;
  if (w->actors) EnableAllActorsMovement(w->actors);
}

// The template goes from the message data into line, and the word set expands it into expanded, so
// the words must be set before the call. Without message data the line is emptied, which keeps an
// old template from being printed again.
void PrintMessage(ListWork *w, u32 number, u32 y) {
  if (w->msg) QJL_MsgDataLoadStrbuf(w->msg, number, w->line);
  else QJL_StrBufClear(w->line);
  QJL_WordSetFormatStrbuf(w->words, w->expanded, w->line);
  MsgBGPrinter_InfoMsgWinPrintStr(w->info, 0, (u16)y, w->expanded);  // the window indents by 8
}

// Fills word slots 0 to 2 with the power, the minutes and the seconds, then prints. 125 seconds
// gives 2 minutes and 5 seconds, and row 3 lands at y 48, below the heading at y 0.
void PassPowerList_PrintRow(ListWork *w, u32 rowMessage, u32 id, u32 seconds, u32 row) {
  loadPassPowerToStrbuf(w->words, 0, id);
  WordSetNumber(w->words, 1, (s32)(seconds / 60), 2, NUMBER_SPACES, TRUE);
  WordSetNumber(w->words, 2, (s32)(seconds % 60), 2, NUMBER_ZEROS, TRUE);
  PrintMessage(w, rowMessage, 16 * row);
}

// Collects at most one power per effect kind, so rows cannot overflow its PASSPOWER_SLOTS entries.
// The bubble sort swaps neighbours when the left one has more seconds: 90, 30, 60 becomes 30, 60,
// 90. The outer bound adds to i instead of subtracting from n, so an empty list does not wrap
// around.
u32 PassPowerList_Print(ListWork *w) {
  PrintMessage(w, MSG_HEADING, 0);
  ListRow rows[PASSPOWER_SLOTS];
  u32 n = 0;
  for (u32 kind = 0; kind < PASSPOWER_SLOTS; kind++) {
    const u32 id = PassPower_GetUsedIDByEffect(kind);
    if (id == PASSPOWER_NONE) continue;
    rows[n++] = {id, PassPower_GetRemainingSeconds(kind)};
  }
  // Equal times keep the order of their effect kinds.
  for (u32 i = 0; i + 1 < n; i++)
    for (u32 j = 0; j + 1 < n - i; j++)
      if (rows[j].seconds > rows[j + 1].seconds) {
        const ListRow t = rows[j];
        rows[j] = rows[j + 1];
        rows[j + 1] = t;
      }
  for (u32 k = 0; k < n; k++) PassPowerList_PrintRow(w, MSG_ROW, rows[k].id, rows[k].seconds, k + 1);
  return n;
}

BOOL EventPassPowerList_Callback(GameEvent *, int *seq, void *work) {
  ListWork *w = (ListWork *)work;
  switch (*seq) {
  case 0:
    w->sysWin = MsgBGPrinter_CreateInfoSysWin(w->printer, w->msg, SYS_WIN_Y);
    MsgBGPrinter_InfoSysWinPrintMsg(w->sysWin, 0, 0, MSG_WAIT);
    return Next(seq);
  case 1:
    // A missing window does not hold up the list: both checks skip it and the step advances.
    if (w->sysWin && !MsgBGPrinter_InfoSysWinMain(w->sysWin)) return WAIT;
    if (w->sysWin) MsgBGPrinter_DeleteInfoSysWin(w->sysWin);
    w->sysWin = nullptr;
    return Next(seq);
  case 2:
    w->info = MsgBGPrinter_CreateInfoMsgWin(w->printer, w->msg, LIST_X, LIST_Y, LIST_W, LIST_H);
    MsgBGPrinter_ClearInfoMsgWin(w->info);
    PassPowerList_Print(w);
    return Next(seq);
  case 3: return GCTX_HIDGetPressedKeys() & KEYS_AB ? Next(seq) : WAIT;
  default:
    if (w->info) {
      MsgBGPrinter_ClearInfoMsgWin(w->info);
      MsgBGPrinter_DeleteInfoMsgWin(w->info);
      w->info = nullptr;
    }
    PassPowerList_Exit(w);
    return END;
  }
}

}  // namespace

// ---------------------------------------------------------------- activation

void PassPower_ApplyInstant(GameSystem *system, QJL_WordSet *words, u32 effect) {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  // Word slot 1 gets the nickname of the first party member able to battle, whatever the effect
  // is. If there is none, the slot keeps its contents.
  if (PartyVsk *first = VoskParty_GetVsk(party, VoskParty_GetFirstBattleReady(party)))
    loadVoskelNicknameToStrbuf(words, 1, first);
  // Effects other than these two change nothing at this point; the caller has already activated
  // the power.
  if (effect == EFFECT_HP) PassPower_ApplyHPRestore(party);
  else if (effect == EFFECT_PP) PassPower_ApplyPPRestore(party);
}

// The work is done here, at creation, and the returned event is just the script call. That call is
// created early because its word set must receive the nickname. The table is kept until the price
// has been read.
GameEvent *EventPassPowerActivate_Create(GameSystem *system, void *request) {
  const auto *r = (const PassPowerActivateRequest *)request;
  u32 id = r ? r->id : 0;
  const u32 bought = r ? r->one : 0;
  GameData *gd = GSYS_GetGameData(system);
  PassPowerData *table = PassPowerData_Create(TEXT_HEAP);
  GameEvent *event = EventScriptCall_Create(system, PASS_POWER_SCRIPT_ACTIVATE, nullptr);
  ScriptWork *script = EventScriptCall_GetWork(event);
  // A null request also arrives here as id 0. An invalid id becomes 0, and power 0 is then
  // activated and announced in its place.
  if (!PassPower_IsIDValid(id)) id = 0;
  RecordAdd((RecordBlock *)GameData_GetRecords(gd), RECORD_PASS_POWERS, 1);
  const u32 effect = PassPowerData_GetEffect(table, id);
  PassPower_Activate(id, table, bought);
  // For power 39 the script sees 16 in place of the effect. PassPower_ApplyInstant still gets the
  // effect from the table.
  ScriptWork_SetParams(script, (u16)id, (u16)(id == POWER_OWN_KIND ? OWN_KIND_PARAM : effect), (u16)bought, 0);
  PassPower_ApplyInstant(system, ScriptWork_GetWordSet(script), effect);
  if (bought) {
    // The price is paid in units of PASS_POWER_ITEM; a power that was not bought takes nothing
    // from the bag.
    BagSave_SubItem(GameData_GetBag(gd), PASS_POWER_ITEM, (u16)PassPowerData_GetPrice(table, id));
    GameBeacon_BroadcastPassPower(id);
  } else {
    GameBeacon_BroadcastReceivedPassPower(id);
  }
  PassPowerData_Free(table);
  return event;
}

GameEvent *EventPassPowerDepleted_Create(GameSystem *system, void *) {
  return EventScriptCall_Create(system, PASS_POWER_SCRIPT_DEPLETED, nullptr);
}

GameEvent *EventPassPowerFlash_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventPassPowerFlash_Callback, sizeof(FlashWork));
  FlashWork *w = (FlashWork *)GameEvent_GetData(event);
  w->gameData = GSYS_GetGameData(system);
  w->system = system;
  return event;
}

GameEvent *EventPassPowerList_Create(GameSystem *system, void *field) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventPassPowerList_Callback, sizeof(ListWork));
  PassPowerList_Init((ListWork *)GameEvent_GetData(event), system, (Field *)field);
  return event;
}

} // namespace QZ_NS
