// Logical players, slots and handles, and the archive player.
#include "qvssnd_tests.h"

using namespace qvssndtest;
using romfix::SndArcSpec;

namespace {

// Tests the slot logic with the driver's answers set by hand: a test writes playerStatus, one bit
// per slot, and a slot whose bit is clear after its start counts as ended. Most tests therefore
// set 0xFFFF first, so that sequences end only through the calls under test.
class Player : public Lib {
 protected:
  // Starts the prepared sequences and lets the runner answer.
  void Frame() {
    QVS_SndMain();
    Idle();
  }
  // A slot of player `no` at `prio` with a fresh handle; sequence data is
  // not needed for the slot logic.
  QVS_SndSeqPlayer *Start(QVS_SndHandle *h, int no, int prio) {
    // Null means that no slot could be had at this priority. The handle then stays invalid and
    // there is nothing to start.
    QVS_SndSeqPlayer *p = QVSi_SndPlayerAllocSeqPlayer(h, no, prio);
    if (p) QVSi_SndPlayerStartSeq(p, nullptr, 0, nullptr);
    return p;
  }
  // Keeps the player parameter commands whose arg[1] is 6, the volume. The value is in arg[2].
  static std::vector<Command> VolumeCommands(const std::vector<Command> &v) {
    std::vector<Command> out;
    for (const Command &c : v)
      if (c.id == SND_COMMAND_PLAYER_PARAM && c.arg[1] == 6) out.push_back(c);
    return out;
  }
};

TEST_F(Player, PreemptionOnAFullPlayer) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  QVS_SndHandle a, b, c;
  QVS_SndHandleInit(&a);
  QVS_SndHandleInit(&b);
  QVS_SndHandleInit(&c);
  ASSERT_NE(Start(&a, 5, 64), nullptr);
  // Player 5 has room for one sequence here. Priority 63 is below the 64 that plays and is
  // refused, while an equal priority, as with c below, replaces it.
  EXPECT_EQ(Start(&b, 5, 63), nullptr);
  EXPECT_FALSE(QVS_SndHandleIsValid(&b));
  EXPECT_TRUE(QVS_SndHandleIsValid(&a));
  // Drops the commands of the earlier starts, so that the count below sees only the stop caused by
  // the replacement.
  TakeRecorded();
  ASSERT_NE(Start(&c, 5, 64), nullptr);
  EXPECT_FALSE(QVS_SndHandleIsValid(&a)) << "the older sequence was stopped";
  EXPECT_TRUE(QVS_SndHandleIsValid(&c));
  EXPECT_EQ(Count(Sent(), SND_COMMAND_STOP_SEQ), 1);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(5), 1);
}

TEST_F(Player, AFullSlotTableReplacesTheOldestOfTheLowest) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  QVS_SndHandle h[16], x, y;
  QVS_SndHandleInit(&x);
  QVS_SndHandleInit(&y);
  // Sixteen different players take one slot each, so it is the shared slot table that is full and
  // not any single player.
  for (int i = 0; i < 16; i++) {
    QVS_SndHandleInit(&h[i]);
    ASSERT_NE(Start(&h[i], i, 10), nullptr) << i;
  }
  EXPECT_EQ(Start(&x, 20, 0), nullptr) << "no slot in use has priority 0";
  for (int i = 0; i < 16; i++) EXPECT_TRUE(QVS_SndHandleIsValid(&h[i])) << i;
  // Among equal priorities the oldest goes: x takes the slot of h[0], then y that of h[1]. x
  // itself is the newest by then and stays.
  ASSERT_NE(Start(&x, 20, 10), nullptr);
  EXPECT_FALSE(QVS_SndHandleIsValid(&h[0]));
  ASSERT_NE(Start(&y, 21, 10), nullptr);
  EXPECT_FALSE(QVS_SndHandleIsValid(&h[1]));
  EXPECT_TRUE(QVS_SndHandleIsValid(&h[2]));
  EXPECT_TRUE(QVS_SndHandleIsValid(&x));
}

TEST_F(Player, FadingOutToAStop) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  ASSERT_NE(Start(&h, 2, 64), nullptr);
  Frame();
  QVS_SndPlayerStopSeq(&h, 30);
  QVS_SndPlayerMoveVolume(&h, 127, 1);  // nothing while fading
  QVS_SndHandle other;
  QVS_SndHandleInit(&other);
  QVS_SndPlayerSetPlayableSeqCount(3, 16);
  // The fade lasts 30 frames, so after 29 of them the sequence must still count as playing. The
  // frame after the loop ends it.
  for (int i = 0; i < 29; i++) {
    Frame();
    ASSERT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(2), 1) << i;
  }
  TakeRecorded();
  Frame();
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(2), 0);
  EXPECT_FALSE(QVS_SndHandleIsValid(&h));
  const std::vector<Command> sent = TakeRecorded();
  const std::vector<Command> vol = VolumeCommands(sent);
  ASSERT_FALSE(vol.empty());
  // -723 is the decibel value of volume 0, so the fade reaches silence in the same frame that
  // sends the stop. The casts bring back the sign from the wide argument.
  EXPECT_EQ((s32)(s64)vol.back().arg[2], -723);
  EXPECT_EQ(Count(sent, SND_COMMAND_STOP_SEQ), 1);
}

TEST_F(Player, FrameStepsStartAndSendVolumesOnlyWhenTheyChange) {
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  ASSERT_NE(Start(&h, 0, 64), nullptr);
  EXPECT_EQ(QVS_SndPlayerGetTick(&h), 0u);
  s16 var = 0;
  EXPECT_TRUE(QVS_SndPlayerReadVariable(&h, 0, &var));
  // The slot is taken but the sequence has not been started by a frame yet. The read succeeds and
  // gives -1, the value of an unset variable.
  EXPECT_EQ(var, -1);
  QVS_SndPlayerSetInitialVolume(&h, 100);
  TakeRecorded();
  SNDi_SharedWork->playerStatus = 1;
  Frame();
  std::vector<Command> sent = TakeRecorded();
  EXPECT_EQ(Count(sent, SND_COMMAND_START_PREPARED_SEQ), 1);
  ASSERT_EQ(VolumeCommands(sent).size(), 1u);
  // The volume sent is a sum of four decibel values: the initial volume of 100 and three others
  // still at the full 127.
  EXPECT_EQ((s16)VolumeCommands(sent)[0].arg[2], SND_CalcDecibel(100) + 3 * SND_CalcDecibel(127));
  Frame();
  EXPECT_TRUE(VolumeCommands(TakeRecorded()).empty());
  QVS_SndPlayerSetVolume(&h, 64);
  Frame();
  sent = TakeRecorded();
  ASSERT_EQ(VolumeCommands(sent).size(), 1u);
  // Setting the volume to 64 replaces one of the three full parts, so two are left.
  EXPECT_EQ((s16)VolumeCommands(sent)[0].arg[2], SND_CalcDecibel(100) + SND_CalcDecibel(64) + 2 * SND_CalcDecibel(127));
  // The driver reports the player inactive: the sequence ended by itself.
  SNDi_SharedWork->playerStatus = 0;
  Frame();
  EXPECT_FALSE(QVS_SndHandleIsValid(&h));
}

TEST_F(Player, HandlesAndSequenceNumbers) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  // Room for four sequences on player 0, otherwise the second start would stop the first one.
  QVS_SndPlayerSetPlayableSeqCount(0, 4);
  ASSERT_NE(Start(&h, 0, 64), nullptr);
  QVS_SndPlayerSetSeqNo(&h, 12);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(&h), 12);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqBySeqNo(12), 1);
  // A new sequence through the same handle: the old one plays on.
  ASSERT_NE(Start(&h, 0, 64), nullptr);
  QVS_SndPlayerSetSeqArcNo(&h, 3, 1);
  // A sequence from a sequence archive has no plain sequence number, so the handle reports -1.
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(&h), -1);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 2);
  QVS_SndPlayerStopSeqBySeqNo(12, 0);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 1);
  // Releasing only cuts the handle loose. The sequence keeps its slot and still counts as playing.
  QVS_SndHandleReleaseSeq(&h);
  EXPECT_FALSE(QVS_SndHandleIsValid(&h));
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 1);
  QVS_SndPlayerPauseByPlayerNo(0, TRUE);
  QVS_SndPlayerPauseByPlayerNo(0, TRUE);
  // Pausing a paused player sends nothing more, so two calls make one command.
  EXPECT_EQ(Count(Sent(), SND_COMMAND_PAUSE_SEQ), 1);
  QVS_SndPlayerStopSeqAll(0);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 0);
  // The stop by sequence number was already taken out by the previous Sent(), so this counts only
  // the stop from QVS_SndPlayerStopSeqAll.
  EXPECT_EQ(Count(Sent(), SND_COMMAND_STOP_SEQ), 1);
  // A number past the players (an engine's "no player") counts none.
  for (int no : {-1, (int)QVS_SND_PLAYER_NUM, 255}) EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(no), 0) << no;
  // An invalid handle does nothing.
  QVS_SndPlayerStopSeq(&h, 0);
  QVS_SndPlayerSetTrackVolume(&h, 1, 64);
  EXPECT_EQ(QVS_SndPlayerGetTick(&h), 0u);
  EXPECT_TRUE(Sent().empty());
}

using ArcPlayer = Player;

// Player 0 with heaps of `heapSize` for two sequences; sequences 0 and 1.
SndArcSpec TwoSeqs(u32 heapSize) {
  // The file numbers depend on the order of the pushes: SmallSpec fills files 0 to 2, the second
  // sequence becomes file 3 and the sequence archive file 4.
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.seqs.push_back(s.seqs[0]);
  s.files.push_back(romfix::SndSeqFile(Notes(1, 48)));
  s.seqs[1].file = 3;
  s.players[0] = {2, 0x0F, heapSize};
  s.seqArcs = {4};
  s.files.push_back(romfix::SndSeqArcFile(Notes(0, 10), {{0, 0, 90, 60, 64, 0}}));
  return s;
}

TEST_F(ArcPlayer, WithoutPlayerHeapsTheDataMustBeLoaded) {
  ASSERT_TRUE(Open(TwoSeqs(0)));
  ASSERT_TRUE(QVS_SndArcPlayerSetup(heap));
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  // A failed start must give its slot back, which the invalid handle and the count of 0 show.
  EXPECT_FALSE(QVS_SndArcPlayerStartSeq(&h, 0));
  EXPECT_FALSE(QVS_SndHandleIsValid(&h));
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 0);
  ASSERT_TRUE(QVS_SndArcLoadSeq(0, heap));
  TakeRecorded();
  // Each -1 leaves a value to the archive. The checks below find its bank in arg[3] and its
  // channel mask 0x0F.
  ASSERT_TRUE(QVS_SndArcPlayerStartSeqEx(&h, -1, -1, -1, 0));
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(&h), 0);
  const std::vector<Command> sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_PREPARE_SEQ), 1);
  for (const Command &c : sent) {
    if (c.id == SND_COMMAND_PREPARE_SEQ) {
      // The driver gets the address of the sequence data, which begins 32 bytes into the file.
      EXPECT_EQ(c.arg[1], (u64)(uintptr_t)QVS_SndArcGetFileAddress(0) + 32);
      EXPECT_EQ(c.arg[3], (u64)(uintptr_t)QVS_SndArcGetFileAddress(1));
    }
    if (c.id == SND_COMMAND_ALLOCATABLE_CHANNEL) {
      EXPECT_EQ(c.arg[2], 0x0Fu);
    }
  }
  // A sequence archive only from memory.
  EXPECT_FALSE(QVS_SndArcPlayerStartSeqArc(&h, 0, 0));
  ASSERT_EQ(QVSi_SndArcLoadSeqArc(0, QVS_SND_ARC_LOAD_ALL, heap, TRUE, nullptr), 0);
  ASSERT_TRUE(QVS_SndArcPlayerStartSeqArc(&h, 0, 0));
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(&h), -1);
  // The archive holds a single entry, so index 1 does not exist.
  EXPECT_FALSE(QVS_SndArcPlayerStartSeqArc(&h, 0, 1));
}

TEST_F(ArcPlayer, PlayerHeapsAreLentAndReused) {
  SNDi_SharedWork->playerStatus = 0xFFFF;
  ASSERT_TRUE(Open(TwoSeqs(4096)));
  // Saved before the setup, so that the player heaps lie above level 1 and the load further down
  // frees them.
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  ASSERT_TRUE(QVS_SndArcPlayerSetup(heap));
  QVS_SndHandle a, b, c;
  QVS_SndHandleInit(&a);
  QVS_SndHandleInit(&b);
  QVS_SndHandleInit(&c);
  ASSERT_TRUE(QVS_SndArcPlayerStartSeq(&a, 0));
  ASSERT_TRUE(QVS_SndArcPlayerStartSeq(&b, 1));
  // Read while a is still valid, since the next start takes its slot away.
  QVS_SndHeap ha = a.player->heap->heap, hb = b.player->heap->heap;
  EXPECT_NE(ha, hb);
  EXPECT_EQ(QVS_SndArcGetFileAddress(0), nullptr) << "per-player loads are not recorded";
  // Player 0 allows two sequences, so the older one, a, is stopped. Its heap comes back and is
  // lent to c.
  ASSERT_TRUE(QVS_SndArcPlayerStartSeq(&c, 1));
  EXPECT_FALSE(QVS_SndHandleIsValid(&a));
  EXPECT_EQ(c.player->heap->heap, ha);
  // Freeing the level that holds the heaps: the sequences play on.
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  ASSERT_TRUE(QVS_SndHandleIsValid(&c));
  // The slot has to forget its heap when the level is freed, or it would keep a pointer into
  // released memory.
  EXPECT_EQ(c.player->heap, nullptr);
  EXPECT_EQ(QVS_SndPlayerCountPlayingSeqByPlayerNo(0), 2);
}

TEST_F(ArcPlayer, SetupWithoutAHeapMakesNoPlayerHeaps) {
  ASSERT_TRUE(Open(TwoSeqs(4096)));
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  ASSERT_TRUE(QVS_SndArcPlayerSetup(nullptr));
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  EXPECT_FALSE(QVS_SndArcPlayerStartSeq(&h, 0)) << "nothing is loaded and there is no player heap";
  // 8192 is exactly two times 4096, but the bookkeeping of the heaps also needs room, so the
  // second one does not fit.
  alignas(32) static u8 small[8192];
  QVS_SndHeap tiny = QVS_SndHeapCreate(small, sizeof small);
  EXPECT_FALSE(QVS_SndArcPlayerSetup(tiny)) << "room for one heap of 4096, not two";
  QVS_SndHeapDestroy(tiny);
}

TEST_F(ArcPlayer, APlayerHeapThatCouldNotBeMadeIsDroppedHarmlessly) {
  ASSERT_TRUE(QVS_SndPlayerCreateHeap(0, heap, 4096));
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  // The failed attempt comes after the save, so the load below drops whatever it left behind. That
  // clean-up must not touch the first heap, which lies under level 1.
  EXPECT_FALSE(QVS_SndPlayerCreateHeap(0, heap, 100)) << "too small for a sound heap";
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  QVS_SndHandle h;
  QVS_SndHandleInit(&h);
  QVS_SndSeqPlayer *p = QVSi_SndPlayerAllocSeqPlayer(&h, 0, 64);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(QVSi_SndPlayerAllocHeap(0, p), nullptr) << "the heap made first is still there to lend";
  QVSi_SndPlayerFreeSeqPlayer(p);
}

}  // namespace
