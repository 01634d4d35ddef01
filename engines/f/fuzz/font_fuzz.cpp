// Fuzz entry of the font managers: the input is member 0 of the font
// archive, opened in both access modes, every glyph code up to past the
// font fetched and measured, and the modes switched both ways. Whatever the
// member holds, nothing is read outside it or written outside a glyph, and
// the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/asset.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"

#include "f/font.h"
#include "f/font_manager.h"
#include "f/heap.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0, ARCHIVE = 14, CODES = 600 };

void Stop(const char *what) {
  std::fprintf(stderr, "font_fuzz: %s\n", what);
  std::abort();
}

// A folder of this process's own, worked in, with archive 14's path.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithInputArchive("qz_f_font_fuzz", ARCHIVE)) Stop("no path table registered");
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  Text_GenerateFontHalfRowLookupTable(1, 15, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (!romfix::WriteFile("input.varc", romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  static u16 codes[CODES + 1];
  for (u32 i = 0; i < CODES; i++) codes[i] = (u16)i;
  codes[CODES] = 0xFFFF;
  for (u32 mode : {GLYPH_ACCESS_IMMEDIATE, GLYPH_ACCESS_LAZY}) {
    for (BOOL fixed : {FALSE, TRUE}) {
      FontManager *m = FontManager_New(ARCHIVE, 0, mode, fixed, HEAP);
      if (!m) continue;
      for (u32 c = 0; c < CODES; c++) {
        struct {
          TextGlyph glyph;
          u8 guard[8];
        } out;
        std::memset(out.guard, 0xA5, sizeof(out.guard));
        FontManager_TryLoadGlyph(m, (u16)c, &out.glyph);
        for (u8 g : out.guard)
          if (g != 0xA5) Stop("a glyph written past its record");
      }
      FontManager_CalcStringWidth(m, codes + 1, 1);
      FontManager_CalcMaxLineWidth(m, codes + 1, 1);
      FontManager_CalcStringWidthWithCursorControl(m, codes + 1);
      FontManager_AreAllCharsValid(m, codes + 1);
      FontManager_SwitchGlyphAccessMode(m, mode ^ 1, HEAP);
      TextGlyph glyph;
      FontManager_TryLoadGlyph(m, 1, &glyph);
      FontManager_SwitchGlyphAccessMode(m, mode, HEAP);
      FontManager_Delete(m);
    }
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("blocks left in the heap");
  return 0;
}
