// The key system's data transfer over download play: the program offered
// through the multiboot control, then one 1280-byte block received over the
// link. The key system drives it with requests and polls it once a frame.
// The soft-reset hook refers to the record, so every end of the
// distribution removes it, the wireless failure's included.
#include "m2/mb_parent.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_irq.h"
#include "wm/wm.h"

#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/text_speed.h"
#include "m2/wih.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

namespace {
enum : u32 {
  PATH_SIZE = 32,
  OVERLAY_WIRELESS = 30,
  SLEEP_BLOCKER = 16,
  ICON_X = 240,
  ICON_Y = 0,
  CONNECT_LIMIT = 1799,
  MAX_PLAYERS = 2,
  // A reset waits on the local wireless layer; ten seconds of frames bound it.
  RESET_WAIT_FRAMES = 600,
};
} // namespace

// The program and its icon files, the same in both editions.
QZ_MACHDATA static char sMBDataConvProgramPath[PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_data_conv_sMBDataConvProgramPath", sMBDataConvProgramPath, "u8")
QZ_MACHDATA static char sMBDataConvIconCharPath[PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_data_conv_sMBDataConvIconCharPath", sMBDataConvIconCharPath, "u8")
QZ_MACHDATA static char sMBDataConvIconPalPath[PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "mb_data_conv_sMBDataConvIconPalPath", sMBDataConvIconPalPath, "u8")

QZ_MACHBSS static volatile u32 sMBDataConvWirelessDone;
// Latches a wireless failure. WH_Finalize may take several polls, and the latch keeps
// MBDataConv_Distribute in its teardown branch until the call returns TRUE, whatever the system
// state reads meanwhile.
QZ_MACHBSS static u32 sMBDataConvFailing;

// ---------------------------------------------------------------- the menu texts

void MBParent_ConvertTexts(u16 *title, u16 *description) {
  // Relies on the 16-bit wrap: full-width zero 0xFF10 plus 288 is 0x10030, which the cast cuts to
  // 0x30, the plain '0'.
  auto digit = [](u16 c) { return c >= 0xFF10 && c <= 0xFF19 ? (u16)(c + 288) : c; };
  // Runs over the whole buffer and not to a terminator, so a description passed in must hold
  // MB_DESCRIPTION_CHARS characters; null skips it. The code 0xFFFE becomes a plain newline.
  for (u32 i = 0; description && i < MB_DESCRIPTION_CHARS; i++)
    description[i] = description[i] == 0xFFFE ? (u16)10 : digit(description[i]);
  for (u32 i = 0; title && i < MB_TITLE_CHARS; i++) {
    // Besides the digits just two full-width letters change here: 0xFF29 to 'I' and 0xFF24 to 'D'.
    const u16 c = title[i];
    title[i] = c == 0xFF29 ? (u16)73 : c == 0xFF24 ? (u16)68 : digit(c);
  }
}

// ---------------------------------------------------------------- record

static void OnWirelessDone(BOOL) { sMBDataConvWirelessDone = 1; }

// The zeroed record is already the idle state, with no function and step 0. Sleep stays blocked
// from here until MBDataConv_Delete, so the two calls must pair up.
MBDataConv *MBDataConv_Create(HeapID heap) {
  MBDataConv *conv = (MBDataConv *)QJL_HeapAlloc(heap, sizeof(MBDataConv), TRUE);
  std::memset(conv, 0, sizeof *conv);
  conv->heapId = (u16)heap;
  conv->comm = MBComm_Create(heap);
  GCTX_HIDBlockSleep(SLEEP_BLOCKER);
  return conv;
}

// The entry owns its two texts but borrows the three paths, which are static arrays. Clearing the
// pointer lets a later call pass over an entry already freed.
static void FreeEntry(MBDataConv *conv) {
  if (!conv->entry) return;
  QJL_HeapFree((void *)conv->entry->gameName);
  QJL_HeapFree((void *)conv->entry->introduction);
  QJL_HeapFree(conv->entry);
  conv->entry = nullptr;
}

void MBDataConv_Delete(MBDataConv *conv) {
  if (!conv) return;
  // Whatever path the distribution took, no hook may outlive the record.
  GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
  GCTX_HIDUnblockSleep(SLEEP_BLOCKER);
  WmIcon_Delete();
  FreeEntry(conv);
  MBComm_Delete(conv->comm);
  QJL_HeapFree(conv);
}

// Returns a zero-filled buffer of full length, as MBParent_ConvertTexts walks all of it. The copy
// stops at 0, at 0xFFFF or one short of the end, so a terminating zero remains; a null source
// gives an empty text.
static u16 *CopyText(const u16 *from, u32 chars, HeapID heap) {
  u16 *to = (u16 *)QJL_HeapAlloc(heap, chars * 2, TRUE);
  std::memset(to, 0, chars * 2);
  for (u32 i = 0; from && i + 1 < chars && from[i] != 0xFFFF && from[i] != 0; i++) to[i] = from[i];
  return to;
}

// Must come before step 3 of the distribution, which hands conv->entry to MBP_Start. A second call
// frees the previous entry first. The conversion works on copies, so the caller's strings stay
// unchanged.
void MBDataConv_SetGameInfo(MBDataConv *conv, const u16 *title, const u16 *description) {
  FreeEntry(conv);
  MBProgramEntry *e = (MBProgramEntry *)QJL_HeapAlloc(conv->heapId, sizeof(MBProgramEntry), FALSE);
  std::memset(e, 0, sizeof *e);
  u16 *t = CopyText(title, MB_TITLE_CHARS, conv->heapId);
  u16 *d = CopyText(description, MB_DESCRIPTION_CHARS, conv->heapId);
  MBParent_ConvertTexts(t, d);
  e->programPath = sMBDataConvProgramPath;
  e->gameName = t;
  e->introduction = d;
  e->iconCharactersPath = sMBDataConvIconCharPath;
  e->iconPalettePath = sMBDataConvIconPalPath;
  e->ggid = MBP_GGID;
  e->playerLimit = MAX_PLAYERS;
  conv->entry = e;
}

// Starting requests count only at step 0; until the first update a second one replaces the first.
// Hold and cancel need a distribution already past step 0, which clears both. The result is TRUE
// even for a request that was ignored.
BOOL MBDataConv_Request(MBDataConv *conv, u32 request) {
  const BOOL distributing = conv->func == MBDataConv_Distribute;
  switch (request) {
  case MBDATACONV_REQ_DISTRIBUTE:
    if (conv->step == 0) conv->func = MBDataConv_Distribute;
    break;
  case MBDATACONV_REQ_HOLD:
    if (distributing) conv->hold = 1;
    break;
  case MBDATACONV_REQ_CANCEL:
    if (distributing) conv->cancel = 1;
    break;
  case MBDATACONV_REQ_CONNECT:
    if (conv->step == 0) conv->func = MBDataConv_Connect;
    break;
  default: break;
  }
  return TRUE;
}

void MBDataConv_Update(MBDataConv *conv) {
  MBComm_Update(conv->comm);
  if (!conv->func) return;
  if (conv->func(conv)) {
    conv->func = nullptr;
    conv->step = 0;
  }
}

BOOL MBDataConv_IsIdle(MBDataConv *conv) { return conv->func == nullptr; }
u32 MBDataConv_GetResult(MBDataConv *conv) { return conv->result; }
void *MBDataConv_GetReceivedData(MBDataConv *conv) { return MBComm_GetData(conv->comm); }

// ---------------------------------------------------------------- distribution

u32 MBDataConv_UpdateEntry(MBDataConv *conv) {
  // Nonzero ends the entry phase: 1 after the child has rebooted, 2 when the multiboot is back at
  // none. An error is cancelled and then polled until it gets to none.
  switch (MBP_GetState()) {
  case MBP_STATE_NONE: return 2;
  case MBP_STATE_ENTRY:
    if (conv->cancel) MBP_Cancel();
    else if (!conv->hold && MBP_IsBootableAll()) MBP_StartRebootAll();
    return 0;
  case MBP_STATE_REBOOTED: conv->distributed = 1; return 1;
  case MBP_STATE_ERROR: MBP_Cancel(); return 0;
  default: return 0;
  }
}

static void EndDistribution(MBDataConv *conv) {
  GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
  QJL_OvlUnload(OVERLAY_WIRELESS);
  conv->wirelessUp = 0;
}

BOOL MBDataConv_Distribute(MBDataConv *conv) {
  if (conv->wirelessUp) {
    // A failure can come at any step, so it is tested ahead of the switch. The teardown leaves the
    // step alone; MBDataConv_Update resets it once TRUE is returned.
    const s32 st = WH_GetSystemState();
    if (sMBDataConvFailing || st == WH_SYSSTATE_ERROR || st == WH_SYSSTATE_FATAL) {
      conv->distributed = 0;
      sMBDataConvFailing = 1;
      if (!WH_Finalize()) return FALSE;
      sMBDataConvFailing = 0;
      MBP_FreeBuffers();
      WH_Release();
      EndDistribution(conv);
      return TRUE;
    }
  }
  switch (conv->step) {
  case 0:
    conv->wirelessUp = 1;
    conv->cancel = conv->hold = conv->distributed = 0;
    sMBDataConvFailing = 0;
    QJL_OvlLoad(OVERLAY_WIRELESS);
    sMBDataConvWirelessDone = 0;
    WH_Initialize(conv->heapId, OnWirelessDone, FALSE);
    WmIcon_Create((s16)ICON_X, (s16)ICON_Y, 0, conv->heapId);
    GCTX_HIDSetSoftResetCallback(MBDataConv_SoftResetCallback, conv);
    conv->step = 1;
    break;
  case 1:
    if (WH_GetSystemState() == WH_SYSSTATE_IDLE && WH_StartMeasureChannel()) conv->step = 2;
    break;
  case 2:
    if (WH_GetSystemState() == WH_SYSSTATE_MEASURECHANNEL) conv->step = 3;
    break;
  case 3:
    MBP_Init(conv->heapId, MBP_GGID, MB_TGID_AUTO);
    MBP_Start(conv->entry, WH_GetMeasureChannel());
    conv->step = 4;
    break;
  case 4:
    if (MBDataConv_UpdateEntry(conv)) conv->step = 5;
    break;
  case 5:
    // WH_Initialize was given the same callback, so the flag may still be set from then; without
    // clearing it step 6 could pass before the end has completed.
    sMBDataConvWirelessDone = 0;
    if (WH_End(OnWirelessDone)) conv->step = 6;
    break;
  case 6:
    if (!sMBDataConvWirelessDone) break;
    GCTX_HIDSetSoftResetCallback(nullptr, nullptr);
    WH_Release();
    conv->step = 7;
    break;
  default:
    EndDistribution(conv);
    return TRUE;
  }
  WmIcon_SetStrength(3 - (s32)WM_GetLinkLevel());
  WmIcon_Update();
  return FALSE;
}

// Blocks until the multiboot and the wireless layer have stopped. One frame count is shared by the
// three waits, so together they last at most 600 frames; once it is spent, the remaining loops try
// once and leave.
void MBDataConv_SoftResetCallback(void *arg) {
  MBDataConv *conv = (MBDataConv *)arg;
  if (MBP_IsStarted()) MBP_Cancel();
  u32 frames = 0;
  auto wait = [&frames]() {
    if (++frames > RESET_WAIT_FRAMES) return false;
    OS_WaitVBlankIntr();
    return true;
  };
  while (MBP_GetState() != MBP_STATE_NONE && MBP_GetState() != MBP_STATE_REBOOTED)
    if (!wait()) break;
  if (!conv || !conv->wirelessUp) return;
  sMBDataConvWirelessDone = 0;
  while (!WH_End(OnWirelessDone))
    if (!wait()) break;
  while (!sMBDataConvWirelessDone)
    if (!wait()) break;
  if (frames > RESET_WAIT_FRAMES) std::fprintf(stderr, "download play: the wireless layer did not end before the reset\n");
}

// ---------------------------------------------------------------- connection

BOOL MBDataConv_Connect(MBDataConv *conv) {
  MBComm *comm = conv->comm;
  switch (conv->step) {
  case 0:
    MBComm_StartNet(comm);
    WmIcon_SetScreen(TRUE, conv->heapId);
    conv->step = 1;
    break;
  case 1:
    if (MBComm_IsNetReady(comm)) conv->step = 2;
    break;
  case 2:
    MBComm_Connect(comm);
    conv->step = 3;
    break;
  case 3: {
    // The value before the increment is compared. Counting from zero, polls that see 0 to 1799 go
    // on, and the one that sees 1800 gives up with result 1.
    const u32 before = conv->connectTimer++;
    if (before > CONNECT_LIMIT) {
      conv->result = 1;
      MBComm_EndNet(comm);
      conv->step = 9;
    } else if (MBComm_IsConnected(comm)) {
      conv->step = 4;
    }
    break;
  }
  case 4:
    conv->parentInfo.textWait = (u32)TextSpeed_GetCurrentWait();
    conv->parentInfo.language = QJL_MsgDataGetDefaultLangID();
    if (MBComm_SendParentInfo(comm, &conv->parentInfo)) conv->step = 5;
    break;
  case 5: {
    const u32 s = MBComm_GetState(comm);
    if (s == MBCHILD_ABORT || s == MBCHILD_FAIL_MENU || s == MBCHILD_FAIL_DATA) {
      // The result is the child's state less 8, so the numbering of these three states is part of
      // what MBDataConv_GetResult returns.
      conv->result = s - 8;
      MBComm_StartDisconnect(comm);
      conv->step = 7;
    } else if (MBComm_IsDataReceived(comm) && MBComm_SendCommand(comm, 22, 0)) {
      conv->step = 6;
    }
    break;
  }
  case 6:
    // The link is dropped only after the command has been accepted; until then this step repeats.
    if (MBComm_SendCommand(comm, 18, 0)) {
      MBComm_StartDisconnect(comm);
      conv->step = 7;
    }
    break;
  case 7:
    if (MBComm_IsDisconnected(comm)) {
      MBComm_EndNet(comm);
      conv->step = 8;
    }
    break;
  case 8:
    if (MBComm_IsNetEnded(comm)) conv->step = 9;
    break;
  default: return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
