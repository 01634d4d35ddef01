// The companion-world forest's catch-return scene: the creature in a
// battle scene, a question on the lower screen's two buttons, the bag's
// ball pockets and the throw that lets the creature join.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/bg_sys.h"
#include "m2/btlv_core.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Plays one encounter as a process and leaves its outcome in a VscWork, where the caller can read
// it with VscWork_IsCaught. VscMain holds the running scene: its `proc` pointer is the current
// part (intro, question, leaving or bag), while `seq` and `waitFrames` keep the place within it.
// These parts start messages through VscMsg and step them over later frames. VscMsg in turn holds
// a VscMsgFade, which blends its window in and out.
struct BagCursor;
struct BagSaveData;
struct BmpWin;
struct BtlFieldStatus;
struct BtlvInput;
struct GameData;
struct PartyVsk;
struct PlayerInfo;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;

enum : u32 {
  VSC_OVERLAY = 168,
  VSC_HEAP = 133,
  VSC_HEAP_PARENT = 1,
  VSC_HEAP_SIZE = 0xC0000,
  VSC_BAG_OVERLAY = 285,
  VSC_BAG_MAIN_OVERLAY = 286,
  VSC_FONT_ARC = 23,
  VSC_FONT_LARGE = 0,
  // This is 2, while VscMain's `fonts` has only the indices 0 and 1, so it can't be used to index
  // that array.
  VSC_FONT_SMALL = 2,
  VSC_MSG_ARC = 2,
  VSC_MSG_FILE = 106,
  VSC_MSG_CHARS = 256,
  VSC_AUTO_WAIT = 80,
  VSC_FINAL_WAIT = 80,
  VSC_INPUT_SCREEN = 7,
  VSC_EFFECT_APPEAR = 561,
  VSC_EFFECT_READY = 574,
  VSC_MUSIC_JOINED = 1304,
  VSC_MUSIC_AFTER = 1148,
  VSC_BALL_PARAM = 152,
  VSC_BAG_MODE = 3,
  VSC_WINDOW_LAYER = 1,
  VSC_WINDOW_BACK = 12,
};

// Only the running value is zero, so a nonzero result means the scene is over and also tells how
// it ended.
enum : s32 { VSC_RUNNING = 0, VSC_JOINED = 1, VSC_LEFT = 2 };

// Messages of the scene's file.
enum : u32 { VSC_MSG_SAW = 0, VSC_MSG_COME_HERE = 1, VSC_MSG_JOINED = 2, VSC_MSG_WHAT_WILL = 3, VSC_MSG_LEFT = 4 };

// The window fade's states.
enum : u8 { VSC_FADE_SHOWN = 0, VSC_FADE_HIDING = 1, VSC_FADE_HIDDEN = 2, VSC_FADE_SHOWING = 3, VSC_FADE_SHOW_START = 4 };

enum : u32 { VSC_FADE_STEPS = 6 };
enum : s32 {
  VSC_FADE_SHOWN_EV1 = 31,
  VSC_FADE_SHOWN_EV2 = 7,
  VSC_FADE_HIDDEN_EV1 = 0,
  VSC_FADE_HIDDEN_EV2 = 16,
  // Six steps cover the range from 31 to 0: 6 * 21162 = 126972, just 4 short of 31 * 4096, so the
  // whole part ends at 0. The second weight is exact: 6 * 1.5 = 9 takes 7 to 16. Change the step
  // count and both deltas together.
  VSC_FADE_DELTA_EV1 = 21162,  // 12 fractional bits per step
  VSC_FADE_DELTA_EV2 = 6144,
  // 61 is 1 + 4 + 8 + 16 + 32. The bit of value 2 is left out because layer 1 is the window's own
  // layer, the one being blended over the others.
  VSC_FADE_SECOND_TARGETS = 61,  // layers 0, 2, 3, sprites and backdrop
};

// The event's record: what the scene reads, and its outcome.
struct VscWork {
  GameData *gameData;
  PartyVsk *creature;
  BtlFieldStatus *fieldStatus;
  PlayerInfo *playerInfo;
  BagSaveData *bag;
  void *options;
  void *creatureIndex;
  HeapID heapId;
  s32 caught;
};

struct VscMsgFade {
  BmpWin *window;
  FX_fx32 ev1, ev2;
  FX_fx32 delta1, delta2;
  u8 fadeState;
  u8 stepsLeft;
};

struct VscMsg {
  PrintStream *stream;
  VscMsgFade fade;
  BmpWin *window;
  QJL_MsgData *msgData;
  // The font and the task manager come from the caller of VscMsg_Create, so free the message
  // before either of them.
  QJL_Font *font;
  QJL_TCBExMgr *tasks;
  QJL_StrBuf *text;
  QJL_WordSet *words;
  s32 textWait;
  u8 drawnAtOnce;
  u8 msgSeq;
  u8 finished;
  s32 streamState;
  u16 autoWait;
  u16 autoWaitInit;
  HeapID heapId;
};

// Declared ahead because VscProc takes a VscMain pointer and VscMain itself contains a VscProc.
struct VscMain;
typedef s32 (*VscProc)(VscMain *main);

struct VscMain {
  VscWork *vscWork;
  PartyVsk *creature;
  QJL_Font *fonts[2];
  BtlvInput *input;
  VscMsg *msg;
  QJL_TCBExMgr *tasks;
  BtlvBagParam bagParam;
  u8 bagOpened;
  u8 keyCursor;  // the input screen's and the bag's shared touch-or-keys flag
  s32 seq;
  s32 waitFrames;
  VscProc proc;
  HeapID heapId;
  BagCursor *bagCursor;
};

// The process's work.
struct VscProcWork {
  VscMain *main;
  VscWork *vscWork;
  HeapID heapId;
};

// The window's layer 1 and its rectangle, from the game data.
struct VscMsgBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u8 x, y, width, height;
  u8 palette;
};

// `options` and `creatureIndex` are neighbouring void pointers, so swapping them compiles without
// a warning.
VscWork *VscWork_Create(GameData *gameData, PartyVsk *creature, BtlFieldStatus *fieldStatus, PlayerInfo *playerInfo,
                        BagSaveData *bag, void *options, void *creatureIndex, HeapID heapId);
GameData *VscWork_GetGameData(VscWork *work);
PartyVsk *VscWork_GetVsk(VscWork *work);
BtlFieldStatus *VscWork_GetFieldStatus(VscWork *work);
PlayerInfo *VscWork_GetPlayerInfo(VscWork *work);
BagSaveData *VscWork_GetBag(VscWork *work);
void *VscWork_GetTrainerData(VscWork *work);
void *VscWork_GetVoskzuv(VscWork *work);
s32 VscWork_IsCaught(const VscWork *work);

int Vsc_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int Vsc_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int Vsc_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS VSC_PROC_FUNCTIONS;

VscMain *VscMain_Create(VscWork *vscWork, HeapID heapId);
void VscMain_Free(VscMain *main);
s32 VscMain_Update(VscMain *main);
void VscMain_FadeIn(s32 speed);
s32 VscMain_ProcIntro(VscMain *main);
s32 VscMain_ProcAsk(VscMain *main);
s32 VscMain_ProcLeave(VscMain *main);
s32 VscMain_ProcBag(VscMain *main);

VscMsg *VscMsg_Create(GameData *gameData, void *options, QJL_Font *font, QJL_TCBExMgr *tasks, HeapID heapId);
void VscMsg_Free(VscMsg *msg);
void VscMsg_Print(VscMsg *msg, u32 wait);
void VscMsg_StartSawSomnar(VscMsg *msg, PartyVsk *creature);
void VscMsg_StartComeHere(VscMsg *msg, PartyVsk *creature);
void VscMsg_StartJoinedParty(VscMsg *msg, PartyVsk *creature);
void VscMsg_StartWhatWill(VscMsg *msg, PlayerInfo *player);
void VscMsg_StartLeft(VscMsg *msg, PlayerInfo *player);
BOOL VscMsg_Step(VscMsg *msg);
// Hiding takes several frames: keep stepping the message and ask VscMsg_IsHideDone before relying
// on the window being gone.
void VscMsg_StartHide(VscMsg *msg);
BOOL VscMsg_IsHideDone(VscMsg *msg);
BOOL VscMsg_ConsumeFinished(VscMsg *msg);

void VscMsgFade_Init(VscMsgFade *fade, BmpWin *window);
void VscMsgFade_StartOut(VscMsgFade *fade);
void VscMsgFade_StartIn(VscMsgFade *fade, u8 drawnAtOnce);
BOOL VscMsgFade_Update(VscMsgFade *fade);

} // namespace QZ_NS
