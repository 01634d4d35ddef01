// Fuzz entry of the creature record: the input is a party record as a
// save or a peer brings it (cut or padded to 236 bytes). Every field id is
// read, written back and increased, in and out of windows, and the compact
// copy is made and rebuilt; the input's last 42 bytes then stand as every
// species' evolution list for each trigger: whatever the bytes, no access
// leaves the record, no target passes the last species, and the heap gets
// every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

#include "f/evolution.h"
#include "f/heap.h"
#include "f/string.h"
#include "f/voskel.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  // No archives here: the derived values read as zeroes.
  std::filesystem::current_path(NewScratchDir("qz_f_vfuzz"));
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x40000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  Voskel zuz;
  std::memset(&zuz, 0, sizeof zuz);
  std::memcpy(&zuz, data, size < sizeof zuz ? size : sizeof zuz);
  String *text = String_Init(32, HEAP);
  u8 buffer[64];
  for (u32 id = 0; id <= VOSKEL_VALUE_COUNT; id++) {
    std::memset(buffer, 0, sizeof buffer);
    const bool isString = id == VOSKEL_VALUE_NICKNAME_STRING || id == VOSKEL_VALUE_NICKNAME_STRING_AND_FLAG ||
                          id == VOSKEL_VALUE_OT_NAME_STRING;
    void *out = isString ? (void *)text : (void *)buffer;
    Voskel_GetValue(&zuz, id, out);
    BoxVoskel_GetValue(&zuz.box, id, out);
    if (id == VOSKEL_VALUE_PARTY_IN_CLEAR || id == VOSKEL_VALUE_BOX_IN_CLEAR) continue;
    Voskel_SetValue(&zuz, id, out);
    Voskel_IncreaseValue(&zuz, id, (s32)(int8_t)data[id % (size ? size : 1)] * (size ? 1 : 0));
  }
  const BOOL entered = Voskel_EnterDecryptionContext(&zuz);
  Voskel_GetValue(&zuz, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  Voskel_ExitDecryptionContext(&zuz, entered);
  RecordedVoskel rec;
  std::memset(&rec, 0, sizeof rec);
  sub_02078B40(&zuz, &rec);
  sub_02078E0C(&rec, &zuz);
  String_Free(text);
  // Archive 34 of the working folder: the list for every species.
  const u8 *tail = size > EVOLUTION_LIST_SIZE ? data + size - EVOLUTION_LIST_SIZE : data;
  romfix::Bytes list(tail, data + size);
  list.resize(EVOLUTION_LIST_SIZE, 0);
  std::filesystem::create_directories("a/0/3");
  if (!romfix::WriteFile("a/0/3/4", romfix::Varc(std::vector<romfix::Bytes>(496, list)))) return 0;
  for (u8 trigger = 0; trigger <= 4; trigger++) {
    const u16 extra = size > 1 ? (u16)(data[0] | data[1] << 8) : 0;
    if (Voskel_GetEvolutionTargetSpecies(nullptr, &zuz, trigger, extra, nullptr) > 493) std::abort();
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) {
    std::abort();
  }
  return 0;
}
