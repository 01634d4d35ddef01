// The Wi-Fi login's and logout's screens: the companion-world background
// with its cycling palette, the game sync background with its wave and
// scrolling layers; and their message system: message, notice and title
// windows, the waiting icon and the two-item question.
#include "m2/wifi_login.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "fx/fx_trig.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

#include "g2d/g2d_data.h"

namespace QZ_NS {

// The login's VRAM banks, display modes and both backgrounds' layer headers
// (main BG0-BG3, then sub BG0-BG3).
QZ_MACHDATA static QJL_BGSysVRAMBanks sWifiLoginVramBanks;
QZ_ASSET(QZ_GAME_CODE, "wifi_login_disp_sWifiLoginVramBanks", sWifiLoginVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sWifiLoginLcdConfig;
QZ_ASSET(QZ_GAME_CODE, "wifi_login_disp_sWifiLoginLcdConfig", sWifiLoginLcdConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sCompanionLayers[8];
QZ_ASSET(QZ_GAME_CODE, "wifi_login_disp_sCompanionLayers", sCompanionLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static QJL_BGSysHeader sGameSyncLayers[8];
QZ_ASSET(QZ_GAME_CODE, "wifi_login_disp_sGameSyncLayers", sGameSyncLayers, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  ARC_COMPANION = 145,
  ARC_GAME_SYNC = 143,
  ARC_FONT = 23,
  FONT_FILE = 0,
  ARC_MESSAGES = 2,
  WINDOW_PALETTE_FILE = 5,
  WINDOW_PALETTE = 11,
  FRAME_PALETTE = 12,
  MENU_LAYER = 5,
  MENU_PALETTE = 9,
  TITLE_LAYER = 1,
  MESSAGE_FRAME_CHAR = 1,
  FRAME_CHARS = 18,
  NOTICE_FRAME_CHAR = MESSAGE_FRAME_CHAR + FRAME_CHARS,
  NOTICE_STYLE = 1,
  ITEM_YES = 28,
  ITEM_NO = 29,
  COLOUR_TITLE = 0x3CC0,
  COLOUR_ITEM = 0x39E0,
  COLOUR_TEXT = 0x3DE0,
  CLEAR_COLOUR = 15,
  CYCLE_FIRST = 4,
  CYCLE_COLOURS = 7,
  CYCLE_TASK_PRIORITY = 20,
  CYCLE_SCROLL = 7,
  WAVE_STEP = 1456,
  SCROLL_START = 10,
  SCROLL_WRAP = 256,
  ICON_COLOUR = 15,
  ICON_FRAMES = 16,
  STREAM_TASKS = 4,
  STREAM_TASK_WORK = 4,
  BLEND_DIM = 8,
  PALETTE_BYTES = 32,
  BG_OP_INC_X = 1,
  DISP_MAIN_ON_TOP = 1,
  FX_ONE = 4096,
};

u32 MessageLayer(u32 screen) { return screen == 0 ? 5 : 1; }
u32 NoticeLayer(u32 screen) { return screen == 0 ? 5 : 2; }
u32 AdvanceMode(u32 screen) { return screen == 0 ? 6 : 2; }

void BlankLayer(u32 layer, BOOL withChar) {
  if (withChar) QJL_BGSysFillChar(layer, 0, 1, 0);
  QJL_BGSysFillScr(layer, 0);
  QJL_BGSysLoadScr(layer);
}

void LoadScreen(u32 arc, u32 file, u32 layer, HeapID heap) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(arc, heap);
  if (!tool) return;
  QJL_G2DIOLoadVSCRSync(tool, file, layer, 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(tool);
}

u16 Blend(u16 from, u16 to, u32 weight) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 a = (from >> shift) & 31, b = (to >> shift) & 31;
    out |= (u16)((a + (b - a) * (s32)weight / 16) << shift);
  }
  return out;
}

void CycleTask(QJL_TCB *, void *work) {
  WifiLoginCycle &c = *(WifiLoginCycle *)work;
  if (!c.active) return;
  c.toggle ^= 1;
  if (!c.toggle) return;
  const u16 *colours = &c.entries[c.position][CYCLE_FIRST];
  GX_LoadBGPltt(colours, PALETTE_BYTES + CYCLE_FIRST * 2, CYCLE_COLOURS * 2);
  GXS_LoadBGPltt(colours, PALETTE_BYTES + CYCLE_FIRST * 2, CYCLE_COLOURS * 2);
  c.position = (c.position + 1) % WIFI_LOGIN_CYCLE_ENTRIES;
  QJL_BGSysMoveBGReq(c.layer, BG_OP_INC_X, CYCLE_SCROLL);
}

} // namespace

void WifiLoginCycle_Start(WifiLoginCycle *cycle, HeapID heap) {
  WifiLoginCycle &c = *cycle;
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLR(ARC_COMPANION, 2, &palette, heap);
  if (file && palette && palette->pRawData) {
    const u32 bytes = palette->szByte < sizeof c.sources ? palette->szByte : (u32)sizeof c.sources;
    std::memcpy(c.sources, palette->pRawData, bytes);
  }
  if (file) QJL_HeapFree(file);
  static constexpr u32 kWeights[4] = {0, 6, 12, 16};
  for (u32 i = 0; i < WIFI_LOGIN_CYCLE_SOURCES; i++) {
    const u32 target = (i + 1) % WIFI_LOGIN_CYCLE_SOURCES;
    for (u32 k = 0; k < 4; k++) {
      u16 *entry = c.entries[i * 4 + k];
      std::memcpy(entry, c.sources[i], sizeof c.sources[i]);
      for (u32 n = CYCLE_FIRST; n < CYCLE_FIRST + CYCLE_COLOURS; n++)
        entry[n] = Blend(c.sources[i][n], c.sources[target][n], kWeights[k]);
    }
  }
  c.layer = 0;
  c.active = 1;
  c.task = QJL_VBlankTCBAdd(CycleTask, cycle, CYCLE_TASK_PRIORITY);
}

void WifiLoginCycle_Stop(WifiLoginCycle *cycle) {
  // The task goes before the layers it writes.
  if (cycle->task) QJL_TCBRemove(cycle->task);
  cycle->task = nullptr;
  cycle->active = 0;
}

namespace {

void BuildCompanion(WifiLoginDisp *d) {
  for (u32 l = 0; l < 8; l++) QJL_BGSysCreateBG(l, &sCompanionLayers[l], BG_MODE_TEXT);
  for (u32 l : {1u, 3u, 5u, 6u, 7u}) BlankLayer(l, TRUE);
  BlankLayer(2, FALSE);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_SUB_BG, 0, 0, 0x200, d->heap);
  QJL_G2DIOLoadVCLR(ARC_COMPANION, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 0x200, d->heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 4, 0, 0, FALSE, d->heap);
  LoadScreen(ARC_COMPANION, 6, 4, d->heap);
  QJL_BGSysLoadVCGRStatic(ARC_COMPANION, 4, 0, 0, 0, FALSE, d->heap);
  LoadScreen(ARC_COMPANION, 5, 0, d->heap);
  LoadScreen(ARC_COMPANION, 7, 3, d->heap);
  WifiLoginCycle_Start(&d->cycle, d->heap);
}

void WaveHBlank(QJL_TCB *, void *work) {
  const WifiLoginDisp *d = (const WifiLoginDisp *)work;
  const u32 line = (u32)GX_GetVCount();
  const s32 x = d->wave[(line + d->wavePosition + 1) % WIFI_LOGIN_WAVE_LINES] & 0x1FF;
  G2_SetBG1Offset(x, 0);
  G2S_SetBG2Offset(x, 0);
}

void ScrollVBlank(QJL_TCB *, void *work) {
  const WifiLoginDisp *d = (const WifiLoginDisp *)work;
  if ((s32)d->scroll > 0) {
    G2S_SetBG3Offset((s32)d->scroll - 1, 0);
    G2_SetBG2Offset((s32)d->scroll - 1, 0);
  }
}

void BuildGameSync(WifiLoginDisp *d) {
  for (u32 l = 0; l < 8; l++) QJL_BGSysCreateBG(l, &sGameSyncLayers[l], BG_MODE_TEXT);
  BlankLayer(3, TRUE);
  BlankLayer(5, TRUE);
  QJL_G2DIOLoadVCLR(ARC_GAME_SYNC, 0, G2DIO_PLTT_SUB_BG, 0, 0, 0x200, d->heap);
  QJL_G2DIOLoadVCLR(ARC_GAME_SYNC, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 0x200, d->heap);
  QJL_BGSysLoadVCGRStatic(ARC_GAME_SYNC, 7, 4, 0, 0, FALSE, d->heap);
  LoadScreen(ARC_GAME_SYNC, 18, 4, d->heap);
  LoadScreen(ARC_GAME_SYNC, 19, 6, d->heap);
  LoadScreen(ARC_GAME_SYNC, 20, 7, d->heap);
  QJL_BGSysLoadVCGRStatic(ARC_GAME_SYNC, 6, 0, 0, 0, FALSE, d->heap);
  LoadScreen(ARC_GAME_SYNC, 15, 0, d->heap);
  LoadScreen(ARC_GAME_SYNC, 16, 1, d->heap);
  LoadScreen(ARC_GAME_SYNC, 17, 2, d->heap);
  // sin(n * 1456 / 65536 of a turn) * 1.5, whole part.
  for (u32 n = 0; n < WIFI_LOGIN_WAVE_LINES; n++) {
    const u32 index = (n * WAVE_STEP) & 0xFFFF;
    const s32 s = FX_SinIdx((int)index);
    d->wave[n] = (s16)((s * 3 / 2) / (s32)FX_ONE);
  }
  d->scroll = SCROLL_START;
  d->hblankTask = QJL_HBlankTCBAdd(WaveHBlank, d, 0);
  d->vblankTask = QJL_VBlankTCBAdd(ScrollVBlank, d, 0);
}

} // namespace

WifiLoginDisp *WifiLoginDisp_Create(HeapID heap, u32 kind, u32 screen) {
  QJL_ASSERT(screen <= 1);
  WifiLoginDisp *d = (WifiLoginDisp *)QJL_HeapAlloc(heap, sizeof(WifiLoginDisp), TRUE);
  d->kind = kind;
  d->heap = heap;
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  G2_BlendNone();
  GX_SetDispSelect(DISP_MAIN_ON_TOP);
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysSetVRAMBanks(&sWifiLoginVramBanks);
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sWifiLoginLcdConfig);
  if (kind == WIFI_LOGIN_DISP_COMPANION) BuildCompanion(d);
  else BuildGameSync(d);
  WifiLoginDisp_ResetBlend(d);
  QJL_BGSysSetEnabledBGsA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3);
  QJL_BGSysSetEnabledBGsB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3);
  return d;
}

void WifiLoginDisp_Main(WifiLoginDisp *d) {
  if (d->kind != WIFI_LOGIN_DISP_GAME_SYNC) return;
  d->wavePosition = (d->wavePosition + 1) % WIFI_LOGIN_WAVE_LINES;
  if (d->scroll) d->scroll = d->scroll >= SCROLL_WRAP ? 1 : d->scroll + 1;
}

void WifiLoginDisp_ResetBlend(WifiLoginDisp *d) {
  if (d->kind == WIFI_LOGIN_DISP_COMPANION) {
    G2_SetBlendAlpha(PLANE_BG0, PLANE_BG3, 8, 16);
  } else {
    G2_SetBlendAlpha(PLANE_BG2, PLANE_BG0 | PLANE_BG1, 6, 16);
    G2S_SetBlendAlpha(PLANE_BG3, PLANE_BG0 | PLANE_BG2 | PLANE_OBJ, 6, 16);
  }
}

void WifiLoginDisp_Free(WifiLoginDisp *d) {
  if (!d) return;
  if (d->kind == WIFI_LOGIN_DISP_GAME_SYNC) {
    if (d->hblankTask) QJL_TCBRemove(d->hblankTask);
    if (d->vblankTask) QJL_TCBRemove(d->vblankTask);
  } else {
    WifiLoginCycle_Stop(&d->cycle);
  }
  QJL_BGSysFreeFilledChar(5, 1, 0);
  QJL_BGSysFreeFilledChar(6, 1, 0);
  QJL_BGSysReleaseBG(5);
  QJL_BGSysReleaseBG(4);
  QJL_BGSysSetBGEnabled(5, FALSE);
  QJL_BGSysFree();
  QJL_HeapFree(d);
}

// ---------------------------------------------------------------- messages

WifiLoginMessage *WifiLoginMessage_Create(HeapID heap, u32 bank, u32 screen) {
  QJL_ASSERT(screen <= 1);
  WifiLoginMessage *m = (WifiLoginMessage *)QJL_HeapAlloc(heap, sizeof(WifiLoginMessage), TRUE);
  m->heap = heap;
  m->screen = screen;
  m->notice = -1;
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  m->tasks = QJL_TCBExMgrCreate(heap, heap, STREAM_TASKS, STREAM_TASK_WORK);
  m->printQueue = PrintQueue_CreateDefault(heap);
  m->text = QJL_StrBufCreate(WIFI_LOGIN_TEXT_CHARS, heap);
  m->font = QJL_FontCreate(ARC_FONT, FONT_FILE, FONT_STREAMED, FALSE, heap);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, bank, heap);
  m->wordSet = QJL_WordSetSystemCreateDefault(heap);
  m->menuRes = AppTaskMenuRes_Create(MENU_LAYER, MENU_PALETTE, m->font, m->printQueue, heap);
  m->messageFrameChar = MESSAGE_FRAME_CHAR;
  m->messageFrameSize = FRAME_CHARS;
  m->noticeFrameChar = NOTICE_FRAME_CHAR;
  m->noticeFrameSize = FRAME_CHARS;
  LoadSysMsgBoxBGChar(MessageLayer(screen), MESSAGE_FRAME_CHAR, 0, heap);
  LoadSysMsgBoxBGChar(NoticeLayer(screen), NOTICE_FRAME_CHAR, NOTICE_STYLE, heap);
  LoadSysMsgBoxPalette(NoticeLayer(screen), FRAME_PALETTE, 0, heap);
  QJL_BGSysLoadVCLRDefault(ARC_FONT, WINDOW_PALETTE_FILE, screen == 0 ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG,
                           WINDOW_PALETTE * PALETTE_BYTES, PALETTE_BYTES, heap);
  return m;
}

void WifiLoginMessage_Update(WifiLoginMessage *m) {
  QJL_TCBExMgrUpdate(m->tasks);
  PrintQueue_Main(m->printQueue);
}

static void FreeIcon(WifiLoginMessage *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
}

static void EndStream(WifiLoginMessage *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
}

static BmpWin *Window(BmpWin **slot, u32 layer, u8 x, u8 y, u8 w, u8 h) {
  if (!*slot) *slot = BmpWin_CreateDynamic(layer, x, y, w, h, WINDOW_PALETTE, 0);
  return *slot;
}

static BOOL Load(WifiLoginMessage *m, QJL_MsgData *data, u32 id) {
  if (!data) return FALSE;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(data, id);
  if (!raw) return FALSE;
  QJL_WordSetFormatStrbuf(m->wordSet, m->text, raw);
  QJL_StrBufFree(raw);
  return TRUE;
}

void WifiLoginMessage_PrintFrom(WifiLoginMessage *m, QJL_MsgData *data, u32 id) {
  EndStream(m);
  BmpWin *w = Window(&m->messageWin, MessageLayer(m->screen), 1, m->screen == 0 ? 1 : 19, 30, 4);
  if (!w || !Load(m, data, id)) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
  BmpWin_DrawFrame(w, FALSE, m->messageFrameChar, FRAME_PALETTE);
  AppPrintsysCommon_Init((AppPrintsysCommon *)m->advance, (s32)AdvanceMode(m->screen));
  m->stream = PrintStream_Create(w, 0, 0, m->text, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0, m->heap,
                                 CLEAR_COLOUR);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

void WifiLoginMessage_Print(WifiLoginMessage *m, u32 id) { WifiLoginMessage_PrintFrom(m, m->msgData, id); }

void WifiLoginMessage_PrintWaiting(WifiLoginMessage *m, u32 id) {
  WifiLoginMessage_Print(m, id);
  FreeIcon(m);
  if (m->messageWin) m->waitIcon = WaitIcon_CreateTCBEx(m->tasks, m->messageWin, ICON_COLOUR, ICON_FRAMES, m->heap);
}

BOOL WifiLoginMessage_IsDone(WifiLoginMessage *m) {
  if (!m->stream) return TRUE;
  if (!AppPrintsysCommon_Update((AppPrintsysCommon *)m->advance, m->stream)) return FALSE;
  EndStream(m);
  return TRUE;
}

static void ClearWin(BmpWin *w) {
  if (!w) return;
  BmpWin_ClearFrame(w, FALSE);
  BmpWin_ClearScreen(w);
}

void WifiLoginMessage_ClearWindow(WifiLoginMessage *m) {
  FreeIcon(m);
  ClearWin(m->messageWin);
}

void WifiLoginMessage_PrintNotice(WifiLoginMessage *m, u32 id) {
  BmpWin *w = Window(&m->noticeWin, NoticeLayer(m->screen), 1, 1, 30, 16);
  if (!w || !Load(m, m->msgData, id)) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR_COLOUR);
  BmpWin_DrawFrame(w, FALSE, m->noticeFrameChar, FRAME_PALETTE);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, COLOUR_TEXT);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  m->notice = (s32)id;
}

void WifiLoginMessage_ClearNotice(WifiLoginMessage *m) {
  ClearWin(m->noticeWin);
  m->notice = -1;
}

void WifiLoginMessage_PrintTitle(WifiLoginMessage *m, u32 id) {
  BmpWin *w = Window(&m->titleWin, TITLE_LAYER, 4, 7, 24, 2);
  if (!w || !m->msgData) return;
  QJL_MsgDataLoadStrbuf(m->msgData, id, m->text);
  QJL_BitmapFill(BmpWin_GetBitmap(w), 0);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, COLOUR_TITLE);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
}

void WifiLoginMessage_ClearTitle(WifiLoginMessage *m) {
  if (!m->titleWin) return;
  BmpWin_ClearScreen(m->titleWin);
  BmpWin_Free(m->titleWin);
  m->titleWin = nullptr;
}

WifiLoginQuestion *WifiLoginMessage_CreateMenu(WifiLoginMessage *m, u32 layout, BOOL dim, u32 initial) {
  WifiLoginQuestion *q = (WifiLoginQuestion *)QJL_HeapAlloc(m->heap, sizeof(WifiLoginQuestion), TRUE);
  q->form = m->screen;
  q->answer = -1;
  q->res = m->menuRes;
  for (u32 i = 0; i < 2; i++) {
    q->items[i] = m->msgData ? QJL_MsgDataLoadStrbufNew(m->msgData, i == 0 ? ITEM_YES : ITEM_NO)
                             : QJL_StrBufCreate(2, m->heap);
    q->colours[i] = COLOUR_ITEM;
  }
  AppTaskMenuItem items[2] = {{q->items[0], q->colours[0], APPTASKMENU_PLAIN},
                              {q->items[1], q->colours[1], APPTASKMENU_BACK}};
  AppTaskMenuInit init{};
  init.heapId = m->heap;
  init.itemCount = 2;
  init.items = items;
  if (m->screen == 0) {
    init.anchorBottomRight = 1;
    init.x = 32;
    init.y = layout == 0 ? 13 : 24;
    init.width = 13;
    init.height = 3;
    if (dim) G2S_SetBlendBrightness(PLANE_BG0 | PLANE_OBJ, -(s32)BLEND_DIM);
  } else {
    // The dialog's form: on the main screen's layer 1, from its corner.
    init.anchorBottomRight = 0;
    init.x = 24;
    init.y = layout == 0 ? 13 : 19;
    init.width = 8;
    init.height = 2;
  }
  q->menu = AppTaskMenu_Create(&init, q->res);
  if (q->menu) AppTaskMenu_SetCursorPos(q->menu, (u8)(initial ? 1 : 0));
  return q;
}

void WifiLoginMessage_UpdateMenu(WifiLoginQuestion *q) {
  if (!q || !q->menu || q->answer >= 0) return;
  AppTaskMenu_Update(q->menu);
  if (AppTaskMenu_IsDecided(q->menu) && AppTaskMenu_IsFlashFinished(q->menu))
    q->answer = AppTaskMenu_GetCursorPos(q->menu);
}

BOOL WifiLoginMessage_IsMenuAnswered(WifiLoginQuestion *q) { return q && q->answer >= 0; }

u32 WifiLoginMessage_GetMenuAnswer(WifiLoginQuestion *q) { return q && q->answer >= 0 ? (u32)q->answer : 0; }

void WifiLoginMessage_FreeMenu(WifiLoginQuestion *q) {
  if (!q) return;
  if (q->menu) AppTaskMenu_Free(q->menu);
  if (q->form == 0) G2S_BlendNone();
  for (QJL_StrBuf *s : q->items)
    if (s) QJL_StrBufFree(s);
  QJL_HeapFree(q);
}

void WifiLoginMessage_Free(WifiLoginMessage *m) {
  if (!m) return;
  FreeIcon(m);
  EndStream(m);
  WifiLoginMessage_ClearTitle(m);
  QJL_TextRndResetColorIndexLUT();
  QJL_WordSetSystemFree(m->wordSet);
  if (m->msgData) QJL_MsgDataFree(m->msgData);
  if (m->font) QJL_FontFree(m->font);
  QJL_StrBufFree(m->text);
  if (m->menuRes) AppTaskMenuRes_Free(m->menuRes);
  QJL_TCBExMgrFreeTasks(m->tasks);
  QJL_TCBExMgrFree(m->tasks);
  PrintQueue_Clear(m->printQueue);
  PrintQueue_Free(m->printQueue);
  for (BmpWin *w : {m->messageWin, m->noticeWin})
    if (w) BmpWin_Free(w);
  BmpWin_FreeAllocator();
  QJL_HeapFree(m);
}

} // namespace QZ_NS
