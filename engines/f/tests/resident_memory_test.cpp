// The watch memory: one owner at a time, a length of the whole buffer
// refused, and the watch handing it to no app when the player switches.
#include "f/resident_memory.h"

#include <cstring>

#include "f/bottom_screen.h"
#include "f_test.h"
#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
} // namespace ftest

namespace f_resident_memory_test {

using ftest::gAsserts;
using ftest::VosktchSystemInField;

class VosktchMemoryTest : public ftest::FTest {};

TEST_F(VosktchMemoryTest, OnlyTheLastWriterReadsAndAFullLengthIsRefused) {
  u8 out[64];
  std::memset(out, 0xAA, sizeof out);
  // Before any write the owner is 0: app 0 reads the cleared buffer.
  EXPECT_TRUE(VosktchMemory_Read32(0, out, 36));
  for (u32 i = 0; i < 36; i++) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[36], 0xAA) << "only the length asked";

  u8 state[36];
  for (u32 i = 0; i < sizeof state; i++) state[i] = (u8)(i + 1);
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "32");
    if (fast) VosktchMemory_WriteFast(4, state, sizeof state);
    else VosktchMemory_Write32(4, state, sizeof state);
    std::memset(out, 0, sizeof out);
    EXPECT_FALSE(fast ? VosktchMemory_ReadFast(3, out, 36) : VosktchMemory_Read32(3, out, 36))
        << "another app starts fresh";
    EXPECT_EQ(out[0], 0) << "nothing copied";
    EXPECT_FALSE(VosktchMemory_Read32(0, out, 36)) << "the power-on owner is gone";
    EXPECT_TRUE(fast ? VosktchMemory_ReadFast(4, out, 36) : VosktchMemory_Read32(4, out, 36));
    EXPECT_EQ(std::memcmp(out, state, sizeof state), 0);
  }

  // The whole buffer is one byte too many either way; one less is taken.
  static u8 big[VOSKTCH_MEMORY_SIZE];
  std::memset(big, 0x5C, sizeof big);
  gAsserts = 0;
  VosktchMemory_Write32(9, big, VOSKTCH_MEMORY_SIZE);
  VosktchMemory_WriteFast(9, big, VOSKTCH_MEMORY_SIZE);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_FALSE(VosktchMemory_Read32(9, out, 36)) << "the owner kept";
  EXPECT_TRUE(VosktchMemory_Read32(4, out, 36));
  EXPECT_EQ(std::memcmp(out, state, sizeof state), 0) << "nothing copied";
  EXPECT_FALSE(VosktchMemory_Read32(4, big, VOSKTCH_MEMORY_SIZE));
  EXPECT_FALSE(VosktchMemory_ReadFast(4, big, VOSKTCH_MEMORY_SIZE));
  EXPECT_EQ(gAsserts, 4u);
  EXPECT_EQ(big[0], 0x5C);
  VosktchMemory_WriteFast(9, big, VOSKTCH_MEMORY_SIZE - 1);
  std::memset(big, 0, sizeof big);
  EXPECT_TRUE(VosktchMemory_ReadFast(9, big, VOSKTCH_MEMORY_SIZE - 1));
  EXPECT_EQ(big[VOSKTCH_MEMORY_SIZE - 2], 0x5C);
  EXPECT_EQ(gAsserts, 4u);

  VosktchMemory_ResetActiveAppID();
  EXPECT_FALSE(VosktchMemory_Read32(9, out, 36));
  EXPECT_FALSE(VosktchMemory_Read32(0, out, 36)) << "app 0 no longer owns it";
}

// What one app parked is no other app's, nor its own once the player has
// switched away; a shutdown of the watch keeps it for the app's return.
TEST_F(VosktchSystemInField, SwitchingAppsLeavesTheWatchMemoryToNoApp) {
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  const u32 next = fkit::kKitWatchSavedApps[1];
  const u32 parked[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  VosktchMemory_Write32(next, parked, sizeof parked);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  ASSERT_EQ(system_->appID, (s32)next);
  u32 out[9] = {};
  EXPECT_FALSE(VosktchMemory_Read32(next, out, sizeof out)) << "the switch reset the owner";

  VosktchMemory_Write32(next, parked, sizeof parked);
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  EXPECT_TRUE(VosktchMemory_Read32(next, out, sizeof out));
  EXPECT_EQ(std::memcmp(out, parked, sizeof parked), 0);
}

} // namespace f_resident_memory_test
