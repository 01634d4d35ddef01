// The starter selection's scene: the box and its three balls in 3D under
// a camera on a recorded curve, the cursor over the balls, the creatures
// on the upper screen that jump forward when chosen and sit back when not,
// their colours, the background's colour sets and the two dark bands.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/vsel.h"
#include "m2/voskgra.h"

namespace QZ_NS {

// Capacities of the tables below. Vsel3D_Load clamps the counts found in the scene to these, so a
// table and its constant have to change together.
enum : u32 {
  VSEL_SCENE_RESOURCES = 16,
  VSEL_BOX_ANIMATIONS = 8,
  VSEL_BALL_ANIMATIONS = 8,
};

QZ_MACHDATA QJL_G3DSceneRes sVselSceneResources[VSEL_SCENE_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselSceneResources", sVselSceneResources, "u32*2,u16*2,u32")
QZ_MACHDATA QJL_G3DSceneAnm sVselBoxAnimations[VSEL_BOX_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselBoxAnimations", sVselBoxAnimations, "u16*2")
QZ_MACHDATA QJL_G3DSceneAnm sVselBallAnimations[VSEL_BALL_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselBallAnimations", sVselBallAnimations, "u16*2")
QZ_MACHDATA QJL_G3DSceneActor sVselSceneActors[VSEL_OBJECTS] = {{0, 0, 0, sVselBoxAnimations, 0},
                                                               {0, 0, 0, sVselBallAnimations, 0},
                                                               {0, 0, 0, sVselBallAnimations, 0},
                                                               {0, 0, 0, sVselBallAnimations, 0}};
// Entry 0 is the box and entries 1 to 3 are the balls. The balls share one animation list, and a
// ball's object number is therefore its ball number plus one.
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselSceneActors", sVselSceneActors, "u16*4,ptr,u16*4")
QZ_MACHDATA QJL_G3DScene sVselScene = {sVselSceneResources, 0, sVselSceneActors, 0};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselScene", sVselScene, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA VEC_Vec sVselBallPositions[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselBallPositions", sVselBallPositions, "s32*3")
QZ_MACHDATA u16 sVselSpecies[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselSpecies", sVselSpecies, "u16")
QZ_MACHDATA u8 sVselVoskPaletteSlots[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselVoskPaletteSlots", sVselVoskPaletteSlots, "u8")
QZ_MACHDATA VselVoskMove sVselVoskMoves[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselVoskMoves", sVselVoskMoves, "u8")
QZ_MACHDATA VselVoskFiles sVselVoskFiles[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselVoskFiles", sVselVoskFiles, "u8")
QZ_MACHDATA u8 sVselCursorPositions[VSEL_BALLS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselCursorPositions", sVselCursorPositions, "u8")
QZ_MACHDATA u8 sVselBGPaletteFiles[VSEL_BG_SETS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselBGPaletteFiles", sVselBGPaletteFiles, "u8")
QZ_MACHDATA VselCameraFrames sVselCameraFrames[VSEL_BALLS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselCameraFrames", sVselCameraFrames, "u16")
QZ_MACHDATA u8 sVselTouchRects[20] = {};
QZ_ASSET(QZ_GAME_CODE, "vsel_scene_sVselTouchRects", sVselTouchRects, "u8")

namespace {

enum : u32 {
  SCENE_ARC = 202,
  CURVE_FILE = 38,
  CURVE_WINDOW = 10,
  CURSOR_PALETTE = 11,
  CURSOR_CHARS = 17,
  CURSOR_CELLS = 24,
  CURSOR_ANIMS = 28,
  SUB_BG_PALETTE = 7,
  SUB_BG_CHARS = 16,
  SUB_BG_SCREEN0 = 19,
  SUB_BG_SCREEN1 = 20,
  MAIN_SURFACE = 0,
  SUB_SURFACE = 1,
  // One bit for each of the six blend planes: four backgrounds, sprites and backdrop.
  ALL_PLANES = 0x3F,
  BAND_PALETTE_MAIN = 13,
  BAND_FIRST_ROW = 17,
  BAND_LAST_ROW = 22,
  SCREEN_TILES = 32 * 24,
  PALETTE_BYTES = 32,
  BG_SET_BYTES = VSEL_BG_COLOURS * 2,
  // A byte offset into palette memory, so 256 is colour 128.
  BG_SET_OFFSET = 256,
};
// The top four bits of a screen entry pick the palette row, so 0xD000 is row 13 with character 0.
// It has to agree with BAND_PALETTE_MAIN.
enum : u16 { FOV_INDEX = 0x3D27, BAND_TILE_MAIN = 0xD000 };
// Frames are fixed point with 12 fraction bits, so 4096 is one frame. Animations and the curve
// advance half of that per update.
constexpr FX_fx32 FX_ONE_FRAME = 1 << 12;
constexpr FX_fx32 HALF_FRAME = FX_ONE_FRAME / 2;
constexpr FX_fx32 INTRO_END_FRAME = 0x116000;  // application frame 278
// Beyond the 256 by 192 screen, which is how the cursor is hidden.
constexpr s16 OFF_SCREEN_X = 400, OFF_SCREEN_Y = 300;

const VselVoskMove &Move(u32 i) { return sVselVoskMoves[i]; }

// Maps a scene object to its actor through the index stored at load. It gives null before the
// scene is loaded, after it is unloaded, or for a number past the objects, and the helpers below
// accept that null.
QJL_G3DActor *Actor(const VselWork *w, u32 object) {
  if (!w->g3dMgr || !w->objects || object >= w->objectCount) return nullptr;
  return QJL_G3DMgrGetActor(w->g3dMgr, w->objects[object].actorIndex);
}

void EachAnim(QJL_G3DActor *a, BOOL (*op)(QJL_G3DActor *, u16)) {
  if (!a) return;
  for (u16 n = 0, c = QJL_G3DActorGetAnmCount(a); n < c; n++) op(a, n);
}

void StepAnims(QJL_G3DActor *a) {
  if (!a) return;
  for (u16 n = 0, c = QJL_G3DActorGetAnmCount(a); n < c; n++) QJL_G3DActorStepAnmFrameLoop(a, n, HALF_FRAME);
}

void ApplyCurve(VselWork *w) {
  QJL_G3DCamera *camera = VselGraphic_GetCamera(w->graphic);
  if (camera && w->curve) QJL_G3DCurveApplyCamera(camera, w->curve);
}

// Moves the curve by a signed step and puts the new pose on the camera at once. A negative step
// plays the curve backwards.
void StepCurve(VselWork *w, FX_fx32 step) {
  if (!w->curve) return;
  QJL_G3DCurveFrameStepLoop(w->curve, step);
  ApplyCurve(w);
}

// Null stands for "no ball", such as -1. The camera functions take it as a reason to leave their
// state alone.
const VselCameraFrames *Frames(s32 ball) {
  return ball >= 0 && ball < (s32)VSEL_BALLS ? &sVselCameraFrames[ball] : nullptr;
}

// Actor helpers: an actor whose resources failed to load is none.
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
void Place(ClActor *a, s16 x, s16 y, u16 surface) {
  if (a) ClActor_SetSurfacePos(a, x, y, surface);
}
void Scale(ClActor *a, FX_fx32 s) {
  if (a) ClActor_SetScale(a, s, s);
}
// Table scales are in sixteenths: 16 becomes 4096, which is full size, and 8 becomes 2048, which
// is half.
FX_fx32 Sixteenths(u32 s) { return (FX_fx32)(s * FX_ONE_FRAME / 16); }

// The mask keeps the slot within the 16 sprite palette rows. Slot 2, for example, lands at byte
// 64.
void QueueVoskPalette(const VselWork *w, u32 i) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_SUB, (u32)(sVselVoskPaletteSlots[i] & 15) * PALETTE_BYTES,
                                     w->vosk[i].current, PALETTE_BYTES);
}

void QueueBGSet(const VselWork *w) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, BG_SET_OFFSET, w->bgCurrent, BG_SET_BYTES);
}

// Step 0 gives a and step 16 gives b, each channel mixed separately and rounded down: red 31
// towards 0 at step 8 gives 15. The step must stay within 0 to 16, because 16 - step is unsigned.
// Bit 15 of the colours is dropped.
u16 Mix(u16 a, u16 b, u32 step) {
  u32 ra, ga, ba, rb, gb, bb;
  Vsel_SplitColor(a, &ra, &ga, &ba);
  Vsel_SplitColor(b, &rb, &gb, &bb);
  const u32 r = (ra * (16 - step) + rb * step) / 16, g = (ga * (16 - step) + gb * step) / 16,
            bl = (ba * (16 - step) + bb * step) / 16;
  return (u16)(r | g << 5 | bl << 10);
}

// Up to `count` colours from `first` on of a palette file; colours past
// the file read black.
void ReadColours(QJL_ArcTool *arc, u32 file, u32 first, u32 count, u16 *out, HeapID heap) {
  // Cleared first, so a missing archive, a failed read or a short file leaves black instead of
  // stale memory.
  std::memset(out, 0, count * 2);
  G2dPaletteData *data = nullptr;
  void *raw = arc ? QJL_G2DIOReadVCLRArc(arc, file, &data, heap) : nullptr;
  if (!raw) return;
  if (data && data->pRawData) {
    const u32 have = data->szByte / 2;
    const u16 *colours = (const u16 *)data->pRawData;
    for (u32 j = 0; j < count && first + j < have; j++) out[j] = colours[first + j];
    if (have < first + count)
      std::fprintf(stderr, "vsel: palette file %u holds %u colours, %u read\n", (unsigned)file, (unsigned)have,
                   (unsigned)(first + count));
  }
  // The colours have been copied out by now, so the file's block can go back to the heap.
  QJL_HeapFree(raw);
}

} // namespace

// ---------------------------------------------------------------- the 3D scene

VselObj *VselObj_AllocAll(HeapID heap, u32 count) {
  auto *objects = (VselObj *)QJL_HeapAlloc(heap, count * sizeof(VselObj), TRUE);
  for (u32 i = 0; i < count; i++) {
    // Every object needs a unit scale and an identity rotation to be drawn as modelled; a scale of
    // zero would collapse it to a point.
    objects[i].scale = {FX_ONE_FRAME, FX_ONE_FRAME, FX_ONE_FRAME};
    MTX_Identity33(&objects[i].rotation);
  }
  return objects;
}

void VselObj_FreeAll(VselObj *objects) {
  if (objects) QJL_HeapFree(objects);
}

void Vsel3D_Init(VselWork *w) {
  w->g3dMgr = QJL_G3DMgrCreate(7, 4, (HeapID)w->heapId);
  // With no objects yet, Vsel3D_Draw and Actor find nothing until Vsel3D_Load has run.
  w->objectCount = 0;
}

// Needs the manager from Vsel3D_Init and a graphic that can supply the camera. It builds the
// scene, ties each object to its actor, then opens the camera curve and shows its first pose.
void Vsel3D_Load(VselWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  // The lists' counts come with the ROM's scene; they never reach past them.
  QJL_G3DScene scene = sVselScene;
  if (scene.resCount > VSEL_SCENE_RESOURCES) scene.resCount = VSEL_SCENE_RESOURCES;
  if (scene.actorCount > VSEL_OBJECTS) scene.actorCount = VSEL_OBJECTS;
  // The actor counts are clamped in the table itself, since the scene copy still points at it.
  // This has to happen before the manager builds the scene from it.
  for (QJL_G3DSceneActor &a : sVselSceneActors) {
    const u16 cap = a.anms == sVselBoxAnimations ? VSEL_BOX_ANIMATIONS : VSEL_BALL_ANIMATIONS;
    if (a.anmCount > cap) a.anmCount = cap;
  }
  w->sceneId = QJL_G3DMgrNewScene(w->g3dMgr, &scene);
  const u16 first = QJL_G3DMgrGetSceneFirstActorIdx(w->g3dMgr, w->sceneId);
  w->objectCount = VSEL_OBJECTS;
  w->objects = VselObj_AllocAll(heap, VSEL_OBJECTS);
  for (u32 i = 0; i < VSEL_OBJECTS; i++) {
    w->actorMap[i] = (u16)i;
    VselObj &o = w->objects[i];
    // The scene's actors are numbered in a row from its first, so object i belongs to actor first
    // + i.
    o.actorIndex = (u16)(first + i);
    // Object 0, the box, is the one drawn from the start.
    o.drawn = i == 0;
    // Ball positions are indexed from 0 while ball objects start at 1.
    if (i > 0) o.position = sVselBallPositions[i - 1];
  }
  // The box's animations are bound here for the intro. A ball's are bound when VselBall_Select
  // picks it.
  EachAnim(Actor(w, 0), QJL_G3DActorBindAnm);
  w->curve = QJL_G3DCurveLoadFileStream(heap, SCENE_ARC, CURVE_FILE, CURVE_WINDOW);
  ApplyCurve(w);
  if (QJL_G3DCamera *camera = VselGraphic_GetCamera(w->graphic)) {
    // Sine and cosine are swapped on purpose: the index is about 86 degrees, whose sine is the
    // cosine of its complement. The camera thus gets the cosine and sine of about 4 degrees.
    QJL_G3DCameraPerspectiveSetFOVCos(camera, FX_SinIdx(FOV_INDEX));
    QJL_G3DCameraPerspectiveSetFOVSin(camera, FX_CosIdx(FOV_INDEX));
  }
  w->introFrame = 0;
}

// One intro frame: box and camera advance half a frame together, while introFrame counts calls.
// After 278 calls the curve has moved 139 frames.
void Vsel3D_UpdateIntro(VselWork *w) {
  StepAnims(Actor(w, 0));
  StepCurve(w, HALF_FRAME);
  w->introFrame++;
}

void Vsel3D_Draw(VselWork *w) {
  if (!w->objects) return;
  for (u32 i = 0; i < w->objectCount; i++) {
    const VselObj &o = w->objects[i];
    QJL_G3DActor *a = Actor(w, i);
    // Hidden objects and those without an actor are skipped, so a partly loaded scene still draws
    // the rest.
    if (!o.drawn || !a) continue;
    const QJL_G3DObjStatus status{o.position, o.scale, o.rotation};
    QJL_G3DSysDrawObj(a, &status);
  }
}

// Has to run before Vsel3D_Free, because the scene is deleted through the manager. Clearing the
// pointers and the count makes later draws and curve steps do nothing.
void Vsel3D_Unload(VselWork *w) {
  if (w->g3dMgr && w->sceneId != QJL_G3D_SCENE_NONE) QJL_G3DMgrDeleteScene(w->g3dMgr, w->sceneId);
  VselObj_FreeAll(w->objects);
  w->objects = nullptr;
  w->objectCount = 0;
  if (w->curve) QJL_G3DCurveFree(w->curve);
  w->curve = nullptr;
}

void Vsel3D_Free(VselWork *w) {
  if (w->g3dMgr) QJL_G3DMgrFree(w->g3dMgr);
  w->g3dMgr = nullptr;
}

// ---------------------------------------------------------------- the balls

void VselBall_Update(VselWork *w) {
  // The chosen ball alone is animated; the added one skips the box at object 0.
  if (w->selectedBall >= 0 && w->selectedBall < (s32)VSEL_BALLS) StepAnims(Actor(w, (u32)w->selectedBall + 1));
}

// Moves the animation from the old ball to the new one. Passing -1 or another number outside the
// balls just releases the old one, and choosing the same ball again changes nothing, so its
// animation runs on.
void VselBall_Select(VselWork *w, s32 ball) {
  const BOOL isBall = ball >= 0 && ball < (s32)VSEL_BALLS;
  const BOOL wasBall = w->selectedBall >= 0 && w->selectedBall < (s32)VSEL_BALLS;
  if (wasBall && w->selectedBall != ball) EachAnim(Actor(w, (u32)w->selectedBall + 1), QJL_G3DActorUnbindAnm);
  if (isBall && w->selectedBall != ball) {
    QJL_G3DActor *a = Actor(w, (u32)ball + 1);
    EachAnim(a, QJL_G3DActorBindAnm);
    if (a) {
      // A newly bound ball starts from its first frame, and the cursor's animation restarts with
      // it.
      const FX_fx32 zero = 0;
      for (u16 n = 0, c = QJL_G3DActorGetAnmCount(a); n < c; n++) QJL_G3DActorSetAnmFrame(a, n, &zero);
    }
    if (w->cursorActor) ClActor_SetAnimFrame(w->cursorActor, 0);
  }
  w->selectedBall = ball;
}

// ---------------------------------------------------------------- the camera

void VselCurve_SetFrame(QJL_G3DCurve *curve, FX_fx32 frame) {
  // Callers count application frames, while the curve moves half a frame per update, hence the
  // halving: application frame 278 is curve frame 139.
  if (curve) QJL_G3DCurveFrameSet(curve, frame / 2);
}

// Direction 0 runs from zoomStart to zoomEnd, any other value runs back. The camera jumps to the
// starting pose at once; VselCamera_UpdateZoom does the moving.
void VselCamera_StartZoom(VselWork *w, s32 ball, u32 direction) {
  const VselCameraFrames *f = Frames(ball);
  if (!f) return;
  const u32 start = direction == 0 ? f->zoomStart : f->zoomEnd;
  VselCurve_SetFrame(w->curve, (FX_fx32)(start * FX_ONE_FRAME));
  ApplyCurve(w);
  w->cameraBall = ball;
  w->cameraDirection = direction;
  // Counted in whole application frames, beside the curve's own half-rate position.
  w->cameraFrame = start;
}

static u32 ZoomTarget(const VselWork *w) {
  const VselCameraFrames *f = Frames(w->cameraBall);
  // Without a valid ball the target is the present frame, so the zoom counts as done and nothing
  // moves.
  if (!f) return w->cameraFrame;
  return w->cameraDirection == 0 ? f->zoomEnd : f->zoomStart;
}

// Moves one application frame per call. With a range of 300 to 330, the zoom takes 30 calls and
// the curve moves 15 frames. The end is found by equality, so zoomStart must not lie past zoomEnd.
void VselCamera_UpdateZoom(VselWork *w) {
  const u32 target = ZoomTarget(w);
  if (w->cameraFrame == target) return;
  const BOOL forward = w->cameraDirection == 0;
  StepCurve(w, forward ? HALF_FRAME : -HALF_FRAME);
  // Adding (u32)-1 wraps around and so subtracts one from the unsigned counter.
  w->cameraFrame += forward ? 1 : (u32)-1;
  if (!forward && w->cameraFrame == target) {
    // Back out at the pose the intro ended with, whatever the table says.
    VselCurve_SetFrame(w->curve, INTRO_END_FRAME);
    ApplyCurve(w);
  }
}

BOOL VselCamera_IsZoomDone(const VselWork *w) { return w->cameraFrame == ZoomTarget(w); }

// Shares the frame counter with the zoom. VselCamera_IsZoomDone compares that counter with the
// zoom's range, so it does not tell when this move has ended.
void VselCamera_StartDecide(VselWork *w, s32 ball) {
  const VselCameraFrames *f = Frames(ball);
  if (!f) return;
  VselCurve_SetFrame(w->curve, (FX_fx32)(f->decideStart * FX_ONE_FRAME));
  ApplyCurve(w);
  w->cameraBall = ball;
  w->cameraDirection = 0;
  w->cameraFrame = f->decideStart;
}

void VselCamera_UpdateDecide(VselWork *w) {
  const VselCameraFrames *f = Frames(w->cameraBall);
  // The camera holds its last pose once decideEnd is reached. The test is for equality, so
  // decideStart must not lie past decideEnd.
  if (!f || w->cameraFrame == f->decideEnd) return;
  StepCurve(w, HALF_FRAME);
  w->cameraFrame++;
}

// ---------------------------------------------------------------- the cursor

void VselCursor_Load(VselWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  const s32 pltt = ClActSys_LoadPlttRange(arc, CURSOR_PALETTE, CLACT_VRAM_MAIN, 0, 0, 1, heap);
  const s32 chars = ClActSys_LoadChars(arc, CURSOR_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
  const s32 cells = ClActSys_LoadCellAnims(arc, CURSOR_CELLS, CURSOR_ANIMS, heap);
  // The archive handle is needed just for the loads; the actor is built from the resource numbers.
  if (arc) QJL_ArcToolFree(arc);
  // A failed load is a negative number kept in an unsigned field. VselCursor_Unload casts it back
  // to signed to know what there is to free.
  w->cursorPalette = (u32)pltt;
  w->cursorChars = (u32)chars;
  w->cursorCells = (u32)cells;
  w->cursorActor = nullptr;
  // The actor needs all three resources. If one is missing the cursor stays null, and the helpers
  // that place it do nothing.
  if (pltt >= 0 && chars >= 0 && cells >= 0) {
    const ClActorSetup setup{42, 29, 0, 0, 2};
    w->cursorActor = ClActor_Create(VselGraphic_GetClActUnit(w->graphic), (u16)chars, (u16)pltt, (u16)cells,
                                    &setup, MAIN_SURFACE, heap);
  }
  if (w->cursorActor) ClActor_SetAutoAnim(w->cursorActor, TRUE);
  VselCursor_Show(w, FALSE);
}

// Hides by parking the actor off screen rather than by its visible flag. Showing it puts it back
// over the ball that w->cursor names.
void VselCursor_Show(VselWork *w, BOOL shown) {
  if (shown)
    VselCursor_Move(w);
  else
    Place(w->cursorActor, OFF_SCREEN_X, OFF_SCREEN_Y, MAIN_SURFACE);
}

void VselCursor_Move(VselWork *w) {
  // With no ball under the cursor the actor stays where it is.
  if (w->cursor < 0 || w->cursor >= (s32)VSEL_BALLS) return;
  const u8 *at = sVselCursorPositions[w->cursor];
  Place(w->cursorActor, at[0], at[1], MAIN_SURFACE);
}

void VselCursor_Unload(VselWork *w) {
  // The actor goes first, as it uses the resources freed after it.
  if (w->cursorActor) ClActor_Delete(w->cursorActor);
  w->cursorActor = nullptr;
  if ((s32)w->cursorCells >= 0) ClActSys_FreeCellAnims(w->cursorCells);
  if ((s32)w->cursorChars >= 0) ClActSys_FreeChars(w->cursorChars);
  if ((s32)w->cursorPalette >= 0) ClActSys_FreePltt(w->cursorPalette);
}

// ---------------------------------------------------------------- the creatures

void VselVosk_Load(VselWork *w) {
  // Each creature gets two actors on the upper screen: a resting one from the creature graphics
  // archive and a jumping one from the scene archive. Both use the same palette, so one colour
  // blend covers whichever is shown.
  const HeapID heap = (HeapID)w->heapId;
  ClActUnit *unit = VselGraphic_GetClActUnit(w->graphic);
  QJL_ArcTool *gra = MakeVoskGraArcHandle(heap);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  for (u32 i = 0; i < VSEL_BALLS; i++) {
    VselVoskSlot &s = w->vosk[i];
    const VselVoskMove &m = Move(i);
    const VselVoskFiles &f = sVselVoskFiles[i];
    const u32 species = sVselSpecies[i];
    const s32 chars = VoskGra_LoadClActChars(gra, species, 0, 0, 0, 0, 0, 0, CLACT_VRAM_SUB, heap);
    const s32 pltt = VoskGra_LoadClActPalette(gra, species, 0, 0, 0, 0, 0, CLACT_VRAM_SUB,
                                              (u32)(sVselVoskPaletteSlots[i] & 15) * PALETTE_BYTES, heap);
    const s32 cells = VoskGra_LoadClActCellAnims(0, heap);
    s.chars = (u32)chars, s.palette = (u32)pltt, s.cells = (u32)cells;
    // Cleared before the checks, so a creature whose resources fail has null actors that the
    // helpers pass over.
    s.resting = s.jumping = nullptr;
    if (chars >= 0 && pltt >= 0 && cells >= 0) {
      const ClActorSetup setup{m.restX, m.restY, 0, 2, 3};
      s.resting = ClActor_Create(unit, (u16)chars, (u16)pltt, (u16)cells, &setup, SUB_SURFACE, heap);
    }
    // Both actors start hidden. The fade-in reveals the resting one.
    Show(s.resting, FALSE);
    const s32 jumpChars = ClActSys_LoadChars(arc, f.jumpChars, FALSE, CLACT_VRAM_SUB, heap);
    const s32 jumpCells = ClActSys_LoadCellAnims(arc, f.jumpCells, f.jumpAnims, heap);
    s.jumpChars = (u32)jumpChars, s.jumpCells = (u32)jumpCells;
    if (jumpChars >= 0 && pltt >= 0 && jumpCells >= 0) {
      ClActorSetupEx ex{};
      ex.x = m.restX, ex.y = m.restY, ex.priority = 2, ex.bgPriority = 3;
      ex.scaleX = ex.scaleY = Sixteenths(m.restScale);
      // Hardware sprites can be scaled only in an affine mode, which the jump needs to change the
      // creature's size.
      ex.affineMode = 1;
      s.jumping = ClActor_CreateEx(unit, (u16)jumpChars, (u16)pltt, (u16)jumpCells, &ex, SUB_SURFACE, heap);
    }
    Show(s.jumping, FALSE);
    s.jumpTimer = 0, s.jumpState = 0, s.moveRequest = 0, s.quiet = 0;
  }
  if (arc) QJL_ArcToolFree(arc);
  if (gra) QJL_ArcToolFree(gra);
  w->fadeInCounter = 0;
  w->fadeInState = 0;
}

// The place at frame t of a jump: a straight line between the two points with an arc of the given
// height on top. It returns the line's y without the arc, which VselVosk_Update sorts by. From y
// 100 to 120 in 10 frames with height 20, frame 5 gives y 90 and returns 110.
s32 VselVosk_CalcJump(s32 x0, s32 y0, s32 x1, s32 y1, s32 s0, s32 s1, s32 frames, s32 height, s32 t, s16 *x,
                      s16 *y, FX_fx32 *scale) {
  if (frames <= 0) {
    // No frames: already there.
    *x = (s16)x1, *y = (s16)y1;
    *scale = Sixteenths((u32)s1);
    // Returning here also keeps the divisions by frames below from dividing by zero.
    return y1;
  }
  const float F = (float)frames, T = (float)t, H = (float)height;
  *x = (s16)(s32)((float)x0 + T * (float)(x1 - x0) / F);
  const float g = (float)y0 + T * (float)(y1 - y0) / F;
  const float u = T - F / 2.0f;
  // A parabola around the middle frame: H when u is 0, and 0 at both ends. For H 20 and F 10, u is
  // -5 at the start, so 20 - 20 * 25 * 4 / 100 is 0.
  const float arc = H + H * u * u * -4.0f / F / F;
  *y = (s16)(s32)(g - arc);
  // Sixteenths to fixed point, rounded to nearest below. Halfway from 8 to 16 is 12, which gives
  // 3072.
  const float s = ((float)s0 + T * (float)(s1 - s0) / F) / 16.0f * 4096.0f;
  *scale = (FX_fx32)(s >= 0 ? s + 0.5f : s - 0.5f);
  return (s32)g;
}

// Files requests that the next updates carry out: the chosen creature brightens and comes forward,
// the others dim and go back. A number that is no ball, such as -1, sends them all back.
void VselVosk_Select(VselWork *w, s32 ball) {
  for (u32 i = 0; i < VSEL_BALLS; i++) {
    const BOOL chosen = (s32)i == ball;
    VselVoskPal_Request(w, i, chosen ? 0 : 2);
    w->vosk[i].moveRequest = chosen ? 1 : 2;
    // Choosing a creature that already stands in front leads straight to state 4 with this still
    // set, so no second arrival is reported. A real jump clears it on the way.
    w->vosk[i].quiet = 1;
  }
}

static void PutJumping(VselVoskSlot &s, s32 x, s32 y, FX_fx32 scale) {
  Place(s.jumping, (s16)x, (s16)y, SUB_SURFACE);
  Scale(s.jumping, scale);
}

// One creature's frame; the ground line this frame's jump computed, or
// none.
static BOOL StepCreature(VselWork *w, u32 i, s32 *ground) {
  VselVoskSlot &s = w->vosk[i];
  const VselVoskMove &m = Move(i);
  // Going back has no jump: the resting actor replaces the jumping one at once. The request is not
  // cleared, so the rest pose is set again each frame until another choice is made.
  if (s.moveRequest == 2) {
    PutJumping(s, m.restX, m.restY, Sixteenths(m.restScale));
    Show(s.jumping, FALSE);
    Show(s.resting, TRUE);
    s.jumpTimer = 0, s.jumpState = 0, s.quiet = 0;
    return FALSE;
  }
  if (s.moveRequest != 1) return FALSE;
  BOOL jumped = FALSE;
  // Swaps the actors and goes on into state 1 in the same call, so the jump starts without an
  // empty frame.
  if (s.jumpState == 0) {
    Show(s.resting, FALSE);
    Show(s.jumping, TRUE);
    s.jumpTimer = 0, s.quiet = 0;
    s.jumpState = 1;
  }
  // States 1 and 3 are the two jumps, 2 is the pause at the middle point and 4 is the arrival in
  // front.
  switch (s.jumpState) {
  case 1:
  case 3: {
    const BOOL first = s.jumpState == 1;
    const s32 fx = first ? m.restX : m.middleX, fy = first ? m.restY : m.middleY;
    const s32 fs = first ? m.restScale : m.middleScale;
    const s32 frames = first ? m.firstFrames : m.secondFrames;
    // The first frame stands exactly on the starting point. No ground line is computed then, so
    // the caller falls back on the actor's own y.
    if (s.jumpTimer == 0) {
      PutJumping(s, fx, fy, Sixteenths((u32)fs));
    } else {
      s16 x, y;
      FX_fx32 scale;
      *ground = VselVosk_CalcJump(fx, fy, first ? m.middleX : m.frontX, first ? m.middleY : m.frontY, fs,
                                  first ? m.middleScale : m.frontScale, frames, first ? m.firstHeight : m.secondHeight,
                                  s.jumpTimer, &x, &y, &scale);
      PutJumping(s, x, y, scale);
      jumped = TRUE;
    }
    s.jumpTimer++;
    s.quiet = 0;
    // With 10 frames the timer runs from 0 to 9. The exact end point is set by the next state, on
    // the following call.
    if (s.jumpTimer >= frames) {
      s.jumpTimer = 0;
      s.jumpState = first ? 2 : 4;
    }
    break;
  }
  case 2:
    PutJumping(s, m.middleX, m.middleY, Sixteenths(m.middleScale));
    s.jumpTimer++;
    s.quiet = 0;
    // The timer is raised before the test, so even a pause of zero lasts one call.
    if (s.jumpTimer >= m.pauseFrames) {
      s.jumpTimer = 0;
      s.jumpState = 3;
    }
    break;
  case 4:
    PutJumping(s, m.frontX, m.frontY, Sixteenths(m.frontScale));
    if (s.jumping) ClActor_SetBgPriority(s.jumping, 2);
    // Ends the move but leaves jumpState at 4, which marks the creature as standing in front.
    s.moveRequest = 0;
    if (!s.quiet) w->arrived = 1;
    break;
  default:
    break;
  }
  return jumped;
}

// Steps each creature, then orders the jumping actors by their ground lines. Sorting by the ground
// rather than by the sprite's y keeps a creature in mid-air from slipping behind its neighbours.
void VselVosk_Update(VselWork *w) {
  s32 ground[VSEL_BALLS];
  for (u32 i = 0; i < VSEL_BALLS; i++) {
    if (!StepCreature(w, i, &ground[i])) {
      s16 x = 0, y = 0;
      if (w->vosk[i].jumping) ClActor_GetSurfacePos(w->vosk[i].jumping, &x, &y, SUB_SURFACE);
      // A creature that did not jump this frame counts with its actor's y, or 0 if it has no
      // actor.
      ground[i] = y;
    }
  }
  // Nearest in front; equal lines keep their order.
  u32 order[VSEL_BALLS] = {0, 1, 2};
  // Sorts from the largest ground line down. Lines of 100, 140 and 120 give the order 1, 2, 0, so
  // creature 1 gets priority 0.
  for (u32 i = 0; i < VSEL_BALLS; i++)
    for (u32 j = VSEL_BALLS - 1; j > i; j--)
      if (ground[order[j]] > ground[order[j - 1]]) {
        const u32 t = order[j];
        order[j] = order[j - 1];
        order[j - 1] = t;
      }
  for (u32 k = 0; k < VSEL_BALLS; k++)
    if (w->vosk[order[k]].jumping) ClActor_SetPriority(w->vosk[order[k]].jumping, (u8)k);
}

void VselVosk_StartFadeIn(VselWork *w) {
  // Object mode 1 makes the sprites semi-transparent, so the blend weights apply to them although
  // no first plane is named.
  for (VselVoskSlot &s : w->vosk)
    if (s.resting) ClActor_SetObjMode(s.resting, 1);
  w->fadeInCounter = 0;
  w->fadeInState = 1;
  // Weights of 0 and 16 make the sprites invisible, so showing them in the first update causes no
  // flash.
  G2S_SetBlendAlpha(0, ALL_PLANES, 0, 16);
}

// Takes 18 calls: one to show the sprites, 16 to raise their weight from 1 to 16, and one to
// restore the background's blend.
void VselVosk_UpdateFadeIn(VselWork *w) {
  switch (w->fadeInState) {
  case 1:
    for (VselVoskSlot &s : w->vosk) Show(s.resting, TRUE);
    w->fadeInState = 2;
    break;
  case 2:
    if (w->fadeInCounter < 16) {
      w->fadeInCounter++;
      G2S_SetBlendAlpha(0, ALL_PLANES, w->fadeInCounter, 16 - w->fadeInCounter);
      // At full weight the sprites become opaque again, before the blend weights are changed for
      // BG2.
      if (w->fadeInCounter == 16)
        for (VselVoskSlot &s : w->vosk)
          if (s.resting) ClActor_SetObjMode(s.resting, 0);
    }
    if (w->fadeInCounter >= 16) w->fadeInState = 3;
    break;
  case 3:
    // The fade borrowed the one blend setting of this screen; BG2 gets its half-and-half mix from
    // here on.
    G2S_SetBlendAlpha(PLANE_BG2, ALL_PLANES, 8, 8);
    w->fadeInState = 0;
    break;
  default:
    break;
  }
}

// State 0 also means that no fade was started, so this is true right after loading too.
BOOL VselVosk_IsFadeInDone(const VselWork *w) { return w->fadeInState == 0; }

void VselVosk_Unload(VselWork *w) {
  for (VselVoskSlot &s : w->vosk) {
    // Both actors go before the resources they use, and the shared palette is freed once.
    if (s.resting) ClActor_Delete(s.resting);
    if (s.jumping) ClActor_Delete(s.jumping);
    s.resting = s.jumping = nullptr;
    if ((s32)s.cells >= 0) ClActSys_FreeCellAnims(s.cells);
    if ((s32)s.jumpCells >= 0) ClActSys_FreeCellAnims(s.jumpCells);
    if ((s32)s.chars >= 0) ClActSys_FreeChars(s.chars);
    if ((s32)s.jumpChars >= 0) ClActSys_FreeChars(s.jumpChars);
    if ((s32)s.palette >= 0) ClActSys_FreePltt(s.palette);
  }
}

// ---------------------------------------------------------------- the creatures' colours

void Vsel_SplitColor(u16 colour, u32 *red, u32 *green, u32 *blue) {
  *red = colour & 0x1F;
  *green = (colour >> 5) & 0x1F;
  *blue = (colour >> 10) & 0x1F;
}

void VselVoskPal_Load(VselWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  for (u32 i = 0; i < VSEL_BALLS; i++) {
    VselVoskSlot &s = w->vosk[i];
    ReadColours(arc, sVselVoskFiles[i].normalPalette, 0, 16, s.normal, heap);
    ReadColours(arc, sVselVoskFiles[i].dimmedPalette, 0, 16, s.dimmed, heap);
    // blendState is 0 for normal, 1 for dimming, 2 for dimmed and 3 for brightening. blendStep is
    // the share of the dimmed colours, from 0 to 16. The creatures start dimmed, in keeping with
    // none being chosen.
    s.blendState = 2;
    s.blendStep = 16;
    std::memcpy(s.current, s.dimmed, sizeof(s.current));
    QueueVoskPalette(w, i);
  }
  if (arc) QJL_ArcToolFree(arc);
}

// Kind 0 asks for the normal colours and 2 for the dimmed ones; other kinds are ignored. A
// creature already in the state asked for is left alone.
void VselVoskPal_Request(VselWork *w, u32 creature, u32 kind) {
  if (creature >= VSEL_BALLS) return;
  VselVoskSlot &s = w->vosk[creature];
  if (kind == 0 && s.blendState != 0) s.blendState = 3;
  if (kind == 2 && s.blendState != 2) s.blendState = 1;
}

void VselVoskPal_Update(VselWork *w) {
  for (u32 i = 0; i < VSEL_BALLS; i++) {
    VselVoskSlot &s = w->vosk[i];
    if (s.blendState == 1) {
      // The state settles on the call after the last step, with nothing new to send.
      if (s.blendStep == 16) {
        s.blendState = 2;
        continue;
      }
      // Dimming takes a single step, whereas brightening below goes down one step per call and
      // needs 16 from fully dimmed.
      s.blendStep = 16;
    } else if (s.blendState == 3) {
      if (s.blendStep == 0) {
        s.blendState = 0;
        continue;
      }
      s.blendStep--;
    } else {
      continue;
    }
    for (u32 j = 0; j < 16; j++) s.current[j] = Mix(s.normal[j], s.dimmed[j], s.blendStep);
    QueueVoskPalette(w, i);
  }
}

void VselVoskPal_Free(VselWork *) {}

// ---------------------------------------------------------------- the upper background's colours

void VselBGPal_Load(VselWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  // Each set is the second run of VSEL_BG_COLOURS colours in its file, hence the count also serves
  // as the first index.
  for (u32 k = 0; k < VSEL_BG_SETS; k++)
    ReadColours(arc, sVselBGPaletteFiles[k], VSEL_BG_COLOURS, VSEL_BG_COLOURS, w->bgSets[k], heap);
  if (arc) QJL_ArcToolFree(arc);
  w->bgBlending = 0;
  w->bgStep = 16;
  // Set 3 is on show from the start, so asking for it before any other choice starts no blend.
  w->bgTarget = 3;
  std::memcpy(w->bgCurrent, w->bgSets[3], sizeof(w->bgCurrent));
  QueueBGSet(w);
}

void VselBGPal_SetTarget(VselWork *w, u32 set) {
  if (set >= VSEL_BG_SETS) set = VSEL_BG_SETS - 1;  // no choice
  // Asking again for the present target leaves a running blend undisturbed.
  if (set == w->bgTarget) return;
  w->bgBlending = 1;
  w->bgStep = 0;
  w->bgTarget = (u8)set;
  // Starts from the colours on screen, even halfway through another blend, so a quick change of
  // choice shows no jump.
  std::memcpy(w->bgStart, w->bgCurrent, sizeof(w->bgStart));
}

// Sixteen calls mix towards the target, the last giving its exact colours; one more call clears
// the flag.
void VselBGPal_Update(VselWork *w) {
  if (!w->bgBlending) return;
  if (w->bgStep >= 16) {
    w->bgBlending = 0;
    return;
  }
  w->bgStep++;
  for (u32 j = 0; j < VSEL_BG_COLOURS; j++) w->bgCurrent[j] = Mix(w->bgStart[j], w->bgSets[w->bgTarget][j], w->bgStep);
  QueueBGSet(w);
}

void VselBGPal_Free(VselWork *) {}

void VselPal_Load(VselWork *w) {
  VselVoskPal_Load(w);
  VselBGPal_Load(w);
}

// Carries out the colour requests made through VselVosk_Select and VselBGPal_SetTarget, one blend
// step per call.
void VselPal_Update(VselWork *w) {
  VselVoskPal_Update(w);
  VselBGPal_Update(w);
}

void VselPal_Free(VselWork *w) {
  VselVoskPal_Free(w);
  VselBGPal_Free(w);
}

// ---------------------------------------------------------------- the bands

void VselBand_Init(VselWork *) {
  // Colour 1, which fills the band, is black, and colour 2 is white.
  u16 palette[16] = {0x0000, 0x0000, 0x7FFF};
  // The same colours go to row 13 for layer 1 and to row 0 for layer 6, matching the bases that
  // BandScreen is given.
  QJL_BGSysUploadStdPalette(1, palette, sizeof(palette), BAND_PALETTE_MAIN * PALETTE_BYTES);
  QJL_BGSysUploadStdPalette(6, palette, sizeof(palette), 0);
  // Character 0 clear, character 1 filled with colour 1.
  u8 chars[64];
  std::memset(chars, 0x00, 32);
  // Two 4-bit pixels share a byte, so 0x11 sets both to colour 1, and 32 bytes make one 8 by 8
  // character.
  std::memset(chars + 32, 0x11, 32);
  QJL_BGSysLoadChar(1, chars, sizeof(chars), 0);
  QJL_BGSysLoadChar(6, chars, sizeof(chars), 0);
}

// Fills a whole screen: character 1 in the band rows and the clear character 0 elsewhere. For
// layer 1 that is 0xD001 inside the band and 0xD000 outside. VselBand_Init supplies the characters
// and colours it points to.
static void BandScreen(u32 layer, u16 base) {
  u16 screen[SCREEN_TILES];
  for (u32 row = 0; row < 24; row++)
    for (u32 column = 0; column < 32; column++)
      screen[row * 32 + column] = (u16)(base | (row >= BAND_FIRST_ROW && row <= BAND_LAST_ROW ? 1 : 0));
  QJL_BGSysBufferScr(layer, screen, sizeof(screen), 0);
  QJL_BGSysLoadScr(layer);
}

void VselBand_LoadScreens(VselWork *) {
  BandScreen(1, BAND_TILE_MAIN);
  BandScreen(6, 0);
}

// Points every tile at the clear character, which removes the bands but keeps their characters and
// palettes for VselBand_LoadScreens.
void VselBand_ClearScreens(VselWork *) {
  QJL_BGSysFillScr(1, BAND_TILE_MAIN);
  QJL_BGSysFillScr(6, 0);
  QJL_BGSysQueueScrLoad(1);
  QJL_BGSysQueueScrLoad(6);
}

void VselBand_Free(VselWork *) {}

// ---------------------------------------------------------------- the upper background

void VselSubBG_Load(VselWork *w) {
  const HeapID heap = (HeapID)w->heapId;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(SCENE_ARC, heap);
  // Without the archive the function leaves layers 4 and 5 as they were.
  if (!arc) return;
  QJL_G2DIOLoadArcVCLR(arc, SUB_BG_PALETTE, G2DIO_PLTT_SUB_BG, 256, 256, 256, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, SUB_BG_CHARS, 4, 0, 0, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, SUB_BG_SCREEN0, 4, 0, 0, FALSE, heap);
  loadBGScrToVramByFileNoReserveNegAlign(arc, SUB_BG_SCREEN1, 5, 0, 0, FALSE, heap);
  QJL_BGSysQueueScrLoad(4);
  QJL_BGSysQueueScrLoad(5);
  QJL_ArcToolFree(arc);
}

void VselSubBG_Unload(VselWork *) {}

} // namespace QZ_NS
