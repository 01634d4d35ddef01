// The video core's 2D lines, capture loading, RGBA output and PNG writing,
// each beside a plain-copy peer of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/temp_folder.h"
#include "vcore_states.h"

using namespace vcstates;

namespace {

// A full capture of the busy state, with the window picture and 3D layer chunks.
const romfix::Bytes &full_capture() {
  static const romfix::Bytes b = [] {
    std::vector<romfix::VcsChunk> ch = romfix::VcsChunks(busy_state());
    ch.push_back({"LSHT", romfix::Noise(3, VC_SHOT_BYTES)});
    ch.push_back({"L3D ", romfix::Bytes(VC_L3D_BYTES, 0)});
    return romfix::VcsImage(ch);
  }();
  return b;
}

Ctx loaded() {
  Ctx c = make();
  const romfix::Bytes &b = full_capture();
  if (!c || vcore_load_vcs_mem(c.get(), b.data(), b.size(), nullptr, 0) != 0) std::abort();
  return c;
}

} // namespace

// All 192 lines of one engine (argument: 0 = A, 1 = B).
static void BM_Engine2DLines(benchmark::State &state) {
  Ctx c = loaded();
  vc_vram_map(c.get());
  const int e = (int)state.range(0);
  for (auto _ : state) {
    for (int line = 0; line < (int)VC_H; line++) vc_render_line_ln(c.get(), e, line, &c->line);
    benchmark::DoNotOptimize(c->pic[e][VC_PIXELS - 1]);
  }
}
BENCHMARK(BM_Engine2DLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_LoadVcsMem(benchmark::State &state) {
  Ctx c = make();
  const romfix::Bytes &b = full_capture();
  for (auto _ : state) benchmark::DoNotOptimize(vcore_load_vcs_mem(c.get(), b.data(), b.size(), nullptr, 0));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)b.size());
}
BENCHMARK(BM_LoadVcsMem)->Unit(benchmark::kMicrosecond);

// Peer: one copy of the capture's bytes.
static void BM_LoadVcsMemPeer(benchmark::State &state) {
  const romfix::Bytes &b = full_capture();
  std::vector<u8> dst(b.size());
  for (auto _ : state) {
    memcpy(dst.data(), b.data(), b.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)b.size());
}
BENCHMARK(BM_LoadVcsMemPeer)->Unit(benchmark::kMicrosecond);

static void BM_FrameRgba(benchmark::State &state) {
  Ctx c = loaded();
  vcore_render(c.get());
  std::vector<u8> out(VC_PIXELS * 8);
  for (auto _ : state) {
    vcore_frame_rgba(c.get(), out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameRgba)->Unit(benchmark::kMicrosecond);

// Peer: a copy of the 256 x 384 x 4 output bytes.
static void BM_FrameRgbaPeer(benchmark::State &state) {
  Ctx c = make();
  std::vector<u8> out(VC_PIXELS * 8);
  for (auto _ : state) {
    memcpy(out.data(), c->screen, out.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameRgbaPeer)->Unit(benchmark::kMicrosecond);

static void BM_WritePng(benchmark::State &state) {
  const TempFolder dir("vcorebench");
  const std::string p = dir / "shot.png";
  std::vector<u8> px(VC_PIXELS * 8);
  Ctx c = loaded();
  vcore_render(c.get());
  vcore_frame_rgba(c.get(), px.data());
  for (auto _ : state)
    if (vcore_write_png(p.c_str(), px.data(), 256, 384) != 0) state.SkipWithError("write failed");
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMicrosecond);

// Peer: the same file size written with one fwrite.
static void BM_WritePngPeer(benchmark::State &state) {
  const TempFolder dir("vcorebench");
  const std::string p = dir / "raw.bin";
  std::vector<u8> bytes(393698, 0x5A);
  for (auto _ : state) {
    FILE *f = fopen(p.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("write failed");
    if (f) fclose(f);
  }
}
BENCHMARK(BM_WritePngPeer)->Unit(benchmark::kMicrosecond);
