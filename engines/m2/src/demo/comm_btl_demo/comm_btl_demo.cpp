// The link battle's intro and result. A start shows both sides' trainers
// and balls, then the versus animation; a result counts each side's
// creatures left, labels the winner and the loser (or plays the draw) and
// counts the battle in the play records.
#include "m2/comm_btl_demo.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_mtx.h"
#include "g3d/g3d_draw.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/btlv_input.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"

namespace QZ_NS {

namespace {
// Sizes of the tables below. SE_ROWS and BACK_VARIANTS also serve as the bounds checks in
// CommBtlDemo_GetSE and CommBtlDemo_LoadBG, so a table that grows needs its constant changed here.
enum : u32 { SCENE_RESOURCES = 4, SCENE_ANIMS = 4, SE_ROWS = 5, BACK_VARIANTS = 2 };
}

// Each 3D set-up names its resources, its actor and the actor's animations.
#define COMM_BTL_DEMO_SCENE_TABLES(Name)                                                                          \
  QZ_MACHDATA static QJL_G3DSceneRes sCommBtlDemo##Name##Resources[SCENE_RESOURCES] = {};                         \
  namespace Name##_res { QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemo" #Name "Resources",                   \
                                  sCommBtlDemo##Name##Resources, "w32,u16*2,u32") }                               \
  QZ_MACHDATA static QJL_G3DSceneAnm sCommBtlDemo##Name##Anims[SCENE_ANIMS] = {};                                 \
  namespace Name##_anm { QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemo" #Name "Anims",                       \
                                  sCommBtlDemo##Name##Anims, "u16*2") }                                           \
  QZ_MACHDATA static QJL_G3DSceneActor sCommBtlDemo##Name##Actor[1] = {{0, 0, 0, sCommBtlDemo##Name##Anims, 0}};  \
  namespace Name##_act { QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemo" #Name "Actor",                       \
                                  sCommBtlDemo##Name##Actor, "u16*3,ptr,u16") }

// Each set-up has to be expanded before sCommBtlDemoScenes, which takes the addresses of its
// resource and actor arrays. The actor row in turn points at the set-up's own animation array, so
// the three arrays belong together.
COMM_BTL_DEMO_SCENE_TABLES(SingleStart)
COMM_BTL_DEMO_SCENE_TABLES(SingleEnd)
COMM_BTL_DEMO_SCENE_TABLES(MultiStart)
COMM_BTL_DEMO_SCENE_TABLES(MultiEnd)
COMM_BTL_DEMO_SCENE_TABLES(Vs)
COMM_BTL_DEMO_SCENE_TABLES(Draw)

#define COMM_BTL_DEMO_SCENE(Name) \
  {sCommBtlDemo##Name##Resources, 0, sCommBtlDemo##Name##Actor, 0}

QZ_MACHDATA static QJL_G3DScene sCommBtlDemoScenes[COMM_BTL_DEMO_SCENES] = {
    COMM_BTL_DEMO_SCENE(SingleStart), COMM_BTL_DEMO_SCENE(SingleEnd), COMM_BTL_DEMO_SCENE(MultiStart),
    COMM_BTL_DEMO_SCENE(MultiEnd),    COMM_BTL_DEMO_SCENE(Vs),        COMM_BTL_DEMO_SCENE(Draw)};
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoScenes", sCommBtlDemoScenes, "ptr,u16,ptr,u16")

QZ_MACHDATA static u32 sCommBtlDemoSE[SE_ROWS][BACK_VARIANTS] = {};
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoSE", sCommBtlDemoSE, "u32")
QZ_MACHDATA static u32 sCommBtlDemoBackFiles[BACK_VARIANTS][3] = {};
// One row per background variant. CommBtlDemo_LoadBG reads a row as palette, characters and
// screen, in that order.
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoBackFiles", sCommBtlDemoBackFiles, "u32")
QZ_MACHDATA static VEC_Vec sCommBtlDemoParticleCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoParticleCameraPosition", sCommBtlDemoParticleCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sCommBtlDemoParticleCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoParticleCameraUp", sCommBtlDemoParticleCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sCommBtlDemoParticleCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoParticleCameraTarget", sCommBtlDemoParticleCameraTarget, "s32")
QZ_MACHDATA static u32 sCommBtlDemoAnimSpeed = 0;
// Whole frames to step per update. CommBtlDemoG3D_UpdateAnim multiplies it by ONE, so a speed of 1
// becomes a step of 4096.
QZ_ASSET(QZ_GAME_CODE, "comm_btl_demo_sCommBtlDemoAnimSpeed", sCommBtlDemoAnimSpeed, "u32")

QZ_MACHDATA static UISceneFuncs sCommBtlDemoSteps[3] = {
    {CommBtlDemoStart_Begin, nullptr, CommBtlDemoStart_Main, nullptr, CommBtlDemoStart_End},
    {CommBtlDemoResult_Begin, nullptr, CommBtlDemoResult_Main, nullptr, CommBtlDemoResult_End},
    {nullptr, nullptr, CommBtlDemoDraw_Main, nullptr, CommBtlDemoDraw_End},
};

// Main and End get the work that Init allocates; both return 1 at once when there is none, which
// covers a demo that Init refused.
QZ_MACHDATA PROC_FUNCTIONS CommBtlDemoProc = {CommBtlDemoProc_Init, CommBtlDemoProc_Main, CommBtlDemoProc_End};

namespace {

enum : u32 {
  PARENT_HEAP = 1,
  FONT_ARC = 23,
  RES_PALETTE = 9,
  RES_CHARS = 8,
  RES_CELLS = 7,
  RES_ANIMS = 6,
  SUB_PALETTE = 4,
  SUB_CHARS = 3,
  SUB_SCREEN = 5,
  MAIN_BACK_LAYER = 3,
  SUB_BACK_LAYER = 6,
  NAME_LAYER = 1,
  NAME_PALETTE = 1,
  NAME_WIDTH = 10,
  NAME_HEIGHT = 3,
  NAME_PRINT_FRAME = 45,
  MANAGER_RESOURCES = 20,
  MANAGER_ACTORS = 16,
  PARTICLE_CAMERA_VALUE = 0x2000,
  PARTICLE_BALLS = 13,
  PARTICLE_VS_0 = 10,
  PARTICLE_VS_1 = 11,
  PARTICLE_RESULT = 12,
  SCROLL_SET_X = 0,
  // Sequence numbers in the one cell animation file shared by balls, labels and counts.
  // CommBtlDemoObj_CreateCount uses the count itself as the sequence, so a count must stay below
  // ANIM_WIN: 6 shows a figure, 7 would show the winner's label.
  ANIM_LEFT = 10,
  ANIM_HURT = 11,
  ANIM_FAINTED = 12,
  ANIM_EMPTY = 13,
  ANIM_WIN = 7,
  ANIM_LOSE = 8,
  ANIM_DRAW = 9,
  // Indexes into the label arrays and the kLabelX and kLabelY positions. The first two also index
  // counts and countActors, so a side's count and its label share a number.
  LABEL_OWN = 0,
  LABEL_OTHER = 1,
  LABEL_CENTRE = 2,
  SERVICE_WIRELESS = 10,
  COUNTER_WIRELESS = 17,
  COUNTER_ONLINE = 37,
  COUNTER_OTHER = 13,
};

// ONE is 1.0 in the fixed-point format with 12 fraction bits.
enum : s32 { ONE = 4096, FADE_SPEED = -3 };

constexpr u32 kFadeBoth = FADE_MAIN_BLACK | FADE_SUB_BLACK;
constexpr u32 kFadeBothWhite = FADE_MAIN_WHITE | FADE_SUB_WHITE;

HeapID Heap(u16 id) { return (HeapID)id; }

// Anything other than 1 becomes variant 0, so the result is always a valid index into the
// two-variant sound and background tables.
u32 Variant(const CommBtlDemoParam *p) { return p->demoBackground == 1 ? 1u : 0u; }

// The limit for every loop over entries and trainers. A single battle leaves entries 2 and 3
// untouched.
u32 TrainerCount(u32 type) { return CommBtlDemo_IsSingle(type) ? 2 : 4; }

void PlaySE(u32 row, u32 variant) { QJL_SndSEPlay((u16)CommBtlDemo_GetSE(row, variant)); }

// Where each trainer's name window and first ball stand.
struct Place {
  u8 nameX, nameY;
  s16 ballX, ballY, ballStep;
  // Emitter positions are in 3D units, not pixels. A ballStep of 16 goes with an emitStep of 2048,
  // or 128 units per pixel, the same ratio as the 0x8000 units of the particle projection over a
  // 256 pixel wide screen.
  FX_fx32 emitX, emitY, emitStep;
};
// Index 0 is the own side, low on the screen with its balls running left from 120 to 40; index 1
// is the other side, high up with its balls running right from 136 to 216.
constexpr Place kSingle[2] = {{4, 17, 120, 168, -16, -1024, -9472, -2048}, {16, 3, 136, 56, 16, 768, 4864, 2048}};
// Entries 0 and 1 are the own side and 2 and 3 the other, the same pairing CommBtlDemoResult_Init
// uses to add up the counts. Each trainer has three balls here, so the first one's stand at x 80,
// 64 and 48.
constexpr Place kMulti[4] = {{5, 13, 80, 136, -16, -6144, -5376, -2048},
                             {13, 19, 144, 176, -16, 2048, -10240, -2048},
                             {15, 1, 128, 48, 16, -256, 6144, 2048},
                             {23, 7, 192, 88, 16, 7936, 768, 2048}};

// The masks keep an index inside the table that the kind selects.
const Place &PlaceOf(u32 type, u32 index) { return CommBtlDemo_IsSingle(type) ? kSingle[index & 1] : kMulti[index & 3]; }

// Updates to wait between CommBtlDemoBalls_Start and the first ball. In a multi battle the odd
// trainer of each pair follows four updates after the even one, so the two rows overlap instead of
// moving together.
s32 BallDelay(u32 type, u32 index) {
  switch (type) {
  case COMM_BTL_DEMO_TYPE_SINGLE_START: return 12;
  case COMM_BTL_DEMO_TYPE_SINGLE_END: return 8;
  case COMM_BTL_DEMO_TYPE_MULTI_START: return index & 1 ? 19 : 15;
  default: return index & 1 ? 15 : 11;
  }
}

// The count actor and label positions: the own side below, the other above.
constexpr s16 kLabelX[COMM_BTL_DEMO_LABELS] = {206, 50, 128};
// Counts and side labels stand on the same spots, which is why the count is hidden soon after its
// label appears. The third spot is the middle of the screen, used for a draw.
constexpr s16 kLabelY[COMM_BTL_DEMO_LABELS] = {152, 40, 96};

// The first actor of the loaded scene, or null when no scene is loaded or the scene has no actor.
// Callers must handle null; the slot is only meaningful while loaded is set.
QJL_G3DActor *SceneActor(const CommBtlDemoG3D *g) {
  if (!g->loaded || QJL_G3DSceneGetNodeActorCount(g->mgr, g->slot) == 0) return nullptr;
  return QJL_G3DMgrGetActor(g->mgr, QJL_G3DMgrGetSceneFirstActorIdx(g->mgr, g->slot));
}

// Null is accepted because CommBtlDemoObj_CreateActor returns null when the 2D resources did not
// load; the demo then runs on without its sprites.
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

void SetAnim(ClActor *a, u16 anim) {
  if (!a) return;
  ClActor_SetSequence(a, anim);
  ClActor_SetAutoAnim(a, TRUE);
}

} // namespace

// ---------------------------------------------------------------- kinds

s16 CommBtlDemo_GetFirstScene(u32 type) {
  // The draw scene is never a first scene: it is reached only from CommBtlDemoResult_End.
  return CommBtlDemo_IsStart(type) ? COMM_BTL_DEMO_SCENE_START : COMM_BTL_DEMO_SCENE_RESULT;
}
// Both kind tests name the exceptions, so an unknown kind would count as a single start.
// CommBtlDemoProc_Init refuses such kinds before either test is used.
BOOL CommBtlDemo_IsSingle(u32 type) {
  return type != COMM_BTL_DEMO_TYPE_MULTI_START && type != COMM_BTL_DEMO_TYPE_MULTI_END;
}
BOOL CommBtlDemo_IsStart(u32 type) { return type != COMM_BTL_DEMO_TYPE_SINGLE_END && type != COMM_BTL_DEMO_TYPE_MULTI_END; }

// Rows are moments: 0 the first ball, 1 the versus burst, 2 the winner's label, 3 shortly before
// the start's white fade, 4 the change to the draw. Columns are background variants. Outside the
// table the result is 0.
u32 CommBtlDemo_GetSE(u32 row, u32 variant) {
  if (row >= SE_ROWS || variant >= BACK_VARIANTS) return 0;
  return sCommBtlDemoSE[row][variant];
}

// ---------------------------------------------------------------- process

int CommBtlDemoProc_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  CommBtlDemoParam *p = (CommBtlDemoParam *)param;
  // The first call does the whole set-up and returns 0 with the sequence at 1; the next call lands
  // here and reports that it is finished.
  if (*seq != 0) return 1;
  // This check must stay ahead of the overlay, heap and work allocations, so that a refused kind
  // leaves nothing to undo.
  if (!p || p->demoType < COMM_BTL_DEMO_TYPE_SINGLE_START || p->demoType > COMM_BTL_DEMO_TYPE_MULTI_END) {
    std::fprintf(stderr, "qzport: link battle demo kind %u is not one there is; it ends\n",
                 p ? (unsigned)p->demoType : 0u);
    return 1;
  }
  (void)work;
  // The order matters: the work is allocated from the heap made just before it.
  // CommBtlDemoProc_End undoes these steps in reverse, work first, then heap, then overlay.
  QJL_OvlLoad(COMM_BTL_DEMO_OVERLAY);
  QJL_HeapCreateChild(PARENT_HEAP, COMM_BTL_DEMO_HEAP, COMM_BTL_DEMO_HEAP_SIZE);
  const HeapID heap = COMM_BTL_DEMO_HEAP;
  CommBtlDemoWork *w = (CommBtlDemoWork *)QJL_ProcInitSubsystem(proc, sizeof(CommBtlDemoWork), heap);
  std::memset(w, 0, sizeof *w);
  w->heapId = (u16)heap;
  // The parameter block is referenced, not copied, and trainers point into its entries, so it has
  // to outlive the demo.
  w->param = p;
  w->type = p->demoType;
  w->battleResult = p->result;
  // Has to come before the trainers are set up, because CommBtlDemoBalls_Init takes its own copy
  // of the states.
  CommBtlDemo_ResetStates(p, w->type);
  // Made first among the graphics, since both the 3D and the 2D part keep a pointer to it; it is
  // likewise freed after them.
  w->frame = CommBtlDemoGraphic_Create(DEMO_GRAPHIC_LAYOUT_MAIN_DOWN, heap);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->printQueue = PrintQueue_CreateDefault(heap);
  // The work is passed as the user pointer that each scene step casts back. No step runs here, so
  // the 3D and 2D parts can still be set up below before the first one does.
  w->scene = UIScene_Create(heap, sCommBtlDemoSteps, 3, CommBtlDemo_GetFirstScene(w->type), w);
  CommBtlDemo_LoadBG(Variant(p), heap);
  G2_SetBlendAlpha(PLANE_BG0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 0, 0);
  CommBtlDemoG3D_Init(&w->g3d, w->frame, heap);
  CommBtlDemoObj_Init(&w->obj, w->frame, heap);
  GX_SetDispSelect(1);
  QJL_NetSetIconScreen(0, heap);
  // Fades in from level 16 to 0, the reverse of the 0 to 16 fades that close the scenes.
  QJL_FadeSet(kFadeBoth, 16, 0, 1);
  *seq = 1;
  return 0;
}

int CommBtlDemoProc_Main(QJL_Proc *, int *, void *, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  if (!w) return 1;
  // Drawing comes before the scene step, so a scene or particle set loaded by a step is first
  // drawn on the next call.
  CommBtlDemoG3D_Draw(&w->g3d);
  if (UIScene_Main(w->scene)) return 1;
  PrintQueue_Main(w->printQueue);
  CommBtlDemoGraphic_Update(w->frame);
  // One counter serves both the scenes' timelines and the background scroll. A scene that sets it
  // to 0 for its own timing restarts the scroll too.
  w->frameCount++;
  // The scroll moves one unit for every two calls: counts 10 and 11 both give 5.
  QJL_BGSysMoveBGReq(MAIN_BACK_LAYER, SCROLL_SET_X, w->frameCount / 2);
  return 0;
}

int CommBtlDemoProc_End(QJL_Proc *proc, int *, void *param, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  if (!w) return 1;
  QJL_BGSysMoveBGReq(MAIN_BACK_LAYER, SCROLL_SET_X, 0);
  // Records are counted once, as a result demo closes. A start adds nothing, so a battle that
  // shows both demos is not counted twice.
  if (!CommBtlDemo_IsStart(w->type)) CommBtlDemo_AddRecords((CommBtlDemoParam *)param);
  // Trainers and result actors are already gone, freed by the scenes' own end steps. What is left
  // lives in the demo heap or uses the graphic frame, so it is released before either of them.
  UIScene_Free(w->scene);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  CommBtlDemoObj_Free(&w->obj);
  CommBtlDemoG3D_Free(&w->g3d);
  CommBtlDemoGraphic_Free(w->frame);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(COMM_BTL_DEMO_HEAP);
  QJL_OvlUnload(COMM_BTL_DEMO_OVERLAY);
  return 1;
}

// ---------------------------------------------------------------- scenes

BOOL CommBtlDemoStart_Begin(UIScene *, void *work) {
  CommBtlDemo_InitTrainers((CommBtlDemoWork *)work);
  return TRUE;
}

BOOL CommBtlDemoStart_Main(UIScene *scene, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  const u32 variant = Variant(w->param);
  // Runs on every call whatever the stage, so names and balls keep their own timing while the
  // counter below waits for animations.
  CommBtlDemo_UpdateTrainers(w);
  switch (UIScene_GetCounter(scene)) {
  case 0:
    CommBtlDemoG3D_LoadParticles(&w->g3d, PARTICLE_BALLS);
    if (CommBtlDemo_IsSingle(w->type)) {
      CommBtlDemoG3D_LoadScene(&w->g3d, COMM_BTL_DEMO_G3D_SINGLE_START);
      // Palettes can only be bound after the scene is loaded, because binding works on the loaded
      // actor's model. The genders it reads were set in CommBtlDemoTrainer_Init.
      CommBtlDemo_BindSinglePalettes(w);
    } else {
      CommBtlDemoG3D_LoadScene(&w->g3d, COMM_BTL_DEMO_G3D_MULTI_START);
      CommBtlDemo_BindMultiPalettes(w);
    }
    // The balls' delays count from here, in step with the trainer animation that has just been
    // loaded.
    CommBtlDemo_StartBalls(w);
    UIScene_IncCounter(scene);
    break;
  case 1:
    // The trainer animation decides how long this stage lasts. Loading the versus scene and its
    // particles then drops the previous ones.
    if (!CommBtlDemoG3D_UpdateAnim(&w->g3d)) break;
    CommBtlDemoG3D_LoadScene(&w->g3d, COMM_BTL_DEMO_G3D_VS);
    CommBtlDemoG3D_LoadParticles(&w->g3d, variant ? PARTICLE_VS_1 : PARTICLE_VS_0);
    // Makes the frame numbers below relative to the versus scene, however long the trainers took.
    w->frameCount = 0;
    UIScene_IncCounter(scene);
    break;
  default: {
    CommBtlDemoG3D_UpdateAnim(&w->g3d);
    const VEC_Vec origin = {0, 0, 0};
    switch (w->frameCount) {
    case 15:
      PlaySE(1, variant);
      // Emitters 0 to 2 start together and 3 follows ten frames later. An emitter number the
      // variant's resource lacks is simply ignored.
      for (u32 e = 0; e < 3; e++) CommBtlDemoG3D_AddEmitter(&w->g3d, e, &origin);
      break;
    case 25: CommBtlDemoG3D_AddEmitter(&w->g3d, 3, &origin); break;
    case 150: PlaySE(3, variant); break;
    // The scene ends 8 frames after asking for this fade, at 168. CommBtlDemoStart_End does not
    // wait for it, unlike CommBtlDemoDraw_End, so these two numbers have to be changed together.
    case 160: QJL_FadeSet(kFadeBothWhite, 0, 16, FADE_SPEED); break;
    case 168: return TRUE;
    default: break;
    }
    break;
  }
  }
  return FALSE;
}

BOOL CommBtlDemoStart_End(UIScene *scene, void *work) {
  CommBtlDemo_FreeTrainers((CommBtlDemoWork *)work);
  UIScene_SetNext(scene, UISCENE_END);
  return TRUE;
}

// Makes the trainers and the result display for the draw scene as well, which has no begin step of
// its own. CommBtlDemo_EndScene frees both, in whichever of the two scenes comes last.
BOOL CommBtlDemoResult_Begin(UIScene *, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  CommBtlDemo_InitTrainers(w);
  CommBtlDemoResult_Init(&w->result, w);
  return TRUE;
}

BOOL CommBtlDemoResult_Main(UIScene *scene, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  CommBtlDemoResultDisp *d = &w->result;
  // False means a loss by the time it is used, because a draw leaves the scene in stage 1.
  const bool won = w->battleResult == COMM_BTL_DEMO_RESULT_WIN;
  CommBtlDemo_UpdateTrainers(w);
  // Keeps its own frame count from the start of the scene, so the counts appear independently of
  // the stage below.
  CommBtlDemoResult_Update(d);
  switch (UIScene_GetCounter(scene)) {
  case 0:
    CommBtlDemoG3D_LoadScene(&w->g3d, CommBtlDemo_IsSingle(w->type) ? COMM_BTL_DEMO_G3D_SINGLE_END
                                                                    : COMM_BTL_DEMO_G3D_MULTI_END);
    CommBtlDemoG3D_LoadParticles(&w->g3d, PARTICLE_BALLS);
    CommBtlDemo_StartBalls(w);
    UIScene_IncCounter(scene);
    break;
  case 1:
    if (!CommBtlDemoG3D_UpdateAnim(&w->g3d)) break;
    // Leaves before any winner is shown; CommBtlDemoResult_End then goes on to the draw scene.
    if (w->battleResult == COMM_BTL_DEMO_RESULT_DRAW) return TRUE;
    w->frameCount = 0;
    CommBtlDemoG3D_LoadParticles(&w->g3d, PARTICLE_RESULT);
    UIScene_IncCounter(scene);
    break;
  default: {
    // Own side and other side are screen places, so a win puts the winner's label below and a loss
    // puts it above.
    const u32 winner = won ? LABEL_OWN : LABEL_OTHER, loser = won ? LABEL_OTHER : LABEL_OWN;
    switch (w->frameCount) {
    case 0: {
      const VEC_Vec at = won ? VEC_Vec{10240, -6144, 0} : VEC_Vec{-10240, 8192, 0};
      for (u32 e = 0; e < 6; e++) CommBtlDemoG3D_AddEmitter(&w->g3d, e, &at);
      break;
    }
    case 15:
      PlaySE(2, Variant(w->param));
      CommBtlDemoResult_ShowLabel(d, winner, ANIM_WIN);
      break;
    // Label and count overlap for 9 frames before the count goes: 15 to 24 for the winner, 45 to
    // 54 for the loser.
    case 24: Show(d->countActors[winner], FALSE); break;
    case 45: CommBtlDemoResult_ShowLabel(d, loser, ANIM_LOSE); break;
    case 54: Show(d->countActors[loser], FALSE); break;
    // As in the start, the scene ends 8 frames after the fade is requested and does not check that
    // it has finished.
    case 120: QJL_FadeSet(kFadeBoth, 0, 16, FADE_SPEED); break;
    case 128: return TRUE;
    default: break;
    }
    break;
  }
  }
  return FALSE;
}

BOOL CommBtlDemoResult_End(UIScene *scene, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  // A draw keeps the trainers and the result display alive, because the next scene goes on
  // updating them. Freeing them here would leave CommBtlDemoDraw_Main working on deleted actors.
  if (w->battleResult == COMM_BTL_DEMO_RESULT_DRAW) {
    PlaySE(4, Variant(w->param));
    UIScene_SetNext(scene, COMM_BTL_DEMO_SCENE_DRAW);
  } else {
    CommBtlDemo_EndScene(scene, w);
  }
  return TRUE;
}

BOOL CommBtlDemoDraw_Main(UIScene *scene, void *work) {
  CommBtlDemoWork *w = (CommBtlDemoWork *)work;
  CommBtlDemo_UpdateTrainers(w);
  CommBtlDemoResult_Update(&w->result);
  if (UIScene_GetCounter(scene) == 0) {
    CommBtlDemoG3D_LoadScene(&w->g3d, COMM_BTL_DEMO_G3D_DRAW);
    // The label's frame 30 is counted from the loading of the draw scene.
    w->frameCount = 0;
    UIScene_IncCounter(scene);
    return FALSE;
  }
  if (w->frameCount == 30) CommBtlDemoResult_ShowLabel(&w->result, LABEL_CENTRE, ANIM_DRAW);
  // The draw animation sets the length of this scene. The fade is only started here;
  // CommBtlDemoDraw_End waits for it.
  if (CommBtlDemoG3D_UpdateAnim(&w->g3d)) {
    QJL_FadeSet(kFadeBoth, 0, 16, FADE_SPEED);
    return TRUE;
  }
  return FALSE;
}

BOOL CommBtlDemoDraw_End(UIScene *scene, void *work) {
  // Returning FALSE keeps the end step pending until the fade is over, so the sprites and names
  // are not removed while still visible.
  if (QJL_FadeIsRunning()) return FALSE;
  CommBtlDemo_EndScene(scene, (CommBtlDemoWork *)work);
  return TRUE;
}

// Counterpart of CommBtlDemoResult_Begin. It must run once the result display is no longer needed,
// which for a draw is after the second scene.
void CommBtlDemo_EndScene(UIScene *scene, CommBtlDemoWork *w) {
  CommBtlDemo_FreeTrainers(w);
  CommBtlDemoResult_Free(&w->result);
  UIScene_SetNext(scene, UISCENE_END);
}

// ---------------------------------------------------------------- trainers and balls

void CommBtlDemo_ResetStates(CommBtlDemoParam *p, u32 type) {
  // A start shows every creature as unhurt, so the caller's own entries are cleared. A result must
  // keep them, as they hold what the battle left.
  if (!CommBtlDemo_IsStart(type)) return;
  for (u32 e = 0; e < TrainerCount(type); e++) std::memset(p->entries[e].states, 0, sizeof p->entries[e].states);
}

// States 0 and 1 count as left, 2 and 3 do not, and slots past the party's size are ignored
// whatever their state. A party of 4 with states 0, 1, 2, 0 gives 3; without a party the result is
// 0.
u32 CommBtlDemo_CountLeft(const CommBtlDemoTrainerParam *entry) {
  const u32 filled = entry->party ? VoskParty_GetVskCount(entry->party) : 0;
  u32 left = 0;
  for (u32 i = 0; i < COMM_BTL_DEMO_BALLS && i < filled; i++)
    if (entry->states[i] <= 1) left++;
  return left;
}

void CommBtlDemo_InitTrainers(CommBtlDemoWork *w) {
  for (u32 i = 0; i < TrainerCount(w->type); i++) CommBtlDemoTrainer_Init(&w->trainers[i], i, w);
}

void CommBtlDemo_UpdateTrainers(CommBtlDemoWork *w) {
  for (u32 i = 0; i < TrainerCount(w->type); i++) CommBtlDemoTrainer_Update(&w->trainers[i], w->printQueue);
}

void CommBtlDemo_FreeTrainers(CommBtlDemoWork *w) {
  for (u32 i = 0; i < TrainerCount(w->type); i++) CommBtlDemoTrainer_Free(&w->trainers[i]);
}

// Fills one trainer in dependency order: CommBtlDemoBalls_Init reads param, obj, g3d, type and
// index from it, so these are set first. The name buffer and the window belong to the trainer and
// are freed with it; the other pointers are borrowed.
void CommBtlDemoTrainer_Init(CommBtlDemoTrainer *t, u32 index, CommBtlDemoWork *w) {
  std::memset(t, 0, sizeof *t);
  t->param = &w->param->entries[index];
  t->obj = &w->obj;
  t->g3d = &w->g3d;
  t->font = w->font;
  t->type = w->type;
  t->index = index;
  t->name = QJL_StrBufCreate(COMM_BTL_DEMO_NAME_CHARS, Heap(w->heapId));
  // Without player info the gender keeps the 0 from the clearing above, which selects the
  // non-female colours and palettes.
  if (t->param->info) {
    // A peer's name is read no further than its field.
    QJL_StrBufLoadFixedString(t->name, GetPlayerName(t->param->info), PLAYER_NAME_CHARS);
    t->gender = getTrainerGender(t->param->info);
  }
  CommBtlDemoBalls_Init(&t->balls, t);
  const Place &at = PlaceOf(t->type, index);
  t->window = CommBtlDemo_CreateNameWindow(at.nameX, at.nameY);
  // A result prints the name at once, while a start leaves it to CommBtlDemoTrainer_UpdateName.
  if (!CommBtlDemo_IsStart(t->type)) CommBtlDemoTrainer_PrintName(t, w->printQueue);
}

void CommBtlDemoTrainer_Update(CommBtlDemoTrainer *t, PrintQueue *queue) {
  CommBtlDemoTrainer_UpdateName(t, queue);
  CommBtlDemoBalls_Update(&t->balls);
}

void CommBtlDemoTrainer_UpdateName(CommBtlDemoTrainer *t, PrintQueue *queue) {
  if (t->printed) return;
  // The count is compared before it goes up, so the name is printed on the 46th update, when frame
  // holds 45. The printed flag then stops the counting.
  if (t->frame++ == NAME_PRINT_FRAME) CommBtlDemoTrainer_PrintName(t, queue);
}

void CommBtlDemoTrainer_PrintName(CommBtlDemoTrainer *t, PrintQueue *queue) {
  // Set before the window check, so a trainer without a window is not tried again on every update.
  t->printed = TRUE;
  if (!t->window) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(t->window);
  QJL_BitmapFill(bitmap, 0);
  // The gender chooses the text and shadow colours: 3 and 4 for a female trainer, 5 and 6
  // otherwise, both on colour 0, which the fill above used.
  const bool female = t->gender != 0;
  if (t->font && t->name)
    PrintQueue_PrintColor(queue, bitmap, 1, 1, t->name, t->font,
                          QJL_TextRndPackColour(female ? 3 : 5, female ? 4 : 6, 0));
  BmpWin_FlushChar(t->window);
  BmpWin_FlushMap(t->window);
  QJL_BGSysQueueScrLoad(NAME_LAYER);
}

// Window and name are set to null once freed, as are the ball actors, so calling this again does
// nothing.
void CommBtlDemoTrainer_Free(CommBtlDemoTrainer *t) {
  CommBtlDemoBalls_Free(&t->balls);
  if (t->window) {
    BmpWin_ClearScreen(t->window);
    BmpWin_Free(t->window);
    t->window = nullptr;
  }
  if (t->name) QJL_StrBufFree(t->name);
  t->name = nullptr;
}

BmpWin *CommBtlDemo_CreateNameWindow(u8 x, u8 y) {
  return BmpWin_CreateDynamic(NAME_LAYER, x, y, NAME_WIDTH, NAME_HEIGHT, NAME_PALETTE, 0);
}

// The party size wins over the stored state: with 4 creatures, slots 4 and 5 are empty even if
// their state is 0. A state other than 1, 2 or 3 shows as left.
u32 CommBtlDemo_GetBallAnim(const CommBtlDemoBalls *b, u32 slot) {
  if (slot >= b->creatures || slot >= COMM_BTL_DEMO_BALLS) return ANIM_EMPTY;
  switch (b->states[slot]) {
  case 1: return ANIM_HURT;
  case 2: return ANIM_FAINTED;
  case 3: return ANIM_EMPTY;
  default: return ANIM_LEFT;
  }
}

void CommBtlDemoBalls_Init(CommBtlDemoBalls *b, CommBtlDemoTrainer *t) {
  std::memset(b, 0, sizeof *b);
  b->type = t->type;
  b->index = t->index;
  b->party = t->param->party;
  b->creatures = b->party ? VoskParty_GetVskCount(b->party) : 0;
  // Six balls for each of two trainers, or three for each of four. Both the actors made here and
  // the steps in CommBtlDemoBalls_Step stop at this number.
  b->count = CommBtlDemo_IsSingle(b->type) ? 6 : 3;
  b->g3d = t->g3d;
  // A private copy, sized by the destination, so the states array in the parameter entry must be
  // at least as large.
  std::memcpy(b->states, t->param->states, sizeof b->states);
  const Place &at = PlaceOf(b->type, b->index);
  const bool start = CommBtlDemo_IsStart(b->type);
  for (u32 i = 0; i < b->count; i++) {
    // A start creates its balls hidden with their final look, and each step reveals one. A result
    // shows them from the beginning as if nothing had happened, and each step switches one to its
    // real state.
    const u16 anim = (u16)(start ? CommBtlDemo_GetBallAnim(b, i) : (i < b->creatures ? ANIM_LEFT : ANIM_EMPTY));
    // Position is first ball plus step times index: ball 5 of the own side in a single battle
    // stands at 120 - 16 * 5 = 40.
    b->actors[i] = CommBtlDemoObj_CreateActor(t->obj, (s16)(at.ballX + at.ballStep * (s16)i), at.ballY, anim);
    Show(b->actors[i], start ? FALSE : TRUE);
  }
}

void CommBtlDemoBalls_Start(CommBtlDemoBalls *b) {
  b->running = TRUE;
  b->frame = 0;
}

void CommBtlDemoBalls_Update(CommBtlDemoBalls *b) {
  if (!b->running) return;
  // One ball is handled per update once the delay is over. With a delay of 12 and six balls,
  // updates at frame 12 to 17 handle steps 0 to 5, and frame 18 passes step 6, which ends the run.
  const s32 delay = BallDelay(b->type, b->index);
  if (b->frame >= delay) CommBtlDemoBalls_Step(b, (u32)(b->frame - delay));
  b->frame++;
}

void CommBtlDemoBalls_Step(CommBtlDemoBalls *b, u32 k) {
  // The step after the last ball closes the run: it changes the background priority of all balls
  // and clears running, so later updates return early.
  if (k >= b->count) {
    for (u32 i = 0; i < b->count; i++)
      if (b->actors[i]) ClActor_SetBgPriority(b->actors[i], 1);
    b->running = FALSE;
    return;
  }
  // Played once for the whole demo, on the first ball of trainer 0, so that several trainers do
  // not repeat the sound. It uses column 0 whatever the background variant.
  if (k == 0 && b->index == 0) PlaySE(0, 0);
  const Place &at = PlaceOf(b->type, b->index);
  // Follows the ball row in 3D units. For the own side of a single battle, step 2 gives x = -1024
  // - 2 * 2048 = -5120, which at 128 units per pixel is 40 pixels left of the centre, or 88, the
  // same as 120 - 2 * 16.
  const VEC_Vec where = {at.emitStep * (FX_fx32)k + at.emitX, at.emitY, 0};
  CommBtlDemoG3D_AddEmitters(b->g3d, &where);
  // A start reveals balls from the first to the last; a result updates them from the last to the
  // first, so with six balls step 0 changes ball 5.
  if (CommBtlDemo_IsStart(b->type)) Show(b->actors[k], TRUE);
  else CommBtlDemoBalls_SetState(b, b->count - 1 - k);
}

void CommBtlDemoBalls_SetState(CommBtlDemoBalls *b, u32 ball) {
  if (ball < b->count) SetAnim(b->actors[ball], (u16)CommBtlDemo_GetBallAnim(b, ball));
}

void CommBtlDemoBalls_Free(CommBtlDemoBalls *b) {
  // Iterates by reference so that each deleted pointer is also cleared in the array.
  for (ClActor *&a : b->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  b->running = FALSE;
}

void CommBtlDemo_StartBalls(CommBtlDemoWork *w) {
  for (u32 i = 0; i < TrainerCount(w->type); i++) CommBtlDemoBalls_Start(&w->trainers[i].balls);
}

// ---------------------------------------------------------------- result display

void CommBtlDemoResult_Init(CommBtlDemoResultDisp *d, CommBtlDemoWork *w) {
  std::memset(d, 0, sizeof *d);
  d->obj = &w->obj;
  d->type = w->type;
  const CommBtlDemoParam *p = w->param;
  // In a multi battle each side is a pair of entries, 0 with 1 and 2 with 3, and the side's figure
  // is the sum of both.
  if (CommBtlDemo_IsSingle(w->type)) {
    d->counts[0] = CommBtlDemo_CountLeft(&p->entries[0]);
    d->counts[1] = CommBtlDemo_CountLeft(&p->entries[1]);
  } else {
    d->counts[0] = CommBtlDemo_CountLeft(&p->entries[0]) + CommBtlDemo_CountLeft(&p->entries[1]);
    d->counts[1] = CommBtlDemo_CountLeft(&p->entries[2]) + CommBtlDemo_CountLeft(&p->entries[3]);
  }
  for (u32 s = 0; s < 2; s++) {
    // Created hidden; CommBtlDemoResult_Update reveals them later.
    d->countActors[s] = CommBtlDemoObj_CreateCount(d->obj, kLabelX[s], kLabelY[s], d->counts[s]);
    Show(d->countActors[s], FALSE);
  }
  for (u32 l = 0; l < COMM_BTL_DEMO_LABELS; l++) {
    // All three labels start with the winner's sequence as a placeholder.
    // CommBtlDemoResult_ShowLabel sets the right one before making a label visible.
    d->labels[l] = CommBtlDemoObj_CreateActor(d->obj, kLabelX[l], kLabelY[l], ANIM_WIN);
    Show(d->labels[l], FALSE);
  }
}

void CommBtlDemoResult_Update(CommBtlDemoResultDisp *d) {
  // True on one call only, the 31st, since frame is compared before it goes up. The counts are
  // thus shown once, and a later hide by the result scene is not undone.
  if (d->frame++ != 30) return;
  for (ClActor *a : d->countActors) {
    Show(a, TRUE);
    if (a) ClActor_SetAutoAnim(a, TRUE);
  }
}

void CommBtlDemoResult_ShowLabel(CommBtlDemoResultDisp *d, u32 label, u16 anim) {
  if (label >= COMM_BTL_DEMO_LABELS) return;
  // The sequence is set while the label is still hidden, so the placeholder is not shown.
  SetAnim(d->labels[label], anim);
  Show(d->labels[label], TRUE);
}

void CommBtlDemoResult_Free(CommBtlDemoResultDisp *d) {
  for (ClActor *&a : d->labels)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : d->countActors)
    if (a) ClActor_Delete(a), a = nullptr;
}

// ---------------------------------------------------------------- records

void CommBtlDemo_AddRecords(CommBtlDemoParam *p) {
  // Records are optional; without them the demo runs as usual and counts nothing.
  if (!p || !p->records) return;
  u32 counter;
  // The current network command base tells what sort of link the battle used. Several values share
  // a counter, and one not listed is left uncounted.
  switch (QJL_NetGetGameCommandBase()) {
  case SERVICE_WIRELESS: counter = COUNTER_WIRELESS; break;
  case 12:
  case 31:
  case 37: counter = COUNTER_ONLINE; break;
  case 20:
  case 21:
  case 23:
  case 24:
  case 25:
  case 26: counter = COUNTER_OTHER; break;
  default: return;
  }
  CommBtlDemo_AddRecord((RecordBlock *)p->records, counter, p->result);
}

// Adds one to the battle counter for this sort of link and one to the matching outcome counter. A
// wireless win raises 17 and 18.
void CommBtlDemo_AddRecord(RecordBlock *records, u32 counter, u32 result) {
  // By counter: the won, lost and draw counters beside it (0: none).
  struct Row {
    u32 counter, won, lost, draw;
  };
  static constexpr Row kRows[] = {{COUNTER_OTHER, 14, 15, 0}, {COUNTER_WIRELESS, 18, 19, 20}, {COUNTER_ONLINE, 38, 39, 0}};
  for (const Row &r : kRows) {
    if (r.counter != counter) continue;
    RecordAddOne(records, counter);
    const u32 next = result == COMM_BTL_DEMO_RESULT_WIN    ? r.won
                     : result == COMM_BTL_DEMO_RESULT_LOSE ? r.lost
                     : result == COMM_BTL_DEMO_RESULT_DRAW ? r.draw
                                                           : 0;
    // A zero means there is nothing more to count: a draw under COUNTER_OTHER raises 13 alone, as
    // does a result that is none of the three.
    if (next) RecordAddOne(records, next);
    return;
  }
}

// ---------------------------------------------------------------- 3D

void CommBtlDemoG3D_Init(CommBtlDemoG3D *g, DemoGraphic *frame, HeapID heap) {
  std::memset(g, 0, sizeof *g);
  g->frame = frame;
  g->heapId = (u16)heap;
  // The none values mark that no scene is loaded, so the first CommBtlDemoG3D_LoadScene has
  // nothing to delete.
  g->scene = COMM_BTL_DEMO_G3D_NONE;
  g->slot = QJL_G3D_SCENE_NONE;
  g->mgr = QJL_G3DMgrCreate(MANAGER_RESOURCES, MANAGER_ACTORS, heap);
  Particle_Init(heap);
  // One buffer is kept for the whole demo and reused by each particle system in turn, so only one
  // system can exist at a time.
  g->particleWork = QJL_HeapAlloc(heap, COMM_BTL_DEMO_PARTICLE_WORK, TRUE);
}

// The old scene goes first, even if the new one then cannot be loaded. In that case no actor is
// left, and CommBtlDemoG3D_UpdateAnim reports the end at once instead of waiting.
void CommBtlDemoG3D_LoadScene(CommBtlDemoG3D *g, u32 scene) {
  CommBtlDemoG3D_DeleteScene(g);
  if (scene >= COMM_BTL_DEMO_SCENES) return;
  const u16 slot = QJL_G3DMgrNewScene(g->mgr, &sCommBtlDemoScenes[scene]);
  if (slot == QJL_G3D_SCENE_NONE) return;
  g->scene = (u16)scene;
  g->slot = slot;
  g->loaded = TRUE;
  g->animEnded = FALSE;
  // Binds every animation of the actor, since CommBtlDemoG3D_UpdateAnim steps all of them by
  // index.
  if (QJL_G3DActor *actor = SceneActor(g))
    for (u16 s = 0; s < QJL_G3DActorGetAnmCount(actor); s++) QJL_G3DActorBindAnm(actor, s);
}

void CommBtlDemoG3D_DeleteScene(CommBtlDemoG3D *g) {
  if (g->loaded) QJL_G3DMgrDeleteScene(g->mgr, g->slot);
  g->loaded = FALSE;
  g->scene = COMM_BTL_DEMO_G3D_NONE;
  g->slot = QJL_G3D_SCENE_NONE;
}

// The scene has to be deleted while its manager still exists.
void CommBtlDemoG3D_FreeScene(CommBtlDemoG3D *g) {
  CommBtlDemoG3D_DeleteScene(g);
  if (g->mgr) QJL_G3DMgrFree(g->mgr);
  g->mgr = nullptr;
}

// Steps every animation; once any has reached its end the scene is done.
// A scene without an animation to step is done at once, so a set-up
// without one cannot hold the demo for ever.
BOOL CommBtlDemoG3D_UpdateAnim(CommBtlDemoG3D *g) {
  QJL_G3DActor *actor = SceneActor(g);
  const u16 count = actor ? QJL_G3DActorGetAnmCount(actor) : 0;
  // animEnded stays set once it is TRUE, until another scene is loaded, so callers may ask again
  // after the end.
  if (count == 0) g->animEnded = TRUE;
  const FX_fx32 step = (FX_fx32)(sCommBtlDemoAnimSpeed * ONE);
  for (u16 s = 0; s < count; s++)
    if (!QJL_G3DActorStepAnmFrame(actor, s, step)) g->animEnded = TRUE;
  return g->animEnded;
}

// Points one palette of the scene's model at another palette of its texture resource. If any link
// from actor to texture data is missing, the model keeps the palettes it has.
void CommBtlDemoG3D_BindPalette(CommBtlDemoG3D *g, u32 modelPalette, u32 texturePalette) {
  QJL_G3DActor *actor = SceneActor(g);
  if (!actor) return;
  QJL_G3DMdl *mdl = QJL_G3DActorGetMdl(actor);
  QJL_G3DRes *texRes = mdl ? QJL_G3DMdlGetTexResource(mdl) : nullptr;
  QVS_G3dRenderObj *model = mdl ? QJL_G3DMdlGetEngineModel(mdl) : nullptr;
  G3dTextureBlock *tex = texRes ? QJL_G3DResGetTexData(texRes) : nullptr;
  if (model && model->resMdl && tex) QVS_G3dForceBindMdlPltt(model->resMdl, tex, modelPalette, texturePalette);
}

// Trainer i uses model palette i + 1, so palette 0 is left alone. The gender then selects texture
// palette 1 or 2.
void CommBtlDemo_BindSinglePalettes(CommBtlDemoWork *w) {
  for (u32 i = 0; i < 2; i++) CommBtlDemoG3D_BindPalette(&w->g3d, i + 1, w->trainers[i].gender ? 2 : 1);
}

// As for the single battle, but with four trainers and texture palette 3 instead of 2 for a
// nonzero gender.
void CommBtlDemo_BindMultiPalettes(CommBtlDemoWork *w) {
  for (u32 i = 0; i < 4; i++) CommBtlDemoG3D_BindPalette(&w->g3d, i + 1, w->trainers[i].gender ? 3 : 1);
}

void CommBtlDemoG3D_ClearParticles(CommBtlDemoG3D *g) {
  if (!g->particles) return;
  // Emitters are deleted before the system they belong to.
  Particle_DeleteAllEmitters(g->particles);
  Particle_DeleteSystem(g->particles);
  g->particles = nullptr;
  // With no emitters counted, CommBtlDemoG3D_AddEmitters does nothing until a new resource is
  // loaded.
  g->emitterCount = 0;
}

void CommBtlDemoG3D_LoadParticles(CommBtlDemoG3D *g, u32 resource) {
  // The old system lives in particleWork, so it must be deleted before that memory is cleared and
  // handed to the new one.
  CommBtlDemoG3D_ClearParticles(g);
  const HeapID heap = Heap(g->heapId);
  std::memset(g->particleWork, 0, COMM_BTL_DEMO_PARTICLE_WORK);
  g->particles = Particle_CreateSystem(g->particleWork, COMM_BTL_DEMO_PARTICLE_WORK, TRUE, heap);
  if (!g->particles) return;
  // Releases the system's present camera before the demo sets its own.
  Particle_FreeCamera(g->particles);
  // An orthographic view of 8.0 by 6.0 units, since 0x4000 is 4.0 and 0x3000 is 3.0. The emitter
  // positions in the Place tables depend on this scale.
  const QJL_G3DProjection projection = {QJL_G3D_PRJ_ORTHO, 0x3000, -0x3000, -0x4000, 0x4000, 0x1000, 0x400000, 0};
  Particle_SetCamera(g->particles, &projection, PARTICLE_CAMERA_VALUE, &sCommBtlDemoParticleCameraPosition,
                     &sCommBtlDemoParticleCameraUp, &sCommBtlDemoParticleCameraTarget, heap);
  // If the file cannot be read, emitterCount stays 0 from the clearing above, and later requests
  // for emitters are ignored.
  if (void *file = Particle_ReadResource(COMM_BTL_DEMO_ARC, resource, heap)) {
    g->emitterCount = Particle_GetResourceEmitterCount(file);
    Particle_SetResource(g->particles, file, 0, QJL_VBlankGetTCBMgr());
  }
}

// The buffer is freed last, after the system that uses it and the particle library have been shut
// down.
void CommBtlDemoG3D_FreeParticles(CommBtlDemoG3D *g) {
  CommBtlDemoG3D_ClearParticles(g);
  Particle_Free();
  if (g->particleWork) QJL_HeapFree(g->particleWork);
  g->particleWork = nullptr;
}

void CommBtlDemoG3D_AddEmitter(CommBtlDemoG3D *g, u32 emitter, const VEC_Vec *at) {
  // Emitters come from the resource; one it doesn't have is none.
  if (g->particles && emitter < g->emitterCount) Particle_CreateEmitter(g->particles, emitter, at);
}

void CommBtlDemoG3D_AddEmitters(CommBtlDemoG3D *g, const VEC_Vec *at) {
  for (u32 e = 0; e < g->emitterCount; e++) CommBtlDemoG3D_AddEmitter(g, e, at);
}

void CommBtlDemoG3D_Draw(CommBtlDemoG3D *g) {
  CommBtlDemoGraphic_Begin3D(g->frame);
  // Particles and model must both be drawn between the begin and end calls of the graphic frame.
  // Particles also advance here, so they move once per process call.
  if (g->particles) Particle_DrawAndUpdateAll();
  if (QJL_G3DActor *actor = SceneActor(g)) {
    QJL_G3DObjStatus status{};
    // Scale 1 and no rotation: the model is drawn as it was authored, and movement comes from its
    // animations.
    status.scale = {ONE, ONE, ONE};
    MTX_Identity33(&status.rotate);
    QJL_G3DSysDrawObj(actor, &status);
  }
  CommBtlDemoGraphic_End3D(g->frame);
}

void CommBtlDemoG3D_Free(CommBtlDemoG3D *g) {
  CommBtlDemoG3D_FreeScene(g);
  CommBtlDemoG3D_FreeParticles(g);
}

// ---------------------------------------------------------------- 2D

void CommBtlDemo_LoadBG(u32 variant, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(COMM_BTL_DEMO_ARC, heap);
  if (!arc) return;
  // An out-of-range variant falls back to row 0. Only the main screen's files depend on the
  // variant; the sub screen's are fixed.
  const u32 *row = sCommBtlDemoBackFiles[variant < BACK_VARIANTS ? variant : 0];
  QJL_G2DIOLoadArcVCLRDefault(arc, row[0], G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, row[1], MAIN_BACK_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, row[2], MAIN_BACK_LAYER, 0, 0, 0, FALSE, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, SUB_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, SUB_CHARS, SUB_BACK_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, SUB_SCREEN, SUB_BACK_LAYER, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
}

void CommBtlDemoObj_Init(CommBtlDemoObj *o, DemoGraphic *frame, HeapID heap) {
  o->frame = frame;
  o->heapId = (u16)heap;
  // -1 means not loaded. Setting all three before the archive is opened lets
  // CommBtlDemoObj_CreateActor and CommBtlDemoObj_Free work correctly even if it does not open.
  o->chars = o->palette = o->cellAnims = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(COMM_BTL_DEMO_ARC, heap);
  if (!arc) return;
  o->palette = ClActSys_LoadPltt(arc, RES_PALETTE, CLACT_VRAM_MAIN, 0, heap);
  o->chars = ClActSys_LoadChars(arc, RES_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
  o->cellAnims = ClActSys_LoadCellAnims(arc, RES_CELLS, RES_ANIMS, heap);
  QJL_ArcToolFree(arc);
}

ClActor *CommBtlDemoObj_CreateActor(CommBtlDemoObj *o, s16 x, s16 y, u16 anim) {
  // An actor needs all three resources, so one failed load means no sprites at all. This is the
  // source of the null actors that the helpers above accept.
  if (o->chars < 0 || o->palette < 0 || o->cellAnims < 0) return nullptr;
  const ClActorSetup setup = {x, y, anim, 0, 0};
  ClActor *a = ClActor_Create(CommBtlDemoGraphic_GetClActUnit(o->frame), (u16)o->chars, (u16)o->palette,
                              (u16)o->cellAnims, &setup, 0, Heap(o->heapId));
  if (a) ClActor_SetSequence(a, anim);
  return a;
}

// The count picks the sequence directly, so 4 creatures left plays sequence 4.
ClActor *CommBtlDemoObj_CreateCount(CommBtlDemoObj *o, s16 x, s16 y, u32 count) {
  ClActor *a = CommBtlDemoObj_CreateActor(o, x, y, (u16)count);
  if (a) ClActor_SetPriority(a, 1);
  return a;
}

void CommBtlDemoObj_Free(CommBtlDemoObj *o) {
  // Each resource is checked on its own, so a partial load is released properly, and the reset to
  // -1 makes a second call harmless.
  if (o->chars >= 0) ClActSys_FreeChars((u32)o->chars);
  if (o->palette >= 0) ClActSys_FreePltt((u32)o->palette);
  if (o->cellAnims >= 0) ClActSys_FreeCellAnims((u32)o->cellAnims);
  o->chars = o->palette = o->cellAnims = -1;
}

} // namespace QZ_NS
