// The beacon scanner. Access-point descriptions come from the wireless
// layer's scan; each status read turns the period's descriptions into hold
// timers and starts a new period.
#include "m1/wih_xnc.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"

#include "m1/assert.h"
#include "m1/net_whpipe.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

QZ_MACHDATA u8 wih_xnc_sFreeSpotName[8];
QZ_ASSET(QZ_GAME_CODE, "wih_xnc_sFreeSpotName", wih_xnc_sFreeSpotName, "u8")
QZ_MACHBSS WihXnc *wih_xnc_sInstance;
// WihXnc_Create copies this pointer into the scanner, so a configuration set up after that is not
// seen by isConfiguredAP.
QZ_MACHBSS u8 *wih_xnc_sConfig;

namespace {

// Where a description keeps its name and capability.
enum : u32 { DESC_NAME_LENGTH = 10, DESC_NAME = 12, DESC_NAME_MAX = 32, DESC_CAPABILITY = 44, CAPABILITY_LOCKED = 1u << 4 };
// LEVELS is an exclusive bound: 3 is the highest link level accepted.
enum : u32 { FREE_SPOT_NAME_LENGTH = 8, CONFIGURED_NAMES = 3, BEACON_SLOTS = 16, WIRELESS_KIND_ONLINE = 2, LEVELS = 4 };

// A description's little-endian u16 at `at`.
u16 DescWord(const void *desc, u32 at) {
  // The copy avoids a misaligned read. The bytes land in host order, so the little-endian field
  // reads correctly on a little-endian host.
  u16 v;
  std::memcpy(&v, (const u8 *)desc + at, 2);
  return v;
}
u32 NameLength(const u8 *d) {
  // The length comes from the access point, so it is capped: a claimed 200 becomes 32, which keeps
  // name reads within bytes 12 to 43, just before the capability word.
  const u32 n = DescWord(d, DESC_NAME_LENGTH);
  return n < DESC_NAME_MAX ? n : DESC_NAME_MAX;
}

// The new count replaces the old one, so a short hold can cut a running long one.
void Hold(WihXnc *s, u32 timer, s32 frames) { s->timers[timer] = frames; }

// What the online layer's classifier makes of an access point none of
// ours matched.
void Classified(WihXnc *s, const u8 *d) {
  s32 apClass = -1;
  // On a zero result the lock bit picks the timer, and an access point that hides its name holds
  // nothing.
  if (XNC_ClassifyAp(s->classifier, d, &apClass) == 0) {
    if (NameLength(d) != 0) Hold(s, isLocked(d) ? WIHXNC_TIMER_LOCKED : WIHXNC_TIMER_OTHER, WIHXNC_HOLD_SHORT);
    return;
  }
  // Classes 7, 9, anything above 12 and the initial -1 start no timer.
  if ((apClass >= 4 && apClass <= 6) || apClass == 8) Hold(s, WIHXNC_TIMER_FREE_SPOT, WIHXNC_HOLD_LONG);
  else if ((apClass >= 0 && apClass <= 3) || (apClass >= 10 && apClass <= 12)) Hold(s, WIHXNC_TIMER_CONFIGURED, WIHXNC_HOLD_LONG);
}

} // namespace

WihXnc *WihXnc_Create(u32 max, HeapID heap) {
  if (max > WIHXNC_DESCS) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "more than four descriptions a scan");
  if (wih_xnc_sInstance) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a second beacon scanner");
  auto *s = (WihXnc *)QJL_HeapAllocate(heap, sizeof(WihXnc), TRUE, __FILE_NAME__, __LINE__);
  if (!s) return nullptr;
  std::memset(s, 0, sizeof *s);
  // Clamped as well as asserted, because the callback indexes the description array by this limit.
  s->max = (s16)(max < WIHXNC_DESCS ? max : WIHXNC_DESCS);
  s->classifier = QJL_HeapAllocate(heap, (u32)XNC_GetApCheckerSize(), TRUE, __FILE_NAME__, __LINE__);
  s->config = wih_xnc_sConfig;
  wih_xnc_sInstance = s;
  // Registered after the instance is set, since the callback finds the scanner through it.
  WH_SetScanInfoCallback(scanInfoCallback);
  QJL_OvlLoad(WIHXNC_OVERLAY);
  return s;
}

void WihXnc_Destroy(WihXnc *s) {
  if (!wih_xnc_sInstance || !s) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "no beacon scanner to destroy");
    return;
  }
  // The callback is withdrawn before the block it writes into is freed.
  WH_SetScanInfoCallback(nullptr);
  if (s->classifier) QJL_HeapFree(s->classifier);
  QJL_HeapFree(s);
  wih_xnc_sInstance = nullptr;
  QJL_OvlUnload(WIHXNC_OVERLAY);
}

void scanInfoCallback(const void *desc, void *, u16) {
  WihXnc *s = wih_xnc_sInstance;
  // The first descriptions of a period win; with max 4 a fifth is dropped until WihXnc_GetStatus
  // empties the store.
  if (!s || !desc || s->max == 0 || s->stored >= s->max || s->stored >= (s16)WIHXNC_DESCS) return;
  std::memcpy(s->descs[s->stored++], desc, WH_BSS_DESC_SIZE);
}

// Pausing freezes only the countdown: scans are still stored and status reads still start timers.
void WihXnc_Pause(void) {
  if (wih_xnc_sInstance) wih_xnc_sInstance->paused = 1;
}
void WihXnc_Resume(void) {
  if (wih_xnc_sInstance) wih_xnc_sInstance->paused = 0;
}

void WihXnc_TickTimers(void) {
  WihXnc *s = wih_xnc_sInstance;
  if (!s || s->paused) return;
  for (s32 &t : s->timers)
    if (t > 0) t--;
}

BOOL isConfiguredAP(const void *desc) {
  const WihXnc *s = wih_xnc_sInstance;
  if (!s || !s->config) return FALSE;
  const auto *d = (const u8 *)desc;
  for (u32 i = 0; i < CONFIGURED_NAMES; i++) {
    const char *name = (const char *)s->config + WIHXNC_CONFIG_NAMES + i * WIHXNC_CONFIG_NAME_STRIDE;
    // A name may fill its whole field without a terminator. An empty field must be skipped,
    // because comparing zero bytes would match every access point.
    const u32 n = (u32)strnlen(name, WIHXNC_CONFIG_NAME_STRIDE);
    if (n != 0 && n <= NameLength(d) && std::memcmp(d + DESC_NAME, name, n) == 0) return TRUE;
  }
  return FALSE;
}

BOOL isFreeSpot(const void *desc) {
  const auto *d = (const u8 *)desc;
  return NameLength(d) == FREE_SPOT_NAME_LENGTH && std::memcmp(d + DESC_NAME, wih_xnc_sFreeSpotName, 8) != 0 &&
         !isLocked(desc);
}

// Tests bit 4: capability 0x0431 is locked, 0x0421 is not.
BOOL isLocked(const void *desc) { return (DescWord(desc, DESC_CAPABILITY) & CAPABILITY_LOCKED) != 0; }

// Reading the status changes it: each call consumes the stored descriptions and ages the level
// hold, so it should have a single regular caller. Zero means no scanner, as a live one adds
// WIHXNC_PRESENT.
u32 WihXnc_GetStatus(const void *) {
  WihXnc *s = wih_xnc_sInstance;
  if (!s) return 0;
  u32 flags = 0;
  const QJL_Net *net = QJL_NetGetInitData();
  if (net && net->init.deviceKind == WIRELESS_KIND_ONLINE && QJL_NetGetNegotiatedCount() > 1) flags |= WIHXNC_PEERS;
  for (u32 slot = 0; slot < BEACON_SLOTS; slot++) {
    if (!NetWhpipe_GetBeaconData(slot)) continue;
    const u8 base = NetWhpipe_GetBeaconCommandBase(slot);
    if (base >= 20 && base <= 27) flags |= WIHXNC_BEACON_COMMAND_20;
    if (base == 9) flags |= WIHXNC_BEACON_COMMAND_9;
  }
  for (s32 i = 0; i < s->stored && i < (s32)WIHXNC_DESCS; i++) {
    const u8 *d = s->descs[i];
    // The first match decides: configured names, then free spots, then the classifier.
    if (isConfiguredAP(d)) Hold(s, WIHXNC_TIMER_CONFIGURED, WIHXNC_HOLD_LONG);
    else if (isFreeSpot(d)) Hold(s, WIHXNC_TIMER_FREE_SPOT, WIHXNC_HOLD_LONG);
    else Classified(s, d);
  }
  // Timer numbers and flag bits must keep the same order. A timer from an earlier period still
  // counts, so an access point missed by one scan stays reported.
  for (u32 t = 0; t < WIHXNC_TIMERS; t++)
    if (s->timers[t] > 0) flags |= WIHXNC_AP_CONFIGURED << t;
  // This hold counts status reads, not frames.
  if (s->levelHold > 0) s->levelHold--;
  // With nothing found the level drops at once, without waiting for the hold; a pending level is
  // kept.
  if (flags == 0) {
    s->level = 0;
  } else if (s->pendingLevel > 0 && s->levelHold == 0) {
    s->level = s->pendingLevel;
    s->levelHold = (s16)WIHXNC_LEVEL_HOLD;
    s->pendingLevel = 0;
  }
  // Without this reset a full store would refuse every later description.
  s->stored = 0;
  return flags | WIHXNC_PRESENT;
}

u16 WihXnc_GetLinkLevel(void) { return wih_xnc_sInstance ? (u16)wih_xnc_sInstance->level : 0; }

void WihXnc_SetBestLinkLevel(u16 level) {
  WihXnc *s = wih_xnc_sInstance;
  // Keeps the best level offered since the last one was adopted; values of 4 or more are ignored,
  // not clamped.
  if (s && level > s->pendingLevel && level < LEVELS) s->pendingLevel = (s16)level;
}

void WihXnc_OnParentNotFound(void) {}

void setupDownloadPlayConfig(HeapID heap) {
  if (wih_xnc_sConfig) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a second wireless configuration");
  wih_xnc_sConfig = (u8 *)QJL_HeapAllocate(heap, WIHXNC_CONFIG_SIZE, TRUE, __FILE_NAME__, __LINE__);
}

void downloadPlayConfigForWifi(void) {
  if (!wih_xnc_sConfig) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "no wireless configuration");
    return;
  }
  // Clears the online part only; the rest of the block, the configured names among it, is not the
  // target here.
  std::memset(wih_xnc_sConfig + WIHXNC_CONFIG_ONLINE, 0, WIHXNC_CONFIG_ONLINE_SIZE);
}

u32 getWifiIconVarcIdxNum(void) { return 0; }

} // namespace QZ_NS
