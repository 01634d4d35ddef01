// Engine M2's kit: the creature index detail's map page. Column c of the
// habitat files stands for the zone of town map place c (0 for c 85); the
// zones of places 10-19 are listed for the habitat screen behind event
// flags 2500-2509. The page's texts are messages 128 ("Unknown"), 190 (the
// name, word 0), 191-194 (the seasons) and 210 ("Habitat") of file 441.
//
// The species habitat files (archive 176, member species - 1):
// - species 1 all the year: places 0, 2 (hidden behind flag 2400) and 10;
// - species 2 by season: season 0 places 10 (kind 0), 11 (kind 1) and 12
//   (kind 2), season 1 unknown, season 2 place 13, season 3 place 14;
// - species 3 all the year, unknown;
// - species 4 a file cut short inside its first block.
#include "m2_kit.h"

namespace m2kit {

Bytes VoskzuvHabitatFile(bool allYear, const std::vector<VoskzuvHabitatBlock> &blocks) {
  Bytes b{(uint8_t)(allYear ? 1 : 0)};
  for (const VoskzuvHabitatBlock &block : blocks) {
    b.push_back(block.unknown ? 1 : 0);
    for (uint32_t c = 0; c < 85; c++) b.push_back(c < block.columns.size() ? block.columns[c] : 0);
  }
  return b;
}

namespace {

VoskzuvHabitatBlock Places(std::initializer_list<std::pair<uint32_t, uint8_t>> places) {
  VoskzuvHabitatBlock b;
  b.columns.assign(85, 0);
  for (auto [c, kinds] : places) b.columns[c] = kinds;
  return b;
}

VoskzuvHabitatBlock Unknown() {
  VoskzuvHabitatBlock b = Places({});
  b.unknown = true;
  return b;
}

void Layer(Bytes &b, uint32_t frame, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Add32(b, frame);
  const Bytes h = LayerSetup(screenBase, charBase, priority);
  b.insert(b.end(), h.begin(), h.end());
  Add32(b, 0);
  Add32(b, 1);
}

}  // namespace

void VoskzuvMapTables(std::vector<Table> &t) {
  const std::string p = "voskzuv_detail_map_";
  const uint16_t special[7] = {0, 424, 22, 11, 12, 490, 6};
  Bytes zones;
  for (uint32_t c = 0; c < 86; c++) Add16(zones, (uint16_t)(c < 7 ? special[c] : c < 85 ? 20 + c : 0));
  t.push_back({p + "sVoskzuvDetailMapZones", "u16", zones});
  Bytes flags;
  for (uint32_t r = 0; r < 57; r++) {
    Add16(flags, (uint16_t)(r < 10 ? 2500 + r : 0));
    Add16(flags, (uint16_t)(r < 10 ? 30 + r : 0xFFFF));
    flags.push_back(0), flags.push_back(0);
  }
  t.push_back({p + "sVoskzuvDetailMapPlaceFlags", "u16*2,u8*2", flags});
  // Three indicators side by side in the panel, unlit palette 1, lit 2.
  t.push_back({p + "sVoskzuvDetailMapKindRects", "u8", Bytes{2, 10, 8, 2, 11, 10, 8, 2, 20, 10, 8, 2}});
  t.push_back({p + "sVoskzuvDetailMapKindPalettes", "u8", Bytes{1, 2, 1, 2, 1, 2}});
  Bytes map, standard;
  Layer(map, 2, 29, 2, 2);
  Layer(map, 3, 28, 4, 3);
  Layer(standard, 2, 29, 2, 2);
  Layer(standard, 3, 28, 4, 3);
  t.push_back({p + "sVoskzuvDetailMapBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", map});
  t.push_back({p + "sVoskzuvDetailMapDefaultBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", standard});
  // Sequence, background priority, priority: the season frame, the left
  // and right arrows, the unknown sign, the spare, the cursor, the place
  // marker and the player marker.
  Bytes actors;
  const uint16_t seqs[8] = {0, 4, 2, 7, 8, 3, 5, 6};
  for (uint16_t s : seqs) Add16(actors, s), actors.push_back(1), actors.push_back(2);
  t.push_back({p + "sVoskzuvDetailMapActors", "u16,u8*2", actors});
  Bytes surface = U16s({0, 0, 256, 192});
  Add32(surface, 0);
  Add32(surface, 0);
  t.push_back({p + "sVoskzuvDetailMapSurface", "s16*4,u32*2", surface});
  // Frame, x, y, width, height, palette: the name, place and season on the
  // upper screen's layer 6, the unknown notice and button label below.
  t.push_back({p + "sVoskzuvDetailMapWindows", "u8",
               Bytes{6, 2, 1, 16, 3, 8,  6, 2, 5, 16, 2, 8,  0, 4, 0, 10, 2, 0,  0, 6, 10, 20, 4, 0,
                     0, 1, 21, 6, 3, 0,  6, 0, 0, 1, 1, 8,   0, 0, 23, 1, 1, 0}});
}

void VoskzuvMapMembers(std::vector<Bytes> &m) {
  if (m.size() < 48) m.resize(48);
  m[5] = Palettes(std::vector<uint16_t>(16, 0x03E0));
  m[15] = ObjTiles(4, 5);
  m[29] = OneCell(1, 0);
  m[46] = Sequences(4, {});
  m[39] = Screen((uint16_t)3);
}

void VoskzuvMapMessages(std::vector<std::vector<uint16_t>> &texts) {
  if (texts.size() < 211) texts.resize(211, {'-'});
  auto Ascii = [](const char *s) { return std::vector<uint16_t>(s, s + std::char_traits<char>::length(s)); };
  texts[128] = Ascii("Unknown");
  texts[190] = {0xF000, 0x0100, 1, 0};
  const char *seasons[4] = {"Spring", "Summer", "Autumn", "Winter"};
  for (uint32_t s = 0; s < 4; s++) texts[191 + s] = Ascii(seasons[s]);
  texts[210] = Ascii("Habitat");
}

romfix::File VoskzuvHabitatArchive() {
  std::vector<Bytes> m(4);
  m[0] = VoskzuvHabitatFile(true, {Places({{0, 0x01}, {2, 0x01}, {10, 0x07}})});
  m[1] = VoskzuvHabitatFile(false, {Places({{10, 0x01}, {11, 0x08}, {12, 0x20}}), Unknown(), Places({{13, 0x01}}),
                                    Places({{14, 0x01}})});
  m[2] = VoskzuvHabitatFile(true, {Unknown()});
  m[3] = Bytes(m[0].begin(), m[0].begin() + 40);
  return {ArchivePath(176), romfix::Varc(m)};
}

}  // namespace m2kit
