// The access-point helper: while the wireless helper scans it keeps a few of
// the stations heard and turns them, with the pipe's beacons, into the
// field's communication indicator bits.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

enum : u32 {
  WIHXNC_DESC_MAX = 4,
  WIHXNC_DESC_SIZE = 192,
  WIHXNC_SETTINGS_SIZE = 2560,
  WIHXNC_STATION_HOLD = 600,
  WIHXNC_OPEN_HOLD = 400,
  WIHXNC_LEVEL_HOLD = 400,
};

enum : u32 {
  WIHXNC_RUNNING = 0x2,
  WIHXNC_SESSION = 0x4,
  WIHXNC_FRIEND_INVITE = 0x8,
  WIHXNC_GAME_NEAR = 0x10,
  WIHXNC_SERVICE_9 = 0x20,
  WIHXNC_CONFIGURED = 0x40,
  WIHXNC_HOT_SPOT = 0x80,
  WIHXNC_OPEN = 0x100,
  WIHXNC_LOCKED = 0x200,
};

struct WihXncWork;

WihXncWork *WihXnc_Create(u32 capacity, HeapID heap);
void WihXnc_Destroy(WihXncWork *work);
void WihXnc_Pause(void);
void WihXnc_Resume(void);
void WihXnc_TickTimers(void);
u32 WihXnc_GetStatus(WifiList *friends);
s32 WihXnc_FindFriendInvite(WifiList *friends);
u16 WihXnc_GetLinkLevel(void);
void WihXnc_SetBestLinkLevel(u16 level);
void WihXnc_OnParentNotFound(void);
void setupDownloadPlayConfig(HeapID heap);
void downloadPlayConfigForWifi(void);

} // namespace QZ_NS
