// The map gimmick's saved state, the friend roster's merge of received
// records and its friend lookup, and the Wi-Fi friend list's counters,
// deletion, packing and merge.
#include <cstring>

#include "xnc/xnc_offline.h"

#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/string.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_friend_lists_test {

constexpr u32 kFriendHeap = 0;

// Each test starts from an erased save that SaveData_Init has just set up, so the roster and the
// friend list are in their initial state and no test depends on another. The helpers build records
// and slots from plain ids, and the tests then follow those ids to see where an entry has moved.
class FriendLists : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    InitRTC();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    // Cleared last, so that a test counts only the asserts its own calls raise and none from the
    // set-up.
    gAsserts = 0;
  }
  // A roster record for trainer `id` named {id}.
  static KibletEntry Trainer(u32 id) {
    // Zeroing leaves friendIds and language at 0, so a test finds there only what it sets itself.
    KibletEntry e = {};
    // The name is one character, the id cut to 16 bits, closed by the 0xFFFF end mark. Trainers
    // with different small ids therefore differ in name as well.
    e.name[0] = (u16)id;
    e.name[1] = 0xFFFF;
    e.trainerId = id;
    return e;
  }
  static void Fill(Kiblet *roster, u32 firstId) {
    // Ids run on from firstId: with 100, the 16 entries hold 100 to 115 and entry i holds 100 + i.
    for (u32 i = 0; i < KIBLET_ENTRIES; i++) roster->entries[i] = Trainer(firstId + i);
  }
  // Gives slot i valid friend data and a trainer id.
  static void Register(WiFiList *list, u32 i, u32 id) {
    // The key token is what makes the slot count as valid. The trainer id is stored separately and
    // only serves to recognise the friend later.
    XNC_CreateFriendKeyToken(sub_0202AED8(list, i), 1000 + id);
    sub_0202AE2C(list, i, WIFI_FRIEND_TRAINER_ID, id);
  }
  static u32 Id(const WiFiList *list, u32 i) { return sub_0202AD2C(list, i, WIFI_FRIEND_TRAINER_ID); }
  SaveData *save_ = nullptr;
};

TEST_F(FriendLists, TheMapFeaturesKeepOneGimmicksState) {
  PersistedMapFeatures *f = (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(save_);
  EXPECT_EQ(PersistedMapFeatures_GetID(f), 0u);
  u8 *state = PersistedMapFeatures_InitWithID(f, 7);
  state[31] = 0x5A;
  EXPECT_EQ(PersistedMapFeatures_GetID(f), 7u);
  EXPECT_EQ(PersistedMapFeatures_GetBuffer(f, 7), state);
  EXPECT_EQ(gAsserts, 0u);
  // The state belongs to gimmick 7, so asking for it as gimmick 8 raises an assert.
  PersistedMapFeatures_GetBuffer(f, 8);
  EXPECT_EQ(gAsserts, 1u);
  PersistedMapFeatures_Init(f);
  EXPECT_EQ(PersistedMapFeatures_GetID(f), 0u);
  EXPECT_EQ(state[31], 0);
}

TEST_F(FriendLists, ReceivedTrainersComeFirstAndTheOldestFallOff) {
  Kiblet *roster = SaveData_GetKiblet(save_);
  for (u32 i = 0; i < KIBLET_ENTRIES; i++) EXPECT_EQ(Kiblet_GetTrainerNamePointer(roster, i)[0], 0xFFFF);
  Fill(roster, 100);
  // A trainer met again moves to the front with the new data.
  KibletEntry again = Trainer(105);
  again.language = 3;
  Kiblet_PushEntries(roster, &again, 1, kFriendHeap);
  // 105 stood at index 5. Only the five entries before it shift back by one; 106 to 115 keep their
  // places and nobody falls off.
  const u32 kAfterAgain[KIBLET_ENTRIES] = {105, 100, 101, 102, 103, 104, 106, 107,
                                           108, 109, 110, 111, 112, 113, 114, 115};
  for (u32 i = 0; i < KIBLET_ENTRIES; i++) EXPECT_EQ(roster->entries[i].trainerId, kAfterAgain[i]) << i;
  EXPECT_EQ(Kiblet_GetTrainerLanguage(roster, 0), 3u);
  // A new trainer pushes the last one out.
  KibletEntry fresh[2] = {Trainer(200), Trainer(201)};
  Kiblet_PushEntries(roster, fresh, 2, kFriendHeap);
  EXPECT_EQ(roster->entries[0].trainerId, 200u);
  EXPECT_EQ(roster->entries[1].trainerId, 201u);
  EXPECT_EQ(roster->entries[2].trainerId, 105u);
  // Two new entries move the old index 13, trainer 113, to index 15, so 114 and 115 are gone.
  EXPECT_EQ(roster->entries[15].trainerId, 113u);
  // Same id under another name is another trainer.
  KibletEntry a = Trainer(5), b = Trainer(5);
  b.name[0] = 6;
  EXPECT_FALSE(Kiblet_AreTrainersEqual(&a, &b));
  EXPECT_TRUE(Kiblet_AreTrainersEqual(&a, &a));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FriendLists, AReceivedRecordWithoutAnEndToItsNameIsDropped) {
  Kiblet *roster = SaveData_GetKiblet(save_);
  Fill(roster, 100);
  KibletEntry in[2] = {Trainer(300), Trainer(301)};
  // Filling the whole name with 9 leaves no 0xFFFF anywhere in it.
  for (u16 &c : in[0].name) c = 9;
  testing::internal::CaptureStderr();
  Kiblet_PushEntries(roster, in, 2, kFriendHeap);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("roster record (0)"), std::string::npos) << err;
  // The dropped record leaves no gap: 301 takes the front and 100 follows directly.
  EXPECT_EQ(roster->entries[0].trainerId, 301u);
  EXPECT_EQ(roster->entries[1].trainerId, 100u);
  // More than five at once is a caller's error: nothing changes.
  const Kiblet before = *roster;
  KibletEntry six[6] = {Trainer(1), Trainer(2), Trainer(3), Trainer(4), Trainer(5), Trainer(6)};
  Kiblet_PushEntries(roster, six, 6, kFriendHeap);
  EXPECT_EQ(std::memcmp(roster, &before, sizeof before), 0);
  // The single assert is from the batch of six; the dropped record only printed its line.
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(FriendLists, AFriendIsDirectOrKnownThroughAnEntrysList) {
  Kiblet *roster = SaveData_GetKiblet(save_);
  Fill(roster, 100);
  roster->entries[1].friendIds[4] = 555;
  roster->entries[3].friendIds[0] = 555;
  roster->entries[2].friendIds[0] = 107;  // also a direct entry
  EXPECT_EQ(Kiblet_TrainerIsFriend(roster, 107), 1u);
  // 555 is in the lists of entries 1 and 3, and the first one decides. The answer 3 fits the
  // entry's index plus 2, as 0 means unknown and 1 a direct entry.
  EXPECT_EQ(Kiblet_TrainerIsFriend(roster, 555), 3u);
  EXPECT_EQ(Kiblet_TrainerIsFriend(roster, 556), 0u);
}

TEST_F(FriendLists, ANewListHasValidUserDataAndEmptyFriends) {
  WiFiList *list = SaveData_GetWiFiList(save_);
  EXPECT_NE(XNC_CheckUserData(WiFiList_GetUserData(list)), 0);
  EXPECT_FALSE(XNC_CheckDirtyFlag(WiFiList_GetUserData(list)));
  EXPECT_EQ(WiFiList_GetValidFriendsCount(list), 0u);
  EXPECT_EQ(sub_0202AFB4(list), 0u);
  for (u32 i = 0; i < WIFI_LIST_FRIENDS; i++) {
    // An empty slot reads gender 2, which later tests use as the sign that a slot was cleared.
    EXPECT_EQ(sub_0202AD2C(list, i, WIFI_FRIEND_GENDER), 2u);
    EXPECT_EQ(sub_0202AF34(list, i)[0], 0xFFFF);
    EXPECT_EQ(sub_0202AEF0(list, i)[0], 0xFFFF);
  }
}

TEST_F(FriendLists, CountersCapAt9999AndStampTheDate) {
  WiFiList *list = SaveData_GetWiFiList(save_);
  Register(list, 4, 77);
  sub_0202B174(list, 4, 9990, 1, 2);
  // 9990 + 20 would be 10010, so wins stop at 9999, while adding 0 leaves losses and trades as
  // they were.
  sub_0202B174(list, 4, 20, 0, 0);
  sub_0202B1D0(list, 4, 10000);
  sub_0202B1F8(list, 4, 3);
  sub_0202B220(list, 4, 4);
  sub_0202B248(list, 4, 0xFFFFFFFF);
  struct {
    u32 field, value;
  } const kFields[] = {{WIFI_FRIEND_WINS, 9999},      {WIFI_FRIEND_LOSSES, 1},     {WIFI_FRIEND_TRADES, 2},
                       {WIFI_FRIEND_TREATS, 9999},    {WIFI_FRIEND_MINIGAME_0, 3}, {WIFI_FRIEND_MINIGAME_1, 4},
                       {WIFI_FRIEND_MINIGAME_2, 9999}, {13, 0}};
  for (const auto &f : kFields) EXPECT_EQ(sub_0202AD2C(list, 4, f.field), f.value) << f.field;
  RTC_Date today;
  GetCurrentDate(&today);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_YEAR), today.year + 2000);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_MONTH), today.month);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_DAY), today.day);
  EXPECT_EQ(gAsserts, 0u);
  // The counters are written by the adding operations only.
  for (u32 field : {1u, 2u, 3u, 9u}) sub_0202AE2C(list, 4, field, 5);
  EXPECT_EQ(gAsserts, 4u);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_LOSSES), 1u);
  sub_0202AE2C(list, 4, WIFI_FRIEND_APPEARANCE, 6);
  sub_0202AE2C(list, 4, 12, 6);  // ignored
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_APPEARANCE), 6u);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_MINIGAME_2), 9999u);
  // Names hold seven characters and the end mark.
  String *s = String_Init(16, kFriendHeap);
  ASSERT_NE(s, nullptr);
  const u16 seven[] = {1, 2, 3, 4, 5, 6, 7, 0xFFFF}, eight[] = {1, 2, 3, 4, 5, 6, 7, 8, 0xFFFF};
  String_CopyChars(s, seven);
  sub_0202AF0C(list, 4, s);
  EXPECT_EQ(std::memcmp(sub_0202AEF0(list, 4), seven, sizeof seven), 0);
  String_CopyChars(s, eight);
  // The four refused counter writes are still counted, so the count restarts before the name that
  // is too long.
  gAsserts = 0;
  sub_0202AF50(list, 4, s);
  String_Free(s);
  EXPECT_EQ(gAsserts, 1u);
  // Eight characters are refused whole, not cut to seven: the group name stays empty.
  EXPECT_EQ(sub_0202AF34(list, 4)[0], 0xFFFF);
  // A slot past the 32 writes nothing.
  const WiFiList before = *list;
  sub_0202B174(list, 32, 1, 1, 1);
  sub_0202AE2C(list, 40, WIFI_FRIEND_TRAINER_ID, 1);
  EXPECT_EQ(std::memcmp(list, &before, sizeof before), 0);
}

TEST_F(FriendLists, DeletingAndPackingKeepTheFriendsInOrder) {
  WiFiList *list = SaveData_GetWiFiList(save_);
  for (u32 i = 0; i < 3; i++) Register(list, i, 10 + i);
  sub_0202AFD4(list, 0);
  EXPECT_EQ(Id(list, 0), 11u);
  EXPECT_EQ(Id(list, 1), 12u);
  EXPECT_FALSE(WiFiList_IsValidFriendData(list, 2));
  EXPECT_EQ(sub_0202AD2C(list, 2, WIFI_FRIEND_GENDER), 2u);
  EXPECT_EQ(sub_0202AD2C(list, 31, WIFI_FRIEND_GENDER), 2u);
  // [valid, empty, valid, empty, valid] packs to the front in order.
  WiFiList_Init(list);
  for (u32 i : {0u, 2u, 4u}) Register(list, i, 20 + i);
  // This is one past the last valid slot, not a count: slots 0, 2 and 4 give 5, and 3 once packed.
  EXPECT_EQ(sub_0202AFB4(list), 5u);
  sub_0202B0F8(list);
  EXPECT_EQ(WiFiList_GetValidFriendsCount(list), 3u);
  EXPECT_EQ(sub_0202AFB4(list), 3u);
  EXPECT_EQ(Id(list, 0), 20u);
  EXPECT_EQ(Id(list, 1), 22u);
  EXPECT_EQ(Id(list, 2), 24u);
  // Friend 24 moved from slot 4 to slot 2; its old slot must be cleared or it would be listed
  // twice.
  EXPECT_EQ(Id(list, 4), 0u);
  EXPECT_EQ(sub_0202AD2C(list, 4, WIFI_FRIEND_GENDER), 2u);
}

TEST_F(FriendLists, MergingAFriendAddsItsCountersAndTakesItsGroupName) {
  WiFiList *list = SaveData_GetWiFiList(save_);
  Register(list, 0, 1);
  // The same id gives both slots the same key token, as for one friend registered twice.
  Register(list, 1, 1);
  sub_0202B174(list, 0, 5000, 2, 3);
  sub_0202B174(list, 1, 5000, 1, 1);
  sub_0202B1F8(list, 0, 7);
  list->friends[0].groupName[0] = 42;
  list->friends[0].groupName[1] = 0xFFFF;
  // The source slot comes first, then the target. Wins 5000 + 5000 cap at 9999, losses become 2 +
  // 1 and trades 3 + 1.
  sub_0202B270(list, 0, 1);
  EXPECT_EQ(sub_0202AD2C(list, 1, WIFI_FRIEND_WINS), 9999u);
  EXPECT_EQ(sub_0202AD2C(list, 1, WIFI_FRIEND_LOSSES), 3u);
  EXPECT_EQ(sub_0202AD2C(list, 1, WIFI_FRIEND_TRADES), 4u);
  EXPECT_EQ(sub_0202AD2C(list, 1, WIFI_FRIEND_MINIGAME_0), 7u);
  EXPECT_EQ(sub_0202AF34(list, 1)[0], 42);
  // The source's counters, gender and group name are reset, so merging it again would not add the
  // same numbers twice.
  EXPECT_EQ(sub_0202AD2C(list, 0, WIFI_FRIEND_WINS), 0u);
  EXPECT_EQ(sub_0202AD2C(list, 0, WIFI_FRIEND_GENDER), 2u);
  EXPECT_EQ(sub_0202AF34(list, 0)[0], 0xFFFF);
  EXPECT_TRUE(WiFiList_IsValidFriendData(list, 0));  // the caller's to clear
}

} // namespace f_friend_lists_test
