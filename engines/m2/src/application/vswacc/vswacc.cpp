// The account screen's process and its states: the question, the upload
// of the save image, the game sync ID over two pages, the save, and the
// errors the server or the HTTP layer report.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/vswacc.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

// Runs the screen as a chain of state functions: VswAcc_ProcMain calls the one held in
// VswAccWork.state once a pass, and a state takes a small step or waits, then names its successor.
// Creating an account leads from the question through the upload and two ID pages to the save;
// showing the ID alone skips all that. Both paths end in the fade-out, which clears the state and
// so ends the process. The request object can be absent or vanish on a disconnect, so states test
// it before use.
QZ_MACHDATA PROC_FUNCTIONS VSWACC_PROC_FUNCTIONS = {VswAcc_ProcInit, VswAcc_ProcMain, VswAcc_ProcExit};

QZ_MACHDATA u16 sVswAccIdChars[VSWACC_ID_ALPHABET];
QZ_ASSET(QZ_GAME_CODE, "vswacc_sVswAccIdChars", sVswAccIdChars, "u16")
QZ_MACHDATA u16 sVswAccIdTagParam;
QZ_ASSET(QZ_GAME_CODE, "vswacc_sVswAccIdTagParam", sVswAccIdTagParam, "u16")

namespace {

enum : u32 {
  OVL_HTTP = 189,
  MUSIC = 1155,
  MUSIC_FADE = 6,
  MSG_ASK = 2,
  MSG_CREATING = 3,
  MSG_SAVING = 6,
  MSG_ID_ONLY = 7,
  MSG_ID_FIRST = 8,
  MSG_ID_SECOND = 9,
  MSG_SAVED = 11,
  MSG_HTTP_ERROR = 20,
  MSG_503 = 22,
  MSG_502 = 23,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  ANSWER_OK = 0,
  ANSWER_EXISTS = 2,
};

void Set(VswAccWork *w, VswAccState s) { w->state = s; }
u32 AnyKey() { return GCTX_HIDGetPressedKeys(); }
// Polling has effects: it lets A continue a paused text and frees the stream once it is done, so a
// waiting state must call it on each pass.
BOOL Printed(VswAccWork *w) { return VswAccMessage_IsPrintFinished(w->message); }
void Wipe(u32 kind, u16 colour, HeapID heap) { QJL_WipeSet(0, kind, kind, colour, 6, 1, heap); }

void ShowId(VswAccWork *w) { VswAccMessage_ShowJorvixId(w->message, w->profileId, 0); }

} // namespace

// Server codes 1 and 3 to 10 map to the message 11 higher: 3 gives 14 and 10 gives 21. Code 2
// counts as success in VswAcc_StateWaitCreate, so it has no text of its own and would fall to
// message 20.
u32 VswAcc_ErrorMessage(u32 code) {
  switch (code) {
  case VSWACC_ERROR_503: return MSG_503;
  case VSWACC_ERROR_502: return MSG_502;
  case VSWACC_ERROR_HTTP: return MSG_HTTP_ERROR;
  default: break;
  }
  if (code == 1 || (code >= 3 && code <= 10)) return code + 11;
  return MSG_HTTP_ERROR;
}

// ---------------------------------------------------------------- the process

void VswAcc_OnDisconnect(void *work, s32, s32, s32) {
  VswAccWork *w = (VswAccWork *)work;
  if (!w || !w->http) return;
  QHttpRap_EndRequest(w->http);
  QHttpRap_Destroy(w->http);
  // Null keeps VswAcc_ProcExit from destroying the request a second time and makes the states skip
  // it.
  w->http = nullptr;
}

int VswAcc_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  VswAccParam *p = (VswAccParam *)param;
  QJL_OvlLoad(OVL_HTTP);
  VswAccWork *w = (VswAccWork *)QJL_ProcInitSubsystem(proc, sizeof(VswAccWork), p->heapId);
  // Zero means absent for the state, the question and the request. With a mode other than the two
  // tested below, the state stays null and the first VswAcc_ProcMain ends the process.
  std::memset(w, 0, sizeof *w);
  w->param = p;
  w->heapId = p->heapId;
  w->gameData = p->gameData;
  w->save = GameData_GetSaveControl(p->gameData);
  w->profileId = PlayerInfo_GetProfileId(GetGameDataPlayerInfo(p->gameData));
  if (QJL_NetIsInitialized()) {
    w->http = QHttpRap_Create(w->heapId, w->profileId, p->token);
    XNCRap_SetErrorFunc(VswAcc_OnDisconnect, w);
  }
  w->disp = VswAccDisp_Create(w->heapId);
  w->message = VswAccMessage_Create(w->heapId, VSWACC_MSG_BANK);
  Wipe(WIPE_BRIGHTNESS_IN, WIPE_BLACK, w->heapId);
  QJL_SndBGMPlay(MUSIC, 0xFFFF);
  if (p->mode == VSWACC_MODE_CREATE) Set(w, VswAcc_StateStart);
  else if (p->mode == VSWACC_MODE_SHOW_ID) Set(w, VswAcc_StateShowIdOnly);
  p->result = 0;
  return 1;
}

// Returning 0 keeps the process running and 1 ends it. The question is updated after the state, so
// an answer given in this pass is read by the state in the next one.
int VswAcc_ProcMain(QJL_Proc *, int *, void *, void *work) {
  VswAccWork *w = (VswAccWork *)work;
  const BOOL error = QJL_NetErrCheck() != 0;
  if (w->state && !error) w->state(w);
  VswAccMessage_UpdateYesNo(w->yesNo);
  VswAccDisp_Main(w->disp);
  VswAccMessage_Main(w->message);
  if (error) {
    // During a wipe the process just ends; after it the error is shown.
    if (!QJL_WipeIsFinished()) return 1;
    if (w->http) QHttpRap_EndRequest(w->http);
    // The flag is up from VswAcc_StateStartSave until the save reports its result, so a cancel is
    // sent only for a save under way.
    if (w->saving) {
      GameData_CancelSave(w->gameData);
      w->saving = 0;
    }
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    XNCRapCommon_CheckError(TRUE, FALSE);
    w->param->result = 1;
    return 1;
  }
  return w->state ? 0 : 1;
}

int VswAcc_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  VswAccWork *w = (VswAccWork *)work;
  // The question goes before the message object, whose menu resources it uses, and the windows go
  // before the display that set up their layers.
  if (w->yesNo) VswAccMessage_FreeYesNo(w->yesNo);
  VswAccMessage_Free(w->message);
  VswAccDisp_Free(w->disp);
  if (w->http) QHttpRap_Destroy(w->http);
  // Unset before the work it was registered with is released.
  if (QJL_NetIsInitialized()) XNCRap_SetErrorFunc(nullptr, nullptr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_OvlUnload(OVL_HTTP);
  return 1;
}

// ---------------------------------------------------------------- creating the account

void VswAcc_StateStart(VswAccWork *w) {
  VswAccMessage_PrintStream(w->message, MSG_ASK);
  Set(w, VswAcc_StateCreateAsk);
}

void VswAcc_StateCreateAsk(VswAccWork *w) {
  if (!Printed(w)) return;
  w->yesNo = VswAccMessage_CreateYesNo(w->message, 0);
  Set(w, VswAcc_StateCreateAnswer);
}

void VswAcc_StateCreateAnswer(VswAccWork *w) {
  if (!w->yesNo || w->yesNo->answer < 0) return;
  // Item 0 is yes; any other answer leaves through the fade-out.
  const BOOL yes = w->yesNo->answer == 0;
  VswAccMessage_ClearMessage(w->message);
  VswAccMessage_FreeYesNo(w->yesNo);
  // VswAcc_ProcMain updates this pointer right after the state returns, so it must not dangle.
  w->yesNo = nullptr;
  Set(w, yes ? VswAcc_StateCreateStart : VswAcc_StateFadeOut);
}

void VswAcc_StateCreateStart(VswAccWork *w) {
  VswAccMessage_PrintStream(w->message, MSG_CREATING);
  VswAccMessage_StartWaitIcon(w->message);
  Set(w, VswAcc_StateWaitCreateMessage);
}

void VswAcc_StateWaitCreateMessage(VswAccWork *w) {
  if (Printed(w)) Set(w, VswAcc_StateCreate);
}

void VswAcc_StateCreate(VswAccWork *w) {
  if (!QJL_NetIsInitialized() || !w->http) {
    // Without a network layer the request waits for a key, then for a
    // layer that does not come.
    if (AnyKey()) Set(w, VswAcc_StateWaitCreate);
    return;
  }
  // If the request is refused here or at its start below, the state stays and the next pass
  // repeats it from this step.
  if (!QHttpRap_SendRequest(VSWACC_REQUEST_CREATE, w->http)) return;
  u32 used = 0;
  const void *image = SaveControl_GetUploadData(w->save, &used);
  QHttpRap_SetRawPostData(w->http, image, VSWACC_UPLOAD_SIZE);
  if (QHttpRap_StartRequest(w->http) != 0) return;
  Set(w, VswAcc_StateWaitCreate);
}

void VswAcc_StateWaitCreate(VswAccWork *w) {
  if (!QJL_NetIsInitialized() || !w->http) return;
  const s32 status = QHttpRap_GetStatus(w->http);
  // HTTP failures are sorted out before the answer is read: 404 becomes the general HTTP error,
  // while 502 and 503 keep messages of their own.
  if (status >= 400) {
    w->errorCode = status == 502 ? VSWACC_ERROR_502 : status == 503 ? VSWACC_ERROR_503 : VSWACC_ERROR_HTTP;
    Set(w, VswAcc_StateError);
    return;
  }
  if (QHttpRap_Poll(w->http) == (s32)QHTTPRAP_IN_PROGRESS) return;
  VswAccMessage_ClearMessage(w->message);
  u32 answer = 0;
  if (const void *a = QHttpRap_GetAnswer(w->http)) std::memcpy(&answer, a, sizeof answer);
  // An account that already exists is no error: its ID is shown and the game saved just as for a
  // new one.
  if (answer == ANSWER_OK || answer == ANSWER_EXISTS) {
    Set(w, VswAcc_StateShowId);
  } else {
    w->errorCode = answer;
    Set(w, VswAcc_StateError);
  }
}

// ---------------------------------------------------------------- the ID and the save

void VswAcc_StateShowId(VswAccWork *w) {
  ShowId(w);
  VswAccMessage_PrintInfo(w->message, MSG_ID_FIRST);
  Set(w, VswAcc_StateIdWait);
}

void VswAcc_StateIdWait(VswAccWork *w) {
  if (!AnyKey()) return;
  ShowId(w);
  VswAccMessage_PrintInfo(w->message, MSG_ID_SECOND);
  Set(w, VswAcc_StateIdNext);
}

void VswAcc_StateIdNext(VswAccWork *w) {
  if (!AnyKey()) return;
  VswAccMessage_ClearInfo(w->message);
  // Set before the save starts, so that the flag is written with it.
  SomnarWorldSave_SetIDShown((SomnarWorldSave *)GameData_GetSomnarWorldSave(w->gameData), 1);
  Set(w, VswAcc_StateSave);
}

void VswAcc_StateSave(VswAccWork *w) {
  VswAccMessage_PrintStream(w->message, MSG_SAVING);
  VswAccMessage_StartWaitIcon(w->message);
  Set(w, VswAcc_StateStartSave);
}

void VswAcc_StateStartSave(VswAccWork *w) {
  if (!Printed(w)) return;
  w->saving = 1;
  GameData_StartSave(w->gameData);
  Set(w, VswAcc_StateWaitSave);
}

void VswAcc_StateWaitSave(VswAccWork *w) {
  const u32 r = GameData_UpdateSave(w->gameData);
  if (r != SAVE_DONE && r != SAVE_FAILED) return;
  w->saving = 0;
  VswAccMessage_PrintStream(w->message, MSG_SAVED);
  Set(w, VswAcc_StateWaitSavedMessage);
}

void VswAcc_StateWaitSavedMessage(VswAccWork *w) {
  // Printed stays true once the stream is gone, so the key may come any number of passes later.
  if (Printed(w) && AnyKey()) Set(w, VswAcc_StateFadeOut);
}

// ---------------------------------------------------------------- errors and the end

void VswAcc_StateError(VswAccWork *w) {
  if (w->http) QHttpRap_EndRequest(w->http);
  VswAccMessage_PrintInfo(w->message, VswAcc_ErrorMessage(w->errorCode));
  Set(w, VswAcc_StateErrorWait);
}

void VswAcc_StateErrorWait(VswAccWork *w) {
  if (AnyKey() & (KEY_A | KEY_B)) Set(w, VswAcc_StateFadeOut);
}

void VswAcc_StateFadeOut(VswAccWork *w) {
  Wipe(WIPE_BRIGHTNESS_OUT, WIPE_WHITE, w->heapId);
  QJL_SndBGMFadeOut(MUSIC_FADE);
  Set(w, VswAcc_StateWaitFadeOut);
}

void VswAcc_StateWaitFadeOut(VswAccWork *w) {
  // A null state makes VswAcc_ProcMain return 1 in this same pass.
  if (QJL_WipeIsFinished()) w->state = nullptr;
}

void VswAcc_StateShowIdOnly(VswAccWork *w) {
  ShowId(w);
  VswAccMessage_PrintInfo(w->message, MSG_ID_ONLY);
  Set(w, VswAcc_StateIdOnlyWait);
}

void VswAcc_StateIdOnlyWait(VswAccWork *w) {
  // The ID is drawn on the first pass, while the opening wipe may still run, so keys are ignored
  // until the wipe is over.
  if (!QJL_WipeIsFinished() || !AnyKey()) return;
  VswAccMessage_ClearJorvixId(w->message);
  Set(w, VswAcc_StateFadeOut);
}

} // namespace QZ_NS
