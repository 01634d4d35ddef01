// The checker's result screen: tiers with their near flag and the reward
// counts; the digits of a score and which of them show; the tier steps lit,
// held and taken back; the reward into the bag and the trainer log; and the
// screen run whole through a process manager with scripted touches.
#include <algorithm>
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_compat_result.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/trainer_log.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

TEST(IrcCompatTier, TiersNearFlagsAndRewardCounts) {
  struct {
    u32 score, tier, near, reward;
  } cases[] = {{0, 0, 1, 1},    {1, 1, 0, 1},   {27, 1, 1, 1},  {29, 1, 1, 1}, {30, 2, 0, 1},
               {57, 2, 1, 1},   {59, 2, 1, 1},  {60, 3, 0, 1},  {76, 3, 0, 1}, {77, 3, 1, 1},
               {79, 3, 1, 1},   {80, 4, 0, 2},  {97, 4, 1, 2},  {99, 4, 1, 2}, {100, 5, 0, 3}};
  for (auto c : cases) {
    u32 near = 7;
    EXPECT_EQ(IrcCompat_GetTier(c.score, &near), c.tier) << c.score;
    EXPECT_EQ(near, c.near) << c.score;
    EXPECT_EQ(IrcCompat_GetRewardCount(c.score, FALSE), c.reward) << c.score;
    EXPECT_EQ(IrcCompat_GetRewardCount(c.score, TRUE), 2 * c.reward) << c.score;
  }
}

class IrcResult : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    StartWithCreatureData();
    UseKitArchive("a/0/9/3");
    m2test::gSounds.clear();
  }
};

TEST_F(IrcResult, DigitsOfAScoreAndTheHundredsOnlyWhenSet) {
  struct {
    u32 score;
    u8 ones, tens, hundreds;
  } cases[] = {{100, 0, 0, 1}, {99, 9, 9, 0}, {7, 7, 0, 0}, {0, 0, 0, 0}};
  for (auto c : cases) {
    IrcCompatDigits d;
    IrcCompatDigits_Init(&d, nullptr, c.score);
    EXPECT_EQ(d.values[0], c.ones) << c.score;
    EXPECT_EQ(d.values[1], c.tens) << c.score;
    EXPECT_EQ(d.values[2], c.hundreds) << c.score;
    for (u32 i = 0; i < 4; i++) IrcCompatDigits_Show(&d, i);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(d.shown[i], 1u) << c.score << " digit " << i;
  }
  // A divisor of zero from the ROM gives the handheld's quotient, no trap.
  u32 size = 0;
  auto *divisors = (u32 *)PORT_AssetTestFind("KXCO", "irc_compat_result_sIrcCompatDigitDivisors", &size);
  ASSERT_TRUE(divisors && size == 16);
  divisors[1] = 0;
  IrcCompatDigits d;
  IrcCompatDigits_Init(&d, nullptr, 42);
  EXPECT_EQ(d.values[0], 0u);  // (42 mod 0 = 0) / 1
  EXPECT_EQ(d.values[1], 42u);  // (42 mod 100) / 0 = 42
}

// Runs the flash from its start to its end; the frames it took.
u32 RunFlash(IrcCompatFlash *f) {
  IrcCompatFlash_Start(f);
  u32 frames = 0;
  while (!f->done && frames < 2000) {
    IrcCompatFlash_Update(f);
    frames++;
  }
  return frames;
}

TEST_F(IrcResult, TheStepsLightToTheTierAndANearScoreTakesOneBack) {
  GfdVramTransferTask tasks[64];
  struct {
    u32 score;
    u32 lit;        // steps that end in their true colours
    u32 takenBack;  // the step lit and taken back, or 0
    std::vector<u16> sounds;
  } cases[] = {
      {100, 5, 0, {2000, 2001, 2002, 2003, 2004}},
      {99, 4, 5, {2000, 2001, 2002, 2003, 2004, 2003}},
      {79, 3, 4, {2000, 2001, 2002, 2003, 2002}},
      {0, 0, 1, {2000, 1999}},
  };
  for (auto &c : cases) {
    QVS_GfdInitVramTransferManager(tasks, 64);
    m2test::gSounds.clear();
    IrcCompatFlash f;
    IrcCompatFlash_Init(&f, 3, c.score, 0);
    // Palette 8 of the kit's file: colour j is 128 + j; 0-12 start light.
    EXPECT_EQ(f.trueColours[5], 133);
    EXPECT_EQ(f.colours[12], IRC_COMPAT_FLASH_LIGHT);
    EXPECT_EQ(f.colours[13], 141);
    const u32 steps = c.lit + (c.takenBack ? 1 : 0);
    const u32 frames = RunFlash(&f);
    // 41 frames a step and one that sees the last passed; a near score
    // then pauses 61 frames and takes back in 41.
    EXPECT_EQ(frames, 41 * steps + 1 + (c.takenBack ? 61 + 41 : 0)) << c.score;
    EXPECT_EQ(m2test::gSounds, c.sounds) << c.score;
    for (u32 k = 1; k <= 5; k++) {
      const bool lit = k <= c.lit;
      for (u32 j : {2 * k - 1, 2 * k})
        EXPECT_EQ(f.colours[j], lit ? f.trueColours[j] : (u16)IRC_COMPAT_FLASH_LIGHT)
            << c.score << " step " << k << " colour " << j;
    }
  }
  QVS_GfdInitVramTransferManager(nullptr, 0);
}

TEST_F(IrcResult, BlendingMovesEachChannelWithTruncation) {
  // From white to (red 3, green 10, blue 31) at 20 of 40: 31 - 14, 31 - 10.5
  // truncated to 31 - 10, 31.
  const u16 to = (u16)(3 | 10 << 5 | 31 << 10);
  const u16 c = IrcCompatFlash_BlendColor(0x7FFF, to, 20, 40, 8, 1, nullptr);
  EXPECT_EQ(c & 31, 17);
  EXPECT_EQ(c >> 5 & 31, 21);
  EXPECT_EQ(c >> 10 & 31, 31);
  // A total of 0 gives the handheld's quotient, the product itself.
  EXPECT_EQ(IrcCompatFlash_BlendColor(0, 1, 1, 0, 8, 1, nullptr), 1);
}

// A game over a new save, a partner's profile and the result's work.
class IrcReward : public IrcResult {
 protected:
  void SetUp() override {
    IrcResult::SetUp();
    gameData_ = StartGameData();
    system_.gameData = gameData_;
    std::memset(&peer_, 0, sizeof peer_);
    const u16 name[8] = {'P', 'E', 'E', 'R', 'S', 'N', 'A', 'M'};  // no end: read to its length
    std::memcpy(peer_.player.name, name, sizeof name);
    peer_.player.id = 4321;
    peer_.player.sex = 0;
    peer_.birthMonth = 3;
    peer_.birthDay = 14;
    peer_.species = 25;
    param_ = {&system_, nullptr, &peer_, 90};
    work_.param = &param_;
    work_.rewardCount = 2;
  }
  void TearDown() override {
    SaveControl_Free();
    IrcResult::TearDown();
  }
  BagSaveData *Bag() { return GameData_GetBag(gameData_); }
  TrainerLogSave *Log() { return TrainerLogSave_Get(GameData_GetSaveControl(gameData_)); }
  u32 Plays() { return RecordGet((RecordBlock *)GameData_GetRecords(gameData_), IRC_COMPAT_RECORD_PLAYS); }
  u32 Items() { return BagSave_GetItemCountByID(Bag(), IRC_COMPAT_REWARD_ITEM); }

  GameData *gameData_ = nullptr;
  GameSystem system_{};
  CompatibleIrcProfile peer_;
  IrcCompatResultParam param_{};
  IrcCompatResultWork work_{};
};

TEST_F(IrcReward, TheItemsFitTheBagAndThePartnerIsLoggedEachTime) {
  struct {
    u16 before;
    u32 result, after;
  } cases[] = {{0, IRC_COMPAT_REWARD_GIVEN, 2}, {998, IRC_COMPAT_REWARD_GIVEN, 999}, {999, IRC_COMPAT_REWARD_BAG_FULL, 999}};
  u32 plays = Plays();
  for (auto c : cases) {
    TrainerLogSave_Init(Log());
    BagSave_SubItem(Bag(), IRC_COMPAT_REWARD_ITEM, (u16)Items());
    if (c.before) {
      ASSERT_TRUE(BagSave_AddItem(Bag(), IRC_COMPAT_REWARD_ITEM, c.before));
    }
    EXPECT_EQ(IrcCompatResult_GiveReward(&work_), c.result) << c.before;
    EXPECT_EQ(Items(), c.after) << c.before;
    EXPECT_EQ(Plays(), ++plays) << c.before;
    ASSERT_EQ(TrainerLogSave_CountEntries(Log()), 1u);
    EXPECT_TRUE(TrainerLogSave_WasMetToday(Log(), 4321));
    EXPECT_EQ(TrainerLogSave_GetEntryValue(Log(), 0), 90u);
    EXPECT_TRUE(TrainerLogSave_IsEntryMale(Log(), 0));
    // The log keeps seven characters and its end.
    EXPECT_EQ(std::memcmp(TrainerLogSave_GetEntryName(Log(), 0), peer_.player.name, 14), 0);
  }
  // Met today: no item, the log counts the meeting again.
  EXPECT_EQ(IrcCompatResult_GiveReward(&work_), IRC_COMPAT_REWARD_NONE);
  EXPECT_EQ(Items(), 999u);
  EXPECT_EQ(TrainerLogSave_GetEntryCount(Log(), 0), 2u);
  EXPECT_EQ(Plays(), plays + 1);
  // Without a game system nothing is given or recorded.
  param_.gameSystem = nullptr;
  EXPECT_EQ(IrcCompatResult_GiveReward(&work_), IRC_COMPAT_REWARD_NONE);
  EXPECT_EQ(Plays(), plays + 1);
}

// The x of the main screen's shown sprites in the digits' row (y 84).
std::vector<int> DigitXs() {
  std::vector<int> xs;
  for (u32 i = 0; i < 128; i++) {
    u16 a0, a1;
    std::memcpy(&a0, s_HW_OAM + i * 8, 2);
    std::memcpy(&a1, s_HW_OAM + i * 8 + 2, 2);
    if ((a0 & 0x300) == 0x200 || (a0 & 0xFF) != 84 - 8) continue;
    xs.push_back(a1 & 0x1FF);
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// The screen run whole: the steps play out, the digits show, the comment by
// the score, the touch gives the reward and a second touch ends it.
TEST_F(IrcReward, TheScreenRunsFromTheFlashToTheSecondTouch) {
  UseBagScreens();
  m2test::TextLayerZero();
  QJL_TextRndInitColorIndexLUT();
  m2test::QuietInput();
  QJL_OvlManagerInit(0, 20, 4, 4);
  struct {
    u8 score;
    u32 comment, items;
    bool medal;
    bool hundreds;
    std::vector<int> xs;  // the shown digits' sprites, 16 x 16 about the digit's place
  } cases[] = {{100, 12, 3, true, true, {84, 120, 156}},
               {0, 2, 1, false, false, {102, 138}}};  // the second run remakes heap 60
  for (auto c : cases) {
    TrainerLogSave_Init(Log());
    BagSave_SubItem(Bag(), IRC_COMPAT_REWARD_ITEM, (u16)Items());
    MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(gameData_));
    MedalBox_Init(box);
    param_.score = c.score;
    QJL_ProcMgr *mgr = CreateGameProcManager(0);
    QueueGameProc(mgr, -1, &IRC_COMPAT_RESULT_PROC_FUNCTIONS, &param_);
    IrcCompatResultWork *w = nullptr;
    u32 frames = 0, commentAt = 0, touches = 0;
    bool digitsSeen = false, hundredsSeen = false;
    int oamCheck = -1;
    while (QJL_ProcMgrUpdate(mgr) != 0 && frames < 3000) {
      frames++;
      QJL_VBlankUpdate();
      if (oamCheck > 0 && --oamCheck == 0) {
        EXPECT_EQ(DigitXs(), c.xs) << (int)c.score;
      }
      w = mgr->current ? (IrcCompatResultWork *)mgr->current->work : nullptr;
      if (w && w->stepSeq >= 3 && !digitsSeen && w->step == IrcCompatResult_ShowStep) {
        digitsSeen = true;
        oamCheck = 2;  // drawn next frame, in OAM at its vertical blank
        hundredsSeen = w->digits.actors[0] && ClActor_IsVisible(w->digits.actors[0]);
        EXPECT_TRUE(w->digits.actors[1] && ClActor_IsVisible(w->digits.actors[1])) << (int)c.score;
        EXPECT_TRUE(w->digits.actors[2] && ClActor_IsVisible(w->digits.actors[2])) << (int)c.score;
      }
      if (w && w->stepSeq == 5 && !commentAt) commentAt = w->lastMessage;
      // A touch every other frame once the screen waits for one.
      const bool touch = w && (w->stepSeq == 7 || w->stepSeq == 10) && frames % 2 == 0;
      if (touch) touches++;
      m2test::TouchAt(-1, 0);
      QJL_HIDUpdate(GCTX_HIDGetInstance());
      m2test::TouchAt(touch ? 40 : -1, 40);
      QJL_HIDUpdate(GCTX_HIDGetInstance());
      QJL_FadeUpdate();
    }
    ASSERT_LT(frames, 3000u) << (int)c.score;
    FreeGameProcManager(mgr);
    EXPECT_TRUE(digitsSeen);
    EXPECT_EQ(hundredsSeen, c.hundreds) << (int)c.score;
    EXPECT_EQ(commentAt, c.comment) << (int)c.score;
    EXPECT_EQ(touches, 2u) << (int)c.score;
    EXPECT_EQ(Items(), c.items) << (int)c.score;
    EXPECT_TRUE(TrainerLogSave_WasMetToday(Log(), 4321));
    EXPECT_EQ(MedalBox_GetMedalStatus(box, IRC_COMPAT_MEDAL) != 0, c.medal) << (int)c.score;
  }
}

} // namespace
