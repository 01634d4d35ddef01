// Engine M2's kit: the Wi-Fi club's room map's tables (the four layouts
// and their sizes, the PC blink, the room layer's set-up) and its members
// of the club archive.
#include "kit_wifi_mcr.h"

#include "m2_kit.h"

namespace m2kit {

constexpr uint32_t kLayoutCells = 32 * 32;

void WifiMcrTables(std::vector<Table> &t) {
  for (uint32_t l = 0; l < 4; l++) {
    std::vector<int32_t> cells = KitRoomLayout(l);
    cells.resize(kLayoutCells, -1);
    Bytes b;
    for (int32_t v : cells) Add32(b, (uint32_t)v);
    t.push_back({"wifi_mcr_sWifiMcrMap" + std::to_string(l), "s32", b});
  }
  Bytes sizes;
  for (const KitRoomSize &s : kKitRoomSizes) Add32(sizes, s.w | s.h << 16);
  t.push_back({"wifi_mcr_sWifiMcrMapSizes", "u32", sizes});
  // Blink: 30 updates lit, 20 dark.
  t.push_back({"wifi_mcr_sWifiMcrPcAnmFreeWait", "s16", U16s({30, 20})});
  // Use: timed flag, frames, colour-transfer flag, colour index.
  t.push_back({"wifi_mcr_sWifiMcrPcAnmSteps", "u8",
               Bytes{1, 4, 1, 3, 1, 4, 1, 4, 0, 0, 1, 5, 1, 2, 1, 3, 1, 2, 1, 4, 0, 0, 1, 5, 1, 6, 1, 3, 1, 1, 1, 1}});
  // The room's layer: main screen, layer 0, 16 colours, screen block 31,
  // characters from block 1, priority 3; screens at member 26 + layout of
  // the club archive, uncompressed.
  t.push_back({"wifi_mcr_sWifiMcrScrDrawData", "u8", Bytes{0, 0, 0, 31, 1, 0, 3, 0, 32, 26, 0}});
}

// The room's members of the club archive (32): the room's palette (7) and
// characters (16), the cursors' palette (8), characters (17), cells (20)
// and animations (21), the PC colours (9) and the four room screens (26-29).
void WifiMcrMembers(std::vector<Bytes> &m) {
  if (m.size() < 30) m.resize(30);
  std::vector<uint16_t> room(16);
  for (uint32_t i = 0; i < 16; i++) room[i] = (uint16_t)(i * 0x0842);
  m[7] = Palettes(room);
  m[8] = Palettes(std::vector<uint16_t>(16, 0x03E0));
  std::vector<uint16_t> pc(16);
  for (uint32_t i = 0; i < 16; i++) pc[i] = (uint16_t)(0x1000 + i);
  m[9] = Palettes(pc);
  m[16] = Tiles({1, 2, 3, 4});
  m[17] = ObjTiles(4, 5);
  m[20] = OneCell(1, 0);
  m[21] = Sequences(3, {});
  for (uint32_t l = 0; l < 4; l++) m[kKitRoomScreenMember + l] = KitRoomScreen(kKitRoomSizes[l].w * 2, kKitRoomSizes[l].h * 2);
}

}  // namespace m2kit
