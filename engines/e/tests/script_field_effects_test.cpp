// Effects a script starts on the kit's continued game and waits for: a 3D
// effect model played to its end, the wings looping while a script runs,
// the camera shake along its sine, and the hidden-room picture that only A
// takes away.
#include <algorithm>
#include <set>

#include "g3d/g3d_glb.h"

#include "kit_effects.h"

#include "e/bg_config.h"
#include "e/math_util.h"
#include "e/heap.h"
#include "e/script.h"
#include "e/services.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_field_effects_test {

constexpr u16 kA = 0x4080, kB = 0x4081;

class ShakeAndPicture : public etest::ScriptCommands {
 protected:
  // The x offsets of the camera's target from where it stood, one a pass,
  // until the variable is set.
  std::vector<FX_fx32> ShakeOffsets(u16 x, u16 repeats, u16 period) {
    MainLoopPass();
    const FX_fx32 base = QVS_G3dGlbGetCameraTarget()->x;
    SetVar(kA, 0);
    std::vector<FX_fx32> offsets;
    Start(Script().Cmd("ScreenShake", {x, 0, repeats, period}).Cmd("SetVar", {kA, 1}).Cmd("End"));
    for (u32 i = 0; i < 100 && Var(kA) == 0; i++) {
      MainLoopPass();
      offsets.push_back(QVS_G3dGlbGetCameraTarget()->x - base);
    }
    EXPECT_TRUE(UntilIdle(20));
    MainLoopPass();
    EXPECT_EQ(QVS_G3dGlbGetCameraTarget()->x, base) << "the field's camera back where it was";
    return offsets;
  }
};

// Period 8 samples 45, 135, 225 and 315 degrees, a cycle of four passes
// ending on the base; three repeats; amplitude 2 gives 2 sin 45.
TEST_F(ShakeAndPicture, TheShakeFollowsItsSineForItsRepeats) {
  const std::vector<FX_fx32> offsets = ShakeOffsets(2, 3, 8);
  const FX_fx32 a = (FX_fx32)(((s64)QJX_SinDegFX32(45 << 12) * (2 << 12) + 2048) >> 12);
  std::set<FX_fx32> seen(offsets.begin(), offsets.end());
  EXPECT_TRUE(seen.count(a)) << a;
  EXPECT_TRUE(seen.count(-a));
  for (FX_fx32 v : seen) EXPECT_TRUE(v == 0 || v == a || v == -a) << v;
  const auto shaken = std::count_if(offsets.begin(), offsets.end(), [](FX_fx32 v) { return v != 0; });
  EXPECT_EQ(shaken, 9) << "three of each cycle's four passes, three cycles";
  EXPECT_GE(offsets.size(), 12u);
  EXPECT_LE(offsets.size(), 16u) << "with the script's start and the camera's set-up and return";
}

// An amplitude of 8 does not fit the 16-bit fx32: it shakes as -8.
TEST_F(ShakeAndPicture, AnAmplitudeOfEightWrapsToMinusEight) {
  const std::vector<FX_fx32> offsets = ShakeOffsets(8, 1, 8);
  const auto first = std::find_if(offsets.begin(), offsets.end(), [](FX_fx32 v) { return v != 0; });
  ASSERT_NE(first, offsets.end());
  EXPECT_EQ(*first, (FX_fx32)(((s64)QJX_SinDegFX32(45 << 12) * -(8 << 12) + 2048) >> 12));
}

// The picture stays over every key but A, which takes it away with the
// sound, and the script goes on.
TEST_F(ShakeAndPicture, TheHiddenRoomPictureWaitsForA) {
  etest::CopyKitArchives({ekit::kMessageArchive, ekit::kShrineArchive, ekit::kFontArchive});
  SetVar(kA, 0);
  e_field_system_test::sSoundsHeard.clear();
  const u8 priority = GetBgPriority(fs_->bgConfig, 1);
  ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("OpenFlipriHiddenRoom", {0}).Cmd("SetVar", {kA, 1}).Cmd("End")));
  for (u32 keys : {0u, (u32)PAD_BUTTON_B, (u32)PAD_BUTTON_X, 0u, (u32)PAD_BUTTON_START, 0u}) {
    etest::Press(keys);
    MainLoopPass();
  }
  EXPECT_EQ(Var(kA), 0) << "still shown";
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  ASSERT_TRUE(UntilIdle(20));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1500), 2);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 1), priority) << "the layer's priority back";
}

// The picture flashes in twice over 50 frames, its sound plays once, and
// the layers' priorities come back once it is gone.
TEST_F(ShakeAndPicture, ThePictureFlashesTwiceAndGivesTheLayersBack) {
  etest::CopyKitArchives({ekit::kShrineArchive});
  const u8 p0 = GetBgPriority(fs_->bgConfig, 0), p1 = GetBgPriority(fs_->bgConfig, 1);
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  e_field_system_test::sSoundsHeard.clear();
  SetVar(kA, 0);
  ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("709").Cmd("SetVar", {kA, 1}).Cmd("End")));
  MainLoopPass();
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 1), 0) << "the picture above the map";
  u32 passes = 1;
  while (Var(kA) == 0 && passes < 300) MainLoopPass(), passes++;
  EXPECT_GE(passes, 50u);
  ASSERT_TRUE(UntilIdle(20));
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 0), p0);
  EXPECT_EQ(GetBgPriority(fs_->bgConfig, 1), p1);
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 2173), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

// Command 708 plays archive 174's model at the player until both its
// animations end, with its sound, and gives its memory back; the wings of
// 774 loop while script 3 runs, then play their end.
TEST_F(ShakeAndPicture, TheEffectModelAndTheWingsPlayToTheirEnds) {
  etest::CopyKitArchives({ekit::kShrineArchive});
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  e_field_system_test::sSoundsHeard.clear();
  SetVar(kA, 0);
  ASSERT_NO_FATAL_FAILURE(Start(Script().Cmd("708", {0}).Cmd("SetVar", {kA, 1}).Cmd("End")));
  u32 passes = 0;
  while (Var(kA) == 0 && passes < 300) MainLoopPass(), passes++;
  EXPECT_EQ(Var(kA), 1) << "the model's animations never ended";
  EXPECT_GE(passes, 2u) << "it played over frames";
  ASSERT_TRUE(UntilIdle(20));
  EXPECT_EQ(std::count(e_field_system_test::sSoundsHeard.begin(), e_field_system_test::sSoundsHeard.end(), 1500), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);

  // Map A's script 1 shows the wings; its script 3 runs under them.
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{
      Script().Cmd("ShowLegendaryWing", {0}).Cmd("SetVar", {kA, 2}).Cmd("End"), Script().Cmd("End"),
      Script().Cmd("SetVar", {kB, 1}).Cmd("Wait", {4, kB}).Cmd("End")});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  SetVar(kB, 0);
  ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  bool underTheWings = false;
  for (u32 i = 0; i < 400 && Var(kA) != 2; i++) {
    MainLoopPass();
    underTheWings = underTheWings || (Var(kB) == 1 && Var(kA) == 1);
  }
  EXPECT_EQ(Var(kA), 2);
  EXPECT_TRUE(underTheWings) << "script 3 ran before the wings ended";
  ASSERT_TRUE(UntilIdle(20));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

} // namespace e_script_field_effects_test
