// Fuzz entry of the billboards' texture files and frame maps: the input is
// read as a 3D texture file (its stripped size, its images and palettes by
// index and name, a billboard's frame copies out of it, a texture manager's
// stripped add) and as a frame-to-image map. Whatever it holds, nothing is
// read outside it, no copy is queued from outside it, and the heap gets
// every block back.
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

#include "f/billboard.h"
#include "f/heap.h"
#include "f/resource_collection.h"
#include "f/sprite_transfer.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP = 0 };

void Stop(const char *what) {
  std::fprintf(stderr, "billboard_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
}

const u8 *sLo;
const u8 *sHi;

bool Inside(const void *p, u64 n) {
  const u8 *q = (const u8 *)p;
  return q >= sLo && q <= sHi && n <= (u64)(sHi - q);
}

// Each frame's queued copies take their sources from inside the input. The
// middleware's queue is pointed at tasks read here, then emptied unrun.
void RequestFrames(G3dTextureBlock *tex, const BillboardGfxSequence *seq) {
  static GfdVramTransferTask tasks[8];
  QVS_GfdInitVramTransferManager(tasks, 8);
  // The largest copies the key fields can ask for, and small ones.
  for (u32 keys : {0u, 1u}) {
    BillboardVRAMTransfer t{seq, tex, keys ? 0x7FFF0000u : 0x00040000u, keys ? 0xFFFF0000u : 0x00040000u, 255, 255};
    for (u32 f = 0; f < 8; f++) {
      std::memset(tasks, 0, sizeof tasks);
      BillboardVRAMTransfer_Request(&t, f << 12);
      for (const GfdVramTransferTask &k : tasks)
        if (k.pSrc && !Inside(k.pSrc, k.szByte)) Stop("a copy from outside the file");
      QVS_GfdClearVramTransferManagerTask();
      VramTransfer_Process();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size > 0x10000) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  // The input on the heap, its length recorded as a loader would.
  u8 *file = (u8 *)Heap_Alloc(HEAP, (u32)(size ? size : 1));
  if (!file) Stop("no heap");
  if (size) std::memcpy(file, data, size);
  QVS_ResSetLength(file, (u32)size, "the fuzz input");
  sLo = file;
  sHi = file + size;

  const u32 stripped = Utility_GetStrippedTextureResourceSize(file);
  if (stripped > size) Stop("a stripped size past the file");
  if (G3dTextureBlock *tex = size >= 16 ? QVS_G3dGetTex((const G3dRes *)file) : nullptr) {
    for (u32 i = 0; i < 8; i++) {
      if (void *p = GetTextureDataVRAMBuffer(tex, i); p && !Inside(p, 1)) Stop("an image outside the file");
      if (void *p = GetPlttDataVRAMBuffer(tex, i); p && !Inside(p, 1)) Stop("a palette outside the file");
    }
    for (const char *name : {"t", "f0", "f1", ""}) {
      GetTextureDataBufferFromResourceName(tex, name);
      CalcTextureDataSizeFromResourceName(tex, name);
    }
    VramTransfer_New(8, HEAP);
    const u8 steps[] = {3, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 1, 2, 0, 1, 1};
    BillboardGfxSequence seq;
    BillboardGfxSequence_SetDataWithSize(steps, sizeof steps, &seq);
    RequestFrames(tex, &seq);
    VramTransfer_Free();
  }

  // The input as a frame-to-image map.
  BillboardGfxSequence seq;
  if (BillboardGfxSequence_SetDataWithSize(file, (u32)size, &seq)) {
    if (!Inside(seq.plttIndices, seq.count)) Stop("a map past the file");
    for (u32 f = 0; f < 64; f++) BillboardGfxSequence_GetTexPlttIndexAt(&seq, (u16)(f * 37));
  } else if (seq.count != 0) {
    Stop("a refused map with entries");
  }

  // A texture manager's stripped add takes the file (and frees it).
  if (TextureResourceManager *m = TextureResourceManager_New(1, HEAP)) {
    if (TextureResourceManager_AddTextureAndAllocVRam(m, file, 1, 1, HEAP)) file = nullptr;
    TextureResourceManager_Delete(m);
  }
  if (file) Heap_Free(file);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block not given back");
  return 0;
}
