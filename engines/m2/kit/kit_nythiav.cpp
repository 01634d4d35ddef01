// Engine M2's kit: the globe's tables, its place data (archive 52), its
// models and backgrounds (archive 194) and its texts (files 414 and 438,
// and the region names of divided countries 13 and 16 of archive 2).
#include <cstring>
#include <string>

#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> GlobeAscii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

Bytes GlobeWindow(uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t palette) {
  return Bytes{layer, x, y, w, h, palette};
}

// A list header of 16-pixel rows, text 1 on 15 with shadow 2.
Bytes GlobeListHeader(uint16_t count, uint16_t rows) {
  Bytes h = Words({0, 0, 0});
  Add16(h, count);
  Add16(h, rows);
  for (uint8_t b : {(uint8_t)0, (uint8_t)12, (uint8_t)0, (uint8_t)(0 | 1 << 4), (uint8_t)(15 | 2 << 4), (uint8_t)0})
    h.push_back(b);
  Add16(h, 0);
  Add32(h, 0);
  for (uint32_t v : {8u, 16u}) Add16(h, (uint16_t)v);
  h.resize(96, 0);
  return h;
}

}  // namespace

// Place data: country c (1-130) at angles (c * 300, c * 500 - 32000), kind
// 2 (no place) for country 3; the divided countries' regions j at (j *
// 64, -j * 96) from member i's index i + 1 ... The kit's home country's
// place lies where the globe starts (0x1A40, 0x7C00).
uint32_t GlobeKitCountryFirst(uint32_t c) { return c * 300; }
uint32_t GlobeKitCountrySecond(uint32_t c) { return (uint32_t)(int32_t)(int16_t)(c * 500 - 32000); }

void NythiavTables(std::vector<Table> &t) {
  t.push_back({"nythiav_sNythiavVRAMConfig", "s32*12", Words({0x01, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x02, 0x20, 0x10, 0x10})});
  t.push_back({"nythiav_sNythiavLCDConfig", "s32*4", Words({1, 0, 0, 1})});
  t.push_back({"nythiav_sNythiavTextBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(31, 0, 0)});
  t.push_back({"nythiav_sNythiavBackBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(30, 2, 3)});
  t.push_back({"nythiav_sNythiavInfoWindow", "u8*6", GlobeWindow(6, 2, 19, 27, 4, 4)});
  t.push_back({"nythiav_sNythiavMenuWindow", "u8*6", GlobeWindow(6, 20, 1, 11, 6, 4)});
  t.push_back({"nythiav_sNythiavListWindow", "u8*6", GlobeWindow(6, 2, 1, 14, 16, 4)});
  t.push_back({"nythiav_sNythiavPlaceWindow", "u8*6", GlobeWindow(6, 17, 9, 14, 4, 4)});
  t.push_back({"nythiav_sNythiavMenuHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", GlobeListHeader(3, 3)});
  t.push_back({"nythiav_sNythiavListHeader", "u32*3,u16*2,u8*6,u16,u32,u16*2,u32*3,s32,u32*12", GlobeListHeader(0, 7)});
  // Look at the globe (0), register (1), leave (2).
  t.push_back({"nythiav_sNythiavMenuItems", "u32*2", Words({6, 0, 7, 1, 8, 2})});
  t.push_back({"nythiav_sNythiavYesNoSetup", "u8*4", Bytes{6, 24, 13, 4}});
  // The globe's drag area: the lower screen above the buttons.
  t.push_back({"nythiav_sNythiavTouchRects", "u8", Bytes{0, 159, 0, 255, 255, 0, 0, 0}});
  t.push_back({"nythiav_sNythiavButtonPos", "u32*3", Words({1, 21, 10, 21, 21, 10})});
  t.push_back({"nythiav_sNythiavButtonRects", "u8", Bytes{168, 191, 8, 87, 168, 191, 168, 247, 255, 0, 0, 0}});
  // Marker slots 1-3 by region state, slot 4 the one drawn at the middle.
  t.push_back({"nythiav_sNythiavMarkFiles", "u16*2", U16s({1, 1, 2, 2, 3, 3, 4, 4})});
  t.push_back({"nythiav_sNythiavCameraUp", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"nythiav_sNythiavCameraPos", "s32*3", Words({0, 0, 0x128000})});
  t.push_back({"nythiav_sNythiavCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights(40, 0);
  lights[4] = 0xFF, lights[5] = 0x7F;  // light 0 white
  t.push_back({"nythiav_sNythiavLightList", "u8", lights});
}

std::vector<romfix::File> NythiavArchives() {
  std::vector<Bytes> places(20);
  for (uint32_t c = 0; c <= 130; c++) {
    Add16(places[18], c == 3 ? 2 : 0);
    Add16(places[18], (uint16_t)GlobeKitCountryFirst(c));
    Add16(places[18], (uint16_t)GlobeKitCountrySecond(c));
  }
  // The divided countries' members (entry i reads member i; entry 18 reads 19).
  for (uint32_t i = 1; i <= 19; i++) {
    if (i == 18) continue;
    const uint32_t regions = i == 11 ? 49 : i == 13 ? 15 : 4;
    for (uint32_t j = 0; j <= regions; j++) {
      Add16(places[i], (uint16_t)(j * 64));
      Add16(places[i], (uint16_t)(-(int32_t)j * 96));
    }
  }
  std::vector<Bytes> g(8);
  for (uint32_t m = 0; m <= 4; m++) g[m] = g3dfix::Bmd0({g3dfix::Model(m ? "mark" : "earth", {"root"})});
  g[5] = Tiles({0, 1});
  g[6] = Palettes(std::vector<uint16_t>(64, 0x4210));
  g[7] = Screen(1);
  return {{ArchivePath(52), romfix::Varc(places)}, {ArchivePath(194), romfix::Varc(g)}};
}

// File 414: the globe's texts; 438: country c's name "C<c>"; 413 and 416:
// the regions "R<j>" of divided countries 13 (20 names: 15 regions) and 16
// (4 regions, no order list).
void NythiavMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 438) members.resize(439);
  std::vector<std::vector<uint16_t>> texts(17);
  const char *lines[] = {"Hello", "Menu?", "Register?", "Country?", "Region?", "Right?", "Globe", "Register",
                         "Leave", "", "", "", "", "Info", "", "Hint", "Back"};
  for (uint32_t i = 0; i < 17; i++) texts[i] = GlobeAscii(lines[i]);
  texts[14] = GlobeAscii("Home ");
  for (uint16_t v : {0xF000, 0x0100, 1, 0}) texts[14].push_back(v);
  members[414] = romfix::MessageFile({texts});
  std::vector<std::vector<uint16_t>> countries(233);
  for (uint32_t c = 0; c < 233; c++) countries[c] = GlobeAscii("C" + std::to_string(c));
  members[438] = romfix::MessageFile({countries});
  for (auto [file, count] : {std::pair<uint32_t, uint32_t>{413, 20}, {416, 5}}) {
    std::vector<std::vector<uint16_t>> regions(count);
    for (uint32_t j = 0; j < count; j++) regions[j] = GlobeAscii("R" + std::to_string(j));
    members[file] = romfix::MessageFile({regions});
  }
}

}  // namespace m2kit
