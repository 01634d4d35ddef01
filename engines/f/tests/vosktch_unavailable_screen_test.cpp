// The lower screen without the watch, reached as the field reaches it: the
// watch switched off in the save and the bottom screen made again shows
// overlay 24's picture over a heap 8 of its own; the field's task that
// gives the watch takes it down and brings the watch up in its place.
#include "host/ovl.h"

#include "f/bg_config.h"
#include "f/bottom_screen.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_vosktch_unavailable_screen_test {

BOOL GiveTheWatch(FieldTask *task) {
  u32 *state = (u32 *)FieldTask_GetEnv(task);
  if ((*state)++ == 0) {
    FieldSystem_EnableVosktch(task);
    return FALSE;
  }
  return TRUE;
}

class UnavailableScreenInField : public ftest::VosktchSystemInField {};

TEST_F(UnavailableScreenInField, ShowsWithoutTheWatchAndTheGivingTaskSwitchesToIt) {
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  watch_->flags &= (u8)~VOSKTCH_FLAG_ENABLED;
  FieldSystem_InitBottomScreen(sFieldSystem);
  Frames(2);
  ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  EXPECT_TRUE(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY));
  EXPECT_FALSE(PortOvl_IsLoaded(VOSKTCH_OVERLAY));
  EXPECT_NE(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), 0u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_SYSTEM_HEAP), 0u);
  const auto *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, 4);
  ASSERT_NE(map, nullptr);
  for (u32 at : {0u, 32u * 10 + 10, 32u * 23 + 31}) EXPECT_EQ(map[at] & 0x3FF, fkit::kKitUnavailableTile) << at;

  static u32 state;
  state = 0;
  ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, GiveTheWatch, &state), nullptr);
  for (u32 f = 0; f < 60 && sFieldSystem->task; f++) MainLoopPass();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(Vosktch_IsEnabled(watch_));
  EXPECT_FALSE(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY));
  EXPECT_TRUE(PortOvl_IsLoaded(VOSKTCH_OVERLAY));
  system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
  ASSERT_NE(system_, nullptr);
  EXPECT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u) << "the watch runs its app";
}

}  // namespace f_vosktch_unavailable_screen_test
