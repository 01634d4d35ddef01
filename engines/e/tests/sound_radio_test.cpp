// The radio's player: a start stops the field's and the music's players and
// holds one sequence; a failed start leaves no number; a fanfare-style pause
// and the field music's start stop or hold it.
#include "sound_fixture.h"

#include "e/sound_radio.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_radio_test {

using namespace etest;

class SoundRadioTest : public SoundTest {
 protected:
  static int RadioPlays() { return SndRadio_CountPlayingSeq(); }
};

TEST_F(SoundRadioTest, AStartStopsTheMusicAndHoldsOneSequence) {
  EXPECT_EQ(SndRadio_GetSeqNo(), 0u) << "silent after the start-up";
  ASSERT_TRUE(QJX_Snd_LoadSeq(kMusic));
  ASSERT_TRUE(QJX_Snd_LoadSeq(kPlayer9));
  ASSERT_TRUE(QJX_Snd_LoadSeq(kEffect));
  ASSERT_TRUE(Sound_StartSeq(SOUND_HANDLE_BGM, -1, -1, -1, kMusic, 0));
  Settle();
  EXPECT_TRUE(SndRadio_StartSeq(kPlayer9));
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), -1) << "the music's player stopped";
  EXPECT_EQ(SndRadio_GetSeqNo(), (u32)kPlayer9);
  EXPECT_EQ(RadioPlays(), 1);
  // A second sequence replaces the first: player 9 holds one.
  EXPECT_TRUE(SndRadio_StartSeq(kEffect));
  Settle();
  EXPECT_EQ(SndRadio_GetSeqNo(), (u32)kEffect);
  EXPECT_EQ(RadioPlays(), 1);

  SndRadio_PausePlayer(TRUE);
  Settle();
  SndRadio_PausePlayer(FALSE);
  Settle();
  EXPECT_EQ(RadioPlays(), 1) << "a pause keeps the sequence";
  SndRadio_StopSeq(0);
  Settle();
  EXPECT_EQ(SndRadio_GetSeqNo(), 0u);
  EXPECT_EQ(RadioPlays(), 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundRadioTest, AFailedStartLeavesTheMusicStoppedAndNoNumber) {
  ASSERT_TRUE(QJX_Snd_LoadSeq(kMusic));
  ASSERT_TRUE(Sound_StartSeq(SOUND_HANDLE_BGM, -1, -1, -1, kMusic, 0));
  Settle();
  for (u16 seq : {u16(0), u16(kSeqs), u16(kSeqs + 100)}) {  // no parameters: no bank to play with
    EXPECT_FALSE(SndRadio_StartSeq(seq)) << seq;
    Settle();
    EXPECT_EQ(SndRadio_GetSeqNo(), 0u) << seq;
  }
  EXPECT_EQ(SeqOn(SOUND_HANDLE_BGM), -1);
  EXPECT_EQ(RadioPlays(), 0);
}

TEST_F(SoundRadioTest, TheFieldMusicsStartStopsTheRadio) {
  ASSERT_TRUE(QJX_Snd_LoadSeq(kPlayer9));
  ASSERT_TRUE(SndRadio_StartSeq(kPlayer9));
  Settle();
  ASSERT_EQ(RadioPlays(), 1);
  PlayBGM(kField);
  Settle();
  EXPECT_EQ(SndRadio_GetSeqNo(), 0u);
  EXPECT_EQ(RadioPlays(), 0);
}

} // namespace e_sound_radio_test
