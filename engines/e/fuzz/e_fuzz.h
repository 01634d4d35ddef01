// What engine E's fuzz entries share: a folder of the process's own to work
// in, with the input file as one archive of the kit's path table, and the
// arenas set up.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/qz_types.h"
#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "testsupport/fuzz_archive_input.h"
#include "testsupport/temp_folder.h"

#include "fs/fs_file.h"
#include "gx/gx_vram.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/qjx_gfx.h"

namespace efuzz {

// Works in a new folder tagged `tag`, with archive `archive` read from
// "input.varc" and those before it from "x" (paths one after another, each
// ended), then sets up the arenas; false (the arenas left alone) when the
// kit's path table is missing or too short.
inline bool StartWithInputArchive(const char *tag, u32 archive) {
  std::filesystem::current_path(NewScratchDir(tag));
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXFE", "varc_sVarcFileListText", &size);
  if (!qzfuzz::PlaceInputArchive(text, size, archive)) return false;
  OS_InitArena();
  PortArena_Init();
  return true;
}

[[noreturn]] inline void Stop(const char *entry, const char *what) {
  std::fprintf(stderr, "%s: %s\n", entry, what);
  std::abort();
}

// Once per process: the folder with the input as archive `archive`, and one
// heap (id 0) of `heapSize` bytes for the whole run, which every input must
// give back all it took.
inline void StartOnce(const char *entry, const char *tag, u32 archive, u32 heapSize) {
  static bool done = false;
  if (done) return;
  done = true;
  if (!StartWithInputArchive(tag, archive)) Stop(entry, "no path table registered");
  static QZ_NS::HeapTemplate templates[1];
  templates[0] = {heapSize, 0};
  QZ_NS::Heap_InitSystem(templates, 1, QZ_NS::HEAP_IDS, 0);
}

// Once per process as StartOnce; then the input as the archive's file, and
// VRAM banks A and C for the two engines' backgrounds. False when the file
// could not be written.
inline bool StartGraphics(const char *entry, const char *tag, u32 archive, const uint8_t *data, size_t size) {
  StartOnce(entry, tag, archive, 0x100000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return false;
  QZ_NS::GraphicsBanks banks = {};
  banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
  QZ_NS::QjxGfx_SetBanks(&banks);
  return true;
}

} // namespace efuzz
