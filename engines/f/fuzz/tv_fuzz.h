// What engine F's television fuzz entries share: a save over the kit's
// tables, the field's heaps on the scratch heap, and the program types as
// the ROM gives them (ids in order, segment limits one past the rows).
#pragma once
#include <cstdio>

#include "host/asset.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/tv_segment.h"
#include "f_save_setup.h"

namespace ffuzz {

// Null (after a line) when any of it can't be had; `before` runs in the
// entry's folder before the save is read.
inline QZ_NS::SaveData *StartTVSave(const char *tag, bool (*before)() = nullptr) {
  using namespace QZ_NS;
  struct ProgramRow {
    u32 id;
    u16 bank, limit;
    const void *segments;
  };
  StartSave(tag, 0x40000);
  if (before && !before()) return nullptr;
  if (!Heap_Create(3, HEAP_FIELD, 0x1C000) || !Heap_Create(3, HEAP_FIELD_TASKS, 0x4000) ||
      !Heap_Create(3, HEAP_FIELD_MAP, 0x8000)) {
    std::fprintf(stderr, "%s: no field heaps\n", tag);
    return nullptr;
  }
  u32 size = 0;
  auto *programs = (ProgramRow *)PORT_AssetTestFind("KXEE", "tv_segment_messages_sProgramTypes", &size);
  if (!programs || size != TV_PROGRAM_TYPES * sizeof(ProgramRow)) {
    std::fprintf(stderr, "%s: no program types\n", tag);
    return nullptr;
  }
  const u16 rows[TV_PROGRAM_TYPES] = {19, 26, 11, 17, 8};
  for (u32 k = 0; k < TV_PROGRAM_TYPES; k++) programs[k].id = k + 1, programs[k].limit = (u16)(rows[k] + 1);
  if (!romfix::WriteFile("save.bin", romfix::FSaveErased())) return nullptr;
  return SaveData_Init();
}

}  // namespace ffuzz
