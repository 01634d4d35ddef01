// Fuzz entry of the cell actors' resource files: the input is the only
// member of an archive, loaded raw and LZ-packed as sprite characters to
// both screens, as palettes (whole, a range, to the extended memory, with
// palette numbers) and as both the cell and the animation file of one slot;
// an actor then plays, draws and is copied to OAM through every sequence.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gx/gx_vram.h"
#include "host/asset.h"

#include "kit_clact.h"
#include "kit_folder.h"
#include "m1_fuzz.h"
#include "m1kit.h"
#include "m1/cl_act.h"

using namespace QZ_NS;

namespace {

void Play(QJL_ArcTool *arc, BOOL packed) {
  QJL_BGSysVRAMBanks banks{};
  std::memcpy(&banks, m1kit::KitVramBanks().data(), sizeof banks);
  banks.mainOBJExtPltt = GX_VRAM_F;
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&banks);
  ClActSysSetup setup{};
  std::memcpy(&setup, m1kit::KitClActSetup().data(), sizeof setup);
  ClActSys_Create(&setup, &banks, 0);
  const s32 chars = ClActSys_LoadChars(arc, 0, packed, CLACT_VRAM_BOTH, 0);
  ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_BOTH, 0x1A0, 1, 2, 0);
  ClActSys_LoadPltt(arc, 0, CLACT_VRAM_MAIN, 0x2A0, 0);
  ClActSys_LoadPlttEx(arc, 0, CLACT_VRAM_SUB, 0x40, 0);
  const s32 pltt = ClActSys_LoadPltt(arc, 0, CLACT_VRAM_BOTH, 0, 0);
  if (!packed && ClActSys_LoadCellAnims(arc, 0, 0, 0) == 0) {
    ClActUnit *unit = ClActUnit_Create(2, 0, 0);
    const ClActorSetup s = {60, 60, 0, 0, 0};
    ClActor *a = ClActor_Create(unit, chars < 0 ? 1 : (u16)chars, pltt < 0 ? 1 : (u16)pltt, 0, &s, 0, 0);
    ClActRenderer_SetCulling(&g_ClActSys->renderer, TRUE);
    // No characters or palette loaded: an actor anyway, over blank slots.
    if (!a) {
      const s32 blank = ClActSys_AllocChars(64, CLACT_VRAM_BOTH, 0);
      a = ClActor_Create(unit, (u16)blank, 0, 0, &s, 0, 0);
    }
    if (a) {
      ClActor_SetAutoAnim(a, TRUE);
      ClActor_SetAffineMode(a, 1);
      for (u16 seq = 0; seq < ClActor_GetSequenceCount(a) && seq < 64; seq++) {
        ClActor_SetSequence(a, seq);
        for (int f = 0; f < 4; f++) {
          ClActSys_Draw();
          ClActSys_VBlank();
        }
        ClActor_SetDrawAnim(a, FALSE);
        ClActor_SetAnimFrame(a, 1);
        ClActSys_Draw();
        ClActSys_VBlank();
        ClActor_SetDrawAnim(a, TRUE);
      }
    }
    ClActUnit_Delete(unit);
  }
  ClActSys_Delete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  m1fuzz::KitTablesFilled();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  bool stopped = false;
  for (BOOL packed : {FALSE, TRUE}) {
    // A packed claim past the heap stops the game, as it would there.
    stopped |= !m1fuzz::UntilStopped([&] {
      QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
      Play(arc, packed);
      QJL_ArcToolFree(arc);
    });
  }
  if (!stopped && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "cl_act_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
