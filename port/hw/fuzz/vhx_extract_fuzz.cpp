// SIM_VHXExtract over any image, in a game folder that already holds the
// host's own files: nothing outside the folder appears or changes, and the
// host's files stay as they were.
#include <unistd.h>

#include <cstdio>

#include "hw/sim_vhx.h"
#include "testsupport/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const fuzzfolder::Folders f = fuzzfolder::Make("vhx");
  static const auto before = [] {
    QZ_FUZZ_CHECK(chdir(f.game.c_str()) == 0);
    return fuzzfolder::Snapshot(f);
  }();
  if (size > 65536) return 0;
  if (FILE *o = std::fopen(f.rom.c_str(), "wb")) {
    std::fwrite(data, 1, size, o);
    std::fclose(o);
  }
  SIM_VHXExtract(f.rom.string());
  QZ_FUZZ_CHECK(fuzzfolder::Snapshot(f) == before);
  fuzzfolder::Clear(f);
  return 0;
}
