// The 3D demo process and its engine: a camera path flies through the
// scene's models while the command list plays on the path's frames; frames
// lost to slow drawing are made up in the next step so sound and pictures
// keep in step. The boat's view adds a moving marker on the lower screen
// and is the one scene the player may skip.
#include "m2/demo3d_engine.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "os/os_tick.h"
#include "qvssnd/qvssnd.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/field_light.h"
#include "m2/g2d_io.h"
#include "m2/g3d_dual.h"
#include "m2/g3d_object.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/season.h"
#include "m2/snd.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {

// Plays one 3D scene as a process: Demo3D_Init builds the heap, the frame, the engine and the
// scene's extra, Demo3D_Main steps them and Demo3D_Exit takes them down. In each step the engine
// runs the timed commands on the path's current frame, then advances path and model animations by
// the same amount and draws. Vertical blanks lost between two steps are counted in the process
// work and handed to the engine in the following step. When the path ends or a skip is accepted,
// the end frame and result go back through the parameter block, and the scene is still drawn until
// its closing fade is over.
enum : u32 {
  SOUND_GROUP_ROWS = 2,
  SKIP_KEYS = 0xcf3,  // A, B, X, Y and the direction pad
  WHITE = 0x7fff,
  BOTH_SCREENS = 3,
  SEQ_PLAYING = 0,
  SEQ_CLOSING = 1,
  SEQ_FADING_OUT = 2,
  BOAT_ARC = 84,
  BOAT_LAYER = 6,
  BOAT_FRAMES_PER_POSITION = 100,
  FX_ONE = 4096,
};

struct ScreenPos {
  s16 x, y;
};

} // namespace

// Rows are matched by demo number, so a scene may own no row, one or both.
QZ_MACHDATA static Demo3DSoundGroup sDemo3DSoundGroups[SOUND_GROUP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_sDemo3DSoundGroups", sDemo3DSoundGroups, "s32,u32")
QZ_MACHDATA static ScreenPos sDemo3DExpOrlaCruiserPositions[DEMO3D_BOAT_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_sDemo3DExpOrlaCruiserPositions", sDemo3DExpOrlaCruiserPositions, "s16*2")
QZ_MACHDATA static VEC_Vec sDemo3DCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_sDemo3DCameraPosition", sDemo3DCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sDemo3DCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_sDemo3DCameraUpVector", sDemo3DCameraUpVector, "s32")
QZ_MACHDATA static VEC_Vec sDemo3DCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_sDemo3DCameraTarget", sDemo3DCameraTarget, "s32")

// ---------------------------------------------------------------- engine

// A degree value (fx32) to a 65536-step angle index, rounded.
static u16 AngleIndex(FX_fx32 degrees) { return (u16)(((s64)degrees * 0xB60B60B60BLL + (1LL << 43)) >> 44); }

// Builds the camera anew from two angles in fx32 degrees and two vertical offsets for the two
// screens. It serves both the engine's creation and the camera command, so a scene can change its
// lens while it plays.
void Demo3DEngine_SetCamera(Demo3DEngine *e, FX_fx32 angleA, FX_fx32 angleB, FX_fx32 upperOffset,
                            FX_fx32 lowerOffset) {
  e->angleA = angleA;
  e->angleB = angleB;
  e->upperOffset = upperOffset;
  e->lowerOffset = lowerOffset;
  // On the first call from Demo3DEngine_Create there is no camera yet, so the pointer must already
  // be null then.
  if (e->camera) QJL_G3DCameraFree(e->camera);
  e->camera = nullptr;
  const Demo3DSetup *s = e->setup;
  // The frustum needs half the angle of view. An angleA of 90 degrees is 368640 in fx32, its half
  // is 45 degrees, and AngleIndex turns that into 8192 of 65536 steps.
  const FX_fx32 sine = FX_SinIdx(AngleIndex(angleA / 2));
  FX_fx32 cosine = FX_CosIdx(AngleIndex(angleB / 2));
  // The cosine is the divisor for both frustum sides below, so zero must not get through. It
  // occurs when half of angleB is 90 degrees.
  if (cosine == 0) {
    // A right angle of view has no frustum; take the smallest one.
    std::fprintf(stderr, "qzport: 3D demo %u camera angle %d gives no view: narrowed\n", (unsigned)e->demoId,
                 (int)angleB);
    cosine = 1;
  }
  const FX_fx32 top = FX_Div(FX_Mul(s->nearPlane, sine), cosine);
  // 5461 / 4096 is about 4 / 3, the screen's width to height, so the half width is the half height
  // widened by that ratio.
  const FX_fx32 right = FX_Div(FX_Mul(FX_Div(FX_Mul(s->nearPlane, 5461), 4096), sine), cosine);
  e->camera = QJL_G3DCameraCreate(1, top, -top, -right, right, s->nearPlane, s->farPlane, s->scaleW,
                                  &sDemo3DCameraPosition, &sDemo3DCameraUpVector, &sDemo3DCameraTarget, e->heap);
  // The unshifted top and bottom are kept because Demo3DEngine_SetDual3DCamera adds its offset to
  // them in each step. Adding to the camera's current values instead would let the offset pile up.
  QJL_G3DCameraOrthoGetTop(e->camera, &e->frustumTop);
  QJL_G3DCameraOrthoGetBottom(e->camera, &e->frustumBottom);
  QJL_G3DCameraFlush(e->camera);
}

// Turns the setup's packed flags and values into 3D hardware state. The key's season, hour and
// minute must be filled in first, since the light colors are looked up with them.
static void Demo3DEngine_Setup3D(Demo3DEngine *e, const Demo3DSetup *s, HeapID heap) {
  FieldLightStatus light = {};
  FieldLightStatus_Get(s->lightZone, e->key.hour, e->key.minute, 0, e->key.season, &light, heap);
  Demo3DGraphic_SetLightColors(e->frame, light.colors);
  const u32 f = s->flags;
  G3X_AntiAlias((f >> 3) & 1);
  // Bit 8 switches the alpha test and bits 9 to 13 hold its reference value, 0 to 31.
  G3X_AlphaTest((f >> 8) & 1, (int)((f >> 9) & 0x1F));
  G3X_AlphaBlend((f >> 2) & 1);
  G3X_EdgeMarking((f >> 5) & 1);
  if (f & DEMO3D_FLAG_EDGE_MARKING) G3X_SetEdgeColorTable(s->edgeColors);
  // One field packs the fog mode from bit 15 up and the fog offset in the low 15 bits: 0x9000
  // gives mode 1 and offset 0x1000.
  G3X_SetFog((f >> 4) & 1, s->fogModeOffset >> 15, s->fogShift, s->fogModeOffset & 0x7FFF);
  if (f & DEMO3D_FLAG_FOG) {
    G3X_SetFogColor(s->fogColor, s->fogAlpha);
    u32 table[8];
    for (u32 i = 0; i < 8; i++) table[i] = s->fogTable[i];
    G3X_SetFogTable(table);
  }
  // The clear plane takes its fog switch from the same bit 4 as the fog itself, so background and
  // models are fogged together.
  G3X_SetClearColor(s->clearColor, s->clearAlpha, s->clearDepth, s->clearPolygonId & 0x7FFF, (f >> 4) & 1);
  G3X_SetDisp1DotDepth((FX_fx32)s->dot1Depth);
  QJL_G3DSysSetSwapBufferParams((f >> 6) & 1, (f >> 7) & 1);
}

static void Demo3DEngine_VBlank(void *) { QJL_G3DDual3DExecVBlank(); }

// Gives the first actor of a unit's scene, or null when the manager gave that unit a negative
// scene number. Callers skip such a unit and carry on with the rest.
static QJL_G3DActor *UnitActor(const Demo3DEngine *e, u32 unit) {
  if (e->scenes[unit] < 0) return nullptr;
  return QJL_G3DMgrGetActor(e->mgr, QJL_G3DMgrGetSceneFirstActorIdx(e->mgr, (u16)e->scenes[unit]));
}

// Builds the engine in a fixed order: the key first, since lights and scene setups are chosen by
// it, then the setup, the camera, the path and the models. The command system comes last.
Demo3DEngine *Demo3DEngine_Create(DemoGraphic *frame, const Demo3DParam *param, HeapID heap) {
  Demo3DEngine *e = (Demo3DEngine *)QJL_HeapAlloc(heap, sizeof(Demo3DEngine), TRUE);
  e->frame = frame;
  e->demoId = param->demo;
  e->heap = heap;
  Demo3DSceneKey &k = e->key;
  k.demoId = param->demo;
  k.startFrame = param->startFrame;
  k.variant = param->variant;
  // One byte carries both values: 0x82 means season 2 and gender 1.
  k.season = (u8)(param->seasonAndGender & 0x7F);
  k.gender = (u8)(param->seasonAndGender >> 7);
  k.hour = param->hour;
  k.minute = param->minute;
  k.dayPeriod = (u8)GetDayPeriod(k.season, k.hour);

  e->setup = Demo3DData_GetSetup(param->demo);
  Demo3DEngine_SetCamera(e, e->setup->angleA, e->setup->angleB, e->setup->upperOffset, e->setup->lowerOffset);
  Demo3DEngine_Setup3D(e, e->setup, heap);

  e->frameStep = Demo3DData_GetFrameStep(param->demo);
  e->dual3D = Demo3DData_IsDual3D(param->demo);
  if (e->dual3D) {
    QJL_G3DDual3DInit(heap);
    QJL_VBlankSetCallback(Demo3DEngine_VBlank, nullptr);
  }
  e->draw.scale = {FX_ONE, FX_ONE, FX_ONE};
  MTX_Identity33(&e->draw.rotate);

  e->unitCount = Demo3DData_GetUnitCount(param->demo) & 0xFF;
  // A scene without units still asks for one entry, so the allocation is not of size zero and can
  // be freed as usual.
  e->scenes = (s16 *)QJL_HeapAlloc(heap, sizeof(s16) * (e->unitCount ? e->unitCount : 1), TRUE);
  e->path = Demo3DData_LoadCamera(param->demo, heap, DEMO3D_CAMERA_PRELOAD);
  if (e->path) QJL_G3DCurveFrameSet(e->path, (s32)(param->startFrame * FX_ONE));
  else std::fprintf(stderr, "qzport: 3D demo %u has no camera path: it ends at once\n", (unsigned)e->demoId);
  e->mgr = QJL_G3DMgrCreate((u16)(6 * e->unitCount), (u16)(6 * e->unitCount), heap);

  // One work block is filled again for each unit, so it can go as soon as the last scene has been
  // made.
  Demo3DSceneSetup *work = Demo3DData_CreateSceneSetup(heap);
  for (u32 i = 0; i < e->unitCount; i++) {
    Demo3DData_SetSceneSetup(work, &e->key, i);
    e->scenes[i] = (s16)QJL_G3DMgrNewScene(e->mgr, &work->head);
  }
  Demo3DData_FreeSceneSetup(work);

  // The models' animations start on the same frame as the camera path, so a scene entered in the
  // middle shows poses that fit the view.
  const FX_fx32 start = (FX_fx32)(param->startFrame * FX_ONE);
  for (u32 i = 0; i < e->unitCount; i++) {
    QJL_G3DActor *actor = UnitActor(e, i);
    if (!actor) continue;
    for (u16 j = 0; j < QJL_G3DActorGetAnmCount(actor); j++) {
      QJL_G3DActorBindAnm(actor, j);
      QJL_G3DActorSetAnmFrame(actor, j, &start);
    }
  }
  // Creating the command system already runs the start commands. They reach through the engine for
  // its frame, setup and key, so those must be ready by now.
  e->cmds = Demo3DCmdSys_Create(e, heap);
  return e;
}

// Moves the view window up or down for the screen being rendered. Top and bottom shift by the same
// offset, so the picture slides without changing its scale.
static void Demo3DEngine_SetDual3DCamera(Demo3DEngine *e) {
  const FX_fx32 offset = QJL_G3DDual3DGetRenderDisp() ? e->lowerOffset : e->upperOffset;
  QJL_G3DCameraOrthoSetTop(e->camera, offset + e->frustumTop);
  QJL_G3DCameraOrthoSetBottom(e->camera, offset + e->frustumBottom);
}

// Runs one step plus the missed ones, but draws once. With a step of one frame, the path on frame
// 10 and two steps missed, the commands see frames 10, 11 and 12, and path and animations then
// move on by three to frame 13. Returns TRUE once the path has ended, or at once without a path.
BOOL Demo3DEngine_Main(Demo3DEngine *e, u32 missed) {
  const FX_fx32 f = Demo3DEngine_GetNowFrame(e);
  FX_fx32 sum = 0;
  for (u32 i = 0; i <= missed; i++) {
    // Once stopped, the commands get the marker frame: running tasks are still updated, but no
    // further row of the list is started.
    Demo3DCmdSys_Main(e->cmds, e->stopped ? (FX_fx32)DEMO3D_STOPPED_FRAME : f + sum, i);
    sum += e->frameStep;
  }
  BOOL ended = TRUE;
  if (e->path) {
    ended = QJL_G3DCurveFrameStep(e->path, sum);
    // The camera pointer is read only after the commands have run, because a camera command frees
    // the old camera and puts a new one in its place. The screen offset and the flush follow, so
    // that they act on the final view.
    QJL_G3DCurveApplyCamera(e->camera, e->path);
  }
  for (u32 i = 0; i < e->unitCount; i++) {
    QJL_G3DActor *actor = UnitActor(e, i);
    if (!actor) continue;
    for (u16 j = 0; j < QJL_G3DActorGetAnmCount(actor); j++) QJL_G3DActorStepAnmFrameLoop(actor, j, sum);
  }
  if (e->dual3D) Demo3DEngine_SetDual3DCamera(e);
  QJL_G3DCameraFlush(e->camera);
  Demo3DGraphic_Begin3D(e->frame);
  for (u32 i = 0; i < e->unitCount; i++) {
    QJL_G3DActor *actor = UnitActor(e, i);
    if (actor) QJL_G3DSysDrawObj(actor, &e->draw);
  }
  Demo3DGraphic_End3D(e->frame);
  if (e->dual3D) QJL_G3DDual3DRaiseNeedRenderFlag();
  return ended;
}

// The frame is fx32, so callers shift it right by 12 for whole frames. Without a path it stays 0.
FX_fx32 Demo3DEngine_GetNowFrame(const Demo3DEngine *e) { return e->path ? QJL_G3DCurveGetNowFrame(e->path) : 0; }

u32 Demo3DEngine_GetFrameCount(const Demo3DEngine *e) { return e->path ? QJL_G3DCurveGetFrameCount(e->path) : 0; }

void Demo3DEngine_SetStopped(Demo3DEngine *e, u32 state) { e->stopped = state; }

void Demo3DEngine_Free(Demo3DEngine *e) {
  // The command system goes first, because freeing it runs the end list, which may still use the
  // frame and setup or replace the camera.
  Demo3DCmdSys_Free(e->cmds);
  QJL_G3DCameraFree(e->camera);
  if (e->dual3D) {
    // The callback calls into the dual 3D code, so it is taken off before that code's state is
    // freed.
    QJL_VBlankResetCallback();
    QJL_G3DDual3DFree();
  }
  if (e->path) QJL_G3DCurveFree(e->path);
  for (u32 i = 0; i < e->unitCount; i++)
    if (e->scenes[i] >= 0) QJL_G3DMgrDeleteScene(e->mgr, (u16)e->scenes[i]);
  QJL_G3DMgrFree(e->mgr);
  QJL_HeapFree(e->scenes);
  QJL_HeapFree(e);
}

// ---------------------------------------------------------------- expansion

void Demo3DExpOrlaCruiser_LoadBG(HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BOAT_ARC, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 3, 4, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 9, BOAT_LAYER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 18, BOAT_LAYER, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
}

static const ScreenPos &BoatPosition(u32 index) { return sDemo3DExpOrlaCruiserPositions[index]; }

// Sets up the marker on the position that belongs to the current frame, so a scene entered in the
// middle does not begin at the first one. The engine must exist already, because its frame is read
// here.
void Demo3DExpOrlaCruiser_Init(Demo3DExp *exp) {
  Demo3DExpOrlaCruiserWork *w =
      (Demo3DExpOrlaCruiserWork *)QJL_HeapAlloc(exp->heap, sizeof(Demo3DExpOrlaCruiserWork), TRUE);
  exp->work = w;
  Demo3DExpOrlaCruiser_LoadBG(exp->heap);
  // Each position covers 100 frames: frame 250 gives index 2. Frames beyond the table are held at
  // its last entry.
  u32 index = (u32)(Demo3DEngine_GetNowFrame(exp->engine) >> 12) / BOAT_FRAMES_PER_POSITION;
  if (index > DEMO3D_BOAT_POSITIONS - 1) index = DEMO3D_BOAT_POSITIONS - 1;
  w->index = (u8)index;
  const UIObjResDesc desc = {1, 0, BOAT_ARC, 4, 10, 13, 20, 0, 0, 1};
  ClActUnit *unit = Demo3DGraphic_GetClActUnit(exp->frame);
  UIObjRes_Load(&w->res, &desc, unit, exp->heap);
  const ScreenPos &p = BoatPosition(index);
  w->actor = UIObjRes_CreateActor(&w->res, unit, (u8)p.x, (u8)p.y, 0, exp->heap);
  if (w->actor) {
    ClActor_SetVisible(w->actor, TRUE);
    ClActor_SetAutoAnim(w->actor, TRUE);
  }
  // Demo3D_Init switches these layers off before it creates the expansion, so they have to be
  // switched on again here.
  QJL_BGSysSetBGEnabled(BOAT_LAYER, 1);
  QJL_BGSysSetBGEnabledB(16, 1);
}

// Here index is the next position to take. After a start on frame 250 it is 2, and as 250 is past
// 200 the marker is placed at once and index becomes 3; the next move comes on frame 300. Once the
// table is used up the function returns early.
void Demo3DExpOrlaCruiser_Main(Demo3DExp *exp) {
  Demo3DExpOrlaCruiserWork *w = (Demo3DExpOrlaCruiserWork *)exp->work;
  if (w->index > DEMO3D_BOAT_POSITIONS - 1) return;
  if ((u32)(Demo3DEngine_GetNowFrame(exp->engine) >> 12) < (u32)w->index * BOAT_FRAMES_PER_POSITION) return;
  const u32 used = w->index;
  const ScreenPos &p = BoatPosition(used);
  if (w->actor) ClActor_SetSurfacePos(w->actor, p.x, p.y, 1);
  w->index++;
  // Reaching the last position hides the marker in the same step, so that entry marks the end of
  // the trip.
  if (used == DEMO3D_BOAT_POSITIONS - 1 && w->actor) ClActor_SetVisible(w->actor, FALSE);
}

void Demo3DExpOrlaCruiser_Exit(Demo3DExp *exp) {
  Demo3DExpOrlaCruiserWork *w = (Demo3DExpOrlaCruiserWork *)exp->work;
  // The actor was made from the resource, so it goes first. It may be null if its creation failed.
  if (w->actor) ClActor_Delete(w->actor);
  UIObjRes_Free(&w->res);
  QJL_HeapFree(w);
  exp->work = nullptr;
}

QZ_MACHDATA Demo3DExpFuncs gDemo3DExpOrlaCruiserFuncs = {Demo3DExpOrlaCruiser_Init, Demo3DExpOrlaCruiser_Main,
                                                         Demo3DExpOrlaCruiser_Exit};

// Scenes other than the boat's view get no function table, so their main and exit steps do
// nothing, and their skipAllowed is not set.
Demo3DExp *Demo3DExp_Create(u32 demoId, DemoGraphic *frame, Demo3DEngine *engine, HeapID heap) {
  Demo3DExp *exp = (Demo3DExp *)QJL_HeapAlloc(heap, sizeof(Demo3DExp), TRUE);
  exp->heap = heap;
  exp->frame = frame;
  exp->engine = engine;
  if (demoId == DEMO3D_BOAT_VIEW) {
    exp->funcs = &gDemo3DExpOrlaCruiserFuncs;
    exp->skipAllowed = 1;
  }
  if (exp->funcs) exp->funcs->init(exp);
  return exp;
}

void Demo3DExp_Main(Demo3DExp *exp) {
  if (exp->funcs) exp->funcs->main(exp);
}

void Demo3DExp_Free(Demo3DExp *exp) {
  if (exp->funcs) exp->funcs->exit(exp);
  QJL_HeapFree(exp);
}

// ---------------------------------------------------------------- process

void Demo3D_LoadSoundGroups(u32 demoId) {
  QVS_SndHeap heap = QJL_SndGetHeap();
  for (const Demo3DSoundGroup &g : sDemo3DSoundGroups) {
    if (g.demoId != (s32)demoId || !heap) continue;
    // The state is saved before the load, so that the group's data comes after the saved point in
    // the sound heap.
    QVS_SndHeapSaveState(heap);
    QVS_SndArcLoadGroup((int)g.group, heap);
  }
}

// Walks the same rows under the same tests as the load, so a scene without sound groups leaves the
// sound heap alone.
void Demo3D_FreeSoundGroups(u32 demoId) {
  QVS_SndHeap heap = QJL_SndGetHeap();
  for (const Demo3DSoundGroup &g : sDemo3DSoundGroups)
    if (g.demoId == (s32)demoId && heap) QVS_SndHeapLoadState(heap, QVS_SndHeapGetCurrentLevel(heap));
}

// Covers the screen in the scene's fade color and starts the wipe. TRUE means the fade has no
// length and no wipe was started, so the caller has nothing to wait for.
BOOL Demo3D_StartFade(u32 demoId, BOOL fadeIn, HeapID heap) {
  u8 white = 0, length = 0;
  Demo3DData_GetFadeParams(demoId, !fadeIn, &white, &length);
  const u16 cover = white ? (u16)WHITE : (u16)0;
  Wipe_SetCovered(cover);
  if (length == 0) return TRUE;
  const u32 kind = fadeIn ? 1 : 0;
  QJL_WipeSet(0, kind, kind, cover, (s32)(length * QJL_FadeGetUpdateFreq()), 1, heap);
  return FALSE;
}

// A skip counts only while the scene is still playing, no wipe is running and the expansion allows
// it.
static BOOL Demo3D_IsSkipRequested(const Demo3DWork *w) {
  return w->param->result == DEMO3D_RESULT_PLAYING && QJL_WipeIsFinished() && w->exp->skipAllowed &&
         (GCTX_HIDGetPressedKeys() & SKIP_KEYS);
}

// Builds the scene, or reports it as finished when there is no setup or no heap. In those two
// cases no work is made, which is why Demo3D_Main and Demo3D_Exit check for null.
int Demo3D_Init(QJL_Proc *proc, int *, void *param, void *) {
  Demo3DParam *p = (Demo3DParam *)param;
  if (!Demo3DData_GetSetup(p->demo)) {
    // Not a scene: nothing is built and the process ends as played through.
    p->endFrame = p->startFrame;
    p->result = DEMO3D_RESULT_FINISHED;
    return 1;
  }
  if (!QJL_HeapAddChild(1, DEMO3D_HEAP, DEMO3D_HEAP_SIZE)) {
    // No room for the scene: it is passed over as played through.
    std::fprintf(stderr, "qzport: 3D demo %u: no room for its heap: not played\n", (unsigned)p->demo);
    p->endFrame = p->startFrame;
    p->result = DEMO3D_RESULT_FINISHED;
    return 1;
  }
  QJL_OvlLoad(DEMO3D_OVERLAY);
  Demo3DWork *w = (Demo3DWork *)QJL_ProcInitSubsystem(proc, sizeof(Demo3DWork), DEMO3D_HEAP);
  // Clearing the work sets lastVBlank to 0, which Demo3D_Main takes as having no earlier step to
  // measure from.
  std::memset(w, 0, sizeof *w);
  w->heap = DEMO3D_HEAP;
  w->param = p;
  w->frame = Demo3DGraphic_Create(1, p->demo, DEMO3D_HEAP);
  for (u32 layer : {1u, 2u, 3u, 4u, 6u}) QJL_BGSysSetBGEnabled(layer, 0);
  QJL_BGSysSetBGEnabledA(16, 0);
  QJL_BGSysSetBGEnabledB(16, 0);
  w->engine = Demo3DEngine_Create(w->frame, p, DEMO3D_HEAP);
  w->exp = Demo3DExp_Create(p->demo, w->frame, w->engine, DEMO3D_HEAP);
  Demo3D_LoadSoundGroups(p->demo);
  u8 white = 0, length = 0;
  Demo3DData_GetFadeParams(p->demo, FALSE, &white, &length);
  // The opening fade is played only if it fits into what is left: with 300 frames and a start on
  // 290, a length of 16 is left out. The signed 64-bit difference goes negative, instead of
  // wrapping, when the start lies past the end.
  if ((s64)length < (s64)Demo3DEngine_GetFrameCount(w->engine) - (s64)p->startFrame)
    Demo3D_StartFade(p->demo, TRUE, DEMO3D_HEAP);
  return 1;
}

// Steps the scene in each state, so the picture keeps moving behind the closing fade. Returning 1
// ends the process.
int Demo3D_Main(QJL_Proc *, int *seq, void *, void *work) {
  Demo3DWork *w = (Demo3DWork *)work;
  if (!w) return 1;  // not a scene
  Demo3DExp_Main(w->exp);
  Demo3DGraphic_Update(w->frame);
  const BOOL ended = Demo3DEngine_Main(w->engine, w->missed);
  const u32 now = OS_GetVBlankCount();
  // One blank between steps is normal and the rest count as missed: from 100 to 103 gives 2. The
  // unsigned difference also holds when the counter wraps.
  w->missed = (w->lastVBlank != 0 && now - w->lastVBlank > 1) ? now - w->lastVBlank - 1 : 0;
  w->lastVBlank = now;
  switch (*seq) {
  case SEQ_PLAYING:
    if (Demo3D_IsSkipRequested(w) || ended) {
      // If the path ends in the same step as a key press, the scene counts as finished, not
      // skipped.
      const u32 result = ended ? DEMO3D_RESULT_FINISHED : DEMO3D_RESULT_SKIPPED;
      w->param->endFrame = (u32)(Demo3DEngine_GetNowFrame(w->engine) >> 12);
      w->param->result = result;
      Demo3DEngine_SetStopped(w->engine, result);
      *seq = SEQ_CLOSING;
    }
    return 0;
  case SEQ_CLOSING:
    // An opening wipe may still be running when a short path ends, so it is allowed to finish
    // first.
    if (!QJL_WipeIsFinished()) return 0;
    if (Demo3D_StartFade(w->param->demo, FALSE, w->heap)) return 1;
    *seq = SEQ_FADING_OUT;
    return 0;
  default: return QJL_WipeIsFinished() ? 1 : 0;
  }
}

// Takes things down against the order of creation: the expansion and the engine both hold the
// frame, and the process work lies in the scene's heap, so it must be released before that heap is
// deleted.
int Demo3D_Exit(QJL_Proc *proc, int *, void *, void *work) {
  Demo3DWork *w = (Demo3DWork *)work;
  if (!w) return 1;
  BrightnessController_Reset(BOTH_SCREENS);
  for (u32 player : {1u, 2u, 3u, 4u}) QJL_SndPlayerStop(player);
  Demo3D_FreeSoundGroups(w->param->demo);
  Demo3DExp_Free(w->exp);
  Demo3DEngine_Free(w->engine);
  Demo3DGraphic_Free(w->frame);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(DEMO3D_HEAP);
  QJL_OvlUnload(DEMO3D_OVERLAY);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS gDemo3DProcFunctions = {Demo3D_Init, Demo3D_Main, Demo3D_Exit};

} // namespace QZ_NS
