// Cases that play through the sound layer: the kit's game folder and sound
// archive, the sound lists answered by the runner, and the game lock held
// by the game thread so the load thread runs only in its sleeps.
#pragma once
#include <filesystem>

#include "m1_test.h"
#include "qvssnd/qvssnd_testing.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/snd.h"
#include "m1kit.h"

namespace m1test {

class M1SoundTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    UseKitArchive(m1kit::kSndArcPath);
    ASSERT_TRUE(qvssndtest::UseRunner());
    PORT_GameLock();
  }
  void TearDown() override {
    QZ_NS::StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    M1Test::TearDown();
  }
  // A new game's game-system process, started as the start menu starts it,
  // with `entry` as its entry event, run a loop pass at a time (the pass to
  // *pass) until its reset; whether it came.
  bool RunNewGame(QZ_NS::GameEventCreateFunc entry, int maxPasses, int *pass) {
    ResetCaught::Seen().clear();
    StartUp();
    QZ_NS::PortTest_EntryEvent = entry;
    static const u8 location[12] = {};
    QZ_NS::GCTX_ProcMgrQueueProc(-1, &QZ_NS::GAMESYSTEM_PROC_FUNCTIONS,
                                 QZ_NS::GameSystem_CreateProcData(QZ_NS::GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
    for (*pass = 1; *pass <= maxPasses; ++*pass) {
      try {
        QZ_NS::QJLAppMainLoopPass();
      } catch (const qztest::Terminated &) {
        return true;
      }
    }
    return false;
  }
  ResetCaught reset_;
};

} // namespace m1test
