// Fuzz entry of the 3D textures put on cell actors: the input is member 0
// of an archive, a texture file, whose first texture and one past it are
// copied into an actor's characters on both screens, with the actor's own
// colours and through a palette fade; nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/palette_fade.h"
#include "m2/vsbtx_to_clwk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  m2fuzz::Heaps();
  static const char *paths[1] = {m2fuzz::ScratchArchive()};
  // The input, then the actor's palette, cells and animation.
  static const romfix::Bytes cellFiles[3] = {
      romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x1111))}),
      romfix::G2dFile({romfix::G2dCebk({{0, {{{0x00, 0x8000, 0x0000}}}}})}),
      romfix::G2dFile({romfix::G2dAbnk({{1, 0, {{0, 1}}}})})};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size), cellFiles[0], cellFiles[1],
                                                 cellFiles[2]})))
    std::abort();
  QJL_ArcSysInit(paths, 1);
  const bool done = m2fuzz::UntilStopped([] {
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
    const s32 chars = ClActSys_AllocChars(0x400, CLACT_VRAM_BOTH, 0);
    ClActSys_LoadPltt(arc, 1, CLACT_VRAM_BOTH, 0x60, 0);
    ClActSys_LoadCellAnims(arc, 2, 3, 0);
    ClActUnit *unit = ClActUnit_Create(1, 0, 0);
    ClActorSetup a = {0, 0, 0, 0, 0};
    ClActor *actor = chars >= 0 ? ClActor_Create(unit, (u16)chars, 0, 0, &a, 0, 0) : nullptr;
    if (actor) {
      PaletteFade *fade = PaletteFade_Create(0);
      PaletteFade_AllocBuffer(fade, 2, 0x200, 0);
      PaletteFade_AllocBuffer(fade, 3, 0x200, 0);
      for (u32 tex : {0u, 1u}) {
        VsbtxToClwk_LoadTexture(actor, 0, 0, tex, 4, 2, 0, CLACT_VRAM_MAIN, 0);
        VsbtxToClwk_LoadTextureEx(actor, 0, 0, tex, 4, 4, 0x200, CLACT_VRAM_BOTH, fade, 5, 0);
      }
      PaletteFade_FreeBuffer(fade, 2);
      PaletteFade_FreeBuffer(fade, 3);
      PaletteFade_Free(fade);
    }
    ClActUnit_Delete(unit);
    QJL_ArcToolFree(arc);
    ClActSys_Delete();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "vsbtx_to_clwk_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
