// The ranking list's fling (its start limits, decay, cap and the rounding
// that moves backwards a pixel more), the steps a held key's counter gives,
// and the scroll's stop at row boundaries, its limits and its clicks.
#include <vector>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/irc_ranking.h"
#include "m2/save_control.h"
#include "m2/trainer_log.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr FX_fx32 kOne = 4096;

TEST(IrcRankingFling, AFastShortGestureFlingsAtTheCapThenSlowsAndStops) {
  IrcRankingFling f{};
  IrcRankingFling_Start(&f, 60 * kOne, 6);
  EXPECT_EQ(f.speed, kOne);
  EXPECT_FALSE(IrcRankingFling_IsActive(&f));  // the velocity comes with the update
  IrcRankingFling_Update(&f);
  EXPECT_NEAR(f.velocity / 4096.0, 50.8, 0.1);
  std::vector<s32> moves;
  while (IrcRankingFling_IsActive(&f) && moves.size() < 500) moves.push_back(IrcRankingFling_Step(&f));
  ASSERT_LT(moves.size(), 500u);
  EXPECT_EQ(moves.front(), 8);
  for (size_t i = 1; i < moves.size(); i++) EXPECT_LE(moves[i], moves[i - 1]) << i;
  EXPECT_GE(moves.back(), 1);
  EXPECT_LT(moves.back(), 8);

  // Too slow, or held too long: no fling.
  for (auto c : {std::pair<FX_fx32, u32>{kOne, 6}, {-kOne, 6}, {60 * kOne, 13}}) {
    IrcRankingFling g{};
    IrcRankingFling_Start(&g, c.first, c.second);
    IrcRankingFling_Update(&g);
    EXPECT_FALSE(IrcRankingFling_IsActive(&g)) << c.first << " over " << c.second;
  }
}

TEST(IrcRankingFling, BackwardsMovesOnePixelMore) {
  for (s8 dir : {1, -1}) {
    IrcRankingFling f{};
    f.velocity = 9040;
    f.direction = dir;
    EXPECT_EQ(IrcRankingFling_Step(&f), dir > 0 ? 2 : -3);
  }
  // A held key's counter c: speed 2.0 up to 20, then ((c - 20) / 40) x 60.0,
  // over 12 frames; the move the frame after each start.
  const s32 forward[] = {2, 1, 2, 3, 4, 5, 6, 7, 8, 8};
  const s32 backward[] = {3, 2, 3, 4, 5, 6, 7, 8, 8, 8};
  for (u32 c = 20; c < 30; c++) {
    const FX_fx32 speed = c <= 20 ? 2 * kOne : FX_MulFunc(FX_Div((FX_fx32)(c - 20) * kOne, 40 * kOne), 60 * kOne);
    for (s32 dir : {1, -1}) {
      IrcRankingFling f{};
      IrcRankingFling_Start(&f, speed * dir, 12);
      IrcRankingFling_Update(&f);
      const s32 moved = IrcRankingFling_Step(&f);
      if (dir > 0) EXPECT_EQ(moved, forward[c - 20]) << "c " << c;
      else EXPECT_EQ(moved, -backward[c - 20]) << "c " << c;
    }
  }
}

class IrcRankingScroll : public M2Test {};

TEST_F(IrcRankingScroll, MovesStopAtTheBoundaryTheyReachAndClickOncePerRow) {
  IrcRankingList l;
  IrcRankingList_InitScroll(&l, 1, 2, 5, 6, 30);
  EXPECT_EQ(IrcRankingList_GetScrollMax(&l), 24 * 30 - 288);
  struct {
    s32 from, delta, to;
  } moves[] = {{20, 10, 24}, {24, 30, 54}, {30, -10, 24}, {10, -20, 0}, {420, 30, 432}, {0, -1, 0}};
  for (auto m : moves) {
    l.scroll = (s16)m.from;
    IrcRankingList_Move(&l, m.delta);
    EXPECT_EQ(IrcRankingList_GetScroll(&l), m.to) << m.from << " + " << m.delta;
  }
  // Twelve rows or fewer fit: nothing moves.
  IrcRankingList few;
  IrcRankingList_InitScroll(&few, 1, 2, 5, 6, 12);
  IrcRankingList_Move(&few, 8);
  EXPECT_EQ(IrcRankingList_GetScroll(&few), 0);

  // From 0 by 5 pixels a frame to 72: a click at 24, 48 and 72.
  IrcRankingList_InitScroll(&l, 1, 2, 5, 6, 30);
  m2test::gSounds.clear();
  for (int i = 0; i < 30 && IrcRankingList_GetScroll(&l) < 72; i++) {
    IrcRankingList_Move(&l, 5);
    IrcRankingList_Settle(&l);
    IrcRankingList_UpdateOffsets(&l);
  }
  EXPECT_EQ(IrcRankingList_GetScroll(&l), 72);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1605, 1605, 1605}));
  EXPECT_EQ(l.topRow, 3);
}

} // namespace

namespace {

class IrcRankingRows : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    StartWithCreatureData();
    gd_ = StartGameData();
  }
  void TearDown() override {
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(IrcRankingRows, TiesShareARankAndColoursTellSexTopThreeAndNewest) {
  for (bool male : {true, false}) {
    TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(gd_));
    TrainerLogSave_Init(log);
    const u16 name[8] = {'T', 0xFFFF};
    const u32 scores[] = {90, 80, 80, 70};  // the 70 is recorded last
    for (u32 i = 0; i < 4; i++)
      TrainerLogSave_AddTrainer(log, name, scores[i], male, 1, 1, 100 + i, (u16)(10 + i), 0, 0, FALSE);
    IrcRankingData *d = IrcRankingData_Create(gd_, 0);
    ASSERT_EQ(IrcRankingData_GetCount(d), 4u);
    const u32 ranks[] = {1, 2, 2, 4};
    const u32 colours[] = {2, 3, 3, 5};
    for (u32 i = 0; i < 4; i++) {
      EXPECT_EQ(IrcRankingEntry_GetScore(&d->entries[i]), scores[i]) << i;
      EXPECT_EQ(IrcRankingEntry_GetRank(&d->entries[i]), ranks[i]) << i;
      EXPECT_EQ(IrcRankingEntry_GetColour(&d->entries[i]), colours[i] + (male ? 0 : 5)) << i;
      EXPECT_EQ(IrcRankingEntry_GetMetCount(&d->entries[i]), 1u) << i;
      EXPECT_EQ(d->entries[i].newest, i == 3 ? 1 : 0) << i;
    }
    IrcRankingData_Free(d);
  }
  // An empty log: no rows.
  TrainerLogSave_Init(TrainerLogSave_Get(GameData_GetSaveControl(gd_)));
  IrcRankingData *d = IrcRankingData_Create(gd_, 0);
  EXPECT_EQ(IrcRankingData_GetCount(d), 0u);
  IrcRankingData_Free(d);
}

} // namespace
