// Fuzz entry of the party menu's member panel frames: the input is the
// party menu graphics archive (20). Whatever its panel screen holds, the
// three frames are filled within their 16 x 6 entries and the heap gets the
// member back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "romfix/romfix.h"

#include "f/heap.h"
#include "f/party_menu.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, PARTY_MENU_ARCHIVE = 20 };

void Stop(const char *what) {
  std::fprintf(stderr, "party_panels_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::StartOnceWithInputArchiveAndHeap("party_panels_fuzz", PARTY_MENU_ARCHIVE);
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  // Each frame on a block of its own, so a write past one is seen.
  std::vector<u16> first(PARTY_PANEL_TILES), normal(PARTY_PANEL_TILES), empty(PARTY_PANEL_TILES);
  PartyMenu_LoadMemberPanelTilemaps(HEAP, first.data(), normal.data(), empty.data());
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
