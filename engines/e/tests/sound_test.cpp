// The sound layer's core over a small archive: the record's selectors, the
// handles by player and their fallbacks, the queries by sequence, the start
// of a sequence, the wave-out channels and the per-frame update.
#include <cstddef>
#include <filesystem>

#include "card/card.h"

#include "sound_fixture.h"
#include "e/main.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace etest {
// Counts the assertions raised through the wrapper below. The cases compare it with exact totals,
// so it has to be 0 when a case begins.
u32 gAsserts;
bool gVoiceChat;
} // namespace etest

extern "C" void __real__ZN3vaz14QJX_AssertFailEv(void);
// With the linker's wrap option, calls to the symbol arrive here and the __real_ name reaches the
// engine's own function. The count goes up first, and the original still runs afterwards.
extern "C" void __wrap__ZN3vaz14QJX_AssertFailEv(void) {
  etest::gAsserts++;
  __real__ZN3vaz14QJX_AssertFailEv();
}
// Replaces the engine's answer completely: there is no __real_ call, so gVoiceChat alone decides
// the result.
extern "C" BOOL __wrap__ZN3vaz12sub_020378CCEv(void) { return etest::gVoiceChat; }

namespace e_sound_test {

using etest::gAsserts;
using namespace etest;

TEST_F(SoundTest, SelectorsReachTheirFieldsAndAnOutOfRangeIdIsRefused) {
  SoundWork *w = W();
  // The table compares addresses, not values, so a selector that reaches a neighbouring field
  // fails. Ids 23 to 29 cover heapLevel 0 to 6. The two delayed-cry slots lie six ids apart: type
  // at 41 and 47, delay at 46 and 52.
  const struct {
    u32 id;
    void *field;
  } cases[] = {
      {0, &w->waveOutChannels[0]},     {1, &w->waveOutChannels[1]}, {5, &w->bgmDisabled},
      {7, &w->fadeTimer},              {10, &w->currentBgm},        {21, &w->scene},
      {22, &w->subScene},              {23, &w->heapLevel[0]},      {29, &w->heapLevel[6]},
      {32, &w->fieldBgm},              {36, &w->recordedCrySave},   {41, &w->delayedCryType[0]},
      {46, &w->delayedCryDelay[0]},    {47, &w->delayedCryType[1]}, {51, &w->delayedCrySpecies[1]},
      {52, &w->delayedCryDelay[1]},    {53, &w->cryOverlap},        {57, &w->retroMusicMode},
      {58, &w->reserved58},
  };
  for (const auto &c : cases) EXPECT_EQ(QJX_SdatGetAttrPtr(c.id), c.field) << c.id;
  EXPECT_EQ(gAsserts, 0u);
  // One past the highest id in the table, 58. The refusal is a null pointer plus one assertion.
  EXPECT_EQ(QJX_SdatGetAttrPtr(59), nullptr);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(SoundTest, HandlesFollowThePlayersAndMisusesFallBack) {
  // Indexed by player. Players 0 and 1 are swapped, so player 0 gets handle 1 and player 1 gets
  // handle 0; from 2 on the numbers agree.
  const u32 handles[8] = {1, 0, 2, 3, 4, 5, 6, 7};
  for (u32 p = 0; p < 8; p++) EXPECT_EQ(QJX_GetSndHandleByPlayerNo(p), handles[p]) << p;
  EXPECT_EQ(gAsserts, 0u);
  // The calls run while the table is being initialised, so all four assertions are already counted
  // when the loop starts. The third entry turns the returned pointer into an index by subtracting
  // the start of soundHandles.
  const struct {
    u32 got, want;
  } misuses[] = {
      {QJX_GetSndHandleByPlayerNo(8), 3},
      {QJX_GetSndHandleByPlayerNo(9), 3},
      {(u32)(QJX_GetSoundHandle(9) - W()->soundHandles), 0},
      {Sound_GetHeapLevelState(7), W()->heapLevel[4]},
  };
  for (const auto &m : misuses) EXPECT_EQ(m.got, m.want);
  EXPECT_EQ(gAsserts, 4u);
}

TEST_F(SoundTest, QueriesReadTheArchivesParametersAndSequenceZeroHasNoPlayer) {
  const struct {
    u16 seq;
    u8 player;
    u16 bank;
    u8 volume;
  } cases[] = {
      {0, 255, 0, 0},     {kCry, 0, 0, 90},     {kField, 1, kFieldBank, 80}, {kMusic, 7, 0, 110},
      {kEffect, 3, 0, 100}, {kSeqs, 255, 0, 0},  // past the table
  };
  for (const auto &c : cases) {
    EXPECT_EQ(QJX_GetPlayerNoBySeq(c.seq), c.player) << c.seq;
    EXPECT_EQ(QJX_GetBankBySeqNo(c.seq), c.bank) << c.seq;
    EXPECT_EQ(QJX_GetVolumeBySeqNo(c.seq), c.volume) << c.seq;
  }
  // A handle looked up through sequence 0 does nothing: nothing plays there.
  EXPECT_EQ(QJX_SndPlayerCountPlayingSeqByPlayerNo(QJX_GetPlayerNoBySeq(0)), 0);
  // Preset to a value that can be recognised afterwards: a refused query must leave the caller's
  // variable at 7.
  s16 v = 7;
  EXPECT_FALSE(sub_02005B78(kEffect, 16, &v));
  EXPECT_FALSE(sub_02005B78(kEffect, 0, nullptr));
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(v, 7);
}

TEST_F(SoundTest, TheStartUpLeavesTheResidentDataBetweenLevelsZeroAndOneAndTheMicrophoneMarked) {
  EXPECT_TRUE(W()->soundArchive.fileOpen);
  EXPECT_EQ(W()->heapLevel[1], W()->heapLevel[0] + 1);
  EXPECT_EQ(W()->micCounter & 1, 1u);
  EXPECT_EQ(Sound_GetHeapFreeSizeSeen(), Free());
  EXPECT_LT(Free(), (u32)SOUND_HEAP_BUFFER_SIZE);
  // Bits 4-5 of the options word become the mono flag.
  for (u16 options : {0x00, 0x10, 0x30}) {
    // Both bits survive the shift: 0x10 gives 1 and 0x30 gives 3, so the field holds more than a
    // yes or no.
    InitSoundData(voice_, &options);
    EXPECT_EQ(Sound_GetSysFlags()->monoFlag, (u32)(options >> 4)) << options;
  }
}

TEST_F(SoundTest, AStartPlaysOnTheGivenHandleAndLevelsMoveTheFreeSize) {
  EXPECT_TRUE(QJX_Snd_LoadSeq(kEffect));
  EXPECT_TRUE(Sound_StartSeq(3, -1, -1, -1, kEffect, 0));
  EXPECT_EQ(SeqOn(3), kEffect);
  EXPECT_EQ(QJX_QVS_SndPlayerGetSeqNo(QJX_GetSoundHandle(3)), kEffect);
  // Sequence 0 is refused quietly. The handle stays empty, and the assertion count is still 0 at
  // the end of the case.
  EXPECT_FALSE(Sound_StartSeq(4, -1, -1, -1, 0, 0));
  EXPECT_EQ(SeqOn(4), -1);
  // Levels saved and restored move the free size the layer keeps.
  u32 level = 0;
  // The level comes back twice, as the return value and through the pointer.
  const s32 saved = QJX_Snd_SaveState(&level);
  EXPECT_EQ((s32)level, saved);
  const u32 before = Free();
  EXPECT_TRUE(QJX_Snd_LoadGroup(1));
  EXPECT_LT(Sound_GetHeapFreeSizeSeen(), before);
  // Going back to the saved level gives up what the group took from the heap, so the free size
  // must match the one read before the load.
  EXPECT_TRUE(QJX_Snd_LoadState(saved));
  EXPECT_EQ(Sound_GetHeapFreeSizeSeen(), before);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SoundTest, WaveOutChannelsAreFourteenAndFifteenOnceEach) {
  EXPECT_TRUE(Sound_AllocWaveOutChannel(14));
  EXPECT_EQ(W()->waveOut14InUse, 1);
  EXPECT_NE(*Sound_GetWaveOutHandle(14), nullptr);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_TRUE(Sound_AllocWaveOutChannel(14));  // twice: reported, still held
  EXPECT_EQ(gAsserts, 1u);
  // A channel other than the two wave-out ones is turned down with an assertion, unlike the
  // repeated request above, which still answers TRUE.
  EXPECT_FALSE(Sound_AllocWaveOutChannel(13));
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_FALSE(Sound_IsWaveOutPlaying(14));
  // A start without data frees the channel again.
  SoundWaveOutParams p{Sound_GetWaveOutHandle(14), 0, nullptr, FALSE, 0, 0, 32768, 127, 32768, 64};
  Sound_StartWaveOut(&p, 14);
  Sound_FreeWaveOutChannel(14);
  EXPECT_EQ(W()->waveOut14InUse, 0);
  EXPECT_EQ(W()->waveOutChannels[0], nullptr);
  // Read again here, so the last check measures the two bad frees alone, whatever the start and
  // the free above added.
  const u32 asserts = gAsserts;
  Sound_FreeWaveOutChannel(14);  // not in use
  Sound_FreeWaveOutChannel(16);
  EXPECT_EQ(gAsserts, asserts + 2);
}

TEST_F(SoundTest, TheFrameWarmsTheMicrophoneUpAndCountsDelayedCriesDown) {
  W()->delayedCryDelay[1] = 3;
  // The microphone counter rises by 2 a frame and keeps bit 0 set: from 1, three frames give 1 + 3
  // * 2 = 7.
  Frames(3);
  EXPECT_EQ(W()->delayedCryDelay[1], 0);
  EXPECT_EQ(W()->micCounter, 7u);
  // Ninety frames in all: 1 + 90 * 2 = 181, which still counts on. The next frame reaches 183,
  // where the counter stays.
  Frames(87);
  EXPECT_EQ(W()->micCounter, 181u);
  Frames(1);
  EXPECT_EQ(W()->micCounter, 183u);
  Frames(5);
  EXPECT_EQ(W()->micCounter, 183u);
}

// The engine's own start-up over the kit's archive: the sound layer comes up
// with it and the loop runs one sound frame a pass.
class SoundInTheLoop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    // copy_file does not create directories, so the parent has to exist first. The archive must be
    // in place before the start-up opens it.
    std::filesystem::create_directories(std::filesystem::path(ekit::kSoundArchivePath).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + ekit::kSoundArchivePath, ekit::kSoundArchivePath);
    CARD_Enable(TRUE);
  }
};

TEST_F(SoundInTheLoop, TheStartUpOpensTheArchiveAndEachPassRunsOneSoundFrame) {
  VantorStartUp();
  SoundWork *w = GetSoundDataPointer();
  EXPECT_TRUE(w->soundArchive.fileOpen);
  EXPECT_EQ(w->heapLevel[1], w->heapLevel[0] + 1);
  EXPECT_NE(w->recordedCrySave, nullptr);
  // Taken after the start-up, so the check covers the three passes alone: one sound frame each, 2
  // a frame, 6 in all.
  const u32 mic = w->micCounter;
  EXPECT_EQ(mic & 1, 1u);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(w->micCounter, mic + 6);
}

} // namespace e_sound_test
