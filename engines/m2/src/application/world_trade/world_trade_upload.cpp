// The trade station's Upload screen: every request that changes what the
// player owns (deposit, take back, exchange, receiving a traded deposit,
// the deposit check), the content and name checks before a deposit or an
// exchange, and the save around each change, committed only once the
// service has confirmed it.
#include "m2/world_trade_upload.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/country.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/qhttp_rap.h"
#include "m2/record.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

// Carries a request through a state machine: the start step picks a road from sub_process_mode,
// and Main runs the step in sub_seq once per call. Deposits and exchanges first pass the content
// and name checks. A change agreed with the service then keeps a fixed order: the request is
// answered, the game data is changed, the save is prepared, a finish request is sent, and the save
// is committed after its success. save_step_next and save_step_last let these roads share the save
// steps. Failures lead to a new login, back to the title or to the fatal error.
enum : u32 {
  MODE_DEPOSIT = 7,
  MODE_TAKE_BACK = 8,
  MODE_EXCHANGE = 9,
  MODE_TRADE_CHECK = 11,
  MODE_AFTER_DEMO = 12,
  MSG_PLEASE_WAIT = 24,
  MSG_SAVING_AFTER_DEMO = 154,
  MSG_EXCHANGE_REFUSED = 153,
  MSG_ROOM_MAIL = 41,
  MSG_ROOM_FULL = 35,
  SE_DECIDE = 1351,
  POLL_LIMIT = 3600,
  NAME_CHECK_LIMIT = 3601,
  RECORD_DEPOSITS = 28,
  PARTY_MAX = 6,
  BOX_TOTAL_SLOTS = 24 * 30,
  P_HELD_ITEM = 6,
  P_MAIL = 167,
  POST_BYTES = 220,
  POST_REQUEST = 1,
  TOKEN_BYTES = 128,
  NAME_CHARS = 8,
  NAME_KEEP = 7,
  MYVOSK_MODE = 3,
  FADE_FRAMES = 6,
  FADE_BOTH = 0,
  FADE_MAIN = 3,
  WIPE_OUT = 0,
  WIPE_IN = 1,
  RETURN_TITLE = 1,
  RETURN_MYVOSK = 2,
  FROM_DEMO = 9,
};

// The content check's own code for a creature refused twice.
enum : s32 { ERR_REFUSED_TWICE = -7, ERR_NAME_CHECK = -5, ERR_CONNECTION = -15, ERR_FATAL = -13 };

static WorldTradeData *Block(WorldTradeWork *w) { return (WorldTradeData *)w->param->worldTrade; }
static VoskParty *Party(WorldTradeWork *w) { return (VoskParty *)w->param->partySave; }
static GameData *Data(WorldTradeWork *w) { return GSYS_GetGameData(w->param->system); }

// Returning WT_SEQ_STAY lets a step change its successor and leave in one statement. The new step
// runs on the next call of Main, not within this one.
static int Go(WorldTradeWork *w, s32 step) {
  w->sub_seq = step;
  return WT_SEQ_STAY;
}

static void Fade(u32 kind, u32 in) {
  QJL_WipeSet(kind, in ? WIPE_IN : WIPE_OUT, in ? WIPE_IN : WIPE_OUT, 0, FADE_FRAMES, 1, WORLDTRADE_HEAP);
}

static void Message(WorldTradeWork *w, u32 id) { Enter_MessagePrintNoStream(w, w->msg_main, id, 1, 0); }
static void MessageStream(WorldTradeWork *w, u32 id) { Enter_MessagePrint(w, w->msg_main, id, 1, 0); }

// The connection is dropped before a new login.
static void NetShutdown(void) {
  QJL_NetErrShutdown();
  NetState_ClearWifiError();
  QJL_NetErrClear();
  NetState_ClearError();
}

// One frame of waiting for the service: true once it has answered (result
// in *result); the fatal error on the limit's frame.
static bool Poll(WorldTradeWork *w, s32 *result) {
  if (!XvwTr_IsFinished()) {
    // The test holds on one frame only: with poll_frames starting at 0, the 3600th unfinished call
    // shows the error, and later calls go on counting without showing it again.
    if (w->poll_frames++ == (s32)POLL_LIMIT - 1) WorldTrade_ShowFatalError(w);
    return false;
  }
  *result = XvwTr_GetResult();
  w->poll_frames = 0;
  return true;
}

// A new request: its wait and the wait on an unlisted answer start over.
static void Begin(WorldTradeWork *w) {
  w->poll_frames = 0;
  w->unlisted_frames = 0;
}

// An answer the step does not list is read again next frame; past the
// request's limit it takes the fatal road instead of waiting for ever.
static int Unlisted(WorldTradeWork *w) {
  // Poll sets poll_frames back to 0 whenever an answer is there, so repeated unlisted answers
  // would never reach its limit; they need this counter of their own.
  if (w->unlisted_frames++ == (s32)POLL_LIMIT - 1) WorldTrade_ShowFatalError(w);
  return WT_SEQ_STAY;
}

// next is the step taken when the save is prepared but not committed, normally the finish request;
// last is the step taken after the commit.
static void SetSaveNext(WorldTradeWork *w, s32 next, s32 last) {
  w->save_step_next = (u16)next;
  w->save_step_last = (u16)last;
}

// This road drops the connection state and ends in a new login. ReturnTitle below keeps the
// connection and goes back to the menu, so the choice between them decides whether the player
// stays logged in.
static int ErrorMessage(WorldTradeWork *w, s32 code) {
  w->error_code = code;
  NetShutdown();
  return Go(w, UPLOAD_SEQ_ERROR_MESSAGE);
}

static int ReturnTitle(WorldTradeWork *w, s32 code) {
  w->error_code = code;
  return Go(w, UPLOAD_SEQ_RETURN_TITLE_MESSAGE);
}

// The step is left unchanged, so the caller's sub_seq still names the step that failed.
static int Fatal(WorldTradeWork *w) {
  WorldTrade_ShowFatalError(w);
  return WT_SEQ_STAY;
}

u32 Upload_ErrorMessageId(s32 error_code) {
  // Codes -15 to -1 have their own texts, for example -11 gives message 32. Any other code, 0 and
  // positive ones included, gives 159.
  switch (error_code) {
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

u32 Upload_MyVoskelPocketFullCheck(WorldTradeWork *w, XvwTrData *record) {
  const bool party_full = VoskParty_GetVskCount(Party(w)) >= PARTY_MAX;
  const u32 item = VoskParty_GetParam((PartyVsk *)record->vsk, P_HELD_ITEM, nullptr);
  // Mail is tested before the boxes: with six in the party and free box slots, a creature holding
  // mail still gives 2, because a box slot does not help it. Without mail the same state gives 0,
  // and 1 is left for a full party with 720 boxed creatures.
  if (party_full && QVL_ItemIsMail(item)) return 2;
  if (party_full && howManyTotalVosksAreInBoxes(w->param->boxes) >= BOX_TOTAL_SLOTS) return 1;
  return 0;
}

// A creature that must go back to the card needs room there: the party
// or a free box slot (a full card keeps it on the service).
static bool HasRoom(WorldTradeWork *w) {
  if (VoskParty_GetVskCount(Party(w)) < PARTY_MAX) return true;
  return howManyTotalVosksAreInBoxes(w->param->boxes) < BOX_TOTAL_SLOTS;
}

// Called before the game data is changed or a finish request is sent, so the creature stays where
// it is. The player confirms the message and returns to the title.
static int NoRoom(WorldTradeWork *w, u32 message) {
  WorldTrade_TimeIconDel(w);
  Message(w, message);
  WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT_BUTTON, UPLOAD_SEQ_SERVER_TRADE_CHECK_END);
  return WT_SEQ_STAY;
}

// ---------------------------------------------------------------- start, content and name checks

static int SubSeqStart(WorldTradeWork *w) {
  switch (w->sub_process_mode) {
  case MODE_DEPOSIT:
  case MODE_EXCHANGE:
    Message(w, MSG_PLEASE_WAIT);
    WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT, UPLOAD_SEQ_EVIL_CHECK_START);
    // Both modes share the content and name checks; this field remembers which request follows
    // when the checks are through.
    w->name_check_next = w->sub_process_mode == MODE_DEPOSIT ? UPLOAD_SEQ_UPLOAD_START : UPLOAD_SEQ_EXCHANGE_START;
    break;
  case MODE_TAKE_BACK:
    Message(w, MSG_PLEASE_WAIT);
    WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT, UPLOAD_SEQ_DOWNLOAD_START);
    break;
  case MODE_TRADE_CHECK:
    Message(w, MSG_PLEASE_WAIT);
    WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT, UPLOAD_SEQ_SERVER_TRADE_CHECK);
    break;
  case MODE_AFTER_DEMO:
    Message(w, MSG_SAVING_AFTER_DEMO);
    // The title is chosen here because the save that follows ends in UPLOAD_SEQ_END, which does
    // not pick a sub-process itself.
    WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
    WorldTrade_WifiIconAdd();
    // The save after the demo shows the icon on the upper screen.
    WmIcon_SetScreen(TRUE, WORLDTRADE_HEAP);
    w->sub_seq = UPLOAD_SEQ_NOW_SAVE_MESSAGE;
    break;
  default: QJL_ASSERT(0); return WT_SEQ_STAY;
  }
  WorldTrade_TimeIconAdd(w);
  return WT_SEQ_STAY;
}

static int SubSeqMain(WorldTradeWork *) { return WT_SEQ_STAY; }

// The login work holds the token text the login fetched; a login that
// never reached the service leaves it empty.
static bool HasServiceToken(const ServiceTokenResult *token) { return token->token[0] != 0; }
static_assert(sizeof(WorldTradeWork::login_work) >= sizeof(ServiceTokenResult), "the login work holds a token record");

static int EvilCheckStart(WorldTradeWork *w) {
  XvwTrData *d = &w->upload_data;
  // Keeps a copy of the creature as it is about to be checked. A second check after a name change
  // passes here too and refreshes it.
  std::memcpy(w->trade_vsk, d->vsk, sizeof d->vsk);
  // The country is corrected first because the region is then validated against the corrected
  // country, not the one the record came with.
  d->country = (u8)Country_GetValidCountry(d->country, d->province, d->language);
  d->province = (u8)Country_GetValidRegion(d->country, d->province, d->language);
  ServiceTokenResult *token = (ServiceTokenResult *)w->login_work;
  w->http_work = QHttpRap_Create(WORLDTRADE_HEAP, PlayerInfo_GetProfileId(w->param->playerInfo), token);
  // Only a login that fetched the service token can ask for the check; a
  // request without one never reaches the HTTP library, and the result step
  // reads what such a request answers (done, status 0): the HTTP error road.
  if (!HasServiceToken(token)) {
    std::fprintf(stderr, "qzport: %s: the trade station has no service token; the content check is not sent\n",
                 kGameCode);
    return Go(w, UPLOAD_SEQ_EVIL_CHECK_RESULT);
  }
  QHttpRap_BeginPost(w->http_work, WORLDTRADE_HEAP, POST_BYTES, POST_REQUEST);
  QHttpRap_AddPostData(w->http_work, d->vsk, POST_BYTES);
  const BOOL sent = QHttpRap_SendValidate(w->http_work);
  QJL_ASSERT(sent);
  // If sending fails, 1 stands in for the start result, so no request is started; the result step
  // still runs and deals with the outcome.
  const s32 started = sent ? QHttpRap_StartRequest(w->http_work) : 1;
  QJL_ASSERT(started == 0);
  return Go(w, UPLOAD_SEQ_EVIL_CHECK_RESULT);
}

static void FreeHttp(WorldTradeWork *w) {
  // Does nothing when the work is already gone, so the result step and the sub-process's End can
  // both call it without a double release.
  if (!w->http_work) return;
  QHttpRap_FreePostData(w->http_work);
  QHttpRap_Destroy(w->http_work);
  w->http_work = nullptr;
}

static int EvilCheckResult(WorldTradeWork *w) {
  const s32 status = QHttpRap_GetStatus(w->http_work);
  const s32 poll = QHttpRap_Poll(w->http_work);
  if (poll == (s32)QHTTPRAP_IN_PROGRESS) return WT_SEQ_STAY;
  if (poll != 0) {
    // Same outcome as ErrorMessage, but the HTTP work is released before the connection is shut
    // down.
    w->error_code = ERR_CONNECTION;
    FreeHttp(w);
    NetShutdown();
    return Go(w, UPLOAD_SEQ_ERROR_MESSAGE);
  }
  if (status != 200) {
    // Maps the HTTP status to the error number shown: 400 gives 65, 401 gives 66, 408 gives 68 and
    // anything else 67, including the 0 of a request that was not sent.
    QJL_NetErrRecordWifi(status == 400 ? 65 : status == 401 ? 66 : status == 408 ? 68 : 67);
    QJL_NetErrShow(0);
    QHttpRap_EndRequest(w->http_work);
    FreeHttp(w);
    // The error has just been displayed, so this goes to the step that prints no message of its
    // own.
    return Go(w, UPLOAD_SEQ_ERROR_END);
  }
  const u8 *answer = (const u8 *)QHttpRap_GetAnswer(w->http_work);
  w->check_status = QHttpRap_GetCheckStatus(answer);
  w->check_result = (u32)QHttpRap_GetCheckResult(answer, 0);
  // The answer belongs to http_work, so status, result and signature are taken out before
  // FreeHttp. The signature is what the deposit and exchange requests later send along as
  // upload_token.
  std::memcpy(w->upload_token, QHttpRap_GetCheckSignature(answer, 1), TOKEN_BYTES);
  FreeHttp(w);
  if (w->check_status == 0 && w->check_result == 0) return Go(w, UPLOAD_SEQ_NAME_CHECK_START);
  // The first refusal replaces the creature's name and runs the check again, which also fetches a
  // new signature for the changed data. A second refusal gives up with -7, which is message 28.
  // Init resets the counter for each visit.
  if (w->content_check_retries == 1) return ReturnTitle(w, ERR_REFUSED_TWICE);
  w->content_check_retries = 1;
  Upload_ReplaceBadName((PartyVsk *)w->upload_data.vsk, WORLDTRADE_HEAP);
  return Go(w, UPLOAD_SEQ_EVIL_CHECK_START);
}

static int NameCheckStart(WorldTradeWork *w) {
  std::memset(w->name_check_word, 0, sizeof w->name_check_word);
  w->name_check_heap = (s16)WORLDTRADE_HEAP;
  for (u32 i = 0; i < NAME_CHARS; i++) {
    const u16 c = w->upload_data.trainer_name[i];
    // The terminator is not copied; the cleared buffer supplies zeros after the name. A name with
    // its terminator at index 3 fills entries 0 to 2.
    if (c == QJL_StrBufGetTerminator()) break;
    w->name_check_word[i] = c;
  }
  w->name_check_list[0] = w->name_check_word;
  w->name_check_bad_count = 0;
  // The check runs on over later frames, so the list, flags and count it works with live in the
  // work and not on the stack.
  XNC_CheckProfanityExAsync(w->name_check_list, 1, 0, 0, w->name_check_flags, &w->name_check_bad_count, TOKEN_BYTES);
  Begin(w);
  return Go(w, UPLOAD_SEQ_NAME_CHECK_WAIT);
}

static int NameCheckWait(WorldTradeWork *w) {
  if (XNC_CheckProfanityProcess() == 2) {
    // A bad trainer name does not stop the request: it is overwritten in the record to be sent,
    // and the flow goes on as with a good one.
    if (w->name_check_bad_count > 0) {
      QJL_StrBuf *name = Upload_LoadReplaceName((HeapID)((u32)WORLDTRADE_HEAP | (u32)HEAPID_TAIL));
      u16 chars[NAME_CHARS];
      QJL_StrBufStoreString(name, chars, NAME_CHARS);
      QJL_StrBufFree(name);
      // Puts the terminator at index 7, so at most seven characters of the replacement remain,
      // whatever its length.
      chars[NAME_KEEP] = QJL_StrBufGetTerminator();
      std::memcpy(w->upload_data.trainer_name, chars, sizeof chars);
    }
    return Go(w, (s32)w->name_check_next);
  }
  // The 3601st unfinished call gives up with -5, shown as message 163, and the player has to log
  // in again.
  if (w->poll_frames++ == (s32)NAME_CHECK_LIMIT - 1) return ErrorMessage(w, ERR_NAME_CHECK);
  return WT_SEQ_STAY;
}

// ---------------------------------------------------------------- deposit

static int UploadStart(WorldTradeWork *w) {
  XvwTr_Upload(&w->upload_data, w->upload_token, TOKEN_BYTES);
  // The creature is sent before anything is removed from the card. The finish request runs between
  // the prepared save and its commit, and the success step follows the commit.
  SetSaveNext(w, UPLOAD_SEQ_UPLOAD_FINISH, UPLOAD_SEQ_UPLOAD_SUCCESS_MESSAGE);
  Begin(w);
  return Go(w, UPLOAD_SEQ_UPLOAD_RESULT);
}

static int UploadResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0:
    // The creature leaves the game data only after the service has accepted it, and the deposit is
    // counted in the same save.
    Upload_UploadVoskelDataDelete(w, 1);
    RecordAddOne((RecordBlock *)w->param->trainerCard, RECORD_DEPOSITS);
    return Go(w, UPLOAD_SEQ_SAVE);
  case -15: case -14: case -2: case -1: return ErrorMessage(w, r);
  case -13: return Fatal(w);
  default:
    // Refusals from -12 to -4 go back to the title with the connection kept. -13 is caught above,
    // and -3 is in neither group, so it is read again.
    if (r >= -12 && r <= -4) return ReturnTitle(w, r);
    return Unlisted(w);
  }
}

static int UploadFinish(WorldTradeWork *w) {
  XvwTr_UploadFinish();
  w->deposited_flag = 1;
  Begin(w);
  return Go(w, UPLOAD_SEQ_UPLOAD_FINISH_RESULT);
}

// A finish the service refuses leaves the prepared save uncommitted: it is
// cancelled so that the card keeps what it had before the request.
static int FinishRefused(WorldTradeWork *w, s32 r) {
  GameData_CancelSave(Data(w));
  return ReturnTitle(w, r);
}

static int UploadFinishResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0:
    // Clears an older wait, so the title can ask about the new deposit without first showing its
    // wait message.
    w->server_wait_frames = 0;
    return Go(w, UPLOAD_SEQ_SAVE_LAST);
  // The save is already prepared when these arrive, so they are not treated as ordinary connection
  // errors that lead to a new login.
  case -15: case -14: case -13: case -5: case -3: case -2: case -1: return Fatal(w);
  case -12: case -4: return FinishRefused(w, r);
  default: return Unlisted(w);
  }
}

static int UploadSuccessMessage(WorldTradeWork *w) {
  w->deposited_flag = 1;
  WorldTrade_SubProcessChange(w, WT_SUB_DEMO, MODE_DEPOSIT);
  return Go(w, UPLOAD_SEQ_END);
}

// ---------------------------------------------------------------- take back

static int DownloadStart(WorldTradeWork *w) {
  XvwTr_Download(&w->upload_data);
  SetSaveNext(w, UPLOAD_SEQ_DOWNLOAD_FINISH, UPLOAD_SEQ_DOWNLOAD_SUCCESS_MESSAGE);
  Begin(w);
  return Go(w, UPLOAD_SEQ_DOWNLOAD_RESULT);
}

static int DownloadResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0:
    // The deposit has been traded in the meantime, so the trade check takes over and the player's
    // own creature is not given back.
    if (w->upload_data.is_traded) return Go(w, UPLOAD_SEQ_SERVER_TRADE_CHECK);
    // Room is tested before the game data changes, so a full card leaves with a message and no
    // save.
    if (!HasRoom(w)) return NoRoom(w, MSG_ROOM_FULL);
    // What goes back is the copy kept in the card's own trade block, put in its recorded return
    // box, not the record just downloaded.
    Upload_DownloadVoskelDataAdd(w, WorldTradeData_GetVskPtr(Block(w)), WorldTradeData_GetReturnBox(Block(w)), 0);
    return Go(w, UPLOAD_SEQ_SAVE);
  case -15: case -14: case -4: case -3: case -2: return ErrorMessage(w, r);
  case -13: return Fatal(w);
  case -12: return ReturnTitle(w, r);
  default: return Unlisted(w);
  }
}

static int DownloadFinish(WorldTradeWork *w) {
  XvwTr_ReturnFinish();
  Begin(w);
  return Go(w, UPLOAD_SEQ_DOWNLOAD_FINISH_RESULT);
}

static int DownloadFinishResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0: return Go(w, UPLOAD_SEQ_SAVE_LAST);
  case -15: case -14: case -13: case -12: case -5: case -4: case -3: case -2: return Fatal(w);
  default: return Unlisted(w);
  }
}

static int DownloadSuccessMessage(WorldTradeWork *w) {
  // Cleared only now, after the save is committed; until then the deposit still counts as being on
  // the service.
  w->deposited_flag = 0;
  WorldTrade_SubProcessChange(w, WT_SUB_DEMO, MODE_TAKE_BACK);
  return Go(w, UPLOAD_SEQ_END);
}

// ---------------------------------------------------------------- exchange

static XvwTrData *ChosenResult(WorldTradeWork *w) {
  s32 i = w->search_result_index;
  // An index outside the search results falls back to the first entry, so the read stays in
  // bounds.
  if (i < 0 || i >= (s32)WORLDTRADE_SEARCH_MAX) i = 0;
  return &w->search_results[i];
}

static int ExchangeStart(WorldTradeWork *w) {
  // The partner is named by the owner's profile id from the chosen result. upload_data goes out,
  // and exchange_data is where the received creature is read from afterwards.
  XvwTr_Exchange(ChosenResult(w)->owner_profile_id, &w->upload_data, &w->exchange_data, w->upload_token);
  SetSaveNext(w, UPLOAD_SEQ_EXCHANGE_FINISH, UPLOAD_SEQ_EXCHANGE_SUCCESS_MESSAGE);
  Begin(w);
  return Go(w, UPLOAD_SEQ_EXCHANGE_RESULT);
}

static int ExchangeResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0: {
    // No room check stands on this road: the player's own creature is removed before the received
    // one is added.
    Upload_UploadVoskelDataDelete(w, 0);
    PartyVsk *received = (PartyVsk *)w->exchange_data.vsk;
    Upload_ExchangeVoskelDataAdd(w, received);
    Upload_WifiHistoryDataSet((RuderEdazuSurvey *)w->param->survey, &w->exchange_data);
    Upload_MakeTradeExchangeInfo(w, received, &w->exchange_data, &w->upload_data);
    return Go(w, UPLOAD_SEQ_SAVE);
  }
  case -15: case -14: case -2: return ErrorMessage(w, r);
  case -13: return Fatal(w);
  case -5:
    // -5 has its own step here with message 153; going through Upload_ErrorMessageId would show
    // 163. That is why the range below starts at -6.
    w->error_code = r;
    return Go(w, UPLOAD_SEQ_EXCHANGE_FAILED_MESSAGE);
  default:
    if (r >= -12 && r <= -6) return ReturnTitle(w, r);
    return Unlisted(w);
  }
}

static int ExchangeFailedMessage(WorldTradeWork *w) {
  Message(w, MSG_EXCHANGE_REFUSED);
  WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT_BUTTON, UPLOAD_SEQ_END);
  WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
  WorldTrade_TimeIconDel(w);
  WorldTrade_SubLcdMatchObjHide(w);
  return WT_SEQ_STAY;
}

static int ExchangeFinish(WorldTradeWork *w) {
  XvwTr_ExchangeFinish();
  Begin(w);
  return Go(w, UPLOAD_SEQ_EXCHANGE_FINISH_RESULT);
}

static int ExchangeFinishResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0: return Go(w, UPLOAD_SEQ_SAVE_LAST);
  case -15: case -14: case -13: case -12: case -5: case -2: return Fatal(w);
  default: return Unlisted(w);
  }
}

static int ExchangeSuccessMessage(WorldTradeWork *w) {
  WorldTrade_SubProcessChange(w, WT_SUB_DEMO, MODE_EXCHANGE);
  return Go(w, UPLOAD_SEQ_END);
}

// ---------------------------------------------------------------- the deposit check

static int ReturnProcess(WorldTradeWork *w) {
  // sub_process_return was set by the title: 2 goes on to the deposit's own screen, anything else
  // back to the menu.
  if (w->sub_process_return == RETURN_MYVOSK) WorldTrade_SubProcessChange(w, WT_SUB_MYVOSK, MYVOSK_MODE);
  else WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
  return Go(w, UPLOAD_SEQ_END);
}

static int ServerTradeCheck(WorldTradeWork *w) {
  XvwTr_GetTradeResult(&w->upload_data);
  Begin(w);
  return Go(w, UPLOAD_SEQ_SERVER_TRADE_CHECK_RESULT);
}

static int TimeoutSave(WorldTradeWork *w, u32 message) {
  // The nickname is read from the trade block for the message that is printed after the save,
  // while the caller has not yet cleared the block's flag.
  WorldTrade_SetBoxVskNickname(w->word_set, 0, VoskParty_GetBoxVsk(WorldTradeData_GetVskPtr(Block(w))));
  w->save_message_id = message;
  return Go(w, UPLOAD_SEQ_TIMEOUT_SAVE);
}

static int ServerTradeCheckResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  WorldTradeData *block = Block(w);
  switch (r) {
  // 0 leads to a download that compares the service's record with the card, while 1 means a traded
  // creature is waiting to be received.
  case 0: return Go(w, UPLOAD_SEQ_SERVER_DOWNLOAD);
  case 1:
    w->deposited_flag = 1;
    switch (Upload_MyVoskelPocketFullCheck(w, &w->upload_data)) {
    case 0:
      // Carries the fade of both screens over to the closing step here and to the title's Init,
      // which clears it again.
      w->keep_fade = 1;
      w->evolve_check = 1;
      return Go(w, UPLOAD_SEQ_DOWNLOAD_EX_START);
    case 2: return NoRoom(w, MSG_ROOM_MAIL);
    default: return NoRoom(w, MSG_ROOM_FULL);
    }
  case -15: case -14: case -12: case -2: return ErrorMessage(w, r);
  case -13: return Fatal(w);
  case -4:
    w->deposited_flag = 0;
    if (!WorldTradeData_GetFlag(block)) return Unlisted(w);
    // The save starts on the next call of Main, so clearing the flag after this line still gets
    // into it. The creature is not put back on this road; compare -3 below.
    TimeoutSave(w, 3);
    WorldTradeData_SetFlag(block, 0);
    return WT_SEQ_STAY;
  case -3:
    w->deposited_flag = 0;
    // With the flag clear the card holds no creature to give back, and the check is simply over.
    // With it set, the kept copy returns to the player and the flag is cleared in the same save.
    if (!WorldTradeData_GetFlag(block)) return ReturnProcess(w);
    if (!HasRoom(w)) return NoRoom(w, MSG_ROOM_FULL);
    TimeoutSave(w, 2);
    Upload_DownloadVoskelDataAdd(w, WorldTradeData_GetVskPtr(block), WorldTradeData_GetReturnBox(block), 0);
    WorldTradeData_SetFlag(block, 0);
    return WT_SEQ_STAY;
  default: return Unlisted(w);
  }
}

static int ServerDownload(WorldTradeWork *w) {
  XvwTr_Download(&w->upload_data);
  Begin(w);
  return Go(w, UPLOAD_SEQ_SERVER_DOWNLOAD_RESULT);
}

static int ServerDownloadResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0:
    // The card records no deposit, yet the service still has one: the leftover is deleted there.
    // In the other cases the deposit counts as present.
    if (!WorldTradeData_GetFlag(Block(w)) && w->deposited_flag) {
      w->deposited_flag = 0;
      return Go(w, UPLOAD_SEQ_SERVER_VOSK_DELETE);
    }
    w->deposited_flag = 1;
    return ReturnProcess(w);
  case -15: case -14: case -12: case -2: return ErrorMessage(w, r);
  case -13: return Fatal(w);
  case -3:
    w->deposited_flag = 0;
    return ReturnProcess(w);
  // Unlike the other result steps, an unlisted answer ends the check here instead of being read
  // again.
  default: return ReturnProcess(w);
  }
}

static int ServerVoskDelete(WorldTradeWork *w) {
  // No save surrounds this finish request, because the card already records no deposit and nothing
  // on it changes.
  XvwTr_ReturnFinish();
  Begin(w);
  return Go(w, UPLOAD_SEQ_SERVER_VOSK_DELETE_WAIT);
}

static int ServerVoskDeleteWait(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0: return ReturnProcess(w);
  case -15: case -14: case -13: case -12: case -2: return Fatal(w);
  case -5: case -4: case -3: return ErrorMessage(w, r);
  default: return Unlisted(w);
  }
}

static int ServerTradeCheckEnd(WorldTradeWork *w) {
  WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
  return Go(w, UPLOAD_SEQ_END);
}

static int DownloadExStart(WorldTradeWork *w) {
  // Here the creature comes from the service's record, unlike the plain take-back, which restores
  // the card's own copy.
  PartyVsk *received = (PartyVsk *)w->upload_data.vsk;
  Upload_DownloadVoskelDataAdd(w, received, WorldTradeData_GetReturnBox(Block(w)), w->upload_data.is_traded);
  Upload_WifiHistoryDataSet((RuderEdazuSurvey *)w->param->survey, &w->upload_data);
  Upload_MakeTradeExchangeInfo(w, received, &w->upload_data, nullptr);
  // Cleared before the save starts, so the received creature and the end of the deposit are
  // written together.
  WorldTradeData_SetFlag(Block(w), 0);
  SetSaveNext(w, UPLOAD_SEQ_DOWNLOAD_EX_FINISH, UPLOAD_SEQ_DOWNLOAD_SUCCESS_MESSAGE);
  return Go(w, UPLOAD_SEQ_SAVE);
}

static int DownloadExFinish(WorldTradeWork *w) {
  XvwTr_DeleteFinish();
  Begin(w);
  return Go(w, UPLOAD_SEQ_DOWNLOAD_EX_FINISH_RESULT);
}

static int DownloadExFinishResult(WorldTradeWork *w) {
  s32 r;
  if (!Poll(w, &r)) return WT_SEQ_STAY;
  switch (r) {
  case 0: return Go(w, UPLOAD_SEQ_SAVE_LAST);
  case -12: case -4: w->error_code = r; return Fatal(w);
  case -15: case -14: case -13: case -2: return Fatal(w);
  case -3: return ErrorMessage(w, r);
  default: return Unlisted(w);
  }
}

// ---------------------------------------------------------------- saves

static int NowSaveMessage(WorldTradeWork *w) {
  // No service request has to be confirmed here, so the prepared save goes straight on to its
  // commit.
  SetSaveNext(w, UPLOAD_SEQ_SAVE_LAST, UPLOAD_SEQ_END);
  return Go(w, UPLOAD_SEQ_SAVE);
}

static int SubSeqSave(WorldTradeWork *w) {
  GameData_StartSave(Data(w));
  // The added 2 keeps the countdown above the 1 that the next step tests for. A value of 2 takes
  // two calls: the first lowers it to 1, the second finds 1 and moves on.
  w->msg_frames = QJL_RandomLC(60) + 2;
  return Go(w, UPLOAD_SEQ_SAVE_RANDOM_WAIT);
}

static int SaveRandomWait(WorldTradeWork *w) {
  if (w->msg_frames-- == 1) return Go(w, UPLOAD_SEQ_SAVE_WAIT);
  return WT_SEQ_STAY;
}

// A failed save takes the fatal road: nothing of it reaches the card.
static int SaveFailed(WorldTradeWork *w) { return Fatal(w); }

static int SaveWait(WorldTradeWork *w) {
  // 1 means the save is prepared and waits for its commit. GameData_UpdateSave is not called again
  // until SaveLast, which is how the finish request gets its turn before the card is final.
  switch (GameData_UpdateSave(Data(w))) {
  case 1: return Go(w, w->save_step_next);
  case 3: return SaveFailed(w);
  default: return WT_SEQ_STAY;
  }
}

static int SaveLast(WorldTradeWork *w) {
  switch (GameData_UpdateSave(Data(w))) {
  // 2 means the commit is done; 3 is a failure, and any other value waits another frame.
  case 2:
    WorldTrade_TimeIconDel(w);
    return Go(w, w->save_step_last);
  case 3: return SaveFailed(w);
  default: return WT_SEQ_STAY;
  }
}

static int TimeoutSaveStart(WorldTradeWork *w) {
  GameData_StartSave(Data(w));
  return Go(w, UPLOAD_SEQ_TIMEOUT_SAVE_WAIT);
}

static int TimeoutSaveWait(WorldTradeWork *w) {
  // This save has no service request in its middle, so one step drives it to the end: 1 is not
  // singled out, and the wait goes on until 2 or 3.
  switch (GameData_UpdateSave(Data(w))) {
  case 2:
    WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
    WorldTrade_TimeIconDel(w);
    Message(w, w->save_message_id);
    WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT_BUTTON, UPLOAD_SEQ_SERVER_TRADE_CHECK_END);
    return WT_SEQ_STAY;
  case 3: return SaveFailed(w);
  default: return WT_SEQ_STAY;
  }
}

// ---------------------------------------------------------------- errors and the end

static int LeaveForLogin(WorldTradeWork *w) {
  WorldTrade_SubProcessChange(w, WT_SUB_ENTER, WT_MODE_RELOGIN);
  WorldTrade_TimeIconDel(w);
  // A request still running has to be cancelled before the service is ended; with nothing running
  // the cancel steps are skipped.
  return XvwTr_IsFinished() ? UPLOAD_SEQ_SERVER_SERVICE_END : UPLOAD_SEQ_CANCEL;
}

static int SubSeqErrorMessage(WorldTradeWork *w) {
  MessageStream(w, Upload_ErrorMessageId(w->error_code));
  // The step after the message is settled now, while the text is still printing, by whether a
  // request is running at this moment.
  WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT, (u32)LeaveForLogin(w));
  return WT_SEQ_STAY;
}

static int SubSeqErrorEnd(WorldTradeWork *w) { return Go(w, LeaveForLogin(w)); }

static int ReturnTitleMessage(WorldTradeWork *w) {
  MessageStream(w, Upload_ErrorMessageId(w->error_code));
  WorldTrade_SetNextSeq(w, UPLOAD_SEQ_MESSAGE_WAIT, UPLOAD_SEQ_END);
  WorldTrade_SubProcessChange(w, WT_SUB_TITLE, 0);
  WorldTrade_TimeIconDel(w);
  // The match objects on the sub screen are hidden only if a search left results behind.
  if (w->search_result_count > 0) WorldTrade_SubLcdMatchObjHide(w);
  return WT_SEQ_STAY;
}

static int SubSeqCancel(WorldTradeWork *w) {
  w->poll_frames = 0;
  XvwTr_Cancel();
  return Go(w, UPLOAD_SEQ_CANCEL_WAIT);
}

static int CancelWait(WorldTradeWork *w) {
  if (!XvwTr_IsFinished()) {
    // A cancel that never finishes is given up on the 3600th call, and the service is ended
    // anyway.
    if (w->poll_frames++ == (s32)POLL_LIMIT - 1) return Go(w, UPLOAD_SEQ_SERVER_SERVICE_END);
    return WT_SEQ_STAY;
  }
  switch (XvwTr_GetResult()) {
  case -15: case -14: case -12: case -2: return Go(w, UPLOAD_SEQ_SERVER_SERVICE_END);
  case -13: return Fatal(w);
  default: return WT_SEQ_STAY;
  }
}

static int ServerServiceEnd(WorldTradeWork *w) {
  // The road to a new login ends the service here; SubSeqEnd does not, so returning to the title
  // keeps it running.
  XvwTr_End();
  WorldTrade_TimeIconDel(w);
  Fade(FADE_BOTH, 0);
  w->sub_seq = UPLOAD_SEQ_START;
  return WT_SEQ_END;
}

static int SubSeqEnd(WorldTradeWork *w) {
  WorldTrade_TimeIconDel(w);
  // Both screens fade out only when keep_fade asks for it and the sub screen is not already fully
  // black at -16.
  Fade(w->keep_fade == 1 && GXS_GetMasterBrightness() != -16 ? FADE_BOTH : FADE_MAIN, 0);
  w->sub_seq = UPLOAD_SEQ_START;
  return WT_SEQ_END;
}

static int MessageWait(WorldTradeWork *w) {
  if (!WorldTrade_PrintIsBusy(&w->print_work)) w->sub_seq = (s32)w->sub_seq_next;
  return WT_SEQ_STAY;
}

static int MessageWaitButton(WorldTradeWork *w) {
  const bool idle = !WorldTrade_PrintIsBusy(&w->print_work);
  // The A button counts only after the text is printed, but a touch moves on even while it is
  // still printing.
  if ((idle && (GCTX_HIDGetPressedKeys() & KEY_A)) || QJL_HIDIsTouchPressed()) {
    QJL_SndSEPlay(SE_DECIDE);
    w->sub_seq = (s32)w->sub_seq_next;
  }
  return WT_SEQ_STAY;
}

typedef int (*UploadStep)(WorldTradeWork *w);
// Indexed by the UPLOAD_SEQ_ values, so a new step has to be inserted at the same place in both.
// Too many entries fail to compile, but a missing one would leave a null pointer at the end.
QZ_MACHDATA static UploadStep sUploadSubSeqTable[UPLOAD_SEQ_COUNT] = {
    SubSeqStart,          SubSeqMain,          EvilCheckStart,         EvilCheckResult,
    NameCheckStart,       NameCheckWait,       UploadStart,            UploadResult,
    UploadFinish,         UploadFinishResult,  UploadSuccessMessage,   DownloadStart,
    DownloadResult,       DownloadFinish,      DownloadFinishResult,   DownloadSuccessMessage,
    ExchangeStart,        ExchangeResult,      ExchangeFinish,         ExchangeFinishResult,
    ExchangeSuccessMessage, ExchangeFailedMessage, ServerTradeCheck,   ServerTradeCheckResult,
    ServerDownload,       ServerDownloadResult, ServerVoskDelete,      ServerVoskDeleteWait,
    ServerTradeCheckEnd,  DownloadExStart,     DownloadExFinish,       DownloadExFinishResult,
    NowSaveMessage,       SubSeqSave,          SaveRandomWait,         SaveWait,
    SaveLast,             TimeoutSaveStart,    TimeoutSaveWait,        SubSeqErrorMessage,
    SubSeqErrorEnd,       ReturnTitleMessage,  SubSeqCancel,           CancelWait,
    ServerServiceEnd,     SubSeqEnd,           MessageWait,            MessageWaitButton,
};

// ---------------------------------------------------------------- the sub-process

static void SubLayersOff(std::initializer_list<u32> layers) {
  for (u32 l : layers)
    if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(l)) QJL_BGSysSetBGEnabled(l, FALSE);
}

int WorldTrade_Upload_Init(WorldTradeWork *work, int) {
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  for (u32 l : {0u, 1u, 2u}) WorldTrade_LayerCreate(l, 0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  if (work->sub_process_mode == MODE_TRADE_CHECK) SubLayersOff({4u, 6u});
  WorldTrade_MainWinGraphicSet(0);
  // While the walk-in is not done, sub screen layers 4 and 5 and its objects stay hidden.
  if (!work->hero_demo_done) {
    SubLayersOff({4u, 5u});
    QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
  }
  // After the demo the sub screen's graphics are loaded again; from other screens this step is
  // left out.
  if (work->sub_process_old == WT_SUB_DEMO) {
    WorldTrade_SubLcdBgGraphicSet(work);
    WorldTrade_SubLcdWinGraphicSet(work);
  }
  work->talk_win = WorldTrade_WinAdd(0, 2, 19, 27, 4, WT_WIN_PALETTE, 0);
  WorldTrade_SetPartnerExchangePos(work);
  Fade(FADE_MAIN, 1);
  WorldTrade_WifiIconAdd();
  work->sub_seq = UPLOAD_SEQ_START;
  work->keep_sublcd = 0;
  work->content_check_retries = 0;
  return WT_STEP_FADE_IN;
}

int WorldTrade_Upload_Main(WorldTradeWork *work, int) {
  const s32 s = work->sub_seq;
  // A step outside the table ends the sub-process instead of calling through a bad entry.
  if (s < 0 || s >= (s32)UPLOAD_SEQ_COUNT) return WT_SEQ_END;
  return sUploadSubSeqTable[s](work);
}

int WorldTrade_Upload_End(WorldTradeWork *work, int) {
  if (GXS_GetMasterBrightness() != 0) WorldTrade_SetPartnerExchangePosIsReturns(work);
  // Covers a visit that ends while the content check still holds its HTTP work.
  FreeHttp(work);
  WorldTrade_PrintClear(&work->print_work);
  WorldTrade_WinDel(&work->talk_win);
  for (u32 l : {0u, 1u, 2u}) WorldTrade_LayerRelease(l);
  WorldTrade_SubLcdBgExit(work);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
