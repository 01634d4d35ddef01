// Driver runs and commands: the finish counter, the shared work, the dump,
// pans, timers, alarms, variables and channel allocation.
#include "acore_fixture.h"

using namespace acore_test;

TEST_F(CoreTest, EachListRaisesTheFinishCounterAndStoresIt) {
  ASSERT_TRUE(Queue({Cmd{29, kShared}}));
  ASSERT_TRUE(Queue({Cmd{23, 100}, Cmd{34}}));
  // A target of 1 is enough: the lists are taken at time 0. The counter goes up per list, not per
  // command, so three commands in two lists give 2.
  acore_run(a, 1);
  EXPECT_EQ(acore_finish_count(a), 2u);
  EXPECT_EQ(ac_mem_r32(a, kShared), 2u);
  EXPECT_EQ(Reg(0x500, 1), 100u);
}

TEST_F(CoreTest, SharedWorkReportsPlayersChannelsAndCaptures) {
  ConstPcm16(4, 0x100);
  hw_apply(a, 0x509, 0x80, 1);
  a->pl[3].flags = 1;
  a->pl_ticks[3] = 77;
  a->shared_addr = kShared;
  ac_shared_update(a);
  EXPECT_EQ(ac_mem_r32(a, kShared + 4), 1u << 3);
  EXPECT_EQ(ac_mem_r16(a, kShared + 8), 1u << 4);
  EXPECT_EQ(ac_mem_r16(a, kShared + 10), 2u);
  EXPECT_EQ(ac_mem_r32(a, kShared + 64 + 36 * 3), 77u);
}

TEST_F(CoreTest, DriverInfoDumpKeepsTheConsoleLayout) {
  const uint32_t at = 0x0237D000;
  a->ex[3].key = 77;
  a->pl[2].tempo = 0x1234;
  a->tr[5].wait = 0x55667788;
  a->alarm[1].period = 9;
  a->lock[0] = 0x00F0;
  hw_apply(a, 0x410, 0xFFFFFFFF, 4);
  ASSERT_TRUE(Queue({Cmd{33, at}}));
  acore_run(a, 1);
  // The dump lays its parts end to end: 16 channels of 84 bytes to 1344, 16 players of 36 to 1920,
  // tracks of 64 to 3968, 8 alarms of 64 to 4480, then 16 channel control words to 4544, the work
  // base and the locks.
  EXPECT_EQ(ac_mem_r8(a, at + 84 * 3 + 8), 77);
  EXPECT_EQ(ac_mem_r8(a, at + 84 * 3), 3);  // channel number
  EXPECT_EQ(ac_mem_r16(a, at + 1344 + 36 * 2 + 24), 0x1234);
  EXPECT_EQ(ac_mem_r32(a, at + 1920 + 64 * 5 + 32), 0x55667788u);
  EXPECT_EQ(ac_mem_r32(a, at + 3968 + 64 + 12), 9u);
  EXPECT_EQ(ac_mem_r32(a, at + 4480 + 4), 0xFF7F837Fu);
  EXPECT_EQ(ac_mem_r32(a, at + 4544), 0x03800000u);
  EXPECT_EQ(ac_mem_r32(a, at + 4548), 0xF0u);
}

TEST_F(CoreTest, MasterPanOverridesAndRestoresTheKeptPans) {
  // The pan of 20 arrives while the master pan holds, so it is only kept: both registers show 100,
  // and ending the override brings back 20 and 10.
  ASSERT_TRUE(Queue({Cmd{21, 0x3, 10}, Cmd{24, 100}, Cmd{21, 0x1, 20}}));
  acore_run(a, 1);
  EXPECT_EQ(Reg(0x402, 1), 100u);
  EXPECT_EQ(Reg(0x412, 1), 100u);
  ASSERT_TRUE(Queue({Cmd{24, 0xFFFFFFFF}}));
  // The second list waits for the next driver run, the tick at kTick; the extra cycle is needed to
  // include it.
  acore_run(a, kTick + 1);
  EXPECT_EQ(Reg(0x402, 1), 20u);
  EXPECT_EQ(Reg(0x412, 1), 10u);
}

TEST_F(CoreTest, TimerCommandsStartAndStopChannelsAndCaptures) {
  hw_apply(a, 0x509, 0x0F, 1);
  hw_apply(a, 0x470, 0x00000020, 4);
  ASSERT_TRUE(Queue({Cmd{12, 0x80, 2}}));  // channel 7 and capture 1
  acore_run(a, 1);
  EXPECT_EQ(Reg(0x509, 1), 0x8Eu);  // bit 0 cleared
  EXPECT_EQ(Reg(0x470), 0x80000020u);
  EXPECT_TRUE(a->ch[7].active);
  ASSERT_TRUE(Queue({Cmd{13, 0x80, 2, 0, 1}}));
  acore_run(a, kTick + 1);
  EXPECT_EQ(Reg(0x470), 0x00008020u);  // stopped, bit 15 set
  EXPECT_EQ(Reg(0x509, 1), 0u);
  EXPECT_FALSE(a->ch[7].active);
  EXPECT_FALSE(a->cap[1].running);
}

TEST_F(CoreTest, AnAlarmFiresAtItsDelayThenEveryPeriodUntilStopped) {
  ASSERT_TRUE(Queue({Cmd{18, 2, 10, 5, 9}, Cmd{12, 0, 0, 0x4}}));
  acore_run(a, 1);
  const uint64_t T = 0;
  ac_alarm_fire f[8];
  int n = ac_p15_alarm_fires(a, T + 2000, f, 8);
  // Delay and period count in units of 64 cycles: 10 gives 640 and 5 gives 320, so 640, 960, 1280,
  // 1600 and 1920 lie below 2000.
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(f[i].time, T + 640 + 320 * uint64_t(i));
    EXPECT_EQ(f[i].alarm, 2);
    EXPECT_EQ(f[i].id, 9);
  }
  EXPECT_EQ(ac_p15_alarm_fires(a, T + 2000, f, 2), 2);
  acore_run(a, 1000);
  ASSERT_TRUE(Queue({Cmd{13, 0, 0, 0x4}}));
  acore_run(a, kTick + 1);
  EXPECT_EQ(a->alarm[2].id, 10);
  std::vector<ac_alarm_fire> all(2000);
  // The stop takes hold at the tick, so the window of four ticks lists only firings up to there: 1
  // + 173952 / 320 = 544. Those before the stop stay listed.
  EXPECT_EQ(ac_p15_alarm_fires(a, kTick * 4, all.data(), 2000), 1 + int((kTick - 640) / 320));
}

TEST_F(CoreTest, VariablesLiveInTheSharedWorkOrTheFallbackStore) {
  // No shared work is set yet, so this reads the fallback store. An unset variable gives -1, the
  // same as an out-of-range player or index.
  EXPECT_EQ(ac_var_get(a, 3, 4), -1);
  ac_var_set(a, 3, 4, 1234);
  ac_var_set(a, -1, 15, -5);
  EXPECT_EQ(ac_var_get(a, 3, 4), 1234);
  EXPECT_EQ(ac_var_get(a, -1, 15), -5);
  EXPECT_EQ(ac_var_get(a, 16, 0), -1);
  EXPECT_EQ(ac_var_get(a, 0, 16), -1);
  ac_var_set(a, 16, 0, 9);  // ignored
  ASSERT_TRUE(Queue({Cmd{29, kShared}, Cmd{10, 2, 3, 0xFFFF8000}, Cmd{11, 1, 42}}));
  acore_run(a, 1);
  // Player variables start at 32, 36 bytes a player and 2 a variable: 32 + 72 + 6 = 110. The
  // globals follow the 16 players at 32 + 576 = 608.
  EXPECT_EQ(int16_t(ac_mem_r16(a, kShared + 32 + 36 * 2 + 6)), -32768);
  EXPECT_EQ(ac_mem_r16(a, kShared + 608 + 2), 42);
  EXPECT_EQ(ac_var_get(a, 2, 3), -32768);
}

TEST_F(CoreTest, OutOfRangeCommandsAreIgnored) {
  uint8_t before[288];
  memcpy(before, a->regs, sizeof before);
  ASSERT_TRUE(Queue({Cmd{0, 16, 0x02220000, 0, 0x02200000}, Cmd{14, 16, kData, 0, 0}, Cmd{15, 16, 0, 0, 0},
                     Cmd{18, 8, 1, 1, 1}, Cmd{10, 0, 16, 5}, Cmd{11, 16, 5}, Cmd{22, 0x7F}, Cmd{99, 1, 2, 3, 4}}));
  acore_run(a, 1);
  EXPECT_EQ(0, memcmp(before, a->regs, sizeof before));
  for (auto &p : a->pl) EXPECT_EQ(p.flags, 0);
  EXPECT_EQ(a->finish, 1u);
}

TEST_F(CoreTest, AllocationTakesTheWeakestByPriorityThenAmplitude) {
  for (int c = 0; c < 16; c++) {
    a->ex[c].flags = EX_ACTIVE;
    a->ex[c].priority = 50;
    a->ex[c].vol_written = 127;
  }
  // The low byte is the level and the high byte the divider. Level 100 at divider 3 gives 100 * 16
  // / 16 = 100, and level 10 at divider 0 gives 10 * 16 = 160, so channel 6 is the weaker despite
  // its higher level.
  a->ex[6].vol_written = 3 << 8 | 100;  // amplitude 100
  a->ex[2].vol_written = 0 << 8 | 10;   // amplitude 160, earlier in the order
  EXPECT_EQ(ac_exch_alloc(a, 0x0044, 50, 0, -1), 6);
  a->ex[2].priority = 10;
  EXPECT_EQ(ac_exch_alloc(a, 0x0044, 50, 0, -1), 2);
  a->ex[2].priority = 60;
  a->ex[6].priority = 60;
  EXPECT_EQ(ac_exch_alloc(a, 0x0044, 50, 0, -1), -1);  // all stronger
  EXPECT_GE(ac_exch_alloc(a, 0x0044, 50, 1, -1), 0);
}

TEST_F(CoreTest, ALockedChannelIsNeverAllocated) {
  ASSERT_TRUE(Queue({Cmd{26, 0xFFFE, 1}}));
  acore_run(a, 1);
  EXPECT_EQ(ac_exch_alloc(a, 0xFFFF, 10, 1, -1), 0);
  // Freed by hand, so that the lock alone can make the next request fail.
  a->ex[0].flags = 0;
  ASSERT_TRUE(Queue({Cmd{26, 0x0001, 0}}));
  acore_run(a, kTick + 1);
  EXPECT_EQ(ac_exch_alloc(a, 0xFFFF, 10, 1, -1), -1);
  ASSERT_TRUE(Queue({Cmd{27, 0x0100, 1}}));
  acore_run(a, 2 * kTick + 1);
  EXPECT_EQ(ac_exch_alloc(a, 0xFFFF, 10, 1, -1), 8);
}

TEST(AcoreFixedPoint, TimerDecibelsAndVolumeWords) {
  struct T {
    uint32_t base;
    int pitch;
    uint16_t want;
  };
  // 768 pitch units make an octave and the timer is a period, so +768 halves it; +64, a semitone,
  // turns 4096 into about 3866, 0x0F1A. Results stay within 0x10 and 0xFFFF: 0x20 two octaves up
  // would be 8 and becomes 0x10.
  for (T t : {T{0x1000, 0, 0x1000}, T{0x1000, 768, 0x800}, T{0x1000, -768, 0x2000}, T{0x8000, -768, 0xFFFF},
              T{0x20, 768 * 2, 0x10}, T{0x1000, 64, 0x0F1A}, T{0x1000, -768 * 40, 0xFFFF}, T{0x1000, 768 * 70, 0x10}}) {
    EXPECT_EQ(ac_calc_timer(t.base, t.pitch), t.want) << t.base << " " << t.pitch;
  }
  EXPECT_EQ(ac_pitch_table(1), 59);
  EXPECT_EQ(ac_pitch_table(3), 178);
  EXPECT_EQ(ac_pitch_table(767), 65418);
  EXPECT_EQ(ac_decibel_sq(127), 0);
  EXPECT_EQ(ac_decibel_sq(64), -119);
  EXPECT_EQ(ac_decibel_sq(0), -723);
  EXPECT_EQ(ac_decibel_sq(1), -723);  // -841.6, raised to silence
  EXPECT_EQ(ac_decibel_sq(500), 0);
}

TEST_F(CoreTest, ChannelVolumeWordPicksTheDivider) {
  struct V {
    int att, divider;
  };
  // -60 and -61 sit on either side of the first divider step; -2000 is clamped to -723, entry 0 of
  // the volume table.
  for (V v : {V{0, 0}, V{-60, 0}, V{-61, 1}, V{-121, 2}, V{-241, 3}, V{-2000, 3}}) {
    uint16_t w = ac_calc_volume(a, v.att);
    EXPECT_EQ(w >> 8, v.divider) << v.att;
    EXPECT_EQ(w & 0xFF, a->tab.volume[std::clamp(v.att, -723, 0) + 723]);
  }
}

TEST_F(CoreTest, AChannelTheHardwareFinishedIsFreedAtTheNextRun) {
  a->ex[5].flags = EX_ACTIVE;
  a->ex[5].env_phase = 2;
  a->started = 1 << 5;
  // Channel 5 was never started in the registers, so its busy bit reads clear, just as after a
  // one-shot's end.
  ac_exch_main(a, 1);
  EXPECT_FALSE(a->ex[5].flags & EX_ACTIVE);
  EXPECT_FALSE(a->started & (1 << 5));
}

TEST_F(CoreTest, AnIdleRunKeepsTheDriverBusyForItsModelledCycles) {
  const uint64_t passes = 16 * 14 - 5 + 16 * 14;
  acore_set_live(a);
  acore_run(a, 1);
  EXPECT_EQ(a->busy_until, 1707 + passes + 300);
  acore_request_wake(a);  // at 1 + 10600
  acore_run(a, 10602);
  // The wake falls due 10600 cycles after the request at time 1. With passes = 443 this run ends
  // at 10601 + 2338 = 12939 and its follow-up at 15277, well before the tick at 174592.
  EXPECT_EQ(a->busy_until, 10601 + 1595 + passes + 300);
  acore_run(a, 20000);  // the follow-up run starts when the first has ended
  EXPECT_EQ(a->busy_until, 10601 + 2 * (1595 + passes + 300));
  EXPECT_EQ(a->tick_count, 3u);
}

TEST_F(CoreTest, AlarmFiringsAreListedOnceAcrossWindows) {
  ASSERT_TRUE(Queue({Cmd{18, 2, 10, 5, 9}, Cmd{12, 0, 0, 0x4}}));
  acore_run(a, 1);
  uint32_t w[8];
  uint64_t last = 0;
  // 640, 960, 1280, 1600, 1920: three in the first window (two at a time), two after.
  EXPECT_EQ(acore_alarm_fires(a, 0, 1300, w, &last, 2), 2);
  EXPECT_EQ(last, 960u);
  EXPECT_EQ(w[0], 2u | 9u << 8);
  // The start of the window is exclusive: passing 960 back in gives 1280 next, with nothing
  // repeated or lost to the limit of 2.
  EXPECT_EQ(acore_alarm_fires(a, last, 1300, w, &last, 8), 1);
  EXPECT_EQ(last, 1280u);
  EXPECT_EQ(acore_alarm_fires(a, last, 1300, w, &last, 8), 0);
  EXPECT_EQ(acore_alarm_fires(a, last, 2000, w, &last, 8), 2);
  EXPECT_EQ(last, 1920u);
}
