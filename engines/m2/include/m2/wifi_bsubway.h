// The battle subway's online mode: the login, a link to the world battle
// service, the name check and the profile, one of three jobs (upload the
// record, download a room's trains or its leaders), then the logout.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/app_params.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qhttp_rap.h"
#include "m2/wifi_login.h"

namespace QZ_NS {

struct BmpWin;
struct ConfirmDialog;
struct GameData;
struct GameSystem;
struct PlayerInfo;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct WaitIcon;
struct WifiList;

// The rank of a constant decides its unit here: the _SIZE values and ROOM_DATA are bytes,
// TEXT_CHARS is characters. The heap size 0x18000 is 98304 bytes, or 96 KB.
enum : u32 {
  WIFI_BSUBWAY_HEAP = 125,
  WIFI_BSUBWAY_HEAP_SIZE = 0x18000,
  WIFI_BSUBWAY_MSG_BANK = 413,
  WIFI_BSUBWAY_JOB_UPLOAD = 0,
  WIFI_BSUBWAY_JOB_TRAINS = 1,
  WIFI_BSUBWAY_JOB_LEADERS = 2,
  WIFI_BSUBWAY_WAIT_LIMIT = 3600,
  WIFI_BSUBWAY_PLAYER_SIZE = 240,
  // The sum of a full room: 7 players of 240 bytes are 1680, 30 leaders of 34 bytes are 1020,
  // together 2700. Change any of those four constants and this one has to follow.
  WIFI_BSUBWAY_ROOM_DATA = 2700,
  WIFI_BSUBWAY_TEXT_CHARS = 128,
  WIFI_BSUBWAY_LAYERS = 8,
  WIFI_BSUBWAY_ROOM_PLAYERS = 7,
  WIFI_BSUBWAY_ROOM_LEADERS = 30,
  WIFI_BSUBWAY_LEADER_SIZE = 34,
  WIFI_BSUBWAY_CHECK_COUNT = 3,
  WIFI_BSUBWAY_VOSK_SIZE = 60,
};

// The caller fills job and system and reads result afterwards. The result codes are not those the
// jobs return: a job returns 1 when done, while 1 here is the starting value and 0 means done, so
// a job's return value can't be stored as it is.
struct WifiBSubwayParam {
  u32 job;
  GameSystem *system;
  u32 result;  // 1 at the start; 0 the job done; 2 failed or declined
};
// Offset 16 holds with 8-byte pointers: job takes 0 to 3, padding 4 to 7, system 8 to 15. A field
// added before result, or a smaller pointer, stops the build here.
static_assert(offsetof(WifiBSubwayParam, result) == 16, "the field event's work");

// Two sorts of failure share this record: a service call's result with its time-out, and an HTTP
// status with the reason a check refused. IsError and GetMessage take nothing but this struct, so
// what they report has to be stored here first.
struct WifiBSubwayError {
  s32 serviceResult;
  u16 timeOut;
  // Signed 16 bits reach 32767, so WIFI_BSUBWAY_WAIT_LIMIT at 3600 fits with room to spare; a
  // limit above 32767 would need a wider field.
  s16 frames;
  s32 checkError;  // 1, 2: the creature check refused; 3: an HTTP error
  s32 httpStatus;
};

struct WifiBSubwayRoom {
  u32 countReceived;
  u32 dataReceived;
  u16 rank;
  u16 number;
  u16 count;
  // Starts at offset 14, after two u32 and three u16, so it is only 2-byte aligned. Copy wider
  // values out instead of reading them through a cast pointer.
  u8 data[WIFI_BSUBWAY_ROOM_DATA];
};

// The upload's requests are started by one call and polled by later ones, so what they work on
// stays in this struct between frames and not on a stack.
struct WifiBSubwayUpload {
  u32 profileSet;
  XvwProfile profile;
  u8 profileResult[8];
  // The same size as one player in a downloaded room.
  u8 player[WIFI_BSUBWAY_PLAYER_SIZE];
  void *onlineSave;
  void *scoreSave;
  QHttpRap *check;
  u16 checkCount;
  u8 signature[QHTTPRAP_SIGNATURE_SIZE];
  u16 name[12];
  // A list of one name. Its entry is a pointer, so the text it points at has to stay in place
  // until WaitCheckName has an answer.
  const u16 *nameList[1];
  s32 nameResult;
  s32 badWords;
  HeapID heapId;
  PlayerInfo *info;
};

// A background layer as the ROM gives it: its id, header, mode and whether it shows.
struct WifiBSubwayLayer {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};

// The screen side of the mode. It is part of the work, and the palette cycle inside it alone takes
// 2400 bytes of colours: 75 rows of 16 u16 values.
struct WifiBSubwayView {
  u32 active;
  HeapID heapId;
  QJL_TCB *vblank;
  WifiLoginCycle cycle;
  BmpWin *window;
  ConfirmDialog *dialog;
  u32 frameChars[2];
  WaitIcon *waitIcon;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_Font *font;
  QJL_StrBuf *text;
  QJL_StrBuf *raw;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
};

// The view, room, upload and error are members, not pointers, so they end with the work. Anything
// still using their addresses, such as a task or a running request, has to be stopped before the
// work is freed.
struct WifiBSubwayWork {
  WifiBSubwayParam *param;
  WifiBSubwayView view;
  WifiLoginParam login;
  WifiLogoutParam logout;
  ServiceTokenResult token;
  u16 linkOpen;
  u16 saving;
  // Kept apart from step, so a job can move through its own steps without moving the sequence
  // around it.
  u32 jobStep;
  u32 entered;
  WifiBSubwayRoom room;
  WifiBSubwayUpload upload;
  WifiBSubwayError error;
  void *codeInput;
  GameData *gameData;
  void *adventure;
  WifiList *friends;
  PlayerInfo *player;
  void *onlineSave;
  void *scoreSave;
  u32 step;
};

extern PROC_FUNCTIONS WIFI_BSUBWAY_PROC_FUNCTIONS;
extern u32 sWifiBSubwayVramBanks[12];
extern u32 sWifiBSubwayLcdConfig[4];
extern WifiBSubwayLayer sWifiBSubwayLayers[WIFI_BSUBWAY_LAYERS];

int WifiBSubway_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBSubway_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBSubway_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

void WifiBSubway_CallLogin(WifiBSubwayWork *w);
u32 WifiBSubway_GetLoginResult(const WifiBSubwayWork *w);
void WifiBSubway_CallLogout(WifiBSubwayWork *w);
// Connect and Disconnect only start the change and return nothing; their Wait functions are polled
// until they return TRUE.
void WifiBSubway_Connect(WifiBSubwayWork *w);
BOOL WifiBSubway_WaitConnect(WifiBSubwayWork *w);
void WifiBSubway_Disconnect(WifiBSubwayWork *w);
BOOL WifiBSubway_WaitDisconnect(WifiBSubwayWork *w);
u32 WifiBSubway_RunMode(WifiBSubwayWork *w);
BOOL WifiBSubway_PrintError(WifiBSubwayWork *w);

void WifiBSubwayUpload_CheckName(WifiBSubwayUpload *upload, const PlayerInfo *info);
// Returns u32 and not BOOL, so compare the value itself: testing for nonzero would merge different
// answers.
u32 WifiBSubwayUpload_WaitCheckName(WifiBSubwayUpload *upload);
void WifiBSubwayUpload_SetProfile(WifiBSubwayUpload *upload, WifiBSubwayError *error, WifiBSubwayWork *w);
BOOL WifiBSubwayUpload_WaitProfile(WifiBSubwayUpload *upload, WifiBSubwayError *error);

BOOL WifiBSubwayError_WaitXvw(WifiBSubwayError *error, s32 *result);
void WifiBSubwayError_StartXvw(WifiBSubwayError *error);
void WifiBSubwayError_StartHttp(WifiBSubwayError *error);
void WifiBSubwayError_CountHttp(WifiBSubwayError *error);
void WifiBSubwayError_SetHttpError(WifiBSubwayError *error, s32 status);
void WifiBSubwayError_SetCheckError(WifiBSubwayError *error, s32 kind);
BOOL WifiBSubwayError_IsError(const WifiBSubwayError *error);
u32 WifiBSubwayError_GetMessage(const WifiBSubwayError *error);
u32 WifiBSubwayError_ShowHttpError(const WifiBSubwayError *error);

void WifiBSubwayView_Init(WifiBSubwayView *view, HeapID heap);
void WifiBSubwayView_Free(WifiBSubwayView *view);
void WifiBSubwayView_Update(WifiBSubwayView *view);
void WifiBSubwayView_Print(WifiBSubwayView *view, u32 id);
// WifiBSubwayView_Print takes just a message id, so a number that the message shows has to be put
// in its slot before the print.
void WifiBSubwayView_SetNumber(WifiBSubwayView *view, u32 slot, u32 value, u32 digits);
BOOL WifiBSubwayView_WaitPrint(WifiBSubwayView *view);
void WifiBSubwayView_StartWaitIcon(WifiBSubwayView *view);
void WifiBSubwayView_StopWaitIcon(WifiBSubwayView *view);
void WifiBSubwayView_StartYesNo(WifiBSubwayView *view);
s32 WifiBSubwayView_UpdateYesNo(WifiBSubwayView *view);

// The jobs, from the uploads and downloads: each returns 0 while it runs,
// 1 when done and 2 when the player gives up.
u32 WifiBSubway_UploadMain(WifiBSubwayWork *w);
// Jobs run a step at a time and are called again while they return 0; their progress therefore
// lives in the work.
u32 WifiBSubway_DownloadTrainMain(WifiBSubwayWork *w);
u32 WifiBSubway_DownloadLeadersMain(WifiBSubwayWork *w);
void WifiBSubwayUpload_FillPlayer(WifiBSubwayUpload *upload, WifiBSubwayWork *w);
// OnError receives the upload as its pointer, so a check that is still running has to be ended
// before the upload's memory goes.
void WifiBSubwayUpload_CancelCheck(WifiBSubwayUpload *upload);
void WifiBSubwayUpload_Free(WifiBSubwayUpload *upload);
void WifiBSubway_FreeCodeIn(WifiBSubwayWork *w);

// The order is RequestCount, WaitCount until it is TRUE, then Download and WaitDownload. Download
// is given a room number but no rank, so the rank has to be in the room already from the count
// request.
void WifiBSubwayRoom_RequestCount(WifiBSubwayRoom *room, WifiBSubwayError *error, u32 rank);
BOOL WifiBSubwayRoom_WaitCount(WifiBSubwayRoom *room, WifiBSubwayError *error);
void WifiBSubwayRoom_Download(WifiBSubwayRoom *room, WifiBSubwayError *error, u32 number);
BOOL WifiBSubwayRoom_WaitDownload(WifiBSubwayRoom *room, WifiBSubwayError *error);
u32 WifiBSubwayRoom_GetRank(const WifiBSubwayRoom *room);
u32 WifiBSubwayRoom_GetNumber(const WifiBSubwayRoom *room);
u32 WifiBSubwayRoom_GetCount(const WifiBSubwayRoom *room);
// The count is a u16, at most 65535, so 5 digits are enough for SetNumber.
u32 WifiBSubwayRoom_GetCountDigits(const WifiBSubwayRoom *room);
// This takes the room writable, while both save functions take it const and can't repair it.
// Downloaded data has to pass through here before it is saved.
void WifiBSubwayRoom_FixData(WifiBSubwayRoom *room);
void WifiBSubwayRoom_SavePlayers(const WifiBSubwayRoom *room, void *onlineSave);
void WifiBSubwayRoom_SaveLeaders(const WifiBSubwayRoom *room, void *onlineSave);

void WifiBSubway_CallRoomInput(WifiBSubwayWork *w);
void WifiBSubway_CallRankInput(WifiBSubwayWork *w);
u32 WifiBSubway_GetCodeInNumber(const WifiBSubwayWork *w);
void WifiBSubway_StartSave(WifiBSubwayWork *w);
BOOL WifiBSubway_WaitSave(WifiBSubwayWork *w);

void WifiBSubwayUpload_CheckVoskel(WifiBSubwayUpload *upload, WifiBSubwayError *error, ServiceTokenResult *token,
                                   HeapID heap);
// Takes the same secondPass as ReadCheckAnswer, which needs it to read the answer for the right
// pass.
u32 WifiBSubwayUpload_WaitCheckVoskel(WifiBSubwayUpload *upload, WifiBSubwayError *error, BOOL secondPass);
// Reads a finished check's answer: 1 accepted, 2 not accepted.
u32 WifiBSubwayUpload_ReadCheckAnswer(WifiBSubwayUpload *upload, WifiBSubwayError *error, const void *answer,
                                      BOOL secondPass);
// The upload comes as void *, the form of a callback's user pointer. Whoever registers this has to
// hand over a WifiBSubwayUpload and nothing else.
void WifiBSubwayUpload_OnError(void *upload, s32 code, s32 type, s32 result);
void WifiBSubwayUpload_ResetNickname(WifiBSubwayUpload *upload, u32 index);
void WifiBSubwayUpload_Send(WifiBSubwayUpload *upload, WifiBSubwayError *error);
BOOL WifiBSubwayUpload_WaitSend(WifiBSubwayUpload *upload, WifiBSubwayError *error);

} // namespace QZ_NS
