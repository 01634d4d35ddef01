// Fuzz entry of the effect script machine: the input is one effect script
// file, standing for every member of the move and effect archives (calls and
// changes load it again); the last byte picks the entry. It starts as
// effect 561 and as move 1 and runs for up to 64 frames each, without a
// battle view around it but with the 3D system and particle manager it has.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/btlv_effvm.h"
#include "m2/g3d_sys.h"
#include "m2/particle.h"
#include "m2/tcb.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::ScratchArchive();
  std::vector<romfix::Bytes> members(8, romfix::Bytes(data, data + size));
  if (!romfix::WriteFile("input.varc", romfix::Varc(members))) return 0;
  static const char *paths[BTLV_EFFVM_EFFECT_ARC + 1];
  for (const char *&p : paths) p = "input.varc";
  QJL_ArcSysInit(paths, BTLV_EFFVM_EFFECT_ARC + 1);
  // The application frame's V-blank tasks, where a particle load uploads.
  static u8 mem[4096];
  static QJL_FrameWork frame;
  frame = QJL_FrameWork{};
  frame.vblank = QJL_TCBMgrCreate(8, mem);
  sWork = &frame;
  m2fuzz::UntilStopped([&] {
    // The 3D system and the particle manager, which the game and the battle
    // view make before the battle view's machine runs.
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    Particle_Init(0);
    BtlvEffvm *vm = BtlvEffvm_Create(nullptr, 0);
    BtlvEffvmParam param;
    BtlvEffvmParam_Clear(&param);
    param.bytes[1] = size ? data[size - 1] : 0;
    for (u16 number : {561, 1}) {
      BtlvEffvm_Start(vm, 0, 1, number, &param);
      for (u32 frame = 0; frame < 64 && BtlvEffvm_Main(vm); frame++) BtlvEffvm_Resume(vm);
    }
    BtlvEffvm_Delete(vm);
    Particle_Free();
    QJL_G3DSysFree();
  });
  return 0;
}
