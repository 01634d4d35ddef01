// What the text tests share: the kit's message and font archives in the
// case's folder, and a 16-colour text layer 0 with windows over it.
#pragma once
#include <filesystem>
#include <vector>

#include "gx/gx_vram.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/text_rnd.h"
#include "kit_font.h"
#include "m2_kit.h"

namespace m2test {

// Pixel (x, y) of a bitmap in tile order, read by its own addressing.
inline u32 Pixel(const QZ_NS::QJL_Bitmap *b, u32 x, u32 y) {
  u32 tiles = b->width / 8;
  if (b->bytesPerTile == 64) return b->pixels[(y / 8) * tiles * 64 + (x / 8) * 64 + (y % 8) * 8 + x % 8];
  u8 v = b->pixels[(y / 8) * tiles * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x & 1 ? v >> 4 : v & 0xF;
}

// Pixel (x, y) of the kit font's glyph of ASCII c: 0 none, 1 letter, 2
// shadow.
inline u32 Glyph(u16 c, u32 x, u32 y) { return m2kit::KitGlyphPixel(m2kit::KitGlyphOf(c), x, y); }
// Where the kit font's H has ink: the top of its left stroke.
constexpr u32 kHInkX = 0, kHInkY = m2kit::kKitLetterTop;

// Archive 2 (messages) and 23 (the font) from the kit; every other
// archive number names a missing file.
inline void KitTextArchives() {
  static const char *paths[24];
  std::filesystem::create_directories("a/0/2");
  std::filesystem::create_directories("a/0/0");
  std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/2/3"), "a/0/2/3");
  std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/0/2"), "a/0/0/2");
  for (u32 i = 0; i < 24; i++) paths[i] = i == 23 ? "a/0/2/3" : i == 2 ? "a/0/0/2" : "a/0/0/0";
  QZ_NS::QJL_ArcSysInit(paths, 24);
}

// The kit's text archives with the renderer ready to draw.
inline void KitTextRenderer() {
  KitTextArchives();
  QZ_NS::QJL_TextRndInitColorIndexLUT();
  QZ_NS::QJL_TextRndInit(0);
}

// Banks A and C for the engines' backgrounds, the BG system on heap 0 with
// a 256 x 256 text layer (screen at 31, characters at 16 KB), windows.
inline void TextLayer(u32 layer) {
  using namespace QZ_NS;
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(0);
  BmpWin_InitAllocator(0);
  QJL_BGSysHeader h{};
  h.screenBufferSize = 0x800;
  h.screenSize = 1;
  h.screenBase = 31;
  h.charBase = 1;
  h.charAreaSize = 0x4000;
  QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
}
inline void TextLayerZero() { TextLayer(0); }

// The task menu buttons' frame (archive 82: palette 31, characters 32,
// frame character c all 16c + 1), the kit's font, text layer 0 and the
// renderer ready to draw.
inline bool TaskMenuGraphics() {
  romfix::Bytes frame;
  for (u32 c = 0; c < 16; c++)
    for (u32 i = 0; i < 32; i++) frame.push_back((u8)(c * 16 + 1));
  std::vector<romfix::Bytes> ui(33);
  ui[31] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(32, 0x0421))});
  ui[32] = romfix::G2dFile({romfix::G2dChar(1, 16, 3, frame)});
  std::filesystem::create_directories("a/0/8");
  std::filesystem::create_directories("a/0/2");
  if (!romfix::WriteFile("a/0/8/2", romfix::Varc(ui))) return false;
  std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/2/3"), "a/0/2/3");
  static const char *paths[83];
  for (u32 i = 0; i < 83; i++) paths[i] = i == 82 ? "a/0/8/2" : i == 23 ? "a/0/2/3" : "a/0/0/0";
  QZ_NS::QJL_ArcSysInit(paths, 83);
  TextLayerZero();
  QZ_NS::QJL_TextRndInitColorIndexLUT();
  QZ_NS::QJL_TextRndInit(0);
  return true;
}

// Archive 195's member 0, the wait icon: eight 16 x 16 frames, frame f all
// colour f + 1, stored compressed as the game keeps it.
inline bool WriteWaitIconArchive() {
  romfix::Bytes pixels;
  for (u32 f = 0; f < 8; f++)
    for (u32 i = 0; i < 4 * 32; i++) pixels.push_back((u8)((f + 1) * 0x11));
  const romfix::Bytes plain = romfix::G2dFile({romfix::G2dChar(16, 2, 3, pixels)});
  romfix::Bytes packed(plain.size() * 2 + 16);
  packed.resize(MI_CompressLZImpl(plain.data(), (u32)plain.size(), packed.data(), 0));
  std::filesystem::create_directories("a/1/9");
  return romfix::WriteFile("a/1/9/5", romfix::Varc({packed}));
}

} // namespace m2test
