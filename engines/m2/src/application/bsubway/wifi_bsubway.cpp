// The battle subway's online mode: one pass through its steps from the login
// to the logout. Every failure leads to the link's close, so an opened link
// is always closed, and the logout runs whenever the login succeeded and no
// error screen was shown. The world battle service and the word check are
// outside this program.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wifi_bsubway.h"
#include "m2/wifi_list.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

#include "xnc/xnc_offline.h"

// The world battle service and the word check, outside this program (their
// functions are trapped).
extern "C" {
// Requests made through this service finish later: callers poll XvwBt_IsFinished and then read
// XvwBt_GetResult, where a negative value is a failure.
s32 XvwBt_Init(u32 profileId, u64 friendKey, u32 value);
void XvwBt_End(void);
s32 XvwBt_GetServerState(void);
s32 XvwBt_SetProfile(const void *profile, void *result);
void XvwBt_Process(void);
void XvwBt_Cancel(void);
s32 XvwBt_IsFinished(void);
s32 XvwBt_GetResult(void);
BOOL XNC_CheckProfanityExAsync(const u16 *const *texts, s32 count, s32 a, s32 b, s32 *results, s32 *badWords,
                               s32 size);
}

namespace QZ_NS {

QZ_MACHDATA PROC_FUNCTIONS WIFI_BSUBWAY_PROC_FUNCTIONS = {WifiBSubway_ProcInit, WifiBSubway_ProcMain,
                                                          WifiBSubway_ProcExit};

namespace {

enum : u32 {
  OVL_HTTP = 189,
  OVL_LOGIN = 190,
  MUSIC = 1153,
  MUSIC_FADE = 6,
  MUSIC_RESUME_FADE = 60,
  GAME_TYPE = 44,
  MSG_CONNECTING = 26,
  NAME_BANK = 101,
  PROFANITY_DONE = 2,
  NAME_CHARS = 8,
  BSUBWAY_TEXT_SIZE = 128,
  ERROR_KIND_SERVICE = 1,
};

#if QZ_EDITION == 23
// Index of the replacement name in bank NAME_BANK, which differs by edition;
// WifiBSubwayUpload_WaitCheckName loads it when the player's name is refused.
constexpr u32 kDefaultNameMessage = 25;
#else
constexpr u32 kDefaultNameMessage = 24;
#endif

BOOL Fading() { return QJL_FadeIsRunning(); }

// Level 16 is the black end: step 4 runs 16 to 0 to reveal the screens and step 14 runs 0 to 16 to
// hide them.
void FadeScreens(s32 from, s32 to) { QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, from, to, 1); }

} // namespace

// ---------------------------------------------------------------- the error record

void WifiBSubwayError_StartXvw(WifiBSubwayError *e) {
  e->timeOut = 0;
  e->frames = 0;
}

void WifiBSubwayError_StartHttp(WifiBSubwayError *e) {
  e->timeOut = 0;
  e->frames = 0;
}

// Meant to be called once per pass of an HTTP wait. It shares the frames counter with
// WifiBSubwayError_WaitXvw, so the two kinds of wait can't overlap without a restart between them.
void WifiBSubwayError_CountHttp(WifiBSubwayError *e) {
  if (++e->frames >= (s16)WIFI_BSUBWAY_WAIT_LIMIT) e->timeOut = 1;
}

// Kind 3 marks an HTTP failure. WifiBSubway_PrintError tests for it and then reads httpStatus, so
// both fields are set together.
void WifiBSubwayError_SetHttpError(WifiBSubwayError *e, s32 status) {
  e->checkError = 3;
  e->httpStatus = status;
}

void WifiBSubwayError_SetCheckError(WifiBSubwayError *e, s32 kind) { e->checkError = kind; }

BOOL WifiBSubwayError_IsError(const WifiBSubwayError *e) {
  return e->serviceResult < 0 || e->checkError != 0 || e->timeOut != 0;
}

// Returns TRUE once the request has ended, whether it succeeded or failed, so callers must look at
// the error record as well. For example, a result of -3 is stored in serviceResult and still
// returns TRUE, while a result of 5 goes to *result if the caller passed a pointer.
BOOL WifiBSubwayError_WaitXvw(WifiBSubwayError *e, s32 *result) {
  if (!XvwBt_IsFinished()) {
    if (++e->frames >= (s16)WIFI_BSUBWAY_WAIT_LIMIT) {
      // A time-out still returns FALSE, so the waiting step does not advance. The check at the top
      // of WifiBSubway_ProcMain sees timeOut and moves to step 20 instead.
      XvwBt_Cancel();
      e->timeOut = 1;
    }
    return FALSE;
  }
  const s32 r = XvwBt_GetResult();
  switch (r) {
  case -7: case -6: case -4: case -3: case -2: case -1:
    e->serviceResult = r;
    break;
  default:
    if (r < 0) QJL_NetErrShowWifi(ERROR_KIND_SERVICE);
    else if (result) *result = r;
    break;
  }
  return TRUE;
}

// The service result takes priority over the check error, and a time-out is what remains. It
// expects WifiBSubwayError_IsError to hold already, with kind 3 handled by the caller; otherwise
// the last line would report a time-out that did not happen.
u32 WifiBSubwayError_GetMessage(const WifiBSubwayError *e) {
  switch (e->serviceResult) {
  case -1: return 15;
  case -2: return 16;
  case -3: return 20;
  case -4: return 18;
  case -6: return 17;
  case -7: return 19;
  default: break;
  }
  if (e->serviceResult < 0) return 22;
  if (e->checkError == 1 || e->checkError == 2) return 23;
  return 16;  // the time-out
}

// Picks the number to record, and displays nothing itself. A status without its own case, such as
// 500, gives 67.
u32 WifiBSubwayError_ShowHttpError(const WifiBSubwayError *e) {
  switch (e->httpStatus) {
  case 400: return 65;
  case 401: return 66;
  case 408: return 68;
  default: return 67;
  }
}

// ---------------------------------------------------------------- login, link and logout

void WifiBSubway_CallLogin(WifiBSubwayWork *w) {
  w->login = {};
  w->login.gameData = w->gameData;
  w->login.kind = 0;
  w->login.variant = 1;
  w->login.service = GAME_TYPE;
  w->login.token = &w->token;
  w->login.entryMode = 0;
  w->login.keepMusic = 1;
  GSYS_QueueProc(w->param->system, OVL_LOGIN, &WIFILOGIN_PROC_FUNCTIONS, &w->login);
}

u32 WifiBSubway_GetLoginResult(const WifiBSubwayWork *w) { return w->login.result; }

void WifiBSubway_CallLogout(WifiBSubwayWork *w) {
  w->logout = {w->gameData, 0, 1, 1, 0};
  GSYS_QueueProc(w->param->system, OVL_LOGIN, &WIFILOGOUT_PROC_FUNCTIONS, &w->logout);
}

void WifiBSubway_Connect(WifiBSubwayWork *w) {
  // A profile id of 0 means none has been assigned yet. It is filled in before XvwBt_Init because
  // the id is read back from the player data for that call.
  if (PlayerInfo_GetProfileId(w->player) == 0)
    PlayerInfo_InitProfileId(w->player, (u32)WifiList_GetMyGSID(w->friends));
  const u64 key = XNC_CreateFriendKey(WifiList_GetMyUserData(w->friends));
  XvwBt_Init(PlayerInfo_GetProfileId(w->player), key, 0);
  XvwBt_GetServerState();
  WifiBSubwayError_StartXvw(&w->error);
  // From here the error check and XvwBt_Process in WifiBSubway_ProcMain become active, and
  // WifiBSubway_WaitDisconnect has a link to close.
  w->linkOpen = 1;
}

BOOL WifiBSubway_WaitConnect(WifiBSubwayWork *w) { return WifiBSubwayError_WaitXvw(&w->error, nullptr); }

void WifiBSubway_Disconnect(WifiBSubwayWork *w) {
  // With no request running there is nothing to cancel; WifiBSubway_WaitDisconnect then ends the
  // link on its first call.
  if (!w->linkOpen || XvwBt_IsFinished()) return;
  XvwBt_Cancel();
  WifiBSubwayError_StartXvw(&w->error);
}

// Polled until TRUE. The link is ended after any cancelled request has finished, and clearing
// linkOpen makes later calls return TRUE without ending it twice.
BOOL WifiBSubway_WaitDisconnect(WifiBSubwayWork *w) {
  if (!w->linkOpen) return TRUE;
  if (!XvwBt_IsFinished()) return FALSE;
  XvwBt_End();
  w->linkOpen = 0;
  return TRUE;
}

// ---------------------------------------------------------------- the name and the profile

void WifiBSubwayUpload_CheckName(WifiBSubwayUpload *u, const PlayerInfo *info) {
  std::memcpy(u->info, info, sizeof(PlayerInfo));
  std::memset(u->name, 0, sizeof u->name);
  // Copies up to 8 characters and stops at the terminator, which is not copied; the rest of the
  // buffer stays zero from the memset.
  for (u32 i = 0; i < NAME_CHARS && info->name[i] != QJL_StrBufGetTerminator(); i++) u->name[i] = info->name[i];
  u->nameList[0] = u->name;
  u->badWords = 0;
  XNC_CheckProfanityExAsync(u->nameList, 1, 0, 0, &u->nameResult, &u->badWords, BSUBWAY_TEXT_SIZE);
}

// Returns 0 while the check is running, 1 when the name is accepted and 2 when bad words were
// found. Step 10 treats 1 and 2 alike.
u32 WifiBSubwayUpload_WaitCheckName(WifiBSubwayUpload *u) {
  if (XNC_CheckProfanityProcess() != (s32)PROFANITY_DONE) return 0;
  if (u->badWords <= 0) return 1;
  // A name with bad words gives way to the default one.
  if (QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, NAME_BANK, u->heapId)) {
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, kDefaultNameMessage);
    if (s) copyTrainerNameFromStrbuf(u->info, s), QJL_StrBufFree(s);
    QJL_MsgDataFree(m);
  }
  return 2;
}

void WifiBSubwayUpload_SetProfile(WifiBSubwayUpload *u, WifiBSubwayError *e, WifiBSubwayWork *w) {
  XvwProfile &p = u->profile;
  std::memset(&p, 0, sizeof p);
  p.version = (u8)QZ_EDITION;
  p.region = TrainerInfo_GetRegion(u->info);
  p.country = RuderEdazuVisitor_GetCountry(u->info);
  p.province = RuderEdazuVisitor_GetProvince(u->info);
  p.trainerId = getTrainerID(u->info);
  // Taken from the copy, so this has to run after WifiBSubwayUpload_WaitCheckName has had its
  // chance to replace the name.
  std::memcpy(p.name, u->info->name, sizeof p.name);
  XvwBt_SetProfile(&p, u->profileResult);
  WifiBSubwayError_StartXvw(e);
  WifiBSubwayUpload_FillPlayer(u, w);
}

BOOL WifiBSubwayUpload_WaitProfile(WifiBSubwayUpload *u, WifiBSubwayError *e) {
  if (!WifiBSubwayError_WaitXvw(e, nullptr)) return FALSE;
  if (!WifiBSubwayError_IsError(e)) u->profileSet = 1;
  return TRUE;
}

// Called from both the error path and the final cleanup; the null test and the reset at the end
// make the second call do nothing. The error callback is removed first so it can't fire during the
// teardown.
void WifiBSubwayUpload_CancelCheck(WifiBSubwayUpload *u) {
  if (!u->check) return;
  XNCRap_SetErrorFunc(nullptr, nullptr);
  // A running request is ended before its wrapper goes.
  QHttpRap_EndRequest(u->check);
  QHttpRap_FreePostData(u->check);
  QHttpRap_Destroy(u->check);
  u->check = nullptr;
}

void WifiBSubwayUpload_Free(WifiBSubwayUpload *u) { WifiBSubwayUpload_CancelCheck(u); }

void WifiBSubway_FreeCodeIn(WifiBSubwayWork *w) {
  if (w->codeInput) CodeInParam_Free((CodeInParam *)w->codeInput);
  w->codeInput = nullptr;
}

// Runs one pass of the chosen job: 0 means call again, 1 means success and other values mean
// failure. An unknown job returns 2 and so ends at once.
u32 WifiBSubway_RunMode(WifiBSubwayWork *w) {
  switch (w->param->job) {
  case WIFI_BSUBWAY_JOB_UPLOAD: return WifiBSubway_UploadMain(w);
  case WIFI_BSUBWAY_JOB_TRAINS: return WifiBSubway_DownloadTrainMain(w);
  case WIFI_BSUBWAY_JOB_LEADERS: return WifiBSubway_DownloadLeadersMain(w);
  default: return 2;
  }
}

// TRUE means a message is being printed and step 21 must wait for it. FALSE sends the process
// straight to the disconnect, either because the error belongs to the network error screen or
// because there is nothing to print.
BOOL WifiBSubway_PrintError(WifiBSubwayWork *w) {
  WifiBSubwayUpload_CancelCheck(&w->upload);
  if (XNCRapCommon_CheckError(TRUE, FALSE)) return FALSE;
  if (QJL_NetErrCheck()) return FALSE;  // shown at step 16
  if (!WifiBSubwayError_IsError(&w->error)) return FALSE;
  if (w->error.checkError == 3) {
    QJL_NetErrRecordWifi(WifiBSubwayError_ShowHttpError(&w->error));
    return FALSE;
  }
  WifiBSubwayView_StopWaitIcon(&w->view);
  WifiBSubwayView_Print(&w->view, WifiBSubwayError_GetMessage(&w->error));
  return TRUE;
}

// ---------------------------------------------------------------- the process

int WifiBSubway_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVL_HTTP);
  QJL_HeapCreateChild(1, WIFI_BSUBWAY_HEAP, WIFI_BSUBWAY_HEAP_SIZE);
  WifiBSubwayWork *w = (WifiBSubwayWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiBSubwayWork), WIFI_BSUBWAY_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = (WifiBSubwayParam *)param;
  // This value stays if the run is broken off by an error. A completed job changes it to 0 or 2,
  // and a failed login to 2.
  w->param->result = 1;
  GameData *gd = GSYS_GetGameData(w->param->system);
  w->gameData = gd;
  w->friends = GameData_GetWifiList(gd);
  w->player = GetGameDataPlayerInfo(gd);
  w->onlineSave = GameData_GetBSubwayWifiData(gd);
  w->scoreSave = GameData_GetBSubwayScoreData(gd);
  std::memset(&w->room, 0, sizeof w->room);
  std::memset(&w->upload, 0, sizeof w->upload);
  w->upload.heapId = WIFI_BSUBWAY_HEAP;
  w->upload.onlineSave = w->onlineSave;
  w->upload.scoreSave = w->scoreSave;
  // Allocated here because WifiBSubwayUpload_CheckName copies the player info into it;
  // WifiBSubway_ProcExit frees it before the heap is deleted.
  w->upload.info = PlayerInfo_Create(WIFI_BSUBWAY_HEAP);
  std::memset(&w->error, 0, sizeof w->error);
  return 1;
}

int WifiBSubway_ProcMain(QJL_Proc *, int *, void *, void *work) {
  WifiBSubwayWork *w = (WifiBSubwayWork *)work;
  // Errors are diverted in one place so the steps need no handling of their own. The test waits
  // for a fade or a save to end, and stops at step 13 so that the closing steps can't be sent back
  // to step 20.
  if (w->step <= 13 && !Fading() && w->linkOpen && !w->saving &&
      (WifiBSubwayError_IsError(&w->error) || QJL_NetErrCheck()))
    w->step = 20;
  BOOL done = FALSE;
  switch (w->step) {
  case 0:
    QJL_SndBGMFadeOut(MUSIC_FADE);
    w->step = 1;
    break;
  case 1:
    if (QJL_SndBGMIsFading()) break;
    // The current music is paused and pushed before the mode's own track starts, so
    // WifiBSubway_ProcExit can pop it and carry on from there.
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    QJL_SndBGMPlay(MUSIC, 0xFFFF);
    QJL_SndBGMFadeIn(MUSIC_FADE);
    w->step = 2;
    break;
  case 2:
    WifiBSubway_CallLogin(w);
    w->step = 3;
    break;
  case 3:
    // Read without polling, so the queued login must have run to its end before this process is
    // called again. A failed login skips to step 17, since neither the view nor the link exists
    // yet.
    if (WifiBSubway_GetLoginResult(w) != 0) {
      w->param->result = 2;
      w->step = 17;
    } else {
      w->step = 4;
    }
    break;
  case 4:
    WifiBSubwayView_Init(&w->view, WIFI_BSUBWAY_HEAP);
    FadeScreens(16, 0);
    w->step = 5;
    break;
  case 5:
    if (!Fading()) w->step = 6;
    break;
  case 6:
    WifiBSubway_Connect(w);
    WifiBSubwayView_Print(&w->view, MSG_CONNECTING);
    WifiBSubwayView_StartWaitIcon(&w->view);
    w->step = 7;
    break;
  case 7:
    if (WifiBSubway_WaitConnect(w)) w->step = 8;
    break;
  case 8:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->step = 9;
    break;
  case 9:
    WifiBSubwayUpload_CheckName(&w->upload, w->player);
    w->step = 10;
    break;
  case 10:
    if (WifiBSubwayUpload_WaitCheckName(&w->upload) != 0) w->step = 11;
    break;
  case 11:
    WifiBSubwayUpload_SetProfile(&w->upload, &w->error, w);
    w->step = 12;
    break;
  case 12:
    if (WifiBSubwayUpload_WaitProfile(&w->upload, &w->error)) w->step = 13;
    break;
  case 13: {
    const u32 r = WifiBSubway_RunMode(w);
    if (r == 0) break;
    // The job's 1 becomes result 0 for the caller, and its other end values become 2.
    w->param->result = r == 1 ? 0 : 2;
    w->step = 14;
    break;
  }
  case 14:
    WifiBSubway_Disconnect(w);
    FadeScreens(0, 16);
    w->step = 15;
    break;
  case 15:
    // The close is tested first so it advances during the fade; the view is freed once the link is
    // closed and the screens are dark.
    if (!WifiBSubway_WaitDisconnect(w) || Fading()) break;
    WifiBSubwayView_Free(&w->view);
    w->step = 16;
    break;
  case 16:
    // Shows an error recorded earlier, such as the HTTP one from WifiBSubway_PrintError. The
    // logout is queued when no screen was shown.
    if (!QJL_NetErrShow(0)) WifiBSubway_CallLogout(w);
    w->step = 17;
    break;
  case 17:
    QJL_SndBGMFadeOut(MUSIC_FADE);
    w->step = 18;
    break;
  case 18:
    if (!QJL_SndBGMIsFading()) w->step = 19;
    break;
  case 19:
    done = TRUE;
    break;
  case 20:
    w->step = WifiBSubway_PrintError(w) ? 21 : 14;
    break;
  default:
    // Step 21: keeps the error message up until its printing is finished, then closes the link.
    if (WifiBSubwayView_WaitPrint(&w->view)) w->step = 14;
    break;
  }
  // Runs after the switch, so a link opened in step 6 is serviced in the same call, and one ended
  // in step 15 is not touched again. A cancelled request also needs these calls while step 15
  // waits.
  if (w->linkOpen) XvwBt_Process();
  WifiBSubwayView_Update(&w->view);
  return done ? 1 : 0;
}

int WifiBSubway_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  WifiBSubwayWork *w = (WifiBSubwayWork *)work;
  WifiBSubway_FreeCodeIn(w);
  WifiBSubwayUpload_Free(&w->upload);
  if (w->upload.info) QJL_HeapFree(w->upload.info);
  // Covers the failed login path too, where step 15 was never reached. After a normal run this is
  // a second call on the same view.
  WifiBSubwayView_Free(&w->view);
  QJL_ProcReleaseSubsystem(proc);
  // The work area lives in this heap, so everything reached through w is released before this
  // point.
  QJL_HeapDelete(WIFI_BSUBWAY_HEAP);
  QJL_OvlUnload(OVL_HTTP);
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(MUSIC_RESUME_FADE);
  return 1;
}

} // namespace QZ_NS
