// Fuzz entry of the cry page's trace: the input is a cry's wave bytes and
// the played positions of a few frames, drawn as the page draws them each
// frame. Whatever they hold, no sample is read past the wave (it lies in a
// block of its own size), each frame changes only its four columns behind
// the scroll and only inside the band, every column is one unbroken run of
// the line's colour, and positions past the wave draw the baseline.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "f/voskzuv_cry.h"
#include "f/window.h"

using namespace QZ_NS;

namespace {

// The input: the scroll's step (1 byte), the line's height left by the last
// column (1 byte), the last position drawn (4 bytes), the frames (1 byte),
// a position for each (4 bytes each), then the wave's bytes.
enum : u32 { WIDTH = 256, HEIGHT = 192, LINE = 6, MAX_FRAMES = 8, HEADER = 7 };

void Stop(const char *what, u32 frame, u32 x, u32 y) {
  std::fprintf(stderr, "cry_trace_fuzz: %s (frame %u, x %u, y %u)\n", what, frame, x, y);
  std::abort();
}

u32 Word(const uint8_t *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

u8 Pixel(const u8 *tiles, u32 x, u32 y) {
  const u8 b = tiles[((y / 8) * (WIDTH / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x % 2 ? b >> 4 : b & 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < HEADER) return 0;
  const u32 frames = data[6] % MAX_FRAMES + 1;
  if (size < HEADER + 4 * (size_t)frames) return 0;
  const uint8_t *positions = data + HEADER;
  const size_t held = size - HEADER - 4 * (size_t)frames;
  // The wave in a block of exactly its length, so a read past it is caught.
  std::unique_ptr<u8[]> wave(held ? new u8[held] : nullptr);
  if (held) std::memcpy(wave.get(), positions + 4 * frames, held);

  static u8 pixels[WIDTH * HEIGHT / 2], before[sizeof pixels];
  // Whatever the window held before, the pattern shows what a frame touched.
  for (u32 i = 0; i < sizeof pixels; i++) pixels[i] = (u8)(0x5A ^ i);
  Window window;
  Window_Init(&window);
  window.width = WIDTH / 8;
  window.height = HEIGHT / 8;
  window.pixels = pixels;

  CryMainGraphicsState state;
  std::memset(&state, 0, sizeof state);
  state.scroll = 4 * (data[0] % 64);
  state.previousAmplitude = data[1] % 65 - 32;
  state.lastSamples = Word(data + 2);

  for (u32 f = 0; f < frames; f++) {
    const u32 played = Word(positions + 4 * f), last = state.lastSamples;
    std::memcpy(before, pixels, sizeof pixels);
    CryMain_DrawTraceColumns(&window, &state, wave.get(), (u32)held, played);
    if (state.lastSamples != played) Stop("the position is not kept", f, 0, 0);
    const u32 x0 = (u32)(state.scroll + WIDTH - 8) % WIDTH;
    if (x0 + 4 > WIDTH) Stop("the strip leaves the window", f, x0, 0);
    for (u32 x = 0; x < WIDTH; x++) {
      const bool strip = x >= x0 && x < x0 + 4;
      u32 runs = 0, lineAt = 0;
      for (u32 y = 0; y < HEIGHT; y++) {
        const u8 p = Pixel(pixels, x, y);
        const bool band = y >= CRY_TRACE_TOP && y < CRY_TRACE_TOP + CRY_TRACE_ROWS;
        if (!strip || !band) {
          if (p != Pixel(before, x, y)) Stop("a pixel outside the strip's band changed", f, x, y);
          continue;
        }
        if (p != 0 && p != LINE) Stop("a colour other than the line's", f, x, y);
        if (p == LINE && (y == CRY_TRACE_TOP || Pixel(pixels, x, y - 1) != LINE)) runs++, lineAt = y;
      }
      if (strip && runs != 1) Stop("a column that is not one run of the line", f, x, runs);
      // Every position of the frame lies between the last one and this one:
      // with both past the wave, or no move, the columns after the first are flat.
      const u32 low = last < (played & 0xFFFFFF) ? last : (played & 0xFFFFFF);
      if (strip && x > x0 && (low >= held || last == played)) {
        if (lineAt != CRY_TRACE_BASELINE || Pixel(pixels, x, CRY_TRACE_BASELINE + 1) == LINE)
          Stop("a position past the wave drew off the baseline", f, x, lineAt);
      }
    }
  }
  return 0;
}
