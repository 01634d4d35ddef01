// The friend roster. Slots are visited only within the record's own bounds
// (32 friends, 100 trainers) and stored tallies are read through their
// limits, so a crafted save cannot index past a slot or show a count the
// game never writes.
#include "m2/wifi_list.h"

#include <algorithm>
#include <cstring>

#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/rtc_cache.h"
#include "m2/xnc_rap_common.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

enum : u32 {
  BLOCK_WIFI = 30,
  BLOCK_KIBLET = 31,
  // Masks the low two bits of flags; the other six bits are kept whenever a gender is written.
  GENDER_BITS = 3,
  // The cached clock year is an offset from 2000, so 9 is stored as 2009.
  YEAR_BASE = 2000,
  // The field's overlays give way to the online wrapper's while user data is made.
  OVL_FIELD_A = 12,
  OVL_FIELD_B = 27,
  OVL_ONLINE_A = 29,
  OVL_ONLINE_B = 11,
};

// SamePerson means the friend data differs but both copies resolve to one profile id, so callers
// overwrite the stored copy instead of adding a second entry.
enum class Match { Different, Equal, SamePerson };

// The exact comparison comes first; profile ids, resolved against the given user data, are
// consulted only when the data differs.
Match Compare(const void *userData, const void *a, const void *b) {
  if (XNC_IsEqualFriendData(a, b)) return Match::Equal;
  const s32 id = XNC_GetGsProfileId(userData, a);
  // Ids of zero or below identify nobody, so two entries without a profile id must not match each
  // other here.
  if (id > 0 && id == XNC_GetGsProfileId(userData, b)) return Match::SamePerson;
  return Match::Different;
}

u16 Tally(u16 v) { return (u16)std::min<u32>(v, WIFILIST_TALLY_MAX); }

// Both operands are limited before the addition, so a huge add cannot wrap the u32 sum, and the
// result is limited again before it is narrowed to u16.
u16 AddTally(u16 v, u32 add) { return (u16)std::min<u32>((u32)Tally(v) + std::min<u32>(add, WIFILIST_TALLY_MAX),
                                                          WIFILIST_TALLY_MAX); }

// Friend data and description are parallel arrays sharing one index, so both are wiped together.
void ClearSlot(WifiList *list, u32 slot) {
  std::memset(list->friends[slot], 0, WIFILIST_FRIEND_DATA_SIZE);
  std::memset(&list->desc[slot], 0, sizeof list->desc[slot]);
}

// Refreshes what the player reports about themselves. The name, date and tallies are left alone,
// so this can also update an existing friend. With flags 0xF5 and gender 2, flags becomes 0xF6.
void TakePlayer(WifiFriendDesc *d, const PlayerInfo *player) {
  d->flags = (u8)((d->flags & ~GENDER_BITS) | (getTrainerGender(player) & GENDER_BITS));
  d->trainerId = getIDAsUInt(player);
  d->profileId = PlayerInfo_GetProfileId(player);
  d->appearance = PlayerInfo_GetUnionView(player);
}

// An overlay without a memory range can never be loaded.
bool OvlIsLoaded(s32 id) {
  u32 start, end;
  if (!QJL_OvlGetMemoryRange(id, &start, &end)) return false;
  // The loaded list is kept per memory region, so the overlay's own region is found first and only
  // that list is searched by id.
  const u32 region = QJL_OvlGetMemoryRegion(id);
  const QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++)
    if (list[i].loaded && list[i].id == id) return true;
  return false;
}

BOOL InUse(const PlayerInfo &p) { return p.version != 0; }

// The bounds test runs first, so an out-of-range slot is reported invalid without its data being
// touched.
BOOL Valid(const WifiList *list, u32 slot) {
  return slot < WIFILIST_FRIEND_MAX && XNC_IsValidFriendData(list->friends[slot]);
}

// Counts valid slots wherever they lie. With holes in the list this is lower than the last used
// index plus one, which WifiList_GetFriendSlotCount gives.
u32 Count(const WifiList *list) {
  u32 n = 0;
  for (u32 i = 0; i < WIFILIST_FRIEND_MAX; i++) n += Valid(list, i) ? 1 : 0;
  return n;
}

void SetDateToNow(WifiList *list, u32 slot) {
  RTC_Date date;
  RTC_GetCachedDate(&date);
  list->desc[slot].year = (u16)(YEAR_BASE + date.year);
  list->desc[slot].month = (u8)date.month;
  list->desc[slot].day = (u8)date.day;
}

} // namespace

// ---------------------------------------------------------------- save glue

u32 getSizeofWifiData(void) { return WIFILIST_SIZE; }

// The block is fully initialised before it is returned, and no pointer to it is kept here, so it
// belongs to the caller.
WifiList *populateWifiList(HeapID heap) {
  WifiList *list = (WifiList *)QJL_HeapAlloc(heap, sizeof(WifiList), TRUE);
  initWifi(list);
  return list;
}

// Clears the whole record, then has the online code fill in fresh user data. That code lives in
// overlays, so the field overlays are unloaded, the online ones loaded, and the earlier
// arrangement restored afterwards.
void initWifi(void *block) {
  WifiList *list = (WifiList *)block;
  std::memset(list, 0, sizeof *list);
  // The overlays are put back as they were found.
  const s32 field[] = {OVL_FIELD_A, OVL_FIELD_B}, online[] = {OVL_ONLINE_A, OVL_ONLINE_B};
  bool fieldWasLoaded[2], onlineWasLoaded[2];
  // The loaded states are noted before anything is changed, because the restoring loop at the end
  // relies on them. All field overlays must be out before the first online one goes in.
  for (u32 i = 0; i < 2; i++) {
    fieldWasLoaded[i] = OvlIsLoaded(field[i]);
    onlineWasLoaded[i] = OvlIsLoaded(online[i]);
    if (fieldWasLoaded[i]) QJL_OvlUnload(field[i]);
  }
  for (u32 i = 0; i < 2; i++)
    if (!onlineWasLoaded[i]) QJL_OvlLoad(online[i]);
  XNCRapCommon_ResetUserData(list->userData);
  // Restores in the opposite order, index 1 and then 0. An online overlay that was already loaded
  // on entry is left in place.
  for (u32 i = 2; i-- > 0;) {
    if (!onlineWasLoaded[i]) QJL_OvlUnload(online[i]);
    if (fieldWasLoaded[i]) QJL_OvlLoad(field[i]);
  }
}

// The source comes first here, the reverse of memcpy's order. Both blocks must hold WIFILIST_SIZE
// bytes and must not overlap.
void copyWifilist(const void *source, void *destination) { std::memcpy(destination, source, WIFILIST_SIZE); }

WifiList *SaveControl_GetWifiList(SaveControl *save) { return (WifiList *)SaveControl_GetBlockPtr(save, BLOCK_WIFI); }

u32 KibletFriendList_GetSize(void) { return KIBLET_LIST_SIZE; }

void KibletFriendList_Init(void *list) { std::memset(list, 0, KIBLET_LIST_SIZE); }

KibletFriendList *getKibletFriendListAddress(SaveControl *save) {
  return (KibletFriendList *)SaveControl_GetBlockPtr(save, BLOCK_KIBLET);
}

// ---------------------------------------------------------------- the online friend list

void *WifiList_GetMyUserData(WifiList *list) { return list->userData; }

// Returns a pointer into the record itself, or null for a slot out of range; the slot may still
// hold no valid friend.
void *WifiList_GetFriendData(WifiList *list, u32 slot) {
  return slot < WIFILIST_FRIEND_MAX ? list->friends[slot] : nullptr;
}

u16 *WifiList_GetFriendName(WifiList *list, u32 slot) {
  return slot < WIFILIST_FRIEND_MAX ? list->desc[slot].name : nullptr;
}

void WifiList_LoadFriendName(WifiList *list, u32 slot, QJL_StrBuf *string) {
  if (slot < WIFILIST_FRIEND_MAX) QJL_StrBufLoadFixedString(string, list->desc[slot].name, WIFILIST_NAME_CHARS);
}

void WifiList_StoreFriendName(WifiList *list, u32 slot, const QJL_StrBuf *string) {
  if (slot < WIFILIST_FRIEND_MAX) QJL_StrBufStoreString(string, list->desc[slot].name, WIFILIST_NAME_CHARS);
}

// Zero is returned for an out-of-range slot or an unknown parameter, so callers cannot tell these
// from a stored zero.
u32 WifiList_GetFriendParam(WifiList *list, u32 slot, u32 param) {
  if (slot >= WIFILIST_FRIEND_MAX) return 0;
  const WifiFriendDesc &d = list->desc[slot];
  switch (param) {
  case WIFILIST_TRAINER_ID: return d.trainerId;
  case WIFILIST_PROFILE_ID: return d.profileId;
  case WIFILIST_WON: return Tally(d.won);
  case WIFILIST_LOST: return Tally(d.lost);
  case WIFILIST_TRADES: return Tally(d.trades);
  case WIFILIST_YEAR: return d.year;
  case WIFILIST_MONTH: return d.month;
  case WIFILIST_DAY: return d.day;
  case WIFILIST_APPEARANCE: return d.appearance;
  case WIFILIST_GENDER: return d.flags & GENDER_BITS;
  default: return 0;
  }
}

// Values are narrowed to the field's width: year keeps 16 bits, while month, day and appearance
// keep 8. Gender replaces only its two bits in flags.
void WifiList_SetFriendParam(WifiList *list, u32 slot, u32 param, u32 value) {
  if (slot >= WIFILIST_FRIEND_MAX) return;
  WifiFriendDesc &d = list->desc[slot];
  switch (param) {
  case WIFILIST_TRAINER_ID: d.trainerId = value; break;
  case WIFILIST_PROFILE_ID: d.profileId = value; break;
  case WIFILIST_YEAR: d.year = (u16)value; break;
  case WIFILIST_MONTH: d.month = (u8)value; break;
  case WIFILIST_DAY: d.day = (u8)value; break;
  case WIFILIST_APPEARANCE: d.appearance = (u8)value; break;
  case WIFILIST_GENDER: d.flags = (u8)((d.flags & ~GENDER_BITS) | (value & GENDER_BITS)); break;
  default: break;  // the tallies change only through the records
  }
}

BOOL WifiList_IsFriendValid(WifiList *list, u32 slot) { return Valid(list, slot); }

u32 WifiList_CountFriends(WifiList *list) { return Count(list); }

// Gives the number of slots a caller must walk to reach the last valid friend. With friends in
// slots 0 and 4 it returns 5, while WifiList_CountFriends returns 2.
u32 WifiList_GetFriendSlotCount(WifiList *list) {
  u32 n = 0;
  for (u32 i = 0; i < WIFILIST_FRIEND_MAX; i++)
    if (Valid(list, i)) n = i + 1;
  return n;
}

// Returns TRUE only when a new slot was filled. FALSE covers invalid data, a full list and a
// friend already known, whose entry may still have been refreshed.
BOOL WifiList_AddFriend(GameData *gd, PlayerInfo *player, const void *friendData, HeapID heap) {
  WifiList *list = GameData_GetWifiList(gd);
  if (!XNC_IsValidFriendData(friendData)) return FALSE;
  for (u32 i = 0; i < WIFILIST_FRIEND_MAX; i++) {
    // The first invalid slot ends the search, so known friends are recognised only in the slots
    // before it. This relies on the list being packed, as WifiList_RemoveFriend and
    // WifiList_CompactFriends leave it.
    if (!Valid(list, i)) {
      std::memcpy(list->friends[i], friendData, WIFILIST_FRIEND_DATA_SIZE);
      QJL_StrBuf *name = copyTrainerNameToNewStrbuf(player, heap);
      QJL_StrBufStoreString(name, list->desc[i].name, WIFILIST_NAME_CHARS);
      // The name buffer was made for this call, so it is released once its text has been stored in
      // the slot.
      QJL_StrBufFree(name);
      TakePlayer(&list->desc[i], player);
      return TRUE;
    }
    switch (Compare(list->userData, list->friends[i], friendData)) {
    case Match::Different: continue;
    // Identical friend data means only the appearance can be news.
    case Match::Equal: list->desc[i].appearance = PlayerInfo_GetUnionView(player); return FALSE;
    // The person now has different friend data. It is replaced in the same slot, so the stored
    // name and tallies stay with them.
    case Match::SamePerson:
      std::memcpy(list->friends[i], friendData, WIFILIST_FRIEND_DATA_SIZE);
      TakePlayer(&list->desc[i], player);
      return FALSE;
    }
  }
  return FALSE;
}

// Closes the gap by moving the later slots down one, keeping their order. Removing slot 29 of 32
// moves slots 30 and 31 to 29 and 30, then clears 31; removing slot 31 moves nothing.
void WifiList_RemoveFriend(WifiList *list, u32 slot) {
  if (slot >= WIFILIST_FRIEND_MAX) return;
  const u32 later = WIFILIST_FRIEND_MAX - 1 - slot;
  // The ranges overlap, so memmove is needed rather than memcpy.
  std::memmove(list->friends[slot], list->friends[slot + 1], later * WIFILIST_FRIEND_DATA_SIZE);
  std::memmove(&list->desc[slot], &list->desc[slot + 1], later * sizeof(WifiFriendDesc));
  ClearSlot(list, WIFILIST_FRIEND_MAX - 1);
}

// Each pass moves the first valid friend beyond the lowest hole into that hole, so order is kept.
// Friends in slots 0, 2 and 5 end in 0, 1 and 2 after two passes.
void WifiList_CompactFriends(WifiList *list) {
  for (;;) {
    u32 hole = 0;
    while (hole < WIFILIST_FRIEND_MAX && Valid(list, hole)) hole++;
    u32 next = hole + 1;
    while (next < WIFILIST_FRIEND_MAX && !Valid(list, next)) next++;
    // No friend lies beyond the lowest hole, so the list is packed. A full list also ends here,
    // with hole at 32 and next at 33.
    if (next >= WIFILIST_FRIEND_MAX) return;
    std::memcpy(list->friends[hole], list->friends[next], WIFILIST_FRIEND_DATA_SIZE);
    list->desc[hole] = list->desc[next];
    ClearSlot(list, next);
  }
}

void WifiList_SetFriendLastDateToNow(WifiList *list, u32 slot) {
  if (slot < WIFILIST_FRIEND_MAX) SetDateToNow(list, slot);
}

// Adds the results of a session and stamps the slot with today's date, even when all three amounts
// are zero.
void WifiList_AddFriendRecord(WifiList *list, u32 slot, u32 won, u32 lost, u32 trades) {
  if (slot >= WIFILIST_FRIEND_MAX) return;
  WifiFriendDesc &d = list->desc[slot];
  d.won = AddTally(d.won, won);
  d.lost = AddTally(d.lost, lost);
  d.trades = AddTally(d.trades, trades);
  SetDateToNow(list, slot);
}

// Moves the tallies of one slot onto another. The target keeps its own name, ids and date, and the
// two slots are expected to differ.
void WifiList_MergeFriendRecord(WifiList *list, u32 from, u32 to) {
  if (from >= WIFILIST_FRIEND_MAX || to >= WIFILIST_FRIEND_MAX) return;
  WifiFriendDesc &f = list->desc[from], &t = list->desc[to];
  t.won = AddTally(t.won, Tally(f.won));
  t.lost = AddTally(t.lost, Tally(f.lost));
  t.trades = AddTally(t.trades, Tally(f.trades));
  // Only the description is wiped; the friend data in the source slot stays until the caller
  // removes it.
  std::memset(&f, 0, sizeof f);
}

void WifiList_CreateExchangeToken(WifiList *list, void *token) { XNC_CreateExchangeToken(list->userData, token); }

void WifiList_CreateExchangeTokenFromUserData(const void *userData, void *token) {
  XNC_CreateExchangeToken(userData, token);
}

// The id is read from a token, so one is made from the player's own user data and resolved as a
// friend's would be.
s32 WifiList_GetMyGSID(WifiList *list) {
  u8 token[WIFILIST_FRIEND_DATA_SIZE];
  XNC_CreateExchangeToken(list->userData, token);
  return XNC_GetGsProfileId(list->userData, token);
}

BOOL WifiList_HasValidProfile(WifiList *list) {
  return XNC_CheckHasProfile(list->userData) && XNC_CheckValidConsole(list->userData);
}

// Returns 3 when the key fails its check or yields no profile id, 0 when a friend with that id is
// found, and 2 when none is. slotOut may be null and is left untouched on 3.
u32 WifiList_FindFriendKey(WifiList *list, u64 friendKey, s32 *slotOut) {
  if (!XNC_CheckFriendKey(list->userData, friendKey)) return 3;
  u8 token[WIFILIST_FRIEND_DATA_SIZE];
  XNC_CreateFriendKeyToken(token, friendKey);
  const s32 id = XNC_GetGsProfileId(list->userData, token);
  if (id <= 0) return 3;
  const u32 count = Count(list);
  s32 firstFree = -1;
  for (u32 i = 0; i < count; i++) {
    if (!Valid(list, i)) {
      if (firstFree < 0) firstFree = (s32)i;
      continue;
    }
    if (XNC_GetGsProfileId(list->userData, list->friends[i]) == id) {
      if (slotOut) *slotOut = (s32)i;
      return 0;
    }
  }
  // This is -1 when the scan met no invalid slot, so a caller must check the sign before using it
  // as an index.
  if (slotOut) *slotOut = firstFree;
  return 2;
}

// A match rests on trainer id and gender together; the name argument takes no part. slotOut is
// written only on success and may be null.
static BOOL FindFriend(WifiList *list, const u16 *, u32 trainerId, u32 gender, u32 *slotOut) {
  for (u32 i = 0; i < WIFILIST_FRIEND_MAX; i++) {
    if (!Valid(list, i)) continue;
    if (list->desc[i].trainerId == trainerId && (list->desc[i].flags & GENDER_BITS) == gender) {
      if (slotOut) *slotOut = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WifiList_FindFriend(WifiList *list, const u16 *name, u32 trainerId, u32 gender, u32 *slotOut) {
  return FindFriend(list, name, trainerId, gender, slotOut);
}

BOOL WifiList_FindFriendByPlayerInfo(WifiList *list, PlayerInfo *player, u32 *slotOut) {
  return FindFriend(list, GetPlayerName(player), getIDAsUInt(player), getTrainerGender(player), slotOut);
}

// Works on the live list held by the network layer, not on the save. Returns 1 only when valid
// friend data matches no entry there; invalid data and known friends both give 0.
u32 XNCFriend_UpdateFriendData(const void *friendData) {
  if (!XNC_IsValidFriendData(friendData)) return 0;
  u8 *entries = (u8 *)QJL_NetGetFriendData();
  const u32 count = entries ? QjlNet_GetFriendListNum() : 0;
  const u8 noUserData[WIFILIST_USER_DATA_SIZE] = {};
  const u8 *own = (const u8 *)QJL_NetGetUserData(0, nullptr);
  // Compare needs a user data buffer to resolve profile ids, so an empty one takes the place of a
  // missing one.
  const u8 *userData = own ? own : noUserData;
  for (u32 i = 0; i < count; i++) {
    u8 *entry = entries + i * WIFILIST_FRIEND_DATA_SIZE;
    switch (Compare(userData, entry, friendData)) {
    case Match::Different: continue;
    case Match::Equal: return 0;
    case Match::SamePerson: std::memcpy(entry, friendData, WIFILIST_FRIEND_DATA_SIZE); return 0;
    }
  }
  return 1;
}

// ---------------------------------------------------------------- the device's list of trainers met

s32 KibletFriendList_FindPlayer(KibletFriendList *list, u32 trainerId) {
  // A cleared entry could match a search for id 0, so the in-use test comes first.
  for (u32 i = 0; i < KIBLET_PLAYER_MAX; i++)
    if (InUse(list->players[i]) && getIDAsUInt(&list->players[i]) == trainerId) return (s32)i;
  return -1;
}

BOOL KibletFriendList_HasPlayer(KibletFriendList *list, u32 trainerId) {
  return KibletFriendList_FindPlayer(list, trainerId) >= 0;
}

// Keeps the list newest first. A player already listed gets a new appearance but keeps their
// position, and a player with id 0 is ignored.
void KibletFriendList_AddPlayer(KibletFriendList *list, const PlayerInfo *player) {
  const u32 id = getIDAsUInt(player);
  if (id == 0) return;
  const s32 known = KibletFriendList_FindPlayer(list, id);
  if (known >= 0) {
    PlayerInfo_SetUnionView(&list->players[known], PlayerInfo_GetUnionView(player));
    return;
  }
  // Entries 0 to 98 move to 1 to 99, which drops the oldest of a full list and frees the front for
  // the new player.
  std::memmove(&list->players[1], &list->players[0], (KIBLET_PLAYER_MAX - 1) * sizeof(PlayerInfo));
  PlayerInfo_Copy(player, &list->players[0]);
}

// An index out of range falls back to entry 0, so the id returned is then that of the most
// recently added player.
u32 KibletFriendList_GetPlayerId(KibletFriendList *list, u32 index) {
  return getIDAsUInt(&list->players[index < KIBLET_PLAYER_MAX ? index : 0]);
}

// Unlike KibletFriendList_GetPlayerId, this gives null for an index out of range, and also for an
// entry whose id is 0.
PlayerInfo *KibletFriendList_GetPlayer(KibletFriendList *list, u32 index) {
  if (index >= KIBLET_PLAYER_MAX || getIDAsUInt(&list->players[index]) == 0) return nullptr;
  return &list->players[index];
}

// Counts the unbroken run of used entries from the front, which is the whole list because players
// are only ever inserted there.
u32 KibletFriendList_CountPlayers(KibletFriendList *list) {
  u32 n = 0;
  while (n < KIBLET_PLAYER_MAX && InUse(list->players[n])) n++;
  return n;
}

u32 KibletFriendList_GetTradeCount(KibletFriendList *list) { return std::min<u32>(list->tradeCount, KIBLET_TRADE_MAX); }

// The old count is read through its limit first, so a stored value above the limit is also brought
// back to it here.
void KibletFriendList_IncrementTradeCount(KibletFriendList *list) {
  list->tradeCount = std::min<u32>(KibletFriendList_GetTradeCount(list) + 1, KIBLET_TRADE_MAX);
}

} // namespace QZ_NS
