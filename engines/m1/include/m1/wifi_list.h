// Block 30, the online friend list: the player's own online user data and
// 32 friend slots, each its 12 bytes of connection data and a 48-byte
// record; block 31, the friend roster of the last 100 players met. Both
// come from saves and peers: slots and fields past their rows read 0 and
// change nothing.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/player_info.h"

namespace QZ_NS {

// Lays out two save blocks and declares the functions that work on them: the online friend list
// and the roster of players met. Friend slots are addressed by index, with the connection data and
// the descriptive record for one friend held in parallel arrays under the same index. Registration
// compares incoming friend data with what is known, and the outcome is one of the FRIEND_ codes.
// The struct layouts are pinned by static asserts because their sizes must match the block sizes.
struct GameData;
struct QJL_StrBuf;
struct SaveControl;

enum : u32 {
  WIFI_LIST_SIZE = 1988,
  WIFI_USER_DATA_SIZE = 64,
  WIFI_FRIENDS = 32,
  WIFI_FRIEND_DATA_SIZE = 12,
  WIFI_NAME_CHARS = 14,
  // Fits the u16 counters of a friend record. The roster's limit of 99999 does not fit 16 bits,
  // which is why trades is a u32.
  WIFI_COUNTER_MAX = 9999,
  KIBLET_LIST_SIZE = 3412,
  KIBLET_PLAYERS = 100,
  KIBLET_TRADE_MAX = 99999,
};

// A friend record's fields, by number.
enum : u32 {
  // Field numbers don't follow memory order: trainer id is field 0 but is stored after the profile
  // id, field 1. The name has no number and goes through its own functions.
  WIFI_FRIEND_TRAINER_ID = 0,
  WIFI_FRIEND_PROFILE_ID = 1,
  WIFI_FRIEND_COUNTER_A = 2,
  WIFI_FRIEND_COUNTER_B = 3,
  WIFI_FRIEND_COUNTER_C = 4,
  WIFI_FRIEND_YEAR = 5,
  WIFI_FRIEND_MONTH = 6,
  WIFI_FRIEND_DAY = 7,
  WIFI_FRIEND_UNION_VIEW = 8,
  WIFI_FRIEND_SEX = 9,
};

struct WifiFriendRecord {
  u16 name[WIFI_NAME_CHARS];
  u32 profileId;  // field 1
  u32 trainerId;  // field 0
  u16 counters[3];
  u16 year;
  u8 month;
  u8 day;
  u8 unionView;
  // Mask with 3 before comparing, since the upper six bits are not part of the value.
  u8 sex;  // bits 0-1
};
// The name takes 28 bytes, the two ids 8 and the counters 6, which puts year at 42.
static_assert(sizeof(WifiFriendRecord) == 48 && offsetof(WifiFriendRecord, year) == 42, "a friend record");

struct WifiList {
  u8 userData[WIFI_USER_DATA_SIZE];
  u8 friendData[WIFI_FRIENDS][WIFI_FRIEND_DATA_SIZE];
  WifiFriendRecord friends[WIFI_FRIENDS];
  u8 unused[4];
};
// 64 bytes of user data plus 32 slots of 12 bytes gives 448; 32 records of 48 bytes and the 4
// unused bytes bring it to 1988.
static_assert(sizeof(WifiList) == WIFI_LIST_SIZE && offsetof(WifiList, friends) == 448, "the online friend list");

struct KibletFriendList {
  PlayerInfo players[KIBLET_PLAYERS];
  u8 unused[208];
  u32 trades;
};
// Holds only while PlayerInfo is 32 bytes: 100 of them plus 208 unused bytes reach 3408, where
// trades starts.
static_assert(sizeof(KibletFriendList) == KIBLET_LIST_SIZE && offsetof(KibletFriendList, trades) == 3408,
              "the friend roster");

// Online friend list.
u32 WifiList_GetSize(void);
void *populateWifiList(HeapID heap);
void initWifi(void *list);
void copyWifilist(const void *src, void *dst);
WifiList *SaveControl_GetWifiList(SaveControl *save);
u8 *WifiList_GetMyUserData(WifiList *list);
u8 *WifiList_GetFriendData(WifiList *list, u32 i);
u16 *WifiList_GetFriendName(WifiList *list, u32 i);
void WifiList_LoadFriendName(WifiList *list, u32 i, QJL_StrBuf *buf);
void WifiList_StoreFriendName(WifiList *list, u32 i, const QJL_StrBuf *buf);
u32 WifiList_GetFriendParam(const WifiList *list, u32 i, u32 field);
void WifiList_SetFriendParam(WifiList *list, u32 i, u32 field, u32 value);
BOOL WifiList_IsFriendValid(const WifiList *list, u32 i);
u32 WifiList_CountFriends(const WifiList *list);
u32 WifiList_GetFriendSlotCount(const WifiList *list);
void WifiList_RemoveFriend(WifiList *list, u32 i);
// Takes the destination before the source, the reverse of WifiList_MergeFriendRecord. Both are
// plain u32, so the compiler won't catch a swap.
void WifiList_MoveFriend(WifiList *list, u32 to, u32 from);
void WifiList_CompactFriends(WifiList *list);
void WifiList_SetFriendLastDateToNow(WifiList *list, u32 i);
void WifiList_AddFriendRecord(WifiList *list, u32 i, u32 a, u32 b, u32 c);
void WifiList_MergeFriendRecord(WifiList *list, u32 from, u32 to);
BOOL WifiList_FindFriendByPlayerInfo(const WifiList *list, const PlayerInfo *info, s32 *slot);
BOOL WifiList_FindFriend(const WifiList *list, const u16 *name, u32 id, u32 gender, s32 *slot);
void WifiList_CreateExchangeTokenFromUserData(const void *userData, void *out);
void WifiList_CreateExchangeToken(const WifiList *list, void *out);
s32 WifiList_GetMyGSID(const WifiList *list);
BOOL WifiList_HasValidProfile(const WifiList *list);

// Friend registration: whether a friend record or key is known, the same
// online profile under an older record, or new.
enum : u32 {
  FRIEND_EQUAL = 0,
  FRIEND_SAME_PROFILE = 1,
  FRIEND_NEW = 2,
  FRIEND_INVALID = 3,
};
// Numbered the other way round from the FRIEND_ results: a new friend is 2 there and 0 here, a
// known one 0 there and 2 here. A comparison result can't be passed on as the kind without
// translating it.
enum : u32 { FRIEND_ADD_NEW = 0, FRIEND_ADD_SAME_PROFILE = 1, FRIEND_ADD_KNOWN = 2 };
// All three arguments are untyped pointers, so a mixed-up order compiles silently.
u32 compareFriendData(const void *record, const void *userData, const void *known);
u32 WifiList_FindFriendKey(const WifiList *list, u64 key, s32 *slot);
u32 findFriendData(const void *record, s32 *slot);
BOOL XNCFriend_UpdateFriendData(const void *record);
BOOL WifiList_AddFriend(GameData *gd, const PlayerInfo *info, const void *record, HeapID heap);
void addFriend(GameData *gd, const PlayerInfo *info, const void *record, u32 slot, HeapID heap, u32 kind);
void setFriendInfo(WifiList *list, const PlayerInfo *info, u32 slot, HeapID heap, BOOL withName);

// Friend roster.
u32 KibletFriendList_GetSize(void);
void KibletFriendList_Init(void *roster);
KibletFriendList *getKibletFriendListAddress(SaveControl *save);
s32 KibletFriendList_FindPlayer(const KibletFriendList *roster, u32 id);
BOOL KibletFriendList_HasPlayer(const KibletFriendList *roster, u32 id);
void KibletFriendList_AddPlayer(KibletFriendList *roster, const PlayerInfo *info);
u32 KibletFriendList_GetPlayerId(const KibletFriendList *roster, u32 i);
PlayerInfo *KibletFriendList_GetPlayer(KibletFriendList *roster, u32 i);
u32 KibletFriendList_CountPlayers(const KibletFriendList *roster);
u32 KibletFriendList_GetTradeCount(const KibletFriendList *roster);
void KibletFriendList_IncrementTradeCount(KibletFriendList *roster);

}  // namespace QZ_NS
