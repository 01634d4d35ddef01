// Sequences end to end: a bank, a wave archive, a sequence and the shared
// work in the window, lists queued, the core run through periodic ticks.
#include "acore_fixture.h"

using namespace acore_test;
using romfix::Bytes;
using romfix::SndSeq;

namespace {

constexpr uint32_t kBank = 0x02200000, kArc = 0x02210000, kSeq = 0x02220000;

// A looping PCM16 wave of 8 high and 8 low samples, one sample a frame at
// its own key.
Bytes SquareWave() {
  Bytes s;
  for (int i = 0; i < 16; i++) {
    int16_t v = i < 8 ? 0x3000 : -0x3000;
    s.push_back(uint8_t(v));
    s.push_back(uint8_t(uint16_t(v) >> 8));
  }
  return romfix::SndWave(1, true, 512, 0, 8, s);
}

class SeqTest : public CoreTest {
 public:
  void SetUp() override {
    CoreTest::SetUp();
    Put(kArc, romfix::SndWaveArc(kArc, {{SquareWave(), false}, {SquareWave(), true}}));
    romfix::SndInst pcm;
    pcm.def.release = 127;
    romfix::SndInst split;
    split.kind = 17;
    split.splitKeys = {40, 60, 127};
    for (int r = 0; r < 3; r++) {
      romfix::SndDef d;
      d.baseKey = uint8_t(10 * (r + 1));
      split.regions.push_back({1, d});
    }
    romfix::SndInst absolute = pcm;
    absolute.def.wave = 1;
    Bank({pcm, split, absolute});
  }
  void Bank(const std::vector<romfix::SndInst> &insts, uint32_t arc = kArc) {
    Put(kBank, romfix::SndBank(insts, {arc, 0, 0, 0}));
  }
  void Start(const Bytes &seq, int player = 0) {
    Put(kSeq, seq);
    ASSERT_TRUE(Queue({Cmd{29, kShared}, Cmd{0, uint32_t(player), kSeq, 0, kBank}}));
  }
  int FirstSound() {
    std::vector<int16_t> f = Frames();
    for (size_t i = 0; i < f.size(); i += 2)
      if (f[i] != 0) return int(i / 2);
    return -1;
  }
};

}  // namespace

TEST_F(SeqTest, ANoteSoundsFromTheTickAfterItsStartWithItsWavesPeriod) {
  Start(SndSeq().Note(60, 127, 96).Rest(96).End().b);
  acore_run(a, kTick * 8);
  // Started by the second tick's register pass, fetched at the third overflow.
  EXPECT_EQ(FirstSound(), 173);
  std::vector<int16_t> f = Frames();
  for (int i = 173; i < 173 + 64; i++) EXPECT_EQ(f[2 * size_t(i)] > 0, ((i - 173) / 8) % 2 == 0) << i;
  EXPECT_EQ(ac_mem_r16(a, kShared + 8) & 0xFFFF, 1u << a->tab.alloc_order[0]);
  EXPECT_EQ(ac_mem_r32(a, kShared + 4), 1u);
}

TEST_F(SeqTest, ATrackThatEndsAtOnceStopsItsPlayer) {
  Start(SndSeq().End().b);
  acore_run(a, 1);
  EXPECT_EQ(a->pl[0].flags & 1, 0);
  EXPECT_EQ(a->pl[0].slots[0], 255);
  for (auto &t : a->tr) EXPECT_EQ(t.flags & TR_ACTIVE, 0);
  acore_run(a, kTick + 1);
  EXPECT_EQ(ac_mem_r32(a, kShared + 4), 0u);
}

TEST_F(SeqTest, TempoSetsHowOftenThePlayerTicks) {
  for (int tempo : {120, 240}) {
    SCOPED_TRACE(tempo);
    TearDown();
    SetUp();
    SndSeq s;
    s.Op({0xE1, uint8_t(tempo), 0});
    s.Rest(1).Jump(0x94, 3);
    Start(s.b);
    acore_run(a, kTick * 9 + 1);  // ten periodic ticks
    EXPECT_EQ(a->pl_ticks[0], tempo == 120 ? 5u : 10u);
    EXPECT_EQ(ac_mem_r32(a, kShared + 64), a->pl_ticks[0]);
  }
}

TEST_F(SeqTest, ConditionalPrefixSkipsButConsumesItsOperands) {
  SndSeq s;
  s.Op({0xB8, 0x00, 5, 0});   // variable 0 (-1) = 5: false
  s.Op({0xA2}).Jump(0x94, 0);  // would loop forever
  s.Op({0xC1, 33});            // runs: the jump's operand was consumed
  s.Op({0xA2, 0xC1, 44});      // skipped
  s.End();
  Start(s.b);
  acore_run(a, 1);
  int t = 0;
  EXPECT_EQ(a->tr[t].volume, 33);
}

TEST_F(SeqTest, CallsNestThreeDeepAndAFourthIsIgnored) {
  // main: call A, set var 0, end. A: call B, ret. B: call C, ret.
  // C: call D (ignored), set var 2, ret. D: set var 3.
  SndSeq s;
  s.Jump(0x95, 12).Op({0xB0, 0x00, 1, 0}).End();  // 0..8
  while (s.b.size() < 12) s.Op({0x90});
  s.Jump(0x95, 20).Op({0xFD});  // A at 12
  while (s.b.size() < 20) s.Op({0x90});
  s.Jump(0x95, 28).Op({0xFD});  // B at 20
  while (s.b.size() < 28) s.Op({0x90});
  s.Jump(0x95, 40).Op({0xB0, 0x02, 1, 0}).Op({0xFD});  // C at 28
  while (s.b.size() < 40) s.Op({0x90});
  s.Op({0xB0, 0x03, 1, 0}).Op({0xFD});  // D at 40
  Start(s.b);
  acore_run(a, 1);
  EXPECT_EQ(ac_var_get(a, 0, 0), 1);
  EXPECT_EQ(ac_var_get(a, 0, 2), 1);
  EXPECT_EQ(ac_var_get(a, 0, 3), -1);
}

TEST_F(SeqTest, ATrackLoopingWithoutAWaitStopsAfterTheCommandLimitAndGoesOn) {
  SndSeq s;
  s.Op({0xB1, 0x00, 1, 0}).Jump(0x94, 0);  // two commands a turn
  Start(s.b);
  acore_run(a, 1);
  EXPECT_EQ(ac_var_get(a, 0, 0), int16_t(-1 + 50000));
  EXPECT_TRUE(a->pl[0].flags & 1);
  acore_run(a, 2 * kTick + 1);  // tempo 120: the player ticks again on the third
  EXPECT_EQ(ac_var_get(a, 0, 0), int16_t(-1 + 100000));
}

TEST_F(SeqTest, SkippingPlaysNoNotesAndKeepsTheMuteFlags) {
  SndSeq s;
  s.Note(60, 100, 2).Rest(2).Jump(0x94, 0);
  Put(kSeq, s.b);
  ASSERT_TRUE(Queue({Cmd{2, 0, kSeq, 0, kBank}, Cmd{5, 0, 100}}));
  acore_run(a, 1);
  for (auto &e : a->ex) EXPECT_FALSE(e.flags & EX_ACTIVE);
  int t = a->pl[0].slots[0];
  EXPECT_EQ(a->tr[t].flags & TR_MUTE, 0);
  EXPECT_EQ(a->pl_ticks[0], 100u);
}

TEST_F(SeqTest, InstrumentLookupBySplitKeyAndWaveEntries) {
  ac_player_prepare(a, 0, kSeq, 0, kBank);
  int t = a->pl[0].slots[0];
  a->tr[t].program = 1;
  ASSERT_TRUE(ac_note_on(a, 0, t, 60, 100, 10));
  ASSERT_TRUE(ac_note_on(a, 0, t, 61, 100, 10));
  ASSERT_TRUE(ac_note_on(a, 0, t, 40, 100, 10));
  // The newest channel heads the list.
  int c40 = ac_track_first_channel(a, t);
  int c61 = ac_track_next_channel(a, c40);
  int c60 = ac_track_next_channel(a, c61);
  ASSERT_GE(c60, 0);
  EXPECT_EQ(a->ex[c40].base_key, 10);
  EXPECT_EQ(a->ex[c61].base_key, 30);
  EXPECT_EQ(a->ex[c60].base_key, 20);
  // Entry 0 is an offset from the archive, entry 1 the same kind of wave by address.
  a->tr[t].program = 0;
  ASSERT_TRUE(ac_note_on(a, 0, t, 60, 100, 10));
  uint32_t byOffset = a->ex[ac_track_first_channel(a, t)].data;
  a->tr[t].program = 2;
  ASSERT_TRUE(ac_note_on(a, 0, t, 60, 100, 10));
  uint32_t byAddress = a->ex[ac_track_first_channel(a, t)].data;
  EXPECT_GT(byOffset, kArc);
  EXPECT_GT(byAddress, byOffset);
  EXPECT_EQ(ac_mem_r16(a, byAddress - 8), 512);  // both are waves with timer 512
  EXPECT_EQ(ac_mem_r16(a, byOffset - 8), 512);
}

TEST_F(SeqTest, BadBanksAndWavesFailTheirNote) {
  struct Case {
    const char *name;
    uint32_t bank, arc;
    uint8_t format;
    uint16_t slot;
  };
  for (Case k : {Case{"bank outside", 0x03100000, kArc, 1, 0}, Case{"bank zero", 0, kArc, 1, 0},
                 Case{"archive outside", kBank, 0x01000000, 1, 0}, Case{"archive slot 4", kBank, kArc, 1, 4},
                 Case{"format 3", kBank, kArc, 3, 0}}) {
    SCOPED_TRACE(k.name);
    romfix::Bytes w = SquareWave();
    w[0] = k.format;
    Put(kArc, romfix::SndWaveArc(kArc, {{w, false}}));
    romfix::SndInst pcm;
    pcm.def.slot = k.slot;
    Bank({pcm}, k.arc);
    ac_player_prepare(a, 1, kSeq, 0, k.bank);
    int t = a->pl[1].slots[0];
    EXPECT_FALSE(ac_note_on(a, 1, t, 60, 100, 10));
    EXPECT_EQ(ac_track_first_channel(a, t), -1);
  }
}

TEST_F(SeqTest, AMusicPlayersChannelsJoinTheMusicBus) {
  acore_bus_slot(a, 3, 1);
  Start(SndSeq().Note(60, 127, 0).End().b, 3);
  acore_run(a, 1);
  EXPECT_TRUE(a->music_players & (1 << 3));
  int c = a->tab.alloc_order[0];
  EXPECT_TRUE(a->ex[c].flags & EX_ACTIVE);
  EXPECT_TRUE(a->music_chans & (1 << c));
}

TEST_F(SeqTest, AStackDepthBeyondItsLevelsPopsNothing) {
  SndSeq s;
  s.Rest(1).Op({0xFD, 0xFC, 0xC1, 55}).End();
  Start(s.b);
  acore_run(a, 1);
  int t = a->pl[0].slots[0];
  ASSERT_TRUE(Queue({Cmd{7, 0 | 1u << 24, 1, 59, 200}}));  // depth := 200
  acore_run(a, 3 * kTick + 1);
  EXPECT_EQ(a->tr[t].volume, 55);
  EXPECT_EQ(a->tr[t].depth, 200);
}

TEST_F(SeqTest, AReleasedNoteStopsAtTheNextRunAndItsStartBitClearsARunLater) {
  SndSeq s;
  s.Op({0xE1, 240, 0}).Note(60, 127, 1).Rest(10).End();
  Start(s.b);
  const int c = a->tab.alloc_order[0];
  const uint32_t ctrl = 0x400 + 16 * uint32_t(c);
  acore_run(a, kTick + 1);  // started; its length ends and the release begins
  EXPECT_TRUE(Reg(ctrl) & 0x80000000u);
  EXPECT_EQ(a->ex[c].env_phase, 3);
  acore_run(a, 2 * kTick + 1);  // below -722: freed, the stop change waits
  EXPECT_FALSE(a->ex[c].flags & EX_ACTIVE);
  EXPECT_TRUE(a->ex[c].flags & EX_CH_STOP);
  EXPECT_TRUE(Reg(ctrl) & 0x80000000u);
  acore_run(a, 3 * kTick + 1);
  EXPECT_FALSE(Reg(ctrl) & 0x80000000u);
  EXPECT_FALSE(a->ch[c].active);
}
