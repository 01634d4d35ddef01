// A benchmark's game: the kit's saved game continued into the field as
// the game does, a field task of the benchmark's started once the field
// runs its third frame, and frames on until the benchmark's screen is
// ready.
#pragma once
#include <filesystem>
#include <string>

#include "card/card.h"
#include "hw/sim_hw.h"

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f_kit.h"
#include "fkit.h"

namespace ftest {

// True once `ready` holds, within 3000 frames.
template <class Ready>
bool ContinueIntoField(QZ_NS::FieldTaskFunc task, Ready ready) {
  using namespace QZ_NS;
  BenchInKitFolder();
  std::filesystem::copy_file(Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  CARD_Enable(TRUE);
  SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, 0x3FF);
  VantorStartUp();
  InitApplication();
  EnqueueApplication(-1, &gFieldSystemContinueTemplate);
  u32 fieldFrames = 0;
  bool started = false;
  for (u32 frame = 0; frame < 3000; frame++) {
    if (ready()) return true;
    if (sFieldSystem) fieldFrames++;
    if (!started && sFieldSystem && fieldFrames > 2 && !sFieldSystem->task) {
      FieldSystem_CreateTask(sFieldSystem, task, nullptr);
      started = true;
    }
    MainLoopPass();
  }
  return ready();
}

}  // namespace ftest
