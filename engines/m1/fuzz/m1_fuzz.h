// What engine M1's fuzz entries share: fresh heaps for every input, the
// input as an archive file of the game's folder, and the game's stop caught.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fs/fs_file.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_reset.h"

#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace m1fuzz {

struct Terminated {};
inline void ThrowTerminated(void *) { throw Terminated{}; }

// Roots 0 and 1 of the given sizes.
inline void Heaps(u32 root0 = 0x100000, u32 root1 = 0x1000) {
  FS_PortCloseAll();
  static void *lo = nullptr;
  if (!lo) {
    OS_InitArena();
    PortArena_Init();
    lo = OS_GetArenaLo(OS_ARENA_MAIN);
  }
  OS_SetArenaLo(OS_ARENA_MAIN, lo);
  static QZ_NS::HEAP_SETUP rows[2];
  rows[0] = {root0, 0};
  rows[1] = {root1, 0};
  QZ_NS::QJL_MemInit(rows, 2, 173, 0);
}

// A game folder of this process's own, made once in the temporary folder
// and worked in; the input is written to the returned path.
inline const char *ScratchArchive() {
  static bool made = false;
  if (!made) {
    made = true;
    std::filesystem::current_path(NewScratchDir("qz_m1_fuzz"));
    romfix::WriteFile("header.bin", romfix::Bytes(0x200, 0));
  }
  return "input.varc";
}

// Fresh heaps and the input, cut to `most` bytes, as the only member of
// archive 0; false when it couldn't be written.
inline bool InputAsOnlyMember(const uint8_t *data, size_t size, size_t most) {
  Heaps();
  static const char *paths[1] = {ScratchArchive()};
  romfix::Bytes member;
  if (size) member.assign(data, data + (size < most ? size : most));
  if (!romfix::WriteFile(paths[0], romfix::Varc({member}))) return false;
  QZ_NS::QJL_ArcSysInit(paths, 1);
  return true;
}

// Fresh heaps and the input, cut to `most` bytes, as the only member of
// archive `arc`, the archives before it absent; false when it couldn't be
// written.
inline bool InputAsArchive(QZ_NS::ARCID arc, const uint8_t *data, size_t size, size_t most) {
  Heaps();
  static const char *paths[256];
  if (arc >= 256) return false;
  for (const char *&p : paths) p = nullptr;
  paths[arc] = ScratchArchive();
  romfix::Bytes member;
  if (size) member.assign(data, data + (size < most ? size : most));
  if (!romfix::WriteFile(paths[arc], romfix::Varc({member}))) return false;
  QZ_NS::QJL_ArcSysInit(paths, arc + 1);
  return true;
}

// Fresh heaps and `members` as archive `arc`, every archive before it the
// same empty file; false when it couldn't be written.
inline bool InputAsOnlyArchive(QZ_NS::ARCID arc, const std::vector<romfix::Bytes> &members) {
  Heaps();
  static std::vector<std::string> names;
  static std::vector<const char *> paths;
  if (names.size() != arc + 1) {
    ScratchArchive();
    romfix::WriteFile("none.varc", romfix::Varc({}));
    names.assign(arc + 1, "none.varc");
    names[arc] = "only.varc";
    paths.clear();
    for (const std::string &n : names) paths.push_back(n.c_str());
  }
  if (!romfix::WriteFile("only.varc", romfix::Varc(members))) return false;
  QZ_NS::QJL_ArcSysInit(paths.data(), arc + 1);
  return true;
}

// Runs f with the game's stop (a failed allocation) caught; false when it
// stopped.
template <class F> bool UntilStopped(F f) {
  OSi_SetTerminateCallback(ThrowTerminated, nullptr);
  bool done = true;
  try {
    f();
  } catch (const Terminated &) {
    done = false;
  }
  OSi_SetTerminateCallback(nullptr, nullptr);
  return done;
}

} // namespace m1fuzz
