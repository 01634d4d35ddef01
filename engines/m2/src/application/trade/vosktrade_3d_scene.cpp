// The trade's 3D scene: the unit manager, light set and camera of the whole
// application, the six numbered units with their camera set-ups, the frame's
// 3D pass, and the demos' camera and path curves.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"

#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/particle.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/vosktrade_3d_cube.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
// FOV_INDEX is 3640 of the 65536 steps in a turn, about 20 degrees, and ASPECT is 5461 / 4096, the
// screen's 4 to 3.
enum : u32 {
  UNITS = TRADE_SCENE_UNITS,
  UNIT_RESOURCES = 4,
  UNIT_ANIMATIONS = 4,
  LIGHT_ROWS = 4,
  MGR_PLACES = 20,
  FOV_INDEX = 0xE38,
  ASPECT = 0x1555,
  CURVE_WINDOW = 10,
};
constexpr FX_fx32 ONE = 0x1000;
constexpr FX_fx32 Fx(s32 whole) { return whole * ONE; }

typedef void (*UnitSetup)(VoskelTradeWork *work);
typedef void (*UnitDraw)(VoskelTradeWork *work, QJL_G3DObjStatus *transform);
// The two halves of a unit: setup runs once when Vosktrade3D_AddUnitAndInit adds it, draw runs in
// each Vosktrade3D_Update3DScene and may fill in the transform for the unit's actor.
struct UnitFuncs {
  UnitSetup setup;
  UnitDraw draw;
};
} // namespace

QZ_MACHDATA static QJL_G3DSceneRes sScene1Resources[UNIT_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sScene1Resources", sScene1Resources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene2Resources[UNIT_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sScene2Resources", sScene2Resources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene3Resources[UNIT_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sScene3Resources", sScene3Resources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene4Resources[UNIT_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sScene4Resources", sScene4Resources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneRes sScene5Resources[UNIT_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sScene5Resources", sScene5Resources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneAnimations[UNIT_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sSceneAnimations", sSceneAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneActor[1] = {{0, 0, 0, sSceneAnimations, 0}};
// Units 1 to 5 share this one actor row and its animations; just their resources differ.
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sSceneActor", sSceneActor, "u16*3,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sSceneSetups[UNITS] = {
    {nullptr, 0, nullptr, 0},          {sScene1Resources, 0, sSceneActor, 0}, {sScene2Resources, 0, sSceneActor, 0},
    {sScene3Resources, 0, sSceneActor, 0}, {sScene4Resources, 0, sSceneActor, 0}, {sScene5Resources, 0, sSceneActor, 0},
};
// Unit 0 has no resources or actors, because its draw function sends the ring of panels itself.
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sSceneSetups", sSceneSetups, "ptr,u16,ptr,u16")
QZ_MACHDATA static u8 sLightSetups[(u32)LIGHT_ROWS * (u32)G3D_LIGHT_ROW] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sLightSetups", sLightSetups, "u8")
QZ_MACHDATA static QJL_G3DLightTable sLightSetupList = {sLightSetups, 0};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sLightSetupList", sLightSetupList, "ptr,u8")
QZ_MACHDATA static QJL_G3DLightData sLights[G3D_LIGHTS] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sLights", sLights, "s16*3,u16")
QZ_MACHDATA static VEC_Vec sCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_scene_sCameraUp", sCameraUp, "s32")

QZ_MACHDATA static UnitFuncs sSceneFuncs[UNITS] = {
    {VosktradeSave_SetCameraSummary, Vosktrade3D_DrawBoxCubes},
    {VosktradeSave_SetCameraTrade, VosktradeSave_Setup3DDrawState},
    {VosktradeSave_SetCameraTrade, VosktradeSave_Setup3DDrawState},
    {VosktradeSave_SetCameraTrade, VosktradeSave_Setup3DDrawState},
    {VosktradeSave_SetCameraTrade, VosktradeSave_Setup3DDrawState},
    {VosktradeSave_SetCameraTrade, VosktradeSave_Setup3DDrawState},
};

// The one light set, made by VosktradeSave_Init3DProjection and owned here until
// VosktradeSave_Free3DLightSet.
QZ_MACHBSS static QJL_G3DLight *sG3DLight;

// ---------------------------------------------------------------- light set

void VosktradeSave_Init3DProjection(void) {
  // The row count comes with the edition's data: it never reads past the rows held.
  QJL_G3DLightTable table = sLightSetupList;
  // The local copy is pointed at the rows held here, so the count below is checked against the
  // same array.
  table.rows = sLightSetups;
  if (table.count > LIGHT_ROWS) table.count = LIGHT_ROWS;
  sG3DLight = QJL_G3DLightCreate(&table, VOSKELTRADE_WORK_HEAP);
  QJL_G3DLightFlush(sG3DLight);
}

void VosktradeSave_Free3DLightSet(void) {
  if (sG3DLight) QJL_G3DLightFree(sG3DLight);
  // Cleared so that a second call does nothing.
  sG3DLight = nullptr;
}

// ---------------------------------------------------------------- start and exit

void Vosktrade3D_Init3DScene(VoskelTradeWork *w) {
  // -1 stands for none in both. sceneIndex is the manager's number for a loaded scene, while
  // sceneUnit picks the row of sSceneFuncs; unit 0 has the second without the first.
  w->sceneIndex = -1;
  w->sceneUnit = -1;
  VosktradeSave_Init3DProjection();
  w->sceneMgr = QJL_G3DMgrCreate(MGR_PLACES, MGR_PLACES, VOSKELTRADE_WORK_HEAP);
  // Position and target are both the origin here, so the view has no direction until a unit's
  // setup places the camera. A camera that is there already is kept.
  if (!w->sceneCamera) {
    const VEC_Vec origin = {0, 0, 0};
    w->sceneCamera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(FOV_INDEX), FX_CosIdx(FOV_INDEX), ASPECT, 0, ONE,
                                         Fx(1024), 0, &origin, &sCameraUp, &origin, w->heapId);
  }
}

void Vosktrade3D_Delete3DScene(VoskelTradeWork *w) {
  if (w->sceneCamera) QJL_G3DCameraFree(w->sceneCamera);
  w->sceneCamera = nullptr;
  if (w->sceneMgr) QJL_G3DMgrFree(w->sceneMgr);
  w->sceneMgr = nullptr;
  w->sceneIndex = -1;
  w->sceneUnit = -1;
  // The particles and curves are reached through the demo work, so they go before the block
  // itself.
  if (TradeDemoWork *d = w->demoWork) {
    Vosktrade3D_ExitParticleManager(d);
    Vosktrade3D_FreeParticleResources(d);
    QJL_HeapFree(d);
    w->demoWork = nullptr;
  }
  VosktradeSave_Free3DLightSet();
}

// ---------------------------------------------------------------- units

static QJL_G3DActor *SceneActor(VoskelTradeWork *w) {
  // Gives null for unit 0 and after Vosktrade3D_RemoveUnit, so callers have to test the result.
  if (!w->sceneMgr || w->sceneIndex < 0) return nullptr;
  return QJL_G3DMgrGetActor(w->sceneMgr, QJL_G3DMgrGetSceneFirstActorIdx(w->sceneMgr, (u16)w->sceneIndex));
}

void Vosktrade3D_AddUnit(VoskelTradeWork *w, s32 unit) {
  if (unit < 0 || unit >= (s32)UNITS) return;
  const QJL_G3DScene &setup = sSceneSetups[unit];
  // Forgets the index of an earlier scene without deleting it; Vosktrade3D_RemoveUnit does the
  // deleting and has to come first.
  w->sceneIndex = -1;
  if (setup.actorCount && setup.res && setup.actors && w->sceneMgr) {
    // Counts come with the edition's data: bounded by the rows the tables hold.
    QJL_G3DSceneActor actor = setup.actors[0];
    // Actor and scene are edited as local copies, so the shared tables keep their own counts and
    // pointers.
    actor.anms = sSceneAnimations;
    if (actor.anmCount > UNIT_ANIMATIONS) actor.anmCount = UNIT_ANIMATIONS;
    QJL_G3DScene scene = setup;
    scene.actors = &actor;
    scene.actorCount = 1;
    if (scene.resCount > UNIT_RESOURCES) scene.resCount = UNIT_RESOURCES;
    const u16 index = QJL_G3DMgrNewScene(w->sceneMgr, &scene);
    if (index != QJL_G3D_SCENE_NONE) {
      w->sceneIndex = (s16)index;
      // An animation has to be bound to the actor before stepping its frames can move the model.
      if (QJL_G3DActor *a = SceneActor(w))
        for (u16 i = 0; i < QJL_G3DActorGetAnmCount(a); i++) QJL_G3DActorBindAnm(a, i);
    }
  }
  // Set even when no scene was made, so that the unit's draw function still runs.
  w->sceneUnit = unit;
}

void Vosktrade3D_AddUnitAndInit(VoskelTradeWork *w, s32 unit) {
  // Checked here as well, since Vosktrade3D_AddUnit returns nothing and the table is indexed next.
  if (unit < 0 || unit >= (s32)UNITS) return;
  Vosktrade3D_AddUnit(w, unit);
  sSceneFuncs[unit].setup(w);
}

void Vosktrade3D_RemoveUnit(VoskelTradeWork *w) {
  if (w->sceneIndex != -1 && w->sceneMgr) QJL_G3DMgrDeleteScene(w->sceneMgr, (u16)w->sceneIndex);
  // sceneUnit stays, so the unit's draw function goes on running without an actor.
  // Vosktrade3D_RemoveCurrentUnit clears both, which also stops the frame's 3D pass.
  w->sceneIndex = -1;
}

void Vosktrade3D_RemoveCurrentUnit(VoskelTradeWork *w) {
  if (w->sceneUnit == -1) return;
  Vosktrade3D_RemoveUnit(w);
  w->sceneUnit = -1;
}

// ---------------------------------------------------------------- cameras

static void SetCamera(VoskelTradeWork *w, const VEC_Vec &pos, const VEC_Vec &target, const VEC_Vec &up) {
  if (!w->sceneCamera) return;
  QJL_G3DCameraSetLookatPos(w->sceneCamera, &pos);
  QJL_G3DCameraSetLookatTarget(w->sceneCamera, &target);
  QJL_G3DCameraSetLookatUpVector(w->sceneCamera, &up);
}

void VosktradeSave_SetCameraSummary(VoskelTradeWork *w) {
  // Looks straight along z from 241 to 0 at a height of 43.
  SetCamera(w, {0, Fx(43), Fx(241)}, {0, Fx(43), 0}, {0, ONE, 0});
  // The far plane is 240 away, one unit short of the target, so what lies beyond z = 1 is cut off.
  const FX_fx32 far = Fx(241) - ONE;
  if (w->sceneCamera) QJL_G3DCameraSetProjectionZFar(w->sceneCamera, &far);
}

void VosktradeSave_SetCameraTrade(VoskelTradeWork *w) {
  SetCamera(w, {0, Fx(3), Fx(15)}, {0, 0, 0}, {0, Fx(16), ONE});
  if (!w->sceneCamera) return;
  // Both planes are set again, because VosktradeSave_SetCameraSummary may have left the far one at
  // 240.
  const FX_fx32 near = ONE, far = Fx(8000);
  QJL_G3DCameraSetProjectionZNear(w->sceneCamera, &near);
  QJL_G3DCameraSetProjectionZFar(w->sceneCamera, &far);
}

void VosktradeSave_Setup3DDrawState(VoskelTradeWork *w, QJL_G3DObjStatus *t) {
  // Makes an identity transform: the clear gives a zero translation, then scale and the diagonal
  // become one. Without them the actor would shrink to a point.
  std::memset(t, 0, sizeof *t);
  t->scale = {ONE, ONE, ONE};
  t->rotate.m[0][0] = t->rotate.m[1][1] = t->rotate.m[2][2] = ONE;
  if (TradeDemoWork *d = w->demoWork; d && w->sceneCamera) {
    // A camera curve drives the camera until it has played through once.
    if (!d->camPosEnded && d->camPosCurve) QJL_G3DCurveApplyCameraPosTranslation(w->sceneCamera, d->camPosCurve);
    if (!d->camTargetEnded && d->camTargetCurve)
      QJL_G3DCurveApplyCameraTgtTranslation(w->sceneCamera, d->camTargetCurve);
  }
  // Comes after the curves, so that this frame already uses the position they gave.
  if (w->sceneCamera) QJL_G3DCameraFlush(w->sceneCamera);
  G3X_SetShading(1);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(FALSE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(TRUE, 0, 0, 0);
  // Alpha 0 lets the 2D layers behind show where nothing is drawn, and 0x7FFF is the farthest
  // depth, so polygons pass the first depth test.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
  for (u8 i = 0; i < G3D_LIGHTS; i++) QJL_G3DSysLightSet(i, &sLights[i]);
}

// ---------------------------------------------------------------- the frame's 3D pass

void Vosktrade3D_Update3DScene(VoskelTradeWork *w) {
  if (w->sceneUnit < 0 || w->sceneUnit >= (s32)UNITS) return;
  QJL_G3DObjStatus transform;
  std::memset(&transform, 0, sizeof transform);
  // Runs before the actor is drawn because it fills the transform. Unit 0 leaves it zeroed, which
  // does no harm as that unit has no actor.
  sSceneFuncs[w->sceneUnit].draw(w, &transform);
  const FX_fx32 step = Vosktrade3D_GetCubeFrameStep();
  QJL_G3DActor *actor = SceneActor(w);
  if (actor)
    for (u16 i = 0; i < QJL_G3DActorGetAnmCount(actor); i++) QJL_G3DActorStepAnmFrameLoop(actor, i, step);
  // The reset comes after the unit's own draw calls, and the camera and view matrix are sent again
  // for the particles and the actor.
  QJL_G3DSysReset();
  if (w->sceneCamera) QJL_G3DCameraFlush(w->sceneCamera);
  QJL_G3DSysMtxViewFlush();
  TradeDemoWork *d = w->demoWork;
  if (d) {
    Particle_DrawAll();
    Particle_UpdateAll();
  }
  if (actor) QJL_G3DSysDrawObj(actor, &transform);
  if (!d) return;
  // Curves step at the end of the pass, after the draw function applied them, so their first frame
  // is shown too. The step that wraps a camera curve sets its flag, so the wrapped frame isn't
  // applied and the camera stays at its last place. The path curves below have no such flag and go
  // round.
  if (d->camPosCurve && !d->camPosEnded) d->camPosEnded = QJL_G3DCurveFrameStepLoop(d->camPosCurve, step);
  if (d->camTargetCurve && !d->camTargetEnded) d->camTargetEnded = QJL_G3DCurveFrameStepLoop(d->camTargetCurve, step);
  if (d->pathCurve1) QJL_G3DCurveFrameStepLoop(d->pathCurve1, step);
  if (d->pathCurve0) QJL_G3DCurveFrameStepLoop(d->pathCurve0, step);
}

// ---------------------------------------------------------------- curves

static QJL_G3DCurve *Curve(TradeDemoWork *d, u32 arc, u32 member) {
  // The curve comes from the demo's heap and belongs to the demo work until
  // Vosktrade3D_FreeParticleResources.
  return QJL_G3DCurveLoadFileStream(d->heapId, (ARCID)arc, member, CURVE_WINDOW);
}

void Vosktrade3D_CreateIcaStreamsForMode(TradeDemoWork *d, s32 mode) {
  // Mode 0 loads both path curves, mode 1 just the first and mode 3 just the second; other modes
  // load nothing. Pointers are overwritten without a free, so earlier curves must be gone by then.
  switch (mode) {
  case 0:
    d->camPosCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 56);
    d->camTargetCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 57);
    d->pathCurve0 = Curve(d, TRADE_DEMO_ARC_MAIN, 54);
    d->pathCurve1 = Curve(d, TRADE_DEMO_ARC_MAIN, 55);
    break;
  case 1:
    d->camPosCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 63);
    d->camTargetCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 62);
    d->pathCurve0 = Curve(d, TRADE_DEMO_ARC_MAIN, 54);
    break;
  case 3:
    d->camPosCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 59);
    d->camTargetCurve = Curve(d, TRADE_DEMO_ARC_MAIN, 58);
    d->pathCurve1 = Curve(d, TRADE_DEMO_ARC_MAIN, 55);
    // The receive half's clock starts at 693.
    if (d->pathCurve1) QJL_G3DCurveFrameSet(d->pathCurve1, Fx(693));
    break;
  default:
    break;
  }
}

void Vosktrade3D_CreateIcaStreamsEnding(TradeDemoWork *d) {
  d->camPosCurve = Curve(d, TRADE_DEMO_ARC_IRC, 11);
  d->camTargetCurve = Curve(d, TRADE_DEMO_ARC_IRC, 12);
}

void Vosktrade3D_FreeParticleResources(TradeDemoWork *d) {
  // Clearing each pointer lets a repeated call pass over it.
  for (QJL_G3DCurve **c : {&d->camPosCurve, &d->camTargetCurve, &d->pathCurve0, &d->pathCurve1})
    if (*c) QJL_G3DCurveFree(*c), *c = nullptr;
}

} // namespace QZ_NS
