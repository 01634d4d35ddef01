// The professor's introduction reached through the engine's own start and
// loop: from the title's A through the main menu's new game, answered frame
// by frame (no explanation, a key and then a touch at the ball, the second
// avatar, the default name rejected once, a preset rival name, the lesson
// dismissed), to the new save with the names and the gender and the field
// queued.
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
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/title.h"

#include "f_frames.h"
#include "naming_player.h"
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
  // What the player did, and saw, on the way.
  struct Road {
    bool keyAtTheBall = false, sawTheReminder = false, rejectedTheName = false, backToTheGender = false,
         presetRival = false;
    u32 step = 0, lastState = 0;
  };
  // One frame of the player: at the info choice the third entry; at the
  // ball a key first (the reminder), then a touch on the ball's edge; at
  // the gender choice the second avatar; the first name rejected; the
  // first preset rival name; else A now and then.
  static void Answer(u32 pass, Road *road) {
    // The naming screens: OK on the empty entry, the default name.
    static ftest::NamingPlayer naming;
    naming.Frame();
    if (sNamingScreenDummy || naming.touching) {
      Pass();
      return;
    }
    PraeskIntro *intro = Running();
    const u32 state = intro ? intro->state : 0;
    const bool choosing = intro && intro->choiceBoxState == 1;
    if (state != road->lastState) road->step = 0;
    road->lastState = state;
    // Down n times, each newly pressed, then A.
    auto pick = [road](u32 downs) {
      const u32 i = road->step++;
      Pass(i % 2 ? 0u : i / 2 < downs ? (u32)PAD_KEY_DOWN : i / 2 == downs ? (u32)PAD_BUTTON_A : 0u);
    };
    road->sawTheReminder |= state == 49;
    road->backToTheGender |= road->rejectedTheName && state == 63;
    if (state == 7 && choosing) {
      pick(2);
    } else if (state == 80 && choosing && !road->rejectedTheName) {
      if (road->step == 2) road->rejectedTheName = true;
      pick(1);
    } else if (state == 90 && choosing) {
      if (road->step == 2) road->presetRival = true;
      pick(1);
    } else if (state == 47 && !road->keyAtTheBall) {
      road->keyAtTheBall = true;
      Pass(PAD_BUTTON_B);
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
  u32 pass = 0, lessonFrom = 0, lessonTo = 0;
  bool reached = false, ball = false;
  Road road;
  for (; pass < 6000 && !sFieldSystem; pass++) {
    if (PraeskIntro *intro = Running()) {
      reached = true;
      ball |= intro->state >= 48 && intro->state <= 56;
    }
    const bool lesson = HeapExp_FndGetTotalFreeSize(HEAP_INTRO_TV) != 0;
    if (lesson && !lessonFrom) lessonFrom = pass;
    if (!lesson && lessonFrom && !lessonTo) lessonTo = pass;
    Answer(pass, &road);
  }
  EXPECT_TRUE(reached);
  EXPECT_TRUE(ball);
  EXPECT_TRUE(road.sawTheReminder);
  EXPECT_TRUE(road.backToTheGender);
  EXPECT_TRUE(road.presetRival);
  // The lesson: 150 dark frames, the fade in, the message for at least 241
  // frames whatever is pressed, the next A (one of each four frames), the
  // fade out.
  EXPECT_GE(lessonTo - lessonFrom, 150u + 6 + 241 + 6);
  EXPECT_LE(lessonTo - lessonFrom, 150u + 6 + 241 + 6 + 12);
  ASSERT_NE(sFieldSystem, nullptr) << pass;
  SaveData *save = SaveData_Ptr();
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  EXPECT_EQ(TrainerInfo_Gender(info), 1u);
  // The second avatar's default names are messages 18-35 of bank 427.
  EXPECT_TRUE(NameIsOneOf(TrainerInfo_Name(info), 18, 18));
  // The rival has the first preset name, message 37 of bank 389.
  {
    MessageLoader *loader = MessageLoader_Init(1, 26, INTRO_MESSAGE_BANK, 0);
    String *preset = String_Init(32, 0);
    MessageLoader_GetString(loader, fkit::kIntroRivalPresetFirst, preset);
    const u16 *rival = MiscSaveBlock_RivalName((const MiscSaveBlock *)SaveData_MiscSaveBlock(save));
    EXPECT_TRUE(preset->size > 0 && std::equal(preset->data, preset->data + preset->size, rival));
    String_Free(preset);
    MessageLoader_Free(loader);
  }
  // The new save's own part: the money, the bag's flag.
  EXPECT_EQ(TrainerInfo_Money(info), 3000u);
  EXPECT_TRUE(SystemFlag_CheckBagAcquired(SaveData_GetVarsFlags(save)));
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
