// Fuzz entry of the field scripts: the input is the script archive (12).
// Map 0's own scripts 1-4 and the mapped numbers 0, 2000, 3000, 8000, 10008 and
// 10018 run for at most 32 frames each on a new game's save, and a run still alive
// then is stopped: whatever the banks hold, every read, jump and call stays
// inside its bank, no variable is written outside block 4 or the run's
// environment, and the field heap gets every block back. Member 0 is then
// the map's script header: its load scripts run to their end at once and
// its scene script as a run, every walk inside the header.
#include <cstdint>
#include <iterator>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e_fuzz_script.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FRAMES = 32, MAP = 0 };

SaveData *sSave;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  sSave = efuzz::StartScriptField("script_fuzz", "qz_e_script_fuzz");
  sMapHeaders[MAP].scriptsBank = ekit::kMapAScriptBank;
  // This field has no sound heap or system task queues and holds archive
  // 12 alone: the cries, fanfares, the scene music and the gifts of
  // creatures and eggs (which read the species archive) and the blackout
  // (a map change needs the field map) are left out of its table; the
  // field cases run them on the kit's continued game.
  for (u32 n : {76, 78, 79, 93, 137, 138, 174, 219}) gScriptCmdTable[n] = nullptr;
}

void RunOne(FieldSystem *fs, u16 n) { efuzz::RunFieldScript("script_fuzz", fs, n, FRAMES); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  Save_VarsFlags_Init(Save_VarsFlags_Get(sSave));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  efuzz::CreateFieldHeaps("script_fuzz");
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  efuzz::BareField field(sSave);
  FieldSystem &fs = field.fs;
  for (u16 n : {1, 2, 3, 4, 0, 2000, 3000, 8000, 10008, 10018}) RunOne(&fs, n);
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
