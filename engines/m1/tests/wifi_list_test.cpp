// The online friend list and the friend roster over a new save: the fresh
// user data, removing, moving and compacting slots, the fields a record
// lets be set, counters that stop at 9999, the date of the last meeting;
// the roster's newest-first order, a known player, the 101st player.
#include <cstring>

#include "creature_test.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/wifi_list.h"
#include "xnc/xnc_offline.h"

using namespace QZ_NS;

namespace m1_wifi_list_test {

class WifiListTest : public m1test::NewSaveTest {
 protected:
  // A friend known by profile id `profile` (connection data of kind 3).
  static void PutFriend(WifiList *list, u32 slot, u32 profile) {
    u8 *d = WifiList_GetFriendData(list, slot);
    std::memset(d, 0, WIFI_FRIEND_DATA_SIZE);
    std::memcpy(d + 4, &profile, 4);
    StubXnc_SetDataType(d, 3);
    WifiList_SetFriendParam(list, slot, WIFI_FRIEND_PROFILE_ID, profile);
  }
  static std::vector<u32> Profiles(const WifiList *list) {
    std::vector<u32> p;
    for (u32 i = 0; i < WIFI_FRIENDS; i++) p.push_back(WifiList_IsFriendValid(list, i) ? WifiList_GetFriendParam(list, i, 1) : 0);
    p.resize(5);
    return p;
  }
};
using Roster = m1test::NewSaveTest;

TEST_F(WifiListTest, SlotsMoveDownCompactInOrderAndRecordsKeepTheirFields) {
  WifiList *list = SaveControl_GetWifiList(save_);
  EXPECT_TRUE(XNC_CheckUserData(WifiList_GetMyUserData(list))) << "fresh user data at initialisation";
  EXPECT_EQ(WifiList_GetFriendSlotCount(list), 0u);
  PutFriend(list, 1, 11);
  PutFriend(list, 3, 33);
  EXPECT_EQ(WifiList_GetFriendSlotCount(list), 4u);
  WifiList_CompactFriends(list);
  EXPECT_EQ(Profiles(list), (std::vector<u32>{11, 33, 0, 0, 0}));
  EXPECT_EQ(WifiList_CountFriends(list), 2u);
  PutFriend(list, 31, 99);
  WifiList_RemoveFriend(list, 0);
  EXPECT_EQ(Profiles(list), (std::vector<u32>{33, 0, 0, 0, 0}));
  EXPECT_TRUE(WifiList_IsFriendValid(list, 30)) << "slot 31 moved down";
  EXPECT_FALSE(WifiList_IsFriendValid(list, 31));
  EXPECT_EQ(WifiList_GetFriendParam(list, 31, 1), 0u);
  WifiList_RemoveFriend(list, 32);
  EXPECT_FALSE(WifiList_IsFriendValid(list, 32));
  EXPECT_EQ(WifiList_GetFriendData(list, 32), nullptr);

  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_COUNTER_A, 5);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_A), 0u) << "counters change only by a record";
  list->friends[0].sex = 0xF0;
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_SEX, 7);
  EXPECT_EQ(list->friends[0].sex, 0xF3) << "two bits written, the rest kept";
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 10), 0u);
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_TRAINER_ID, 4242);
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_SEX, 1);
  s32 slot = -1;
  EXPECT_TRUE(WifiList_FindFriend(list, nullptr, 4242, 1, &slot));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(WifiList_FindFriend(list, nullptr, 4242, 0, nullptr));

  WifiList_AddFriendRecord(list, 0, 9990, 1, 20000);
  WifiList_AddFriendRecord(list, 0, 20, 1, 0);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_A), 9999u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_B), 2u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_C), 9999u);
  RTC_Date today;
  RTC_GetCachedDate(&today);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_YEAR), 2000 + today.year);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_DAY), today.day);
  WifiList_AddFriendRecord(list, 30, 3, 4, 5);
  WifiList_MergeFriendRecord(list, 30, 0);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, WIFI_FRIEND_COUNTER_B), 6u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 30, WIFI_FRIEND_PROFILE_ID), 0u) << "the merged record cleared";
  EXPECT_TRUE(WifiList_IsFriendValid(list, 30)) << "its connection data stays";
  WifiList_MergeFriendRecord(list, 30, 32);
}

TEST_F(Roster, NewestFirstAKnownPlayerStaysAndTheHundredAndFirstPushesTheOldestOut) {
  KibletFriendList *r = getKibletFriendListAddress(save_);
  auto player = [](u32 id, u8 view) {
    PlayerInfo p{};
    p.id = id, p.version = 21, p.unionView = view;
    return p;
  };
  PlayerInfo none = player(0, 1);
  KibletFriendList_AddPlayer(r, &none);
  EXPECT_EQ(KibletFriendList_CountPlayers(r), 0u) << "trainer id 0 is nobody";
  for (u32 id = 1; id <= 3; id++) {
    PlayerInfo p = player(id, 1);
    KibletFriendList_AddPlayer(r, &p);
  }
  PlayerInfo again = player(2, 9);
  KibletFriendList_AddPlayer(r, &again);
  EXPECT_EQ(KibletFriendList_FindPlayer(r, 2), 1);
  EXPECT_EQ(KibletFriendList_GetPlayer(r, 1)->unionView, 9);
  for (u32 id = 4; id <= 101; id++) {
    PlayerInfo p = player(id, 1);
    KibletFriendList_AddPlayer(r, &p);
  }
  EXPECT_EQ(KibletFriendList_CountPlayers(r), 100u);
  EXPECT_FALSE(KibletFriendList_HasPlayer(r, 1)) << "the oldest fell off";
  EXPECT_EQ(KibletFriendList_GetPlayerId(r, 0), 101u);
  EXPECT_EQ(KibletFriendList_GetPlayerId(r, 99), 2u);
  EXPECT_EQ(KibletFriendList_GetPlayerId(r, 100), 101u) << "past the roster reads the newest";
  EXPECT_EQ(KibletFriendList_GetPlayer(r, 100), nullptr);
  r->trades = 99998;
  KibletFriendList_IncrementTradeCount(r);
  KibletFriendList_IncrementTradeCount(r);
  EXPECT_EQ(KibletFriendList_GetTradeCount(r), 99999u);
}

}  // namespace m1_wifi_list_test
