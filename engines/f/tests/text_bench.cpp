// Printing a 200-code message at once into a window, with the kit's font in
// memory, against copying its codes; and measuring the same message's width.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/machine.h"
#include "os/os_arena.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_text_bench {

// Three benchmarks handle the same 200 codes per iteration, so their items per second can be
// compared directly. They share one window and string, which Prepared builds on its first call,
// outside the timed loops. The printing run draws into the window's pixels in memory, the copy run
// moves only the codes, and the width run reads the string without drawing.
enum : u32 { CODES = 200, HEAP = 0 };

struct Page {
  Window window;
  String *text;
};

// The kit's fonts, a 4-bit window of 30 x 20 tiles and the message: lines of
// 25 letters.
Page *Prepared() {
  // Static, because the benchmark library may call each function several times while it settles on
  // an iteration count.
  static Page page;
  static bool made = false;
  if (made) return &page;
  // Zero free bytes in heap 3 is taken to mean that the heaps aren't set up yet; otherwise the
  // existing ones are used.
  if (HeapExp_FndGetTotalFreeSize(3) == 0) {
    ftest::BenchInKitFolder();
    OS_InitArena();
    PortArena_Init();
    InitHeapSystem();
  }
  Fonts_Init();
  Font_InitManager(FONT_MESSAGE, HEAP);
  Font_UseImmediateGlyphAccess(FONT_MESSAGE, HEAP);
  GX_SetBankForBG(GX_VRAM_A);
  BgConfig *config = BgConfig_New(HEAP);
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31;
  Bg_InitFromTemplate(config, 0, &t, 0);
  Window_Init(&page.window);
  Window_Add(config, &page.window, 0, 0, 0, 30, 20, 0, 1);
  page.text = String_Init(CODES + 1, HEAP);
  // Codes 25, 51 and so on to 181 are the new lines: seven lines of A to Y, then a last one of 18
  // letters, A to R.
  for (u32 i = 0; i < CODES; i++) String_AppendChar(page.text, i % 26 == 25 ? 0xE000 : (u16)('A' + i % 26));
  made = true;
  return &page;
}

void PrintMessageInstantly(benchmark::State &state) {
  Page *p = Prepared();
  for (auto _ : state) {
    Text_AddPrinterWithParams(&p->window, FONT_MESSAGE, p->text, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
    benchmark::DoNotOptimize(p->window.pixels);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * CODES);
}
BENCHMARK(PrintMessageInstantly);

void CopyMessageCodes(benchmark::State &state) {
  Page *p = Prepared();
  // Allocated once outside the loop, so the timing covers the copy and no heap work.
  String *copy = String_Init(CODES + 1, HEAP);
  for (auto _ : state) {
    String_Copy(copy, p->text);
    benchmark::DoNotOptimize(copy->data[0]);
  }
  String_Free(copy);
  state.SetItemsProcessed((int64_t)state.iterations() * CODES);
}
BENCHMARK(CopyMessageCodes);

void MeasureMessageWidth(benchmark::State &state) {
  Page *p = Prepared();
  for (auto _ : state) benchmark::DoNotOptimize(Font_CalcStringWidth(FONT_MESSAGE, p->text, 1));
  state.SetItemsProcessed((int64_t)state.iterations() * CODES);
}
BENCHMARK(MeasureMessageWidth);

} // namespace f_text_bench
