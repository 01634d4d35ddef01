// The festival mission display in the kit's running field: it shows the
// time left and score of a set mission, slides its blocks in, hides while
// a field event runs and slides in again after it, counts the last ten
// seconds down with its sound, and lights a rising score for 60 frames
// with one task however often the score rises.
#include "kit_field_fixture.h"

#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/field_fmission_info.h"
#include "m2/fieldmap.h"
#include "m2/services.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/rtc_cache.h"

namespace field_fmission_info_test {

using namespace QZ_NS;

BOOL Waits(GameEvent *, int *, void *) { return FALSE; }

class MissionInfo : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    if (!std::filesystem::exists("a/2/4/3")) UseKitArchive("a/2/4/3");
    Open(0, 4, 4);
    fest_ = GSYS_GetLinkFestival(&sys_);
    ASSERT_NE(fest_, nullptr);
    info_ = field_->missionInfo;
    ASSERT_NE(info_, nullptr);
  }
  void TearDown() override {
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    KitFieldTest::TearDown();
  }
  // A mission of `seconds` with its clock not started (the clock reads).
  void SetMission(u32 seconds) {
    sRTCCache.date = {10, 5, 20, 0};
    sRTCCache.time = {12, 0, 0};
    FestMissionConfig_Clear(&fest_->config);
    fest_->config.mission = 5;
    fest_->config.second = (u64)seconds << 42;
    fest_->config.start = -1;
    fest_->current = &fest_->config;
  }
  ClActor *A(u32 i) { return FieldFMissionInfo_GetActor(info_, i); }
  bool Shown(u32 i) { return A(i) && ClActor_IsVisible(A(i)); }
  s16 Y(u32 i) {
    s16 x, y;
    ClActor_GetPos(A(i), &x, &y);
    return y;
  }
  u32 FrameOf(u32 i) { return ClActor_GetAnimFrame(A(i)); }
  void Frames(int n) {
    for (int f = 0; f < n; f++) Frame(0);
  }

  LinkFestival *fest_ = nullptr;
  FieldFMissionInfo *info_ = nullptr;
};

TEST_F(MissionInfo, NothingShowsWithoutAMission) {
  Frames(10);
  EXPECT_EQ(FieldFMissionInfo_GetFlags(info_) & FMISSION_SHOWN, 0u);
  for (u32 i = 0; i < FMISSION_ACTORS; i++) EXPECT_FALSE(Shown(i)) << i;
}

TEST_F(MissionInfo, AMissionSlidesInAndAnEventHidesIt) {
  SetMission(125);
  Frames(2);
  ASSERT_TRUE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SHOWN);
  // One player: no group row; the upper block starts 24 pixels above.
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(FieldFMissionInfo_GetFlags(info_) & FMISSION_GROUP_ROW);
  EXPECT_LT(Y(13), 0);
  EXPECT_GT(Y(5), 168);
  Frames(40);
  EXPECT_EQ(Y(13), 0);
  EXPECT_EQ(Y(5), 168);
  // 125 seconds: 02:05, with leading zeros; a score of 0 shows one digit.
  EXPECT_EQ(FrameOf(15) * 10 + FrameOf(16), 2u);
  EXPECT_EQ(FrameOf(17) * 10 + FrameOf(18), 5u);
  for (u32 i : {13u, 14u, 15u, 16u, 17u, 18u, 5u, 9u, 10u}) EXPECT_TRUE(Shown(i)) << i;
  for (u32 i : {6u, 7u, 8u, 11u, 12u, 19u, 20u}) EXPECT_FALSE(Shown(i)) << i;
  // A field event hides everything; once it ends the blocks slide in again.
  GSYS_SetNowEvent(&sys_, GameEvent_Create(&sys_, nullptr, Waits, 0));
  Frames(2);
  EXPECT_FALSE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SHOWN);
  for (u32 i = 0; i < FMISSION_ACTORS; i++) EXPECT_FALSE(Shown(i)) << i;
  GameEvent *ev = GSYS_GetNowEvent(&sys_);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(ev);
  Frames(2);
  EXPECT_TRUE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SHOWN);
  EXPECT_LT(Y(13), 0) << "slid in again";
}

TEST_F(MissionInfo, TheLastTenSecondsSoundOnceEachAndNotAtZero) {
  SetMission(12);
  Frames(4);
  ASSERT_TRUE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SHOWN);
  std::vector<u32> counted;
  for (u32 s = 12; s-- > 0;) {
    fest_->config.second = (u64)s << 42;
    m2test::gSounds.clear();
    Frames(4);
    u32 n = 0;
    for (u16 se : m2test::gSounds) n += se == 1360;
    counted.push_back(n);
  }
  const std::vector<u32> want = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};  // 11 down to 0
  EXPECT_EQ(counted, want);
  EXPECT_EQ(FrameOf(17) * 10 + FrameOf(18), 0u);
}

TEST_F(MissionInfo, ARisingScoreLightsSixtyFramesWithOneTask) {
  SetMission(300);
  Frames(20);
  fest_->config.score = 7;
  m2test::gSounds.clear();
  Frames(2);
  EXPECT_TRUE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SCORE_HIGHLIGHT);
  EXPECT_TRUE(Shown(11));
  EXPECT_TRUE(Shown(12));
  EXPECT_EQ(LinkFestival_GetShownTotal(fest_), 7);
  EXPECT_EQ(FrameOf(9), 7u);
  // Risen again half way: the 60 frames start over, no second task.
  Frames(30);
  fest_->config.score = 30;
  Frames(50);
  EXPECT_TRUE(Shown(11)) << "restarted, not ended";
  EXPECT_EQ(FrameOf(8) * 10 + FrameOf(9), 30u);
  EXPECT_TRUE(Shown(8));
  EXPECT_FALSE(Shown(7)) << "no leading zeros";
  Frames(80);
  EXPECT_FALSE(Shown(11));
  EXPECT_FALSE(FieldFMissionInfo_GetFlags(info_) & FMISSION_SCORE_HIGHLIGHT);
  u32 scoreSounds = 0;
  for (u16 se : m2test::gSounds) scoreSounds += se == 2118;
  EXPECT_EQ(scoreSounds, 2u);
}

// Digits by place value: with and without leading zeros; a ROM place
// value of 0 divides as the handheld does (remainder 0, quotient the
// dividend) instead of faulting.
TEST_F(MissionInfo, NumbersFollowThePlaceValues) {
  struct Case {
    u32 value, digits;
    BOOL zeros;
    u32 frames[4];
    bool shown[4];
  } cases[] = {
      {305, 4, FALSE, {0, 3, 0, 5}, {false, true, true, true}},
      {305, 4, TRUE, {0, 3, 0, 5}, {true, true, true, true}},
      {0, 4, FALSE, {0, 0, 0, 0}, {false, false, false, true}},
      {12345, 4, FALSE, {2, 3, 4, 5}, {true, true, true, true}},
  };
  for (const Case &c : cases) {
    FieldFMissionInfo_SetNumber(info_, c.value, c.digits, 6, c.zeros);
    for (u32 k = 0; k < 4; k++) {
      EXPECT_EQ(FrameOf(6 + k), c.frames[k]) << c.value << " " << k;
      EXPECT_EQ(Shown(6 + k), c.shown[k]) << c.value << " " << k;
    }
  }
  u32 size = 0;
  u32 *places = (u32 *)PORT_AssetTestFind("KXCO", "field_fmission_info_sPlaceValues", &size);
  ASSERT_NE(places, nullptr);
  const u32 saved = places[1];
  places[1] = 0;
  FieldFMissionInfo_SetNumber(info_, 7, 2, 6, TRUE);
  places[1] = saved;
  EXPECT_EQ(FrameOf(6), 7u) << "7 over a place value of 0 is 7";
  EXPECT_EQ(FrameOf(7), 0u) << "7 modulo 0 is 0";
}

} // namespace field_fmission_info_test
