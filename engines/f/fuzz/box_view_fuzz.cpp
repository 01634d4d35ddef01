// Fuzz entry of the storage box over a saved game's boxes and party: the
// input is 32 body colours (species member m takes colour m % 32), the
// boxes block and the party block. Whatever they hold, the box opens on
// one of its boxes, every box's name fits the view's 20-unit string and
// its count the box, every box's wallpaper draws a row of the view's table
// and a ground of the popup's colours, and every stored or carried
// creature's dot reads the body colour table within its entries.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "f/party.h"
#include "f/string.h"
#include "f/storage_box.h"
#include "f/voskel.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { NAME_UNITS = 20, COLOURS = 32, SPECIES_MEMBERS = 508, BODY_COLOURS = 24, GROUND_COLOURS = 24, HEAP_SYSTEM = 0 };

void Stop(const char *what) {
  std::fprintf(stderr, "box_view_fuzz: %s\n", what);
  std::abort();
}

void CheckCreature(BoxVoskel *creature) {
  if (!creature || !BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) return;
  if (BoxPopupGraphics_BodyColour(creature) >= BODY_COLOURS) Stop("a body colour past the table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("box_view_fuzz");
  static PCBoxes boxes;
  static Party party;
  u8 colours[COLOURS] = {};
  const uint8_t *at = data, *end = data + size;
  auto Take = [&](void *to, size_t n) {
    const size_t k = std::min(n, (size_t)(end - at));
    std::memset(to, 0, n);
    if (k) std::memcpy(to, at, k);
    at += k;
  };
  Take(colours, sizeof colours);
  Take(&boxes, sizeof boxes);
  Take(&party, sizeof party);
  // The species data with the input's body colours, as the ROM would give it.
  std::vector<romfix::Bytes> members;
  for (u32 m = 0; m < SPECIES_MEMBERS; m++) {
    romfix::FSpecies s;
    s.field27 = colours[m % COLOURS];
    members.push_back(romfix::FSpeciesMember(s));
  }
  if (!romfix::WriteFile("v2", romfix::Varc(members))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_SYSTEM);
  if (BoxApp_SavedCurrentBox(&boxes) >= BOX_COUNT) Stop("the box opens past the boxes");
  String *name = String_Init(NAME_UNITS, HEAP_SYSTEM);
  if (!name) Stop("no room for a box name");
  for (u32 box = 0; box < BOX_COUNT; box++) {
    PCBoxes_BufferBoxName(&boxes, box, name);
    if (String_Length(name) >= NAME_UNITS) Stop("a box name past its string");
    if (PCBoxes_CountVrensInBox(&boxes, box) > BOX_SLOTS) Stop("a count past the box");
    const u32 wallpaper = PCBoxes_GetWallpaper(&boxes, box);
    if (BoxView_DrawnWallpaper(wallpaper) >= BOX_WALLPAPERS) Stop("a wallpaper past the view's table");
    if (BoxPopupGraphics_WallpaperColour(wallpaper) >= GROUND_COLOURS) Stop("a ground past the popup's colours");
    for (u32 slot = 0; slot < BOX_SLOTS; slot++) CheckCreature(PCBoxes_GetBoxVrenAt(&boxes, box, slot));
  }
  String_Free(name);
  // Slots past the party's records hold no creature: a count from the input
  // is looked at no further than them.
  const u32 count = std::min(Party_GetCurrentCount(&party), (u32)PARTY_SIZE_MAX + 1);
  for (u32 slot = 0; slot < count; slot++)
    if (Voskel *creature = Party_GetVoskelBySlotIndex(&party, (s32)slot)) CheckCreature(Voskel_GetBoxVoskel(creature));
  if (HeapExp_FndGetTotalFreeSize(HEAP_SYSTEM) != free) Stop("blocks left in the system heap");
  return 0;
}
