// The sound layer over the kit's sound archive: effect players and their
// volumes, the music with its track mask, fades, the stack of levels, the
// faded change through the loader thread, preloads and the small helpers.
#include <algorithm>
#include <vector>

#include "m2_test.h"
#include "testsupport/wait.h"
#include "qvssnd/qvssnd_testing.h"
#include "hw/sim_hw.h"
#include "sim7/snd7.h"
#include "os/os_irq.h"
#include "hid_frames.h"
#include "m2/key.h"
#include "m2/player_volume_fader.h"
#include "m2/ringtone.h"
#include "m2/snd.h"

// Declared by hand, so the signatures must match the definitions. The fixture takes the lock in
// SetUp and gives it back in TearDown.
void PORT_GameLock(void);
void PORT_GameUnlock(void);
int PORT_GameLockDepth(void);

// The tests wrap the effect start for the menus; these cases reach the real one.
extern "C" BOOL __real__ZN3kav13QJL_SndSEPlayEt(u16 seq);
// The long name is the mangled form of QJL_SndSEPlay taking an unsigned short. It needs extern "C"
// so that it is not mangled a second time, and it has to be changed by hand if that function's
// signature or namespace changes.
#define SEPlay __real__ZN3kav13QJL_SndSEPlayEt

using namespace QZ_NS;

namespace {

// File numbers inside the kit's archive: 0 to 2 belong to music 1, 5 holds the waves of music 2.
// They must follow any change to snd/sound.bin. A null file address in the cases means that the
// file is not loaded at the moment.
constexpr u32 kSeqFile1 = 0, kBankFile1 = 1, kWaveFile1 = 2, kWaveFile2 = 5, kEffectFile = 6;

// Runs the sound layer with the test's runner in place of the driver and records the commands it
// sends. The calling thread holds the game lock during the whole case, so a case decides when the
// loader may advance: only while an update or a wait sleeps.
class Snd : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    // The game thread holds the game lock: the loader runs only in its sleeps.
    PORT_GameLock();
    QJL_SndInit();
    SNDi_SharedWork->playerStatus = 0xFFFF;
    // Sends and drops what the start itself produced, so a case that looks at the recording finds
    // its own commands only.
    Flush();
    qvssndtest::TakeRecorded();
  }
  void TearDown() override {
    // The loader is stopped while the lock is still held; released first, the lock would let it go
    // on loading during the teardown.
    StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    M2Test::TearDown();
  }
  // Every list sent and answered.
  static void Flush() {
    ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_BLOCK));
    // Sending is not enough: a list counts as waiting until its reply has been received. Each poll
    // therefore drains all replies present before it looks at the count.
    ASSERT_TRUE(WaitUntil([] {
      while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
      }
      return SND_CountWaitingCommand() == 0;
    }));
  }
  static std::vector<qvssndtest::Command> Sent(u32 id) {
    // Flushing first brings commands still queued into the recording. The recording is then taken
    // as a whole, so commands with other ids are dropped too, and a later call sees only what was
    // sent since.
    Flush();
    std::vector<qvssndtest::Command> all = qvssndtest::TakeRecorded(), v;
    for (const auto &c : all)
      if (c.id == id) v.push_back(c);
    return v;
  }
  // Gives -1 when the handle has no player, which keeps a stopped sound apart from one at volume
  // 0.
  static int Volume(QVS_SndHandle *h) { return h->player ? h->player->extVolume : -1; }
  static int FadeTarget(QVS_SndHandle *h) {
    // The fader's target carries 8 fraction bits: 127 is stored as 127 * 256 = 32512.
    return h->player ? h->player->fader.target >> 8 : -1;
  }
  // Steps the change until it is idle, at most `frames` frames.
  static void RunChange(int frames) {
    for (int i = 0; i < frames && QJL_SndBGMGetChange()->active; i++) QJL_SndUpdate();
  }
};

TEST_F(Snd, StartOpensTheArchiveAndLoadsTheResidentGroup) {
  EXPECT_NE(QVS_SndArcGetSeqInfo(1), nullptr);
  EXPECT_NE(QVS_SndArcGetFileAddress(kEffectFile), nullptr) << "group 0's effect lies below every level";
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_FALSE(QJL_SndIsLoadThreadRunning());
  EXPECT_FALSE(QJL_SndBGMIsPlaying());
}

// Neighbouring numbers may go to different players: 1349, 1350 and 1351 give 1, 2 and 0. The cases
// below depend on this when they look at the state of player 2 after starting 1350.
TEST_F(Snd, EffectPlayerIndexes) {
  const struct {
    u16 seq;
    u32 index;
  } cases[] = {{1349, 1}, {1350, 2}, {2414, 3}, {2415, 1}, {1351, 0}, {1, 1}, {2000, 1}};
  for (const auto &c : cases) EXPECT_EQ(QJL_SndSeqGetPlayerIndex(c.seq), c.index) << c.seq;
}

TEST_F(Snd, EffectsKeepOrSetTheirVolume) {
  ASSERT_TRUE(SEPlay(1350));
  QVS_SndHandle *h = QJL_SndPlayerGetHandle(2);
  EXPECT_EQ(g_SndPlayerStates[2].seqNo, 1350);
  // The sequence's own volume, kept as the reference for the starts that must not change it.
  const int own = Volume(h);
  EXPECT_TRUE(QJL_SndPlayerIsActive(2));
  EXPECT_TRUE(QJL_SndIsPlaying(1350));
  // Both values lie outside 0 to 127, and such a start keeps the sequence's own volume. It does
  // not clamp, unlike QJL_SndPlayerSetVolume below, where 200 becomes 127.
  for (s32 v : {128, -1}) {
    ASSERT_TRUE(QJL_SndSEPlayEx(1350, v));
    EXPECT_EQ(Volume(h), own) << v;
  }
  ASSERT_TRUE(QJL_SndSEPlayEx(1350, 64));
  EXPECT_EQ(Volume(h), 64);
  QJL_SndPlayerSetVolume(2, 200);
  EXPECT_EQ(Volume(h), 127);
  // Kept volume on a forced player.
  ASSERT_TRUE(QJL_SEPlayKeepVol(1351, 4));
  EXPECT_EQ(g_SndPlayerStates[4].seqNo, 1351);
  EXPECT_TRUE(QJL_SndPlayerIsActive(4));
  QJL_SndStop();
  EXPECT_FALSE(QJL_SndPlayerIsActiveAny());
  // An unknown sequence fails and leaves the state at 0.
  EXPECT_FALSE(SEPlay(1500));
  EXPECT_EQ(g_SndPlayerStates[1].seqNo, 0);
}

BOOL AllowOnly1352(u16 seq) { return seq == 1352; }

TEST_F(Snd, StartsAreRefusedWhileMusicLoadsUnlessTheCallbackAllows) {
  QJL_SndBGMPlay(1, 0xFFFF);
  StartLoadThread(2, 0);  // cannot run: this thread holds the lock
  ASSERT_TRUE(QJL_SndIsLoadThreadRunning());
  // A marker written by hand: a start of 1352 that got as far as recording its number on player 0
  // would overwrite it.
  g_SndPlayerStates[0].seqNo = 77;
  EXPECT_FALSE(SEPlay(1352));
  EXPECT_EQ(g_SndPlayerStates[0].seqNo, 77) << "a refused start changes nothing";
  QJL_SndSetSeqVerifyCallback(AllowOnly1352);
  EXPECT_TRUE(SEPlay(1352));
  EXPECT_FALSE(SEPlay(1351));
  StopLoadThread();
  EXPECT_FALSE(QJL_SndIsLoadThreadRunning());
  // The callback is still set and would refuse 1351, yet the start succeeds: the callback has a
  // say only while the loader runs.
  EXPECT_TRUE(SEPlay(1351));
}

TEST_F(Snd, MusicPlaysWithItsTrackMask) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  EXPECT_EQ(QJL_SndBGMGetID(), 1);
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
  // With the full mask there is nothing to silence, so no mute command is sent at all. The call
  // also empties the recording before the next start.
  EXPECT_TRUE(Sent(SND_COMMAND_MUTE_TRACK).empty());
  ASSERT_TRUE(QJL_SndBGMPlay(2, 0x0003));
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kSeqFile1), nullptr) << "the earlier music was freed";
  // A partial mask takes two commands, in this order: first all 16 tracks are unmuted, then those
  // outside the mask are muted. Mask 0x0003 keeps tracks 0 and 1, and its complement is 0xFFFC.
  // The other way round, the unmute would undo the mute.
  const auto mutes = Sent(SND_COMMAND_MUTE_TRACK);
  ASSERT_EQ(mutes.size(), 2u);
  EXPECT_EQ(mutes[0].arg[1], 0xFFFFu);
  EXPECT_EQ(mutes[0].arg[2], 0u);
  EXPECT_EQ(mutes[1].arg[1], 0xFFFCu);
  EXPECT_EQ(mutes[1].arg[2], 1u) << "silent without releasing notes";
  // A sequence the archive lacks: nothing plays.
  EXPECT_FALSE(QJL_SndBGMPlay(1500, 0xFFFF));
  // The failed start has already let go of music 2, so the id is 0 and not the earlier 2.
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_FALSE(QJL_SndBGMIsPlaying());
}

TEST_F(Snd, FadesCountFramesAndKeepTheMusicRunning) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QJL_SndBGMFadeOut(3);
  EXPECT_EQ(FadeTarget(QJL_SndBGMGetHandle()), 0);
  for (int i = 0; i < 3; i++) {
    // Checked before each update: a fade of 3 frames is still running ahead of the third update
    // and over after it.
    EXPECT_TRUE(QJL_SndBGMIsFading()) << i;
    QJL_SndUpdate();
  }
  EXPECT_FALSE(QJL_SndBGMIsFading());
  // Reaching volume 0 does not stop the sequence, which is what lets the fade in below bring it
  // back.
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
  QJL_SndBGMFadeIn(2);
  EXPECT_EQ(FadeTarget(QJL_SndBGMGetHandle()), 127);
  EXPECT_TRUE(QJL_SndBGMIsFading());
}

TEST_F(Snd, TheStackHoldsSixLevels) {
  QJL_SndBGMPop();
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QJL_SndBGMPop();
  EXPECT_TRUE(QJL_SndBGMIsPlaying()) << "a pop at depth 0 leaves the music alone";
  for (int i = 0; i < 5; i++) EXPECT_TRUE(QJL_SndBGMPush()) << i;
  // The levels are 0 to 5, so five pushes from the bottom fill the stack. The sixth is refused and
  // leaves the depth at 5.
  EXPECT_FALSE(QJL_SndBGMPush());
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 5);
}

TEST_F(Snd, PushKeepsTheLowerMusicAndPopReloadsItsWaves) {
  const QVS_SndHeap heap = QJL_SndGetHeap();
  // The heap level before any music is loaded; the last check of this case compares against it.
  const int base = QVS_SndHeapGetCurrentLevel(heap);
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QVS_SndHandle *lower = QJL_SndBGMGetHandle();
  ASSERT_TRUE(QJL_SndBGMPush());
  EXPECT_NE(QVS_SndArcGetFileAddress(kSeqFile1), nullptr);
  EXPECT_NE(QVS_SndArcGetFileAddress(kBankFile1), nullptr);
  // A push gives up only the waves of the lower music and keeps its sequence and bank, which makes
  // room for the music above. The pop has to load the waves again before the lower music can go
  // on.
  EXPECT_EQ(QVS_SndArcGetFileAddress(kWaveFile1), nullptr);
  ASSERT_TRUE(QJL_SndBGMPlay(2, 0xFFFF));
  EXPECT_NE(QVS_SndArcGetFileAddress(kWaveFile2), nullptr);
  QJL_SndBGMPop();
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
  EXPECT_EQ(QJL_SndBGMGetHandle(), lower);
  EXPECT_EQ(QJL_SndBGMGetID(), 1);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kWaveFile2), nullptr);
  EXPECT_NE(QVS_SndArcGetFileAddress(kWaveFile1), nullptr);
  QJL_SndBGMStopImmediate();
  // A level left over from the push, the pop or the reload of the waves would show as a higher
  // number here.
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), base) << "the level's base is where it was";
}

TEST_F(Snd, AChangeFadesOutLoadsInTheBackgroundAndFadesIn) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  QJL_SndBGMRequestChange(2, 0xFFFF, 6, 4);
  EXPECT_EQ(QJL_SndBGMGetRequestedID(), 2);
  std::vector<int> volumes;
  for (int i = 0; i < 6; i++) {
    QJL_SndUpdate();
    volumes.push_back(Volume(h));
  }
  // Each step is 127 * (6 - n) / 6 rounded down: 127 * 5 / 6 = 105.8 gives 105 after the first
  // update. The sixth update reaches 0 but frees nothing yet; that happens in the seventh.
  EXPECT_EQ(volumes, (std::vector<int>{105, 84, 63, 42, 21, 0}));
  EXPECT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_FADING);
  QJL_SndUpdate();
  EXPECT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_LOAD_SEQ);
  EXPECT_EQ(QJL_SndBGMGetID(), 0) << "the old music is freed before the load";
  // The fade in uses the same state as the fade out, so the loop waits for that state to return
  // after the loads. How many updates this takes depends on the loader thread, and the limit turns
  // a stuck load into a failure instead of a hang.
  for (int i = 0; i < 2000 && QJL_SndBGMGetChange()->state != BGM_CHANGE_FADING; i++) QJL_SndUpdate();
  ASSERT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_FADING);
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_EQ(Volume(h), 0);
  volumes.clear();
  // One update more than the 4 frames of the fade: 127 * n / 4 rounded down gives 31, 63, 95 and
  // 127, and the fifth value shows that the volume stays there.
  for (int i = 0; i < 5; i++) {
    QJL_SndUpdate();
    volumes.push_back(Volume(h));
  }
  EXPECT_EQ(volumes, (std::vector<int>{31, 63, 95, 127, 127}));
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
}

TEST_F(Snd, AChangeToThePlayingMusicDoesNotReload) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  const int level = QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap());
  QJL_SndBGMRequestChange(1, 0xFFFF, 3, 4);
  // Ten updates cover the 3 frames out and the 4 frames in with some to spare. The state never
  // leaves fading, and the unchanged heap level below confirms that nothing was freed and loaded
  // again.
  for (int i = 0; i < 10; i++) {
    QJL_SndUpdate();
    EXPECT_EQ(QJL_SndBGMGetChange()->state, BGM_CHANGE_FADING) << i;
  }
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(QJL_SndGetHeap()), level);
  EXPECT_EQ(Volume(QJL_SndBGMGetHandle()), 127);
}

TEST_F(Snd, AChangeToSilenceFreesTheMusic) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  // Music 0 stands for silence: the old music fades and is freed, and there is nothing to load or
  // to fade in.
  QJL_SndBGMRequestChange(0, 0xFFFF, 2, 2);
  RunChange(10);
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kSeqFile1), nullptr);
  EXPECT_FALSE(QJL_SndIsPlaying(1));
}

TEST_F(Snd, APendingChangeIsFinishedBeforeAPauseOrAPush) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QJL_SndBGMRequestChange(2, 0x0001, 2, 2);
  // Two updates for the fade out and a third that frees the old music and begins the loads.
  for (int i = 0; i < 3; i++) QJL_SndUpdate();  // into the loads
  ASSERT_NE(QJL_SndBGMGetChange()->state, BGM_CHANGE_FADING);
  // The pause completes the change on the spot: the remaining files are loaded, the loader thread
  // ends and the new music is at full volume without its fade in.
  QJL_SndBGMSetPaused(TRUE);
  EXPECT_FALSE(QJL_SndBGMGetChange()->active);
  EXPECT_FALSE(QJL_SndIsLoadThreadRunning());
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_EQ(Volume(QJL_SndBGMGetHandle()), 127);
  // A change to silence finished early stays silent.
  QJL_SndBGMRequestChange(0, 0xFFFF, 5, 5);
  // The change is finished before the level is pushed, so the lower level is stored as silent and
  // the pop has no music to bring back.
  EXPECT_TRUE(QJL_SndBGMPush());
  EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 1);
  QJL_SndBGMPop();
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
  EXPECT_FALSE(QJL_SndIsPlaying(0));
}

TEST_F(Snd, PreloadThenUnloadRestoresTheHeap) {
  const QVS_SndHeap heap = QJL_SndGetHeap();
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QJL_SndBGMStopImmediate();
  // The level and the free size are taken after music has been played and stopped, the same
  // condition the heap is in when they are compared at the end.
  const int level = QVS_SndHeapGetCurrentLevel(heap);
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  const u16 seqs[] = {2, 1500};  // the unknown one is skipped
  QJL_SndPreload *p = QJL_SndBGMStack_Preload(seqs, 2);
  ASSERT_NE(p, nullptr);
  // The count covers the numbers passed in, including the one that was skipped.
  EXPECT_EQ(p->count, 2);
  EXPECT_NE(QVS_SndArcGetFileAddress(kWaveFile2), nullptr);
  // Music changes on the new level leave the preloaded data.
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  QJL_SndBGMStopImmediate();
  EXPECT_NE(QVS_SndArcGetFileAddress(kWaveFile2), nullptr);
  QJL_SndBGMStack_Unload(p);
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), level);
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
  EXPECT_EQ(QVS_SndArcGetFileAddress(kWaveFile2), nullptr);
}

TEST_F(Snd, APreloadWithoutRoomForItsRecordChangesNothing) {
  const QVS_SndHeap heap = QJL_SndGetHeap();
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  // Fills the heap: it takes blocks of the largest size until none fits, then halves the size,
  // down to 8 bytes. What is left cannot hold the preload's record.
  for (u32 size = QVS_SndHeapGetFreeSize(heap); size >= 8; size /= 2)
    while (QVS_SndHeapAlloc(heap, size, nullptr, nullptr, 0)) {
    }
  const int level = QVS_SndHeapGetCurrentLevel(heap);
  const u16 seqs[] = {2};
  EXPECT_EQ(QJL_SndBGMStack_Preload(seqs, 1), nullptr);
  // A failed preload must not leave a saved heap level behind, and the music that was playing must
  // survive it.
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), level);
  EXPECT_EQ(QJL_SndBGMGetID(), 1);
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
}

TEST_F(Snd, TheStepLoaderLoadsOverFramesAndStarts) {
  s32 step = 0;
  int calls = 0;
  while (!QJL_SndBGMLoadStep(2, &step, FALSE) && calls < 2000) calls++;
  // The caller keeps the step between calls. The loop above ends at the call that returns TRUE,
  // with the step at 3 and the music started.
  EXPECT_EQ(step, 3);
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_TRUE(QJL_SndBGMIsPlaying());
  EXPECT_FALSE(QJL_SndBGMLoadStep(2, &step, FALSE));
  // TRUE as the last argument cancels: the step returns to 0 and the music is freed, even when the
  // loading had already finished.
  EXPECT_FALSE(QJL_SndBGMLoadStep(2, &step, TRUE));
  EXPECT_EQ(step, 0);
  EXPECT_EQ(QJL_SndBGMGetID(), 0);
}

TEST_F(Snd, AReplacedWaveMustExistOnBothSides) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  u8 *arc = (u8 *)QVS_SndArcGetFileAddress(kWaveFile1);
  ASSERT_NE(arc, nullptr);
  // Taken before the replacement, so that putting the wave in its own place can be shown to leave
  // the same address.
  const void *own = SND_GetWaveDataAddress(arc, 0);
  EXPECT_FALSE(QJL_SndReplaceWave(0, 1, arc, 0)) << "the archive has one wave";
  // Here the target exists, but the source has no wave 5; both are checked before anything is
  // replaced.
  EXPECT_FALSE(QJL_SndReplaceWave(0, 0, arc, 5));
  EXPECT_FALSE(QJL_SndReplaceWave(1, 0, arc, 0)) << "archive 1 is not loaded";
  EXPECT_TRUE(QJL_SndReplaceWave(0, 0, arc, 0));
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 0), own);
}

TEST_F(Snd, StreamsAndSmallHelpers) {
  EXPECT_FALSE(QJL_SndStreamCheckInit());
  EXPECT_FALSE(QJL_SndStreamIsPlaying());
  QJL_SndStreamStop();  // nothing set up: nothing happens
  QJL_SndStreamInit(0);
  EXPECT_TRUE(QJL_SndStreamCheckInit());
  QJL_SndStreamPlay(0);  // the kit's archive has no streams
  EXPECT_FALSE(QJL_SndStreamIsPlaying());
  QJL_SndStreamFadeStop(4);
  QJL_SndStreamFree();
  EXPECT_FALSE(QJL_SndStreamCheckInit());
  // Started again, as after a game sync: the archive is opened once more.
  QJL_SndInit();
  EXPECT_NE(QVS_SndArcGetSeqInfo(1), nullptr);
  s16 wave[5];
  // The step 0x4000 is a quarter of a 0x10000 turn and the amplitude is 8 with 12 fraction bits,
  // so five samples walk through 0, 8, 0, -8 and back to 0.
  SinWaveTable_Make(wave, 5, 0x4000, 8 << 12);
  EXPECT_EQ(std::vector<s16>(wave, wave + 5), (std::vector<s16>{0, 8, 0, -8, 0}));
  SIM_Write<u32>(s_ioreg9, OS_REG_IE, 1u << 19);
  EXPECT_TRUE(QJL_IRQCartDataTransferIsEnabled());
  // Every interrupt except bit 19 is enabled, so a check that merely looked for a nonzero register
  // would fail here.
  SIM_Write<u32>(s_ioreg9, OS_REG_IE, ~(1u << 19));
  EXPECT_FALSE(QJL_IRQCartDataTransferIsEnabled());
}

// The volume of archive player 0, through the music's sequence player.
int MusicPlayerVolume() {
  // The first player is the sequence's own and the second is the archive player it runs on. The
  // Volume helper of the fixture reads the former, so the fades of the music do not show in this
  // number.
  QVS_SndHandle *h = QJL_SndBGMGetHandle();
  return h->player ? h->player->player->volume : -1;
}

TEST_F(Snd, TheFaderMovesThePlayerVolumeAndMutesWithoutLosingIt) {
  ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
  // Moves player 0 away from 127, as otherwise the effect of creating the fader could not be seen.
  QVS_SndPlayerSetPlayerVolume(0, 50);
  PlayerVolumeFader *f = PlayerVolumeFader_Create(0, 3);
  EXPECT_EQ(MusicPlayerVolume(), 127) << "the start commits for player 0 whatever the player";
  EXPECT_EQ(f->player, 3);
  PlayerVolumeFader_Free(f);
  f = PlayerVolumeFader_Create(0, 0);
  PlayerVolumeFader_SetFade(f, 64, 6);
  EXPECT_EQ(MusicPlayerVolume(), 127) << "no commit before the next update";
  std::vector<int> v;
  for (int i = 0; i < 7; i++) {
    PlayerVolumeFader_Update(f);
    v.push_back(MusicPlayerVolume());
    // Muting between two steps sends 0 but keeps the volume reached. The unmute brings that back,
    // and the next update continues with 85 as if nothing had happened.
    if (i == 2) {
      PlayerVolumeFader_SetMuted(f, TRUE);
      EXPECT_EQ(MusicPlayerVolume(), 0);
      PlayerVolumeFader_SetMuted(f, FALSE);
    }
  }
  // The change is -63 * n / 6 cut toward zero: the first step is -10.5, taken as -10, which gives
  // 117. The seventh update finds the fade finished and stays at 64.
  EXPECT_EQ(v, (std::vector<int>{117, 106, 96, 85, 75, 64, 64}));
  // A new fade starts from the volume reached so far.
  PlayerVolumeFader_SetFade(f, 0, 4);
  PlayerVolumeFader_Update(f);
  PlayerVolumeFader_Update(f);
  PlayerVolumeFader_SetFade(f, 127, 2);
  // Two of the four frames from 64 down to 0 have passed, so the new fade begins at 32.
  EXPECT_EQ(f->startVolume, 32);
  // A fade of 0 frames takes effect at once, without waiting for an update.
  PlayerVolumeFader_SetFade(f, 90, 0);
  EXPECT_EQ(MusicPlayerVolume(), 90);
  PlayerVolumeFader_Free(f);
}

// Adds music on archive player 0 and a fader for that same player, so a case can read from the
// music's volume whether the ringtone has muted the rest.
class Ringtone : public Snd {
 protected:
  void SetUp() override {
    Snd::SetUp();
    m2test::QuietInput();
    ASSERT_TRUE(QJL_SndBGMPlay(1, 0xFFFF));
    fader_ = PlayerVolumeFader_Create(0, 0);
  }
  static bool Ringing() { return QJL_SndIsPlaying(RINGTONE_SEQ); }
  PlayerVolumeFader *fader_ = nullptr;
};

TEST_F(Ringtone, RingsForNineHundredFramesWithTheRestMuted) {
  RingtoneSys_RestoreLidCallbacks();
  EXPECT_EQ(GCTX_HIDGetLidCloseCallback(), nullptr) << "no ringtone yet";
  RingtoneSys *r = RingtoneSys_Create(0, fader_);
  EXPECT_EQ(GCTX_HIDGetLidCloseCallback(), RingtoneSys_OnLidClose);
  RingtoneSys_Ring(r);
  EXPECT_EQ(r->state, 1);
  EXPECT_TRUE(Ringing());
  EXPECT_EQ(MusicPlayerVolume(), 0);
  EXPECT_TRUE(fader_->muted);
  // Runs updates 1 to 899; the 900th stands after the loop because it is the one that ends the
  // ringing.
  for (int i = 1; i < (int)RINGTONE_FRAMES; i++) {
    if (i == 100) {
      QJL_SndPlayerStop(RINGTONE_PLAYER);  // the tone ended early
      QJL_SndUpdate();
      ASSERT_FALSE(Ringing());
    }
    // Each update starts the tone again if it has stopped, so the ringing lasts its full number of
    // frames even when the tone itself is shorter.
    RingtoneSys_Update(r);
    ASSERT_TRUE(Ringing()) << i;
  }
  EXPECT_EQ(r->state, 1);
  RingtoneSys_Update(r);
  EXPECT_EQ(r->state, 0) << "the 900th update ends the ringing by itself";
  EXPECT_FALSE(Ringing());
  EXPECT_EQ(MusicPlayerVolume(), 127);
  RingtoneSys_Free(r);
}

TEST_F(Ringtone, TheLidKeepsItRingingOrSilencesIt) {
  RingtoneSys *r = RingtoneSys_Create(0, fader_);
  RingtoneSys_Ring(r);
  // The lid callbacks get no pointer to the ringtone; they reach the one that was created last
  // through the module's own record.
  RingtoneSys_OnLidClose(nullptr);
  EXPECT_EQ(r->state, 3) << "closing while it rings keeps it ringing";
  EXPECT_TRUE(Ringing());
  RingtoneSys_Stop(r);
  // With the lid shut, the stop silences the tone but leads to state 2 and not to 0. Only opening
  // the lid completes the return to 0.
  EXPECT_EQ(r->state, 2);
  EXPECT_FALSE(Ringing());
  RingtoneSys_OnLidOpen(nullptr);
  EXPECT_EQ(r->state, 0);
  EXPECT_EQ(MusicPlayerVolume(), 127);
  // A freed ringtone is forgotten: the lid no longer reaches it.
  RingtoneSys_Free(r);
  RingtoneSys_OnLidClose(nullptr);
  RingtoneSys_RestoreLidCallbacks();
}

} // namespace
