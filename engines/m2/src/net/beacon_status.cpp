// The beacon viewer's kept state and the video-call beacon readers. A
// video-call beacon comes from another machine: it is read only within its
// fixed size and its player record is copied out before use.
#include "m2/beacon_status.h"

#include <cstring>

#include "m2/msgdata.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  GIVER_NAME_CHARS = 16,
  GREETING_BUFFER_CHARS = 9,
  GREETING_MSG_FILE = 11,
  GREETING_MSG = 21,
};

} // namespace

BeaconStatus *BeaconStatus_Create(HeapID heap, HeapID messageHeap) {
  BeaconStatus *s = (BeaconStatus *)QJL_HeapAlloc(heap, sizeof(BeaconStatus), TRUE);
  s->giverName = QJL_StrBufCreate(GIVER_NAME_CHARS, heap);
  s->greeting = QJL_StrBufCreate(GREETING_BUFFER_CHARS, heap);
  s->givenPassPower = BEACON_PASS_POWER_NONE;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, GREETING_MSG_FILE, messageHeap);
  u16 chars[GREETING_BUFFER_CHARS];
  // At most 8 characters and the terminator.
  QJL_MsgDataLoadRawStr(msg, GREETING_MSG, chars, GREETING_BUFFER_CHARS);
  QJL_StrBufLoadFixedString(s->greeting, chars, GREETING_BUFFER_CHARS);
  QJL_MsgDataFree(msg);
  return s;
}

void BeaconStatus_Free(BeaconStatus *status) {
  QJL_StrBufFree(status->giverName);
  QJL_StrBufFree(status->greeting);
  std::memset(status, 0, sizeof *status);
  QJL_HeapFree(status);
}

GameBeaconInfoTable *BeaconStatus_GetInfoTable(BeaconStatus *status) { return (GameBeaconInfoTable *)status; }

u8 BeaconStatus_GetLogTop(BeaconStatus *status) { return status->logTop; }

void BeaconStatus_SetLogTop(BeaconStatus *status, u8 line) { status->logTop = line; }

QJL_StrBuf *BeaconStatus_GetGreeting(BeaconStatus *status) { return status->greeting; }

u16 *BeaconStatus_GetGreetingChanged(BeaconStatus *status) { return &status->greetingChanged; }

// The queue holds each kind once; the view adds kinds 1-6 only, so a full
// queue can't be reached, but it is still never written past its end.
void BeaconStatus_AddRecord(BeaconStatus *status, u32 kind) {
  for (u32 i = 0; i < status->recordCount; i++)
    if (status->records[i] == kind) return;
  if (status->recordCount >= BEACON_RECORD_SLOTS) return;
  status->records[status->recordCount++] = (u8)kind;
}

u32 BeaconStatus_GetRecord(const BeaconStatus *status) { return status->recordCount ? status->records[0] : 0; }

void BeaconStatus_PopRecord(BeaconStatus *status) {
  if (status->recordCount == 0) return;
  status->recordCount--;
  std::memmove(status->records, status->records + 1, BEACON_RECORD_SLOTS - 1);
  status->records[BEACON_RECORD_SLOTS - 1] = 0;
}

void BeaconStatus_SetGivenPassPower(BeaconStatus *status, u32 passPower, const QJL_StrBuf *name) {
  status->givenPassPower = passPower;
  QJL_StrBufCopy(status->giverName, name);
}

u32 BeaconStatus_GetGivenPassPower(const BeaconStatus *status, QJL_StrBuf *name) {
  if (status->givenPassPower == BEACON_PASS_POWER_NONE)
    QJL_StrBufClear(name);
  else
    QJL_StrBufCopy(name, status->giverName);
  return status->givenPassPower;
}

void BeaconStatus_ClearGivenPassPower(BeaconStatus *status) {
  status->givenPassPower = BEACON_PASS_POWER_NONE;
  QJL_StrBufClear(status->giverName);
}

BOOL CvrdBeacon_IsFriendInvite(const void *beacon, WifiList *friendList, const u8 *ownAddress) {
  if (!friendList) return FALSE;
  const u8 *b = (const u8 *)beacon;
  for (u32 i = 0; i < CVRD_BEACON_INVITES; i++) {
    if (std::memcmp(b + CVRD_BEACON_ADDRESSES + i * CVRD_MAC_SIZE, ownAddress, CVRD_MAC_SIZE) != 0) continue;
    PlayerInfo sender;
    std::memcpy(&sender, b, sizeof sender);
    return WifiList_FindFriendByPlayerInfo(friendList, &sender, nullptr);
  }
  return FALSE;
}

u16 *CvrdBeacon_GetPlayerName(void *beacon) { return GetPlayerName((PlayerInfo *)beacon); }

u32 CvrdBeacon_GetTrainerID(const void *beacon) { return getTrainerID((const PlayerInfo *)beacon); }

} // namespace QZ_NS
