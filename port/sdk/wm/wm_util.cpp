// Session ids, dispersed periods, link level, channels, the extra elements
// of a descriptor, and the radio driver's start and end.
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "rtc/rtc.h"
#include "hw/sim_hw.h"
#include "wm/wm.h"
#include "wm/wm_private.h"

// 65536 lies one above the largest u16, so no id handed out can be mistaken for the unseeded mark.
enum : u32 { TGID_UNSEEDED = 65536, SYS_ALLOWED_CHANNEL = 262 };

QZ_MACHDATA static u32 tgid_bak = TGID_UNSEEDED;
QZ_MACHBSS static WVRCallbackFunc wvrCallback;
QZ_MACHBSS static void *wvrArg;
QZ_MACHBSS static u32 wvrVRam;
QZ_MACHBSS static u32 wvrLockId;

// Sums the six address bytes and the blank count, so both the unit and the moment of the call
// shift the result. The callers reduce it to a small range.
static u16 Dispersed(u32 mul) {
  u8 mac[6];
  OS_GetMacAddress(mac);
  u32 s = 0;
  for (u8 b : mac) s += b;
  s = (s + OS_GetVBlankCount()) & 0xFFFF;
  return (u16)((s * mul) & 0xFFFF);
}

extern "C" {

u16 WM_GetNextTgid(void) {
  if (tgid_bak == TGID_UNSEEDED) {
    RTC_Init();
    RTC_Time t;
    // At 12 minutes 34 seconds the seed is 34 + 12 * 256 = 3106, and the first id is 3107. If the
    // clock can't be read, the mark itself is incremented: 65537 masked gives 1, and later calls
    // count on from there.
    if (RTC_GetTime(&t) == RTC_RESULT_SUCCESS) tgid_bak = (t.second + t.minute * 256) & 0xFFFF;
  }
  tgid_bak = (tgid_bak + 1) & 0xFFFF;
  return (u16)tgid_bak;
}

void WMi_ResetTgidForTest(void) { tgid_bak = TGID_UNSEEDED; }

// The remainder keeps the period within 200 to 219: a masked sum of 101 gives 707, remainder 7, so
// 207.
u16 WM_GetDispersionBeaconPeriod(void) { return (u16)(Dispersed(7) % 20 + 200); }
u16 WM_GetDispersionScanPeriod(void) { return (u16)(Dispersed(13) % 10 + 30); }

u16 WM_GetLinkLevel(void) {
  const u8 *st = WMi_Status();
  if (!st) return 0;
  switch (wm_get<u16>(st, WM_ST_STATE)) {
  case WM_STATE_MP_PARENT:
    // With no child in the bitmap there is no link to report, so the stored level is ignored.
    return wm_get<u16>(st, WM_ST_CHILD_BITMAP) ? wm_get<u16>(st, WM_ST_LINK_LEVEL) : 0;
  case WM_STATE_MP_CHILD:
  case WM_STATE_DCF_CHILD: return wm_get<u16>(st, WM_ST_LINK_LEVEL);
  default: return 0;
  }
}

u16 WM_GetAllowedChannel(void) { return WMi_Status() ? 0x1FFF : 0x8000; }

int WM_IsExistAllowedChannel(void) {
  u16 v;
  std::memcpy(&v, s_HW_MAIN_MEM_SYSTEM + SYS_ALLOWED_CHANNEL, 2);
  return v != 0;
}

// The walk never leaves the 192-byte descriptor, whatever its length says.
void *WM_GetOtherElements(void *out, const void *bssDesc) {
  u8 *o = (u8 *)out;
  std::memset(o, 0, WM_OTHER_ELEMENTS_SIZE);
  const u8 *d = (const u8 *)bssDesc;
  if (!d || wm_get<u16>(d, WM_BSS_GINFO_LEN) != 0) return out;
  u32 count = d[WM_BSS_OTHER_COUNT];
  if (count > 16) count = 16;
  if (count == 0) return out;
  // The length counts 16-bit units: 60 gives 120 - 64 = 56 bytes. A length that is too short wraps
  // in the u8, 20 giving 232, which the cap by room then cuts down.
  u32 limit = (u8)(wm_get<u16>(d, WM_BSS_LENGTH) * 2 - 64);
  const u32 room = (u32)WM_BSS_DESC_SIZE - (u32)WM_BSS_GINFO;
  if (limit > room) limit = room;
  const u8 *p = d + WM_BSS_GINFO;
  u8 total = 0;
  for (u32 i = 0; i < count; i++) {
    // Both header bytes must lie within the limit before p[1] is read. Leaving here keeps o[0] at
    // 0, though entries already stored remain.
    if ((u32)(p - (d + WM_BSS_GINFO)) + 2 > limit) return out;
    const u8 len = p[1];
    total = (u8)(total + len + 2);
    // total wraps at 256, so a first length of 255 leaves it at 1; the second test works on the
    // 32-bit offset, 257, and still rejects it.
    if (total > limit || (u32)(p - (d + WM_BSS_GINFO)) + 2 + len > limit) return out;
    u8 *e = o + 8 + 16 * i;
    e[0] = p[0];
    e[1] = len;
    // The entry points into the descriptor instead of copying the data, so bssDesc must outlive
    // out.
    wm_set<const void *>(e, 8, p + 2);
    p += 2 + len;
  }
  o[0] = (u8)count;
  return out;
}

static void WvrDummyAsyncCallback(void *, int) {}

// The callback runs before this returns, so the caller must have arg ready beforehand.
int WVR_StartUpAsync(int, WVRCallbackFunc callback, void *arg) {
  PXI_Init();
  if (callback) callback(arg, 0);
  return 1;
}

int WVR_TerminateAsync(WVRCallbackFunc callback, void *arg) {
  PXI_Init();
  if (wvrCallback) return 5;
  if (!PXI_IsCallbackReady(PXI_FIFO_TAG_WVR, PXI_PROC_ARM9)) PXI_SetFifoRecvCallback(PXI_FIFO_TAG_WVR, WvrReceiveCallback);
  WVRCallbackFunc cb = callback ? callback : WvrDummyAsyncCallback;
  // Nothing on the radio side answers the terminate word: it is done now.
  wvrCallback = nullptr;
  wvrArg = nullptr;
  cb(arg, 0);
  if (PXI_SendWordByFifo(PXI_FIFO_TAG_WVR, 0x20000, 0) != 0) {
    wvrCallback = nullptr;
    return 4;
  }
  return 1;
}

void WvrReceiveCallback(u32, u64 word, int) {
  // 0x20000 splits into command 2 and result 0, the pair that also removes this handler below.
  const u32 command = (u32)(word >> 16) & 0xFFFF, result = (u32)word & 0xFF;
  if ((command == 1 && result == 7) || (command == 2 && result == 0)) {
    wvrVRam = 0;  // no bank is ever locked here, so none is unlocked
    wvrLockId = 0;
    if (command == 2) PXI_SetFifoRecvCallback(PXI_FIFO_TAG_WVR, nullptr);
  }
  if (WVRCallbackFunc cb = wvrCallback) {
    void *arg = wvrArg;
    wvrCallback = nullptr;
    wvrArg = nullptr;
    cb(arg, (int)result);
  }
}

}  // extern "C"
