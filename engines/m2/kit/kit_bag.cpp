// Engine M2's kit: the bag. The pocket tabs stand in a column at x 16-111,
// 24 pixels apart, each showing its own pocket; the list rows at x 144-223
// from y 12, their registration marks at x 116-139; the button bar along
// y 168-191. Leaving with X or B keeps the bag's free-space filter, and an
// item chosen to hold clears it. Item i's name ranks (257 i) mod 641, so the
// name order is neither the ids' nor their reverse; the sort labels are
// messages 160-165, and filter k shows home pocket k - 1. The field uses:
// the bicycle 450, the town map 442, the roster 443, honey 94, the super rod
// 445, the recorder 446, dowsing 471, the escape rope 78, the video-call
// device 447-448 and the medal box 449; action a's label is message 200 + a.
#include <utility>

#include "m2_kit.h"

namespace m2kit {

void ItemMenuTables(std::vector<Table> &t) {
  Bytes rects;
  auto rect = [&rects](uint32_t top, uint32_t bottom, uint32_t left, uint32_t right) {
    for (uint32_t v : {top, bottom, left, right}) rects.push_back((uint8_t)v);
  };
  for (uint32_t i = 0; i < 6; i++) rect(8 + 24 * i, 27 + 24 * i, 16, 111);
  rect(168, 191, 0, 23);     // left arrow
  rect(168, 191, 120, 143);  // right arrow
  rect(168, 191, 146, 170);  // sort or filter
  rect(172, 191, 173, 190);  // pocket registration
  rect(168, 191, 192, 215);  // exit
  rect(168, 191, 224, 247);  // back
  for (uint32_t r = 0; r < 6; r++) rect(12 + 24 * r, 35 + 24 * r, 144, 223);
  for (uint32_t r = 0; r < 6; r++) rect(12 + 24 * r, 35 + 24 * r, 116, 139);
  for (int i = 0; i < 4; i++) rects.push_back(255);
  t.push_back({"item_menu_sButtonRects", "u8", rects});
  t.push_back({"item_menu_sPocketTabPockets", "u8", Bytes{0, 1, 2, 3, 4, 5}});
  Bytes keep;
  for (uint32_t mode = 0; mode < 6; mode++)
    for (uint32_t code = 0; code < 23; code++) keep.push_back(code <= 1 ? 2 : code == 3 ? 1 : 0);
  t.push_back({"item_menu_keepFilter", "u8", keep});
  Bytes ranks;
  for (uint32_t i = 0; i < 639; i++) Add16(ranks, (uint16_t)(257 * i % 641));
  t.push_back({"item_menu_sort_sItemNameOrder", "u16", ranks});
  t.push_back({"item_menu_sort_sSortLabels", "u16", U16s({160, 161, 162, 163, 164, 165})});
  t.push_back({"item_menu_sort_sFilterPockets", "u32", Words({6, 0, 1, 2, 3, 4})});
  Bytes uses;
  for (auto [first, count] : std::initializer_list<std::pair<uint16_t, uint16_t>>{
           {450, 1}, {442, 1}, {443, 1}, {94, 1}, {445, 1}, {446, 1}, {471, 1}, {78, 1}, {447, 1}, {448, 1}, {449, 1}}) {
    Add16(uses, first);
    Add16(uses, count);
    Add32(uses, 0);  // the handler: the program's
  }
  t.push_back({"item_menu_action_sItemMenuFieldUses", "u16*2,ptr", uses});
  Bytes labels;
  for (uint32_t a = 0; a < 13; a++) Add16(labels, (uint16_t)(200 + a));
  t.push_back({"item_menu_action_msgIds", "u16", labels});
  // The quantity's arrows beside it at x 224-240, its confirm and cancel
  // buttons below.
  t.push_back({"item_menu_action_sQuantityArrowRects", "u8", Bytes{89, 105, 224, 240, 111, 127, 224, 240, 255, 255, 255, 255}});
  t.push_back({"item_menu_action_sQuantityButtonRects", "u8", Bytes{140, 160, 136, 183, 140, 160, 192, 240, 255, 255, 255, 255}});
}

// Items the bag uses in the field: 53 for a creature, the repel 76 (100
// steps), the escape rope 78, the mail 137, the machine 331 and the key
// item 433, important and registrable.
void BagKitItems(std::vector<Bytes> &records) {
  for (uint32_t item : {53u, 76u, 78u, 137u, 331u, 433u}) records[item][10] = 1;  // parameter 6
  records[76][3] = 100;                                                            // parameter 2
  records[331][9] |= 0x01;                                                         // pocket 2
  records[433][8] |= 0x60;                                                         // important, registrable
  records[433][9] |= 0x02;                                                         // pocket 4
}

// The saved game's bag (block 25): its pockets in the block's order (items,
// key items, machines, medicine, berries) and the free-space marks. Items:
// 60 x 3, 90 x 999, the mail 137, the repels 76 x 2 and 77, and 61, which
// lies in the free space; the bicycle 450; the machine 331 and the hidden
// machine 420; medicine 3 x 5; the berry 150 x 4.
Bytes SavedBag() {
  Bytes b(2540, 0);
  auto put = [&b](uint32_t pocketAt, uint32_t index, uint16_t item, uint16_t count) {
    const uint32_t at = pocketAt + 4 * index;
    b[at] = (uint8_t)item, b[at + 1] = (uint8_t)(item >> 8);
    b[at + 2] = (uint8_t)count, b[at + 3] = (uint8_t)(count >> 8);
  };
  const uint32_t items = 0, key = 1240, machines = 1572, medicine = 2008, berries = 2200, marks = 2456;
  uint32_t i = 0;
  for (auto [item, count] : std::initializer_list<std::pair<uint16_t, uint16_t>>{
           {60, 3}, {90, 999}, {137, 1}, {76, 2}, {77, 1}, {61, 1}})
    put(items, i++, item, count);
  put(key, 0, 450, 1);
  put(machines, 0, 331, 1);
  put(machines, 1, 420, 1);
  put(medicine, 0, 3, 5);
  put(berries, 0, 150, 4);
  b[marks + 61 / 8] |= (uint8_t)(1u << (61 % 8));  // bit id % 32 of word id / 32, little-endian
  return b;
}

}  // namespace m2kit
