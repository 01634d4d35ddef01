// Cases that continue the kit's saved game: the card written, the game
// system queued as the continue menu queues it with the case's event as the
// one it starts with, and frames run until the case says it is done.
#pragma once
#include <filesystem>
#include <functional>

#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"

namespace m1test {

class ContinuedGame : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    QZ_NS::PortTest_EntryEvent = nullptr;
    M1Test::TearDown();
  }
  // Starts the game on the card's save with `entry` as its first event and
  // runs frames (600 at most) until done().
  static void Continue(QZ_NS::GameEventCreateFunc entry, const std::function<bool()> &done) {
    StartUp();
    QZ_NS::PortTest_EntryEvent = entry;
    u8 location[QZ_NS::GAMEDATA_LOCATION_SIZE];
    QZ_NS::SaveControl_GetPlayerLocation(QZ_NS::SaveControl_GetInstance(), location);
    QZ_NS::GCTX_ProcMgrQueueProc(-1, &QZ_NS::GAMESYSTEM_PROC_FUNCTIONS,
                                 QZ_NS::GameSystem_CreateProcData(QZ_NS::GAMESYS_ENTRY_CONTINUE, 0, location, 0));
    for (int i = 0; i < 600 && !done(); i++) {
      try {
        QZ_NS::QJLAppMainLoopPass();
      } catch (const Terminated &) {
        return;
      }
    }
  }
  ResetCaught reset_;
};

}  // namespace m1test
