// The communication error: recorded once, polled by the features, and shown
// on BG1 of the main screen over whatever was there, which is put back
// exactly afterwards. The fatal form never returns; only a reset or the
// host's exit leaves it.
#include <cstdio>
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "g2d/g2d_data.h"
#include "hw/sim_hw.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "base/machine_mem.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/bg_sys.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vosk_voice.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

namespace {

// The three save buffers take 16384 + 2048 + 32 = 18464 bytes, 256 less than ERR_HEAP_BYTES, so a
// larger buffer from that heap needs a larger heap. FIRST_TILE plus the 480 tiles of the text
// window is 512, exactly what CHAR_BYTES holds at 32 bytes a tile.
enum : u32 {
  ERR_HEAP = 8,
  ERR_HEAP_BYTES = 18720,
  CHAR_BYTES = 0x4000,
  SCREEN_BYTES = 2048,
  PALETTE_BYTES = 32,
  ASSERT_KIND = 96,
  SOFT_RESET_ERROR_SCREEN = 2,
  SLEEP_CHANGEOVER = 32,
  KEY_INPUT = SIM_REG_KEYINPUT,
  EXT_KEYS = 0x3A8,
  LID_CLOSED = 0x8000,
  SUB_BACKDROP = 0x7EEA,
  FIRST_TILE = 32,
  TEXT_CHARS = 393,
  MSG_ONLINE = 439,
  MSG_LOCAL = 102,
  WH_STATE_FATAL = 10,
};

// QJL_NetErrRecord leads from NONE to RECORDED, QJL_NetErrMarkShown on to TO_SHOW, and
// QJL_NetErrClear back to NONE. An error recorded with a message of its own goes to TO_SHOW
// directly.
enum : s32 { STATE_NONE = 0, STATE_RECORDED = 1, STATE_TO_SHOW = 2 };

// File numbers inside one archive. Row 0 is the communication error's background and row 1 that of
// ASSERT_KIND.
struct ErrBackground {
  u16 archive, characters, screen, palette;
};

} // namespace

QZ_MACHBSS QJL_NetErrWork gQJLNetErr;

QZ_MACHDATA static ErrBackground FATAL_ERROR_G2D_RESIDS[2] = {};
QZ_ASSET(QZ_GAME_CODE, "net_err_FATAL_ERROR_G2D_RESIDS", FATAL_ERROR_G2D_RESIDS, "u16")
QZ_MACHDATA static u16 sWifiErrorMessagesVQHy[16] = {};
QZ_ASSET(QZ_GAME_CODE, "net_err_sWifiErrorMessagesVQHy", sWifiErrorMessagesVQHy, "u16")
QZ_MACHDATA static u16 sWifiErrorMessages[16] = {};
QZ_ASSET(QZ_GAME_CODE, "net_err_sWifiErrorMessages", sWifiErrorMessages, "u16")

static QJL_NetErrWork &E() { return gQJLNetErr; }
// The first buffer stands for all three, which QJL_NetErrInit allocates together. Until then
// errors are neither recorded nor shown, apart from the fatal screen of ASSERT_KIND.
static BOOL Ready() { return E().buffers[0] != nullptr; }
static BOOL OnlineKind(u32 kind) { return kind == NET_KIND_WIFI || kind == NET_KIND_WIFI2 || kind == NET_KIND_WIFI_EXTRA; }

void QJL_NetHeapInit(void) {
  QJL_HeapCreateChild(1, ERR_HEAP, ERR_HEAP_BYTES);
  std::memset(&E(), 0, sizeof E());
}

void QJL_NetErrInit(HeapID heap) {
  std::memset(&E(), 0, sizeof E());
  E().buffers[0] = QJL_HeapAlloc(heap, CHAR_BYTES, TRUE);
  E().buffers[1] = QJL_HeapAlloc(heap, SCREEN_BYTES, TRUE);
  E().buffers[2] = QJL_HeapAlloc(heap, PALETTE_BYTES, TRUE);
}

// ---------------------------------------------------------------- recording

void QJL_NetErrRecord(void) {
  // The first error wins: later ones are ignored until QJL_NetErrClear, so the details on the
  // screen belong to the original cause.
  if (!Ready() || E().state != STATE_NONE) return;
  E().state = STATE_RECORDED;
  if (!QJL_NetGetSys()) return;
  E().kind = QJL_NetGetSys()->init.kind;
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  if (info) {
    E().code = info->code;
    E().type = info->type;
    E().detail = info->detail;
    E().reason = info->reason;
  }
  E().error = NetState_GetError();
  // This is what QJL_NetErrCheck hands to the features: online errors of type 1 or 2 give 2 and
  // other online errors 1, while local errors give 2.
  if (OnlineKind(E().kind)) E().result = E().type == 1 || E().type == 2 ? 2 : 1;
  else E().result = 2;
}

void QJL_NetErrUpdate(void) {
  if (E().state != STATE_NONE || !QJL_NetIsInitialized()) return;
  if (!QJL_NetHasError() && !NetSystem_HasError() && !NetState_GetError()) return;
  // The callbacks are cleared before the error is recorded, so that none of the features'
  // functions is called by a connection that has failed.
  QJL_NetClearCallbacks();
  QJL_NetErrRecord();
  if (!OnlineKind(E().kind)) return;
  // Chooses the row for QJL_NetErrGetWifiMessage. That function tests these reasons itself before
  // it looks at the row, so 40 is not used as an index into its 16 entries.
  if (E().reason == 1008 || E().reason == 1009) E().onlineKind = 40;
  else if (E().reason >= 1010 && E().reason <= 1014) E().onlineKind = 14;
  else E().onlineKind = XNCRap_GetErrorKind(E().code, E().type);
}

u32 QJL_NetErrCheck(void) { return E().state != STATE_NONE ? (u32)E().result : 0; }

void QJL_NetErrMarkShown(void) {
  if (E().state == STATE_RECORDED) E().state = STATE_TO_SHOW;
}

// Replaces an error that is merely recorded, but not one already waiting to be shown. The message
// overrides the one derived from the error code.
void QJL_NetErrRecordWifi(s32 message) {
  if (E().state == STATE_TO_SHOW) return;
  E().message = message;
  E().overrideSet = 1;
  E().kind = NET_KIND_WIFI;
  E().state = STATE_TO_SHOW;
}

// Kind, codes and save buffers are left as they are; the state alone decides whether they count.
void QJL_NetErrClear(void) {
  E().state = STATE_NONE;
  E().result = 0;
}

void QJL_NetErrSetKeepDark(s32 flag) { E().keepDark = flag; }
void QJL_NetErrClearKeepDark(void) { E().keepDark = 0; }
// Sets the levels that DispInit saved, so it is meaningful only after a screen has been shown.
// With the dark flag set, this call is what lights the screens again.
void QJL_NetErrApplyBrightness(void) {
  GX_SetMasterBrightness(E().brightMain);
  GXS_SetMasterBrightness(E().brightSub);
}

u32 QJL_NetErrGetServerMessage(u32 type) {
  if (type == 0) {
    QJL_ASSERT(!"no server answer type");
    return 0;
  }
  // Type 1 gives message 52 and type 8 gives 59; every higher type shares 60.
  return type <= 8 ? 51 + type : 60;
}

// The reason goes before the kind: reason 1012 gives 14 whatever the kind is. A kind of 16 or more
// lies past the tables and gets message 11.
u32 QJL_NetErrGetWifiMessage(const QJL_NetErrWork *details, u32 kind) {
  const s32 reason = details->reason;
  if (reason == 1006 || reason == 1015) return 13;
  if (reason == 1008 || reason == 1009) return 40;
  if (reason >= 1010 && reason <= 1014) return 14;
  if (kind >= 16) return 11;
  return isRunningOnVQHy() ? sWifiErrorMessagesVQHy[kind] : sWifiErrorMessages[kind];
}

// ---------------------------------------------------------------- the display

// The pad's A and B (pressed = 1) and the lid.
static u32 PadAB() {
  // The key register holds 0 for a key that is down, hence the inversion.
  const u32 keys = SIM_ReadLive<u16>(s_ioreg9, KEY_INPUT);
  return (~keys) & (KEY_A | KEY_B);
}
static BOOL LidClosed() { return (SIM_ReadLive<u16>(s_HW_MAIN_MEM_SYSTEM, EXT_KEYS) & LID_CLOSED) != 0; }

// The loops in this file hold up the normal main loop, so they have to keep the host's exit, the
// input, the sound and the voice going themselves.
static void UpdateStep() {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  QJL_SndUpdate();
  VoskVoice_Update();
}

static void WaitFrame() { PORT_WaitIrq(1, 1); }

static void LoadErrorBackground(u32 index) {
  // Cleared first, so that a short or missing file leaves empty tiles and not the previous
  // picture. The copies below are capped at the sizes of the save buffers, so nothing is
  // overwritten that Restore cannot put back.
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_BYTES);
  const ErrBackground &row = FATAL_ERROR_G2D_RESIDS[index];
  for (u32 part = 0; part < 3; part++) {
    const u32 file = part == 0 ? row.characters : part == 1 ? row.screen : row.palette;
    void *data = QJL_ArcSysReadHeapNewLZ(row.archive, file, FALSE, 1);
    if (!data) continue;
    if (part == 0) {
      G2dCharacterData *c;
      if (QVS_G2dGetUnpackedCharacterData(data, &c))
        std::memcpy(G2_GetBG1CharPtr(), c->pRawData, c->szByte < CHAR_BYTES ? c->szByte : CHAR_BYTES);
    } else if (part == 1) {
      void *s;
      if (QVS_G2dGetUnpackedScreenData(data, &s)) {
        u32 size;  // the block: width, height, colour mode, format (u16 each), size, bytes
        std::memcpy(&size, (const u8 *)s + 8, 4);
        std::memcpy(G2_GetBG1ScrPtr(), (const u8 *)s + 12, size < SCREEN_BYTES ? size : SCREEN_BYTES);
      }
    } else {
      G2dPaletteData *p;
      if (QVS_G2dGetUnpackedPaletteData(data, &p))
        std::memcpy(s_HW_BG_PLTT, p->pRawData, p->szByte < PALETTE_BYTES ? p->szByte : PALETTE_BYTES);
    }
    QJL_HeapFree(data);
  }
}

// Draws the text window and picks the message. With online set, the connection is still being
// closed, and a fixed message without a number is used; ShowCore calls again with FALSE for the
// real one.
static void DispMessage(u32 mode, BOOL online) {
  u16 *screen = (u16 *)G2_GetBG1ScrPtr();
  u16 tile = FIRST_TILE;
  // The window is 30 tiles wide and 16 high, and gets the consecutive tiles 32 to 511.
  for (u32 row = 4; row < 20; row++)
    for (u32 col = 1; col < 31; col++) screen[row * 32 + col] = tile++;
  u16 *chars = (u16 *)((u8 *)G2_GetBG1CharPtr() + FIRST_TILE * 32);
  // Fills the window's tiles with colour 7, four pixels to each value. This also wipes the earlier
  // text when the message is replaced.
  for (u32 i = 0; i < 30 * 16 * 32 / 2; i++) chars[i] = 0x7777;

  u32 file = MSG_ONLINE, message = 64;
  s32 word = -1;
  if (!online) {
    if (OnlineKind(E().kind)) {
      word = E().code;
      if (E().overrideSet) {
        message = (u32)E().message;
        // The override serves one display; the next error derives its message from its code again.
        E().overrideSet = 0;
      } else {
        message = QJL_NetErrGetWifiMessage(&E(), (u32)E().onlineKind);
      }
    } else {
      word = E().error;
      file = MSG_LOCAL;
      message = mode == 1 ? 1 : 0;
    }
  }
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, 2, file, 1);
  if (!msg) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(msg, message);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, 1);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(1);
  if (word >= 0) WordSetNumber(words, 0, word, 5, 2, TRUE);
  QJL_WordSetFormatStrbuf(words, text, raw);
  // The log keeps which text the player saw.
  std::fprintf(stderr, "qzport: communication error screen: message %u of file %u (error %d)\n", message, file, word);
  QJL_WordSetSystemFree(words);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  QJL_MsgDataFree(msg);
}

static void DispInit(u32 mode, BOOL online) {
  // Without the buffers the old picture could not be put back, so only the fatal ASSERT_KIND
  // screen, which does not return, goes on.
  if (!Ready() && E().kind != ASSERT_KIND) return;
  QJL_NetErrWork &e = E();
  // Saved before both screens go black, which hides the half-built picture until the end of this
  // function.
  e.brightMain = (s16)GX_GetMasterBrightness();
  e.brightSub = (s16)GXS_GetMasterBrightness();
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  // While an online connection is still to be closed the interrupts stay on; ShowCore saves them
  // and switches them off after the shutdown.
  if (!online) {
    e.hblank = (s16)GX_HBlankIntr(FALSE);
    e.vblank = (s16)GX_VBlankIntr(FALSE);
  }
  e.bankMain = GX_ResetBankForBG();
  e.bankSub = GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)4);
  // Has to be read before the mode, planes and windows are changed just below.
  e.dispCnt = GX_GetDispCnt();
  GX_SetGraphicsMode(1, 0, 0);
  GX_SetVisiblePlane(2);
  GX_SetVisibleWnd(0);
  e.subWnd = GXS_GetVisibleWnd();
  GXS_SetVisibleWnd(0);
  e.bg1Cnt = G2_GetBG1Control();
  // Bit 13 of the old control value is carried over; the rest is replaced.
  G2_SetBG1Control(0, 0, 0, 1, (e.bg1Cnt >> 13) & 1);
  G2_BG1Mosaic(FALSE);
  G2_SetBG1Offset(0, 0);
  // The pointers follow BG1's control register, so this copy must come after the new setting and
  // before the background is loaded. Only then does it save the very memory that the error screen
  // overwrites.
  if (e.kind != ASSERT_KIND && Ready()) {
    std::memcpy(e.buffers[0], G2_GetBG1CharPtr(), CHAR_BYTES);
    std::memcpy(e.buffers[1], G2_GetBG1ScrPtr(), SCREEN_BYTES);
    std::memcpy(e.buffers[2], s_HW_BG_PLTT, PALETTE_BYTES);
  }
  e.blendMain = GXi_Reg16(GX_REG_BLDCNT);
  e.blendSub = GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT);
  G2_BlendNone();
  G2S_BlendNone();
  e.subLayers = QJL_BGSysGetEnabledBGsB();
  QJL_BGSysSetEnabledBGsB(0);
  std::memcpy(&e.backdropSub, s_HW_DB_BG_PLTT, 2);
  const u16 backdrop = SUB_BACKDROP;
  std::memcpy(s_HW_DB_BG_PLTT, &backdrop, 2);
  if (e.kind == ASSERT_KIND) {
    LoadErrorBackground(1);
  } else {
    LoadErrorBackground(0);
    DispMessage(mode, online);
  }
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

static void Restore(BOOL keepDark) {
  if (!Ready()) return;
  const QJL_NetErrWork &e = E();
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  std::memcpy(s_HW_DB_BG_PLTT, &e.backdropSub, 2);
  QJL_BGSysSetEnabledBGsB(e.subLayers);
  GXi_Reg16(GX_REG_BLDCNT) = e.blendMain;
  GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) = e.blendSub;
  // BG1 still has the error screen's control value, so the pointers give the addresses the copies
  // were taken from. Its old value may be written only after these copies.
  std::memcpy(G2_GetBG1CharPtr(), e.buffers[0], CHAR_BYTES);
  std::memcpy(G2_GetBG1ScrPtr(), e.buffers[1], SCREEN_BYTES);
  std::memcpy(s_HW_BG_PLTT, e.buffers[2], PALETTE_BYTES);
  GXi_Reg16(GX_REG_BG0CNT + 2) = e.bg1Cnt;
  s32 x = 0, y = 0;
  // The scroll registers cannot be read back, so the offsets come from the network layer.
  QJL_NetGetBG1Offset(&x, &y);
  G2_SetBG1Offset(x, y);
  // Graphics mode, visible planes and windows as they were.
  GXi_DispCnt(0) = (GXi_DispCnt(0) & ~0xFF07u) | (e.dispCnt & 0xFF07u);
  GXS_SetVisibleWnd(e.subWnd);
  // The error screen's banks are released before the saved ones are assigned again.
  GX_ResetBankForBG();
  GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)e.bankMain);
  GX_SetBankForSubBG((GX_Bank)e.bankSub);
  GX_HBlankIntr(e.hblank);
  GX_VBlankIntr(e.vblank);
  WaitFrame();
  // With keepDark the screens stay black until QJL_NetErrApplyBrightness is called.
  if (!keepDark) QJL_NetErrApplyBrightness();
}

// ---------------------------------------------------------------- showing

[[noreturn]] static void AbortCore() {
  DispInit(1, FALSE);
  std::fprintf(stderr, "qzport: the fatal communication error screen: only a reset leads on\n");
  // Soft reset is the player's way out of this loop, so its block for error screens is lifted
  // before the loop starts.
  GCTX_HIDUnblockSoftReset(SOFT_RESET_ERROR_SCREEN);
  for (;;) {
    Machine_ProcessExitRequest();
    WaitFrame();
  }
}

// Ends the network and waits for it, however long that takes. FALSE means that the wireless helper
// is in its fatal state and will not finish; ShowCore then goes to the fatal screen.
static BOOL Shutdown() {
  if (!QJL_NetIsInitialized()) return TRUE;
  QJL_NetCancelEnd();
  QJL_NetExit(nullptr);
  NetIw_Free();
  // Read before the loop, because the network object can disappear while the end is in progress.
  const u32 kind = QJL_NetGetSys() ? QJL_NetGetSys()->init.kind : 0;
  for (;;) {
    if (!QJL_NetGetSys() || QJL_NetIsEnded()) return TRUE;
    if ((kind == NET_KIND_WIRELESS || kind == NET_KIND_WIRELESS_LISTEN) && WH_GetSystemState() == WH_STATE_FATAL)
      return FALSE;
    // The end advances through the device's updates, which nothing else would call while this loop
    // runs.
    QJL_NetUpdateDevice();
    UpdateStep();
    WaitFrame();
  }
}

u32 QJL_NetErrShutdown(void) { return Shutdown() ? 1 : 0; }

// Waits first for A and B to be released and then for a new press, so a button held when the
// screen appears does not dismiss it. A closed lid holds up both steps. With net set, the
// connection is kept going meanwhile.
static void WaitKeys(BOOL net) {
  auto pass = [net] {
    UpdateStep();
    if (net && QJL_NetIsInitialized()) QJL_NetMainWhileWaiting();
    WaitFrame();
  };
  while (LidClosed() || PadAB()) pass();
  while (LidClosed() || !PadAB()) pass();
}

static BOOL ShowCore(u32 mode) {
  if (!Ready() && !(mode == 1 && E().kind == ASSERT_KIND)) return FALSE;
  // Mode 1 does not return and does not look at the state.
  if (mode == 1) AbortCore();
  if (E().state != STATE_TO_SHOW) return FALSE;
  const BOOL online = OnlineKind(E().kind);
  // An online close can take time, so the screen goes up first with its waiting message. A local
  // error closes the network first and then shows its screen once.
  if (online) DispInit(mode, TRUE);
  if (!Shutdown()) AbortCore();
  if (online) {
    // DispInit left these two out for the online case, and Restore writes them back, so they must
    // be saved here.
    E().hblank = (s16)GX_HBlankIntr(FALSE);
    E().vblank = (s16)GX_VBlankIntr(FALSE);
    DispMessage(mode, FALSE);
  } else {
    DispInit(mode, FALSE);
  }
  WaitKeys(FALSE);
  Restore(FALSE);
  QJL_NetErrClear();
  return TRUE;
}

BOOL QJL_NetErrShow(u32 mode) { return ShowCore(mode); }

// Because of mode 1 this ends in the fatal screen; it returns, with FALSE, only when the save
// buffers do not exist.
BOOL QJL_NetErrShowWifi(s32 message) {
  E().message = message;
  E().overrideSet = 1;
  E().kind = NET_KIND_WIFI;
  E().state = STATE_TO_SHOW;
  return ShowCore(1);
}

void QJL_NetErrShowFatal(void) { ShowCore(1); }

void QJL_NetErrAbort(void) {
  if (Ready()) AbortCore();
}

// Shows the local error text without closing the network: the connection is served during the
// wait, and the recorded state is left alone.
void QJL_NetErrShowScreen(void) {
  // Read before DispInit and the icon change these registers, since Restore does not cover all of
  // them.
  const u32 subDisp = GXS_GetDispCnt();
  const u16 winMain[2] = {GXi_Reg16(GX_REG_WININ), GXi_Reg16(GX_REG_WINOUT)};
  const u16 winSub[2] = {GXi_Reg16(GX_REG_SUB + GX_REG_WININ), GXi_Reg16(GX_REG_SUB + GX_REG_WINOUT)};
  if (!Ready()) return;
  QJL_SndStop();
  DispInit(0, FALSE);
  // DispInit has just switched this interrupt off, but here the network goes on running during the
  // wait. Restore brings back the saved setting.
  GX_VBlankIntr(TRUE);
  WmIcon_Show();
  // The icon is drawn on either engine, and its window registers lie at the matching offset.
  const u32 sub = WmIcon_GetEngine() == 1 ? 0u : (u32)GX_REG_SUB;
  GXi_Reg16(sub + GX_REG_WINOUT) = 0x0002 | (0x0010 << 8);  // outside: BG1; object window: objects
  GXi_DispCnt(sub) |= 0x8000u | (0x12u << 8);               // object window; BG1 and objects shown
  WaitKeys(TRUE);
  Restore(E().keepDark != 0);
  WmIcon_Hide();
  // For the main screen Restore has already put the display control back, so only the window
  // registers are left. The sub screen's display control was changed above for the icon and has to
  // be restored here too.
  if (sub == 0) {
    GXi_Reg16(GX_REG_WININ) = winMain[0];
    GXi_Reg16(GX_REG_WINOUT) = winMain[1];
  } else {
    GXi_Reg16(GX_REG_SUB + GX_REG_WININ) = winSub[0];
    GXi_Reg16(GX_REG_SUB + GX_REG_WINOUT) = winSub[1];
    GXi_DispCnt(GX_REG_SUB) = (GXi_DispCnt(GX_REG_SUB) & ~0xFF07u) | (subDisp & 0xFF07u);
  }
}

} // namespace QZ_NS
