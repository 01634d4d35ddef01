// Fuzz entry of the font reader: the input is archive 16's file; each of its
// first members is made a font in both load modes, fixed and variable
// width, and every code up to past its count is unpacked and measured.
// Whatever the file holds, nothing is read outside a member, a font that
// fails its checks draws blank glyphs, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/font.h"
#include "e/heap.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, MEMBERS = 4, CODES = 440 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("font_fuzz", "qz_e_font_fuzz", FONT_ARCHIVE, 0x100000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  GenerateFontHalfRowLookupTable(size & 0xFF, size >> 8, size >> 4);
  for (u32 member = 0; member < MEMBERS; member++)
    for (u32 fixed = 0; fixed < 2; fixed++) {
      FontData *f = FontData_New(FONT_ARCHIVE, member, FONT_LOAD_LAZY, fixed, HEAP);
      if (!f) continue;
      for (u32 mode = 0; mode < 2; mode++) {
        FontData_ModeSwitch(f, mode == 0 ? FONT_LOAD_LAZY : FONT_LOAD_DIRECT, HEAP);
        Glyph g;
        for (u32 code = 1; code < CODES; code++) {
          TryLoadGlyph(f, (u16)code, &g);
          if (f->valid && fixed && g.width != 0 && g.width != f->header.maxWidth)
            efuzz::Stop("font_fuzz", "a fixed-width glyph of another width");
          if (!f->valid && g.width != 0) efuzz::Stop("font_fuzz", "a font that failed its checks drew a glyph");
        }
        const u16 codes[] = {1, 2, CHAR_CONTROL, 0x100, 0xFFFF, 3, CHAR_END};
        GetStringWidthMultiline(f, codes, 1);
      }
      FontData_Delete(f);
    }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("font_fuzz", "blocks left in the heap");
  return 0;
}
