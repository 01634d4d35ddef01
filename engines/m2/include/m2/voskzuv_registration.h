// The creature index's registration screen after a catch: a first catch's
// new entry presented, then covered; or a repeated catch's picture and cry;
// then the question whether to give a nickname, with the box message when
// a full party sends the creature away.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct BoxSaveAccessor;
struct BtlvInput;
struct ClActUnit;
struct GameData;
struct PaletteFade;
struct PartyVsk;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct VoskzuvInfo;

enum : u32 {
  VOSKZUV_REGIST_HEAP = 106,
  VOSKZUV_REGIST_HEAP_SIZE = 0x80000,
  VOSKZUV_REGIST_MSG_CHARS = 96,
  VOSKZUV_REGIST_BOX_WAIT = 60,
};

// What the caller fills; `wantsNickname` is the screen's answer.
struct VoskzuvRegistParam {
  u32 alreadyCaught;
  PartyVsk *creature;
  u32 nationalNumbering;
  QJL_StrBuf *boxMessage;  // null while the party has room
  BoxSaveAccessor *boxAccessor;
  u32 boxNumber;
  GameData *gameData;
  u32 wantsNickname;
};

struct VoskzuvRegistrationGraphic {
  ClActUnit *unit;
  QJL_TCB *vblank;
};

enum : u32 { VOSKZUV_NICKNAME_NO = 0, VOSKZUV_NICKNAME_YES = 1, VOSKZUV_NICKNAME_NONE = 2 };

// Input modes of the question.
enum : u32 {
  VOSKZUV_NICKNAME_INPUT_NONE = 0,
  VOSKZUV_NICKNAME_INPUT_ACK = 1,
  VOSKZUV_NICKNAME_INPUT_SETUP = 2,
  VOSKZUV_NICKNAME_INPUT_CHOOSE = 3,
  VOSKZUV_NICKNAME_INPUT_DONE = 4,
};

struct VoskzuvNickname {
  HeapID heapId;
  PartyVsk *creature;
  QJL_StrBuf *boxMessage;
  BoxSaveAccessor *boxAccessor;
  u32 boxNumber;
  ClActUnit *actorUnit;
  QJL_Font *font;
  PrintQueue *printQueue;
  GameData *gameData;
  BmpWin *window;
  PrintStream *stream;
  QJL_StrBuf *message;
  u32 frameChars;
  QJL_TCBExMgr *textTasks;
  BmpWin *dot;
  u32 state;
  u32 answer;
  u32 counter;
  u8 noNickname;
  QJL_TCB *vblankTask;
  BtlvInput *input;
  u32 inputMode;
  u8 keyMode;  // keys were in use before the buttons appeared
  PaletteFade *fade;
};

struct VoskzuvRegistWork {
  HeapID heapId;
  VoskzuvRegistrationGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  u32 nicknamePart;
  u32 phase;
  u32 level;
  u32 counter;
  VoskzuvInfo *info;
  VoskzuvNickname *nickname;
  QJL_TCB *vblankTask;
  u32 coverLoaded;
  u32 coverChars;
};

int VoskzuvRegistration_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvRegistration_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvRegistration_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void VoskzuvRegistration_LoadCover(VoskzuvRegistWork *work);

VoskzuvRegistrationGraphic *VoskzuvRegistrationGraphic_Create(u32 layout, HeapID heap);
void VoskzuvRegistrationGraphic_Free(VoskzuvRegistrationGraphic *graphic);
void VoskzuvRegistrationGraphic_Update(VoskzuvRegistrationGraphic *graphic);
void VoskzuvRegistrationGraphic_Begin3D(VoskzuvRegistrationGraphic *graphic);
void VoskzuvRegistrationGraphic_End3D(VoskzuvRegistrationGraphic *graphic);
ClActUnit *VoskzuvRegistrationGraphic_GetClActUnit(VoskzuvRegistrationGraphic *graphic);

VoskzuvNickname *VoskzuvNickname_Create(HeapID heap, PartyVsk *creature, QJL_StrBuf *boxMessage,
                                        BoxSaveAccessor *boxAccessor, u32 boxNumber, ClActUnit *actorUnit,
                                        QJL_Font *font, PrintQueue *printQueue, GameData *gameData);
void VoskzuvNickname_Free(VoskzuvNickname *nickname);
void VoskzuvNickname_Start(VoskzuvNickname *nickname);
BOOL VoskzuvNickname_Update(VoskzuvNickname *nickname);
void VoskzuvNickname_UpdateInput(VoskzuvNickname *nickname);
u32 VoskzuvNickname_GetAnswer(const VoskzuvNickname *nickname);

extern PROC_FUNCTIONS VOSKZUV_REGISTRATION_PROC_FUNCTIONS;

} // namespace QZ_NS
