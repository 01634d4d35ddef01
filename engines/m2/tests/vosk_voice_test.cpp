// Creature cries over the kit's sound archive and cry parameters, and the
// recorded chatter: its packing, its effect, the microphone's warm-up and
// sampling request.
#include <algorithm>
#include <vector>

#include "m2_test.h"
#include "qvssnd/qvssnd_testing.h"
#include "testsupport/wait.h"
#include "m2/snd.h"
#include "m2/snd_mic.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace {

// The encoder gets a bare pointer and no length, so the caller must supply enough samples. The
// tests pass 8000: 1000 bytes of two nibbles, each nibble standing for four samples.
TislouthChatter Recorded(const std::vector<s8> &samples) {
  TislouthChatter c{};
  TriarVoice_Encode(&c, samples.data());
  return c;
}

TEST(Chatter, PacksEveryFourthSampleToFourBitsAndBack) {
  std::vector<s8> zero(8000, 0);
  TislouthChatter c = Recorded(zero);
  EXPECT_TRUE(doesTislouthExist(&c));
  // Silence is nibble 8, the middle of 0 to 15, and two of them make 0x88.
  EXPECT_TRUE(std::all_of(c.voice, c.voice + 1000, [](u8 b) { return b == 0x88; }));
  // Filled with 5 so that the zero check proves all 8180 samples are written, including the 180
  // beyond the 8000 that the packed bytes stand for.
  std::vector<s8> out(8180, 5);
  TriarVoice_Decode(out.data(), c.voice);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](s8 v) { return v == 0; }));
  // Truncation toward zero: {sample, nibble}.
  const struct {
    s8 sample;
    u8 nibble;
  } cases[] = {{-1, 8}, {-16, 7}, {127, 15}, {-128, 0}, {16, 9}};
  // Samples 0 and 4 are the first two kept and share byte 0. The nibble is sample / 16 + 8: 127
  // gives 7 + 8 = 15, and -1 gives 0 + 8 = 8. Both samples are equal, so the order of the nibbles
  // in the byte is not tested.
  for (const auto &k : cases) {
    std::vector<s8> s(8000, 0);
    s[0] = k.sample;
    s[4] = k.sample;
    s[1] = 100;  // never kept
    TislouthChatter p = Recorded(s);
    EXPECT_EQ(p.voice[0], (u8)(k.nibble | k.nibble << 4)) << (int)k.sample;
    TriarVoice_Decode(out.data(), p.voice);
    // Decoding gives back the nibble's step, not the sample: 127 returns as (15 - 8) * 16 = 112.
    // Outputs 0 and 7 come from the first and the second nibble, each repeated four times.
    EXPECT_EQ(out[0], (s8)((k.nibble - 8) * 16));
    EXPECT_EQ(out[7], (s8)((k.nibble - 8) * 16));
  }
}

TEST(Chatter, EffectFromThreeVoiceBytes) {
  const struct {
    u8 a, b, c;
    u32 effect;
  } cases[] = {{0x00, 0x00, 0x00, 1}, {0x88, 0x88, 0x88, 0}, {0xFF, 0x00, 0x00, 2}, {0x63, 0, 0, 1}, {0x64, 0, 0, 0},
               {0x96, 0, 0, 2}};
  for (const auto &k : cases) {
    TislouthChatter c{};
    c.voice[100] = k.a, c.voice[500] = k.b, c.voice[700] = k.c;
    // The bytes are set before the mark, so this shows that they count for nothing without it. The
    // all-zero row would otherwise give 1.
    EXPECT_EQ(TriarVoice_GetChatterEffect(&c), 0u) << "no recording";
    setTislouthPresent(&c);
    EXPECT_EQ(TriarVoice_GetChatterEffect(&c), k.effect) << (int)k.a;
  }
}

class Mic : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

TEST_F(Mic, WarmsUpThenAsksForOneLimitedRun) {
  SndMic *m = setupMic(0);
  ASSERT_EQ(SndMic_GetCurrent(), m);
  // Ninety adds of 2 make 180, which is still within the limit; the next one makes 182 and passes
  // it.
  for (int i = 1; i <= 90; i++) {
    SndMic_AddCount(2);
    ASSERT_FALSE(SndMic_IsOverLimit()) << i;
  }
  SndMic_AddCount(2);
  EXPECT_TRUE(SndMic_IsOverLimit()) << "the 91st add";
  EXPECT_EQ(SndMic_StartRecording(nullptr, nullptr), MIC_RESULT_SUCCESS);
  EXPECT_TRUE(m->started);
  // The host's microphone never answers: a second run finds it busy and
  // records nothing.
  m->started = 0;
  EXPECT_NE(SndMic_StartRecording(nullptr, nullptr), MIC_RESULT_SUCCESS);
  EXPECT_FALSE(m->started);
  // The first run is still pending, so the flag cleared by hand above is put back before
  // ampOffFreeBlocks ends the recording.
  m->started = 1;
  EXPECT_EQ(m->param.type, (u32)MIC_SAMPLING_TYPE_SIGNED_8BIT);
  EXPECT_EQ(m->param.size, 8160u);
  EXPECT_EQ(m->param.rate, 4097u);
  // The buffer is a 32-byte aligned place inside raw. The two bounds below check that the shift
  // for alignment still leaves room for all 8160 bytes.
  EXPECT_EQ((uintptr_t)m->param.buffer % 32, 0u);
  EXPECT_GE((u8 *)m->param.buffer, m->raw);
  EXPECT_LE((u8 *)m->param.buffer + 8160, m->raw + SND_MIC_RAW_SIZE);
  ampOffFreeBlocks();
  // The microphone object is gone from here on, so m must not be used again.
  EXPECT_EQ(SndMic_GetCurrent(), nullptr);
}

TEST_F(Mic, APartyWithoutTheSpeciesLosesTheRecordingButNotItsBytes) {
  TislouthChatter *c = allocTislouthChatterBlk(0);
  EXPECT_FALSE(doesTislouthExist(c));
  c->voice[3] = 0x5A;
  setTislouthPresent(c);
  TislouthChatter copy;
  moveChatter(&copy, c);
  EXPECT_EQ(copy.voice[3], 0x5A);
  // A new party holds no creatures, so the check finds no owner for the recording. It clears only
  // the mark; the voice bytes stay readable.
  VoskParty *party = VoskParty_Create(0);
  checkTislouthInParty(c, party);
  EXPECT_FALSE(doesTislouthExist(c));
  EXPECT_EQ(getChatterVoice(c)[3], 0x5A);
}

// Each test runs with the game lock held, from SetUp to TearDown, and with the runner in the
// driver's place, so that the sound commands can be recorded and read back.
class Cry : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    UseKitArchive("a/1/9/1");
    PORT_GameLock();
    QJL_SndInit();
    VoskVoice_Init(0, getResIDFunc, getWaveInfoFunc);
  }
  void TearDown() override {
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    M2Test::TearDown();
  }
  // The -10 is the volume offset of the chorus voice, which the chorus test reads back as 127 -
  // 10.
  static u32 Play(u32 species, u32 form = 0, BOOL reverse = FALSE, const VoskChatterInfo *info = nullptr,
                  BOOL chorus = FALSE) {
    return VoskVoice_Play(species, form, 64, chorus, -10, 100, reverse, info);
  }
  // Flushes the waiting commands, drains the replies until none is outstanding, and returns the
  // recorded commands with this id. Taking empties the record, so commands with other ids are
  // lost, and a call whose result is ignored serves to discard earlier ones.
  static std::vector<qvssndtest::Command> Sent(u32 id) {
    EXPECT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
    EXPECT_TRUE(WaitUntil([] {
      while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
      }
      return SND_CountWaitingCommand() == 0;
    }));
    std::vector<qvssndtest::Command> all = qvssndtest::TakeRecorded(), v;
    for (const auto &c : all)
      if (c.id == id) v.push_back(c);
    return v;
  }
};

// The archive cannot be worked out from the species alone: 30 uses 25 in form 0 but 30 in form 1.
// Species 0 and 685 end at archive 1.
TEST_F(Cry, WaveArchiveBySpeciesAndForm) {
  const struct {
    u32 species, form, waveArc;
  } cases[] = {{0, 0, 1}, {685, 0, 1}, {652, 0, 652}, {25, 0, 25}, {25, 1, 1}, {30, 0, 25}, {30, 1, 30}};
  for (const auto &c : cases) {
    u32 w = 0;
    getResIDFunc(c.species, c.form, &w);
    EXPECT_EQ(w, c.waveArc) << c.species << "/" << c.form;
  }
}

TEST_F(Cry, ACryPlaysTheFirstWaveWithItsVolumeAndSpeed) {
  EXPECT_EQ(VoskVoice_GetSampleRate(0), 13379) << "a stopped slot";
  EXPECT_EQ(VoskVoice_GetSpeed(0), 25825);
  const u32 slot = Play(25, 0, TRUE);
  EXPECT_EQ(slot, 0u);
  ASSERT_TRUE(VoskVoice_IsPlaying(0));
  EXPECT_EQ(VoskVoice_GetSampleCount(0), 5);
  EXPECT_EQ(VoskVoice_GetSampleRate(0), 8000);
  // With the rate of 8000 this comes to 68636, both divisions rounding down.
  EXPECT_EQ(VoskVoice_GetSpeed(0), (s32)(549093081088ull / 8000 / 1000));
  EXPECT_EQ(VoskVoice_GetVolume(0), 45) << "byte 2 of the species' parameters";
  const u8 *s = VoskVoice_GetSamples(0);
  EXPECT_EQ(std::vector<u8>(s, s + 5), (std::vector<u8>{5, 4, 3, 2, 1})) << "reversed about its middle";
  VoskVoice_AdjustVolume(0, 100);
  // The adjustment is added to the current volume and capped: 45 + 100 = 145 becomes 127.
  EXPECT_EQ(VoskVoice_GetVolume(0), 127);
  VoskVoice_AdjustSpeed(0, -1000);
  EXPECT_EQ(VoskVoice_GetSpeed(0), (s32)(549093081088ull / 8000 / 1000) - 1000);
  // The driver reports the channel silent: the next frame frees the slot.
  Sent(SND_COMMAND_START_TIMER);
  VoskVoice_Update();
  EXPECT_FALSE(VoskVoice_IsPlaying(0));
  EXPECT_EQ(VoskVoice_GetSampleRate(0), 13379);
}

TEST_F(Cry, TheChorusDoublesTheCryWithItsOffsets) {
  Play(652, 0, FALSE, nullptr, TRUE);
  ASSERT_TRUE(VoskVoice_IsPlaying(0));
  Sent(SND_COMMAND_CHANNEL_VOLUME);
  VoskVoice_AdjustVolume(0, 120);
  const auto v = Sent(SND_COMMAND_CHANNEL_VOLUME);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].arg[0], 1u << 8);
  EXPECT_EQ(v[0].arg[1], 127u);
  EXPECT_EQ(v[1].arg[0], 1u << 9);
  EXPECT_EQ(v[1].arg[1], 117u) << "127 - 10";
  // The offset is applied before the master volume: 127 * 64 / 127 = 64 for the main voice and 117
  // * 64 / 127 = 58 for the chorus. Adjusting by 0 keeps the cry's own volume at 127.
  VoskVoice_SetMasterVolume(64);
  VoskVoice_AdjustVolume(0, 0);
  const auto half = Sent(SND_COMMAND_CHANNEL_VOLUME);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_EQ(half[0].arg[1], 64u);
  EXPECT_EQ(half[1].arg[1], 117u * 64 / 127);
}

TEST_F(Cry, ThreeSlotsRotate) {
  // Five slots are asked for and three are given. The fourth cry therefore returns to slot 0,
  // while slots 1 and 2 play on.
  EXPECT_EQ(VoskVoice_AllocMulti(5, 0), 3u);
  std::vector<u32> slots;
  for (int i = 0; i < 4; i++) slots.push_back(Play(25));
  EXPECT_EQ(slots, (std::vector<u32>{0, 1, 2, 0}));
  EXPECT_TRUE(VoskVoice_IsPlaying(1));
  EXPECT_TRUE(VoskVoice_IsPlaying(2));
  VoskVoice_FreeMulti();
  EXPECT_FALSE(VoskVoice_IsPlayingAny());
  EXPECT_EQ(VoskVoice_GetSystem()->slotsInUse, 1);
  EXPECT_EQ(VoskVoice_GetSystem()->slots[1].buffer, nullptr);
  EXPECT_EQ(Play(25), 0u);
  EXPECT_EQ(Play(25), 0u) << "one slot: each cry cuts the last";
}

TEST_F(Cry, AnArchiveTooLargeOrUnknownLeavesTheSlotEmpty) {
  for (u32 species : {2u, 100u}) {
    Play(species);
    EXPECT_FALSE(VoskVoice_IsPlaying(0)) << species;
    EXPECT_EQ(VoskVoice_GetSystem()->slots[0].sampleCount, 0) << species;
  }
}

TEST_F(Cry, TheRecordedSpeciesPlaysThePlayersVoiceAtARandomSpeed) {
  // 32 is a multiple of 16, so it survives packing unchanged and can be compared exactly below.
  std::vector<s8> voice(8000, 32);
  TislouthChatter c = Recorded(voice);
  VoskChatterInfo info{&c};
  // The speed is random, so several cries are tried against the range, which spans 8192 values
  // from 32768.
  for (int i = 0; i < 8; i++) {
    Play(441, 0, FALSE, &info);
    ASSERT_TRUE(VoskVoice_IsPlaying(0));
    EXPECT_EQ(VoskVoice_GetSampleCount(0), 8180);
    EXPECT_EQ(VoskVoice_GetSampleRate(0), 8180);
    EXPECT_EQ(VoskVoice_GetVolume(0), 120);
    EXPECT_GE(VoskVoice_GetSpeed(0), 32768);
    EXPECT_LE(VoskVoice_GetSpeed(0), 40959);
    EXPECT_EQ((s8)VoskVoice_GetSamples(0)[0], 32);
  }
  // Form 1, or no recording: the species' own cry (its archive is absent).
  for (int pass = 0; pass < 2; pass++) {
    // info points at c, so clearing the mark here is seen by the next Play. The first pass keeps
    // the recording and asks for form 1 instead.
    if (pass) setTislouthNotPresent(&c);
    Play(441, pass ? 0 : 1, FALSE, &info);
    EXPECT_FALSE(VoskVoice_IsPlaying(0));
    EXPECT_EQ(VoskVoice_GetSystem()->slots[0].volume, 0) << "reset after the failed start";
  }
}

} // namespace
