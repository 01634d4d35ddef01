// The online friend list and the friend roster over a new save: the fresh
// user data, removing, moving and compacting slots, the fields a record
// lets be set, counters that stop at 9999, the date of the last meeting;
// the roster's newest-first order, a known player, the 101st player.
#include <cstring>

#include "creature_test.h"
#include "m1/game_data.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/wifi_list.h"
#include "xnc/xnc_offline.h"

using namespace QZ_NS;

namespace m1_wifi_list_test {

// Builds friend slots and roster entries by hand and checks what the list functions make of them.
// A slot has two halves: connection data, which decides whether it counts as taken, and a record
// with name, ids and counters. PutFriend writes to both, while several tests change one alone. The
// registration tests use the list of a game data object of their own instead of the new save's.
// Expected slot numbers depend on the calls before them, so steps can't be reordered.
class WifiListTest : public m1test::NewSaveTest {
 protected:
  // A friend known by profile id `profile` (connection data of kind 3).
  static void PutFriend(WifiList *list, u32 slot, u32 profile) {
    // The pointer leads into the list itself, so these writes change the slot directly; clearing
    // first removes what an earlier friend left.
    u8 *d = WifiList_GetFriendData(list, slot);
    std::memset(d, 0, WIFI_FRIEND_DATA_SIZE);
    std::memcpy(d + 4, &profile, 4);
    StubXnc_SetDataType(d, 3);
    WifiList_SetFriendParam(list, slot, WIFI_FRIEND_PROFILE_ID, profile);
  }
  static std::vector<u32> Profiles(const WifiList *list) {
    std::vector<u32> p;
    for (u32 i = 0; i < WIFI_FRIENDS; i++) p.push_back(WifiList_IsFriendValid(list, i) ? WifiList_GetFriendParam(list, i, 1) : 0);
    // Only the first five slots are kept, so a friend further down, such as the one put in slot
    // 31, has to be checked by its own slot.
    p.resize(5);
    return p;
  }
};
using Roster = m1test::NewSaveTest;

// Friend registration into the game data's list: a new friend, a known
// one, the same profile under a newer record, a full list, a free slot
// before a later match, and a friend code.
class FriendRegistration : public WifiListTest {
 protected:
  void SetUp() override {
    WifiListTest::SetUp();
    gd_ = GameData_Create(0);
    list_ = (WifiList *)GameData_GetWifiList(gd_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    WifiListTest::TearDown();
  }
  static PlayerInfo Player(u32 id, u32 profile, u8 view, u16 firstChar) {
    PlayerInfo p{};
    for (u16 &c : p.name) c = 0xFFFF;
    p.name[0] = firstChar;
    p.id = id, p.profileId = profile, p.version = 21, p.unionView = view, p.gender = 1;
    return p;
  }
  // Connection data of kind 3 (by profile) or kind 1 (a login id).
  static std::vector<u8> Record(u32 kind, u32 word1, u32 word2 = 0) {
    std::vector<u8> d(WIFI_FRIEND_DATA_SIZE, 0);
    std::memcpy(&d[4], &word1, 4);
    std::memcpy(&d[8], &word2, 4);
    StubXnc_SetDataType(d.data(), kind);
    return d;
  }
  GameData *gd_ = nullptr;
  WifiList *list_ = nullptr;
};

TEST_F(WifiListTest, SlotsMoveDownCompactInOrderAndRecordsKeepTheirFields) {
  WifiList *list = SaveControl_GetWifiList(save_);
  EXPECT_TRUE(XNC_CheckUserData(WifiList_GetMyUserData(list))) << "fresh user data at initialisation";
  EXPECT_EQ(WifiList_GetFriendSlotCount(list), 0u);
  PutFriend(list, 1, 11);
  PutFriend(list, 3, 33);
  // The slot count is the last taken slot plus one, gaps included: slots 1 and 3 give 4, while
  // only 2 friends are counted.
  EXPECT_EQ(WifiList_GetFriendSlotCount(list), 4u);
  WifiList_CompactFriends(list);
  EXPECT_EQ(Profiles(list), (std::vector<u32>{11, 33, 0, 0, 0}));
  EXPECT_EQ(WifiList_CountFriends(list), 2u);
  PutFriend(list, 31, 99);
  // Everything above the removed slot moves down by one, so 33 goes from slot 1 to 0 and 99 from
  // 31 to 30, and the last slot is left empty.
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
  // 7 is 0b111, of which the field takes the low two bits, 3; the preset 0xF0 shows that the bits
  // above them survive.
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_SEX, 7);
  EXPECT_EQ(list->friends[0].sex, 0xF3) << "two bits written, the rest kept";
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 10), 0u);
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_TRAINER_ID, 4242);
  WifiList_SetFriendParam(list, 0, WIFI_FRIEND_SEX, 1);
  s32 slot = -1;
  // Without connection data the search goes by trainer id and sex together, so the wrong sex finds
  // nobody below. The slot pointer may be null.
  EXPECT_TRUE(WifiList_FindFriend(list, nullptr, 4242, 1, &slot));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(WifiList_FindFriend(list, nullptr, 4242, 0, nullptr));

  // Each sum is cut off at 9999: the first counter runs to 9990 + 20 = 10010, the third is over at
  // once with 20000, and the second just adds up, 1 + 1 = 2.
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
  // Slot 30 is merged into slot 0, so the second counter becomes 2 + 4 = 6. Only the record is
  // emptied, and the source slot still counts as taken.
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
  // The order is 3, 2, 1 by now. The known player 2 gets the new view but stays at index 1 instead
  // of coming to the front.
  KibletFriendList_AddPlayer(r, &again);
  EXPECT_EQ(KibletFriendList_FindPlayer(r, 2), 1);
  EXPECT_EQ(KibletFriendList_GetPlayer(r, 1)->unionView, 9);
  // 98 more players make 101 for 100 places, so index i then holds id 101 - i.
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

TEST_F(FriendRegistration, NewKnownAndSameProfileFriendsAndAFullList) {
  const PlayerInfo ann = Player(100, 500, 3, 0x41);
  EXPECT_FALSE(WifiList_AddFriend(gd_, &ann, Record(0, 500).data(), 0)) << "an invalid record";
  EXPECT_EQ(WifiList_CountFriends(list_), 0u);
  EXPECT_TRUE(WifiList_AddFriend(gd_, &ann, Record(3, 500).data(), 0));
  EXPECT_EQ(WifiList_GetFriendName(list_, 0)[0], 0x41);
  EXPECT_EQ(WifiList_GetFriendParam(list_, 0, WIFI_FRIEND_TRAINER_ID), 100u);
  EXPECT_EQ(WifiList_GetFriendParam(list_, 0, WIFI_FRIEND_SEX), 1u);

  WifiFriendRecord before = list_->friends[0];
  const PlayerInfo annAgain = Player(101, 501, 7, 0x42);
  // FALSE means that no new friend was made, not that nothing changed.
  EXPECT_FALSE(WifiList_AddFriend(gd_, &annAgain, Record(3, 500).data(), 0));
  WifiFriendRecord after = list_->friends[0];
  EXPECT_EQ(after.unionView, 7) << "a known friend changes only the appearance";
  after.unionView = before.unionView;
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  // Ann's login record first, then her profile record: same profile id.
  const PlayerInfo bob = Player(200, 0, 1, 0x50);
  ASSERT_TRUE(WifiList_AddFriend(gd_, &bob, Record(1, 0x1234, 0x5678).data(), 0));
  EXPECT_EQ(compareFriendData(Record(1, 0x1234, 0x5678).data(), list_->userData, list_->friendData[1]), (u32)FRIEND_EQUAL);
  EXPECT_EQ(compareFriendData(Record(3, 500).data(), list_->userData, list_->friendData[0]), (u32)FRIEND_EQUAL);
  EXPECT_EQ(compareFriendData(Record(3, 9).data(), list_->userData, list_->friendData[0]), (u32)FRIEND_NEW);
  PutFriend(list_, 2, 700);
  // Slot 2 gets no name, so the check below can tell the kept name, 0, from the incoming 0x60.
  WifiList_SetFriendParam(list_, 2, WIFI_FRIEND_TRAINER_ID, 1);
  const PlayerInfo newer = Player(300, 700, 2, 0x60);
  StubUserData own;
  std::memcpy(&own, list_->userData, sizeof own);
  std::vector<u8> newerRecord(WIFI_FRIEND_DATA_SIZE);
  // A token made from the friend code names profile 700 in another form than the kind 3 data in
  // the slot, so the two match by profile without being equal. Building the code takes the game
  // code from the list's own user data.
  XNC_CreateFriendKeyToken(newerRecord.data(), StubXnc_MakeFriendKey(700, own.gameCode));  // profile 700 by its code
  ASSERT_EQ(compareFriendData(newerRecord.data(), list_->userData, list_->friendData[2]), (u32)FRIEND_SAME_PROFILE);
  EXPECT_FALSE(WifiList_AddFriend(gd_, &newer, newerRecord.data(), 0));
  EXPECT_EQ(WifiList_GetFriendParam(list_, 2, WIFI_FRIEND_TRAINER_ID), 300u) << "the info replaced";
  EXPECT_EQ(WifiList_GetFriendName(list_, 2)[0], 0) << "the stored name kept";
  EXPECT_EQ(std::memcmp(list_->friendData[2], newerRecord.data(), WIFI_FRIEND_DATA_SIZE), 0) << "the record replaced";

  // Slot i gets profile 1000 + i, so the list is full and slot 4 holds the 1004 used further down.
  for (u32 i = 3; i < WIFI_FRIENDS; i++) PutFriend(list_, i, 1000 + i);
  std::vector<u8> full(sizeof *list_);
  std::memcpy(full.data(), list_, full.size());
  const PlayerInfo late = Player(400, 900, 1, 0x70);
  EXPECT_FALSE(WifiList_AddFriend(gd_, &late, Record(3, 900).data(), 0));
  EXPECT_EQ(std::memcmp(full.data(), list_, full.size()), 0) << "a full list changes nothing";

  // A free slot before a later match is a new registration.
  std::memset(list_->friendData[3], 0, WIFI_FRIEND_DATA_SIZE);
  // The search stops at the first free slot: slot 3 is taken before slot 4, which has the same
  // profile 1004, can match.
  EXPECT_TRUE(WifiList_AddFriend(gd_, &late, Record(3, 1004).data(), 0));
  EXPECT_EQ(WifiList_GetFriendParam(list_, 3, WIFI_FRIEND_TRAINER_ID), 400u);
}

TEST_F(FriendRegistration, AFriendCodeIsKnownNewOrRefused) {
  const u8 *user = list_->userData;
  StubUserData own;
  std::memcpy(&own, user, sizeof own);
  const u64 code = StubXnc_MakeFriendKey(500, own.gameCode);
  s32 slot = 9;
  EXPECT_EQ(WifiList_FindFriendKey(list_, code, &slot), (u32)FRIEND_NEW);
  EXPECT_EQ(slot, 0);
  // A single changed bit is enough to refuse the code, and so is profile 0 in a code that is
  // otherwise built the same way.
  EXPECT_EQ(WifiList_FindFriendKey(list_, code ^ (1ull << 40), &slot), (u32)FRIEND_INVALID);
  EXPECT_EQ(WifiList_FindFriendKey(list_, StubXnc_MakeFriendKey(0, own.gameCode), &slot), (u32)FRIEND_INVALID);
  u8 token[WIFI_FRIEND_DATA_SIZE];
  XNC_CreateFriendKeyToken(token, code);
  const PlayerInfo ann = Player(100, 500, 3, 0x41);
  // With 77 in slot 0, Ann lands in slot 1, and the slot found can't be mistaken for a default 0.
  PutFriend(list_, 0, 77);
  ASSERT_TRUE(WifiList_AddFriend(gd_, &ann, token, 0));
  EXPECT_EQ(WifiList_FindFriendKey(list_, code, &slot), (u32)FRIEND_EQUAL);
  EXPECT_EQ(slot, 1);
  for (u32 i = 2; i < WIFI_FRIENDS; i++) PutFriend(list_, i, 1000 + i);
  // An unknown code is still answered as new when the list is full; only the slot, -1 instead of
  // an index, tells that there is no room.
  EXPECT_EQ(WifiList_FindFriendKey(list_, StubXnc_MakeFriendKey(501, own.gameCode), &slot), (u32)FRIEND_NEW);
  EXPECT_EQ(slot, -1) << "no free slot";
}

}  // namespace m1_wifi_list_test
