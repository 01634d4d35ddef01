// The access-point helper. Station descriptions are heard from the air, so
// a name is read only within its 32-byte field and no more descriptions are
// kept than the work holds.
#include "m2/wih_xnc.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/beacon_status.h"
#include "m2/net_layer.h"
#include "m2/net_whpipe.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/wih.h"
#include "os/os_system.h"
#include "wm/wm.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

// Turns the stations heard in a scan into status bits. Collect stores raw descriptions as the scan
// callback hands them over, and WihXnc_GetStatus classifies them, empties the store and reports
// from four hold timers, so a station stays reported for a while after it was last heard. The
// timers fall only through WihXnc_TickTimers. The state lives in one work reached through
// _localWork, from WihXnc_Create to WihXnc_Destroy. WihXnc_Create copies the pointer to the stored
// settings, so setupDownloadPlayConfig has to run before it for stored stations to be recognised.
enum : u32 {
  OVL_HELPER = 31,
  NAME_SIZE = 32,
  HOT_SPOT_NAME_SIZE = 8,
  SETTINGS = 3,
  NAMES = 2,
  SETTING_NAMES_AT = 1600,
  SETTING_NAMES_STEP = 256,
  SETTING_AT = 64,
  SETTING_STEP = 512,
  SETTING_KIND_AT = 231,
  SETTING_KIND_EXTRA = 17,
  SETTING_EXTRA_AT = 320,
  BSS_CAPABILITY = 44,
  CAPABILITY_PRIVACY = 0x10,
  SESSION_SERVICE = 53,
  INVITE_SERVICE = 32,
  SERVICE_9 = 9,
  GAME_SERVICE_FIRST = 20,
  GAME_SERVICE_LAST = 27,
  LINK_LEVEL_LIMIT = 4,
  AP_INFO_WORDS = 64,
};

} // namespace

struct WihXncWork {
  u8 descriptions[WIHXNC_DESC_MAX][WIHXNC_DESC_SIZE];
  void *parseWork;
  u8 *settings;
  u16 paused;
  u16 hold;
  u16 capacity;
  u16 linkLevel;
  u16 bestLevel;
  u16 count;
  s32 configuredTimer;
  s32 hotSpotTimer;
  s32 openTimer;
  s32 lockedTimer;
};

// The free hot spot's fixed network name.
QZ_MACHDATA static u8 sHotSpotName[HOT_SPOT_NAME_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "wih_xnc_sHotSpotName", sHotSpotName, "u8")

QZ_MACHBSS static WihXncWork *_localWork;
QZ_MACHBSS static u8 *sDownloadPlayConfig;

namespace {

u32 NameLength(const u8 *name, u32 limit) {
  u32 n = 0;
  while (n < limit && name[n]) n++;
  return n;
}

// An empty slot has length 0 and matches nothing. Otherwise the heard name has to begin with the
// stored one: a stored name of 4 bytes matches a heard name of 6 when the first 4 agree.
BOOL MatchesSetting(const u8 *stored, const u8 *ssid, u32 ssidLength) {
  const u32 n = NameLength(stored, NAME_SIZE);
  return n > 0 && n <= ssidLength && std::memcmp(stored, ssid, n) == 0;
}

BOOL IsStoredStation(const WihXncWork *w, const u8 *ssid, u32 ssidLength) {
  const u8 *s = w->settings;
  if (!s) return FALSE;
  // Each set has names in two places, and in a third when its kind byte is 17. For set 2 and name
  // 1 the offsets are 1600 + 512 + 32 = 2144, 64 + 1024 + 32 = 1120 and 320 + 1024 + 32 = 1376,
  // with the kind byte at 231 + 1024 = 1255.
  for (u32 set = 0; set < SETTINGS; set++)
    for (u32 n = 0; n < NAMES; n++) {
      if (MatchesSetting(s + SETTING_NAMES_AT + SETTING_NAMES_STEP * set + NAME_SIZE * n, ssid, ssidLength) ||
          MatchesSetting(s + SETTING_AT + SETTING_STEP * set + NAME_SIZE * n, ssid, ssidLength))
        return TRUE;
      if (s[SETTING_KIND_AT + SETTING_STEP * set] == SETTING_KIND_EXTRA &&
          MatchesSetting(s + SETTING_EXTRA_AT + SETTING_STEP * set + NAME_SIZE * n, ssid, ssidLength))
        return TRUE;
    }
  return FALSE;
}

// The first test that fits decides, so a station from the stored settings counts as configured
// before the library is even asked about it.
void Classify(WihXncWork *w, const u8 *desc) {
  u16 length, capability;
  std::memcpy(&length, desc + WM_BSS_SSID_LEN, 2);
  std::memcpy(&capability, desc + BSS_CAPABILITY, 2);
  const u8 *ssid = desc + WM_BSS_SSID;
  const u32 ssidLength = length < (u32)NAME_SIZE ? (u32)length : (u32)NAME_SIZE;
  const BOOL locked = (capability & CAPABILITY_PRIVACY) != 0;
  if (IsStoredStation(w, ssid, ssidLength)) {
    w->configuredTimer = WIHXNC_STATION_HOLD;
    return;
  }
  if (ssidLength == HOT_SPOT_NAME_SIZE && !locked && std::memcmp(ssid, sHotSpotName, HOT_SPOT_NAME_SIZE) == 0) {
    w->hotSpotTimer = WIHXNC_STATION_HOLD;
    return;
  }
  u32 info[AP_INFO_WORDS] = {};
  if (XNCi_BssDescToApInfo(w->parseWork, desc, info)) {
    const u32 kind = info[0];
    // Kinds 7, 9 and those above 12 arm no timer, and the return below keeps them from being
    // counted as open or locked.
    if (kind <= 3 || (kind >= 10 && kind <= 12)) w->configuredTimer = WIHXNC_STATION_HOLD;
    else if ((kind >= 4 && kind <= 6) || kind == 8) w->hotSpotTimer = WIHXNC_STATION_HOLD;
    return;
  }
  if (ssidLength == 0) return;
  if (locked) w->lockedTimer = WIHXNC_OPEN_HOLD;
  else w->openTimer = WIHXNC_OPEN_HOLD;
}

void Collect(const void *desc, void *, u16, u32) {
  WihXncWork *w = _localWork;
  if (!w || !desc) return;
  // A full store drops the description. The second limit bounds the array itself, whatever
  // capacity was asked for.
  if (w->count < w->capacity && w->count < WIHXNC_DESC_MAX)
    std::memcpy(w->descriptions[w->count++], desc, WIHXNC_DESC_SIZE);
}

void Tick(s32 &timer) {
  if (timer > 0) timer--;
}

} // namespace

WihXncWork *WihXnc_Create(u32 capacity, HeapID heap) {
  QJL_ASSERT(capacity <= WIHXNC_DESC_MAX);
  QJL_ASSERT(_localWork == nullptr);
  WihXncWork *w = (WihXncWork *)QJL_HeapAlloc(heap, sizeof(WihXncWork), TRUE);
  w->parseWork = QJL_HeapAlloc(heap, (u32)XNCi_GetBssDescParseWorkSize(), TRUE);
  w->capacity = (u16)capacity;
  w->settings = sDownloadPlayConfig;
  // The work is published before the callback is installed, because Collect finds it only through
  // _localWork.
  _localWork = w;
  WH_SetScanInfoCallback(Collect);
  QJL_OvlLoad(OVL_HELPER);
  return w;
}

void WihXnc_Destroy(WihXncWork *work) {
  QJL_ASSERT(_localWork != nullptr && _localWork == work);
  // The callback goes first, so that no description is written into freed memory. The settings
  // buffer stays, since sDownloadPlayConfig still holds it.
  WH_SetScanInfoCallback(nullptr);
  QJL_HeapFree(_localWork->parseWork);
  QJL_HeapFree(_localWork);
  _localWork = nullptr;
  QJL_OvlUnload(OVL_HELPER);
}

void WihXnc_Pause(void) {
  if (_localWork) _localWork->paused = 1;
}

void WihXnc_Resume(void) {
  if (_localWork) _localWork->paused = 0;
}

void WihXnc_TickTimers(void) {
  WihXncWork *w = _localWork;
  if (!w || w->paused) return;
  Tick(w->configuredTimer);
  Tick(w->hotSpotTimer);
  Tick(w->openTimer);
  Tick(w->lockedTimer);
}

u32 WihXnc_GetStatus(WifiList *friends) {
  WihXncWork *w = _localWork;
  if (!w) return 0;
  u32 bits = 0;
  if (QJL_NetIsInitialized()) {
    if (WihXnc_FindFriendInvite(friends) >= 0) bits |= WIHXNC_FRIEND_INVITE;
    if (QJL_NetGetGameCommandBase() == SESSION_SERVICE && QJL_NetGetNegotiatedCount() > 1) bits |= WIHXNC_SESSION;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++) {
      if (!NetWhpipe_GetBeaconData(i)) continue;
      const u8 service = NetWhpipe_GetBeaconService(i);
      if (service >= GAME_SERVICE_FIRST && service <= GAME_SERVICE_LAST) bits |= WIHXNC_GAME_NEAR;
      if (service == SERVICE_9) bits |= WIHXNC_SERVICE_9;
    }
  }
  for (u32 i = 0; i < w->count && i < WIHXNC_DESC_MAX; i++) Classify(w, w->descriptions[i]);
  if (w->configuredTimer > 0) bits |= WIHXNC_CONFIGURED;
  if (w->hotSpotTimer > 0) bits |= WIHXNC_HOT_SPOT;
  if (w->openTimer > 0) bits |= WIHXNC_OPEN;
  if (w->lockedTimer > 0) bits |= WIHXNC_LOCKED;
  // The hold counts calls of this function, not timer ticks, and falls before the test below: a
  // hold of 1 becomes 0 and lets this same call take a new level.
  if (w->hold > 0) w->hold--;
  if (bits != 0 && w->bestLevel != 0 && w->hold == 0) {
    w->linkLevel = w->bestLevel;
    w->hold = WIHXNC_LEVEL_HOLD;
    w->bestLevel = 0;
  } else if (bits == 0) {
    w->linkLevel = 0;
  }
  w->count = 0;
  // The running bit is added last, because the tests above take zero bits to mean that nothing was
  // found.
  return bits | WIHXNC_RUNNING;
}

s32 WihXnc_FindFriendInvite(WifiList *friends) {
  if (!QJL_NetIsInitialized()) return -1;
  u8 own[CVRD_MAC_SIZE];
  OS_GetMacAddress(own);
  for (u32 i = 0; i < WHPIPE_PARENTS; i++) {
    const void *beacon = NetWhpipe_GetBeaconData(i);
    if (beacon && NetWhpipe_GetBeaconService(i) == INVITE_SERVICE && CvrdBeacon_IsFriendInvite(beacon, friends, own))
      return (s32)i;
  }
  return -1;
}

u16 WihXnc_GetLinkLevel(void) { return _localWork ? _localWork->linkLevel : 0; }

// Keeps the highest level since WihXnc_GetStatus last took one; levels of 4 and more are ignored.
// After 1, 3 and 2 the kept level is 3.
void WihXnc_SetBestLinkLevel(u16 level) {
  WihXncWork *w = _localWork;
  if (w && level > w->bestLevel && level < LINK_LEVEL_LIMIT) w->bestLevel = level;
}

void WihXnc_OnParentNotFound(void) {}

void setupDownloadPlayConfig(HeapID heap) {
  QJL_ASSERT(sDownloadPlayConfig == nullptr);
  sDownloadPlayConfig = (u8 *)QJL_HeapAlloc(heap, WIHXNC_SETTINGS_SIZE, TRUE);
}

void downloadPlayConfigForWifi(void) {
  QJL_ASSERT(sDownloadPlayConfig != nullptr);
  NCFG_ReadConfigEx(sDownloadPlayConfig, 0);
}

} // namespace QZ_NS
