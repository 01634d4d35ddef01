// The trade station's name check: the partner's offers go to the online
// check server; flagged ones get replacement names and go once more; both
// consoles exchange their results and the offer browse opens only when both
// passed. Three checks before a completed trade end the trade.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/edition.h"
#include "m2/mail.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

namespace {
// The RESULT_ codes share one byte with the server's check status. They lie at 240 and above, so
// VosktradeNego_CheckMessage can tell a partner's failed request from a flagged answer by partner
// >= RESULT_400.
enum : u32 {
  SUB_HEAP_TYPE = 13,
  SUB_HEAP_SIZE = 0x10000,
  POST_TYPE = 2,
  HTTP_OK = 200,
  NAME_MSG_ARCHIVE = 2,
  NAME_MSG_FILE = 101,
  NAME_MSG_MORVANE = 25,
  NAME_MSG_LUNVANE = 24,
  NAME_CHARS = 16,
  SYNC_CHECK_READY = 21,
  SYNC_CHECK_START = 31,
  WIPE_SUB_ONLY = 4,
  WAIT_FRAMES = 120,
  STATUS_FLAGGED = 1,
  RESULT_400 = 240,
  RESULT_401 = 241,
  RESULT_408 = 242,
  RESULT_FAILED = 255,
  MSG_PEER_FLAGGED = 144,
  MSG_OWN_FLAGGED = 145,
  MSG_400 = 159,
  MSG_401 = 160,
  MSG_408 = 161,
  MSG_FAILED = 162,
  P_ITEM = 6,
  P_TRAINER_NAME = 142,
  P_MAIL = 167,
};

QHttpRap *Request(VoskelTradeWork *w) { return (QHttpRap *)w->onlineRequest; }

// Null for an entry that is not valid. Counting, posting and reading the answer all use this
// filter, which keeps their order the same.
PartyVsk *PartnerOffer(VoskelTradeWork *w, u32 i) {
  PartyVsk *c = w->offerVrens[VOSKELTRADE_OFFERS + i];
  return VoskelTrade_IsVrenValid(c) ? c : nullptr;
}

// Ends what a check holds: post data, the request, the sub-heap and the
// error callback.
void EndCheck(VoskelTradeWork *w) {
  // onlineRequest guards the teardown: it is nulled here, so a second call destroys nothing,
  // leaves the sub-heap alone and just clears the callback again.
  if (QHttpRap *rap = Request(w)) {
    QHttpRap_EndRequest(rap);
    QHttpRap_Destroy(rap);
    w->onlineRequest = nullptr;
    XNCRapCommon_EndSubHeap();
  }
  XNCRap_SetErrorFunc(nullptr, nullptr);
}

void Rename(VoskelTradeWork *w, PartyVsk *c, const QJL_StrBuf *name) {
  const u16 *chars = QJL_StrBufGetStringPtr((QJL_StrBuf *)name);
  // A held mail carries a trainer name of its own, so it is copied out, renamed and written back;
  // the temporary copy is freed here.
  if (QVL_ItemIsMail(VoskParty_GetParam(c, P_ITEM, nullptr))) {
    MailData *mail = CreateMailData(w->heapId);
    VoskParty_GetParam(c, P_MAIL, mail);
    MailData_SetTrainerName(mail, chars);
    VoskParty_SetParam(c, P_MAIL, mail);
    QJL_HeapFree(mail);
  }
  setNicknameToNick(c);
  VoskParty_SetParam(c, P_TRAINER_NAME, chars);
}
} // namespace

void VosktradeNego_StepBeginVrenCheckWipe(VoskelTradeWork *w) {
  QJL_WipeSet(WIPE_SUB_ONLY, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, w->heapId);
  VoskelTrade_SetState(w, VosktradeNego_StepRetryVrenCheck);
}

void VosktradeNego_StepRetryVrenCheck(VoskelTradeWork *w) {
  if (!QJL_WipeIsFinished()) return;
  Vosktrade2D_DeleteAllBoxIcons(w);
  QJL_BGSysSetEnabledBGsB(0x04);
  killBrightnessEitherEngine(WIPE_SUB_ONLY);
  // The count goes up before the test: starting from 0, the first two entries go on to a check and
  // the third ends the trade without a request. The resend after a rename enters at
  // VosktradeNego_StepStartVrenCheck and is not counted.
  if (++w->checkRetries >= 3) {
    VoskelTrade_ClearNetAutoExit(w);
    VoskelTrade_FadeOutToEnd(w);
    return;
  }
  VoskelTrade_SendSync(w, SYNC_CHECK_START);
  VoskelTrade_SetState(w, VosktradeNego_StepStartVrenCheck);
}

void VosktradeNego_StepStartVrenCheck(VoskelTradeWork *w) {
  XNCRapCommon_SetSubHeap(SUB_HEAP_TYPE, SUB_HEAP_SIZE, (HeapID)w->heapId);
  const u32 profile = w->ownStatus ? PlayerInfo_GetProfileId(w->ownStatus) : 0;
  QHttpRap *rap = QHttpRap_Create(w->heapId, profile, w->param ? (ServiceTokenResult *)w->param->loginWork : nullptr);
  w->onlineRequest = rap;
  XNCRap_SetErrorFunc(VosktradeNego_AbortHttpRequestCallback, w);
  // The post is opened with its full size, so the valid offers are counted before any is added:
  // two of them give twice the raw record size.
  u32 n = 0;
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (PartnerOffer(w, i)) n++;
  QHttpRap_BeginPost(rap, w->heapId, n * VoskParty_GetVskRawSize(), POST_TYPE);
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
    if (PartyVsk *c = PartnerOffer(w, i)) QHttpRap_AddPostData(rap, c, VoskParty_GetVskRawSize());
  // A request that could not be set up is never started: its poll reports
  // the failure.
  if (QHttpRap_SendValidate(rap)) QHttpRap_StartRequest(rap);
  VoskelTrade_SetState(w, VosktradeNego_StepPollVrenCheck);
}

// TRUE asks the caller to post again. That happens once at most per check: after a rename
// namesReplaced is set, so a second flagged answer leaves ownCheckResult at 1 and is reported to
// the partner instead.
BOOL VosktradeNego_ReadCheckAnswer(VoskelTradeWork *w, const void *answer) {
  w->ownCheckResult = QHttpRap_GetCheckStatus(answer);
  if (w->ownCheckResult != STATUS_FLAGGED || w->namesReplaced) return FALSE;
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, w->heapId);
  if (QJL_MsgData *file = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, NAME_MSG_ARCHIVE, NAME_MSG_FILE, w->heapId)) {
    QJL_MsgDataLoadStrbuf(file, kIsMorvane2 ? NAME_MSG_MORVANE : NAME_MSG_LUNVANE, name);
    QJL_MsgDataFree(file);
  }
  // The answer has entries just for the posted offers, so its index moves on valid ones alone:
  // with offers 0 and 2 present, offer 2 reads entry 1.
  u32 answerIndex = 0;
  for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++) {
    PartyVsk *c = PartnerOffer(w, i);
    if (!c) continue;
    if (QHttpRap_GetCheckResult(answer, answerIndex++) != 0) Rename(w, c, name);
  }
  QJL_StrBufFree(name);
  w->namesReplaced = 1;
  return TRUE;
}

// The result travels as a single byte, which an HTTP status does not fit: 400 would be cut to 144.
// So 401 becomes 241, and a status without its own case, such as 500, becomes 255.
u8 VosktradeNego_FailedCheckResult(s32 status) {
  switch (status) {
  case 400: return RESULT_400;
  case 401: return RESULT_401;
  case 408: return RESULT_408;
  default: return RESULT_FAILED;
  }
}

void VosktradeNego_StepPollVrenCheck(VoskelTradeWork *w) {
  QHttpRap *rap = Request(w);
  const s32 status = QHttpRap_GetStatus(rap), poll = QHttpRap_Poll(rap);
  VoskelTradeStep next;
  // Poll 0 with status 200 is an answer. A request in progress, or a nonzero poll while the status
  // is 200, stays in this step; the rest is a failure, so poll 0 with status 408 reports 242.
  if (poll == 0 && status == (s32)HTTP_OK) {
    const BOOL again = VosktradeNego_ReadCheckAnswer(w, QHttpRap_GetAnswer(rap));
    next = again ? VosktradeNego_StepStartVrenCheck : VosktradeNego_StepSendCheckResult;
  } else if (poll == (s32)QHTTPRAP_IN_PROGRESS || (poll != 0 && status == (s32)HTTP_OK)) {
    return;
  } else {
    w->ownCheckResult = VosktradeNego_FailedCheckResult(status);
    next = VosktradeNego_StepSendCheckResult;
  }
  // The answer has been read by now, so post data and request can go. A resend then builds a new
  // request and sub-heap from nothing.
  if (rap) QHttpRap_FreePostData(rap);
  EndCheck(w);
  VoskelTrade_SetState(w, next);
}

void VosktradeNego_StepSendCheckResult(VoskelTradeWork *w) {
  w->namesReplaced = 0;
  // When the command cannot be queued the step stays and tries again. The point below follows the
  // result because the next step reads peerCheckResult as soon as that point is done.
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_CHECK, 1, &w->ownCheckResult)) return;
  VoskelTrade_SendSync(w, SYNC_CHECK_READY);
  VoskelTrade_SetState(w, VosktradeNego_StepWaitReadySync);
}

// own is the outcome of this console's check, which covers the partner's offers. Own failures come
// first, then any failure of the partner, then the flags: own 1 with partner 241 gives 162, own 1
// with partner 1 gives 144, and own 1 with partner 0 gives 145.
u32 VosktradeNego_CheckMessage(u8 own, u8 partner) {
  if (!own && !partner) return 0;
  if (own == RESULT_400) return MSG_400;
  if (own == RESULT_401) return MSG_401;
  if (own == RESULT_408) return MSG_408;
  if (own == RESULT_FAILED || partner >= RESULT_400) return MSG_FAILED;
  return partner ? MSG_PEER_FLAGGED : MSG_OWN_FLAGGED;
}

void VosktradeNego_StepWaitReadySync(VoskelTradeWork *w) {
  if (!VoskelTrade_IsSyncDone(w, SYNC_CHECK_READY)) return;
  // Alone there is no partner check: its result stays what it was.
  const u32 message = VosktradeNego_CheckMessage(w->ownCheckResult, w->peerCheckResult);
  if (!message) return VoskelTrade_SetState(w, VosktradeNego_StepSendReady);
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
  VosktradeSave_OpenMessageWindowTop(w);
  // VosktradeNego_StepWaitMessageThenWipe waits for both values, so both are set afresh here.
  w->waitTimer = WAIT_FRAMES;
  w->frameCount = 0;
  VoskelTrade_SetState(w, VosktradeNego_StepWaitMessageThenWipe);
}

void VosktradeNego_AbortHttpRequest(VoskelTradeWork *w) {
  if (!Request(w)) return;
  EndCheck(w);
}

// The error arguments are ignored; whatever went wrong, the running request is torn down and the
// current step stays as it is.
void VosktradeNego_AbortHttpRequestCallback(void *work, s32, s32, s32) {
  if (work) VosktradeNego_AbortHttpRequest((VoskelTradeWork *)work);
}

} // namespace QZ_NS
