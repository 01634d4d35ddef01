// Engine M2's kit: the beacon detail application's tables (layers, VRAM,
// sprites, touch bar, row styles and widths, last-activity rows, marker
// palettes, off-map zones and slide places) and its texts (message file 10).
#include "m2_kit.h"

namespace m2kit {

namespace {

// A 16-colour text layer: number, header, mode and shown.
Bytes DetailLayer(uint32_t layer, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({layer, 0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);  // mosaic
  Add32(h, 0);  // mode
  Add32(h, 1);  // shown
  return h;
}

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
std::vector<uint16_t> WithWords(const std::string &s, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> t = Ascii(s);
  for (uint16_t n : slots) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, n}) t.push_back(c);
    t.push_back(' ');
  }
  return t;
}

uint16_t Colour(uint32_t letter, uint32_t shadow, uint32_t back) { return (uint16_t)(letter * 1024 + shadow * 32 + back); }

}  // namespace

Bytes TextLayerSetups() {
  Bytes bgs;
  for (uint32_t l = 0; l < 8; l++) {
    const Bytes r = DetailLayer(l, (uint8_t)(31 - l % 4), (uint8_t)(l % 4), (uint8_t)(l % 4));
    bgs.insert(bgs.end(), r.begin(), r.end());
  }
  return bgs;
}

void BeaconDetailTables(std::vector<Table> &t) {
  t.push_back({"beacon_detail_sBeaconDetailVRAMConfig", "s32", Words({0x02, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"beacon_detail_sBeaconDetailLCDConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({"beacon_detail_sBeaconDetailBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", TextLayerSetups()});
  Bytes clact;
  for (uint16_t v : {(uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)256}) Add16(clact, v);
  for (uint8_t v : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(v);
  Add32(clact, 32);
  for (uint16_t v : {(uint16_t)32, (uint16_t)32, (uint16_t)32, (uint16_t)0, (uint16_t)0, (uint16_t)0}) Add16(clact, v);
  t.push_back({"beacon_detail_sBeaconDetailClActSetup", "s16*4,u8*4,u32,u16*6", clact});
  // Return at the bar's right end, next and previous left of it.
  Bytes icons;
  const uint32_t rows[3][2] = {{1, 232}, {2, 200}, {3, 168}};
  for (const auto &i : rows) {
    Add32(icons, i[0]);
    for (uint16_t v : {(uint16_t)i[1], (uint16_t)168, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0,
                       (uint16_t)0, (uint16_t)0, (uint16_t)0})
      Add16(icons, v);
    Add32(icons, 0);
    Add32(icons, 0);
  }
  t.push_back({"beacon_detail_sBeaconDetailTouchBarItems", "s32,s16*2,u16*8,s32*2", icons});
  t.push_back({"beacon_detail_sBeaconDetailRowWidths", "u8", Bytes{19, 19, 19, 19}});
  // The common sprites in archive 171 (chars, palette, cells, animations,
  // palettes 0-3); the map's in archive 31 are members the kit does not
  // hold: no marker sprite is made.
  t.push_back({"beacon_detail_sBeaconDetailSpriteRes", "u16", U16s({3, 2, 4, 5, 0, 4, 600, 601, 602, 603, 10, 1})});
  t.push_back({"beacon_detail_sub_sBeaconDetailRowStyles", "u16", U16s({Colour(1, 2, 0), 0, Colour(1, 2, 15), 15})});
  // Kinds 0-5: their message (15-20) and icon (kinds 3 and 4 none).
  t.push_back({"beacon_detail_sub_sBeaconDetailRecents", "u8",
               Bytes{0, 15, 1, 1, 16, 1, 2, 17, 2, 3, 18, 0, 4, 19, 0, 5, 20, 3}});
  Bytes looks;
  for (uint8_t i = 0; i < 16; i++) looks.push_back((uint8_t)(i % 8));
  t.push_back({"beacon_detail_sub_sBeaconDetailUnionPalettes", "u8", looks});
  t.push_back({"beacon_detail_sub_sBeaconDetailOffMapZones", "u16", U16s({300, 301})});
  // Next comes in from below (place 2), previous from above (place 0).
  t.push_back({"beacon_detail_sub_sBeaconDetailSlideFrom", "u8", Bytes{2, 0}});
}

// The beacon detail's members of archive 171, beside the gate board's
// model (0, 1): sprite palette, tiles, one cell and eight sequences (2-5),
// the upper screen's palettes (28), the edition colours (29, three rows),
// layer characters (30, 31) and screens (32-34).
std::vector<Bytes> BeaconDetailMembers(std::vector<Bytes> m) {
  m.resize(35);
  std::vector<uint16_t> ramp(16 * 16), editions(3 * 16);
  for (uint32_t i = 0; i < ramp.size(); i++) ramp[i] = (uint16_t)(i * 0x21);
  for (uint32_t i = 0; i < editions.size(); i++) editions[i] = (uint16_t)(0x1000 * (i / 16) + i % 16);
  m[2] = Palettes(ramp);
  m[3] = ObjTiles(4, 1);
  m[4] = OneCell(1, 0);
  m[5] = Sequences(8, {});
  m[28] = Palettes(ramp);
  m[29] = Palettes(editions);
  m[30] = m[31] = Tiles({0, 1, 2});
  m[32] = m[33] = m[34] = Screen(0);
  return m;
}

void BeaconDetailMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> m(21);
  for (uint32_t i = 0; i < m.size(); i++) m[i] = Ascii("D" + std::to_string(i));
  m[4] = WithWords("Hobby ", {0});
  m[5] = WithWords("Job ", {0});
  m[6] = WithWords("Time ", {2, 3});
  m[8] = WithWords("From ", {0, 1});
  m[10] = WithWords("Counts ", {0, 1});
  m[13] = WithWords("AM ", {0, 1});
  m[14] = WithWords("PM ", {0, 1});
  m[15] = WithWords("Met ", {0});
  m[17] = WithWords("Fought ", {0, 1});
  m[20] = WithWords("Was at ", {0});
  if (members.size() < 11) members.resize(11);
  members[10] = romfix::MessageFile({m});
}

}  // namespace m2kit
