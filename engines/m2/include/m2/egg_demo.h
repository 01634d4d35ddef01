// The egg hatching scene: its parameter, process work and view. The egg
// shakes, the burst opens, the record becomes the creature in place, and
// the player may give it a nickname.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/evolution_demo.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs as a process whose Init, Main and Exit share one EggDemoWork. The work holds the text, the
// dialog, the music state and the opening actors, and points to an EggDemoView with the sprite,
// the 3D actors and the particles. Control goes down through calls such as EggDemoView_Start and
// EggDemoView_Reveal, and progress comes back through the hatched, white and done queries.
struct BmpWin;
struct DemoGraphic;
struct GameData;
struct NameEntryParam;
struct PartyVsk;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_G3DMgr;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;

enum : u32 {
  EGG_DEMO_HEAP = 143,
  EGG_DEMO_OPENING_ACTORS = 6,
  EGG_DEMO_STATE_END = 20,
  EGG_DEMO_SPECIAL_SPECIES = 490,
};

// Music states.
enum : u32 {
  EGG_BGM_IDLE = 0,
  EGG_BGM_FIELD_FADING = 1,
  EGG_BGM_OPENING = 2,
  EGG_BGM_HATCH_LOADING = 3,
  EGG_BGM_HATCH = 4,
  EGG_BGM_FANFARE_LOADING = 5,
  EGG_BGM_FANFARE = 6,
  EGG_BGM_FADING_OUT = 7,
};

// The caller's record; the egg is turned into the creature in place.
struct EggDemoParam {
  GameData *gameData;
  PartyVsk *creature;
};

using EggDemoParticle = EvolutionDemoParticle;
using EggDemoParticleEvent = EvolutionDemoParticleEvent;

struct EggDemoView {
  u16 heapId;
  // A pointer to the caller's record, not a copy, so the record must outlive the view and changes
  // made to it are seen here.
  PartyVsk *creature;
  u16 species;
  u32 state;
  u32 startRequest;
  u32 hatched;
  u32 counter;
  u32 loopPlaying;
  u32 loopPlayer;
  u32 loopPause;
  u32 specialSoundStep;
  MCSSSys *sprites;
  MCSS *sprite;
  EggDemoParticle *particles;
  QJL_G3DMgr *manager;
  u16 scene;
  u16 mainActor;
  u16 actorCount;
  EvolutionDemoActor *actors;
  u32 frame;
  u32 burst;
};

struct EggDemoWork {
  u32 heapId;
  DemoGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  u32 state;
  u32 wait;
  u32 bgmState;
  u32 dialogState;  // 0 not opened, 1 open, 2 answered
  s32 loaderWord;
  QJL_TCB *vblank;
  ClActor *actors[EGG_DEMO_OPENING_ACTORS];
  s32 actorPltt, actorChars, actorCells;
  PrintStream *printer;
  QJL_TCBExMgr *textTasks;
  BmpWin *window;
  BmpWin *blankWindow;
  u32 frameChars;
  QJL_MsgData *bank;
  QJL_StrBuf *text;
  u32 showRequest;
  u16 textColour;
  ConfirmPlacement dialogPlacement;
  ConfirmDialog *dialog;
  // Pending needs a value of its own because 0 is a real answer. Cleared memory would read as a
  // no, so 2 has to be set before the dialog is polled.
  u32 answer;  // 2 pending, 1 yes, 0 no
  EggDemoView *view;
  NameEntryParam *nameEntry;
  QJL_ProcMgr *procMgr;
};

int EggDemo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int EggDemo_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EggDemo_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

EggDemoView *EggDemoView_Create(HeapID heap, PartyVsk *creature);
void EggDemoView_Free(EggDemoView *view);
void EggDemoView_Update(EggDemoView *view);
void EggDemoView_Draw(EggDemoView *view);
void EggDemoView_Start(EggDemoView *view);
void EggDemoView_ShowVoskel(EggDemoView *view, PartyVsk *creature);
void EggDemoView_Reveal(EggDemoView *view);
// The three queries take a const view and change nothing, so they can be polled freely; the view
// moves on through the calls that take it writable.
BOOL EggDemoView_IsHatched(const EggDemoView *view);
BOOL EggDemoView_IsWhite(const EggDemoView *view);
BOOL EggDemoView_IsDone(const EggDemoView *view);

// The event pointer carries no length, so eventCount must match the array it points to.
EggDemoParticle *EggDemoParticle_Create(HeapID heap, u16 eventCount, const EggDemoParticleEvent *events);
void EggDemoParticle_Start(EggDemoParticle *particles);
void EggDemoParticle_Update(EggDemoParticle *particles);
void EggDemoParticle_Draw(EggDemoParticle *particles);
void EggDemoParticle_Free(EggDemoParticle *particles);

extern PROC_FUNCTIONS EGG_DEMO_PROC_FUNCTIONS;

} // namespace QZ_NS
