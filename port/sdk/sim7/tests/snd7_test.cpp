// The second processor's driver: conversions, extended channels, banks and
// the sequence player's byte code.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"

namespace {

// Runs the second processor's sound driver against a small fixed heap and a local shared work
// block, and checks its results in registers, records and variables. SetUp clears the heap, hands
// it to the driver, resets the driver and sets the variables to -1, so a single add of 1 shows as
// 0. Play puts byte code in the heap and starts player 0, and Frame then steps channels and
// sequences by hand in a fixed order. Bank and PsgBank build instrument data at the address they
// are given. Tests that loop over cases call SetUp again, because the driver's state is global and
// outlives a case.
class Snd7 : public ::testing::Test {
 protected:
  alignas(32) static inline u8 heap[1 << 16];
  SNDSharedWork work{};
  void SetUp() override {
    std::memset(heap, 0, sizeof heap);
    Snd7UseHeap(heap, sizeof heap);
    Snd7FillTables();
    Snd7Reset();
    for (auto &p : work.player)
      for (s16 &v : p.localVariable) v = -1;
    for (s16 &v : work.globalVariable) v = -1;
    win_SNDi_SharedWork = &work;
  }
  void TearDown() override { win_SNDi_SharedWork = nullptr; }
  // One driver frame.
  void Frame() {
    SND_UpdateExChannel();
    SND_SeqMain(TRUE);
    SND_ExChannelMain(TRUE);
  }
  // Plays `code` as player 0's sequence at the start of the heap, one tick
  // a frame.
  void Play(std::vector<u8> code, bool fast = true) {
    std::vector<u8> seq;
    if (fast) seq = {0xE1, 240, 0};  // tempo 240: one tick a frame
    seq.insert(seq.end(), code.begin(), code.end());
    // The code goes to 0x8000 and the heap's start is passed as the bank, so a test can place a
    // bank at heap without overwriting the sequence. Jump targets count from 0x8000, tempo bytes
    // included.
    std::memcpy(heap + 0x8000, seq.data(), seq.size());
    SND_PrepareSeq7(0, heap + 0x8000, 0, heap);
    SND_StartPreparedSeq7(0);
  }
  s16 Var(int n) const { return work.player[0].localVariable[n]; }
};

TEST_F(Snd7, Conversions) {
  for (int t : {16, 100, 8006, 0xFFFF}) EXPECT_EQ(SND_CalcTimer(t, 0), t);
  // A pitch of 768 halves the timer and -768 doubles it.
  EXPECT_EQ(SND_CalcTimer(8000, 768), 4000);
  EXPECT_EQ(SND_CalcTimer(8000, -768), 16000);
  // Doubling 0x8000 gives 0x10000, which no longer fits sixteen bits, so the result stops at
  // 0xFFFF.
  EXPECT_EQ(SND_CalcTimer(0x8000, -768), 0xFFFF);
  // Three times 768 divides by 8; 20 would become 2, and the lower limit of 16 holds instead.
  EXPECT_EQ(SND_CalcTimer(20, 768 * 3), 16);
  EXPECT_EQ(SND7_DecayStep(127), 0xFFFF);
  EXPECT_EQ(SND7_DecayStep(126), 0x3C00);
  // Up to 50 the step is twice the value plus one, so 50 gives 101 and 49 gives 99.
  EXPECT_EQ(SND7_DecayStep(50), 101);
  EXPECT_EQ(SND7_DecayStep(49), 99);
  // Below the table's range the factor is 255 minus the value: 255 - 100 = 155.
  EXPECT_EQ(SND7_AttackFactor(100), 155);
  EXPECT_EQ(SND7_AttackFactor(127), SNDi_AttackTable[0]);
  // The high byte is the divider step, which rises as the level falls, and the low byte is the
  // volume. A level far below the range ends at step 3 with the table's first volume.
  EXPECT_EQ(SND_CalcChannelVolume(0) >> 8, 0);
  EXPECT_EQ(SND_CalcChannelVolume(-61) >> 8, 1);
  EXPECT_EQ(SND_CalcChannelVolume(-121) >> 8, 2);
  EXPECT_EQ(SND_CalcChannelVolume(-9999), 3 << 8 | SNDi_VolumeTable[0]);
  EXPECT_EQ(SND_SinIdx(32), SNDi_SinTable[32]);
  // Index 96 is 64 + 32: the second half of the wave repeats the first with its sign turned.
  EXPECT_EQ(SND_SinIdx(96), -SNDi_SinTable[32]);
}

TEST_F(Snd7, StartsRefuseChannelsUnsuitedToTheKind) {
  SND7_ExChannel *ch3 = &win_snd_channels.ch[3];
  EXPECT_FALSE(SND_StartExChannelPsg(ch3, 3, 10));
  EXPECT_FALSE(SND_StartExChannelNoise(&win_snd_channels.ch[13], 10));
  EXPECT_TRUE(SND_StartExChannelPsg(&win_snd_channels.ch[8], 3, 10));
  EXPECT_TRUE(SND_StartExChannelNoise(&win_snd_channels.ch[14], 10));
}

TEST_F(Snd7, AllocationStealsTheLeastImportantThenTheQuietest) {
  for (int c = 0; c < 16; c++) {
    win_snd_channels.ch[c].priority = 100;
    win_snd_channels.ch[c].volume = 127;
  }
  // With all sixteen channels at priority 100, a request at 99 outranks none of them and gets
  // null. At 100 it may take a channel, so equal priority is enough to steal.
  EXPECT_EQ(SND_AllocExChannel(0xFFFF, 99, FALSE, nullptr, nullptr), nullptr);
  win_snd_channels.ch[9].volume = 1 << 8 | 127;  // divided by 2: quieter
  EXPECT_EQ(SND_AllocExChannel(0xFFFF, 100, FALSE, nullptr, nullptr), &win_snd_channels.ch[9]);
  win_snd_channels.ch[9].priority = 100;
  win_snd_channels.ch[12].priority = 50;
  // Channel 12 was set as loud as the others, so its lower priority alone makes it the choice.
  EXPECT_EQ(SND_AllocExChannel(0xFFFF, 100, FALSE, nullptr, nullptr), &win_snd_channels.ch[12]);
  SND_LockChannel7(1u << 12, 0);
  win_snd_channels.ch[12].priority = 0;
  // Priority 0 would make channel 12 the first to be taken, but the lock keeps it out of the
  // search.
  EXPECT_NE(SND_AllocExChannel(0xFFFF, 100, FALSE, nullptr, nullptr), &win_snd_channels.ch[12]);
}

int sTaken;
// Counts just the callbacks with status 0, the status the driver passes when a channel is taken
// away.
void Taken(SND7_ExChannel *, int status, void *) { sTaken += status == 0; }

TEST_F(Snd7, ALockedChannelTellsItsOwnerAndStops) {
  // The mask has one bit, so channel 8 is the sole candidate and the register checks below can
  // name it.
  SND7_ExChannel *ch = SND_AllocExChannel(1u << 8, 10, FALSE, Taken, nullptr);
  ASSERT_NE(ch, nullptr);
  ASSERT_TRUE(SND_StartExChannelPsg(ch, 3, -1));
  Frame();
  Frame();
  ASSERT_TRUE(SND_IsChannelActive7(8));
  // Cleared after the two frames so that the count covers the lock alone.
  sTaken = 0;
  SND_LockChannel7(1u << 8, 0);
  EXPECT_EQ(sTaken, 1);
  EXPECT_FALSE(SND_IsChannelActive7(8));
  EXPECT_FALSE(SND_IsExChannelActive(ch));
}

TEST_F(Snd7, ChannelSetupWritesTheRegisters) {
  SND_SetupChannelPcm7(2, heap, 1, 1, 3, 5, 100, 2, 0xFFFF, 64);
  EXPECT_EQ(s_SIM_sndcnt[2], 1u << 29 | 1u << 27 | 64u << 16 | 2u << 8 | 100u);
  // The register holds 0x10000 minus the timer: 0x10000 - 0xFFFF = 1.
  EXPECT_EQ(s_SIM_sndtmr[2], 1);
  // Loop start 3 and length 5 are stored times four, as 12 and 20.
  EXPECT_EQ(s_SIM_sndpnt[2], 12);
  EXPECT_EQ(s_SIM_sndlen[2], 20u);
  EXPECT_FALSE(SND_IsChannelActive7(2));
  SND_StartChannel7(2);
  EXPECT_TRUE(SND_IsChannelActive7(2));
  SND_StopChannel7(2, 1);
  // Stopping with 1 as the second argument clears the active bit but leaves the hold bit set.
  EXPECT_EQ(s_SIM_sndcnt[2] & (SIM_SND_CNT_HOLD | SIM_SND_CNT_ACTIVE), SIM_SND_CNT_HOLD);
}

// A bank at `b` with `count` programs whose entries are given.
void Bank(u8 *b, std::vector<u32> entries) {
  // The program count lies at byte 88 and the four-byte entries follow from 92. An entry has the
  // instrument kind in its low byte and an offset in the upper 24 bits.
  u32 n = (u32)entries.size();
  std::memcpy(b + 88, &n, 4);
  std::memcpy(b + 92, entries.data(), 4 * n);
}

TEST_F(Snd7, KeySplitsDrumSetsAndEnumeration) {
  u8 *b = heap;
  // Program 0 empty, 1 a key split at file offset 0x100, 2 a drum set at 0x200.
  Bank(b, {0, 17 | 0x100 << 8, 16 | 0x200 << 8});
  // Instrument data lies 32 bytes past the entry's offset, so offset 0x100 is found at b + 0x120.
  u8 *split = b + 0x100 + 32;
  // These are inclusive upper keys: 40 picks the first record, 41 the second and 127 the third.
  // The 0 ends the list.
  const u8 keys[8] = {40, 80, 127, 0};
  std::memcpy(split, keys, 8);
  // The records are 12 bytes each and start after the eight key bytes, with the kind in byte 0 and
  // the wave number from byte 2.
  for (int i = 0; i < 3; i++) split[8 + 12 * i] = 2, split[8 + 12 * i + 2] = (u8)(10 + i);
  u8 *drum = b + 0x200 + 32;
  // A drum set has a lowest and a highest key and one record per key between them, so key 38 uses
  // record 38 - 36 = 2, wave 22. Keys 35 and 39 fall outside and fail.
  drum[0] = 36, drum[1] = 38;
  for (int i = 0; i < 3; i++) drum[2 + 12 * i] = 1, drum[2 + 12 * i + 2] = (u8)(20 + i);
  SNDInstData d;
  const struct { int program, key; bool ok; int wave; } cases[] = {
      {1, 40, true, 10}, {1, 41, true, 11}, {1, 127, true, 12}, {2, 35, false, 0},
      {2, 36, true, 20}, {2, 38, true, 22}, {2, 39, false, 0},  {0, 60, false, 0}, {3, 60, false, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.program << "/" << c.key);
    ASSERT_EQ(SND_ReadInstData(b, c.program, c.key, &d), c.ok);
    if (c.ok) {
      EXPECT_EQ(d.wave, c.wave);
    }
  }
  // The walk skips the empty program 0 and visits the split's three records, then the drum set's
  // three.
  SNDInstPos pos = SND_GetFirstInstDataPos(b);
  std::vector<int> waves;
  while (SND_GetNextInstData(b, &d, &pos)) waves.push_back(d.wave);
  EXPECT_EQ(waves, (std::vector<int>{10, 11, 12, 20, 21, 22}));
  d = SNDInstData{1, 0, 99, 0, 60, 127, 127, 127, 127, 64};
  // Key 37 leads to the drum set's second record, so wave 21 is replaced by 99 in the bank itself.
  ASSERT_TRUE(SND_WriteInstData(b, 2, 37, &d));
  ASSERT_TRUE(SND_ReadInstData(b, 2, 37, &d));
  EXPECT_EQ(d.wave, 99);
}

TEST_F(Snd7, AMalformedBankReadsNothingOutsideTheHeap) {
  // With 100 bytes left, the count at 88 and the one entry at 92 still fit; just the instrument
  // data lies outside, and it reads as zeros.
  u8 *b = heap + sizeof heap - 100;
  Bank(b, {1 | 0xFFFFFF00u});  // data far past the heap's end
  SNDInstData d;
  EXPECT_TRUE(SND_ReadInstData(b, 0, 60, &d));
  EXPECT_EQ(d.wave, 0);
  u8 outside[128] = {};
  EXPECT_FALSE(SND_ReadInstData(outside, 0, 60, &d));  // not in the heap: count 0
}

TEST_F(Snd7, WaveAddressesRoundTrip) {
  u8 *arc = heap + 0x1000;
  u32 n = 8;
  std::memcpy(arc + 56, &n, 4);
  static u8 elsewhere[16];
  // The table's entries are four bytes, too small for a host pointer, so addresses are stored
  // encoded. An address in the heap and one outside it must both come back unchanged.
  SND_SetWaveDataAddress(arc, 3, heap + 0x2345);
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 3), heap + 0x2345);
  SND_SetWaveDataAddress(arc, 4, elsewhere);
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 4), elsewhere);
  u32 off = 0x40;
  std::memcpy(arc + 60 + 4 * 5, &off, 4);
  // A small stored value is an offset from the archive's own start.
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 5), arc + 0x40);
  // Entry 6 was left at zero, which means no address; index 8 equals the count and is out of
  // range.
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 6), nullptr);
  EXPECT_EQ(SND_GetWaveDataAddress(arc, 8), nullptr);
  // The side table fills once; a full table stores none.
  static u8 many[SND7_SIDE_WAVES + 1];
  u32 last = 0;
  // One more distinct address than the table has places, so the last one is certain to find it
  // full and gets 0.
  for (u32 i = 0; i <= SND7_SIDE_WAVES; i++) last = SND_EncodeWaveAddress(&many[i]);
  EXPECT_EQ(last, 0u);
  EXPECT_EQ(SND_EncodeWaveAddress(elsewhere), SND_EncodeWaveAddress(elsewhere));
}

TEST_F(Snd7, ByteCode) {
  const struct {
    const char *what;
    std::vector<u8> code;
    int frames;
    s16 var0, var1;
    bool active;
  } cases[] = {
      {"loop count 1 runs the body once", {0xD4, 1, 0xB1, 0, 1, 0, 0x80, 1, 0xFC, 0xFF}, 10, 0, -1, false},
      {"loop count 3 runs it three times", {0xD4, 3, 0xB1, 0, 1, 0, 0x80, 1, 0xFC, 0xFF}, 10, 2, -1, false},
      {"loop count 0 loops for ever", {0xD4, 0, 0xB1, 0, 1, 0, 0x80, 1, 0xFC, 0xFF}, 10, 9, -1, true},
      {"a loop end at depth 0 is ignored", {0xFC, 0xB1, 0, 1, 0, 0xFF}, 3, 0, -1, false},
      {"a false condition skips but reads the arguments",
       {0xB8, 0, 5, 0, 0xA2, 0xB1, 0, 1, 0, 0xA2, 60, 127, 20, 0xB1, 1, 1, 0, 0xFF}, 3, -1, 0, false},
      {"a true condition runs", {0xB8, 0, 0xFF, 0xFF, 0xA2, 0xB1, 1, 5, 0, 0xFF}, 3, -1, 4, false},
      {"call and return", {0x95, 12, 0, 0, 0xB1, 1, 1, 0, 0xFF, 0xB1, 0, 3, 0, 0xFD}, 3, 2, 0, false},
      {"a variable above 31 is none", {0xB0, 40, 5, 0, 0xB0, 0, 7, 0, 0xFF}, 3, 7, -1, false},
      {"a random in -5..0", {0xB6, 0, 0xFB, 0xFF, 0xFF}, 3, -100, -1, false},
      {"a loop without a wait gives up for the tick", {0x94, 3, 0, 0}, 3, -1, -1, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Play puts three tempo bytes in front, and the targets in the table allow for them: the call
    // to 12 lands on the 0xB1 after the first 0xFF, and the jump to 3 lands on itself.
    Play(c.code);
    for (int i = 0; i < c.frames; i++) Frame();
    // The value -100 in the table marks the random case, where a range is checked instead of one
    // number.
    if (c.var0 == -100) {
      EXPECT_GE(Var(0), -5);
      EXPECT_LE(Var(0), 0);
    } else {
      EXPECT_EQ(Var(0), c.var0);
    }
    EXPECT_EQ(Var(1), c.var1);
    EXPECT_EQ((work.playerStatus & 1) != 0, c.active);
  }
}

// The player reads a sequence through a window of aligned words; a byte
// outside the heap reads as 0 (a note on key 0 plus the transposition),
// whether the window crosses the heap's end or lies wholly past it.
TEST_F(Snd7, SequenceBytesOutsideTheHeapReadAsZero) {
  const struct {
    const char *what;
    size_t at;  // where the code lies, from the heap's start
    std::vector<u8> code;
    s16 var0;
    u8 key;
  } cases[] = {
      {"the window crosses the end", sizeof heap - 6, {0xC3, 3, 0xB1, 0, 5, 0}, 4, 3},
      {"a jump far past the end", 0x8000, {0xC3, 7, 0xB1, 0, 2, 0, 0x94, 0xF0, 0xFF, 0xFF}, 1, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::memcpy(heap + c.at, c.code.data(), c.code.size());
    // Placed directly, without Play's tempo bytes, so in the first case the six bytes end exactly
    // at the heap's end. That case sets transposition 3 and adds 5 to -1, giving 4; the zeros that
    // follow play key 0 + 3.
    SND_PrepareSeq7(0, heap + c.at, 0, heap);
    SND_StartPreparedSeq7(0);
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(Var(0), c.var0);
    EXPECT_EQ(win_sndi_channels.track[0].portaKey, c.key);
    EXPECT_EQ(work.playerStatus, 1u) << "still playing the zeros";
  }
}

TEST_F(Snd7, TheLastEndClearsThePlayerInTheSameFrame) {
  Play({0xFF}, false);
  // The start itself sets the player's status bit, before a frame has run.
  EXPECT_EQ(work.playerStatus, 1u);
  Frame();
  EXPECT_EQ(work.playerStatus, 0u);
}

// Tempo 240 gives a tick each frame, so 120 gives one every second frame and 48 ticks take 96
// frames.
TEST_F(Snd7, ARestOf48TicksAtTempo120Lasts96Frames) {
  Play({0x80, 48, 0xFF}, false);
  Frame();  // the first tick reads the rest
  for (int i = 0; i < 95; i++) Frame();
  EXPECT_EQ(work.playerStatus, 1u);
  Frame();
  EXPECT_EQ(work.playerStatus, 0u);
  EXPECT_EQ(work.player[0].tickCounter, 48u);  // the ending tick is not counted
}

// At tempo 32768 a frame runs 136 ticks. A loop with no wait would fill
// each with its 100000 commands; the frame stops running ticks once its
// commands reach 10000, while music with waits runs every tick.
TEST_F(Snd7, AFrameRunsABoundedNumberOfCommands) {
  // The first frame runs one tick, which reads the tempo, so the high rate acts from the second
  // frame on. The jump at offset 3 then targets itself.
  Play({0xE1, 0x00, 0x80, 0x94, 3, 0, 0}, false);
  Frame();
  Frame();
  EXPECT_EQ(work.player[0].tickCounter, 2u) << "one tick of the second frame, cut short";
  EXPECT_EQ(work.playerStatus, 1u) << "still playing";
  // Counting loop: variable 0 += 1, then jump back; two commands a turn.
  SetUp();
  Play({0xB1, 0, 1, 0, 0x94, 0, 0, 0}, false);
  Frame();
  EXPECT_EQ(Var(0), -1 + 5000) << "the first frame's one tick stops after 10000 commands";
  // Without a tempo command a tick comes every second frame, so the second tick falls in the third
  // frame and adds another 5000 turns.
  Frame();
  Frame();
  EXPECT_EQ(Var(0), -1 + 10000) << "and resumes in the next tick";
  SetUp();
  Play({0xE1, 0x00, 0x80, 0x80, 1, 0x94, 3, 0, 0}, false);
  Frame();
  Frame();
  // One tick in the first frame plus 136 in the second.
  EXPECT_EQ(work.player[0].tickCounter, 137u);
}

// A PSG instrument (kind 2) as program 0 of the bank at the heap's start.
void PsgBank(u8 *b, u8 release) {
  Bank(b, {2 | 0x100 << 8});
  // The entry's low byte already gives the kind, so this record is the ten bytes without the kind
  // and padding that split and drum records start with.
  u8 *d = b + 0x100 + 32;
  const u8 p[10] = {3, 0, 0, 0, 60, 127, 127, 127, release, 64};
  std::memcpy(d, p, 10);
}

TEST_F(Snd7, ANoteOfLengthZeroWaitsForItsChannelsToEnd) {
  PsgBank(heap, 255);
  Play({0x3C, 127, 0, 0xB1, 0, 1, 0, 0xFF});
  Frame();
  Frame();
  EXPECT_EQ(Var(0), -1);  // held by the sounding note
  ASSERT_NE(win_sndi_channels.track[0].chain, nullptr);
  // Stopping the hardware channel is how the note ends here; the driver notices it in the next
  // frames, frees the track and lets the add run.
  SND_StopChannel7(win_sndi_channels.track[0].chain->id, 0);
  Frame();
  Frame();
  EXPECT_EQ(Var(0), 0);
}

TEST_F(Snd7, ATieKeepsTheChannel) {
  PsgBank(heap, 127);
  // 0xC8 with 1 turns the tie on. The second note must change key and velocity on the channel the
  // first note took, without adding a second one to the chain.
  Play({0xC8, 1, 0x3C, 127, 4, 0x3E, 100, 4, 0x80, 4, 0xFF});
  Frame();
  Frame();
  SND7_ExChannel *first = win_sndi_channels.track[0].chain;
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(win_sndi_channels.track[0].chain, first);
  EXPECT_EQ(first->key, 0x3E);
  EXPECT_EQ(first->velocity, 100);
  EXPECT_EQ(first->next, nullptr);
}

TEST_F(Snd7, ParameterWritesStayInsideTheRecords) {
  Play({0x80, 100, 0xFF});
  // Offset 6 is the one SND_SetPlayerVolume sends, and offset 10 below is the one
  // SND_SetTrackVolume sends.
  SNDi_SetPlayerParam7(0, 6, 0x1234, 2);
  EXPECT_EQ(win_sndi_channels.player[0].fader, 0x1234);
  SND7_Player before = win_sndi_channels.player[1];
  // Four bytes from 38 would end at 42 and reach into player 1, so that record is compared before
  // and after.
  SNDi_SetPlayerParam7(0, 38, 0xFFFFFFFF, 4);  // past the 40 bytes
  SNDi_SetPlayerParam7(16, 0, 0xFF, 1);
  EXPECT_EQ(std::memcmp(&before, &win_sndi_channels.player[1], sizeof before), 0);
  SNDi_SetTrackParam7(0, 1, 10, 0x55, 2);
  EXPECT_EQ(win_sndi_channels.track[0].extFader, 0x55);
  SND7_Track next = win_sndi_channels.track[1];
  // In the same way, 94 + 4 = 98 passes the end of a 96-byte track record.
  SNDi_SetTrackParam7(0, 1, 94, 0xFFFFFFFF, 4);
  EXPECT_EQ(std::memcmp(&next, &win_sndi_channels.track[1], sizeof next), 0);
}

TEST_F(Snd7, InvalidationStopsPlayersReadingThere) {
  Play({0x80, 100, 0xFF});
  // The range starts one byte after the bank's address, so the player goes on; the sequence range
  // below holds its start and stops it.
  SND_InvalidateBank7(heap + 1, heap + 10);
  EXPECT_TRUE(win_sndi_channels.player[0].flags & 1);
  SND_InvalidateSeq7(heap + 0x8000, heap + 0x8010);
  EXPECT_FALSE(win_sndi_channels.player[0].flags & 1);
}

}  // namespace
