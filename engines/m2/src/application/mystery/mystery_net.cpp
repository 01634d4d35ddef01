// The gift network's steps: the beacon scan, the three receive roads, and
// the online download that, offline, fails at its start.
#include "m2/mystery_net.h"

#include <cstring>

#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/delivery.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/mystery_data.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/wih_xnc.h"
#include "m2/xnc_rap.h"

// Runs one gift network session as a state machine: a caller picks a road with
// MysteryNet_ChangeState, and each MysteryNet_Main call runs the current step function once. A
// step moves through its own sub-states, polls rather than blocks, and hands over with Go, ending
// back in Idle. The receive roads all fill the same buffer and set a result, and
// MysteryNet_GetRecvData copies the buffer out only when that result says received. The download
// also depends on file-wide callback flags, so only one can be followed at a time.
extern "C" s32 NdReportResults(void);

namespace QZ_NS {

enum : u32 {
  OWN_LANGUAGE = 2,
  SUB_OBJ = 16,
  ICON_SCREEN = 1,
  SCAN_ENTRIES = 4,
  GAME_CODE_CHARS = 4,
  PASSWORD_CHARS = 16,
  ATTR_CHARS = 9,
  // The sub-states of the download's waits.
  DL_WAIT = 100,
  // Both waits lie above the numbered sub-states 0 to 9, so they never clash with a sub-state to
  // return to.
  DL_CLEANUP_WAIT = 200,
};

// Filled from the ROM: the download service's game code, password and list
// attribute, and the digits the file texts are read with.
QZ_MACHDATA static char sNdGameCode[GAME_CODE_CHARS + 1];
QZ_ASSET(QZ_GAME_CODE, "mystery_net_sNdGameCode", sNdGameCode, "u8")
QZ_MACHDATA static char sNdPassword[PASSWORD_CHARS + 1];
QZ_ASSET(QZ_GAME_CODE, "mystery_net_sNdPassword", sNdPassword, "u8")
QZ_MACHDATA static char sNdAttr[ATTR_CHARS + 1];
QZ_ASSET(QZ_GAME_CODE, "mystery_net_sNdAttr", sNdAttr, "u8")
QZ_MACHDATA static u8 sHexDigits_raw[48];
// The bytes are pairs, a character followed by its digit value, which is why Mystery_ParseHex
// steps through them by two.
QZ_ASSET(QZ_GAME_CODE, "mystery_net_sHexDigits_raw", sHexDigits_raw, "u8*2")

// The download library's one callback state.
QZ_MACHBSS static s32 sNdCallbackDone;
// Zero means success; the waits treat every other value as failure.
QZ_MACHBSS static s32 sNdCallbackResult;
QZ_MACHBSS static s32 sNdCleanupDone;

QZ_MACHDATA static QJL_NetInitData sNetInit = {.getBeaconData = MysteryNet_GetInfo,
                                               .getBeaconSize = MysteryNet_GetInfoSize,
                                               .isBeaconMatch = MysteryNet_IsSameInfo};
QZ_ASSET(QZ_GAME_CODE, "mystery_net_sNetInit", sNetInit, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

namespace {

// Idle does nothing, yet it differs from a null step: MysteryNet_ChangeState compares against it
// before it lets a scan or a download start.
void Idle(MysteryNet *, u32 *, void *) {}
void WirelessStart(MysteryNet *w, u32 *sub, void *);
void WirelessReady(MysteryNet *w, u32 *sub, void *);
void WirelessEnd(MysteryNet *w, u32 *sub, void *);
void WifiDownload(MysteryNet *w, u32 *sub, void *);
void WifiEnd(MysteryNet *w, u32 *sub, void *);
void BeaconStart(MysteryNet *w, u32 *sub, void *);
void BeaconWait(MysteryNet *w, u32 *sub, void *);
void BeaconEnd(MysteryNet *w, u32 *sub, void *);
void IrcStart(MysteryNet *w, u32 *sub, void *);
void IrcWait(MysteryNet *w, u32 *sub, void *);
void IrcEnd(MysteryNet *w, u32 *sub, void *);

struct StepRow {
  MysteryNetStep step;
  u32 number;
};
// Only MysteryNet_GetState reads this table. A new step needs a row here, or it is reported as
// idle.
QZ_MACHDATA StepRow kSteps[] = {
    {Idle, MYSTERY_NET_IDLE},
    {WirelessStart, MYSTERY_NET_WIRELESS_START},
    {WirelessReady, MYSTERY_NET_WIRELESS_READY},
    {WirelessEnd, MYSTERY_NET_WIRELESS_END},
    {WifiDownload, MYSTERY_NET_WIFI_DOWNLOAD},
    {WifiEnd, MYSTERY_NET_WIFI_END},
    {BeaconStart, MYSTERY_NET_BEACON_START},
    {BeaconWait, MYSTERY_NET_BEACON_WAIT},
    {BeaconEnd, MYSTERY_NET_BEACON_END},
    {IrcStart, MYSTERY_NET_IRC_START},
    {IrcWait, MYSTERY_NET_IRC_WAIT},
    {IrcEnd, MYSTERY_NET_IRC_END},
};

// Steps hold a pointer to this same sub, so a step must not write *sub after calling Go, or the
// next step would begin partway through.
void Go(MysteryNet *w, MysteryNetStep step) {
  w->step = step;
  w->sub = 0;
}

void OnExit(void *work) { ((MysteryNet *)work)->exitDone = 1; }

// Shared by the beacon and infrared roads. The single entry points straight at the net's receive
// buffer, so the net must outlive the receiver.
void FillSetup(const MysteryNet *w, DeliverySetup *s) {
  std::memset(s, 0, sizeof *s);
  s->deliveryId = MYSTERY_NET_DELIVERY_KIND;
  s->heapId = w->heap;
  s->entries[0].size = MYSTERY_RECORD_SIZE;
  s->entries[0].data = (void *)w->recv;
  s->entries[0].kind = OWN_LANGUAGE;
  s->entries[0].mask = Mystery_GetEditionMask();
  s->entryCount = 1;
}

// ---------------------------------------------------------------- scanning

void WirelessStart(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0:
    QJL_NetInit(&sNetInit, nullptr, w);
    // The layer stays off while the network comes up and the icon is placed; the last sub-state
    // turns it on again.
    QJL_BGSysSetBGEnabledB(SUB_OBJ, 0);
    *sub = 1;
    break;
  case 1:
    // Leaving without touching *sub makes the next Main call ask again.
    if (!QJL_NetIsInitialized()) break;
    QJL_NetSetIconScreen(ICON_SCREEN, w->heap);
    w->scan = WihXnc_Create(SCAN_ENTRIES, w->heap);
    QJL_NetStartScan();
    *sub = 2;
    break;
  default:
    QJL_BGSysSetBGEnabledB(SUB_OBJ, 1);
    Go(w, WirelessReady);
    break;
  }
}

// This step never ends by itself: it refreshes the flags on each call until
// MYSTERY_NET_WIRELESS_END is requested.
void WirelessReady(MysteryNet *w, u32 *, void *) {
  WihXnc_TickTimers();
  // The gift application asks only whether a gift beacon is near: no
  // friend roster is needed for that.
  w->beaconFlags = WihXnc_GetStatus(nullptr);
}

// Clearing the pointer lets the end step, MysteryNet_ClearError and MysteryNet_Delete all call
// this in any order without destroying the scan twice.
void DestroyScan(MysteryNet *w) {
  if (w->scan) WihXnc_Destroy(w->scan);
  w->scan = nullptr;
}

void WirelessEnd(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0:
    DestroyScan(w);
    *sub = 1;
    break;
  // Only an accepted exit leads to the wait for OnExit; a refused one skips it.
  case 1: *sub = QJL_NetExit(OnExit) ? 2 : 3; break;
  case 2:
    if (!w->exitDone) break;
    // Cleared so that the next exit waits for its own callback and not this one.
    w->exitDone = 0;
    *sub = 3;
    break;
  default: Go(w, Idle); break;
  }
}

// ---------------------------------------------------------------- the download

void DlWait(MysteryNet *w, u32 *sub, u32 returnSub) {
  // Called once a request has been accepted, to wait for its callback. With returnSub 2, as for
  // the file list, the step stays in DL_WAIT until the callback reports success and then goes on
  // at sub-state 2. The flags are wiped here, so the wait counts on the callback coming after this
  // point.
  sNdCallbackDone = 0;
  sNdCallbackResult = 0;
  w->returnSub = returnSub;
  w->frames = 0;
  *sub = DL_WAIT;
}

// The sub-state goes to returnSub once the cleanup reports back or times out, or straight to
// fallback if the cleanup is refused, since no callback is then awaited.
void DlCleanup(MysteryNet *w, u32 *sub, s32 error, u32 returnSub, u32 fallback) {
  sNdCleanupDone = 0;
  sNdCallbackResult = error;
  w->returnSub = returnSub;
  w->frames = 0;
  *sub = DL_CLEANUP_WAIT;
  if (!XNC_NdCleanupAsync()) *sub = fallback;
}

// The result is set before the cleanup starts and nothing later in the download changes it.
// Callers choose where to resume: 7 cancels the transfer first, 8 and 9 go on to close.
void DlFail(MysteryNet *w, u32 *sub, u32 returnSub) {
  w->result = MYSTERY_NET_RESULT_FAILED;
  DlCleanup(w, sub, 1, returnSub, returnSub);
}

void ChooseEligible(MysteryNet *w) {
  w->eligibleCount = 0;
  for (u32 i = 0; i < MYSTERY_NET_FILES; i++) {
    const u8 *file = w->files[i];
    const u32 bits = Mystery_ParseHex((const char *)file + MYSTERY_NET_FILE_TEXT_AT,
                                      MYSTERY_NET_FILE_SIZE - MYSTERY_NET_FILE_TEXT_AT);
    // The file list was zeroed beforehand, so a slot the server left empty is skipped. With an
    // edition mask of 0x04, a text read as 0x0C passes and one read as 0x03 does not.
    w->eligible[i] = !Mystery_IsZero(file, MYSTERY_NET_FILE_SIZE) && (bits & Mystery_GetEditionMask()) ? 1 : 0;
    w->eligibleCount += w->eligible[i];
  }
}

// Finds the k-th eligible file, counting from zero; k drops only on eligible entries. With marks
// 0, 1, 0, 1 and k = 1, entry 1 lowers k to 0 and entry 3 is returned. A k at or past the count
// gives -1, which must not be used as an index.
s32 EligibleAt(const MysteryNet *w, u32 k) {
  for (u32 i = 0; i < MYSTERY_NET_FILES; i++)
    if (w->eligible[i] && k-- == 0) return (s32)i;
  return -1;
}

// The case numbers are not the running order. A good download goes 0 start, 1 attribute, 3 list, 2
// filter, 4 choose, 5 request, 6 receive, 8, 9, with DL_WAIT after 0 and 3 and DL_CLEANUP_WAIT
// after an accepted cleanup.
void WifiDownload(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0:
    XNCRap_SetEventFunc(MysteryNet_OnVudEvent, w);
    std::memset(w->files, 0, sizeof w->files);
    std::memset(w->eligible, 0, sizeof w->eligible);
    w->eligibleCount = w->lastProgress = w->received = w->total = 0;
    w->chosen = 0;
    // A cancel left over from an earlier download would otherwise stop this one.
    w->cancelRequest = w->cancelling = 0;
    w->buffer = w->recv;
    w->result = MYSTERY_NET_RESULT_NONE;
    if (XNC_NdInitAsync(MysteryNet_OnNdEvent, sNdGameCode, sNdPassword)) {
      w->downloadActive = 1;
      DlWait(w, sub, 1);
    } else {
      // Nothing was started, so this path skips the cleanup and goes directly to the close.
      w->result = MYSTERY_NET_RESULT_FAILED;
      *sub = 9;
    }
    break;
  case 1:
    if (w->cancelling) DlFail(w, sub, 7);
    else if (XNC_NdSetAttr(sNdAttr, "", "")) *sub = 3;
    else DlFail(w, sub, 9);
    break;
  case 3:
    if (XNC_NdGetFileListAsync(w->files, 0, MYSTERY_NET_FILES)) DlWait(w, sub, 2);
    else DlFail(w, sub, 9);
    break;
  case 2:
    ChooseEligible(w);
    *sub = 4;
    break;
  case 4:
    if (w->eligibleCount == 0) {
      DlFail(w, sub, 8);
      break;
    }
    // A single candidate is taken without drawing a random number.
    w->chosen = EligibleAt(w, w->eligibleCount == 1 ? 0 : QJL_RandomMTRange(w->eligibleCount));
    *sub = 5;
    break;
  case 5:
    if (XNC_NdGetFileAsync(w->files[w->chosen], w->buffer, MYSTERY_NET_BUFFER)) {
      w->lastProgress = 0;
      // Does the resetting of DlWait by hand, because sub-state 6 is its own wait that also
      // follows progress.
      sNdCallbackDone = sNdCallbackResult = 0;
      w->frames = 0;
      *sub = 6;
    } else {
      DlFail(w, sub, 9);
    }
    break;
  case 6:
    NdReportResults();
    // The count runs from the request, so the limit covers the whole transfer and not the gap
    // since the last data. It is tested first, so a callback seen only on the call that passes the
    // limit still counts as a timeout.
    if (++w->frames > MYSTERY_NET_WAIT_LIMIT) {
      NetState_RecordError(0, 0, 0, MYSTERY_NET_TIMEOUT_ERROR);
      DlFail(w, sub, 7);
    } else if (sNdCallbackDone) {
      // A cancel noted during an earlier wait also turns a fully received file into a failure.
      if (sNdCallbackResult != 0) DlFail(w, sub, 9);
      else if (w->cancelling) DlFail(w, sub, 8);
      else {
        w->result = MYSTERY_NET_RESULT_RECEIVED;
        DlCleanup(w, sub, 0, 8, 8);
      }
    } else if (w->cancelRequest) {
      DlFail(w, sub, 7);
    } else if (XNC_NdGetProgress(&w->received, &w->total) == 1 && w->total) {
      // Widened because received * 100 no longer fits 32 bits from 42,949,673 bytes on.
      const u32 p = (u32)((u64)w->received * 100 / w->total);
      if (p != w->lastProgress) w->lastProgress = p;
    }
    break;
  case 7:
    XNC_NdCancelAsync();
    *sub = 8;
    break;
  case 8: *sub = 9; break;
  case 9:
    // MysteryNet_GetError holds back error types 1 to 6 while this is set, so it is cleared only
    // once the cleanup path is over.
    w->downloadActive = 0;
    XNCRap_SetEventFunc(nullptr, nullptr);
    Go(w, WifiEnd);
    break;
  case DL_WAIT:
    NdReportResults();
    if (++w->frames > MYSTERY_NET_WAIT_LIMIT) {
      NetState_RecordError(0, 0, 0, MYSTERY_NET_TIMEOUT_ERROR);
      DlFail(w, sub, 9);
    } else if (sNdCallbackDone) {
      sNdCallbackDone = 0;
      if (sNdCallbackResult != 0) DlFail(w, sub, 9);
      else *sub = w->returnSub;
    } else if (w->cancelRequest) {
      // The cancel is only noted: the request under way runs to its callback, and sub-states 1 and
      // 6 act on the note.
      w->cancelling = 1;
    }
    break;
  case DL_CLEANUP_WAIT:
    NdReportResults();
    // A timeout here moves on like a finished cleanup. DlFail would start another cleanup and
    // could keep the download from ever closing.
    if (++w->frames > MYSTERY_NET_WAIT_LIMIT) {
      NetState_RecordError(0, 0, 0, MYSTERY_NET_TIMEOUT_ERROR);
      *sub = w->returnSub;
    } else if (sNdCleanupDone) {
      sNdCleanupDone = 0;
      *sub = w->returnSub;
    } else if (w->cancelRequest) {
      w->cancelling = 1;
    }
    break;
  default: *sub = 9; break;
  }
}

void WifiEnd(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  // No callback is passed, so the next sub-state polls QJL_NetIsEnded instead of waiting for
  // exitDone.
  case 0: *sub = QJL_NetExit(nullptr) ? 1 : 2; break;
  case 1:
    if (!QJL_NetIsEnded()) break;
    w->exitDone = 0;
    *sub = 2;
    break;
  default: Go(w, Idle); break;
  }
}

// ---------------------------------------------------------------- beacons and infrared

void BeaconStart(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0: {
    DeliverySetup setup;
    FillSetup(w, &setup);
    w->beacon = DeliveryBeacon_Init(&setup);
    // This road makes no QJL_NetInit call of its own; the next sub-state waits for the network to
    // be up after the receive has started.
    DeliveryBeacon_RecvStart(w->beacon);
    QJL_BGSysSetBGEnabledB(SUB_OBJ, 0);
    w->result = MYSTERY_NET_RESULT_NONE;
    *sub = 1;
    break;
  }
  case 1:
    if (!QJL_NetIsInitialized()) break;
    QJL_NetSetIconScreen(ICON_SCREEN, w->heap);
    QJL_BGSysSetBGEnabledB(SUB_OBJ, 1);
    *sub = 2;
    break;
  default: Go(w, BeaconWait); break;
  }
}

// There is no time limit or failure branch: the step lasts until a gift arrives or the caller
// requests another state.
void BeaconWait(MysteryNet *w, u32 *, void *) {
  DeliveryBeacon_Main(w->beacon, nullptr);
  if (DeliveryBeacon_IsReceiveDone(w->beacon)) {
    w->result = MYSTERY_NET_RESULT_RECEIVED;
    Go(w, BeaconEnd);
  }
}

void BeaconEnd(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0:
    // A cancel asked for before the receiver was made has nothing to end.
    if (w->beacon) DeliveryBeacon_End(w->beacon);
    // Forgotten at once, so a second end request does not end the same receiver again.
    w->beacon = nullptr;
    *sub = 1;
    break;
  case 1:
    if (QJL_NetIsEnded()) *sub = 2;
    break;
  default: Go(w, Idle); break;
  }
}

void IrcStart(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0: {
    DeliverySetup setup;
    FillSetup(w, &setup);
    w->irc = DeliveryIrc_Init(&setup);
    DeliveryIrc_RecvStart(w->irc);
    w->result = MYSTERY_NET_RESULT_NONE;
    *sub = 1;
    break;
  }
  case 1:
    if (!QJL_NetIsInitialized()) break;
    QJL_NetSetIconScreen(ICON_SCREEN, w->heap);
    *sub = 2;
    break;
  default: Go(w, IrcWait); break;
  }
}

void IrcWait(MysteryNet *w, u32 *, void *) {
  DeliveryIrc_Main(w->irc, nullptr);
  const u8 r = DeliveryIrc_GetResult(w->irc);
  if (r == DELIVERY_IRC_RUNNING) return;
  // Whatever is neither running nor received counts as failed.
  w->result = r == DELIVERY_IRC_RECEIVED ? MYSTERY_NET_RESULT_RECEIVED : MYSTERY_NET_RESULT_FAILED;
  Go(w, IrcEnd);
}

void IrcEnd(MysteryNet *w, u32 *sub, void *) {
  switch (*sub) {
  case 0:
    if (w->irc) DeliveryIrc_End(w->irc);
    w->irc = nullptr;
    *sub = 1;
    break;
  case 1:
    if (QJL_NetIsEnded()) *sub = 2;
    break;
  default: Go(w, Idle); break;
  }
}

} // namespace

// ---------------------------------------------------------------- the interface

MysteryNet *MysteryNet_Create(void *saveControl, HeapID heap) {
  MysteryNet *w = (MysteryNet *)QJL_HeapAlloc(heap, sizeof(MysteryNet), TRUE);
  // Main hands this pointer to each step as its third argument, which the steps here ignore.
  w->user = w;
  w->heap = (u16)heap;
  w->saveControl = saveControl;
  Go(w, Idle);
  return w;
}

// Only the scan is released here, so a beacon or infrared receiver must already have gone through
// its end step.
void MysteryNet_Delete(MysteryNet *w) {
  // The helper's record lies on this net's heap: it goes with the net.
  DestroyScan(w);
  w->step = nullptr;
  w->sub = 0;
  w->endFlag = 0;
  w->user = nullptr;
  QJL_HeapFree(w);
}

void MysteryNet_Main(MysteryNet *w) {
  if (!w->endFlag && w->step) w->step(w, &w->sub, w->user);
}

// Scan and download starts are taken only from Idle, and the scan's end only from the ready step;
// otherwise they are silently dropped. The remaining step changes are forced from whatever step is
// running.
void MysteryNet_ChangeState(MysteryNet *w, u32 request) {
  switch (request) {
  case 0: Go(w, Idle); break;
  case MYSTERY_NET_WIRELESS_START:
    if (w->step == Idle) Go(w, WirelessStart);
    break;
  case MYSTERY_NET_WIRELESS_END:
    if (w->step == WirelessReady) Go(w, WirelessEnd);
    break;
  case MYSTERY_NET_WIFI_DOWNLOAD:
    if (w->step == Idle) Go(w, WifiDownload);
    break;
  case MYSTERY_NET_WIFI_CANCEL:
    // The step stays as it is, so the download can clean up before it leaves.
    if (w->step == WifiDownload) w->cancelRequest = 1;
    break;
  case MYSTERY_NET_WIFI_END: Go(w, WifiEnd); break;
  case MYSTERY_NET_BEACON_START: Go(w, BeaconStart); break;
  case MYSTERY_NET_BEACON_END: Go(w, BeaconEnd); break;
  case MYSTERY_NET_IRC_START: Go(w, IrcStart); break;
  case MYSTERY_NET_IRC_END: Go(w, IrcEnd); break;
  default: break;
  }
}

u32 MysteryNet_GetState(const MysteryNet *w) {
  for (const StepRow &r : kSteps)
    if (r.step == w->step) return r.number;
  return MYSTERY_NET_IDLE;
}

u32 MysteryNet_GetBeaconFlags(const MysteryNet *w) { return w->beaconFlags; }

// Returns 1 after copying; otherwise out is untouched and the current result is returned. A length
// beyond the buffer is cut, so the rest of out keeps its old contents.
s32 MysteryNet_GetRecvData(MysteryNet *w, void *out, u32 length) {
  if (w->result != MYSTERY_NET_RESULT_RECEIVED) return w->result;
  std::memcpy(out, w->recv, length < MYSTERY_NET_BUFFER ? length : (u32)MYSTERY_NET_BUFFER);
  return 1;
}

// Returns 0 when there is nothing to show, 1 after the error screen was shown, and 3 after an
// abort for error type 7. Handled errors are cleared.
u32 MysteryNet_GetError(MysteryNet *w) {
  const u8 *init = QJL_NetGetInitData();
  if (!init || !QJL_NetIsInitialized()) return 0;
  const u32 mode = ((const QJL_NetInitData *)init)->kind;
  if (mode == NET_KIND_WIRELESS || mode == NET_KIND_WIRELESS_LISTEN || mode == NET_KIND_IRC) {
    if (!QJL_NetErrCheck()) return 0;
    QJL_NetErrShutdown();
    QJL_NetErrShowScreen();
    QJL_NetErrClear();
    return 1;
  }
  if (mode != NET_KIND_WIFI || !QJL_NetErrCheck()) return 0;
  const s32 kind = NetState_GetErrorInfo()->type;
  if (kind >= 1 && kind <= 6) {
    // The error stays recorded, leaving the download's own steps to notice the failure and clean
    // up.
    if (w->downloadActive) return 0;
    NetState_ClearWifiError();
    XNC_ClearError();
    QJL_NetErrShutdown();
    QJL_NetErrShowScreen();
    QJL_NetErrClear();
    return 1;
  }
  // Unlike types 1 to 6, this one is handled even during a download.
  if (kind == 7) {
    NetState_ClearWifiError();
    XNC_ClearError();
    QJL_NetErrAbort();
    return 3;
  }
  return 0;
}

void MysteryNet_ClearError(MysteryNet *w) {
  // Going straight to Idle skips WirelessEnd, so the scan has to be released here.
  DestroyScan(w);
  MysteryNet_ChangeState(w, 0);
  QJL_NetErrClear();
}

BOOL Mystery_IsZero(const void *words, u32 bytes) {
  const u8 *b = (const u8 *)words;
  // Only whole 4-byte words count: for 10 bytes the first 8 are checked, and fewer than 4 bytes
  // always pass as zero.
  for (u32 i = 0; i < bytes / 4 * 4; i++)
    if (b[i]) return FALSE;
  return TRUE;
}

// Reading stops at the limit, a zero byte or a character not in the table. Digit values 1 and then
// 10 give 1 * 16 + 10 = 26. A text with no digits gives 0, which matches no edition, and past
// eight digits the earliest ones are shifted out.
u32 Mystery_ParseHex(const char *text, u32 limit) {
  u32 value = 0;
  for (u32 i = 0; i < limit; i++) {
    const u8 ch = (u8)text[i];
    u32 at = 0;
    while (at < MYSTERY_NET_HEX_PAIRS && sHexDigits_raw[2 * at] != ch) at++;
    if (at == MYSTERY_NET_HEX_PAIRS || ch == 0) break;
    value = value * 16 + sHexDigits_raw[2 * at + 1];
  }
  return value;
}

void *MysteryNet_GetInfo(void *work) { return ((MysteryNet *)work)->info; }
u32 MysteryNet_GetInfoSize(void *) { return MYSTERY_NET_INFO_SIZE; }
BOOL MysteryNet_IsSameInfo(u32 a, u32 b) { return a == b; }

BOOL MysteryNet_OnVudEvent(void *work, s32, s32 type, s32) {
  const MysteryNet *w = (const MysteryNet *)work;
  return type == 3 || type == 5 || type == 6 ? w->downloadActive : 0;
}

// One callback serves requests and cleanups alike, so it raises both done flags. Each wait reads
// only its own, and a flag left over from the other kind is why DlWait and DlCleanup reset theirs
// first.
void MysteryNet_OnNdEvent(s32 result) {
  sNdCallbackDone = 1;
  sNdCallbackResult = result;
  sNdCleanupDone = 1;
}

} // namespace QZ_NS
