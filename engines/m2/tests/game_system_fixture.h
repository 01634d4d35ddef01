// A running game system over a new save, for field events and the parts
// that hang off the game system.
#pragma once
#include "m2_test.h"
#include "m2/fade.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"

namespace m2test {

class GameSystemTest : public M2Test {
 protected:
  static constexpr QZ_NS::HeapID kSaveHeap = 7;
  static void NoError(int) {}
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(kSaveHeap, NoError, NoError);
    SaveControl_Create(kSaveHeap);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    param_ = GameSystem_CreateProcData(0, 0, nullptr, 0);
    GSYS_Create(&sys_, GAMESYS_HEAP, param_);
  }
  void TearDown() override {
    using namespace QZ_NS;
    GSYS_SetField(&sys_, nullptr);
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // One step of the event as the game system's current one; an event it
  // chains is dropped and counted in `chained`.
  BOOL StepEvent(QZ_NS::GameEvent *event, int *chained = nullptr) {
    using namespace QZ_NS;
    GSYS_SetNowEvent(&sys_, event);
    const BOOL done = event->callback(event, &event->seq, event->work);
    if (GameEvent *sub = GSYS_GetNowEvent(&sys_); sub && sub != event) {
      GameEvent_Free(sub);
      if (chained) ++*chained;
    }
    GSYS_SetNowEvent(&sys_, nullptr);
    return done;
  }
  QZ_NS::GameSystem sys_{};
  QZ_NS::GameSysProcData *param_ = nullptr;
  QZ_NS::QJL_FrameWork frame_{};
};

// A running game system over a new save with the kit's creature data and
// texts, and the small heap the events' parties use.
class CreatureGameSystemTest : public M2Test {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    SaveControl_Create(7);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    GSYS_SetField(&sys_, &standInField_);
  }
  void TearDown() override {
    using namespace QZ_NS;
    GSYS_SetField(&sys_, nullptr);
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // Runs the event to its end; false when it did not end.
  bool RunEvent(QZ_NS::GameEvent *event, int frames = 300) {
    using namespace QZ_NS;
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < frames; n++) {
      GSYS_Update(&sys_);
      QJL_FadeUpdate();  // as the main loop does after the game's frame
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  QZ_NS::GameSystem sys_{};
  QZ_NS::QJL_FrameWork frame_{};
};

} // namespace m2test
