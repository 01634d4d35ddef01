// The party list shown before a two-against-two link battle: the three
// leading creatures of both allied parties, one column sliding in.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BGWinFrame;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct PartyVsk;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct QJL_WordSet;
struct VoskParty;

enum : u32 {
  VS_MULTI_LIST_HEAP = 113,
  VS_MULTI_LIST_HEAP_SIZE = 0x18000,
  VS_MULTI_LIST_SLOTS = 6,
  VS_MULTI_LIST_FRAMES = 12,
  VS_MULTI_LIST_ACTORS = 24,
  VS_MULTI_LIST_RES = 17,
  VS_MULTI_LIST_GFX_ARC = 99,
  VS_MULTI_LIST_MSG_ARC = 2,
  VS_MULTI_LIST_MSG_FILE = 2,
  VS_MULTI_LIST_SE_SLIDE = 1602,
  VS_MULTI_LIST_SE_STOP = 1402,
  VS_MULTI_LIST_HOLD_FRAMES = 128,
};

enum : u32 {
  VS_MULTI_LIST_SETUP = 0,
  VS_MULTI_LIST_TEARDOWN = 1,
  VS_MULTI_LIST_WAIT_WIPE = 2,
  VS_MULTI_LIST_WAIT_FRAMES = 3,
  VS_MULTI_LIST_SLIDE = 4,
  VS_MULTI_LIST_END = 5,
};

struct VsMultiListParam {
  VoskParty *firstParty;
  VoskParty *secondParty;
  u32 side;  // set when the local player's net id is above 1
};

struct VsMultiListWork {
  VsMultiListParam *param;
  QJL_TCB *vblank;
  BGWinFrame *frames;
  QJL_Font *fonts[2];
  QJL_MsgData *msg;
  QJL_WordSet *words;
  PrintQueue *queue;
  BmpWin *windows[VS_MULTI_LIST_SLOTS];
  u8 pending[VS_MULTI_LIST_SLOTS];  // text still to transfer
  ClActUnit *unit;
  ClActor *actors[VS_MULTI_LIST_ACTORS];
  s32 res[VS_MULTI_LIST_RES];  // 9 character sets, 4 palettes, 4 cell animations
  PartyVsk *creatures[VS_MULTI_LIST_SLOTS];
  u32 state;
  u32 nextAfterWait, nextAfterWipe;
  u32 waitFrames;
  u32 slideStep;
};

int VsMultiList_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VsMultiList_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VsMultiList_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
u32 VsMultiList_StateSetup(VsMultiListWork *w);
u32 VsMultiList_StateTeardown(VsMultiListWork *w);
u32 VsMultiList_StateWaitWipe(VsMultiListWork *w);
u32 VsMultiList_StateWaitFrames(VsMultiListWork *w);
u32 VsMultiList_StateSlide(VsMultiListWork *w);
void VsMultiList_CreateFrames(VsMultiListWork *w);
void VsMultiList_FlushText(VsMultiListWork *w);

extern PROC_FUNCTIONS VS_MULTI_LIST_PROC_FUNCTIONS;

} // namespace QZ_NS
