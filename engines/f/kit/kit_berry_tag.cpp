// Engine F's kit: the berry tag's tables and its graphics archive (53):
// the layers, the twelve windows, the graph's corner bounds and the
// camera, two small screens, a palette and one picture and palette a berry;
// the treat berry selection's pockets and cooking template.
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

void AddBerryTagTables(std::vector<Table> *t) {
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, kBerryTagOverlay}) Add32(app, v);
  t->push_back({"berry_tag_gBerryTagAppTemplate", "ptr*3,u32", app});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(modes, v);
  t->push_back({"berry_tag_sBerryTagGraphicsModes", "u32*4", modes});
  Bytes layers;
  for (const auto &l : {LayerTemplate(1, 2, 1), LayerTemplate(2, 3, 2), LayerTemplate(3, 4, 3)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"berry_tag_sBerryTagLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes windows;
  uint16_t tile = 65;
  for (const auto &w : kBerryTagWindows) {
    windows.insert(windows.end(), {1, w[0], w[1], w[2], w[3], 15});
    Add16(windows, tile);
    tile = (uint16_t)(tile + w[2] * w[3]);
  }
  t->push_back({"berry_tag_sWindowTemplates", "u8*6,u16", windows});
  Bytes bounds;
  for (uint32_t i = 0; i < 16; i++)
    for (int16_t v : KitBerryTagBounds(i)) Add16(bounds, (uint16_t)v);
  t->push_back({"berry_tag_sGraphRectBounds", "s16*9", bounds});
  Bytes camera;
  for (uint32_t v : {0u, 0u, 0x10000u}) Add32(camera, v);
  t->push_back({"berry_tag_sCameraPosition", "s32*3", camera});
  // The treat berry selection: the cooking has no overlay of its own in the
  // kit; the bag opens on the berries alone.
  Bytes cooking;
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(cooking, v);
  t->push_back({"berry_selection_sCookingAppTemplate", "ptr*3,u32", cooking});
  t->push_back({"berry_selection_sBerryPockets", "u8", Bytes{4, 0xFF}});
}

void AddBerryTagFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(70 + 64);
  std::vector<uint16_t> screen(32 * 32, 1);
  members[0] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  members[1] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  members[2] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x22))});
  members[3] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16 * 3, 0x1111))});
  // The falling berries' animations and cells (the cooking's).
  members[4] = SpriteAnims();
  members[5] = SpriteCells();
  for (uint32_t b = 0; b < 64; b++) {
    members[6 + b] = romfix::G2dFile({romfix::G2dChar(8, 8, 3, Bytes(64 * 32, (uint8_t)(0x11 * (1 + b % 15))))});
    members[70 + b] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, (uint16_t)(0x100 + b)))});
  }
  f->push_back({ArchivePath(53), romfix::Varc(members)});
}

}  // namespace fkit
