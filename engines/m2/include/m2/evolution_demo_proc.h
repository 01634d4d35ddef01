// The evolution scene's process: its state machine, music, messages and
// menus, and the changes it writes to the party, the index and the records.
#pragma once
#include "base/qz_types.h"
#include "m2/b_plist.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/vstatus.h"

namespace QZ_NS {

struct BmpWin;
struct DemoGraphic;
struct EvolutionDemoEffect;
struct EvolutionDemoParam;
struct EvolutionDemoView;
struct KeyCursor;
struct PaletteFade;
struct PartyVsk;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_TCBMgr;
struct TwoChoiceMenu;

enum : u32 {
  EVO_SCENE_HEAP = 148,
  EVO_GRAPHICS_HEAP = 104,
  EVO_SCENE_OVERLAY = 284,
  EVO_STATE_END = 45,
  EVO_OPENING_ACTORS = 6,
  // Word kinds of a formatted message.
  EVO_WORD_STRING = 0,
  EVO_WORD_SPECIES = 1,
  EVO_WORD_NICKNAME = 2,
  EVO_WORD_MOVE = 3,
  // Not zero: a zeroed word entry reads as EVO_WORD_STRING, so unused words have to be set to this
  // value explicitly.
  EVO_WORD_NONE = 4,
};

// Music states.
enum : u32 {
  EVO_BGM_IDLE = 0,
  EVO_BGM_FIELD_FADING = 1,
  EVO_BGM_OPENING = 2,
  EVO_BGM_LOADING = 3,
  EVO_BGM_PLAYING = 4,
  EVO_BGM_PUSHED = 5,
  EVO_BGM_FADING_OUT = 6,
  EVO_BGM_FANFARE_LOADING = 7,
  EVO_BGM_FANFARE = 8,
  EVO_BGM_LEVEL_UP = 9,
};

// Everything the scene keeps between frames. `state` drives the scene and `bgmState` the music, as
// separate sequences, so a step that depends on the music must check the second and not infer it
// from the first.
struct EvolutionDemoWork {
  u16 heapId, graphicsHeapId;
  DemoGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  PartyVsk *creature;
  // Kept apart from the creature because the evolution changes that record, and the messages may
  // still need the former name afterwards.
  QJL_StrBuf *oldNickname;
  u16 offeredMove;
  u8 forgetSlot;
  // The move's number, beside the slot it stood in: once the new move is written to that slot, the
  // slot alone can no longer tell which move was lost.
  u16 forgottenMove;
  u32 learnCursor;
  u32 cancelled;
  u32 state;
  u32 counter;
  u32 bgmState;
  s32 loaderWord;
  QJL_TCB *vblank;
  ClActor *actors[EVO_OPENING_ACTORS];
  s32 actorPltt, actorChars, actorCells;
  u32 actorsExist;
  PrintStream *printer;
  QJL_TCBExMgr *textTasks;
  BmpWin *window;
  BmpWin *blankWindow;
  u32 frameChars;
  QJL_MsgData *bank364, *bank401;
  QJL_StrBuf *text;
  KeyCursor *keyCursor;
  u16 textColour;
  u32 windowRequest;
  u32 windowShown;
  QJL_MsgData *menuBank;
  TwoChoiceMenu *menu;
  QJL_StrBuf *choices[2];
  QJL_TCBMgr *plistTasks;
  void *plistTaskMemory;
  PaletteFade *plistFade;
  u8 keysInUse;
  u32 usingTouch;
  BPlistSetup plist;
  VStatusParam *status;
  EvolutionDemoView *view;
  EvolutionDemoEffect *effect;
  // Marks that outlast a single frame. Main runs again and again, so without the two sound marks a
  // state lasting several frames would start its sound on each of them.
  u32 counting, returnSoundPlayed, reversingSeen, startSoundPlayed;
  QJL_ProcMgr *procMgr;
};

int EvolutionDemo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
// The process system calls this repeatedly after Init has finished and before Exit, so it must do
// a short step and return, never wait in a loop.
int EvolutionDemo_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EvolutionDemo_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void EvolutionDemo_MakePemevoflan(EvolutionDemoParam *param, EvolutionDemoWork *work);
void EvolutionDemo_RemoveHeldItem(EvolutionDemoParam *param, EvolutionDemoWork *work);
// Receives the event number alone, with no work pointer, so it can't reach the scene's state
// through its arguments.
u32 EvolutionDemo_OnPrintEvent(u32 event);

extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;

// The beacon that tells nearby players of an evolution.
void GameBeaconSys_SendEvolution(u32 species, const QJL_StrBuf *nickname);

} // namespace QZ_NS
