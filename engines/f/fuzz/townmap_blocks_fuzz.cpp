// Fuzz entry of the town map's block file: the input is the file. It is
// read, every record is looked up by its block under each hidden-place
// mask and its check byte taken. Whatever it holds, the list keeps within
// the file and the record's 200 check bytes, a lookup gives a record of
// the list or none, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "f/heap.h"
#include "f/town_map.h"
#include "romfix/romfix.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "townmap_blocks_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("townmap_blocks_fuzz");
  if (!romfix::WriteFile("blocks.bin", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  TownMapBlockList *list = TownMap_ReadBlocks("blocks.bin", HEAP_FIELD);
  if (!list) Stop("no list");
  if (list->count < 0 || list->count > (s32)TOWN_MAP_MAX_BLOCKS) Stop("a count past the check bytes");
  if ((size_t)list->count * sizeof(TownMapBlock) + 4 > size && list->count > 0) Stop("more records than the file");
  TownMapContext context{};
  context.descriptionCheckCount = (u8)(size % 256);
  for (u32 i = 0; i < TOWN_MAP_MAX_BLOCKS; i++) context.descriptionChecks[i] = (u8)(i * 37);
  volatile u32 sink = 0;
  for (s32 i = 0; i < list->count; i++) {
    for (u16 mask : {0, 1, 2, 4, 8, 15}) {
      const TownMapBlock *b = TownMap_GetMapBlockAtPosition(list, list->blocks[i].blockX, list->blocks[i].blockZ, mask);
      if (b && (b < list->blocks || b >= list->blocks + list->count)) Stop("a record outside the list");
      sink = sink + TownMap_DescriptionCheck(&context, b) + TownMap_ShowsLandmarkText(TownMap_DescriptionCheck(&context, b));
    }
  }
  TownMap_FreeBlocks(list);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("the heap lost a block");
  (void)sink;
  return 0;
}
