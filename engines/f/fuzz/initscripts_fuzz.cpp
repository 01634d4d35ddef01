// Fuzz entry of the map init scripts: the input is a map's init-script
// bytes (at most their 256), read for every kind; the scripts they name
// come from a small file of scripts that end at once. Whatever the bytes
// hold, nothing is read past them and heap 11 gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/vars_flags.h"
#include "romfix/romfix.h"
#include "script_ops.h"

#include "script_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "initscripts_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::ScriptsOnce("initscripts_fuzz");
  static bool once = false;
  if (!once) {
    once = true;
    // The common file: 30 scripts that end at once.
    std::vector<fkit::FieldScript> common(30);
    for (fkit::FieldScript &s : common) s.Cmd("End");
    std::vector<romfix::Bytes> members(212);
    members[211] = romfix::ScriptFile(common);
    if (!romfix::WriteFile("v10", romfix::Varc(members))) Stop("no scripts archive");
  }
  FieldSystem &fieldSystem = *ffuzz::ScriptField();
  SaveData &save = *fieldSystem.saveData;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  MapHeaderData *d = fieldSystem.mapHeaderData;
  if (!d) Stop("no record with room in the heap");
  std::memset(d->initScripts, 0, sizeof d->initScripts);
  std::memcpy(d->initScripts, data, size < sizeof d->initScripts ? size : sizeof d->initScripts);
  // The variables a kind-1 table compares, from the input's last bytes.
  VarsFlags *vars = SaveData_GetVarsFlags(&save);
  for (u32 i = 0; i < 8 && i * 2 + 1 < size; i++) vars->vars[i] = (u16)(data[size - 1 - 2 * i] | data[size - 2 - 2 * i] << 8);
  for (u32 kind = 0; kind < 6; kind++) {
    FieldSystem_RunInitScript(&fieldSystem, kind);
    for (u32 f = 0; f < 8 && fieldSystem.task; f++) FieldTask_Run(&fieldSystem);
    if (fieldSystem.task) Stop("an init script that does not end");
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in heap 11");
  ffuzz::ScriptFieldEnd(&fieldSystem);
  return 0;
}
