// What engine F's fuzz entries over a save share: a folder of the
// process's own, the arenas and the card, the kit's rows of the save
// tables as the host fills them at start, four primary heaps (the last of
// `scratch` bytes) and the checksum table.
#pragma once
#include <filesystem>

#include "card/card.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f_fuzz.h"
#include "f_save_tables.h"
#include "fkit.h"

namespace ffuzz {

inline void StartSave(const char *tag, unsigned scratch) {
  using namespace QZ_NS;
  std::filesystem::current_path(NewScratchDir(tag));
  OS_InitArena();
  PortArena_Init();
  CARD_Init();
  KitSaveTables();
  static HeapParam templates[4] = {{0x2000, 0}, {0x12000, 0}, {0x2000, 0}, {0, 0}};
  templates[3].size = scratch;
  Heap_InitSystem(templates, 4, HEAP_ID_COUNT, 0);
  InitCRC16Table(0);
}

// The same over numbered archives (archive n is "v<n>", the boxes' names
// in archive 26 an empty one) and an erased card: the new game's save, or
// null when any of it can't be had.
inline QZ_NS::SaveData *StartErasedSave(const char *tag, unsigned scratch) {
  StartSave(tag, scratch);
  if (!NumberArchives() || !romfix::WriteFile("v26", romfix::Varc({})) ||
      !romfix::WriteFile("save.bin", romfix::FSaveErased()))
    return nullptr;
  return QZ_NS::SaveData_Init();
}

}  // namespace ffuzz
