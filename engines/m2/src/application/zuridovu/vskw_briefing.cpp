// What the briefing and the credits share: the parameter and work record,
// init and exit, the screens' set-up, the film's 3D set with its camera path,
// the per-frame update, the skip rule, the closing steps, and the audience
// on the other screen with its seats, lighting patterns and reaction.
#include "m2/vskw_briefing.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <tuple>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/btl_setup.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/frame_list.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/info_win.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/vosk_voice.h"
#include "os/os_tick.h"

namespace QZ_NS {

namespace {
// SCENE_RESOURCES, SCENE_ANIMS and SCENE_ACTORS size the set tables below, and the first and last
// also cap the counts read from the file, so a table and its cap change together. STEP_FINISHED
// follows the literal steps 5 to 8 of VskwBriefing_RunClosing.
enum : u32 {
  PARENT_HEAP = 1,
  HEAP_SIZE = 0x120000,
  TEXT_OVERLAY = 168,
  SPRITES = 64,
  TASKS = 4,
  TASK_WORK = 32,
  SCENE_RESOURCES = 2,
  SCENE_ANIMS = 2,
  SCENE_ACTORS = 1,
  LIGHT_ROW_BYTES = 10,
  LIGHTS = 4,
  PATTERNS = 3,
  AUDIENCE_ARC = 11,
  SEAT_CHARS = 567,
  SEAT_CELLS = 568,
  SEAT_ANIMS = 569,
  SEAT_PALETTE = 570,
  SEAT_BG_PALETTE = 560,
  SEAT_BG_CHARS = 561,
  SEAT_BG_SCREEN = 565,
  SEAT_DELAY_RANGE = 90,
  LIGHT_TICKS = 4,
  PATTERN_DRAWS = 10,
  SET_SPRITE_BYTES = 128,
  SET_BG_BYTES = 160,
  LARGE_AUDIENCE = 12,
  CURVE_ARC = 271,
  CURVE_MEMBER = 35,
  FONT_FILE = 23,
  SCREEN_ARC = 271,
  TEXT_LAYER_1 = 1,
  TEXT_LAYER_2 = 2,
  TEXT_LAYER_3 = 3,
  SEAT_LAYER = 5,
  INFO_LAYER = 6,
  STEP_FINISHED = 9,
};
// These numbers serve twice in VskwBriefing_React: as the sprite sequence and as the row of
// sVskwBriefingAudienceSE, which therefore needs at least nine rows.
enum : u32 { SEQ_ENDING0 = 5, SEQ_ENDING1 = 8, SEQ_ENDING2 = 7 };
// 1.0 in fixed point with 12 fraction bits.
constexpr FX_fx32 ONE_FRAME = 4096;
}  // namespace

// One seat's sprite position and palette. The palette is kept here because SetSeatSequence sets it
// again with every change of sequence.
struct VskwBriefingSeat {
  u8 x, y, palette, unused;
};

// A lighting pattern runs through its frames, then repeats; repeatLimit bounds the random number
// of passes that NextPattern draws.
struct VskwBriefingPattern {
  s16 frames;
  s16 repeatLimit;
};

// The sound for an audience below LARGE_AUDIENCE and the one from that size up; 0 plays nothing.
struct VskwBriefingSE {
  u32 small, large;
};

// Values from the ROM image.
QZ_MACHDATA VskwBriefingSeat sVskwBriefingSeats[VSKW_BRIEFING_SEATS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingSeats", sVskwBriefingSeats, "u8*4")
QZ_MACHDATA QJL_BGSysVRAMBanks sVskwBriefingVRAMConfig = {};
// Read twice, for the background system and for the sprite system, so both work from one bank
// layout.
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingVRAMConfig", sVskwBriefingVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVskwBriefingLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingLCDConfig", sVskwBriefingLCDConfig, "s32*4")
#define BRIEFING_LAYER(name)                \
  QZ_MACHDATA QJL_BGSysHeader name = {};   \
  QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_" #name, name, "s32*2,u32*2,u8*4,u32,u8*4,s32")
BRIEFING_LAYER(sVskwBriefingTextBGSetup)
BRIEFING_LAYER(sVskwBriefingText2BGSetup)
BRIEFING_LAYER(sVskwBriefingFrameBGSetup)
BRIEFING_LAYER(sVskwBriefingSeatsBGSetup)
BRIEFING_LAYER(sVskwBriefingInfoBGSetup)
#undef BRIEFING_LAYER
QZ_MACHDATA VEC_Vec sVskwBriefingCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCameraPos", sVskwBriefingCameraPos, "fx32*3")
QZ_MACHDATA VEC_Vec sVskwBriefingCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCameraUp", sVskwBriefingCameraUp, "fx32*3")
QZ_MACHDATA VEC_Vec sVskwBriefingCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingCameraTarget", sVskwBriefingCameraTarget, "fx32*3")

// The 29 sets the movies' scenes are built from, each registered by its own
// name: sVskwBriefingSet00Resources to sVskwBriefingSet28Actor.
QZ_MACHDATA QJL_G3DSceneRes sVskwBriefingSetResources[VSKW_BRIEFING_SETS][SCENE_RESOURCES] = {};
QZ_MACHDATA QJL_G3DSceneAnm sVskwBriefingSetAnims[VSKW_BRIEFING_SETS][SCENE_ANIMS] = {};
QZ_MACHDATA QJL_G3DSceneActor sVskwBriefingSetActor[VSKW_BRIEFING_SETS][SCENE_ACTORS] = {};

// A movie's row names its set by program addresses, which the fill leaves
// alone: rows 0-28 are bound to sets 0-28 at start; rows past the sets hold
// no set and draw none.
QZ_MACHDATA QJL_G3DScene sVskwBriefingScenes[VSKW_BRIEFING_MOVIES] = {};

// The constructor attribute runs this before main, so the names are registered and the pointers
// bound without any call from the screens.
static void VskwBriefing_RegisterSets(void) __attribute__((constructor));
static void VskwBriefing_RegisterSets(void) {
  // The names live as long as the program (the registry keeps them).
  QZ_MACHBSS static char names[VSKW_BRIEFING_SETS][3][48];
  for (u32 i = 0; i < VSKW_BRIEFING_SETS; i++) {
    // The number is padded to two digits, so set 7 gives
    // "vskw_briefing_sVskwBriefingSet07Resources". That is 41 characters and the terminator,
    // within the 48 of a row; a longer prefix has to fit as well.
    std::snprintf(names[i][0], sizeof names[i][0], "vskw_briefing_sVskwBriefingSet%02uResources", (unsigned)i);
    std::snprintf(names[i][1], sizeof names[i][1], "vskw_briefing_sVskwBriefingSet%02uAnims", (unsigned)i);
    std::snprintf(names[i][2], sizeof names[i][2], "vskw_briefing_sVskwBriefingSet%02uActor", (unsigned)i);
    PORT_AssetAdd(QZ_GAME_CODE, names[i][0], sVskwBriefingSetResources[i], (u32)sizeof sVskwBriefingSetResources[i],
                  "u32*2,u16*2,u32");
    PORT_AssetAdd(QZ_GAME_CODE, names[i][1], sVskwBriefingSetAnims[i], (u32)sizeof sVskwBriefingSetAnims[i], "u16*2");
    PORT_AssetAdd(QZ_GAME_CODE, names[i][2], sVskwBriefingSetActor[i], (u32)sizeof sVskwBriefingSetActor[i],
                  "u16*4,ptr,u16*4");
    // The addresses are tied here by index: set i's actor gets set i's animations, and scene row i
    // gets set i's resources and actor. SceneOf takes a row without these pointers as having no
    // set.
    sVskwBriefingSetActor[i][0].anms = sVskwBriefingSetAnims[i];
    sVskwBriefingScenes[i].res = sVskwBriefingSetResources[i];
    sVskwBriefingScenes[i].actors = sVskwBriefingSetActor[i];
  }
}
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingScenes", sVskwBriefingScenes, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA u8 sVskwBriefingLights[LIGHTS * LIGHT_ROW_BYTES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingLights", sVskwBriefingLights, "u8")
QZ_MACHDATA QJL_G3DLightTable sVskwBriefingLightList = {sVskwBriefingLights, 0};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingLightList", sVskwBriefingLightList, "ptr,u8*8")
QZ_MACHDATA QJL_G3DObjStatus sVskwBriefingSetMatrix = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingSetMatrix", sVskwBriefingSetMatrix, "fx32*15")
QZ_MACHDATA VskwBriefingPattern sVskwBriefingPatterns[PATTERNS] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingPatterns", sVskwBriefingPatterns, "s16*2")
QZ_MACHDATA s16 sVskwBriefingPatternFrames0[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingPatternFrames0", sVskwBriefingPatternFrames0, "s16")
QZ_MACHDATA s16 sVskwBriefingPatternFrames1[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingPatternFrames1", sVskwBriefingPatternFrames1, "s16")
QZ_MACHDATA s16 sVskwBriefingPatternFrames2[2] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingPatternFrames2", sVskwBriefingPatternFrames2, "s16")
QZ_MACHDATA s16 *sVskwBriefingPatternFrames[PATTERNS] = {sVskwBriefingPatternFrames0, sVskwBriefingPatternFrames1,
                                                         sVskwBriefingPatternFrames2};
// The true lengths of the three lists above. The frame count in sVskwBriefingPatterns comes from
// the file, so the update checks its index against these; resizing a list means changing its entry
// here.
QZ_MACHDATA u32 sVskwBriefingPatternLengths[PATTERNS] = {4, 4, 2};
QZ_MACHDATA VskwBriefingSE sVskwBriefingAudienceSE[VSKW_BRIEFING_AUDIENCE_SEQUENCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vskw_briefing_sVskwBriefingAudienceSE", sVskwBriefingAudienceSE, "u32*2")

// ---------------------------------------------------------------- helpers

static HeapID Heap(const VskwBriefingWork *w) { return (HeapID)w->heapId; }

void VskwBriefing_SetBlend(u32 first, u32 second, s32 a, s32 b) {
  G2_SetBlendAlpha(first, second, (u32)a, (u32)b);
}

// Turns the player's text speed into a wait per line. It relies on setting 0 having a longer wait
// than setting 1. If those were 8 and 4, a current wait of 8 gives 720, 4 gives 480 and 1 gives
// 240.
s32 VskwBriefing_GetLineWait(void) {
  const s32 wait = TextSpeed_GetCurrentWait();
  if (wait >= TextSpeed_GetWait(0)) return 720;
  if (wait < TextSpeed_GetWait(1)) return 240;
  return 480;
}

// ---------------------------------------------------------------- init and exit

int VskwBriefing_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The work record and what the set-up functions build come from this child heap, which
  // VskwBriefing_Exit deletes as a whole.
  QJL_HeapCreateChild(PARENT_HEAP, VSKW_BRIEFING_HEAP, HEAP_SIZE);
  auto *w = (VskwBriefingWork *)QJL_ProcInitSubsystem(proc, sizeof(VskwBriefingWork), VSKW_BRIEFING_HEAP);
  // The free functions test for null pointers, so the record must start zeroed. The heap id is
  // written after this, or it would be wiped.
  std::memset(w, 0, sizeof *w);
  w->heapId = VSKW_BRIEFING_HEAP;
  w->param = (VskwBriefingParam *)param;
  // The caller's record is required, unlike its player and setup, which may be null. The flag is
  // cleared so that a skip from an earlier run is not reported again.
  w->param->skipped = 0;
  w->gender = w->param->player && getTrainerGender(w->param->player) ? 1u : 0u;
  w->lineWait = VskwBriefing_GetLineWait();
  // Zero counts as a valid handle, so -1 marks "not loaded"; VskwBriefing_FreeAudience frees only
  // handles of 0 or more.
  w->audience.chars = w->audience.palette = w->audience.cells = -1;
  QJL_OvlLoad(TEXT_OVERLAY);
  return 1;
}

int VskwBriefing_Exit(QJL_Proc *proc, int *, void *, void *) {
  // The work record lies in the heap deleted next, so it has to be released first.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSKW_BRIEFING_HEAP);
  QJL_OvlUnload(TEXT_OVERLAY);
  return 1;
}

// ---------------------------------------------------------------- screen set-up

void VskwBriefing_ResetDisplay(void) {
  // -16 is full black: both screens stay dark while layers, blending and windows are reset, until
  // something raises the brightness again.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

void VskwBriefing_SetVRAM(void) {
  QJL_BGSysSetVRAMBanks(&sVskwBriefingVRAMConfig);
  QJL_BGSysSetLCDConfig(&sVskwBriefingLCDConfig);
}

// The letterbox: only window 1, lines 16-176, shows anything.
void VskwBriefing_InitWindow(void) {
  // 31 sets all five plane bits, four backgrounds and the sprites, so the whole picture shows
  // inside the window; the outside mask of 0 hides everything there.
  G2_SetWnd1InsidePlane(31, TRUE);
  G2_SetWndOutsidePlane(0, FALSE);
  GX_SetVisibleWnd(2);
  // Window 0 gets the same rectangle but stays off, since the mask 2 above turns on window 1
  // alone.
  G2_SetWnd0Position(0, 16, 255, 176);
  G2_SetWnd1Position(0, 16, 255, 176);
}

// Without a battle setup the party pointers are left as they were, which is null after
// VskwBriefing_Init.
void VskwBriefing_GetParties(VskwBriefingWork *w) {
  BtlSetup *setup = w->param->setup;
  if (!setup) return;
  w->text.parties[0] = BtlSetup_GetParty(setup, 0);
  w->text.parties[1] = BtlSetup_GetParty(setup, 1);
}

// Shared by both screens, which differ only in the blank callback passed in. The callback gets the
// work record itself, so the record must outlive the task; VskwBriefingSystem_Free removes it.
static void VskwBriefingSystem_Create(VskwBriefingWork *w, QJL_TCBFunc vblank) {
  const HeapID heap = Heap(w);
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_G3DSysCreate(0, 2, 0, 2, 4096, heap, nullptr);
  QJL_TextRndInitColorIndexLUT();
  w->tasks = QJL_TCBExMgrCreate(heap, heap, TASKS, TASK_WORK);
  w->vblankTask = QJL_VBlankTCBAdd(vblank, w, 5);
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysEnableEngines();
}

// The briefing's blank work: the print queue advances first, so that text it has just drawn can be
// flushed to its window in the same blank. Entries without a window are passed over.
static void BriefingVBlank(QJL_TCB *, void *work) {
  auto *w = (VskwBriefingWork *)work;
  PrintQueue_Main(w->text.queue);
  for (PrintWindow &pw : w->text.printWindows)
    if (pw.window) PrintWindow_Flush(&pw, w->text.queue);
  ClActSys_VBlank();
  QJL_BGSysUpdate();
}

static void CreditsVBlank(QJL_TCB *, void *work) {
  auto *w = (VskwBriefingWork *)work;
  QJL_BGSysMoveBG(TEXT_LAYER_1, 3, w->text.scroll);
  // Layer 2 is held 16 ahead of layer 1, so one scroll value drives both.
  QJL_BGSysMoveBG(TEXT_LAYER_2, 3, w->text.scroll + 16);
  // An offset of 0 is not written: once layer 3 has been moved, setting the offset back to 0
  // leaves it where it was.
  if (w->text.layer3Offset) QJL_BGSysMoveBG(TEXT_LAYER_3, 3, w->text.layer3Offset);
  ClActSys_VBlank();
  QJL_BGSysUpdate();
}

void VskwBriefingSystem_Init(VskwBriefingWork *w) { VskwBriefingSystem_Create(w, BriefingVBlank); }
// The credits' callback scrolls layers and does not run the print queue, so text printed through
// w->text.queue would not advance here.
void VskwBriefingSystem_InitCredits(VskwBriefingWork *w) { VskwBriefingSystem_Create(w, CreditsVBlank); }

void VskwBriefingSystem_Free(VskwBriefingWork *w) {
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysEnableEngines();
  // The blank task goes first, because its callback uses the sprite and background systems and
  // must not fire while they are being taken down.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask), w->vblankTask = nullptr;
  if (w->tasks) QJL_TCBExMgrFreeTasks(w->tasks), QJL_TCBExMgrFree(w->tasks), w->tasks = nullptr;
  QJL_G3DSysFree();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void VskwBriefingText_InitBG(VskwBriefingWork *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysCreateBG(TEXT_LAYER_1, &sVskwBriefingTextBGSetup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(TEXT_LAYER_2, &sVskwBriefingText2BGSetup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(TEXT_LAYER_3, &sVskwBriefingFrameBGSetup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(SEAT_LAYER, &sVskwBriefingSeatsBGSetup, BG_MODE_TEXT);
  QJL_BGSysCreateBG(INFO_LAYER, &sVskwBriefingInfoBGSetup, BG_MODE_TEXT);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCREEN_ARC, heap);
  // Both text layers load the same characters and screen, so they look alike and differ only in
  // position; one palette load below serves both.
  for (u32 layer : {TEXT_LAYER_1, TEXT_LAYER_2}) {
    QJL_BGSysLoadArcVCGRStatic(arc, 8, layer, 0, 0, FALSE, heap);
    loadBGScrToVramByFileNoReserveNegAlign(arc, 19, layer, 0, 0, FALSE, heap);
  }
  QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_ArcToolFree(arc);
  QJL_BGSysLoadScr(TEXT_LAYER_3);
  // The layers are filled but hidden; whoever shows text has to enable them.
  for (u32 layer : {TEXT_LAYER_3, TEXT_LAYER_1, TEXT_LAYER_2}) QJL_BGSysSetBGEnabled(layer, FALSE);
  w->text.font = QJL_FontCreate(FONT_FILE, 0, 0, FALSE, heap);
  w->text.queue = PrintQueue_CreateDefault(heap);
}

void VskwBriefingText_FreeBG(VskwBriefingWork *w) {
  // Waiting prints are dropped before the queue is freed, and the font goes only after the queue
  // that may still be using it.
  if (w->text.queue) PrintQueue_Clear(w->text.queue), PrintQueue_Free(w->text.queue), w->text.queue = nullptr;
  if (w->text.font) QJL_FontFree(w->text.font), w->text.font = nullptr;
  for (u32 layer : {TEXT_LAYER_1, TEXT_LAYER_2, TEXT_LAYER_3, SEAT_LAYER, INFO_LAYER}) QJL_BGSysReleaseBG(layer);
}

// ---------------------------------------------------------------- the 3D set

static const QJL_G3DScene *SceneOf(s32 movie) {
  // A movie number outside the table, or a row past the bound sets, gives null, and the callers
  // then draw no set instead of failing.
  if (movie < 0 || movie >= (s32)VSKW_BRIEFING_MOVIES) return nullptr;
  const QJL_G3DScene &s = sVskwBriefingScenes[movie];
  if (!s.res || !s.actors) return nullptr;
  return &s;
}

// Actors are numbered across the whole manager, so i counts from the scene's first actor. Null
// means no scene was made.
static QJL_G3DActor *SetActor(const VskwBriefingWork *w, u32 i) {
  if (!w->g3dMgr || w->sceneId == QJL_G3D_SCENE_NONE) return nullptr;
  return QJL_G3DMgrGetActor(w->g3dMgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(w->g3dMgr, w->sceneId) + i));
}

// Caps the table's count again, since VskwBriefingSet_Init caps only its own copy of the row; both
// must agree or DrawSet would ask for actors that were not created.
static u32 SetActorCount(const VskwBriefingWork *w) {
  const QJL_G3DScene *s = SceneOf(w->param->movie);
  return s ? (s->actorCount < SCENE_ACTORS ? s->actorCount : (u32)SCENE_ACTORS) : 0u;
}

// A movie without a set still gets its camera, curve and light, so the per-frame code runs the
// same way and simply draws no actors.
void VskwBriefingSet_Init(VskwBriefingWork *w) {
  const HeapID heap = Heap(w);
  w->sceneId = QJL_G3D_SCENE_NONE;
  if (const QJL_G3DScene *s = SceneOf(w->param->movie)) {
    // Counts from the file stay within the set's rows.
    QJL_G3DScene scene = *s;
    if (scene.resCount > SCENE_RESOURCES) scene.resCount = SCENE_RESOURCES;
    if (scene.actorCount > SCENE_ACTORS) scene.actorCount = SCENE_ACTORS;
    w->g3dMgr = QJL_G3DMgrCreate(SCENE_RESOURCES, SCENE_ACTORS, heap);
    // With either count at 0 no scene is made and sceneId stays at NONE, which SetActor and
    // VskwBriefingSet_Free both test.
    if (scene.resCount && scene.actorCount) w->sceneId = QJL_G3DMgrNewScene(w->g3dMgr, &scene);
    // Animation 0 is bound here because DrawSet steps that slot every frame.
    if (QJL_G3DActor *a = SetActor(w, 0)) QJL_G3DActorBindAnm(a, 0);
  } else {
    std::fprintf(stderr, "qzport: film briefing: movie %d has no 3D set\n", (int)w->param->movie);
  }
  w->camera = QJL_G3DCameraCreate(0, 0x399, 0xF97, 0x159A, 0, 0x1000, 0x200000, 0, &sVskwBriefingCameraPos,
                                  &sVskwBriefingCameraUp, &sVskwBriefingCameraTarget, heap);
  w->curve = QJL_G3DCurveLoadFileAll(heap, CURVE_ARC, CURVE_MEMBER);
  w->light = QJL_G3DLightCreate(&sVskwBriefingLightList, heap);
  if (w->light) QJL_G3DLightFlush(w->light);
  // 3 is the lowest priority, so layers with a smaller number lie over the 3D picture.
  QJL_BGSysSet3DBGPriority(3);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
}

// Copes with a half-built set, as each part is tested before it is freed. The scene is deleted
// while its manager still exists.
void VskwBriefingSet_Free(VskwBriefingWork *w) {
  if (w->curve) QJL_G3DCurveFree(w->curve), w->curve = nullptr;
  if (w->camera) QJL_G3DCameraFree(w->camera), w->camera = nullptr;
  if (w->light) QJL_G3DLightFree(w->light), w->light = nullptr;
  if (w->g3dMgr) {
    if (w->sceneId != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(w->g3dMgr, w->sceneId);
    QJL_G3DMgrFree(w->g3dMgr);
    w->g3dMgr = nullptr;
  }
  w->sceneId = QJL_G3D_SCENE_NONE;
}

// The camera takes its place from the curve before the view matrix is sent, and the actors are
// drawn after that, so all of them use this frame's view.
static void DrawSet(VskwBriefingWork *w) {
  if (w->curve && w->camera) QJL_G3DCurveApplyCamera(w->camera, w->curve);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
  const u32 n = SetActorCount(w);
  for (u32 i = 0; i < n; i++)
    if (QJL_G3DActor *a = SetActor(w, i)) QJL_G3DSysDrawObj(a, &sVskwBriefingSetMatrix);
  QJL_G3DSysReqSwapBuffers();
  // Animations step after drawing, so a freshly bound actor shows its first frame before it moves
  // on.
  for (u32 i = 0; i < n; i++)
    if (QJL_G3DActor *a = SetActor(w, i)) QJL_G3DActorStepAnmFrameLoop(a, 0, ONE_FRAME);
}

// ---------------------------------------------------------------- sprites

void VskwBriefingClAct_Init(VskwBriefingWork *w) {
  ClActSys_Create(&gClActSysSetupSplitScreens, &sVskwBriefingVRAMConfig, Heap(w));
  w->unit = ClActUnit_Create(SPRITES, 0, Heap(w));
  ClActUnit_UseSystemRenderer(w->unit);
  // Sprites on the other screen stay hidden until VskwBriefing_InitAudience turns them on, so it
  // has to run after this.
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, FALSE);
}

void VskwBriefingClAct_Free(VskwBriefingWork *w) {
  if (w->unit) ClActUnit_Delete(w->unit), w->unit = nullptr;
  // This ends the whole sprite system, so the audience, which has its own unit and actors in it,
  // must be freed beforehand.
  ClActSys_Delete();
}

// ---------------------------------------------------------------- the audience

static void SetSeatSequence(VskwBriefingAudience *a, u32 seat, u16 sequence) {
  // Seats have no actor when the sprite files failed to load; the seat mask is still kept for
  // them.
  if (!a->seats[seat]) return;
  ClActor_SetSequence(a->seats[seat], sequence);
  ClActor_SetPalette(a->seats[seat], sVskwBriefingSeats[seat].palette, 1);
}

// Shows count random seats, hides the others and returns one bit per seat: seats 0, 1 and 3 give
// binary 1011, or 11. The mask has 32 bits, so there can be no more than 32 seats.
u32 VskwBriefingAudience_PickSeats(VskwBriefingWork *w, s32 count) {
  VskwBriefingAudience *a = &w->audience;
  // Seats are drawn until that many are free ones: no more than all of them.
  u32 want = count < 0 ? 0u : (u32)count;
  if (want > VSKW_BRIEFING_SEATS) want = VSKW_BRIEFING_SEATS;
  u32 mask = 0, taken = 0;
  while (taken < want) {
    const u32 seat = QJL_RandomLC(VSKW_BRIEFING_SEATS);
    // A seat drawn twice is drawn again and not counted, so the result has exactly the wanted
    // number.
    if (mask & 1u << seat) continue;
    mask |= 1u << seat;
    taken++;
    if (a->seats[seat]) ClActor_SetVisible(a->seats[seat], TRUE);
    SetSeatSequence(a, seat, 0);
  }
  for (u32 i = 0; i < VSKW_BRIEFING_SEATS; i++) {
    if (mask & 1u << i) continue;
    if (a->seats[i]) ClActor_SetVisible(a->seats[i], FALSE);
    SetSeatSequence(a, i, 0);
  }
  return mask;
}

// With pick set, a new audience is drawn and its mask stored in the caller's record. Without it,
// the stored mask is used, so a later screen can show the same people in the same seats.
void VskwBriefing_InitAudience(VskwBriefingWork *w, BOOL pick) {
  const HeapID heap = Heap(w);
  VskwBriefingAudience *a = &w->audience;
  a->arc = QJL_ArcSysCreateFileHandle(AUDIENCE_ARC, heap);
  a->unit = ClActUnit_Create(VSKW_BRIEFING_SEATS, 1, heap);
  ClActUnit_UseSystemRenderer(a->unit);
  a->chars = ClActSys_LoadChars(a->arc, SEAT_CHARS, FALSE, CLACT_VRAM_SUB, heap);
  a->cells = ClActSys_LoadCellAnims(a->arc, SEAT_CELLS, SEAT_ANIMS, heap);
  a->palette = ClActSys_LoadPlttRange(a->arc, SEAT_PALETTE, CLACT_VRAM_SUB, 0, 0, 4, heap);
  const bool files = a->chars >= 0 && a->cells >= 0 && a->palette >= 0;
  if (!files) std::fprintf(stderr, "qzport: film briefing: archive 11 gave no seat sprites; the audience is not drawn\n");
  for (u32 i = 0; i < VSKW_BRIEFING_SEATS && files; i++) {
    const VskwBriefingSeat &s = sVskwBriefingSeats[i];
    // The fourth value falls by one per seat, 128 for seat 0 and 123 for seat 5, so no two seats
    // share one.
    const ClActorSetup setup = {s.x, s.y, 0, (u8)(128 - i), 0};
    a->seats[i] = ClActor_Create(a->unit, (u16)a->chars, (u16)a->palette, (u16)a->cells, &setup, 1, heap);
    if (!a->seats[i]) continue;
    // Seats start frozen; VskwBriefing_UpdateAudience starts each one when its delay runs out.
    ClActor_SetAutoAnim(a->seats[i], FALSE);
    ClActor_SetVisible(a->seats[i], TRUE);
    ClActor_SetPalette(a->seats[i], s.palette, 1);
  }
  // The lighting's palette sets, kept whole or as far as the files go.
  for (const auto &[member, dest, size] : {std::tuple<u32, u8 *, u32>{SEAT_PALETTE, a->spriteColours, 384},
                                          {SEAT_BG_PALETTE, a->bgColours, 480}}) {
    G2dPaletteData *data = nullptr;
    void *file = QJL_G2DIOReadVCLRArc(a->arc, member, &data, heap);
    if (data && data->pRawData) {
      // The sizes hold three sets: 3 x 128 = 384 bytes for sprites and 3 x 160 = 480 for the
      // background. A shorter file fills only the front and leaves the rest zero.
      const u32 n = data->szByte < size ? data->szByte : size;
      std::memcpy(dest, data->pRawData, n);
    }
    if (file) QJL_HeapFree(file);
  }
  if (pick) {
    w->param->seatMask = VskwBriefingAudience_PickSeats(w, w->param->audience);
  } else {
    for (u32 i = 0; i < VSKW_BRIEFING_SEATS; i++) {
      if (w->param->seatMask & 1u << i) continue;
      if (a->seats[i]) ClActor_SetVisible(a->seats[i], FALSE);
      SetSeatSequence(a, i, 0);
    }
  }
  // Each taken seat waits 0 to 89 updates, so the audience does not move in step.
  for (u32 i = 0; i < VSKW_BRIEFING_SEATS; i++)
    if (w->param->seatMask & 1u << i) a->delays[i] = (s16)QJL_RandomLC(SEAT_DELAY_RANGE);
  QJL_BGSysSetBGEnabled(4, FALSE);
  QJL_BGSysSetBGEnabled(SEAT_LAYER, TRUE);
  QJL_BGSysSetBGEnabled(INFO_LAYER, TRUE);
  QJL_BGSysSetBGEnabled(7, FALSE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  QJL_BGSysLoadArcVCGRStatic(a->arc, SEAT_BG_CHARS, SEAT_LAYER, 0, 1024, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(a->arc, SEAT_BG_SCREEN, SEAT_LAYER, 0, 0, FALSE, heap);
  // The lighting later overwrites the first 160 bytes of this palette with the current set.
  QJL_G2DIOLoadArcVCLRDefault(a->arc, SEAT_BG_PALETTE, G2DIO_PLTT_SUB_BG, 0, 224, heap);
}

void VskwBriefing_FreeAudience(VskwBriefingWork *w) {
  VskwBriefingAudience *a = &w->audience;
  // Actors go before the characters, palette and cells they were made from, and before their unit.
  // Handles return to -1 and pointers to null, so a second call frees nothing.
  for (ClActor *&s : a->seats)
    if (s) ClActor_Delete(s), s = nullptr;
  if (a->chars >= 0) ClActSys_FreeChars((u32)a->chars);
  if (a->palette >= 0) ClActSys_FreePltt((u32)a->palette);
  if (a->cells >= 0) ClActSys_FreeCellAnims((u32)a->cells);
  a->chars = a->palette = a->cells = -1;
  if (a->unit) ClActUnit_Delete(a->unit), a->unit = nullptr;
  if (a->arc) QJL_ArcToolFree(a->arc), a->arc = nullptr;
}

static void NextPattern(VskwBriefingAudience *a) {
  s32 next = a->pattern;
  // Up to ten draws look for a pattern other than the current one. If all match, the next in order
  // is taken, 1 to 2 or 2 to 0, so the pattern always changes and the loop always ends.
  for (u32 i = 0; i < PATTERN_DRAWS && next == a->pattern; i++) next = (s32)QJL_RandomLC(PATTERNS);
  if (next == a->pattern) next = a->pattern >= (s32)PATTERNS - 1 ? 0 : a->pattern + 1;
  a->pattern = next;
  const s32 limit = sVskwBriefingPatterns[next].repeatLimit;
  // A limit of 4 gives 1 to 4 passes; a limit of 0 or less gives one.
  a->repeats = (limit > 0 ? (s32)QJL_RandomLC((u32)limit) : 0) + 1;
}

void VskwBriefing_UpdateAudience(VskwBriefingWork *w) {
  VskwBriefingAudience *a = &w->audience;
  for (u32 i = 0; i < VSKW_BRIEFING_SEATS; i++) {
    if (!(w->param->seatMask & 1u << i)) continue;
    if (a->delays[i] > 0) a->delays[i]--;
    // A delay of 0 starts the seat at the first update, a delay of 89 at the 89th. Empty seats are
    // skipped above and keep still.
    if (a->delays[i] == 0 && a->seats[i]) ClActor_SetAutoAnim(a->seats[i], TRUE);
  }
  // The tick must pass 4, so the lights change on every fifth update, not every fourth.
  if (++a->tick <= (s32)LIGHT_TICKS) return;
  a->tick = 0;
  const VskwBriefingPattern &p = sVskwBriefingPatterns[a->pattern];
  if (++a->frame >= p.frames) {
    a->frame = 0;
    // The repeat count starts at 0 from the cleared record, so the first pattern runs a single
    // pass before another is drawn.
    if (--a->repeats <= 0) NextPattern(a);
  }
  // A frame past the pattern's list holds the list's first set.
  const u32 at = (u32)a->frame < sVskwBriefingPatternLengths[a->pattern] ? (u32)a->frame : 0u;
  // NextPattern may just have changed a->pattern, so the list is looked up afresh and not through
  // p, which still refers to the old pattern.
  const s32 set = sVskwBriefingPatternFrames[a->pattern][at];
  // A number outside the three sets leaves the colours as they are. Set 2 reads from byte 256 of
  // the sprite colours and byte 320 of the background's.
  if (set < 0 || set >= 3) return;
  GXS_LoadOBJPltt(a->spriteColours + set * SET_SPRITE_BYTES, 0, SET_SPRITE_BYTES);
  GXS_LoadBGPltt(a->bgColours + set * SET_BG_BYTES, 0, SET_BG_BYTES);
}

void VskwBriefing_React(VskwBriefingWork *w) {
  // Without a setup the result counts as 0, so the audience gives that reaction; a result other
  // than 0, 1 or 2 gives neither movement nor sound.
  const s32 ending = w->param->setup ? w->param->setup->studioResult : 0;
  u16 sequence;
  switch (ending) {
    case 0: sequence = SEQ_ENDING0; break;
    case 1: sequence = SEQ_ENDING1; break;
    case 2: sequence = SEQ_ENDING2; break;
    default: return;
  }
  for (u32 i = 0; i < VSKW_BRIEFING_SEATS; i++)
    if (w->param->seatMask & 1u << i) SetSeatSequence(&w->audience, i, sequence);
  const VskwBriefingSE &se = sVskwBriefingAudienceSE[sequence];
  // The size compared is the audience number asked for, not the count of bits in the seat mask.
  const u32 sound = w->param->audience >= (s32)LARGE_AUDIENCE ? se.large : se.small;
  if (sound) QJL_SndSEPlay((u16)sound);
}

// ---------------------------------------------------------------- per frame, skip, closing

void VskwBriefing_Update(VskwBriefingWork *w) {
  const u32 now = OS_GetVBlankCount();
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFF to 1 is 2 blanks.
  const u32 n = now - w->lastVBlank;
  w->lastVBlank = now;
  QJL_TCBExMgrUpdate(w->tasks);
  // The camera path catches up on frames that took more than one blank.
  for (u32 i = 0; i < (n ? n : 1u) && w->curve; i++) QJL_G3DCurveFrameStep(w->curve, ONE_FRAME);
  // Drawn after the curve has stepped, so the camera shows the new position. After a slow frame of
  // 3 blanks the camera has moved 3 steps, while the set's animation and the audience advance one
  // per call.
  DrawSet(w);
  ClActSys_Draw();
  VskwBriefing_UpdateAudience(w);
  InfoWin_Update();
}

// Acts on a fresh press of B while skipLock is 0. It sets the step to 5 whatever it was, so it may
// be called only before the closing has begun; later it would restart the closing and free
// everything twice.
void VskwBriefing_CheckSkip(VskwBriefingWork *w) {
  if (w->param->skipLock != 0 || !(GCTX_HIDGetPressedKeys() & KEY_B)) return;
  w->step = 5;
  w->param->skipped = 1;
  QJL_BGSysSetBGEnabled(INFO_LAYER, TRUE);
}

// Runs one step per call and returns TRUE once everything is freed, and on each call after that.
// Before step 5 it returns FALSE without calling frame, so the caller draws those frames itself.
BOOL VskwBriefing_RunClosing(VskwBriefingWork *w, void (*freeText)(VskwBriefingWork *w),
                             void (*frame)(VskwBriefingWork *w)) {
  switch (w->step) {
    case 5:
      frame(w);
      // The voice is left to finish before the fade starts, also after a skip, as
      // VskwBriefing_CheckSkip does not stop it.
      if (!VoskVoice_IsPlaying((u32)w->voice)) w->step = 6;
      return FALSE;
    case 6:
      frame(w);
      // The fade is started in a step of its own, so it is set once and not restarted on each
      // frame of the wait in step 7.
      QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 2);
      w->step = 7;
      return FALSE;
    case 7:
      frame(w);
      // Both the picture and the music must have finished fading before anything is torn down.
      if (!QJL_FadeIsRunning() && !QJL_SndBGMIsFading()) w->step = 8;
      return FALSE;
    case 8:
      // No frame is drawn in this step, as its parts are going. The order matters: the caller's
      // text goes while its layers exist, the audience before the sprite system, and the base
      // systems last.
      freeText(w);
      InfoWin_Exit();
      VskwBriefing_FreeAudience(w);
      VskwBriefingClAct_Free(w);
      VskwBriefingSet_Free(w);
      VskwBriefingText_FreeBG(w);
      VskwBriefingSystem_Free(w);
      w->step = STEP_FINISHED;
      return TRUE;
    case STEP_FINISHED:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace QZ_NS
