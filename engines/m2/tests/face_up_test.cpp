// The face-up portrait on the kit's field: one at a time, its layers and
// fade-in, the mouth's and eyes' frames on the screen, the blinks' spacing,
// and both ends: back to the field, or left in black.
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/face_up.h"
#include "m2/fade.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"

using namespace QZ_NS;

namespace face_up_test {

// Runs the face-up's start and end events on an open field and reads the outcome from the FaceUp
// record and the simulated display registers. SetUp gives the layers known priorities and keeps
// the enabled layers and layer 3's control, which the checks of the end compare with. Play takes
// an event through its fades; after that a test steps FaceUp_Task by hand, once a frame, to watch
// the mouth or the eyes. TearDown drops a face-up still there before the field closes.
class FaceUpTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/1/8/4");
    QJL_FadeCreate(0);
    if (QJL_HeapGetSize(21) == 0) QJL_HeapCreateChild(1, 21, 0x8000);
    Open(0, 4, 4);
    for (u32 i = 0; i < 4; i++) QJL_BGSysSetBGPriority(i, i);
    layers_ = QJL_BGSysGetEnabledBGsA();
    // The layer controls are 16 bits wide and two bytes apart, so layer 3's is at 3 × 2 = 6.
    before_ = GXi_Reg16(GX_REG_BG0CNT + 6);
  }
  void TearDown() override {
    if (field_) FaceUp_FreeNow(field_);
    GSYS_SetNowEvent(&sys_, nullptr);
    KitFieldTest::TearDown();
  }
  // The event to its end with fades and V-blank each frame; the frames.
  int Play(GameEvent *event, int most = 400) {
    // A null event leaves the loop at once with 0 frames, which callers catch by asserting a count
    // other than 0. An event that does not finish gives the limit, 400.
    GSYS_SetNowEvent(&sys_, event);
    int n = 0;
    for (; n < most && GSYS_GetNowEvent(&sys_); n++) {
      GSYS_UpdateEvents_game(&sys_);
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    return n;
  }
  u32 layers_ = 0;
  u16 before_ = 0;
};

TEST_F(FaceUpTest, OneAtATimeWithItsLayersAndAThirtyFrameFadeIn) {
  EXPECT_EQ(EventFaceUpEnd_Create(&sys_), nullptr) << "nothing to end";
  GameEvent *start = EventFaceUpStart_Create(1, 0, 0, &sys_, nullptr);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(EventFaceUpStart_Create(0, 0, 0, &sys_, nullptr), nullptr) << "a second start makes nothing";
  FaceUp *f = FaceUp_Get(field_);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, 1u);
  const int frames = Play(start);
  EXPECT_LT(frames, 400);
  // Out to black and back (at the player's fade speed), then 30 frames of
  // blending.
  EXPECT_GT(frames, 30);
  EXPECT_EQ(f->frame, 30u);
  // Lower numbers are in front: layer 1 comes first, then 3, then 2, with layer 0 at the back.
  const u32 priorities[4] = {3, 0, 2, 1};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(QJL_BGSysGetBGPriority(i), priorities[i]) << i;
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsA() & PLANE_BG2);
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsA() & PLANE_BG3);
  const u16 control = GXi_Reg16(GX_REG_BG0CNT + 6);
  // The mask leaves out bits 0-1 (the priority, checked above), 6 and 13. The rest must be 0x80 +
  // 0x200 + 4 = 0x284: 256 colours, screen base 2 and character base 1.
  EXPECT_EQ(control & 0xDFBC, (1u << 7) | (2u << 8) | (1u << 2));
  // The end puts layer 3's control back.
  ASSERT_LT(Play(EventFaceUpEnd_Create(&sys_)), 400);
  EXPECT_EQ(GXi_Reg16(GX_REG_BG0CNT + 6) & 0xDFBC, (u32)(before_ & 0xDFBC));
}

TEST_F(FaceUpTest, TheMouthRunsItsFramesOntoTheScreenAndRestsOnTheFirst) {
  FaceUpAnim a{};
  a.idle = 0;
  a.duration = 2;
  const u32 frames[4] = {0, 1, 2, 1};
  std::vector<u16> firstEntries;
  // Picture n starts at entry 388 + n × 8, so picture 2 is at 404. 40 calls are far more than one
  // cycle needs, so a second cycle would show as extra entries.
  for (int call = 0; call < 40; call++) {
    FaceUpAnim_Update(frames, 4, 388, 8, 4, &a);
    if (a.uploadPending) {
      firstEntries.push_back(a.rows[0][0]);
      EXPECT_EQ(a.rows[1][3], a.rows[0][0] + 4 + 3) << "the second row, last column";
      a.uploadPending = 0;  // as the V-blank task takes it
    }
  }
  // One cycle of four pictures two frames apart, then at rest.
  EXPECT_EQ(firstEntries, (std::vector<u16>{388, 396, 404, 396}));
  EXPECT_EQ(a.index, 0u);
  EXPECT_EQ(a.idle, 1u);
  // An upload still pending holds the animation.
  a.idle = 0;
  a.uploadPending = 1;
  FaceUpAnim_Update(frames, 4, 388, 8, 4, &a);
  EXPECT_EQ(a.index, 0u);
}

TEST_F(FaceUpTest, TheEyesBlinkAtOnceThenEightyToNinetyNineFramesAfterTheLast) {
  ASSERT_NE(Play(EventFaceUpStart_Create(0, 0, 0, &sys_, nullptr)), 0);
  FaceUp *f = FaceUp_Get(field_);
  ASSERT_NE(f, nullptr);
  std::vector<int> blinks;
  for (int frame = 0; frame < 600; frame++) {
    // Read before the task, which draws a new countdown in the frame where it finds 0. After a
    // draw of 80 the next blink is 81 frames later, hence the - 1 in the checks below.
    const u16 countdown = f->blinkCountdown;
    FaceUp_Task(nullptr, f);
    if (countdown == 0) blinks.push_back(frame);
    QJL_VBlankUpdate();
  }
  ASSERT_GE(blinks.size(), 3u);
  EXPECT_EQ(blinks[0], 0) << "the first blink on the first frame";
  for (size_t i = 1; i < blinks.size(); i++) {
    EXPECT_GE(blinks[i] - blinks[i - 1] - 1, 80);
    EXPECT_LE(blinks[i] - blinks[i - 1] - 1, 99);
  }
}

TEST_F(FaceUpTest, TheMouthMovesWhileTheTextPrintsAndRestsWhenItIsDoneUntilTheNextMessage) {
  FieldScriptSubEvent_ResetAll();
  ScriptWork *work = ScriptWork_Create(kFieldHeap, &sys_, nullptr, 5, 0);
  FieldScriptEnvInit init{0, 5, 0, 0, work};
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, kFieldHeap);
  PlainWin window{};
  setMapDisplayInfoPtr(env, &window);
  FieldScriptSubEvent_Register(FACE_UP_TEXT_SUB_EVENT);
  ASSERT_NE(Play(EventFaceUpStart_Create(0, 0, 0, &sys_, env)), 0);
  FaceUp *f = FaceUp_Get(field_);
  ASSERT_NE(f, nullptr);
  auto frames = [&](int n, u32 state) {
    int moves = 0;
    window.streamState = state;
    for (int i = 0; i < n; i++) {
      FaceUp_Task(nullptr, f);
      // An upload pending after the task means a new mouth picture. The V-blank task has to clear
      // it in the same frame, because a pending one holds the animation.
      moves += f->mouth.uploadPending != 0;
      FaceUp_VBlankTask(nullptr, f);
      EXPECT_EQ(f->mouth.uploadPending, 0u) << "written in the V-blank";
    }
    return moves;
  };
  // Finished text before any printing: the mouth waits for the message.
  EXPECT_EQ(frames(10, 2), 0);
  EXPECT_EQ(f->talkOver, 0u);
  EXPECT_GT(frames(30, 0), 4) << "moving while the text prints";
  // Finished text ends the talk only now that printing has been seen, and one frame of it is
  // enough.
  frames(1, 2);
  EXPECT_EQ(f->talkOver, 1u);
  // These frames let the cycle under way play out to its first picture.
  frames(20, 2);
  EXPECT_EQ(f->mouth.index, 0u) << "the cycle ends on the first frame";
  EXPECT_EQ(frames(20, 0), 0) << "the talk is over: printing no longer moves it";
  FaceUp_StartTalk(field_);
  EXPECT_EQ(f->talkOver, 0u);
  EXPECT_EQ(f->waitingForText, 1u);
  EXPECT_GT(frames(20, 0), 0) << "the next message moves it again";
  // The face-up was given env, so it goes first, then env, then the work that env was made with.
  FaceUp_FreeNow(field_);
  FieldScriptSubEvent_ResetAll();
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
}

TEST_F(FaceUpTest, TheEndGoesBackToTheFieldOrStaysBlack) {
  for (u16 style : {(u16)0, (u16)1}) {
    SCOPED_TRACE(style ? "ends in black" : "back to the field");
    ASSERT_NE(Play(EventFaceUpStart_Create(2, 0, style, &sys_, nullptr)), 0);
    GameEvent *end = EventFaceUpEnd_Create(&sys_);
    ASSERT_NE(end, nullptr);
    EXPECT_LT(Play(end), 400);
    EXPECT_EQ(FaceUp_Get(field_), nullptr) << "freed";
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(QJL_BGSysGetBGPriority(i), i);
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), layers_);
    EXPECT_EQ(GX_GetMasterBrightness(), style ? -16 : 0);
    EXPECT_EQ(GXS_GetMasterBrightness(), style ? -16 : 0);
    // Style 1 leaves -16, full black, so the brightness is put back for the starts that follow.
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
  }
  // Dropped at once, it restores the same.
  GameEvent *start = EventFaceUpStart_Create(0, 0, 0, &sys_, nullptr);
  ASSERT_NE(start, nullptr);
  // The event is freed unplayed and the face-up outlives it, so FaceUp_FreeNow has to remove it
  // without an end event.
  GameEvent_Free(start);
  FaceUp_FreeNow(field_);
  EXPECT_EQ(FaceUp_Get(field_), nullptr);
}

} // namespace face_up_test
