// The status screen's display: both engines' layers, the creature sprite's
// camera, the shared sprite resources, the text tools and the button bar;
// and what runs every frame whatever the page: the palette pulse and the
// slow diagonal scroll of the backdrop.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/services.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/tcb.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

namespace QZ_NS {

// This table is empty in the source, like those after it. QZ_ASSET registers each one under a
// name, with a string that gives the width of its elements.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVramBanks = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sVramBanks", sVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sLCDConfig", sLCDConfig, "s32")
// Main layers 1-3, then sub layers 0-3 (BG system layers 4-7).
QZ_MACHDATA static QJL_BGSysHeader sLayers[7] = {};
// The layout string spells out one header's field widths seven times, once for each row of
// sLayers, so a change to the number of rows or to the header's fields has to be made there too.
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sLayers", sLayers,
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static VEC_Vec sCameraEye = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sCameraEye", sCameraEye, "s32")
QZ_MACHDATA static VEC_Vec sCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sCameraUp", sCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sCameraTarget", sCameraTarget, "s32")
QZ_MACHDATA static u16 sEdgeColours[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sEdgeColours", sEdgeColours, "u16")
QZ_MACHDATA static u8 sBarX[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sBarX", sBarX, "u8")
QZ_MACHDATA static u8 sBarSeq[8] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sBarSeq", sBarSeq, "u8")
// Colours 6-9 of sprite palette 3 pulse from the first row to the second.
QZ_MACHDATA static u16 sPulseFrom[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sPulseFrom", sPulseFrom, "u16")
QZ_MACHDATA static u16 sPulseTo[4] = {};
QZ_ASSET(QZ_GAME_CODE, "vstatus_disp_sPulseTo", sPulseTo, "u16")

namespace {
enum : u32 {
  STATUS_ARC = 77,
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE = 5,
  MSG_ARC = 2,
  MSG_FILE = 179,
  PRINT_BUDGET = 4096,
  ROW_TEXT = 14,
  ROW_BAR = 9,
  ROW_UI_SUB = 13,
  LAYER_BAR = 1,
  LAYER_CHARS = 2,
  LAYER_BACK = 3,
  LAYER_SUB_1 = 5,
  LAYER_SUB_2 = 6,
  LAYER_SUB_BACK = 7,
  ACTORS = 96,
  ACTOR_PRIORITY = 10,
  BAR_Y = 168,
  SHORTCUT_Y = 172,
  CHAR_SLOTS = 110,
  MCSS_SLOTS = 2,
  // The phase is 16 bits wide, so at 0x400 a frame it comes round after 65536 / 1024 = 64 frames.
  PULSE_STEP = 0x400,
  BRIGHTEN = 10,
  GFD_OBJ_PLTT_MAIN = 14,
  MAIN_SURFACE = 0,
  TYPES = 17,
  DISP_GRAPHICS = 1,
  BG_MODE_0 = 0,
  BG0_3D = 1,
  BG_TEXT = 0,
  FX_UNIT = 4096,
  SCROLL_ADD_X = 1,
  SCROLL_ADD_Y = 4,
};

// res indexes.
enum : u32 {
  // The order matters: 0-11 are palettes, 12-24 characters, 25-37 cell animations, and from 38 on
  // the type icons' characters. VStatus_FreeResources picks the release call from these ranges
  // alone, so a new entry must go inside its own group and the bounds below must move with it.
  R_PLTT_BAR = 0, R_PLTT_BALL, R_PLTT_MARK, R_PLTT_TYPE, R_PLTT_TYPE_SUB, R_PLTT_UI_SUB, R_PLTT_PULSE, R_PLTT_SUB,
  R_PLTT_PULSE13, R_PLTT_INFECT, R_PLTT_STATUS, R_PLTT_14,
  R_CHR_TABS = 12, R_CHR_BAR, R_CHR_BALL, R_CHR_MARK, R_CHR_UI56, R_CHR_UI57, R_CHR_UI58, R_CHR_UI2, R_CHR_17,
  R_CHR_16, R_CHR_INFECT, R_CHR_STATUS, R_CHR_15,
  R_CEL_TABS = 25, R_CEL_BAR, R_CEL_BALL, R_CEL_MARK, R_CEL_TYPE, R_CEL_TYPE_0, R_CEL_UI5, R_CEL_83, R_CEL_82,
  R_CEL_INFECT, R_CEL_STATUS, R_CEL_84, R_CEL_81,
  R_CHR_TYPES = 38,
  R_FIRST_CHARS = 12,
  R_FIRST_CELLS = 25,
};

HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }

// A null archive counts as having no members, so callers can pass on a handle that failed to open
// and simply get -1 from the loaders below.
bool Has(QJL_ArcTool *arc, u32 file) { return arc && file < QJL_ArcToolGetDataMax(arc); }

// The slot is a palette row. A row is 16 colours of two bytes, so slot 11 starts at byte 352. The
// result is the registered id, or -1 if the archive lacks the file.
s32 Pltt(QJL_ArcTool *arc, u32 file, u32 vram, u32 slot, u32 count, HeapID heap) {
  return Has(arc, file) ? ClActSys_LoadPlttRange(arc, file, vram, slot * 32, 0, count, heap) : -1;
}
s32 Chars(QJL_ArcTool *arc, u32 file, u32 vram, HeapID heap) {
  return Has(arc, file) ? ClActSys_LoadChars(arc, file, FALSE, vram, heap) : -1;
}
// Cells are useless without their animation, so both members must exist before either is loaded.
s32 Cells(QJL_ArcTool *arc, u32 cell, u32 anim, HeapID heap) {
  return Has(arc, cell) && Has(arc, anim) ? ClActSys_LoadCellAnims(arc, cell, anim, heap) : -1;
}

// BG system layer of each set-up row.
const u8 kLayers[7] = {1, 2, 3, 4, 5, 6, 7};

// Blends two 15-bit colours one 5-bit channel at a time, with t = 0 giving a and t = 1 giving b.
// The cast drops the fraction towards zero: from 20 to 10 at t = 0.25 the change is -2.5, taken as
// -2, which gives 18. Bit 15 is not carried over.
u16 Mix(u16 a, u16 b, float t) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 ca = a >> shift & 31, cb = b >> shift & 31;
    s32 c = ca + (s32)(t * (float)(cb - ca));
    // The clamp keeps a channel inside its five bits; a larger value would spill into the next
    // channel when shifted.
    c = c < 0 ? 0 : c > 31 ? 31 : c;
    out |= (u16)(c << shift);
  }
  return out;
}

// Adds 10 to each channel and stops at 31, so 5 becomes 15 but 25 becomes 31.
u16 Brighter(u16 a) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const u32 c = (a >> shift & 31) + BRIGHTEN;
    out |= (u16)((c > 31 ? 31 : c) << shift);
  }
  return out;
}

// chars, pltt and cells are indexes into w->res, not loaded ids. If one of the three failed to
// load, or there is no actor unit, the result is null, which is why callers test each actor before
// using it.
ClActor *MakeActor(VStatusWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq) {
  const s32 c = w->res[chars], p = w->res[pltt], a = w->res[cells];
  if (!w->actorUnit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, ACTOR_PRIORITY, 0};
  ClActor *actor = ClActor_Create(w->actorUnit, (u16)c, (u16)p, (u16)a, &s, MAIN_SURFACE, Heap(w));
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

} // namespace

// ---------------------------------------------------------------- set-up

void VStatus_CreateBG(const QJL_BGSysHeader *setup, u32 layer, u32 mode) {
  // A layer that can't be created is left alone: it is neither enabled nor given a screen.
  if (!QJL_BGSysCreateBG(layer, setup, mode)) return;
  QJL_BGSysSetBGEnabled(layer, TRUE);
  // The screen is cleared before it is loaded, so the layer starts from an empty map.
  QJL_BGSysClearScr(layer);
  QJL_BGSysLoadScr(layer);
}

// The order of the steps carries the dependencies: planes are hidden while memory is laid out, the
// banks are set before the BG system is created, the layers follow that system, and the actor unit
// and camera follow the actor and 3D systems. VStatus_ExitGraphics takes it all down again.
void VStatus_InitGraphics(VStatusWork *w) {
  const HeapID heap = Heap(w);
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  for (u32 screen = 0; screen < 2; screen++) {
    Wipe_SetScreenCovered(screen, 0);
    Wipe_HideWindows(screen);
  }
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetDispSelect(0);
  QJL_BGSysSetVRAMBanks(&sVramBanks);
  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (u32 i = 0; i < 7; i++) VStatus_CreateBG(&sLayers[i], kLayers[i], BG_TEXT);
  // Layer 0 has no row in kLayers, so it is the one layer switched on without going through
  // VStatus_CreateBG.
  QJL_BGSysSetBGEnabled(0, TRUE);
  // The weights are sixteenths: BG2 counts 13/16 and whatever lies under it counts in full. A
  // channel of 16 over one of 8 gives 13 + 8 = 21, and sums past 31 saturate, so the blend
  // brightens.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, 13, 16);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, 13, 16);
  // The shared split-screen set-up is copied, so the larger character slot count applies to this
  // screen only.
  ClActSysSetup setup = gClActSysSetupSplitScreens;
  setup.charSlots = CHAR_SLOTS;
  ClActSys_Create(&setup, &sVramBanks, heap);
  w->actorUnit = ClActUnit_Create(ACTORS, ACTOR_PRIORITY, heap);
  if (w->actorUnit) ClActUnit_UseSystemRenderer(w->actorUnit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, heap, nullptr);
  // 4096 is 1.0 in this fixed-point format. The view is orthographic, 256 units wide and 192 high,
  // so one unit covers one pixel of the screen and sprites can be placed in pixel terms.
  w->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 192 * FX_UNIT, 0, 0, 256 * FX_UNIT, 128 * FX_UNIT, 512 * FX_UNIT, 0,
                                  &sCameraEye, &sCameraUp, &sCameraTarget, heap);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  G3X_SetEdgeColorTable(sEdgeColours);
  G3X_EdgeMarking(FALSE);
  QJL_G3DSysSetSwapBufferParams(0, 0);
  G2_SetBG0Priority(0);
  w->mcssSys = MCSSSys_Create(MCSS_SLOTS, heap);
  if (w->mcssSys) {
    MCSSSys_SetTexBase(w->mcssSys, 0);
    MCSSSys_SetOffsetScale(w->mcssSys, 0x10000);
  }
}

// Waiting transfers are dropped first, then each object goes before the system it was made in: the
// camera before the 3D system, the actor unit before the actor system, the layers before the BG
// system. The three handles that can be null are tested and cleared.
void VStatus_ExitGraphics(VStatusWork *w) {
  QVS_GfdClearVramTransferManagerTask();
  if (w->mcssSys) MCSSSys_Free(w->mcssSys), w->mcssSys = nullptr;
  if (w->camera) QJL_G3DCameraFree(w->camera), w->camera = nullptr;
  QJL_G3DSysFree();
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit), w->actorUnit = nullptr;
  ClActSys_Delete();
  // Every layer made here is released, sub layer 0 (4) with the others.
  for (u32 layer : {4u, 5u, 6u, 7u, 3u, 2u, 1u, 0u}) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

// Fills w->res from two archives, the screen's own and the shared UI one. Ids are stored even when
// they are -1, and later users test for that. The BG and sprite systems from VStatus_InitGraphics
// must already exist.
void VStatus_LoadResources(VStatusWork *w) {
  const HeapID heap = Heap(w);
  s32 *res = w->res;
  // The game version only changes which backdrop palettes are used: files 1 and 3 for version 23,
  // files 0 and 2 otherwise.
  const BOOL first = getGameVersion() == 23;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(STATUS_ARC, heap);
  if (arc) {
    if (Has(arc, first ? 1 : 0)) QJL_G2DIOLoadArcVCLRDefault(arc, first ? 1 : 0, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
    if (Has(arc, 10)) QJL_BGSysLoadArcVCGRStatic(arc, 10, LAYER_CHARS, 0, 0, FALSE, heap);
    if (Has(arc, 72)) QJL_G2DIOLoadVSCRSync(arc, 72, LAYER_BACK, 0, 0, 0, FALSE, heap);
    if (Has(arc, first ? 3 : 2)) QJL_G2DIOLoadArcVCLRDefault(arc, first ? 3 : 2, G2DIO_PLTT_SUB_BG, 0, 0, heap);
    if (Has(arc, 12)) QJL_BGSysLoadArcVCGRStatic(arc, 12, LAYER_SUB_2, 0, 0, FALSE, heap);
    if (Has(arc, 11)) QJL_BGSysLoadArcVCGRStatic(arc, 11, LAYER_SUB_1, 0, 0, FALSE, heap);
    if (Has(arc, 73)) QJL_G2DIOLoadVSCRSync(arc, 73, LAYER_SUB_BACK, 0, 0, 0, FALSE, heap);
    if (Has(arc, 67)) QJL_G2DIOLoadVSCRSync(arc, 67, LAYER_SUB_1, 0, 0, 0, FALSE, heap);
    // Sprite palette rows are shared out by hand between both archives. On the main screen rows
    // 0-3 are the bar, 4 status, 5 infection, 6 markings, 7 the ball, 8-10 types, 11-12 and 13 the
    // pulse, and 14 the last one. On the sub screen 0-4, 5-7 and 8 are taken. A wider load would
    // overwrite its neighbour.
    res[R_PLTT_BAR] = Pltt(arc, 5, CLACT_VRAM_MAIN, 0, 4, heap);
    res[R_PLTT_PULSE] = Pltt(arc, 7, CLACT_VRAM_MAIN, 11, 2, heap);
    res[R_PLTT_SUB] = Pltt(arc, 8, CLACT_VRAM_SUB, 0, 5, heap);
    res[R_PLTT_PULSE13] = Pltt(arc, 6, CLACT_VRAM_MAIN, 13, 1, heap);
    res[R_PLTT_14] = Pltt(arc, 4, CLACT_VRAM_MAIN, 14, 1, heap);
    res[R_CHR_TABS] = Chars(arc, 13, CLACT_VRAM_MAIN, heap);
    res[R_CHR_17] = Chars(arc, 17, CLACT_VRAM_MAIN, heap);
    res[R_CHR_16] = Chars(arc, 16, CLACT_VRAM_MAIN, heap);
    res[R_CHR_15] = Chars(arc, 15, CLACT_VRAM_MAIN, heap);
    res[R_CEL_TABS] = Cells(arc, 80, 131, heap);
    res[R_CEL_83] = Cells(arc, 83, 134, heap);
    res[R_CEL_82] = Cells(arc, 82, 133, heap);
    res[R_CEL_84] = Cells(arc, 84, 135, heap);
    res[R_CEL_81] = Cells(arc, 81, 132, heap);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    if (Has(ui, AppMenuCommon_GetBarBgPaletteFile()))
      QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, ROW_BAR * 32, 32, heap);
    if (Has(ui, AppMenuCommon_GetBarBgCharFile()))
      QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), LAYER_BAR, 0, 0, FALSE, heap);
    if (Has(ui, AppMenuCommon_GetBarScreenFile()))
      QJL_G2DIOLoadVSCRSync(ui, AppMenuCommon_GetBarScreenFile(), LAYER_BAR, 0, 0, 0, FALSE, heap);
    // Rows 21-23 of the bar's screen are switched to palette 9, where the bar's colours were
    // loaded above. This has to follow the screen load, which would otherwise put its own palette
    // numbers back. Row 21 is pixel 168, the same height as BAR_Y.
    QJL_BGSysSetScrPaletteNo(LAYER_BAR, 0, 21, 32, 3, ROW_BAR);
    if (Has(ui, 0)) QJL_G2DIOLoadArcVCLR(ui, 0, G2DIO_PLTT_SUB_BG, 0, ROW_UI_SUB * 32, 32, heap);
    res[R_PLTT_BALL] = Pltt(ui, AppMenuCommon_GetBallPaletteFile(1), CLACT_VRAM_MAIN, 7, 1, heap);
    res[R_PLTT_MARK] = Pltt(ui, AppMenuCommon_GetMarkingIconPaletteFile(), CLACT_VRAM_MAIN, 6, 1, heap);
    res[R_PLTT_TYPE] = Pltt(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_MAIN, 8, 3, heap);
    res[R_PLTT_TYPE_SUB] = Pltt(ui, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 5, 3, heap);
    res[R_PLTT_UI_SUB] = Pltt(ui, 1, CLACT_VRAM_SUB, 8, 1, heap);
    res[R_PLTT_INFECT] = Pltt(ui, AppMenuCommon_GetVoskrusIconPaletteFile(), CLACT_VRAM_MAIN, 5, 1, heap);
    res[R_PLTT_STATUS] = Pltt(ui, AppMenuCommon_GetStatusIconPaletteFile(), CLACT_VRAM_MAIN, 4, 1, heap);
    res[R_CHR_BAR] = Chars(ui, AppMenuCommon_GetTouchBarCharFile(), CLACT_VRAM_MAIN, heap);
    res[R_CHR_BALL] = Chars(ui, AppMenuCommon_GetBallCharFile(1), CLACT_VRAM_MAIN, heap);
    res[R_CHR_MARK] = Chars(ui, AppMenuCommon_GetMarkingIconCharFile(2), CLACT_VRAM_MAIN, heap);
    res[R_CHR_UI56] = Chars(ui, 56, CLACT_VRAM_SUB, heap);
    res[R_CHR_UI57] = Chars(ui, 57, CLACT_VRAM_SUB, heap);
    res[R_CHR_UI58] = Chars(ui, 58, CLACT_VRAM_SUB, heap);
    res[R_CHR_UI2] = Chars(ui, 2, CLACT_VRAM_SUB, heap);
    res[R_CHR_INFECT] = Chars(ui, AppMenuCommon_GetVoskrusIconCharFile(2), CLACT_VRAM_MAIN, heap);
    res[R_CHR_STATUS] = Chars(ui, AppMenuCommon_GetStatusIconCharFile(), CLACT_VRAM_MAIN, heap);
    res[R_CEL_BAR] = Cells(ui, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2), heap);
    res[R_CEL_BALL] = Cells(ui, AppMenuCommon_GetBallCellFile(1, 2), AppMenuCommon_GetBallAnimFile(1, 2), heap);
    res[R_CEL_MARK] = Cells(ui, AppMenuCommon_GetMarkingIconCellFile(2), AppMenuCommon_GetMarkingIconAnimFile(2), heap);
    res[R_CEL_TYPE] = Cells(ui, AppMenuCommon_GetTypeIconCellFile(2), AppMenuCommon_GetTypeIconAnimFile(2), heap);
    res[R_CEL_TYPE_0] = Cells(ui, AppMenuCommon_GetTypeIconCellFile(0), AppMenuCommon_GetTypeIconAnimFile(0), heap);
    res[R_CEL_UI5] = Cells(ui, 5, 8, heap);
    res[R_CEL_INFECT] =
        Cells(ui, AppMenuCommon_GetVoskrusIconCellFile(2), AppMenuCommon_GetVoskrusIconAnimFile(2), heap);
    res[R_CEL_STATUS] =
        Cells(ui, AppMenuCommon_GetStatusIconCellFile(2), AppMenuCommon_GetStatusIconAnimFile(2), heap);
    // One character set for each of the 17 types, stored in a run from index 38 to 54, so a type
    // number can be added to the base to find its icon.
    for (u32 t = 0; t < TYPES; t++)
      res[R_CHR_TYPES + t] = Chars(ui, AppMenuCommon_GetTypeIconCharFile(t), CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(ui);
  }
  // The pages read from the same open archive, so it is closed only after all four have loaded. It
  // can be null here.
  VStaSub_LoadResources(w, w->sub, arc);
  VStaInfo_LoadResources(w, w->info, arc);
  VStaSkill_LoadResources(w, w->skill, arc);
  VStaRibbon_LoadResources(w, w->ribbon, arc);
  if (arc) QJL_ArcToolFree(arc);
  // The pulse's sources as loaded.
  std::memcpy(w->palCopy11, s_HW_OBJ_PLTT + 11 * 32, 32);
  std::memcpy(w->palCopy12, s_HW_OBJ_PLTT + 12 * 32, 32);
  // The whole row is copied to the output buffer too, because VStatus_AnimatePalettes recalculates
  // only colours 12-14 of it but sends all sixteen. These copies are read back from palette
  // memory, so they must come after the palette loads above.
  std::memcpy(w->palOut13, s_HW_OBJ_PLTT + 13 * 32, 32);
  std::memcpy(w->palCopy13, s_HW_OBJ_PLTT + 13 * 32, 32);
}

// The pages release theirs first, in the reverse of the order they were loaded in.
void VStatus_FreeResources(VStatusWork *w) {
  VStaRibbon_FreeResources(w, w->ribbon);
  VStaSkill_FreeResources(w, w->skill);
  VStaInfo_FreeResources(w, w->info);
  VStaSub_FreeResources(w, w->sub);
  for (u32 i = 0; i < VSTATUS_RES_COUNT; i++) {
    const s32 id = w->res[i];
    // A negative id marks a load that failed or an entry already released; setting -1 below makes
    // a second pass skip it.
    if (id < 0) continue;
    // The index tells the kind of resource, since the id alone doesn't: 11 is a palette, 24
    // characters, 25 cells, and 38 characters again.
    if (i < R_FIRST_CHARS) ClActSys_FreePltt((u32)id);
    else if (i >= R_FIRST_CELLS && i < R_CHR_TYPES) ClActSys_FreeCellAnims((u32)id);
    else ClActSys_FreeChars((u32)id);
    w->res[i] = -1;
  }
}

void VStatus_InitText(VStatusWork *w) {
  const HeapID heap = Heap(w);
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_FILE, heap);
  // The font's colours go to row 14, byte 448, on both screens, so a window using palette 14 reads
  // the same on either.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, ROW_TEXT * 32, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, ROW_TEXT * 32, 32, heap);
  const u16 colours[2] = {0x4E59, 0x6A52};
  // Replaces colours 9 and 10 of the sub screen's text row, at byte 448 + 18 = 466. It has to come
  // after the font palette load, which writes the whole row.
  GXS_LoadBGPltt(colours, ROW_TEXT * 32 + 9 * 2, sizeof colours);
  w->printQueue = PrintQueue_Create(PRINT_BUDGET, heap);
}

void VStatus_ExitText(VStatusWork *w) {
  // The queue goes first, emptied before it is freed, because waiting prints were queued with the
  // font that is freed below.
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->msgData) QJL_MsgDataFree(w->msgData), w->msgData = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

void VStatus_CreateActors(VStatusWork *w) {
  for (u32 i = 0; i < VSTATUS_BAR_ACTORS; i++) {
    // The page tabs, up to and including the ribbon tab, use their own characters and cells; the
    // remaining buttons use those of the shared touch bar. Both take their colours from the same
    // palette.
    const BOOL tab = i <= VSTATUS_BAR_RIBBON;
    w->barActors[i] = MakeActor(w, tab ? R_CHR_TABS : R_CHR_BAR, R_PLTT_BAR, tab ? R_CEL_TABS : R_CEL_BAR, sBarX[i],
                                i == VSTATUS_BAR_SHORTCUT ? SHORTCUT_Y : BAR_Y, sBarSeq[i]);
    if (w->barActors[i]) ClActor_SetVisible(w->barActors[i], TRUE);
  }
  for (ClActor *&t : w->typeActors) {
    // Type icons start with the first type's picture and stay hidden. The info page swaps in the
    // right characters, palette and position when it is drawn.
    t = MakeActor(w, R_CHR_TYPES, R_PLTT_TYPE, R_CEL_TYPE, 0, 0, 0);
    if (t) ClActor_SetVisible(t, FALSE);
  }
  // The loop above made everything visible, so these two tests only hide. In forget mode every
  // actor before the back button goes.
  if (w->param->mode == VSTATUS_MODE_FORGET)
    for (u32 i = 0; i < VSTATUS_BAR_BACK; i++)
      if (w->barActors[i]) ClActor_SetVisible(w->barActors[i], FALSE);
  // Close and shortcut are offered only when the screen was opened from the field menu.
  if (!w->param->fromFieldMenu)
    for (u32 i : {(u32)VSTATUS_BAR_CLOSE, (u32)VSTATUS_BAR_SHORTCUT})
      if (w->barActors[i]) ClActor_SetVisible(w->barActors[i], FALSE);
  VStaSub_CreateActors(w, w->sub);
  VStaRibbon_CreateActors(w, w->ribbon);
  VStaSkill_CreateActors(w, w->skill);
}

void VStatus_FreeActors(VStatusWork *w) {
  VStaRibbon_FreeActors(w, w->ribbon);
  VStaSkill_FreeActors(w, w->skill);
  VStaSub_FreeActors(w, w->sub);
  for (ClActor *&a : w->barActors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (ClActor *&a : w->typeActors)
    if (a) ClActor_Delete(a), a = nullptr;
  // This pointer is only cleared, not deleted, so this function does not act as its owner.
  w->closingActor = nullptr;
}

// ---------------------------------------------------------------- every frame

void VStatus_VBlank(QJL_TCB *, void *) { ClActSys_VBlank(); }

// Works from the copies saved by VStatus_LoadResources, not from the live palettes. Blending the
// live colours would feed each frame's result into the next, and they would drift instead of
// pulsing.
void VStatus_AnimatePalettes(VStatusWork *w) {
  w->palPhase = (u16)(w->palPhase + PULSE_STEP);
  const s32 s = FX_SinIdx(w->palPhase);
  // Turns the sine, -4096 to 4096, into a weight from 0 to 1. Phase 0 gives 0.5, 0x4000 gives 1
  // and 0xC000 gives 0, with 16 frames from one to the next quarter.
  const float t = (float)((s + 4096) / 2) / 4096.0f;
  for (u32 i = 0; i < 4; i++) w->palOut3[i] = Mix(sPulseFrom[i], sPulseTo[i], t);
  // Byte 3 * 32 + 6 * 2 = 108 is colour 6 of palette 3, so only the four pulsing colours are sent.
  QVS_GfdRegisterNewVramTransferTask(GFD_OBJ_PLTT_MAIN, 3 * 32 + 6 * 2, w->palOut3, sizeof w->palOut3);
  // Palette 12 swings between the loaded rows 11 and 12. Row 11 itself is never written here.
  for (u32 i = 0; i < 16; i++) w->palOut12[i] = Mix(w->palCopy11[i], w->palCopy12[i], t);
  QVS_GfdRegisterNewVramTransferTask(GFD_OBJ_PLTT_MAIN, 12 * 32, w->palOut12, sizeof w->palOut12);
  // Only colours 12-14 change, each moving between its loaded value and a brighter one.
  for (u32 i = 12; i <= 14; i++) w->palOut13[i] = Mix(w->palCopy13[i], Brighter(w->palCopy13[i]), t);
  QVS_GfdRegisterNewVramTransferTask(GFD_OBJ_PLTT_MAIN, 13 * 32, w->palOut13, sizeof w->palOut13);
}

// Counts vertical blanks, not calls, so the backdrop keeps its speed when a frame takes longer.
// lastVBlank must be set before the first call, or the first difference will be meaningless.
void VStatus_ScrollBG(VStatusWork *w) {
  const s32 now = (s32)OS_GetVBlankCount();
  u32 frames = w->scrollFrames + (u32)(now - w->lastVBlank);
  w->lastVBlank = now;
  // One pixel for every four blanks. With 3 left over and 6 more passed, 9 gives two steps and
  // leaves 1 for next time.
  while (frames > 3) {
    for (u32 layer : {(u32)LAYER_BACK, (u32)LAYER_SUB_BACK}) {
      // SCROLL_ADD_X and SCROLL_ADD_Y name the kind of move, and the last argument is the
      // distance. One pixel on each axis makes the diagonal, and both screens move together.
      QJL_BGSysMoveBGReq(layer, SCROLL_ADD_X, 1);
      QJL_BGSysMoveBGReq(layer, SCROLL_ADD_Y, 1);
    }
    frames -= 4;
  }
  // At most 3 is left after the loop, so the value fits the byte.
  w->scrollFrames = (u8)frames;
}

} // namespace QZ_NS
