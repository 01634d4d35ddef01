// The closing scenes as the game clear and the lost battle start them: the
// staff roll over the kit's credits and over faulty ones, the end screen and
// the message after a lost battle, each run by the game system frame by frame.
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "kit_staff_roll.h"
#include "gx/gx_g2.h"
#include "m2/battle_lose_message.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/event_game_clear.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/save_control.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/staff_roll.h"
#include "m2/text_rnd.h"
#include "m2/the_end.h"
#include "m2/wipe.h"
#include "romfix/romfix.h"

namespace closing_scenes_test {

namespace k = QZ_NS;
using m2kit::CreditRecord;

constexpr int kFrames = 20000;  // more than any scene lasts without a key

// The scenes run by a process manager of their own, over a new game's data,
// with the heap they need free under heap 1.
class ClosingScenes : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    k::sWork = &frame_;
    VBlankTasks(&frame_);
    k::MATH_InitRand32(&frame_.lc, 1);
    gd_ = StartGameData();
    k::QJL_TextRndInit(0);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/2/6", "a/1/6/2", "a/2/1/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    mgr_ = k::QJL_ProcMgrCreate(0);
  }
  void TearDown() override {
    if (mgr_) k::QJL_ProcMgrFree(mgr_);
    k::SaveControl_Free();
    k::sWork = nullptr;
    M2Test::TearDown();
  }
  // Archive 215 with these credits and no pictures.
  static void UseCredits(const std::vector<CreditRecord> &credits) {
    std::vector<romfix::Bytes> members(33);
    members[1] = m2kit::CreditsFile(credits);
    ASSERT_TRUE(romfix::WriteFile("a/2/1/5", romfix::Varc(members)));
  }
  // The staff roll's parameter as the game clear builds it.
  k::StaffRollParam *RollParam(s32 mode) {
    clear_ = {};
    clear_.mode = mode;
    clear_.gameData = gd_;
    clear_.playerInfo = k::GetGameDataPlayerInfo(gd_);
    k::SetGameClearStaffRollParam(&clear_);
    return &clear_.staffRoll;
  }
  void Start(s32 ovl, const k::PROC_FUNCTIONS *funcs, void *param) { k::QJL_ProcMgrQueueProc(mgr_, ovl, funcs, param); }
  void Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    k::GCTX_HIDUpdate();
    k::QJL_ProcMgrUpdate(mgr_);
    k::QJL_WipeMain();
    k::QJL_FadeUpdate();
    k::QJL_VBlankUpdate();
    m2test::HoldKeys(0);
    k::GCTX_HIDUpdate();
  }
  bool Running() { return mgr_->current != nullptr; }
  template <class W>
  W *Work() {
    return Running() ? (W *)mgr_->current->work : nullptr;
  }
  // Frames until the process has ended, or -1.
  int RunOut(u32 keys = 0) {
    for (int n = 0; n < kFrames; n++) {
      if (!Running()) return n;
      Frame(keys);
    }
    return -1;
  }
  // The roll reached with its first record to take.
  k::StaffRollWork *ToRoll() {
    for (int n = 0; n < kFrames; n++) {
      Frame();
      if (k::StaffRollWork *w = Work<k::StaffRollWork>(); w && w->state == k::SRSEQ_ROLL) return w;
    }
    return nullptr;
  }
  k::GameData *gd_ = nullptr;
  k::QJL_ProcMgr *mgr_ = nullptr;
  k::QJL_FrameWork frame_{};
  k::GameClearWork clear_{};
};

// Non-zero pixels of one pixel row of a 4-bit window.
int InkOnRow(const k::QJL_Bitmap *b, u32 y) {
  int n = 0;
  const u8 *px = k::QJL_BitmapGetPixelData(b);
  for (u32 column = 0; column < 32; column++)
    for (u32 i = 0; i < 4; i++) n += px[((y / 8) * 32 + column) * 32 + (y % 8) * 4 + i] != 0;
  return n;
}

TEST_F(ClosingScenes, TheRollInModeOneEndsOnStartAndShowsNoPicture) {
  k::StaffRollParam *p = RollParam(1);
  ASSERT_EQ(p->later, 1);
  Start(k::OVL_STAFF_ROLL, &k::STAFF_ROLL_PROC_FUNCTIONS, p);
  k::StaffRollWork *w = ToRoll();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->recordCount, m2kit::KitCredits().size());
  EXPECT_EQ(w->pairCount, 1u);
  EXPECT_EQ(w->pairToDraw, 1u) << "the pair is drawn during the logo";
  // The picture record is reached and the player never runs.
  for (int n = 0; n < 200 && w->current <= 10; n++) Frame();
  ASSERT_GT(w->current, 10);
  for (int n = 0; n < 20; n++) Frame();
  EXPECT_EQ(k::QJL_BGSysGetEnabledBGsA() & k::PLANE_BG0, 0u);
  EXPECT_EQ(w->picture.state, 1u) << "the command set it up; nothing played it";
  Frame(k::KEY_START);
  EXPECT_EQ(w->state, k::SRSEQ_WAIT_WIPE);
  EXPECT_EQ(w->afterWipe, k::SRSEQ_EXIT);
  const int left = RunOut();
  EXPECT_GE(left, 1);
  EXPECT_LT(left, 100) << "the notices are skipped";
}

TEST_F(ClosingScenes, TheFullRollScrollsItsLinesShowsThePictureAndPlaysTheNotices) {
  Start(k::OVL_STAFF_ROLL, &k::STAFF_ROLL_PROC_FUNCTIONS, RollParam(0));
  k::StaffRollWork *w = ToRoll();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->lower, nullptr);
  const k::QJL_Bitmap *lower = k::BmpWin_GetBitmap(w->lower);
  // Record 4 starts the pair: copied below the screen, then it rises a row a frame.
  for (int n = 0; n < 200 && w->current < 6; n++) Frame();
  ASSERT_EQ(w->current, 6);
  const int ink = InkOnRow(lower, 192 + 4);
  EXPECT_GT(ink, 0);
  Frame();
  EXPECT_EQ(InkOnRow(lower, 192 + 3), ink) << "one pixel row up a frame";
  bool pictureShown = false, notices = false;
  int frames = 0;
  for (; frames < kFrames && Running(); frames++) {
    if (k::QJL_BGSysGetEnabledBGsA() & k::PLANE_BG0) pictureShown = true;
    if (w->state == k::SRSEQ_NOTICES) notices = true;
    Frame();
  }
  EXPECT_FALSE(Running());
  EXPECT_TRUE(pictureShown);
  EXPECT_TRUE(notices);
  EXPECT_GT(frames, 2 * 200) << "two notice screens of 200 frames";
}

TEST_F(ClosingScenes, FaultyCreditsEndTheRollAndReachTheNotices) {
  const CreditRecord line = {0, 2, 0, 0, 0, 0, 0, 10, 0}, noText = {0xFFFF, 2, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char *what;
    std::vector<CreditRecord> credits;
  } cases[] = {
      {"three records, no end record", {line, noText, line}},
      {"a command above 9 yields", {{0xFFFF, 0, 12, 0, 0, 0, 0, 0, 0}, {0xFFFF, 0, 5, 0, 0, 0, 0, 0, 0}}},
      {"a line drawn past the end", {{0xFFFF, 0, 7, 200, 0, 0, 0, 0, 0}, noText}},
      {"colour and font past their tables", {{0, 1, 0, 0, 99, 7, 0, 10, 0}}},
      {"an empty file", {}},
  };
  for (const Case &t : cases) {
    SCOPED_TRACE(t.what);
    UseCredits(t.credits);
    Start(k::OVL_STAFF_ROLL, &k::STAFF_ROLL_PROC_FUNCTIONS, RollParam(0));
    k::StaffRollWork *w = ToRoll();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->recordCount, t.credits.size());
    int rollFrames = 0;
    while (w->state == k::SRSEQ_ROLL && rollFrames < 100) Frame(), rollFrames++;
    EXPECT_LT(rollFrames, 100);
    EXPECT_EQ(w->afterWipe, k::SRSEQ_NOTICES);
    EXPECT_GE(RunOut(), 0);
  }
}

TEST_F(ClosingScenes, MoreThanSixtyFourPairsDrawTheRestWhenReached) {
  std::vector<CreditRecord> credits;
  for (u32 p = 0; p < 66; p++) {
    credits.push_back({0, 1, 0, 0, 0, 0, 0, 10, 0});
    credits.push_back({1, 0, 0, 0, 0, 1, 0, 140, 0});
  }
  credits.push_back({0xFFFF, 0, 5, 0, 0, 0, 0, 0, 0});
  UseCredits(credits);
  Start(k::OVL_STAFF_ROLL, &k::STAFF_ROLL_PROC_FUNCTIONS, RollParam(0));
  k::StaffRollWork *w = ToRoll();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pairCount, 64u);
  EXPECT_EQ(w->pairToDraw, 64u);
  for (int n = 0; n < 400 && w->current < 128; n++) Frame();
  ASSERT_EQ(w->current, 128);
  Frame();  // the wait of the last shown pair
  const u16 before = w->current;
  Frame();
  EXPECT_EQ(w->current, before + 2) << "the 65th pair's two lines run in one frame";
  EXPECT_GE(RunOut(), 0);
}

TEST_F(ClosingScenes, TheEndScreenListensOnlyAfterItsFadeIn) {
  s32 kanji = 0;
  Start(k::OVL_THE_END, &k::THE_END_PROC_FUNCTIONS, &kanji);
  Frame(k::KEY_A);  // during the fade in: not taken
  for (int n = 0; n < 100; n++) Frame();
  ASSERT_TRUE(Running());
  EXPECT_FALSE(k::QJL_FadeIsRunning());
  Frame(k::KEY_X);
  EXPECT_TRUE(Running()) << "only A, B and Start close it";
  Frame(k::KEY_B);
  EXPECT_TRUE(k::QJL_FadeIsRunning());
  EXPECT_GT(RunOut(), 1);
}

TEST_F(ClosingScenes, TheLostBattleMessageWaitsForAOrBAfterItsFadeIn) {
  // The lost battle's record, as its event fills it for a healing centre.
  k::BattleLoseWork lose = {nullptr, 1, k::GetGameDataPlayerInfo(gd_)};
  Start(k::OVL_BATTLE_LOSE_MESSAGE, &k::BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS, &lose);
  Frame();  // the process starts
  Frame();  // its screen is built
  k::BattleLoseMessageWork *w = Work<k::BattleLoseMessageWork>();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->window, nullptr);
  // The text is drawn at once, in the letter colour over the background.
  int letters = 0;
  const k::QJL_Bitmap *b = k::BmpWin_GetBitmap(w->window);
  const u8 *px = k::QJL_BitmapGetPixelData(b);
  for (u32 i = 0; i < k::QJL_BitmapCalcPixelDataSize(b); i++) letters += (px[i] & 0xF) == 1;
  EXPECT_GT(letters, 0);
  EXPECT_EQ(px[0] & 0xF, 15) << "the background";
  Frame(k::KEY_A);  // the fade in starts
  Frame(k::KEY_A);  // still fading
  for (int n = 0; n < 60; n++) Frame();
  ASSERT_TRUE(Running());
  m2test::TouchAt(100, 100);
  Frame();
  m2test::TouchAt(-1, 0);
  EXPECT_TRUE(Running()) << "a touch does not close it";
  Frame(k::KEY_A);
  EXPECT_GT(RunOut(), 1);
}

} // namespace closing_scenes_test
