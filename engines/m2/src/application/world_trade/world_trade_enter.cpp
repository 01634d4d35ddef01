// The trade station's entry: the login with the service's start-up requests
// run from the login's callback, the logout, and the service errors printed
// in the login's message window.
#include "m2/world_trade.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/app_params.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"
#include "m2/wifi_login.h"
#include "m2/wordset.h"
#include "xnc/xnc_offline.h"

// The trade station service, outside this program (its functions are
// trapped; only its per-frame step is a substitute).
extern "C" {
s32 XvwTr_Init(u32 profileId, u64 friendKey, u32 value);
void XvwTr_End(void);
s32 XvwTr_GetServerState(void);
s32 XvwTr_SetProfile(const void *profile, void *result);
void XvwTr_Process(void);
s32 XvwTr_IsFinished(void);
s32 XvwTr_GetResult(void);
}

namespace QZ_NS {

// LOGIN_PARAM_BYTES and LOGOUT_PARAM_BYTES are the sizes allocated for the child's parameters, not
// the sizes of the structs. The OUTCOME_ values are what the two judges hand back to the login's
// callback through PollRequest.
enum : u32 {
  OVL_LOGIN = 190,
  MUSIC_TRADE_STATION = 1158,
  LOGIN_PARAM_BYTES = 64,
  LOGOUT_PARAM_BYTES = 32,
  SERVICE_ID = 30,
  ERROR_WAIT_FRAMES = 60,
  QNS_LOGIN_DONE = 3,
  OUTCOME_OK = 0,
  OUTCOME_SERVICE_ERROR = 1,
  OUTCOME_FATAL = 2,
  OUTCOME_WAITING = 3,
};

// Values of sub_seq and at the same time indices into sEnterFuncTable, so a new step needs its
// function at the same place there. A login that succeeds runs 2, 3, 0, 1; one that fails runs 2,
// 3, 1; a logout runs 4, 5, 1.
enum : s32 {
  ENTER_START = 0,
  ENTER_END = 1,
  ENTER_LOGIN = 2,
  ENTER_LOGIN_WAIT = 3,
  ENTER_LOGOUT = 4,
  ENTER_LOGOUT_WAIT = 5,
};

// Values of login_step; a call of the callback handles one of them. The good path climbs from 0 to
// 6, a service error goes through 7 and 8 to 9, and a failed connection jumps from 1 to 9.
enum : u32 {
  LS_CONNECT = 0,
  LS_CONNECT_WAIT = 1,
  LS_XVWTR_INIT = 2,
  LS_SERVER_START = 3,
  LS_SERVER_RESULT = 4,
  LS_PROFILE_START = 5,
  LS_PROFILE_RESULT = 6,
  LS_ERROR_PRINT = 7,
  LS_ERROR_WAIT = 8,
  LS_FAILED = 9,
};
enum : s32 { CALLBACK_DONE = 0, CALLBACK_FAILED = 1, CALLBACK_AGAIN = 2 };

// The parameters are allocated by these fixed byte counts and then cast, so a struct that outgrew
// its count would be written past the end of its block.
static_assert(sizeof(WifiLoginParam) <= LOGIN_PARAM_BYTES && sizeof(WifiLogoutParam) <= LOGOUT_PARAM_BYTES,
              "the login and logout parameters");

static GameData *EnterGameData(WorldTradeWork *work) { return GSYS_GetGameData(work->param->system); }

// ---------------------------------------------------------------- outcomes of the start-up requests

static BOOL IsServiceError(s32 result) {
  // The codes listed here end as a message in the login's window. Other nonzero codes, -13 for
  // example, take the fatal route in WorldTrade_ServerStateOutcome.
  switch (result) {
  case 1: case 2: case -15: case -14: case -12: case -2: case -1: return TRUE;
  default: return FALSE;
  }
}

// Codes without a case share message 159. That includes the -5000 range set by
// WorldTrade_ProfileOutcome.
u32 WorldTrade_ErrorMessageId(s32 error_code) {
  switch (error_code) {
  case 1: return 166;
  case 2: return 167;
  case -15: return 161;
  case -14: return 170;
  case -13: return 165;
  case -12: return 160;
  case -11: return 32;
  case -10: return 31;
  case -9: return 30;
  case -8: return 29;
  case -7: return 28;
  case -6: return 27;
  case -5: return 163;
  case -4: return 164;
  case -3: return 162;
  case -2: return 169;
  case -1: return 157;
  default: return 159;
  }
}

// Judges a finished request by its result code. error_code is stored only for a service error,
// because only that outcome leads to LS_ERROR_PRINT, which reads it; the time icon goes on both
// kinds of failure.
u32 WorldTrade_ServerStateOutcome(WorldTradeWork *work, s32 result) {
  if (result == 0) return OUTCOME_OK;
  WorldTrade_TimeIconDel(work);
  if (!IsServiceError(result)) return OUTCOME_FATAL;
  work->error_code = result;
  return OUTCOME_SERVICE_ERROR;
}

// A request can succeed as a call and still carry a refusal in its answer. So a nonzero result is
// judged like the server state, and only result 0 goes on to profile_result and, when that is 0
// too, to profile_mail_result.
u32 WorldTrade_ProfileOutcome(WorldTradeWork *work, s32 result) {
  if (result != 0) return WorldTrade_ServerStateOutcome(work, result);
  static const s32 kMailCodes[] = {0, -5000, -5001, -5003};
  switch (work->profile_result) {
  case 0:
    // This bound guards the index into the four entries of kMailCodes. A mail result of 2, for
    // example, gives error_code -5001.
    if (work->profile_mail_result > 3) return OUTCOME_FATAL;
    if (work->profile_mail_result == 0) return OUTCOME_OK;
    work->error_code = kMailCodes[work->profile_mail_result];
    return OUTCOME_SERVICE_ERROR;
  case 1: work->error_code = -5004; return OUTCOME_SERVICE_ERROR;
  case 2: work->error_code = -5005; return OUTCOME_SERVICE_ERROR;
  default: WorldTrade_TimeIconDel(work); return OUTCOME_FATAL;
  }
}

// One poll of the running request: OUTCOME_WAITING until it finishes, then
// the result through `judge`.
static u32 PollRequest(WorldTradeWork *work, u32 (*judge)(WorldTradeWork *, s32)) {
  // The service is stepped before it is asked, so a request that finishes in this step is judged
  // in the same call.
  XvwTr_Process();
  if (XvwTr_IsFinished() == 0) {
    // The test is for equality, so the fatal error comes up once, on the call that reaches the
    // limit, while later calls go on counting past it.
    if (++work->poll_frames == (s32)WORLDTRADE_POLL_LIMIT) WorldTrade_ShowFatalError(work);
    return OUTCOME_WAITING;
  }
  work->poll_frames = 0;
  return judge(work, XvwTr_GetResult());
}

// ---------------------------------------------------------------- the login's callback

static u32 ServerErrorWait(WorldTradeWork *work, WifiLoginMessage *message) {
  // One step per call: wait for the message to be complete, shut the connection down, then hold
  // the text on screen for a while. LS_ERROR_PRINT sets the step back to 0 before the first call.
  switch (work->error_wait_step) {
  case 0: work->error_wait_step = 1; break;
  case 1:
    if (WifiLoginMessage_IsDone(message)) work->error_wait_step = 2;
    break;
  case 2: work->error_wait_step = 3; break;
  case 3:
    // The teardown goes from the top layer down: the trade service first, then the friend
    // matching, then the internet connection underneath both.
    XvwTr_End();
    XNC_ShutdownFriendsMatch();
    XNC_CleanupInet();
    work->error_wait_step = 4;
    break;
  default:
    // The count is raised before the test, so with a limit of 60 the wait ends on the 61st call.
    // WorldTrade_Enter_Main clears the counter when sub_seq changes.
    if (++work->error_wait_frames > (s16)ERROR_WAIT_FRAMES) return 1;
    break;
  }
  return 0;
}

// A state machine driven by the login child, which gets the work back through userData. While it
// answers CALLBACK_AGAIN the requests are still under way; both final answers first put login_step
// back to LS_CONNECT, so a later login starts from the beginning.
s32 Enter_LoginCallback(WifiLoginMessage *message, void *arg) {
  WorldTradeWork *work = (WorldTradeWork *)arg;
  switch (work->login_step) {
  case LS_CONNECT:
    XNC_QNSLoginAsync();
    work->login_step = LS_CONNECT_WAIT;
    break;
  case LS_CONNECT_WAIT:
    // Only 3 goes on and 0, 4 and 5 give up; any other value leaves the step alone, so the same
    // poll is repeated on the next call.
    switch (XNC_QNSLoginProcess()) {
    case QNS_LOGIN_DONE: work->login_step = LS_XVWTR_INIT; break;
    case 0: case 4: case 5: work->login_step = LS_FAILED; break;
    default: break;
    }
    break;
  case LS_XVWTR_INIT: {
    PlayerInfo *info = work->param->playerInfo;
    // The profile id is stored in the player's info before it is read back for XvwTr_Init, so the
    // two calls must keep this order.
    PlayerInfo_InitProfileId(info, (u32)WifiList_GetMyGSID(work->param->friends));
    XvwTr_Init(PlayerInfo_GetProfileId(info), XNC_CreateFriendKey(WifiList_GetMyUserData(work->param->friends)), 0);
    work->login_step = LS_SERVER_START;
    break;
  }
  case LS_SERVER_START:
    // Starts the request only. Its result is collected in LS_SERVER_RESULT, and the poll count is
    // cleared so that each request gets the full limit.
    XvwTr_GetServerState();
    work->poll_frames = 0;
    work->login_step = LS_SERVER_RESULT;
    break;
  case LS_SERVER_RESULT:
    switch (PollRequest(work, WorldTrade_ServerStateOutcome)) {
    case OUTCOME_OK: work->login_step = LS_PROFILE_START; break;
    case OUTCOME_SERVICE_ERROR: work->login_step = LS_ERROR_PRINT; break;
    case OUTCOME_FATAL: WorldTrade_ShowFatalError(work); break;
    default: break;
    }
    break;
  case LS_PROFILE_START:
    XvwProfile_Fill(&work->profile, work->param->playerInfo);
    // The answer is written to profile_result, which WorldTrade_ProfileOutcome reads once the
    // request has finished with result 0.
    XvwTr_SetProfile(&work->profile, &work->profile_result);
    work->poll_frames = 0;
    work->login_step = LS_PROFILE_RESULT;
    break;
  case LS_PROFILE_RESULT:
    switch (PollRequest(work, WorldTrade_ProfileOutcome)) {
    case OUTCOME_OK:
      // The next sub-process is chosen here already, while the login child is still running; the
      // enter steps go on only after the child has ended.
      WorldTrade_SubProcessChange(work, WT_SUB_TITLE, 0);
      work->login_step = LS_CONNECT;
      return CALLBACK_DONE;
    case OUTCOME_SERVICE_ERROR: work->login_step = LS_ERROR_PRINT; break;
    case OUTCOME_FATAL: WorldTrade_ShowFatalError(work); break;
    default: break;
    }
    break;
  case LS_ERROR_PRINT:
    WifiLoginMessage_PrintFrom(message, work->msg_main, WorldTrade_ErrorMessageId(work->error_code));
    work->error_wait_step = 0;
    work->login_step = LS_ERROR_WAIT;
    break;
  case LS_ERROR_WAIT:
    if (ServerErrorWait(work, message)) work->login_step = LS_FAILED;
    break;
  default:
    work->login_step = LS_CONNECT;
    return CALLBACK_FAILED;
  }
  return CALLBACK_AGAIN;
}

// ---------------------------------------------------------------- steps

static int Enter_Start(WorldTradeWork *work) {
  // Reached only after a login whose result was 0. It stays in the sequence for one more call, in
  // which Enter_End closes it.
  QJL_SndBGMPlay(MUSIC_TRADE_STATION, 0xFFFF);
  work->box_count_run = 1;
  work->title_shown = 0;
  WorldTrade_SubProcessChange(work, WT_SUB_TITLE, 0);
  work->sub_seq = ENTER_END;
  return WT_SEQ_STAY;
}

static int Enter_End(WorldTradeWork *work) {
  WorldTrade_TimeIconDel(work);
  work->sub_seq = ENTER_START;
  // sub_seq goes back to its first value for the next entry, and WT_SEQ_END is what tells the
  // caller that this sub-process is through.
  work->keep_fade = 1;
  return WT_SEQ_END;
}

static int Enter_WifiConnectionLogin(WorldTradeWork *work) {
  // The block belongs to this side, but the child works on it until it ends. It is therefore kept
  // in child_param and freed in the wait step, not here.
  WifiLoginParam *p = (WifiLoginParam *)QJL_HeapAlloc(WORLDTRADE_HEAP, LOGIN_PARAM_BYTES, TRUE);
  p->gameData = EnterGameData(work);
  p->kind = 0;
  p->variant = 1;
  p->service = SERVICE_ID;
  p->token = work->login_work;
  p->entryMode = work->sub_process_mode == WT_MODE_RELOGIN ? 1 : 0;
  p->callback = Enter_LoginCallback;
  p->userData = work;
  work->child_param = p;
  work->login_step = LS_CONNECT;
  QJL_ProcMgrQueueProc(work->child_proc_manager, OVL_LOGIN, &WIFILOGIN_PROC_FUNCTIONS, p);
  QJL_NetErrShow(0);
  work->sub_seq = ENTER_LOGIN_WAIT;
  return WT_SEQ_STAY;
}

static int Enter_WifiConnectionLoginWait(WorldTradeWork *work) {
  // Nothing in the parameters may be read or freed before the child's state is 0, because the
  // child writes its result there.
  if (work->child_proc_state != 0) return WT_SEQ_STAY;
  WifiLoginParam *p = (WifiLoginParam *)work->child_param;
  if (p->result == 0) {
    work->sub_seq = ENTER_START;
  } else {
    // On failure the sub-process is set to WT_SUB_ENTER itself. WorldTrade_Enter_End takes that as
    // the sign to leave the station.
    WorldTrade_SubProcessChange(work, WT_SUB_ENTER, 0);
    work->sub_seq = ENTER_END;
  }
  QJL_HeapFree(p);
  work->child_param = nullptr;
  return WT_SEQ_STAY;
}

static int Enter_WifiConnectionLogout(WorldTradeWork *work) {
  WifiLogoutParam *p = (WifiLogoutParam *)QJL_HeapAlloc(WORLDTRADE_HEAP, LOGOUT_PARAM_BYTES, TRUE);
  p->gameData = EnterGameData(work);
  p->kind = 0;
  p->variant = 1;
  work->child_param = p;
  QJL_ProcMgrQueueProc(work->child_proc_manager, OVL_LOGIN, &WIFILOGOUT_PROC_FUNCTIONS, p);
  work->sub_seq = ENTER_LOGOUT_WAIT;
  QJL_NetErrShow(0);
  return WT_SEQ_STAY;
}

static int Enter_WifiConnectionLogoutWait(WorldTradeWork *work) {
  if (work->child_proc_state != 0) return WT_SEQ_STAY;
  // Unlike the login, the logout has no result to look at: once the child is gone its block is
  // freed and the station is left by the same route as after a failed login.
  QJL_HeapFree(work->child_param);
  work->child_param = nullptr;
  WorldTrade_SubProcessChange(work, WT_SUB_ENTER, 0);
  work->sub_seq = ENTER_END;
  return WT_SEQ_STAY;
}

typedef int (*EnterStep)(WorldTradeWork *work);
// Indexed directly by sub_seq, so the order must follow the ENTER_ values.
QZ_MACHDATA static EnterStep sEnterFuncTable[] = {
    Enter_Start,          Enter_End, Enter_WifiConnectionLogin, Enter_WifiConnectionLoginWait, Enter_WifiConnectionLogout,
    Enter_WifiConnectionLogoutWait,
};

int WorldTrade_Enter_Init(WorldTradeWork *work, int) {
  // The station's own graphics are given up before the child process runs; WorldTrade_Enter_End
  // sets them up again afterwards.
  WorldTrade_ExitGraphics(work);
  GX_SetDispSelect(0);
  work->sub_seq = work->sub_process_mode == WT_MODE_LOGOUT ? ENTER_LOGOUT : ENTER_LOGIN;
  return WT_STEP_FADE_IN;
}

int WorldTrade_Enter_Main(WorldTradeWork *work, int) {
  const s32 before = work->sub_seq;
  if (before < 0 || before >= (s32)(sizeof sEnterFuncTable / sizeof sEnterFuncTable[0])) return WT_SEQ_END;
  const int r = sEnterFuncTable[before](work);
  // A change of step clears the error wait, so ServerErrorWait's frame count does not carry over
  // from one login to the next.
  if (work->sub_seq != before) {
    work->error_wait_step = 0;
    work->error_wait_frames = 0;
  }
  return r;
}

int WorldTrade_Enter_End(WorldTradeWork *work, int) {
  WorldTrade_InitGraphics(work);
  WorldTrade_SubProcessUpdate(work);
  // sub_process is read after WorldTrade_SubProcessUpdate, so it shows the choice made during the
  // steps: WT_SUB_ENTER leaves the station, anything else starts the chosen sub-process.
  return work->sub_process == (s32)WT_SUB_ENTER ? WT_STEP_LEAVE : WT_STEP_INIT;
}

// ---------------------------------------------------------------- messages

static void LoadMessage(WorldTradeWork *work, QJL_MsgData *msg, u32 id) {
  // The expanded string is a temporary on the station's heap. Its text is copied into expand_buf,
  // which stays valid for as long as a streamed print needs it.
  QJL_StrBuf *s = WorldTrade_ExpandMessage(work->word_set, msg, id, WORLDTRADE_HEAP);
  QJL_StrBufCopy(work->expand_buf, s);
  QJL_StrBufFree(s);
  work->msg_frames = 0;
}

void Enter_MessagePrint(WorldTradeWork *work, QJL_MsgData *msg, u32 id, u32, u32) {
  LoadMessage(work, msg, id);
  // Without a talk window the message is still expanded into expand_buf; only the printing is left
  // out.
  if (!work->talk_win) return;
  WorldTrade_TalkWinPrepare(work->talk_win);
  WorldTrade_StreamPrint(work->talk_win, 0, work->expand_buf, 0, 0, &work->print_work);
}

void Enter_MessagePrintNoStream(WorldTradeWork *work, QJL_MsgData *msg, u32 id, u32, u32) {
  LoadMessage(work, msg, id);
  if (!work->talk_win) return;
  WorldTrade_TalkWinPrepare(work->talk_win);
  WorldTrade_Print(work->talk_win, 0, work->expand_buf, 0, 0, &work->print_work);
}

// The given x counts only when align is neither 1 nor 2. In a window 10 tiles wide there are 80
// pixels, so a text of 50 pixels starts at 15 when centred (1) and at 30 when set to the right
// (2).
static s32 AlignedX(BmpWin *win, QJL_StrBuf *text, s32 x, u32 align, WorldTradePrintWork *print) {
  const s32 width = (s32)WorldTrade_GetStrWidth(print, 0, text, 0);
  const s32 room = (s32)BmpWin_GetSizeX(win) * 8;
  if (align == 1) return (room - width) / 2;
  if (align == 2) return room - width;
  return x;
}

void WorldTrade_SysPrint(BmpWin *win, QJL_StrBuf *text, s32 x, s32 y, u32 align, u16 colour,
                         WorldTradePrintWork *print) {
  WorldTrade_PrintColor(win, 0, text, AlignedX(win, text, x, align, print), y, 0, colour, print);
}

void WorldTrade_TouchPrint(BmpWin *win, QJL_StrBuf *text, s32 x, s32 y, u32 align, u16 colour,
                           WorldTradePrintWork *print) {
  WorldTrade_PrintColor(win, 0, text, AlignedX(win, text, x, align, print), y, 0, colour, print);
}

QZ_MACHDATA static u16 sExplainMsgTable[16];
QZ_ASSET(QZ_GAME_CODE, "world_trade_enter_sExplainMsgTable", sExplainMsgTable, "u16")

void WorldTrade_ExplainPrint(BmpWin *win, QJL_MsgData *msg, u32 index, WorldTradePrintWork *print) {
  // An index past the table prints nothing and leaves a line on stderr, so the table is not read
  // beyond its sixteen entries.
  if (index >= sizeof sExplainMsgTable / sizeof sExplainMsgTable[0]) {
    std::fprintf(stderr, "qzport: the trade station has no explanation %u\n", (unsigned)index);
    return;
  }
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, sExplainMsgTable[index]);
  WorldTrade_PrintColor(win, 0, s, 0, 0, 0, 1088, print);
  QJL_StrBufFree(s);
}

} // namespace QZ_NS
