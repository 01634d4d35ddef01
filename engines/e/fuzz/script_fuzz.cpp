// Fuzz entry of the field scripts: the input is the script archive (12).
// Map 0's own scripts 1-4 and the mapped numbers 0, 2000, 3000 and 8000 run
// for at most 32 frames each on a new game's save, and a run still alive
// then is stopped: whatever the banks hold, every read, jump and call stays
// inside its bank, no variable is written outside block 4 or the run's
// environment, and the field heap gets every block back. Member 0 is then
// the map's script header: its load scripts run to their end at once and
// its scene script as a run, every walk inside the header.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "card/card.h"
#include "host/asset.h"
#include "testsupport/fuzz_archive_input.h"
#include "testsupport/temp_folder.h"

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"
#include "ekit.h"

using namespace QZ_NS;

namespace {
enum : u32 { SCRIPT_ARCHIVE = 12, HEAP = 0, FRAMES = 32, MAP = 0 };

SaveData *sSave;

// Copies the kit's rows into a table registered by name.
template <class T> void Fill(const char *name, const T &rows) {
  u32 size = 0;
  auto *t = static_cast<u8 *>(PORT_AssetTestFind("KXFE", name, &size));
  if (!t || size != sizeof(rows)) efuzz::Stop("script_fuzz", "a table is not registered as the kit writes it");
  std::memcpy(t, &rows, size);
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::current_path(NewScratchDir("qz_e_script_fuzz"));
  u32 size = 0;
  char *text = (char *)PORT_AssetTestFind("KXFE", "varc_sVarcFileListText", &size);
  if (!qzfuzz::PlaceInputArchive(text, size, SCRIPT_ARCHIVE)) efuzz::Stop("script_fuzz", "no path table registered");
  OS_InitArena();
  PortArena_Init();
  CARD_Init();
  efuzz::FillSaveBlockTable();
  static HeapTemplate templates[4] = {{0x40000, 0}, {0x12000, 0}, {0x1000, 0}, {0x24000, 0}};
  Heap_InitSystem(templates, 4, HEAP_IDS, 0);
  QJX_CRC16Init(0);
  sSave = SaveData_New();
  if (!sSave) efuzz::Stop("script_fuzz", "no save object");
  u16 mapping[ekit::kScriptMappingRows][3];
  for (u32 r = 0; r < ekit::kScriptMappingRows; r++)
    for (u32 c = 0; c < 3; c++)
      mapping[r][c] = r + ekit::kScriptMappingUsed >= ekit::kScriptMappingRows
                          ? ekit::kScriptMapping[r + ekit::kScriptMappingUsed - ekit::kScriptMappingRows][c]
                          : 0xFFFF;
  Fill("script_sScriptBankMapping", mapping);
  Fill("scrcmd_flow_sConditionTable", ekit::kScriptConditions);
  Fill("scrcmd_sNumScriptCmds", ekit::kScriptCommandCount);
  sMapHeaders[MAP].scriptsBank = ekit::kMapAScriptBank;
  // This field has no sound heap or system task queues and holds archive
  // 12 alone: the cries, fanfares, the scene music and the gifts of
  // creatures and eggs (which read the species archive) and the blackout
  // (a map change needs the field map) are left out of its table; the
  // field cases run them on the kit's continued game.
  for (u32 n : {76, 78, 79, 93, 137, 138, 174, 219}) gScriptCmdTable[n] = nullptr;
}

// Script n to its end, or stopped after the frames.
void RunOne(FieldSystem *fs, u16 n) {
  if (!StartMapSceneScript(fs, n, nullptr)) efuzz::Stop("script_fuzz", "the run did not start");
  for (u32 f = 0; f < FRAMES && fs->task; f++) FieldSystem_RunTaskFrame(fs);
  if (!fs->task) return;
  auto *env = static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs->task));
  for (ScriptContext *c : env->contexts)
    if (c) StopScript(c);
  FieldSystem_RunTaskFrame(fs);
  if (fs->task) efuzz::Stop("script_fuzz", "a stopped run lives on");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  Save_VarsFlags_Init(Save_VarsFlags_Get(sSave));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, HEAP_FIELD, 0x10000)) efuzz::Stop("script_fuzz", "no field heap");
  if (!Heap_Create(HEAP, HEAP_FIELD_TASKS, 0x1000)) efuzz::Stop("script_fuzz", "no task heap");
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  FieldSystem fs = {};
  Location here = {};
  here.mapId = MAP;
  fs.location = &here;
  fs.saveData = sSave;
  for (u16 n : {1, 2, 3, 4, 0, 2000, 3000, 8000}) RunOne(&fs, n);
  Field_AllocateMapEvents(&fs, HEAP_FIELD);
  Field_InitMapEvents(&fs, MAP);
  for (u32 type = 0; type <= 5; type++) {
    const u16 scene = GetMapSceneScriptId(&fs, static_cast<const u8 *>(MapEvents_GetScriptHeader(&fs)), type);
    if (type != MAP_SCRIPT_SCENE) TryStartMapScriptByType(&fs, type);
    else if ((scene != 0xFFFF) != (MapSceneScriptCheck(&fs) == TRUE))
      efuzz::Stop("script_fuzz", "the scene check and the lookup disagree");
  }
  if (const u16 scene = GetMapSceneScriptId(&fs, static_cast<const u8 *>(MapEvents_GetScriptHeader(&fs)), 1);
      scene != 0xFFFF)
    RunOne(&fs, scene);
  Field_FreeMapEvents(&fs);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != fieldFree) efuzz::Stop("script_fuzz", "a run kept a block");
  Heap_Destroy(HEAP_FIELD_TASKS);
  Heap_Destroy(HEAP_FIELD);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("script_fuzz", "a block was kept");
  return 0;
}
