// Engine M2's kit: the world tournament download's screen. Its frame (8
// layers: main BG0 the scrolling background, BG1 the message window, BG2
// the second frame layer, BG3 the background's top; sub BG0 the
// background), the download request's two attribute texts, and archive 145:
// member 2 the 15 cycling palettes (palette i's colours 4-10 a grey of
// level 31 for odd i, i for even i), member 3 the BG palettes, member 4 the characters, members 5-7
// the screens of main BG0, sub BG0 and main BG3.
#include <cstring>

#include "m2_kit.h"

namespace m2kit {

void ZalnDownloadTables(std::vector<Table> &t) {
  // Main BG on banks A and B, sub BG on C, sprites on E and D.
  t.push_back({"app_graphic_sZalnDownloadVRAMConfig", "s32*12",
               Words({0x03, 0, 0x04, 0, 0x10, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"app_graphic_sZalnDownloadLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t screens[4] = {31, 30, 29, 28};
  for (uint32_t l = 0; l < 8; l++) {
    Add32(layers, l);
    // Characters from 64 KB on, past the screens.
    const Bytes h = LayerSetup(screens[l % 4], (uint8_t)(4 + l % 4), (uint8_t)(l % 4));
    layers.insert(layers.end(), h.begin(), h.end());
    Add32(layers, 0);
    Add32(layers, 1);
  }
  t.push_back({"app_graphic_sZalnDownloadBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", layers});
  t.push_back({"app_graphic_sZalnDownloadClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  Bytes surfaces;
  for (uint32_t screen : {0u, 1u}) {
    for (uint32_t v : {0u, 256u | 192u << 16}) Add32(surfaces, v);
    Add32(surfaces, screen);
    Add32(surfaces, 1);
  }
  t.push_back({"app_graphic_sZalnDownloadSurfaceSetups", "s16*4,u32*2", surfaces});
  auto text = [&](const char *table, const char *value) {
    Bytes b(16, 0);
    std::memcpy(b.data(), value, std::strlen(value));
    t.push_back({table, "u8", b});
  };
  text("zaln_download_sDownloadAttr1", "KXWT");
  text("zaln_download_sDownloadAttr2", "cup");
}

romfix::File ZalnDownloadNetArchive() {
  std::vector<Bytes> m(8);
  std::vector<uint16_t> cycle(15 * 16, 0);
  for (uint32_t i = 0; i < 15; i++)
    for (uint32_t c = 4; c <= 10; c++) {
      const uint16_t level = (uint16_t)(i % 2 ? 31 : i);
      cycle[16 * i + c] = (uint16_t)(level | level << 5 | level << 10);
    }
  m[2] = Palettes(cycle);
  std::vector<uint16_t> bg(64, 0);
  for (uint32_t i = 0; i < bg.size(); i++) bg[i] = (uint16_t)(i * 0x0421 & 0x7FFF);
  m[3] = Palettes(bg);
  m[4] = Tiles({0, 1, 2});
  m[5] = Screen(1);
  m[6] = Screen(2);
  m[7] = Screen(1);
  return {ArchivePath(145), romfix::Varc(m)};
}

}  // namespace m2kit
