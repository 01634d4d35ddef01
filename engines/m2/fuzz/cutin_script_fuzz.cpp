// Fuzz entry of the film studio's cut-in scripts: the input is an archive
// standing for both the script and the picture archive. Member 0 is the
// script of film 0's scene 0, which plays for each player gender with its
// pictures drawn from the same archive, for at most 2,048 frames, then the
// player is deleted, mid-script or not; nothing may be left on the heap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m2_fuzz.h"
#include "m2/bg_sys.h"
#include "m2/btl_studio_cutin.h"
#include "m2/cl_act.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, CUTIN_SCRIPT_ARC + 1)) std::abort();
  u32 tableSize = 0;
  if (u32 *rows = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_studio_cutin_sCutins", &tableSize))
    for (u32 i = 0; i < tableSize / 4; i++) rows[i] = i == 0 ? 1u << 22 : 0xFFFFFFFFu;
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  ClActSysSetup setup = {0, 0, 0, 192, 0, 32, 0, 32, 0, 4, 4, 4, 0, 0, 0};
  ClActSys_Create(&setup, &banks, 0);
  static const std::vector<u8> rules(1688, 0);
  bool whole = true;  // no run stopped the game, leaving its blocks
  for (u32 gender = 0; gender < 2; gender++) {
    whole &= m2fuzz::UntilStopped([&] {
      ZuridovuCutin *cutin = ZuridovuCutin_Create(0);
      ZuridovuCutin_Start(cutin, rules.data(), 0, gender, gender);
      for (u32 frame = 0; frame < 2048 && !ZuridovuCutin_IsDone(cutin); frame++) {
        ZuridovuCutin_Main(cutin);
        if (cutin->step > CutinScript_GetStepCount(cutin->script) && !cutin->done) __builtin_trap();
      }
      ZuridovuCutin_Delete(cutin);
    });
  }
  ClActSys_Delete();
  if (whole && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "cutin_script_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
