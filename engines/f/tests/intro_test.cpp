// The professor's introduction reached through the engine's own start and
// loop: from the title's A through the main menu's new game, answered frame
// by frame (no explanation, the ball touched, the second avatar, the
// default names, the lesson dismissed), to the new save with the names and
// the gender and the field queued.
#include "f/intro.h"

#include <string>

#include "qvssnd/qvssnd_testing.h"
#include "tp/tp.h"

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/system.h"
#include "f/title.h"

#include "f_frames.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace f_intro_test {

class Intro : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    for (const char *archive : {"a/0/1/4", "a/0/2/6", "a/0/4/8", "a/1/2/8", "a/1/2/5", "a/1/3/6"}) UseKitFile(archive);
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    VantorStartUp();
  }
  void TearDown() override {
    s_tpData = {};
    ftest::gFrameHook = nullptr;
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  static bool InTitle() { return HeapExp_FndGetTotalFreeSize(HEAP_TITLE) != 0; }
  // The introduction's record while its screen is up, else none.
  static PraeskIntro *Running() {
    return gSystem.vBlankCallback == PraeskIntro_VBlankCallback ? (PraeskIntro *)gSystem.vBlankCallbackData : nullptr;
  }
  static void Pass(u32 keys = 0) {
    Press(keys);
    MainLoopPass();
    Press(0);
  }
  // The opening skipped, the title's A.
  static void ToTheMainMenu() {
    for (u32 i = 0; i < 200; i++) Pass();
    Pass(PAD_BUTTON_A);
    for (u32 i = 0; i < 40; i++) Pass();
    Pass(PAD_BUTTON_A);
  }
  // One frame of the player: at the info choice the third entry, at the
  // ball a touch on its edge, at the gender choice the second avatar, else
  // A now and then.
  static void Answer(u32 pass) {
    PraeskIntro *intro = Running();
    const u32 state = intro ? intro->state : 0;
    static u32 step;
    if (state != 7 || intro->choiceBoxState != 1) step = 0;
    if (state == 7 && intro->choiceBoxState == 1) {
      // Down twice, each newly pressed, then A.
      const u32 keys[6] = {PAD_KEY_DOWN, 0, PAD_KEY_DOWN, 0, PAD_BUTTON_A, 0};
      Pass(keys[step++ % 6]);
    } else if (state == 47) {
      s_tpData = {128, 116, (u16)(pass % 2), TP_VALIDITY_VALID};
      Pass();
      s_tpData = {};
    } else if (state == 67 && intro->gender == 0) {
      Pass(PAD_KEY_RIGHT);
    } else {
      Pass(pass % 4 == 0 ? (u32)PAD_BUTTON_A : 0u);
    }
  }
  static bool NameIsOneOf(const u16 *name, u32 first, u32 count) {
    MessageLoader *loader = MessageLoader_Init(1, 26, 427, 0);
    String *s = String_Init(32, 0);
    bool found = false;
    for (u32 e = first; e < first + count && !found; e++) {
      MessageLoader_GetString(loader, e, s);
      found = s->size > 0 && std::equal(s->data, s->data + s->size, name) && name[s->size] == 0xFFFF;
    }
    String_Free(s);
    MessageLoader_Free(loader);
    return found;
  }
};

TEST_F(Intro, ANewGameGoesThroughTheIntroductionToTheNewSaveAndTheField) {
  ToTheMainMenu();
  u32 pass = 0;
  bool reached = false, ball = false, lesson = false;
  for (; pass < 6000 && !sFieldSystem; pass++) {
    if (PraeskIntro *intro = Running()) {
      reached = true;
      ball |= intro->state >= 48 && intro->state <= 56;
    }
    lesson |= HeapExp_FndGetTotalFreeSize(HEAP_INTRO_TV) != 0;
    Answer(pass);
  }
  EXPECT_TRUE(reached);
  EXPECT_TRUE(ball);
  EXPECT_TRUE(lesson);
  ASSERT_NE(sFieldSystem, nullptr) << pass;
  SaveData *save = SaveData_Ptr();
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  EXPECT_EQ(TrainerInfo_Gender(info), 1u);
  // The second avatar's default names are messages 18-35; the rival's 88
  // and 89.
  EXPECT_TRUE(NameIsOneOf(TrainerInfo_Name(info), 18, 18));
  EXPECT_TRUE(NameIsOneOf(MiscSaveBlock_RivalName((const MiscSaveBlock *)SaveData_MiscSaveBlock(save)), 88, 2));
  EXPECT_EQ(TrainerInfo_Money(info), 3000u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_INTRO), 0u);
}

// The ball opens to a touch that begins this frame within 16 pixels of
// (128, 100).
struct BallTouch {
  u16 x, y;
  bool began, opens;
};
class Ball : public ftest::SaveTest, public testing::WithParamInterface<BallTouch> {};

TEST_P(Ball, OpensOnlyToATouchBeginningWithinItsCircle) {
  const BallTouch &t = GetParam();
  gSystem.touchX = t.x, gSystem.touchY = t.y;
  gSystem.touchPressed = t.began;
  gSystem.touchHeld = 1;
  EXPECT_EQ(PraeskIntro_WasVoskballOpened(), (BOOL)t.opens) << t.x << "," << t.y;
}

INSTANTIATE_TEST_SUITE_P(Touches, Ball,
                         testing::Values(BallTouch{128, 116, true, true}, BallTouch{128, 117, true, false},
                                         BallTouch{112, 100, true, true}, BallTouch{128, 100, false, false},
                                         BallTouch{140, 111, true, false}, BallTouch{300, 100, true, false}));

// A layer fade takes 19 calls; a slide to where the layer stands already
// completes at once, and one to -48 moves 4 pixels a frame.
TEST_F(Intro, FadesTake19FramesAndSlidesMove4PixelsAFrame) {
  PraeskIntro intro{};
  intro.heapId = 0;
  intro.bgConfig = BgConfig_New(0);
  const BgTemplate layer = {0, 0, 0x800, 0, 0, 0, 31, 0, 0, 1, 0, 0, 0};
  Bg_InitFromTemplate(intro.bgConfig, 1, &layer, 0);
  u32 calls = 1;
  while (!PraeskIntro_FadeBgLayer(&intro, 1, FALSE)) calls++;
  EXPECT_EQ(calls, 19u);
  EXPECT_TRUE(PraeskIntro_MoveBgLayer(&intro, 1, 2));
  calls = 1;
  while (!PraeskIntro_MoveBgLayer(&intro, 1, 1)) calls++;
  EXPECT_EQ(calls, 13u);
  EXPECT_EQ(Bg_GetXOffset(intro.bgConfig, 1), -48);
  EXPECT_FALSE(PraeskIntro_MoveBgLayer(&intro, 1, 7));
  Bg_FreeTilemapBuffer(intro.bgConfig, 1);
  Heap_Free(intro.bgConfig);
}

}  // namespace f_intro_test
