// The older console's music: the table's lookups both ways, substitution
// only for the music starts that allow it, and the toggle's restart.
#include "sound_fixture.h"

#include "e/sound_retro.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_retro_test {

using namespace etest;

// The older numbers of the music, the field music and the effect, which must agree with the rows
// the fixture builds its archive from. The cases look numbers up in both directions, then start
// music with the mode on and off and read which version the handle plays. The current music is
// kept under its normal number throughout, which is what lets the toggle go back and forth.
constexpr u16 kRetroMusic = 1218, kRetroField = 1219, kRetroEffect = 1220;

TEST_F(SoundTest, TheTableGivesEachVersionItsOtherAndANumberWithoutARowItself) {
  // Looking up a version that is already the wanted one changes nothing: 4 gives 1218 as its older
  // number, and 1218 gives itself, while both give 4 as the normal one.
  const struct {
    u16 seq, older, normal;
  } cases[] = {
      {kMusic, kRetroMusic, kMusic}, {kRetroMusic, kRetroMusic, kMusic}, {kField, kRetroField, kField},
      {kEffect, kRetroEffect, kEffect},  // 5 stands in no row as an older number
      {kCry, kCry, kCry},          {0, 0, 0}, {1217, 1217, 1217},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(YVSounds_GetYVSeqNoByVQHSeqNo(c.seq), c.older) << c.seq;
    EXPECT_EQ(YVSounds_GetVQHSeqNoByYVSeqNo(c.seq), c.normal) << c.seq;
  }
}

TEST_F(SoundTest, WithTheModeOnMusicPlaysItsOlderVersionAndEffectsNever) {
  SoundSys_SetYVSoundsState(1);
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 1);
  // The effect does have an older version, 1220, so hearing 5 below shows that this start doesn't
  // substitute.
  ASSERT_TRUE(QJX_Snd_LoadSeq(kEffect));
  EXPECT_TRUE(PlayBGM(kMusic));
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), kRetroMusic) << "player 7's older version is loaded first";
  EXPECT_EQ(Sound_GetCurrentBGM(), kMusic) << "kept under its normal number";
  EXPECT_TRUE(Sound_StartSeq(3, -1, -1, -1, kEffect, 0));
  Settle();
  EXPECT_EQ(SeqOn(3), kEffect);
  // A music without a row plays normally with its own bank.
  EXPECT_TRUE(PlayBGM(kOtherField));
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kOtherField);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundTest, TheToggleRestartsTheMusicInTheOtherStyleUnlessAChangeIsScheduled) {
  EXPECT_TRUE(PlayBGM(kField));
  Settle();
  ASSERT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  // 0x150 loses its ninth bit and reads back as 0x50.
  QJX_SndWorkSetYvSoundsVolume(0x150);
  EXPECT_EQ(QJX_SndWorkGetYvSoundsVolume(), 0x50u) << "the low 8 bits";
  SoundSys_ToggleYVSounds();
  Settle();
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kRetroField);
  EXPECT_EQ(Sound_GetCurrentBGM(), kField);
  SoundSys_ToggleYVSounds();
  Settle();
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 0);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);

  // Scheduled: the flag only.
  W()->nextBgm = kMusic;
  // With a change waiting, the field music must go on untouched in its normal version although the
  // flag is now 1.
  SoundSys_ToggleYVSounds();
  Settle();
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), kField);
  // Cleared so the last toggle isn't taken for one during a scheduled change.
  W()->nextBgm = 0;
  // Anything but 0 switches to 0.
  SoundSys_SetYVSoundsState(7);
  // Flipping the low bit would turn 7 into 6; the toggle tests for zero instead.
  SoundSys_ToggleYVSounds();
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 0);
}

// Without a current music there is nothing to restart, so both music handles must stay empty.
TEST_F(SoundTest, TheToggleWithNoMusicOnlySwitchesTheFlag) {
  ASSERT_EQ(W()->currentBgm, 0);
  SoundSys_ToggleYVSounds();
  Settle();
  EXPECT_EQ(SoundSys_GetYVSoundsState(), 1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_FIELD), -1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), -1);
}

} // namespace e_sound_retro_test
