// What the field scripts' fuzz entries share: the field's set-up with the
// task heap, the kit's command count and branch conditions, an empty
// message archive, the ROM's header, and a field system over a blank save.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "romfix/romfix.h"

#include "f_fuzz.h"
#include "fkit.h"

namespace ffuzz {

// Once a process; the entry stopped with a line when any of it can't be had.
inline void ScriptsOnce(const char *entry) {
  using namespace QZ_NS;
  FieldOnce(entry);
  static bool done = false;
  if (done) return;
  done = true;
  u32 bytes = 0;
  u32 *count = (u32 *)PORT_AssetTestFind("KXEE", "script_commands_gNumFieldScriptCommands", &bytes);
  u8 *conditions = (u8 *)PORT_AssetTestFind("KXEE", "scrcmd_flow_sConditionTable", &bytes);
  // Every bank a script names opens, holding nothing.
  const bool messages = romfix::WriteFile("v26", romfix::Varc(std::vector<romfix::Bytes>(623)));
  // The ROM's header marks the folder as extracted, so that an archive the
  // case lacks fails to open instead of asking for an extraction.
  const bool header = romfix::WriteFile("header.bin", romfix::Bytes(352, 0));
  if (!Heap_Create(0, HEAP_FIELD_TASKS, 0x4000) || !count || !conditions || bytes != sizeof fkit::kKitConditions ||
      !messages || !header) {
    std::fprintf(stderr, "%s: no task heap, command count, condition table or message archive\n", entry);
    std::abort();
  }
  *count = fkit::kScriptCommandCount;
  std::memcpy(conditions, fkit::kKitConditions, sizeof fkit::kKitConditions);
}

// The field system over a blank save (every block at the image's start).
inline QZ_NS::FieldSystem *ScriptField() {
  using namespace QZ_NS;
  static FieldSystem fieldSystem;
  static Location location;
  static SaveData save;
  std::memset(&fieldSystem, 0, sizeof fieldSystem);
  std::memset(&save, 0, sizeof save);
  location = {};
  fieldSystem.location = &location;
  fieldSystem.saveData = &save;
  return &fieldSystem;
}

}  // namespace ffuzz
