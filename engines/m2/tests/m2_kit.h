// Engine M2's kit: the game folders, images and saves the build makes
// (m2_kit), found from the test program, since the build names the kit's
// folder M2_KIT by its path from the program.
#pragma once
#include <string>

#include "testsupport/build_files.h"

namespace m2test {

// The kit's folder followed by `path` ("/game/KXCO/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(M2_KIT, "engine M2's kit (m2_kit)");
  return dir + path;
}

}  // namespace m2test
