// The demo scenes' graphics frame: one design, six instances, each with its
// own set-up tables and a few settings of its own.
#include "m2/demo_graphic.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bmpwin.h"
#include "m2/demo3d_data.h"
#include "m2/font.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"

namespace QZ_NS {

// The part between the first u32 and the last two is DEMO_GRAPHIC_HEADER written out, so a change
// to the header's layout has to be made in both strings.
#define DEMO_GRAPHIC_BG_ROW "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2"
#define DEMO_GRAPHIC_HEADER "s32*2,u32*2,u8*4,u32,u8*4,s32"

// One instance's tables, filled from the ROM; each registers in its own
// namespace, the macro being one line.
#define DEMO_GRAPHIC_TABLES(Unit, P, Rows) \
  QZ_MACHDATA static QJL_BGSysVRAMBanks P##VRAMConfig = {}; \
  namespace t_VRAMConfig { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "VRAMConfig", P##VRAMConfig, "s32") } \
  QZ_MACHDATA static QJL_BGSysLCDConfig P##LCDConfig = {}; \
  namespace t_LCDConfig { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "LCDConfig", P##LCDConfig, "s32") } \
  QZ_MACHDATA static DemoGraphicBGSetup P##BGSetups[Rows] = {}; \
  namespace t_BGSetups { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "BGSetups", P##BGSetups, DEMO_GRAPHIC_BG_ROW) } \
  QZ_MACHDATA static ClActSysSetup P##ClActSetup = {}; \
  namespace t_ClActSetup { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "ClActSetup", P##ClActSetup, "s16*4,u8*4,u32,u16*6") } \
  QZ_MACHDATA static VEC_Vec P##CameraPosition = {}; \
  namespace t_CameraPosition { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "CameraPosition", P##CameraPosition, "s32") } \
  QZ_MACHDATA static VEC_Vec P##CameraUpVector = {}; \
  namespace t_CameraUpVector { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "CameraUpVector", P##CameraUpVector, "s32") } \
  QZ_MACHDATA static VEC_Vec P##CameraTarget = {}; \
  namespace t_CameraTarget { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "CameraTarget", P##CameraTarget, "s32") } \
  QZ_MACHDATA static QJL_G3DLightData P##Lights[G3D_LIGHTS] = {}; \
  namespace t_Lights { QZ_ASSET(QZ_GAME_CODE, Unit "_" #P "Lights", P##Lights, "s16*3,u16") }

// A light set-up list: rows of 10 bytes and their count.
#define DEMO_GRAPHIC_LIGHT_LIST(Unit, Name) \
  QZ_MACHDATA static u8 Name##Rows[(u32)DEMO_GRAPHIC_LIGHT_ROWS * (u32)G3D_LIGHT_ROW] = {}; \
  namespace Name##_rows { QZ_ASSET(QZ_GAME_CODE, Unit "_" #Name "Rows", Name##Rows, "u8") } \
  QZ_MACHDATA static u8 Name##Count = 0; \
  namespace Name##_count { QZ_ASSET(QZ_GAME_CODE, Unit "_" #Name "Count", Name##Count, "u8") }

namespace the_end { DEMO_GRAPHIC_TABLES("the_end_graphic", sTheEnd, 2) }
namespace evolution { DEMO_GRAPHIC_TABLES("evolution_demo_graphic", s, 6) }
namespace egg { DEMO_GRAPHIC_TABLES("egg_demo_graphic", s, 6) }
namespace comm_btl { DEMO_GRAPHIC_TABLES("comm_btl_demo_graphic", sCommBtlDemo, 6) }
namespace intro {
// The evolution, egg and intro tables all use the prefix s. The enclosing namespaces keep the
// variables apart, and the unit string does so for the asset names.
DEMO_GRAPHIC_TABLES("intro_graphic", s, 4)
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfigNamed = {};
QZ_ASSET(QZ_GAME_CODE, "intro_graphic_sVRAMConfigNamed", sVRAMConfigNamed, "s32")
// Main layers 1, 2, 3 and sub layers 0 and 2 of the named set-up.
QZ_MACHDATA static QJL_BGSysHeader sBGSetupsNamed[5] = {};
QZ_ASSET(QZ_GAME_CODE, "intro_graphic_sBGSetupsNamed", sBGSetupsNamed,
         DEMO_GRAPHIC_HEADER "," DEMO_GRAPHIC_HEADER "," DEMO_GRAPHIC_HEADER "," DEMO_GRAPHIC_HEADER
                             "," DEMO_GRAPHIC_HEADER)
DEMO_GRAPHIC_LIGHT_LIST("intro_graphic", sLightSetupList)
DEMO_GRAPHIC_LIGHT_LIST("intro_graphic", sLightSetupListNamed)
} // namespace intro
namespace demo3d {
// Index 0 is for an ordinary scene and index 1 for a dual-3D one; Demo3DGraphic_Create chooses by
// the scene's flag.
QZ_MACHDATA static QJL_BGSysVRAMBanks sDemo3DVRAMConfigs[2] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_graphic_sDemo3DVRAMConfigs", sDemo3DVRAMConfigs, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sDemo3DLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_graphic_sDemo3DLCDConfig", sDemo3DLCDConfig, "s32")
QZ_MACHDATA static DemoGraphicBGSetup sDemo3DBGSetups[4] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_graphic_sDemo3DBGSetups", sDemo3DBGSetups, DEMO_GRAPHIC_BG_ROW)
QZ_MACHDATA static ClActSysSetup sDemo3DClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_graphic_sDemo3DClActSetup", sDemo3DClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static QJL_G3DLightData sDemo3DLights[G3D_LIGHTS] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_graphic_sDemo3DLights", sDemo3DLights, "s16*3,u16")
DEMO_GRAPHIC_LIGHT_LIST("demo3d_graphic", sDemo3DLightSetupList)
} // namespace demo3d

#undef DEMO_GRAPHIC_TABLES
#undef DEMO_GRAPHIC_LIGHT_LIST

namespace {

// Texture and palette sizes are counts of 128K and 16K units, so 512K is 4 and 64K is 4. The layer
// values are plane masks with bit n for layer n, which makes layer 2 the value 4.
enum : u32 {
  TEX_128K = 1,
  TEX_256K = 2,
  TEX_512K = 4,
  PLTT_16K = 1,
  PLTT_32K = 2,
  PLTT_64K = 4,
  ACTORS = 128,
  DEMO3D_ACTORS = 32,
  SPRITE_LAYER = 16,
  MAIN_LAYER_0 = 1,
  MAIN_LAYER_2 = 4,
  MAIN_LAYERS = 4,
  // An angle index with 65536 steps to the turn: 3640 is about 20 degrees, so the whole field of
  // view is about 40.
  HALF_ANGLE = 3640,
  // 4/3 in fixed point: 4096 * 4 / 3 = 5461, the shape of a 256 by 192 screen.
  ASPECT = 5461,
  // Depths are fixed point with 4096 as 1.0, so the common range is 1 to 1024. The intro's runs
  // from about 0.1 (410 / 4096) to 2048.
  NEAR = 4096,
  FAR = 0x400000,
  INTRO_FAR = 0x800000,
  INTRO_NEAR = 410,
  INTRO_NAMED_A = 7,
  INTRO_NAMED_B = 10,
};

// What one instance builds.
struct Instance {
  // All pointers lead to static tables that the ROM data fills, so an Instance owns nothing and
  // stays valid after a frame is freed.
  const QJL_BGSysVRAMBanks *vram;
  const QJL_BGSysLCDConfig *lcd;
  const DemoGraphicBGSetup *bg;
  // Has to agree with the row count given to DEMO_GRAPHIC_TABLES, as BuildRows and ReleaseRows go
  // by this number alone.
  u32 bgRows;
  const ClActSysSetup *clact;
  const VEC_Vec *position, *up, *target;
  const QJL_G3DLightData *lights;
  u32 texUnits, plttUnits;
  // Read by the instance's G3DInit callback and passed to G3DInitCommon.
  u32 bg0Priority, sortMode;
};

QZ_MACHDATA Instance kTheEnd = {&the_end::sTheEndVRAMConfig, &the_end::sTheEndLCDConfig, the_end::sTheEndBGSetups, 2,
                          &the_end::sTheEndClActSetup, &the_end::sTheEndCameraPosition,
                          &the_end::sTheEndCameraUpVector, &the_end::sTheEndCameraTarget, the_end::sTheEndLights,
                          TEX_128K, PLTT_16K, 0, 0};
QZ_MACHDATA Instance kEvolution = {&evolution::sVRAMConfig, &evolution::sLCDConfig, evolution::sBGSetups, 6,
                             &evolution::sClActSetup, &evolution::sCameraPosition, &evolution::sCameraUpVector,
                             &evolution::sCameraTarget, evolution::sLights, TEX_256K, PLTT_16K, 0, 1};
QZ_MACHDATA Instance kEgg = {&egg::sVRAMConfig, &egg::sLCDConfig, egg::sBGSetups, 6, &egg::sClActSetup,
                       &egg::sCameraPosition, &egg::sCameraUpVector, &egg::sCameraTarget, egg::sLights,
                       TEX_256K, PLTT_16K, 0, 0};
QZ_MACHDATA Instance kCommBtl = {&comm_btl::sCommBtlDemoVRAMConfig, &comm_btl::sCommBtlDemoLCDConfig,
                           comm_btl::sCommBtlDemoBGSetups, 6, &comm_btl::sCommBtlDemoClActSetup,
                           &comm_btl::sCommBtlDemoCameraPosition, &comm_btl::sCommBtlDemoCameraUpVector,
                           &comm_btl::sCommBtlDemoCameraTarget, comm_btl::sCommBtlDemoLights, TEX_128K, PLTT_16K, 1,
                           1};
// The intro takes its plain BG rows, camera and lights from here; IntroGraphic_Create itself picks
// the VRAM banks and texture size by mode.
QZ_MACHDATA Instance kIntro = {&intro::sVRAMConfig, &intro::sLCDConfig, intro::sBGSetups, 4, &intro::sClActSetup,
                         &intro::sCameraPosition, &intro::sCameraUpVector, &intro::sCameraTarget, intro::sLights,
                         TEX_512K, PLTT_32K, 1, 0};

// ---------------------------------------------------------------- the common form

void BlendAndWindowsOff() {
  // Runs on creation and again on release, so blends and windows left by the scene before do not
  // affect the demo, and the demo's do not affect the next scene.
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

DemoGraphic *Allocate(HeapID heap) {
  DemoGraphic *f = (DemoGraphic *)QJL_HeapAlloc(heap, sizeof(DemoGraphic), TRUE);
  // The zeroes matter: the release code tells by a null vblank, light or camera that the frame has
  // none.
  std::memset(f, 0, sizeof *f);
  return f;
}

void SetUpEngines(const QJL_BGSysVRAMBanks *vram, u32 layout) {
  QJL_BGSysInitVRAM(0);
  // The intro passes null because its banks depend on the mode; it assigns them right after this
  // function.
  if (vram) QJL_BGSysSetVRAMBanks(vram);
  QJL_BGSysSetDisplayLayout(layout);
  QJL_BGSysEnableEngines();
  // All planes start hidden. BuildRows, ClActInit and G3DInitCommon later switch on the ones they
  // set up.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
}

bool RowWanted(const DemoGraphicBGSetup &row, int which) {
  // Layers 0 to 3 belong to the main screen and higher ones to the sub screen, so a row for layer
  // 4 is skipped with -1 and taken with 1.
  return which == 0 || (which < 0 ? row.layer <= 3 : row.layer > 3);
}

// which: 0 every row, -1 the main screen's rows, 1 the sub screen's.
void BuildRows(const DemoGraphicBGSetup *rows, u32 count, int which) {
  for (u32 i = 0; i < count; i++) {
    if (!RowWanted(rows[i], which)) continue;
    // The layer is created first, cleared next and given its shown state last, so it does not
    // appear with old contents.
    QJL_BGSysCreateBG(rows[i].layer, &rows[i].header, rows[i].mode);
    QJL_BGSysClearBG(rows[i].layer);
    QJL_BGSysSetBGEnabled(rows[i].layer, rows[i].shown);
  }
}

// Must be given the same rows and the same which as BuildRows, so that it releases just the layers
// that were created.
void ReleaseRows(const DemoGraphicBGSetup *rows, u32 count, int which) {
  for (u32 i = 0; i < count; i++)
    if (RowWanted(rows[i], which)) QJL_BGSysReleaseBG(rows[i].layer);
}

// The background system and the window allocator have to exist before the layers are built; BGFree
// takes them down in the reverse order.
void BGInit(DemoGraphic *f, const Instance &in, HeapID heap, int which) {
  f->bg = 0;
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(in.lcd);
  BuildRows(in.bg, in.bgRows, which);
}

void BGFree(DemoGraphic *f, const Instance &in, int which) {
  ReleaseRows(in.bg, in.bgRows, which);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  f->bg = 0;
}

void ClActInit(DemoGraphic *f, const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *vram, u16 actors, HeapID heap) {
  f->unit = nullptr;
  ClActSys_Create(setup, vram, heap);
  f->unit = ClActUnit_Create(actors, 0, heap);
  ClActUnit_UseSystemRenderer(f->unit);
  // SetUpEngines hid the sprite planes along with the others, so both screens need theirs switched
  // on again.
  QJL_BGSysSetBGEnabledA(SPRITE_LAYER, 1);
  QJL_BGSysSetBGEnabledB(SPRITE_LAYER, 1);
}

// Undoes ClActInit in reverse: the unit goes before the system it was created in.
void ClActFree(DemoGraphic *f) {
  ClActUnit_Delete(f->unit);
  ClActSys_Delete();
  f->unit = nullptr;
}

QJL_G3DCamera *CreateCamera(const Instance &in, HeapID heap) {
  // The projection takes the sine and cosine of half the field of view, not the angle itself.
  return QJL_G3DCameraCreate(QJL_G3D_PRJ_PERSP, FX_SinIdx(HALF_ANGLE), FX_CosIdx(HALF_ANGLE), ASPECT, 0, NEAR, FAR, 0,
                             in.position, in.up, in.target, heap);
}

void G3dSysInit(DemoGraphic *f, const Instance &in, HeapID heap, void (*setup)(void)) {
  QJL_G3DSysCreate(0, in.texUnits, 0, in.plttUnits, 0, heap, setup);
  f->camera = CreateCamera(in, heap);
}

// Both handles are optional: the frames built by CreateCommon have no light set, and the 3D demo's
// has no camera.
void G3dSysFree(DemoGraphic *f) {
  if (f->light) QJL_G3DLightFree(f->light);
  f->light = nullptr;
  if (f->camera) QJL_G3DCameraFree(f->camera);
  f->camera = nullptr;
  QJL_G3DSysFree();
}

// The 3D set-up every instance runs in place of the system's defaults.
void G3DInitCommon(const QJL_G3DLightData *lights, u32 bg0Priority, u32 sortMode, bool viaBGSys) {
  // The 3D picture comes out on main layer 0, so that plane has to be shown.
  QJL_BGSysSetBGEnabledA(MAIN_LAYER_0, 1);
  // The 3D demo sets the priority through the background system; the other instances set it
  // directly.
  if (viaBGSys) QJL_BGSysSet3DBGPriority(bg0Priority);
  else G2_SetBG0Priority(bg0Priority);
  G3X_SetShading(1);
  G3X_AntiAlias(0);
  G3X_AlphaTest(0, 0);
  G3X_AlphaBlend(1);
  G3X_EdgeMarking(0);
  G3X_SetFog(0, 0, 0, 0);
  // Black with alpha 0 at the farthest depth, 0x7fff: where no polygon is drawn, the 2D layers
  // behind show through. Polygon id 63 is the highest there is.
  G3X_SetClearColor(0, 0, 0x7fff, 63, 0);
  // The corners are inclusive, so 255 and 191 cover the full 256 by 192 screen.
  G3_ViewPort(0, 0, 255, 191);
  // Reads G3D_LIGHTS entries, so a table passed in must have that many.
  for (u8 i = 0; i < G3D_LIGHTS; i++) QJL_G3DSysLightSet(i, &lights[i]);
  QJL_G3DSysSetSwapBufferParams(sortMode, 0);
}

void VBlankCommon() {
  // Background and sprite updates run here in V-blank, while the display is not drawing. Both
  // systems must exist, which is why the task is added last and removed first.
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Call it before the frame's models are drawn, and the matching End3D after them. A frame without
// a camera skips the camera flush.
void Begin3DWithCamera(const DemoGraphic *f) {
  QJL_G3DSysReset();
  if (f->camera) QJL_G3DCameraFlush(f->camera);
  QJL_G3DSysMtxViewFlush();
}

// The steps depend on each other: the engines and banks come before the layers and sprites that
// use them. FreeCommon needs the same Instance and bgWhich to release what was built here.
DemoGraphic *CreateCommon(const Instance &in, u32 layout, HeapID heap, QJL_TCBFunc vblank, void (*setup)(void),
                          int bgWhich) {
  DemoGraphic *f = Allocate(heap);
  BlendAndWindowsOff();
  SetUpEngines(in.vram, layout);
  QJL_TextRndInitColorIndexLUT();
  BGInit(f, in, heap, bgWhich);
  ClActInit(f, in.clact, in.vram, ACTORS, heap);
  G3dSysInit(f, in, heap, setup);
  // Added last, so the V-blank task does not run while the frame is half built.
  f->vblank = QJL_VBlankTCBAdd(vblank, f, 0);
  return f;
}

void FreeCommon(DemoGraphic *f, const Instance &in, int bgWhich) {
  // The task goes first, since it uses the systems that are freed below.
  if (f->vblank) QJL_TCBRemove(f->vblank);
  f->vblank = nullptr;
  G3dSysFree(f);
  ClActFree(f);
  BGFree(f, in, bgWhich);
  QJL_TextRndResetColorIndexLUT();
  BlendAndWindowsOff();
  std::memset(f, 0, sizeof *f);
  QJL_HeapFree(f);
}

} // namespace

// ---------------------------------------------------------------- end screen

static void TheEndGraphic_VBlank(QJL_TCB *, void *) { VBlankCommon(); }
// The 3D system's callback takes no arguments, so each instance has a small function of its own
// that names its tables.
static void TheEndGraphic_G3DInit(void) { G3DInitCommon(kTheEnd.lights, kTheEnd.bg0Priority, kTheEnd.sortMode, false); }

DemoGraphic *TheEndGraphic_Create(u32 layout, HeapID heap) {
  return CreateCommon(kTheEnd, layout, heap, TheEndGraphic_VBlank, TheEndGraphic_G3DInit, 0);
}
void TheEndGraphic_Free(DemoGraphic *frame) { FreeCommon(frame, kTheEnd, 0); }
// Draws the sprites in the main loop; ClActSys_VBlank in the V-blank task is the other half of the
// work.
void TheEndGraphic_Update(DemoGraphic *) { ClActSys_Draw(); }

// ---------------------------------------------------------------- evolution

static void EvolutionDemoGraphic_VBlank(QJL_TCB *, void *) { VBlankCommon(); }
static void EvolutionDemoGraphic_G3DInit(void) {
  G3DInitCommon(kEvolution.lights, kEvolution.bg0Priority, kEvolution.sortMode, false);
}

DemoGraphic *EvolutionDemoGraphic_Create(u32 layout, HeapID heap) {
  // The -1 builds the main screen's rows alone. The sub screen's wait for
  // EvolutionDemoGraphic_InitSubBG, which the scene calls when it needs them.
  return CreateCommon(kEvolution, layout, heap, EvolutionDemoGraphic_VBlank, EvolutionDemoGraphic_G3DInit, -1);
}
// Sub layers not freed by the scene go with the background system itself.
void EvolutionDemoGraphic_Free(DemoGraphic *frame) { FreeCommon(frame, kEvolution, -1); }
void EvolutionDemoGraphic_Update(DemoGraphic *) { ClActSys_Draw(); }
void EvolutionDemoGraphic_Begin3D(DemoGraphic *frame) { Begin3DWithCamera(frame); }
// Requests the buffer swap once the frame's polygons have been sent.
void EvolutionDemoGraphic_End3D(DemoGraphic *) { QJL_G3DSysReqSwapBuffers(); }
ClActUnit *EvolutionDemoGraphic_GetClActUnit(DemoGraphic *frame) { return frame->unit; }

void EvolutionDemoGraphic_InitSubBG(DemoGraphic *) {
  // Sets up the sub engine alone, so the main screen's layers stay as they are. The background
  // system must already exist, so the frame has to be created first.
  QJL_BGSysSetLCDConfigForEngine(kEvolution.lcd, 1);
  BuildRows(kEvolution.bg, kEvolution.bgRows, 1);
}

// The main layers stay up; EvolutionDemoGraphic_Free releases those.
void EvolutionDemoGraphic_FreeSubBG(DemoGraphic *) { ReleaseRows(kEvolution.bg, kEvolution.bgRows, 1); }

// ---------------------------------------------------------------- egg hatching

static void EggDemoGraphic_VBlank(QJL_TCB *, void *) { VBlankCommon(); }
static void EggDemoGraphic_G3DInit(void) { G3DInitCommon(kEgg.lights, kEgg.bg0Priority, kEgg.sortMode, false); }

DemoGraphic *EggDemoGraphic_Create(u32 layout, HeapID heap) {
  // The 0 builds the rows of both screens, so the release below passes 0 as well.
  return CreateCommon(kEgg, layout, heap, EggDemoGraphic_VBlank, EggDemoGraphic_G3DInit, 0);
}
void EggDemoGraphic_Free(DemoGraphic *frame) { FreeCommon(frame, kEgg, 0); }
void EggDemoGraphic_Update(DemoGraphic *) { ClActSys_Draw(); }
void EggDemoGraphic_Begin3D(DemoGraphic *frame) { Begin3DWithCamera(frame); }
void EggDemoGraphic_End3D(DemoGraphic *) { QJL_G3DSysReqSwapBuffers(); }
ClActUnit *EggDemoGraphic_GetClActUnit(DemoGraphic *frame) { return frame->unit; }

// ---------------------------------------------------------------- link battle demo

static void CommBtlDemoGraphic_VBlank(QJL_TCB *, void *) { VBlankCommon(); }
static void CommBtlDemoGraphic_G3DInit(void) {
  G3DInitCommon(kCommBtl.lights, kCommBtl.bg0Priority, kCommBtl.sortMode, false);
}

DemoGraphic *CommBtlDemoGraphic_Create(u32 layout, HeapID heap) {
  return CreateCommon(kCommBtl, layout, heap, CommBtlDemoGraphic_VBlank, CommBtlDemoGraphic_G3DInit, 0);
}
void CommBtlDemoGraphic_Free(DemoGraphic *frame) { FreeCommon(frame, kCommBtl, 0); }
void CommBtlDemoGraphic_Update(DemoGraphic *) { ClActSys_Draw(); }
void CommBtlDemoGraphic_Begin3D(DemoGraphic *frame) { Begin3DWithCamera(frame); }
void CommBtlDemoGraphic_End3D(DemoGraphic *) { QJL_G3DSysReqSwapBuffers(); }
ClActUnit *CommBtlDemoGraphic_GetClActUnit(DemoGraphic *frame) { return frame->unit; }

// ---------------------------------------------------------------- 3D demo

static QJL_G3DLightTable LightList(const u8 *rows, u8 count) {
  // The count comes from the ROM and the row array is fixed, so a larger count is cut to
  // DEMO_GRAPHIC_LIGHT_ROWS. The table points at the rows and does not copy them.
  return {rows, (u8)(count < DEMO_GRAPHIC_LIGHT_ROWS ? (u32)count : (u32)DEMO_GRAPHIC_LIGHT_ROWS)};
}

static void Demo3DGraphic_VBlank(QJL_TCB *, void *work) {
  // A dual-3D frame creates neither the background nor the sprite system, so there is nothing to
  // update.
  if (((DemoGraphic *)work)->dual3D) return;
  VBlankCommon();
}

static void Demo3DGraphic_G3DInit(void) { G3DInitCommon(demo3d::sDemo3DLights, 0, 0, true); }

DemoGraphic *Demo3DGraphic_Create(u32 layout, u32 sceneId, HeapID heap) {
  DemoGraphic *f = Allocate(heap);
  // Decided once and kept in the frame, because the update and release steps must follow the same
  // path as creation. A refused scene id counts as single 3D.
  f->dual3D = Demo3DData_IsDual3D(sceneId);
  const QJL_BGSysVRAMBanks *vram = &demo3d::sDemo3DVRAMConfigs[f->dual3D ? 1 : 0];
  BlendAndWindowsOff();
  SetUpEngines(vram, layout);
  QJL_TextRndInitColorIndexLUT();
  if (!f->dual3D) {
    QJL_BGSysCreate(heap);
    BmpWin_InitAllocator(heap);
    QJL_BGSysSetLCDConfig(&demo3d::sDemo3DLCDConfig);
    BuildRows(demo3d::sDemo3DBGSetups, 4, 0);
    // Paired with QJL_BGSysFreeFilledChar in Demo3DGraphic_Free, which has to come before layer 1
    // is released.
    QJL_BGSysFillChar(1, 0, 1, 0);
    ClActInit(f, &demo3d::sDemo3DClActSetup, vram, DEMO3D_ACTORS, heap);
    f->vblank = QJL_VBlankTCBAdd(Demo3DGraphic_VBlank, f, 0);
  }
  QJL_G3DSysCreate(0, TEX_256K, 0, PLTT_64K, 0, heap, Demo3DGraphic_G3DInit);
  const QJL_G3DLightTable table = LightList(demo3d::sDemo3DLightSetupListRows, demo3d::sDemo3DLightSetupListCount);
  // The callback has already set the plain lights. This light set stays in the frame for the
  // SetLight functions to change later.
  f->light = QJL_G3DLightCreate(&table, heap);
  QJL_G3DLightFlush(f->light);
  return f;
}

void Demo3DGraphic_Free(DemoGraphic *frame) {
  if (frame->vblank) QJL_TCBRemove(frame->vblank);
  frame->vblank = nullptr;
  // Frees the light set and the 3D system in both kinds of scene; the camera is null here and is
  // skipped.
  G3dSysFree(frame);
  // Skipped for a dual-3D frame, which made none of these. The order is the reverse of creation,
  // with the layers hidden before they are released.
  if (!frame->dual3D) {
    ClActFree(frame);
    QJL_BGSysFreeFilledChar(1, 1, 0);
    for (const DemoGraphicBGSetup &row : demo3d::sDemo3DBGSetups) {
      QJL_BGSysSetBGEnabled(row.layer, 0);
      QJL_BGSysReleaseBG(row.layer);
    }
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
  }
  QJL_TextRndResetColorIndexLUT();
  BlendAndWindowsOff();
  std::memset(frame, 0, sizeof *frame);
  QJL_HeapFree(frame);
}

void Demo3DGraphic_Update(DemoGraphic *frame) {
  if (!frame->dual3D) ClActSys_Draw();
}

// The 3D demo engine flushes its own camera.
void Demo3DGraphic_Begin3D(DemoGraphic *) {
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
}
void Demo3DGraphic_End3D(DemoGraphic *) { QJL_G3DSysReqSwapBuffers(); }
ClActUnit *Demo3DGraphic_GetClActUnit(DemoGraphic *frame) { return frame->unit; }

void Demo3DGraphic_SetLightColors(DemoGraphic *frame, const u16 *colors) {
  // The array must hold G3D_LIGHTS colours. They are all stored first and then sent with a single
  // flush.
  for (u8 i = 0; i < G3D_LIGHTS; i++) QJL_G3DLightSetColor(frame->light, i, &colors[i]);
  QJL_G3DLightFlush(frame->light);
}

void Demo3DGraphic_SetLightColor(DemoGraphic *frame, u32 light, u16 color) {
  // A light number past the last is ignored. There is no flush here, unlike in
  // Demo3DGraphic_SetLightColors.
  if (light < G3D_LIGHTS) QJL_G3DLightSetColor(frame->light, (u8)light, &color);
}

void Demo3DGraphic_SetLightVector(DemoGraphic *frame, u32 light, const VEC_Fx16 *direction) {
  if (light >= G3D_LIGHTS) return;
  VEC_Fx16 n;
  // The hardware lighting expects a direction of length 1. The result goes to a local, so the
  // caller's vector keeps its length.
  VEC_Fx16Normalize(direction, &n);
  QJL_G3DLightSetDirVector(frame->light, (u8)light, &n);
}

// ---------------------------------------------------------------- intro

static void IntroGraphic_VBlank(QJL_TCB *, void *) { VBlankCommon(); }
static void IntroGraphic_G3DInit(void) { G3DInitCommon(kIntro.lights, kIntro.bg0Priority, kIntro.sortMode, false); }

// Modes 7 and 10 use the named set-up; all others use the plain one.
static bool IntroNamed(u32 mode) { return mode == INTRO_NAMED_A || mode == INTRO_NAMED_B; }

static void IntroBG_InitNamed(HeapID heap) {
  // Pairs with sBGSetupsNamed by position, so the two must keep the same order: entry 3 is layer
  // 4, the first of the sub screen.
  static const u8 kLayers[5] = {1, 2, 3, 4, 6};
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&intro::sLCDConfig);
  for (u32 i = 0; i < 5; i++) QJL_BGSysCreateBG(kLayers[i], &intro::sBGSetupsNamed[i], 0);
  // Layer 2 is created but left out here, so it stays hidden until something else shows it.
  for (u32 layer : {1u, 3u, 4u, 6u}) QJL_BGSysSetBGEnabled(layer, 1);
}

DemoGraphic *IntroGraphic_Create(u32 layout, u32 introMode, HeapID heap) {
  const bool named = IntroNamed(introMode);
  DemoGraphic *f = Allocate(heap);
  BlendAndWindowsOff();
  SetUpEngines(nullptr, layout);
  // Comes after SetUpEngines, which resets the VRAM state first, and before any layer is created
  // in these banks.
  QJL_BGSysSetVRAMBanks(named ? &intro::sVRAMConfigNamed : &intro::sVRAMConfig);
  if (named) IntroBG_InitNamed(heap);
  else BGInit(f, kIntro, heap, 0);
  ClActInit(f, &intro::sClActSetup, &intro::sVRAMConfig, ACTORS, heap);
  // The named set-up has half the texture memory of the plain one, 2 units against 4, with the
  // same palette size.
  QJL_G3DSysCreate(0, named ? TEX_256K : TEX_512K, 0, PLTT_32K, 0, heap, IntroGraphic_G3DInit);
  f->camera = CreateCamera(kIntro, heap);
  const FX_fx32 zFar = INTRO_FAR, zNear = INTRO_NEAR;
  // The shared camera is made with the common 1 to 1024 range, so the intro widens it at both ends
  // afterwards.
  QJL_G3DCameraSetProjectionZFar(f->camera, &zFar);
  QJL_G3DCameraSetProjectionZNear(f->camera, &zNear);
  const QJL_G3DLightTable table =
      named ? LightList(intro::sLightSetupListNamedRows, intro::sLightSetupListNamedCount)
            : LightList(intro::sLightSetupListRows, intro::sLightSetupListCount);
  f->light = QJL_G3DLightCreate(&table, heap);
  QJL_G3DLightFlush(f->light);
  QJL_TextRndInitColorIndexLUT();
  f->vblank = QJL_VBlankTCBAdd(IntroGraphic_VBlank, f, 0);
  return f;
}

void IntroGraphic_Free(DemoGraphic *frame) {
  // Removed before anything is freed, as the task still updates the backgrounds and sprites.
  if (frame->vblank) QJL_TCBRemove(frame->vblank);
  frame->vblank = nullptr;
  G3dSysFree(frame);
  ClActFree(frame);
  // The layers go with the background system as a whole.
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  BlendAndWindowsOff();
  std::memset(frame, 0, sizeof *frame);
  QJL_HeapFree(frame);
}

// A shown main layer 2 drifts one pixel a frame.
void IntroGraphic_Update(DemoGraphic *) {
  ClActSys_Draw();
  // The mask is tested each frame, so the drift stops while the layer is hidden. In the named
  // set-up it cannot start before layer 2 is shown.
  if (QJL_BGSysGetEnabledBGsA() & MAIN_LAYER_2) QJL_BGSysMoveBGReq(2, 1, 1);
}

void IntroGraphic_Begin3D(DemoGraphic *frame) {
  // The camera is flushed before the reset here and after it in Begin3DWithCamera; in both the
  // view matrix flush comes last.
  if (frame->camera) QJL_G3DCameraFlush(frame->camera);
  QJL_G3DSysReset();
  QJL_G3DSysMtxViewFlush();
}
void IntroGraphic_End3D(DemoGraphic *) { QJL_G3DSysReqSwapBuffers(); }
ClActUnit *IntroGraphic_GetClActUnit(DemoGraphic *frame) { return frame->unit; }

} // namespace QZ_NS
