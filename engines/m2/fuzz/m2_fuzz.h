// What engine M2's fuzz entries share: fresh heaps for every input and the
// stop of the game caught.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "card/card.h"
#include "fs/fs_file.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "os/os_reset.h"

#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"
#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"

namespace m2fuzz {

// Reads a run of commands from `at` on: command u16, sender (taken modulo
// 8), length u16 (cut to what is left), payload; each goes to
// take(command, sender, payload, length).
template <class Take> void ForEachCommand(const uint8_t *data, size_t size, size_t at, Take take) {
  while (at + 5 <= size) {
    const uint32_t command = (uint32_t)(data[at] | data[at + 1] << 8);
    const int32_t sender = data[at + 2] % 8;
    uint32_t length = (uint32_t)(data[at + 3] | data[at + 4] << 8);
    at += 5;
    if (length > size - at) length = (uint32_t)(size - at);
    take(command, sender, data + at, length);
    at += length;
  }
}

// Delivers one command to its table row as the layer does: a row with a
// buffer function gets its payload only in the buffer it gives.
inline void DeliverCommand(const QZ_NS::NetCommandRow &row, void *work, int32_t sender, const uint8_t *payload,
                           uint32_t size) {
  static uint8_t scratch[0x10000];
  if (!row.recv) return;
  if (row.getBuffer) {
    uint8_t *buf = (uint8_t *)row.getBuffer(sender, work, (int32_t)size);
    if (!buf) return;
    std::memcpy(buf, payload, size);
    row.recv(sender, (int32_t)size, buf, work, nullptr);
    return;
  }
  std::memcpy(scratch, payload, size);
  row.recv(sender, (int32_t)size, size ? scratch : nullptr, work, nullptr);
}

struct Terminated {};
inline void ThrowTerminated(void *) { throw Terminated{}; }

// The heaps afresh: the main arena's low end put back first, and the files
// a run stopped midway left open closed, as the machine's reset does.
inline void Heaps() {
  FS_PortCloseAll();
  static void *lo = nullptr;
  if (!lo) {
    OS_InitArena();
    PortArena_Init();
    lo = OS_GetArenaLo(OS_ARENA_MAIN);
  }
  OS_SetArenaLo(OS_ARENA_MAIN, lo);
  static QZ_NS::HEAP_SETUP rows[2] = {{0x100000, 0}, {0x1000, 0}};
  QZ_NS::QJL_MemInit(rows, 2, 193, 0);
}

// Fresh heaps and what the network layer's start needs of the game: the
// overlay manager, the CRC table and the keys' state.
inline void NetBase() {
  Heaps();
  QZ_NS::QJL_OvlManagerInit(0, 20, 4, 4);
  QZ_NS::initTableArea(0);
  QZ_NS::QJL_HIDInit(0, 0);
}

// Each input becomes an archive in a game folder of this process's own,
// made once in the temporary folder and worked in.
inline const char *ScratchArchive() {
  static bool made = false;
  if (!made) {
    made = true;
    std::filesystem::current_path(NewScratchDir("qz_m2_fuzz"));
    romfix::WriteFile("header.bin", romfix::Bytes(0x200, 0));
  }
  return "input.varc";
}

// Fresh heaps, and the input as member 0 of archive 0; false when it
// can't be written.
inline bool LoadInput(const uint8_t *data, size_t size) {
  Heaps();
  static const char *paths[1] = {ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return false;
  QZ_NS::QJL_ArcSysInit(paths, 1);
  return true;
}

// Fresh heaps, and the input, an archive file, standing for archives 0 to
// count - 1, put there by `write`; false when it can't be written.
inline bool InputAsEveryArchive(const uint8_t *data, size_t size, uint32_t count,
                                bool (*write)(const std::string &, const romfix::Bytes &) = romfix::WriteFile) {
  Heaps();
  ScratchArchive();
  static const char *paths[400];
  if (count > 400) count = 400;
  for (uint32_t i = 0; i < count; i++) paths[i] = "input.varc";
  if (!write(paths[0], romfix::Bytes(data, data + size))) return false;
  QZ_NS::QJL_ArcSysInit(paths, count);
  return true;
}

// Runs f with the game's stop (a missing member, a failed allocation)
// caught, as on the handheld it ends the run; false when it stopped.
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

// The application frame's work, its generator pinned so that every run
// draws the same numbers, and the CRC tables: what creatures, checksums and
// draws of the game need.
inline void GameFrame() {
  static QZ_NS::QJL_FrameWork frame;
  frame = QZ_NS::QJL_FrameWork{};
  QZ_NS::sWork = &frame;
  QZ_NS::PortGame_PinLC();
  QZ_NS::initTableArea(0);
}

// The card as the host's start-up leaves it: the save's records start empty.
inline void CardAsStarted() {
  CARD_Enable(TRUE);
  cardi_common.lock_owner = CARD_LOCK_FREE;
  cardi_common.cmd = &cardi_arg;
}

// The game data over a new save, as the game's start makes them on heap 0
// (run within UntilStopped: a missing member stops it).
inline QZ_NS::GameData *NewSaveGameData() {
  using namespace QZ_NS;
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl_Create(0);
  QJL_HIDInit(0, 2);
  return GameData_Create(0);
}

// The game data over a new save made once for all inputs, on fresh heaps
// and the game's frame; none when the save's making stopped.
inline QZ_NS::GameData *SharedSaveGameData() {
  static QZ_NS::GameData *gd;
  if (!gd) {
    Heaps();
    GameFrame();
    QZ_NS::QJL_HeapCreateChild(0, 7, 0x27000);
    CardAsStarted();
    UntilStopped([&] { gd = NewSaveGameData(); });
  }
  return gd;
}

} // namespace m2fuzz
