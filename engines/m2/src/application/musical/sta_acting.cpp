// The stage acting process. The program's acting script and the archive's
// script files are outside input: offsets are checked against their block
// before a script starts there, and a file too short for its offset table
// starts nothing, with one line.
#include "m2/sta_acting.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/billboard_actor.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mus_comm.h"
#include "m2/musical_draw.h"
#include "m2/musical_save.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/sta_act_audience.h"
#include "m2/sta_act_button.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_script.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_BGSysVRAMBanks STA_ACTING_VRAM_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_VRAM_CONFIG", STA_ACTING_VRAM_CONFIG, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig STA_ACTING_LCD_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_LCD_CONFIG", STA_ACTING_LCD_CONFIG, "s32*4")
#define QZ_STA_BG_SETUP(n)                                                                                        \
  QZ_MACHDATA static QJL_BGSysHeader STA_ACTING_BG##n##_SETUP;                                                   \
  QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_BG" #n "_SETUP", STA_ACTING_BG##n##_SETUP,                       \
           "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_STA_BG_SETUP(1)
QZ_STA_BG_SETUP(2)
QZ_STA_BG_SETUP(3)
QZ_STA_BG_SETUP(4)
QZ_STA_BG_SETUP(5)
QZ_STA_BG_SETUP(6)
QZ_STA_BG_SETUP(7)
#undef QZ_STA_BG_SETUP
QZ_MACHDATA static VEC_Vec STA_ACTING_CAMERA_POS;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_CAMERA_POS", STA_ACTING_CAMERA_POS, "s32")
QZ_MACHDATA static VEC_Vec STA_ACTING_CAMERA_UP;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_CAMERA_UP", STA_ACTING_CAMERA_UP, "s32")
QZ_MACHDATA static VEC_Vec STA_ACTING_CAMERA_TARGET;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_CAMERA_TARGET", STA_ACTING_CAMERA_TARGET, "s32")
QZ_MACHDATA static u16 STA_ACTING_EDGE_COLORS[8];
QZ_ASSET(QZ_GAME_CODE, "sta_acting_STA_ACTING_EDGE_COLORS", STA_ACTING_EDGE_COLORS, "u16")
// The acting script's entry started for each stage position.
QZ_MACHDATA static u8 sPosScriptEntries[STA_ACT_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "sta_acting_sPosScriptEntries", sPosScriptEntries, "u8")
// Where the scrolled camera stands (its y and z), and fx32 3D units per
// scroll pixel.
QZ_MACHDATA static VEC_Vec sScrollCameraPos;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_sScrollCameraPos", sScrollCameraPos, "s32")
QZ_MACHDATA static FX_fx32 sScrollScale;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_sScrollScale", sScrollScale, "s32")
QZ_MACHDATA static BillboardActorSceneSetup sBillboardSetup;
QZ_ASSET(QZ_GAME_CODE, "sta_acting_sBillboardSetup", sBillboardSetup, "u16*2,s32*3,u16*4,u8*4")

namespace {

enum : u32 {
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  MSG_LAYER = 1,
  MSG_PALETTE = 15,
  TEXT_TASKS = 3,
  TEXT_TASK_WORK = 256,
  PRINT_PRIORITY = 2,
  VBLANK_PRIORITY = 64,
  ITEM_ENTRIES = 36,
  VOSK_TEX_BASE = 0x20000,
  SE_APPEAL = 1960,
  PALETTE_STEP = 352,
  KEY_RIGHT = 0x10,
  KEY_LEFT = 0x20,
  // Held keys move the target by 2 a call while the view follows by up to 4, so the view can keep
  // up.
  SCROLL_KEY_STEP = 2,
  SCROLL_STEP = 4,
};
constexpr FX_fx32 kFx = 4096;

void VBlank(QJL_TCB *, void *) { ClActSys_VBlank(); }

// False for a missing archive, an index past the end and an empty member, so loaders that ask
// first skip such a file instead of reading it.
BOOL Has(QJL_ArcTool *arc, u32 member) {
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, member) > 0;
}

// A layer that could not be created in SetUpGraphics has no screen heap and is skipped. BG_NONE as
// the screen loads the characters alone.
void LoadLayer(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap) {
  if (!QJL_BGSysIsScrHeapExists(layer)) return;
  if (Has(arc, chars)) QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  if (screen != BG_NONE && Has(arc, screen)) QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, 0, 0, FALSE, heap);
}

// The table is indexed without a check, so layer must be 0 to 7. Entry 0 is null because the 3D
// picture uses that plane.
const QJL_BGSysHeader *LayerSetup(u32 layer) {
  const QJL_BGSysHeader *setups[] = {nullptr,
                                     &STA_ACTING_BG1_SETUP,
                                     &STA_ACTING_BG2_SETUP,
                                     &STA_ACTING_BG3_SETUP,
                                     &STA_ACTING_BG4_SETUP,
                                     &STA_ACTING_BG5_SETUP,
                                     &STA_ACTING_BG6_SETUP,
                                     &STA_ACTING_BG7_SETUP};
  return setups[layer];
}

// Handed to QJL_G3DSysCreate as a callback. The swap parameters set here are replaced by (0, 0)
// later in SetUpGraphics.
void Setup3D() {
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_BGSysSet3DBGPriority(3);
  QJL_G3DSysSetSwapBufferParams(0, 1);
}

// The order matters: VRAM banks, background system, window allocator and LCD configuration come
// before the layers, and the 3D system before the camera and the billboard scene. StaActing_Term
// releases what is created here.
void SetUpGraphics(StaActingWork *w) {
  const HeapID h = w->heapId;
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  Wipe_SetScreenCovered(0, 0);
  Wipe_SetScreenCovered(1, 0);
  Wipe_HideWindows(0);
  Wipe_HideWindows(1);
  GX_SetDispSelect(1);
  QJL_BGSysSetVRAMBanks(&STA_ACTING_VRAM_CONFIG);
  QJL_BGSysCreate(h);
  BmpWin_InitAllocator(h);
  QJL_BGSysSetLCDConfig(&STA_ACTING_LCD_CONFIG);
  for (u32 layer : {1u, 2u, 3u, 5u, 6u, 4u, 7u}) {
    if (!QJL_BGSysCreateBG(layer, LayerSetup(layer), BG_MODE_TEXT)) continue;
    QJL_BGSysSetBGEnabled(layer, TRUE);
    QJL_BGSysClearChar(layer);
    QJL_BGSysClearScr(layer);
  }
  QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
  QJL_G3DSysCreate(0, 2, 0, 4, 0, h, Setup3D);
  // An orthographic view 12 units high and 16 wide matches the 256 by 192 screen at 16 pixels a
  // unit, the same factor by which stage positions are divided for 3D.
  w->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 12 * kFx, 0, 0, 16 * kFx, kFx, 1000 * kFx, 0,
                                  &STA_ACTING_CAMERA_POS, &STA_ACTING_CAMERA_UP, &STA_ACTING_CAMERA_TARGET, h);
  QJL_G3DCameraFlush(w->camera);
  G3X_SetEdgeColorTable((const GXRgb *)STA_ACTING_EDGE_COLORS);
  G3X_EdgeMarking(FALSE);
  G3X_AntiAlias(TRUE);
  G3X_AlphaBlend(TRUE);
  QJL_G3DSysSetSwapBufferParams(0, 0);
  w->bbScene = BillboardActorScene_Create(&sBillboardSetup, h);
  BillboardActorScene_SetScale(w->bbScene, &sBillboardSetup.scale);
  ClActSys_Create(&gClActSysSetupSplitScreens, &STA_ACTING_VRAM_CONFIG, h);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // The 3D stage under the shade layer shows at 10/16; where a light's
  // sprite shapes the sprite window the shade is absent.
  G2_SetBlendAlpha(PLANE_BG3, PLANE_BG0, 0, 10);
  G2_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, TRUE);
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  GX_SetVisibleWnd(4);
}

// A palette file's first `bytes` into a buffer.
void KeepPalette(QJL_ArcTool *arc, u32 member, u16 *out, u32 offset, u32 bytes, HeapID heap) {
  // `out` is left untouched when the file is missing or shorter than offset + bytes: offset 32
  // with 32 bytes needs 64. The file buffer is freed as soon as the colours are copied.
  if (!Has(arc, member)) return;
  G2dPaletteData *pal = nullptr;
  if (void *f = QJL_G2DIOReadVCLRArc(arc, member, &pal, heap)) {
    if (pal && pal->pRawData && pal->szByte >= offset + bytes)
      std::memcpy(out, (const u8 *)pal->pRawData + offset, bytes);
    QJL_HeapFree(f);
  }
}

void LoadBackgrounds(StaActingWork *w) {
  QJL_ArcTool *arc = w->arc;
  const HeapID h = w->heapId;
  if (Has(arc, 2)) QJL_G2DIOLoadArcVCLR(arc, 2, G2DIO_PLTT_MAIN_BG, 32, 32, 32, h);
  if (Has(arc, 3)) QJL_G2DIOLoadArcVCLR(arc, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 32, h);
  if (Has(arc, 5)) QJL_G2DIOLoadArcVCLRDefault(arc, 5, G2DIO_PLTT_SUB_BG, 0, 0, h);
  LoadLayer(arc, 8, 14, 3, h);
  LoadLayer(arc, 9, 15, 2, h);
  LoadLayer(arc, 13, 17, 5, h);
  LoadLayer(arc, 12, 16, 6, h);
  LoadLayer(arc, 11, BG_NONE, 4, h);
  u16 target[16] = {};
  // Takes two neighbouring rows of 16 colours from file 5: the first is the base, the second the
  // colours that UpdatePalette swings towards.
  KeepPalette(arc, 5, w->baseColours, 0, 32, h);
  KeepPalette(arc, 5, target, 32, 32, h);
  for (u32 i = 0; i < 16; i++) {
    const u16 b = w->baseColours[i], t = target[i];
    // A colour holds three parts of 5 bits, so a difference lies between -31 and 31 and fits an
    // s8. Red 4 in the base and 20 in the target stores 16.
    w->deltaRed[i] = (s8)((t & 31) - (b & 31));
    w->deltaGreen[i] = (s8)((t >> 5 & 31) - (b >> 5 & 31));
    w->deltaBlue[i] = (s8)((t >> 10 & 31) - (b >> 10 & 31));
  }
  for (u32 layer : {3u, 5u})
    if (QJL_BGSysIsScrHeapExists(layer)) QJL_BGSysLoadScr(layer);
}

// The window stays null when its layer does not exist, and the message data when the program has
// no message block or the block fails its size check. StaActing_PrintMessage then shows nothing.
void SetUpMessages(StaActingWork *w) {
  const HeapID h = w->heapId;
  if (QJL_BGSysIsScrHeapExists(MSG_LAYER)) {
    w->msgWin = BmpWin_CreateDynamic(MSG_LAYER, 4, 20, 24, 4, MSG_PALETTE, FALSE);
    if (w->msgWin) BmpWin_FlushMap(w->msgWin);
    QJL_BGSysLoadScr(MSG_LAYER);
  }
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, h);
  const MusicalProgramData *d = w->param->programData;
  if (d && d->message && MusicalSave_MessageFileFits((const u8 *)d->message, d->messageSize))
    w->msgData = QJL_MsgDataCreateFromHandle(d->message, h);
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, h)) {
    if (Has(font, FONT_PALETTE)) QJL_G2DIOLoadArcVCLRDefault(font, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, MSG_PALETTE * 32, 32, h);
    QJL_ArcToolFree(font);
  }
  w->textTasks = QJL_TCBExMgrCreate(h, h, TEXT_TASKS, TEXT_TASK_WORK);
  w->printQueue = PrintQueue_CreateDefault(h);
}

void ClearBitmap(StaActingWork *w) {
  if (w->msgWin) QJL_BitmapFill(BmpWin_GetBitmap(w->msgWin), 0);
}

// The stream goes before the string, because it was created to print from that string.
void DropMessage(StaActingWork *w) {
  if (w->printStream) PrintStream_Delete(w->printStream), w->printStream = nullptr;
  if (w->msgStr) QJL_StrBufFree(w->msgStr), w->msgStr = nullptr;
}

// A stream in state 2 is deleted here, while its string stays until DropMessage. Text printed at
// once is held back until the queue is empty and then sent to the screen in one go.
void UpdateMessage(StaActingWork *w) {
  QJL_TCBExMgrUpdate(w->textTasks);
  if (w->printStream && PrintStream_GetState(w->printStream) == 2) {
    PrintStream_Delete(w->printStream);
    w->printStream = nullptr;
  }
  if (w->instantPrintPending) {
    PrintQueue_Main(w->printQueue);
    if (PrintQueue_IsEmpty(w->printQueue)) {
      if (w->msgWin) BmpWin_FlushChar(w->msgWin);
      w->instantPrintPending = 0;
    }
  }
}

// The 64-bit product keeps the multiplication from overflowing, and adding half of 4096 rounds to
// the nearest value. If sScrollScale were 256, 128 pixels would give 32768, which is 8.0.
FX_fx32 PixelsTo3D(u32 pixels) { return (FX_fx32)(((s64)(pixels * kFx) * sScrollScale + kFx / 2) >> 12); }

// Held keys move the target first. With neither held, and no script scroll, fixed flag or pending
// curtain in the way, the target follows a light or a performer. The offset then moves towards the
// target.
void UpdateScroll(StaActingWork *w) {
  const u32 held = GCTX_HIDGetHeldKeys();
  if (held & KEY_RIGHT) w->scrollTarget = (u16)(w->scrollTarget + SCROLL_KEY_STEP > STA_ACT_SCROLL_MAX ? STA_ACT_SCROLL_MAX
                                                                                                     : w->scrollTarget + SCROLL_KEY_STEP);
  // Tested before subtracting, since 1 - 2 would wrap to a huge value in a u16.
  if (held & KEY_LEFT) w->scrollTarget = (u16)(w->scrollTarget < SCROLL_KEY_STEP ? 0 : w->scrollTarget - SCROLL_KEY_STEP);
  if (!(held & (KEY_RIGHT | KEY_LEFT)) && !w->scriptScroll && !w->scrollFixed && !w->curtainPending) {
    s32 x = 0;
    BOOL found = FALSE;
    // A watched light wins over the performers. Next comes the cheered performer, then the own
    // one; if the chosen place is empty the target is left alone.
    if (w->watchedLight < STA_ACT_LIGHTS && w->lights[w->watchedLight]) {
      VEC_Vec p;
      StaActLight_GetPosition(w->lights[w->watchedLight], &p);
      x = p.x / kFx;
      found = TRUE;
    } else {
      const u8 pos = w->cheeredPos < STA_ACT_POSITIONS ? w->cheeredPos : w->ownPos;
      if (pos < STA_ACT_POSITIONS && w->vosks[pos]) {
        VEC_Vec p;
        StaActVosk_GetPosition(w->vosks[pos], &p);
        x = p.x / kFx;
        found = TRUE;
      }
    }
    if (found) {
      // Puts the followed x in the middle of the 256 pixel wide screen: x 300 asks for 172, and x
      // 100 for -28, which becomes 0.
      s32 t = x - 128;
      t = t < 0 ? 0 : t > (s32)STA_ACT_SCROLL_MAX ? (s32)STA_ACT_SCROLL_MAX : t;
      if ((u16)t != w->scrollOffset) w->scrollTarget = (u16)t;
    }
  }
  if (w->scrollOffset != w->scrollTarget) {
    // Moves by 4 and snaps when 4 or less remain, so it cannot overshoot: from 100 to 107 it goes
    // to 104, then 107.
    if (w->scrollOffset + SCROLL_STEP < w->scrollTarget) w->scrollOffset += SCROLL_STEP;
    else if (w->scrollOffset > w->scrollTarget + SCROLL_STEP) w->scrollOffset -= SCROLL_STEP;
    else w->scrollOffset = w->scrollTarget;
    // Everything that depends on the scroll is updated together when the offset changes. Camera
    // position and target share the same x, so the view slides without turning.
    const FX_fx32 x = PixelsTo3D(w->scrollOffset);
    const VEC_Vec pos{x, sScrollCameraPos.y, sScrollCameraPos.z}, target{x, 0, 0};
    QJL_G3DCameraSetLookatPos(w->camera, &pos);
    QJL_G3DCameraSetLookatTarget(w->camera, &target);
    QJL_G3DCameraFlush(w->camera);
    QJL_BGSysMoveBGReq(2, 0, w->scrollOffset);
    StaActBg_SetScrollOffset(w->bgSys, w->scrollOffset);
    StaActVosk_SetScrollOffset(w->voskSys, w->scrollOffset);
    StaActObj_SetScrollOffset(w->objSys, w->scrollOffset);
    StaActAudience_SetScrollOffset(w->audience, w->scrollOffset);
  }
  // Automatic following stays off until the curtain is fully open; it can start with the next
  // call.
  if (w->curtainOffset == STA_ACT_CURTAIN_OPEN) w->curtainPending = 0;
  QJL_BGSysMoveBGReq(2, 3, w->curtainOffset);
}

void UpdatePalette(StaActingWork *w) {
  // The phase wraps at 65536, so a full colour cycle takes about 186 calls.
  w->palettePhase = (u16)(w->palettePhase + PALETTE_STEP);
  const s32 s = FX_SinIdx(w->palettePhase);
  // Maps the sine from -4096..4096 to a weight of 0..4096. At sine 0 the weight is 2048, so a base
  // red of 4 with a difference of 16 gives 4 + 8 = 12.
  const s32 f = (s + 4096) / 2;
  for (u32 i = 0; i < 16; i++) {
    const u16 b = w->baseColours[i];
    const u8 r = (u8)((b & 31) + ((f * w->deltaRed[i]) >> 12));
    const u8 g = (u8)((b >> 5 & 31) + ((f * w->deltaGreen[i]) >> 12));
    const u8 bl = (u8)((b >> 10 & 31) + ((f * w->deltaBlue[i]) >> 12));
    w->outColours[i] = (u16)((r & 31) | (g & 31) << 5 | (bl & 31) << 10);
  }
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, 0, w->outColours, sizeof w->outColours);
}

void Draw(StaActingWork *w) {
  QJL_G3DSysReset();
  QJL_G3DCameraFlush(w->camera);
  QJL_G3DSysMtxViewFlush();
  StaActLight_DrawSystem(w->lightSys);
  StaActVosk_DrawSystem(w->voskSys);
  MusVoskDraw_DrawSystem(w->voskDraw);
  // Places the props after the creatures are drawn and before BillboardActorScene_Draw draws the
  // scene they were added to. Any later and they would appear at the previous frame's position.
  StaActVosk_UpdateSystem_Item(w->voskSys);
  StaActBg_DrawSystem(w->bgSys);
  BillboardActorScene_Draw(w->bbScene, w->camera, nullptr);
  StaActEffect_DrawSystem(w->effectSys);
  QJL_G3DSysReqSwapBuffers();
  ClActSys_Draw();
}

BOOL Online(const StaActingWork *w) { return w->param->comm != nullptr; }

// Entry `e` of a script block's offset table, or FALSE past the block.
BOOL EntryOffset(const void *block, u32 size, u32 e, u32 *offset) {
  // Dividing the size instead of multiplying e keeps a huge e from wrapping past the check. With a
  // size of 10, entries 0 and 1 can be read. memcpy is used because the block need not be aligned
  // to 4 bytes.
  if (!block || size < 4 || e >= size / 4) return FALSE;
  std::memcpy(offset, (const u8 *)block + e * 4, 4);
  return *offset < size;
}

// The bounds cover the whole block, not just the part from offset on, because offsets count from
// the block's start.
void StartScriptAt(StaActingWork *w, const void *block, u32 size, u32 offset) {
  StaScriptRecord *r = StaActScript_CreateScript(w->scriptSys, (const u8 *)block + offset, 1);
  StaActScript_SetBounds(r, block, size);
}

// A script file of archive 46 read whole, its offset table of at least
// `entries` entries inside it.
void *ReadScriptFile(StaActingWork *w, u32 member, u32 entries, u32 variant, u32 *size) {
  *size = 0;
  void *file = Has(w->arc, member) ? QJL_ArcToolReadHeapNewLZGetLen(w->arc, member, TRUE, w->heapId, size) : nullptr;
  u32 offset = 0;
  // The table's size and the chosen entry are both checked here. On success the buffer passes to
  // the caller; otherwise it is freed below.
  if (file && *size >= entries * 4 && EntryOffset(file, *size, variant, &offset)) return file;
  std::fprintf(stderr, "qzport: acting script file %u of archive 46 refused (%u bytes)\n", member, *size);
  if (file) QJL_HeapFree(file);
  return nullptr;
}

// A refused file starts nothing. Otherwise the buffer is handed to the script system and is no
// longer freed here.
void StartFile(StaActingWork *w, u32 member, u32 entries, u32 variant, u8 mask) {
  u32 size = 0;
  void *file = ReadScriptFile(w, member, entries, variant, &size);
  if (!file) return;
  StaScriptRecord *r = StaActScript_CreateScriptFile(w->scriptSys, file, variant, mask);
  StaActScript_SetBounds(r, file, size);
}

// Advances the show by at most one step a call. STA_ACT_STEP_WAIT_FADE_OUT has no case, because
// StaActing_Main tests for it and ends the process.
void RunStep(StaActingWork *w) {
  switch (w->step) {
  case STA_ACT_STEP_FADE_IN:
    QJL_WipeSet(0, 1, 1, 0, 6, 1, w->heapId);
    w->step = STA_ACT_STEP_WAIT_FADE_IN;
    break;
  case STA_ACT_STEP_WAIT_FADE_IN:
    if (!QJL_WipeIsFinished()) break;
    // With a link the show waits until the start timing is reached, so that the participants begin
    // together; without one it goes straight to the pause.
    if (Online(w)) {
      MusComm_SendTiming(w->param->comm, STA_ACT_TIMING_START);
      w->step = STA_ACT_STEP_WAIT_TIMING;
    } else {
      w->step = STA_ACT_STEP_PAUSE;
    }
    break;
  case STA_ACT_STEP_WAIT_TIMING:
    if (MusComm_IsTimingReached(w->param->comm, STA_ACT_TIMING_START) == 1) w->step = STA_ACT_STEP_PAUSE;
    break;
  case STA_ACT_STEP_PAUSE:
    // The count is tested before it is raised, so a pause of 2 frames would end on the third call.
    if (w->pauseCount >= STA_ACT_PAUSE_FRAMES) w->step = STA_ACT_STEP_START;
    w->pauseCount++;
    break;
  case STA_ACT_STEP_START:
    StaActing_StartScripts(w);
    w->step = STA_ACT_STEP_PLAY;
    break;
  case STA_ACT_STEP_PLAY:
    // The show ends when no script is left. That includes the case where StaActing_StartScripts
    // could start none, which leads here on the next call.
    if (StaActScript_GetScriptNum(w->scriptSys) == 0) {
      w->actingScript = nullptr;
      w->step = STA_ACT_STEP_WAIT_SOUND;
    }
    break;
  case STA_ACT_STEP_WAIT_SOUND:
    if (!QJL_SndPlayerIsActiveAny()) {
      QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heapId);
      w->step = STA_ACT_STEP_WAIT_FADE_OUT;
    }
    break;
  default: break;
  }
}

} // namespace

// ---------------------------------------------------------------- process

void StaActing_StartScripts(StaActingWork *w) {
  const MusicalProgramData *d = w->param->programData;
  const void *block = d ? d->script : nullptr;
  const u32 size = d ? d->scriptSize : 0;
  u32 main = 0;
  // Entry 0 is the main script. If its offset is unusable, the scripts of the positions are not
  // started either.
  if (!EntryOffset(block, size, 0, &main)) {
    std::fprintf(stderr, "qzport: acting script of %u bytes has no main script; the show has none\n", size);
    return;
  }
  w->actingScript = block;
  StartScriptAt(w, block, size, main);
  for (u32 pos = 0; pos < STA_ACT_POSITIONS; pos++) {
    u32 at = 0;
    if (!EntryOffset(block, size, sPosScriptEntries[pos], &at)) {
      std::fprintf(stderr, "qzport: acting script: entry %u of position %u is outside the script\n",
                   sPosScriptEntries[pos], pos);
      continue;
    }
    // A position whose entry points at the main script is skipped, since starting it would run the
    // main script twice.
    if (at != main) StartScriptAt(w, block, size, at);
  }
}


StaActingWork *StaActing_Init(MusicalStageParam *param, HeapID heap) {
  StaActingWork *w = (StaActingWork *)QJL_HeapAlloc(heap, sizeof(StaActingWork), TRUE);
  w->heapId = (u16)heap;
  w->param = param;
  // UpdateScroll acts on a difference between offset and target. Starting one pixel apart makes
  // its first call send the scroll to the camera, the background and the stage systems.
  w->scrollOffset = 127;
  w->scrollTarget = 128;
  w->curtainPending = 1;
  w->audienceRefresh = 1;
  w->focusPos = w->cheeredPos = w->watchedLight = STA_ACT_NONE;
  w->spotlightPos = STA_ACT_NONE;
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, VBLANK_PRIORITY);
  if (Online(w)) {
    w->ownPos = MusComm_GetSelfPos(param->comm);
  } else {
    // Without a link the own place is that of the first performer of kind MUSICAL_VOSK_PLAYER, or
    // 1 if there is none.
    w->ownPos = 1;
    for (u8 p = 0; p < STA_ACT_POSITIONS; p++)
      if (param->performers[p] && param->performers[p]->kind == MUSICAL_VOSK_PLAYER) {
        w->ownPos = p;
        break;
      }
  }
  StaActing_UpdateRanks(w);
  w->arc = QJL_ArcSysCreateFileHandle(STA_ACTING_ARC, heap);
  SetUpGraphics(w);
  LoadBackgrounds(w);
  w->bgSys = StaActBg_InitSystem(heap, w);
  SetUpMessages(w);
  // The order follows the dependencies: StaActVosk_InitSystem takes both drawing systems and the
  // billboard scene, and performers can be added once it exists. The script system comes after the
  // systems that scripts act on.
  w->voskDraw = MusVoskDraw_InitSystem(heap);
  MusVoskDraw_SetTexBase(w->voskDraw, VOSK_TEX_BASE);
  w->itemDraw = MusItemDraw_InitSystem(w->bbScene, ITEM_ENTRIES, heap);
  w->voskSys = StaActVosk_InitSystem(heap, w, w->voskDraw, w->itemDraw, w->bbScene);
  for (u32 i = 0; i < STA_ACT_POSITIONS; i++) {
    if (!param->performers[i]) continue;
    w->vosks[i] = StaActVosk_CreateVosk(w->voskSys, param->performers[i]);
    // 0x1e000 is 30.0, so neighbouring places stand 30 units apart in z: place 2 is at -60. That
    // leaves room for the depths UpdateItems gives to props.
    const VEC_Vec at{0, 0, -(FX_fx32)i * 0x1e000};
    if (w->vosks[i]) StaActVosk_SetPosition(w->vosks[i], &at);
  }
  w->objSys = StaActObj_InitSystem(heap, w->bbScene);
  w->effectSys = StaActEffect_InitSystem(heap);
  w->lightSys = StaActLight_InitSystem(heap, w);
  w->audience = StaActAudience_InitSystem(heap, w, param);
  w->buttons = StaActButton_InitSystem(heap, w, w->ownPos < STA_ACT_POSITIONS ? param->performers[w->ownPos] : nullptr);
  w->scriptSys = StaActScript_InitSystem(heap, w);
  w->appealEffect = StaActEffect_AddEffect(w->effectSys, STA_ACT_APPEAL_PARTICLE);
  QJL_NetSetIconScreen(0, heap);
  if (param->program) StaActBg_LoadBg(w->bgSys, MusicalProgram_GetBaseProgramId(param->program));
  if (param->programData) {
    w->programSeq = param->programData->sequence;
    w->programBank = param->programData->bank;
    w->programWave = param->programData->wave;
  }
  // Read at the end so that the loading time above is not counted in the first updateCount.
  w->lastVBlankCount = OS_GetVBlankCount();
  return w;
}

// Runs one frame and returns 1 once the closing fade has finished, without updating or drawing
// again; until then it returns 0.
u32 StaActing_Main(StaActingWork *w) {
  const u32 now = OS_GetVBlankCount();
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFF to 1 it gives 2.
  w->updateCount = now - w->lastVBlankCount;
  w->lastVBlankCount = now;
  RunStep(w);
  if (w->step == STA_ACT_STEP_WAIT_FADE_OUT && QJL_WipeIsFinished()) return 1;
  UpdateScroll(w);
  StaActButton_UpdateSystem(w->buttons);
  StaActing_UpdateNpcItemUse(w);
  StaActing_UpdateItemUse(w);
  // Scripts run before the background, performers, objects and effects are updated, so what a
  // script changes takes effect in the same frame.
  StaActScript_UpdateSystem(w->scriptSys);
  StaActBg_UpdateSystem(w->bgSys);
  StaActVosk_UpdateSystem(w->voskSys);
  StaActObj_UpdateSystem(w->objSys);
  StaActEffect_UpdateSystem(w->effectSys);
  UpdateMessage(w);
  MusVoskDraw_UpdateSystem(w->voskDraw);
  StaActLight_UpdateSystem(w->lightSys);
  StaActing_UpdateAudience(w);
  StaActAudience_UpdateSystem(w->audience);
  UpdatePalette(w);
  Draw(w);
  // A link error while waiting for the timing, pausing, starting or playing jumps to the wait for
  // sound, from where the show fades out as usual. Without this the wait for the timing might not
  // end.
  if (Online(w) && w->step != STA_ACT_STEP_FADE_IN && w->step != STA_ACT_STEP_WAIT_FADE_IN &&
      w->step != STA_ACT_STEP_WAIT_SOUND && w->step != STA_ACT_STEP_WAIT_FADE_OUT && QJL_NetErrCheck())
    w->step = STA_ACT_STEP_WAIT_SOUND;
  return 0;
}

// Users are torn down before what they use: performers before the creature and item drawing, item
// drawing before the billboard scene, layers and windows before the background system. The script
// system goes before the stage systems it works on.
void StaActing_Term(StaActingWork *w) {
  if (w->bgmPlaying) QJL_SndBGMStopImmediate();
  if (w->seqPlaying) QJL_SndBGMStopSeq();
  if (w->musicLoaded) QJL_SndBGMClearLoadedData();
  // -16 is full black, set on both screens so that the teardown is not visible.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  G2_BlendNone();
  GX_SetVisibleWnd(0);
  if (w->appealEffect) StaActEffect_DelEffect(w->effectSys, w->appealEffect);
  StaActScript_TermSystem(w->scriptSys);
  DropMessage(w);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  if (w->msgWin) BmpWin_Free(w->msgWin);
  if (w->font) QJL_FontFree(w->font);
  QJL_TCBExMgrFree(w->textTasks);
  StaActButton_TermSystem(w->buttons);
  StaActAudience_TermSystem(w->audience);
  StaActBg_TermSystem(w->bgSys);
  StaActLight_TermSystem(w->lightSys);
  StaActEffect_TermSystem(w->effectSys);
  StaActObj_TermSystem(w->objSys);
  StaActVosk_TermSystem(w->voskSys);
  MusVoskDraw_TermSystem(w->voskDraw);
  MusItemDraw_TermSystem(w->itemDraw);
  ClActSys_Delete();
  BillboardActorScene_Delete(w->bbScene);
  QJL_G3DCameraFree(w->camera);
  QJL_G3DSysFree();
  for (u32 layer : {1u, 2u, 3u, 4u, 5u, 6u, 7u}) QJL_BGSysReleaseBG(layer);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TCBRemove(w->vblankTask);
  if (w->arc) QJL_ArcToolFree(w->arc);
  QJL_HeapFree(w);
}

// ---------------------------------------------------------------- services

StaActVoskSys *StaActing_GetVoskSys(StaActingWork *w) { return w->voskSys; }
StaActVoskWork *StaActing_GetVosk(StaActingWork *w, u8 pos) {
  return pos < STA_ACT_POSITIONS ? w->vosks[pos] : nullptr;
}
StaActObjSys *StaActing_GetObjSys(StaActingWork *w) { return w->objSys; }
StaActObjSlot *StaActing_GetObj(StaActingWork *w, u8 slot) { return slot < STA_ACT_OBJS ? w->objs[slot] : nullptr; }
// A slot past the end is ignored. The old pointer is overwritten without being freed, so the
// caller has to release that object itself.
void StaActing_SetObj(StaActingWork *w, StaActObjSlot *obj, u8 slot) {
  if (slot < STA_ACT_OBJS) w->objs[slot] = obj;
}
StaActEffectSys *StaActing_GetEffectSys(StaActingWork *w) { return w->effectSys; }
StaActEffectSlot *StaActing_GetEffect(StaActingWork *w, u8 slot) {
  return slot < STA_ACT_EFFECTS ? w->effects[slot] : nullptr;
}
void StaActing_SetEffect(StaActingWork *w, StaActEffectSlot *effect, u8 slot) {
  if (slot < STA_ACT_EFFECTS) w->effects[slot] = effect;
}
StaActLightSys *StaActing_GetLightSys(StaActingWork *w) { return w->lightSys; }
StaActLightSlot *StaActing_GetLight(StaActingWork *w, u8 slot) {
  return slot < STA_ACT_LIGHTS ? w->lights[slot] : nullptr;
}
void StaActing_SetLight(StaActingWork *w, StaActLightSlot *light, u8 slot) {
  if (slot < STA_ACT_LIGHTS) w->lights[slot] = light;
}
StaActAudienceSys *StaActing_GetAudience(StaActingWork *w) { return w->audience; }
u16 StaActing_GetCurtainOffset(StaActingWork *w) { return w->curtainOffset; }
void StaActing_SetCurtainOffset(StaActingWork *w, u16 offset) { w->curtainOffset = offset; }
u16 StaActing_GetScrollOffset(StaActingWork *w) { return w->scrollOffset; }
void StaActing_SetScrollTarget(StaActingWork *w, u16 target) { w->scrollTarget = target; }
void StaActing_SetScrollFixed(StaActingWork *w, u32 flag) { w->scrollFixed = flag; }
void StaActing_SetScriptScroll(StaActingWork *w, u32 flag) { w->scriptScroll = flag; }
u32 StaActing_GetUpdateCount(StaActingWork *w) { return w->updateCount; }
MusItemData *StaActing_GetItemData(StaActingWork *w) { return MusItemDraw_GetItemData(w->itemDraw); }

// Replaces the current message. STA_ACT_PRINT_AT_ONCE sends the text through the print queue, and
// UpdateMessage shows it when the queue is empty; other speeds create a stream that is driven by
// the text tasks.
void StaActing_PrintMessage(StaActingWork *w, u16 message, u8 speed) {
  DropMessage(w);
  ClearBitmap(w);
  if (!w->msgData || !w->msgWin) return;
  w->msgStr = QJL_MsgDataLoadStrbufNew(w->msgData, message);
  if (!w->msgStr) return;
  if (speed == STA_ACT_PRINT_AT_ONCE) {
    PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(w->msgWin), 0, 0, w->msgStr, w->font);
    w->instantPrintPending = 1;
    QJL_StrBufFree(w->msgStr);
    w->msgStr = nullptr;
  } else {
    // The stream prints over several frames, so msgStr is kept until DropMessage instead of being
    // freed here.
    w->printStream = PrintStream_Create(w->msgWin, 0, 0, w->msgStr, w->font, speed, w->textTasks, PRINT_PRIORITY,
                                        w->heapId, 0);
  }
}

void StaActing_ClearMessage(StaActingWork *w) {
  DropMessage(w);
  ClearBitmap(w);
  if (w->msgWin) BmpWin_FlushChar(w->msgWin);
}

// musicLoaded, like seqPlaying and bgmPlaying below, records what StaActing_Term still has to stop
// or release.
void StaActing_PlayStrm(StaActingWork *w, u16 number) {
  QJL_SndBGMSetLoadedData(w->programSeq, w->programBank, number);
  w->musicLoaded = 1;
}
void StaActing_PlaySeq(StaActingWork *w, u16 sequence) {
  QJL_SndBGMStartSeq(sequence);
  w->seqPlaying = 1;
}
void StaActing_StopSeq(StaActingWork *w) {
  QJL_SndBGMStopSeq();
  w->seqPlaying = 0;
}
void StaActing_PlayWave(StaActingWork *w, u32 waveArc, u32 wave, u32 programWave) {
  QJL_SndReplaceWave((s32)waveArc, (s32)wave, w->programWave, (s32)programWave);
}
void StaActing_PlayBgm(StaActingWork *w, u16 sequence) {
  QJL_SndBGMPlay(sequence, 0xffff);
  w->bgmPlaying = 1;
}
void StaActing_StopBgm(StaActingWork *w) {
  QJL_SndBGMStopImmediate();
  w->bgmPlaying = 0;
}

// The performer's points choose the script variant: 70 or more take 0, 40 to 69 take 1 and fewer
// than 40 take 2. The mask has one bit set, so position 2 gives 4.
void StaActing_StartAppealScript(StaActingWork *w, u32 script, u8 pos) {
  if (pos >= STA_ACT_POSITIONS || !w->param->performers[pos]) return;
  const u16 points = w->param->performers[pos]->totalPoints;
  const u32 variant = points >= 70 ? 0 : points < 40 ? 2 : 1;
  StartFile(w, STA_ACT_APPEAL_FILE + script, STA_ACT_APPEAL_VARIANTS, variant, (u8)(1u << pos));
}

// These files need a single table entry, and entry 0 is the one started. The mask is passed on as
// given, so it can name several positions.
void StaActing_StartVoskScript(StaActingWork *w, u32 script, u8 mask) {
  StartFile(w, STA_ACT_VOSK_FILE + script, 1, 0, mask);
}

void StaActing_StartAppealEffect(StaActingWork *w, u8 pos) {
  StaActVoskWork *v = StaActing_GetVosk(w, pos);
  if (!v || !w->appealEffect) return;
  VEC_Vec p;
  StaActVosk_GetPosition(v, &p);
  // 0xe0000 is 224.0, so the effect sits 32 stage units, or 2 units in 3D, above the performer's
  // own point: a y of 160 gives 4.0 instead of 2.0. The depth is fixed at 180.
  const VEC_Vec at{p.x / 16, (0xe0000 - p.y) / 16, 0xb4000};
  for (u32 e = 0; e < 3; e++) StaActEffect_CreateEmitter(w->appealEffect, e, &at);
  QJL_SndSEPlay(SE_APPEAL);
}

void StaActing_EnableButtons(StaActingWork *w) {
  if (w->buttons) StaActButton_SetShowFlg(w->buttons, 1);
}
void StaActing_DisableButtons(StaActingWork *w) {
  if (w->buttons) StaActButton_SetShowFlg(w->buttons, 0);
}

} // namespace QZ_NS
