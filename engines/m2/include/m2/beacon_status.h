// What the beacon viewer keeps across visits (kept with the game data), and
// the readers of another machine's video-call beacon.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

struct GameBeaconInfoTable;

enum : u32 {
  // 30 records of 96 bytes, their 30 receive times, ring start and count.
  BEACON_INFO_TABLE_SIZE = 30 * 96 + 30 * 2 + 2,
  BEACON_PASS_POWER_NONE = 48,
  BEACON_GREETING_CHARS = 8,
  BEACON_RECORD_SLOTS = 8,
  CVRD_BEACON_ADDRESSES = 34,
  CVRD_BEACON_INVITES = 3,
  CVRD_MAC_SIZE = 6,
  CVRD_BEACON_SIZE = CVRD_BEACON_ADDRESSES + CVRD_BEACON_INVITES * CVRD_MAC_SIZE,
};

struct BeaconStatus {
  u8 infoTable[BEACON_INFO_TABLE_SIZE];  // first: the status is handed out as the table
  u16 greetingChanged;
  u8 logTop;
  u8 recordCount;
  u8 records[BEACON_RECORD_SLOTS];  // pending record kinds, oldest first
  u32 givenPassPower;
  QJL_StrBuf *giverName;
  QJL_StrBuf *greeting;
};

BeaconStatus *BeaconStatus_Create(HeapID heap, HeapID messageHeap);
void BeaconStatus_Free(BeaconStatus *status);
GameBeaconInfoTable *BeaconStatus_GetInfoTable(BeaconStatus *status);
u8 BeaconStatus_GetLogTop(BeaconStatus *status);
void BeaconStatus_SetLogTop(BeaconStatus *status, u8 line);
QJL_StrBuf *BeaconStatus_GetGreeting(BeaconStatus *status);
u16 *BeaconStatus_GetGreetingChanged(BeaconStatus *status);

void BeaconStatus_AddRecord(BeaconStatus *status, u32 kind);
u32 BeaconStatus_GetRecord(const BeaconStatus *status);
void BeaconStatus_PopRecord(BeaconStatus *status);
void BeaconStatus_SetGivenPassPower(BeaconStatus *status, u32 passPower, const QJL_StrBuf *name);
u32 BeaconStatus_GetGivenPassPower(const BeaconStatus *status, QJL_StrBuf *name);
void BeaconStatus_ClearGivenPassPower(BeaconStatus *status);

BOOL CvrdBeacon_IsFriendInvite(const void *beacon, WifiList *friendList, const u8 *ownAddress);
u16 *CvrdBeacon_GetPlayerName(void *beacon);
u32 CvrdBeacon_GetTrainerID(const void *beacon);

} // namespace QZ_NS
