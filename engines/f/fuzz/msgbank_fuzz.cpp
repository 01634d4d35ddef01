// Fuzz entry of the message banks: the input is bank 0 of the message
// archive, read by both loaders, every entry up to the count (and the one
// at it, at most 64) as a new string, into a string and raw into a small
// buffer. Whatever the bank holds, nothing is read outside it or written
// outside a buffer, raw reads are ended inside their buffer, and the heap
// gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, ARCHIVE = 26, ENTRIES = 64, RAW = 12 };

void Stop(const char *what) {
  std::fprintf(stderr, "msgbank_fuzz: %s\n", what);
  std::abort();
}

// A folder of this process's own, worked in, with archive 26's path.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithInputArchive("qz_f_fuzz", ARCHIVE)) Stop("no path table registered");
}

void Heaps() {
  static bool made = false;
  if (made) return;
  made = true;
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  Heaps();
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  for (u32 mode : {MESSAGE_LOADER_BANK_HANDLE, MESSAGE_LOADER_NARC_HANDLE}) {
    MessageLoader *loader = MessageLoader_Init(mode, ARCHIVE, 0, HEAP);
    if (!loader) Stop("no loader over a readable archive");
    const u32 count = MessageLoader_MessageCount(loader);
    String *into = String_Init(32, HEAP);
    for (u32 n = 0; n <= count && n < ENTRIES; n++) {
      if (String *s = MessageLoader_GetNewString(loader, n)) String_Free(s);
      MessageLoader_GetString(loader, n, into);
      u16 raw[RAW + 2];
      for (u16 &c : raw) c = 0xA5A5;
      raw[0] = 0xFFFF;
      MessageLoader_Get(loader, n, raw, RAW);
      if (raw[RAW] != 0xA5A5 || raw[RAW + 1] != 0xA5A5) Stop("a raw read past its buffer");
      bool ended = false;
      for (u32 i = 0; i < RAW; i++) ended |= raw[i] == 0xFFFF;
      if (!ended) Stop("a raw read left unended");
    }
    String_Free(into);
    MessageLoader_Free(loader);
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
