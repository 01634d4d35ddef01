// Engine M2's kit: download play's tables (the link's set-up record, the
// program and icon paths) and a small stand-in program with its icon, laid
// out as the multiboot library reads a program: two images found through
// the header's offsets, load addresses and sizes.
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {
constexpr const char *kProgram = "dl/mbchild.bin";
constexpr const char *kIconChars = "dl/mbicon.nbfc";
constexpr const char *kIconPalette = "dl/mbicon.nbfp";

Bytes Path(const char *p, size_t size) {
  Bytes b(p, p + std::string(p).size());
  b.resize(size, 0);
  return b;
}
std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }
}  // namespace

// File 92: "DP<n>" for every message the parent prints, "Yes" and "No" at
// 18 and 19, the trainer id (word 0) in 0, 12, 15 and 20, and the
// descriptions with a line break and a full-width digit; file 102: the
// top screen's title.
void DownloadPlayMessageFiles(std::vector<Bytes> &members) {
  const std::vector<uint16_t> word0 = {0xF000, 0x0100, 1, 0};
  std::vector<std::vector<uint16_t>> m;
  for (int n = 0; n < 45; n++) m.push_back(Chars("DP" + std::to_string(n)));
  m[18] = Chars("Yes");
  m[19] = Chars("No");
  for (int n : {0, 12, 15, 20}) m[n].insert(m[n].end(), word0.begin(), word0.end());
  m[12].push_back(0xFF24);
  for (int n : {13, 14, 16, 17}) {
    m[n].push_back(0xFFFE);
    m[n].push_back(0xFF12);
  }
  if (members.size() < 103) members.resize(103);
  members[92] = romfix::MessageFile({m});
  members[102] = romfix::MessageFile({{Chars("-"), Chars("Download play")}});
}

void DownloadPlayTables(std::vector<Table> &t) {
  // The link: wireless, two machines, 256-byte parent packets, game 4992.
  Bytes init(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, 0x1380u}) Add32(init, v);
  for (uint16_t v : {(uint16_t)93, (uint16_t)90, (uint16_t)0, (uint16_t)0, (uint16_t)240, (uint16_t)0}) Add16(init, v);
  for (uint8_t v : {2, 128, 0, 0, 1, 0, 0, 0}) init.push_back(v);
  Add32(init, 0);
  Add16(init, 256);
  Add16(init, 0);
  t.push_back({"mb_comm_sMBCommNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", init});
  // The parent application: VRAM banks and display as the login's, eight
  // text layers (main BG0-BG3, then sub), the return button's rectangle,
  // the program and icon paths by mode and edition.
  t.push_back({"mb_parent_sVRAMConfig", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"mb_parent_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  for (uint32_t engine = 0; engine < 2; engine++)
    for (uint32_t l = 0; l < 4; l++) {
      Bytes h = Words({0, 0, 0x800, 0});
      for (uint8_t b : {(uint8_t)1, (uint8_t)0, (uint8_t)(28 + l), (uint8_t)l}) h.push_back(b);
      Add32(h, l == 3 ? 0x2000 : 0x4000);
      for (uint8_t b : {(uint8_t)0, (uint8_t)(3 - l), (uint8_t)0, (uint8_t)0}) h.push_back(b);
      Add32(h, 0);
      layers.insert(layers.end(), h.begin(), h.end());
    }
  t.push_back({"mb_parent_sMBParentBGSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  t.push_back({"mb_parent_sCancelButtonRect", "u8", Bytes{168, 191, 224, 255, 0xFF, 0, 0, 0}});
  Bytes programs = Path(kProgram, 24), icons = Path(kIconChars, 24), palettes = Path(kIconPalette, 24);
  for (const Bytes *b : {&programs, &icons, &palettes}) {
    Bytes twice = *b;
    twice.insert(twice.end(), b->begin(), b->end());
    t.push_back({b == &programs ? "mb_parent_sProgramPaths" : b == &icons ? "mb_parent_sIconCharPaths"
                                                                          : "mb_parent_sIconPalPaths",
                 "u8", twice});
  }
  t.push_back({"mb_data_conv_sMBDataConvProgramPath", "u8", Path(kProgram, 32)});
  t.push_back({"mb_data_conv_sMBDataConvIconCharPath", "u8", Path(kIconChars, 32)});
  t.push_back({"mb_data_conv_sMBDataConvIconPalPath", "u8", Path(kIconPalette, 32)});
}

// The parent's art. Archive 139 (the park's): sixteen palettes, the back
// layer's tile 1 and screen, and two distribution layers (tiles 2 and 3).
// Archive 33's members 37-39: the start menu's palettes, back tile and screen.
romfix::File DownloadPlayArtArchive() {
  std::vector<uint16_t> colours;
  for (uint16_t k = 0; k < 16 * 16; k++) colours.push_back((uint16_t)(k + 1));
  return {ArchivePath(139),
          romfix::Varc({Palettes(colours), Tiles({0, 1}), Screen(1), Tiles({0, 0, 2}), Screen(2), Tiles({0, 0, 0, 3}),
                        Screen(3)})};
}

void DownloadPlayTitleArt(std::vector<Bytes> &m) {
  if (m.size() < 43) m.resize(43);
  std::vector<uint16_t> colours;
  for (uint16_t k = 0; k < 16 * 16; k++) colours.push_back((uint16_t)(k + 2));
  m[40] = Palettes(colours);
  m[41] = Tiles({0, 5});
  m[42] = Screen(1);
}

std::vector<romfix::File> DownloadPlayFiles() {
  // Header: a 0x400-byte image at 0x200 loaded at 0x02000000, a 0x100-byte
  // one at 0x600 loaded at 0x02100000.
  Bytes program(0x200, 0);
  auto put = [&program](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) program[at + i] = (uint8_t)(v >> (8 * i));
  };
  put(0x20, 0x200);
  put(0x24, 0x02000000);
  put(0x28, 0x02000000);
  put(0x2C, 0x400);
  put(0x30, 0x600);
  put(0x34, 0x02100000);
  put(0x38, 0x02100000);
  put(0x3C, 0x100);
  for (uint32_t i = 0; i < 0x500; i++) program.push_back((uint8_t)(i * 7 + 3));
  Bytes chars(512), palette;
  for (uint32_t i = 0; i < 512; i++) chars[i] = (uint8_t)(i & 0x11);
  for (uint32_t c = 0; c < 16; c++) Add16(palette, (uint16_t)(c * 0x421));
  return {{kProgram, program}, {kIconChars, chars}, {kIconPalette, palette}};
}

}  // namespace m2kit
