// The match network layer: one object per match flow owns the partner's
// command table, the matchmaking, the timing pairs and the error record.
// Everything the partner sends is taken only at its exact size, and never
// from the own machine.
#include "m2/wifibattlematch_net.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"

#include "m2/assert.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// The match filter's format: three integers, mod, rul and deb.
QZ_MACHDATA char sWbmNetFilterFormat[64];
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_net_sFilterFormat", sWbmNetFilterFormat, "u8")

QZ_MACHDATA static char sMatchKeyNames[WBM_NET_KEYS][4] = {"mod", "rul", "deb", "rat", "cup", "dis", "cnt", "ver"};

namespace {

// The receive buffer is given to a command only at its own size.
template <u32 Size>
void *BufferFor(s32 netId, void *work, s32 size) {
  // WifiBattleMatchNet_GetRecvBuffer bounds a size only by the whole buffer, so the exact match
  // has to be made here. With Size 4, a command announcing 3 or 5 bytes gets nullptr.
  return size == (s32)Size ? WifiBattleMatchNet_GetRecvBuffer(netId, work, size) : nullptr;
}

} // namespace

// Rows with a buffer function receive into the shared recvBuffer. The nullptr rows need none:
// their handlers copy straight from data into a field of their own, or, for the stop word, only
// raise a flag.
QZ_MACHDATA static NetCommandRow sNetCommands[WBM_NET_CMDS] = {
    {WifiBattleMatchNet_RecvIdentity, nullptr},
    {WifiBattleMatchNet_RecvPlayerInfo, BufferFor<WBM_LINK_PLAYER_SIZE>},
    {WifiBattleMatchNet_RecvStop, nullptr},
    {WifiBattleMatchNet_RecvParty, BufferFor<PARTY_SIZE>},
    {WifiBattleMatchNet_RecvValue, BufferFor<4>},
    {WifiBattleMatchNet_RecvReportValue, nullptr},
    {WifiBattleMatchNet_RecvPerson, BufferFor<WBM_NET_PERSON_SIZE>},
};

namespace {

// The first eight values index net->keys, the value list in WifiBattleMatchNet_StartMatch and
// sMatchKeyNames alike. All three must keep the same order, or a key would be published under
// another key's name.
enum : u32 {
  KEY_MOD, KEY_RUL, KEY_DEB, KEY_RAT, KEY_CUP, KEY_DIS, KEY_CNT, KEY_VER,
  VERSION_KEY_MORVANE = 0x20017,
  VERSION_KEY_LUNVANE = 0x20016,
  NAME_FILE = 101,
  NAME_MSG_MORVANE = 25,
  NAME_MSG_LUNVANE = 24,
  DEFAULT_NAME_FILE = 417,
  PERSON_ORIGIN = 26,
  PERSON_NAME = 4,
  PARAM_SPECIES = 5,
  PARAM_OPENED_A = 1,
  PARAM_OPENED_B = 2,
  PARAM_DAMAGED = 3,
  ERR_SAVE_CANCELLED = 41,
  NETERR_REPORT = 1015,
  NETERR_TIMEOUT = 1013,
  NETERR_LOST_A = 1008,
  NETERR_LOST_B = 1009,
  SCORE_FULL = 1000,
  RATE_WEIGHT = 32,
};

// A match's two machines: the other one's net id.
void *Own() { return NetHandle_GetOwn(); }
u32 OwnNetId() { return QJL_NetGetHandleNetId(Own()); }
// Only two machines are assumed: own id 0 gives 1, and any other own id gives 0.
u32 OtherNetId() { return OwnNetId() == 0 ? 1 : 0; }

WifiBattleMatchNet *Net(void *work) { return (WifiBattleMatchNet *)work; }

// A command counts as the partner's only if it came over the current own handle with an id in
// range that is not this machine's. The negative test comes before the cast to u32, which would
// turn -1 into a huge id.
bool FromPartner(s32 netId, void *handle) {
  return handle == Own() && netId >= 0 && netId < (s32)NET_MAX_MACHINES && (u32)netId != OwnNetId();
}

// Sends to the other machine alone. noDuplicate is on unless a caller turns it off, as the person
// command does.
bool SendToOther(u32 command, u32 size, const void *data, bool noDuplicate = true) {
  return QJL_NetSendCommandToMachine(Own(), OtherNetId(), command, size, data, TRUE, noDuplicate, FALSE);
}

// Copies one message text into out, cut to room - 1 characters so that the terminator always fits.
// If the file or the message cannot be loaded, out is left untouched, so callers fill it with
// terminators first.
void LoadName(u32 file, u32 message, HeapID heap, u16 *out, u32 room) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, file, heap);
  if (!m) return;
  if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, message)) {
    const u16 *text = QJL_StrBufGetStringPtr(s);
    const u16 end = QJL_StrBufGetTerminator();
    u32 n = 0;
    for (; text && n + 1 < room && text[n] != end; n++) out[n] = text[n];
    out[n] = end;
    QJL_StrBufFree(s);
  }
  QJL_MsgDataFree(m);
}

void HoldName(WifiBattleMatchNet *net, PlayerInfo *info) { WifiBattleMatchNet_HoldName(info, net->heapId); }

s32 Abs(s32 v) { return v < 0 ? -v : v; }
// Disconnects are weighed against battles, with 5 added so that a short history does not swing the
// rate too far. For example, 3 disconnects in 25 battles give 3 * 50 / 30 = 5. The test covers a
// count of -5, which would divide by zero.
s32 DisconnectRate(s32 dis, s32 cnt) { return cnt + 5 == 0 ? 0 : dis * 50 / (cnt + 5); }

// The filter is written from the ROM's format with only its integer fields
// filled: any other conversion is copied as text.
void WriteFilter(char *out, u32 room, const char *format, const s32 *values, u32 count) {
  u32 at = 0, used = 0;
  // One place in out is held back for the closing zero, so a text that is too long is cut, never
  // overrun.
  for (u32 i = 0; format[i] && i < sizeof sWbmNetFilterFormat && at + 1 < room; i++) {
    // Takes the next value for each "%d" while values remain. With the single value 5, "a=%d b=%s
    // c=%d" becomes "a=5 b=%s c=%d": the string conversion and the surplus integer both stay as
    // text. No format read from data ever reaches snprintf.
    if (format[i] == '%' && format[i + 1] == 'd' && used < count) {
      char number[16];
      const int n = std::snprintf(number, sizeof number, "%d", (int)values[used++]);
      for (int k = 0; k < n && at + 1 < room; k++) out[at++] = number[k];
      // Skips the 'd'; the loop's own increment has already accounted for the '%'.
      i++;
      continue;
    }
    out[at++] = format[i];
  }
  out[at] = 0;
}

// Turns off the automatic exit and the disconnect error that WifiBattleMatchNet_MatchMain switches
// on once connected, so that neither acts while an error is being handled.
void ErrorPreamble() {
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
  QJL_SndStop();
}

void Disconnect() { NetState_WifiDisconnect(TRUE); }

// Tells a lost connection, reason 1008 or 1009, from other recorded errors. The matching uses it
// both to leave its wait and to decide whether the error is cleared at the end.
bool RecordedLoss() {
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  return info && (info->reason == (s32)NETERR_LOST_A || info->reason == (s32)NETERR_LOST_B);
}

} // namespace

// ---------------------------------------------------------------- life cycle

WifiBattleMatchNet *WifiBattleMatchNet_Create(WifiBattleMatchNetRecord *record, GameData *gameData, void *httpService,
                                              HeapID heap) {
  // Two blocks are owned here, the object and its fields; WifiBattleMatchNet_Delete frees both.
  // The game data, the record and the http service are only borrowed and must outlive the object.
  auto *net = (WifiBattleMatchNet *)QJL_HeapAlloc(heap, WBM_NET_SIZE, TRUE);
  net->fields = (u8 *)QJL_HeapAlloc(heap, WBM_NET_FIELDS * WBM_NET_FIELD_SIZE, TRUE);
  // Without game data there is no friend list, so the own user data stays null and the profile id
  // 0.
  net->friends = gameData ? GameData_GetWifiList(gameData) : nullptr;
  net->ownUserData = net->friends ? WifiList_GetMyUserData(net->friends) : nullptr;
  net->ownProfileId = net->friends ? WifiList_GetMyGSID(net->friends) : 0;
  net->gameData = gameData;
  net->httpService = httpService;
  net->record = record;
  net->reportAuthority = 1;
  net->readRecordId = -1;
  QJL_ASSERT(QJL_NetIsInitialized());
  // The command table and both callbacks below keep net as their work pointer, which is why
  // deletion has to unhook all three.
  NetCommand_AddTable(WBM_NET_CMD_BASE, sNetCommands, WBM_NET_CMDS, net);
  QJL_NetSetMPSendEnabled(FALSE);
  XNCRap_SetErrorFunc(WifiBattleMatchNet_OnXncError, net);
  XNCRap_SetEventFunc(WifiBattleMatchNet_OnXncEvent, net);
  return net;
}

void WifiBattleMatchNet_Delete(WifiBattleMatchNet *net) {
  if (!net) return;
  // The callbacks and the command table are removed before the memory goes, as a later call
  // through them would reach a freed object.
  XNCRap_SetErrorFunc(nullptr, nullptr);
  XNCRap_SetEventFunc(nullptr, nullptr);
  NetCommand_RemoveTable(WBM_NET_CMD_BASE);
  QJL_HeapFree(net->fields);
  QJL_HeapFree(net);
}

void WifiBattleMatchNet_Nop(WifiBattleMatchNet *) {}

void WifiBattleMatchNet_ShowIcon(WifiBattleMatchNet *net, BOOL show) {
  if (show) QJL_NetSetIconScreen(1, net->heapId);
}

// Read when a person arrives: with the flag set, WifiBattleMatchNet_RecvPerson replaces the sent
// name with a stock one.
void WifiBattleMatchNet_SetGuest(WifiBattleMatchNet *net, BOOL flag) { net->guest = flag; }

s32 WifiBattleMatchNet_GetGSID(WifiBattleMatchNet *net) { return net->friends ? WifiList_GetMyGSID(net->friends) : 0; }

const NetCommandRow *WifiBattleMatchNet_CommandTable(void) { return sNetCommands; }

// ---------------------------------------------------------------- the online library's callbacks

void WifiBattleMatchNet_OnXncError(void *work, s32, s32 kind, s32) {
  WifiBattleMatchNet *net = Net(work);
  // Kinds other than 3 and 6 are ignored, here and in the event callback.
  if (!net || (kind != 3 && kind != 6)) return;
  // A running http request is ended before it is destroyed, and the pointer is cleared so that a
  // second error does not end it again. The report is closed in either case.
  if (net->http) {
    QHttpRap_EndRequest(net->http);
    QHttpRap_Destroy(net->http);
    net->http = nullptr;
  }
  WifiBattleMatchNet_EndReport(net);
}

// Answers TRUE only for kinds 3 and 6 while net->progress is marked busy.
BOOL WifiBattleMatchNet_OnXncEvent(void *work, s32, s32 kind, s32) {
  WifiBattleMatchNet *net = Net(work);
  if (!net || (kind != 3 && kind != 6)) return FALSE;
  return net->progress.busy != 0;
}

// ---------------------------------------------------------------- timing pairs

void WifiBattleMatchNet_StartSync(WifiBattleMatchNet *net, s32 number) {
  net->syncNumber = number;
  NetHandle_SendTimingPair(Own(), (u32)number & 0xFF, WBM_NET_TIMING_GROUP);
}

BOOL WifiBattleMatchNet_CheckSync(WifiBattleMatchNet *net) {
  return NetHandle_IsTimingPairRecv(Own(), (u32)net->syncNumber & 0xFF, WBM_NET_TIMING_GROUP);
}

// ---------------------------------------------------------------- errors

u32 WifiBattleMatchNet_ClassifyError(const WifiBattleMatchNetError *e) {
  switch (e->errorClass) {
  case WBM_NET_ERROR_ONLINE:
    if (e->onlineCode == 0) return WBM_NET_CHECK_NONE;
    if (e->onlineCode >= 1 && e->onlineCode <= 14) return WBM_NET_CHECK_REPORT;
    QJL_ASSERT(!"online error code out of range");
    return WBM_NET_CHECK_NONE;
  case WBM_NET_ERROR_DATABASE: {
    // The database fields are asked in a fixed order: the call error, then the state, then the
    // result. A call error outside both lists, such as 0 or 20, passes the decision on to the
    // state.
    const s32 c = e->dbCallError;
    if ((c >= 1 && c <= 5) || c == 17 || c == 18 || c == 21 || c == 22) return WBM_NET_CHECK_REPORT;
    if ((c >= 6 && c <= 16) || c == 19) return WBM_NET_CHECK_SHOWN;
    // States 0 and 4 settle the outcome by themselves, so the result below counts only in other
    // states.
    if (e->dbState == 0) return WBM_NET_CHECK_SHOWN;
    if (e->dbState == 4) return WBM_NET_CHECK_REPORT;
    const s32 r = e->dbResult;
    // Results outside 2 to 31 are no error. Inside that range the listed ones are shown and the
    // rest reported: 12 is shown, 22 is reported, 40 is nothing.
    if (r < 2 || r > 31) return WBM_NET_CHECK_NONE;
    if (r == 4 || (r >= 11 && r <= 21) || (r >= 23 && r <= 27)) return WBM_NET_CHECK_SHOWN;
    return WBM_NET_CHECK_REPORT;
  }
  case WBM_NET_ERROR_TIMEOUT:
    if (e->timeoutKind == 1) return WBM_NET_CHECK_SHOWN;
    if (e->timeoutKind == 2) return WBM_NET_CHECK_REPORT;
    return WBM_NET_CHECK_NONE;
  default: return WBM_NET_CHECK_NONE;
  }
}

// Handles a pending network error first, and the layer's own record only when there is none. Both
// ways stop the sound and the automatic exit, and cancel a save that is under way while events are
// paused. The result is one of the WBM_NET_CHECK values, so the caller learns whether to leave its
// flow.
u32 WifiBattleMatchNet_CheckError(WifiBattleMatchNet *net, BOOL reportable, BOOL partnerLost) {
  if (QJL_NetIsInitialized() && QJL_NetErrCheck()) {
    ErrorPreamble();
    if (net->gameData && GameData_CheckEventsPaused(net->gameData)) {
      GameData_CancelSave(net->gameData);
      QJL_NetErrShowWifi(ERR_SAVE_CANCELLED);
    }
    const u32 common = XNCRapCommon_CheckError(reportable, partnerLost);
    // Only answers 1 to 4 of the common check are passed on; anything else becomes no error.
    return common >= 1 && common <= 4 ? common : WBM_NET_CHECK_NONE;
  }
  const u32 outcome = WifiBattleMatchNet_ClassifyError(&net->error);
  if (outcome != WBM_NET_CHECK_NONE) {
    ErrorPreamble();
    if (net->gameData && GameData_CheckEventsPaused(net->gameData)) {
      GameData_CancelSave(net->gameData);
      QJL_NetErrShowWifi(ERR_SAVE_CANCELLED);
    }
    if (outcome == WBM_NET_CHECK_SHOWN) {
      // The recorded errors are cleared before the screen is shown and the library's error after
      // it, so this outcome leaves nothing behind for a later check to find.
      NetState_ClearError();
      NetState_ClearWifiError();
      QJL_NetErrShowScreen();
      QJL_NetErrClear();
    } else {
      // An error already pending in the library keeps its own code; only when there is none is
      // 1015 recorded in its place. Either way it is marked as shown, not cleared.
      if (!QJL_NetErrCheck()) {
        NetState_RecordError(0, 0, 0, NETERR_REPORT);
        QJL_NetErrRecord();
      }
      QJL_NetErrMarkShown();
    }
  }
  // The record is emptied after each classification, so one error is acted on once.
  net->error = WifiBattleMatchNetError{};
  return outcome;
}

void WifiBattleMatchNet_SetOnlineError(WifiBattleMatchNet *net, s32 code) {
  // Online errors and timeouts are also recorded in the network state at once. The database and
  // http setters only fill the record, which waits for WifiBattleMatchNet_CheckError.
  net->error.onlineCode = code;
  net->error.errorClass = WBM_NET_ERROR_ONLINE;
  NetState_RecordError(0, 0, 0, NETERR_REPORT);
}

void WifiBattleMatchNet_SetDbCallError(WifiBattleMatchNet *net, s32 error) {
  // The three database setters share one class and leave each other's fields alone, so a call
  // error, a state and a result can stand together and be weighed in the classification's order.
  net->error.dbCallError = error;
  net->error.errorClass = WBM_NET_ERROR_DATABASE;
}

void WifiBattleMatchNet_SetDbState(WifiBattleMatchNet *net, s32 state) {
  net->error.dbState = state;
  net->error.errorClass = WBM_NET_ERROR_DATABASE;
}

void WifiBattleMatchNet_SetDbResult(WifiBattleMatchNet *net, s32 result) {
  net->error.dbResult = result;
  net->error.errorClass = WBM_NET_ERROR_DATABASE;
}

void WifiBattleMatchNet_SetHttpError(WifiBattleMatchNet *net, s32 error) {
  net->error.httpError = error;
  net->error.errorClass = WBM_NET_ERROR_HTTP;
}

void WifiBattleMatchNet_SetTimeout(WifiBattleMatchNet *net, s32 kind) {
  net->error.timeoutKind = kind;
  net->error.errorClass = WBM_NET_ERROR_TIMEOUT;
  NetState_RecordError(0, 0, 0, NETERR_TIMEOUT);
}

// ---------------------------------------------------------------- matching

s32 WifiBattleMatchNet_ScoreCandidate(const WifiBattleMatchNet *net, s32 rat, s32 dis, s32 cnt, s32 cup) {
  if (rat == -1 && dis == -1 && cnt == -1 && cup == -1) return 0;
  if (cup != net->keys[KEY_CUP].value) return 0;
  const s32 rate = DisconnectRate(dis, cnt);
  const s32 ownRate = DisconnectRate(net->keys[KEY_DIS].value, net->keys[KEY_CNT].value);
  // A rating 50 away costs 50, while each step of disconnect rate costs 32. With rates of 5 and 2
  // as well, the score is 1000 - 50 - 96 = 854. Large differences would go below zero and are held
  // at 0.
  const s32 score = (s32)SCORE_FULL - Abs(rat - net->keys[KEY_RAT].value) - (s32)RATE_WEIGHT * Abs(rate - ownRate);
  return score < 0 ? 0 : score;
}

s32 WifiBattleMatchNet_EvalRating(s32 candidate, void *work) {
  const WifiBattleMatchNet *net = Net(work);
  if (!net) return 0;
  // A key the candidate lacks reads as -1, the value the scoring takes as missing.
  return WifiBattleMatchNet_ScoreCandidate(net, XNC_GetMatchIntValue(candidate, sMatchKeyNames[KEY_RAT], -1),
                                           XNC_GetMatchIntValue(candidate, sMatchKeyNames[KEY_DIS], -1),
                                           XNC_GetMatchIntValue(candidate, sMatchKeyNames[KEY_CNT], -1),
                                           XNC_GetMatchIntValue(candidate, sMatchKeyNames[KEY_CUP], -1));
}

// Gives each candidate the same full score, so neither rating nor disconnects play a part.
s32 WifiBattleMatchNet_EvalConstant(s32, void *) { return SCORE_FULL; }

// The matching library calls the evaluation without the layer: it is kept
// here while a query runs.
QZ_MACHBSS static WifiBattleMatchNet *sMatching;

// With no query running or no evaluation chosen, the candidate scores 0.
static s32 EvalMatching(s32 candidate, void *) {
  return sMatching && sMatching->evaluate ? sMatching->evaluate(candidate, sMatching) : 0;
}

// Prepares a match without starting the query: it publishes the keys, writes the filter, clears
// the progress and picks the evaluation. It must run before WifiBattleMatchNet_MatchMain, whose
// query scores candidates against net->keys.
void WifiBattleMatchNet_StartMatch(WifiBattleMatchNet *net, u32 mode, u32 subMode, u32 rule,
                                   const WifiBattleMatchCondition *condition) {
  if (!QJL_NetIsInitialized()) {
    QJL_ASSERT(!"matching without the network library");
    return;
  }
  XNC_CloseAllConnectionsHard();
  // A missing condition counts as one with every field zero.
  const WifiBattleMatchCondition c = condition ? *condition : WifiBattleMatchCondition{};
  // These follow the KEY_ order. A live match publishes its sub mode plus one, so sub mode 2 goes
  // out as mod 3; other modes publish the mode number itself.
  const s32 values[WBM_NET_KEYS] = {
      (s32)(mode == WBM_NET_MODE_LIVE ? subMode + 1 : mode),
      (s32)rule,
      1,
      c.rating,
      c.cupId,
      c.disconnects,
      c.battles,
      (s32)(kIsMorvane2 ? VERSION_KEY_MORVANE : VERSION_KEY_LUNVANE),
  };
  for (u32 k = 0; k < WBM_NET_KEYS; k++) {
    WifiBattleMatchNetKey &key = net->keys[k];
    key.value = values[k];
    std::memcpy(key.name, sMatchKeyNames[k], sizeof key.name);
    key.name[3] = 0;
    // The library gets the address of the value inside net, not of the local list, which is gone
    // when this method returns. The id it returns is kept and handed back on the next start.
    key.keyId = (u8)XNC_AddMatchKeyInt(key.keyId, key.name, &key.value);
  }
  const s32 filterValues[3] = {values[KEY_MOD], values[KEY_RUL], 1};
  // The format is loaded data that may fill the whole array; the forced zero makes sure
  // WriteFilter's scan ends inside it.
  sWbmNetFilterFormat[sizeof sWbmNetFilterFormat - 1] = 0;
  WriteFilter(net->filter, sizeof net->filter, sWbmNetFilterFormat, filterValues, 3);
  net->matchState = 0;
  net->wait[0] = net->wait[1] = 0;
  // Receipts from an earlier match are dropped, so a Take method cannot answer with an old
  // arrival.
  for (s32 &f : net->received) f = 0;
  switch (mode) {
  case WBM_NET_MODE_CUP:
  case WBM_NET_MODE_RATING: net->evaluate = WifiBattleMatchNet_EvalRating; break;
  case WBM_NET_MODE_FREE: net->evaluate = WifiBattleMatchNet_EvalConstant; break;
  default:
    QJL_ASSERT(!"a match mode without an evaluation");
    net->evaluate = nullptr;
    break;
  }
}

enum : s32 {
  MATCH_QUERY, MATCH_PAUSE, MATCH_WAIT, MATCH_CHILD, MATCH_CHILD_SYNC, MATCH_PARENT, MATCH_SYNC, MATCH_END,
  MATCH_DONE,
};

// Restarts the end sequence from its first step; without the reset a second run would find it
// already finished.
static void StartEnd(WifiBattleMatchNet *net) {
  WifiBattleMatchNet_ResetEnd(net);
  net->matchState = MATCH_END;
}

// Counts a frame of a matching wait; past its limit the end sequence runs.
static bool Overdue(WifiBattleMatchNet *net) {
  // The count is compared before it is raised. With a limit of 10, starting from 0, calls 1 to 11
  // pass and call 12 starts the end.
  if (net->wait[0]++ > (s32)WBM_NET_MATCH_LIMIT) {
    StartEnd(net);
    return true;
  }
  return false;
}

// Called once a frame, it takes at most one step per call and answers 0 while running, 1 when
// matched and 2 when the match failed or ended. The child sends its negotiation while the parent
// waits for it; both then meet at a timing pair before the match counts as made.
u32 WifiBattleMatchNet_MatchMain(WifiBattleMatchNet *net) {
  switch (net->matchState) {
  case MATCH_QUERY:
    // Set before the query starts, because the evaluation finds its layer only through this
    // pointer. It is cleared again on each way out: a failed start, the end, success and
    // WifiBattleMatchNet_CancelMatch.
    sMatching = net;
    if (!XNCRap_StartMatchQuery(EvalMatching, 2)) {
      sMatching = nullptr;
      Disconnect();
      return 2;
    }
    NetState_WaitWifiMatch();
    XNCRap_SetVoiceChatEnabled(FALSE);
    net->matchState = MATCH_PAUSE;
    break;
  case MATCH_PAUSE: net->matchState = MATCH_WAIT; break;
  case MATCH_WAIT: {
    const u32 status = NetState_GetWifiStatus();
    // Status 0 keeps waiting unless a lost connection has been recorded, 1 means connected, and
    // any other value ends the match.
    if (status == 0) {
      if (RecordedLoss()) StartEnd(net);
    } else if (status == 1) {
      net->wait[0] = 0;
      // From here on a dropped partner is treated as an error. The end sequence and the cancel
      // switch both settings off again before they disconnect.
      QjlNet_SetAutoExit(TRUE);
      QJL_NetSetDisconnectError(TRUE);
      net->matchState = MATCH_CHILD;
    } else {
      StartEnd(net);
    }
    break;
  }
  case MATCH_CHILD:
    if (OwnNetId() != 0) {
      if (NetHandle_SendNegotiation()) net->matchState = MATCH_CHILD_SYNC;
      // Counted after the send, so on the frame the limit is passed the end sequence wins even if
      // the negotiation just went out.
      Overdue(net);
    } else {
      net->wait[0] = 0;
      net->matchState = MATCH_PARENT;
    }
    break;
  case MATCH_CHILD_SYNC:
    WifiBattleMatchNet_StartSync(net, WBM_NET_SYNC_MATCHED);
    net->wait[0] = 0;
    net->matchState = MATCH_SYNC;
    break;
  case MATCH_PARENT:
    if (Overdue(net)) break;
    // The parent goes on only when at least one machine has negotiated and its own handle is among
    // those done.
    if (NetHandle_CountNegotiated() >= 1 && NetHandle_IsNegotiated(Own())) {
      WifiBattleMatchNet_StartSync(net, WBM_NET_SYNC_MATCHED);
      net->wait[0] = 0;
      net->matchState = MATCH_SYNC;
    }
    break;
  case MATCH_SYNC:
    if (Overdue(net)) break;
    if (WifiBattleMatchNet_CheckSync(net)) net->matchState = MATCH_DONE;
    break;
  case MATCH_END:
    if (!WifiBattleMatchNet_EndMain(net)) break;
    sMatching = nullptr;
    // A lost connection was already dealt with by ending the match, so its records are cleared
    // here; otherwise the next error check would raise it again.
    if (RecordedLoss()) {
      NetState_ClearWifiError();
      NetState_ClearError();
      QJL_NetErrClear();
      Disconnect();
    }
    return 2;
  case MATCH_DONE: sMatching = nullptr; return 1;
  default: return 2;
  }
  return 0;
}

void WifiBattleMatchNet_ResetEnd(WifiBattleMatchNet *net) { net->endState = 0; }

// Runs one step per call and answers TRUE once all are done: meet the partner at a last timing
// pair, switch off the disconnect handling, pause, then disconnect. WifiBattleMatchNet_ResetEnd
// must come before a new run.
BOOL WifiBattleMatchNet_EndMain(WifiBattleMatchNet *net) {
  switch (net->endState) {
  case 0:
    WifiBattleMatchNet_StartSync(net, WBM_NET_SYNC_END);
    net->wait[0] = 0;
    net->endState = 1;
    break;
  case 1:
    // A partner that is already gone never answers the pair, so the wait has a limit and the
    // sequence goes on without it.
    if (WifiBattleMatchNet_CheckSync(net) || net->wait[0]++ > (s32)WBM_NET_END_SYNC_LIMIT) net->endState = 2;
    break;
  case 2:
    // Switched off before the disconnect in step 4, so that the planned parting is not taken for
    // an error.
    QjlNet_SetAutoExit(FALSE);
    QJL_NetSetDisconnectError(FALSE);
    net->wait[1] = 0;
    net->endState = 3;
    break;
  case 3:
    if (net->wait[1]++ > (s32)WBM_NET_END_PAUSE) net->endState = 4;
    break;
  case 4:
    Disconnect();
    net->endState = 5;
    break;
  default: return TRUE;
  }
  return FALSE;
}

void WifiBattleMatchNet_CancelMatch(WifiBattleMatchNet *) {
  sMatching = nullptr;
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
  Disconnect();
}

// ---------------------------------------------------------------- partner commands

static BOOL Take(WifiBattleMatchNet *net, u32 flag) {
  const BOOL got = net->received[flag] != 0;
  net->received[flag] = 0;
  return got;
}

BOOL WifiBattleMatchNet_SendPlayerInfo(WifiBattleMatchNet *, const WifiBattleMatchLinkPlayer *record) {
  return record && SendToOther(WBM_NET_CMD_PLAYER, WBM_LINK_PLAYER_SIZE, record);
}

BOOL WifiBattleMatchNet_TakePlayerInfo(WifiBattleMatchNet *net, WifiBattleMatchLinkPlayer **out) {
  if (!Take(net, WBM_NET_RECV_PLAYER)) return FALSE;
  // The caller gets a pointer into the shared receive buffer, not a copy. The next team, value or
  // person command may overwrite it, so it has to be used or copied before the partner sends more.
  if (out) *out = (WifiBattleMatchLinkPlayer *)net->recvBuffer;
  return TRUE;
}

BOOL WifiBattleMatchNet_SendParty(WifiBattleMatchNet *, const VoskParty *party) {
  return party && SendToOther(WBM_NET_CMD_PARTY, PARTY_SIZE, party);
}

BOOL WifiBattleMatchNet_TakeParty(WifiBattleMatchNet *net, VoskParty *out) {
  if (!Take(net, WBM_NET_RECV_PARTY)) return FALSE;
  // The team is copied out of the buffer that player records and values also use, so it must be
  // taken before another such command arrives.
  if (out) std::memcpy(out, net->recvBuffer, PARTY_SIZE);
  return TRUE;
}

BOOL WifiBattleMatchNet_SendValue4(WifiBattleMatchNet *, u32 value) {
  return SendToOther(WBM_NET_CMD_VALUE, sizeof value, &value);
}

BOOL WifiBattleMatchNet_TakeValue4(WifiBattleMatchNet *net, u32 *out) {
  if (!Take(net, WBM_NET_RECV_VALUE)) return FALSE;
  if (out) std::memcpy(out, net->recvBuffer, sizeof *out);
  return TRUE;
}

// The stop word's value is ROM data the receiver never reads.
QZ_MACHDATA static u32 sStopWord = 0;

BOOL WifiBattleMatchNet_SendCmd2402(WifiBattleMatchNet *) {
  // With no connection there is nobody to tell, and the stop counts as sent so that a caller
  // waiting for success can go on.
  if (!XNCRap_IsConnected()) return TRUE;
  return QJL_NetSendCommand(Own(), WBM_NET_CMD_STOP, sizeof sStopWord, &sStopWord);
}

BOOL WifiBattleMatchNet_TakeCmd2402(WifiBattleMatchNet *net) { return Take(net, WBM_NET_RECV_STOP); }

BOOL WifiBattleMatchNet_SendPerson(WifiBattleMatchNet *net) {
  DideDovuviPerson_InitPlayer(&net->ownPerson, net->gameData);
  return SendToOther(WBM_NET_CMD_PERSON, WBM_NET_PERSON_SIZE, &net->ownPerson, false);
}

BOOL WifiBattleMatchNet_TakePerson(WifiBattleMatchNet *net) { return Take(net, WBM_NET_RECV_PERSON); }

BOOL WifiBattleMatchNet_SendReportValue(WifiBattleMatchNet *, s32 value) {
  return QJL_NetSendCommand(Own(), WBM_NET_CMD_REPORT_VALUE, sizeof value, &value);
}

BOOL WifiBattleMatchNet_TakeReportValue(WifiBattleMatchNet *net, s32 *out) {
  if (!Take(net, WBM_NET_RECV_REPORT_VALUE)) return FALSE;
  // The report value has a field of its own and is not disturbed by commands that use the shared
  // buffer.
  if (out) *out = net->receivedValue;
  return TRUE;
}

s32 WifiBattleMatchNet_GetReceivedValue(WifiBattleMatchNet *net) { return net->receivedValue; }

// ---------------------------------------------------------------- receipts

// A sent name that does not end inside its field gets the default name.
void WifiBattleMatchNet_HoldName(PlayerInfo *info, HeapID heap) {
  const u16 end = QJL_StrBufGetTerminator();
  // One terminator anywhere in the field is enough; such a name is left as it was sent.
  for (u32 i = 0; i < PLAYER_NAME_CHARS; i++)
    if (info->name[i] == end) return;
  std::fprintf(stderr, "qzport: the match partner's name has no end; the default name is shown\n");
  u16 name[PLAYER_NAME_CHARS];
  // Filled with terminators first, so a default name that cannot be loaded leaves an empty name,
  // not stray characters.
  for (u16 &c : name) c = end;
  LoadName(DEFAULT_NAME_FILE, 0, heap, name, PLAYER_NAME_CHARS);
  std::memcpy(info->name, name, sizeof info->name);
}

// The counts are checked before any slot is read, since the count comes from the partner and
// bounds the loop: with 6 slots, a count of 7 is refused. An empty team passes.
BOOL WifiBattleMatchNet_PartyHolds(const VoskParty *party) {
  if (party->capacity < 0 || party->capacity > (s32)PARTY_SLOTS || party->count < 0 ||
      party->count > party->capacity)
    return FALSE;
  for (s32 i = 0; i < party->count; i++) {
    PartyVsk *c = (PartyVsk *)&party->slots[i];
    // Reading a parameter checks the record; a record left opened is never a sent one.
    if (VoskParty_GetParam(c, PARAM_DAMAGED, nullptr) || VoskParty_GetParam(c, PARAM_OPENED_A, nullptr) ||
        VoskParty_GetParam(c, PARAM_OPENED_B, nullptr))
      return FALSE;
    // Species numbers above the egg's are refused.
    if (VoskParty_GetParam(c, PARAM_SPECIES, nullptr) > SPECIES_EGG) return FALSE;
  }
  return TRUE;
}

static bool PartyHoldsOrSay(const void *image, const char *what) {
  // The check runs on a local copy, so reading parameters cannot alter the received bytes, and the
  // image need not be aligned as a team.
  VoskParty party;
  std::memcpy(&party, image, sizeof party);
  if (WifiBattleMatchNet_PartyHolds(&party)) return true;
  std::fprintf(stderr, "qzport: the match partner's %s holds a damaged team; it is dropped\n", what);
  return false;
}

void WifiBattleMatchNet_RecvIdentity(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  // Without a record there is nowhere to keep the identity, so the command is dropped and no
  // receipt is raised.
  if (!FromPartner(netId, handle) || size != (s32)WBM_NET_IDENTITY_SIZE || !data || !net->record) return;
  std::memcpy(net->record->partnerIdentity, data, WBM_NET_IDENTITY_SIZE);
  net->identityReceived = 1;
  net->received[WBM_NET_RECV_IDENTITY] = 1;
}

void WifiBattleMatchNet_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  if (size != (s32)WBM_LINK_PLAYER_SIZE || !data || netId < 0 || netId >= (s32)NET_MAX_MACHINES) return;
  const auto *record = (const WifiBattleMatchLinkPlayer *)data;
  // The team is checked before anything is stored, so a record with a damaged team changes neither
  // the game data nor the buffer.
  if (!PartyHoldsOrSay(record->party, "player record")) return;
  // Every machine's trainer goes into the game data, this one's too.
  if (net->gameData && netId < (s32)GAMEDATA_OWN_PLAYER) {
    // The name is mended in a local copy, and only then does the trainer go into the game data.
    PlayerInfo info;
    std::memcpy(&info, &record->info, sizeof info);
    HoldName(net, &info);
    std::memcpy(GameData_GetPlayerInfoByNetID(net->gameData, (u32)netId), &info, sizeof info);
  }
  // This machine's own record stops here: it has updated the game data but must not fill the
  // buffer or count as the partner's.
  if (!FromPartner(netId, handle)) return;
  // The data may already lie in this buffer, as the command table hands it out for receiving;
  // copying it onto itself is skipped.
  if (data != net->recvBuffer) std::memcpy(net->recvBuffer, data, WBM_LINK_PLAYER_SIZE);
  // The buffer still holds the name as sent, so it is mended here as well before
  // WifiBattleMatchNet_TakePlayerInfo hands it out.
  HoldName(net, &((WifiBattleMatchLinkPlayer *)net->recvBuffer)->info);
  net->received[WBM_NET_RECV_PLAYER] = 1;
}

void WifiBattleMatchNet_RecvStop(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!FromPartner(netId, handle) || size != 4 || !data) return;
  Net(work)->received[WBM_NET_RECV_STOP] = 1;
}

void WifiBattleMatchNet_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  if (!FromPartner(netId, handle) || size != (s32)PARTY_SIZE || !data) return;
  if (!PartyHoldsOrSay(data, "team")) return;
  if (data != net->recvBuffer) std::memcpy(net->recvBuffer, data, PARTY_SIZE);
  net->received[WBM_NET_RECV_PARTY] = 1;
}

void WifiBattleMatchNet_RecvValue(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  if (!FromPartner(netId, handle) || size != 4 || !data) return;
  if (data != net->recvBuffer) std::memcpy(net->recvBuffer, data, 4);
  net->received[WBM_NET_RECV_VALUE] = 1;
}

void WifiBattleMatchNet_RecvReportValue(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  if (!FromPartner(netId, handle) || size != 4 || !data) return;
  // Goes into receivedValue, where it stays readable through WifiBattleMatchNet_GetReceivedValue
  // even after the receipt is taken.
  std::memcpy(&net->receivedValue, data, sizeof net->receivedValue);
  net->received[WBM_NET_RECV_REPORT_VALUE] = 1;
}

void WifiBattleMatchNet_RecvPerson(s32 netId, s32 size, const void *data, void *work, void *handle) {
  WifiBattleMatchNet *net = Net(work);
  if (!FromPartner(netId, handle) || size != (s32)WBM_NET_PERSON_SIZE || !data) return;
  // Checked and changed as a local copy, so the origin and name set below do not touch the
  // received data.
  DideDovuviPerson person;
  std::memcpy(&person, data, sizeof person);
  if (!DideDovuviPerson_IsValid(&person)) {
    std::fprintf(stderr, "qzport: the match partner sent an avenue person that does not hold; it is dropped\n");
    return;
  }
  DideDovuviPerson_SetParam(&person, PERSON_ORIGIN, 1);
  if (net->guest) {
    u16 name[16];
    for (u16 &c : name) c = QJL_StrBufGetTerminator();
    LoadName(NAME_FILE, kIsMorvane2 ? NAME_MSG_MORVANE : NAME_MSG_LUNVANE, net->heapId, name, DIDE_NAME_CHARS + 1);
    DideDovuviPerson_SetParam(&person, PERSON_NAME, (uintptr_t)name);
  }
  // Without game data the person is not stored anywhere, but the receipt is still raised.
  if (net->gameData)
    DideDovuvi_Add(SaveControl_GetDideDovuvi(GameData_GetSaveControl(net->gameData)), net->gameData, &person,
                   DIDE_KIND_PERSON);
  net->received[WBM_NET_RECV_PERSON] = 1;
}

void *WifiBattleMatchNet_GetRecvBuffer(s32 netId, void *work, s32 size) {
  // Own and out of range ids get no buffer, so this machine's commands cannot overwrite what the
  // partner sent.
  if (!work || netId < 0 || netId >= (s32)NET_MAX_MACHINES || (u32)netId == OwnNetId()) return nullptr;
  if (size <= 0 || size > (s32)sizeof Net(work)->recvBuffer) return nullptr;
  return Net(work)->recvBuffer;
}

} // namespace QZ_NS
