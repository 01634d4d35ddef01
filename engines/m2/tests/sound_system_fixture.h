// A running game system over a new save with the sound library on the
// sound runner and the kit's sound archive, for the field sound system and
// the commands that drive it.
#pragma once
#include "qvssnd/qvssnd_testing.h"


#include "m2/field_snd.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/snd.h"

#include "m2_test.h"

namespace m2test {

// What a sound case leaves running, stopped: the sound library's load
// thread, the game system, the save and the game lock its frame held.
inline void EndSoundGame(QZ_NS::GameSystem *sys) {
  using namespace QZ_NS;
  StopLoadThread();
  GSYS_Free(sys);
  SaveControl_Free();
  sWork = nullptr;
  PORT_GameUnlock();
  qvssndtest::UseDriver();
}

// The sound library on the runner with the kit's sound archive, the game
// locked as its frame holds it: for cases whose game is made otherwise. A
// fatal failure when there is no runner.
inline void StartSoundLibrary() {
  ASSERT_TRUE(qvssndtest::UseRunner());
  M2Test::UseKitArchive("snd/sound.bin");
  PORT_GameLock();
  QZ_NS::QJL_SndInit();
}

// The library started above, stopped before the case's game is freed.
inline void EndSoundLibrary() {
  QZ_NS::StopLoadThread();
  PORT_GameUnlock();
  qvssndtest::UseDriver();
}

class SoundSystemTest : public M2Test {
 protected:
  // A case's own set-up checks HasFatalFailure() first: without the runner
  // nothing else is made.
  void SetUp() override {
    M2Test::SetUp();
    StartSound();
    if (HasFatalFailure()) return;
    StartGameSystem();
  }
  void TearDown() override {
    EndSoundGame(&sys_);
    M2Test::TearDown();
  }
  // The heaps, the save and the frame's work, then the sound library on the
  // runner with the game locked as its frame holds it.
  void StartSound() {
    using namespace QZ_NS;
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(7, NoError, NoError);
    SaveControl_Create(7);
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, 1);
    StartSoundLibrary();
  }
  void StartGameSystem() {
    using namespace QZ_NS;
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    gd_ = GSYS_GetGameData(&sys_);
    fs_ = GameData_GetFieldSoundSystem(gd_);
  }
  // One frame of the field and the sound layer.
  void Frame() {
    QZ_NS::FieldSnd_Update(fs_);
    QZ_NS::QJL_SndUpdate();
  }
  // Frames until the system is idle; false when it never is.
  bool RunIdle(int max = 3000) {
    for (int i = 0; i < max; i++) {
      if (!QZ_NS::FieldSnd_IsBusy(fs_)) return true;
      Frame();
    }
    return false;
  }
  static void NoError(int) {}
  QZ_NS::GameSystem sys_{};
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::FieldSnd *fs_ = nullptr;
  QZ_NS::QJL_FrameWork frame_{};
};

}  // namespace m2test
