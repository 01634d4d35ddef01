// What engine F's fuzz entries share: a folder of the process's own to
// work in, with the input file as one archive of the kit's path table, and
// the arenas set up.
#pragma once
#include <filesystem>

#include "base/qz_types.h"
#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "testsupport/fuzz_archive_input.h"
#include "testsupport/temp_folder.h"

namespace ffuzz {

// Works in a new folder tagged `tag`, with archive `archive` read from
// "input.varc" and those before it from "x" (paths one after another, each
// ended), then sets up the arenas; false (the arenas left alone) when the kit's
// path table is missing or too short.
inline bool StartWithInputArchive(const char *tag, u32 archive) {
  std::filesystem::current_path(NewScratchDir(tag));
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXEE", "varc_sVarcPathText", &size);
  if (!qzfuzz::PlaceInputArchive(text, size, archive)) return false;
  OS_InitArena();
  PortArena_Init();
  return true;
}

} // namespace ffuzz
