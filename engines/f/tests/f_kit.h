// Engine F's kit: the game folder, image and root the build makes (f_kit),
// found from the test program, since the build names the kit's folder F_KIT
// by its path from the program.
#pragma once
#include <string>

#include "testsupport/build_files.h"

namespace ftest {

// The kit's folder followed by `path` ("/game/KXEE/header.bin").
inline std::string Kit(const char *path) {
  static const std::string dir = BuildFile(F_KIT, "engine F's kit (f_kit)");
  return dir + path;
}

}  // namespace ftest
