// Register reads and writes, the modelled write times and the trace.
#include "acore_fixture.h"

using namespace acore_test;

TEST_F(CoreTest, AChannelSetupLandsSevenFiveTwoAndTwoCyclesApart) {
  acore_set_live(a);
  ASSERT_TRUE(Queue({Cmd{14, 2 | 0x200u << 16, kData, 127u << 24 | 8, 0x0100u << 16 | 1u << 24}}));
  acore_run(a, 1);  // the tick at 0 queues the writes; none has landed yet
  ASSERT_EQ(a->pend_end - a->pend_head, 5);
  const ac_pending_write *w = a->pend + a->pend_head;
  uint32_t regs[5] = {0x420, 0x428, 0x42A, 0x42C, 0x424};
  int gaps[4] = {7, 5, 2, 2};
  for (int i = 0; i < 5; i++) EXPECT_EQ(w[i].off, regs[i]);
  for (int i = 0; i < 4; i++) EXPECT_EQ(w[i + 1].time - w[i].time, uint64_t(gaps[i])) << i;
  // The run's own costs before the command: start, 16 idle channels twice, the command.
  EXPECT_EQ(w[0].time, 1707u + 16 * 14 - 5 + 16 * 14 + 150);
  EXPECT_EQ(Reg(0x428, 2), 0u);
  acore_run(a, w[4].time + 1);
  EXPECT_EQ(Reg(0x428, 2), 0xFE00u);
  EXPECT_EQ(Reg(0x424), kData);
}

TEST_F(CoreTest, ARunReadsItsPendingWritesLaidOverTheImage) {
  hw_apply(a, 0x400, 0x1234567F, 4);
  a->timing = 1;
  a->in_run = 1;
  ac_hw_write(a, 0x04000403, 0xAB, 1);
  EXPECT_EQ(Reg(0x400), 0xAB34567Fu);
  a->in_run = 0;
  EXPECT_EQ(Reg(0x400), 0x1234567Fu);  // outside a run: the image
  EXPECT_EQ(Reg(0x3FE, 4), 0x567F0000u);  // bytes below the range read 0
}

TEST_F(CoreTest, EqualTimeWritesLandInTheOrderMade) {
  a->timing = 1;
  a->in_run = 1;
  a->run_start = 100;
  a->cyc = 0;
  ac_hw_write(a, 0x04000500, 0x11, 1);
  ac_hw_write(a, 0x04000500, 0x22, 1);
  a->cyc = -50ull;  // an earlier time goes before both
  ac_hw_write(a, 0x04000500, 0x33, 1);
  a->in_run = 0;
  EXPECT_EQ(a->pend[0].value, 0x33u);
  acore_run(a, 101);
  EXPECT_EQ(Reg(0x500, 1), 0x22u);
}

TEST_F(CoreTest, AStartBitAlreadySetDoesNotRestart) {
  ConstPcm16(0, 0x1000);
  acore_run(a, 1024 * 20);
  int32_t pos = a->ch[0].position;
  hw_apply(a, 0x403, Reg(0x403, 1), 1);
  EXPECT_EQ(a->ch[0].position, pos);
  hw_apply(a, 0x403, 0, 1);
  EXPECT_FALSE(a->ch[0].active);
  hw_apply(a, 0x403, 0xA0, 1);
  EXPECT_EQ(a->ch[0].position, 0);
}

TEST_F(CoreTest, EveryAppliedWriteIsTraced) {
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  acore_set_trace(a, f);
  a->now = 123;
  hw_apply(a, 0x501, 0x80, 1);
  hw_apply(a, 0x600, 0xDEADBEEF, 4);  // outside the image: traced, not stored
  acore_set_trace(a, nullptr);
  rewind(f);
  char buf[128] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "123 04000501 1 00000080\n123 04000600 4 DEADBEEF\n");
}

TEST_F(CoreTest, WritesBeyondTheirCapacityApplyAtOnce) {
  a->timing = 1;
  a->in_run = 1;
  for (int i = 0; i < 2048; i++) ac_hw_write(a, 0x04000510, uint32_t(i), 4);
  EXPECT_EQ(Reg(0x510), 2047u);  // laid over
  a->in_run = 0;
  EXPECT_EQ(Reg(0x510), 0u);
  a->in_run = 1;
  ac_hw_write(a, 0x04000510, 0x5555, 4);
  a->in_run = 0;
  EXPECT_EQ(Reg(0x510), 0x5555u);
}
