// One frame of 128 rotated cell animations through the renderer, the OAM
// manager and apply, against the same objects entered directly; and repeated
// unpacking with a full cache against one entry.
#include <benchmark/benchmark.h>

#include "fx/fx_trig.h"
#include "g2d/g2d_render.h"
#include "g2d_fixture.h"

using namespace g2dfix;

namespace {

// Global because the surface's callbacks get no context argument. Each Scene sets it up again, so
// two Scenes cannot be used at once.
G2dOamManager gOam;
BOOL EnterObj(const GXOamAttr *o, u16 affine, BOOL) { return QVS_G2dEntryOamManagerOamWithAffineIdx(&gOam, o, affine); }
u16 EnterAffine(const MTX_Mtx22 *m) { return QVS_G2dEntryOamManagerAffine(&gOam, m); }

struct Scene {
  File cells = Build({Cebk({{0, {{0x00F8, 0x41F8, 0x0000}}}})});
  // Both frames last one tick and differ in rotation and x scale (1.0 and 1.5), so each tick
  // changes the affine parameters.
  File anims = Build({Abnk({{1, 2, 0,
                             {{IdxSRT(0, 0x1000, 4096, 4096, 0, 0), 1}, {IdxSRT(0, 0x3000, 6144, 4096, 2, 0), 1}}}})});
  G2dCellDataBank *bank;
  G2dAnimBank *anim;
  G2dCellAnimation ca[128];
  G2dRenderer r;
  G2dRenderSurface s;
  G2dImageProxy ip;
  G2dPaletteProxy pp;
  Scene() {
    FillSinCos();
    QVS_G2dGetUnpackedCellBank(cells.data(), &bank);
    QVS_G2dGetUnpackedAnimBank(anims.data(), &anim);
    for (auto &a : ca) QVS_G2dInitCellAnimation(&a, QVS_G2dGetAnimSequenceByIdx(anim, 0), bank);
    QVS_G2dInitOamManagerModule();
    QVS_G2dGetNewOamManagerInstance(&gOam, 0, 128, 0, 32, G2D_OAMTYPE_MAIN);
    QVS_G2dInitRenderer(&r);
    QVS_G2dInitRenderSurface(&s);
    s.type = G2D_SURFACETYPE_MAIN2D;
    s.pFuncOamRegister = EnterObj;
    s.pFuncOamAffineRegister = EnterAffine;
    QVS_G2dAddRendererTargetSurface(&r, &s);
    QVS_G2dInitImageProxy(&ip);
    QVS_G2dSetImageLocation(&ip, G2D_VRAM_TYPE_2DMAIN, 0);
    QVS_G2dInitImagePaletteProxy(&pp);
    QVS_G2dSetRendererImageProxy(&r, &ip, &pp);
  }
};

void BM_RenderedFrame128(benchmark::State &state) {
  Scene sc;
  for (auto _ : state) {
    QVS_G2dBeginRendering(&sc.r);
    for (int i = 0; i < 128; i++) {
      QVS_G2dTickCellAnimation(&sc.ca[i], 4096);
      QVS_G2dPushMtx();
      // Columns are 16 pixels apart and rows 24, in fixed point: i = 17 lands at (16, 24). The
      // push and pop keep these offsets from adding up.
      QVS_G2dTranslate((i % 16) * 16 * 4096, (i / 16) * 24 * 4096, 0);
      QVS_G2dDrawCellAnimation(&sc.ca[i]);
      QVS_G2dPopMtx();
    }
    QVS_G2dEndRendering();
    QVS_G2dApplyOamManagerToHW(&gOam);
    QVS_G2dResetOamManagerBuffer(&gOam);
  }
  WIN_G2dResetUnpacked();
}
BENCHMARK(BM_RenderedFrame128)->Unit(benchmark::kMicrosecond);

// The peer: the same 128 objects entered straight into the manager.
void BM_DirectFrame128(benchmark::State &state) {
  Scene sc;
  GXOamAttr objs[128];
  // The same grid written as object attributes: i = 17 gives 0x0318 and 0x4010, for y 24 and x 16.
  // The affine index bits are left 0, so all the objects share the first group.
  for (int i = 0; i < 128; i++) objs[i] = {(u16)(0x0300 | (i / 16) * 24), (u16)(0x4000 | (i % 16) * 16), 0, 0};
  MTX_Mtx22 m = {{{{3000, 2000}, {-2000, 3000}}}};
  for (auto _ : state) {
    for (int g = 0; g < 32; g++) QVS_G2dEntryOamManagerAffine(&gOam, &m);
    QVS_G2dEntryOamManagerOam(&gOam, objs, 128);
    QVS_G2dApplyOamManagerToHW(&gOam);
    // One frame uses up all 128 object and 32 affine slots, so the manager has to be emptied
    // before the next.
    QVS_G2dResetOamManagerBuffer(&gOam);
  }
  WIN_G2dResetUnpacked();
}
BENCHMARK(BM_DirectFrame128)->Unit(benchmark::kMicrosecond);

// Unpacking one file again with `state.range(0)` entries in the cache, the
// file's own entry last.
void BM_UnpackWithEntries(benchmark::State &state) {
  WIN_G2dResetUnpacked();
  // The copies have equal bytes but their own buffers. The argument must be at least 1: 1 gives no
  // others, 2000 gives 1999, and 0 would wrap round.
  std::vector<File> others((size_t)state.range(0) - 1, Build({Pltt(3, 0, std::vector<u8>(32))}));
  for (File &f : others) {
    G2dPaletteData *p;
    QVS_G2dGetUnpackedPaletteData(f.data(), &p);
  }
  File f = Build({Abnk({{0, 2, 0, {{Idx(0), 1}, {Idx(1), 1}}}})});
  // The first pass unpacks f and adds its entry after the others; later passes ask for a file
  // already unpacked.
  for (auto _ : state) {
    G2dAnimBank *a;
    QVS_G2dGetUnpackedAnimBank(f.data(), &a);
    benchmark::DoNotOptimize(a);
  }
  WIN_G2dResetUnpacked();
}
BENCHMARK(BM_UnpackWithEntries)->Arg(1)->Arg(2000);

}  // namespace
