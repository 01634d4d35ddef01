// Engine M2's kit: the route map board's and the undersea tunnel board's
// frame tables, the route map (archive 203), the tunnel's two pictures
// (archive 297) and the tunnel's explanations (message file 75 of archive 2).
#include <cstring>
#include <initializer_list>

#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> BoardAscii(const char *s) { return std::vector<uint16_t>(s, s + std::strlen(s)); }

void BoardLayers(Bytes &layers, std::initializer_list<uint32_t> ids) {
  for (uint32_t id : ids) {
    Add32(layers, id);
    const uint8_t n = (uint8_t)(id & 3);
    Bytes h = LayerSetup((uint8_t)(31 - n), n, n);
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
}

}  // namespace

void BoardTables(std::vector<Table> &t) {
  // The main engine draws the upper screen: main BG on A, sub BG on C,
  // sprites on E and D; the route map's textures on B.
  const Bytes vram = Words({0x01, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0x02, 0x20, 0x10, 0x10});
  t.push_back({"app_graphic_sSubwayMapVRAMConfig", "s32*12", vram});
  t.push_back({"app_graphic_sSubwayMapLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes map;
  BoardLayers(map, {1, 2});
  t.push_back({"app_graphic_sSubwayMapBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", map});
  t.push_back({"app_graphic_sSubwayMapClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  t.push_back({"app_graphic_sSubwayMapCameraPosition", "s32*3", Words({0, 0x8000, 0x40000})});
  t.push_back({"app_graphic_sSubwayMapCameraUpVector", "s32*3", Words({0, 0x1000, 0})});
  t.push_back({"app_graphic_sSubwayMapCameraTarget", "s32*3", Words({0, 0, 0})});
  Bytes lights;
  for (int i = 0; i < 4; i++) {
    const Bytes l = U16s({0, (uint32_t)(uint16_t)-0x1000, 0, 0x7FFF});
    lights.insert(lights.end(), l.begin(), l.end());
  }
  t.push_back({"app_graphic_sSubwayMapLights", "s16*3,u16", lights});
  Bytes lower;
  BoardLayers(lower, {4});
  t.push_back({"boards_sSubBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", lower});
  t.push_back({"app_graphic_sOszwickBoardVRAMConfig", "s32*12", vram});
  t.push_back({"app_graphic_sOszwickBoardLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes tunnel;
  BoardLayers(tunnel, {1, 4, 5});
  t.push_back({"app_graphic_sOszwickBoardBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", tunnel});
  t.push_back({"app_graphic_sOszwickBoardClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
}

// Colour 1 of the map's palette is 0x03E0; the tunnel's picture sets 0 and
// 1 have 0x0011 and 0x0022 there.
std::vector<romfix::File> BoardArchives() {
  std::vector<Bytes> map(4);
  map[0] = Palettes({0, 0x03E0});
  map[1] = Tiles({0, 1});
  map[2] = Screen(1);
  map[3] = Screen(1);
  std::vector<Bytes> tunnel(6);
  tunnel[0] = Palettes({0, 0x0011});
  tunnel[1] = Palettes({0, 0x0022});
  tunnel[2] = tunnel[3] = Tiles({0, 1});
  tunnel[4] = tunnel[5] = Screen(1);
  return {{ArchivePath(203), romfix::Varc(map)}, {ArchivePath(297), romfix::Varc(tunnel)}};
}

// File 75: the short explanation 0, and 1 with a page wait in it.
void BoardMessageFiles(std::vector<Bytes> &members) {
  if (members.size() <= 75) members.resize(76);
  std::vector<uint16_t> paged = BoardAscii("Deep");
  for (uint16_t v : {0xF000, 0xBE01, 0}) paged.push_back(v);
  for (uint16_t c : BoardAscii("Sea")) paged.push_back(c);
  members[75] = romfix::MessageFile({{BoardAscii("Tunnel"), paged}});
}

}  // namespace m2kit
