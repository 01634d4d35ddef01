// Cries over an archive whose sequence 2 is the cry and whose banks are the
// species': the species' substitutions, the types' volumes, the delayed
// queue, the cry's length task, and the reversed sample on channel 14.
#include <vector>

#include "sound_fixture.h"

#include "e/heap.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

using namespace QZ_NS;
using etest::SoundTest;

namespace e_sound_cry_test {

using namespace etest;

// A case starts a cry by species and type, settles the driver, and then reads the work record, the
// handles and the heap to see what the start left behind. The species number picks the bank and
// the wave archive, so the few entries the archive holds decide which starts can succeed. Delayed
// cries count down in sound frames, while a cut cry is ended by a task on the main queue.
constexpr u32 kHeapId = 0;
// No two bytes are alike, so a reversed copy can't be mistaken for the sample itself.
const romfix::Bytes kWave = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Puts the cry archive under the sound layer, then adds the heap and the task queue that reversed
// and cut cries need.
class CryTest : public SoundTest {
 protected:
  romfix::Bytes Archive() const override {
    romfix::SndArcSpec s = SoundSpec();
    // The base archive has a field music on player 1 at this number; the record is replaced whole,
    // which moves it to player 0 at full volume.
    s.seqs[SOUND_SEQ_CRY] = {0, 0, 127, 64, 64, 0, false};
    s.players[0].seqMax = 2;  // a cry and its chorus
    // Banks for species 1, 441 and 494 (not 492): a start with another fails.
    for (u32 species : {1u, 441u, 494u}) s.banks[species] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
    s.files.push_back(kWave);
    // Wave archives are indexed by species as well: 0 is absent, 1 has the sample, and 494 lies
    // past the end although it has a bank.
    s.waveArcs.resize(2);
    s.waveArcs[0].absent = true;
    s.waveArcs[1] = {uint32_t(s.files.size() - 1), false, false};
    return romfix::SndArchive(s);
  }
  void SetUp() override {
    // The base goes first: it writes the archive and starts the layer, and the loads further down
    // read from both.
    SoundTest::SetUp();
    OS_InitArena();
    PortArena_Init();
    Heap_InitSystem(sDefaultHeapSpec, HEAP_TEMPLATES, HEAP_IDS, 0);
    // The queue lives inside this vector, so it is sized before the queue is placed there and must
    // not be resized afterwards.
    queue_.resize(SysTaskQueue_GetArenaSize(8));
    gSystem.mainQueue = SysTaskQueue_PlacementNew(8, queue_.data());
    ASSERT_TRUE(QJX_Snd_LoadSeq(SOUND_SEQ_CRY));
    for (u16 bank : {1, 441, 494}) ASSERT_TRUE(QJX_Snd_LoadBank(bank));
  }
  static int InitVolume(u32 handle) {
    // A handle without a player gives -1, which keeps a cry that never started apart from one at
    // volume 0.
    QVS_SndHandle *h = QJX_GetSoundHandle(handle);
    return h->player ? h->player->initVolume : -1;
  }
  // Tasks run before the sound frame, so a stop made by a task is sent and answered within the
  // same pass.
  static void Pass() {
    SysTaskQueue_RunTasks(gSystem.mainQueue);
    Frames(1);
  }
  std::vector<u8> queue_;
};

TEST_F(CryTest, SpeciesOutsideTheRangePlayTheFirstAndFormOneOf492Plays494) {
  EXPECT_TRUE(Sound_UsesAltFormCry(494, 0));
  EXPECT_TRUE(Sound_UsesAltFormCry(492, 1));
  EXPECT_FALSE(Sound_UsesAltFormCry(492, 0));
  // Banks make the substitution visible: 600 has none, so TRUE means species 1 was played in its
  // place, while 492 in form 0 is looked up as itself and fails.
  const struct {
    u16 species;
    u8 form;
    BOOL plays;
  } cases[] = {{0, 0, TRUE}, {600, 0, TRUE}, {496, 0, TRUE}, {492, 1, TRUE}, {492, 0, FALSE}, {1, 0, TRUE}};
  for (const auto &c : cases) {
    EXPECT_EQ(PlayCry(c.species, c.form), c.plays) << c.species << "/" << int(c.form);
    Settle();
    EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), c.plays ? (int)SOUND_SEQ_CRY : -1) << c.species;
  }
}

TEST_F(CryTest, TypesSetTheirVolumesAndAChorusNeverDropsBelowOne) {
  // Both volumes here fit a chorus 30 below its cry: 20 would give -10 and is held at 1, and 100
  // further down gives 70.
  EXPECT_TRUE(PlayCryEx(3, 1, 0, 20, kHeapId, 0));
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), (int)SOUND_SEQ_CRY);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CHORUS), (int)SOUND_SEQ_CRY);
  EXPECT_EQ(InitVolume(SOUND_HANDLE_CRY), 20);
  EXPECT_EQ(InitVolume(SOUND_HANDLE_CHORUS), 1);
  EXPECT_NE(W()->cryLengthTask, nullptr) << "type 3 is cut after 30 frames";
  EXPECT_EQ(W()->chorusCry, 1);

  EXPECT_TRUE(PlayCryEx(2, 1, 0, 100, kHeapId, 0));
  Settle();
  EXPECT_EQ(InitVolume(SOUND_HANDLE_CHORUS), 70);
  // A type past 14 plays nothing, yet clears the chorus and frees the channels.
  ASSERT_TRUE(Sound_AllocWaveOutChannel(15));
  // The return is TRUE even though nothing starts, so a caller can't take it as proof of a sound.
  EXPECT_TRUE(PlayCryEx(15, 1, 0, 100, kHeapId, 0));
  EXPECT_EQ(W()->chorusCry, 0);
  EXPECT_EQ(W()->waveOut15InUse, 0);
  sub_02006300(0);
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), -1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CHORUS), -1);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(CryTest, DelayedCriesShareASlotWithoutOverlapAndPlayWhenTheirDelayRunsOut) {
  // Until overlap is switched on, both requests go to slot 0 and slot 1 stays empty.
  sub_02006920(0, 1, 0, 127, kHeapId, 3, 0);
  sub_02006920(0, 441, 0, 127, kHeapId, 5, 0);
  EXPECT_EQ(W()->delayedCrySpecies[0], 441) << "the second replaced the first";
  EXPECT_EQ(W()->delayedCryDelay[1], 0);
  // From here requests alternate between the two slots, so the next pair is kept side by side.
  sub_02005B58(1);
  sub_02006920(0, 1, 0, 127, kHeapId, 2, 0);
  sub_02006920(0, 492, 0, 127, kHeapId, 4, 1);
  EXPECT_EQ(W()->delayedCrySpecies[0], 1);
  EXPECT_EQ(W()->delayedCrySpecies[1], 494) << "form 1 of 492 queued as 494";
  sub_02006920(0, 0, 0, 127, kHeapId, 2, 0);  // species 0: nothing, the slot flips
  EXPECT_EQ(W()->delayedCrySpecies[0], 1);
  Frames(1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), -1);
  Frames(1);
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), (int)SOUND_SEQ_CRY) << "the two-frame slot";
  // Two frames have passed, so the slot with a delay of 4 is still waiting when the stop comes.
  sub_02006300(0);
  EXPECT_EQ(W()->delayedCryDelay[1], 0) << "the stop clears the queue";
  EXPECT_TRUE(sub_020062E0(1, 0, 0));
  Settle();
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), (int)SOUND_SEQ_CRY) << "no delay: at once";
}

TEST_F(CryTest, ACutCryEndsItsTaskOnceTheCryIsOver) {
  EXPECT_TRUE(PlayCryEx(1, 1, 0, 127, kHeapId, 0));
  Settle();
  ASSERT_NE(W()->cryLengthTask, nullptr);
  // The limit of 40 passes lets a task that never ends fail the case instead of hanging it.
  int passes = 0;
  while (W()->cryLengthTask && passes < 40) Pass(), passes++;
  EXPECT_EQ(W()->cryLengthTask, nullptr);
  EXPECT_LE(passes, 21) << "20 frames, or fewer when the cry ends first";
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), -1);
}

TEST_F(CryTest, AReversedCryPlaysTheSampleBackwardsAndASecondFreesTheFirst) {
  EXPECT_TRUE(PlayCryEx(9, 1, 0, 100, kHeapId, 0));
  Settle();
  ASSERT_EQ(W()->waveOut14InUse, 1);
  ASSERT_NE(W()->reversedCryBuffer, nullptr);
  const u8 *b = (const u8 *)W()->reversedCryBuffer;
  EXPECT_EQ(romfix::Bytes(b, b + kWave.size()), romfix::Bytes(kWave.rbegin(), kWave.rend()));
  EXPECT_EQ(SeqOn(SOUND_HANDLE_CRY), -1) << "type 9 plays no sequence";

  // Measured while the first buffer is still held, so an equal size after the second start means
  // one buffer of the same size is out, not two.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeapId);
  EXPECT_TRUE(Sound_PlayReversedCry(1, 100, 64, 14, kHeapId));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeapId), free) << "the first buffer went back";
  sub_02006300(0);
  EXPECT_EQ(W()->reversedCryBuffer, nullptr);
  EXPECT_EQ(W()->waveOut14InUse, 0);
  EXPECT_EQ(gAsserts, 0u);
  // No wave archive for the species: the check, nothing played.
  ASSERT_TRUE(Sound_AllocWaveOutChannel(14));
  // The stop gave channel 14 back, so it is claimed again before this direct call. The failed
  // start must also leave no buffer behind.
  EXPECT_FALSE(Sound_PlayReversedCry(494, 100, 64, 14, kHeapId));
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(W()->reversedCryBuffer, nullptr);
}

} // namespace e_sound_cry_test
