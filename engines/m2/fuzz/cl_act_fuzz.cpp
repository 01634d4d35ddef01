// Fuzz entry of the cell actors' resource files: the input is member 0 of
// an archive, loaded as characters, palettes (plain and with palette
// numbers) and as both the cell and the animation file of one slot; an
// actor then plays, draws and is copied to OAM through every sequence.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gx/gx_vram.h"
#include "m2_fuzz.h"
#include "m2/cl_act.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  ClActSysSetup setup = {0, 0, 0, 192, 0, 32, 0, 32, 0, 2, 3, 1, 0, 0, 0};
  ClActSys_Create(&setup, &banks, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  const s32 chars = ClActSys_LoadChars(arc, 0, FALSE, CLACT_VRAM_BOTH, 0);
  ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_BOTH, 0x1A0, 1, 2, 0);
  ClActSys_LoadPlttEx(arc, 0, CLACT_VRAM_MAIN, 0, 0);
  const s32 plain = ClActSys_LoadPltt(arc, 0, CLACT_VRAM_SUB, 0, 0);
  if (ClActSys_LoadCellAnims(arc, 0, 0, 0) == 0) {
    ClActUnit *unit = ClActUnit_Create(1, 0, 0);
    ClActorSetup s = {8, 8, 0, 0, 0};
    ClActor *a = ClActor_Create(unit, chars < 0 ? 1 : (u16)chars, plain < 0 ? 0 : (u16)plain, 0, &s, 0, 0);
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
    ClActUnit_Delete(unit);
  }
  QJL_ArcToolFree(arc);
  ClActSys_Delete();
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "cl_act_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
