// A frame of four faces streaming their pictures into background VRAM (one
// 0x3000-byte part each in the four-face layout), against a memcpy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "m2/local_vrd_parts.h"
#include "m2/main.h"

namespace local_vrd_face_bench {

using namespace QZ_NS;

constexpr u32 kPart = 0x3000;

void FourFacesStreaming(benchmark::State &state) {
  static std::vector<u8> picture(0x1C00 + kPart, 0x5A);
  static LocalVrdChara owner;
  static LocalVrdFace faces[4];
  static QJL_FrameWork frame;
  sWork = &frame;  // the blink draws from the game's generator
  PortGame_PinLC();
  std::memset(&owner, 0, sizeof owner);
  owner.faceCount = 4;
  owner.state[0] = 1;
  for (u32 i = 0; i < 4; i++) {
    std::memset(&faces[i], 0, sizeof faces[i]);
    faces[i].owner = &owner;
    faces[i].slot = (u8)i;
    faces[i].pictureTimer = 0;
  }
  for (auto _ : state) {
    for (LocalVrdFace &f : faces) {
      f.loadState = 2;
      f.chunk = 0;
      f.pictureData = picture.data();
      f.pictureSize = (u32)picture.size();
      LocalVrdFace_Update(&f);
    }
    benchmark::DoNotOptimize(s_HW_BG_VRAM[0x10000 + 0xC000]);
  }
  sWork = nullptr;
  if (s_HW_BG_VRAM[0x10000 + 0xC000 + 3 * kPart] != 0x5A) state.SkipWithError("the fourth face wrote nothing");
  state.SetBytesProcessed((int64_t)state.iterations() * 4 * kPart);
}
BENCHMARK(FourFacesStreaming);

void MemcpyOfTheSameBytes(benchmark::State &state) {
  static std::vector<u8> picture(0x1C00 + kPart, 0x5A);
  for (auto _ : state) {
    for (u32 i = 0; i < 4; i++) std::memcpy(s_HW_BG_VRAM + 0x1C000 + i * kPart, picture.data() + 0x1C00, kPart);
    benchmark::DoNotOptimize(s_HW_BG_VRAM[0x1C000]);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 4 * kPart);
}
BENCHMARK(MemcpyOfTheSameBytes);

} // namespace local_vrd_face_bench
