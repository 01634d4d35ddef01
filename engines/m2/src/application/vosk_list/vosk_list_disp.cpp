// The party list's screens: VRAM, layers and blending of both screens, the
// graphics and text it loads, its cursors and bar buttons, the V-blank
// task, the glow of the highlighted plates and the 3D of the form-change
// scene, and the release of all of it.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/particle.h"
#include "m2/print_queue.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"
#include "m2/vosk_list.h"
#include "m2/wipe.h"

namespace QZ_NS {

// The VRAM banks, the display modes, the layers' set-ups and the camera of
// the form-change scene.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVramBanks = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sVramBanks", sVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sLCDConfig", sLCDConfig, "s32")
#define VOSK_LIST_BG_SETUP(n)                                                                                         \
  QZ_MACHDATA static QJL_BGSysHeader sBG##n##Setup = {};                                                              \
  QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sBG" #n "Setup", sBG##n##Setup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
VOSK_LIST_BG_SETUP(0)
VOSK_LIST_BG_SETUP(1)
VOSK_LIST_BG_SETUP(2)
VOSK_LIST_BG_SETUP(3)
VOSK_LIST_BG_SETUP(4)
VOSK_LIST_BG_SETUP(5)
VOSK_LIST_BG_SETUP(6)
VOSK_LIST_BG_SETUP(7)
#undef VOSK_LIST_BG_SETUP
QZ_MACHDATA static VEC_Vec sCameraPos = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sCameraPos", sCameraPos, "s32")
QZ_MACHDATA static VEC_Vec sCameraUp = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sCameraUp", sCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sCameraTarget = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sCameraTarget", sCameraTarget, "s32")
// The pulse of colours 2-4 of each highlight row: from the first three
// colours to the last three.
QZ_MACHDATA static u16 sGlowColours[6] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_disp_sGlowColours", sGlowColours, "u16")

// The glow's palette upload waiting for the next V-blank.
QZ_MACHBSS static QJL_TCB *sGlowTask;

namespace {
enum : u32 {
  LIST_ARC = 75,
  ICON_ARC = 7,
  FONT_ARC = 23,
  MSG_ARC = 2,
  MSG_FILE = 178,
  FONT_FILE = 0,
  SMALL_FONT_FILE = 3,
  FONT_PALETTE = 5,
  LAYER_MSG = 0,
  LAYER_BAR = 1,
  LAYER_PLATE = 2,
  LAYER_BACK = 3,
  LAYER_UPPER = 7,
  ROW_BAR = 11,
  ROW_PLATE_TEXT = 13,
  ROW_TEXT = 14,
  ROW_GLOW = 6,
  GLOW_ROWS = 3,
  GLOW_BYTES = VOSK_LIST_GLOW_COLOURS * 2,
  GLOW_FLASH = 12,
  GLOW_STEP = 0x400,
  // Three quarters of a 65536-step turn, where the sine is -1: VoskList_UpdateGlow then gets a mix
  // ratio of (-4096 + 4096) / 2 = 0, so the plates rest on the first three glow colours.
  GLOW_DIMMED = 0xC000,
  BAR_COLUMNS = 64,
  BAR_ROWS = 32,
  PRINT_BUDGET = 6144,
  ACTORS = 10,
  ACTOR_PRIORITY = 8,
  CURSOR_PRIORITY = 10,
  CURSOR_BG_PRIORITY = 3,
  SUB_OBJ_BATTLE = 8,
  SUB_OBJ_PLAIN = 256,
  BG_MODE_TEXT_2D = 0,
  SCROLL_SET_X = 0,
  PLATES_OUT_X = 128,
  BLEND_TOP = 16,
  BLEND_BOTTOM = 10,
  MAIN_SURFACE = 0,
  DISP_GRAPHICS = 1,
  BG_MODE_1 = 1,
  BG0_2D = 0,
  BG0_3D = 1,
  WINDOW_0 = 1,
  NO_WINDOW = 0,
};
// Layer 0 is left out because it changes between text and 3D and has its own create and release
// functions. Set-up and release both walk this list, so a layer added here is handled at both
// ends.
const u8 kLayerOrder[] = {3, 2, 1, 7, 6, 5, 4};
// The set-ups are separate statics, so this table turns a layer number into one of them. The
// number must be 0 to 7.
QJL_BGSysHeader *Setup(u32 layer) {
  QJL_BGSysHeader *const setups[] = {&sBG0Setup, &sBG1Setup, &sBG2Setup, &sBG3Setup,
                                     &sBG4Setup, &sBG5Setup, &sBG6Setup, &sBG7Setup};
  return setups[layer];
}
} // namespace

static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }

// The queued task holds a pointer to the list's work, so it has to be cancelled before that work
// goes away. Clearing the pointer also lets VoskList_UpdateGlow queue a new upload.
static void ClearGlowTask(void) {
  if (sGlowTask) QJL_TCBRemove(sGlowTask), sGlowTask = nullptr;
}

// ---------------------------------------------------------------- set-up

void VoskList_CreateBG0(void) {
  // Layer 0 has to be in 2D mode to show text, and VoskList_Init3D turns it over to the 3D engine.
  // After VoskList_Exit3D the layer is released, so messages need this function again before they
  // can appear.
  GX_SetGraphicsMode(DISP_GRAPHICS, BG_MODE_1, BG0_2D);
  QJL_BGSysCreateBG(LAYER_MSG, &sBG0Setup, BG_MODE_TEXT_2D);
  QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
  QJL_BGSysClearScr(LAYER_MSG);
  QJL_BGSysLoadScr(LAYER_MSG);
}

void VoskList_ReleaseBG0(void) {
  QJL_BGSysSetBGEnabled(LAYER_MSG, FALSE);
  QJL_BGSysReleaseBG(LAYER_MSG);
}

// Fills the caller's struct and leaves the shared set-up untouched. In battle the lower screen's
// sprites use another bank and textures get none; otherwise the texture bank of the set-up stays.
static const QJL_BGSysVRAMBanks *Banks(const VoskListWork *w, QJL_BGSysVRAMBanks *banks) {
  *banks = sVramBanks;
  if (VoskList_IsBattle(w)) {
    banks->subOBJ = SUB_OBJ_BATTLE;
    banks->tex = 0;
  } else {
    banks->subOBJ = SUB_OBJ_PLAIN;
  }
  return banks;
}

void VoskList_InitGraphics(VoskListWork *w) {
  QJL_BGSysVRAMBanks banks;
  Banks(w, &banks);
  // Both screens' layers go off before the VRAM banks are remapped, so that half-loaded memory is
  // not displayed. The BG system must exist before the window allocator and the layers are made.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  for (u32 screen = 0; screen < 2; screen++) {
    Wipe_SetScreenCovered(screen, 0);
    Wipe_HideWindows(screen);
  }
  GX_SetDispSelect(0);
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(Heap(w));
  BmpWin_InitAllocator(Heap(w));
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (u8 layer : kLayerOrder) {
    // A layer that can't be created is skipped whole, as enabling or clearing it would work on a
    // screen buffer that isn't there.
    if (!QJL_BGSysCreateBG(layer, Setup(layer), BG_MODE_TEXT_2D)) continue;
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearScr(layer);
    QJL_BGSysLoadScr(layer);
  }
  VoskList_CreateBG0();
  // The weights are in sixteenths and add up to more than 16, so the plates lighten what lies
  // under them. A plate channel of 10 over a background channel of 16 gives 10 * 16/16 + 16 *
  // 10/16 = 20; the hardware caps the sum at 31.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3 | PLANE_OBJ, BLEND_TOP, BLEND_BOTTOM);
  G2S_SetBlendAlpha(PLANE_BG2, PLANE_BG3, BLEND_TOP, BLEND_BOTTOM);
  // The plate and bar layers start with the same horizontal scroll of 128, which keeps them
  // aligned with each other.
  QJL_BGSysMoveBG(LAYER_PLATE, SCROLL_SET_X, PLATES_OUT_X);
  QJL_BGSysMoveBG(LAYER_BAR, SCROLL_SET_X, PLATES_OUT_X);
  // The sprite system gets the same bank set-up that was just applied, battle change included, so
  // that its idea of sprite memory agrees with the hardware.
  ClActSys_Create(&gClActSysSetupSplitScreens, &banks, Heap(w));
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The task pointer is file-wide and not part of the work, so it is reset here to start with no
  // upload pending.
  ClearGlowTask();
}

static void LoadOwnGraphics(VoskListWork *w, QJL_ArcTool *arc) {
  const HeapID heap = Heap(w);
  s32 *res = w->resources;
  QJL_G2DIOLoadArcVCLRDefault(arc, 6, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  // Row 13 is loaded after the main palette, so its 32 bytes at offset 13 * 32 = 416 stand
  // whatever the first file put there.
  QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_MAIN_BG, 0, ROW_PLATE_TEXT * 32, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 15, LAYER_BACK, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 20, LAYER_BACK, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 12, LAYER_PLATE, 0, 0, FALSE, heap);
  // The plates' screen is read into memory instead of being sent to VRAM. plateScreen points into
  // the buffer held by plateScreenFile, so only the latter is freed, in VoskList_FreeResources.
  w->plateScreenFile = QJL_G2DIOReadVSCRArc(arc, 18, FALSE, &w->plateScreen, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, 5, G2DIO_PLTT_SUB_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, 14, LAYER_UPPER, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, 19, LAYER_UPPER, 0, 0, 0, FALSE, heap);
  res[VOSK_LIST_RES_PLTT_CURSOR] = ClActSys_LoadPlttRange(arc, 4, CLACT_VRAM_MAIN, 0, 0, 3, heap);
  res[VOSK_LIST_RES_CHARS_CURSOR] = ClActSys_LoadChars(arc, 11, FALSE, CLACT_VRAM_MAIN, heap);
  res[VOSK_LIST_RES_CHARS_BALL] = ClActSys_LoadChars(arc, 8, FALSE, CLACT_VRAM_MAIN, heap);
  res[VOSK_LIST_RES_CELLS_CURSOR] = ClActSys_LoadCellAnims(arc, 23, 26, heap);
  res[VOSK_LIST_RES_CELLS_BALL] = ClActSys_LoadCellAnims(arc, 22, 25, heap);
}

static void LoadInterface(VoskListWork *w, QJL_ArcTool *ui) {
  const HeapID heap = Heap(w);
  s32 *res = w->resources;
  QJL_G2DIOLoadArcVCLR(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_MAIN_BG, 0, ROW_BAR * 32, 32, heap);
  QJL_BGSysLoadArcVCGRStatic(ui, AppMenuCommon_GetBarBgCharFile(), LAYER_BAR, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(ui, AppMenuCommon_GetStatusExtraFileId(), LAYER_BAR, 0, 0, 0, FALSE, heap);
  // The shared bar graphics are drawn with whatever palette the bar uses elsewhere; here its
  // colours sit in row 11, so every cell of the 64 by 32 map is pointed at that row.
  QJL_BGSysSetScrPaletteNo(LAYER_BAR, 0, 0, BAR_COLUMNS, BAR_ROWS, ROW_BAR);
  // Sprite palette rows are shared out by hand: the cursor has 0-2, these entries 3, 4, 5 and
  // 9-11, and the icons 6-8. A new palette must not overlap them.
  const struct {
    u32 slot, file, row, rows;
  } pltts[] = {{VOSK_LIST_RES_PLTT_BAR, AppMenuCommon_GetTouchBarPaletteFile(), 9, 3},
               {VOSK_LIST_RES_PLTT_ITEM, AppMenuCommon_GetItemIconPaletteFile(), 3, 1},
               {VOSK_LIST_RES_PLTT_STATUS, AppMenuCommon_GetStatusIconPaletteFile(), 4, 1},
               {VOSK_LIST_RES_PLTT_HP, AppMenuCommon_GetHpBarPaletteFile(), 5, 1}};
  for (const auto &p : pltts) res[p.slot] = ClActSys_LoadPlttRange(ui, p.file, CLACT_VRAM_MAIN, p.row * 32, 0, p.rows, heap);
  const struct {
    u32 slot, file;
  } chars[] = {{VOSK_LIST_RES_CHARS_BAR, AppMenuCommon_GetTouchBarCharFile()},
               {VOSK_LIST_RES_CHARS_ITEM, AppMenuCommon_GetItemIconCharFile()},
               {VOSK_LIST_RES_CHARS_STATUS, AppMenuCommon_GetStatusIconCharFile()},
               {VOSK_LIST_RES_CHARS_HP, AppMenuCommon_GetHpBarCharFile(2)}};
  for (const auto &c : chars) res[c.slot] = ClActSys_LoadChars(ui, c.file, FALSE, CLACT_VRAM_MAIN, heap);
  const struct {
    u32 slot, cell, anim;
  } cells[] = {{VOSK_LIST_RES_CELLS_BAR, AppMenuCommon_GetTouchBarCellFile(2), AppMenuCommon_GetTouchBarAnimFile(2)},
               {VOSK_LIST_RES_CELLS_ITEM, AppMenuCommon_GetItemIconCellFile(2), AppMenuCommon_GetItemIconAnimFile(2)},
               {VOSK_LIST_RES_CELLS_STATUS, AppMenuCommon_GetStatusIconCellFile(2),
                AppMenuCommon_GetStatusIconAnimFile(2)},
               {VOSK_LIST_RES_CELLS_HP, AppMenuCommon_GetHpBarCellFile(2), AppMenuCommon_GetHpBarAnimFile(2)}};
  for (const auto &c : cells) res[c.slot] = ClActSys_LoadCellAnims(ui, c.cell, c.anim, heap);
}

// Each archive is opened, read and closed in turn. When one can't be opened its resource slots are
// left as they were, and MakeActor returns null for a slot that is still negative.
void VoskList_LoadResources(VoskListWork *w) {
  const HeapID heap = Heap(w);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(LIST_ARC, heap)) {
    LoadOwnGraphics(w, arc);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ICON_ARC, heap)) {
    w->resources[VOSK_LIST_RES_PLTT_ICON] =
        ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ROW_GLOW * 32, 0, 3, heap);
    w->resources[VOSK_LIST_RES_CELLS_ICON] = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), 0, heap);
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    LoadInterface(w, ui);
    QJL_ArcToolFree(ui);
  }
  // The snapshot is read back from palette memory, so it must follow the loads that fill rows 6-8.
  // VoskList_UpdateGlow rebuilds every frame's colours from it.
  std::memcpy(w->basePalette, s_HW_BG_PLTT + ROW_GLOW * 32, GLOW_BYTES);
  std::memcpy(w->glowPalette, w->basePalette, GLOW_BYTES);
}

void VoskList_InitText(VoskListWork *w) {
  const HeapID heap = Heap(w);
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->smallFont = QJL_FontCreate(FONT_ARC, SMALL_FONT_FILE, FONT_STREAMED, FALSE, heap);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_FILE, heap);
  // The text palette goes to row 14 on both screens, at byte 14 * 32 = 448, so text can use the
  // same palette number on either.
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, 0, ROW_TEXT * 32, 32, heap);
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, 0, ROW_TEXT * 32, 32, heap);
  w->printQueue = PrintQueue_Create(PRINT_BUDGET, heap);
  QJL_TextRndResetColorIndexLUT();
}

static ClActor *MakeActor(VoskListWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq, u8 pri, u8 bgPri) {
  const s32 c = w->resources[chars], p = w->resources[pltt], a = w->resources[cells];
  // The ids are checked while still signed: cast to u16, a missing resource's -1 would become
  // 65535 and look like a real id. Callers must accept null.
  if (!w->actorUnit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, seq, pri, bgPri};
  ClActor *actor = ClActor_Create(w->actorUnit, (u16)c, (u16)p, (u16)a, &s, MAIN_SURFACE, Heap(w));
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

void VoskList_CreateActors(VoskListWork *w) {
  w->actorUnit = ClActUnit_Create(ACTORS, ACTOR_PRIORITY, Heap(w));
  if (w->actorUnit) ClActUnit_UseSystemRenderer(w->actorUnit);
  // Both cursors are built at the origin and kept hidden until there is a place to show them. They
  // have BG priority 3, while the bar buttons have 0 and stand in front of the layers.
  for (ClActor **cursor : {&w->cursorActor, &w->secondCursorActor}) {
    *cursor = MakeActor(w, VOSK_LIST_RES_CHARS_CURSOR, VOSK_LIST_RES_PLTT_CURSOR, VOSK_LIST_RES_CELLS_CURSOR, 0, 0, 0,
                        CURSOR_PRIORITY, CURSOR_BG_PRIORITY);
    if (*cursor) ClActor_SetVisible(*cursor, FALSE);
  }
  const u32 c = VOSK_LIST_RES_CHARS_BAR, p = VOSK_LIST_RES_PLTT_BAR, a = VOSK_LIST_RES_CELLS_BAR;
  w->backActor = MakeActor(w, c, p, a, 224, 168, 1, 0, 0);
  w->exitActor = MakeActor(w, c, p, a, 204, 168, 0, 0, 0);
  // The button's picture tells whether the shortcut is registered: sequence 7 if it is, 6 if not.
  w->shortcutActor = MakeActor(w, c, p, a, 184, 172, (u16)(6 + (w->param->shortcutRegistered ? 1 : 0)), 0, 0);
}

// ---------------------------------------------------------------- every frame

void VoskList_VBlank(QJL_TCB *, void *work) {
  VoskListWork *w = (VoskListWork *)work;
  // Only the value 1 turns the window on. VoskList_UpdateGlow, by contrast, treats any non-zero
  // menuDimmed as dimmed.
  if (w->menuDimmed == 1) GX_SetVisibleWnd(WINDOW_0);
  else GX_SetVisibleWnd(NO_WINDOW);
  ClActSys_VBlank();
}

// Runs once: it sends the palette as it stands at V-blank, then clears sGlowTask before removing
// itself, so the next update can queue another upload.
static void SendGlow(QJL_TCB *task, void *work) {
  GX_LoadBGPltt(((VoskListWork *)work)->glowPalette, ROW_GLOW * 32, GLOW_BYTES);
  sGlowTask = nullptr;
  QJL_TCBRemove(task);
}

// Adds the same amount to each 5-bit channel and stops at 31, so a channel can't spill into its
// neighbour: 25 + 12 gives 31, not 37.
static u16 Brighten(u16 colour, u32 by) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    u32 c = (colour >> shift & 31) + by;
    out |= (u16)((c > 31 ? 31 : c) << shift);
  }
  return out;
}

// Blends each 5-bit channel from a to b, with r running from 0 (all a) to 4096 (all b). From 10 to
// 20 with r = 2048, the step is 10 * 2048 >> 12 = 5 and the result 15.
static u16 Mix(u16 a, u16 b, s32 r) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 ca = a >> shift & 31, cb = b >> shift & 31;
    s32 c = ca + (s8)(((cb - ca) * r) >> 12);
    c = c < 0 ? 0 : c > 31 ? 31 : c;
    out |= (u16)(c << shift);
  }
  return out;
}

void VoskList_UpdateGlow(VoskListWork *w) {
  // Starting again from the untouched base keeps the brightening from piling up frame after frame.
  std::memcpy(w->glowPalette, w->basePalette, GLOW_BYTES);
  if (w->glowTimer != 0) {
    const u32 t = --w->glowTimer;
    // A timer started at 12 makes a rise and fall: t = 11 gives 1, t = 6 gives the peak of 6, and
    // t = 0 gives 0, which restores the base colours. The peak adds 12 to each channel.
    const u32 s = t > 6 ? GLOW_FLASH - t : t;
    for (u32 i = 0; i < VOSK_LIST_GLOW_COLOURS; i++) {
      const u32 colour = i % 16;
      // Colours 2-4 of each row are left alone because the pulse below overwrites them anyway.
      if (colour < 2 || colour > 4) w->glowPalette[i] = Brighten(w->glowPalette[i], 2 * s);
    }
  }
  // When not dimmed, the phase moves on by 1024 and wraps in 16 bits, so one pulse takes 64
  // updates.
  if (w->menuDimmed) w->glowPhase = GLOW_DIMMED;
  else w->glowPhase = (u16)(w->glowPhase + GLOW_STEP);
  // Moves the sine from -4096..4096 to the 0..4096 that Mix expects.
  const s32 r = (FX_SinIdx(w->glowPhase) + 4096) / 2;
  for (u32 row = 0; row < GLOW_ROWS; row++)
    for (u32 k = 0; k < 3; k++) w->glowPalette[row * 16 + 2 + k] = Mix(sGlowColours[k], sGlowColours[3 + k], r);
  // One pending task is enough: it reads glowPalette when it runs, so it sends the newest colours
  // even if it was queued by an earlier update.
  if (!sGlowTask) sGlowTask = QJL_VBlankTCBAdd(SendGlow, w, 0);
}

// ---------------------------------------------------------------- 3D of the form-change scene

void VoskList_Init3D(VoskListWork *w) {
  const HeapID heap = Heap(w);
  // Hands layer 0 from text to the 3D engine; VoskList_CreateBG0 sets the mode back.
  GX_SetGraphicsMode(DISP_GRAPHICS, BG_MODE_1, BG0_3D);
  w->g3d = QJL_G3DSysCreate(0, 1, 0, 1, 0, heap, nullptr);
  QJL_BGSysSetBGPriority(LAYER_MSG, 0);
  G3X_EdgeMarking(TRUE);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  w->camera = QJL_G3DCameraCreate(2, 0, 20695, 0, 27594, 4096, 0x80000, 0, &sCameraPos, &sCameraUp, &sCameraTarget,
                                  heap);
  if (w->camera) QJL_G3DCameraFlush(w->camera);
  // Adds BG1 and BG2 to the planes that can be blended into from above, since translucent 3D
  // pixels only mix with planes listed as second targets. VoskList_Exit3D restores the list's
  // normal setting.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, BLEND_TOP, BLEND_BOTTOM);
  Particle_Init(heap);
}

void VoskList_Exit3D(VoskListWork *w) {
  // Takes down in the reverse order of VoskList_Init3D, so the particles and the camera go before
  // the 3D system. Layer 0 ends up released and is not recreated here.
  Particle_Free();
  if (w->camera) QJL_G3DCameraFree(w->camera), w->camera = nullptr;
  if (w->g3d) QJL_G3DSysFree(), w->g3d = nullptr;
  VoskList_ReleaseBG0();
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG3 | PLANE_OBJ, BLEND_TOP, BLEND_BOTTOM);
}

// ---------------------------------------------------------------- release

void VoskList_ExitText(VoskListWork *w) {
  // The queue is emptied and freed first, because its waiting prints use the fonts released
  // further down.
  if (w->printQueue) PrintQueue_Clear(w->printQueue), PrintQueue_Free(w->printQueue), w->printQueue = nullptr;
  if (w->msgData) QJL_MsgDataFree(w->msgData), w->msgData = nullptr;
  if (w->smallFont) QJL_FontFree(w->smallFont), w->smallFont = nullptr;
  if (w->font) QJL_FontFree(w->font), w->font = nullptr;
}

void VoskList_FreeActors(VoskListWork *w) {
  for (ClActor **a : {&w->cursorActor, &w->secondCursorActor, &w->backActor, &w->exitActor, &w->shortcutActor})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  // This pointer is only dropped and never deleted here. The actors themselves go before the unit
  // that holds them.
  w->leavingActor = nullptr;
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit), w->actorUnit = nullptr;
}

void VoskList_FreeResources(VoskListWork *w) {
  if (w->plateScreenFile) QJL_HeapFree(w->plateScreenFile);
  w->plateScreenFile = w->plateScreen = nullptr;
  // The slot's position decides how it is freed: palettes come first, then characters, then cell
  // animations. A new slot has to be placed in the right range. Writing -1 makes a second call
  // skip it.
  for (u32 i = 0; i < VOSK_LIST_RESOURCES; i++) {
    const s32 id = w->resources[i];
    if (id < 0) continue;
    if (i < VOSK_LIST_RES_FIRST_CHARS) ClActSys_FreePltt((u32)id);
    else if (i < VOSK_LIST_RES_FIRST_CELLS) ClActSys_FreeChars((u32)id);
    else ClActSys_FreeCellAnims((u32)id);
    w->resources[i] = -1;
  }
}

void VoskList_ExitGraphics(VoskListWork *) {
  // The glow upload goes first, as it would still read the work at the next V-blank. The layers
  // and the window allocator are released before the BG system they were made under.
  ClearGlowTask();
  ClActSys_Delete();
  VoskList_ReleaseBG0();
  for (u8 layer : kLayerOrder) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

} // namespace QZ_NS
