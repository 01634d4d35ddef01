// A 64-point stroke on the drawing board: 63 touch records, one a frame, each
// drawn as a line of brush prints in the drawing window, with the largest
// brush.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kit_net.h"
#include "m2/drawing.h"

namespace QZ_NS {
extern u8 sBrushPatterns[DRAWING_BRUSH_SIZES][DRAWING_COLOURS][DRAWING_BRUSH_BYTES];
extern u8 sDrawAreaRects[16];
}  // namespace QZ_NS

namespace drawing_stroke_bench {

using namespace QZ_NS;

void StrokeOf64Points(benchmark::State &state) {
  std::memset(sBrushPatterns, 0x33, sizeof sBrushPatterns);
  const u8 area[] = {16, 135, 8, 247, 255};  // the drawing window's pixels
  std::memcpy(sDrawAreaRects, area, sizeof area);
  static DrawingWork w;
  static u8 pixels[DRAWING_PICTURE_SIZE];
  static QJL_Bitmap canvas;
  std::memset(&w, 0, sizeof w);
  canvas = {pixels, DRAWING_WINDOW_WIDTH, DRAWING_WINDOW_HEIGHT, 32, BITMAP_BORROWED};
  w.canvas = &canvas;
  // A zigzag across the window: 64 points, 63 strokes of 3 to 30 pixels.
  std::vector<DrawingTouch> strokes;
  u8 x = 12, y = 20;
  for (u32 i = 1; i < 64; i++) {
    const u8 nx = (u8)(12 + (i * 37) % 230), ny = (u8)(20 + (i * 13) % 110);
    m2kit::DrawingTouchSpec s;
    s.x0 = x, s.y0 = y, s.x1 = nx, s.y1 = ny, s.points = 2, s.size = 2, s.colour = (u8)(i % 8);
    DrawingTouch t;
    std::memcpy(&t, m2kit::DrawingTouchBytes(s).data(), sizeof t);
    strokes.push_back(t);
    x = nx, y = ny;
  }
  for (auto _ : state) {
    for (const DrawingTouch &t : strokes) {
      w.received[1] = t;
      Drawing_DrawTouches(&w, FALSE);
    }
    benchmark::DoNotOptimize(pixels[DRAWING_PICTURE_SIZE / 2]);
  }
  bool painted = false;
  for (u8 b : pixels) painted |= b != 0;
  if (!painted) state.SkipWithError("the stroke painted nothing");
}
BENCHMARK(StrokeOf64Points);

} // namespace drawing_stroke_bench
