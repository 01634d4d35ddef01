// Engine E's kit: the game folders, images and root the build makes
// (e_kit), found from the test program, since the build names the kit's
// folder E_KIT by its path from the program.
#pragma once
#include <string>

#include "testsupport/build_files.h"

namespace etest {

// The kit's folder followed by `path` ("/game/KXFE/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(E_KIT, "engine E's kit (e_kit)");
  return dir + path;
}

}  // namespace etest
