// What the fuzz entries that run field scripts share: a folder with the
// script archive (12) read from "input.varc", the card, the kit's save
// block table, four heaps and a new game's save, and the script machine's
// tables as the kit fills them.
#pragma once
#include <cstring>
#include <filesystem>

#include "card/card.h"
#include "host/asset.h"
#include "testsupport/fuzz_archive_input.h"
#include "testsupport/temp_folder.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"
#include "ekit.h"

namespace efuzz {

enum : u32 { SCRIPT_ARCHIVE = 12 };

// Copies the kit's rows into a table registered by name.
template <class T> static void FillTable(const char *entry, const char *name, const T &rows) {
  u32 size = 0;
  auto *t = static_cast<u8 *>(PORT_AssetTestFind("KXFE", name, &size));
  if (!t || size != sizeof(rows)) Stop(entry, "a table is not registered as the kit writes it");
  std::memcpy(t, &rows, size);
}

// Once per process (the caller keeps it so): the folder tagged `tag`, the
// heaps and a new game's save.
inline QZ_NS::SaveData *StartScriptField(const char *entry, const char *tag) {
  using namespace QZ_NS;
  std::filesystem::current_path(NewScratchDir(tag));
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXFE", "varc_sVarcFileListText", &size);
  if (!qzfuzz::PlaceInputArchive(text, size, SCRIPT_ARCHIVE)) Stop(entry, "no path table registered");
  OS_InitArena();
  PortArena_Init();
  CARD_Init();
  FillSaveBlockTable();
  static HeapTemplate templates[4] = {{0x40000, 0}, {0x12000, 0}, {0x1000, 0}, {0x24000, 0}};
  Heap_InitSystem(templates, 4, HEAP_IDS, 0);
  QJX_CRC16Init(0);
  SaveData *save = SaveData_New();
  if (!save) Stop(entry, "no save object");
  u16 mapping[ekit::kScriptMappingRows][3];
  for (u32 r = 0; r < ekit::kScriptMappingRows; r++)
    for (u32 c = 0; c < 3; c++)
      mapping[r][c] = r + ekit::kScriptMappingUsed >= ekit::kScriptMappingRows
                          ? ekit::kScriptMapping[r + ekit::kScriptMappingUsed - ekit::kScriptMappingRows][c]
                          : 0xFFFF;
  FillTable(entry, "script_sScriptBankMapping", mapping);
  FillTable(entry, "scrcmd_flow_sConditionTable", ekit::kScriptConditions);
  FillTable(entry, "scrcmd_sNumScriptCmds", ekit::kScriptCommandCount);
  return save;
}

// The field heaps of one input, made inside heap 0.
inline void CreateFieldHeaps(const char *entry) {
  using namespace QZ_NS;
  if (!Heap_Create(0, HEAP_FIELD, 0x10000)) Stop(entry, "no field heap");
  if (!Heap_Create(0, HEAP_FIELD_TASKS, 0x1000)) Stop(entry, "no task heap");
}

// A field system with nothing but its save and its location, map 0.
struct BareField {
  QZ_NS::FieldSystem fs = {};
  QZ_NS::Location here = {};
  explicit BareField(QZ_NS::SaveData *save) { fs.location = &here, fs.saveData = save; }
};

// Map 0's script n to its end, or stopped after `frames` frames.
inline void RunFieldScript(const char *entry, QZ_NS::FieldSystem *fs, u16 n, u32 frames) {
  using namespace QZ_NS;
  if (!StartMapSceneScript(fs, n, nullptr)) Stop(entry, "the run did not start");
  for (u32 f = 0; f < frames && fs->task; f++) FieldSystem_RunTaskFrame(fs);
  if (!fs->task) return;
  auto *env = static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs->task));
  for (ScriptContext *c : env->contexts)
    if (c) StopScript(c);
  FieldSystem_RunTaskFrame(fs);
  if (fs->task) Stop(entry, "a stopped run lives on");
}

} // namespace efuzz
