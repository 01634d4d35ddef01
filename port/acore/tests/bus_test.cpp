// The music bus split and the slot marks.
#include "acore_fixture.h"

using namespace acore_test;

TEST_F(CoreTest, BusRunWhileNotSplitWritesNothing) {
  int16_t frames[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(acore_bus_run(a, 4, frames), 0);
  for (int i = 0; i < 8; i++) EXPECT_EQ(frames[i], i + 1);
}

TEST_F(CoreTest, ANinthSlotMarkDropsTheOldest) {
  for (int i = 0; i < 9; i++) acore_bus_slot(a, 2, i == 0 ? 1 : (i % 2));
  // Marks 1..8 remain: 1, 0, 1, 0, 1, 0, 1, 0.
  for (int i = 1; i <= 8; i++) {
    ac_bus_take(a, 2);
    EXPECT_EQ((a->music_players >> 2) & 1, i % 2) << i;
  }
  ac_bus_take(a, 2);  // empty: the current value (the last mark, 0)
  EXPECT_EQ((a->music_players >> 2) & 1, 0);
  acore_bus_slot(a, 16, 1);  // ignored
  acore_bus_slot(a, 2, 1);
  ac_bus_take(a, 2);
  ac_bus_take(a, 2);
  EXPECT_EQ((a->music_players >> 2) & 1, 1);
}

TEST_F(CoreTest, SplitRendersMusicChannelsOnlyOnTheBus) {
  ConstPcm16(0, 0x2000);               // the game's sound
  ConstPcm16(1, 0x1000, 16, kData + 0x100);  // music
  a->music_chans = 1 << 1;
  acore_bus_split(a, 1);
  acore_bus_split(a, 1);  // no change
  EXPECT_EQ(acore_bus_split_on(a), 1);
  acore_run(a, 1024 * 10);
  std::vector<int16_t> mainPath = Frames();
  std::vector<int16_t> bus(2 * 10);
  EXPECT_EQ(acore_bus_run(a, 10, bus.data()), 10);
  EXPECT_EQ(a->split_mode, 1);
  EXPECT_EQ(acore_now(a), 1024u * 10);
  EXPECT_EQ(Frames().size(), mainPath.size());  // the bus's frames stay out of the buffer

  acore *solo = acore_create();
  acore_tables t = SyntheticTables();
  acore_set_tables(solo, &t);
  std::swap(a, solo);
  ConstPcm16(0, 0x2000);
  acore_run(a, 1024 * 10);
  std::vector<int16_t> alone = Frames();
  TearDown();
  SetUp();
  ConstPcm16(1, 0x1000, 16, kData + 0x100);
  acore_run(a, 1024 * 10);
  std::vector<int16_t> musicAlone = Frames();
  std::swap(a, solo);
  acore_destroy(solo);
  EXPECT_EQ(mainPath, alone);
  EXPECT_EQ(bus, musicAlone);

  acore_bus_split(a, 0);
  EXPECT_EQ(acore_bus_split_on(a), 0);
  EXPECT_EQ(a->split_mode, 0);
}

TEST_F(CoreTest, EndingTheSplitMovesTheTickToTheBussPhase) {
  acore_run(a, 1000);
  acore_bus_split(a, 1);
  EXPECT_EQ(a->bus_next_tick, kTick);
  std::vector<int16_t> bus(2 * 200);
  acore_bus_run(a, 200, bus.data());  // the bus passed its tick: next at 2 ticks
  EXPECT_EQ(a->bus_next_tick, 2 * kTick);
  acore_bus_split(a, 0);
  // The bus stands at frame 201; its tick lies that far ahead of now.
  EXPECT_EQ(a->next_tick, 1000 + (2 * kTick - 1024 * 201));
}
