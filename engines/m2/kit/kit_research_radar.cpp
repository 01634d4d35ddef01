// Engine M2's kit: the research radar's setup tables and its graphics
// (archive 189); the return button comes from the interface archive (82's
// members 19-21 and 24).
#include <vector>

#include "m2_kit.h"

namespace m2kit {

void ResearchRadarTables(std::vector<Table> &t) {
  const Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  t.push_back({"research_radar_sRadarVRAMConfig", "s32*12", vram});
  t.push_back({"research_radar_sRadarLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Sub layers 0 and 1 share the upper screen's characters; main layer 1 the frame.
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"research_radar_sRadarBGSubBack", header, LayerSetup(31, 0, 3)});
  t.push_back({"research_radar_sRadarBGSubPattern", header, LayerSetup(30, 0, 2)});
  t.push_back({"research_radar_sRadarBGMainFrame", header, LayerSetup(31, 0, 3)});
  t.push_back({"research_common_sCommonClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"research_common_sCommonVRAMConfig", "s32*12", vram});
  // The return button at the lower right, on the lower screen.
  Bytes actor = U16s({232, 176, 0});
  actor.push_back(0);
  actor.push_back(0);
  for (uint32_t v : {0u, 0u, 0u, 0u, 0u}) Add32(actor, v);
  t.push_back({"research_common_sCommonActors", "s16*2,u16,u8*2,u32*5", actor});
  // {left, right, top, bottom}: the return button; the end entry.
  t.push_back({"research_common_sCommonTouchRects", "u8*4", Bytes{224, 255, 168, 191, 0, 0, 0xFF, 0}});
  // The return flash: 16 colours of sprite palette 0 towards white.
  Bytes flash{16, 0, 0, 0};
  Add32(flash, 3);
  Add16(flash, 0x7FFF);
  Add16(flash, 0);
  t.push_back({"research_common_sCommonPaletteAnimes", "u8*4,u32,u16*2", flash});
  // Sine over 4096 scaled by 16: q runs over 0 to 32.
  t.push_back({"research_palette_anime_sPulseConstants", "u32", Floats({4096, 16, 4096, 16, 4096, 16})});
}

// Archive 189: the lower screen's frame (0-2), the upper screen's palettes,
// characters and two screens (9-12: the pattern's six palettes each one
// colour), the top screen's upper layer and button page (13, 4), and the
// top screen's sprites (14 cells, 15 characters, 16 palette, 17 sequences).
romfix::File ResearchRadarArchive() {
  std::vector<Bytes> m(18);
  m[0] = Palettes({0, 0x7FFF});
  m[1] = Tiles({0, 1});
  m[2] = Screen(1);
  std::vector<uint16_t> pattern(6 * 16, 0);
  for (uint32_t p = 0; p < 6; p++) pattern[p * 16 + 1] = (uint16_t)(0x0421 * (p + 1));
  m[9] = Palettes(pattern);
  m[10] = Tiles({0, 1});
  m[11] = m[12] = m[13] = m[4] = Screen(1);
  m[3] = m[5] = m[6] = m[7] = m[8] = Screen(0);
  m[14] = OneCell(1, 0);
  m[15] = ObjTiles(4, 1);
  m[16] = Palettes({0, 0x001F});
  m[17] = Sequences(2, {});
  return {ArchivePath(189), romfix::Varc(m)};
}

} // namespace m2kit
