// The field event that records a phrase through the microphone for the
// party's mimicking creature and plays its new cry.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/voskgra.h"

namespace QZ_NS {

struct BmpWin;
struct Field;
struct FieldPlayer;
struct GameData;
struct GameEvent;
struct GameSystem;
struct ListMenuUI;
struct MsgBGPrinter;
struct PartyVsk;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_WordSet;
struct SysWin;
struct TislouthChatter;
struct WaitIcon;

enum : u32 {
  TRIAR_SPECIES = 441,
  TRIAR_MSG_FILE = 108,
  TRIAR_HEAP = 21,
  TRIAR_SLEEP_BLOCK = 8,
  TRIAR_MSG_REPLACE = 0,
  TRIAR_MSG_RECORDING = 1,
  TRIAR_MSG_DONE = 2,
  TRIAR_MSG_FAILED = 3,
  // The numbers are not consecutive: 4 and 5 have no name here, so do not count from one message
  // to the next.
  TRIAR_MSG_PROMPT = 6,
};

struct TriarRecordWork {
  TislouthChatter *chatter;
  GameSystem *system;
  GameData *gameData;
  Field *field;
  FieldPlayer *player;
  PartyVsk *creature;
  QJL_MsgData *msg;
  SysWin *sysWin;
  ListMenuUI *yesNo;
  QJL_WordSet *words;
  QJL_StrBuf *str;
  BmpWin *iconWin;
  WaitIcon *waitIcon;
  // Held by value, unlike the window and the wait icon, so it lives exactly as long as the work.
  VoskGraPictureActor icon;
  s8 hopStep;
  u8 hopCount;
  u32 voice;
  // The creator takes the slot as a u32; only its low 16 bits fit here.
  u16 slot;
  s32 recorded;
};

GameEvent *EventTriarRecord_Create(GameSystem *system, Field *field, u32 slot);
BOOL EventTriarRecord_Main(GameEvent *event, int *seq, void *work);

void EventTriarRecord_PauseActors(TriarRecordWork *w);
void EventTriarRecord_ResumeActors(TriarRecordWork *w);
void EventTriarRecord_SetupWindow(TriarRecordWork *w);
void EventTriarRecord_CreateVoskIcon(TriarRecordWork *w);
void EventTriarRecord_DeleteVoskIcon(TriarRecordWork *w);
// 1 while the icon hops; 0 once two hops are done.
BOOL EventTriarRecord_HopVoskIcon(TriarRecordWork *w);
// Receives no work, only the result and the untyped flag, so whatever flag points to must outlive
// the recording.
void EventTriarRecord_OnRecorded(u32 result, void *flag);
void EventTriarRecord_Cleanup(TriarRecordWork *w);

// ---- the field's system window (services of the message printer)
SysWin *MsgBGPrinter_CreateBottomSysWin(MsgBGPrinter *printer, QJL_MsgData *msg);
// Takes an index but no message data, which is given when the window is created. Text already
// built in a string buffer goes through the next function.
void MsgBGPrinter_SysWinPrintMsg(SysWin *window, u16 x, u16 y, u32 index);
void MsgBGPrinter_SysWinPrintStr(SysWin *window, u16 x, u16 y, const QJL_StrBuf *string);
BOOL MsgBGPrinter_SysWinMain(SysWin *window);
void MsgBGPrinter_ClearSysWin(SysWin *window);
BmpWin *MsgBGPrinter_GetSysWinBmpWin(SysWin *window);
// The pointer is passed by value, so the caller's copy is not cleared and must not be used
// afterwards.
void MsgBGPrinter_DeleteSysWin(SysWin *window);

} // namespace QZ_NS
