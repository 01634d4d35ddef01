// Engine M2's kit: the multi-battle party list. Three text layers on the
// main screen, and 24 actors: the six icons, the held-item marks, a hidden
// row and the HP bars, slot by slot in two columns of three.
#include "m2_kit.h"

namespace m2kit {

void VsMultiListTables(std::vector<Table> &t) {
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10, 1, 0, 0, 0});
  const uint8_t layers[3][3] = {{30, 1, 0}, {29, 2, 1}, {28, 3, 2}};
  for (const auto &l : layers) {
    const Bytes h = LayerSetup(l[0], l[1], l[2]);
    vram.insert(vram.end(), h.begin(), h.end());
  }
  t.push_back({"vs_multi_list_sVsMultiListVRAMConfig",
               "s32*12,s32*4,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               vram});
  // {characters, palette, cells, x, y, sequence} by resource index: icons
  // 0-5 with palette 9 and cells 13. The kit's interface archive lacks the
  // marks and bars, so their rows borrow the first icon's resources.
  Bytes actors;
  for (uint32_t kind = 0; kind < 4; kind++)
    for (uint32_t slot = 0; slot < 6; slot++) {
      const uint32_t column = slot / 3, row = slot % 3;
      const uint32_t x = column * 128 + 20 + kind * 16, y = row * 48 + column * 8 + 20;
      for (uint32_t v : {kind ? 0 : slot, 9u, 13u, x, y, 0u}) Add32(actors, v);
    }
  t.push_back({"vs_multi_list_sVsMultiListActors", "u32*3,s32*2,u32", actors});
}

}  // namespace m2kit
