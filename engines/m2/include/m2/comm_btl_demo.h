// The short 3D scene around a linked battle: before it the trainers, their
// names and balls and the versus animation; after it each side's creatures
// left, the winner and loser labels (or the draw scene) and the play
// records' counts.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/battle_proc.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/demo_graphic.h"
#include "m2/font.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/particle.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/strbuf.h"
#include "m2/ui_scene.h"

namespace QZ_NS {

// The caller's record: the linked battle's players.
typedef BattlePlayers CommBtlDemoParam;
// This is an alias, not a separate record: a trainer's param points at a battle player entry, and
// a write through it changes that entry itself.
typedef BattlePlayerEntry CommBtlDemoTrainerParam;

enum : u32 {
  COMM_BTL_DEMO_HEAP = 116,
  COMM_BTL_DEMO_HEAP_SIZE = 0x80000,
  COMM_BTL_DEMO_OVERLAY = 139,
  COMM_BTL_DEMO_ARC = 178,
  COMM_BTL_DEMO_TRAINERS = 4,
  COMM_BTL_DEMO_BALLS = 6,
  // Matches the 3D set-ups from COMM_BTL_DEMO_G3D_SINGLE_START to COMM_BTL_DEMO_G3D_DRAW, numbered
  // 0 to 5, and not the scene runner's three rows.
  COMM_BTL_DEMO_SCENES = 6,
  COMM_BTL_DEMO_PARTICLE_WORK = 0x9000,
  COMM_BTL_DEMO_LABELS = 3,
  COMM_BTL_DEMO_NAME_CHARS = 16,
};

// The start types equal the colosseum's modes, 1 for two players and 3 for four, and each end type
// is its start type plus one, so 3 is followed by 4. Renumbering them would break that match.
enum : u32 {
  COMM_BTL_DEMO_TYPE_SINGLE_START = 1,
  COMM_BTL_DEMO_TYPE_SINGLE_END = 2,
  COMM_BTL_DEMO_TYPE_MULTI_START = 3,
  COMM_BTL_DEMO_TYPE_MULTI_END = 4,
};

// Winning is zero, so a cleared battleResult already reads as a win and can't be told from one
// that was never set.
enum : u32 { COMM_BTL_DEMO_RESULT_WIN = 0, COMM_BTL_DEMO_RESULT_LOSE = 1, COMM_BTL_DEMO_RESULT_DRAW = 2 };

// The scene runner's rows.
enum : s16 { COMM_BTL_DEMO_SCENE_START = 0, COMM_BTL_DEMO_SCENE_RESULT = 1, COMM_BTL_DEMO_SCENE_DRAW = 2 };

// The 3D set-ups: scenes of the 3D manager.
enum : u32 {
  // The first four set-ups follow the order of the demo types but start at 0: type 3, a multi
  // start, corresponds to set-up 2. The versus and draw set-ups have no type of their own.
  COMM_BTL_DEMO_G3D_SINGLE_START,
  COMM_BTL_DEMO_G3D_SINGLE_END,
  COMM_BTL_DEMO_G3D_MULTI_START,
  COMM_BTL_DEMO_G3D_MULTI_END,
  COMM_BTL_DEMO_G3D_VS,
  COMM_BTL_DEMO_G3D_DRAW,
  // The largest value a u16 holds, so it survives being stored in the scene field of
  // CommBtlDemoG3D and still compares equal afterwards.
  COMM_BTL_DEMO_G3D_NONE = 0xFFFF,
};

struct CommBtlDemoObj {
  DemoGraphic *frame;
  u16 heapId;
  s32 chars;
  s32 palette;
  s32 cellAnims;
};

struct CommBtlDemoG3D {
  DemoGraphic *frame;
  u16 heapId;
  QJL_G3DMgr *mgr;
  u16 scene;      // its 3D set-up, or none
  u16 slot;       // the manager's slot
  BOOL loaded;
  BOOL animEnded;
  Particle *particles;
  // The particle system's memory, COMM_BTL_DEMO_PARTICLE_WORK (36,864) bytes by its constant; it
  // has to stay allocated for as long as particles is in use.
  void *particleWork;
  u32 emitterCount;
};

struct CommBtlDemoBalls {
  u32 type;
  u32 index;
  VoskParty *party;
  u32 creatures;
  u32 count;
  CommBtlDemoG3D *g3d;
  // Runs in parallel with states: the same index, 0 to 5, means the same ball in both arrays.
  ClActor *actors[COMM_BTL_DEMO_BALLS];
  s32 frame;
  BOOL running;
  u8 states[COMM_BTL_DEMO_BALLS];
};

struct CommBtlDemoTrainer {
  CommBtlDemoTrainerParam *param;
  // The work holds one CommBtlDemoObj and one CommBtlDemoG3D by value, while trainers, balls and
  // the result display carry only pointers to such records. What they point at must therefore
  // outlive them.
  CommBtlDemoObj *obj;
  CommBtlDemoG3D *g3d;
  QJL_Font *font;
  u32 type;
  u32 index;
  QJL_StrBuf *name;
  u8 gender;
  BmpWin *window;
  s32 frame;
  BOOL printed;
  CommBtlDemoBalls balls;
};

struct CommBtlDemoResultDisp {
  CommBtlDemoObj *obj;
  u32 type;
  // Counted per side and not per trainer, so there are two entries even when four trainers take
  // part.
  u32 counts[2];
  ClActor *countActors[2];
  ClActor *labels[COMM_BTL_DEMO_LABELS];
  s32 frame;
};

struct CommBtlDemoWork {
  u16 heapId;
  CommBtlDemoParam *param;
  CommBtlDemoObj obj;
  CommBtlDemoG3D g3d;
  CommBtlDemoTrainer trainers[COMM_BTL_DEMO_TRAINERS];
  CommBtlDemoResultDisp result;
  DemoGraphic *frame;
  QJL_Font *font;
  // One queue serves the trainers: it is kept here and handed down through
  // CommBtlDemoTrainer_Update to the name functions, and the trainers store no pointer to it.
  PrintQueue *printQueue;
  UIScene *scene;
  u32 type;
  u32 battleResult;
  s32 frameCount;
};

extern PROC_FUNCTIONS CommBtlDemoProc;

int CommBtlDemoProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int CommBtlDemoProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int CommBtlDemoProc_End(QJL_Proc *proc, int *seq, void *param, void *work);

BOOL CommBtlDemoStart_Begin(UIScene *scene, void *work);
BOOL CommBtlDemoStart_Main(UIScene *scene, void *work);
BOOL CommBtlDemoStart_End(UIScene *scene, void *work);
BOOL CommBtlDemoResult_Begin(UIScene *scene, void *work);
BOOL CommBtlDemoResult_Main(UIScene *scene, void *work);
BOOL CommBtlDemoResult_End(UIScene *scene, void *work);
// The draw scene declares a main and an end step but no begin step, unlike the start and result
// scenes.
BOOL CommBtlDemoDraw_Main(UIScene *scene, void *work);
BOOL CommBtlDemoDraw_End(UIScene *scene, void *work);

// Given only the type, so it has no battle result to tell a draw by. The return type is that of
// the scene runner's row numbers.
s16 CommBtlDemo_GetFirstScene(u32 type);
// Splits the four types by battle size, 1 and 2 against 3 and 4, whereas CommBtlDemo_IsStart
// splits them by moment, 1 and 3 against 2 and 4.
BOOL CommBtlDemo_IsSingle(u32 type);
BOOL CommBtlDemo_IsStart(u32 type);

void CommBtlDemo_InitTrainers(CommBtlDemoWork *work);
void CommBtlDemo_UpdateTrainers(CommBtlDemoWork *work);
void CommBtlDemo_FreeTrainers(CommBtlDemoWork *work);
void CommBtlDemoTrainer_Init(CommBtlDemoTrainer *trainer, u32 index, CommBtlDemoWork *work);
void CommBtlDemoTrainer_Update(CommBtlDemoTrainer *trainer, PrintQueue *queue);
void CommBtlDemoTrainer_UpdateName(CommBtlDemoTrainer *trainer, PrintQueue *queue);
void CommBtlDemoTrainer_PrintName(CommBtlDemoTrainer *trainer, PrintQueue *queue);
void CommBtlDemoTrainer_Free(CommBtlDemoTrainer *trainer);
BmpWin *CommBtlDemo_CreateNameWindow(u8 x, u8 y);
void CommBtlDemoBalls_Init(CommBtlDemoBalls *balls, CommBtlDemoTrainer *trainer);
void CommBtlDemoBalls_Start(CommBtlDemoBalls *balls);
void CommBtlDemoBalls_Update(CommBtlDemoBalls *balls);
// The ball index k must stay below COMM_BTL_DEMO_BALLS, the length of the actors and states
// arrays.
void CommBtlDemoBalls_Step(CommBtlDemoBalls *balls, u32 k);
void CommBtlDemoBalls_SetState(CommBtlDemoBalls *balls, u32 ball);
void CommBtlDemoBalls_Free(CommBtlDemoBalls *balls);
void CommBtlDemo_StartBalls(CommBtlDemoWork *work);
u32 CommBtlDemo_GetBallAnim(const CommBtlDemoBalls *balls, u32 slot);
// The record is the caller's and is passed without const, so what is reset here stays changed
// after the scene is over.
void CommBtlDemo_ResetStates(CommBtlDemoParam *param, u32 type);
u32 CommBtlDemo_CountLeft(const CommBtlDemoTrainerParam *entry);

void CommBtlDemoResult_Init(CommBtlDemoResultDisp *disp, CommBtlDemoWork *work);
void CommBtlDemoResult_Update(CommBtlDemoResultDisp *disp);
void CommBtlDemoResult_ShowLabel(CommBtlDemoResultDisp *disp, u32 label, u16 anim);
void CommBtlDemoResult_Free(CommBtlDemoResultDisp *disp);
void CommBtlDemo_EndScene(UIScene *scene, CommBtlDemoWork *work);
// Receives the caller's record instead of the work, so the battleResult kept in the work is not
// passed to it.
void CommBtlDemo_AddRecords(CommBtlDemoParam *param);
void CommBtlDemo_AddRecord(RecordBlock *records, u32 counter, u32 result);

void CommBtlDemoG3D_Init(CommBtlDemoG3D *g3d, DemoGraphic *frame, HeapID heap);
void CommBtlDemoG3D_LoadScene(CommBtlDemoG3D *g3d, u32 scene);
void CommBtlDemoG3D_DeleteScene(CommBtlDemoG3D *g3d);
void CommBtlDemoG3D_FreeScene(CommBtlDemoG3D *g3d);
BOOL CommBtlDemoG3D_UpdateAnim(CommBtlDemoG3D *g3d);
void CommBtlDemoG3D_BindPalette(CommBtlDemoG3D *g3d, u32 modelPalette, u32 texturePalette);
void CommBtlDemo_BindSinglePalettes(CommBtlDemoWork *work);
void CommBtlDemo_BindMultiPalettes(CommBtlDemoWork *work);
void CommBtlDemoG3D_LoadParticles(CommBtlDemoG3D *g3d, u32 resource);
void CommBtlDemoG3D_ClearParticles(CommBtlDemoG3D *g3d);
void CommBtlDemoG3D_FreeParticles(CommBtlDemoG3D *g3d);
void CommBtlDemoG3D_AddEmitter(CommBtlDemoG3D *g3d, u32 emitter, const VEC_Vec *at);
// Takes no emitter number, unlike CommBtlDemoG3D_AddEmitter; the record's emitterCount tells how
// many there are.
void CommBtlDemoG3D_AddEmitters(CommBtlDemoG3D *g3d, const VEC_Vec *at);
void CommBtlDemoG3D_Draw(CommBtlDemoG3D *g3d);
void CommBtlDemoG3D_Free(CommBtlDemoG3D *g3d);

void CommBtlDemo_LoadBG(u32 variant, HeapID heap);
void CommBtlDemoObj_Init(CommBtlDemoObj *obj, DemoGraphic *frame, HeapID heap);
ClActor *CommBtlDemoObj_CreateActor(CommBtlDemoObj *obj, s16 x, s16 y, u16 anim);
ClActor *CommBtlDemoObj_CreateCount(CommBtlDemoObj *obj, s16 x, s16 y, u32 count);
// Actors made from these characters, palettes and cell animations depend on them, so the trainers'
// balls and the result display have to be freed first.
void CommBtlDemoObj_Free(CommBtlDemoObj *obj);
u32 CommBtlDemo_GetSE(u32 row, u32 variant);

} // namespace QZ_NS
