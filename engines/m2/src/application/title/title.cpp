// The title: a 3D scene flown along a camera curve under a trail of earlier
// frames, a drifting sub-screen layer and one sprite. A key opens the start
// menu; two held combinations open the save deletion and the microphone
// test; left alone it shows the scene by itself and times out.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/field_helpers.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/start_menu.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

enum : u32 { TITLE_RESOURCES = 7, TITLE_ACTORS = 3, TITLE_ANIMATIONS = 4, TITLE_LIGHT_ROWS = 4 };

// Read twice: Title_SetBanks maps the banks from it, and TitleObj_Init hands it to the sprite
// system. Both have to see the same bank layout, so a change here affects backgrounds and sprites
// together.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "title_sVRAMConfig", sVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "title_sLCDConfig", sLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sBGSetupMain3;
QZ_ASSET(QZ_GAME_CODE, "title_sBGSetupMain3", sBGSetupMain3, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBGSetupSub1;
QZ_ASSET(QZ_GAME_CODE, "title_sBGSetupSub1", sBGSetupSub1, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBGSetupSub2;
QZ_ASSET(QZ_GAME_CODE, "title_sBGSetupSub2", sBGSetupSub2, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sBGSetupSub3;
QZ_ASSET(QZ_GAME_CODE, "title_sBGSetupSub3", sBGSetupSub3, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_G3DSceneRes sResources[TITLE_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "title_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations0[TITLE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "title_sAnimations0", sAnimations0, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations1[TITLE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "title_sAnimations1", sAnimations1, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations2[TITLE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "title_sAnimations2", sAnimations2, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[TITLE_ACTORS] = {
    {0, 0, 0, sAnimations0, 0}, {0, 0, 0, sAnimations1, 0}, {0, 0, 0, sAnimations2, 0}};
QZ_ASSET(QZ_GAME_CODE, "title_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "title_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static u32 sAnimationCounts[TITLE_ACTORS];
// Number of animations for each actor. Binding in TitleG3D_Init, stepping in TitleG3D_Draw and
// seeking in TitleG3D_SetFrame run to these counts, so they touch the same set. A count must not
// exceed the animations its actor was set up with.
QZ_ASSET(QZ_GAME_CODE, "title_sAnimationCounts", sAnimationCounts, "u32")
QZ_MACHDATA static VEC_Vec sCameraPosition;
QZ_ASSET(QZ_GAME_CODE, "title_sCameraPosition", sCameraPosition, "fx32*3")
QZ_MACHDATA static VEC_Vec sCameraUpVector;
QZ_ASSET(QZ_GAME_CODE, "title_sCameraUpVector", sCameraUpVector, "fx32*3")
QZ_MACHDATA static VEC_Vec sCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "title_sCameraTarget", sCameraTarget, "fx32*3")
QZ_MACHDATA static u8 sLightSetups[TITLE_LIGHT_ROWS * 10];
QZ_ASSET(QZ_GAME_CODE, "title_sLightSetups", sLightSetups, "u8")
QZ_MACHDATA static QJL_G3DLightTable sLightSetupList = {sLightSetups, 0};
QZ_ASSET(QZ_GAME_CODE, "title_sLightSetupList", sLightSetupList, "ptr,u8*8")
QZ_MACHDATA static QJL_G3DObjStatus sTransform;
QZ_ASSET(QZ_GAME_CODE, "title_sTransform", sTransform, "fx32*15")

// ---------------------------------------------------------------- the work

namespace {

// Two kinds of time are mixed here. ATTRACT_FRAME and TIMEOUT_FRAME count calls of
// Title_UpdateTimer, while CONFIRM_FRAME, LOOP_FIRST and LOOP_LAST are positions on the camera
// curve, in whole frames.
enum : u32 {
  MAIN_BG3 = 3,
  SUB_BG1 = 5,
  SUB_BG2 = 6,
  SUB_BG3 = 7,
  TITLE_ARC = 26,
  CURVE_ARC = 158,
  CURVE_MORVANE = 453,
  CURVE_LUNVANE = 461,
  FADE_BOTH_BLACK = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  FADE_BOTH_WHITE = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  CRY_SPECIES = 646,
  ATTRACT_FRAME = 1740,
  TIMEOUT_FRAME = 6780,
  CONFIRM_FRAME = 7001,
  LOOP_FIRST = 7300,
  LOOP_LAST = 7780,
  // Both combinations are compared with == against the held keys, so one more key held with them
  // makes the test fail.
  KEYS_DELETE_SAVE = KEY_UP | KEY_SELECT | KEY_B,
  KEYS_MIC_TEST = KEY_DOWN | KEY_X | KEY_Y,
  // Bit n stands for layer n of one screen, and the sprite plane is bit 4: layer 3 is 1 << 3 = 8,
  // sprites are 1 << 4 = 16.
  BG_MASK_BG1 = 2,
  BG_MASK_BG2 = 4,
  BG_MASK_BG3 = 8,
  BG_MASK_OBJ = 16,
  CAPTURE_SIZE_256x192 = 3,
  CAPTURE_MODE_BLEND = 2,
  CAPTURE_SRCA_PICTURE = 0,
  CAPTURE_SRCB_VRAM = 0,
  CAPTURE_BANK_D = 3,
  ONE = 4096,
};

// The camera's frustum: 0.1 near, 2048 far, 30 degrees, 4:3.
constexpr FX_fx32 kNear = 410, kFar = 0x800000, kScaleW = 410, kAspect = 5461;
// A full turn is 65536, so 0x1555 = 5461 is 30 degrees. TitleG3D_Init uses it as the angle between
// the view axis and the top plane, which makes the whole vertical view 60 degrees.
constexpr u16 kAngle = 0x1555;
const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};

} // namespace

// Lives inside TitleWork, and the blank task holds a pointer to it. The capture weights can
// therefore be changed by a plain store, and the next blank picks them up.
struct TitleSys {
  QJL_TCBExMgr *tcbMgr;
  QJL_TCB *vblankTask;
  u16 captureEva, captureEvb;
};
// The scroll is counted in half pixels: TitleBG_Update halves it before moving the layer.
struct TitleBG {
  s32 scroll;
};
// The curve, camera, light and manager may be null, and the users test them first. sceneId needs
// its own marker, QJL_G3D_SCENE_NONE, because the zeroed work would otherwise read as scene 0.
struct TitleG3D {
  QJL_G3DMgr *mgr;
  u16 sceneId;
  QJL_G3DLight *light;
  QJL_G3DCurve *curve;
  QJL_G3DCamera *camera;
};
// The three resource ids are -1 when nothing is loaded. 0 is a usable id, so tests have to be >= 0
// and not a plain truth test.
struct TitleObj {
  ClActUnit *unit;
  ClActor *actor;
  s32 chars, pltt, cells;
};

// The state runs 0 banks, 1 build, 2 fade in, 3 input, 4 wait for the cry, 5 start the fade out, 6
// wait for its end, 7 free. attractPhase is 0 at first, 1 while the scene shows by itself and 2
// once a key has brought the menu picture back.
struct TitleWork {
  u16 state;
  u16 heapId;
  s32 exitChoice;
  TitleSys sys;
  TitleBG bg;
  TitleG3D g3d;
  TitleObj obj;
  u32 frameCount;
  s32 cryHandle;
  s32 attractPhase;
  u32 lastVBlank;
};

u16 Title_GetState(const TitleWork *w) { return w->state; }
s32 Title_GetPhase(const TitleWork *w) { return w->attractPhase; }
s32 Title_GetExitChoice(const TitleWork *w) { return w->exitChoice; }
u32 Title_GetFrameCount(const TitleWork *w) { return w->frameCount; }
// The self-running show starts on equality with ATTRACT_FRAME. Setting 1740 starts it at the next
// timer call; setting 2000 passes it by and leaves just the time-out ahead.
void Title_SetFrameCount(TitleWork *w, u32 frames) { w->frameCount = frames; }
// The value is in 4096ths of a frame, as the curve keeps it: frame 10 reads 40960. Without a curve
// the result is -1.
s32 Title_GetCurveFrame(const TitleWork *w) { return w->g3d.curve ? QJL_G3DCurveGetNowFrame(w->g3d.curve) : -1; }
s32 Title_GetBGScroll(const TitleWork *w) { return w->bg.scroll; }

QZ_MACHDATA PROC_FUNCTIONS TITLE_PROC_FUNCTIONS = {Title_Init, Title_Main, Title_Exit};

// ---------------------------------------------------------------- the system part

static void TitleSys_VBlank(QJL_TCB *, void *work) {
  // The weights are read afresh at each blank, which is how a confirmed title gets its longer
  // trail without registering the task again.
  const TitleSys *sys = (const TitleSys *)work;
  ClActSys_VBlank();
  // A blend of the picture with the last capture keeps a fading trail.
  GX_SetCapture(CAPTURE_SIZE_256x192, CAPTURE_MODE_BLEND, CAPTURE_SRCA_PICTURE, CAPTURE_SRCB_VRAM, CAPTURE_BANK_D,
                sys->captureEva, sys->captureEvb);
}

// The background system comes first, since the window allocator and the layers build on it.
// TitleSys_Free takes the parts down in the opposite order.
static void TitleSys_Init(TitleSys *sys, HeapID heap) {
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_G3DSysCreate(0, 2, 0, 2, 4096, heap, nullptr);
  QJL_TextRndResetColorIndexLUT();
  sys->tcbMgr = QJL_TCBExMgrCreate(heap, heap, 4, 32);
  sys->vblankTask = QJL_VBlankTCBAdd(TitleSys_VBlank, sys, 5);
  QJL_BGSysSetDisplayLayout(0);
  GX_DispOn();
  GXS_DispOn();
  // The weights are 16ths and add up to 16, so brightness is kept. At 12 and 4 a picture counts
  // 12/16 when new, 3/16 one capture later and 3/64 after that: a short trail.
  sys->captureEva = 12;
  sys->captureEvb = 4;
}

static void TitleSys_Free(TitleSys *sys) {
  QJL_BGSysSetDisplayLayout(1);
  GX_DispOn();
  GXS_DispOn();
  // The task refers to this struct, which lies in the title's heap, so it has to be gone before
  // Title_Exit releases that memory.
  if (sys->vblankTask) QJL_TCBRemove(sys->vblankTask);
  if (sys->tcbMgr) QJL_TCBExMgrFree(sys->tcbMgr);
  QJL_G3DSysFree();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

// ---------------------------------------------------------------- the background part

static void TitleBG_Init(TitleBG *bg, HeapID heap) {
  // The layers must exist before the loads below, which address them by number.
  QJL_BGSysCreateBG(MAIN_BG3, &sBGSetupMain3, 0);
  QJL_BGSysCreateBG(SUB_BG1, &sBGSetupSub1, 0);
  QJL_BGSysCreateBG(SUB_BG3, &sBGSetupSub3, 0);
  QJL_BGSysCreateBG(SUB_BG2, &sBGSetupSub2, 0);
  // When the archive can't be opened the loads are skipped, but the layers are still enabled and
  // the title goes on without their pictures.
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TITLE_ARC, heap)) {
    QJL_BGSysLoadArcVCGRStatic(arc, 9, MAIN_BG3, 0, 0, TRUE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 10, MAIN_BG3, 0, 0, 0, TRUE, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 8, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 0, SUB_BG3, 0, 0x8000, TRUE, heap);
    QJL_G2DIOLoadVSCRSync(arc, 1, SUB_BG3, 0, 0, 0, TRUE, heap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 2, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    // SUB_BG2 receives a screen but no character file of its own here. It is the layer that
    // TitleBG_Update drifts.
    QJL_G2DIOLoadVSCRSync(arc, 3, SUB_BG2, 0, 0, 0, TRUE, heap);
    QJL_ArcToolFree(arc);
  }
  QJL_BGSysSetBGEnabledA(BG_MASK_BG3, TRUE);
  // SUB_BG1 is created but left out of the mask. TitleBG_Update also switches it off on each call.
  QJL_BGSysSetBGEnabledB(BG_MASK_BG3 | BG_MASK_BG2, TRUE);
  bg->scroll = 0;
}

static void TitleBG_Update(TitleBG *bg) {
  QJL_BGSysSetBGEnabledB(BG_MASK_BG1, FALSE);
  // Two calls make one pixel. Division rounds towards zero, so both editions move alike: 3 / 2 is
  // 1 and -3 / 2 is -1, where a right shift would give -2.
  QJL_BGSysMoveBGReq(SUB_BG2, 0, bg->scroll / 2);
  // The two editions drift the layer in opposite directions.
  bg->scroll += getGameVersion() != GAME_VERSION_LUNVANE2 ? 1 : -1;
}

static void TitleBG_Free(void) {
  for (u32 layer : {SUB_BG2, SUB_BG3, SUB_BG1, MAIN_BG3}) QJL_BGSysReleaseBG(layer);
}

// ---------------------------------------------------------------- the 3D part

static void TitleG3D_Init(TitleG3D *g, HeapID heap) {
  // The manager gets exactly the room that the one scene needs: a second scene would require
  // larger counts here.
  g->mgr = QJL_G3DMgrCreate(TITLE_RESOURCES, TITLE_ACTORS, heap);
  g->sceneId = QJL_G3DMgrNewScene(g->mgr, &sSceneSetup);
  // The scene's actors have consecutive indexes in the manager, so first + i reaches actor i of
  // the table.
  const u16 first = QJL_G3DMgrGetSceneFirstActorIdx(g->mgr, g->sceneId);
  for (u32 i = 0; i < TITLE_ACTORS; i++) {
    QJL_G3DActor *actor = QJL_G3DMgrGetActor(g->mgr, (u16)(first + i));
    if (!actor) continue;
    for (u32 n = 0; n < sAnimationCounts[i]; n++) QJL_G3DActorBindAnm(actor, (u16)n);
  }
  // Half height is near * tan(30 degrees): 410 * 0.577 is about 236, or 0.058. Half width is that
  // times the aspect 5461 / 4096 = 1.333, about 315. Top and bottom, left and right are mirrored,
  // so the view is centred.
  const FX_fx32 sin = FX_SinIdx(kAngle), cos = FX_CosIdx(kAngle);
  const FX_fx32 top = FX_Div(FX_Mul(kNear, sin), cos);
  const FX_fx32 right = FX_Div(FX_Mul(FX_Mul(kNear, kAspect), sin), cos);
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_FRUSTUM, top, -top, -right, right, kNear, kFar, kScaleW,
                                  &sCameraPosition, &sCameraUpVector, &sCameraTarget, heap);
  // The editions fly different curves. The frame constants above are applied to either one, so
  // both curves must hold those frames.
  const u32 curve = getGameVersion() != GAME_VERSION_LUNVANE2 ? CURVE_MORVANE : CURVE_LUNVANE;
  g->curve = QJL_G3DCurveLoadFileAll(heap, CURVE_ARC, curve);
  g->light = QJL_G3DLightCreate(&sLightSetupList, heap);
  if (g->light) QJL_G3DLightFlush(g->light);
  QJL_BGSysSet3DBGPriority(1);
  // Mask 1 is layer 0 of the main screen, the layer on which the hardware shows the 3D picture.
  // Without it the scene would be drawn but not seen.
  QJL_BGSysSetBGEnabledA(1, TRUE);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
}

// Looks the actor up through the scene instead of keeping pointers. It gives null before
// TitleG3D_Init and after TitleG3D_Free, so callers skip nulls.
static QJL_G3DActor *TitleG3D_Actor(const TitleG3D *g, u32 i) {
  if (!g->mgr || g->sceneId == QJL_G3D_SCENE_NONE) return nullptr;
  return QJL_G3DMgrGetActor(g->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(g->mgr, g->sceneId) + i));
}

static void TitleG3D_Draw(TitleG3D *g) {
  // The curve sets the camera before the flush, so the models below are seen from this frame's
  // place and not the last one's.
  if (g->curve && g->camera) QJL_G3DCurveApplyCamera(g->camera, g->curve);
  if (g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysReset();
  for (u32 i = 0; i < TITLE_ACTORS; i++)
    if (QJL_G3DActor *a = TitleG3D_Actor(g, i)) QJL_G3DSysDrawObj(a, &sTransform);
  QJL_G3DSysReqSwapBuffers();
  // The animations advance after drawing, by one looping frame, so what was just submitted shows
  // the frames from before this step.
  for (u32 i = 0; i < TITLE_ACTORS; i++) {
    QJL_G3DActor *a = TitleG3D_Actor(g, i);
    if (!a) continue;
    for (u32 n = 0; n < sAnimationCounts[i]; n++) QJL_G3DActorStepAnmFrameLoop(a, (u16)n, (s32)ONE);
  }
}

// Puts camera and models on one frame, so that they stay in step.
static void TitleG3D_SetFrame(TitleG3D *g, s32 frame) {
  // Takes whole frames and turns them into 4096ths: 7300 becomes 29900800. The product has to fit
  // 32 bits, so frames must stay below 524288.
  if (g->curve) QJL_G3DCurveFrameSet(g->curve, frame * (s32)ONE);
  for (u32 i = 0; i < TITLE_ACTORS; i++) {
    QJL_G3DActor *a = TitleG3D_Actor(g, i);
    if (!a) continue;
    const FX_fx32 f = frame * (s32)ONE;
    for (u32 n = 0; n < sAnimationCounts[i]; n++) QJL_G3DActorSetAnmFrame(a, (u16)n, &f);
  }
}

static void TitleG3D_Free(TitleG3D *g) {
  if (g->curve) QJL_G3DCurveFree(g->curve);
  if (g->camera) QJL_G3DCameraFree(g->camera);
  if (g->light) QJL_G3DLightFree(g->light);
  if (g->mgr) {
    // The scene belongs to the manager and has to be deleted while the manager still exists.
    if (g->sceneId != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(g->mgr, g->sceneId);
    QJL_G3DMgrFree(g->mgr);
  }
  std::memset(g, 0, sizeof *g);
}

// ---------------------------------------------------------------- the sprite part

static void TitleObj_Init(TitleObj *o, HeapID heap) {
  ClActSys_Create(&kClActSetup, &sVRAMConfig, heap);
  o->unit = ClActUnit_Create(64, 0, heap);
  if (o->unit) ClActUnit_UseSystemRenderer(o->unit);
  // Set before the loads, so that an archive that fails to open leaves the ids marked as not
  // loaded and the actor is not made.
  o->chars = o->pltt = o->cells = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(TITLE_ARC, heap)) {
    o->chars = ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_SUB, heap);
    o->pltt = ClActSys_LoadPltt(arc, 4, CLACT_VRAM_SUB, 0, heap);
    o->cells = ClActSys_LoadCellAnims(arc, 6, 7, heap);
    QJL_ArcToolFree(arc);
  }
  if (o->unit && o->chars >= 0 && o->pltt >= 0 && o->cells >= 0) {
    // The position 128, 96 is the middle of a 256 by 192 screen.
    const ClActorSetup s = {128, 96, 0, 0, 0};
    o->actor = ClActor_Create(o->unit, (u16)o->chars, (u16)o->pltt, (u16)o->cells, &s, 1, heap);
    if (o->actor) ClActor_SetAutoAnim(o->actor, TRUE);
  }
  QJL_BGSysSetBGEnabledB(BG_MASK_OBJ, TRUE);
}

static void TitleObj_Free(TitleObj *o) {
  // The actor goes before the resources it shows, these before the sprite system, and the unit
  // after its actor.
  if (o->actor) ClActor_Delete(o->actor);
  if (o->chars >= 0) ClActSys_FreeChars((u32)o->chars);
  if (o->pltt >= 0) ClActSys_FreePltt((u32)o->pltt);
  if (o->cells >= 0) ClActSys_FreeCellAnims((u32)o->cells);
  if (o->unit) ClActUnit_Delete(o->unit);
  ClActSys_Delete();
  std::memset(o, 0, sizeof *o);
}

// ---------------------------------------------------------------- the frame

static void Title_Update(TitleWork *w) {
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFFF to 2 gives 3.
  const u32 now = OS_GetVBlankCount();
  u32 elapsed = now - w->lastVBlank;
  w->lastVBlank = now;
  // Two calls within the same blank count as one frame, so the camera moves on at every update.
  if (elapsed == 0) elapsed = 1;
  if (w->sys.tcbMgr) QJL_TCBExMgrUpdate(w->sys.tcbMgr);
  TitleBG_Update(&w->bg);
  // The curve makes one step for each blank that has passed. If drawing took three blanks, it
  // steps three times and keeps to real time.
  if (w->g3d.curve)
    for (u32 i = 0; i < elapsed; i++) QJL_G3DCurveFrameStep(w->g3d.curve, (s32)ONE);
  TitleG3D_Draw(&w->g3d);
  ClActSys_Draw();
}

static void Title_HandleInput(TitleWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  // This test comes first, so that a key pressed during the show just brings the menu picture
  // back. B counts here but doesn't confirm; a second press of A or START, now in phase 2, takes
  // the next branch.
  if ((pressed & (KEY_A | KEY_B | KEY_START)) && w->attractPhase == 1) {
    QJL_BGSysSetDisplayLayout(0);
    QJL_BGSysSetBGEnabledB(BG_MASK_BG2 | BG_MASK_OBJ, TRUE);
    QJL_BGSysSetBGEnabledA(BG_MASK_BG3, TRUE);
    // The view joins the stretch from 7300 to 7780, which Title_UpdateTimer repeats while phase 2
    // lasts. One round is 480 frames.
    TitleG3D_SetFrame(&w->g3d, LOOP_FIRST);
    w->attractPhase = 2;
  } else if (pressed & (KEY_A | KEY_START)) {
    w->exitChoice = TITLE_EXIT_START_MENU;
    // State 4 holds the title until the cry ends. The handle kept below is what it polls.
    w->state = 4;
    const u32 form = getGameVersion() != GAME_VERSION_LUNVANE2 ? 2 : 1;
    w->cryHandle = (s32)VoskVoice_Play(CRY_SPECIES, form, 64, FALSE, 0, 0, FALSE, nullptr);
    TitleG3D_SetFrame(&w->g3d, CONFIRM_FRAME);
    QJL_BGSysSetDisplayLayout(0);
    QJL_BGSysSetBGEnabledB(BG_MASK_BG2, TRUE);
    QJL_BGSysSetBGEnabledB(BG_MASK_OBJ, FALSE);
    QJL_FadeSet(FADE_BOTH_WHITE, 16, 0, 3);
    QJL_SndStreamFadeStop(4);
    // Equal halves lengthen the trail: a picture counts 1/2, then 1/4, then 1/8, against the 3/4,
    // 3/16, 3/64 used before.
    w->sys.captureEva = 8;
    w->sys.captureEvb = 8;
  } else if (held == KEYS_DELETE_SAVE) {
    w->exitChoice = TITLE_EXIT_DELETE_SAVE;
    // There is no cry to wait for, so this goes straight to the fade out.
    w->state = 5;
  } else if (held == KEYS_MIC_TEST) {
    w->exitChoice = TITLE_EXIT_MIC_TEST;
    w->state = 5;
  }
}

static void Title_UpdateTimer(TitleWork *w) {
  // The counter passes this value once, so the show doesn't start again after a key has ended it.
  if (w->frameCount == ATTRACT_FRAME) {
    QJL_FadeSet(FADE_BOTH_WHITE, 16, 0, 3);
    QJL_BGSysSetDisplayLayout(1);
    QJL_BGSysSetBGEnabledB(BG_MASK_BG2 | BG_MASK_OBJ, FALSE);
    QJL_BGSysSetBGEnabledA(BG_MASK_BG3, FALSE);
    w->attractPhase = 1;
  }
  if (w->attractPhase == 2 && w->g3d.curve && QJL_G3DCurveGetNowFrame(w->g3d.curve) == (s32)LOOP_LAST * (s32)ONE)
    TitleG3D_SetFrame(&w->g3d, LOOP_FIRST);
  // The count goes on during the show and after it, and no key here resets it. From 0, the test
  // holds at the 6781st call.
  if (++w->frameCount > TIMEOUT_FRAME) {
    w->exitChoice = TITLE_EXIT_TIMEOUT;
    w->state = 5;
  }
}

static void Title_ResetDisplay(void) {
  // -16 is full black. It hides the bank changes and the loading until the fade set in state 1
  // brings the picture up from 16.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

// Runs in state 0, one call ahead of the layers and loads in state 1, which need the video memory
// already mapped.
static void Title_SetBanks(void) {
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
}

// The work and what the parts allocate live in one child heap, which Title_Exit deletes as a
// whole.
int Title_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, TITLE_HEAP, TITLE_HEAP_SIZE);
  TitleWork *w = (TitleWork *)QJL_ProcInitSubsystem(proc, sizeof(TitleWork), TITLE_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heapId = TITLE_HEAP;
  // Zero would pass as a scene or resource id, so these fields get their empty markers after the
  // clearing.
  w->g3d.sceneId = QJL_G3D_SCENE_NONE;
  w->obj.chars = w->obj.pltt = w->obj.cells = -1;
  QJL_SndStreamInit(TITLE_HEAP);
  return 1;
}

// Returns 0 while the title lives and 1 after the last state has freed the parts. Sound streaming
// is served first in each state, also while fading.
int Title_Main(QJL_Proc *, int *, void *, void *work) {
  TitleWork *w = (TitleWork *)work;
  QJL_SndStreamUpdate();
  switch (w->state) {
  case 0:
    Title_ResetDisplay();
    Title_SetBanks();
    w->state = 1;
    break;
  case 1:
    TitleSys_Init(&w->sys, w->heapId);
    TitleBG_Init(&w->bg, w->heapId);
    TitleG3D_Init(&w->g3d, w->heapId);
    TitleObj_Init(&w->obj, w->heapId);
    QJL_FadeSet(FADE_BOTH_BLACK, 16, 0, 2);
    w->frameCount = 0;
    w->state = 2;
    QJL_SndStreamPlay(0);
    // Taken after the loading. Otherwise the first update would count the blanks spent on it and
    // throw the camera far along the curve.
    w->lastVBlank = OS_GetVBlankCount();
    break;
  case 2:
    // Keys and the timer wait for state 3, while the scene already moves during the fade in.
    if (!QJL_FadeIsRunning()) w->state = 3;
    Title_Update(w);
    break;
  case 3:
    Title_Update(w);
    Title_HandleInput(w);
    Title_UpdateTimer(w);
    break;
  case 4:
    if (!VoskVoice_IsPlaying((u32)w->cryHandle)) w->state = 5;
    Title_Update(w);
    break;
  case 5:
    QJL_FadeSet(FADE_BOTH_BLACK, 0, 16, 2);
    w->state = 6;
    Title_Update(w);
    QJL_SndStreamFadeStop(16);
    break;
  case 6:
    // Both the fade and the music's fade must have ended. The scene is still updated, so it keeps
    // moving while it darkens.
    if (!QJL_FadeIsRunning() && !QJL_SndStreamIsPlaying()) {
      QJL_SndStreamStop();
      w->state = 7;
    }
    Title_Update(w);
    break;
  // State 7. The parts are freed in the reverse of their order in state 1, because sprites, 3D and
  // layers all rest on the system part.
  default:
    TitleObj_Free(&w->obj);
    TitleG3D_Free(&w->g3d);
    TitleBG_Free();
    TitleSys_Free(&w->sys);
    return 1;
  }
  return 0;
}

int Title_Exit(QJL_Proc *proc, int *, void *, void *work) {
  // Copied first, because the work it is read from is released two lines below.
  const s32 choice = ((TitleWork *)work)->exitChoice;
  QJL_SndStreamFree();
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(TITLE_HEAP);
  switch (choice) {
  case TITLE_EXIT_START_MENU: GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &START_MENU_PROC_FUNCTIONS, nullptr); break;
  case TITLE_EXIT_DELETE_SAVE: GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &DELETE_SAVE_PROC_FUNCTIONS, nullptr); break;
  case TITLE_EXIT_MIC_TEST: GCTX_ProcMgrReplaceProc(MIC_TEST_OVERLAY, &MIC_TEST_PROC_FUNCTIONS, nullptr); break;
  default: break;  // the time-out: the start-up loop goes round again
  }
  return 1;
}

} // namespace QZ_NS
