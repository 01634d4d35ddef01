// Fuzz entry of the billboards' animation textures and frame sequences: the
// input is read as a 3D texture file (its images and palettes by index and
// name, and the copies of every frame of a fixed sequence, with small and
// the largest keys) and, when its count fits it, as a frame sequence.
// Whatever it holds, nothing is read outside it, no copy is queued from
// outside it, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"
#include "gx/gx_queue.h"
#include "host/machine.h"
#include "os/os_arena.h"

#include "e/heap.h"
#include "e/tex_anim_transfer.h"
#include "e/vram_transfer.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

[[noreturn]] void Stop(const char *what) {
  std::fprintf(stderr, "billboard_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapTemplate templates[1];
  templates[0] = {0x80000, 0};
  Heap_InitSystem(templates, 1, HEAP_IDS, 0);
}

const u8 *sLo;
const u8 *sHi;

bool Inside(const void *p, u64 n) {
  const u8 *q = (const u8 *)p;
  return q >= sLo && q <= sHi && n <= (u64)(sHi - q);
}

// The middleware's queue is pointed at tasks read here, then emptied unrun.
void CopyFrames(G3dTextureBlock *tex, const BillboardGfxSequence *seq) {
  static GfdVramTransferTask tasks[8];
  TexAnimTransferManager *m = sub_0202068C(1, HEAP);
  if (!m) Stop("no transfer manager");
  for (u32 keys : {0u, 1u}) {
    QJX_CreateVramTransferManager(8, HEAP);
    QVS_GfdInitVramTransferManager(tasks, 8);
    TexAnimTransfer *t = sub_020206E0(m, seq, tex, keys ? 0x7FFF0000u : 0x00040000u,
                                      keys ? 0xFFFF0000u : 0x00040000u, 0);
    if (!t) Stop("no slot");
    for (u32 f = 0; f < 8; f++) {
      std::memset(tasks, 0, sizeof tasks);
      sub_02020780(t, f);
      for (const GfdVramTransferTask &k : tasks)
        if (k.pSrc && !Inside(k.pSrc, k.szByte)) Stop("a copy from outside the file");
      QVS_GfdClearVramTransferManagerTask();
    }
    sub_02020738(t);
    QJX_DestroyVramTransferManager();
  }
  sub_020206C8(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x10000) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  u8 *file = (u8 *)Heap_Alloc(HEAP, (u32)(size ? size : 1));
  if (!file) Stop("no heap");
  if (size) std::memcpy(file, data, size);
  QVS_ResSetLength(file, (u32)size, "the fuzz input");
  sLo = file;
  sHi = file + size;

  if (G3dTextureBlock *tex = size >= 16 ? QVS_G3dGetTex((const G3dRes *)file) : nullptr) {
    for (u32 i = 0; i < 8; i++) {
      if (void *p = sub_02020838(tex, i); p && !Inside(p, 1)) Stop("an image outside the file");
      if (void *p = sub_02020888(tex, i); p && !Inside(p, 1)) Stop("a palette outside the file");
      sub_02020910(tex, i);
      sub_020209AC(tex, i);
    }
    for (const char *name : {"t", "f0", "f1", ""}) {
      sub_020208DC(tex, name);
      sub_020209E0(tex, name);
    }
    const u8 steps[] = {3, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 1, 2, 0, 1, 1};
    BillboardGfxSequence seq;
    BillboardGfxSequence_SetData(steps, &seq);
    CopyFrames(tex, &seq);
  }

  // The input as a frame sequence, when its count fits it.
  if (size >= 4) {
    u32 n;
    std::memcpy(&n, file, 4);
    if (4 + 4 * (u64)n <= size) {
      BillboardGfxSequence seq;
      BillboardGfxSequence_SetData(file, &seq);
      if (seq.count && !Inside(seq.palettes, seq.count)) Stop("a sequence past the file");
      for (u32 f = 0; f < 64; f++) BillboardGfxSequence_GetTexPlttIndexAt(&seq, (u16)(f * 37));
    }
  }
  Heap_Free(file);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block not given back");
  return 0;
}
