// The applications' display frame: both screens set up from a member's
// tables when the application starts, its layers, actor unit and 3D system
// pushed to the hardware at each V-blank, and all of it torn down in the
// reverse order when it ends. The members differ only in their tables and
// in the few steps their own functions add.
#include <cstdio>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_graphic.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/manual.h"
#include "m2/key_system.h"
#include "m2/particle.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the starter selection's tables

QZ_MACHDATA QJL_BGSysVRAMBanks sVselVRAMConfig = {};
// The table is all zero in the source and is registered here under a name, with a layout string
// for its contents. The string "s32*12" spells out twelve signed 32-bit words, so it has to change
// together with the struct.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselVRAMConfig", sVselVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sVselLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselLCDConfig", sVselLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sVselBGSetups[VSEL_GRAPHIC_BG_LAYERS] = {};
// The layout string covers one row, not the whole array: 4 + 8 + 8 + 4 + 4 + 4 + 4 + 8 = 44 bytes,
// repeated for each layer. Field order and widths must match AppGraphicBGSetup.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselBGSetups", sVselBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sVselClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselClActSetup", sVselClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sVselCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselCameraPosition", sVselCameraPosition, "s32*3")
QZ_MACHDATA VEC_Vec sVselCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselCameraUpVector", sVselCameraUpVector, "s32*3")
QZ_MACHDATA VEC_Vec sVselCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselCameraTarget", sVselCameraTarget, "s32*3")
QZ_MACHDATA QJL_G3DLightData sVselLights[4] = {};
// One light is three signed 16-bit values and one unsigned one, 8 bytes in all, and the four
// entries fill the four lights that AppGraphic_Common3DLook sets.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sVselLights", sVselLights, "s16*3,u16")

// ---------------------------------------------------------------- the tournament download's tables

QZ_MACHDATA QJL_BGSysVRAMBanks sTDownloadVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sTDownloadVRAMConfig", sTDownloadVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sTDownloadLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sTDownloadLCDConfig", sTDownloadLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sTDownloadBGSetups[TDOWNLOAD_GRAPHIC_BG_LAYERS] = {};
// This array is sized by the member's own layer constant, and TDownloadTables hands the same
// constant on as the row count. Keep the two together, or the loops in BGInit and BGFree run over
// the wrong number of rows.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sTDownloadBGSetups", sTDownloadBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sTDownloadClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sTDownloadClActSetup", sTDownloadClActSetup, "s16*4,u8*4,u32,u16*6")
// ---------------------------------------------------------------- the manual's tables

QZ_MACHDATA QJL_BGSysVRAMBanks sManualVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sManualVRAMConfig", sManualVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sManualLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sManualLCDConfig", sManualLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sManualBGSetups[MANUAL_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sManualBGSetups", sManualBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sManualClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sManualClActSetup", sManualClActSetup, "s16*4,u8*4,u32,u16*6")

namespace {

// Room for actors in the units that ClActInit makes. The members with a renderer of their own pass
// their own, smaller count of 32 instead.
enum : u32 { UNIT_ACTORS = 128 };
// The ratio and the clip distances are fixed-point numbers with 12 fractional bits, so 0x1000 is
// 1.0. The two camera angles are not: they are 16-bit angle indices for FX_SinIdx and FX_CosIdx,
// where 65536 is a full turn.
enum : s32 {
  // 4096 * 4 / 3 = 5461.33, cut to 5461, which is 0x1555.
  ASPECT_4_3 = 0x1555,
  NEAR_CLIP = 0x1000,
  // 0x400000 / 0x1000 = 1024.0, so with the near plane at 1.0 the visible depth runs from 1 to
  // 1024 units.
  FAR_CLIP = 0x400000,
  // 15473 / 65536 of a turn is about 85 degrees.
  VSEL_CAMERA_ANGLE = 15473,
  // 3640 / 65536 of a turn is about 20 degrees. Despite its name it serves every member that goes
  // through Perspective3DInit, so changing it alters all of their views.
  UN_SELECT_CAMERA_ANGLE = 3640,
};

// What one member's frame is built from.
struct FrameTables {
  // Used twice: for the bank setup in ResetDisplay and again when the actor system is created, so
  // both work from one bank layout.
  const QJL_BGSysVRAMBanks *vram;
  const QJL_BGSysLCDConfig *lcd;
  // Points at the first of layerCount rows. The table is only borrowed, and the same one must be
  // given at teardown, because BGFree learns from it which layers to release.
  const AppGraphicBGSetup *layers;
  u32 layerCount;
  // Setup of the actor system, read once by ClActSys_Create.
  const ClActSysSetup *clact;
};

// Guards the layer calls against a row that names a layer outside 0 to 7. Such a row is reported
// on stderr and left out, and the rest of the table is still set up.
BOOL LayerInRange(const AppGraphicBGSetup &row) {
  if (row.layer < BG_LAYER_COUNT) return TRUE;
  std::fprintf(stderr, "app_graphic: BG setup names layer %u, past the 8 layers; skipped\n", (unsigned)row.layer);
  return FALSE;
}

// Blending off and no window shown on either screen.
void PlainScreens(void) {
  // The G2 and GX calls act on the main engine and the G2S and GXS calls on the sub engine, so
  // each setting is made once for each screen. It runs both before a frame is built and after it
  // is torn down, so neither this frame nor the next program inherits blending or windows.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

// Steps 2-7 of every member's creation: nothing of the previous picture
// survives it.
void ResetDisplay(const FrameTables &t, u32 displayLayout) {
  // Blending and windows go first, then video memory is reset before the member's banks are
  // assigned, and only then are the engines enabled.
  PlainScreens();
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(t.vram);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  // With all planes hidden on both engines, nothing shows until BGInit and the actor setup turn on
  // the planes they have prepared. Code that runs after this must enable every plane it needs.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  // Paired with QJL_TextRndResetColorIndexLUT, which each teardown path calls after the layers are
  // gone.
  QJL_TextRndInitColorIndexLUT();
}

// Builds the layer system from the bottom up: the system itself, the window allocator, the screen
// configuration, then one layer for each table row. ResetDisplay must have run before, since it
// assigns the video memory banks the layers live in.
void BGInit(AppGraphic *g, const FrameTables &t, HeapID heap) {
  g->bg = 0;
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(t.lcd);
  for (u32 i = 0; i < t.layerCount; i++) {
    const AppGraphicBGSetup &row = t.layers[i];
    // Skipping here needs the matching test in BGFree, so that a layer that was never created is
    // not released either.
    if (!LayerInRange(row)) continue;
    QJL_BGSysCreateBG(row.layer, &row.header, row.kind);
    // The layer is cleared before its visibility is set, so a row marked visible does not first
    // show what was left in its video memory.
    QJL_BGSysClearBG(row.layer);
    QJL_BGSysSetBGEnabled(row.layer, row.visible);
  }
}

// Undoes BGInit in reverse: layers, window allocator, layer system. It must get the same tables as
// BGInit, since the frame itself does not record which layers were made.
void BGFree(AppGraphic *g, const FrameTables &t) {
  for (u32 i = 0; i < t.layerCount; i++)
    if (t.layers[i].layer < BG_LAYER_COUNT) QJL_BGSysReleaseBG(t.layers[i].layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  g->bg = 0;
}

// Creates the actor system, then a unit inside it, and draws through the system's shared renderer.
// The tables' video memory banks must already be set.
void ClActInit(AppGraphic *g, const FrameTables &t, HeapID heap) {
  g->actorUnit = nullptr;
  ClActSys_Create(t.clact, t.vram, heap);
  g->actorUnit = ClActUnit_Create(UNIT_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->actorUnit);
  // ResetDisplay hid every plane, so the actor plane has to be shown again on both engines or no
  // actor would appear.
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
}

// The unit belongs to the actor system, so it is deleted first. A null unit is skipped, but the
// system is deleted in any case, so this may run only once for each ClActInit.
void ClActFree(AppGraphic *g) {
  if (g->actorUnit) ClActUnit_Delete(g->actorUnit);
  ClActSys_Delete();
  g->actorUnit = nullptr;
}

// A member whose actors draw through surfaces of its own renderer.
ClActRenderer *ClActInitWithRenderer(AppGraphic *g, const FrameTables &t, u32 actors, const ClActSurfaceSetup *surfaces,
                                     u16 surfaceCount, HeapID heap) {
  // Same steps as ClActInit, except that the caller chooses the unit's size and the unit is given
  // a new renderer over the caller's surfaces. The caller owns the returned renderer and must pass
  // it to ClActFreeWithRenderer.
  g->actorUnit = nullptr;
  ClActSys_Create(t.clact, t.vram, heap);
  g->actorUnit = ClActUnit_Create(actors, 0, heap);
  ClActRenderer *renderer = ClActRenderer_Create(surfaces, surfaceCount, heap);
  ClActUnit_SetRenderer(g->actorUnit, renderer);
  // Culling is switched on for this renderer, which ClActInit does not ask for on the system
  // renderer.
  ClActRenderer_SetCulling(renderer, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
  return renderer;
}

// Takes the address of the caller's pointer so that it can be nulled too. The renderer is deleted
// ahead of the unit and the actor system, and a null one is skipped.
void ClActFreeWithRenderer(AppGraphic *g, ClActRenderer **renderer) {
  if (*renderer) ClActRenderer_Delete(*renderer);
  *renderer = nullptr;
  ClActFree(g);
}

// Runs as the V-blank task and sends the layers' and then the actors' pending changes to the
// hardware. The work pointer is not read, which is why members with a larger struct than
// AppGraphic can register the same function.
void FrameVBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// A member's display, layers and actor unit, the V-blank task left to it.
AppGraphic *FrameCreate(const FrameTables &t, u32 displayLayout, HeapID heap) {
  // The frame's memory comes from the caller's heap, as do the layer and actor systems, so that
  // heap must outlive the frame. FrameFree gives it all back.
  auto *g = (AppGraphic *)QJL_HeapAlloc(heap, sizeof(AppGraphic), TRUE);
  *g = AppGraphic{};
  ResetDisplay(t, displayLayout);
  BGInit(g, t, heap);
  // The V-blank task is not added here because some members still have to create their 3D system.
  // Each caller adds it last, once everything is in place.
  ClActInit(g, t, heap);
  return g;
}

// The 3D system with the members' shared perspective camera.
void Perspective3DInit(AppGraphic *g, HeapID heap, void (*setup)(void), const VEC_Vec *position, const VEC_Vec *up,
                       const VEC_Vec *target) {
  // The 3D system comes before the camera, and teardown goes the other way round. The setup
  // callback is where each member applies its own look through AppGraphic_Common3DLook.
  QJL_G3DSysCreate(0, 1, 0, 1, 0, (u16)heap, setup);
  // The camera takes the sine and cosine of the angle rather than the angle itself, so both must
  // come from the same index.
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(UN_SELECT_CAMERA_ANGLE),
                                  FX_CosIdx(UN_SELECT_CAMERA_ANGLE), ASPECT_4_3, 0, NEAR_CLIP, FAR_CLIP, 0, position,
                                  up, target, heap);
}

// Frees what FrameCreate (and, with `with3D`, Perspective3DInit) made.
void FrameFree(AppGraphic *g, const FrameTables &t, BOOL with3D) {
  // Null is accepted and does nothing, so a caller may free a frame that was never made.
  if (!g) return;
  // The task goes first, so no V-blank can update layers or actors while they are being freed.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  g->vblankTask = nullptr;
  // The flag must match how the member was created. TRUE without Perspective3DInit would free a 3D
  // system that was never made, and FALSE after it would leave the camera and the 3D system
  // behind.
  if (with3D) {
    if (g->camera) QJL_G3DCameraFree(g->camera);
    g->camera = nullptr;
    QJL_G3DSysFree();
  }
  // Actors go before layers, the reverse of FrameCreate.
  ClActFree(g);
  BGFree(g, t);
  QJL_TextRndResetColorIndexLUT();
  // Leaves both screens without blending or windows for whatever runs next.
  PlainScreens();
  *g = AppGraphic{};
  QJL_HeapFree(g);
}

} // namespace

// The look every member's 3D callback starts from.
void AppGraphic_Common3DLook(BOOL showBG0, const QJL_G3DLightData *lights) {
  // Sets the 3D state that the callbacks share; a callback that wants something else must change
  // it after this call. The lights argument has to point at four entries.
  QJL_BGSysSetBGEnabledA(PLANE_BG0, showBG0);
  // The 3D picture is shown through BG0 of the main engine. Priority 0 is the frontmost, and it is
  // left alone when the plane stays hidden.
  if (showBG0) G2_SetBG0Priority(0);
  G3X_SetShading(1);
  G3X_AntiAlias(0);
  G3X_AlphaTest(0, 0);
  G3X_AlphaBlend(1);
  G3X_EdgeMarking(0);
  G3X_SetFog(0, 0, 0, 0);
  // The clear colour is black with alpha 0, so the layers behind show wherever no polygon is
  // drawn. 0x7FFF is the farthest clear depth, so any polygon in view lies in front of it.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, 0);
  // The corners are inclusive: 0 to 255 by 0 to 191 is the full 256 by 192 screen.
  G3_ViewPort(0, 0, 255, 191);
  // All four hardware lights are set from the member's table.
  for (u8 i = 0; i < 4; i++) QJL_G3DSysLightSet(i, &lights[i]);
}

// ---------------------------------------------------------------- the starter selection's member

static FrameTables VselTables(void) {
  // The tables are gathered anew on each call and hold only pointers and a count, so creation and
  // teardown see the same rows without the frame storing them.
  return {&sVselVRAMConfig, &sVselLCDConfig, sVselBGSetups, VSEL_GRAPHIC_BG_LAYERS, &sVselClActSetup};
}

// Anti-aliased, edge-marked and W-buffered: the box and its balls.
static void VselGraphic_G3DInit(void) {
  // The common look turns anti-aliasing and edge marking off, so the two calls below must come
  // after it to have any effect.
  AppGraphic_Common3DLook(TRUE, sVselLights);
  G3X_AntiAlias(1);
  G3X_EdgeMarking(1);
  // The second argument chooses the depth buffer: 1 for W here, while the other callbacks that set
  // it pass 0 for Z.
  QJL_G3DSysSetSwapBufferParams(0, 1);
}

// Does not go through Perspective3DInit, because it creates the 3D system with other arguments (2
// and 4096 where that passes 1 and 0) and uses its own camera angle.
static void VselG3dSys_Init(AppGraphic *g, HeapID heap) {
  QJL_G3DSysCreate(0, 2, 0, 1, 4096, (u16)heap, VselGraphic_G3DInit);
  g->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(VSEL_CAMERA_ANGLE), FX_CosIdx(VSEL_CAMERA_ANGLE),
                                  ASPECT_4_3, 0, NEAR_CLIP, FAR_CLIP, 0, &sVselCameraPosition, &sVselCameraUpVector,
                                  &sVselCameraTarget, heap);
}

// The camera is freed before the 3D system, and its pointer is nulled so that the tests on it in
// Begin3D and GetCamera stay true to the state.
static void VselG3dSys_Free(AppGraphic *g) {
  if (g->camera) QJL_G3DCameraFree(g->camera);
  g->camera = nullptr;
  QJL_G3DSysFree();
}

// Follows the steps of FrameCreate with the 3D system added after the actors. The V-blank task is
// registered last, so its first run finds the layers and actors ready.
AppGraphic *VselGraphic_Create(u32 displayLayout, HeapID heap) {
  const FrameTables t = VselTables();
  auto *g = (AppGraphic *)QJL_HeapAlloc(heap, sizeof(AppGraphic), TRUE);
  ResetDisplay(t, displayLayout);
  BGInit(g, t, heap);
  ClActInit(g, t, heap);
  VselG3dSys_Init(g, heap);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

// The reverse of VselGraphic_Create, with null accepted. The caller's pointer is dead afterwards
// and so are the unit and camera it got from the getters.
void VselGraphic_Free(AppGraphic *g) {
  if (!g) return;
  const FrameTables t = VselTables();
  // No V-blank step may run on a half-freed frame.
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  g->vblankTask = nullptr;
  // The 3D system was created last, so it is the first to go once the task is removed.
  VselG3dSys_Free(g);
  ClActFree(g);
  BGFree(g, t);
  QJL_TextRndResetColorIndexLUT();
  PlainScreens();
  *g = AppGraphic{};
  QJL_HeapFree(g);
}

// Draws the actors through the actor system, which is shared state, so the frame argument is not
// needed. FrameVBlank later carries the result to the hardware.
void VselGraphic_Update(AppGraphic *) { ClActSys_Draw(); }

// The unit still belongs to the frame: callers add their actors to it but must not delete it. A
// null frame gives null.
ClActUnit *VselGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// Opens a 3D picture: resets the 3D state, loads the camera and then sends the view matrix. Models
// must be drawn after this and before VselGraphic_End3D. Without a frame or camera only the camera
// step is left out.
void VselGraphic_Begin3D(AppGraphic *g) {
  QJL_G3DSysReset();
  if (g && g->camera) QJL_G3DCameraFlush(g->camera);
  QJL_G3DSysMtxViewFlush();
}

// Asks for the buffer swap that shows what was drawn since VselGraphic_Begin3D, so it must come
// after the last model of the picture.
void VselGraphic_End3D(AppGraphic *) { QJL_G3DSysReqSwapBuffers(); }

QJL_G3DCamera *VselGraphic_GetCamera(AppGraphic *g) { return g ? g->camera : nullptr; }

// ---------------------------------------------------------------- the tournament download's member

static FrameTables TDownloadTables(void) {
  return {&sTDownloadVRAMConfig, &sTDownloadLCDConfig, sTDownloadBGSetups, TDOWNLOAD_GRAPHIC_BG_LAYERS,
          &sTDownloadClActSetup};
}

// This member wraps each shared step in a function of its own, bound to its tables, and its
// create, main, V-blank and delete functions are put together from these.
static void TDownloadGraphic_BGInit(AppGraphic *g, HeapID heap) { BGInit(g, TDownloadTables(), heap); }
static void TDownloadGraphic_ClActInit(AppGraphic *g, HeapID heap) { ClActInit(g, TDownloadTables(), heap); }
static void TDownloadGraphic_BGExit(AppGraphic *g) { BGFree(g, TDownloadTables()); }
static void TDownloadGraphic_ClActExit(AppGraphic *g) { ClActFree(g); }
static void TDownloadGraphic_BGMain(AppGraphic *) {}
static void TDownloadGraphic_ClActMain(AppGraphic *) { ClActSys_Draw(); }
static void TDownloadGraphic_BGVBlank(AppGraphic *) { QJL_BGSysUpdate(); }
static void TDownloadGraphic_ClActVBlank(AppGraphic *) { ClActSys_VBlank(); }
static ClActUnit *TDownloadGraphic_ClActGetUnit(AppGraphic *g) { return g->actorUnit; }

// The work pointer is the frame passed to QJL_VBlankTCBAdd. The effect equals FrameVBlank: layers
// first, then actors.
static void TDownloadGraphic_VBlank(QJL_TCB *, void *work) {
  auto *g = (AppGraphic *)work;
  TDownloadGraphic_BGVBlank(g);
  TDownloadGraphic_ClActVBlank(g);
}

// Builds the display, the layers and the actors but no 3D system, so the frame holds no camera to
// free.
AppGraphic *TDownloadGraphic_Create(u32 displayLayout, HeapID heap) {
  auto *g = (AppGraphic *)QJL_HeapAlloc(heap, sizeof(AppGraphic), TRUE);
  ResetDisplay(TDownloadTables(), displayLayout);
  TDownloadGraphic_BGInit(g, heap);
  TDownloadGraphic_ClActInit(g, heap);
  g->vblankTask = QJL_VBlankTCBAdd(TDownloadGraphic_VBlank, g, 0);
  return g;
}

// Same order as FrameFree without the 3D part: task, actors, layers, text colour table, screens,
// memory.
void TDownloadGraphic_Delete(AppGraphic *g) {
  if (!g) return;
  if (g->vblankTask) QJL_TCBRemove(g->vblankTask);
  g->vblankTask = nullptr;
  TDownloadGraphic_ClActExit(g);
  TDownloadGraphic_BGExit(g);
  QJL_TextRndResetColorIndexLUT();
  PlainScreens();
  *g = AppGraphic{};
  QJL_HeapFree(g);
}

// ---------------------------------------------------------------- the manual's member

static FrameTables ManualTables(void) {
  return {&sManualVRAMConfig, &sManualLCDConfig, sManualBGSetups, MANUAL_GRAPHIC_BG_LAYERS, &sManualClActSetup};
}

// Needs nothing beyond the shared frame, so the only step of its own is the V-blank task.
AppGraphic *ManualGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(ManualTables(), displayLayout, heap);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void ManualGraphic_Free(AppGraphic *g) {
  // FALSE because ManualGraphic_Create makes no 3D system.
  FrameFree(g, ManualTables(), FALSE);
}

void TDownloadGraphic_Main(AppGraphic *g) {
  // A null frame draws nothing at all here, unlike the members whose update calls ClActSys_Draw
  // without looking at its argument.
  if (!g) return;
  TDownloadGraphic_BGMain(g);
  TDownloadGraphic_ClActMain(g);
}

ClActUnit *TDownloadGraphic_GetClActUnit(AppGraphic *g) { return g ? TDownloadGraphic_ClActGetUnit(g) : nullptr; }
// Empty because this member has no 3D system; callers can still bracket their drawing with the
// pair.
void TDownloadGraphic_Begin3D(AppGraphic *) {}
void TDownloadGraphic_End3D(AppGraphic *) {}

void ManualGraphic_Update(AppGraphic *) { ClActSys_Draw(); }

ClActUnit *ManualGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// ---------------------------------------------------------------- the link application's member

QZ_MACHDATA static QJL_BGSysVRAMBanks sKeySystemVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemVRAMConfig", sKeySystemVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sKeySystemLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemLCDConfig", sKeySystemLCDConfig, "s32*4")
QZ_MACHDATA static AppGraphicBGSetup sKeySystemBGSetups[KEYSYS_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemBGSetups", sKeySystemBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sKeySystemClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemClActSetup", sKeySystemClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static ClActSurfaceSetup sKeySystemSurfaceSetups[KEYSYS_GRAPHIC_SURFACES] = {};
// One surface is four signed 16-bit values and two unsigned 32-bit ones, 16 bytes. The row count
// is passed to the renderer separately, as KEYSYS_GRAPHIC_SURFACES.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemSurfaceSetups", sKeySystemSurfaceSetups, "s16*4,u32*2")
QZ_MACHDATA static VEC_Vec sKeySystemCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemCameraPosition", sKeySystemCameraPosition, "s32*3")
QZ_MACHDATA static VEC_Vec sKeySystemCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemCameraUpVector", sKeySystemCameraUpVector, "s32*3")
QZ_MACHDATA static VEC_Vec sKeySystemCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemCameraTarget", sKeySystemCameraTarget, "s32*3")
QZ_MACHDATA static QJL_G3DLightData sKeySystemLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sKeySystemLights", sKeySystemLights, "s16*3,u16")

enum : u32 { KEYSYS_UNIT_ACTORS = 32 };
// Edges of the flat projection in fixed point with 12 fractional bits: 0x18000 is 24.0 and 0x20000
// is 32.0. The view is therefore 64 units wide and 48 high, the 4:3 shape of the screen.
enum : s32 {
  KEYSYS_ORTHO_TOP = 0x18000,
  KEYSYS_ORTHO_BOTTOM = -0x18000,
  KEYSYS_ORTHO_LEFT = -0x20000,
  KEYSYS_ORTHO_RIGHT = 0x20000,
};

static FrameTables KeySystemTables(void) {
  return {&sKeySystemVRAMConfig, &sKeySystemLCDConfig, sKeySystemBGSetups, KEYSYS_GRAPHIC_BG_LAYERS, &sKeySystemClActSetup};
}

// Main BG0 stays hidden: the application shows it when it wants the picture.
static void KeySystemGraphic_G3DInit(void) {
  // FALSE also keeps the common look from setting BG0's priority, so the application has to choose
  // it when it shows the plane.
  AppGraphic_Common3DLook(FALSE, sKeySystemLights);
  QJL_BGSysSetBGEnabledA(PLANE_BG0, 0);
}

// The renderer is kept in the member's own struct, next to the base frame, because
// ClActFreeWithRenderer needs it again at teardown.
static void KeySystemGraphicClAct_Init(KeySystemGraphic *g, HeapID heap) {
  g->renderer = ClActInitWithRenderer(&g->base, KeySystemTables(), KEYSYS_UNIT_ACTORS, sKeySystemSurfaceSetups,
                                      KEYSYS_GRAPHIC_SURFACES, heap);
}

static void KeySystemGraphicClAct_Free(KeySystemGraphic *g) { ClActFreeWithRenderer(&g->base, &g->renderer); }

// Takes its heap from the frame, since KeySystemGraphic_Set3D may call it long after creation and
// has no heap argument.
static void KeySystemG3dSys_Init(KeySystemGraphic *g) {
  g->base.camera = nullptr;
  QJL_G3DSysCreate(0, 1, 0, 1, 0, (u16)g->heap, KeySystemGraphic_G3DInit);
  g->base.camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, KEYSYS_ORTHO_TOP, KEYSYS_ORTHO_BOTTOM, KEYSYS_ORTHO_LEFT,
                                       KEYSYS_ORTHO_RIGHT, NEAR_CLIP, FAR_CLIP, 0, &sKeySystemCameraPosition,
                                       &sKeySystemCameraUpVector, &sKeySystemCameraTarget, g->heap);
  // Particles are started once the 3D system and camera exist, and KeySystemG3dSys_Free stops them
  // before either goes.
  Particle_Init(g->heap);
  // The flag is raised last and marks the whole set as present. Begin3D, End3D, Set3D and the
  // frame's teardown all decide by it.
  g->active3D = 1;
}

// Must run only while active3D is set, because the particle and 3D systems are freed without a
// test. Its callers check the flag.
static void KeySystemG3dSys_Free(KeySystemGraphic *g) {
  Particle_Free();
  if (g->base.camera) QJL_G3DCameraFree(g->base.camera);
  g->base.camera = nullptr;
  QJL_G3DSysFree();
  g->active3D = 0;
}

// The frame starts without 3D: the fresh struct has active3D at 0, and only KeySystemGraphic_Set3D
// with mode 0 creates the 3D system.
KeySystemGraphic *KeySystemGraphic_Create(u32 displayLayout, HeapID heap) {
  const FrameTables t = KeySystemTables();
  auto *g = (KeySystemGraphic *)QJL_HeapAlloc(heap, sizeof(KeySystemGraphic), TRUE);
  *g = KeySystemGraphic{};
  // Stored so that 3D can be switched on later from the same heap.
  g->heap = heap;
  ResetDisplay(t, displayLayout);
  BGInit(&g->base, t, heap);
  KeySystemGraphicClAct_Init(g, heap);
  // Passes the larger struct as work, which is fine because FrameVBlank does not read it.
  g->base.vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

// 3D is switched off by the application before the frame goes.
void KeySystemGraphic_Free(KeySystemGraphic *g) {
  if (!g) return;
  if (g->base.vblankTask) QJL_TCBRemove(g->base.vblankTask);
  g->base.vblankTask = nullptr;
  // If 3D is still on at this point, the particles, the camera and the 3D system are released
  // here, before the actors and layers.
  if (g->active3D) KeySystemG3dSys_Free(g);
  KeySystemGraphicClAct_Free(g);
  BGFree(&g->base, KeySystemTables());
  QJL_TextRndResetColorIndexLUT();
  PlainScreens();
  *g = KeySystemGraphic{};
  QJL_HeapFree(g);
}

void KeySystemGraphic_Update(KeySystemGraphic *) { ClActSys_Draw(); }

ClActUnit *KeySystemGraphic_GetClActUnit(KeySystemGraphic *g) { return g ? g->base.actorUnit : nullptr; }

// Does nothing while 3D is off, so the application can call it on every frame whatever the mode.
// With 3D on, the camera and view matrix are loaded before the particles, which are drawn with
// them.
void KeySystemGraphic_Begin3D(KeySystemGraphic *g) {
  if (!g || !g->active3D) return;
  QJL_G3DSysReset();
  if (g->base.camera) QJL_G3DCameraFlush(g->base.camera);
  QJL_G3DSysMtxViewFlush();
  Particle_DrawAndUpdateAll();
}

void KeySystemGraphic_End3D(KeySystemGraphic *g) {
  // Tests the same conditions as Begin3D, so no swap is requested when there is no 3D system.
  if (g && g->active3D) QJL_G3DSysReqSwapBuffers();
}

// Mode 0 turns 3D on, mode 1 off; a request for the state it is in is ignored.
void KeySystemGraphic_Set3D(KeySystemGraphic *g, u32 mode) {
  if (!g) return;
  // The flag test makes repeated requests harmless: a second mode 0 would otherwise create the 3D
  // system twice and lose the first camera. Any mode other than 0 or 1 is ignored too.
  if (mode == 0 && !g->active3D) {
    // Works on a copy, so the table keeps its 2D setting and can be applied again unchanged when
    // 3D goes off.
    QJL_BGSysLCDConfig lcd = sKeySystemLCDConfig;
    lcd.bg0Use = 1;
    // BG0 is handed over to 3D before the 3D system is created.
    QJL_BGSysSetLCDConfig(&lcd);
    KeySystemG3dSys_Init(g);
  } else if (mode == 1 && g->active3D) {
    // The reverse order of switching on: the 3D system goes first, then BG0 gets its setting from
    // the table back.
    KeySystemG3dSys_Free(g);
    QJL_BGSysSetLCDConfig(&sKeySystemLCDConfig);
  }
}

// ---------------------------------------------------------------- the pass power application's member

QZ_MACHDATA QJL_BGSysVRAMBanks sGPowerAppVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sGPowerAppVRAMConfig", sGPowerAppVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sGPowerAppLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sGPowerAppLCDConfig", sGPowerAppLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sGPowerAppBGSetups[GPOWER_APP_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sGPowerAppBGSetups", sGPowerAppBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sGPowerAppClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sGPowerAppClActSetup", sGPowerAppClActSetup, "s16*4,u8*4,u32,u16*6")

static FrameTables GPowerAppTables(void) {
  return {&sGPowerAppVRAMConfig, &sGPowerAppLCDConfig, sGPowerAppBGSetups, GPOWER_APP_GRAPHIC_BG_LAYERS,
          &sGPowerAppClActSetup};
}

// The shared frame with the V-blank task and no 3D, so GPowerAppGraphic_Free passes FALSE.
AppGraphic *GPowerAppGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(GPowerAppTables(), displayLayout, heap);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void GPowerAppGraphic_Free(AppGraphic *g) {
  FrameFree(g, GPowerAppTables(), FALSE);
}

void GPowerAppGraphic_Update(AppGraphic *) { ClActSys_Draw(); }
ClActUnit *GPowerAppGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }
// No 3D system exists in this member, so the pair is empty.
void GPowerAppGraphic_Begin3D(AppGraphic *) {}
void GPowerAppGraphic_End3D(AppGraphic *) {}

// ---------------------------------------------------------------- the floor selection's member

QZ_MACHDATA QJL_BGSysVRAMBanks sUnSelectVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectVRAMConfig", sUnSelectVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sUnSelectLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectLCDConfig", sUnSelectLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sUnSelectBGSetups[UN_SELECT_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectBGSetups", sUnSelectBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sUnSelectClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectClActSetup", sUnSelectClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sUnSelectCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectCameraPosition", sUnSelectCameraPosition, "s32*3")
QZ_MACHDATA VEC_Vec sUnSelectCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectCameraUpVector", sUnSelectCameraUpVector, "s32*3")
QZ_MACHDATA VEC_Vec sUnSelectCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectCameraTarget", sUnSelectCameraTarget, "s32*3")
QZ_MACHDATA QJL_G3DLightData sUnSelectLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sUnSelectLights", sUnSelectLights, "s16*3,u16")

static FrameTables UnSelectTables(void) {
  return {&sUnSelectVRAMConfig, &sUnSelectLCDConfig, sUnSelectBGSetups, UN_SELECT_GRAPHIC_BG_LAYERS,
          &sUnSelectClActSetup};
}

// Nothing of its own is drawn in 3D; BG0 still shows in front.
static void UnSelectGraphic_G3DInit(void) {
  AppGraphic_Common3DLook(TRUE, sUnSelectLights);
  // The second 0 selects the Z buffer, in contrast to the W buffer of the starter selection.
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

static void UnSelectG3dSys_Init(AppGraphic *g, HeapID heap) {
  // The order of the three vectors is position, up, target. They share one type, so the compiler
  // would not notice a swap.
  Perspective3DInit(g, heap, UnSelectGraphic_G3DInit, &sUnSelectCameraPosition, &sUnSelectCameraUpVector, &sUnSelectCameraTarget);
}

AppGraphic *UnSelectGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(UnSelectTables(), displayLayout, heap);
  // The 3D system is added between the shared frame and the V-blank task, so the task still comes
  // last.
  UnSelectG3dSys_Init(g, heap);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void UnSelectGraphic_Free(AppGraphic *g) {
  // TRUE pairs with the Perspective3DInit call made during creation; without it the camera and the
  // 3D system would stay behind.
  FrameFree(g, UnSelectTables(), TRUE);
}

void UnSelectGraphic_Update(AppGraphic *) { ClActSys_Draw(); }
ClActUnit *UnSelectGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// ---------------------------------------------------------------- the route map board's member

QZ_MACHDATA QJL_BGSysVRAMBanks sSubwayMapVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapVRAMConfig", sSubwayMapVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sSubwayMapLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapLCDConfig", sSubwayMapLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sSubwayMapBGSetups[SUBWAY_MAP_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapBGSetups", sSubwayMapBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sSubwayMapClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapClActSetup", sSubwayMapClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sSubwayMapCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapCameraPosition", sSubwayMapCameraPosition, "s32*3")
QZ_MACHDATA VEC_Vec sSubwayMapCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapCameraUpVector", sSubwayMapCameraUpVector, "s32*3")
QZ_MACHDATA VEC_Vec sSubwayMapCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapCameraTarget", sSubwayMapCameraTarget, "s32*3")
QZ_MACHDATA QJL_G3DLightData sSubwayMapLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sSubwayMapLights", sSubwayMapLights, "s16*3,u16")

static FrameTables SubwayMapTables(void) {
  return {&sSubwayMapVRAMConfig, &sSubwayMapLCDConfig, sSubwayMapBGSetups, SUBWAY_MAP_GRAPHIC_BG_LAYERS,
          &sSubwayMapClActSetup};
}

static void SubwayMapGraphic_G3DInit(void) {
  // TRUE shows BG0 at the front, so the 3D picture lies over the other layers wherever something
  // is drawn in it.
  AppGraphic_Common3DLook(TRUE, sSubwayMapLights);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

AppGraphic *SubwayMapGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(SubwayMapTables(), displayLayout, heap);
  // Uses the shared camera angle and clip planes; only the callback and the three camera vectors
  // are this member's own.
  Perspective3DInit(g, heap, SubwayMapGraphic_G3DInit, &sSubwayMapCameraPosition, &sSubwayMapCameraUpVector, &sSubwayMapCameraTarget);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void SubwayMapGraphic_Free(AppGraphic *g) {
  // The 3D system was created above, so it has to be freed here as well.
  FrameFree(g, SubwayMapTables(), TRUE);
}

void SubwayMapGraphic_Update(AppGraphic *) { ClActSys_Draw(); }

// ---------------------------------------------------------------- the undersea tunnel board's member

QZ_MACHDATA QJL_BGSysVRAMBanks sOszwickBoardVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sOszwickBoardVRAMConfig", sOszwickBoardVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sOszwickBoardLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sOszwickBoardLCDConfig", sOszwickBoardLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sOszwickBoardBGSetups[OSZWICK_BOARD_GRAPHIC_BG_LAYERS] = {};
// The row count in OszwickBoardTables uses the same constant as this array, so a layer is added by
// changing that constant and the registered data together.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sOszwickBoardBGSetups", sOszwickBoardBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sOszwickBoardClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sOszwickBoardClActSetup", sOszwickBoardClActSetup, "s16*4,u8*4,u32,u16*6")

static FrameTables OszwickBoardTables(void) {
  return {&sOszwickBoardVRAMConfig, &sOszwickBoardLCDConfig, sOszwickBoardBGSetups, OSZWICK_BOARD_GRAPHIC_BG_LAYERS,
          &sOszwickBoardClActSetup};
}

AppGraphic *OszwickBoardGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(OszwickBoardTables(), displayLayout, heap);
  // Added by the member, because FrameCreate leaves the task field empty; FrameFree removes it.
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void OszwickBoardGraphic_Free(AppGraphic *g) {
  // No 3D was set up, so only the task, actors and layers are undone.
  FrameFree(g, OszwickBoardTables(), FALSE);
}

void OszwickBoardGraphic_Update(AppGraphic *) { ClActSys_Draw(); }

// ---------------------------------------------------------------- the battle trial award's member

QZ_MACHDATA QJL_BGSysVRAMBanks sQrhAwardVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sQrhAwardVRAMConfig", sQrhAwardVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sQrhAwardLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sQrhAwardLCDConfig", sQrhAwardLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sQrhAwardBGSetups[QRH_AWARD_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sQrhAwardBGSetups", sQrhAwardBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sQrhAwardClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sQrhAwardClActSetup", sQrhAwardClActSetup, "s16*4,u8*4,u32,u16*6")

static FrameTables QrhAwardTables(void) {
  return {&sQrhAwardVRAMConfig, &sQrhAwardLCDConfig, sQrhAwardBGSetups, QRH_AWARD_GRAPHIC_BG_LAYERS,
          &sQrhAwardClActSetup};
}

AppGraphic *QrhAwardGraphic_Create(u32 displayLayout, HeapID heap) {
  // On return the layers whose rows are marked visible and the actor plane are already on, so the
  // caller only has to fill them.
  AppGraphic *g = FrameCreate(QrhAwardTables(), displayLayout, heap);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void QrhAwardGraphic_Free(AppGraphic *g) {
  FrameFree(g, QrhAwardTables(), FALSE);
}

void QrhAwardGraphic_Update(AppGraphic *) { ClActSys_Draw(); }
// Null for a null frame; otherwise the unit stays valid until QrhAwardGraphic_Free.
ClActUnit *QrhAwardGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// ---------------------------------------------------------------- the regional index diploma's member

QZ_MACHDATA QJL_BGSysVRAMBanks sRegionalVoskzuvAwardVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardVRAMConfig", sRegionalVoskzuvAwardVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sRegionalVoskzuvAwardLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardLCDConfig", sRegionalVoskzuvAwardLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sRegionalVoskzuvAwardBGSetups[VOSKZUV_AWARD_GRAPHIC_BG_LAYERS] = {};
// The layer constant is shared with the national diploma, so a change to it resizes both tables.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardBGSetups", sRegionalVoskzuvAwardBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sRegionalVoskzuvAwardClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardClActSetup", sRegionalVoskzuvAwardClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sRegionalVoskzuvAwardCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardCameraPosition", sRegionalVoskzuvAwardCameraPosition, "s32*3")
QZ_MACHDATA VEC_Vec sRegionalVoskzuvAwardCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardCameraUpVector", sRegionalVoskzuvAwardCameraUpVector, "s32*3")
QZ_MACHDATA VEC_Vec sRegionalVoskzuvAwardCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardCameraTarget", sRegionalVoskzuvAwardCameraTarget, "s32*3")
QZ_MACHDATA QJL_G3DLightData sRegionalVoskzuvAwardLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sRegionalVoskzuvAwardLights", sRegionalVoskzuvAwardLights, "s16*3,u16")

static FrameTables RegionalVoskzuvAwardTables(void) {
  return {&sRegionalVoskzuvAwardVRAMConfig, &sRegionalVoskzuvAwardLCDConfig, sRegionalVoskzuvAwardBGSetups, VOSKZUV_AWARD_GRAPHIC_BG_LAYERS, &sRegionalVoskzuvAwardClActSetup};
}

static void RegionalVoskzuvAwardGraphic_G3DInit(void) {
  // The callback has no arguments, so the lights reach it through the static table; this is why
  // each 3D member needs a callback of its own.
  AppGraphic_Common3DLook(TRUE, sRegionalVoskzuvAwardLights);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

AppGraphic *RegionalVoskzuvAwardGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(RegionalVoskzuvAwardTables(), displayLayout, heap);
  // The task is not running yet, so no V-blank step of this frame can fall into the 3D setup.
  Perspective3DInit(g, heap, RegionalVoskzuvAwardGraphic_G3DInit, &sRegionalVoskzuvAwardCameraPosition, &sRegionalVoskzuvAwardCameraUpVector, &sRegionalVoskzuvAwardCameraTarget);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void RegionalVoskzuvAwardGraphic_Free(AppGraphic *g) {
  // Takes the frame down in the order task, camera, 3D system, actors, layers.
  FrameFree(g, RegionalVoskzuvAwardTables(), TRUE);
}

void RegionalVoskzuvAwardGraphic_Update(AppGraphic *) { ClActSys_Draw(); }
ClActUnit *RegionalVoskzuvAwardGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// ---------------------------------------------------------------- the national index diploma's member

QZ_MACHDATA QJL_BGSysVRAMBanks sNationalVoskzuvAwardVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardVRAMConfig", sNationalVoskzuvAwardVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sNationalVoskzuvAwardLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardLCDConfig", sNationalVoskzuvAwardLCDConfig, "s32*4")
QZ_MACHDATA AppGraphicBGSetup sNationalVoskzuvAwardBGSetups[VOSKZUV_AWARD_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardBGSetups", sNationalVoskzuvAwardBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA ClActSysSetup sNationalVoskzuvAwardClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardClActSetup", sNationalVoskzuvAwardClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA VEC_Vec sNationalVoskzuvAwardCameraPosition = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardCameraPosition", sNationalVoskzuvAwardCameraPosition, "s32*3")
QZ_MACHDATA VEC_Vec sNationalVoskzuvAwardCameraUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardCameraUpVector", sNationalVoskzuvAwardCameraUpVector, "s32*3")
QZ_MACHDATA VEC_Vec sNationalVoskzuvAwardCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardCameraTarget", sNationalVoskzuvAwardCameraTarget, "s32*3")
QZ_MACHDATA QJL_G3DLightData sNationalVoskzuvAwardLights[4] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sNationalVoskzuvAwardLights", sNationalVoskzuvAwardLights, "s16*3,u16")

static FrameTables NationalVoskzuvAwardTables(void) {
  // Built like the regional diploma's set but from tables of its own, so the two can differ in
  // everything except the number of layers.
  return {&sNationalVoskzuvAwardVRAMConfig, &sNationalVoskzuvAwardLCDConfig, sNationalVoskzuvAwardBGSetups, VOSKZUV_AWARD_GRAPHIC_BG_LAYERS, &sNationalVoskzuvAwardClActSetup};
}

static void NationalVoskzuvAwardGraphic_G3DInit(void) {
  // Only the lights differ from the regional diploma's callback.
  AppGraphic_Common3DLook(TRUE, sNationalVoskzuvAwardLights);
  QJL_G3DSysSetSwapBufferParams(0, 0);
}

AppGraphic *NationalVoskzuvAwardGraphic_Create(u32 displayLayout, HeapID heap) {
  AppGraphic *g = FrameCreate(NationalVoskzuvAwardTables(), displayLayout, heap);
  // The callback and the three vectors must all be the national set; mixing in one of the regional
  // ones would still compile.
  Perspective3DInit(g, heap, NationalVoskzuvAwardGraphic_G3DInit, &sNationalVoskzuvAwardCameraPosition, &sNationalVoskzuvAwardCameraUpVector, &sNationalVoskzuvAwardCameraTarget);
  g->vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void NationalVoskzuvAwardGraphic_Free(AppGraphic *g) {
  // TRUE because the creation above made a 3D system and a camera.
  FrameFree(g, NationalVoskzuvAwardTables(), TRUE);
}

void NationalVoskzuvAwardGraphic_Update(AppGraphic *) { ClActSys_Draw(); }
ClActUnit *NationalVoskzuvAwardGraphic_GetClActUnit(AppGraphic *g) { return g ? g->actorUnit : nullptr; }

// ---------------------------------------------------------------- the world tournament download's member

QZ_MACHDATA static QJL_BGSysVRAMBanks sZalnDownloadVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sZalnDownloadVRAMConfig", sZalnDownloadVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sZalnDownloadLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sZalnDownloadLCDConfig", sZalnDownloadLCDConfig, "s32*4")
QZ_MACHDATA static AppGraphicBGSetup sZalnDownloadBGSetups[ZALN_DOWNLOAD_GRAPHIC_BG_LAYERS] = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sZalnDownloadBGSetups", sZalnDownloadBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static ClActSysSetup sZalnDownloadClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sZalnDownloadClActSetup", sZalnDownloadClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static ClActSurfaceSetup sZalnDownloadSurfaceSetups[ZALN_DOWNLOAD_GRAPHIC_SURFACES] = {};
// Same 16-byte row as the link application's surfaces: four signed 16-bit values, then two
// unsigned 32-bit ones.
QZ_ASSET(QZ_GAME_CODE, "app_graphic_sZalnDownloadSurfaceSetups", sZalnDownloadSurfaceSetups, "s16*4,u32*2")

enum : u32 { ZALN_DOWNLOAD_UNIT_ACTORS = 32 };

static FrameTables ZalnDownloadTables(void) {
  return {&sZalnDownloadVRAMConfig, &sZalnDownloadLCDConfig, sZalnDownloadBGSetups, ZALN_DOWNLOAD_GRAPHIC_BG_LAYERS,
          &sZalnDownloadClActSetup};
}

// Runs after BGInit and fills both the base frame's unit and this struct's renderer.
static void ZalnDownloadClAct_Init(ZalnDownloadGraphic *g, HeapID heap) {
  g->renderer = ClActInitWithRenderer(&g->base, ZalnDownloadTables(), ZALN_DOWNLOAD_UNIT_ACTORS,
                                      sZalnDownloadSurfaceSetups, ZALN_DOWNLOAD_GRAPHIC_SURFACES, heap);
}

// Nulls the stored renderer as well, then deletes the unit and the actor system.
static void ZalnDownloadClAct_Free(ZalnDownloadGraphic *g) { ClActFreeWithRenderer(&g->base, &g->renderer); }

// Written out rather than built on FrameCreate, because the struct is larger than AppGraphic and
// the actors need a renderer of their own.
ZalnDownloadGraphic *ZalnDownloadGraphic_Create(u32 displayLayout, HeapID heap) {
  const FrameTables t = ZalnDownloadTables();
  auto *g = (ZalnDownloadGraphic *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadGraphic), TRUE);
  *g = ZalnDownloadGraphic{};
  ResetDisplay(t, displayLayout);
  BGInit(&g->base, t, heap);
  ZalnDownloadClAct_Init(g, heap);
  // The V-blank step uses only shared systems, so passing this struct instead of its base makes no
  // difference.
  g->base.vblankTask = QJL_VBlankTCBAdd(FrameVBlank, g, 0);
  return g;
}

void ZalnDownloadGraphic_Free(ZalnDownloadGraphic *g) {
  if (!g) return;
  // As in the other members, the task is removed before anything it updates is freed.
  if (g->base.vblankTask) QJL_TCBRemove(g->base.vblankTask);
  g->base.vblankTask = nullptr;
  // The renderer and the actors go before the layers, the reverse of creation. There is no 3D part
  // to undo.
  ZalnDownloadClAct_Free(g);
  BGFree(&g->base, ZalnDownloadTables());
  QJL_TextRndResetColorIndexLUT();
  PlainScreens();
  *g = ZalnDownloadGraphic{};
  QJL_HeapFree(g);
}

void ZalnDownloadGraphic_Update(ZalnDownloadGraphic *) { ClActSys_Draw(); }

} // namespace QZ_NS
