// The beacon scanner: while the field searches for beacons it condenses
// the access points, game beacons and peers around into presence flags with
// hold timers and a link level; and the wireless configuration block.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/wih.h"

namespace QZ_NS {

enum : u32 {
  WIHXNC_DESCS = 4,
  WIHXNC_CONFIG_SIZE = 2560,
  WIHXNC_CONFIG_ONLINE = 1536,
  WIHXNC_CONFIG_ONLINE_SIZE = 1024,
  WIHXNC_CONFIG_NAMES = 1600,
  WIHXNC_CONFIG_NAME_STRIDE = 256,
  WIHXNC_HOLD_LONG = 600,
  WIHXNC_HOLD_SHORT = 400,
  WIHXNC_LEVEL_HOLD = 400,
  WIHXNC_OVERLAY = 15,
};

// Status bits.
enum : u32 {
  WIHXNC_PRESENT = 1u << 1,
  WIHXNC_PEERS = 1u << 2,
  WIHXNC_INVITED = 1u << 3,
  WIHXNC_BEACON_COMMAND_20 = 1u << 4,
  WIHXNC_BEACON_COMMAND_9 = 1u << 5,
  WIHXNC_AP_CONFIGURED = 1u << 6,
  WIHXNC_AP_FREE_SPOT = 1u << 7,
  WIHXNC_AP_OTHER = 1u << 8,
  WIHXNC_AP_LOCKED = 1u << 9,
};

// Hold timers, in the order of their status bits.
enum : u32 { WIHXNC_TIMER_CONFIGURED, WIHXNC_TIMER_FREE_SPOT, WIHXNC_TIMER_OTHER, WIHXNC_TIMER_LOCKED, WIHXNC_TIMERS };

struct WihXnc {
  u8 descs[WIHXNC_DESCS][WH_BSS_DESC_SIZE];
  void *classifier;
  u8 *config;
  u8 spare784[4];
  s16 paused;
  s16 levelHold;
  s16 max;
  s16 level;
  s16 pendingLevel;
  s16 stored;
  s32 timers[WIHXNC_TIMERS];
};
static_assert(sizeof(WihXnc) == 816, "the beacon scanner");

// Filled from the ROM: the name of the open access points of 8 characters.
extern u8 wih_xnc_sFreeSpotName[8];
extern WihXnc *wih_xnc_sInstance;
extern u8 *wih_xnc_sConfig;

WihXnc *WihXnc_Create(u32 max, HeapID heap);
void WihXnc_Destroy(WihXnc *scanner);
void scanInfoCallback(const void *desc, void *work, u16 linkLevel);
void WihXnc_Pause(void);
void WihXnc_Resume(void);
void WihXnc_TickTimers(void);
BOOL isConfiguredAP(const void *desc);
BOOL isFreeSpot(const void *desc);
BOOL isLocked(const void *desc);
u32 WihXnc_GetStatus(const void *friendList);
u16 WihXnc_GetLinkLevel(void);
void WihXnc_SetBestLinkLevel(u16 level);
void WihXnc_OnParentNotFound(void);
void setupDownloadPlayConfig(HeapID heap);
void downloadPlayConfigForWifi(void);
u32 getWifiIconVarcIdxNum(void);

} // namespace QZ_NS
