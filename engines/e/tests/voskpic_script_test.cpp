// The picture motion scripts: the kit's script of each sub-task kind frame
// by frame, the start's id, delay and mirror, the handheld's division by
// zero, and broken scripts ending with one line and their memory back.
#include <string>
#include <vector>

#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "gfx_fixture.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/voskpic.h"
#include "e/voskpic_script.h"

using namespace QZ_NS;

namespace e_voskpic_script_test {

// Plays motion scripts on one picture and reads the outcome from its attributes. Start hands a
// script to a slot, a call of SysTaskQueue_RunTasks is one frame of it, and sub_02017068 turns
// true once the slot has finished; Run ties the last two together. Tests with scripts of their own
// call Write before Start, which takes the script by its number from the archive. The free heap
// size is noted before the manager is made and compared after everything is released, so a script
// that keeps its memory fails the test that ran it.
class Scripts : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(ekit::kPictureArchive));
    etest::CopyKitFile(ekit::ArchivePath(ekit::kScriptArchive));
    // The queue lives in the fixture's own buffer, so it plays no part in the heap size noted
    // next.
    gSystem.mainQueue = SysTaskQueue_PlacementNew(8, queue_);
    free_ = HeapExp_FndGetTotalFreeSize(0);
    m_ = VoskpicManager_Create(0);
    const VoskpicTemplate t = {ekit::kPictureArchive, ekit::kShadowImage, ekit::kPicturePalette, 0, 0, 0};
    pic_ = VoskpicManager_CreateVoskpic(m_, &t, 128, 96, 0, 1, nullptr, nullptr);
    sys_ = sub_02016EDC(0, 2, 1);
  }
  void TearDown() override {
    // Both slots are stopped first, running or idle, while the picture they move still exists. The
    // script system goes next and the manager with its picture last.
    sub_02017088(sys_, 0);
    sub_02017088(sys_, 1);
    sub_02016F2C(sys_);
    VoskpicManager_Delete(m_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_);
    HeapTest::TearDown();
  }
  // Archive 90 with these scripts instead of the kit's.
  static void Write(const std::vector<romfix::FVoskAnimScript> &scripts) {
    std::vector<romfix::Bytes> m;
    for (const auto &s : scripts) m.push_back(s.Build());
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kScriptArchive), romfix::Varc(m)));
  }
  VoskpicScriptSlot *Start(u16 id, u16 delay = 0, u8 mirror = 0, u8 slot = 0) {
    const VoskpicScriptParams p = {id, delay, mirror};
    return sub_02016F40(sys_, pic_, &p, slot);
  }
  // Attribute `attr` after each frame until the script has finished.
  std::vector<int> Run(int attr, int frames = 12) {
    std::vector<int> seen;
    // The slot is asked before the frame is run, so the frame that ends the script is still
    // recorded and the last entry shows the picture put back. The frame limit ends the loop for a
    // script that doesn't finish.
    for (int f = 0; f < frames && !sub_02017068(sys_, 0); f++) {
      SysTaskQueue_RunTasks(gSystem.mainQueue);
      seen.push_back(Voskpic_GetAttr(pic_, attr));
    }
    return seen;
  }
  alignas(8) u8 queue_[1024];
  u32 free_ = 0;
  VoskpicManager *m_ = nullptr;
  Voskpic *pic_ = nullptr;
  VoskpicScriptSystem *sys_ = nullptr;
};

TEST_F(Scripts, EachKindMovesThePictureFrameByFrameAndTheEndPutsItBack) {
  struct Case {
    u16 id;
    int attr;
    std::vector<int> seen;
  };
  // The picture starts at 128, 96. Script 3's 139 and 144 are 128 plus 16 times the sine of 45 and
  // 90 degrees; script 6 moves by 4 to 132 and 136, then stops at 138 because 140 would pass the
  // limit.
  const Case cases[] = {
      {0, 0, {128}},
      {1, 0, {138, 138, 128}},
      {1, 1, {96, 106, 96}},
      {2, 0, {144, 128, 112, 128, 128}},  // a sine over a turn in 4 steps
      {3, 0, {139, 144, 139, 128, 128}},  // half a turn swept over 4
      {4, 0, {130, 133, 137, 128}},       // speed 2, then 3 and 4
      {5, 0, {138, 148, 158, 128}},       // 30 from the start value over 3
      {6, 0, {132, 136, 138, 128}},       // stopped at the limit 10
      {7, 0, {143, 128}},                 // the loop's body ran three times
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(Start(c.id), nullptr);
    EXPECT_EQ(Run(c.attr), c.seen);
    EXPECT_TRUE(sub_02017068(sys_, 0));
    EXPECT_EQ(Voskpic_GetAttr(pic_, 12), 256);
  }
}

TEST_F(Scripts, TheStartTakesTheDelayTheMirrorAndScriptZeroForAnUnknownId) {
  Start(1, 2);
  EXPECT_EQ(Run(0), (std::vector<int>{128, 128, 138, 138, 128}));
  // Had the delay of 5 been kept, five more entries of 128 would come before the script's own
  // frame.
  Start(143, 5);  // script 0, no delay
  EXPECT_EQ(Run(0), (std::vector<int>{128}));
  EXPECT_EQ(sys_->slots[0].animId, 0u);
  Start(1, 0, 1);
  EXPECT_EQ(Run(0), (std::vector<int>{118, 118, 128}));
  // Whether mirroring is allowed is given when the system is created, so a new one takes the old
  // one's place in sys_, where TearDown releases it.
  sub_02016F2C(sys_);
  sys_ = sub_02016EDC(0, 2, 0);  // mirroring not allowed
  Start(1, 0, 1);
  EXPECT_EQ(Run(0), (std::vector<int>{138, 138, 128}));
}

TEST_F(Scripts, DivisionByZeroGivesTheDividendAndModuloZero) {
  romfix::FVoskAnimScript s;
  // Variable 2 is the divisor and holds 0, the dividend is 7. The quotient stays 7, so x becomes
  // 128 + 7 = 135; the remainder is 0, so y stays 96.
  s.SetVar(2, 0).Cmd(9, {0, 18, 19, 7, 2}).Cmd(10, {1, 18, 19, 7, 2});
  s.SetTranslation(0, 8).SetTranslation(1, 9).ApplyTranslation().WaitFrame().End();
  Write({s});
  Start(0);
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_EQ(Voskpic_GetAttr(pic_, 0), 135);
  EXPECT_EQ(Voskpic_GetAttr(pic_, 1), 96);
}

TEST_F(Scripts, AScriptWaitsForItsPicturesFadeToEnd) {
  romfix::FVoskAnimScript s;
  s.Fade(0, 2, 0, 0x7FFF).WaitFade().SetVar(0, 10).SetTranslation(0, 8).ApplyTranslation().WaitFrame().End();
  Write({s});
  Start(0);
  // Drawing moves the fade on, running the tasks does not, so three frames without a draw leave
  // the script at its wait.
  for (int f = 0; f < 3; f++) SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_TRUE(Voskpic_ResumePaletteFade(pic_));
  EXPECT_EQ(Voskpic_GetAttr(pic_, 0), 128) << "still waiting";
  int draws = 0;
  while (Voskpic_ResumePaletteFade(pic_) && draws < 10) VoskpicManager_DrawAll(m_), draws++;
  ASSERT_FALSE(Voskpic_ResumePaletteFade(pic_));
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_EQ(Voskpic_GetAttr(pic_, 0), 138);
}

TEST_F(Scripts, ABrokenScriptEndsWithOneLineWithoutItsCommand) {
  struct Case {
    const char *name;
    romfix::FVoskAnimScript script;
    const char *line;
  };
  romfix::FVoskAnimScript reg8, form, command, cut, fifth, nested, target;
  reg8.SetVar(0, 10).SetTranslation(8, 8).ApplyTranslation();
  form.Cmd(6, {0, 17, 0, 3}).SetTranslation(0, 8).ApplyTranslation();
  command.Cmd(34, {});
  cut.Cmd(4, {0});
  // Four sub-tasks fit at once; the fifth round of this loop asks for one too many.
  for (int i = 0; i < 5; i++) fifth.Transform(3, 24, 5, {35, 30, 3, 0});
  nested.Loop(2).Loop(2);
  // Target 12 stands where the working scripts pass 8 for x or 9 for y.
  target.SetVar(0, 10).Cmd(23, {0, 12}).ApplyTranslation();
  const Case cases[] = {
      {"register", reg8, "a register of 8 or more"},   {"form", form, "an unknown operand form"},
      {"command", command, "an unknown command"},      {"cut", cut, "the script ends inside a command"},
      {"fifth", fifth, "a fifth sub-task"},            {"nested", nested, "a loop inside a loop"},
      {"target", target, "an unknown target"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Write({c.script});
    Start(0);
    // Capturing begins after Start, so the text counted comes from the one frame that meets the
    // error. A second newline would mean another report.
    testing::internal::CaptureStderr();
    SysTaskQueue_RunTasks(gSystem.mainQueue);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_TRUE(sub_02017068(sys_, 0));
    EXPECT_EQ(Voskpic_GetAttr(pic_, 0), 128);  // nothing moved
  }
}

TEST_F(Scripts, AScriptThatNeverYieldsEndsAfter256Commands) {
  Start(8);
  testing::internal::CaptureStderr();
  SysTaskQueue_RunTasks(gSystem.mainQueue);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("256 commands"), std::string::npos);
  EXPECT_TRUE(sub_02017068(sys_, 0));
  // The count can still be read from the slot after the script has ended.
  EXPECT_EQ(sys_->slots[0].cmdCount, 256);
}

TEST_F(Scripts, StoppingARunningSlotGivesItsScriptBackAndABusySlotRefusesAStart) {
  ASSERT_NE(Start(1, 0, 0, 1), nullptr);
  EXPECT_FALSE(sub_02017068(sys_, 1));
  // Keeps anything the two refusals print out of the test's output; the text itself is not
  // checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Start(2, 0, 0, 1), nullptr);
  EXPECT_EQ(Start(2, 0, 0, 2), nullptr);  // past the slots
  testing::internal::GetCapturedStderr();
  // Stopping also clears the slot's script pointer. TearDown counts on a further stop being
  // harmless, as it stops both slots whatever their state.
  sub_02017088(sys_, 1);
  EXPECT_TRUE(sub_02017068(sys_, 1));
  EXPECT_EQ(sys_->slots[1].script, nullptr);
  sub_02017088(sys_, 1);  // idle: nothing
  EXPECT_TRUE(sub_02017068(sys_, 0));
}

} // namespace e_voskpic_script_test
