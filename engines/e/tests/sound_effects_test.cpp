// Effects on their player's handle with the battle's silent page effects,
// the handle settings after a start, the step sounds' table, and a fanfare
// that pauses the music or the radio until it has been polled out.
#include "sound_fixture.h"

#include "e/sound_effects.h"
#include "e/sound_radio.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_effects_test {

using namespace etest;

// The sequences are loaded up front because the cases start effects, a fanfare and the radio
// directly, with no scene to load their data. Each case then starts a sound, settles the driver
// and reads the player's handle or the work record. The fanfare cases depend on the order of
// polls, since polling is what ends the hold and gives the paused sound back.
class SoundEffectsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (u16 seq : {u16(kEffect), u16(kPageSe), u16(kPageSe2), u16(kOtherSe), u16(kFanfare), u16(kMusic), u16(kPlayer9)})
      ASSERT_TRUE(QJX_Snd_LoadSeq(seq));
  }
};

TEST_F(SoundEffectsTest, PageEffectsAreSilentInBattleOnly) {
  // Only flag 1 silences the page effects: 1500 is refused in battle 1 but starts with flags 0 and
  // 2, and 1502 starts even in battle 1.
  const struct {
    u8 battle;
    u16 seq;
    BOOL started;
  } cases[] = {{1, kPageSe, FALSE}, {1, kPageSe2, FALSE}, {1, kOtherSe, TRUE}, {0, kPageSe, TRUE}, {2, kPageSe, TRUE}};
  for (const auto &c : cases) {
    sub_020061EC(0);
    sub_0200616C();
    Settle();
    sub_02005BEC(c.battle);
    EXPECT_EQ(Sound_GetBattleFlag(), c.battle);
    EXPECT_EQ(PlaySE(c.seq), c.started) << c.seq << " in battle " << int(c.battle);
    // The handle is read only after the driver has answered, so a refused effect shows as -1 and a
    // started one as its number.
    Settle();
    EXPECT_EQ(SeqOn(3), c.started ? c.seq : -1) << c.seq << " in battle " << int(c.battle);
    EXPECT_EQ(IsSEPlaying(c.seq), c.started ? 1 : 0);
    EXPECT_EQ(QJX_IsAnySEPlaying(), c.started);
  }
  StopSE(kPageSe, 0);
  Settle();
  EXPECT_EQ(IsSEPlaying(kPageSe), 0);
  EXPECT_EQ(gAsserts, 0u);
  // The check count was 0 just before, so the single failure counted next belongs to this call.
  EXPECT_EQ(PlaySE(0), FALSE) << "no such sequence";
  EXPECT_EQ(gAsserts, 1u) << "sequence 0 has no player's handle";
}

TEST_F(SoundEffectsTest, SettingsAfterAStartAndTheStepSoundsRows) {
  EXPECT_TRUE(sub_02006118(kEffect, 200));
  EXPECT_TRUE(PlaySE_SetPitch(kEffect, -64));
  EXPECT_TRUE(sub_0200602C(kEffect, 20));
  // The effect's own player is 3, so finding it on handle 4 shows that the argument chose the
  // handle.
  EXPECT_TRUE(sub_0200606C(kEffect, 4)) << "on player 4's handle";
  Settle();
  EXPECT_EQ(SeqOn(4), kEffect);
  sub_0200615C(4, 0);
  Settle();
  EXPECT_EQ(SeqOn(4), -1);
  EXPECT_EQ(sub_02006190(3), 1);

  // Every row of the table, and a variant past it leaves the sound alone.
  for (u8 variant = 0; variant <= SOUND_STEP_SOUND_ROWS; variant++) {
    W()->stepSoundVariant = variant;
    // Started afresh for each variant, so the row is applied to a sound on its handle.
    EXPECT_TRUE(PlaySE(kEffect));
    sub_02005BA8(kEffect);
    Settle();
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundEffectsTest, AFanfarePausesTheMusicAndHandsItBackAfterItsHold) {
  ASSERT_TRUE(PlayBGM(kMusic));
  Settle();
  EXPECT_TRUE(PlayFanfare(kFanfare));
  Settle();
  EXPECT_EQ(W()->musicBgmPaused, 1);
  EXPECT_TRUE(QJX_SndIsFanfarePlaying());
  int polls = 0;
  // Polling while the fanfare still plays doesn't use up the hold, as the full count is still
  // there afterwards.
  while (QJX_SndPlayerCountPlayingSeqByPlayerNo(SOUND_PLAYER_FANFARE) != 0 && polls < 2000) {
    EXPECT_TRUE(IsFanfarePlaying());
    Frames(1);
    polls++;
  }
  ASSERT_LT(polls, 2000) << "the fanfare ends";
  // Once the player is empty each poll takes one off the hold, and the poll after the last one
  // returns FALSE and resumes the music. An extra call in between would shift the count.
  for (int i = 0; i < (int)SOUND_FANFARE_HOLD; i++) EXPECT_TRUE(IsFanfarePlaying()) << "hold " << i;
  EXPECT_EQ(W()->musicBgmPaused, 1) << "until the hold is polled out";
  EXPECT_FALSE(IsFanfarePlaying());
  Settle();
  EXPECT_FALSE(QJX_SndIsFanfarePlaying());
  EXPECT_EQ(W()->musicBgmPaused, 0);
  EXPECT_FALSE(IsFanfarePlaying()) << "every later poll finds it over";
}

TEST_F(SoundEffectsTest, AFanfareWithNoMusicPausesTheRadio) {
  ASSERT_TRUE(SndRadio_StartSeq(kPlayer9));
  Settle();
  ASSERT_EQ(W()->currentBgm, 0);
  // A level's record is what a saved state costs; the fanfare's own data
  // goes at its end.
  u32 level = 0;
  // One level is saved here just to measure its cost, so the rounds can tell that record from the
  // fanfare's data.
  const u32 bare = Free();
  QJX_Snd_SaveState(&level);
  const u32 record = bare - Free();
  for (int round = 0; round < 2; round++) {
    // Taken anew each round, because every fanfare leaves one more level record on the heap.
    const u32 before = Free();
    EXPECT_TRUE(PlayFanfare(kFanfare));
    Settle();
    // The paused radio still counts one sequence: it is held, not stopped.
    EXPECT_TRUE(SndRadio_CountPlayingSeq() == 1 && IsFanfarePlaying());
    QVS_SndPlayerStopSeq(QJX_GetSoundHandle(SOUND_HANDLE_FANFARE), 0);
    Settle();
    // With the player stopped and the hold cleared, the very next poll ends the fanfare.
    W()->fanfareHold = 0;
    EXPECT_FALSE(IsFanfarePlaying());
    Settle();
    EXPECT_EQ(before - Free(), record) << round;
    EXPECT_EQ(SndRadio_CountPlayingSeq(), 1) << "resumed";
  }
}

} // namespace e_sound_effects_test
