// The communication error screen and its bookkeeping, the net device
// definitions and the net system's per-frame step. The screen's waits let a
// frame go by each pass, so input, sound, the reset and the host's frame go
// on while it is up.
#include "m1/net_err.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/bg_sys.h"
#include "m1/bmp_oam.h"
#include "m1/game_services.h"
#include "m1/key.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/net_dev_wireless.h"
#include "m1/net_irc.h"
#include "m1/net_iw.h"
#include "m1/net_system.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/save_error.h"
#include "m1/sdk_copies.h"
#include "m1/services.h"
#include "m1/snd.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/vosk_voice.h"
#include "m1/wih.h"
#include "m1/wordset.h"
#include "m1/xnc_rap.h"

namespace QZ_NS {

namespace {

// The save buffers come to 16384 + 2048 + 32 = 18464 bytes, so a heap of 18720 leaves 256 bytes
// for the allocator. Enlarging a buffer means enlarging NET_ERR_HEAP_BYTES too.
enum : u32 {
  NET_ERR_HEAP = 8,
  NET_ERR_HEAP_BYTES = 18720,
  DRAW_HEAP = 1,
  CHAR_BYTES = 0x4000,
  SCREEN_BYTES = 2048,
  PALETTE_BYTES = 32,
  ONLY_BG1 = 2,
  BG_BANK_C = 4,
  SUB_BACKDROP = 0x7EEA,
  ONLINE_FILE = 232,
  LOCAL_FILE = 82,
  WAITING_MESSAGE = 64,
  TEXT_LENGTH = 393,
  ERROR_SCREEN_RESET_BLOCK = 2,
  WIRELESS_IDLE = 10,
  SKIPPING_GAME_KIND = 2,
  ANSWER = KEY_A | KEY_B,
  PLANES_AND_MODES = 0x1F0F,  // graphics and background mode, background 0's 3D, visible planes
  WINDOWS = 0xE000,
};

// QJL_NetErrRecord moves the state from none to recorded, and QJL_NetErrMarkShown from recorded to
// pending. ShowCore shows the dismissable screen for a pending error alone, and QJL_NetErrClear
// ends the round.
enum : s32 { STATE_NONE = 0, STATE_RECORDED = 1, STATE_PENDING = 2 };

// The record, in the order the screen saves things.
struct QJL_NetErr {
  // The first pointer also serves as the ready mark for all three, so they are made and dropped
  // together.
  void *savedChars, *savedScreen, *savedPalette;  // BG1's characters and screen, main palette 0
  u32 dispCnt;
  u16 bg1Cnt;
  s32 brightMain, brightSub, hblank, vblank, bankMain, bankSub;
  s32 state;
  u16 blendMain, blendSub;
  s32 subBGs, subWnd;
  u16 subBackdrop;
  s32 keepDark;
  NetStateError info;  // code shown, type, detail, number
  // messageGiven says that messageKind is already a message number, to be used as it stands and
  // not looked up in net_err_sOnlineMessages.
  u8 error, kind, messageGiven;
  s32 result;
  u32 messageKind;
};


// One row holds the file numbers for ErrorWindow_LoadFiles. Row 0 goes with a message window, row
// 1 is the failure picture, which has no message.
struct ErrorBackground {
  u16 archive, chars, screen, palette;
};

} // namespace

QZ_MACHBSS static QJL_NetErr g_QjlNetErr;
QZ_MACHBSS static u8 sSkipNetFrame;

QZ_MACHDATA static ErrorBackground FATAL_ERROR_G2D_RESIDS[2];
QZ_ASSET(QZ_GAME_CODE, "net_err_FATAL_ERROR_G2D_RESIDS", FATAL_ERROR_G2D_RESIDS, "u16")
QZ_MACHDATA static u16 net_err_sOnlineMessages[16];
QZ_ASSET(QZ_GAME_CODE, "net_err_sOnlineMessages", net_err_sOnlineMessages, "u16")

static QJL_NetErr &Err() { return g_QjlNetErr; }

static BOOL IsOnlineKind(u32 kind) {
  return kind == NET_KIND_ONLINE || kind == NET_KIND_ONLINE2 || kind == NET_KIND_ONLINE_EXTRA;
}

// QJL_NetErrUpdate and QJL_NetErrGetWifiMessage both come through here with the same number, so
// 1008 gives 40 in both, whatever kind was worked out in between.
static u32 MessageForNumber(u32 number, u32 otherwise) {
  if (number == 1008 || number == 1009) return 40;
  if (number >= 1010 && number <= 1014) return 14;
  return otherwise;
}

// ---------------------------------------------------------------- bookkeeping

void QJL_NetHeapInit(void) {
  QJL_HeapCreateChild(1, NET_ERR_HEAP, NET_ERR_HEAP_BYTES);
  std::memset(&Err(), 0, sizeof Err());
}

// The whole record is cleared, so an error noted before this call is gone. The memset does not
// free buffers of an earlier call.
void QJL_NetErrInit(HeapID heap) {
  QJL_NetErr &e = Err();
  std::memset(&e, 0, sizeof e);
  e.savedChars = QJL_HeapAllocate(heap, CHAR_BYTES, TRUE, __FILE_NAME__, __LINE__);
  e.savedScreen = QJL_HeapAllocate(heap, SCREEN_BYTES, TRUE, __FILE_NAME__, __LINE__);
  e.savedPalette = QJL_HeapAllocate(heap, PALETTE_BYTES, TRUE, __FILE_NAME__, __LINE__);
}

BOOL QJL_NetErrIsReady(void) { return Err().savedChars != nullptr; }

// The failure screen draws without the save buffers: they are given up first.
static BOOL CanDraw() { return QJL_NetErrIsReady() || Err().kind == NET_ERR_KIND_FAILURE; }

// The first error wins: until QJL_NetErrClear runs, later calls return at once and cannot
// overwrite its details. Without the save buffers nothing is recorded.
void QJL_NetErrRecord(void) {
  QJL_NetErr &e = Err();
  if (!QJL_NetErrIsReady() || e.state != STATE_NONE) return;
  // The state is set before the net system is looked at, so the error still counts when the system
  // has already ended and has no details to give.
  e.state = STATE_RECORDED;
  if (QJL_NetIsEnded() || !QJL_NetGetSys()) return;
  e.kind = QJL_NetGetSys()->init.deviceKind;
  if (const NetStateError *info = NetState_GetErrorInfo()) e.info = *info;
  e.error = NetState_GetError();
  // A wireless or infrared error gives 2, an online error of type 1 or 2 gives 2, and an online
  // error of another type gives 1. QJL_NetErrCheck hands this on.
  e.result = !IsOnlineKind(e.kind) || e.info.type == 1 || e.info.type == 2 ? 2 : 1;
}

// Run regularly, this turns an error from any of the three sources into a record. It does nothing
// while an earlier error is still held, so the callbacks are cleared once per error.
void QJL_NetErrUpdate(void) {
  QJL_NetErr &e = Err();
  if (e.state != STATE_NONE || !QJL_NetIsInitialized()) return;
  if (!QJL_NetHasError() && !NetSystem_HasError() && !NetState_GetError()) return;
  QJL_NetClearCallbacks();
  QJL_NetErrRecord();
  if (IsOnlineKind(e.kind))
    e.messageKind = MessageForNumber(e.info.internal, (u32)XNCRap_GetErrorKind(e.info.code, (s32)e.info.type));
}

BOOL QJL_NetErrCheck(void) { return Err().state != STATE_NONE ? Err().result : 0; }

void QJL_NetErrMarkShown(void) {
  if (Err().state == STATE_RECORDED) Err().state = STATE_PENDING;
}

// The buffers, kind and details stay, so the next error can be recorded without another
// QJL_NetErrInit.
void QJL_NetErrClear(void) {
  Err().state = STATE_NONE;
  Err().result = 0;
}

// A message kind given by the caller, for the online screen.
static void GiveOnlineMessage(u32 messageKind) {
  Err().messageKind = messageKind;
  Err().messageGiven = 1;
  Err().kind = NET_KIND_ONLINE;
}

// An error already pending keeps its message. One merely recorded is overtaken: it turns online,
// takes this message and becomes pending.
void QJL_NetErrRecordWifi(u32 messageKind) {
  if (Err().state == STATE_PENDING) return;
  GiveOnlineMessage(messageKind);
  Err().state = STATE_PENDING;
}

void QJL_NetErrSetKeepDark(s32 flag) { Err().keepDark = flag; }
void QJL_NetErrClearKeepDark(void) { Err().keepDark = 0; }

// The levels come from the last QJL_NetErrDispInit. A caller that had QJL_NetErrRestore keep the
// screens dark uses this to bring them back.
void QJL_NetErrApplyBrightness(void) {
  GX_SetMasterBrightness(Err().brightMain);
  GXS_SetMasterBrightness(Err().brightSub);
}

// The internal number goes first: 1006 gives 13, 1009 gives 40, 1012 gives 14. Otherwise a kind
// below 16 picks from the table and a larger one gives 11. A kind of -1 cast to u32 is 0xFFFFFFFF,
// so it also ends at 11 and not before the table.
u32 QJL_NetErrGetWifiMessage(const NetStateError *info, u32 messageKind) {
  if (info->internal == 1006 || info->internal == 1015) return 13;
  return MessageForNumber(info->internal, messageKind < 16 ? net_err_sOnlineMessages[messageKind] : 11);
}

// Opposite directions never come out together: with Up and Down both held, Down is removed, and
// Left likewise beats Right.
u32 ReadKeys(void) {
  u32 keys = PAD_Read();
  if (keys & KEY_UP) keys &= ~(u32)KEY_DOWN;
  if (keys & KEY_LEFT) keys &= ~(u32)KEY_RIGHT;
  return keys;
}

// ---------------------------------------------------------------- the display

static void LoadErrorBackground(u32 row) {
  const ErrorBackground &b = FATAL_ERROR_G2D_RESIDS[row];
  ErrorWindow_LoadFiles(b.archive, b.chars, b.screen, b.palette, TRUE, DRAW_HEAP);
}

static void QJL_NetErrDispMessage(u32 variant, BOOL waiting) {
  QJL_NetErr &e = Err();
  u32 file = ONLINE_FILE, message = WAITING_MESSAGE;
  // A negative number means that none is put into the text, as for the waiting message.
  s32 number = -1;
  if (!waiting && IsOnlineKind(e.kind)) {
    number = e.info.code;
    message = e.messageGiven ? e.messageKind : QJL_NetErrGetWifiMessage(&e.info, e.messageKind);
    // The given message serves once; the next online error goes through the table again unless a
    // new one is given.
    e.messageGiven = 0;
  } else if (!waiting) {
    number = e.error;
    file = LOCAL_FILE;
    message = variant == 1 ? 1 : 0;
  }
  std::fprintf(stderr, "qzport: the communication error screen: message %u of file %u (error %d)\n", message, file,
               number);
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, 2, file, DRAW_HEAP);
  QJL_StrBuf *pattern = msg ? QJL_MsgDataLoadStrbufNew(msg, message) : nullptr;
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_LENGTH, DRAW_HEAP);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(DRAW_HEAP);
  if (pattern && text && words) {
    if (number >= 0) WordSetNumber(words, 0, number, 5, 2, TRUE);
    QJL_WordSetFormatStrbuf(words, text, pattern);
  }
  // If a piece could not be loaded, the window is still drawn, with no text. The text must live
  // until this call is done, so the frees come after it.
  ErrorWindow_Draw(pattern && text && words ? text : nullptr, DRAW_HEAP);
  if (words) QJL_WordSetSystemFree(words);
  if (text) QJL_StrBufFree(text);
  if (pattern) QJL_StrBufFree(pattern);
  if (msg) QJL_MsgDataFree(msg);
}

// The former settings are kept for QJL_NetErrRestore. A second call before the restore would save
// the FALSE set by the first, and the interrupts would stay off afterwards.
static void SaveInterrupts() {
  Err().hblank = GX_HBlankIntr(FALSE);
  Err().vblank = GX_VBlankIntr(FALSE);
}

// keepInterrupts also picks the waiting message: ShowCore passes TRUE to put the online screen up
// before the net is shut down, and calls SaveInterrupts itself later. Whatever is changed here is
// first read into the record, because QJL_NetErrRestore has no other source for it.
static void QJL_NetErrDispInit(u32 variant, BOOL keepInterrupts) {
  QJL_NetErr &e = Err();
  if (!CanDraw()) return;
  e.brightMain = GX_GetMasterBrightness();
  e.brightSub = GXS_GetMasterBrightness();
  // Level -16 is full black, which hides the half-built picture while banks, registers and
  // characters change. The old levels have to be read before this.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  if (!keepInterrupts) SaveInterrupts();
  // Both engines give up their background banks, since bank C could belong to either; the returned
  // sets are what the restore maps again.
  e.bankMain = (s32)GX_ResetBankForBG();
  e.bankSub = (s32)GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)BG_BANK_C);
  e.dispCnt = GX_GetDispCnt();
  GX_SetGraphicsMode(1, 0, 0);
  GX_SetVisiblePlane(ONLY_BG1);
  GX_SetVisibleWnd(0);
  e.subWnd = (s32)GXS_GetVisibleWnd();
  GXS_SetVisibleWnd(0);
  e.bg1Cnt = G2_GetBG1Control();
  // Bit 13 of the old control is carried over: an old value of 0x2000 passes 1. The rest is the
  // error screen's own layout.
  G2_SetBG1Control(0, 0, 0, 1, (e.bg1Cnt >> 13) & 1);
  G2_BG1Mosaic(FALSE);
  G2_SetBG1Offset(0, 0);
  // The pointers are worked out from the new control and bank, so this saves just the memory the
  // screen is about to overwrite, not the place the game's BG1 was drawn from. A failure has no
  // buffers to save into and never comes back.
  if (e.kind != NET_ERR_KIND_FAILURE) {
    std::memcpy(e.savedChars, G2_GetBG1CharPtr(), CHAR_BYTES);
    std::memcpy(e.savedScreen, G2_GetBG1ScrPtr(), SCREEN_BYTES);
    std::memcpy(e.savedPalette, s_HW_BG_PLTT, PALETTE_BYTES);
  }
  e.blendMain = GXi_Reg16(GX_REG_BLDCNT);
  e.blendSub = GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT);
  G2_BlendNone();
  G2S_BlendNone();
  e.subBGs = QJL_BGSysGetEnabledBGsB();
  QJL_BGSysSetEnabledBGsB(0);
  std::memcpy(&e.subBackdrop, s_HW_DB_BG_PLTT, sizeof e.subBackdrop);
  const u16 backdrop = SUB_BACKDROP;
  std::memcpy(s_HW_DB_BG_PLTT, &backdrop, sizeof backdrop);
  if (e.kind == NET_ERR_KIND_FAILURE) {
    LoadErrorBackground(1);
  } else {
    LoadErrorBackground(0);
    QJL_NetErrDispMessage(variant, keepInterrupts);
  }
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

static void QJL_NetErrRestore(BOOL keepDark) {
  const QJL_NetErr &e = Err();
  if (!QJL_NetErrIsReady()) return;
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  std::memcpy(s_HW_DB_BG_PLTT, &e.subBackdrop, sizeof e.subBackdrop);
  QJL_BGSysSetEnabledBGsB((u8)e.subBGs);
  GXi_Reg16(GX_REG_BLDCNT) = e.blendMain;
  GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) = e.blendSub;
  // The copies go back while bank C and the screen's BG1 control are still in place, since the
  // pointers depend on them. Setting the old control or banks first would send the data to the
  // wrong memory.
  std::memcpy(G2_GetBG1CharPtr(), e.savedChars, CHAR_BYTES);
  std::memcpy(G2_GetBG1ScrPtr(), e.savedScreen, SCREEN_BYTES);
  std::memcpy(s_HW_BG_PLTT, e.savedPalette, PALETTE_BYTES);
  GXi_Reg16(GX_REG_BG0CNT + 2) = e.bg1Cnt;
  s32 x = 0, y = 0;
  // The hardware's scroll registers cannot be read back, so the offset comes from the net system
  // and not from the record.
  QJL_NetGetBG1Offset(&x, &y);
  G2_SetBG1Offset(x, y);
  u32 &disp = GXi_DispCnt(0);
  // The two masks make 0xFF0F, so modes, planes and windows return to their saved values while
  // bits 4 to 7 and those from 16 up keep what they hold now.
  disp = (disp & ~(u32)(PLANES_AND_MODES | WINDOWS)) | (e.dispCnt & (PLANES_AND_MODES | WINDOWS));
  GXS_SetVisibleWnd((u32)e.subWnd);
  GX_ResetBankForBG();
  GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)e.bankMain);
  GX_SetBankForSubBG((GX_Bank)e.bankSub);
  GX_HBlankIntr(e.hblank);
  GX_VBlankIntr(e.vblank);
  // One vertical blank passes before the light returns, so the restored picture starts on a whole
  // frame.
  PORT_WaitIrq(1, OS_IE_V_BLANK);
  if (!keepDark) QJL_NetErrApplyBrightness();
}

// ---------------------------------------------------------------- waiting

static void QJL_NetErrGameUpdate(void) {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  QJL_SndUpdate();
  VoskVoice_Update();
}

// For the screen that leaves the net running: the connection is stepped during the wait. EndFrame
// is the plain form for screens shown after the shutdown.
static void QJL_NetErrWaitVBlank(void) {
  if (QJL_NetIsInitialized()) QJL_NetMainWhileWaiting();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
}

// The player's answer: A or B pressed anew with the lid open.
static void WaitForAnswer(void (*frameEnd)(void)) {
  // A button still held from the game must not dismiss the screen, so the first loop waits for its
  // release and the second for a new press. A closed lid holds up both.
  while (PAD_DetectFold() || (ReadKeys() & ANSWER)) {
    QJL_NetErrGameUpdate();
    frameEnd();
  }
  while (PAD_DetectFold() || !(ReadKeys() & ANSWER)) {
    QJL_NetErrGameUpdate();
    frameEnd();
  }
}

static void EndFrame() { PORT_WaitIrq(1, OS_IE_V_BLANK); }

// TRUE means that the net is down or was never up. FALSE means that a wireless device sits at
// WIRELESS_IDLE, and ShowCore then goes to the fatal screen. Until one of these holds, the device
// is stepped once a frame, for it cannot finish closing by itself.
BOOL QJL_NetErrShutdown(void) {
  if (!QJL_NetIsInitialized()) return TRUE;
  QJL_NetCancelEnd();
  QJL_NetExit(nullptr);
  QJL_NetIwFree();
  for (;;) {
    // Fetched anew each pass, because the system may go away while it closes.
    const QJL_Net *net = QJL_NetGetSys();
    const u32 kind = net ? net->init.deviceKind : 0;
    if (net && (kind == NET_KIND_WIRELESS || kind == NET_KIND_WIRELESS2) && WH_GetSystemState() == WIRELESS_IDLE)
      return FALSE;
    QJL_NetUpdateDevice();
    QJL_NetErrGameUpdate();
    EndFrame();
    if (QJL_NetIsEnded()) return TRUE;
  }
}

[[noreturn]] static void AbortCore() {
  QJL_NetErrDispInit(1, FALSE);
  std::fprintf(stderr, "qzport: the fatal communication error screen: the player's reset leads on\n");
  // The loop below has no exit of its own, so the block on the player's reset must be lifted
  // first.
  GCTX_HIDUnblockSoftReset(ERROR_SCREEN_RESET_BLOCK);
  // The keys are read each pass: the reset comes from them.
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    EndFrame();
  }
}

// Variant 1 goes to the fatal screen and never returns, even with no error pending. The other
// variants need a pending error and return TRUE once the player has answered.
static BOOL ShowCore(u32 variant) {
  QJL_NetErr &e = Err();
  if (!CanDraw()) return FALSE;
  if (variant == 1) AbortCore();
  if (e.state != STATE_PENDING) return FALSE;
  const BOOL online = IsOnlineKind(e.kind);
  // Online, the waiting message covers the shutdown, and the real one replaces it afterwards. For
  // other kinds the screen is set up after the shutdown, straight with its message.
  if (online) QJL_NetErrDispInit(variant, TRUE);
  if (!QJL_NetErrShutdown()) AbortCore();
  if (online) {
    SaveInterrupts();
    QJL_NetErrDispMessage(variant, FALSE);
  } else {
    QJL_NetErrDispInit(variant, FALSE);
  }
  WaitForAnswer(EndFrame);
  QJL_NetErrRestore(FALSE);
  QJL_NetErrClear();
  return TRUE;
}

BOOL QJL_NetErrShow(u32 variant) { return ShowCore(variant); }

void QJL_NetErrShowWifi(u32 messageKind) {
  GiveOnlineMessage(messageKind);
  QJL_NetErrShow(1);
}

void QJL_NetErrShowFatal(void) { QJL_NetErrShow(1); }

void QJL_NetErrAbort(void) {
  if (QJL_NetErrIsReady()) AbortCore();
}

void AssertFailErrorDisp(const char *file, int line, const char *message, u32) {
  std::fprintf(stderr, "qzport: assertion %s:%d: %s\n", file ? file : "?", line, message ? message : "");
  QJL_NetErr &e = Err();
  // The buffers go back before their heap is deleted. Once they are null, the failure kind is what
  // lets CanDraw agree, and QJL_NetErrShow(1) then does not return.
  for (void **buffer : {&e.savedChars, &e.savedScreen, &e.savedPalette}) {
    if (*buffer) QJL_HeapFree(*buffer);
    *buffer = nullptr;
  }
  QJL_HeapDelete(NET_ERR_HEAP);
  e.kind = NET_ERR_KIND_FAILURE;
  QJL_NetErrShow(1);
}

// Unlike ShowCore, this needs no recorded error and leaves the net up: it waits for an answer and
// puts the display back. The window registers and the sub engine's control are read first, because
// the set-up already changes the sub windows.
void QJL_NetErrShowScreen(void) {
  if (!QJL_NetErrIsReady()) return;
  const u32 subDisp = GXS_GetDispCnt();
  const u16 winIn[2] = {GXi_Reg16(GX_REG_WININ), GXi_Reg16(GX_REG_SUB + GX_REG_WININ)};
  const u16 winOut[2] = {GXi_Reg16(GX_REG_WINOUT), GXi_Reg16(GX_REG_SUB + GX_REG_WINOUT)};
  QJL_SndStop();
  QJL_NetErrDispInit(0, FALSE);
  // The set-up switched this interrupt off after saving it. It runs during the wait, and the
  // restore puts the game's setting back.
  GX_VBlankIntr(TRUE);
  WmIcon_Show();
  const u32 screen = WmIcon_GetEngine() == 1 ? 0 : 1;
  const u32 sub = screen ? (u32)GX_REG_SUB : 0u;
  G2i_Set16(sub + GX_REG_WINOUT, 0x3F3F, 0x0002 | (0x0010 << 8));  // outside: BG1; sprite window: sprites
  u32 &disp = GXi_DispCnt(sub);
  // Bits 8 to 15 become 0x9200: the sprite window on, with background 1 and the sprites visible.
  // Together with the window setting above, sprites show inside their window and the message
  // outside it.
  disp = (disp & ~(u32)(0x1F00 | WINDOWS)) | 0x8000u | (0x12u << 8);
  WaitForAnswer(QJL_NetErrWaitVBlank);
  QJL_NetErrRestore(Err().keepDark != 0);
  WmIcon_Hide();
  GXi_Reg16(sub + GX_REG_WININ) = winIn[screen];
  GXi_Reg16(sub + GX_REG_WINOUT) = winOut[screen];
  // QJL_NetErrRestore puts back the main engine's planes but just the windows of the sub engine,
  // so the sub planes changed for the icon are returned here.
  if (screen) {
    u32 &subCnt = GXi_DispCnt(GX_REG_SUB);
    subCnt = (subCnt & ~(u32)(PLANES_AND_MODES | WINDOWS)) | (subDisp & (PLANES_AND_MODES | WINDOWS));
  }
}

// ---------------------------------------------------------------- net devices

const NetDev *NetDefine_LoadDevice(u32 kind) {
  switch (kind) {
    case NET_KIND_WIRELESS: case NET_KIND_WIRELESS2: QJL_OvlLoad(14); return NetDevWireless_GetTable();
    case NET_KIND_ONLINE: case NET_KIND_ONLINE2: case NET_KIND_ONLINE_EXTRA:
      // Overlays 10 and 11 leave before 9 and 13 come in; NetDefine_UnloadDevice goes the other
      // way round in the same manner.
      QJL_OvlUnload(10);
      QJL_OvlUnload(11);
      QJL_OvlLoad(9);
      QJL_OvlLoad(13);
      if (kind == NET_KIND_ONLINE_EXTRA) QJL_OvlLoad(114);
      return NetDevWifi_GetTable();
    case NET_KIND_INFRARED: case NET_KIND_INFRARED_PAIRING: QJL_OvlLoad(15); return NetDevIrc_GetTable();
    default: return nullptr;
  }
}

void NetDefine_UnloadDevice(u32 kind) {
  switch (kind) {
    case NET_KIND_WIRELESS: case NET_KIND_WIRELESS2: QJL_OvlUnload(14); break;
    case NET_KIND_INFRARED: case NET_KIND_INFRARED_PAIRING: QJL_OvlUnload(15); break;
    case NET_KIND_ONLINE_EXTRA: QJL_OvlUnload(114); [[fallthrough]];
    case NET_KIND_ONLINE: case NET_KIND_ONLINE2:
      QJL_OvlUnload(9);
      QJL_OvlUnload(13);
      QJL_OvlLoad(10);
      QJL_OvlLoad(11);
      break;
    default: break;
  }
}

// For SKIPPING_GAME_KIND a step that returns true makes the next call idle: call 1 steps and sets
// the flag, call 2 clears it, call 3 steps again. Other kinds step on each call.
void NetDefine_Update(void) {
  if (QJL_NetGetGameCommandBase() != SKIPPING_GAME_KIND) {
    QJL_NetMainWhileWaiting();
  } else if (sSkipNetFrame) {
    sSkipNetFrame = 0;
  } else {
    sSkipNetFrame = QJL_NetMainWhileWaiting() ? 1 : 0;
  }
}

BOOL QjlNet_IsWifiGameKind(void) {
  const u32 k = QJL_NetGetGameCommandBase();
  return (k >= 12 && k <= 16) || k == 28 || k == 31 || k == 37 || k == 38 || k == 48;
}

void WmIconFiles_Init(u32 *files) {
  files[0] = 2;
  files[1] = 4;
  files[2] = 1;
}

} // namespace QZ_NS
