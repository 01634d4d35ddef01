// One frame of a billboard list of 32 animated billboards (each advanced,
// its frame's copy asked for, drawn), against drawing the same 32 models
// directly. The file's name sorts after the frame loop's bench, which starts
// the engine over heaps nobody has made yet.
#include <benchmark/benchmark.h>

#include <vector>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "host/machine.h"
#include "os/os_arena.h"
#include "romfix/fgfxfix.h"

#include "f/billboard.h"
#include "f/easy3d.h"
#include "f/heap.h"
#include "f/sprite_transfer.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_billboard_bench {

enum : u32 { BILLBOARDS = 32, HEAP = 0 };

// Owns the file images as byte buffers. The benchmarks pass raw pointers into them, so the struct
// has to stay in scope until the billboard list or render objects are done with.
struct BbBenchFiles {
  romfix::Bytes model, frames, seq, ranges;
};

BbBenchFiles MakeBbBenchFiles() {
  const u32 param = (3u << 26) | (1u << 20) | (1u << 23);
  g3dfix::Model m("bb", {"root"}, {g3dfix::Material("mat")});
  m.sbc = {4, 0, 1};
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  g3dfix::TexData own;
  own.images.assign(64, 0);
  own.palettes.assign(32, 0);
  own.paletteNames = {{"p", 0, 0}};
  g3dfix::TexData all;
  // Four images of 64 bytes in one block. The low bits of a texture parameter count in units of 8
  // bytes, so the offsets 0, 8, 16 and 24 below select bytes 0, 64, 128 and 192.
  all.images.assign(4 * 64, 0x5A);
  all.palettes.assign(64, 0x11);
  all.paletteNames = {{"q0", 0, 0}, {"q1", 4, 0}};
  return {g3dfix::Bmd0({m}, {{"t", param, 64}}, own),
          g3dfix::Btx0({{"f0", param, 64}, {"f1", param | 8, 64}, {"f2", param | 16, 64}, {"f3", param | 24, 64}},
                       all),
          romfix::FBillboardSequence({{0, 0, 0}, {4, 1, 0}, {8, 2, 1}, {12, 3, 1}}),
          romfix::FBillboardRanges({{0, 15, 0}})};
}

void PrepareBbBench() {
  // No free bytes in heap 3 is taken to mean the heaps are not made yet, so whichever benchmark
  // runs first makes them and the next one reuses them.
  if (HeapExp_FndGetTotalFreeSize(3) == 0) {
    ftest::BenchInKitFolder();
    OS_InitArena();
    PortArena_Init();
    InitHeapSystem();
  }
}

void BillboardListFrame(benchmark::State &state) {
  PrepareBbBench();
  Easy3D_Init(HEAP);
  // 32 * 2 + 2 gives 66 transfer slots, two for each billboard and two spare.
  VramTransfer_New(BILLBOARDS * 2 + 2, HEAP);
  BbBenchFiles f = MakeBbBenchFiles();
  QVS_ResSetLength(f.frames.data(), (u32)f.frames.size(), "the frames");
  BillboardGfxSequence seq;
  BillboardGfxSequence_SetDataWithSize(f.seq.data(), (u32)f.seq.size(), &seq);
  BillboardLists_Create(1, HEAP);
  const BillboardListSetup ls{BILLBOARDS, HEAP};
  BillboardList *list = BillboardList_New(&ls);
  BillboardResources res;
  BillboardResources_SetWithoutKeys(&res, f.model.data(), QVS_G3dGetTex((const G3dRes *)f.frames.data()),
                                    (const BillboardAnimRange *)f.ranges.data(), &seq);
  std::vector<Billboard *> all;
  for (u32 i = 0; i < BILLBOARDS; i++) {
    const BillboardSetup s{list, &res, {(FX_fx32)(i << 12), 0, 0}, {4096, 4096, 4096}};
    Billboard *b = BillboardList_Append(&s);
    // Start frames are staggered over 0 to 15, so the picture changes are spread over the
    // iterations: billboards 3, 7, 11 and so on reach a new key on the first step, the others
    // later.
    Billboard_SetFrameNum(b, (i % 16) << 12);
    all.push_back(b);
  }
  for (auto _ : state) {
    for (Billboard *b : all) Billboard_AdvanceAnim(b, 4096);
    BillboardLists_Draw();
    // Runs inside the timed loop so that the copies are part of the cost and requests do not pile
    // up from one iteration to the next.
    VramTransfer_Process();
  }
  BillboardLists_Delete();
  // Withdraws the length set for this address while the buffer still exists.
  QVS_ResSetLength(f.frames.data(), 0, nullptr);
  VramTransfer_Free();
  Easy3D_Shutdown();
}
BENCHMARK(BillboardListFrame);

// The peer: the same models drawn straight, with nothing animated.
void PlainModelsFrame(benchmark::State &state) {
  PrepareBbBench();
  Easy3D_Init(HEAP);
  BbBenchFiles f = MakeBbBenchFiles();
  G3dModel *model = nullptr;
  std::vector<QVS_G3dRenderObj> objs(BILLBOARDS);
  for (QVS_G3dRenderObj &o : objs) Easy3D_InitRenderObjFromResource(&o, &model, f.model.data());
  MTX_Mtx33 id;
  MTX_Identity33_(&id);
  const VEC_Vec scale{4096, 4096, 4096};
  for (auto _ : state) {
    for (u32 i = 0; i < BILLBOARDS; i++) {
      // Same positions and scale as in the list benchmark, 4096 being 1.0 in fixed point, so that
      // the two timings can be compared.
      const VEC_Vec pos{(FX_fx32)(i << 12), 0, 0};
      Easy3D_DrawRenderObj(&objs[i], &pos, &id, &scale);
    }
  }
  Easy3D_Shutdown();
}
BENCHMARK(PlainModelsFrame);

}  // namespace f_billboard_bench
