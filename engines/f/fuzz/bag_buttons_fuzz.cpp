// Fuzz entry of the battle bag screen's button sheet: the input is the
// bag screen's graphics archive (77). Whatever its sheet holds, what is
// kept is 32 cells wide and at most 64 rows, every cell readable, and
// the heap gets the copy back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "romfix/romfix.h"

#include "f/battle_bag.h"
#include "f/heap.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, BATTLE_BAG_ARCHIVE = 77 };

void Stop(const char *what) {
  std::fprintf(stderr, "bag_buttons_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::StartOnceWithInputArchiveAndHeap("bag_buttons_fuzz", BATTLE_BAG_ARCHIVE);
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  static BattleBagContext context;
  static BattleBag bag;
  std::memset(&bag, 0, sizeof bag);
  context.heapID = HEAP;
  bag.context = &context;
  BattleBagButtons_LoadButtonData(&bag);
  if (bag.buttonCellRows > 64) Stop("a sheet of more than 64 rows");
  if (!bag.buttonCells != !bag.buttonCellRows) Stop("rows without cells");
  u32 sum = 0;
  for (u32 i = 0; i < bag.buttonCellRows * BATTLE_BAG_BUTTON_SHEET_WIDTH; i++) sum += bag.buttonCells[i];
  BattleBagButtons_InitializeButtonData(&bag, nullptr, 0);
  if (bag.buttonCells) Stop("the sheet kept after it was let go");
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return (int)(sum & 0);
}
