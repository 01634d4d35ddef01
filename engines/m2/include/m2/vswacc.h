// The companion world's account screen: after the online login it uploads
// the whole save to create the player's account, then shows the game sync
// ID and keeps that it was shown; in its second mode it only shows the ID.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/wifi_login.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct ClActUnit;
struct GameData;
struct PrintQueue;
struct PrintStream;
struct QHttpRap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct SaveControl;
struct ServiceTokenResult;
struct WaitIcon;

enum : u32 {
  VSWACC_MODE_CREATE = 0,
  VSWACC_MODE_SHOW_ID = 1,
  VSWACC_MSG_BANK = 107,
  VSWACC_ID_CHARS = 10,
  VSWACC_ID_ALPHABET = 32,
  VSWACC_TEXT_CHARS = 400,
  VSWACC_UPLOAD_SIZE = 0x80000,
  VSWACC_REQUEST_CREATE = 9,
  VSWACC_ERROR_503 = 0xFFF1,
  VSWACC_ERROR_502 = 0xFFF2,
  VSWACC_ERROR_HTTP = 0xFFF3,
};

struct VswAccParam {
  GameData *gameData;
  ServiceTokenResult *token;
  u16 heapId;
  u32 mode;    // VSWACC_MODE_*; any other value ends at once
  u32 result;  // 1: ended by a network error
};

struct VswAccDisp {
  HeapID heap;
  ClActUnit *actors;
  WifiLoginCycle cycle;
};

struct VswAccMessage {
  HeapID heap;
  QJL_TCBExMgr *tasks;
  PrintQueue *printQueue;
  QJL_StrBuf *text;
  QJL_StrBuf *raw;
  QJL_Font *font;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  AppTaskMenuRes *menuRes;
  BmpWin *messageWin;
  BmpWin *infoWin;
  BmpWin *idWin;
  BmpWin *captionWin;
  PrintStream *stream;
  u32 streamEnded;  // a finished print, reported on the next call
  WaitIcon *waitIcon;
};

struct VswAccYesNo {
  AppTaskMenu *menu;
  QJL_StrBuf *items[2];
  s32 answer;
};

struct VswAccWork;
typedef void (*VswAccState)(VswAccWork *work);

struct VswAccWork {
  HeapID heapId;
  QHttpRap *http;
  VswAccDisp *disp;
  VswAccMessage *message;
  VswAccYesNo *yesNo;
  SaveControl *save;
  GameData *gameData;
  u32 profileId;
  VswAccState state;
  u32 saving;
  u32 errorCode;
  VswAccParam *param;
};

// The game sync ID's alphabet and the tag after each character.
extern u16 sVswAccIdChars[VSWACC_ID_ALPHABET];
extern u16 sVswAccIdTagParam;

extern PROC_FUNCTIONS VSWACC_PROC_FUNCTIONS;
int VswAcc_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VswAcc_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VswAcc_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
void VswAcc_OnDisconnect(void *work, s32 code, s32 type, s32 result);

// The states.
void VswAcc_StateStart(VswAccWork *w);
void VswAcc_StateCreateAsk(VswAccWork *w);
void VswAcc_StateCreateAnswer(VswAccWork *w);
void VswAcc_StateCreateStart(VswAccWork *w);
void VswAcc_StateWaitCreateMessage(VswAccWork *w);
void VswAcc_StateCreate(VswAccWork *w);
void VswAcc_StateWaitCreate(VswAccWork *w);
void VswAcc_StateShowId(VswAccWork *w);
void VswAcc_StateIdWait(VswAccWork *w);
void VswAcc_StateIdNext(VswAccWork *w);
void VswAcc_StateSave(VswAccWork *w);
void VswAcc_StateStartSave(VswAccWork *w);
void VswAcc_StateWaitSave(VswAccWork *w);
void VswAcc_StateWaitSavedMessage(VswAccWork *w);
void VswAcc_StateError(VswAccWork *w);
void VswAcc_StateErrorWait(VswAccWork *w);
void VswAcc_StateFadeOut(VswAccWork *w);
void VswAcc_StateWaitFadeOut(VswAccWork *w);
void VswAcc_StateShowIdOnly(VswAccWork *w);
void VswAcc_StateIdOnlyWait(VswAccWork *w);
u32 VswAcc_ErrorMessage(u32 code);
// The ten characters of the ID, each followed by its four-code tag: 50 codes.
void VswAcc_MakeJorvixId(u32 profileId, u16 *out);

VswAccMessage *VswAccMessage_Create(HeapID heap, u32 bank);
void VswAccMessage_Main(VswAccMessage *m);
void VswAccMessage_Free(VswAccMessage *m);
void VswAccMessage_PrintStream(VswAccMessage *m, u32 id);
void VswAccMessage_StartWaitIcon(VswAccMessage *m);
BOOL VswAccMessage_IsPrintFinished(VswAccMessage *m);
void VswAccMessage_ClearMessage(VswAccMessage *m);
VswAccYesNo *VswAccMessage_CreateYesNo(VswAccMessage *m, u32 layout);
void VswAccMessage_UpdateYesNo(VswAccYesNo *q);
void VswAccMessage_FreeYesNo(VswAccYesNo *q);
void VswAccMessage_PrintInfo(VswAccMessage *m, u32 id);
void VswAccMessage_ClearInfo(VswAccMessage *m);
void VswAccMessage_ShowJorvixId(VswAccMessage *m, u32 profileId, u32 unused);
void VswAccMessage_ClearJorvixId(VswAccMessage *m);

VswAccDisp *VswAccDisp_Create(HeapID heap);
void VswAccDisp_Main(VswAccDisp *d);
void VswAccDisp_Free(VswAccDisp *d);

} // namespace QZ_NS
