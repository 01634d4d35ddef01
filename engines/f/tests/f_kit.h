// Engine F's kit: the game folder, image and root the build makes (f_kit),
// found from the test program, since the build names the kit's folder F_KIT
// by its path from the program.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "host/qzgame.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"

#include "f/heap.h"

namespace ftest {

// The kit's folder followed by `path` ("/game/KXEE/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(F_KIT, "engine F's kit (f_kit)");
  return dir + path;
}

// A benchmark's set-up: the kit's tables filled, and a copy of its game
// folder as the working directory.
inline void BenchInKitFolder() {
  PORT_AssetSetRom("KXEE", Kit("/KXEE.vhx").c_str());
  PORT_SetGame("KXEE");
  if (PORT_AssetsLoad("KXEE") != 1) std::abort();
  const std::string t = NewTempDir("qzfbench");
  std::filesystem::copy(Kit("/game/KXEE"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
}

// The same, with the arenas and the heaps, unless a benchmark before has
// made them.
inline void BenchInKitHeaps() {
  if (QZ_NS::HeapExp_FndGetTotalFreeSize(3) != 0) return;
  BenchInKitFolder();
  OS_InitArena();
  PortArena_Init();
  QZ_NS::InitHeapSystem();
}

}  // namespace ftest
