// Engine M2's kit: the save report on the lower screen. Its three layers,
// eight text windows on layer 5, the party icons' and the bar's set-ups,
// its pictures (archive 193) and its texts (message file 359).
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Line(std::initializer_list<const char *> parts) {
  // Parts alternate text and word slots: "Badges ", "0" reads word 0.
  std::vector<uint16_t> t;
  bool word = false;
  for (const char *p : parts) {
    if (word) {
      for (uint16_t v : {0xF000, 0x0100, 1, (int)(p[0] - '0')}) t.push_back(v);
    } else {
      for (; *p; p++) t.push_back((uint16_t)*p);
    }
    word = !word;
  }
  return t;
}

} // namespace

void ReportTables(std::vector<Table> &t) {
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  Bytes layers = LayerSetup(31, 0, 3);
  for (const Bytes &l : {LayerSetup(30, 1, 1), LayerSetup(29, 2, 2)}) layers.insert(layers.end(), l.begin(), l.end());
  t.push_back({"report_sLayerSetups", header, layers});
  // {layer, x, y, width, height, palette}: name, date, time, place, badges,
  // seen, play time, last save.
  const uint8_t windows[8][6] = {{5, 2, 1, 12, 3, 1},  {5, 2, 4, 12, 2, 1},  {5, 16, 4, 8, 2, 1},
                                 {5, 2, 6, 20, 2, 1},  {5, 2, 8, 12, 2, 1},  {5, 2, 10, 12, 2, 1},
                                 {5, 2, 12, 14, 2, 1}, {5, 2, 20, 28, 3, 1}};
  t.push_back({"report_sWindowSetups", "u8*6", Bytes(&windows[0][0], &windows[0][0] + sizeof windows)});
  // {x, y, sequence, priority, layer priority}: the first icon, the first
  // segment.
  Bytes actors;
  for (uint16_t v : {40, 120, 0}) Add16(actors, v);
  for (uint8_t b : {0, 1}) actors.push_back(b);
  for (uint16_t v : {20, 160, 0}) Add16(actors, v);
  for (uint8_t b : {0, 1}) actors.push_back(b);
  t.push_back({"report_sReportActorSetups", "s16*2,u16,u8*2", actors});
}

// Archive 193: the screen (0) and characters (1) of layer 4, the colours of
// Lunvane 2 (2) and Morvane 2 (3), the bar's characters (4), palette (5),
// cells (6) and its two sequences (7), the set-up one and the reached one.
romfix::File ReportArchive() {
  std::vector<Bytes> m = {Screen(0), Tiles({0, 1}), Palettes(std::vector<uint16_t>(48, 0x001F)),
                          Palettes(std::vector<uint16_t>(48, 0x7C00)), ObjTiles(1, 2),
                          Palettes({0, 0x03E0, 0x7FFF}), OneCell(0, 0), Sequences(2, {})};
  return {ArchivePath(193), romfix::Varc(m)};
}

Bytes ReportMessageFile() {
  return romfix::MessageFile({{Line({"", "0"}), Line({"", "0", "/", "1", "/", "2"}), Line({"", "0", ":", "1"}),
                               Line({"", "0"}), Line({"Badges ", "0"}), Line({"Seen ", "0"}),
                               Line({"", "0", ":", "1"}),
                               Line({"Last ", "0", "/", "1", "/", "2", " ", "3", ":", "4"})}});
}

} // namespace m2kit
