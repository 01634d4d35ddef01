// The snapshot build against memcpy of the same bytes, and the upload of an
// unchanged snapshot under a new serial against memcmp of the same bytes.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fake_gl.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_texdata.h"
#include "vcore/vcore.h"

namespace {

// Prices two steps of the texture path against raw memory work on the same amount of data. Setup
// makes a video state whose texture and palette views point at its own banks, together with the
// snapshot object built from it. The upload case runs on the counting fake GL, so it measures the
// CPU side alone, and it reports an error if any rows were sent in the timed loop.
struct Setup {
  vcore *c = vcore_create();
  std::vector<std::vector<uint8_t>> banks = std::vector<std::vector<uint8_t>>(40, std::vector<uint8_t>(GPU_PIECE, 3));
  GpuTexData *td = gpu_texdata_create();
  Setup() {
    vc_vram_view &tv = c->views[VC_VIEW_TEX];
    memset(&tv, 0, sizeof tv);
    tv.pages = 32;
    // Pages 7, 15, 23 and 31 map two banks, the second being the shared bank 39, so the build also
    // meets pages with more than one bank; the other pages map one.
    for (int i = 0; i < 32; i++) tv.page[i] = {{banks[i].data(), i % 8 == 7 ? banks[39].data() : nullptr}, (uint8_t)(i % 8 == 7 ? 2 : 1)};
    vc_vram_view &pv = c->views[VC_VIEW_TEXPAL];
    memset(&pv, 0, sizeof pv);
    pv.pages = 6;
    for (int i = 0; i < 6; i++) pv.page[i] = {{banks[32 + i].data()}, 1};
  }
  ~Setup() {
    gpu_texdata_destroy(td);
    free(c);
  }
};

void BM_TexdataBuild(benchmark::State &state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(gpu_texdata_build(s.td, s.c));
  state.SetBytesProcessed(state.iterations() * (GPU_TEX_BYTES + GPU_PAL_BYTES));
}
BENCHMARK(BM_TexdataBuild);

void BM_MemcpySnapshotBytes(benchmark::State &state) {
  std::vector<uint8_t> a(GPU_TEX_BYTES + GPU_PAL_BYTES, 1), b(a.size());
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)a.size());
}
BENCHMARK(BM_MemcpySnapshotBytes);

void BM_UploadUnchanged(benchmark::State &state) {
  fakegl::Reset();
  char msg[256];
  gpu_gl_load(fakegl::Loader, 1, msg, sizeof msg);
  Setup s;
  gpu_texdata_build(s.td, s.c);
  GLuint tr[3] = {}, pr[3] = {};
  int sr[3] = {}, cursor = 0;
  // Three rounds for the three texture slots, so that first-time uploads are over before the call
  // count is taken.
  for (int i = 0; i < 3; i++) {
    s.td->serial++;
    gpu_g04_upload(tr, pr, sr, &cursor, s.td);
  }
  const int calls = fakegl::S().subCalls;
  for (auto _ : state) {
    s.td->serial++;
    gpu_g04_upload(tr, pr, sr, &cursor, s.td);
  }
  if (fakegl::S().subCalls != calls) state.SkipWithError("an unchanged snapshot uploaded rows");
  state.SetBytesProcessed(state.iterations() * (int64_t)(GPU_TEX_WORDS + GPU_PAL_WORDS) * 4);
  gpu_gl_lost_end();
}
BENCHMARK(BM_UploadUnchanged);

void BM_MemcmpSnapshotBytes(benchmark::State &state) {
  std::vector<uint8_t> a((GPU_TEX_WORDS + GPU_PAL_WORDS) * 4, 1), b(a);
  // The buffers are equal, so memcmp has to go through all the bytes.
  for (auto _ : state) benchmark::DoNotOptimize(memcmp(a.data(), b.data(), a.size()));
  state.SetBytesProcessed(state.iterations() * (int64_t)a.size());
}
BENCHMARK(BM_MemcmpSnapshotBytes);

} // namespace
