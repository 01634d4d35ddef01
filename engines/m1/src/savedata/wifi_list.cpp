// The online friend list and the friend roster. Connection data is the
// online library's (its offline substitutes here); the list only asks it
// whether a slot is used and what the player's own identity is.
#include "m1/wifi_list.h"

#include <cstring>

#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "m1/game_data.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/xnc_rap.h"

namespace QZ_NS {

// Manages the saved online friend list and a separate roster of players met. Each friend slot is
// split over two parallel arrays, the library's connection data and the game's own record of name,
// ids, counters and date, and both must move together. Whether a slot is used is decided by the
// connection data alone. New friends are compared with known ones first by record and then by
// profile id, which decides between adding, replacing and refreshing. The roster keeps its newest
// player in front and drops the last one when full.
enum : u32 {
  BLOCK_WIFI_LIST = 30,
  BLOCK_KIBLET = 31,
  YEAR_BASE = 2000,
  SEX_BITS = 3,
};

// The field's overlays give way to the online wrapper's while the user data is made.
static constexpr s32 kFieldOverlays[2] = {10, 11}, kOnlineOverlays[2] = {9, 13};

// Looks through the slots of the overlay's own memory region. A matching id is not enough; the
// slot must also be marked as loaded. A region without a slot list answers FALSE.
static BOOL OverlayLoaded(s32 id) {
  const u32 region = QJL_OvlGetMemoryRegion(id);
  const QJL_OvlSlot *slots = QJL_OvlGetList(region);
  for (u32 i = 0; slots && i < QJL_OvlGetListCount(region); i++)
    if (slots[i].loaded && slots[i].id == id) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the online friend list

u32 WifiList_GetSize(void) { return WIFI_LIST_SIZE; }
// The caller owns the returned block, already initialised, or gets null when the heap has no room.
void *populateWifiList(HeapID heap) {
  void *list = QJL_HeapAllocate(heap, WIFI_LIST_SIZE, TRUE, __FILE_NAME__, __LINE__);
  if (list) initWifi(list);
  return list;
}
void initWifi(void *block) {
  auto *list = (WifiList *)block;
  // The clearing comes first because the reset below fills in userData, which a later memset would
  // wipe.
  std::memset(list, 0, sizeof *list);
  // Overlays are put back as they were found.
  BOOL unloaded[2], loaded[2];
  // Notes which field overlays were really present, so that the last loop does not load one that
  // was absent before.
  for (u32 i = 0; i < 2; i++)
    if ((unloaded[i] = OverlayLoaded(kFieldOverlays[i]))) QJL_OvlUnload(kFieldOverlays[i]);
  // An online overlay that was already in memory gets FALSE here and therefore stays loaded
  // afterwards.
  for (u32 i = 0; i < 2; i++) loaded[i] = !OverlayLoaded(kOnlineOverlays[i]) && QJL_OvlLoad(kOnlineOverlays[i]);
  XNCRapCommon_ResetUserData(list->userData);
  // The online overlays leave before the field's return, the reverse of the order on the way in.
  for (u32 i = 0; i < 2; i++)
    if (loaded[i]) QJL_OvlUnload(kOnlineOverlays[i]);
  for (u32 i = 0; i < 2; i++)
    if (unloaded[i]) QJL_OvlLoad(kFieldOverlays[i]);
}
// The source comes first here, the opposite of memcpy.
void copyWifilist(const void *src, void *dst) { std::memcpy(dst, src, WIFI_LIST_SIZE); }
WifiList *SaveControl_GetWifiList(SaveControl *save) { return (WifiList *)SaveControl_GetBlockPtr(save, BLOCK_WIFI_LIST); }

u8 *WifiList_GetMyUserData(WifiList *list) { return list->userData; }
u8 *WifiList_GetFriendData(WifiList *list, u32 i) { return i < WIFI_FRIENDS ? list->friendData[i] : nullptr; }
u16 *WifiList_GetFriendName(WifiList *list, u32 i) { return i < WIFI_FRIENDS ? list->friends[i].name : nullptr; }
// A bad slot leaves the buffer as it was, so the caller may still find older text in it.
void WifiList_LoadFriendName(WifiList *list, u32 i, QJL_StrBuf *buf) {
  if (i < WIFI_FRIENDS) QJL_StrBufLoadFixedString(buf, list->friends[i].name, WIFI_NAME_CHARS);
}
void WifiList_StoreFriendName(WifiList *list, u32 i, const QJL_StrBuf *buf) {
  if (i < WIFI_FRIENDS) QJL_StrBufStoreString(buf, list->friends[i].name, WIFI_NAME_CHARS);
}

// Gives 0 for a bad slot or an unknown field, which a caller cannot tell from a stored 0.
u32 WifiList_GetFriendParam(const WifiList *list, u32 i, u32 field) {
  if (i >= WIFI_FRIENDS) return 0;
  const WifiFriendRecord &f = list->friends[i];
  switch (field) {
    case WIFI_FRIEND_TRAINER_ID: return f.trainerId;
    case WIFI_FRIEND_PROFILE_ID: return f.profileId;
    case WIFI_FRIEND_COUNTER_A:
    case WIFI_FRIEND_COUNTER_B:
    // The subtraction needs the three counter fields to keep consecutive numbers in the enum, A
    // giving index 0 and C index 2.
    case WIFI_FRIEND_COUNTER_C: return f.counters[field - WIFI_FRIEND_COUNTER_A];
    case WIFI_FRIEND_YEAR: return f.year;
    case WIFI_FRIEND_MONTH: return f.month;
    case WIFI_FRIEND_DAY: return f.day;
    case WIFI_FRIEND_UNION_VIEW: return f.unionView;
    case WIFI_FRIEND_SEX: return f.sex & SEX_BITS;
    default: return 0;
  }
}
// Bad slots and unknown fields are ignored. Values are cut to the width of their field without a
// range check, so a month of 257 would be stored as 1.
void WifiList_SetFriendParam(WifiList *list, u32 i, u32 field, u32 value) {
  if (i >= WIFI_FRIENDS) return;
  WifiFriendRecord &f = list->friends[i];
  switch (field) {
    case WIFI_FRIEND_TRAINER_ID: f.trainerId = value; break;
    case WIFI_FRIEND_PROFILE_ID: f.profileId = value; break;
    case WIFI_FRIEND_YEAR: f.year = (u16)value; break;
    case WIFI_FRIEND_MONTH: f.month = (u8)value; break;
    case WIFI_FRIEND_DAY: f.day = (u8)value; break;
    case WIFI_FRIEND_UNION_VIEW: f.unionView = (u8)value; break;
    // Replaces the low two bits and keeps the others: 0xF5 set to sex 2 becomes 0xF6.
    case WIFI_FRIEND_SEX: f.sex = (u8)((f.sex & ~SEX_BITS) | (value & SEX_BITS)); break;
    default: break;  // the counters change only by a record
  }
}

// The game's own record is not looked at, so a slot can hold a name and still count as free.
BOOL WifiList_IsFriendValid(const WifiList *list, u32 i) {
  return i < WIFI_FRIENDS && XNC_IsValidFriendData(list->friendData[i]);
}
u32 WifiList_CountFriends(const WifiList *list) {
  u32 n = 0;
  for (u32 i = 0; i < WIFI_FRIENDS; i++) n += WifiList_IsFriendValid(list, i) ? 1 : 0;
  return n;
}
// One past the highest used slot, gaps included. With slots 0, 1 and 4 used this is 5, while
// WifiList_CountFriends gives 3.
u32 WifiList_GetFriendSlotCount(const WifiList *list) {
  for (u32 i = WIFI_FRIENDS; i > 0; i--)
    if (WifiList_IsFriendValid(list, i - 1)) return i;
  return 0;
}

static void ClearFriend(WifiList *list, u32 i) {
  std::memset(list->friendData[i], 0, WIFI_FRIEND_DATA_SIZE);
  std::memset(&list->friends[i], 0, sizeof list->friends[i]);
}
// Closes the gap by shifting the later slots down in both arrays, so slot numbers held elsewhere
// for later friends change by one.
void WifiList_RemoveFriend(WifiList *list, u32 i) {
  if (i >= WIFI_FRIENDS) return;
  // For the last slot this is 0, so both moves copy nothing and the slot is just cleared.
  const u32 after = WIFI_FRIENDS - 1 - i;
  std::memmove(list->friendData[i], list->friendData[i + 1], after * WIFI_FRIEND_DATA_SIZE);
  std::memmove(&list->friends[i], &list->friends[i + 1], after * sizeof(WifiFriendRecord));
  ClearFriend(list, WIFI_FRIENDS - 1);
}
// Overwrites whatever the target slot holds. Equal slots must be turned away, because clearing the
// source would then erase the friend itself.
void WifiList_MoveFriend(WifiList *list, u32 to, u32 from) {
  if (to >= WIFI_FRIENDS || from >= WIFI_FRIENDS || to == from) return;
  std::memcpy(list->friendData[to], list->friendData[from], WIFI_FRIEND_DATA_SIZE);
  list->friends[to] = list->friends[from];
  ClearFriend(list, from);
}
// Moves the first used slot after the first gap into that gap until none is left, which keeps the
// friends' order. Used slots 0, 2 and 3 become 0, 1 and 3 and then 0, 1 and 2. A full list ends in
// the first round.
void WifiList_CompactFriends(WifiList *list) {
  for (;;) {
    u32 free = 0;
    while (free < WIFI_FRIENDS && WifiList_IsFriendValid(list, free)) free++;
    u32 next = free + 1;
    while (next < WIFI_FRIENDS && !WifiList_IsFriendValid(list, next)) next++;
    if (next >= WIFI_FRIENDS) return;
    WifiList_MoveFriend(list, free, next);
  }
}

void WifiList_SetFriendLastDateToNow(WifiList *list, u32 i) {
  if (i >= WIFI_FRIENDS) return;
  RTC_Date date;
  RTC_GetCachedDate(&date);
  // The cached year counts from 2000, so 12 is stored as 2012.
  list->friends[i].year = (u16)(YEAR_BASE + date.year);
  list->friends[i].month = (u8)date.month;
  list->friends[i].day = (u8)date.day;
}
static u16 AddCounter(u16 counter, u32 n) {
  // Summed in 64 bits so that a large n cannot wrap around and slip under the limit; the result
  // stops at WIFI_COUNTER_MAX.
  const u64 sum = (u64)counter + n;
  return (u16)(sum > WIFI_COUNTER_MAX ? (u32)WIFI_COUNTER_MAX : (u32)sum);
}
// Adds to the three counters and stamps today's date as the last contact. WifiList_SetFriendParam
// leaves the counters alone, so they grow through here or through a merge.
void WifiList_AddFriendRecord(WifiList *list, u32 i, u32 a, u32 b, u32 c) {
  if (i >= WIFI_FRIENDS) return;
  u16 *counters = list->friends[i].counters;
  counters[0] = AddCounter(counters[0], a), counters[1] = AddCounter(counters[1], b), counters[2] = AddCounter(counters[2], c);
  WifiList_SetFriendLastDateToNow(list, i);
}
// Takes the source before the target, unlike WifiList_MoveFriend. Just the counters are carried
// over, then the source's own record is cleared; its connection data stays, so the slot still
// counts as used until that is removed.
void WifiList_MergeFriendRecord(WifiList *list, u32 from, u32 to) {
  if (from >= WIFI_FRIENDS || to >= WIFI_FRIENDS || from == to) return;
  for (u32 k = 0; k < 3; k++) list->friends[to].counters[k] = AddCounter(list->friends[to].counters[k], list->friends[from].counters[k]);
  std::memset(&list->friends[from], 0, sizeof list->friends[from]);
}

BOOL WifiList_FindFriendByPlayerInfo(const WifiList *list, const PlayerInfo *info, s32 *slot) {
  return WifiList_FindFriend(list, info->name, getTrainerID(info), getTrainerGender(info), slot);
}
// The name is not compared: trainer id and sex alone decide, and the first match wins. slot may be
// null and is left unchanged when nothing matches.
BOOL WifiList_FindFriend(const WifiList *list, const u16 *, u32 id, u32 gender, s32 *slot) {
  for (u32 i = 0; i < WIFI_FRIENDS; i++) {
    if (!WifiList_IsFriendValid(list, i)) continue;
    if (WifiList_GetFriendParam(list, i, WIFI_FRIEND_TRAINER_ID) != id) continue;
    if (WifiList_GetFriendParam(list, i, WIFI_FRIEND_SEX) != gender) continue;
    if (slot) *slot = (s32)i;
    return TRUE;
  }
  return FALSE;
}

// The output buffer must hold WIFI_FRIEND_DATA_SIZE bytes, the size WifiList_GetMyGSID sets aside.
void WifiList_CreateExchangeTokenFromUserData(const void *userData, void *out) { XNC_CreateExchangeToken(userData, out); }
void WifiList_CreateExchangeToken(const WifiList *list, void *out) {
  WifiList_CreateExchangeTokenFromUserData(list->userData, out);
}
// The player's own profile id is found by making an exchange token from the own data and asking
// for its id, as for a friend's record.
s32 WifiList_GetMyGSID(const WifiList *list) {
  u8 token[WIFI_FRIEND_DATA_SIZE];
  WifiList_CreateExchangeToken(list, token);
  return XNC_GetGsProfileId(list->userData, token);
}
BOOL WifiList_HasValidProfile(const WifiList *list) {
  return XNC_CheckHasProfile(list->userData) && XNC_CheckValidConsole(list->userData);
}

// ---------------------------------------------------------------- friend registration

u32 compareFriendData(const void *record, const void *userData, const void *known) {
  if (XNC_IsEqualFriendData(record, known)) return FRIEND_EQUAL;
  const s32 id = XNC_GetGsProfileId(userData, record);
  // The id must be above 0, otherwise two records without a profile id could pass as the same
  // person.
  return id > 0 && id == XNC_GetGsProfileId(userData, known) ? FRIEND_SAME_PROFILE : FRIEND_NEW;
}

// Looks up a typed friend key. FRIEND_EQUAL gives the friend's slot; FRIEND_NEW gives the first
// free slot, or -1 when the list is full, which the caller must check. FRIEND_INVALID leaves slot
// unwritten.
u32 WifiList_FindFriendKey(const WifiList *list, u64 key, s32 *slot) {
  u8 token[WIFI_FRIEND_DATA_SIZE];
  XNC_CreateFriendKeyToken(token, key);
  const s32 id = XNC_GetGsProfileId(list->userData, token);
  if (!XNC_CheckFriendKey(list->userData, key) || id <= 0) return FRIEND_INVALID;
  const u32 known = WifiList_CountFriends(list);
  // Visits as many slots as there are friends, so the list must have no gaps. With slots 0 and 2
  // used the count is 2 and slot 2 is not reached; WifiList_CompactFriends restores the needed
  // order.
  for (u32 i = 0; i < known; i++)
    if (XNC_GetGsProfileId(list->userData, list->friendData[i]) == id) {
      *slot = (s32)i;
      return FRIEND_EQUAL;
    }
  *slot = -1;
  for (u32 i = 0; i < WIFI_FRIENDS && *slot < 0; i++)
    if (!WifiList_IsFriendValid(list, i)) *slot = (s32)i;
  return FRIEND_NEW;
}

// The net layer's working table and the player's own user data.
static u8 *NetFriend(u32 i) { return (u8 *)QJL_NetGetFriendData() + i * WIFI_FRIEND_DATA_SIZE; }
static const u8 *OwnUserData(void) { return SaveControl_GetWifiList(SaveControl_GetInstance())->userData; }

// Searches the net layer's working table, not the saved list. Without a table there are no
// entries, and the record comes back as new with slot -1. An invalid record leaves slot unwritten.
u32 findFriendData(const void *record, s32 *slot) {
  if (!XNC_IsValidFriendData(record)) return FRIEND_INVALID;
  const u32 entries = QJL_NetGetFriendData() ? QjlNet_GetFriendListNum() : 0;
  s32 firstFree = -1;
  for (u32 i = 0; i < entries; i++) {
    if (!XNC_IsValidFriendData(NetFriend(i))) {
      // Notes the first free entry but keeps searching, since a match may still follow it.
      if (firstFree < 0) firstFree = (s32)i;
      continue;
    }
    const u32 match = compareFriendData(record, OwnUserData(), NetFriend(i));
    if (match != FRIEND_NEW) {
      *slot = (s32)i;
      return match;
    }
  }
  *slot = firstFree;
  return FRIEND_NEW;
}

// TRUE tells the caller that the record is not in the table yet and still has to be added. A known
// profile with changed data is overwritten in place; equal and invalid records change nothing.
BOOL XNCFriend_UpdateFriendData(const void *record) {
  s32 slot = -1;
  switch (findFriendData(record, &slot)) {
    case FRIEND_SAME_PROFILE: std::memcpy(NetFriend((u32)slot), record, WIFI_FRIEND_DATA_SIZE); return FALSE;
    case FRIEND_NEW: return TRUE;
    default: return FALSE;
  }
}

// Leaves the counters and the last date alone, and the name too unless withName is set.
void setFriendInfo(WifiList *list, const PlayerInfo *info, u32 slot, HeapID heap, BOOL withName) {
  if (slot >= WIFI_FRIENDS) return;
  if (withName) {
    QJL_StrBuf *name = copyTrainerNameToNewStrbuf(info, heap);
    WifiList_StoreFriendName(list, slot, name);
    // The name buffer is a temporary made on the given heap and must be freed here.
    QJL_StrBufFree(name);
  }
  WifiList_SetFriendParam(list, slot, WIFI_FRIEND_SEX, getTrainerGender(info));
  WifiList_SetFriendParam(list, slot, WIFI_FRIEND_TRAINER_ID, getTrainerID(info));
  WifiList_SetFriendParam(list, slot, WIFI_FRIEND_PROFILE_ID, PlayerInfo_GetProfileId(info));
  WifiList_SetFriendParam(list, slot, WIFI_FRIEND_UNION_VIEW, PlayerInfo_GetUnionView(info));
}

// The kind decides how much is written. A new friend gets connection data, record and name; a
// same-profile one gets new data but keeps the stored name; a known one gets just the union view
// below.
void addFriend(GameData *gd, const PlayerInfo *info, const void *record, u32 slot, HeapID heap, u32 kind) {
  auto *list = (WifiList *)GameData_GetWifiList(gd);
  if (!list || slot >= WIFI_FRIENDS) return;
  if (kind != FRIEND_ADD_KNOWN) {
    std::memcpy(list->friendData[slot], record, WIFI_FRIEND_DATA_SIZE);
    setFriendInfo(list, info, slot, heap, kind == FRIEND_ADD_NEW);
  }
  WifiList_SetFriendParam(list, slot, WIFI_FRIEND_UNION_VIEW, PlayerInfo_GetUnionView(info));
}

// TRUE means a new friend was added. FALSE covers an invalid record, a full list and a friend
// already known, whose slot is still refreshed.
BOOL WifiList_AddFriend(GameData *gd, const PlayerInfo *info, const void *record, HeapID heap) {
  auto *list = (WifiList *)GameData_GetWifiList(gd);
  if (!list || !XNC_IsValidFriendData(record)) return FALSE;
  for (u32 i = 0; i < WIFI_FRIENDS; i++) {
    // The first free slot ends the search, so friends must be packed from slot 0 for the
    // comparison below to reach them all.
    if (!WifiList_IsFriendValid(list, i)) {
      addFriend(gd, info, record, i, heap, FRIEND_ADD_NEW);
      return TRUE;
    }
    switch (compareFriendData(record, list->userData, list->friendData[i])) {
      case FRIEND_EQUAL: addFriend(gd, info, record, i, heap, FRIEND_ADD_KNOWN); return FALSE;
      case FRIEND_SAME_PROFILE: addFriend(gd, info, record, i, heap, FRIEND_ADD_SAME_PROFILE); return FALSE;
      default: break;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- the friend roster

u32 KibletFriendList_GetSize(void) { return KIBLET_LIST_SIZE; }
void KibletFriendList_Init(void *roster) { std::memset(roster, 0, KIBLET_LIST_SIZE); }
KibletFriendList *getKibletFriendListAddress(SaveControl *save) {
  return (KibletFriendList *)SaveControl_GetBlockPtr(save, BLOCK_KIBLET);
}

// A version of 0 marks an empty entry, so an id left at 0 there does not match a search for 0.
s32 KibletFriendList_FindPlayer(const KibletFriendList *roster, u32 id) {
  for (u32 i = 0; i < KIBLET_PLAYERS; i++)
    if (roster->players[i].version != 0 && roster->players[i].id == id) return (s32)i;
  return -1;
}
BOOL KibletFriendList_HasPlayer(const KibletFriendList *roster, u32 id) { return KibletFriendList_FindPlayer(roster, id) >= 0; }
// A known player keeps their place and gets just a new union view. A new one goes to the front: A,
// B becomes C, A, B, and the last entry of a full roster falls out.
void KibletFriendList_AddPlayer(KibletFriendList *roster, const PlayerInfo *info) {
  if (info->id == 0) return;
  const s32 known = KibletFriendList_FindPlayer(roster, info->id);
  if (known >= 0) {
    PlayerInfo_SetUnionView(&roster->players[known], PlayerInfo_GetUnionView(info));
    return;
  }
  std::memmove(&roster->players[1], &roster->players[0], (KIBLET_PLAYERS - 1) * sizeof(PlayerInfo));
  roster->players[0] = *info;
}
// An index out of range gives the id of entry 0 rather than an error, so callers must check the
// range if that matters.
u32 KibletFriendList_GetPlayerId(const KibletFriendList *roster, u32 i) {
  return roster->players[i < KIBLET_PLAYERS ? i : 0].id;
}
// Null for a bad index and for an entry whose id is 0.
PlayerInfo *KibletFriendList_GetPlayer(KibletFriendList *roster, u32 i) {
  return i < KIBLET_PLAYERS && roster->players[i].id != 0 ? &roster->players[i] : nullptr;
}
// Stops at the first entry with version 0. This works as a count because players are inserted at
// the front and leave no gaps.
u32 KibletFriendList_CountPlayers(const KibletFriendList *roster) {
  u32 n = 0;
  while (n < KIBLET_PLAYERS && roster->players[n].version != 0) n++;
  return n;
}
u32 KibletFriendList_GetTradeCount(const KibletFriendList *roster) { return roster->trades; }
void KibletFriendList_IncrementTradeCount(KibletFriendList *roster) {
  // Holds at the maximum instead of wrapping around.
  if (roster->trades < KIBLET_TRADE_MAX) roster->trades++;
}

}  // namespace QZ_NS
