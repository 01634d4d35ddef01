// The game sync process: the account check, the once-a-day rule and the
// species that may be sent; sending a creature to sleep in the companion
// world; waking it (the receiving half is its own unit); and the common
// request pattern with the error screen and the network error exit.
#include "m2/jorvix.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/app_task_menu.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_wifi.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/misc_save.h"
#include "m2/musical_save.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

// The HTTP library's raw post body, outside this program.
extern "C" s32 QHTTPSetPostDataRaw(u32 connection, const void *data, u32 length);

namespace QZ_NS {

// ProcInit picks the first state from the mode, ProcMain runs one state per call and returns TRUE
// on the call after the state has become null, and ProcExit returns FALSE until the wipe has ended
// and then frees what is left. A state moves on by storing its successor, so the new state first
// runs on the next call.
QZ_MACHDATA PROC_FUNCTIONS JORVIX_PROC_FUNCTIONS = {Jorvix_ProcInit, Jorvix_ProcMain, Jorvix_ProcExit};

// The download attributes' tags (hub skin, musical, index skin) and the
// number's format.
QZ_MACHDATA char jorvix_sAttrTags[3][16];
QZ_ASSET(QZ_GAME_CODE, "jorvix_sAttrTags", jorvix_sAttrTags, "u8")
QZ_MACHDATA char jorvix_sAttrFormat[8];
QZ_ASSET(QZ_GAME_CODE, "jorvix_sAttrFormat", jorvix_sAttrFormat, "u8")

namespace {

// The REQ_ values are the kinds handed to QHttpRap_SendRequest. An answer begins with a four-byte
// status, and its record starts at byte ANSWER_RECORD. The waits are counted in calls of the state
// that uses them.
enum : u32 {
  REQ_ACCOUNT = 0,
  REQ_SPECIES = 1,
  REQ_RESULT = 2,
  REQ_UPLOAD = 3,
  REQ_CREATE = 9,
  ANSWER_RECORD = 128,
  ACTOR_BUSY = 13,
  SE_WAKE = 1623,
  SE_SENT = 1624,
  SE_CALL = 1625,
  CALL_EVERY = 110,
  NEW_ACCOUNT_WAIT = 1080,
  OTHER_ACCOUNT_WAIT = 1070,
  UPLOAD_FRAMES = 100,
  RECORD_SYNCS = 119,
  ACTIVITY_SYNC = 28,
  PARAM_SPECIES = 5,
};

// The event work belongs to the caller. Its mode is read once in ProcInit and later overwritten
// with the JORVIX_RESULT_ value that tells the caller how the process ended.
GameSyncEventWork *Event(Jorvix *w) { return w->event; }

void Wipe(u32 kind) { QJL_WipeSet(0, kind, kind, WIPE_BLACK, 6, 1, JORVIX_HEAP); }

// TRUE means the request was created and started. The body is set between those two steps because
// it needs the connection of the created request. States that get FALSE stay where they are, so
// they try again on the next frame.
BOOL Send(Jorvix *w, u32 kind, const void *body, u32 size) {
  if (!w->http || !QHttpRap_SendRequest(kind, w->http)) return FALSE;
  if (body) QHTTPSetPostDataRaw(QHttpRap_GetConnection(w->http), body, size);
  return QHttpRap_StartRequest(w->http) == 0;
}

// The size in use is dropped, since the callers post a fixed JORVIX_UPLOAD_SIZE.
const void *UploadImage(Jorvix *w) {
  u32 used = 0;
  return SaveControl_GetUploadData(w->save, &used);
}

// The waiting half of a request: true with the answer once it has come.
const u8 *Answer(Jorvix *w) {
  // A null result means either that the answer is still on its way or that the HTTP status was an
  // error. In the second case Jorvix_CheckHttpStatus has already set the error state, so callers
  // just return and must not set a state of their own.
  if (!w->http) return nullptr;
  if (Jorvix_CheckHttpStatus(w, QHttpRap_GetStatus(w->http))) return nullptr;
  if (QHttpRap_Poll(w->http) != 0) return nullptr;
  return (const u8 *)QHttpRap_GetAnswer(w->http);
}

// The answer is a plain byte buffer, so the number is copied out instead of read through a cast
// pointer.
s32 Status(const u8 *answer) {
  s32 s;
  std::memcpy(&s, answer, 4);
  return s;
}

// Moves the gauge one percent per call and stops at the limit of the current phase: 30 while
// waiting for the result, 50 for the upload, 100 for the save. A count already at the limit is
// drawn again unchanged.
void Progress(Jorvix *w, u32 limit) {
  if (w->progress < limit) w->progress++;
  JorvixDisp_SetProgress(w->disp, w->progress);
}

// The tick starts at 0, so the first call sounds at once and the next ones at ticks 110 and 220.
// The states that use it share the tick, so the rhythm carries on from the question into the menu.
void Call(Jorvix *w) {
  if (w->soundTick % CALL_EVERY == 0) QJL_SndSEPlay(SE_CALL);
  w->soundTick++;
}

void Show(Jorvix *w, std::initializer_list<u32> actors) {
  for (u32 a : actors) JorvixDisp_CreateActor(w->disp, a);
}

// The text passes through the same string buffer as the main message, so a main text still to be
// printed from that buffer must be printed before this.
void Info(Jorvix *w, u32 n, u32 row, u32 rows) {
  JorvixMessage_LoadString(w->msg, n);
  JorvixMessage_PrintInfoAt(w->msg, row, rows);
  w->msg->info = (s32)n;
}

// This also drives the text: the check advances the running stream and its cursor. A state that
// waits for a message has to keep calling it, or the message would not come to its end.
BOOL Finished(Jorvix *w) { return JorvixMessage_IsPrintFinished(w->msg); }

// Packs one byte per field: year, month, day, week from the top down. Year 10, month 9, day 18,
// week 6 gives 0x0A091206. Jorvix_StateCheckDate unpacks the same layout, so the two must change
// together.
u32 PackedToday(void) {
  RTC_Date d{};
  RTC_GetCachedDate(&d);
  return (d.year & 0xFF) << 24 | (d.month & 0xFF) << 16 | (d.day & 0xFF) << 8 | (d.week & 0xFF);
}

// Clearing the pointer keeps ProcMain from updating a freed menu. The blend is reset because
// JorvixMessage_CreateYesNo darkens the sub screen while the question is open.
void FreeMenu(Jorvix *w) {
  if (w->yesNo) AppTaskMenu_Free(w->yesNo);
  w->yesNo = nullptr;
  G2S_BlendNone();
}

} // namespace

// The record lies in the event's scratch area and is filled by Jorvix_StateWaitAccount, which sets
// menuValue as the sign that it is there. Test menuValue before trusting kind, as the helpers
// below do.
const JorvixAccount *Jorvix_Account(Jorvix *w) { return (const JorvixAccount *)(const void *)Event(w)->menuScratch; }

SomnarWorldSave *Jorvix_Block(Jorvix *w) { return getSomnarWorldStuffAddress(w->save); }

BOOL Jorvix_IsInputPressed(void) {
  return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 || QJL_HIDIsTouchPressed();
}

// Takes effect on the next ProcMain call. When a state sets several successors in one call the
// last one wins, and null ends the process.
void Jorvix_SetState(Jorvix *w, JorvixState state) { w->state = state; }
void Jorvix_ChangeState(Jorvix *w, JorvixState state) { Jorvix_SetState(w, state); }

// With kind 0 or 4 the waking path takes the account record as it stands and sends no result
// request.
BOOL Jorvix_HasAccountVoskel(Jorvix *w) {
  const u32 kind = Jorvix_Account(w)->kind;
  return Event(w)->menuValue && (kind == 0 || kind == 4);
}

BOOL Jorvix_IsNewAccount(Jorvix *w) { return Event(w)->menuValue && Jorvix_Account(w)->kind == 0; }

// The answer can change during a run: once an account record of kind 4 has arrived, later states
// take their offline branch, which goes on by input or by a timer instead of an answer.
BOOL Jorvix_IsOnline(Jorvix *w) {
  if (w->mode == 2) return FALSE;
  if (Event(w)->menuValue && Jorvix_Account(w)->kind == 4) return FALSE;
  return QJL_NetIsInitialized();
}

// Zero entries are empty and may repeat: 5, 0, 0 passes, while 5, 0, 5 fails on the two fives.
BOOL Jorvix_AreAccountItemsUnique(const JorvixAccount *a) {
  for (u32 i = 0; i < JORVIX_ITEMS; i++)
    for (u32 j = i + 1; j < JORVIX_ITEMS; j++)
      if (a->items[i] && a->items[i] == a->items[j]) return FALSE;
  return TRUE;
}

// Statuses below 400 give 0 and change nothing. For the others the error state is set here as well
// as the code returned, so a caller has no more to do than stop.
s32 Jorvix_CheckHttpStatus(Jorvix *w, s32 status) {
  s32 code = 0;
  if (status == 502) code = JORVIX_ERR_HTTP_502;
  else if (status == 503) code = JORVIX_ERR_HTTP_503;
  else if (status >= 400) code = JORVIX_ERR_HTTP;
  if (code) Jorvix_Error(w, code);
  return code;
}

u32 Jorvix_ErrorMessage(s32 code) {
  switch (code) {
  case JORVIX_ERR_LOCAL: return 39;
  case JORVIX_ERR_HTTP_503: return 40;
  case JORVIX_ERR_HTTP_502: return 41;
  case JORVIX_ERR_HTTP: return 38;
  // Codes 1 to 9 map to messages 30 to 38, so code 5 shows message 34. Code 9, used for repeated
  // account items, lands on the same text as the general message 38.
  default: return code >= 1 && code <= 9 ? (u32)code + 29 : 38;
  }
}

// Only notes the code; ending the request and showing the text is left to Jorvix_StateError on the
// next frame.
void Jorvix_Error(Jorvix *w, s32 code) {
  w->errorCode = code;
  Jorvix_SetState(w, Jorvix_StateError);
}

// Undoes Jorvix_StateSend by putting the creature back into the box place it came from. The flag
// is set only when a creature was really moved and is cleared here, so the error exits may call
// this more than once.
void Jorvix_RestoreSomnarWorld(Jorvix *w) {
  if (!w->creatureTaken) return;
  SomnarWorldSave *block = Jorvix_Block(w);
  PartyVsk *c = SomnarWorldSave_GetRuv(block);
  // The box copy must come first, since its source is the stored creature that the next line
  // clears.
  BoxSaveAccessor_SetVsk(w->boxes, w->box, w->slot, VoskParty_GetBoxVsk(c));
  VoskParty_ClearVsk(c);
  SomnarWorldSave_SetVoskelAsleep(block, 0);
  w->creatureTaken = 0;
}

// Called through XNCRap_SetErrorFunc when the connection reports an error. With the pointer null,
// Send returns FALSE and Answer returns null, and ProcExit does not destroy the object a second
// time.
void Jorvix_OnDisconnect(void *arg, s32, s32, s32) {
  Jorvix *w = (Jorvix *)arg;
  if (!w || !w->http) return;
  QHttpRap_EndRequest(w->http);
  QHttpRap_Destroy(w->http);
  w->http = nullptr;
}

// ---------------------------------------------------------------- frame

BOOL Jorvix_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The overlay, the child heap and the work block are made in this order, and ProcExit releases
  // them in the reverse order.
  QJL_OvlLoad(JORVIX_OVERLAY);
  QJL_HeapCreateChild(1, JORVIX_HEAP, JORVIX_HEAP_SIZE);
  Jorvix *w = (Jorvix *)QJL_ProcInitSubsystem(proc, sizeof(Jorvix), JORVIX_HEAP);
  // The states rely on this zeroing: null pointers mean not yet created, and counters such as
  // soundTick and localProgress have no other start value.
  std::memset(w, 0, sizeof *w);
  GameSyncEventWork *e = (GameSyncEventWork *)param;
  w->heap = JORVIX_HEAP;
  w->event = e;
  w->gameData = e->gameData;
  w->save = GameData_GetSaveControl(w->gameData);
  w->boxes = GameData_GetBoxSaveAccessor(w->gameData);
  w->profileId = PlayerInfo_GetProfileId(GetGameDataPlayerInfo(w->gameData));
  w->box = e->tray;
  w->slot = e->slot;
  w->mode = (s32)e->mode;
  // Two copies are kept because idShown becomes 1 once the id has been shown in this run, while
  // idShownAtStart still tells Jorvix_StateCheckDate how things stood on entry.
  w->idShown = w->idShownAtStart = (u8)(SomnarWorldSave_GetIDShown(Jorvix_Block(w)) != 0);
  // Modes 0 and 3 both begin with the account; HandleAccount later parts them into waking and the
  // checks before a pick. Modes 1 and 2 send the creature at the given tray and slot, mode 2
  // without the network. Other modes report that there is nothing to send.
  switch (w->mode) {
  case 0:
  case 3: Jorvix_SetState(w, Jorvix_StateRequestAccount); break;
  case 1:
  case 2: Jorvix_SetState(w, Jorvix_StateSend); break;
  default: Jorvix_SetState(w, Jorvix_StateNoVoskel); break;
  }
  // Mode 4 makes no requests, so it needs neither a profile id nor an HTTP object.
  if (w->mode != 4) {
    QJL_ASSERT(w->profileId != 0);
    w->http = QHttpRap_Create(JORVIX_HEAP, w->profileId, &e->token);
    XNCRap_SetErrorFunc(Jorvix_OnDisconnect, w);
  }
  w->disp = JorvixDisp_Create(JORVIX_HEAP);
  w->msg = JorvixMessage_Create(JORVIX_HEAP, JORVIX_MSG_FILE);
  Wipe(WIPE_BRIGHTNESS_IN);
  QJL_NetSetIconScreen(0, JORVIX_HEAP);
  return TRUE;
}

BOOL Jorvix_ProcMain(QJL_Proc *, int *, void *, void *work) {
  Jorvix *w = (Jorvix *)work;
  // The error exit is held back while a wipe runs or while critical is set. Past that point the
  // running work is stopped first, then the creature goes back to its box, and TRUE ends the
  // process without a fade.
  if (QJL_WipeIsFinished() && !w->critical && QJL_NetErrCheck()) {
    if (w->download) JorvixDownload_Cleanup(w->download);
    if (w->http) QHttpRap_EndRequest(w->http);
    if (w->saveRunning) GameData_CancelSave(w->gameData);
    w->saveRunning = 0;
    Jorvix_RestoreSomnarWorld(w);
    if (w->receiving) QJL_NetErrShowWifi(41);
    Wipe_SetScreenCovered(0, 0);
    Wipe_SetScreenCovered(1, 0);
    XNCRapCommon_CheckError(1, 0);
    Event(w)->mode = JORVIX_RESULT_NET_ERROR;
    return TRUE;
  }
  // Read before the state runs. A state that sets null therefore still gets its display and
  // message pass in this call, and TRUE is returned on the next one.
  const BOOL ended = w->state == nullptr;
  if (w->state) w->state(w);
  if (w->yesNo) AppTaskMenu_Update(w->yesNo);
  if (w->download) JorvixDownload_Main(w->download);
  JorvixDisp_Main(w->disp);
  JorvixMessage_Main(w->msg);
  return ended;
}

BOOL Jorvix_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  // Nothing is freed while the wipe is still running; the function is simply called again.
  if (!QJL_WipeIsFinished()) return FALSE;
  Jorvix *w = (Jorvix *)work;
  FreeMenu(w);
  // The result, the save buffers and the creature may each be missing, depending on the path
  // taken, hence the separate null checks before the heap goes.
  if (w->result) QJL_HeapFree(w->result);
  JorvixMessage_Free(w->msg);
  JorvixDisp_Free(w->disp);
  if (w->download) JorvixDownload_Free(w->download);
  w->download = nullptr;
  if (w->musicalJob) MusicalDist_Free((MusicalDistWork *)w->musicalJob);
  for (u8 *b : w->saveBuffers)
    if (b) QJL_HeapFree(b);
  if (w->creature) QJL_HeapFree(w->creature);
  if (QJL_NetIsInitialized()) XNCRap_SetEventFunc(nullptr, nullptr);
  if (w->http) {
    QHttpRap_Destroy(w->http);
    XNCRap_SetErrorFunc(nullptr, nullptr);
  }
  // The work block lies in JORVIX_HEAP, so w must not be used from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(JORVIX_HEAP);
  QJL_OvlUnload(JORVIX_OVERLAY);
  return TRUE;
}

// ---------------------------------------------------------------- account

void Jorvix_StateRequestAccount(Jorvix *w) {
  // This state repeats while the request cannot be started. Checking the shown number keeps the
  // message and its wait icon from being built anew each time.
  if (w->msg->shown != 13) {
    JorvixMessage_Print(w->msg, 13);
    JorvixMessage_StartWaitIcon(w->msg);
  }
  if (Jorvix_IsOnline(w)) {
    if (Send(w, REQ_ACCOUNT, nullptr, 0)) Jorvix_SetState(w, Jorvix_StateWaitAccount);
  } else if (Jorvix_IsInputPressed()) {
    Jorvix_SetState(w, Jorvix_StateWaitAccount);
  }
}

// In mode 0, statuses 0 and 8 both lead on to waking, and for status 0 the kind can first insert a
// message or end the run. In mode 3, status 0 shows the id unless that was done before, status 5
// goes straight to the date, and status 8 creates the account first.
static void HandleAccount(Jorvix *w, s32 status) {
  const u32 kind = Jorvix_Account(w)->kind;
  if (w->mode == 0) {
    if (status == 0) {
      Jorvix_SetState(w, kind == 1   ? Jorvix_StateNotSomnaring
                         : kind == 2 ? Jorvix_StateSomnaringNow
                                     : Jorvix_StateWaitAccountMessage);
    } else if (status == 8) {
      Jorvix_SetState(w, Jorvix_StateWaitAccountMessage);
    } else {
      Jorvix_Error(w, status);
    }
    return;
  }
  if (status == 0) Jorvix_SetState(w, w->idShown ? Jorvix_StateCheckDate : Jorvix_StateShowId);
  else if (status == 5) Jorvix_SetState(w, Jorvix_StateCheckDate);
  else if (status == 8) Jorvix_SetState(w, Jorvix_StateCreate);
  else Jorvix_Error(w, status);
}

void Jorvix_StateWaitAccount(Jorvix *w) {
  if (!Jorvix_IsOnline(w)) {
    Jorvix_SetState(w, w->mode == 3 ? Jorvix_StateCheckDate : Jorvix_StateWaitAccountMessage);
    return;
  }
  const u8 *a = Answer(w);
  if (!a) return;
  // The record is copied into the event so that later states can read it without the HTTP object's
  // answer. This happens before the status is judged, because HandleAccount reads the kind from
  // the copy.
  std::memcpy(Event(w)->menuScratch, a + ANSWER_RECORD, JORVIX_ACCOUNT_SIZE);
  Event(w)->menuValue = 1;
  HandleAccount(w, Status(a));
}

// Waits for the account message to finish before replacing it. After this text and a press the
// path rejoins the wake question.
void Jorvix_StateNotSomnaring(Jorvix *w) {
  if (!Finished(w)) return;
  JorvixMessage_PrintStream(w->msg, 17);
  Jorvix_SetState(w, Jorvix_StateWaitNotSomnaringMessage);
}

void Jorvix_StateWaitNotSomnaringMessage(Jorvix *w) {
  if (Finished(w) && Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateWaitAccountMessage);
}

void Jorvix_StateSomnaringNow(Jorvix *w) {
  if (!Finished(w)) return;
  JorvixMessage_PrintStream(w->msg, 20);
  Jorvix_SetState(w, Jorvix_StateWaitSomnaringNowMessage);
}

// Unlike kind 1, kind 2 does not go on to waking: the press leads to the end state.
void Jorvix_StateWaitSomnaringNowMessage(Jorvix *w) {
  if (Finished(w) && Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateEnd);
}

void Jorvix_StateWaitAccountMessage(Jorvix *w) {
  if (Finished(w)) Jorvix_SetState(w, Jorvix_StateWakeShow);
}

// The actor is shown only after the request has started, so a repeated attempt does not create it
// again. Jorvix_StateWaitCreate or the error state removes it.
void Jorvix_StateCreate(Jorvix *w) {
  if (Jorvix_IsOnline(w)) {
    if (!Send(w, REQ_CREATE, UploadImage(w), JORVIX_UPLOAD_SIZE)) return;
    Show(w, {ACTOR_BUSY});
  } else if (!GCTX_HIDGetPressedKeys() && !QJL_HIDIsTouchPressed()) {
    return;
  }
  Jorvix_SetState(w, Jorvix_StateWaitCreate);
}

void Jorvix_StateWaitCreate(Jorvix *w) {
  if (!Jorvix_IsOnline(w)) {
    Jorvix_SetState(w, Jorvix_StateCheckDate);
    return;
  }
  const u8 *a = Answer(w);
  if (!a) return;
  JorvixDisp_DeleteActor(w->disp, ACTOR_BUSY);
  const s32 s = Status(a);
  // Status 2 goes on to the date without showing the id; status 0 shows it first.
  if (s == 2) {
    Jorvix_SetState(w, Jorvix_StateCheckDate);
  } else if (s == 0) {
    JorvixMessage_ClearMessage(w->msg);
    Jorvix_SetState(w, Jorvix_StateShowId);
  } else {
    Jorvix_Error(w, s);
  }
}

// ---------------------------------------------------------------- id and date

void Jorvix_StateShowId(Jorvix *w) {
  JorvixMessage_FormatJorvixId(w->msg, w->profileId);
  JorvixMessage_PrintLoaded(w->msg, TRUE);
  Info(w, 47, 7, 14);
  Jorvix_SetState(w, Jorvix_StateShowIdWait);
}

void Jorvix_StateShowIdWait(Jorvix *w) {
  if (!Jorvix_IsInputPressed()) return;
  Info(w, 48, 7, 14);
  Jorvix_SetState(w, Jorvix_StateShowIdNext);
}

void Jorvix_StateShowIdNext(Jorvix *w) {
  if (!Jorvix_IsInputPressed()) return;
  JorvixMessage_ClearInfo(w->msg);
  // Set only after the second press, so a run broken off earlier shows the id again.
  SomnarWorldSave_SetIDShown(Jorvix_Block(w), 1);
  w->idShown = 1;
  Jorvix_SetState(w, Jorvix_StateCheckDate);
}

void Jorvix_StateCheckDate(Jorvix *w) {
  if (w->idShownAtStart && hasFullDayMinutesPassed(getSaveAdventureTimeBlock(w->save))) {
    Jorvix_SetState(w, Jorvix_StateTooSoon);
    return;
  }
  const u32 packed = SomnarWorldSave_GetSyncDate(Jorvix_Block(w));
  // The bytes come apart as PackedToday joined them: 0x0A091206 gives year 10, month 9, day 18,
  // week 6.
  RTC_Date stored{packed >> 24, (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF};
  RTC_Date today{};
  RTC_GetCachedDate(&today);
  if (RTC_GetDayOfYear(&stored) == RTC_GetDayOfYear(&today)) {
    Jorvix_SetState(w, Jorvix_StateTooSoon);
    return;
  }
  // If the request does not start, the next frame runs the whole state again, date checks
  // included.
  if (Jorvix_IsOnline(w)) {
    if (Send(w, REQ_SPECIES, nullptr, 0)) Jorvix_SetState(w, Jorvix_StateWaitSpeciesFlags);
  } else if (Jorvix_IsInputPressed()) {
    Jorvix_SetState(w, Jorvix_StateWaitSpeciesFlags);
  }
}

// Status 8 is accepted like 0, and the flags are copied in both cases. Offline the event's
// boxSelection stays as the caller left it.
void Jorvix_StateWaitSpeciesFlags(Jorvix *w) {
  if (Jorvix_IsOnline(w)) {
    const u8 *a = Answer(w);
    if (!a) return;
    const s32 s = Status(a);
    if (s != 0 && s != 8) {
      Jorvix_Error(w, s);
      return;
    }
    std::memcpy(Event(w)->boxSelection, a + ANSWER_RECORD, JORVIX_SPECIES_FLAGS);
  }
  // The process ends here with a pick result; the sending itself belongs to a run in mode 1 or 2.
  Event(w)->mode = JORVIX_RESULT_PICK;
  Jorvix_SetState(w, Jorvix_StateFadeOut);
}

void Jorvix_StateTooSoon(Jorvix *w) {
  if (!Finished(w)) return;
  JorvixMessage_PrintStream(w->msg, 16);
  Jorvix_SetState(w, Jorvix_StateWaitTooSoon);
}

void Jorvix_StateWaitTooSoon(Jorvix *w) {
  if (Finished(w) && Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateEnd);
}

// ---------------------------------------------------------------- waking

void Jorvix_StateWakeShow(Jorvix *w) {
  JorvixMessage_ClearMessage(w->msg);
  Show(w, {0, 12, 6, 8});
  JorvixMessage_PrintStream(w->msg, SomnarWorldSave_CountItems(Jorvix_Block(w)) ? 21 : 10);
  Jorvix_SetState(w, Jorvix_StateWakeAsk);
}

void Jorvix_StateWakeAsk(Jorvix *w) {
  Call(w);
  if (!Finished(w)) return;
  w->yesNo = JorvixMessage_CreateYesNo(w->msg, 0);
  Jorvix_SetState(w, Jorvix_StateWakeAnswer);
}

void Jorvix_StateWakeAnswer(Jorvix *w) {
  Call(w);
  // Waits for the choice and for the end of its flash, so the menu is not freed in the middle of
  // its animation.
  if (w->yesNo && !(AppTaskMenu_IsDecided(w->yesNo) && AppTaskMenu_IsFlashFinished(w->yesNo))) return;
  // Without a menu the answer counts as 1, the same as a no, so the state cannot hang.
  const u32 answer = w->yesNo ? AppTaskMenu_GetCursorPos(w->yesNo) : 1;
  // On yes, box and slot are overwritten with the next free place, where the waking creature can
  // go. If there is none, the player is told and the process ends.
  if (answer != 0) Jorvix_SetState(w, Jorvix_StateEnd);
  else if (BoxSaveAccessor_GetNextFreeBoxSlot(w->boxes, &w->box, &w->slot)) Jorvix_SetState(w, Jorvix_StateWake);
  else Jorvix_SetState(w, Jorvix_StateNoRoom);
  JorvixMessage_ClearMessage(w->msg);
  FreeMenu(w);
}

void Jorvix_StateNoRoom(Jorvix *w) {
  if (!Finished(w)) return;
  JorvixMessage_PrintStream(w->msg, 49);
  Jorvix_SetState(w, Jorvix_StateWaitNoRoomMessage);
}

void Jorvix_StateWaitNoRoomMessage(Jorvix *w) {
  if (Finished(w) && Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateEnd);
}

// The message comes before the wait icon because the icon needs the main window. Creating actors 0
// and 12 again deletes the old ones, so their animation restarts.
void Jorvix_StateWake(Jorvix *w) {
  JorvixMessage_PrintStream(w->msg, 11);
  JorvixMessage_StartWaitIcon(w->msg);
  JorvixDisp_DeleteActor(w->disp, 8);
  JorvixDisp_StartWave(w->disp);
  JorvixDisp_StartFade(w->disp, TRUE);
  JorvixDisp_SetActorSequence(w->disp, 6, 5);
  Show(w, {0, 12, 13});
  QJL_SndSEPlay(SE_WAKE);
  Jorvix_SetState(w, Jorvix_StateWaitWakeMessage);
}

void Jorvix_StateWaitWakeMessage(Jorvix *w) {
  if (Finished(w)) Jorvix_SetState(w, Jorvix_StateRequestResult);
}

// Without a request the wait is played by a counter that ends at 1080. A new account starts at 0
// and sees the longer explanation; the others start at 1070 and wait ten frames.
void Jorvix_StateRequestResult(Jorvix *w) {
  if (!Jorvix_IsOnline(w) || Jorvix_HasAccountVoskel(w)) {
    if (Jorvix_IsNewAccount(w)) {
      w->waitCounter = 0;
      Info(w, 42, 9, 6);
    } else {
      w->waitCounter = OTHER_ACCOUNT_WAIT;
    }
  } else if (!Send(w, REQ_RESULT, nullptr, 0)) {
    return;
  }
  Jorvix_SetState(w, Jorvix_StateWaitResult);
}

void Jorvix_StateWaitResult(Jorvix *w) {
  if (!Jorvix_IsOnline(w) || Jorvix_HasAccountVoskel(w)) {
    w->waitCounter++;
    Progress(w, 30);
    // A counter that began at 1070 has passed 360 and 720 already, so these texts appear for a new
    // account only.
    if (w->waitCounter == 360) Info(w, 43, 9, 6);
    if (w->waitCounter == 720) Info(w, 44, 9, 6);
    if (w->waitCounter < NEW_ACCOUNT_WAIT) return;
    if (Jorvix_IsNewAccount(w)) JorvixMessage_ClearInfo(w->msg);
    // The account's items must differ from one another before they are received; a repeated one
    // ends in error 9.
    if (Jorvix_AreAccountItemsUnique(Jorvix_Account(w))) Jorvix_SetState(w, Jorvix_StateReceive);
    else Jorvix_Error(w, 9);
    return;
  }
  Progress(w, 30);
  const u8 *a = Answer(w);
  if (!a) return;
  // The buffer is made once and kept until ProcExit. The record is copied before Jorvix_ReadResult
  // receives it together with the status.
  if (!w->result) w->result = (u8 *)QJL_HeapAlloc(JORVIX_HEAP, JORVIX_RESULT_SIZE, TRUE);
  std::memcpy(w->result, a + ANSWER_RECORD, JORVIX_RESULT_SIZE);
  Jorvix_ReadResult(w, Jorvix_Block(w), w->result, Status(a));
}

// ---------------------------------------------------------------- sending

void Jorvix_StateSend(Jorvix *w) {
  if (w->creature) QJL_HeapFree(w->creature);
  w->creature = nullptr;
  BoxVsk *b = BoxSaveAccessor_GetVsk(w->boxes, w->box, w->slot);
  if (b && QVL_VskGetParam(b, PARAM_SPECIES, nullptr) != 0) {
    w->creature = boxVskRegenToPartyVsk(b, JORVIX_HEAP);
    SomnarWorldSave *block = Jorvix_Block(w);
    SomnarWorldSave_SetRuv(block, w->creature);
    // Cleared after the creature has been copied, and creatureTaken is set last, so that
    // Jorvix_RestoreSomnarWorld finds a complete move to undo.
    BoxSaveAccessor_ClearVsk(w->boxes, w->box, w->slot);
    SomnarWorldSave_SetVoskelAsleep(block, 1);
    w->creatureTaken = 1;
  }
  Show(w, {0, 12});
  Jorvix_SetState(w, Jorvix_StateSendShowIcon);
}

void Jorvix_StateSendShowIcon(Jorvix *w) {
  JorvixDisp_CreateVoskIcon(w->disp, w->creature, 1);
  w->countdown = 10;
  Jorvix_SetState(w, Jorvix_StateSendAnimIcon);
}

// With a start value of 10 the tenth call returns TRUE. The send animation chains 10, 70, 15 and
// 60, which makes 155 frames from the icon to the text.
static BOOL CountDown(Jorvix *w) {
  if (w->countdown) w->countdown--;
  return w->countdown == 0;
}

void Jorvix_StateSendAnimIcon(Jorvix *w) {
  if (!CountDown(w)) return;
  JorvixDisp_CreateSubActor(w->disp);
  JorvixDisp_StartVoskIcon(w->disp);
  w->countdown = 70;
  Jorvix_SetState(w, Jorvix_StateSendAnimJump);
}

void Jorvix_StateSendAnimJump(Jorvix *w) {
  if (!CountDown(w)) return;
  JorvixDisp_SetActorSequence(w->disp, 0, 1);
  Show(w, {2, 3});
  w->countdown = 15;
  Jorvix_SetState(w, Jorvix_StateSendAnimLeave);
}

void Jorvix_StateSendAnimLeave(Jorvix *w) {
  if (!CountDown(w)) return;
  Show(w, {4});
  w->countdown = 60;
  Jorvix_SetState(w, Jorvix_StateSendAnimText);
}

// The wave, the fade of its layer and the busy actor begin together here; Jorvix_StateSent fades
// the layer out and removes the actor.
void Jorvix_StateSendAnimText(Jorvix *w) {
  if (!CountDown(w)) return;
  JorvixDisp_StartWave(w->disp);
  JorvixMessage_PrintStream(w->msg, 8);
  JorvixMessage_StartWaitIcon(w->msg);
  JorvixDisp_StartFade(w->disp, TRUE);
  JorvixDisp_SetActorSequence(w->disp, 4, 5);
  JorvixDisp_SetActorSequence(w->disp, 0, 0);
  Show(w, {12, 13});
  QJL_SndSEPlay(SE_WAKE);
  Jorvix_SetState(w, Jorvix_StateUpload);
}

// The counters are reset on each attempt, so a request that could not start leaves no trace in the
// progress or in the texts timed by waitCounter.
void Jorvix_StateUpload(Jorvix *w) {
  if (!Finished(w)) return;
  w->waitCounter = 0;
  if (Jorvix_IsOnline(w)) {
    JorvixDisp_SetProgress(w->disp, 0);
    w->progress = 0;
    if (!Send(w, REQ_UPLOAD, UploadImage(w), JORVIX_UPLOAD_SIZE)) return;
  } else {
    JorvixDisp_SetProgress(w->disp, 0);
  }
  Jorvix_SetState(w, Jorvix_StateWaitUpload);
}

void Jorvix_StateWaitUpload(Jorvix *w) {
  JorvixDisp_UpdateFloats(w->disp);
  const BOOL fresh = Jorvix_IsNewAccount(w);
  if (fresh) {
    if (w->waitCounter == 0) Info(w, 42, 9, 6);
    if (w->waitCounter == 360) Info(w, 43, 9, 6);
    if (w->waitCounter == 720) Info(w, 44, 9, 6);
  }
  w->waitCounter++;
  if (Jorvix_IsOnline(w)) {
    Progress(w, 50);
    const u8 *a = Answer(w);
    if (!a) return;
    if (fresh) JorvixMessage_ClearInfo(w->msg);
    if (Status(a) == 0) Jorvix_SetState(w, Jorvix_StateSendSave);
    else Jorvix_Error(w, Status(a));
    return;
  }
  // Offline the gauge runs on its own counter, drawing 0 to 99, and the state leaves on the
  // hundredth call.
  JorvixDisp_SetProgress(w->disp, w->localProgress);
  if (++w->localProgress < UPLOAD_FRAMES) return;
  if (fresh) JorvixMessage_ClearInfo(w->msg);
  Jorvix_SetState(w, Jorvix_StateSendSave);
}

void Jorvix_StateSendSave(Jorvix *w) {
  // From here the creature counts as sent, and Jorvix_RestoreSomnarWorld no longer puts it back.
  w->creatureTaken = 0;
  SomnarWorldSave *block = Jorvix_Block(w);
  // The date, the flag and the record change before the save starts. This date is the one
  // Jorvix_StateCheckDate compares on a later run.
  SomnarWorldSave_SetSyncDate(block, PackedToday());
  if (SomnarWorldSave_GetResultIndex(block) != JORVIX_NO_RESULT_INDEX) SomnarWorldSave_SetFlag(block, TRUE);
  // Offline the shared counter was not advanced, so it is set to the value the save phase starts
  // from. The drawn gauge does not drop, because JorvixDisp_SetProgress moves it one way only.
  w->progress = 50;
  RecordAddOne((RecordBlock *)GameData_GetRecords(w->gameData), RECORD_SYNCS);
  DideDovuvi_RecordActivity(ACTIVITY_SYNC);
  w->saveRunning = 1;
  GameData_StartSave(w->gameData);
  Jorvix_SetState(w, Jorvix_StateWaitSendSave);
}

// Without a network layer to carry the error the frame's exit never comes:
// the process ends here as that exit would.
static void StateWaitNetError(Jorvix *w) {
  // Runs one frame after the failure, and only if the error check at the top of ProcMain did not
  // end the process first.
  if (w->saveRunning) GameData_CancelSave(w->gameData);
  w->saveRunning = 0;
  Jorvix_RestoreSomnarWorld(w);
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  Event(w)->mode = JORVIX_RESULT_NET_ERROR;
  Jorvix_SetState(w, nullptr);
}

// Returns FALSE for steps other than SAVE_STEP_FAILED, which lets the caller keep waiting.
BOOL Jorvix_SaveFailed(Jorvix *w, u32 step) {
  if (step != SAVE_STEP_FAILED) return FALSE;
  // The frame's network error exit takes it from here: result 7.
  NetState_RecordError(0, 0, 0, JORVIX_SAVE_ERROR);
  NetState_SetError(0);
  // ProcMain skips its network error check while critical is set, so the flag has to go for the
  // recorded error to be seen.
  w->critical = 0;
  Jorvix_SetState(w, StateWaitNetError);
  return TRUE;
}

// The save advances one step per call. Its end, not the gauge, decides when to go on;
// Jorvix_StateSent then sets the gauge to 100.
void Jorvix_StateWaitSendSave(Jorvix *w) {
  Progress(w, 100);
  const u32 r = GameData_UpdateSave(w->gameData);
  if (r == SAVE_STEP_DONE) {
    w->saveRunning = 0;
    Jorvix_SetState(w, Jorvix_StateSent);
  } else {
    Jorvix_SaveFailed(w, r);
  }
}

void Jorvix_StateSent(Jorvix *w) {
  JorvixDisp_SetProgress(w->disp, 100);
  JorvixMessage_FormatVoskelNumber(w->msg, 14, 0, w->creature);
  JorvixMessage_PrintLoaded(w->msg, FALSE);
  Show(w, {8});
  JorvixDisp_StartFade(w->disp, FALSE);
  Show(w, {0});
  JorvixDisp_SetActorSequence(w->disp, 4, 6);
  JorvixDisp_DeleteActor(w->disp, ACTOR_BUSY);
  QJL_SndSEPlay(SE_SENT);
  Jorvix_SetState(w, Jorvix_StateWaitSentText);
}

void Jorvix_StateWaitSentText(Jorvix *w) {
  if (Finished(w)) Jorvix_SetState(w, Jorvix_StateWaitSentMessage);
}

// The calling sound begins only after the text has finished, and a press then ends the process.
void Jorvix_StateWaitSentMessage(Jorvix *w) {
  Call(w);
  if (Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateEnd);
}

// ---------------------------------------------------------------- nothing to send, end

void Jorvix_StateNoVoskel(Jorvix *w) {
  JorvixMessage_PrintStream(w->msg, 19);
  Jorvix_SetState(w, Jorvix_StateWaitNoVoskelMessage);
}

void Jorvix_StateWaitNoVoskelMessage(Jorvix *w) {
  if (!Finished(w) || !Jorvix_IsInputPressed()) return;
  // The result is set here because Jorvix_StateEnd would overwrite it with JORVIX_RESULT_DONE.
  Event(w)->mode = JORVIX_RESULT_MENU;
  JorvixMessage_ClearMessage(w->msg);
  Jorvix_SetState(w, Jorvix_StateFadeOut);
}

void Jorvix_StateEnd(Jorvix *w) {
  Event(w)->mode = JORVIX_RESULT_DONE;
  Jorvix_SetState(w, Jorvix_StateFadeOut);
}

// Leaves the event's mode alone, so whoever comes here must have set the result already. The wipe
// is started once and watched by the next state.
void Jorvix_StateFadeOut(Jorvix *w) {
  if (!Finished(w)) return;
  Wipe(WIPE_BRIGHTNESS_OUT);
  Jorvix_SetState(w, Jorvix_StateWaitFadeOut);
}

void Jorvix_StateWaitFadeOut(Jorvix *w) {
  if (QJL_WipeIsFinished()) Jorvix_SetState(w, nullptr);
}

// ---------------------------------------------------------------- errors

void Jorvix_StateError(Jorvix *w) {
  if (w->http) QHttpRap_EndRequest(w->http);
  JorvixMessage_ClearMessage(w->msg);
  JorvixDisp_DeleteActor(w->disp, ACTOR_BUSY);
  const u32 n = Jorvix_ErrorMessage(w->errorCode);
  Info(w, n, 1, 16);
  w->errorFrames = 0;
  Jorvix_SetState(w, Jorvix_StateErrorWait);
}

void Jorvix_StateErrorWait(Jorvix *w) {
  if (w->receiving) {
    // Only a network error was expected to end this; without one the
    // process gives up after a minute as after a network error.
    if (++w->errorFrames < JORVIX_ERROR_WAIT_LIMIT) return;
    // A running save is cancelled on this path too, but the creature and the download clean-up are
    // not touched.
    if (w->saveRunning) GameData_CancelSave(w->gameData);
    w->saveRunning = 0;
    Event(w)->mode = JORVIX_RESULT_NET_ERROR;
    Wipe(WIPE_BRIGHTNESS_OUT);
    Jorvix_SetState(w, Jorvix_StateWaitFadeOut);
    return;
  }
  if (!Jorvix_IsInputPressed()) return;
  if (w->saveRunning) GameData_CancelSave(w->gameData);
  w->saveRunning = 0;
  Jorvix_RestoreSomnarWorld(w);
  // The clean-up takes further frames when it returns true; otherwise the process can end at once.
  if (w->download && JorvixDownload_Cleanup(w->download)) Jorvix_SetState(w, Jorvix_StateWaitCleanup);
  else Jorvix_SetState(w, Jorvix_StateEnd);
}

void Jorvix_StateWaitCleanup(Jorvix *w) {
  if (!w->download) {
    Jorvix_SetState(w, Jorvix_StateEnd);
    return;
  }
  // A clean-up that fails ends the process all the same.
  if (!JorvixDownload_IsSucceeded(w->download) && !JorvixDownload_IsFailed(w->download)) return;
  JorvixDownload_Free(w->download);
  w->download = nullptr;
  Jorvix_SetState(w, Jorvix_StateEnd);
}

} // namespace QZ_NS
