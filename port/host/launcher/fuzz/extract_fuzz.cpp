// The launcher's extraction over any image into a game folder that already
// holds the host's own files: nothing outside the folder appears or changes,
// the host's files stay as they were, and the removal walk afterwards
// deletes none of them.
#include <cstdio>

#include "launcher/launcher_core.h"
#include "launcher/launcher_util.h"
#include "testsupport/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const fuzzfolder::Folders f = fuzzfolder::Make("lcx");
  static const auto before = fuzzfolder::Snapshot(f);
  if (size > 65536) return 0;
  if (FILE *o = std::fopen(f.rom.c_str(), "wb")) {
    std::fwrite(data, 1, size, o);
    std::fclose(o);
  }
  LC_ExtractRom(f.rom.c_str(), f.game.c_str());
  QZ_FUZZ_CHECK(fuzzfolder::Snapshot(f) == before);
  // The removal takes the log with the ROM's files, and nothing else of
  // the host's.
  lc::RemoveFiles(f.rom.c_str(), f.game.c_str());
  auto after = fuzzfolder::Snapshot(f), kept = before;
  kept.erase("game/DbgLog.txt");
  after.erase("game/DbgLog.txt");
  QZ_FUZZ_CHECK(after == kept);
  fuzzfolder::Put(f.game / "DbgLog.txt", before.at("game/DbgLog.txt"));
  fuzzfolder::Clear(f);
  return 0;
}
