// Fuzz entry of the font reader and the text renderer: the input is one
// member of the font archive, opened streamed and cached, with and without
// its width block; codes of every map drawn into 4- and 8-bit bitmaps with
// layout and colour codes, and measured.
#include <cstdint>

#include "m1_fuzz.h"
#include "m1/font.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  QJL_TextRndInit(0);
  QJL_TextRndInitColorIndexLUT();
  static const u16 codes[] = {'A', 0x20, 0x3F, CHAR_CMD, 0xBD02, 0, 0x110, 0x150, CHAR_CR, 0x3000, 0x5000,
                              CHAR_CMD, 0xFF00, 1, 2, 0x7E, CHAR_CMD, 0xBD03, 1, 4, 0x41, CHAR_CR, 0xFFFD, CHAR_EOM};
  QJL_StrBuf *s = QJL_StrBufCreate(sizeof codes / 2, 0);
  QJL_StrBufLoadString(s, codes);
  for (u32 mode : {FONT_STREAMED, FONT_CACHED})
    for (u32 fixed : {0u, 1u}) {
      QJL_Font *f = QJL_FontCreate(0, 0, mode, fixed, 0);
      for (u32 depth : {32u, 64u}) {
        QJL_Bitmap *b = QJL_BitmapCreate(4, 4, depth, 0);
        QJL_TextRendererDrawToBitmapEx(b, 2, 1, s, f, QJL_TextRndPackColour(3, 4, 5));
        QJL_BitmapFree(b);
      }
      u32 widths[4];
      QJL_FontGetLineWidths(s, f, 1, widths, 4);
      QJL_FontGetBlockWidth(s, f, 0);
      QJL_FontGetBlockHeight(s, f);
      QJL_FontFree(f);
    }
  QJL_StrBufFree(s);
  return 0;
}
