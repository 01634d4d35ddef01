// The sliding-tile gym's arrows on the kit's continued field: each arrow
// tile a slide reaches takes the next of three slots; a fourth tile while
// the oldest still plays shows nothing, a behaviour that is no arrow leaves
// its slot free, and another map's arrow tiles ask nothing of the gym.
#include "e/field_step_checks.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "kit_effects.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_zheirasnav_gym_test {

class SlidingGym : public etest::ContinuedField {
 protected:
  void Enter(u32 type) {
    etest::CopyKitArchives({ekit::kArrowArchive});
    const Location at = {ekit::kMapA, -1, 14, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) { etest::PutGymRecord(g, type, {}); }));
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(SlidingGym, ThreeArrowsPlayAtOnceAndAFourthWaits) {
  ASSERT_NO_FATAL_FAILURE(Enter(GYMMICK_ZHEIRASNAV));
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(4);
  for (u8 behavior : {64, 65, 66}) ZheirasnavGymmick_HandleTileAction(fs_, behavior);
  EXPECT_EQ(etest::gAsserts, 0u);
  ZheirasnavGymmick_HandleTileAction(fs_, 67);
  EXPECT_EQ(etest::gAsserts, 1u) << "the oldest slot still plays";
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  ZheirasnavGymmick_HandleTileAction(fs_, 70);
  EXPECT_EQ(etest::gAsserts, 2u) << "no arrow";
  ZheirasnavGymmick_HandleTileAction(fs_, 67);
  EXPECT_EQ(etest::gAsserts, 2u) << "the slot was left free";
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4) << "playing allocates nothing";
}

TEST_F(SlidingGym, OtherMapsArrowTilesAskNothing) {
  ASSERT_NO_FATAL_FAILURE(Enter(GYMMICK_SKEZE));
  for (u32 i = 0; i < 5; i++) ZheirasnavGymmick_HandleTileAction(fs_, 64);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_zheirasnav_gym_test
