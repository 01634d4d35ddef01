// The effect script commands of sound, run by scripts on the real effect
// system: effects panned by position code, delayed and waited for, pan
// slides frame by frame, and cries with the music lowered around them.
#include <algorithm>
#include <vector>

#include "btlv_effvm_cmd_rig.h"
#include "effect_script_builder.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/player_volume_fader.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"
#include "m2_test.h"

namespace btlv_effvm_sound_test {

// What the scripts set on the players and the music, in order.
std::vector<s32> gPans;
std::vector<s32> gMusic;

} // namespace btlv_effvm_sound_test

extern "C" {
void __real__ZN3kav22QJL_SndPlayerSetParamsEjiii(u32, s32, s32, s32);
void __wrap__ZN3kav22QJL_SndPlayerSetParamsEjiii(u32 player, s32 tempo, s32 pitch, s32 pan) {
  if (pan != -1) btlv_effvm_sound_test::gPans.push_back(pan);
  __real__ZN3kav22QJL_SndPlayerSetParamsEjiii(player, tempo, pitch, pan);
}
void __real__ZN3kav16NetBgmVolume_SetEti(u16, s32);
void __wrap__ZN3kav16NetBgmVolume_SetEti(u16 mask, s32 volume) {
  btlv_effvm_sound_test::gMusic.push_back(volume);
  __real__ZN3kav16NetBgmVolume_SetEti(mask, volume);
}
}

namespace btlv_effvm_sound_test {

using m2kit::EffectScript;

class EffvmSound : public m2test::EffvmCommandCase {
 protected:
  void SetUp() override {
    EffvmCommandCase::SetUp();
    gPans.clear();
    gMusic.clear();
    m2test::gSounds.clear();
  }
  static EffectScript PlaySE(u32 sound, u32 panCode, u32 delay) {
    return EffectScript().Cmd("PlaySE", {sound, 5u, panCode, delay, 0u, 127u, 0u, 0u, 0u});
  }
};

// Code 2 is centred, 0 and 1 their sides, 15 from attacker 0 is position
// 255, side 1; a muted view plays nothing and leaves bit 12 alone.
TEST_F(EffvmSound, SoundsPanToTheirCodesSide) {
  const struct {
    u32 code;
    s32 pan;
  } cases[] = {{2, 0}, {0, -128}, {1, 127}, {15, 127}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, PlaySE(1400 + i, cases[i].code, 0).Cmd("End"));
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].code);
    gPans.clear();
    m2test::gSounds.clear();
    Start(600 + i);
    Frame();
    EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_SE_PLAYED);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>{(u16)(1400 + i)});
    EXPECT_EQ(gPans, std::vector<s32>{cases[i].pan});
    RunOut();
  }
  QZ_NS::BtlvEffect_SetMuteSE(TRUE);
  m2test::gSounds.clear();
  Start(600);
  Frame();
  EXPECT_TRUE(m2test::gSounds.empty());
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_SE_PLAYED);
  QZ_NS::BtlvEffect_SetMuteSE(FALSE);
}

// A delay of n plays in the n-th frame counting the command's, and a wait
// of kind 10 holds until it has.
TEST_F(EffvmSound, ADelayedSoundPlaysInItsFrameAndIsWaitedFor) {
  Effect(600, PlaySE(1400, 2, 3).Cmd("Wait", {10u}).Cmd("SetValue", {1u}).Cmd("End"));
  Make();
  Start(600);
  std::vector<size_t> heard;
  std::vector<s32> values;
  for (int f = 0; f < 6; f++) {
    Frame();
    heard.push_back(m2test::gSounds.size());
    values.push_back(W()->value);
  }
  EXPECT_EQ(heard, (std::vector<size_t>{0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(values, (std::vector<s32>{0, 0, 0, 0, 1, 1})) << "the wait ends once the sound has played";
}

// Pan slides from side 0 to side 1: kind 0 makes frames + 1 steps, the last
// held at the far side; kind 1 with no sweeps goes there and back; no frames
// ends after one step, the divider's rule stepping by one.
TEST_F(EffvmSound, PanSlidesStepFrameByFrame) {
  const struct {
    u32 kind, frames;
    size_t steps;
    s32 last;
  } cases[] = {{0, 4, 5, 127}, {1, 3, 8, -128}, {0, 0, 1, -127}, {0, 1, 2, 127}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, EffectScript()
                        .Cmd("PanSE", {1u, cases[i].kind, 0u, 1u, 0u, cases[i].frames, 0u, 0u})
                        .Cmd("Wait", {11u})
                        .Cmd("End"));
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    gPans.clear();
    Start(600 + i);
    EXPECT_LT(RunOut(), 40);
    ASSERT_EQ(gPans.size(), cases[i].steps);
    EXPECT_EQ(gPans.back(), cases[i].last);
    for (s32 p : gPans) EXPECT_TRUE(p >= -128 && p <= 127) << p;
    EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_SE_SLIDING);
  }
}

// A cry lowers the music from 127 to 107 over 10 frames and, once the cries
// have ended, raises it back; a cry inside a move, whose start lowered the
// music already, marks bit 10 and leaves the raise to the move's end.
TEST_F(EffvmSound, CriesLowerTheMusicAndRaiseItAfter) {
  Effect(600, EffectScript().Cmd("PlayCry", {14u, 0u, 127u, 0u, 0u, 0u, 0u}).Cmd("WaitFrames", {30u}).Cmd("End"));
  moves_.at(1) = m2kit::EffectScriptFile(
      {EffectScript().Cmd("PlayCry", {14u, 0u, 127u, 0u, 0u, 0u, 0u}).Cmd("WaitFrames", {30u}).Cmd("End")});
  Make();
  Start(600);
  RunOut();
  // The kit's cries end at once: the wait raises the music as the cry
  // lowers it, and both fades reach their ends.
  ASSERT_FALSE(gMusic.empty());
  EXPECT_EQ(gMusic.front(), 125) << "lowered from 127 in steps of 2";
  EXPECT_NE(std::find(gMusic.begin(), gMusic.end(), 107), gMusic.end());
  EXPECT_EQ(gMusic.back(), 127);
  EXPECT_EQ(W()->cries[0], -1) << "the ended cry's slot freed";
  EXPECT_FALSE(W()->flags & (QZ_NS::EFFVM_BGM_LOWERED | QZ_NS::EFFVM_BGM_LOWERED_TWICE));
  gMusic.clear();
  Start(1);
  Frame();
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_BGM_LOWERED_TWICE);
  RunOut();
  for (int f = 0; f < 30; f++) Frame();
  ASSERT_FALSE(gMusic.empty());
  EXPECT_EQ(gMusic.back(), 127) << "the move's end raised it";
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_BGM_LOWERED);
}

} // namespace btlv_effvm_sound_test
