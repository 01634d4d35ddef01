// Creature animation scripts: loops, transforms and their waits, reverse
// and the Y normalisation, broken scripts ended with a line, and the kit
// creature's script moving its quad over the frames.
#include "system_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "fkit.h"
#include "g3_seen.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::FVoskAnimScript;

namespace f_voskel_anim_test {

// Each test writes its script archive, starts a script on the fixture's own sprite and then runs
// the frames by hand: a script moves on only when Frame() executes the main task list.
class VoskelAnims : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    // The task manager works inside taskMemory_, so the vector must keep its size from here on;
    // growing it could move the storage away from under the tasks.
    taskMemory_.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, taskMemory_.data());
    std::memset(&sprite_, 0, sizeof sprite_);
    sprite_.flags = 1;
    sprite_.x = 100;
    sprite_.y = 60;
    sprite_.scaleX = sprite_.scaleY = 256;
    manager_ = VoskelAnimManager_New(0, 2, 1);
    ASSERT_NE(manager_, nullptr);
  }
  // Both slots are emptied before the manager that holds them is freed. A test may have emptied
  // one already, which is fine, since a second delete changes nothing.
  void TearDown() override {
    VoskelAnimManager_DeleteAnim(manager_, 0);
    VoskelAnimManager_DeleteAnim(manager_, 1);
    VoskelAnimManager_Free(manager_);
    SystemTest::TearDown();
  }
  // Archive 94 of these scripts, members 0 on.
  static void Scripts(const std::vector<romfix::Bytes> &members) {
    // Archive 94 is the file a/0/9/4. Each call writes it anew, so a test calls this before the
    // Start that is to play from it.
    std::filesystem::create_directories("a/0/9");
    ASSERT_TRUE(romfix::WriteFile("a/0/9/4", romfix::Varc(members)));
  }
  // The script goes to slot 0 each time, so a test that plays several in turn deletes slot 0
  // between them.
  VoskelAnim *Start(u16 id, u16 delay = 0, u8 reverse = 0) {
    const VoskelAnimTemplate t{id, delay, reverse};
    return VoskelAnimManager_InitAnim(manager_, &sprite_, &t, 0);
  }
  static void Frame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  s32 Attr(u32 id) const { return VoskelSprite_GetAttribute(&sprite_, id); }
  std::vector<u8> taskMemory_;
  VoskelSprite sprite_{};
  VoskelAnimManager *manager_ = nullptr;
};

// The sprite is changed after Start, so the end has to bring back the values held at the start: x
// from 5 to 100, scale x from 99 to 256. With a delay of 2, two frames pass idle and the script
// runs in the third.
TEST_F(VoskelAnims, AnEndAloneRestoresTheStartAfterTheDelay) {
  Scripts({FVoskAnimScript().End().Build()});
  Start(0, 2);
  sprite_.x = 5;
  sprite_.scaleX = 99;
  Frame();
  Frame();
  EXPECT_FALSE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
  Frame();
  EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
  EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_X), 100);
  EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_SCALE_X), 256);
  // Deleting it again changes nothing.
  VoskelAnimManager_DeleteAnim(manager_, 0);
  EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
}

// Var 0 holds the 1 that each pass adds, so offset y counts the passes. A count of 0 still gives
// one pass, and three passes fit in a single frame because nothing in the body waits.
TEST_F(VoskelAnims, ALoopRunsItsBodyCountTimesAndAtLeastOnce) {
  for (s32 count : {0, 1, 3}) {
    Scripts({FVoskAnimScript()
                 .SetVar(0, 1)
                 .Loop(count)
                 .AddSpriteAttribute(VOSKEL_SPRITE_ATTR_OFFSET_Y, 0)
                 .LoopEnd()
                 .End()
                 .Build()});
    sprite_.offsetY = 0;
    Start(0);
    Frame();
    EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_OFFSET_Y), count < 1 ? 1 : count) << count;
    VoskelAnimManager_DeleteAnim(manager_, 0);
  }
}

// The first frame stops at the wait with both amounts set but not applied, so x is still 100. The
// second applies 8 + 3, negated by the reverse flag, which gives 89. The second wait keeps the end
// from putting x back before the check.
TEST_F(VoskelAnims, TranslationsReachTheSpriteOnlyWhenApplied) {
  Scripts({FVoskAnimScript()
               .SetVar(1, 8)
               .SetTranslation(1, 8)
               .UpdateAttribute(10, 3, 22)  // offset x
               .WaitFrame()
               .ApplyTranslation()
               .WaitFrame()
               .End()
               .Build()});
  Start(0, 0, 1);
  Frame();
  EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_X), 100);
  Frame();
  EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_X), 100 - 8 - 3);  // reversed: to the left
}

// From y 60, a scale change of 64 is worth 8 pixels. Mode 29 follows it both ways: shrinking
// lowers the sprite to 68, growing raises it to 52. Mode 27 moves it only when it shrinks, and
// mode 28 leaves it at 60 there.
TEST_F(VoskelAnims, YNormalisationFollowsItsMode) {
  struct Case {
    u32 mode;
    s32 delta;
    s32 y;
  } cases[] = {{29, -64, 68}, {27, 64, 60}, {27, -64, 68}, {28, -64, 60}, {29, 64, 52}};
  for (const Case &c : cases) {
    Scripts({FVoskAnimScript()
                 .SetYNormalization(c.mode)
                 .UpdateAttribute(13, c.delta, 22)  // scale delta y
                 .ApplyScaleAndRotation()
                 .WaitFrame()
                 .End()
                 .Build()});
    // The last case stopped at its wait, before its End, so y is put back by hand.
    sprite_.y = 60;
    Start(0);
    Frame();
    EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_Y), c.y) << c.mode << " " << c.delta;
    EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_SCALE_Y), 256 + c.delta);
    VoskelAnimManager_DeleteAnim(manager_, 0);
  }
}

// Dividing by zero keeps the dividend (7) and its modulo is 0. Negative operands round toward
// zero: -7 / 2 is -3, with -1 left over. A transform over 0 frames sets its end value of 12 in the
// same frame and leaves its slot free.
TEST_F(VoskelAnims, DivisionsByZeroAndEmptyDurationsHaveTheirRules) {
  Scripts({FVoskAnimScript()
               .Divide(0, 7, 0)
               .Modulo(1, 7, 0)
               .Divide(2, -7, 2)
               .Modulo(3, -7, 2)
               .Transform(3, 24, 0, {35, 12, 0, 0})  // linear even over 0 frames
               .WaitFrame()
               .End()
               .Build()});
  VoskelAnim *anim = Start(0);
  Frame();
  EXPECT_EQ(anim->vars[0], 7);
  EXPECT_EQ(anim->vars[1], 0);
  EXPECT_EQ(anim->vars[2], -3);
  EXPECT_EQ(anim->vars[3], -1);
  EXPECT_EQ(anim->values[2], 12);
  EXPECT_FALSE(anim->transforms[0].active);
}

// The ramp adds 3 a frame toward 10: 3, 6, 9, then 10 instead of 12. The fifth frame repeats 10
// because the wait ends only in the frame after the bound is reached. With speed 0 the bound is
// never met, so the transform stays active and the wait holds.
TEST_F(VoskelAnims, ABoundedRampStopsAtItsBoundAndNeverWithoutSpeed) {
  Scripts({FVoskAnimScript().Transform(4, 24, 0, {36, 3, 0, 10, 0}).WaitTransform().End().Build(),
           FVoskAnimScript().Transform(4, 24, 0, {36, 0, 0, 10, 0}).WaitTransform().End().Build()});
  VoskelAnim *anim = Start(0);
  std::vector<s32> ys;
  for (int f = 0; f < 5 && !VoskelAnimManager_HasAnimCompleted(manager_, 0); f++) {
    Frame();
    ys.push_back(anim->values[3]);
  }
  EXPECT_EQ(ys, (std::vector<s32>{3, 6, 9, 10, 10}));
  EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
  VoskelAnimManager_DeleteAnim(manager_, 0);
  anim = Start(1);
  for (int f = 0; f < 50; f++) Frame();
  EXPECT_FALSE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
  EXPECT_TRUE(anim->transforms[0].active);
}

// Four transforms of one length end in one frame: that frame shows all four
// end values, and the script goes on past its wait only in the next one.
TEST_F(VoskelAnims, FourTransformsEndingTogetherShowTheirEndsBeforeTheScriptGoesOn) {
  Scripts({FVoskAnimScript()
               .Transform(3, 24, 0, {35, 12, 3, 0})
               .Transform(3, 24, 0, {36, 6, 3, 0})
               .Transform(3, 24, 0, {37, 64, 3, 0})
               .Transform(3, 24, 0, {38, 32, 3, 0})
               .WaitTransform()
               .SetVar(0, 1)
               .WaitFrame()
               .End()
               .Build()});
  VoskelAnim *anim = Start(0);
  testing::internal::CaptureStderr();
  int ended = -1;
  for (int f = 0; f < 8 && ended < 0; f++) {
    Frame();
    const bool x = Attr(VOSKEL_SPRITE_ATTR_X) == 112, y = Attr(VOSKEL_SPRITE_ATTR_Y) == 66,
               sx = Attr(VOSKEL_SPRITE_ATTR_SCALE_X) == 256 + 64, sy = Attr(VOSKEL_SPRITE_ATTR_SCALE_Y) == 256 + 32;
    // As soon as one value is at its end, the other three must be too. Var 0 is still 0 then,
    // which shows that the wait has not let the script through.
    if (x || y || sx || sy) {
      EXPECT_TRUE(x && y && sx && sy) << "frame " << f << ": the four end values together";
      EXPECT_EQ(anim->vars[0], 0) << "frame " << f << ": still waiting";
      ended = f;
    }
  }
  ASSERT_GE(ended, 1) << "the transforms took their frames";
  for (const TransformFuncData &t : anim->transforms) EXPECT_FALSE(t.active);
  Frame();
  EXPECT_EQ(anim->vars[0], 1) << "the wait is over the frame after";
  // The WaitFrame after SetVar holds the script before its End, so x is not back at 100 yet.
  EXPECT_EQ(Attr(VOSKEL_SPRITE_ATTR_X), 112);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The archive has one script, so id 143 falls back to script 0. The delay of 30 is dropped with
// it: one frame is enough to finish.
TEST_F(VoskelAnims, AnIdPastTheScriptsPlaysScriptZeroAtOnce) {
  Scripts({FVoskAnimScript().End().Build()});
  VoskelAnim *anim = Start(143, 30);
  EXPECT_EQ(anim->animID, 0u);
  Frame();
  EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 0));
}

// Each script breaks one rule and must be ended in its first frame. The runaway one would run its
// body 300 times without a wait, so the limit of 256 commands stops it.
TEST_F(VoskelAnims, ABrokenScriptEndsWithOneLineAndItsCommandUndone) {
  std::vector<u32> loop300 = {11, 300, 4, 0, 1, 12};
  struct Case {
    const char *name;
    romfix::Bytes script;
    const char *line;
  } cases[] = {
      {"command 34", FVoskAnimScript().SetVar(0, 5).Cmd(34, {}).Build(), "a command past 33"},
      {"var 8", FVoskAnimScript().SetVar(8, 5).End().Build(), "a variable past 7"},
      {"selector 15", FVoskAnimScript().UpdateAttribute(15, 5, 22).End().Build(), "an unlisted value selector"},
      {"nested loop", FVoskAnimScript().Loop(2).Loop(2).End().Build(), "a loop inside a loop"},
      {"fifth transform",
       FVoskAnimScript()
           .Transform(2, 24, 5, {35, 1, 0, 9, 0})
           .Transform(2, 24, 5, {35, 1, 0, 9, 0})
           .Transform(2, 24, 5, {35, 1, 0, 9, 0})
           .Transform(2, 24, 5, {35, 1, 0, 9, 0})
           .Transform(2, 24, 5, {35, 1, 0, 9, 0})
           .End()
           .Build(),
       "a fifth transform"},
      {"cut operand", FVoskAnimScript().Cmd(4, {0}).Build(), "the script ends inside a command"},
      {"no end", FVoskAnimScript().SetVar(0, 1).Build(), "the script runs past its end"},
      {"runaway", FVoskAnimScript().Loop(300).SetVar(0, 1).LoopEnd().End().Build(), "256 commands in one frame"},
  };
  for (const Case &c : cases) {
    Scripts({c.script});
    VoskelAnim *anim = Start(0);
    anim->vars[0] = 0;
    testing::internal::CaptureStderr();
    Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << c.name << ": " << err;
    // The first newline is also the last character, so exactly one line was written.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << c.name << ": one line";
    EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 0)) << c.name;
    if (std::string(c.name) == "fifth transform") {
      // The four earlier transforms keep their slots; the fifth is refused and does not replace
      // one of them.
      int active = 0;
      for (const TransformFuncData &t : anim->transforms) active += t.active ? 1 : 0;
      EXPECT_EQ(active, 4);
    }
    VoskelAnimManager_DeleteAnim(manager_, 0);
  }
}

// The kit's creature drawn as a quad while its script shifts it.
TEST_F(VoskelAnims, TheKitCreaturesScriptMovesItsQuadFrameByFrame) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  UseKitFile("a/0/9/4");
  VoskelSpriteManager *sprites = VoskelSpriteManager_New(0);
  ASSERT_NE(sprites, nullptr);
  const VoskelSpriteTemplate t{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
  VoskelSprite *s = VoskelSpriteManager_CreateSprite(sprites, &t, 128, 96, 0, 1, nullptr, nullptr);
  ASSERT_NE(s, nullptr);
  const VoskelAnimTemplate at{0, 0, 0};
  ASSERT_NE(VoskelAnimManager_InitAnim(manager_, s, &at, 1), nullptr);
  std::vector<s32> lefts;
  for (int f = 0; f < fkit::kKitAnimFrames + 2; f++) {
    Frame();
    // Clearing the messages before each draw leaves only this frame's quad to be read.
    ftest::G3SeenMessages().clear();
    VoskelSpriteManager_DrawSprites(sprites);
    const auto &seen = ftest::G3SeenMessages();
    // The quad's first corner is the message of type 11 right after one of type 12. Its x has 12
    // fraction bits, which the shift drops.
    for (size_t i = 1; i < seen.size(); i++)
      if (seen[i].type == 11 && seen[i - 1].type == 12) lefts.push_back((s32)seen[i - 1].words[0] >> 12);
  }
  std::vector<s32> want;
  for (s32 f = 1; f <= fkit::kKitAnimFrames; f++) want.push_back(88 + f * fkit::kKitAnimShift / fkit::kKitAnimFrames);
  want.push_back(88);  // the end puts it back
  want.push_back(88);
  EXPECT_EQ(lefts, want);
  EXPECT_TRUE(VoskelAnimManager_HasAnimCompleted(manager_, 1));
  VoskelSpriteManager_Free(sprites);
}

}  // namespace f_voskel_anim_test
