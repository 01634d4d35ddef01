// Festival missions: the set-up's score and time rules, the checks of other
// players' beacons, offers, logs and pass powers, and the link festival
// work's members, records, ranking and end.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace link_festival_test {
namespace {

constexpr HeapID kHeap = 7;
// Handed to the backup system for both of its callbacks; the cases do nothing when one is called.
void NoError(int) {}

// Replaces the width bits that start at bit first and leaves the others alone. The shift binds
// before the mask, so bits of v beyond the width are cut off. Put(0, 42, 12, 300) is read back as
// word >> 42 & 0xFFF. The width must stay below 64, or the shift of 1 is undefined.
u64 Put(u64 word, u32 first, u32 width, u64 v) {
  u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

// A mission beacon of kind 70: mission id, time limit, instance and score.
struct Beacon {
  // Offsets the cases use: 16 trainer id, 18 name in two-byte characters, 48 kind, 50 score, 52
  // and 60 the two packed mission words, 68 a count, 92 the instance. The words at 52 and 60 are
  // not 8-byte aligned, so they are copied with memcpy and not read through a pointer.
  u8 bytes[128] = {};
  Beacon(u32 mission, u32 limit, u32 instance = 1, u32 score = 0, u16 kind = 70) {
    // The mission id takes bits 0-6 and the reach bits 49-62 of the first word; the time limit
    // takes bits 42-53 of the second. All other fields stay zero, which the validity check accepts
    // for a kind that is not logged.
    u64 m = Put(Put(0, 0, 7, mission), 49, 14, 100);
    u64 s = Put(0, 42, 12, limit);
    std::memcpy(bytes + 48, &kind, 2);
    u16 sc = (u16)score;
    std::memcpy(bytes + 50, &sc, 2);
    std::memcpy(bytes + 52, &m, 8);
    std::memcpy(bytes + 60, &s, 8);
    std::memcpy(bytes + 92, &instance, 4);
    for (int i = 0; i < 7; i++) bytes[18 + 2 * i] = (u8)('a' + i);
  }
  u64 Mission() const {
    u64 m;
    std::memcpy(&m, bytes + 52, 8);
    return m;
  }
  void SetMission(u64 m) { std::memcpy(bytes + 52, &m, 8); }
  u64 Second() const {
    u64 s;
    std::memcpy(&s, bytes + 60, 8);
    return s;
  }
  void SetSecond(u64 s) { std::memcpy(bytes + 60, &s, 8); }
};

// Goes through a beacon so that the packed words are filled as they are for a received mission.
// The instance tells apart missions that are otherwise equal.
FestMissionConfig Config(u32 mission, u32 limit, u32 instance = 1) {
  FestMissionConfig c;
  Beacon b(mission, limit, instance);
  FestMissionConfig_FromBeacon(&c, b.bytes);
  return c;
}

// A game system without a field, enough for the festival work it holds. Each case gets a fresh
// one, and time moves only when a case changes the clock cache.
class Festival : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(kHeap, NoError, NoError);
    SaveControl_Create(kHeap);
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, 1);
    // A fixed time, noon, so that the seconds left can be compared exactly.
    sRTCCache.date = {10, 5, 20, 0};
    sRTCCache.time = {12, 0, 0};
    param_ = GameSystem_CreateProcData(0, 0, nullptr, 0);
    GSYS_Create(&sys_, GAMESYS_HEAP, param_);
    // Comes from the game system, so it must not be used once TearDown has freed that.
    fest_ = GSYS_GetLinkFestival(&sys_);
  }
  // Takes things down in reverse: the game system before the save control it was created over.
  // sWork is cleared because it points into this fixture.
  void TearDown() override {
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  void Start(u32 mission = 5, u32 limit = 300) {
    FestMissionConfig c = Config(mission, limit);
    LinkFestival_StartMission(fest_, &c, TRUE);
  }
  // Copies the running mission's config, so it must be called after Start for the entry to match.
  // The member is filled in the order id, value, score, which is not the order of the parameters.
  FestMissionEntry Member(u16 id, u32 score, u16 value = 0) {
    FestMissionEntry e;
    FestMissionEntry_Clear(&e);
    e.config = fest_->config;
    e.member = {id, value, score};
    return e;
  }
  GameSystem sys_{};
  GameSysProcData *param_ = nullptr;
  QJL_FrameWork frame_{};
  LinkFestival *fest_ = nullptr;
};

// Needs no game system, as these functions work on the config alone. 9990 + 20 would be 10010 and
// is held at 9999.
TEST(FestMissionConfig, ScoresAndSecondsAreCapped) {
  FestMissionConfig c = Config(5, 3500);
  c.kind[0] = 6;
  c.score = 9990;
  EXPECT_TRUE(FestMissionConfig_AddScore(&c, 40, 0, 20));
  EXPECT_EQ(c.score, 9999);

  c.extra = 1 << 9;  // 30 seconds a point
  // Four points would give 120 seconds, but 3500 + 120 passes the top of 3599, so the result is
  // the 99 seconds really added.
  EXPECT_EQ(FestMissionConfig_AddSeconds(&c, 4), 99u);
  EXPECT_EQ(c.second >> 42 & 0xFFF, 3599u);
  c.extra = 0;
  EXPECT_EQ(FestMissionConfig_AddSeconds(&c, 4), 0u);

  FestMissionConfig cleared;
  ClearFesMissionCfg(&cleared);
  EXPECT_FALSE(isFesMissionAvailable(&cleared));
  EXPECT_EQ(s64{cleared.start}, -1);  // a copy: the field is packed
  EXPECT_FALSE(FestMissionConfig_AddScore(&cleared, 40, 0, 1));
}

// The target number sits in bits 10-19 of the mission word. For kind 1 a target of 0 accepts the
// value 25 as it stands, while a target of 25 accepts 25 and refuses 26. Kind 6 takes even event
// 77, and kinds 0 and 7 refuse the event they are given.
TEST(FestMissionConfig, TargetsByKind) {
  FestMissionConfig c = Config(5, 100);
  struct Case {
    u8 kind;
    u32 target, event, value;
    bool hit;
  } cases[] = {
      {1, 0, 19, 25, true},  {1, 25, 20, 25, true}, {1, 25, 20, 26, false}, {1, 0, 21, 1, false},
      {2, 0, 22, 3, true},   {3, 2, 26, 0, true},   {3, 2, 25, 0, false},   {4, 0, 23, 9, true},
      {5, 1, 31, 0, true},   {6, 0, 77, 0, true},   {0, 0, 19, 0, false},   {7, 0, 19, 0, false},
  };
  for (const Case &k : cases) {
    c.kind[0] = k.kind;
    c.mission = Put(c.mission, 10, 10, k.target);
    EXPECT_EQ(!!FestMissionConfig_IsTarget(&c, k.event, k.value), k.hit) << (int)k.kind << " " << k.event;
  }
}

TEST_F(Festival, ABeaconsMissionIsCheckedBeforeUse) {
  // Each change breaks one field of a beacon that is otherwise good, so a failing line names the
  // rule that was lost. The score is written as two bytes, low one first: 0x2710 is 10000, one
  // past the cap of 9999.
  struct Case {
    const char *what;
    void (*change)(Beacon &);
    bool invalid;
  } cases[] = {
      {"a good one", [](Beacon &) {}, false},
      {"mission 55", [](Beacon &b) { b.SetMission(Put(b.Mission(), 0, 7, 55)); }, true},
      {"bit 9", [](Beacon &b) { b.SetMission(Put(b.Mission(), 9, 1, 1)); }, true},
      {"score 10000", [](Beacon &b) { std::memset(b.bytes + 50, 0x10, 1), b.bytes[51] = 0x27; }, true},
      {"an hour", [](Beacon &b) { b.SetSecond(Put(b.Second(), 42, 12, 3600)); }, true},
      {"2-bit kind 3", [](Beacon &b) { b.SetSecond(Put(b.Second(), 30, 2, 3)); }, true},
      {"value 101", [](Beacon &b) { b.SetMission(Put(b.Mission(), 42, 7, 101)); }, true},
      {"count 51", [](Beacon &b) { b.bytes[68] = 51; }, true},
      {"item 1", [](Beacon &b) { b.SetMission(Put(b.Mission(), 32, 10, 1)); }, true},
      {"reach 10000", [](Beacon &b) { b.SetMission(Put(b.Mission(), 49, 14, 10000)); }, true},
  };
  for (const Case &c : cases) {
    // Built anew for each case, so one change cannot hide behind the one before.
    Beacon b(5, 100, 1, 0, 61);  // a kind that is never logged
    c.change(b);
    EXPECT_EQ(!!FestMission_IsBeaconInvalid(fest_, b.bytes), c.invalid) << c.what;
  }
  // The reward is checked by the log kind's category: kind 70 (category 5)
  // needs a valid pass power (64 is none), kind 67 (category 2) nothing.
  Beacon power(5, 100, 1, 0, 70), plainKind(5, 100, 1, 0, 67);
  power.SetSecond(Put(power.Second(), 32, 10, 64));
  EXPECT_TRUE(FestMission_IsBeaconInvalid(fest_, power.bytes));
  EXPECT_FALSE(FestMission_IsBeaconInvalid(fest_, plainKind.bytes));
  // Without mission information only the mission itself is checked.
  Beacon plain(5, 3700, 1, 0, 103);
  // 3700 seconds is past the hour that is refused above, yet it passes here because this kind's
  // time limit is not looked at.
  EXPECT_FALSE(FestMission_IsBeaconInvalid(fest_, plain.bytes));
}

// An offer is known by its mission instance. A further beacon of instance 9 may replace it only
// with a longer time: 200 and 150 leave it alone, 250 takes over the same entry, and the count
// stays 1.
TEST_F(Festival, OffersKeepTheLongestTimeAndAgeOut) {
  Beacon first(5, 200, 9);
  FestMissionOffers_AddBeacon(fest_, first.bytes);
  ASSERT_EQ(fest_->offers.count, 1u);
  EXPECT_EQ(fest_->offers.offers[0].name[0], 'a');
  // The beacon carries seven letters and no end mark; the offer adds one after them.
  EXPECT_EQ(fest_->offers.offers[0].name[7], CHAR_EOM);
  for (u32 limit : {200u, 150u}) {
    Beacon again(5, limit, 9);
    // One offer is held, so 4 is no index of it: it is the answer for a beacon that has nothing to
    // store.
    EXPECT_EQ(FestMissionOffers_Find(fest_, again.bytes), 4u) << limit;
    FestMissionOffers_AddBeacon(fest_, again.bytes);
  }
  EXPECT_EQ(fest_->offers.offers[0].config.second >> 42 & 0xFFF, 200u);
  Beacon longer(5, 250, 9);
  FestMissionOffers_AddBeacon(fest_, longer.bytes);
  EXPECT_EQ(fest_->offers.count, 1u);
  EXPECT_EQ(fest_->offers.offers[0].config.second >> 42 & 0xFFF, 250u);
  Beacon zero(0, 250, 3);  // mission 0 is never offered
  FestMissionOffers_AddBeacon(fest_, zero.bytes);
  EXPECT_EQ(fest_->offers.count, 1u);

  sRTCCache.date.month = 0;  // no clock: every offer has 0 seconds left
  LinkFestival_Update(fest_);
  EXPECT_EQ(fest_->offers.count, 0u);
}

TEST_F(Festival, OffersNeedThirtySecondsAndAreSkippedOnceSeen) {
  FestMissionConfig c29 = Config(5, 29), c30 = Config(5, 30);
  EXPECT_TRUE(LinkFestival_ShouldSkipOffer(fest_, &c29));
  EXPECT_FALSE(LinkFestival_ShouldSkipOffer(fest_, &c30));
  LinkFestival_AddRecord(fest_, &c30);
  EXPECT_TRUE(LinkFestival_ShouldSkipOffer(fest_, &c30));
  LinkFestival_AddRecord(fest_, &c30);  // held already
  EXPECT_EQ(fest_->count, 1u);
  // Instance 1 is held already, so instances 2 to 100 make a hundred records, one more than the 99
  // that fit.
  for (u32 i = 2; i <= 100; i++) {
    FestMissionConfig c = Config(5, 30, i);
    LinkFestival_AddRecord(fest_, &c);
  }
  EXPECT_EQ(fest_->count, 99u);
  EXPECT_FALSE(LinkFestival_HasRecord(fest_, &c30));  // the 100th overwrote the oldest
  FestMissionConfig last = Config(5, 30, 100);
  EXPECT_TRUE(LinkFestival_HasRecord(fest_, &last));
}

// Trainer ids count from 0, so after 31 entries the first has been pushed out and the rest have
// moved down: index 0 holds id 1 and index 29 holds id 30.
TEST_F(Festival, TheLogKeepsThirtyEntries) {
  FestMissionLog *log = LinkFestival_GetLog(fest_);
  for (u32 i = 0; i < 31; i++) {
    Beacon b(5, 100, 1, 0, (u16)(62 + i % 10));
    b.bytes[16] = (u8)i;
    EXPECT_TRUE(FestMissionLog_AddBeacon(fest_, b.bytes, i, 2, FALSE));
  }
  EXPECT_EQ(log->count, 30);
  EXPECT_EQ(log->entries[0].trainerId, 1);
  EXPECT_EQ(log->entries[29].trainerId, 30);
  EXPECT_EQ(log->entries[29].callerValue, 30);
  // The log stores the beacon kind less 58; entry 30 was sent with kind 62 and is kept as 4.
  EXPECT_EQ(log->entries[29].kind, 62 + 30 % 10 - 58);
  Beacon quiet(5, 100, 1, 0, 60);
  EXPECT_FALSE(FestMissionLog_AddBeacon(fest_, quiet.bytes, 0, 2, FALSE));
  // The kind can be worked out even for a beacon the log refuses: 60 - 58 is 2, and the second
  // argument moves it on to 3.
  EXPECT_EQ(FestMissionLog_GetKind(quiet.bytes, 0), 2u);
  EXPECT_EQ(FestMissionLog_GetKind(quiet.bytes, 1), 3u);
}

// Only two powers are taken from beacons. The repeat of the first is refused as a duplicate, the
// third distinct one because both places are full, and kind 51 is not accepted here.
TEST_F(Festival, PassPowersFromTwoDistinctBeacons) {
  FestMissionPassPowers *list = LinkFestival_GetPassPowers(fest_);
  Beacon a(5, 100, 1, 0, 50), b(5, 100, 1, 0, 50), c(5, 100, 1, 0, 50), other(5, 100, 1, 0, 51);
  // Byte 56 is the fifth byte of the word at 52, so it sets the low bits of the field that starts
  // at bit 32.
  a.bytes[56] = 7;
  b.bytes[56] = 8;
  c.bytes[56] = 9;
  EXPECT_FALSE(FestMissionPassPowers_AddBeacon(list, other.bytes));
  EXPECT_TRUE(FestMissionPassPowers_AddBeacon(list, a.bytes));
  EXPECT_FALSE(FestMissionPassPowers_AddBeacon(list, a.bytes));
  EXPECT_TRUE(FestMissionPassPowers_AddBeacon(list, b.bytes));
  EXPECT_FALSE(FestMissionPassPowers_AddBeacon(list, c.bytes));
  EXPECT_EQ(list->count, 2u);
  // Entry 0 holds an id that no beacon brought and is not counted, so the second beacon's power,
  // 8, is found at index 2 while the count is 2.
  EXPECT_EQ(list->entries[0].id, 48);
  EXPECT_EQ(list->entries[2].id, 8);
  EXPECT_EQ(list->entries[2].source, 1);
}

// UpdateMember answers 1 for a new member, 4 when the score sent is lower than the one held, 3
// when the member was updated and 0 when the entry is refused. The last argument gives back the
// score that is held.
TEST_F(Festival, MembersScoresAndRanking) {
  EXPECT_EQ(LinkFestival_GetMemberCount(fest_), 0u);
  EXPECT_EQ(LinkFestival_GetTotalScore(fest_), 0u);
  Start();
  EXPECT_TRUE(GameData_IsRotadaMission(sys_.gameData));
  fest_->config.score = 50;
  u32 score;
  FestMissionEntry m = Member(1, 80);
  EXPECT_EQ(LinkFestival_UpdateMember(fest_, &m, &score), 1u);
  m.member.score = 60;
  EXPECT_EQ(LinkFestival_UpdateMember(fest_, &m, &score), 4u);
  EXPECT_EQ(score, 80u);  // the higher score stays
  m.member.score = 90;
  m.member.value = 3;
  EXPECT_EQ(LinkFestival_UpdateMember(fest_, &m, &score), 3u);
  FestMissionEntry stranger = Member(2, 5);
  // Flipping one bit of the instance makes it another mission, so the entry is not taken as a
  // member.
  stranger.config.instance ^= 1;
  EXPECT_EQ(LinkFestival_UpdateMember(fest_, &stranger, &score), 0u);

  FestMissionEntry tie = Member(3, 50), tie2 = Member(4, 50);
  LinkFestival_UpdateMember(fest_, &tie, &score);
  LinkFestival_UpdateMember(fest_, &tie2, &score);
  u8 ranking[6];
  // The first value is the number of players, the player's own 50 and three members, and the
  // second is the player's place. Equal scores do not push the player down, so 90 alone puts the
  // player second.
  LinkFestival_GetRanking(fest_, ranking);
  EXPECT_EQ(ranking[0], 4);
  EXPECT_EQ(ranking[1], 2);  // only the member at 90 is ahead
  EXPECT_EQ(Member(0, 0).member.trainerId, 0);
  // The slots are declared with another type, so the member in one is read through a cast.
  EXPECT_EQ(((FestMissionMember *)&fest_->slots[0])->score, 90u);
  EXPECT_EQ(LinkFestival_GetMemberCount(fest_), 4u);

  // Three members are held, so 96 more fill the 99 slots. The total would be 50 + 90 + 50 + 50 +
  // 96 * 200 = 19440 and is capped at 9999.
  for (u16 id = 10; fest_->count < 99; id++) {
    FestMissionEntry e = Member(id, 200);
    ASSERT_EQ(LinkFestival_UpdateMember(fest_, &e, &score), 1u);
  }
  FestMissionEntry late = Member(500, 1);
  EXPECT_EQ(LinkFestival_UpdateMember(fest_, &late, &score), 0u);
  EXPECT_EQ(LinkFestival_GetTotalScore(fest_), 9999u);
}

TEST_F(Festival, SecondsFollowTheRisingTotal) {
  Start(5, 100);
  fest_->config.extra = 1 << 9;
  LinkFestival_StartTimer(fest_);
  EXPECT_EQ(LinkFestival_GetState(fest_), 2u);
  fest_->config.score = 2;
  // The update turns the score into time: 2 points at 30 seconds each add 60 to the limit of 100.
  LinkFestival_Update(fest_);
  EXPECT_EQ(LinkFestival_GetSecondsGained(fest_), 60);
  EXPECT_EQ(LinkFestival_GetSecondsLeft(fest_), 160u);
  sRTCCache.time.minute = 3;  // three minutes on: 160 - 180 is none left
  EXPECT_TRUE(LinkFestival_IsMissionOver(fest_));
  EXPECT_EQ(LinkFestival_GetState(fest_), 3u);
}

// Judged by its effect here, getStatusOfFesMission is the call that ends the mission: after it the
// game data's mission flag is off and the state is back to 0.
TEST_F(Festival, EndingAMissionClearsItAndKeepsOtherMusic) {
  Start();
  EXPECT_EQ(LinkFestival_GetNormalChangeBGMID(fest_), -1);
  EXPECT_FALSE(getStatusOfFesMission(fest_));
  EXPECT_FALSE(GameData_IsRotadaMission(sys_.gameData));
  EXPECT_EQ(LinkFestival_GetState(fest_), 0u);
}

TEST_F(Festival, TheBestScoreAndTheMissionInfo) {
  Start(5, 300);
  fest_->config.score = 40;
  // An offered score of 0 loses to the player's own 40, so the best becomes the player's and the
  // null name is enough.
  LinkFestival_UpdateBest(fest_, 0, 0, nullptr);
  EXPECT_TRUE(LinkFestival_IsBestChanged(fest_));
  EXPECT_TRUE(LinkFestival_IsBestMine(fest_));
  QJL_StrBuf *name = QJL_StrBufCreate(8, kHeap);
  LinkFestival_UpdateBest(fest_, 77, 30, name);  // lower: kept
  // The name buffer belongs to the caller, who lends it for the result and frees it afterwards.
  LinkFestivalBest best{name, 0, 0};
  LinkFestival_GetBest(fest_, &best);
  EXPECT_EQ(best.score, 40);
  // The refused 30 has not raised the flag, and it is down once the best has been read.
  EXPECT_FALSE(LinkFestival_IsBestChanged(fest_));
  LinkFestival_UpdateBest(fest_, 77, 41, name);
  EXPECT_FALSE(LinkFestival_IsBestMine(fest_));
  QJL_StrBufFree(name);

  // Laid out like a beacon from byte 52 on: the second mission word starts 8 bytes in. The value
  // 12 lands in its bits 32-41, next to the time limit.
  u8 info[20];
  LinkFestival_FillMissionInfo(fest_, info, 12);
  u64 second;
  std::memcpy(&second, info + 8, 8);
  EXPECT_EQ(second >> 32 & 0x3FF, 12u);
  EXPECT_EQ(second >> 42 & 0xFFF, 300u);
  // The answer depends on the zone of the call before, so the order of these four matters: 279 is
  // new, then the same, 12 follows the hub, and 13 follows 12.
  EXPECT_TRUE(LinkFestival_IsNewZoneFromOutside(fest_, 279));
  EXPECT_FALSE(LinkFestival_IsNewZoneFromOutside(fest_, 279));
  EXPECT_FALSE(LinkFestival_IsNewZoneFromOutside(fest_, 12));  // coming from the hub
  EXPECT_TRUE(LinkFestival_IsNewZoneFromOutside(fest_, 13));
}

}  // namespace
}  // namespace link_festival_test
