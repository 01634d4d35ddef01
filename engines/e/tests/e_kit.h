// Engine E's kit: the game folders, images and root the build makes
// (e_kit), found from the test program, since the build names the kit's
// folder E_KIT by its path from the program.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/asset.h"
#include "host/qzgame.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"

namespace etest {

// The kit's folder followed by `path` ("/game/KXFE/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(E_KIT, "engine E's kit (e_kit)");
  return dir + path;
}

// A benchmark's set-up: Emberoak's tables filled, and a copy of its game
// folder as the working directory.
inline void BenchInKitFolder() {
  PORT_AssetSetRom("KXFE", Kit("/KXFE.vhx").c_str());
  PORT_SetGame("KXFE");
  if (PORT_AssetsLoad("KXFE") != 1) std::abort();
  const std::string t = NewTempDir("qzebench");
  std::filesystem::copy(Kit("/game/KXFE"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
}

}  // namespace etest
