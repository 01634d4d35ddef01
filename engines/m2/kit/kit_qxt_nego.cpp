// Engine M2's kit: the trade-station negotiation's touch areas, key names,
// filter, greeting, cursor places, figure sequences, darkened lines and
// criteria message ids.
#include <array>
#include <cstring>

#include "kit_qxt_nego.h"
#include "m2_kit.h"

namespace m2kit {

// Rectangles of (top, bottom, left, right), the 0xFF end mark, padded to `size`.
static Bytes NegoRects(std::initializer_list<std::array<uint8_t, 4>> rects, size_t size) {
  Bytes b;
  for (const auto &r : rects) b.insert(b.end(), r.begin(), r.end());
  b.push_back(0xFF);
  b.resize(size, 0);
  return b;
}

void QxtNegoTables(std::vector<Table> &t) {
  t.push_back({"qxt_nego_proc_sQxtNegoSearchRect", "u8", NegoRects({{168, 191, 64, 192}}, 8)});
  // The three visible rows, the anybody button; the scroll bar reaches the top edge.
  t.push_back({"qxt_nego_friend_sQxtNegoFriendRects", "u8",
               NegoRects({{kQxtNegoRowTop, 63, 0, 231}, {64, 111, 0, 231}, {112, 159, 0, 231}, {168, 191, 64, 192}},
                         20)});
  t.push_back({"qxt_nego_friend_sQxtNegoScrollBarRect", "u8", NegoRects({{0, 165, 240, 255}}, 8)});
  Bytes names;
  for (const char *n : {"id", "mo", "lv", "mk", "wk", "vr", "on", "fr"}) names.push_back((uint8_t)n[0]), names.push_back((uint8_t)n[1]);
  t.push_back({"qxt_nego_match_sQxtNegoKeyNames", "u8", names});
  Bytes filter(64, 0);
  const char *f = "mo=%d and on=%d";
  std::memcpy(filter.data(), f, std::strlen(f));
  t.push_back({"qxt_nego_match_sQxtNegoMatchFilterFormat", "u8", filter});
  t.push_back({"qxt_nego_match_sQxtNegoOfflineGreeting", "u16", U16s({1, 7, 3, 4})});
  t.push_back({"qxt_nego_match_sQxtNegoFlaggedNameMessages", "u16", U16s({kQxtNegoFlaggedMorvane, kQxtNegoFlaggedLunvane})});
  // By cursor id: idle sequence, x, y, press sequence (above 28).
  Bytes cursors;
  const uint8_t at[10][2] = {{128, 64}, {128, 112}, {16, 56}, {16, 96}, {16, 136}, {128, 180},
                             {16, 24}, {16, 72}, {16, 120}, {0, 0}};
  for (const auto &a : at) cursors.insert(cursors.end(), {5, a[0], a[1], 29});
  t.push_back({"qxt_nego_disp_sQxtNegoDispCursors", "u8", cursors});
  Bytes looks;
  for (uint32_t l = 0; l < 16; l++) Add32(looks, l);
  t.push_back({"qxt_nego_disp_qzasset_local_sequences_41378", "u32", looks});
  // By dim mode: sprite (start, lines), then two background ranges.
  t.push_back({"qxt_nego_disp_sQxtNegoDispDimRanges", "u8",
               Bytes{8, 2, 0, 4, 10, 2, /**/ 8, 4, 0, 4, 10, 2, /**/ 0, 2, 0, 4, 10, 2, /**/ 8, 2, 0, 6, 12, 2}});
  // The return icon: id 1 at (232, 168).
  Bytes icon;
  Add32(icon, 1);
  Add16(icon, 232), Add16(icon, 168);
  for (int i = 0; i < 8; i++) Add16(icon, 0);
  Add32(icon, 0), Add32(icon, 1361);
  t.push_back({"qxt_nego_disp_sQxtNegoDispTouchBarItem", "u8", icon});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageMainRects", "u8", NegoRects({{48, 88, 64, 192}, {96, 136, 64, 192}}, 12)});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageSearchRects", "u8",
               NegoRects({{48, 64, 88, 104}, {48, 64, 232, 248}, {88, 104, 112, 128}, {88, 104, 232, 248},
                          {128, 144, 112, 128}, {128, 144, 232, 248}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                         36)});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageCancelRect", "u8", NegoRects({{168, 191, 80, 176}}, 8)});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageLevels", "u16", U16s({4, 5, 6, 7})});
  t.push_back({"qxt_nego_msg_sQxtNegoMessageKinds", "u16", U16s({8, 9, 10, 11, 12})});
}

} // namespace m2kit
