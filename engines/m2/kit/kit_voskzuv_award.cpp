// Engine M2's kit: the creature index diplomas' frame and screen tables,
// their graphics (archive 199) and texts (file 2 of archive 3).
#include <cstring>
#include <initializer_list>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> DiplomaAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

}  // namespace

void VoskzuvAwardTables(std::vector<Table> &t) {
  for (const std::string name : {"Regional", "National"}) {
    const std::string g = "app_graphic_s" + name + "VoskzuvAward", a = "voskzuv_award_s" + name + "VoskzuvAward";
    t.push_back({g + "VRAMConfig", "s32*12", Words({0x01, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x02, 0x20, 0x10, 0x10})});
    t.push_back({g + "LCDConfig", "s32*4", Words({1, 0, 0, 0})});
    // Main BG1 the diploma; BG2 its texts, 32 x 64 cells: the rows below
    // the screen show while the diploma slides.
    Bytes layers;
    for (uint32_t id : {1u, 2u}) {
      Add32(layers, id);
      Bytes h = LayerSetup(id == 1 ? 31 : 28, (uint8_t)id, (uint8_t)(2 - id));
      if (id == 2) Put16(h, 8, 0x1000);
      layers.insert(layers.end(), h.begin(), h.end());
      Add32(layers, 0);
      Add32(layers, 1);
    }
    t.push_back({g + "BGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
    t.push_back({g + "ClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
    t.push_back({g + "CameraPosition", "s32*3", Words({0, 0x8000, 0x40000})});
    t.push_back({g + "CameraUpVector", "s32*3", Words({0, 0x1000, 0})});
    t.push_back({g + "CameraTarget", "s32*3", Words({0, 0, 0})});
    Bytes lights;
    for (int i = 0; i < 4; i++) {
      const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
      lights.insert(lights.end(), l.begin(), l.end());
    }
    t.push_back({g + "Lights", "s16*3,u16", lights});
    // 0 blank, 1 the backdrop's filler, 2-4 the texts, all on main BG2.
    t.push_back({a + "WindowSetups", "u8*9",
                 Bytes{2, 1, 1, 1, 1, 15, 0, 0, 0, 2, 0, 22, 1, 1, 15, 0, 0, 0, 2, 2, 4, 28, 2, 15, 0, 0, 0,
                       2, 2, 8, 28, 2, 15, 0, 0, 0, 2, 2, 12, 28, 2, 15, 0, 0, 0}});
    t.push_back({a + "RibbonSetup", "s16*2,u16,u8*2", U16s({200, 40, 0, 0})});
    Bytes sub;
    Add32(sub, 4);
    Bytes h = LayerSetup(31, 0, 3);
    sub.insert(sub.end(), h.begin(), h.end());
    Add32(sub, 0);
    Add32(sub, 1);
    t.push_back({a + "SubBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", sub});
  }
  t.push_back({"voskzuv_award_sNationalVoskzuvAwardKanjiWindowPositions", "u8*4",
               Bytes{1, 1, 0, 0, 0, 22, 0, 0, 1, 5, 0, 0, 1, 9, 0, 0, 1, 13, 0, 0}});
}

// Archive 199: the ribbon's palettes (0), characters (3), cells (8) and
// animations (9); the regional diploma's palette, tiles and screen (1, 4,
// 6) and the national one's (2, 5, 7).
romfix::File VoskzuvAwardArchive() {
  std::vector<Bytes> m(10);
  m[0] = Palettes(std::vector<uint16_t>(32, 0x7FFF));
  m[1] = Palettes({0, 0x0101});
  m[2] = Palettes({0, 0x0202});
  m[3] = ObjTiles(4, 1);
  m[4] = m[5] = Tiles({0, 1});
  m[6] = m[7] = Screen(1);
  m[8] = OneCell(1, 0);
  m[9] = Sequences(1, {});
  return {ArchivePath(199), romfix::Varc(m)};
}

// File 2: the regional lines 0 (word 0, the name), 1 and 3; the national
// ones 4 (the name), 6 and 5.
Bytes VoskzuvAwardMessageFile() {
  auto named = [](const char *before) {
    std::vector<uint16_t> t = DiplomaAscii(before);
    for (uint16_t v : {0xF000, 0x0100, 1, 0}) t.push_back(v);
    return t;
  };
  return romfix::MessageFile({{named("Well done "), DiplomaAscii("Regional"), DiplomaAscii("-"),
                               DiplomaAscii("Signed"), named("Grand "), DiplomaAscii("Signed N"),
                               DiplomaAscii("National")}});
}

}  // namespace m2kit
