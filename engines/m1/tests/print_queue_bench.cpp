// The print queue: a 400-character job queued and drawn by one
// PrintQueue_Main with the kit's letter font, against the same text drawn
// at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "m1kit.h"
#include "m1/print_queue.h"

namespace arc_bench {
// Get() calls this once, before it opens the font from its archive.
void Prepare();
}

namespace print_queue_bench {

using namespace QZ_NS;

// Built once and shared by both benchmarks, so neither one times the set-up.
struct Scene {
  QJL_Font *font;
  QJL_Bitmap *bitmap;
  QJL_StrBuf *text;
  PrintQueue *queue;
};

Scene &Get() {
  static Scene s{};
  // The font doubles as the mark that the scene is already built.
  if (s.font) return s;
  arc_bench::Prepare();
  QJL_TextRndInit(0);
  QJL_TextRndInitColorIndexLUT();
  s.font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_CACHED, 0, 0);
  s.bitmap = QJL_BitmapCreate(32, 24, 32, 0);
  std::vector<u16> codes;
  // Every 40th code is a line break, which makes ten lines of 39 letters. With the terminator that
  // is 401 codes, within the buffer's 402.
  for (u32 i = 0; i < 400; i++) codes.push_back(i % 40 == 39 ? (u16)CHAR_CR : (u16)('A' + i % 26));
  codes.push_back(CHAR_EOM);
  s.text = QJL_StrBufCreate(402, 0);
  QJL_StrBufLoadString(s.text, codes.data());
  s.queue = PrintQueue_CreateDefault(0);
  PrintQueue_SetQueueAlways(s.queue, TRUE);
  // Without a time limit in reach, one PrintQueue_Main finishes the job, so no iteration leaves
  // work in the ring for the next.
  PrintQueue_SetTimeLimit(s.queue, ~0ull);
  return s;
}

void PrintQueueMainOf400Characters(benchmark::State &state) {
  Scene &s = Get();
  for (auto _ : state) {
    PrintQueue_Print(s.queue, s.bitmap, 0, 0, s.text, s.font);
    benchmark::DoNotOptimize(PrintQueue_Main(s.queue));
  }
}
BENCHMARK(PrintQueueMainOf400Characters);

void The400CharactersDrawnAtOnce(benchmark::State &state) {
  Scene &s = Get();
  for (auto _ : state) QJL_TextRendererDrawToBitmap(s.bitmap, 0, 0, s.text, s.font);
}
BENCHMARK(The400CharactersDrawnAtOnce);

} // namespace print_queue_bench
