// What engine F's fuzz entries share: a folder of the process's own to
// work in, with the input file as one archive of the kit's path table, and
// the arenas set up.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/qz_types.h"
#include "romfix/romfix.h"
#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "testsupport/fuzz_archive_input.h"
#include "testsupport/temp_folder.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"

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

// Once a process: archive `archive` from "input.varc" and one heap (id 0)
// of 512 KB; a missing path table stops the run, naming `who`.
inline void StartOnceWithInputArchiveAndHeap(const char *who, u32 archive) {
  static bool done = false;
  if (done) return;
  done = true;
  if (!StartWithInputArchive("qz_f_fuzz", archive)) {
    std::fprintf(stderr, "%s: no path table registered\n", who);
    std::abort();
  }
  static QZ_NS::HeapParam templates[1] = {{0x80000, 0}};
  QZ_NS::Heap_InitSystem(templates, 1, QZ_NS::HEAP_ID_COUNT, 0);
}

// Names archive n the file "v<n>" in the kit's path table; false when the
// table is missing or too short.
inline bool NumberArchives() {
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXEE", "varc_sVarcPathText", &size);
  if (!text) return false;
  std::memset(text, 0, size);
  u32 at = 0;
  for (u32 id = 0; id < 195; id++) {
    const int n = std::snprintf(text + at, size - at, "v%u", (unsigned)id);
    if (n < 0 || at + (u32)n + 1 >= size) return false;
    at += (u32)n + 1;
  }
  return true;
}

// Works in a new folder tagged `tag` where archive n is the file "v<n>",
// then sets up the arenas; false when the kit's path table is missing or
// too short.
inline bool StartWithNumberedArchives(const char *tag) {
  std::filesystem::current_path(NewScratchDir(tag));
  if (!NumberArchives()) return false;
  OS_InitArena();
  PortArena_Init();
  return true;
}

// The field's set-up over numbered archives: the game's four primary
// heaps (the save's is 1, the applications' 3), heap 11 on heap 0, and the
// map header table to give the maps what a case needs; null (after a line)
// when any of it can't be had.
inline QZ_NS::MapHeader *StartField(const char *tag) {
  using namespace QZ_NS;
  if (!StartWithNumberedArchives(tag)) return nullptr;
  static HeapParam templates[HEAP_PRIMARY_COUNT] = {{0x80000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};
  Heap_InitSystem(templates, HEAP_PRIMARY_COUNT, HEAP_ID_COUNT, 0);
  if (!Heap_Create(0, HEAP_FIELD, 0x1C000)) return nullptr;
  u32 size = 0;
  auto *headers = (MapHeader *)PORT_AssetTestFind("KXEE", "map_header_sMapHeaders", &size);
  return size == MAP_HEADER_COUNT * sizeof(MapHeader) ? headers : nullptr;
}

// Once a process: the field's set-up, the entry stopped with a line when it
// can't be had; the map header table.
inline QZ_NS::MapHeader *FieldOnce(const char *entry) {
  static QZ_NS::MapHeader *headers = nullptr;
  if (headers) return headers;
  headers = StartField("qz_f_fuzz");
  if (!headers) {
    std::fprintf(stderr, "%s: no path table, heap 11 or map header table\n", entry);
    std::abort();
  }
  return headers;
}

// The trainer and creature-set archives (178, 179) from one input: a size
// byte, that many bytes of the trainer member (`trainers` members hold it),
// then sets of 16 bytes each (a last short one too); `whole` marks the
// species of every whole set. Whether both archives were written.
inline bool WriteTrainerArchives(const uint8_t *data, size_t size, u32 trainers, u8 (&whole)[0x800]) {
  enum : size_t { SET_BYTES = 16 };
  const size_t head = size ? data[0] : 0;
  const size_t trainerEnd = 1 + head < size ? 1 + head : size;
  const romfix::Bytes trainer(data + (size ? 1 : 0), data + trainerEnd);
  std::vector<romfix::Bytes> sets;
  std::memset(whole, 0, sizeof whole);
  for (size_t at = trainerEnd; at < size; at += SET_BYTES) {
    const size_t end = at + SET_BYTES < size ? at + SET_BYTES : size;
    sets.emplace_back(data + at, data + end);
    if (end - at == SET_BYTES) {
      u16 s;
      std::memcpy(&s, data + at, 2);
      whole[s & 0x7FF] = 1;
    }
  }
  const std::vector<romfix::Bytes> members(trainers, trainer);
  return romfix::WriteFile("v178", romfix::Varc(members)) && romfix::WriteFile("v179", romfix::Varc(sets));
}

} // namespace ffuzz
