// Fuzz entry of the battle party screen's button sheets: the input is the
// party screen's graphics archive (72). Whatever its two sheets hold, a
// button kind is kept only when all its cells were on its sheet, and
// nothing stays on the heap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "romfix/romfix.h"

#include "f/battle_party.h"
#include "f/heap.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, BATTLE_PARTY_ARCHIVE = 72, BUTTON_KINDS = 10 };

void Check(bool holds, const char *what) {
  if (holds) return;
  std::fprintf(stderr, "party_buttons_fuzz: %s\n", what);
  std::abort();
}

// The screen's record with both sheets cut from the input archive; the
// sum of every kept cell, so each is read.
u32 CutBothSheets(BattleParty *party) {
  static BattlePartyContext context;
  std::memset(party, 0, sizeof *party);
  context.heapID = HEAP;
  party->context = &context;
  BattlePartyButtons_LoadButtonData(party);
  u32 sum = 0;
  for (u16 cell : party->buttonCells) sum += cell;
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::StartOnceWithInputArchiveAndHeap("party_buttons_fuzz", BATTLE_PARTY_ARCHIVE);
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  static BattleParty party;
  const u32 sum = CutBothSheets(&party);
  Check(!(party.buttonsKept >> BUTTON_KINDS), "a kind kept that does not exist");
  BattlePartyButtons_InitializeButtonData(&party, nullptr, 0);
  BattlePartyButtons_InitializeAdditionalButtonData(&party, nullptr, 0);
  Check(!party.buttonsKept, "a kind kept without its sheet");
  Check(HeapExp_FndGetTotalFreeSize(HEAP) == free, "blocks left in the heap");
  return (int)(sum & 0);
}
