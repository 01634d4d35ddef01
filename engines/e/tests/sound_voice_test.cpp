// The recorded voice: packing's rounding, the checks that fall back to the
// plain cry, playback on channel 14 from the unpacked samples, its end
// noticed by the per-frame step, and the voice's pitch class.
#include <cstring>

#include "sound_fixture.h"

#include "e/recorded_voice.h"
#include "e/services.h"
#include "mic/mic.h"
#include "e/sound_effects.h"
#include "e/sound_voice.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_voice_test {

using namespace etest;

class VoiceTest : public SoundTest {
 protected:
  // Stores a voice made of one repeated sample. Since all samples are equal, looking at the first
  // byte and at both ends of the unpacked voice is enough for the cases.
  void Store(s8 sample) {
    s8 samples[VOICE_SAMPLES];
    std::memset(samples, sample, sizeof samples);
    Tislouth_Encode(voice_, samples);
  }
};

TEST_F(VoiceTest, SamplesPackToFourBitsAndBack) {
  // The results match a division by 16 that drops the fraction towards zero, plus 8. So -17
  // becomes -1 + 8 = 7 and comes back as (7 - 8) * 16 = -16, while -1 and 0 both become 8 and come
  // back as 0.
  const struct {
    s8 sample;
    u8 nibble;
    s8 back;
  } cases[] = {{-1, 8, 0}, {0, 8, 0}, {-128, 0, -128}, {127, 15, 112}, {-17, 7, -16}, {31, 9, 16}};
  for (const auto &c : cases) {
    Store(c.sample);
    EXPECT_TRUE(Tislouth_Exists(voice_));
    // Two neighbouring samples share a byte. Both are equal here, so nibble 7 reads as 0x77.
    EXPECT_EQ(Tislouth_GetData(voice_)[0], (u8)(c.nibble | c.nibble << 4)) << int(c.sample);
    s8 out[VOICE_SAMPLES];
    Tislouth_Decode(out, Tislouth_GetData(voice_));
    EXPECT_EQ(out[0], c.back) << int(c.sample);
    EXPECT_EQ(out[VOICE_SAMPLES - 1], c.back) << int(c.sample);
  }
}

TEST_F(VoiceTest, ARecordingThatMayNotBeUsedLeavesThePlainCry) {
  EXPECT_FALSE(Tislouth_CheckCry(voice_)) << "no voice stored";
  EXPECT_FALSE(Tislouth_PlayRecording(voice_, 0, 127, 0));
  Store(40);
  EXPECT_TRUE(Tislouth_CheckCry(voice_));
  sub_02005B68(1);
  EXPECT_FALSE(Tislouth_CheckCry(voice_)) << "disabled for a recorded battle";
  // Switched off again before the next switch is set, so that each refusal has a single cause.
  sub_02005B68(0);
  sub_02006E3C(1);
  EXPECT_FALSE(Tislouth_CheckCry(voice_)) << "the plain cry asked for";
  // The plain-cry switch is still on. With a delay of 4 the cry is put in slot 0 to wait.
  EXPECT_TRUE(sub_02006EA0(voice_, 0, 100, 0, 4));
  EXPECT_EQ(W()->delayedCrySpecies[0], SOUND_SPECIES_RECORDED) << "queued as the plain cry";
  EXPECT_EQ(W()->delayedCryDelay[0], 4);
  for (u32 type = 0; type < 16; type++)
    EXPECT_EQ(sub_02006F30(type), type == 0 || type == 1 || type == 5 || type == 11 || type == 12) << type;
}

TEST_F(VoiceTest, AStoredVoicePlaysOnChannel14UntilTheChannelStops) {
  Store(-64);
  // The block that the null argument below falls back on.
  W()->recordedCrySave = voice_;
  EXPECT_TRUE(sub_02006E4C(nullptr, 0, 100, 0)) << "null: the save's block";
  EXPECT_EQ(W()->recordingPlaying, 1);
  EXPECT_EQ(W()->waveOut14InUse, 1);
  // -64 is a multiple of 16 and survives packing unchanged: -64 / 16 + 8 = 4, and (4 - 8) * 16 =
  // -64.
  EXPECT_EQ(Sound_GetMicBuffer()[0], -64);
  EXPECT_EQ(Sound_GetMicBuffer()[VOICE_SAMPLES - 1], -64);
  Settle();
  // Stops the channel beneath the voice code, so the playing flag can be cleared only by the
  // frames that follow.
  Sound_StopWaveOut(SOUND_WAVEOUT_FIRST);
  Frames(2);
  EXPECT_EQ(W()->recordingPlaying, 0) << "the per-frame step ended the playback";
  EXPECT_EQ(W()->waveOut14InUse, 0);
  // The talking species' cry is the recording.
  EXPECT_TRUE(PlayCry(SOUND_SPECIES_RECORDED, 0));
  EXPECT_EQ(W()->recordingPlaying, 1);
  // Here the flag and the channel are released at once, with no frame in between.
  sub_02006300(0);
  EXPECT_EQ(W()->recordingPlaying, 0);
  EXPECT_EQ(W()->waveOut14InUse, 0);
}

TEST_F(VoiceTest, TheSixteenthByteGivesThePitchClass) {
  EXPECT_EQ(sub_02006EFC(voice_), 0) << "no voice";
  // Read as signed numbers the bytes are -31, -30, 30, 29 and 0. The class changes between -31 and
  // -30 and again between 29 and 30.
  const struct {
    u8 byte;
    int pitchClass;
  } cases[] = {{0xE1, 1}, {0xE2, 0}, {0x1E, 2}, {0x1D, 0}, {0x00, 0}};
  // A voice must be stored first, because without one the answer is 0 whatever the byte holds.
  Store(0);
  for (const auto &c : cases) {
    Tislouth_GetData(voice_)[15] = c.byte;
    EXPECT_EQ(sub_02006EFC(voice_), c.pitchClass) << int(c.byte);
  }
}

} // namespace e_sound_voice_test

namespace e_sound_voice_test {

TEST_F(VoiceTest, ARecordingStartsOnACleanBufferAndTheLidRestartsItsWarmUp) {
  // Leftover non-zero bytes, so the zero found at the tail below must come from the recording's
  // start.
  std::memset(Sound_GetMicBuffer(), 0x55, VOICE_SAMPLES);
  EXPECT_EQ(Tislouth_StartRecording(), MIC_RESULT_SUCCESS);
  EXPECT_EQ(Sound_GetSysFlags()->micSampling, 1);
  EXPECT_EQ(micWork.autoSize, (u32)VOICE_RECORD_BYTES);
  EXPECT_EQ(micWork.autoBuffer, (void *)Sound_GetMicBuffer());
  // Nothing captured: the whole voice is silence, its tail included.
  EXPECT_EQ(Sound_GetMicBuffer()[VOICE_SAMPLES - 1], 0);
  Tislouth_StopRecording();
  EXPECT_EQ(Sound_GetSysFlags()->micSampling, 0);
  Tislouth_SaveRecording(voice_);
  EXPECT_TRUE(Tislouth_Exists(voice_));
  EXPECT_EQ(Tislouth_GetData(voice_)[VOICE_PACKED_BYTES - 1], 0x88) << "two zero samples";

  // The warm-up: full past 181, restarted by the lid keeping bit 0.
  W()->micCounter = 1;
  EXPECT_FALSE(QJX_SndWorkMicCounterFull());
  // 1 + 91 * 2 = 183, past the limit.
  Frames(91);
  EXPECT_TRUE(QJX_SndWorkMicCounterFull());
  EXPECT_TRUE(sub_02005518());
  QJX_MicPauseOnLidClose();  // not sampling: nothing to stop
  QJX_MicResumeOnLidOpen();
  EXPECT_EQ(W()->micCounter, 1u);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace e_sound_voice_test
