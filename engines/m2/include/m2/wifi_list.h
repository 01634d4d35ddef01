// The friend roster's two save blocks: the online friend list (block 30:
// own user data and 32 friends) and the device's list of the last 100
// trainers met (block 31). Both come from a save, so every count is taken
// from the slots themselves and no stored number indexes anything.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  WIFILIST_FRIEND_MAX = 32,
  WIFILIST_USER_DATA_SIZE = 64,
  WIFILIST_FRIEND_DATA_SIZE = 12,
  WIFILIST_NAME_CHARS = 14,
  WIFILIST_SIZE = 1988,
  // The won, lost and trades fields are u16 and could hold up to 65535, so this limit is reached
  // well before they would wrap.
  WIFILIST_TALLY_MAX = 9999,
  KIBLET_PLAYER_MAX = 100,
  KIBLET_LIST_SIZE = 3412,
  KIBLET_TRADE_MAX = 99999,
};

// Parameter numbers of a friend's description.
enum : u32 {
  WIFILIST_TRAINER_ID = 0,
  WIFILIST_PROFILE_ID = 1,
  WIFILIST_WON = 2,
  WIFILIST_LOST = 3,
  WIFILIST_TRADES = 4,
  WIFILIST_YEAR = 5,
  WIFILIST_MONTH = 6,
  WIFILIST_DAY = 7,
  WIFILIST_APPEARANCE = 8,
  WIFILIST_GENDER = 9,
};

// Saved as it lies in memory: 28 bytes of name, two u32, four u16 and four u8 make 48 with no
// padding. Reordering or resizing a field would misread existing saves.
struct WifiFriendDesc {
  u16 name[WIFILIST_NAME_CHARS];
  u32 profileId;
  u32 trainerId;
  u16 won;
  u16 lost;
  u16 trades;
  u16 year;
  u8 month;
  u8 day;
  u8 appearance;
  // Change the gender without touching the upper six bits: with flags 0xA6 the gender is 2, and
  // setting it to 1 gives 0xA5.
  u8 flags;  // bits 0-1 gender, the rest kept
};
static_assert(sizeof(WifiFriendDesc) == 48 && offsetof(WifiFriendDesc, trainerId) == 32, "a friend as saved");

// The sizes add up to the saved block: 64 + 32 * 12 + 32 * 48 + 4 = 1988, with desc at 64 + 384 =
// 448. A friend's data and description are in separate arrays under the same slot number, so a
// move or removal has to treat both.
struct WifiList {
  u8 userData[WIFILIST_USER_DATA_SIZE];
  u8 friends[WIFILIST_FRIEND_MAX][WIFILIST_FRIEND_DATA_SIZE];
  WifiFriendDesc desc[WIFILIST_FRIEND_MAX];
  // Keeps the block at 1988 bytes; without it the size check below fails.
  u32 unused;
};
static_assert(sizeof(WifiList) == WIFILIST_SIZE && offsetof(WifiList, desc) == 448, "the friend list as saved");

// The trade count at 3408 leaves 3200 bytes for 100 players after the 208 unused ones, so
// PlayerInfo has to stay 32 bytes.
struct KibletFriendList {
  PlayerInfo players[KIBLET_PLAYER_MAX];
  u8 unused[208];
  // KIBLET_TRADE_MAX is 99999, more than a u16 can hold, so this needs 32 bits.
  u32 tradeCount;
};
static_assert(sizeof(KibletFriendList) == KIBLET_LIST_SIZE && offsetof(KibletFriendList, tradeCount) == 3408,
              "the device list as saved");

// Save glue.
u32 getSizeofWifiData(void);
WifiList *populateWifiList(HeapID heap);
// Takes an untyped block, so the caller has to make sure it is WIFILIST_SIZE bytes long.
void initWifi(void *list);
void copyWifilist(const void *source, void *destination);
WifiList *SaveControl_GetWifiList(SaveControl *save);
u32 KibletFriendList_GetSize(void);
void KibletFriendList_Init(void *list);
KibletFriendList *getKibletFriendListAddress(SaveControl *save);

// The online friend list.
void *WifiList_GetMyUserData(WifiList *list);
void *WifiList_GetFriendData(WifiList *list, u32 slot);
u16 *WifiList_GetFriendName(WifiList *list, u32 slot);
void WifiList_LoadFriendName(WifiList *list, u32 slot, QJL_StrBuf *string);
void WifiList_StoreFriendName(WifiList *list, u32 slot, const QJL_StrBuf *string);
u32 WifiList_GetFriendParam(WifiList *list, u32 slot, u32 param);
void WifiList_SetFriendParam(WifiList *list, u32 slot, u32 param, u32 value);
BOOL WifiList_IsFriendValid(WifiList *list, u32 slot);
// With gaps between friends the count is no loop bound: friends in slots 0 and 2 count as 2, yet a
// loop below 2 misses the second. Go over the slots and ask WifiList_IsFriendValid.
u32 WifiList_CountFriends(WifiList *list);
u32 WifiList_GetFriendSlotCount(WifiList *list);
BOOL WifiList_AddFriend(GameData *gd, PlayerInfo *player, const void *friendData, HeapID heap);
void WifiList_RemoveFriend(WifiList *list, u32 slot);
// Friends can change slots here, so slot numbers and pointers taken earlier may belong to someone
// else afterwards.
void WifiList_CompactFriends(WifiList *list);
void WifiList_SetFriendLastDateToNow(WifiList *list, u32 slot);
void WifiList_AddFriendRecord(WifiList *list, u32 slot, u32 won, u32 lost, u32 trades);
void WifiList_MergeFriendRecord(WifiList *list, u32 from, u32 to);
void WifiList_CreateExchangeToken(WifiList *list, void *token);
void WifiList_CreateExchangeTokenFromUserData(const void *userData, void *token);
s32 WifiList_GetMyGSID(WifiList *list);
BOOL WifiList_HasValidProfile(WifiList *list);
// The slot comes back through an s32 here, but through a u32 in the two finders below.
u32 WifiList_FindFriendKey(WifiList *list, u64 friendKey, s32 *slotOut);
BOOL WifiList_FindFriend(WifiList *list, const u16 *name, u32 trainerId, u32 gender, u32 *slotOut);
BOOL WifiList_FindFriendByPlayerInfo(WifiList *list, PlayerInfo *player, u32 *slotOut);
u32 XNCFriend_UpdateFriendData(const void *friendData);

// The device's list of trainers met.
s32 KibletFriendList_FindPlayer(KibletFriendList *list, u32 trainerId);
BOOL KibletFriendList_HasPlayer(KibletFriendList *list, u32 trainerId);
void KibletFriendList_AddPlayer(KibletFriendList *list, const PlayerInfo *player);
u32 KibletFriendList_GetPlayerId(KibletFriendList *list, u32 index);
PlayerInfo *KibletFriendList_GetPlayer(KibletFriendList *list, u32 index);
u32 KibletFriendList_CountPlayers(KibletFriendList *list);
u32 KibletFriendList_GetTradeCount(KibletFriendList *list);
void KibletFriendList_IncrementTradeCount(KibletFriendList *list);

} // namespace QZ_NS
