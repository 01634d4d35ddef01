// Fuzz entry of the sprite resource files: the input is read as a resource
// table and as a resource header list (over empty collections), each within
// its size. Whatever the file holds, nothing is read outside it, every
// entry answers its getters, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/machine.h"
#include "os/os_arena.h"

#include "f/heap.h"
#include "f/sprite_resource.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

void Stop(const char *what) {
  std::fprintf(stderr, "sprres_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x10000) return 0;
  // A copy of exactly the input's size, so a read past it is seen.
  std::vector<u8> file(data, data + size);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  SpriteResourceTable table{};
  SpriteResourceTable_LoadFromBinaryWithSize(file.data(), (u32)size, &table, HEAP);
  if (table.count < 0 || (u32)table.count * 24 + 4 > size + 24) Stop("more entries than the file holds");
  for (s32 i = 0; i < table.count; i++) {
    SpriteResourceTable_GetEntryID(&table, i);
    SpriteResourceTable_GetVARCEntryMemberIndex(&table, i);
    SpriteResourceTable_IsVARCEntryCompressed(&table, i);
    SpriteResourceTable_GetEntryVRAMType(&table, i);
    SpriteResourceTable_GetPaletteIndex(&table, i);
  }
  SpriteResourceTable_Clear(&table);
  SpriteResourceCollection *c[4];
  for (u32 k = 0; k < 4; k++) c[k] = SpriteResourceCollection_New(1, k, HEAP);
  SpriteResourcesHeaderList *list =
      SpriteResourcesHeaderList_NewFromResdatWithSize(file.data(), (u32)size, HEAP, c[0], c[1], c[2], c[3], nullptr,
                                                      nullptr);
  if (list) {
    if ((u32)list->count * 32 > size) Stop("more headers than the file holds");
    for (s32 i = 0; i < list->count; i++)
      if (list->headers[i].imageProxy || list->headers[i].cellBank) Stop("a header bound to nothing loaded");
    SpriteResourcesHeaderList_Free(list);
  }
  for (SpriteResourceCollection *k : c) SpriteResourceCollection_Delete(k);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block not given back");
  return 0;
}
